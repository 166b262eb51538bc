/*
 * Serves single-pixel reads for the raster readers and gives neutral answers to the optional
 * queries a derived reader leaves alone. Pixel reads go through Tira_De, which reuses the kept
 * strip of whole rows or has the derived Lee_Zona read a new one. Width and height must be set
 * first, since with a zero size every read here gives the empty value. The strip and its rectangle
 * are replaced together.
 */
#include "graphics/TVisorGrandesBitmaps.h"

#include <algorithm>
#include <memory>

#include "graphics/DibIGformat.h"
#include "graphics/TParamsSubTDib.h"

TVisorGrandesBitmaps::~TVisorGrandesBitmaps() { delete tira; }

bool TVisorGrandesBitmaps::Lee_Zona(TRectIG& /*zona*/, TRectIG& /*destino*/, TParamsSubTDib& /*params*/) { return false; }

bool TVisorGrandesBitmaps::Es_Pequena()
{
    // Widened to 64 bits before negating, as the smallest 32-bit height has no positive
    // counterpart.
    const int64_t h = alto < 0 ? -int64_t(alto) : alto;
    return ancho < kLadoImagenPequena && h < kLadoImagenPequena;
}

bool TVisorGrandesBitmaps::Es_Por_Capas() { return false; }

bool TVisorGrandesBitmaps::Lee_Datos_Extra(DString& /*datos*/, DString& /*error*/) { return false; }

TColorIG TVisorGrandesBitmaps::GetPixel(int x, int y)
{
    TParamsSubTDib params;
    return GetPixel_Ex(x, y, params);
}

TDibIGformat* TVisorGrandesBitmaps::Tira_De(int x, int y, TParamsSubTDib& params)
{
    // A reader without pixels answers before any division by its width.
    const int64_t filas_imagen = alto < 0 ? -int64_t(alto) : int64_t(alto);
    if (ancho <= 0 || filas_imagen == 0) return nullptr;
    if (x < 0 || x >= ancho || y < 0 || y >= filas_imagen) return nullptr;
    if (tira != nullptr) {
        if (x >= rect_tira.left && x <= rect_tira.right && y >= rect_tira.top && y <= rect_tira.bottom) return tira;
        delete tira;
        tira = nullptr;
    }
    // A width of 1000 gives 128 rows; one above 128000 divides to 0 and is raised to 1.
    const int64_t filas = std::max<int64_t>(kPixelesTira / ancho, 1);
    // With 128 rows per strip, 300 image rows and y 250, the strip ends at row 299, not 377.
    const int64_t ultima = std::min<int64_t>(int64_t(y) + filas - 1, filas_imagen - 1);
    // Source rectangles include their right and bottom pixel.
    TRectIG zona(0, y, ancho - 1, int32_t(ultima));
    TRectIG destino(0, 0, ancho, int32_t(ultima - y + 1));
    std::unique_ptr<TDibIGformat> nueva(new TDibIGformat());
    params.dib = nueva.get();
    // The caller's monitor and notification stay null after the call.
    params.monitor = nullptr;
    params.notifica = nullptr;
    bool ok = false;
    try {
        ok = Lee_Zona(zona, destino, params);
    } catch (...) {
        ok = false;
    }
    // A failed strip leaves no image behind in the parameters; a reader that put another image
    // there keeps it.
    if (!ok || params.dib != nueva.get()) {
        if (params.dib == nueva.get()) params.dib = nullptr;
        return nullptr;
    }
    // Built again from the local values, since Lee_Zona takes zona by reference and may change it.
    rect_tira = TRectIG(0, y, ancho - 1, int32_t(ultima));
    // params.dib still points at the strip, which this reader now owns and deletes on a later
    // miss.
    tira = nueva.release();
    return tira;
}

TColorIG TVisorGrandesBitmaps::GetPixel_Ex(int x, int y, TParamsSubTDib& params)
{
    TDibIGformat* t = Tira_De(x, y, params);
    if (t == nullptr) return TColorIG();
    // The strip counts from its own first row: with top 250, source row 260 is its row 10.
    return t->GetPixel(x - rect_tira.left, y - rect_tira.top);
}

unsigned TVisorGrandesBitmaps::GetPixelIndex(int x, int y, int /*escala*/, int* /*intentos*/)
{
    TParamsSubTDib params;
    TDibIGformat* t = Tira_De(x, y, params);
    if (t == nullptr) return 0;
    return t->GetPixelIndex(x - rect_tira.left, y - rect_tira.top);
}

bool TVisorGrandesBitmaps::Get_Min_Max(const TRectIG& /*rect*/, int& /*minimo*/, int& /*maximo*/) { return false; }

void TVisorGrandesBitmaps::Aplica_Filtro(TFiltroDib* f) { filtro = f; }

void TVisorGrandesBitmaps::Actualiza_Filtro() { filtro = nullptr; }

bool TVisorGrandesBitmaps::Get_Copyright(int& id, DString& texto)
{
    id = 0;
    texto = "";
    return false;
}

bool TVisorGrandesBitmaps::Coords_a_Geocode(const TPuntoCoord& /*posicion*/, DString& /*texto*/) { return false; }

bool TVisorGrandesBitmaps::Geocode_a_Coords(const char* /*texto*/, TPuntoCoord& /*posicion*/) { return false; }

int TVisorGrandesBitmaps::Tipo_Origen() { return 0; }

bool TVisorGrandesBitmaps::Info_Carga(double& /*fraccion*/, DString& /*nombre*/) { return false; }

bool TVisorGrandesBitmaps::Get_Escalas_Capas(std::vector<double>& /*escalas*/) { return false; }

void TVisorGrandesBitmaps::Reservado() {}

int* TVisorGrandesBitmaps::GetPalete(int& count)
{
    count = 0;
    return nullptr;
}
