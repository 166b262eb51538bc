#include "base/TUnidades.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "base/RegistraComun.h"
#include "base/TConfig.h"

TUnidades* Unidades = nullptr;

namespace {

constexpr double kPi = 3.14159265358979323846;

// How a unit's factor is found.
enum TTipoFactor : int8_t {
    kFactorFijo,      // the factor column
    kFactorPantalla,  // the screen's metres per pixel (the map scale 1:n)
    kSinFactor,       // converted by formula (the temperatures)
};

// One unit: its code, name (in list form for 81), factor, display decimals, and whether
// Busca_Unidad finds it by its name.
struct TFilaUnidad {
    TEnumUnidades codigo;
    const char* nombre;
    const char* nombre_lista;
    TTipoFactor tipo;
    double factor;
    int8_t decimales;
    bool buscable;
};

// The engine's 8-bit texts hold "º" as the byte 0xBA and "²" as 0xB2, whatever the code page.
constexpr TFilaUnidad kUnidades[] = {
    {UNI_NINGUNA, "", "", kFactorFijo, 1, 1, false},
    {UNI_METRO, "m", "m", kFactorFijo, 1, 1, true},
    {UNI_KM, "km", "km", kFactorFijo, 1000, 3, true},
    {UNI_MILLA, "Mi", "Mi", kFactorFijo, 1609.344, 3, true},
    {UNI_MILLA_NAUTICA, "nm", "nm", kFactorFijo, 1852, 3, true},
    {UNI_PIE, "ft", "ft", kFactorFijo, 0.3048, 0, true},
    {UNI_BRAZA, "brazas", "brazas", kFactorFijo, 1.8288, 1, true},
    {UNI_M_S, "m/s", "m/s", kFactorFijo, 1, 1, true},
    {UNI_KM_H, "km/h", "km/h", kFactorFijo, 1000.0 / 3600.0, 1, true},
    {UNI_MPH, "MPH", "MPH", kFactorFijo, 0.44704, 1, true},
    {UNI_NUDO, "kt", "kt", kFactorFijo, 1852.0 / 3600.0, 1, true},
    {UNI_PIE_MIN, "ft/min", "ft/min", kFactorFijo, 0.00508, 0, true},
    {UNI_M_MIN, "m/min", "m/min", kFactorFijo, 1.0 / 60.0, 0, true},
    {UNI_M_H, "m/h", "m/h", kFactorFijo, 1.0 / 3600.0, 0, true},
    {UNI_MIN_KM, "min/km", "min/km", kFactorFijo, 1000.0 / 60.0, 1, true},
    {UNI_CELSIUS, "\xBA" "C", "\xBA" "C", kSinFactor, 0, 1, true},
    {UNI_FAHRENHEIT, "\xBA" "F", "\xBA" "F", kSinFactor, 0, 1, true},
    {UNI_KELVIN, "K", "K", kSinFactor, 0, 1, true},
    {UNI_GRADO, "\xBA", "\xBA", kFactorFijo, kPi / 180.0, 0, true},
    {UNI_RADIAN, "rad", "rad", kFactorFijo, 1, 1, true},
    {UNI_M_S2, "m/s\xB2", "m/s\xB2", kFactorFijo, 1, 2, true},
    {UNI_G, "g", "g", kFactorFijo, 9.80665, 3, true},
    {UNI_KM_H_S, "km/h/s", "km/h/s", kFactorFijo, 1000.0 / 3600.0, 2, true},
    {UNI_CENT_M_S2, "cent_m/s\xB2", "cent_m/s\xB2", kFactorFijo, 0.01, 1, false},
    {UNI_VATIO, "W", "W", kFactorFijo, 1, 1, false},
    {UNI_RATIO, "", "", kFactorFijo, 1, 2, false},
    {UNI_PORCENTAJE, "%", "%", kFactorFijo, 0.01, 1, true},
    {UNI_M_PIXEL, "m/pixel", "m/pixel", kFactorFijo, 1, 0, true},
    {UNI_ESCALA, "", "1:XXX.XXX", kFactorPantalla, 0, 0, true},
    {UNI_PIXEL_M, "pixel/m", "pixel/m", kFactorFijo, 1, 1, true},
    {UNI_VACIA_90, "", "", kFactorFijo, 1, 1, false},
    {UNI_SEGUNDO, "s", "s", kFactorFijo, 1, 1, false},
    {UNI_MINUTO, "min", "min", kFactorFijo, 60, 1, false},
    {UNI_HORA, "h", "h", kFactorFijo, 3600, 1, false},
    {UNI_M2, "m\xB2", "m\xB2", kFactorFijo, 1, 1, true},
    {UNI_HECTAREA, "hect", "hect", kFactorFijo, 10000, 3, true},
    {UNI_KM2, "km\xB2", "km\xB2", kFactorFijo, 1000000, 3, true},
    {UNI_VACIA_120, "", "", kFactorFijo, 1, 0, false},
    {UNI_VACIA_121, "", "", kFactorFijo, 1, 1, false},
    {UNI_VACIA_122, "", "", kFactorFijo, 1, 1, false},
    {UNI_JULIO, "J", "J", kFactorFijo, 1, 1, true},
    {UNI_KJ, "KJ", "KJ", kFactorFijo, 1000, 1, true},
    {UNI_CALORIA, "cal", "cal", kFactorFijo, 4.186, 1, true},
    {UNI_KCAL, "Kcal", "Kcal", kFactorFijo, 4186, 1, true},
    {UNI_MJ, "MJ", "MJ", kFactorFijo, 1000000, 1, true},
    {UNI_KWH, "KWh", "KWh", kFactorFijo, 3600000, 1, true},
    {UNI_KG, "Kg", "Kg", kFactorFijo, 1, 1, true},
    {UNI_MB, "Mb", "Mb", kFactorFijo, 1, 1, false},
};

// One magnitude. The user's unit is the setting (when there is one) plus the base, and must be
// one of the list.
struct TFilaMagnitud {
    bool con_unidad;                  // false: the magnitude has no unit (Unidad_Por_Defecto throws)
    TEnumUnidades defecto;            // the user's unit when the setting holds -1, or the fixed unit
    TintConfig TConfig_Units::*ajuste;  // the setting of section Units; null when there is none
    int32_t base;                     // added to the stored number
    TEnumUnidades internacional;
    TEnumUnidades igc;
    int8_t num_lista;
    TEnumUnidades lista[6];           // the units offered, in list order
};

constexpr TFilaMagnitud kSinUnidad = {false, UNI_NINGUNA, nullptr, 0, UNI_NINGUNA, UNI_NINGUNA, 0, {}};
constexpr TFilaMagnitud kNada = {true, UNI_NINGUNA, nullptr, 0, UNI_NINGUNA, UNI_NINGUNA, 0, {}};
constexpr TFilaMagnitud kDistancias = {
    true, UNI_KM, &TConfig_Units::Unidad_Distancia, 10, UNI_METRO, UNI_KM,
    5, {UNI_KM, UNI_MILLA, UNI_MILLA_NAUTICA, UNI_METRO, UNI_PIE}};

constexpr TFilaMagnitud kMagnitudes[kNumMagnitudes] = {
    kNada,                                                                   // 0
    kDistancias,                                                             // 1
    {true, UNI_METRO, &TConfig_Units::Unidad_Alturas, 10, UNI_METRO, UNI_METRO,
     3, {UNI_METRO, UNI_PIE, UNI_BRAZA}},                                    // 2
    {true, UNI_KM_H, &TConfig_Units::Unidad_Velocidad, 20, UNI_M_S, UNI_KM_H,
     4, {UNI_KM_H, UNI_MPH, UNI_NUDO, UNI_MIN_KM}},                          // 3
    {true, UNI_M_S, &TConfig_Units::Unidad_Vario, 20, UNI_M_S, UNI_M_S,
     4, {UNI_M_S, UNI_PIE_MIN, UNI_M_MIN, UNI_M_H}},                         // 4
    {true, UNI_CELSIUS, &TConfig_Units::Unidad_Temperatura, 30, UNI_KELVIN, UNI_KELVIN,
     3, {UNI_CELSIUS, UNI_FAHRENHEIT, UNI_KELVIN}},                          // 5
    {true, UNI_GRADO, nullptr, 0, UNI_RADIAN, UNI_GRADO, 2, {UNI_GRADO, UNI_RADIAN}},  // 6
    {true, UNI_M_S2, &TConfig_Units::Unidad_Aceleracion, 50, UNI_M_S2, UNI_CENT_M_S2,
     3, {UNI_M_S2, UNI_G, UNI_KM_H_S}},                                      // 7
    {true, UNI_METRO, &TConfig_Units::Unidad_Anillo, 10, UNI_METRO, UNI_KM,
     5, {UNI_KM, UNI_MILLA, UNI_MILLA_NAUTICA, UNI_METRO, UNI_PIE}},         // 8
    {true, UNI_VATIO, nullptr, 0, UNI_VATIO, UNI_VATIO, 0, {}},              // 9
    kNada,                                                                   // 10
    {true, UNI_RATIO, nullptr, 0, UNI_NINGUNA, UNI_NINGUNA, 0, {}},          // 11
    {true, UNI_PORCENTAJE, nullptr, 0, UNI_RATIO, UNI_RATIO, 0, {}},         // 12
    {true, UNI_M_PIXEL, &TConfig_Units::Unidad_Escala_Mapa, 80, UNI_NINGUNA, UNI_NINGUNA,
     3, {UNI_M_PIXEL, UNI_ESCALA, UNI_PIXEL_M}},                             // 13
    {true, UNI_VACIA_90, nullptr, 0, UNI_NINGUNA, UNI_NINGUNA, 0, {}},       // 14
    {true, UNI_HORA, nullptr, 0, UNI_SEGUNDO, UNI_SEGUNDO, 0, {}},           // 15
    kSinUnidad,                                                              // 16
    {true, UNI_M2, &TConfig_Units::Unidad_Area, 110, UNI_M2, UNI_M2,
     3, {UNI_M2, UNI_HECTAREA, UNI_KM2}},                                    // 17
    kNada,                                                                   // 18
    kNada,                                                                   // 19
    {true, UNI_VACIA_120, nullptr, 0, UNI_NINGUNA, UNI_NINGUNA, 0, {}},      // 20
    {true, UNI_VACIA_121, nullptr, 0, UNI_NINGUNA, UNI_NINGUNA, 0, {}},      // 21
    {true, UNI_VACIA_122, nullptr, 0, UNI_NINGUNA, UNI_NINGUNA, 0, {}},      // 22
    {true, UNI_JULIO, &TConfig_Units::Unidad_Energia, 130, UNI_NINGUNA, UNI_NINGUNA,
     6, {UNI_JULIO, UNI_KJ, UNI_CALORIA, UNI_KCAL, UNI_MJ, UNI_KWH}},        // 23
    {true, UNI_KG, nullptr, 0, UNI_KG, UNI_KG, 1, {UNI_KG}},                 // 24
    kNada,                                                                   // 25
    kSinUnidad,                                                              // 26
    kSinUnidad,                                                              // 27
    kSinUnidad,                                                              // 28
    kSinUnidad,                                                              // 29
    kSinUnidad,                                                              // 30
    {true, UNI_MB, nullptr, 0, UNI_NINGUNA, UNI_NINGUNA, 0, {}},             // 31
};

// Per magnitude, the stored value last read, as 2 × value + 1; 0 before the first read. A
// value naming no unit of the list is logged when it is read first, and again after a change.
std::atomic<int64_t> Valor_Leido[kNumMagnitudes] = {};

const TFilaUnidad* Fila_Unidad(TEnumUnidades u)
{
    for (const TFilaUnidad& f : kUnidades)
        if (f.codigo == u) return &f;
    return nullptr;
}

const TFilaUnidad& Fila_Unidad_O_Error(TEnumUnidades u)
{
    const TFilaUnidad* f = Fila_Unidad(u);
    if (!f) throw "Error";
    return *f;
}

// The magnitude's row; null outside 0 to 31.
const TFilaMagnitud* Fila_Magnitud(TEnumTipoMagnitudes m)
{
    return m >= 0 && m < kNumMagnitudes ? &kMagnitudes[m] : nullptr;
}

bool En_Lista(const TFilaMagnitud& f, int64_t u)
{
    for (int i = 0; i < f.num_lista; ++i)
        if (f.lista[i] == u) return true;
    return false;
}

// Notes the value read for m; true when it differs from the value read before.
bool Valor_Nuevo(TEnumTipoMagnitudes m, int32_t valor)
{
    const int64_t marca = int64_t(valor) * 2 + 1;
    if (Valor_Leido[m].load(std::memory_order_relaxed) == marca) return false;
    return Valor_Leido[m].exchange(marca, std::memory_order_relaxed) != marca;
}

// Logs a stored unit that is not in the magnitude's list.
void Avisa_Valor_Erroneo(TintConfig& ajuste, int32_t valor)
{
    DString linea("TUnidades: Units\\");
    linea << ajuste.GetClau() << " = " << valor << " names no unit of its list; the default unit is used";
    RegistraComun(linea.c_str(), true);
}

// The round value for |x| = r times p (1 <= r < 10): the mantissa times 10, 10 to 100.
int Mantisa_Redonda(double r, bool& media)
{
    media = false;
    if (r < 1.25) return 10;
    if (r < 1.75) {
        media = true;
        return 15;
    }
    if (r < 2.5) return 20;
    if (r < 4) return 30;
    if (r < 6.25) return 50;
    if (r < 8.75) {
        media = true;
        return 75;
    }
    return 100;
}

// x replaced by a round value of the same sign and order: 1, 1.5, 2, 3, 5, 7.5 or 10 times the
// power of ten at or below |x|; digits gets the figures Print_Float_Cifras needs for it. Below
// 1 the value gets as many decimals as it needs, half a unit of its last decimal added so
// that the truncating print shows it rounded.
void Redondea(double& x, int& digits)
{
    digits = 0;
    const double a = std::fabs(x);
    if (a < 1e-11 || !std::isfinite(a)) return;
    int k = static_cast<int>(std::floor(std::log10(a)));
    // log10 may land one off next to a power of ten.
    if (a / std::pow(10.0, k) < 1) --k;
    if (a / std::pow(10.0, k) >= 10) ++k;
    bool media = false;
    const int n = Mantisa_Redonda(a / std::pow(10.0, k), media);
    const double signo = x < 0 ? -1 : 1;
    if (k >= 0) {
        // n / 10 times 10^k is exact in binary at these sizes.
        x = signo * (n / 10.0) * std::pow(10.0, k);
        // The decimal of 1.5 and 7.5 (the sign counts as a figure).
        if (media) digits = x < 0 ? 3 : 2;
        return;
    }
    // n times 10^(k-1); the decimals are 1 - k less the trailing zeros of n.
    int decimales = 1 - k;
    int cifras = n;
    while (decimales > 0 && cifras % 10 == 0) {
        cifras /= 10;
        --decimales;
    }
    const double escala = std::pow(10.0, decimales);
    x = signo * (cifras / escala);
    if (decimales > 0) {
        x += signo * 0.5 / escala;
        // One integer figure ("0", or "1" when the value is 1) and the decimals.
        digits = 1 + decimales;
    }
}

}  // namespace

