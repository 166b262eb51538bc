/*
 * Holds one recorded track position, manages the two objects it may own and moves its values to
 * and from GPX. Construction goes through Reset, which gives the fields their "missing" values,
 * and copying then builds separate owned objects by assignment. Reading takes one named text at a
 * time: numbers go through a fast exact parser with strtod behind it, and a text that is refused
 * leaves the field as it was. Writing picks one altitude from the three stored and leaves out
 * values that are missing.
 */
#include "tracks/TPuntVol.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/TItemXML.h"
#include "base/Vector.h"
#include "data/Contenedor.h"
#include "tracks/GPX_KML.h"

namespace {

// Construction value of the GPS and barometric altitudes.
constexpr float kSinAltitudSensor = -9000.0f;

// Powers of ten that a double holds exactly.
constexpr double kPotencias10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Ten to the 22nd is the last power of ten a double holds exactly, because 5 to the 22nd still
// fits in 53 bits.
constexpr int kMaxDecimalesExactos = 22;
constexpr int kMaxCifras = 19;                       // what a uint64_t holds without overflow
constexpr uint64_t kMaxMantisaExacta = 1ull << 53;  // the integers a double holds exactly

// The plain decimal a track point's values are written in ("-12.345678", optional sign,
// digits with at most one point, nothing after): when its digits make an integer a double holds
// and its decimals a power of ten a double holds, the one division of the two is correctly
// rounded, the value strtod gives. False for any other text, which strtod then reads.
bool Decimal_Exacto(const char* s, double& out)
{
    // The sign is kept apart and applied at the end, so "-0" gives negative zero as strtod does.
    const bool negativo = *s == '-';
    if (*s == '-' || *s == '+') ++s;
    uint64_t mantisa = 0;
    int cifras = 0, decimales = -1;
    for (;; ++s) {
        if (*s >= '0' && *s <= '9') {
            // Leading zeros count as digits too, so a long text of zeros is passed on to strtod.
            if (++cifras > kMaxCifras) return false;
            mantisa = mantisa * 10 + static_cast<uint64_t>(*s - '0');
            // Stays at -1 until the point is seen. "-12.345678" ends with mantissa 12345678 and 6
            // decimals, so the value is 12345678 / 1e6, negated.
            if (decimales >= 0) ++decimales;
        } else if (*s == '.' && decimales < 0) {
            decimales = 0;
        } else {
            break;
        }
    }
    // Exponents, blanks, a second point or a text without digits end up here and are refused.
    if (*s != '\0' || cifras == 0 || mantisa > kMaxMantisaExacta || decimales > kMaxDecimalesExactos) return false;
    const double v = static_cast<double>(mantisa) / kPotencias10[decimales < 0 ? 0 : decimales];
    out = negativo ? -v : v;
    return true;
}

// A finite number read from the whole text (blanks around it allowed); false otherwise.
bool Numero(const DString& text, double& out)
{
    const char* s = text.c_str();
    if (Decimal_Exacto(s, out)) return true;
    char* fin = nullptr;
    const double v = std::strtod(s, &fin);
    // Nothing converted, or a text such as "inf", "nan" or one too large for a double. In each
    // case out is left alone.
    if (fin == s || !std::isfinite(v)) return false;
    while (*fin == ' ' || *fin == '\t' || *fin == '\r' || *fin == '\n') ++fin;
    if (*fin != '\0') return false;
    out = v;
    return true;
}

}  // namespace

// ---- TDatosTramoTrack

TDatosTramoTrack::TDatosTramoTrack() : TDatosTramoTrack(-1) {}

TDatosTramoTrack::TDatosTramoTrack(int32_t colour)
    : color(colour), ancho(-1), ancho_metros(-1.0f), atributo(-1), draw_slot(nullptr), contenedor(nullptr)
{
}

TDatosTramoTrack::~TDatosTramoTrack()
{
    delete contenedor;
}

bool TDatosTramoTrack::Vacio() const
{
    // The comparison is negated so that a NaN width counts as unset. draw_slot is not looked at,
    // as it is not an attribute of the segment.
    return color == -1 && texto.IsEmpty() && ancho < 1 && !(ancho_metros > 0) && atributo < 0 && contenedor == nullptr;
}

// ---- TPuntVol

TPuntVol::TPuntVol()
{
    Reset();
}

TPuntVol::TPuntVol(const TPuntVol& other)
{
    // Must come before the assignment, which reads and may delete tramo and contenedor; without it
    // they would be uninitialised pointers.
    Reset();
    *this = other;
}

TPuntVol::~TPuntVol()
{
    delete contenedor;
    delete tramo;
}

void TPuntVol::Reset()
{
    posicion = TPuntoCoord();
    posicion.altitud = -1.0f;
    tiempo = TTempsUTC();
    continua_tramo = 1;
    altitud_gps = kSinAltitudSensor;
    altitud_baro = kSinAltitudSensor;
    // Nothing is deleted here, since the constructors call this before the pointers hold anything.
    // On a point in use, the owned objects have to be released first.
    contenedor = nullptr;
    flags = 0xFF;
    validez_igc = 0;
    velocidad_suelo = 0;
    velocidad_aire = 0;
    velocidad_viento = 0;
    direccion_viento = 0;
    vario = -1000.0f;
    temperatura = -1.0f;
    satelites = -1;
    rumbo = -1.0f;
    pantalla_x = 0;
    pantalla_y = 0;
    posicion_proyectada = vector3D();
    tramo = nullptr;
    distancia_inicio = -1.0f;
    distancia_ruta = -1.0f;
}

