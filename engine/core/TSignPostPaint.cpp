/*
 * Lays out and draws a road sign made of an optional arrow picture followed by words, each
 * coloured by its first character or replaced by an icon. NewSignPost must come first: it makes
 * the font, splits the text and stores the sizes that Pinta relies on. Both go through Recorre,
 * once to measure and once to draw, so a word is drawn where it was measured. The split words
 * point into texto_lineas, while texto keeps the separators that tell where a new line starts.
 */
#include "core/TSignPostPaint.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>

#include "data/IconCache.h"
#include "graphics/DibIG.h"
#include "graphics/DibIGyMask.h"
#include "graphics/IDC.h"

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
    // The words point into texto_lineas, so they go before that buffer is replaced.
    lineas.Vacia();
    texto_lineas = "";
    if (o.lineas.Num() >= 0) Parte_Lineas();
    return *this;
}

TSignPostPaint::~TSignPostPaint() = default;

// The split works in place on texto_lineas and leaves texto whole; Recorre needs both, with equal
// offsets.
void TSignPostPaint::Parte_Lineas()
{
    texto_lineas = texto;
    lineas.Lee(texto_lineas, kSeparadores, 0, false);
}

namespace {

// The arrow picture's drawn size is half its own times the pixel scale.
int32_t Mitad_Escalada(int64_t lado, int factor)
{
    // The halving comes first and drops the odd pixel: a side of 25 at factor 2 gives 24. The cap
    // leaves room to add two such sizes in 32 bits.
    const int64_t v = lado / 2 * std::max(1, factor);
    return int32_t(std::min<int64_t>(v, INT32_MAX / 4));
}

// Space after a picture word and after a text word, and between two lines.
constexpr int32_t kTrasImagen = 8;
constexpr int32_t kTrasTexto = 11;
constexpr int32_t kEntreLineas = 2;
// The opacity of a translucent frame.
constexpr int kAlfaMarco = 176;

// A sum of pixel sizes kept within what rectangles can hold.
int32_t Suma(int64_t a, int64_t b)
{
    return int32_t(std::min<int64_t>(a + b, INT32_MAX / 4));
}

}  // namespace

// For other kinds both colours stay as the caller set them, which Pinta uses for its defaults. The
// literals hold red in the low byte: 0x00A5FF is red 255, green 165, blue 0.
bool TSignPostPaint::Colores_Tipo(char tipo, TColorIG& texto, TColorIG& fondo)
{
    switch (tipo) {
    case 'B': texto = TColoresIG::F_White(); fondo = TColorIG(0x006400); return true;   // dark green
    case 'C': texto = TColoresIG::F_White(); fondo = TColorIG(0xE0A040); return true;   // light blue
    case 'D': texto = TColoresIG::F_White(); fondo = TColorIG(0x4040E0); return true;   // light red
    case 'E': texto = TColoresIG::F_Black(); fondo = TColorIG(0x00A5FF); return true;   // orange
    case 'F': texto = TColoresIG::F_Black(); fondo = TColoresIG::F_Yellow(); return true;
    case 'G': case 'H': case 'I': case 'J':
        texto = TColoresIG::F_Black();
        fondo = TColoresIG::F_White();
        return true;
    default: return false;
    }
}

// With an empty cada it only measures. The left edge handed to cada includes the arrow's drawn
// width, but the returned size does not; NewSignPost adds it.
TSizeIG TSignPostPaint::Recorre(IDC& dc, int max_lines, const std::function<void(const Palabra&, int32_t)>& cada)
{
    // Text extents depend on the selected font, so it is set before a word is measured.
    dc.SetFont(fuente);
    const int32_t base = alto_linea;
    const int32_t inicio = ancho_dibujo;
    int64_t ancho = 0, alto = 0, x = 0, alto_actual = base;
    int32_t linea = 0;
    const char* origen = texto.c_str();
    const char* copia = texto_lineas.c_str();
    for (int i = 0; i < lineas.Num(); ++i) {
        const char* palabra = lineas[i].c_str();
        // The copy has lost its separators, so the one before a word is read from texto at the
        // same offset. In "A1~B2", 0xAC, "C3" the words start at 0, 3 and 6: byte 2 is "~" and B2
        // stays on the line, byte 5 is 0xAC and C3 starts a new one. A break with nothing yet
        // placed on the line adds no empty line.
        const ptrdiff_t offset = palabra - copia;
        // A word after the byte 0xAC starts a new line.
        if (offset > 0 && static_cast<unsigned char>(origen[offset - 1]) == 0xAC && x > 0) {
            ancho = std::max(ancho, x);
            // A line is as high as its tallest icon, at least the text height: with text 20 and an
            // icon of 32 the next line starts 34 lower.
            alto += alto_actual + kEntreLineas;
            alto_actual = base;
            x = 0;
            ++linea;
        }
        if (max_lines > 0 && linea >= max_lines) break;
        // An empty word has no kind, and its content pointer would lie past the terminator.
        if (palabra[0] == '\0') continue;
        // "D12" becomes kind D with content "12".
        Palabra p{palabra[0], palabra + 1, nullptr, 0, linea, int32_t(alto)};
        // The picture's name comes from the map's data: one that could name a file elsewhere
        // (a folder, a drive or a parent) is drawn as text.
        if (p.tipo == '6' && Icon_Cache != nullptr && std::strpbrk(p.contenido, "\\/:") == nullptr &&
            std::strstr(p.contenido, "..") == nullptr) {
            DString nombre("signpost");
            nombre << p.contenido;
            // "65" looks for "signpost5"; a null answer sends the word to the text branch below.
            p.icono = Icon_Cache->Busca_Icono(nombre.c_str());
        }
        if (p.icono != nullptr) {
            p.ancho = p.icono->Dib().Width();
            alto_actual = std::max<int64_t>(alto_actual, p.icono->Dib().AHeight());
            if (cada) cada(p, Suma(inicio, x));
            // The gap is added after the last word too: texts 40 and 30 wide make a line of 40 +
            // 11 + 30 + 11 = 92.
            x += int64_t(p.ancho) + kTrasImagen;
        } else {
            p.ancho = dc.GetTextExtent(p.contenido).cx;
            if (cada) cada(p, Suma(inicio, x));
            x += int64_t(p.ancho) + kTrasTexto;
        }
    }
    // No break follows the last line, so it is added here, unless the limit ended the walk. An
    // empty text still takes one text height.
    if (max_lines <= 0 || linea < max_lines) {
        ancho = std::max(ancho, x);
        alto += base;
    }
    return TSizeIG(Suma(ancho, 0), Suma(alto, 0));
}

