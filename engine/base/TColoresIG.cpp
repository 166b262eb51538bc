/*
 * Converts colour words to and from 16-bit and text forms, adjusts them, and hands out default
 * colours in a cycle. Lee_Predeterminados fills the shared static table and its count;
 * Siguiente_Color_Predeterminado walks that table with a static index that outlives a reload.
 * These statics have no lock here. The system colours are asked of the platform at each call, so a
 * change there shows at the next call.
 */
#include "base/TColoresIG.h"

#include <cstdlib>

#include "base/DString.h"
#include "platform/gdi/Gdi.h"

namespace {

// A system colour, asked for with the system-colour flag.
TColorIG Color_Sistema(int indice)
{
    return TColorIG(static_cast<int>(plat::GetSysColor(indice | plat::SYS_COLOR_INDEX_FLAG)));
}

// Reads pair n (0-based) of a text of len characters as a hexadecimal byte; a missing pair is 0.
int Par_Hex(const DString& texto, int len, int n)
{
    // With len 6, pairs 0 to 2 start at 0, 2 and 4 and are read; pair 3 would start at 6 and gives
    // 0.
    if (2 * n >= len) return 0;
    return texto.SubString(2 * n, 2 * n + 2).ahextoi();
}

}  // namespace

uint16_t TColorIG::Col16bits_565() const
{
    // Red takes the top bits here although it is the low byte of the word: (255, 128, 64) gives 31
    // << 11 | 32 << 5 | 8 = 0xFC08.
    return static_cast<uint16_t>((Red() >> 3) << 11 | (Green() >> 2) << 5 | (Blue() >> 3));
}

uint16_t TColorIG::Col16bits() const { return Col16bits_565(); }

uint16_t TColorIG::Col16bits_555() const
{
    return static_cast<uint16_t>((Red() >> 3) << 10 | (Green() >> 3) << 5 | (Blue() >> 3));
}

// The masks leave each field at the top of its byte, so 0xFC08 gives (248, 128, 64): the bits
// dropped in packing do not come back.
void TColorIG::Lee16bits_565(uint16_t v)
{
    *this = TColorIG((v >> 8) & 0xF8, (v >> 3) & 0xFC, (v & 31) << 3);
}

void TColorIG::Lee16bits(uint16_t v) { Lee16bits_565(v); }

// Bit 15 is masked away and has no effect on the colour.
void TColorIG::Lee16bits_555(uint16_t v)
{
    *this = TColorIG(((v >> 10) & 31) << 3, ((v >> 5) & 31) << 3, (v & 31) << 3);
}

// alpha is written only for an eight-character text; otherwise, null text included, the caller's
// value stays, so set a default before the call.
void TColorIG::DecodeFromString(const char* text, int* alpha)
{
    if (text == nullptr) {
        *this = TColoresIG::F_clBtnFace();
        return;
    }
    DString s(text);
    s.Sustituye('#', ' ');
    s.Saca_Espacios_AntesDespues();
    // Measured after the trim, so "#80FF0000" counts as eight: alpha is 128 and pairs 1 to 3 give
    // (255, 0, 0).
    const int len = s.strlen();
    int primero = 0;
    if (len == 8) {
        if (alpha) *alpha = Par_Hex(s, len, 0);
        primero = 1;
    }
    *this = TColorIG(Par_Hex(s, len, primero), Par_Hex(s, len, primero + 1), Par_Hex(s, len, primero + 2));
}

void TColorIG::Invierte_Rojo_Azul() { *this = TColorIG(Blue(), Green(), Red()); }

void TColorIG::SetRandom()
{
    // Separate statements fix the order of the rand calls, which constructor arguments would not.
    // Each component lies in 0..254.
    const int r = std::rand() % 255;
    const int g = std::rand() % 255;
    const int b = std::rand() % 255;
    *this = TColorIG(r, g, b);
}

void TColorIG::MultiplicaPor(double f)
{
    const auto escala = [f](int c) {
        // The range is tested before the cast because converting an out-of-range double to int is
        // undefined. 200 * 1.5 = 300 gives 255, 101 * 0.5 gives 50, and a NaN fails both tests and
        // gives 0.
        const double v = c * f;
        return v >= 255.0 ? 255 : v > 0.0 ? static_cast<int>(v) : 0;
    };
    color = (color & 0xFF000000u) | TColorIG(escala(Red()), escala(Green()), escala(Blue())).color;
}

int TColorIG::MediaGris() const { return (Red() + Green() + Blue()) / 3; }

TColorIG TColorIG::Negative() const { return TColorIG(static_cast<int>(color ^ 0xFFFFFFu)); }

TColorIG TColorIG::Negative2() const
{
    // The whole word is compared, so black and white turn grey only when the top byte is 0.
    const TColorIG n = Negative();
    return n.color == 0 || n.color == 0xFFFFFFu ? TColoresIG::F_Gray() : n;
}

TColorIG TColoresIG::predeterminados[kMaxPredeterminados];
int TColoresIG::num_colores_predeterminados = 0;
int TColoresIG::num_predeterminado_select = 0;

TColorIG TColoresIG::F_clBtnFace() { return Color_Sistema(plat::COLOR_BTNFACE); }
TColorIG TColoresIG::F_clHighlight() { return Color_Sistema(plat::COLOR_HIGHLIGHT); }
TColorIG TColoresIG::F_clHightlightText() { return Color_Sistema(plat::COLOR_HIGHLIGHTTEXT); }
TColorIG TColoresIG::F_clMenuText() { return Color_Sistema(plat::COLOR_MENUTEXT); }

void TColoresIG::Lee_Predeterminados(const char* texto)
{
    const CDString lista(texto);
    const int largo = lista.strlen();
    int n = 0;
    // "FF,,00FF00" stores 0xFF, drops the empty part where fin equals inicio (3), then reads to
    // the end: n is 2. Empty parts do not use up the limit.
    for (int inicio = 0; inicio < largo && n < kMaxColoresLeidos;) {
        int fin = lista.strchr(inicio, ',');
        if (fin < 0) fin = largo;
        if (fin > inicio) predeterminados[n++] = TColorIG(lista.SubString(inicio, fin).ahextoi());
        inicio = fin + 1;
    }
    num_colores_predeterminados = n;
}

TColorIG TColoresIG::Siguiente_Color_Predeterminado()
{
    if (num_colores_predeterminados < 1) {
        const int b = std::rand() % 255;
        const int g = std::rand() % 255;
        const int r = std::rand() % 255;
        return TColorIG(r, g, b);
    }
    // A reload with a shorter list can leave the index past the new count; it then restarts at 0.
    if (num_predeterminado_select < 0 || num_predeterminado_select >= num_colores_predeterminados)
        num_predeterminado_select = 0;
    const TColorIG c = predeterminados[num_predeterminado_select];
    if (++num_predeterminado_select >= num_colores_predeterminados) num_predeterminado_select = 0;
    return c;
}

TColorIG TColoresIG::Siguiente_Color_Predeterminado_NoW()
{
    const TColorIG c = Siguiente_Color_Predeterminado();
    // There is a single retry, which moves the cycle on twice; a list holding only white still
    // returns white.
    return c.color == 0xFFFFFFu ? Siguiente_Color_Predeterminado() : c;
}