TPuntVol& TPuntVol::operator=(const TPuntVol& o)
{
    if (this == &o) return *this;
    posicion = o.posicion;
    tiempo = o.tiempo;
    continua_tramo = o.continua_tramo;
    altitud_gps = o.altitud_gps;
    altitud_baro = o.altitud_baro;
    flags = o.flags;
    validez_igc = o.validez_igc;
    velocidad_suelo = o.velocidad_suelo;
    velocidad_aire = o.velocidad_aire;
    velocidad_viento = o.velocidad_viento;
    direccion_viento = o.direccion_viento;
    vario = o.vario;
    temperatura = o.temperatura;
    satelites = o.satelites;
    rumbo = o.rumbo;
    pantalla_x = o.pantalla_x;
    pantalla_y = o.pantalla_y;
    posicion_proyectada = o.posicion_proyectada;
    distancia_inicio = o.distancia_inicio;
    distancia_ruta = o.distancia_ruta;
    if (o.tramo) {
        // An existing object is reused. The fields are copied one by one because the type's
        // assignment is deleted; draw_slot keeps this point's own value.
        if (!tramo) tramo = Verifica_Ptr(new (std::nothrow) TDatosTramoTrack());
        tramo->color = o.tramo->color;
        tramo->texto = o.tramo->texto;
        tramo->ancho = o.tramo->ancho;
        tramo->ancho_metros = o.tramo->ancho_metros;
        tramo->atributo = o.tramo->atributo;
    } else {
        delete tramo;
        tramo = nullptr;
    }
    if (o.contenedor) {
        // A fresh container, so that the copy holds other's files only.
        TContenedor* c = Verifica_Ptr(new (std::nothrow) TContenedor(nullptr));
        c->Copia(*o.contenedor);
        // The old container goes only after the new one has been filled.
        delete contenedor;
        contenedor = c;
    } else {
        delete contenedor;
        contenedor = nullptr;
    }
    return *this;
}

// With the three values equal, Best_Altitude returns this one whichever source it picks.
void TPuntVol::Set_Altitudes(float altitude)
{
    posicion.altitud = altitude;
    altitud_gps = altitude;
    altitud_baro = altitude;
}

// The position altitude is used only when both sensors are missing. GPS 812 with no barometer
// gives 812, GPS 812 with barometer 798 gives 798, and neither with position 805 gives 805. A
// freshly reset point gives -1.
float TPuntVol::Best_Altitude() const
{
    const bool gps = altitud_gps > kAltitudMinima;
    const bool baro = altitud_baro > kAltitudMinima;
    if (posicion.altitud >= kAltitudMinima && !gps && !baro) return posicion.altitud;
    if (!baro && gps) return altitud_gps;
    if (baro && !gps) return altitud_baro;
    // Both or neither: the barometric altitude, the receivers' default choice.
    return altitud_baro;
}

bool TPuntVol::Is_Valid() const
{
    return posicion.Valido();
}

void TPuntVol::Change_Datum(int from, int to)
{
    posicion.Cambia_Datum(from, to);
}

bool TPuntVol::Has_Extra_Data() const
{
    return contenedor != nullptr || tramo != nullptr;
}

// Bits are only added to found, so a caller that starts it at 0 can tell after all the attributes
// whether both coordinates were read.
void TPuntVol::Read_GPX_Attribute(const char* key, const DString& value, uint32_t& found)
{
    double v = 0;
    if (std::strcmp(key, "lat") == 0) {
        if (Numero(value, v)) {
            posicion.latitud = v;
            found |= kLatitudLeida;
        }
    } else if (std::strcmp(key, "lon") == 0) {
        if (Numero(value, v)) {
            posicion.longitud = v;
            found |= kLongitudLeida;
        }
    } else if (std::strcmp(key, "ele") == 0) {
        if (Numero(value, v) && std::fabs(v) < 1e7) posicion.altitud = static_cast<float>(v);
    } else if (std::strcmp(key, "time") == 0) {
        TTempsUTC t;
        if (Lee_Tiempo_GPX(value.c_str(), t)) tiempo = t;
    } else if (std::strcmp(key, "sat") == 0) {
        // The range is what an int8_t can hold, without the negatives that mean "not counted". A
        // fraction is cut off.
        if (Numero(value, v) && v >= 0 && v <= 127) satelites = static_cast<int8_t>(v);
    }
}

void TPuntVol::Write_GPX(TItemXML& parent) const
{
    TItemXML* p = parent.Nuevo_Hijo("trkpt");
    Pon_Posicion_GPX(*p, posicion);
    DString n;
    const float alt = Best_Altitude();
    // Strictly above the limit, so an altitude of exactly -999 counts as missing and no "ele" is
    // written.
    if (alt > kAltitudMinima) {
        n.Dsprintf("%.1f", static_cast<double>(alt));
        p->Inserta_Hijo("ele", n.c_str(), false);
    }
    if (!tiempo.is_NULL() && Tiempo_GPX_Valido(tiempo)) p->Inserta_Hijo("time", Tiempo_a_Texto_GPX(tiempo).c_str(), false);
    if (satelites >= 0) {
        n.Dsprintf("%d", static_cast<int>(satelites));
        p->Inserta_Hijo("sat", n.c_str(), false);
    }
}
