/*
 * Turns GPS records into the state of one mobile: a trail of eight points, speed, bearing, stops,
 * distance counters, a recorded track and progress along a route. Anyade is the entry: it filters
 * a record, merges it into the newest trail point or appends it, derives speed and bearing from
 * the trail, then runs Progreso_Ruta and Graba_Track. That order matters, because progress reads
 * the newest trail point and writes its route distance there. Route, destination and track are
 * borrowed pointers. An empty nombre marks this device's mobile, whose counters, last position and
 * sent points get special treatment.
 */
#include "core/TDatosMovilMovingMap.h"

#include "base/RegistraComun.h"
#include "base/TColoresIG.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include "base/TConfig.h"
#include "base/TStringNomFitx.h"
#include "data/Baliza.h"
#include "data/Contenedor.h"
#include "core/TThreadPitidos.h"
#include "data/TBalizasBase.h"
#include "data/TThreadBlockElem.h"
#include "geodesy/TRectCoord.h"
#include "graphics/IDCcoord.h"
#include "core/TDatos_Velantis.h"
#include "data/TVectorComandas.h"
#include "core/TControlFlota.h"
#include "maps/TRelieves.h"
#include "platform/clock/Clock.h"
#include "platform/sound/MessageBeep.h"
#include "tracks/TRuta.h"
#include "vector/VozManiobras.h"

namespace {
// Radius in pixels of the mobile's mark, and of the ring around the selected one.
constexpr double kRadioMovil = 5;
constexpr double kRadioSeleccion = 9;
// Line styles a segment steps through, from 1.
constexpr int kEstilosTramo = 10;
// Points of the rolling trail.
constexpr int kPuntosTrail = 8;
// A fix dated further back than this (seconds, 93 days) takes the device's time.
constexpr double kAntiguedadMaxima = 8035200.0;
// The jump filter: a step further than this (m), or faster than this (m/s), is a jump.
constexpr double kSaltoDistancia = 100000.0;
constexpr double kSaltoVelocidad = 500.0;
// Two fixes closer in time than this (s) are not two trail points unless forced.
constexpr double kDeltaMinimo = 0.05;
// A trail leg up to this long (m) counts when the speed before it was at least kVelocidadCuenta.
constexpr double kTramoContable = 10000.0;
constexpr double kVelocidadCuenta = 0.5;
// Stop thresholds (m/s): on-road vehicles below 5 km/h, anything else below 0.2 m/s.
constexpr double kParadoCarretera = 5.0 / 3.6;
constexpr double kParado = 0.2;
// Records of the clock adjustment: the count starts here and sets the clock at each multiple.
constexpr int kCuentaRelojInicial = 990;
constexpr int kCadaReloj = 1024;
// The recording table's joining gaps (s) of the distance and direction modes, the time mode's
// factor, and the direction mode's threshold (degrees).
constexpr double kJuntaFija = 120.0;
constexpr double kFactorJuntaTiempo = 30.0;
constexpr double kUmbralDireccion = 7.5;
constexpr double kGradosRadian = 57.29577951308232;
// Seconds between two writes of the recorded track to its file.
constexpr double kIntervaloGuardado = 60.0;
// The re-centring position stands for this many milliseconds.
constexpr uint32_t kMsRecentrado = 900;
// Unix time of 2000-01-01 00:00:00 UTC.
constexpr double kEpoca2000 = 946684800.0;
// The off-route distance before any navigation.
constexpr double kFueraRutaInicial = 9984.0;
constexpr double kPi = 3.14159265358979323846;

// Records given the clock adjustment so far (process-wide).
std::atomic<int> cuenta_reloj{kCuentaRelojInicial};

// Settings with their defaults when there are none.
bool Ajuste(const TboolConfig* c, bool d) { return c ? static_cast<bool>(*c) : d; }

// The number of a setting value, NaN-safe.
bool Finito(double v) { return std::isfinite(v); }

// A record every value of which a trail point can hold: finite numbers, a time set and not past
// 2100.
bool Registro_Utilizable(const TDatosGPSActual& r)
{
    const double valores[] = {r.Posicion.longitud, r.Posicion.latitud, r.Posicion.altitud, r.Velocidad, r.Rumbo,
                              r.Rumbo_Corregido, r.Rumbo_Verdadero, r.Vario, r.Altitud_Baro, r.Velocidad_Aire,
                              r.Temperatura, static_cast<double>(r.Hora.seconds)};
    for (double v : valores)
        if (!Finito(v)) return false;
    return !r.Hora.is_NULL() && r.Hora.year <= 2100;
}

// The bearing brought into -180..180 degrees.
double Envuelve_180(double grados)
{
    // fmod keeps the sign and leaves a value strictly between -360 and 360, so one correction is
    // enough: 350 becomes -10 and -350 becomes 10. Both 180 and -180 stay as they are.
    grados = std::fmod(grados, 360.0);
    if (grados > 180) grados -= 360;
    if (grados < -180) grados += 360;
    return grados;
}
}  // namespace

TDatosMovilMovingMap::TDatosMovilMovingMap(TDatos_Velantis* document, TElementoGPS* fleet)
    : TElementoGPS(TOG_MOVIL, fleet), documento(document), fuente(0), track(nullptr), activo(0), trail(this),
      ruta(nullptr), destino(nullptr), sigue(0), mostrado(1), velocidad(0), parado(0), rumbo(0), rumbo_externo(-1),
      aceleracion_pedida(0), radios_giro{0, 0, 0}, sentido_giro(0), acel_longitudinal(0), acel_lateral(0),
      tick_recentrado(0), tick_rotacion(0), altitud_max(0), velocidad_max(0), distancia_total(0), ultimo_minuto(-1),
      salto_retenido(0), primer_punto(1), tiene_punto(0), destino_previo(nullptr), punto_proyectado(this),
      casa(nullptr), seguidor(nullptr), posicion_tramo(-1), distancia_en_ruta(-1), cuenta_fuera_ruta(0), fuera_ruta(0),
      distancia_fuera_ruta(kFueraRutaInicial), animado(0), anillo_direccion{0, 0, 0, 0, 0, 0}, indice_anillo(0),
      distancia_siguiente(-1), distancia_destino(-1), tiempo_siguiente(-1), tiempo_destino(-1), rumbo_siguiente(-1),
      tick_navegacion(0)
{
    flags |= kFlagVisible;
    // No latitude reaches 100, so the value stands for no road position; Anyade puts it back after
    // each new point.
    punto_carretera.latitud = 100;
    for (int i = 0; i < kNumContadores; ++i) contadores[i].Inicializa(i);
    // The trail is filled with empty points at once, and Anyade_Trail keeps their number.
    // Ultimo_Punto and the n - 2 accesses in Anyade rely on this, so whether a point is real is
    // told by its position, not by the number of slots.
    for (int i = 0; i < kPuntosTrail; ++i) trail.puntos.Insert(new TPuntVol(), -1);
}

TDatosMovilMovingMap::~TDatosMovilMovingMap()
{
    delete casa;
    delete seguidor;
    // The counters of a named mobile end with it; only the unnamed one saves them, as in
    // Anyade_Distancia_Contadores and Reset_Contador.
    if (!nombre.IsEmpty()) return;
    for (TDistanceCounter& c : contadores) c.Guarda();
}

bool TDatosMovilMovingMap::Has_Fix() const
{
    return activo != 0;
}

void TDatosMovilMovingMap::Clear_Fix(bool forget_position)
{
    activo = 0;
    ultimo_movimiento = TTempsUTC();
    // Without the flag the newest position stays in the trail, so Get_Current_Position can still
    // return it for a mobile that has lost its fix.
    if (forget_position) Ultimo_Punto()->posicion = TPuntoCoord();
}

TPuntVol* TDatosMovilMovingMap::Ultimo_Punto()
{
    return &trail.puntos[trail.puntos.Num() - 1];
}