TEnumUnidades TUnidades::Unidad_Por_Defecto(TEnumTipoMagnitudes m) const
{
    const TFilaMagnitud* f = Fila_Magnitud(m);
    if (!f || !f->con_unidad) throw "Error";
    if (!f->ajuste || !Config) return f->defecto;
    TintConfig& ajuste = Config->Units.*(f->ajuste);
    const int32_t valor = ajuste.GetValor();
    const bool nuevo = Valor_Nuevo(m, valor);
    if (valor == -1) return f->defecto;
    const int64_t u = int64_t(f->base) + valor;
    if (En_Lista(*f, u)) return static_cast<TEnumUnidades>(u);
    if (nuevo) Avisa_Valor_Erroneo(ajuste, valor);
    return f->defecto;
}

void TUnidades::Cambia_Default_Unit(TEnumTipoMagnitudes m, TEnumUnidades u) const
{
    const TFilaMagnitud* f = Fila_Magnitud(m);
    if (!f || !f->ajuste || !Config || !En_Lista(*f, u)) return;
    Config->Units.*(f->ajuste) = u - f->base;
}

TEnumUnidades TUnidades::Unidad_Internacional(TEnumTipoMagnitudes m) const
{
    const TFilaMagnitud* f = Fila_Magnitud(m);
    return f ? f->internacional : UNI_NINGUNA;
}

