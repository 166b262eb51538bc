// The viewer base's real-time part: the notices of the real-time threads with their repaint
// throttle, the checks run on each notice, and the new-point step that turns, changes maps, zooms
// and re-centres the view on the followed mobile and raises its proximity alarms.
#include <algorithm>
#include <cmath>

#include "base/LineasIdioma.h"
#include "base/ProcesosLentos.h"
#include "base/RegistraComun.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TPowerStatus.h"
#include "base/TRegistra.h"
#include "core/TControlFlota.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TDatos_Velantis.h"
#include "core/TThreadPitidos.h"
#include "core/TThreadTiempoReal.h"
#include "core/TVisor_Velantis_Comun.h"
#include "data/Baliza.h"
#include "data/Contenedor.h"
#include "gps/TErrorPr.h"
#include "gps/TMensajeNMEA.h"
#include "gps/TThreadEnvioPuntosMLP.h"
#include "graphics/IDC_Velantis.h"
#include "maps/TCjtoCharts.h"
#include "maps/TIndiceMapas.h"
#include "maps/TMapa.h"
#include "platform/clock/Clock.h"
#include "platform/sound/MessageBeep.h"

namespace {

// Notice kinds of WM_POSTIEMPOREAL.
constexpr uint32_t kAvisoDatos = 4;
constexpr uint32_t kAvisoError = 1;
// The GPS status sound of a failed source.
constexpr int kSonidoErrorGps = 5;
// A stopped own mobile on battery is disconnected after this many seconds.
constexpr double kSegundosParado = 180.0;
// The paint-time factor of the throttle (1.5 times the last paint, in milliseconds).
constexpr double kFactorPintado = 1500.0;
// Milliseconds after a paint during which an active fleet never repaints.
constexpr uint32_t kMsTrasPintado = 1500;
// The view turns by at most this many radians per second at replay speed 1.
constexpr double kGiroMs = 2000.0;
// Look-ahead: the share of the view's smaller half-extent the mobile is shown ahead.
constexpr double kAdelanto = 0.375;
// Re-centring box margins: moving map, and the centred modes.
constexpr double kMargen = 0.15;
// On an 800 pixel wide view this margin truncates to 399 pixels a side, so the box spans 399 to
// 401 and practically each move falls outside it.
constexpr double kMargenCentrado = 0.4999;
// Automatic zoom: the speed factor per m/s and the smallest scale the view keeps.
constexpr double kZoomVelocidad = 0.1;
constexpr double kEscalaMinima = 1e-6;
// Scale factors past which the map change brings the zoom back.
constexpr double kFactorMaximo = 2.0;
constexpr double kFactorMinimo = 0.5;
constexpr double kPi = 3.14159265358979323846;

// Set while MsgTiempoReal runs.
bool reentrada = false;
// New-point steps run so far.
uint32_t pasos_nuevo_punto = 0;

// The angle brought into -pi..pi.
double Normaliza_Pi(double a)
{
    // fmod keeps the sign and leaves a value strictly between -2pi and 2pi, so one correction
    // below is enough: 3.5pi becomes 1.5pi and then -0.5pi.
    a = std::fmod(a, 2 * kPi);
    if (a > kPi) a -= 2 * kPi;
    if (a < -kPi) a += 2 * kPi;
    return a;
}

// The values of a mobile that the new-point step reads, copied under the fleet's lock.
struct TLecturaMovil {
    // Stays false until the mobile yields a position; the step gives up on it before using the
    // other values.
    bool hay = false;
    TPuntoCoord posicion;
    double rumbo = 0;
    double velocidad = 0;
    double velocidad_5 = 0;
    bool parado = false;
    uint32_t tick_rotacion = 0;
    TPuntoCoord adelantada;
};

}  // namespace

// ---- Notices ----