// Starts from the newest trail point and replaces its altitude with the terrain height (0 without
// a document). Two other positions may then take over: with cached, the re-centring one for 900
// ms; with snap, the road one in on-road mode. The road position is given the terrain altitude,
// while the re-centring one brings its own. When the newest point has no position, out is reset
// and the result is false.
bool TDatosMovilMovingMap::Get_Current_Position(TPuntoCoord& out, bool snap, bool cached) const
{
    TVolGPS& t = const_cast<TVolGPS&>(trail);
    {
        TThreadBlockElem guarda(&t, true);
        const int n = t.puntos.Num();
        out = n > 0 ? t.puntos[n - 1].posicion : TPuntoCoord();
    }
    if (!out.Definido()) {
        out = TPuntoCoord();
        return false;
    }
    TRelieves* relieves = documento ? &documento->Relieves() : nullptr;
    out.altitud = relieves ? static_cast<float>(relieves->Altura(out, 0)) : 0.0f;
    if (cached && tick_recentrado != 0 && plat::CurrentClock().TickCount() - tick_recentrado < kMsRecentrado &&
        punto_recentrado.Definido()) {
        out = punto_recentrado;
        return true;
    }
    const bool en_carretera = Config == nullptr || Config->TiempoReal.OffRoadOnRoadMode.GetValor() == 1;
    if (snap && en_carretera && punto_carretera.Definido()) {
        const float alt = out.altitud;
        out = punto_carretera;
        out.altitud = alt;
    }
    return true;
}

double TDatosMovilMovingMap::Tiempo_Desde_Ultimo_Punto() const
{
    const TPuntVol& p = trail.puntos[trail.puntos.Num() - 1];
    // A point without a time gives 0, so 0 does not by itself mean that a fix has just arrived.
    if (p.tiempo.is_NULL()) return 0;
    TTempsUTC ahora;
    ahora.Set_Ahora();
    return (ahora - p.tiempo).seconds;
}

void TDatosMovilMovingMap::Posicion_Adelantada(TPuntoCoord& out, double distance) const
{
    Get_Current_Position(out);
    // More than 300 km is taken as no advance at all, not as 300 km. The negated comparisons on
    // the next line also stop a NaN distance or speed, leaving out at the current position.
    if (distance > 300000.0) distance = 0;
    if (!out.Definido() || !(distance > 0.1) || !(velocidad > 0.1)) return;
    const double r = Rumbo_Actual();
    const double lat = out.latitud * kPi / 180.0;
    // Metres become degrees of arc: 1000 m is about 0.009 degrees. The latitude takes the cosine
    // share as it is, while the longitude share is divided by the cosine of the latitude because
    // meridians converge, which doubles it at 60 degrees. Next to a pole that division is skipped.
    const double grados = distance / 111194.92664455874;
    out.latitud += grados * std::cos(r);
    const double c = std::cos(lat);
    if (std::fabs(c) > 1e-9) out.longitud += grados * std::sin(r) / c;
}

double TDatosMovilMovingMap::Rumbo_Actual() const
{
    // rumbo_externo is -1 until a record carries a true heading; from then on it wins over the
    // bearing worked out from the trail, until Inicia clears it.
    return rumbo_externo >= 0 ? rumbo_externo : rumbo;
}

double TDatosMovilMovingMap::Velocidad_Ventana_5() const
{
    const int n = trail.puntos.Num();
    int validos = 0;
    for (int i = 0; i < n; ++i)
        if (trail.puntos[i].posicion.Definido()) ++validos;
    // Empty slots from the constructor must not be measured, so five points need a position before
    // a window of 4 ending at the newest is asked for.
    if (validos < 5) return 0;
    return trail.Velocidad_Ventana(n - 1, 4);
}

bool TDatosMovilMovingMap::Es_Flota_Multiple() const
{
    const auto* flota = dynamic_cast<const TControlFlota*>(padre);
    return flota && flota->Num_Moviles() >= 2;
}

void TDatosMovilMovingMap::Inicia(int id, TVolGPS* t)
{
    // The trail, maxima, counters and route survive a restart; only the motion values are cleared.
    // With tick_navegacion at 0, Avanza_En_Ruta does nothing until Progreso_Ruta has placed the
    // mobile on its route again. The previous track is let go of here, not deleted.
    rumbo_externo = -1;
    track = nullptr;
    fuente = id;
    velocidad = 0;
    rumbo = 0;
    radios_giro[0] = radios_giro[1] = radios_giro[2] = 0;
    sentido_giro = 0;
    acel_longitudinal = acel_lateral = 0;
    aceleracion_pedida = 0;
    tick_navegacion = 0;
    activo = 1;
    if (t) Set_Track(t);
}

void TDatosMovilMovingMap::Set_Track(TVolGPS* t)
{
    track = t;
    if (t == nullptr) return;
    t->color_linea = Config ? Config->TiempoReal.ColorInicial__Movingmap.GetValor() : 255;
    TStringNomFitx n = t->Get_Nombre();
    if (n.es_extension("PLT")) {
        n.Cambia_Ext("TRK");
        t->Set_Nombre(n);
    }
    // Bit 1 marks the own mobile's track.
    const uint32_t f = t->Get_Flags() & ~kFlagNoGuardado;
    t->Set_Flags(nombre.IsEmpty() ? f | 2u : f & ~2u);
    t->movil = this;
    t->vivo = 1;
    // The next point Graba_Track handles gets continua_tramo 0, so recording onto a track that
    // already has points opens a new segment instead of drawing a line from its old end.
    primer_punto = 1;
}

// Separates stray fixes from real relocations. A point that jumps from the newest trail point is
// refused once and held; if the following point is no jump from the held one, the mobile really is
// there and it is accepted, otherwise it becomes the held one. For example, 2 km in 1 s is
// refused, but a next fix 20 m from that place one second later passes.
bool TDatosMovilMovingMap::Acepta_Punto(const TPuntVol& p)
{
    if (!p.posicion.Valido()) return false;
    if (!tiene_punto) return true;
    auto salto = [&p](const TPuntVol& ref) {
        const double d = p.posicion.Distancia(ref.posicion, 1);
        const double t = (p.tiempo - ref.tiempo).seconds;
        // The negated comparison makes a NaN distance count as a jump. Speed is tested only when p
        // is later than ref, since an equal or earlier time gives no meaningful speed.
        return !(d <= kSaltoDistancia) || (t > 0 && d / t > kSaltoVelocidad);
    };
    if (!salto(*Ultimo_Punto())) {
        salto_retenido = 0;
        return true;
    }
    if (salto_retenido && !salto(punto_retenido)) {
        salto_retenido = 0;
        return true;
    }
    punto_retenido = p;
    salto_retenido = 1;
    return false;
}

// Lets several records of one moment complete a single point, as when an NMEA RMC sentence without
// altitude is followed by a GGA one of the same second. Values the newest point already has win; p
// fills only the missing ones. With differing times just a missing altitude is filled in, and
// false tells the caller to treat p as a new point.
bool TDatosMovilMovingMap::Fusiona(TPuntVol& newest, const TPuntVol& p)
{
    if (newest.tiempo.is_NULL() || !(newest.tiempo == p.tiempo)) {
        if (newest.Best_Altitude() < 1 && p.Best_Altitude() >= 0) newest.Set_Altitudes(p.Best_Altitude());
        return false;
    }
    if (newest.velocidad_suelo <= 0 && p.velocidad_suelo > 0) newest.velocidad_suelo = p.velocidad_suelo;
    if (newest.rumbo <= 0 && p.rumbo > 0) newest.rumbo = p.rumbo;
    if (newest.altitud_gps < 1 && p.altitud_gps >= 1) newest.altitud_gps = p.altitud_gps;
    if (newest.altitud_baro < 1 && p.altitud_baro >= 1) newest.altitud_baro = p.altitud_baro;
    if (newest.satelites <= 0 && p.satelites > 0) newest.satelites = p.satelites;
    return true;
}