TEnumUnidades TUnidades::Unidad_Standard_IGC(TEnumTipoMagnitudes m) const
{
    const TFilaMagnitud* f = Fila_Magnitud(m);
    return f ? f->igc : UNI_NINGUNA;
}

bool TUnidades::IsMagnitudeString(TEnumTipoMagnitudes m) const
{
    return m == TM_NADA || m == TM_TEXTO_28 || m == TM_TEXTO_29;
}

const char* TUnidades::Nombre_Unidad(TEnumUnidades u, bool list_form) const
{
    const TFilaUnidad& f = Fila_Unidad_O_Error(u);
    return list_form ? f.nombre_lista : f.nombre;
}

const char* TUnidades::Nombre_Unidad_Mag(TEnumTipoMagnitudes m) const
{
    return Nombre_Unidad(Unidad_Por_Defecto(m), false);
}

TEnumUnidades TUnidades::Busca_Unidad(const char* name) const
{
    if (!name || !*name) return UNI_NINGUNA;
    for (const TFilaUnidad& f : kUnidades) {
        if (!f.buscable) continue;
        if (std::strcmp(f.nombre, name) == 0 || std::strcmp(f.nombre_lista, name) == 0) return f.codigo;
    }
    return UNI_NINGUNA;
}

double TUnidades::Convierte(double v, TEnumTipoMagnitudes m, TEnumUnidades from, TEnumUnidades to) const
{
    if (from == to) return v;
    if (m != TM_TEMPERATURA) {
        Invierte_Valor(v, from);
        v = v * Factor_Conversion_Unidad(from) / Factor_Conversion_Unidad(to);
        Invierte_Valor(v, to);
        return v;
    }
    // Through degrees Celsius.
    if (from == UNI_KELVIN) {
        v -= 273.15;
    } else if (from == UNI_FAHRENHEIT) {
        v = (v - 32) * 0.5555555555555556;
    }
    if (to == UNI_KELVIN) {
        v += 273.15;
    } else if (to == UNI_FAHRENHEIT) {
        v = v * 1.8 + 32;
    }
    return v;
}

