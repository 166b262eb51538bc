// The handheld viewer's animation timer and its step (the 3D transition, the extrapolation of the
// current mobile between fixes, the replay of recorded tracks), the replay commands, the
// demonstrations, cancelling the moving map and the start-up loading.
#include <cmath>
#include <cstring>
#include <memory>

#include "base/DString.h"
#include "base/LineasIdioma.h"
#include "base/ProcesosLentos.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TPantallaEnergia.h"
#include "base/TStringNomFitx.h"
#include "base/TTimer.h"
#include "base/wrappers_ansi.h"
#include "core/TControlFlota.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TDatos_Velantis.h"
#include "core/TThreadStart.h"
#include "core/TVisor_VelantisPocket.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TMensajeNMEA.h"
#include "gps/TPuertoCom.h"
#include "maps/TCjtoCharts.h"
#include "maps/TIndiceMapas.h"
#include "platform/clock/Clock.h"
#include "platform/files/Mounts.h"
#include "platform/ui/UiHooks.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// The animation period when the setting gives none, milliseconds.
constexpr int kPeriodoAnimacion = 200;
// The 3D transition: the speed below which it counts as stopped, the speed beyond which it ends
// at its target, the step per millisecond and speed unit, the blend targets upright and in
// landscape.
constexpr double kTransicionParada = 0.0001;
constexpr double kTransicionFin = 0.01;
constexpr double kPasoTransicion = 0.01;
constexpr double kObjetivo3D = 0.95;
constexpr double kObjetivo3DApaisado = 0.87;
// Fast backwards and forwards run the replay clock this many times faster.
constexpr double kFactorRapido = 20;
// Minutes decimals of the replay's GGA sentences: finer than a millionth of a degree.
constexpr int kDecimalesGGA = 6;
// The on-road demonstration's destination.
constexpr double kDemoLatitud = 39.9924299;
constexpr double kDemoLongitud = -0.0346839;
constexpr char kDemoDestino[] = "Demo Destination";
// The demonstration map sets, in the program folder.
constexpr char kCarpetaDemos[] = "maps";
constexpr char kDemoCarretera[] = "On-Road";
constexpr char kDemoCampo[] = "Off-Road";
constexpr char kConjuntoDemo[] = "prof.cjt";
// The command-line switch that names no file.
constexpr char kConmutadorSkins[] = "/compileskins";
// The progress text of the maps scan as a slow process.
constexpr char kTextoLeyendoMapas[] = "Reading maps";

// The GPS port setting names the replay source.
bool Puerto_Replay()
{
    return Config != nullptr && Config->Puertos.Existe(0) && Config->Puertos.Get_Puerto(0).Puerto == kPuertoSimulado;
}

bool En_Carretera() { return Config == nullptr || Config->TiempoReal.OffRoadOnRoadMode.GetValor() == 1; }

// The replayed element: the document's first track that is not being recorded, else its first
// route that has a start time; null when there is none.
TTrackRutaBase* Elemento_Replay(TDatos_Velantis& doc)
{
    for (int i = 0; i < doc.vuelos.elementos.Num(); ++i)
        if (doc.vuelos.elementos.Existe(i) && !doc.vuelos.elementos[i].vivo) return &doc.vuelos.elementos[i];
    for (int i = 0; i < doc.rutas.elementos.Num(); ++i)
        if (doc.rutas.elementos.Existe(i) && doc.rutas.elementos[i].Start_Time().Is_Valid())
            return &doc.rutas.elementos[i];
    return nullptr;
}

// The maps scan as a slow process.
bool Tarea_Lee_Mapas(void* contexto, DString&, TMonitorProc* monitor)
{
    static_cast<TIndiceMapas*>(contexto)->Carga_Indice(monitor, false);
    return true;
}

}  // namespace

bool TVisor_VelantisPocket::Inicia_Timer_Animacion()
{
    int periodo = Config ? int(Config->Play.AnimationTimerMilisegs) : 0;
    if (periodo <= 0) periodo = kPeriodoAnimacion;
    if (!timer_animacion) timer_animacion = std::make_unique<TTimer>();
    timer_animacion->Start(
        uint32_t(periodo), [](void* c, TTimer*) { static_cast<TVisor_VelantisPocket*>(c)->Msg_Timer_Play(); }, this);
    tick_inicio_animacion = plat::CurrentClock().TickCount();
    return true;
}