void TDatosMovilMovingMap::Anyade_Trail(const TPuntVol& p)
{
    VectorQ<TPuntVol>& v = trail.puntos;
    // A full trail recycles its oldest point: the slot leaves the vector, the object takes the
    // values of p and goes back in at the end, so the count stays at eight. The caller holds the
    // trail's write guard.
    if (v.Num() >= kPuntosTrail) {
        v.Unpack();
        TPuntVol* viejo = &v[0];
        v.Remove_Slot(0);
        *viejo = p;
        trail.Insert_Point(viejo, -1);
    } else {
        trail.Insert_Point(new TPuntVol(p), -1);
    }
}

// The steps of a new record. The step reached is kept for the log of an exception; the checks
// below (finite values, a point in the trail, a defined position) stand in for the invalid
// accesses that a catch-all does not catch.
bool TDatosMovilMovingMap::Anyade(int force, const TDatosGPSActual& record)
{
    int paso = 1;
    try {
        // 1. A local copy; an RMC fix without altitude keeps the last one.
        TDatosGPSActual r(record);
        if (r.Posicion.altitud < -1000 && ultimo.Posicion.altitud > -1000 &&
            std::strncmp(r.Texto_Posicion.c_str(), "GPRMC", 5) == 0)
            r.Posicion.altitud = ultimo.Posicion.altitud;
        // Comes before any member is changed, so a record with a non-finite value or without a
        // time leaves the mobile exactly as it was.
        if (!Registro_Utilizable(r)) return false;
        // 2. The clock adjustment.
        paso = 2;
        if (r.Fix && Config && Config->TiempoReal.AdjustClockWithGPS_p && r.Hora_Valida) {
            // The count starts at 990, so the 34th eligible record brings it to 1024 and sets the
            // clock, and later every 1024th one does. The counter is shared by all mobiles, not
            // kept for each.
            if (++cuenta_reloj % kCadaReloj == 0) r.Hora.Set_Hora_PC();
        }
        // 3, 4. The point, timed no further back than 93 days.
        paso = 3;
        TPuntVol p;
        r.Copia_A_Punto(p);
        paso = 4;
        p.tiempo.Normalize();
        TTempsUTC ahora;
        ahora.Set_Ahora();
        if ((ahora - p.tiempo).seconds > kAntiguedadMaxima) p.tiempo = ahora;
        // 5. The last record and the texts it carries.
        paso = 5;
        // Stored before the filters below, so a record refused as a jump still becomes the last
        // record and still updates the text.
        ultimo = r;
        if (!r.Texto_Mensaje.IsEmpty()) texto_campo = r.Texto_Mensaje;
        // 6, 7. The jump filter and the usable flag.
        paso = 6;
        if (!Acepta_Punto(p)) return false;
        paso = 7;
        if (!r.Propio) return false;
        // 8. Live positions.
        paso = 8;
        // The point is not in the track yet at this moment, which is why Entradas_Envio takes it
        // as a separate entry after the track points.
        Envia_Puntos_Servidor(p);
        // 9. The same time as the newest trail point merges.
        paso = 9;
        bool fusionado;
        {
            TThreadBlockElem guarda(&trail, true);
            fusionado = Fusiona(*Ultimo_Punto(), p);
        }
        // 10.
        paso = 10;
        tiene_punto = 1;
        activo = 1;
        // Mode 3 records nothing, so Graba_Track is called for 0 (time), 1 (distance) and any
        // other value, which it handles as the direction mode.
        const bool grabar = Config && Config->TiempoReal.GravarTrack_MovingMap && track &&
                            Config->TiempoReal.Modo_Intervalo_Grabacion.GetValor() != 3;
        bool anyadido = false;
        if (fusionado) {
            // 11.
            paso = 11;
            if (grabar) {
                // The track's newest point gets the same missing values as the trail's. Fusiona
                // compares times again, because the last recorded point need not be the newest
                // trail point.
                TThreadBlockElem guarda(track, true);
                const int n = track->Num_Points();
                if (n > 0 && track->puntos.Existe(n - 1)) Fusiona(track->puntos[n - 1], p);
            }
        } else {
            // 12. Into the trail when the whole times differ by more than 0.05 s.
            paso = 12;
            TPuntVol& ultimo_trail = *Ultimo_Punto();
            const double delta = (p.tiempo - ultimo_trail.tiempo).seconds;
            // An altitude below -9998 means that there is none. Taking the previous one over keeps
            // the trail from dropping to that value for a single fix.
            if (ultimo_trail.posicion.altitud > 0 && p.posicion.altitud < -9998) {
                p.posicion.altitud = ultimo_trail.posicion.altitud;
                p.altitud_gps = ultimo_trail.posicion.altitud;
            }
            // Written only when the minute changes, so that a fix each second does not rewrite the
            // setting each time. TControlFlota::Asegura_Movil starts a new mobile from this value.
            if (p.tiempo.minute != ultimo_minuto && nombre.IsEmpty() && Config) {
                ultimo_minuto = p.tiempo.minute;
                DString texto;
                p.posicion.Graba_Texto(texto, ",", 1);
                Config->TiempoReal.LastGPSPosition = texto;
            }
            // A point 0.03 s from the newest one stays out of the trail unless forced. The steps
            // below still run for it, with the trail as it was, and the method then returns false.
            if (std::fabs(delta) > kDeltaMinimo || force) {
                TThreadBlockElem guarda(&trail, true);
                Anyade_Trail(p);
                anyadido = true;
            }
            // 13. The running distance; a leg counts once, when its point enters the trail.
            paso = 13;
            const int n = trail.puntos.Num();
            TPuntVol& a = trail.puntos[n - 2];
            TPuntVol& b = trail.puntos[n - 1];
            if (a.posicion.Definido() && b.posicion.Definido()) {
                const double d = a.posicion.Distancia(b.posicion, 1);
                // A negative start value counts as 0, so the total begins at the first real leg:
                // 1200 m before and a leg of 15 m give 1215 m.
                b.distancia_inicio = std::max(a.distancia_inicio, 0.0f) + static_cast<float>(d);
                if (anyadido && d >= 0 && d <= kTramoContable && velocidad >= kVelocidadCuenta)
                    Anyade_Distancia_Contadores(d);
            }
        }
        // 15. Speed, stop and bearing.
        paso = 15;
        const int n = trail.puntos.Num();
        velocidad = trail.Velocidad(n - 1);
        const bool carretera = Config && Config->TiempoReal.OffRoadOnRoadMode.GetValor() == 1 &&
                               Config->TiempoReal.Vehicle_Type.GetValor() >= 2;
        parado = velocidad < (carretera ? kParadoCarretera : kParado);
        // While stopped, rumbo keeps its last value, because the direction between two almost
        // equal positions is mostly noise. ultimo_movimiento keeps the time of the last movement,
        // so the length of the stop can be told from it; a mobile with no such time yet gets the
        // present one.
        if (parado) {
            if (ultimo_movimiento.is_NULL()) ultimo_movimiento = ahora;
        } else {
            const TPuntVol& nuevo = trail.puntos[n - 1];
            const TPuntVol& previo = trail.puntos[n - 2];
            // A negative bearing means none: the first point has no predecessor with a position,
            // and the old rumbo then stays.
            double calculado = previo.posicion.Definido() ? previo.posicion.Rumbo(nuevo.posicion, 1) : -1;
            if (calculado < 0) calculado = rumbo;
            const bool gps = Ajuste(Config ? &Config->TiempoReal.Use_GPS_bearing : nullptr, true);
            rumbo = gps && nuevo.rumbo > -0.5 && nuevo.rumbo < 360.1 ? nuevo.rumbo : calculado;
            ultimo_movimiento = ahora;
        }
        // 16. The heading the record carries.
        paso = 16;
        if (r.Hay_Rumbo_Verdadero) rumbo_externo = r.Rumbo_Verdadero;
        // 17. Maxima, and the turn when asked for.
        paso = 17;
        if (velocidad > velocidad_max) velocidad_max = static_cast<float>(velocidad);
        if (p.Best_Altitude() > altitud_max) altitud_max = p.Best_Altitude();
        if (aceleracion_pedida) {
            // The two older radii move up before Local_Velocity writes the new one into slot 0, so
            // the array runs from newest to oldest.
            radios_giro[2] = radios_giro[1];
            radios_giro[1] = radios_giro[0];
            double centripeta = 0, tangencial = 0;
            trail.Local_Velocity(n - 1, radios_giro[0], centripeta, tangencial, false, nullptr);
            acel_lateral = centripeta;
            acel_longitudinal = tangencial;
            sentido_giro = centripeta > 0 ? 1 : (centripeta < 0 ? -1 : 0);
        }
        // 18. Navigation progress.
        paso = 18;
        Progreso_Ruta();
        // A merged record has completed the existing points and moved the navigation on; passing
        // it to Graba_Track as well would record the same moment twice.
        if (fusionado) return false;
        // 19. Track recording.
        paso = 19;
        if (grabar) Graba_Track(p);
        // 20. The road-snapped position is due again (the road query comes with the vector maps).
        paso = 20;
        punto_carretera = TPuntoCoord();
        punto_carretera.latitud = 100;
        return anyadido;
    } catch (...) {
        DString texto("catch(...) => TDatosMovilMovingMap::Anyade =>");
        texto.strcatnum(paso);
        RegistraComun(texto.c_str(), true);
        plat::MessageBeep(0);
        return false;
    }
}