bool TVisor_Velantis_Comun::MsgTiempoReal(int tipo, void* datos_rt)
{
    // Step number that the catch block writes to the log, telling how far the notice got before it
    // threw.
    int paso = 0;
    try {
        // Reentry is logged but not refused: the nested notice is handled as well.
        if (reentrada) RegistraComun("Reentra en TVisor_Velantis_Comun::MsgTiempoReal", false);
        reentrada = true;
        // Runs for notices of every kind, so a failed position sender is retired even when the
        // notice itself is then ignored.
        Comprueba_Envio_Posiciones();
        paso = 1;
        const uint32_t k = static_cast<uint32_t>(tipo);
        if (k == kAvisoDatos && datos != nullptr && Es_Ventana_Activa()) {
            // Unsigned subtraction keeps the elapsed time right when the millisecond counter wraps
            // round to zero.
            const uint32_t transcurrido = plat::CurrentClock().TickCount() - tick_fin_pintado;
            // The last paint's duration is in seconds: after a paint of 0.2 s, more than 300 ms
            // must have passed before a notice asks for another.
            if (transcurrido > static_cast<uint32_t>(duracion_pintado * kFactorPintado)) {
                const TOpcionesRepintado ya{0, 1, 0};
                Pide_Repintado(&ya);
            }
            const int i = datos->flota.Indice_Select();
            // Outside the throttle on purpose of order: the stop check is made on each data notice
            // with a selected mobile, repainted or not.
            if (i >= 0) Comprueba_Nuevos_Datos(i);
        } else if (k == kAvisoError && datos != nullptr && datos_rt != nullptr) {
            // The threads' shared record is copied under the lock its writers take.
            TErrorTiempoReal e;
            if (datos_rt == TThreadTiempoReal::Direccion_Error())
                TThreadTiempoReal::Copia_Error(e);
            else
                e = *static_cast<const TErrorTiempoReal*>(datos_rt);
            DString texto;
            // Port 0 gets no prefix, and port 2 reads "GPS #3 ". The record's own text is added
            // for ports 0 to 9 only, so port 12 gives just "GPS #13 ".
            if (e.Puerto != 0) {
                texto = "GPS #";
                texto.strcatnum(e.Puerto + 1);
                texto += " ";
            }
            if (e.Puerto >= 0 && e.Puerto < 10) texto += e.Texto;
            // The mobiles are reset, the checks updated and the repaint asked for before the box
            // opens, so the viewer's state is already settled by then.
            datos->flota.Reset_Moviles(e.Puerto, false);
            Actualiza_Checks(0, 0);
            Pide_Repintado(nullptr);
            if (Thread_Pitidos) Thread_Pitidos->Sonido_Estado_GPS(kSonidoErrorGps);
            if (!texto.IsEmpty()) datos->MessageBox(texto.c_str(), Texto_Idioma_GPS(kIdiNombreProducto), kEstiloError, 0);
        }
        reentrada = false;
        return false;
    } catch (...) {
        DString linea;
        linea.Dsprintf("catch(...) en  TVisor_VelantisPocket::MsgTiempoReal %u %p %d", static_cast<unsigned>(tipo),
                       datos_rt, paso);
        RegistraComun(linea.c_str(), true);
        plat::MessageBeep(0);
        // Cleared on this path too, or every later notice would be logged as a reentry.
        reentrada = false;
        return false;
    }
}

// Retires a position sender that has ended with an error: takes its text, deletes it under the
// fleet's lock, switches sending off in the configuration and tells the user.
void TVisor_Velantis_Comun::Comprueba_Envio_Posiciones()
{
    TThreadEnvioPuntosMLP* envio = g_ThreadEnvioPuntosMLP;
    // Both flags are required, so a sender still running, or one that ended without error, is left
    // in place.
    if (envio == nullptr || !envio->terminado || !envio->hay_error) return;
    // The text is taken now because the sender is deleted before the message is shown.
    DString texto = envio->Texto_Error();
    if (texto.IsEmpty()) {
        DString estado;
        envio->Texto_Estado(estado);
        texto = DString("Error NULL! ") + estado;
    }
    {
        // The mobiles hand their positions to the sender under the fleet's lock.
        TLock l(datos ? &datos->flota.Lock_Flota() : nullptr, datos != nullptr);
        // Deleting and clearing the pointer happen under one lock, so code that uses the sender
        // while holding that lock finds either a live object or null.
        delete envio;
        g_ThreadEnvioPuntosMLP = nullptr;
    }
    if (Config) Config->GPRS.GPRS_Sending_Enabled = false;
    Actualiza_Checks(0, 0);
    if (datos) datos->MessageBox(texto.c_str(), Texto_Idioma_GPS(kIdiNombreProducto), kEstiloError, 0);
}

