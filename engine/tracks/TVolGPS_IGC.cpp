// The IGC text that flight instruments hand over in a download, read into a track: the A line,
// the HFDTE dates and the B records.
#include <cstring>
#include <string>

#include "base/DString.h"
#include "base/Digitos.h"
#include "data/TThreadBlockElem.h"
#include "geodesy/TDatum.h"
#include "tracks/TPuntVol.h"
#include "tracks/TVolGPS.h"

namespace {

// Bytes of a B record before any extra column.
constexpr size_t kLongitudB = 35;
// A B time this far before the running date-time has passed midnight (s).
constexpr double kSaltoDia = 82800;
constexpr double kDia = 86400;
// The datum of IGC positions: WGS 84.
constexpr int kDatumIGC = 0;
// The correction of one source device's clock (s).
constexpr double kCorreccion13s = 13;

// An HFDTE line into the running date at 00:00:00: ddmmyy after "HFDTE" (or after "HFDTEDATE:"),
// two-digit years below 50 in 20xx. False for a line without a readable date.
bool Lee_HFDTE(const std::string& linea, TTempsUTC& fecha)
{
    size_t p = 5;
    if (linea.size() >= 10 && linea.compare(5, 5, "DATE:") == 0) p = 10;
    int d = 0, m = 0, a = 0;
    if (!Digitos(linea, p, 2, d) || !Digitos(linea, p + 2, 2, m) || !Digitos(linea, p + 4, 2, a)) return false;
    if (m < 1 || m > 12 || d < 1 || d > TTemps::Days_In_Month(m, a < 50 ? 2000 + a : 1900 + a)) return false;
    fecha = TTempsUTC(a, m, d, 0, 0, 0);
    return true;
}

}  // namespace

bool TPuntVol::Read_IGC_B(const char* linea, TTempsUTC& fecha)
{
    const std::string b(linea);
    if (b.size() < kLongitudB || (b[23] != 'E' && b[23] != 'W') || (b[14] != 'N' && b[14] != 'S')) return false;
    int h = 0, mi = 0, s = 0, lat_g = 0, lat_m = 0, lon_g = 0, lon_m = 0;
    if (!Digitos(b, 1, 2, h) || !Digitos(b, 3, 2, mi) || !Digitos(b, 5, 2, s)) return false;
    if (!Digitos(b, 7, 2, lat_g) || !Digitos(b, 9, 5, lat_m) || !Digitos(b, 15, 3, lon_g) ||
        !Digitos(b, 18, 5, lon_m))
        return false;
    TPuntoGrados g;
    g.y = lat_g + lat_m / 60000.0;
    if (b[14] != 'N') g.y = -g.y;
    g.x = lon_g + lon_m / 60000.0;
    if (b[23] != 'E') g.x = -g.x;
    if (g.y > 90 || g.x > 180 || g.y < -90 || g.x < -180) return false;
    DString error;
    if (!Transforma_Grados_Datum(g, kDatumIGC, -1, error)) return false;
    posicion.latitud = g.y;
    posicion.longitud = g.x;
    // Altitudes: digits with an optional leading minus sign ("-0012").
    auto altitud = [&b](size_t from, float& out) {
        const std::string t = b.substr(from, 5);
        const int v = CDString(t.c_str()).atoi();
        out = static_cast<float>(v);
    };
    altitud(30, altitud_gps);
    altitud(25, altitud_baro);
    posicion.altitud = Best_Altitude();
    TTempsUTC t = fecha;
    t.hour = h;
    t.minute = mi;
    t.seconds = static_cast<float>(s);
    if (t.Is_Valid()) {
        if ((fecha - t).seconds > kSaltoDia) t += TDifTemps(kDia);
        fecha = t;
    }
    tiempo = t;
    validez_igc = b[24];
    if (b[24] == 'A')
        flags = static_cast<uint8_t>(flags | 0x1F);
    else
        flags = static_cast<uint8_t>((flags & ~0x07u) | 0x18u);
    continua_tramo = 1;
    return true;
}

bool TVolGPS::Lee_IGC_Texto(const char* texto, DString& error)
{
    completo = true;
    Vacia();
    TTempsUTC fecha;
    bool con_fecha = false;
    bool ok = true;
    const char* p = texto ? texto : "";
    while (*p) {
        const char* fin = std::strchr(p, '\n');
        std::string linea(p, fin ? static_cast<size_t>(fin - p) : std::strlen(p));
        p = fin ? fin + 1 : p + linea.size();
        while (!linea.empty() && (linea.back() == '\r' || linea.back() == '\n')) linea.pop_back();
        if (linea.empty()) continue;
        switch (linea[0]) {
        case 'A': {
            size_t desde = 1;
            if (linea.compare(0, 4, "AXXX") == 0 || linea.compare(0, 4, "AXKR") == 0) desde = 4;
            DString resto(linea.substr(desde).c_str());
            resto.Saca_Espacios_AntesDespues();
            DString nombre, serie;
            if (resto.Separa_en_Dos_Por(nombre, serie, '|')) {
                dispositivo = nombre;
                dispositivo_serie = serie;
            } else {
                dispositivo = resto;
            }
            break;
        }
        case 'H':
            if (linea.size() >= 5 && linea.compare(2, 3, "DTE") == 0 && Lee_HFDTE(linea, fecha)) con_fecha = true;
            break;
        case 'B': {
            if (!con_fecha) {
                error = "Record HFDTE is necesary in the file to select a date";
                ok = false;
                break;
            }
            auto* punto = new TPuntVol();
            if (punto->Read_IGC_B(linea.c_str(), fecha)) {
                Insert_Point(punto, -1);
            } else {
                delete punto;
                error = "Error reading IGC points";
                completo = false;
            }
            break;
        }
        default: break;
        }
        if (!ok) break;
    }
    if (ok) texto_igc = texto ? texto : "";
    Recalculate(1, false);
    return ok;
}

void TVolGPS::Corrige_Hora_13s()
{
    {
        TThreadBlockElem lock(this, true);
        const int n = Num_Points();
        for (int i = 0; i < n; ++i)
            if (puntos.Existe(i) && !puntos[i].tiempo.is_NULL()) puntos[i].tiempo -= TDifTemps(kCorreccion13s);
    }
    TeModifique();
}