// Keeps the track's last point as a moving end. Spacing is measured from the point before it, and
// while that is too small, p replaces the end. With an interval of 2 s and a fix each second,
// times 0 and 1 go in, 2 replaces 1, 3 is added, 4 replaces 3, and the track keeps 0, 2, 4.
// Returns the index of a recorded point, or -1 when only the end moved.
int TDatosMovilMovingMap::Graba_Track(TPuntVol& p)
{
    p.continua_tramo = primer_punto ? 0 : 1;
    primer_punto = 0;
    int n;
    {
        TThreadBlockElem guarda(track, true);
        n = track->Num_Points();
        if (n == 0) {
            track->Add_Point(p, false);
            return 0;
        }
    }
    const int modo = Config ? Config->TiempoReal.Modo_Intervalo_Grabacion.GetValor() : 0;
    const double intervalo = Config ? Config->TiempoReal.Intervalo_Grabacion.GetValor() : 2;
    bool graba = false;
    double junta = kJuntaFija;
    {
        TThreadBlockElem guarda(track, false);
        const bool hay_previo = n >= 2 && track->puntos.Existe(n - 2);
        if (modo == 0) {
            graba = !hay_previo || std::fabs((p.tiempo - track->puntos[n - 2].tiempo).seconds) > intervalo;
            // In time mode the joining gap grows with the interval: 2 s between points gives 60 s.
            junta = kFactorJuntaTiempo * intervalo;
        } else if (modo == 1) {
            const double metros = Config ? static_cast<double>(Config->TiempoReal.Intervalo_Grabacion_Dist) : 100.0;
            graba = !hay_previo || track->puntos[n - 2].posicion.Distancia(p.posicion, 1) > metros;
        } else {
            // The difference is wrapped before the comparison, so going from 359 to 1 degree
            // counts as a turn of 2, under the threshold of 7.5, and not as 358.
            graba = n < 3 || std::fabs(Envuelve_180((track->Rumbo_GPS(n - 3) - rumbo) * kGradosRadian)) > kUmbralDireccion;
        }
    }
    if (graba) {
        const int indice = track->Inserta_Ordenado(p, junta);
        TTempsUTC ahora;
        ahora.Set_Ahora();
        // The first point inserted while ultima_grabacion is null is saved at once; later saves
        // are more than 60 s apart, and the points between them wait in memory for the next one.
        if (indice >= 0 && (ultima_grabacion.is_NULL() || (ahora - ultima_grabacion).seconds > kIntervaloGuardado))
            Guarda_Track();
        return indice;
    }
    TThreadBlockElem guarda(track, true);
    // The read guard was released above, so the track may have changed since; the count is read
    // again under the write guard.
    n = track->Num_Points();
    if (n > 0 && track->puntos.Existe(n - 1) && track->puntos[n - 1].tiempo < p.tiempo) {
        // An end that starts a segment (continua_tramo 0) is kept and p goes after it. Deleting it
        // would lose the break, and p would join the previous segment.
        if (track->puntos[n - 1].continua_tramo) track->puntos.Delete(n - 1);
        track->Add_Point(p, false);
    }
    return -1;
}

void TDatosMovilMovingMap::Guarda_Track()
{
    DString linea("Starts recording MovingMap track n=");
    linea.strcatnum(track->Num_Points());
    linea << ' ' << track->Get_Nombre().c_str();
    RegistraComun(linea.c_str(), true);
    const int64_t inicio = plat::CurrentClock().MonotonicMilliseconds();
    DString error;
    bool ok = false;
    try {
        const int guardar = Config ? Config->TiempoReal.ViewTrackRecordingPoints.GetValor() : 3000;
        ok = track->GravateAppendReduciendo(error, guardar + 4);
    } catch (...) {
        error = DString("Catch... track_recording->Gravate ") + track->Get_Nombre().c_str();
    }
    // Set after a failed write too, so a file that cannot be written is tried again after a minute
    // and not at each recorded point. An exception has become the error text by now, and recording
    // goes on.
    ultima_grabacion.Set_Ahora();
    DString fin("Ends recording MovingMap track t=");
    fin.strcatnum(static_cast<int>(plat::CurrentClock().MonotonicMilliseconds() - inicio));
    fin << "ms, n=";
    fin.strcatnum(track->Num_Points());
    if (!ok && !error.IsEmpty()) fin << "error= " << error.c_str();
    RegistraComun(fin.c_str(), true);
}

TPuntoMLP TDatosMovilMovingMap::Entrada(const TPuntVol& point)
{
    TPuntoMLP e;
    // Times are sent as whole seconds since the start of 2000, with anything earlier becoming 0.
    // Coordinates go as integers in 1/100000 degree, cut towards zero: 2.5 degrees is 250000, and
    // one unit of latitude is about 1.1 m.
    const double segundos = point.tiempo.Get_Seconds() - kEpoca2000;
    e.tiempo = segundos > 0 ? static_cast<uint32_t>(segundos) : 0;
    e.longitud = static_cast<int32_t>(point.posicion.longitud * 100000.0);
    e.latitud = static_cast<int32_t>(point.posicion.latitud * 100000.0);
    // Clamped first, because converting a floating-point value outside the 16-bit range to int16_t
    // is undefined behaviour.
    const double alt = std::max(-32768.0, std::min(32767.0, static_cast<double>(point.Best_Altitude())));
    e.altitud = static_cast<int16_t>(alt);
    return e;
}

// Collects the track points later than last_sent (all of them when it is null), thinned out to fit
// one packet, and adds the current fix at the end. With 25 waiting and 10 per packet the step is
// 2, so the waiting points at offsets 0, 2, up to 18 go out, and out holds 11 entries with the
// fix.
void TDatosMovilMovingMap::Entradas_Envio(const TVolGPS& t, const TPuntVol& fix, int per_packet, TTempsUTC& last_sent,
                                          std::vector<TPuntoMLP>& out)
{
    out.clear();
    TThreadBlockElem guarda(const_cast<TVolGPS*>(&t), false);
    const int n = t.Num_Points();
    int k = 0;
    if (!last_sent.is_NULL()) {
        // Starting from n means that nothing is waiting when no later point turns up; only the fix
        // is then sent.
        k = n;
        for (int i = 0; i < n; ++i)
            if (t.puntos.Existe(i) && last_sent < t.puntos[i].tiempo) {
                k = i;
                break;
            }
    }
    const int p = n - k;
    // A packet size of zero or less is raised to 1, as it is a divisor below.
    const int por_paquete = std::max(per_packet, 1);
    const int cuenta = std::min(p, por_paquete);
    const int paso = std::max(1, p / por_paquete);
    for (int j = 0, i = k; j < cuenta && i < n; ++j, i += paso)
        if (t.puntos.Existe(i)) out.push_back(Entrada(t.puntos[i]));
    out.push_back(Entrada(fix));
    // Moves to the track's last point even when some were passed over, so the points thinned out
    // of this packet are not picked up by the next one.
    if (n > 0 && t.puntos.Existe(n - 1)) last_sent = t.puntos[n - 1].tiempo;
}