// Disconnects the GPS when mobile 0 has stood still too long on battery. It copies what it needs
// under the lock, then queries the power state and disconnects with the lock released.
void TVisor_Velantis_Comun::Comprueba_Nuevos_Datos(int i)
{
    // Only index 0 is treated, and only with the option switched on; a selected mobile with
    // another index never causes a disconnection here.
    if (i != 0 || datos == nullptr || Config == nullptr || !Config->TiempoReal.DisconectGPSwhenStop) return;
    bool parado = false;
    TTempsUTC movimiento;
    {
        TLock l(&datos->flota.Lock_Flota(), true);
        // The index came from outside this lock, so it is checked again before use.
        if (i >= datos->flota.Num_Moviles()) return;
        const TDatosMovilMovingMap* m = datos->flota.Movil(i);
        // A mobile without a fix or without a recorded last movement is skipped, since its
        // standing time could not be measured.
        if (!m->parado || !m->ultimo.Fix || m->ultimo_movimiento.is_NULL()) return;
        parado = true;
        movimiento = m->ultimo_movimiento;
    }
    bool corriente = false;
    uint32_t nivel = 0;
    estado_energia.Get(corriente, nivel);
    TTempsUTC ahora;
    ahora.Set_Ahora();
    // The comparison is strict: at 180 seconds the GPS stays connected, at 181 it is disconnected.
    if (parado && !corriente && (ahora - movimiento).seconds > kSegundosParado) Desconecta_GPS_Parado();
}

// ---- New points ----

bool TVisor_Velantis_Comun::Nuevo_Punto_Moving_Map(int i, bool, const TDatosGPSActual& r, bool sigue)
{
    // Step number for the log if something throws.
    int paso = 2;
    bool resultado = false;
    try {
        if (datos == nullptr) return false;
        // Marked before the index is checked, so data for an unknown mobile still counts as data
        // received.
        datos->flota.Marca_Hora_Datos();
        paso = 3;
        bool anyadido = false;
        {
            TLock l(&datos->flota.Lock_Flota(), true);
            if (i < 0 || i >= datos->flota.Num_Moviles()) return false;
            // The lock ends with this block, before the repaint step, which takes it again for
            // short reads and must not hold it across a map change.
            anyadido = datos->flota.Movil(i)->Anyade(1, r);
        }
        paso = 4;
        // True when a followed point was really added; the repaint step can also make it true,
        // when it returns early in state 5 or for a mobile that is not shown as the selected one.
        resultado = sigue && anyadido;
        if (Repaint_Nuevo_Punto_Moving_Map(i, sigue, sigue)) resultado = true;
        Progreso_Navegacion(i);
        return resultado;
    } catch (...) {
        DString linea("catch(...) en TVisor_Velantis_Comun::Nuevo_Punto_Moving_Map ");
        linea.strcatnum(paso);
        RegistraComun(linea.c_str(), true);
        plat::MessageBeep(0);
        return resultado;
    }
}