void TVisor_VelantisPocket::Msg_Timer_Play()
{
    const uint32_t ahora = plat::CurrentClock().TickCount();
    const uint32_t transcurrido = ahora - tick_inicio_animacion;
    tick_inicio_animacion = ahora;
    bool sigue = false;

    // 1. The transition between the flat and the 3D view.
    if (std::fabs(velocidad_transicion_3d) > kTransicionParada) {
        dc_vista.inclinacion += transcurrido * velocidad_transicion_3d * kPasoTransicion;
        const double objetivo = apaisado ? kObjetivo3DApaisado : kObjetivo3D;
        if (velocidad_transicion_3d > kTransicionFin && dc_vista.inclinacion > objetivo) {
            dc_vista.inclinacion = objetivo;
            velocidad_transicion_3d = 0;
            dc_vista.pintado_rapido = 0;
        } else if (velocidad_transicion_3d < -kTransicionFin && dc_vista.inclinacion < 0) {
            dc_vista.inclinacion = 0;
            velocidad_transicion_3d = 0;
            dc_vista.pintado_rapido = 0;
            dc_vista.Aplana_Vista();
        }
        dc_vista.Calcula_Vista3D();
        Ajusta_Vista(false, nullptr);
        Pide_Repintado(OpcionesVisor);
        sigue = std::fabs(velocidad_transicion_3d) > kTransicionParada;
    }
    if (datos == nullptr) {
        if (!sigue) Replay_Para();
        return;
    }
    TControlFlota& flota = datos->flota;

    // 2. The current mobile moves on along its route between two fixes.
    if (extrapolacion && !flota.Hay_Propio()) {
        bool hay = false;
        bool movido = false;
        {
            TLock l(&flota.Lock_Flota(), true);
            const int i = flota.Indice_Select();
            if (i >= 0 && i < flota.Num_Moviles()) {
                TDatosMovilMovingMap* m = flota.Movil(i);
                m->animado = m->Avanza_En_Ruta(animate_extrapolating) ? 1 : 0;
                hay = true;
                movido = m->animado != 0;
            }
        }
        if (hay) {
            sigue = true;
            TPuntoCoord p;
            if (movido && flota.Posicion_Select(p)) {
                Centra_En_Posicion(p);
                Ajusta_Vista(false, nullptr);
                Pide_Repintado(OpcionesVisor);
            }
        }
    }

    // 3. The replay of the first recorded track. A paused replay stands still (the main page's
    // timer still ticks) and stays paused.
    if (flota.Hay_Propio() && replay_pausa) {
        sigue = true;
    } else if (flota.Hay_Propio()) {
        double paso = transcurrido * (1.0 / double(factor_velocidad)) * 0.001;
        if (replay_atras || replay_adelante) paso *= kFactorRapido;
        if (replay_atras) paso = -paso;
        reloj_replay += TDifTemps(paso);
        if (TTrackRutaBase* t = Elemento_Replay(*datos)) {
            sigue = true;
            TEstadoEnTiempo estado;
            if (t->State_At_Time(reloj_replay, estado)) {
                TDatosGPSActual r;
                r.Posicion = estado.posicion;
                r.Hora = reloj_replay;
                r.Hora_Valida = true;
                r.Fix = true;
                r.Estado = 1;
                r.Velocidad = estado.velocidad;
                r.Rumbo = estado.rumbo;
                if (Puerto_Replay()) {
                    // The real-time thread reads the position from the replay port, timed now.
                    TTempsUTC hora;
                    hora.Set_Ahora();
                    r.Hora = hora + TDifTemps((ahora % 1000) * 0.001);
                    TMensajeNMEA mensaje;
                    mensaje.Genera_GGA("GGA", r, kDecimalesGGA);
                    DString sentencia;
                    mensaje.Genera_Sentencia(sentencia);
                    TRscombase::Pon_Texto_Simulado(sentencia.c_str());
                } else {
                    Nuevo_Punto_Moving_Map(flota.Indice_Select(), false, r, true);
                    Pide_Repintado(OpcionesVisor);
                }
            }
            if (t->End_Time() < reloj_replay) {
                if (!t->Fin_Replay_Sin_Repeticion()) reloj_replay = t->Start_Time();
                else Cancela_Navegacion();
            }
        }
    }

    // 4. Nothing left to animate.
    if (!sigue) Replay_Para();
}