double TUnidades::Convierte_a_Metrico(double v, TEnumTipoMagnitudes m, TEnumUnidades u) const
{
    if (u == UNI_USUARIO) u = Unidad_Por_Defecto(m);
    if (m == TM_TEMPERATURA) return Convierte(v, m, u, UNI_KELVIN);
    Invierte_Valor(v, u);
    return v * Factor_Conversion_Unidad(u);
}

double TUnidades::Convierte_a_Usuario(double v, TEnumTipoMagnitudes m) const
{
    if (m == TM_TEMPERATURA) return Convierte_a_Usuario_Temp(v);
    const TEnumUnidades u = Unidad_Por_Defecto(m);
    if (m == TM_ANGULO) {
        // Into one turn: above 2π and below 0 move by whole turns, 2π itself stays.
        const double vuelta = 2 * kPi;
        if (v > vuelta) {
            v = std::fmod(v, vuelta);
            if (v == 0) v = vuelta;
        } else if (v < 0) {
            v = std::fmod(v, vuelta);
            if (v < 0) v += vuelta;
        }
    }
    v /= Factor_Conversion_Unidad(u);
    Invierte_Valor(v, u);
    return v;
}

double TUnidades::Lee_String_Unit(TEnumTipoMagnitudes m, const DString& text, bool* valido) const
{
    const char* s = text.c_str();
    int largo = 0;
    bool con_cifra = false;
    for (; s[largo] == '.' || s[largo] == '-' || Disdigit(s[largo]); ++largo)
        if (Disdigit(s[largo])) con_cifra = true;
    DString numero;
    numero.strncpy(s, largo);
    double v = numero.atof(false);

    DString nombre(s + largo);
    nombre.Elimina_Caracteres_Todos(" \t");
    const TEnumUnidades u = Busca_Unidad(nombre.c_str());
    bool de_la_magnitud = nombre.IsEmpty();
    if (u != UNI_NINGUNA) {
        const TEnumUnidades usuario = Unidad_Por_Defecto(m);
        v = Convierte(v, m, u, usuario);
        de_la_magnitud = u / 10 == usuario / 10;
    }
    if (valido) *valido = con_cifra && de_la_magnitud;
    return v;
}