// Reads one sentence on top of the last record, hands the result to the fleet, and runs the
// new-point step only once the record is complete and has a fix.
void TVisor_Velantis_Comun::LeeNuevoPunto_NMEA(const char* texto)
{
    if (datos == nullptr || texto == nullptr) return;
    TControlFlota& flota = datos->flota;
    // Starting from a copy of the last record lets a sentence that carries only some fields keep
    // the others.
    TDatosGPSActual r = flota.Ultimo_Registro();
    r.Id_Origen = "NMEA";
    TMensajeNMEA mensaje;
    TErrorPr error;
    // A sentence whose checksum is there and wrong is refused like one that does not read.
    if (!mensaje.Lee(texto, error) || (!mensaje.Texto_Checksum.IsEmpty() && !mensaje.Checksum_Valido)) return;
    // The previous sentence is passed in, so it must be replaced only after this call.
    const bool completa = mensaje.Trata_Sentencia(r, nullptr, ultima_nmea.c_str());
    ultima_nmea = mensaje.Texto;
    // Comes before the completeness test, so a partly filled record reaches the fleet too.
    flota.Nuevo_Punto(r);
    if (!completa) return;
    int i = -1;
    {
        TLock l(&flota.Lock_Flota(), true);
        bool creado = false;
        i = flota.Busca_Movil(0, r.Nombre_Movil, creado);
        // Without a fix the mobile's last record is refreshed but no point is added; the caller
        // then only asks for a repaint.
        if (i >= 0 && !r.Fix) flota.Movil(i)->ultimo.Asigna(r);
    }
    if (i < 0) return;
    if (!r.Fix) {
        Pide_Repintado(nullptr);
        return;
    }
    // The record carries no mode text; the second argument is not read.
    Nuevo_Punto_Moving_Map(i, false, r, true);
}

