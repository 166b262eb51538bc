// Colour scales: stops kept in key order, the spread of relative stops over the range, the
// colour of a value in double precision and through integer tables, and the scale file.
#include "maps/TColorVariableParams.h"

#include <cmath>
#include <cstring>

#include "base/TColoresIG.h"
#include "base/TFicheroOLM.h"
#include "data/TElementoGPS.h"

TColorVariableHipsometrico* Colores_Hipsometricos = nullptr;

namespace {

// The version of the scale file.
constexpr int32_t kVersionFichero = 1;
// Bytes of one stop record: colour, flag, two values.
constexpr int64_t kBytesStop = 4 + 1 + 8 + 8;
// The largest value a scale file may hold, so that keys truncate to integers.
constexpr double kMaxValorFichero = 1e9;
// The range of a key truncated for the integer tables.
constexpr double kMaxClaveTabla = 2e9;

// A stop of the colour at a value, relative or absolute.
TColorDeg* Nuevo_Stop(TColorIG color, double value, bool absolute)
{
    // The caller receives ownership and passes it on to the stop list through Anyade_Stop. A
    // relative stop carries its value in both fields, which gives it a provisional place until
    // Set_Rango spreads it.
    auto* s = new TColorDeg;
    s->color = color.color;
    s->absoluto = absolute;
    s->valor_abs = value;
    s->valor_rel = absolute ? 0.0 : value;
    return s;
}

// Red sits in the lowest byte: 0x0096FF splits into red 255, green 150 and blue 0.
uint32_t Rojo(uint32_t c) { return c & 0xFF; }
uint32_t Verde(uint32_t c) { return (c >> 8) & 0xFF; }
uint32_t Azul(uint32_t c) { return (c >> 16) & 0xFF; }

// Little-endian values of the scale file.
bool Lee_Entero(TFicheroOLM& f, int32_t& v)
{
    uint8_t b[4];
    if (!f.LeeBytes(b, 4)) return false;
    // Each byte is widened to unsigned before the shift, so a top byte of 128 or more doesn't
    // overflow a signed int.
    v = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

bool Lee_Real(TFicheroOLM& f, double& v)
{
    uint8_t b[8];
    if (!f.LeeBytes(b, 8)) return false;
    uint64_t u = 0;
    // Starts with the last byte, the most significant one, so the result doesn't depend on the
    // machine's byte order. The bits are then copied into the double unchanged.
    for (int i = 7; i >= 0; --i) u = u << 8 | b[i];
    std::memcpy(&v, &u, sizeof v);
    return true;
}

// A value of the file that the scale can hold.
bool Valor_Valido(double v)
{
    return std::isfinite(v) && std::fabs(v) <= kMaxValorFichero;
}

// A key within the range of the integer tables, truncated.
int32_t Clave_Entera(double key)
{
    // The negated comparison also catches NaN, which becomes the lower limit instead of reaching
    // the integer conversion, where it would be undefined. Both limits fit in 32 bits.
    if (!(key > -kMaxClaveTabla)) return int32_t(-kMaxClaveTabla);
    if (!(key < kMaxClaveTabla)) return int32_t(kMaxClaveTabla);
    // Cuts towards zero: 1.001 becomes 1 and -0.5 becomes 0.
    return int32_t(key);
}

}  // namespace

TColorVariableParams::TColorVariableParams() : stops(0, 10, true)
{
    const TColorIG colores[] = {TColoresIG::F_LtBlue(), TColoresIG::F_LtCyan(), TColoresIG::F_LtGreen(),
                                TColoresIG::F_Yellow(), TColorIG(0x0096FF), TColoresIG::F_LtRed()};
    // The keys 1 to 6 only fix the sequence of the colours; Set_Rango later replaces them with
    // values spread over the real range.
    for (int i = 0; i < 6; ++i) Anyade_Stop(Nuevo_Stop(colores[i], i + 1.0, false));
}

TColorVariableParams::~TColorVariableParams() = default;

// Binary search for the place that keeps the keys ascending. A key equal to an existing one is
// placed before the stop it meets. The list must already be sorted.
int TColorVariableParams::Posicion(const TColorDeg& stop) const
{
    const double k = stop.Clave();
    int lo = 0;
    int hi = stops.Num() - 1;
    if (hi < 0) return 0;
    for (;;) {
        if (k <= stops[lo].Clave()) return lo;
        if (k > stops[hi].Clave()) return hi + 1;
        // Here the key lies above stops[lo] and not above stops[hi], so neighbours leave hi as the
        // answer. For keys 1, 3, 5, 7 and a new 4, the bounds go from 0 and 3 to 1 and 3, then 1
        // and 2, and the result is 2.
        if (k == stops[hi].Clave() || hi - lo < 2) return hi;
        const int mid = (lo + hi) / 2;
        const double km = stops[mid].Clave();
        if (k == km) return mid;
        if (k < km) hi = mid;
        else lo = mid;
    }
}

void TColorVariableParams::Anyade_Stop(TColorDeg* stop)
{
    // The lock has to be re-entrant: Escala_Por_Defecto already holds it when it calls this
    // method, as Get_Color_Int does when it calls Prepara_Tablas.
    TLock lock(&cerrojo, true);
    stops.Inserta_En(stop, Posicion(*stop));
    // The integer tables are indexed like the stops, so any change of the stops makes them stale;
    // the next Get_Color_Int builds them again.
    Borra_Tablas();
}

void TColorVariableParams::Vacia_Stops()
{
    TLock lock(&cerrojo, true);
    stops.Vacia(true);
    Borra_Tablas();
}

// Takes no lock and leaves the tables alone; Set_Rango, which calls it, does both.
void TColorVariableParams::Ordena()
{
    if (stops.Num() > 1)
        TElementoGPS::Quicksort(stops, 0, stops.Num() - 1,
                                [](const TColorDeg& a, const TColorDeg& b) { return a.Clave() < b.Clave(); });
}

void TColorVariableParams::Set_Rango(double a, double b)
{
    TLock lock(&cerrojo, true);
    // The bounds may come in either order.
    minimo = a < b ? a : b;
    maximo = a < b ? b : a;
    const int n = stops.Num();
    if (n >= 2) {
        // Relative end stops are pinned to the ends of the range; absolute ones keep their value.
        if (!stops[0].absoluto) stops[0].valor_rel = stops[0].valor_abs = minimo;
        if (!stops[n - 1].absoluto) stops[n - 1].valor_rel = stops[n - 1].valor_abs = maximo;
        for (int i = 1; i < n - 1; ++i) {
            TColorDeg& s = stops[i];
            if (s.absoluto) continue;
            // Finds the next fixed point to the right: an absolute stop, or the last stop.
            int j = i + 1;
            while (j < n - 1 && !stops[j].absoluto) ++j;
            const double fin = stops[j].absoluto ? stops[j].valor_abs : maximo;
            const double previo = stops[i - 1].Clave();
            // The stop before has already been placed, so one share of the remaining distance
            // gives even spacing. Six relative stops over 0 to 100: the second gets 0 + 100/5 =
            // 20, the third 20 + 80/4 = 40, and so on up to 100.
            s.valor_rel = s.valor_abs = previo + (fin - previo) / (j - i + 1);
        }
    }
    // Needed because a moved stop can pass an absolute one: with a minimum of 10 the first
    // relative stop goes beyond an absolute stop at 0. The colour lookups need ascending keys.
    Ordena();
    Borra_Tablas();
}

uint32_t TColorVariableParams::Get_Color(double value)
{
    TLock lock(&cerrojo, true);
    const int n = stops.Num();
    for (int i = 0; i + 1 < n; ++i) {
        const double k0 = stops[i].Clave();
        const double k1 = stops[i + 1].Clave();
        // The interval includes its lower key but not its upper one, so two stops with the same
        // key form an empty interval and are passed over.
        if (!(k0 <= value && value < k1)) continue;
        const uint32_t c0 = stops[i].color;
        if (k1 - k0 < 0.00001) return c0;
        const uint32_t c1 = stops[i + 1].color;
        // The weight of the upper colour in 256ths. For keys 0 and 100 and value 50 it is 128, and
        // a channel going from 0 to 255 gives 255 * 128 >> 8 = 127.
        const uint32_t t = uint32_t((value - k0) / (k1 - k0) * 256);
        const uint32_t r = (Rojo(c0) * (256 - t) + Rojo(c1) * t) >> 8;
        const uint32_t g = (Verde(c0) * (256 - t) + Verde(c1) * t) >> 8;
        const uint32_t b = (Azul(c0) * (256 - t) + Azul(c1) * t) >> 8;
        return r | g << 8 | b << 16;
    }
    if (n < 2) return 0;
    // Below the first key the first colour holds; from the last key upwards the last one does. NaN
    // matches no interval and also ends with the last colour.
    return value < stops[0].Clave() ? stops[0].color : stops[n - 1].color;
}

void TColorVariableParams::Prepara_Tablas()
{
    TLock lock(&cerrojo, true);
    if (tablas) return;
    const int n = stops.Num();
    for (int i = 0; i < n; ++i) {
        const TColorDeg& s = stops[i];
        tabla_r.push_back(int32_t(Rojo(s.color)));
        tabla_g.push_back(int32_t(Verde(s.color)));
        tabla_b.push_back(int32_t(Azul(s.color)));
        tabla_clave.push_back(Clave_Entera(s.Clave()));
        const double dif = i + 1 < n ? stops[i + 1].Clave() - s.Clave() : 0.0;
        // The steps per key unit in 65536ths, taken from the untruncated keys: a gap of 100 gives
        // 655. Gaps under 0.01 and the last stop get 0, which avoids a division by zero.
        tabla_factor.push_back(dif < 0.01 ? 0 : int32_t(65536.0 / dif));
    }
    tablas = true;
}

uint32_t TColorVariableParams::Get_Color_Int(int value)
{
    // Held from the building of the tables to the last read, so that a change of the stops in
    // another thread can't clear them in between.
    TLock lock(&cerrojo, true);
    Prepara_Tablas();
    const int n = stops.Num();
    for (int i = 0; i + 1 < n; ++i) {
        // 64 bits, because the distance between the extreme keys -2e9 and 2e9 is 4e9, too much for
        // a 32-bit int.
        const int64_t k0 = tabla_clave[i];
        const int64_t k1 = tabla_clave[i + 1];
        if (!(k0 <= value && value < k1)) continue;
        const int64_t largo = k1 - k0;
        if (largo <= 0) return stops[i].color;
        const uint32_t d = uint32_t(value - k0);
        const uint32_t l = uint32_t(largo);
        const uint32_t f = uint32_t(tabla_factor[i]);
        auto canal = [&](const std::vector<int32_t>& c) {
            // The factor stands for 65536 divided by the length, so the lookup needs no division;
            // times 256 and shifted by 24 removes that scale again. For channels 0 and 200, length
            // 100, distance 50 and factor 655 the result is 99, where exact arithmetic gives 100.
            return (uint32_t(c[i + 1]) * f * d * 256u + uint32_t(c[i]) * f * (l - d) * 256u) >> 24;
        };
        return canal(tabla_r) | canal(tabla_g) << 8 | canal(tabla_b) << 16;
    }
    if (n < 2) return 0;
    return value < tabla_clave[0] ? stops[0].color : stops[n - 1].color;
}

// Takes no lock of its own; the methods here that call it already hold it.
void TColorVariableParams::Borra_Tablas()
{
    tabla_r.clear();
    tabla_g.clear();
    tabla_b.clear();
    tabla_clave.clear();
    tabla_factor.clear();
    tablas = false;
}

void TColorVariableParams::Escala_Por_Defecto()
{
    TLock lock(&cerrojo, true);
    stops.Vacia(true);
    // The keys -1 and 2 of the two relative stops only place them at the ends; Set_Rango then
    // moves them to the minimum and maximum. The two absolute stops stay at 0.
    Anyade_Stop(Nuevo_Stop(TColoresIG::F_LtBlue(), -1.0, false));
    Anyade_Stop(Nuevo_Stop(TColoresIG::F_LtCyan(), 0.0, true));
    Anyade_Stop(Nuevo_Stop(TColoresIG::F_Yellow(), 0.0, true));
    Anyade_Stop(Nuevo_Stop(TColoresIG::F_LtRed(), 2.0, false));
}

bool TColorVariableParams::Lee(const TStringNomFitx& name, DString& error)
{
    TLock lock(&cerrojo, true);
    // The old stops go before the file is opened, so after any failure the scale is empty and the
    // caller has to fill it, as Inicializa does. The range keeps its former values then.
    stops.Vacia(true);
    Borra_Tablas();
    TFicheroOLM f;
    if (!f.Abre(name, kFichLee | kFichBinario)) {
        error = "Error opening ";
        error << name.nom_fitx_ext();
        return false;
    }
    int32_t version = 0;
    if (!Lee_Entero(f, version) || version != kVersionFichero) {
        error = "Version error in ";
        error << name.nom_fitx_ext();
        return false;
    }
    double minimo_f = 0, maximo_f = 0;
    int32_t n = 0;
    // The chain runs left to right, so the bytes left are measured after the header has been read.
    // At 21 bytes a stop, 100 remaining bytes allow a count of at most 4; a damaged count is
    // rejected before the loop.
    bool ok = Lee_Real(f, minimo_f) && Lee_Real(f, maximo_f) && Lee_Entero(f, n) && Valor_Valido(minimo_f) &&
              Valor_Valido(maximo_f) && n >= 0 && n <= (f.FileSize64() - f.PosActual64()) / kBytesStop;
    for (int32_t i = 0; ok && i < n; ++i) {
        int32_t color = 0;
        uint8_t absoluto = 0;
        auto* s = new TColorDeg;
        ok = Lee_Entero(f, color) && f.LeeBytes(&absoluto, 1) && Lee_Real(f, s->valor_abs) &&
             Lee_Real(f, s->valor_rel) && Valor_Valido(s->valor_abs) && Valor_Valido(s->valor_rel);
        s->color = uint32_t(color);
        s->absoluto = absoluto != 0;
        // Inserted by key, so the file need not be sorted. A stop that failed to read was never
        // handed to the list and must be deleted here.
        if (ok) stops.Inserta_En(s, Posicion(*s));
        else delete s;
    }
    if (!ok) {
        stops.Vacia(true);
        error = "Error reading ";
        error << name.nom_fitx_ext();
        return false;
    }
    // The range is taken over only once every stop has been read. The stored values are used as
    // they are, without a new spread by Set_Rango.
    minimo = minimo_f;
    maximo = maximo_f;
    return true;
}

bool TColorVariableParams::Guarda(const TStringNomFitx& name)
{
    TLock lock(&cerrojo, true);
    TFicheroOLM f;
    if (!f.Abre(name, kFichEscribe | kFichBinario)) return false;
    // Sequence and widths must match what Lee reads: version, minimum, maximum and count, then
    // colour, flag, absolute and relative value for each stop. A change here needs a new version
    // number.
    f << kVersionFichero << minimo << maximo << int32_t(stops.Num());
    for (int i = 0; i < stops.Num(); ++i) {
        const TColorDeg& s = stops[i];
        f << int32_t(s.color) << s.absoluto << s.valor_abs << s.valor_rel;
    }
    const bool escrito = !f.Error_Escritura();
    // Cierra comes first in the condition so that the file is closed even after a write error; a
    // failed close also makes the result false.
    return f.Cierra() && escrito;
}

// The general scale has no default of its own; the hypsometric scale overrides this and
// Guarda_Defecto.
void TColorVariableParams::Escala_Defecto() {}

bool TColorVariableParams::Guarda_Defecto()
{
    return false;
}

TColorVariableHipsometrico::TColorVariableHipsometrico() = default;

namespace {

// The file of the hypsometric scale in the data folder.
TStringNomFitx Fichero_Hipsometrico()
{
    TStringNomFitx name(TColorVariableHipsometrico::kFichero);
    name.Set_Path_AppData();
    return name;
}

}  // namespace

void TColorVariableHipsometrico::Inicializa()
{
    DString error;
    // An absent file, another version and damaged contents all lead to the built-in scale; the
    // error text is dropped.
    if (!Lee(Fichero_Hipsometrico(), error)) Escala_Defecto();
}

void TColorVariableHipsometrico::Escala_Defecto()
{
    // Held over the whole rebuild, so that no other thread gets a colour from a half-filled scale.
    TLock lock(&Cerrojo(), true);
    Vacia_Stops();
    // Two equal blues from -10 to 1 keep that stretch in one colour, and green at 1.001 makes a
    // sharp edge instead of a blend. In the integer tables both 1.0 and 1.001 become 1, so value 0
    // is blue and value 1 already green.
    const struct {
        TColorIG color;
        double altitud;
    } escala[] = {
        {TColoresIG::F_Black(), -10000.0}, {TColoresIG::F_DarkBlue(), -5000.0}, {TColoresIG::F_LtBlue(), -10.0},
        {TColoresIG::F_LtBlue(), 1.0},     {TColoresIG::F_LtGreen(), 1.001},    {TColoresIG::F_Yellow(), 1000.0},
        {TColoresIG::F_Brown(), 2000.0},   {TColoresIG::F_White(), 3000.0},     {TColoresIG::F_LtCyan(), 4000.0},
    };
    for (const auto& e : escala) Anyade_Stop(Nuevo_Stop(e.color, e.altitud, true));
    // All stops are absolute, so none moves; the call just records the range.
    Set_Rango(0.0, 4000.0);
}

bool TColorVariableHipsometrico::Guarda_Defecto()
{
    // Writes the same file that Inicializa reads, so a saved scale replaces the built-in one at
    // the next start.
    return Guarda(Fichero_Hipsometrico());
}