void TDatosMovilMovingMap::Envia_Puntos_Servidor(const TPuntVol& point)
{
    if (!nombre.IsEmpty() || fuente != 0 || track == nullptr || Config == nullptr ||
        !Config->GPRS.GPRS_Sending_Enabled)
        return;
    if (g_ThreadEnvioPuntosMLP == nullptr) g_ThreadEnvioPuntosMLP = new TThreadEnvioPuntosMLP();
    TThreadEnvioPuntosMLP* envio = g_ThreadEnvioPuntosMLP;
    // Returning here leaves ultimo_enviado unchanged, so the points recorded meanwhile are still
    // waiting when the sender is ready again.
    if (!envio->Listo_Para_Enviar()) return;
    std::vector<TPuntoMLP> entradas;
    Entradas_Envio(*track, point, Config->GPRS.GPRS_Sending_PointsPerPacket.GetValor(), ultimo_enviado, entradas);
    envio->Envia(entradas.data(), static_cast<int>(entradas.size()));
}

void TDatosMovilMovingMap::Marca_Punto_Track()
{
    if (track == nullptr) return;
    TPuntVol copia(*Ultimo_Punto());
    const bool grabando = Config && Config->TiempoReal.GravarTrack_MovingMap;
    // While recording, the marked point opens a new segment, and its fresh segment data give that
    // segment the next default colour. Otherwise a plain copy of the newest trail point is added.
    if (grabando) {
        copia.continua_tramo = 0;
        delete copia.tramo;
        copia.tramo = new TDatosTramoTrack(static_cast<int32_t>(TColoresIG::Siguiente_Color_Predeterminado().color));
    }
    track->Add_Point(copia, true);
}

DString TDatosMovilMovingMap::Nombre_Seguro(const DString& name)
{
    // Nombre_Track puts the result into a file name, so separators, reserved characters, control
    // characters and pairs of dots each become one underscore: "A..B/1" gives "A_B_1". A single
    // dot stays.
    DString r;
    const char* s = name.c_str();
    for (size_t i = 0; s[i]; ++i) {
        // As unsigned, bytes above 127 are not negative, so accented letters are not mistaken for
        // control characters.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '.' && s[i + 1] == '.') {
            r << '_';
            ++i;
            continue;
        }
        r << (c < 32 || c == 127 || std::strchr("\\/:*?\"<>|", c) ? '_' : static_cast<char>(c));
    }
    return r;
}

void TDatosMovilMovingMap::Nom__Elemento(DString& text)
{
    if (!nombre.IsEmpty()) {
        text = nombre_mostrado.IsEmpty() ? nombre : nombre_mostrado;
        return;
    }
    if (Es_Flota_Multiple() && Config) {
        text = DString("DiDOD: ") + Config->GPRS.GPRS_Sending_Nick.c_str();
        return;
    }
    text = "GPS";
}

TDibIGyMask* TDatosMovilMovingMap::GetIcon(int& index, TStringNomFitx& file)
{
    index = -1;
    file = TStringNomFitx(fichero_cursor.c_str());
    return nullptr;
}

bool TDatosMovilMovingMap::SetMenuPopup(TVectorComandas& menu, bool, bool, int)
{
    auto* flota = dynamic_cast<TControlFlota*>(padre);
    if (flota == nullptr) return false;
    const bool varios = flota->Num_Moviles() >= 2;
    const bool seleccionado = flota->ObtenHijoSelect() == this;
    // A lone mobile without a name gets no entries. A lone named one still gets 282, 247 and 286;
    // 280, which chooses between mobiles, needs at least two.
    if (!varios && nombre.IsEmpty()) return false;
    if (varios) menu.Anyade_Comanda(Command_MovingMap_280, !seleccionado);
    menu.Anyade_Comanda(Command_MovingMap_282, seleccionado);
    menu.Anyade_Comanda(Command_MovingMap_247, false);
    if (!nombre.IsEmpty()) menu.Anyade_Comanda(Command_MovingMap_286, false);
    return false;
}

void TDatosMovilMovingMap::Pinta_Movil(IDCcoord& dc, bool selected, bool)
{
    TPointIG p;
    const TPuntoCoord& posicion = Ultimo_Punto()->posicion;
    if (!posicion.Definido() || !dc.cvar_Punto(posicion, p)) return;
    dc.CircleSolid(p, kRadioMovil);
    if (selected) dc.Circle(p, kRadioSeleccion);
}

bool TDatosMovilMovingMap::Incre_Extremos(TRectCoord& rect)
{
    const TPuntoCoord& posicion = Ultimo_Punto()->posicion;
    // tiene_punto leaves out a position that did not come from an accepted record, such as the one
    // a new mobile takes from the settings.
    if (!activo || !mostrado || !tiene_punto || !posicion.Valido()) return false;
    return rect.Incluye(posicion, 0, true);
}

bool TDatosMovilMovingMap::Posicion_Destino(TPuntoCoord& out) const
{
    out = TPuntoCoord();
    // With a route the answer is its last point, not the next one that destino names during
    // navigation. A route without points falls through to destino.
    if (ruta) {
        const VectorP<TBaliza>& puntos = ruta->route_points_owner->Balizas();
        if (puntos.Num() > 0) {
            out = puntos[puntos.Num() - 1].posicion;
            return true;
        }
    }
    if (destino) {
        out = destino->posicion;
        return true;
    }
    return false;
}

void TDatosMovilMovingMap::Set_Destino(TBaliza* waypoint)
{
    destino = waypoint;
    destino_previo = waypoint;
    if (ruta == nullptr || waypoint == nullptr) return;
    // A waypoint of the route moves the leg position so that this point comes next: index 4 gives
    // position 3, and Tramo_Actual() + 1 is 4 again. A waypoint from elsewhere ends the route and
    // becomes a direct target.
    const int indice = ruta->route_points_owner->Balizas().Busca(waypoint);
    if (indice >= 0)
        posicion_tramo = indice - 1;
    else
        ruta = nullptr;
}

void TDatosMovilMovingMap::Set_Ruta(TRuta* route, int start)
{
    // Following the same route again keeps the progress made, and the track being recorded cannot
    // be followed by its own mobile.
    if (route != nullptr && (route == ruta || static_cast<const void*>(route) == static_cast<const void*>(track))) return;
    ruta = route;
    // Position start - 1 makes point start the next one; 0 or less gives -1, before the first
    // point. The subtraction is done in double, so the smallest int does not overflow. A distance
    // of -1 means not located yet, which Progreso_Ruta puts right.
    posicion_tramo = std::fmax(static_cast<double>(start) - 1, -1.0);
    distancia_en_ruta = -1;
    if (route == nullptr) {
        destino = nullptr;
        destino_previo = nullptr;
    }
}

bool TDatosMovilMovingMap::Antes_Del_Final() const
{
    // A route of n points has legs 0 to n - 2. With 5 points this is true up to position 2.9 and
    // false from 3, where the last leg begins.
    return ruta != nullptr && posicion_tramo < ruta->route_points_owner->Num_Balizas() - 2;
}

void TDatosMovilMovingMap::Salta_Waypoints(int n)
{
    if (ruta == nullptr) return;
    // Past the last point is as far as a skip goes.
    const double limite = ruta->route_points_owner->Num_Balizas();
    // A negative n goes back, and the fraction within the leg is kept: 3.4 skipped by 2 is 5.4.
    // Progreso_Ruta then locates the mobile at once, without waiting for the next fix.
    posicion_tramo = std::fmin(std::fmax(posicion_tramo + n, -1.0), limite);
    Progreso_Ruta();
}