// Follows mobile i in fixed order: turn, map change, automatic zoom, re-centring, alarm. Each
// stage changes the scale or rotation the next one measures with. The result is true only in state
// 5 or when the mobile is not the shown selection; a full step returns false.
bool TVisor_Velantis_Comun::Repaint_Nuevo_Punto_Moving_Map(int i, bool recentra, bool repinta)
{
    int paso = 1;
    try {
        if (Es_Estado_5()) return true;
        ++pasos_nuevo_punto;
        if (datos == nullptr) return false;
        TControlFlota& flota = datos->flota;
        // What the step needs of the mobile, read under the fleet's lock and never held across
        // a map change.
        TLecturaMovil m;
        {
            TLock l(&flota.Lock_Flota(), true);
            if (i < 0 || i >= flota.Num_Moviles()) return false;
            TDatosMovilMovingMap* movil = flota.Movil(i);
            // Cleared on each step and set again further down only if this step re-centres the
            // view.
            movil->tick_recentrado = 0;
            m.hay = movil->Get_Current_Position(m.posicion, true, false);
            m.rumbo = movil->Rumbo_Actual();
            m.velocidad = movil->velocidad;
            m.velocidad_5 = movil->Velocidad_Ventana_5();
            m.parado = movil->parado != 0;
            m.tick_rotacion = movil->tick_rotacion;
        }
        if (!m.hay) return false;
        const TPuntoCoord P = m.posicion;
        TCjtoCharts& mapas = datos->Charts();
        paso = 5;
        if (!mapas.HayMapas()) {
            Ajusta_Vista(true, nullptr);
            Actualiza_Checks(0, 0);
        }
        paso = 6;
        const TOpcionesRepintado sin_pintar{0, 0, 1};
        // An unselected mobile, or a hidden fleet, gets a repaint request at most: no turn, map
        // change or alarm.
        if (i != flota.Indice_Select() || flota.oculto) {
            if (recentra) Pide_Repintado(&sin_pintar);
            return true;
        }
        paso = 7;
        // Modes 2 and 3 keep the mobile centred; mode 0 does not re-centre just because it left
        // the box. Without a configuration, mode 2 with the heading up applies.
        const int centrado = Config ? Config->TiempoReal.CenterMode_MovingMap.GetValor() : 2;
        const bool track_up = Config == nullptr || Config->TiempoReal.TrackUp_MovingMap;
        bool cambiado = dc->modo == 2;
        TTempsUTC ahora;
        ahora.Set_Ahora();
        // The user's own moves, zooms and turns suspend the matching automatic action until this
        // limit passes; then all the flags are dropped together.
        if (dc->flags_vista != 0 && dc->limite_recentrado < ahora) dc->flags_vista = 0;
        const bool movido = (dc->flags_vista & IDC_Velantis::kVistaMovida) != 0;
        const bool zoomed = (dc->flags_vista & IDC_Velantis::kVistaMovida2) != 0;
        const bool sin_giro = (dc->flags_vista & IDC_Velantis::kVistaGirada) != 0;
        const uint32_t tick = plat::CurrentClock().TickCount();
        if (!movido) {
            double rumbo = Normaliza_Pi(m.rumbo);
            // The view follows the heading only in the centred modes 2 and 3; otherwise the target
            // is north up.
            if (!(track_up && (centrado == 2 || centrado == 3))) rumbo = 0;
            // The view turns against the heading: a heading of pi/2 gives a target rotation of
            // -pi/2.
            const float objetivo = static_cast<float>(-rumbo);
            if (!sin_giro && !m.parado) {
                // Largest turn for this step, in radians: 500 ms since the last turn at factor 1
                // allows 0.25, and a larger factor allows less.
                const double paso_giro = (tick - m.tick_rotacion) / (factor_velocidad * kGiroMs);
                // Normalizing picks the shorter way round. From rotation 3.0 to target -3.0 the
                // raw difference is 6.0, which becomes about -0.28, so the view turns on past pi
                // instead of back through zero.
                const double diff = Normaliza_Pi(static_cast<double>(dc->rotacion) - objetivo);
                float nueva = objetivo;
                if (!(std::fabs(diff) < paso_giro))
                    nueva = static_cast<float>(dc->rotacion + (diff < 0 ? paso_giro : -paso_giro));
                dc->SetEstado(nueva);
                dc->Zoom(1.0, &sin_pintar);
                TLock l(&flota.Lock_Flota(), true);
                // The lock was released since the first read, so the index is checked again in
                // case the fleet has shrunk.
                if (i < flota.Num_Moviles()) flota.Movil(i)->tick_rotacion = tick;
            }
        }
        TRectIG R = dc->GetClientRect();
        TPointIG S;
        // Measured after the turn, so that S is the mobile's pixel in the view as now rotated.
        const bool en_pantalla = dc->cvar_Punto(P, S);
        paso = 8;
        if (centrado == 2 && !track_up) {
            TPuntoCoord c, arriba, derecha;
            const TPointIG pc((R.left + R.right) / 2, (R.top + R.bottom) / 2);
            if (dc->cvar_inv_Punto(pc, c) && dc->cvar_inv_Punto(TPointIG(pc.x, R.top), arriba) &&
                dc->cvar_inv_Punto(TPointIG(R.right, pc.y), derecha) && m.velocidad > 0.1) {
                const double d = std::min(c.Distancia(arriba, 1), c.Distancia(derecha, 1));
                TPuntoCoord adelante;
                TLock l(&flota.Lock_Flota(), true);
                if (i < flota.Num_Moviles()) {
                    flota.Movil(i)->Posicion_Adelantada(adelante, d * kAdelanto);
                    dc->cvar_Punto(adelante, S);
                }
            }
        }
        paso = 9;
        const int cambio_mapa = Config ? Config->TiempoReal.CambioMapa_MovingMap.GetValor() : 1;
        // With no map open a change is always tried. Otherwise it needs a nonzero mode, no slow
        // process under way and a view the user has not moved.
        if (!mapas.HayMapas() || (cambio_mapa != 0 && !Hay_Proceso_Lento() && !movido)) {
            paso = 10;
            // Must be read before the change, which may replace the empty map it asks about.
            const bool solo_vacio = mapas.Solo_Mapa_Vacio();
            const bool nuevo_mapa = Cambia_Mapa_Auto(P, 2, 1, nullptr, cambio_mapa);
            paso = 11;
            if (nuevo_mapa) {
                dc->SetEstado(0);
                if (solo_vacio) {
                    dc->Zoom_Factor(Escala_Relativa() > 0 ? Escala_Relativa() : 1.0, nullptr, true);
                } else if (cambio_mapa == 1) {
                    paso = 12;
                    // In mode 1 the zoom is brought into 0.5 to 2 relative to the new map: 5
                    // becomes 2, 0.2 becomes 0.5, and 1.3 stays. Zero or a negative value is left
                    // alone.
                    const double f = Escala_Relativa();
                    if (f > kFactorMaximo)
                        Zoom_Escala_Mapa(kFactorMaximo);
                    else if (f > 0 && f < kFactorMinimo)
                        Zoom_Escala_Mapa(kFactorMinimo);
                }
            }
            cambiado = cambiado || nuevo_mapa;
        }
        paso = 13;
        if (mapas.HayMapas() && (Config == nullptr || Config->TiempoReal.Autozoom_MovingMap) && !zoomed) {
            // Taking the lower of the two speeds keeps a jump in just one of them from changing
            // the zoom.
            const double v = std::min(m.velocidad_5, m.velocidad);
            // The factor stays at 1 up to 10 m/s and grows from there: 30 m/s gives 3.
            const double f = std::max(v * kZoomVelocidad, 1.0);
            const double escala = dc->Escala();
            // Guards the division below against a zero or tiny scale.
            if (escala >= kEscalaMinima) {
                dc->Zoom(1.0 / (escala * f), &sin_pintar);
                cambiado = true;
                // The zoom moved the mobile on screen, so its pixel is computed again before the
                // box test.
                dc->cvar_Punto(P, S);
            }
        }
        paso = 14;
        double margen = kMargen;
        if (centrado == 3 || centrado == 2) {
            // The centred modes count as changed on every step, so they re-centre whether or not
            // the mobile left the box.
            margen = kMargenCentrado;
            cambiado = true;
        }
        const int ancho = R.right - R.left, alto = R.bottom - R.top;
        // On an 800 by 600 view at the origin, the 0.15 margin gives a box from 120,90 to 680,510.
        TRectIG caja(R.left + static_cast<int>(margen * ancho), R.top + static_cast<int>(margen * alto),
                     R.right - static_cast<int>(margen * ancho), R.bottom - static_cast<int>(margen * alto));
        TPointIG T((R.left + R.right) / 2, (R.top + R.bottom) / 2);
        // A configured vehicle point replaces the middle of the view; an x of zero or less means
        // none is set.
        if (punto_vehiculo_norte.x > 0) T = punto_vehiculo_norte;
        // Heading up, the mobile sits low to leave more view ahead: in a view 600 high at pixel
        // 450, or at 500 when the view's mode is 2.
        TPointIG rumbo_arriba(ancho / 2, dc->modo == 2 ? alto * 5 / 6 : alto * 3 / 4);
        if (punto_vehiculo_rumbo.x > 0) rumbo_arriba = punto_vehiculo_rumbo;
        if (centrado == 2 && track_up) {
            caja = TRectIG(rumbo_arriba.x - 1, rumbo_arriba.y - 1, rumbo_arriba.x + 1, rumbo_arriba.y + 1);
            // Only the height is taken from the heading-up point; the horizontal position stays
            // that of T.
            T.y = rumbo_arriba.y;
        }
        // The right and bottom edges count as outside.
        bool fuera = !en_pantalla || S.x < caja.left || S.x >= caja.right || S.y < caja.top || S.y >= caja.bottom;
        // In mode 0 leaving the box is not enough to re-centre; a new map, an automatic zoom or
        // view mode 2 still is.
        if (centrado == 0 && !cambiado) fuera = false;
        cambiado = cambiado || fuera;
        // Comes last so that a view the user has moved stays put even if the earlier stages asked
        // for re-centring.
        if (movido) cambiado = false;
        paso = 16;
        if (recentra) {
            if (cambiado) {
                if (pintado_lento) recentrado_lento = 1;
                {
                    TLock l(&flota.Lock_Flota(), true);
                    if (i < flota.Num_Moviles()) {
                        flota.Movil(i)->punto_recentrado = P;
                        // The point and time of the re-centring are stored on the mobile before
                        // the view moves.
                        flota.Movil(i)->tick_recentrado = plat::CurrentClock().TickCount();
                    }
                }
                dc->Centra_En_Punto(P, T, -1.0, &sin_pintar);
            } else if (repinta) {
                Pide_Repintado(&sin_pintar);
            }
        }
        // Reached whether or not the view was re-centred, so the alarm does not depend on the
        // centring mode or on the user's moves.
        Alarma_Proximidad(P);
        Progreso_Navegacion(i);
        return false;
    } catch (...) {
        DString linea("catch(...) en TVisor_Velantis_Comun::Repaint_Nuevo_Punto_Moving_Map ");
        linea.strcatnum(paso);
        RegistraComun(linea.c_str(), true);
        plat::MessageBeep(0);
        return false;
    }
}

