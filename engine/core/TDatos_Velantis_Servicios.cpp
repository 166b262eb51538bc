// The document's services: the global data fields, the numbered requests of other programs and
// the changes they make to the user waypoints, a route turned into a track, and a track's
// altitudes from the reliefs.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/TMonitorProc.h"
#include "base/TTemps.h"
#include "core/PalabrasPeticion.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TDatos_Velantis.h"
#include "data/TBalizas.h"
#include "data/TThreadBlockElem.h"
#include "data/TValCampo.h"
#include "geodesy/TPuntoCoord.h"
#include "maps/TCjtoCharts.h"
#include "maps/TRelieves.h"
#include "platform/memory/Memory.h"
#include "tracks/TPolilineaCoords.h"
#include "tracks/TPuntVol.h"
#include "tracks/TReduccion.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// The global data fields the document answers itself.
constexpr TEnumCampo kCampoPosicion = 0;
constexpr TEnumCampo kCampoPosicion2 = 19;
constexpr TEnumCampo kCampoAlturaTerreno = 23;
constexpr TEnumCampo kCampoAlturaTerreno2 = 41;
constexpr TEnumCampo kCampoMemoriaLibre = 80;
constexpr TEnumCampo kCampoBateria = 98;
constexpr TEnumCampo kCampoMapas1 = 824;
constexpr TEnumCampo kCampoMapas2 = 838;
constexpr TEnumCampo kCampoZoom = 1502;
constexpr TEnumCampo kCampoMetrosPixel = 1503;
constexpr TEnumCampo kCampoMemoriaUsada = 2207;

// From this much free memory on, field 80 counts in MB.
constexpr uint64_t kKBDesdeMB = 65536;
// The relief altitude asked for when none is known, and the least one shown.
constexpr double kSinAlturaCampo = -20000;
constexpr double kAlturaMinimaCampo = -1000;
// The reliefs' altitude when none is known, and the least one that counts as known.
constexpr double kSinAltura = -9999;
constexpr double kAlturaConocida = -9998;
// A route point closer than this to the track point before it is not added, metres.
constexpr double kDistanciaMinima = 0.9;
// The speed of a route turned into a track when none is given, m/s.
constexpr double kVelocidadDefecto = 10;

// The replies of the requests.
constexpr const char* kHola = "hello world!";
constexpr const char* kOk = "ok";
constexpr const char* kFueraDeRango = "Error:Out of Range";
constexpr const char* kParametrosErroneos = "Error:Wrong Parameters";
constexpr const char* kComandoErroneo = "Error:Wrong command";

// The request codes and the waypoint change codes.
enum : int { kCambioAnyade = 12, kCambioBorra = 13, kCambioMueve = 16, kCambioMensaje = 18 };

// Sets the field's text and its number.
void Pon_Valor(TValCampo& value, double number, const DString& text)
{
    value.SetDouble(number);
    value.SetString(text.c_str());
}

// Field 80 or 2207 from the memory status, in KB; "--" and 0 without one.
void Valor_Memoria(TValCampo& value, bool libre)
{
    uint64_t kb = 0;
    const bool hay = libre ? plat::GetFreeProgramMemoryKB(&kb) : plat::GetUsedProgramMemoryKB(&kb);
    DString texto;
    if (!hay) {
        Pon_Valor(value, 0, "--");
        return;
    }
    if (libre && kb >= kKBDesdeMB)
        texto.Dsprintf("%llu Mb", static_cast<unsigned long long>(kb / 1024));
    else
        texto.Dsprintf("%llu Kb", static_cast<unsigned long long>(kb));
    Pon_Valor(value, double(kb), texto);
}