void TDatosMovilMovingMap::Marca_Casa()
{
    if (casa == nullptr) casa = new TBaliza(this);
    TPuntoCoord aqui;
    Get_Current_Position(aqui, true, true);
    casa->posicion = aqui;
    casa->nombre_baliza = "Home";
    casa->simbolo = "Residence 2";
    casa->Carga_Icono();
    // Must come before destino is set, because Set_Ruta with null clears the destination too.
    Set_Ruta(nullptr, 0);
    destino = casa;
    Progreso_Ruta();
}

void TDatosMovilMovingMap::Set_Track(int source, TVolGPS* t)
{
    Inicia(source, t);
}

void TDatosMovilMovingMap::Nombre_Track(TStringNomFitx& out) const
{
    const char* carpeta = Config ? Config->Directorios.Vuelos_moving_map.c_str() : ".";
    if (nombre.IsEmpty()) {
        // The own mobile takes an unused name for each track. A named mobile gets one name per
        // day, so a track started again the same day has the same file name.
        TVolGPS::IGC_Free_Name(carpeta, out);
        return;
    }
    TTempsLocal hoy;
    hoy.Set_Ahora();
    DString fecha;
    hoy.Format_Date_ISO(fecha);
    DString nombre_track("TrackMovingMap- ");
    nombre_track += Nombre_Seguro(nombre) + "-" + fecha + ".trk";
    out.Set_Path_y_Fitx(carpeta, nombre_track.c_str());
}

void TDatosMovilMovingMap::Reset_Statistics()
{
    Fin_Navegacion();
}

void TDatosMovilMovingMap::Fin_Navegacion()
{
    // Only references are dropped; nothing is deleted. The value -1 in the distances, times and
    // bearing means that there is none.
    ruta = nullptr;
    destino = nullptr;
    destino_previo = nullptr;
    posicion_tramo = 0;
    distancia_en_ruta = -1;
    distancia_siguiente = distancia_destino = tiempo_siguiente = tiempo_destino = rumbo_siguiente = -1;
}

void TDatosMovilMovingMap::Anyade_Distancia_Contadores(double d)
{
    distancia_total += static_cast<float>(d);
    for (int i = 0; i < kNumContadores; ++i) {
        TDistanceCounter& c = contadores[i];
        c.acumulado += static_cast<float>(d);
        if (c.inicio.is_NULL()) c.inicio.Set_Ahora();
        c.valor += static_cast<float>(c.cuenta_atras ? -d : d);
        // Limits writing: a counter is saved only when it has moved more than 5000 m from its
        // saved value, so one saved at 12000 is written again at about 17001. A named mobile just
        // takes over the value, since its counters are not saved.
        if (std::abs(static_cast<int>(c.valor_guardado - c.valor)) > 5000) {
            if (nombre.IsEmpty())
                c.Guarda();
            else
                c.valor_guardado = c.valor;
        }
    }
}

void TDatosMovilMovingMap::Reset_Contador(int i)
{
    if (i < 0 || i >= kNumContadores) return;
    TDistanceCounter& c = contadores[i];
    c.Reset();
    if (nombre.IsEmpty())
        c.Guarda();
    else
        c.valor_guardado = c.valor;
}

bool TDatosMovilMovingMap::Get_Alarma(int i, float& value, bool& count_down) const
{
    if (i < 0 || i >= kNumContadores) return false;
    value = contadores[i].valor;
    count_down = contadores[i].cuenta_atras != 0;
    return true;
}

bool TDatosMovilMovingMap::Set_Alarma(int i, float value, bool count_down)
{
    if (i < 0 || i >= kNumContadores) return false;
    contadores[i].valor = value;
    // The new value is not saved here; a later Guarda of the counter has to do that.
    contadores[i].cuenta_atras = count_down ? 1 : 0;
    return true;
}

void TDatosMovilMovingMap::Corta_Tramo()
{
    if (track == nullptr) return;
    TThreadBlockElem guarda(track, true);
    const int n = track->Num_Points();
    if (n > 0) track->Split_Segment(n - 1);
}

void TDatosMovilMovingMap::Borra_Tramo(int index)
{
    if (track == nullptr) return;
    TThreadBlockElem guarda(track, true);
    const int n = track->Num_Points();
    if (index < 0 || index >= n) return;
    // When index lies in the segment being recorded, that segment is closed first, so the next fix
    // starts a new one instead of continuing a deleted one. Corta_Tramo takes the same write guard
    // again, so the guard has to allow nesting within a thread.
    if (track->Segment_Start(index) == track->Segment_Start(n - 1)) Corta_Tramo();
    track->Delete_Segment(index);
}

void TDatosMovilMovingMap::Borra_Ultimo_Tramo()
{
    // An empty track gives index -1, which Borra_Tramo ignores.
    if (track) Borra_Tramo(track->Num_Points() - 1);
}

// Runs change on the data of track's segment being recorded (made when its first point has
// none) under the track's write guard, telling whether that segment is the first; nothing
// without points.
namespace {
template <class F>
void Cambia_Tramo_Actual(TVolGPS* track, F change)
{
    if (track == nullptr) return;
    {
        TThreadBlockElem guarda(track, true);
        const int n = track->Num_Points();
        if (n == 0) return;
        const int first = track->Segment_Start(n - 1);
        if (!track->puntos.Existe(first)) return;
        TPuntVol& p = track->puntos[first];
        if (p.tramo == nullptr) p.tramo = new TDatosTramoTrack();
        change(*p.tramo, first == 0);
    }
    // Called once the guard is released, and reached only after a change, as the early returns
    // leave the method.
    track->TeModifique();
}
}  // namespace

void TDatosMovilMovingMap::Nuevo_Tramo()
{
    Cambia_Tramo_Actual(track, [this](TDatosTramoTrack& tramo, bool first) {
        tramo.color = static_cast<int32_t>(TColoresIG::Siguiente_Color_Predeterminado().color);
        // The first segment's colour serves as the track's line colour too, so the two are changed
        // together.
        if (first) track->color_linea = tramo.color;
    });
}

void TDatosMovilMovingMap::Cierra_Tramo()
{
    Cambia_Tramo_Actual(track, [](TDatosTramoTrack& tramo, bool) {
        // Steps the line style and leaves the segment open: 1 gives 2, 9 gives 10, and 10 goes
        // back to 1. A value out of range, such as the 0 of a segment without a style, also gives
        // 1.
        tramo.atributo = static_cast<int16_t>(tramo.atributo >= 1 && tramo.atributo < kEstilosTramo ? tramo.atributo + 1 : 1);
    });
}

// ---- Navigation ----

namespace {
// The distance change (m) that moves the direction ring.
constexpr double kCambioAnillo = 0.5;
// Approach alarms and animation only within this distance (m) of the route and past its start.
constexpr double kCercaRuta = 20;
constexpr double kInicioTramo = 0.001;
// Speeds below this (m/s) give no times; progress speeds above this are taken as none.
constexpr double kVelocidadMinima = 0.0001;
constexpr double kVelocidadMaxima = 1000;
// Trail points the progress speed needs, and the least time between its two points (s).
constexpr int kPuntosProgreso = 4;
constexpr double kDeltaProgreso = 0.001;
// The animation steps only this long (ms) after the last update along the route.
constexpr uint32_t kVentanaAnimacion = 2501;
// The attachment kinds of a route point: its alarm sound and its icon.
constexpr int32_t kAdjuntoAlarma = 3;
constexpr int32_t kAdjuntoIcono = 10;
// Manoeuvre codes the direction ring passes over: nothing to announce, not yet classified.
constexpr int kSinManiobra = 0;
constexpr int kManiobraSinClasificar = 1;
// The largest leg index a leg position gives.
constexpr double kTramoMaximo = 1e9;
// Slots of the direction ring.
constexpr int kSlotsAnillo = 6;
// An approach farther than this (m) is announced with its distance.
constexpr double kAnuncioDistancia = 70;
// A next route point closer than this (m) is announced together with the one reached.
constexpr double kSiguienteCercano = 250;

// The number of trail points that hold a position, counted back from the newest.
int Puntos_Con_Posicion(const TVolGPS& trail)
{
    int cuenta = 0;
    // New points go in at the end, so the empty slots are the oldest ones and the count can stop
    // at the first of them.
    for (int i = trail.puntos.Num() - 1; i >= 0 && trail.puntos[i].posicion.Definido(); --i) ++cuenta;
    return cuenta;
}

// The file of waypoint's attachment of kind; empty when none.
TStringNomFitx Fichero_Adjunto(const TBaliza& waypoint, int32_t kind)
{
    if (waypoint.contenedor == nullptr) return TStringNomFitx();
    const TFitxCont* f = waypoint.contenedor->Busca_Tipo(kind);
    return f ? f->Get_Nombre() : TStringNomFitx();
}
}  // namespace