bool TVisor_VelantisPocket::Replay_Empieza()
{
    if (datos == nullptr || datos->vuelos.elementos.Num() == 0) return false;
    if (!replay_pausa && datos->vuelos.elementos.Existe(0)) reloj_replay = datos->vuelos.elementos[0].Start_Time();
    if (!reloj_replay.Is_Valid() || reloj_replay.is_NULL()) return false;
    Replay_Reinicia();
    return true;
}

void TVisor_VelantisPocket::Replay_Desde_Punto(TElementoGPS* e)
{
    if (datos == nullptr) return;
    TVolGPS* track = datos->Busca_Track(e);
    int indice = -1;
    double distancia = 0;
    if (track == nullptr || Punto_Track_Cercano(punto_tap, indice, distancia) != track) return;
    if (indice < 0 || indice >= track->Num_Points() || !track->puntos.Existe(indice)) return;
    reloj_replay = track->puntos[indice].tiempo;
    VectorP<TVolGPS>& tracks = datos->vuelos.elementos;
    int k = -1;
    for (int i = 0; i < tracks.Num() && k < 0; ++i)
        if (tracks.Existe(i) && &tracks[i] == track) k = i;
    // Moved to the front, the others keeping their order.
    for (; k > 0; --k) tracks.Intercambia(k, k - 1);
    Replay_Reinicia();
}

void TVisor_VelantisPocket::Replay_Reinicia()
{
    Inicia_Timer_Animacion();
    replay_pausa = replay_atras = replay_adelante = 0;
    replay_activo = 1;
    if (datos == nullptr) return;
    if (Puerto_Replay() && !datos->flota.EsActivo()) datos->Activa_Moving_Map_Movil(0, nullptr);
    datos->flota.Crea_Propio();
    Recentra_Moving_Map();
}

void TVisor_VelantisPocket::Replay_Pausa()
{
    if (Estado_Moving_Map() != 1) return;
    replay_pausa = 1;
    replay_atras = replay_adelante = 0;
    replay_activo = 0;
    if (timer_animacion) timer_animacion->Kill();
}

void TVisor_VelantisPocket::Replay_Para()
{
    replay_pausa = replay_atras = replay_adelante = 0;
    replay_activo = 0;
    if (timer_animacion) timer_animacion->Kill();
    if (datos != nullptr) datos->flota.Quita_Propio();
    Pide_Repintado(OpcionesVisor);
}

void TVisor_VelantisPocket::Replay_Rapido(bool adelante)
{
    if (!Replay_Empieza()) return;
    replay_adelante = adelante ? 1 : 0;
    replay_atras = adelante ? 0 : 1;
}

int TVisor_VelantisPocket::Estado_Moving_Map()
{
    if (datos == nullptr || !datos->flota.Hay_Propio()) return 3;
    if (replay_activo) return replay_atras ? 4 : replay_adelante ? 5 : 1;
    return replay_pausa ? 2 : 3;
}

void TVisor_VelantisPocket::Activa_Moving_Map()
{
    const int e = Estado_Moving_Map();
    if ((e != 0 && e != 3) || datos == nullptr) return;
    if (datos->flota.EsActivo()) {
        CancelMovingMap();
        return;
    }
    datos->Activa_Moving_Map_Movil(0, nullptr);
    Pide_Repintado(OpcionesVisor);
    Actualiza_Checks(0, 0);
    animate_extrapolating = Config ? int(Config->TiempoReal.Animate_Extrapolating) : 0;
    if (animate_extrapolating != 0) {
        extrapolacion = 1;
        Inicia_Timer_Animacion();
    }
}

void TVisor_VelantisPocket::CancelMovingMap()
{
    plat::SetWaitCursor(true);
    Energia_Pantalla.Requiere_Backlight(false);
    if (datos != nullptr) datos->Cancela_Moving_Map(-1, false);
    Pide_Repintado(OpcionesVisor);
    plat::SetWaitCursor(false);
}

void TVisor_VelantisPocket::Simula_Ruta_Ahora(TRuta* ruta)
{
    if (ruta == nullptr || datos == nullptr) return;
    if (Para_Moving_Map()) Actualiza_Checks(0, 0);
    // The points take their times from the route's on-road timing, which only routes computed
    // over a road map will carry; until then the replay follows the times the points hold.
    reloj_replay.Set_Ahora();
    Replay_Reinicia();
    datos->flota.Consulta_Movil(ruta, 0, true);
}

