#include "core/TSignPostPaint.h"

TSignPostPaint::TSignPostPaint() = default;

TSignPostPaint::TSignPostPaint(const TSignPostPaint& o)
    : fuente_creada(o.fuente_creada), imagen(o.imagen), texto(o.texto), tamanyo(o.tamanyo),
      ancho_imagen(o.ancho_imagen), alto_imagen(o.alto_imagen), ancho_dibujo(o.ancho_dibujo),
      alto_dibujo(o.alto_dibujo), alto_linea(o.alto_linea), fuente(o.fuente)
{
    // The words of the source point into its own text, so the copy splits its own again.
    if (o.lineas.Num() >= 0) Parte_Lineas();
}

TSignPostPaint& TSignPostPaint::operator=(const TSignPostPaint& o)
{
    if (this == &o) return *this;
    fuente_creada = o.fuente_creada;
    imagen = o.imagen;
    texto = o.texto;
    tamanyo = o.tamanyo;
    ancho_imagen = o.ancho_imagen;
    alto_imagen = o.alto_imagen;
    ancho_dibujo = o.ancho_dibujo;
    alto_dibujo = o.alto_dibujo;
    alto_linea = o.alto_linea;
    fuente = o.fuente;
    lineas.Vacia();
    texto_lineas = "";
    if (o.lineas.Num() >= 0) Parte_Lineas();
    return *this;
}

TSignPostPaint::~TSignPostPaint() = default;

void TSignPostPaint::Parte_Lineas()
{
    texto_lineas = texto;
    lineas.Lee(texto_lineas, kSeparadores, 0, false);
}