double TDatosMovilMovingMap::Velocidad_Progreso() const
{
    const int n = trail.puntos.Num();
    // Four real points are asked for although only the last two are used. Points less than 1 ms
    // apart, a NaN, or a speed above 1000 m/s give 0, which Progreso_Ruta reads as no usable
    // speed.
    if (Puntos_Con_Posicion(trail) < kPuntosProgreso) return 0;
    const TPuntVol& a = trail.puntos[n - 2];
    const TPuntVol& b = trail.puntos[n - 1];
    const double dt = (b.tiempo - a.tiempo).seconds;
    if (!(std::fabs(dt) >= kDeltaProgreso)) return 0;
    const double v = (static_cast<double>(b.distancia_ruta) - a.distancia_ruta) / dt;
    return std::isfinite(v) && v <= kVelocidadMaxima ? v : 0;
}

// Updates distance, bearing and time to the target from the newest trail point. Without a route it
// measures straight to destino; with one, Localiza_En_Ruta finds the leg k, and point k + 1 comes
// next. Either way the result goes into distancia_ruta of the newest point, whose change from the
// point before is the progress speed. Nothing happens until two trail points hold a position.
void TDatosMovilMovingMap::Progreso_Ruta()
{
    if (Puntos_Con_Posicion(trail) < 2) return;
    TPuntVol& nuevo = *Ultimo_Punto();
    double restante = 0;
    bool cerca = false;
    int k = -1;
    if (ruta == nullptr) {
        // 1. Towards a single target.
        if (destino == nullptr) return;
        TPuntoCoord aqui;
        Get_Current_Position(aqui, true, false);
        distancia_siguiente = aqui.Distancia(destino->posicion, 1);
        // Negated so that it grows while the mobile approaches, just as the distance along a route
        // does. Velocidad_Progreso can then treat both alike: -500 followed two seconds later by
        // -480 is 10 m/s.
        nuevo.distancia_ruta = static_cast<float>(-distancia_siguiente);
        destino_previo = destino;
    } else {
        TThreadBlockElem guarda(ruta, false);
        // 2. Where the mobile lies on the route.
        TPuntoCoord aqui;
        Get_Current_Position(aqui, false, false);
        TLocalizacionRuta loc;
        // The search starts from the previous place on the route and hands back the new one in
        // loc. Its result is used below as the arrival at point k.
        loc.posicion_tramo = posicion_tramo;
        loc.distancia = distancia_en_ruta;
        const bool pasado = ruta->Localiza_En_Ruta(aqui, loc);
        posicion_tramo = loc.posicion_tramo;
        distancia_en_ruta = loc.distancia;
        cerca = loc.cerca_ruta;
        tick_navegacion = plat::CurrentClock().TickCount();
        // Avanza_En_Ruta reads 0 as never located, so a real tick count of 0 is stored as 1.
        if (tick_navegacion == 0) tick_navegacion = 1;
        nuevo.distancia_ruta = static_cast<float>(distancia_en_ruta);
        VectorP<TBaliza>& puntos = ruta->route_points_owner->Balizas();
        const int n = puntos.Num();
        // At leg position 2.4, k is 2 and the next point is 3; restante is the distance from that
        // point to the end of the route.
        k = Tramo_Actual();
        restante = ruta->Distance_To_End(k + 1);
        if (k + 1 >= 0 && k + 1 < n) {
            // 3. The next route point.
            TBaliza& siguiente = puntos[k + 1];
            destino = &siguiente;
            if (!cerca) {
                Cuenta_Fuera_Ruta();
            } else {
                // Near the route, the target is the mobile's own projection on it, labelled with
                // the next point's name, comment, symbol and style. Using a separate waypoint
                // leaves the route's own points unchanged.
                punto_proyectado.nombre_baliza = siguiente.nombre_baliza;
                punto_proyectado.comentario = siguiente.comentario;
                punto_proyectado.simbolo = siguiente.simbolo;
                punto_proyectado.estilo = siguiente.estilo;
                const TStringNomFitx icono = Fichero_Adjunto(siguiente, kAdjuntoIcono);
                if (!icono.IsEmpty()) punto_proyectado.simbolo = icono.c_str();
                punto_proyectado.posicion = loc.proyeccion;
                destino = &punto_proyectado;
                const double por_ruta = ruta->Distance_To_Waypoint(k + 1) - distancia_en_ruta;
                // The previous distance along the route, so it must be read before the two fields
                // are overwritten below. From 320 with 8 off the route it is 312: 305 now writes 0
                // into the ring (approaching), while 313 writes 1 (moving away) if the next point
                // has a manoeuvre and none was just passed. Changes within 0.5 m write nothing.
                const double previa = distancia_siguiente - distancia_fuera_ruta;
                const int maniobra = siguiente.maniobra;
                if (maniobra != kSinManiobra && maniobra != kManiobraSinClasificar && !pasado &&
                    por_ruta > previa + kCambioAnillo) {
                    anillo_direccion[indice_anillo] = 1;
                    indice_anillo = (indice_anillo + 1) % kSlotsAnillo;
                }
                if (por_ruta < previa - kCambioAnillo) {
                    anillo_direccion[indice_anillo] = 0;
                    indice_anillo = (indice_anillo + 1) % kSlotsAnillo;
                }
                distancia_fuera_ruta = aqui.Distancia(loc.proyeccion, 1);
                distancia_siguiente = por_ruta + distancia_fuera_ruta;
                const double recalculo = Config ? Config->TiempoReal.Dist_To_Recalc_OnRoad.GetValor() : 50;
                if (distancia_fuera_ruta < recalculo)
                    cuenta_fuera_ruta = 0;
                else
                    Cuenta_Fuera_Ruta();
            }
        } else if (n > 1) {
            // 4. Past the last point: its arrival, then navigation ends.
            if (pasado && k >= 0 && k < n) Aviso_Waypoint(&puntos[k], true, 0);
            // Clears ruta and destino, so the method has to return here; the steps below would use
            // both. A route of a single point does not end this way.
            Fin_Navegacion();
            return;
        }
        // 5. The alarms along the route.
        const bool hay_siguiente = k + 1 >= 0 && k + 1 < n;
        // On approach the next point, k + 1, is announced; on arrival it is k, because reaching a
        // point makes it the start of the current leg. The arrival alarm is left out for routes
        // with the road flag.
        if (!pasado && hay_siguiente && distancia_fuera_ruta < kCercaRuta && posicion_tramo > kInicioTramo)
            Aviso_Waypoint(&puntos[k + 1], false, distancia_siguiente);
        if (pasado && !ruta->Road_Flag() && k >= 0 && k < n) Aviso_Waypoint(&puntos[k], true, 0);
    }
    // 6. Distances, bearing and times to the target.
    if (destino == nullptr) return;
    TPuntoCoord aqui;
    Get_Current_Position(aqui, true, false);
    // Near the route the distance along it is already set. Otherwise the straight line from the
    // snapped position is used.
    if (!cerca) distancia_siguiente = aqui.Distancia(destino->posicion, 1);
    rumbo_siguiente = aqui.Rumbo(destino->posicion, 0);
    distancia_destino = distancia_siguiente + restante;
    double hasta_fin = 0, hasta_siguiente = 0;
    bool tiempos = false;
    if (ruta) {
        TThreadBlockElem guarda(ruta, false);
        const double en_tramo = ruta->Distance_To_Waypoint(k + 1) - distancia_en_ruta;
        tiempos = ruta->Road_Time_After(k, en_tramo, hasta_fin, hasta_siguiente);
    }
    // Times from the route's road data go first. Without them they are distance over progress
    // speed: 300 m at 10 m/s is 30 s, and practically no speed gives -1.
    if (tiempos) {
        tiempo_siguiente = hasta_siguiente;
        tiempo_destino = hasta_fin;
        return;
    }
    const double v = Velocidad_Progreso();
    if (std::fabs(v) < kVelocidadMinima) {
        tiempo_siguiente = tiempo_destino = -1;
        return;
    }
    tiempo_siguiente = distancia_siguiente / v;
    tiempo_destino = distancia_destino / v;
}