// Acts only when the nearby element changes, so staying beside one does not repeat its alarm. Its
// attachments take precedence; the general alarm sound is for elements without a container.
void TVisor_Velantis_Comun::Alarma_Proximidad(const TPuntoCoord& P)
{
    TBaliza* e = datos->Calcula_Proximidades(P);
    if (e == elemento_proximidad) return;
    if (e == nullptr) {
        Cierra_Foto();
    } else if (TContenedor* c = e->GetContenedor(-1)) {
        Abre_Adjuntos(c, 2, -1, false, e->nombre_baliza.c_str());
    } else if (Config && Config->TiempoReal.Waypoint_Alarm) {
        const TStringNomFitx alarma(Config->TiempoReal.Nombre_Fitx_Alarma.c_str());
        if (alarma.es_extension("WAV") && Thread_Pitidos) Thread_Pitidos->Ejecuta_WAV(alarma, false);
    }
    // Remembered even when nothing was played, and null on leaving, so coming back to the same
    // element raises the alarm again.
    elemento_proximidad = e;
}

// Looks up the best map for P and opens it unless the current one should stay. True means that a
// map was opened; false covers no candidate, no need to change and a failed opening.
bool TVisor_Velantis_Comun::Cambia_Mapa_Auto(const TPuntoCoord& P, int modo_apertura, int tipo, DString* nombre,
                                             int modo)
{
    TCjtoCharts& mapas = datos->Charts();
    // Stays at -1 unless the mode supplies a scale: the view's in mode 2, the last map's in modes
    // 3 and 4.
    double escala = -1.0;
    if (modo == 2) escala = dc->Escala();
    if (modo == 3 || modo == 4) escala = mapas.Escala_Ultimo_Mapa();
    const int mascara = Config == nullptr || Config->TiempoReal.OffRoadOnRoadMode.GetValor() == 1 ? 1 : 2;
    TIndiceMapas& indice = datos->Indice_Mapas();
    int k = indice.Busca_Mejor_Mapa(P, modo, mascara, tipo != 0, escala);
    // If no map of the preferred type fits, the search is repeated with all sixteen type bits set.
    if (k < 0) k = indice.Busca_Mejor_Mapa(P, modo, 65535, tipo != 0, escala);
    if (k < 0) return false;
    const TStringNomFitx fichero = indice.Nombre_Fichero(k);
    if (mapas.HayMapas()) {
        TMapa* ultimo = mapas.Get_Last_Map();
        if (ultimo && ultimo->Get_Nombre() == fichero) return false;
        TMapa* hallado = indice.Busca_Mapa_Indice(fichero);
        // The current map is kept when its scale value is larger than the candidate's, provided it
        // is not empty, has the preferred type and still covers P.
        if (ultimo && hallado && ultimo->GetEscalaMPix() > hallado->GetEscalaMPix() && !ultimo->Es_Vacio() &&
            (ultimo->Get_Type() & mascara) != 0 && ultimo->Contains(P, 0))
            return false;
    }
    TRelojTierra reloj(true);
    if (nombre) *nombre = fichero;
    // A catalogued name is no choice of the user's: a program or library there is refused.
    if (Abre_Archivo(fichero, modo_apertura != 1, -1, nullptr, kAperturaOtros)) return true;
    // A file that did not open leaves the index; otherwise each new point would choose it and fail
    // again.
    indice.Quita(k);
    return false;
}

