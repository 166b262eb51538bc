/*
 * Checks, copies, shifts and stores the position types. The setters move values between degree,
 * UTM and general points by plain field copies, while the datum shift works on a temporary
 * TPuntoGrados that is copied back only on success. TPuntoGrados keeps its altitude as a double,
 * and the stored and general points narrow it to float. Each binary reader shares its byte offsets
 * with its writer, so the two must change together.
 */
#include "geodesy/TPuntoCoord.h"

#include <cmath>
#include <cstring>

#include "base/TFicheroOLM.h"
#include "geodesy/TDatum.h"
#include "platform/crt/Crt.h"

// The binary forms are the values' little-endian memory images, laid end to end.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "binary forms are little-endian images");

// Matches the extern template declaration in the header, which stops other units from building
// these members themselves.
template class VectorQ<TPuntoCoord>;

namespace {

// Bytes of the binary forms: three doubles; two doubles, a float and two bytes.
constexpr int32_t kBytesPuntoGrados = 24;
constexpr int32_t kBytesPuntoUTM = 22;
// Beyond this latitude a stored position is not shifted between datums.
constexpr double kLatitudSinCambio = 89.9;
// Coordinates closer than this, in degrees, are the same position.
constexpr double kIgualGrados = 0.000001;

bool Valido_Grados(double lon, double lat)
{
    // Testing the negated conjunction also rejects NaN, for which both comparisons are false.
    if (!(std::fabs(lon) <= 182 && std::fabs(lat) <= 92)) return false;
    // Both values must be near zero to fail: (0, 0) is refused, (0, 45) passes.
    return !(std::fabs(lon) < kIgualGrados && std::fabs(lat) < kIgualGrados);
}

double Limita(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

bool Grados_En_Rango(double lon, double lat)
{
    return std::isfinite(lon) && std::isfinite(lat) && std::fabs(lat) <= 90 && std::fabs(lon) <= 180;
}

// ---- TPuntoGrados

bool TPuntoGrados::Valido() const { return Valido_Grados(x, y); }

bool TPuntoGrados::Lee(TFicheroOLM& f)
{
    unsigned char b[kBytesPuntoGrados];
    // Reading into a buffer first keeps the point unchanged when the file is too short.
    if (!f.LeeBytes(b, kBytesPuntoGrados)) return false;
    std::memcpy(&x, b, 8);
    std::memcpy(&y, b + 8, 8);
    std::memcpy(&altitud, b + 16, 8);
    return true;
}

bool TPuntoGrados::Guarda(TFicheroOLM& f) const
{
    unsigned char b[kBytesPuntoGrados];
    std::memcpy(b, &x, 8);
    std::memcpy(b + 8, &y, 8);
    std::memcpy(b + 16, &altitud, 8);
    return f.GuardaBytes(b, kBytesPuntoGrados);
}

// ---- TPuntoCoord

bool TPuntoCoord::Definido() const { return std::fabs(longitud) < 190 && std::fabs(latitud) < 100; }

bool TPuntoCoord::Valido() const { return Valido_Grados(longitud, latitud); }

void TPuntoCoord::Set_Grados(const TPuntoGrados& g)
{
    longitud = g.x;
    latitud = g.y;
    altitud = static_cast<float>(g.altitud);
}

bool TPuntoCoord::A_Grados(TPuntoGrados& g) const
{
    g.x = longitud;
    g.y = latitud;
    g.altitud = altitud;
    return true;
}

void TPuntoCoord::Set_XY(const vector2D& v)
{
    longitud = v.x;
    latitud = v.y;
}

void TPuntoCoord::A_XY(vector2D& v) const
{
    v.x = longitud;
    v.y = latitud;
}

void TPuntoCoord::Set_Float(float lon, float lat)
{
    longitud = lon;
    latitud = lat;
}

void TPuntoCoord::Cambia_Datum(int from, int to)
{
    from = Resuelve_Datum(from);
    to = Resuelve_Datum(to);
    // Compared after resolving, so a negative index and the current datum's own index count as
    // equal.
    if (from == to || std::fabs(latitud) > kLatitudSinCambio) return;
    TPuntoGrados g;
    A_Grados(g);
    DString error;
    if (Transforma_Grados_Datum(g, from, to, error)) Set_Grados(g);
}

bool TPuntoCoord::operator==(const TPuntoCoord& o) const
{
    // The tolerance is not transitive: longitudes 0 and 0.0000008 match, as do 0.0000008 and
    // 0.0000016, but 0 and 0.0000016 do not.
    return std::fabs(longitud - o.longitud) < kIgualGrados && std::fabs(latitud - o.latitud) < kIgualGrados;
}

double TPuntoCoord::Distancia_3D(const TPuntoCoord& o, double horizontal) const
{
    const float dz = altitud - o.altitud;
    return std::sqrt(double(dz) * dz + horizontal * horizontal);
}

DString& operator<<(DString& s, const TPuntoCoord& p)
{
    s << " x=" << p.longitud << "y=" << p.latitud;
    return s;
}

// ---- TZonaUTM

void TZonaUTM::Set(const char* text)
{
    // The tests run left to right, so a short text is never read past its terminator.
    if (text == nullptr || text[0] == '\0' || text[1] == '\0') return;
    const char numero[3] = {text[0], text[1], '\0'};
    const int32_t n = plat::Atoi(numero);
    huso = static_cast<int8_t>(n);
    // "30t" gives zone 30 band 'T'; "30" gives the same through the default.
    banda = text[2] == '\0' ? 'T' : static_cast<char>(plat::AsciiUpper(static_cast<unsigned char>(text[2])));
}

DString TZonaUTM::Texto() const
{
    DString s;
    if (huso == 0 && banda == 0) return s;
    s.Dsprintf("%02d", int(huso));
    if (banda != 0) s << banda;
    return s;
}

// ---- TPuntoUTM

bool TPuntoUTM::Lee(TFicheroOLM& f)
{
    unsigned char b[kBytesPuntoUTM];
    if (!f.LeeBytes(b, kBytesPuntoUTM)) return false;
    std::memcpy(&x, b, 8);
    std::memcpy(&y, b + 8, 8);
    // The fields are copied one by one at offsets 0, 8, 16, 20 and 21, so padding in the class
    // never reaches the file.
    std::memcpy(&altitud, b + 16, 4);
    zona.huso = static_cast<int8_t>(b[20]);
    zona.banda = static_cast<char>(b[21]);
    return true;
}

bool TPuntoUTM::Guarda(TFicheroOLM& f) const
{
    unsigned char b[kBytesPuntoUTM];
    std::memcpy(b, &x, 8);
    std::memcpy(b + 8, &y, 8);
    std::memcpy(b + 16, &altitud, 4);
    b[20] = static_cast<unsigned char>(zona.huso);
    b[21] = static_cast<unsigned char>(zona.banda);
    return f.GuardaBytes(b, kBytesPuntoUTM);
}

void TPuntoUTM::Quita_Falso_Norte()
{
    // The new band 'T' is not southern, so a second call changes nothing. A northing of 9,999,000
    // in band 'M' becomes -1,000 in 'T'.
    if (!zona.Es_Sur()) return;
    y -= kFalsoNorteSur;
    zona.banda = 'T';
}

// ---- TPuntoProy

void TPuntoProy::Set_Coord(const TPuntoCoord& p)
{
    tipo = 1;
    x = p.longitud;
    y = p.latitud;
    altitud = p.altitud;
}

void TPuntoProy::Set_Grados(const TPuntoGrados& g)
{
    tipo = 1;
    x = g.x;
    y = g.y;
    altitud = static_cast<float>(g.altitud);
}

void TPuntoProy::Set_UTM(const TPuntoUTM& u)
{
    tipo = 0;
    x = u.x;
    y = u.y;
    zona = u.zona;
    altitud = u.altitud;
}

bool TPuntoProy::Valido() const
{
    if (tipo == 1) return std::fabs(x) < 190 && std::fabs(y) < 100;
    return std::fabs(x) > 0.001 || std::fabs(y) > 0.001;
}

void TPuntoProy::Limita_Y()
{
    if (tipo == 1) {
        y = Limita(y, -90, 90);
    } else if (tipo == 0) {
        // The northing is judged by its distance from the false northing its band carries.
        const double fn = zona.Es_Sur() ? kFalsoNorteSur : 0;
        // Landing one metre inside the limit means a repeated call leaves the value alone. In band
        // 'M', a northing of 100,000 lies 9,900,000 below the false northing and becomes 113,216.
        if (y - fn > kMaxNorteUTM) y = fn + (kMaxNorteUTM - 1);
        else if (y - fn < -kMaxNorteUTM) y = fn - (kMaxNorteUTM - 1);
    }
}

void TPuntoProy::Limita_X()
{
    if (tipo == 1) {
        x = Limita(x, -180, 180);
    } else if (tipo == 0) {
        // The easting is replaced along with the zone because it only has meaning within its own
        // zone.
        if (zona.huso < 1) {
            zona.huso = 1;
            x = 250000;
        } else if (zona.huso > 60) {
            zona.huso = 60;
            x = 750000;
        }
    }
}