void TUnidades::Convierte_a_Longitud_Oportuna(double& v, TEnumUnidades& u, DString& text, bool short_allowed,
                                              int mode, bool with_name) const
{
    double x = Convierte_a_Usuario(v, TM_DISTANCIA);
    if (x <= 2.1 && short_allowed) {
        x = Convierte_a_Usuario(v, TM_DISTANCIA_CORTA);
        u = Unidad_Por_Defecto(TM_DISTANCIA_CORTA);
    } else {
        u = Unidad_Por_Defecto(TM_DISTANCIA);
    }
    v = x;
    int digits = 4;
    if (mode == 1) Redondea(x, digits);
    text.Print_Float_Cifras(x, digits);
    if (with_name) text << " " << Nombre_Unidad(u, false);
}

int TUnidades::Decimales_Display(TEnumTipoMagnitudes m) const
{
    return Decimales_Display(Unidad_Por_Defecto(m), m);
}

int TUnidades::Cifras_Display(TEnumTipoMagnitudes m) const
{
    return Cifras_Display(Unidad_Por_Defecto(m));
}

void TUnidades::Rellena_Lista_Combo(Vector<TEnumUnidades>& list, TEnumTipoMagnitudes m) const
{
    const TFilaMagnitud* f = Fila_Magnitud(m);
    if (!f) return;
    for (int i = 0; i < f->num_lista; ++i) list.Insert(f->lista[i]);
}

