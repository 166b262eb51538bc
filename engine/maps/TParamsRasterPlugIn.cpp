/*
 * Turns a plug-in's parameter text into the fields of the record. Lee resets every field first, so
 * nothing from an earlier text survives, then walks the text once, cutting it into lines and each
 * line into key and value. The key picks the field and the reader that converts the value. A
 * single number that cannot be read becomes 0, while a bad list item is dropped.
 */
#include "maps/TParamsRasterPlugIn.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The most items a list value keeps: more than any raster has levels or colours.
constexpr size_t kMaxElementosLista = 4096;

// The integer at the start of the text (blanks skipped, as atoi), clamped to 32 bits; 0 when
// none.
int32_t Entero(const std::string& v)
{
    errno = 0;
    const long long n = std::strtoll(v.c_str(), nullptr, 10);
    // On overflow strtoll stops at its own 64-bit limits, so the clamp also holds for longer digit
    // strings: 3000000000 gives 2147483647.
    if (n > INT32_MAX) return INT32_MAX;
    if (n < INT32_MIN) return INT32_MIN;
    return int32_t(n);
}

bool Booleano(const std::string& v) { return Entero(v) != 0; }

// The number at the start of the text with a decimal point whatever the locale; 0 when none or
// not finite.
double Real(const std::string& v)
{
    size_t i = 0;
    while (i < v.size() && (v[i] == ' ' || v[i] == '\t')) ++i;
    // from_chars takes no leading plus sign, so it is stepped over: "+0.5" reads as 0.5.
    if (i < v.size() && v[i] == '+') ++i;
    double d = 0;
    const auto r = std::from_chars(v.data() + i, v.data() + v.size(), d);
    return r.ec == std::errc() && std::isfinite(d) ? d : 0.0;
}

// The items of a list separated by ",", each read by lee; items that give false are left out.
template <class T, class F>
void Lista(const std::string& v, std::vector<T>& out, F lee)
{
    out.clear();
    size_t inicio = 0;
    // With <= an empty last piece is still offered to lee, which rejects it; inicio then passes
    // the size and the loop ends. "1,,2" gives the pieces "1", "" and "2", and keeps two items.
    while (inicio <= v.size() && out.size() < kMaxElementosLista) {
        size_t fin = v.find(',', inicio);
        if (fin == std::string::npos) fin = v.size();
        T t{};
        if (lee(v.substr(inicio, fin - inicio), t)) out.push_back(t);
        inicio = fin + 1;
    }
}

bool Elemento_Real(const std::string& s, double& d)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const auto r = std::from_chars(s.data() + i, s.data() + s.size(), d);
    return r.ec == std::errc() && std::isfinite(d);
}

bool Elemento_Color(const std::string& s, uint32_t& c)
{
    const char* p = s.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    // from_chars in base 16 knows no prefix and would read "0xFF" as 0, stopping at the x. A value
    // over 32 bits is out of range, so its item is left out.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
    else if (*p == '#') ++p;
    const auto r = std::from_chars(p, s.c_str() + s.size(), c, 16);
    return r.ec == std::errc();
}

}  // namespace

// These values repeat the member initialisers in the header; change both together.
void TParamsRasterPlugIn::Defecto()
{
    paleta_constante = true;
    cachea = false;
    ancho_celda = alto_celda = 0;
    calidad = 0.5;
    multithread = false;
    concurrente = 0;
    recarga = false;
    escalas_capas.clear();
    barritas = true;
    corta_borde = false;
    cache_disco = false;
    formato_pixel = 0;
    paleta.clear();
    num_colores = 0;
}

void TParamsRasterPlugIn::Lee(const char* texto)
{
    Defecto();
    if (texto == nullptr) return;
    const char* p = texto;
    while (*p) {
        const char* fin = std::strstr(p, "\r\n");
        // The last line needs no CR LF: its length then runs to the terminating zero, where the
        // loop stops. A lone LF does not end a line.
        const size_t largo = fin ? size_t(fin - p) : std::strlen(p);
        const std::string linea(p, largo);
        p += largo + (fin ? 2 : 0);
        const size_t igual = linea.find('=');
        if (igual == std::string::npos) continue;
        // Only the first equals sign splits, and the key must match exactly, blanks included. When
        // a key is repeated, the last one wins.
        const std::string clave = linea.substr(0, igual), v = linea.substr(igual + 1);
        if (clave == "cache_it") cachea = Booleano(v);
        else if (clave == "cache_dx") ancho_celda = Entero(v);
        else if (clave == "cache_dy") alto_celda = Entero(v);
        else if (clave == "cache_quality") calidad = Real(v);
        else if (clave == "cache_multithread") multithread = Booleano(v);
        else if (clave == "concurrent") concurrente = Entero(v);
        else if (clave == "barritas") barritas = Booleano(v);
        else if (clave == "cutsburder") corta_borde = Booleano(v);
        else if (clave == "pixelformat") formato_pixel = Entero(v);
        else if (clave == "cache_disk") cache_disco = Booleano(v);
        else if (clave == "reload") recarga = Booleano(v);
        else if (clave == "constant_palete") paleta_constante = Booleano(v);
        else if (clave == "layer_scales") Lista(v, escalas_capas, Elemento_Real);
        else if (clave == "numcolors") num_colores = Entero(v);
        else if (clave == "palette") Lista(v, paleta, Elemento_Color);
    }
}