// Brings the view to k times the last map's scale. With a map scale of 2, k of 2 and a view at 10,
// the target is 4, z is 0.4 and the zoom call receives 2.5.
void TVisor_Velantis_Comun::Zoom_Escala_Mapa(double k)
{
    if (datos == nullptr) return;
    const double s = datos->Charts().Escala_Ultimo_Mapa();
    // Both scales must be usable, since the view's is divided by and the map's sets the target.
    if (s < 1e-8 || dc->Escala() <= 0) return;
    const double objetivo = s * k;
    double z = objetivo / dc->Escala();
    dc->mapa_cambiado = 1;
    dc->Zoom_Factor(1 / z, nullptr, false);
    if (dc->Escala() <= 0) return;
    z = objetivo / dc->Escala();
    // A second zoom corrects a first one that landed short of the target by more than 0.1 percent
    // or past it by more than about 0.5 percent.
    if (z > 1.001 || z < 0.995) dc->Zoom_Factor(1 / z, nullptr, false);
}

// A negative j plays the container's sound and shows its pictures, as the proximity alarm does;
// otherwise only file j is opened, according to its extension.
void TVisor_Velantis_Comun::Abre_Adjuntos(TContenedor* c, int tipo, int j, bool flag, const char* nombre)
{
    if (c == nullptr) return;
    if (j < 0) {
        const TFitxCont* sonido = c->Busca_Tipo(1);
        if (sonido && Thread_Pitidos) Thread_Pitidos->Ejecuta_WAV(sonido->Get_Nombre(), false);
        // Type 6 stops after the sound.
        if (tipo == 6) return;
        // The pictures only: documents are opened on the user's request, never by an alarm.
        for (int32_t clase : {2, 7}) {
            const TFitxCont* foto = c->Busca_Tipo(clase);
            if (foto && foto->Get_Nombre().Verifica_Existencia_Archivo())
                Muestra_Foto(c, foto->Get_Nombre().c_str(), flag, nombre);
        }
        return;
    }
    // An index inside the range can still have no element, so both tests are needed.
    if (j >= c->ficheros.Num() || !c->ficheros.Existe(j)) return;
    const TStringNomFitx f = c->ficheros[j].Get_Nombre();
    if (f.es_extension("wav")) {
        if (Thread_Pitidos) Thread_Pitidos->Ejecuta_WAV(f, false);
    }
    else if (f.es_extension("jpg") || f.es_extension("bmp") || f.es_extension("png"))
        Muestra_Foto(c, f.c_str(), flag, nombre);
}