int TDatosMovilMovingMap::Tramo_Actual() const
{
    // The negated test sends NaN to -1 together with the negative positions, which makes point 0
    // the next one. The limit below comes before the cast, as converting a double too large for
    // int is undefined.
    if (!(posicion_tramo >= 0)) return -1;
    return static_cast<int>(std::floor(std::fmin(posicion_tramo, kTramoMaximo)));
}

void TDatosMovilMovingMap::Cuenta_Fuera_Ruta()
{
    // The time is noted only at the first count, so it marks when the mobile left the route.
    // Progreso_Ruta resets the count when it is back within the recalculation distance, and the
    // limit keeps the count from overflowing.
    if (cuenta_fuera_ruta == 0) tiempo_fuera_ruta.Set_Ahora();
    if (cuenta_fuera_ruta < INT32_MAX) ++cuenta_fuera_ruta;
}

void TDatosMovilMovingMap::Aviso_Siguiente_Waypoint(bool arrived)
{
    if (ruta == nullptr) return;
    TBaliza* siguiente = ruta->Punto_Ruta(Tramo_Actual() + 1);
    // Before any navigation distancia_fuera_ruta is 9984, well over the 20 m limit, so no alarm is
    // given until the mobile has been placed near a route.
    if (siguiente && distancia_fuera_ruta < kCercaRuta && posicion_tramo > kInicioTramo)
        Aviso_Waypoint(siguiente, arrived, distancia_siguiente);
}

// Moves the projected point forward between two fixes for a smooth display. Each call starts from
// distancia_en_ruta of the last located fix and does not change it, so errors do not add up from
// one step to the next.
bool TDatosMovilMovingMap::Avanza_En_Ruta(int mode)
{
    if (!Config || Config->TiempoReal.OffRoadOnRoadMode.GetValor() == 0 || ruta == nullptr || tick_navegacion == 0)
        return false;
    // Unsigned subtraction gives the right elapsed time even when the tick count has wrapped round
    // in between.
    const uint32_t t = plat::CurrentClock().TickCount() - tick_navegacion;
    if (t >= kVentanaAnimacion || distancia_fuera_ruta > kCercaRuta || !(posicion_tramo >= 0)) return false;
    double avance;
    if (mode == 1) {
        // Milliseconds times m/s times 0.001 gives metres: 500 ms at 20 m/s is 10 m.
        avance = t * velocidad * 0.001;
    } else if (mode == 2) {
        double radio = 0, centripeta = 0, tangencial = 0;
        trail.Local_Velocity(trail.puntos.Num() - 1, radio, centripeta, tangencial, false, nullptr);
        // Adds half the acceleration times the time squared, with the factor 5e-7 covering the
        // half and both conversions from milliseconds. At 20 m/s and 2 m/s2, 500 ms give 10 m plus
        // 0.25 m.
        avance = (t * tangencial * 5e-7 + velocidad * 0.001) * t;
    } else {
        return false;
    }
    TThreadBlockElem guarda(ruta, false);
    double direccion = 0;
    if (!ruta->Road_Query(posicion_tramo, distancia_en_ruta + avance, punto_proyectado.posicion, direccion)) return false;
    if (!Ajuste(&Config->TiempoReal.Use_GPS_bearing, true)) rumbo = direccion;
    return true;
}

void TDatosMovilMovingMap::Aviso_Waypoint(TBaliza* waypoint, bool arrived, double distance)
{
    VectorP<TStringNomFitx> ficheros(0, 10, true);
    if (!Sonidos_Aviso(waypoint, arrived, distance, ficheros) || ficheros.Num() == 0 || Thread_Pitidos == nullptr) return;
    // Every list goes, voice prompts without an alarm file among them.
    Thread_Pitidos->Ejecuta_WAVs(ficheros, false);
}

bool TDatosMovilMovingMap::Sonidos_Aviso(TBaliza* waypoint, bool arrived, double distance,
                                         VectorP<TStringNomFitx>& files)
{
    if (waypoint == nullptr) return false;
    // files may already hold entries of the caller. Remembering the count lets a failure remove
    // just what was added here, and lets the end tell whether anything was.
    const int inicio = files.Num();
    const auto quita_desde = [&files](int desde) {
        while (files.Num() > desde) files.Elimina(files.Num() - 1);
    };
    // 1. The manoeuvre, none along a route without on-road data.
    const auto maniobra_de = [this](const TBaliza& b) {
        // The manoeuvre code of a point counts only on a route with road data, or when no route is
        // followed.
        return ruta && !ruta->Has_Road_Data() ? kSinManiobra : b.maniobra;
    };
    const int maniobra = maniobra_de(*waypoint);
    // 2. The alarm file and, on approach, the proximity alerts with the distance announcement.
    TStringNomFitx alarma = Fichero_Adjunto(*waypoint, kAdjuntoAlarma);
    uint8_t marca = 0;
    if (!arrived) {
        if (waypoint->contenedor == nullptr) return false;
        // Decides from distance and speed whether an alert is due now, and sets marca. An arrival
        // leaves marca at 0, so it does not add the prompt for the following point below.
        if (!waypoint->contenedor->Calcula_Avisos(distance, marca, velocidad)) return false;
        if (distance > kAnuncioDistancia) Sonidos_Distancia(distance, files);
    }
    // 3. The alarm setting.
    if (alarma.IsEmpty() && maniobra == kSinManiobra && Config && Config->TiempoReal.Waypoint_Alarm)
        alarma = TStringNomFitx(Config->TiempoReal.Nombre_Fitx_Alarma.c_str());
    // 4. The manoeuvre's prompt, else the alarm file, else nothing.
    if (maniobra != kSinManiobra) {
        Sonidos_Maniobra(maniobra, files);
    } else if (!alarma.IsEmpty()) {
        files.Inserta_En(new TStringNomFitx(alarma), -1);
    } else {
        // A distance announcement may already be in the list. With neither manoeuvre nor alarm to
        // follow, it would be played alone, so it is taken out again.
        quita_desde(inicio);
        return false;
    }
    // 5. "Then" and the next point's prompt or alarm when that point follows closely.
    if (ruta && marca != 0) {
        const VectorP<TBaliza>& puntos = ruta->route_points_owner->Balizas();
        const int i = puntos.Busca(waypoint);
        if (i >= 0 && i + 1 < puntos.Num() && ruta->Longitud_Tramo(i) < kSiguienteCercano) {
            const TBaliza& siguiente = puntos[i + 1];
            const int desde = files.Num();
            const int otra = maniobra_de(siguiente);
            if (otra != kSinManiobra) {
                Sonidos_Maniobra(kManiobraEntonces, files);
                // When the following manoeuvre has no prompt, the "then" goes as well, so that the
                // message does not break off after it. In the alarm case the file is checked
                // before "then" is added.
                if (!Sonidos_Maniobra(otra, files)) quita_desde(desde);
            } else {
                const TStringNomFitx fichero = Fichero_Adjunto(siguiente, kAdjuntoAlarma);
                if (!fichero.IsEmpty() && fichero.Verifica_Existencia_Archivo()) {
                    Sonidos_Maniobra(kManiobraEntonces, files);
                    files.Inserta_En(new TStringNomFitx(fichero), -1);
                }
            }
        }
    }
    return files.Num() > inicio;
}