void TUnidades::Rellena_Lista_Combo(Vector<DString>& list, TEnumTipoMagnitudes m) const
{
    const TFilaMagnitud* f = Fila_Magnitud(m);
    if (!f) return;
    for (int i = 0; i < f->num_lista; ++i) list.Insert(DString(Nombre_Unidad(f->lista[i], true)));
}

int TUnidades::Decimales_Display(TEnumUnidades u, TEnumTipoMagnitudes m) const
{
    if (u == UNI_METRO && m == TM_ALTURA) return 0;
    const TFilaUnidad* f = Fila_Unidad(u);
    return f ? f->decimales : 1;
}

int TUnidades::Cifras_Display(TEnumUnidades u) const
{
    return u == UNI_GRADO ? 3 : 0;
}

double TUnidades::Factor_Conversion_Unidad(TEnumUnidades u) const
{
    const TFilaUnidad& f = Fila_Unidad_O_Error(u);
    switch (f.tipo) {
    case kFactorFijo:
        return f.factor;
    case kFactorPantalla:
        // Millimetres per screen pixel in metres: one unit of 1:n is n screen pixels' length.
        if (Config) return Config->Mapa.Resolucion_Pant_mmPIX * 0.001;
        break;
    case kSinFactor:
        break;
    }
    throw "Error";
}

bool TUnidades::Conversion_Unidad_Inversa(TEnumUnidades u) const
{
    return u == UNI_MIN_KM || u == UNI_PIXEL_M;
}

void TUnidades::Invierte_Valor(double& v, TEnumUnidades u) const
{
    if (!Conversion_Unidad_Inversa(u)) return;
    v = std::fabs(v) > 1e-5 ? 1 / v : 0;
}

double TUnidades::Convierte_a_Usuario_Temp(double kelvin) const
{
    const TEnumUnidades u = Unidad_Por_Defecto(TM_TEMPERATURA);
    if (u == UNI_KELVIN) return kelvin;
    if (u == UNI_CELSIUS) return kelvin - 273.15;
    return (kelvin - 273.15) * 1.8 + 32;
}