void TSignPostPaint::NewSignPost(IDC& dc, const char* text, TDibIG* bitmap, int font_size, int bold, TColorIG,
                                 int max_lines)
{
    if (text == nullptr) text = "";
    // The bitmap is compared by address, so new contents behind the same pointer do not cause a
    // new layout.
    if (fuente_creada && texto == text && imagen == bitmap) return;
    const int factor = std::max(1, dc.Get_Factor());
    const int32_t tam = std::clamp(font_size, 1, 1000);
    if (!fuente_creada) {
        fuente.Create("Arial", tam * factor, 0, bold != 0, 0.0);
        fuente_creada = 1;
    }
    texto = text;
    imagen = bitmap;
    Parte_Lineas();
    alto_linea = tam * factor;
    // Recorre starts its words at ancho_dibujo, so the old picture's sizes are cleared and the new
    // ones set before measuring.
    ancho_imagen = alto_imagen = ancho_dibujo = alto_dibujo = 0;
    if (imagen != nullptr && imagen->Width() > 0 && imagen->AHeight() > 0) {
        ancho_imagen = imagen->Width();
        alto_imagen = imagen->AHeight();
        ancho_dibujo = Mitad_Escalada(ancho_imagen, factor);
        alto_dibujo = Mitad_Escalada(alto_imagen, factor);
    }
    // The words start after the arrow picture; Recorre measures them from there.
    const TSizeIG palabras = Recorre(dc, max_lines, nullptr);
    // Arrow and words stand side by side: words of 92 x 20 with an arrow drawn 48 x 48 give 140 x
    // 48.
    tamanyo = TSizeIG(Suma(palabras.cx, ancho_dibujo), std::max(palabras.cy, alto_dibujo));
}

// Frame and arrow use the sizes stored by NewSignPost, while the words are walked again, so
// max_lines must match the one given there for the words to fit the frame.
void TSignPostPaint::Pinta(IDC& dc, TPointIG& top_left, bool translucent, bool framed, int, int,
                           TColorIG text_colour, int max_lines)
{
    if (!fuente_creada) return;
    const TRectIG r(top_left.x, top_left.y, Suma(top_left.x, tamanyo.cx), Suma(top_left.y, tamanyo.cy));
    if (framed) {
        dc.SetPen(TColorIG(0xC0C0C0), 1, 0);
        dc.SetBrush(TColoresIG::F_White());
        if (translucent)
            dc.RectangleA(r, kAlfaMarco);
        else
            dc.Rectangle(r);
    }
    if (imagen != nullptr && ancho_dibujo > 0 && alto_dibujo > 0) {
        const TRectIG destino(r.left, r.top, Suma(r.left, ancho_dibujo), Suma(r.top, alto_dibujo));
        const TColorIG magenta = TColoresIG::F_Magenta();
        dc.StretchDIBits_Transparent(destino, TRectIG(0, 0, ancho_imagen, alto_imagen), *imagen, &magenta);
    }
    Recorre(dc, max_lines, [&](const Palabra& p, int32_t x) {
        const int32_t izquierda = Suma(r.left, x);
        const int32_t arriba = Suma(r.top, p.arriba);
        if (p.icono != nullptr) {
            const TDibIG& dib = p.icono->Dib();
            // Source and target have the same size: icons are drawn unscaled, as Recorre measured
            // them.
            dc.StretchDIBits_Mask(TRectIG(izquierda, arriba, Suma(izquierda, dib.Width()), Suma(arriba, dib.AHeight())),
                                  TRectIG(0, 0, dib.Width(), dib.AHeight()), *p.icono);
            return;
        }
        // These defaults hold when Colores_Tipo does not know the kind.
        TColorIG tinta = text_colour, fondo = TColoresIG::F_White();
        if (Colores_Tipo(p.tipo, tinta, fondo)) {
            dc.SetBkMode(plat::OPAQUE);
            dc.SetBkColor(fondo);
        } else if (framed) {
            dc.SetBkMode(plat::OPAQUE);
            dc.SetBkColor(TColoresIG::F_White());
        } else {
            // The mode stays in the context from word to word, so each branch sets it.
            dc.SetBkMode(plat::TRANSPARENT);
        }
        dc.SetTextColor(tinta);
        TRectIG caja(izquierda, arriba, Suma(izquierda, p.ancho), Suma(arriba, alto_linea));
        dc.DrawTextW(p.contenido, -1, caja, int(plat::DT_LEFT | plat::DT_TOP | plat::DT_SINGLELINE));
    });
    // Leaves the context transparent after an opaque last word.
    dc.SetBkMode(plat::TRANSPARENT);
}