void TVisor_VelantisPocket::Demostracion(bool carretera)
{
    if (cb_close_page.funcion == nullptr) return;
    cb_close_page.funcion(cb_close_page.contexto, 1);
    TStringNomFitx conjunto;
    conjunto.Set_Path_y_Fitx(TStringNomFitx::Ret_Path_Exe().c_str(), kCarpetaDemos);
    conjunto.Set_Path_y_Fitx(conjunto.c_str(), carretera ? kDemoCarretera : kDemoCampo);
    conjunto.Set_Path_y_Fitx(conjunto.c_str(), kConjuntoDemo);
    Abre_Conjunto(conjunto, false, false, true);
    Replay_Empieza();
    if (datos == nullptr) return;
    if (carretera) {
        Msg_Timer_Play();
        TPuntoCoord destino;
        destino.latitud = kDemoLatitud;
        destino.longitud = kDemoLongitud;
        Goto_Posicion(destino, kDemoDestino);
    } else if (datos->rutas.elementos.Num() > 0 && datos->rutas.elementos.Existe(0)) {
        Sigue_Elemento(&datos->rutas.elementos[0]);
    }
}

// ---- Start-up loading ----

std::u16string TVisor_VelantisPocket::Argumento_Linea_Comandos(const char* argumento)
{
    if (argumento == nullptr || *argumento == 0) return std::u16string();
    if (std::strcmp(argumento, kConmutadorSkins) == 0) return std::u16string(u"/compileskins");
    return plat::HostToEnginePath(argumento);
}

void TVisor_VelantisPocket::Carga_AutoOpen1(const char16_t* fichero)
{
    const bool hay_fichero = fichero != nullptr && fichero[0] != 0 && fichero[0] != u'/';
    if (hay_fichero) {
        // The command line is the user's choice: a program or library named there runs.
        Abre_Archivo(TStringNomFitx(DString(fichero).c_str()), true, -1, nullptr, kAperturaUsuario);
        Actualiza_Checks(0, 0);
    } else if (Config && Config->Windows.Cargar_Ultimos_Objetos) {
        const TStringNomFitx ultimo = nombre_conjunto;
        if (GetFileAttributes_Ansi(ultimo.c_str()) != 0xFFFFFFFFu) {
            Abre_Conjunto(ultimo, true, false, false);
            // The workspace of the last run is written again when this run ends.
            DeleteFile_Ansi(ultimo.c_str());
        }
        if (En_Carretera()) Asegura_Mapa_Routing(false, false, nullptr);
        Actualiza_Checks(0, 0);
    }
    if (En_Carretera() && datos != nullptr && !datos->Charts().Hay_Routing(0)) {
        Lee_Mapas(nullptr);
        Asegura_Mapa_Routing(false, false, nullptr);
    }
}

void TVisor_VelantisPocket::Carga_AutoOpen2()
{
    if (Config && Config->Puertos.ActivateMovingMap_at_Start) Activa_Moving_Map();
    auto hilo = std::make_unique<TThreadStart>(this);
    TThreadStart* h = hilo.get();
    thread_start = std::move(hilo);
    h->Arranca();
}

void TVisor_VelantisPocket::Carga_Inicio(TMonitorProc* monitor)
{
    auto parado = [monitor] { return monitor != nullptr && monitor->HayStop(); };
    Lee_Mapas(monitor);
    if (!parado() && En_Carretera()) Asegura_Mapa_Routing(false, false, monitor);
    if (!parado()) Actualiza_Checks(0, 0);
    alimentacion_externa = 1;
}

void TVisor_VelantisPocket::Lee_Mapas(TMonitorProc* monitor)
{
    if (mapas_leidos || datos == nullptr) return;
    TIndiceMapas& indice = datos->Indice_Mapas();
    if (monitor != nullptr) {
        indice.Carga_Indice(monitor, false);
    } else {
        DString error;
        Ejecuta_Proceso_Lento(Tarea_Lee_Mapas, &indice, error, Texto_Idioma_GPS(kIdiNombreProducto),
                              kTextoLeyendoMapas, true, nullptr, false, false);
    }
    mapas_leidos = 1;
}