void TVisor_Velantis_Comun::Recentra_Moving_Map()
{
    // Mode 0 would not bring the mobile back by itself, so asking to re-centre also switches to
    // mode 2.
    if (Config && Config->TiempoReal.CenterMode_MovingMap.GetValor() == 0) {
        Config->TiempoReal.CenterMode_MovingMap = 2;
        Actualiza_Checks(0, 0);
    }
    // Must precede the step below, where a moved-view flag would cancel the re-centring.
    dc->flags_vista = 0;
    // With nothing selected the index is negative and the step returns without touching the view.
    if (datos) Repaint_Nuevo_Punto_Moving_Map(datos->flota.Indice_Select(), true, true);
}

bool TVisor_Velantis_Comun::Actualiza_Movil_Seleccionado()
{
    if (datos == nullptr) return false;
    const int i = datos->flota.Indice_Select();
    if (i >= 0) {
        Repaint_Nuevo_Punto_Moving_Map(i, true, true);
        return true;
    }
    // With no mobile selected, false is returned only when the last record has a valid position
    // but the view is empty.
    if (datos->flota.Ultimo_Registro().Posicion.Valido() && Vista_Vacia()) return false;
    Progreso_Navegacion(-1);
    return true;
}

// An inactive fleet may repaint at any time. For an active one both limits must pass: a 0.5 s
// paint waits out the fixed 1500 ms, while a 2 s paint needs more than 3000 ms.
bool TVisor_Velantis_Comun::IsOkToRepaint()
{
    if (datos == nullptr || !datos->flota.EsActivo()) return true;
    const uint32_t transcurrido = plat::CurrentClock().TickCount() - tick_fin_pintado;
    if (transcurrido <= kMsTrasPintado) return false;
    return transcurrido > static_cast<uint32_t>(duracion_pintado * kFactorPintado);
}

// The count belongs to the program rather than to one viewer, and leaves out calls that returned
// in state 5.
uint32_t TVisor_Velantis_Comun::Pasos_Nuevo_Punto() { return pasos_nuevo_punto; }