// A waypoint position from three words (longitude, latitude, altitude in degrees of the current
// datum and metres): each read whole and finite, the position one a waypoint can hold.
bool Lee_Posicion(const DString& lon, const DString& lat, const DString& alt, TPuntoCoord& out)
{
    double x = 0, y = 0, h = 0;
    if (!Lee_Numero(lon.c_str(), x) || !Lee_Numero(lat.c_str(), y) || !Lee_Numero(alt.c_str(), h)) return false;
    if (!Grados_En_Rango(x, y) || !std::isfinite(static_cast<float>(h))) return false;
    out.longitud = x;
    out.latitud = y;
    out.altitud = static_cast<float>(h);
    return true;
}

// A whole decimal integer word within 32 bits, sign allowed.
bool Lee_Entero(const DString& word, int& out)
{
    double v = 0;
    if (!Lee_Numero(word.c_str(), v) || v != std::floor(v) || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// A new waypoint named name at position, with comment and symbol (empty: the default).
TBaliza* Nueva_Baliza(const DString& name, const DString& comment, const DString& symbol, const TPuntoCoord& position)
{
    auto* b = new TBaliza(nullptr);
    b->nombre_baliza = name;
    b->comentario = comment;
    b->simbolo = symbol;
    b->posicion = position;
    return b;
}

// Deletes the waypoint named name (case ignored) from list; false when there is none.
bool Borra_Baliza(TBalizas& list, const DString& name)
{
    if (name.IsEmpty()) return false;
    const int i = list.Busca_Por_Nombre(name.c_str());
    if (i < 0) return false;
    list.Balizas().Elimina(i);
    list.Recalcula_Extremos();
    list.TeModifique();
    return true;
}

// Appends a track point at position when it lies kDistanciaMinima or more from the last one
// (or is the first), timed by the distance along at speed from start; the segment text is
// set when given. Whether it was added.
bool Anyade_Punto_Ruta(TVolGPS& track, const TPuntoCoord& position, const char* text, const TTempsUTC& start,
                       double speed, double& along, TPuntoCoord& last, bool& has_last)
{
    if (has_last) {
        const double d = last.Distancia(position, 3);
        if (!(d >= kDistanciaMinima)) return false;
        along += d;
    }
    TPuntVol p;
    p.posicion = position;
    p.tiempo = start;
    p.tiempo += TDifTemps(along / speed);
    p.continua_tramo = has_last ? 1 : 0;
    if (text != nullptr && *text != '\0') {
        p.tramo = new TDatosTramoTrack();
        p.tramo->texto = text;
    }
    track.Add_Point(p, false);
    last = position;
    has_last = true;
    return true;
}

// The name a track made from a route takes: the route's name after its last backslash (a route
// read from a file is named by its path), without a file extension (one to four letters or digits
// after the last "."), which a route named inside a file does not have.
DString Nombre_Base_Ruta(const TStringNomFitx& name)
{
    const char* s = name.c_str();
    const char* barra = std::strrchr(s, '\\');
    if (barra != nullptr) s = barra + 1;
    DString base(s);
    const char* punto = std::strrchr(s, '.');
    if (punto == nullptr) return base;
    const size_t n = std::strlen(punto + 1);
    bool extension = n >= 1 && n <= 4;
    for (const char* p = punto + 1; *p && extension; ++p) extension = std::isalnum(static_cast<unsigned char>(*p)) != 0;
    if (extension) base.strncpy(s, static_cast<int>(punto - s));
    return base;
}

}  // namespace

bool TDatos_Velantis::Retorna_Val_Campo_Global_Datos(TEnumCampo field, TValCampo& value, bool keep_internal_units,
                                                     bool with_unit)
{
    if (field < 0) return false;
    DString texto;
    switch (field) {
    case kCampoMapas1:
    case kCampoMapas2:
        return charts->Retorna_Val_Campo_Global(field, value, keep_internal_units, with_unit);
    case kCampoZoom: {
        const double v = Escala_Relativa() * 100;
        texto.Dsprintf("%.0f%%", v);
        Pon_Valor(value, v, texto);
        return true;
    }
    case kCampoMetrosPixel: {
        const double v = Metros_Por_Pixel();
        texto.Dsprintf("%.2f", v);
        Pon_Valor(value, v, texto);
        return true;
    }
    case kCampoMemoriaLibre:
    case kCampoMemoriaUsada:
        Valor_Memoria(value, field == kCampoMemoriaLibre);
        return true;
    case kCampoBateria: {
        bool corriente = false;
        uint32_t nivel = 0;
        if (!estado_energia.Get(corriente, nivel)) {
            Pon_Valor(value, 0, "--");
            return true;
        }
        texto = corriente ? "AC " : "";
        if (nivel == TPowerStatus::kNivelDesconocido) {
            texto += "--";
            Pon_Valor(value, 0, texto);
            return true;
        }
        texto.strcatnum(static_cast<int>(nivel));
        texto += "%";
        Pon_Valor(value, corriente ? -double(nivel) : double(nivel), texto);
        return true;
    }
    default:
        break;
    }
    if (flota.Retorna_Val_Campo_Global(field, value, keep_internal_units, with_unit)) return true;
    switch (field) {
    case kCampoPosicion:
    case kCampoPosicion2:
        if (posicion_referencia.Definido()) {
            posicion_referencia.Texto(texto, false);
            value.SetString(texto.c_str());
        }
        return true;
    case kCampoAlturaTerreno:
    case kCampoAlturaTerreno2: {
        const double h = posicion_referencia.Definido() ? relieves->Altura(posicion_referencia, kSinAlturaCampo)
                                                        : kSinAlturaCampo;
        if (h > kAlturaMinimaCampo) {
            texto.Dsprintf("%.0f", h);
            Pon_Valor(value, h, texto);
        }
        return true;
    }
    default:
        return false;
    }
}

void TDatos_Velantis::Procesa_Peticion_API(const DString& request, DString& reply)
{
    reply = DString();
    const std::vector<DString> w = Divide_Palabras(request, ',');
    const DString& codigo = w[0];
    if (codigo == DString("0")) {
        reply = kHola;
    } else if (codigo == DString("2") || codigo == DString("3") || codigo == DString("8")) {
        flota.Ejecuta_Comando(request, reply);
    } else if (codigo == DString("4")) {
        reply.strcatnum(Get_Balizas_Usuario()->Num_Balizas());
    } else if (codigo == DString("5")) {
        TBalizas& l = *Get_Balizas_Usuario();
        const char* coma = std::strchr(request.c_str(), ',');
        const int i = coma ? Lee_Indice(coma + 1, l.Num_Balizas()) : -1;
        if (i < 0) {
            reply = kFueraDeRango;
            return;
        }
        const TBaliza& b = l[i];
        reply.Dsprintf("%.8f,%.8f,%.1f,", b.posicion.longitud, b.posicion.latitud, static_cast<double>(b.posicion.altitud));
        Anyade_Campo(reply, b.nombre_baliza);
        reply += ',';
        Anyade_Campo(reply, b.comentario);
        reply += ',';
        Anyade_Campo(reply, b.simbolo);
    } else if (codigo == DString("6")) {
        TPuntoCoord p;
        if (w.size() < 5 || w[4].IsEmpty() || !Lee_Posicion(w[1], w[2], w[3], p)) {
            reply = kParametrosErroneos;
            return;
        }
        const DString vacio;
        Get_Balizas_Usuario()->Anyade_Baliza(
            Nueva_Baliza(w[4], w.size() > 5 ? w[5] : vacio, w.size() > 6 ? w[6] : vacio, p));
        reply = kOk;
    } else if (codigo == DString("7")) {
        if (w.size() > 1) Borra_Baliza(*Get_Balizas_Usuario(), w[1]);
        reply = kOk;
    } else {
        reply = kComandoErroneo;
    }
}

void TDatos_Velantis::Procesa_Comando_Balizas(int code, const DString& text)
{
    if (code == kCambioMensaje) {
        const std::vector<DString> w = Divide_Palabras(text, '|');
        int estilo = 0, parametro = 0;
        if (w.size() < 4 || !Lee_Entero(w[2], estilo) || !Lee_Entero(w[3], parametro)) return;
        MessageBox(w[0].c_str(), w[1].c_str(), estilo, parametro);
        return;
    }
    const std::vector<DString> w = Divide_Palabras(text, ',');
    TBalizas& l = *Get_Balizas_Usuario();
    switch (code) {
    case kCambioAnyade: {
        TPuntoCoord p;
        if (w.size() < 5 || w[0].IsEmpty() || !Lee_Posicion(w[2], w[3], w[4], p)) return;
        TBaliza* b = Nueva_Baliza(w[0], w[1], w.size() > 5 ? w[5] : DString(), p);
        l.Anyade_Baliza(b);
        Ajusta_Vista(true, b);
        return;
    }
    case kCambioBorra:
        Borra_Baliza(l, w[0]);
        Ajusta_Vista(true, nullptr);
        return;
    case kCambioMueve: {
        TPuntoCoord p;
        const int i = w.size() == 4 && !w[0].IsEmpty() ? l.Busca_Por_Nombre(w[0].c_str()) : -1;
        if (i < 0 || !Lee_Posicion(w[1], w[2], w[3], p)) return;
        l[i].posicion = p;
        l.Recalcula_Extremos();
        l.TeModifique();
        Ajusta_Vista(true, &l[i]);
        return;
    }
    default:
        return;
    }
}

TRuta* TDatos_Velantis::Track_A_Ruta(const TVolGPS& track, int wanted)
{
    if (track.Num_Points() < 2) return nullptr;
    const int puntos = std::max(kPuntosMinimosRuta, std::min(wanted, track.Num_Points()));
    auto* ruta = new TRuta(&rutas);
    TMonitorProc monitor;
    Track_To_Route(track, *ruta, kModoRutaDeTrack, puntos, &monitor);
    ruta->TeModifique();
    rutas.Anyade(ruta);
    return ruta;
}

int TDatos_Velantis::Ruta_A_Track(TVolGPS& track, const TRuta& route, double speed)
{
    if (!(speed > 0) || !std::isfinite(speed)) speed = kVelocidadDefecto;
    TTempsUTC inicio;
    inicio.Set_Ahora();
    double recorrido = 0;
    TPuntoCoord ultimo;
    bool hay_ultimo = false;
    int n = 0;
    for (int i = 0; i < route.Num_Balizas(); ++i) {
        const TBaliza& b = route[i];
        if (Anyade_Punto_Ruta(track, b.posicion, b.nombre_baliza.c_str(), inicio, speed, recorrido, ultimo, hay_ultimo))
            ++n;
        const auto* tramo = dynamic_cast<const TPolilineaCoords*>(b.extra);
        if (tramo == nullptr) continue;
        for (int k = 0; k < tramo->puntos.Num(); ++k)
            if (Anyade_Punto_Ruta(track, tramo->puntos[k], nullptr, inicio, speed, recorrido, ultimo, hay_ultimo)) ++n;
    }
    if (track.Get_Nombre().IsEmpty()) {
        const DString base = TDatosMovilMovingMap::Nombre_Seguro(Nombre_Base_Ruta(route.Get_Nombre()));
        if (!base.IsEmpty()) track.Set_Nombre(TStringNomFitx((base + ".trk").c_str()));
    }
    track.TeModifique();
    track.Recalculate(0, false);
    return n;
}

int TDatos_Velantis::Pon_Alturas_Track(TVolGPS& track)
{
    int n = 0;
    {
        TThreadBlockElem guarda(&track, true);
        for (int i = 0; i < track.Num_Points(); ++i) {
            TPuntVol& p = track.puntos[i];
            const double h = relieves->Altura(p.posicion, kSinAltura);
            if (h > kAlturaConocida) {
                p.posicion.altitud = static_cast<float>(h);
                ++n;
            }
        }
    }
    if (n > 0) {
        track.TeModifique();
        track.Recalculate(0, false);
    }
    return n;
}
