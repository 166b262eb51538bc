// The handheld viewer's animation on a fake clock: the timer's period, the 3D transition's end,
// the replay clock at normal and fast speeds, the loop at the end of a track, the replay states
// and their pause, the demonstrations, the start-up loading of the command line and of the last
// workspace, and the start-up thread's end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/TConfig.h"
#include "base/TTimer.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TDatos_Velantis.h"
#include "core/TThreadStart.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/DatosFixture.h"
#include "data/TComandasVelantis.h"
#include "data/TGeoCode.h"
#include "geodesy/TPuntoCoord.h"
#include "graphics/AyudasVelantis.h"
#include "gps/TProtocolo.h"
#include "gps/TProtocoloNMEA.h"
#include "gps/TPuertoCom.h"
#include "platform/clock/ClockFake.h"
#include "platform/files/Mounts.h"
#include "platform/timers/Timers.h"
#include "tracks/TVolGPS.h"

namespace {

// The viewer with the files it was asked to open recorded and its check states counted; a test
// may hold the check states (the start-up run calls them) until it lets them go.
class VisorAnimado : public TVisor_VelantisPocket {
public:
    bool Abre_Archivo(const TStringNomFitx& fichero, bool reemplaza, int pista, const char* texto,
                      TOrigenApertura origen) override
    {
        if (!registra) return TVisor_VelantisPocket::Abre_Archivo(fichero, reemplaza, pista, texto, origen);
        abiertos.push_back(fichero.c_str());
        origenes.push_back(origen);
        return false;
    }
    void Actualiza_Checks(uintptr_t, uintptr_t) override
    {
        ++checks;
        std::unique_lock<std::mutex> l(m);
        dentro = true;
        cv.notify_all();
        cv.wait(l, [this] { return !retiene; });
    }
    bool registra = true;  // record the files instead of opening them
    std::vector<std::string> abiertos;
    std::vector<int> origenes;
    std::atomic<int> checks{0};
    std::mutex m;
    std::condition_variable cv;
    bool retiene = false;
    bool dentro = false;
};

// A track that ends its replay where it ends, instead of starting again.
class TrackSinRepeticion : public TVolGPS {
public:
    using TVolGPS::TVolGPS;
    bool Fin_Replay_Sin_Repeticion() const override { return true; }
};

}  // namespace

class VisorAnimacion : public DatosDatumsFixture {
protected:
    void SetUp() override
    {
        DatosDatumsFixture::SetUp();
        Config->Windows.Cargar_Ultimos_Objetos = false;
        Config->TiempoReal.OffRoadOnRoadMode = 0;
        visor = std::make_unique<VisorAnimado>();
        doc = std::make_unique<TDatos_Velantis_Pocket>(visor.get());
        doc->visor = visor.get();
        visor->Set_Documento(doc.get());
        visor->dc_vista.usa_rect_fijo = true;
        visor->dc_vista.rect_fijo = TRectIG(0, 0, 400, 300);
        reloj.SetUnixMilliseconds(int64_t(1718438400) * 1000);  // 2024-06-15 08:00:00
    }
    void TearDown() override
    {
        doc.reset();
        visor.reset();
        DatosDatumsFixture::TearDown();
    }
    // A track of n points 10 s apart from 2024-06-15 08:00:00 going north, in the document.
    template <class T = TVolGPS>
    T* Track(int n = 7)
    {
        auto* t = new T(&doc->vuelos);
        for (int i = 0; i < n; ++i) {
            TPuntVol p;
            p.posicion.longitud = -4.8;
            p.posicion.latitud = 43.15 + 0.001 * i;
            p.Set_Altitudes(1000.0f + i);
            p.tiempo = TTempsUTC(2024, 6, 15, 8, 0, float(10 * i));
            t->Add_Point(p, false);
        }
        doc->vuelos.elementos.Inserta_En(t);
        return t;
    }
    // Seconds of the replay clock from the first point.
    double Reloj() const { return visor->reloj_replay.Get_Seconds() - TTempsUTC(2024, 6, 15, 8, 0, 0).Get_Seconds(); }
    // One animation tick ms milliseconds after the last.
    void Tick(uint32_t ms)
    {
        reloj.Advance(ms);
        visor->Msg_Timer_Play();
    }
    int Comanda(int c) { return visor->Ejecuta_Comanda(c, 0, "", 0); }

    plat::ClockFake reloj;
    std::unique_ptr<VisorAnimado> visor;
    std::unique_ptr<TDatos_Velantis_Pocket> doc;
};

TEST_F(VisorAnimacion, TheTimerRunsAtTheSettingsPeriodOr200ms)
{
    struct Caso {
        int ajuste;
        uint32_t periodo;
    };
    for (const Caso& c : {Caso{0, 200}, Caso{50, 50}, Caso{-5, 200}}) {
        SCOPED_TRACE(c.ajuste);
        Config->Play.AnimationTimerMilisegs = c.ajuste;
        ASSERT_TRUE(visor->Inicia_Timer_Animacion());
        const uint32_t inicio = visor->tick_inicio_animacion;
        reloj.Advance(c.periodo - 1);
        plat::DispatchTimers();
        EXPECT_EQ(visor->tick_inicio_animacion, inicio) << "no tick before the period";
        reloj.Advance(1);
        plat::DispatchTimers();
        EXPECT_EQ(visor->tick_inicio_animacion, inicio + c.periodo) << "a tick at the period";
    }
    visor->timer_animacion->Kill();
}

TEST_F(VisorAnimacion, TheTransitionTo3DStopsAtItsTargetAndBackAtFlat)
{
    struct Caso {
        bool apaisado;
        double objetivo;
    };
    for (const Caso& c : {Caso{false, 0.95}, Caso{true, 0.87}}) {
        SCOPED_TRACE(c.apaisado);
        visor->apaisado = c.apaisado;
        visor->dc_vista.modo = 1;  // the perspective view, as the 3D switch leaves it
        visor->dc_vista.inclinacion = 0;
        visor->velocidad_transicion_3d = 0.1;
        visor->dc_vista.pintado_rapido = 1;
        Tick(500);  // 0.1 x 500 x 0.01 = 0.5
        EXPECT_NEAR(visor->dc_vista.inclinacion, 0.5, 1e-9);
        EXPECT_DOUBLE_EQ(visor->velocidad_transicion_3d, 0.1) << "still under way";
        Tick(1000);
        EXPECT_DOUBLE_EQ(visor->dc_vista.inclinacion, c.objetivo);
        EXPECT_EQ(visor->velocidad_transicion_3d, 0.0);
        EXPECT_EQ(visor->dc_vista.pintado_rapido, 0);
    }
    // Back to flat: the blend falls below 0 and the view leaves 3D.
    visor->velocidad_transicion_3d = -0.1;
    Tick(2000);
    EXPECT_EQ(visor->dc_vista.inclinacion, 0.0);
    EXPECT_EQ(visor->velocidad_transicion_3d, 0.0);
    EXPECT_EQ(visor->dc_vista.modo, 0) << "the flat view again";
}

TEST_F(VisorAnimacion, FastForwardsRunsTheClock20TimesFasterAndFastBackwardsBack)
{
    Track();
    struct Caso {
        int comanda;
        double segundos;  // after 500 ms from the start at 30 s
    };
    for (const Caso& c : {Caso{Command_Vuelos_706, 0.5}, Caso{Command_Vuelos_715, 10}, Caso{Command_Vuelos_714, -10}}) {
        SCOPED_TRACE(c.comanda);
        Comanda(Command_Vuelos_708);
        Comanda(c.comanda);
        EXPECT_NEAR(Reloj(), 0, 1e-9) << "the replay starts at the track's start";
        visor->reloj_replay = TTempsUTC(2024, 6, 15, 8, 0, 30);
        Tick(500);
        EXPECT_NEAR(Reloj(), 30 + c.segundos, 1e-3);
    }
    // The replay speed factor divides the step.
    Comanda(Command_Vuelos_706);
    visor->factor_velocidad = 2.0f;
    Tick(1000);
    EXPECT_NEAR(Reloj(), 0.5, 1e-3);
}

TEST_F(VisorAnimacion, AReplayPastTheEndOfATrackStartsAgainUnlessTheTrackEndsIt)
{
    Track();  // 0 to 60 s
    Comanda(Command_Vuelos_715);
    Tick(2900);  // 58 s
    EXPECT_NEAR(Reloj(), 58, 1e-3);
    Tick(200);  // 62 s: past the end
    EXPECT_NEAR(Reloj(), 0, 1e-3) << "back at the start";
    EXPECT_EQ(visor->Estado_Moving_Map(), 5) << "and still running fast forwards";

    Comanda(Command_Vuelos_708);
    doc->vuelos.elementos.Vacia(true);
    Track<TrackSinRepeticion>();
    Comanda(Command_Vuelos_715);
    Tick(3100);
    EXPECT_NEAR(Reloj(), 62, 1e-3) << "the clock stays past the end";
}

TEST_F(VisorAnimacion, TheReplayFeedsTheOwnMobileAlongTheTrack)
{
    Track();
    Comanda(Command_Vuelos_706);
    ASSERT_TRUE(doc->flota.Hay_Propio());
    Tick(15000);  // 15 s: half way between points 1 and 2
    TPuntoCoord p;
    ASSERT_TRUE(doc->flota.Posicion_Select(p));
    EXPECT_NEAR(p.latitud, 43.1515, 1e-7);
    EXPECT_NEAR(p.longitud, -4.8, 1e-7);
}

TEST_F(VisorAnimacion, PauseTakesEffectAndTheStatesFollowTheReplay)
{
    EXPECT_EQ(visor->Estado_Moving_Map(), 3);
    Comanda(Command_Vuelos_707);
    EXPECT_EQ(visor->replay_pausa, 0) << "no pause without a running replay";
    EXPECT_EQ(Comanda(Command_Vuelos_706), 1);
    EXPECT_EQ(visor->Estado_Moving_Map(), 3) << "no track, no replay";

    Track();
    Comanda(Command_Vuelos_706);
    EXPECT_EQ(visor->Estado_Moving_Map(), 1);
    Tick(20000);
    Comanda(Command_Vuelos_707);
    EXPECT_EQ(visor->Estado_Moving_Map(), 2);
    Tick(5000);
    EXPECT_NEAR(Reloj(), 20, 1e-3) << "a paused replay stands still";
    Comanda(Command_Vuelos_706);
    EXPECT_EQ(visor->Estado_Moving_Map(), 1);
    EXPECT_NEAR(Reloj(), 20, 1e-3) << "continue resumes where pause left it";
    Comanda(Command_Vuelos_714);
    EXPECT_EQ(visor->Estado_Moving_Map(), 4);
    Comanda(Command_Vuelos_715);
    EXPECT_EQ(visor->Estado_Moving_Map(), 5);
    Comanda(Command_Vuelos_708);
    EXPECT_EQ(visor->Estado_Moving_Map(), 3);
    EXPECT_FALSE(doc->flota.Hay_Propio()) << "stop lets the replay's mobile go";
}

TEST_F(VisorAnimacion, TheMovingMapSlotStartsTheOwnGPSAndCancelsARunningOne)
{
    Config->Puertos.Get_Puerto(0).Puerto = kPuertoSimulado;
    Config->TiempoReal.Animate_Extrapolating = 2;
    visor->Activa_Moving_Map();
    EXPECT_TRUE(doc->flota.EsActivo_Servicio(0));
    EXPECT_EQ(visor->extrapolacion, 1);
    EXPECT_EQ(visor->animate_extrapolating, 2);
    ASSERT_NE(visor->timer_animacion, nullptr);
    EXPECT_NE(visor->timer_animacion->Get_Id(), 0u);
    // Started again while it runs, it is cancelled.
    visor->Activa_Moving_Map();
    EXPECT_FALSE(doc->flota.EsActivo_Servicio(0));
    // While a replay runs the slot does nothing.
    Track();
    Comanda(Command_Vuelos_706);
    ASSERT_EQ(visor->Estado_Moving_Map(), 1);
    visor->Activa_Moving_Map();
    EXPECT_EQ(visor->Estado_Moving_Map(), 1);
    doc->flota.Para_Servicio(-1);
    visor->timer_animacion->Kill();
}

TEST_F(VisorAnimacion, ThroughTheReplayPortTheRealTimeThreadMovesTheOwnMobile)
{
    Config->Puertos.Get_Puerto(0).Puerto = kPuertoSimulado;
    // The engine's protocol list stays empty until the device layer fills it: the NMEA protocol
    // for this test.
    ASSERT_NE(Lista_Protocolos, nullptr);
    auto* nmea = new TProtocoloNMEA();
    Lista_Protocolos->Inserta_En(nmea, 0);
    Config->Puertos.Get_Puerto(0).Nombre_Protocolo = "NMEA";
    Config->TiempoReal.GravarTrack_MovingMap = false;
    Track();
    Comanda(Command_Vuelos_706);
    ASSERT_TRUE(doc->flota.EsActivo_Servicio(0)) << "the real-time thread reads the replay port";
    TPuntoCoord p;
    bool movido = false;
    for (int i = 0; i < 300 && !movido; ++i) {
        Tick(100);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        TLock l(&doc->flota.Lock_Flota(), true);
        if (doc->flota.Num_Moviles() > 0) p = doc->flota.Movil(0)->Ultimo_Punto()->posicion;
        movido = p.latitud > 43.1505;
    }
    EXPECT_TRUE(movido) << "the own mobile follows the replay";
    doc->flota.Para_Servicio(-1);
    Comanda(Command_Vuelos_708);
    Lista_Protocolos->Remove(nmea);  // deletes it
}

TEST_F(VisorAnimacion, ReplayFromTheTappedPointOfATrackBringsItToTheFront)
{
    TVolGPS* primero = Track();
    TVolGPS* segundo = Track();
    for (int i = 0; i < segundo->Num_Points(); ++i) {
        segundo->puntos[i].posicion.longitud = -4.79;
        segundo->puntos[i].tiempo += TDifTemps(3600);
    }
    visor->Mapa_Vacio_Extension(TRectCoord(Posicion(-4.81, 43.14), Posicion(-4.78, 43.16)), nullptr);
    ASSERT_TRUE(visor->dc_vista.cvar_Punto(segundo->puntos[3].posicion, visor->punto_tap));
    // A tap on the other track's point does nothing for this one.
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Vuelos_761, primero, 0), 1);
    EXPECT_EQ(visor->Estado_Moving_Map(), 3);
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Vuelos_761, segundo, 0), 1);
    EXPECT_EQ(&doc->vuelos.elementos[0], segundo);
    EXPECT_EQ(&doc->vuelos.elementos[1], primero);
    EXPECT_EQ(visor->Estado_Moving_Map(), 1);
    EXPECT_NEAR(Reloj(), 3600 + 30, 1e-3) << "the tapped point's time";
    Comanda(Command_Vuelos_708);
}

TEST_F(VisorAnimacion, TheReplaySourcePortGetsGGASentencesTimedNow)
{
    Config->Puertos.Get_Puerto(0).Puerto = kPuertoSimulado;
    Track();
    Comanda(Command_Vuelos_706);
    // The real-time thread of the replay port may take the sentence first; a reader of our own
    // takes what the next tick deposits.
    Comanda(Command_Vuelos_708);
    doc->flota.Para_Servicio(-1);
    doc->flota.Crea_Propio();
    visor->replay_activo = 1;
    reloj.SetTickCount(12345);
    visor->tick_inicio_animacion = 12345 - 1000;
    visor->Msg_Timer_Play();
    TRscombase puerto;
    ASSERT_TRUE(puerto.Abre(kPuertoSimulado, 4800, false));
    std::string linea;
    ASSERT_GT(puerto.Lee(100, linea, -1, false), 0);
    // Now (08:00:00) plus the tick's 345 ms; 1 s into the track, a tenth of the way north.
    EXPECT_EQ(linea.substr(0, 44), "$GPGGA,080000.345,4309.006000,N,00448.000000");
}

// gpsd's decoder reads the replay's GGA stream back as the replayed positions. GGA carries no
// date, so one ZDA line of the test gives the decoder its year first.
TEST_F(VisorAnimacion, GpsdecodeReadsTheReplaysSentencesAsTheReplayedPoints)
{
    if (std::system("command -v gpsdecode > /dev/null 2>&1") != 0) GTEST_SKIP() << "gpsdecode (gpsd-clients) is not installed";
    Config->Puertos.Get_Puerto(0).Puerto = kPuertoSimulado;
    TVolGPS* t = Track();
    Comanda(Command_Vuelos_706);
    doc->flota.Para_Servicio(-1);  // the test reads the port in place of the real-time thread
    TRscombase puerto;
    ASSERT_TRUE(puerto.Abre(kPuertoSimulado, 4800, false));
    std::string flujo = "$GPZDA,080000.00,15,06,2024,00,00*";
    {
        int suma = 0;
        for (char ch : std::string("GPZDA,080000.00,15,06,2024,00,00")) suma ^= ch;
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", suma);
        flujo += hex;
        flujo += "\r\n";
    }
    std::vector<TPuntoCoord> esperados;
    for (int i = 0; i < 50; ++i) {
        Tick(1000);
        TEstadoEnTiempo e;
        ASSERT_TRUE(t->State_At_Time(visor->reloj_replay, e));
        esperados.push_back(e.posicion);
        std::string linea;
        ASSERT_GT(puerto.Lee(100, linea, -1, false), 0);
        flujo += linea;
    }
    Write("replay.nmea", flujo);
    const std::string orden = "gpsdecode -d -j < '" + Host("replay.nmea") + "'";
    FILE* salida = popen(orden.c_str(), "r");
    ASSERT_NE(salida, nullptr);
    std::vector<std::pair<double, double>> leidos;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, salida)) {
        const std::string l(buf);
        const size_t lat = l.find("\"lat\":");
        const size_t lon = l.find("\"lon\":");
        if (l.find("\"class\":\"TPV\"") == std::string::npos || lat == std::string::npos || lon == std::string::npos) continue;
        leidos.emplace_back(std::strtod(l.c_str() + lat + 6, nullptr), std::strtod(l.c_str() + lon + 6, nullptr));
    }
    pclose(salida);
    // The decoder reports every fix after the first, which only starts its reporting cycle.
    ASSERT_EQ(leidos.size(), esperados.size() - 1);
    for (size_t i = 0; i < leidos.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(leidos[i].first, esperados[i + 1].latitud, 1e-6);
        EXPECT_NEAR(leidos[i].second, esperados[i + 1].longitud, 1e-6);
    }
}

TEST_F(VisorAnimacion, TheOffRoadDemonstrationOpensItsSetAndReplaysIt)
{
    std::filesystem::copy(std::string(ORVEX_SOURCE_DIR) + "/data/maps", Host("shipped/maps"),
                          std::filesystem::copy_options::recursive);
    visor->registra = false;
    std::vector<int> cierres;
    visor->Set_Callback_ClosePage([](void* c, int p) { static_cast<std::vector<int>*>(c)->push_back(p); }, &cierres);
    doc->Pon_Callback_MessageBox([](void*, const char*, const char*, int, int) { return 1; }, nullptr);
    // Without the close-page callback the notice's answer starts nothing.
    visor->Set_Callback_ClosePage(nullptr, nullptr);
    EXPECT_EQ(Comanda(Command_Programa_1511), 1);
    EXPECT_EQ(doc->vuelos.elementos.Num(), 0);
    EXPECT_EQ(visor->tipo_dialogo, 0);

    visor->Set_Callback_ClosePage([](void* c, int p) { static_cast<std::vector<int>*>(c)->push_back(p); }, &cierres);
    EXPECT_EQ(Comanda(Command_Programa_1511), 1);
    EXPECT_EQ(visor->tipo_dialogo, 0);
    EXPECT_EQ(cierres, std::vector<int>{1});
    ASSERT_EQ(doc->vuelos.elementos.Num(), 1) << "the set's walk is open";
    TVolGPS& walk = doc->vuelos.elementos[0];
    EXPECT_EQ(walk.Num_Points(), 240);
    EXPECT_EQ(visor->Estado_Moving_Map(), 1) << "and replayed";
    EXPECT_NEAR(visor->reloj_replay.Get_Seconds(), walk.Start_Time().Get_Seconds(), 1e-3);
    // A minute of replay moves the own mobile along the walk.
    for (int i = 0; i < 300; ++i) Tick(200);
    TEstadoEnTiempo esperado;
    ASSERT_TRUE(walk.State_At_Time(visor->reloj_replay, esperado));
    TPuntoCoord p;
    ASSERT_TRUE(doc->flota.Posicion_Select(p));
    EXPECT_NEAR(p.latitud, esperado.posicion.latitud, 1e-7);
    EXPECT_NEAR(p.longitud, esperado.posicion.longitud, 1e-7);
    EXPECT_NEAR(visor->reloj_replay.Get_Seconds() - walk.Start_Time().Get_Seconds(), 60, 1e-2);
}

TEST_F(VisorAnimacion, TheOnRoadDemonstrationSetsItsDestination)
{
    std::vector<int> cierres;
    visor->Set_Callback_ClosePage([](void* c, int p) { static_cast<std::vector<int>*>(c)->push_back(p); }, &cierres);
    int cajas = 0;
    doc->Pon_Callback_MessageBox(
        [](void* c, const char* texto, const char*, int estilo, int) {
            ++*static_cast<int*>(c);
            EXPECT_STREQ(texto, "Now a On-Road demo will start, using the demo map of Castellon");
            EXPECT_EQ(estilo, 4096);
            return 1;
        },
        &cajas);
    EXPECT_EQ(Comanda(Command_Programa_1513), 1);
    EXPECT_EQ(cajas, 1) << "no set to open and nothing to replay, and no complaint";
    EXPECT_EQ(cierres, std::vector<int>{1});
    TGeoCode destino;
    ASSERT_TRUE(doc->flota.Destino_Select(destino));
    EXPECT_NEAR(destino.posicion.latitud, 39.9924299, 1e-9);
    EXPECT_NEAR(destino.posicion.longitud, -0.0346839, 1e-9);
}

TEST_F(VisorAnimacion, StartUpOpensTheCommandLinesFileOrTheLastWorkspace)
{
    struct Caso {
        const char16_t* fichero;
        const char* abierto;  // null: none
    };
    for (const Caso& c : {Caso{nullptr, nullptr}, Caso{u"", nullptr}, Caso{u"/compileskins", nullptr},
                          Caso{u"\\My Documents\\walk.gpx", "\\My Documents\\walk.gpx"}}) {
        visor->abiertos.clear();
        visor->origenes.clear();
        visor->Carga_AutoOpen1(c.fichero);
        EXPECT_EQ(visor->abiertos.size(), c.abierto ? 1u : 0u);
        if (c.abierto && !visor->abiertos.empty()) {
            EXPECT_EQ(visor->abiertos[0], c.abierto);
            EXPECT_EQ(visor->origenes[0], TVisor_Velantis_Comun::kAperturaUsuario) << "the user's own choice";
        }
    }
    // The last workspace opens when no file is given, and is deleted once opened.
    Config->Windows.Cargar_Ultimos_Objetos = true;
    std::filesystem::copy_file(std::string(ORVEX_SOURCE_DIR) + "/data/maps/Off-Road/prof.gpx", Host("data/prof.gpx"));
    Write("data/default.cjt", "VOID\r\n1\r\nprof.gpx\r\n0\r\n");
    visor->Carga_AutoOpen1(u"\\My Documents\\walk.gpx");
    EXPECT_TRUE(std::filesystem::exists(Host("data/default.cjt"))) << "a given file keeps it";
    EXPECT_EQ(doc->vuelos.elementos.Num(), 0);
    visor->Carga_AutoOpen1(u"/compileskins");
    EXPECT_EQ(doc->vuelos.elementos.Num(), 1) << "the workspace's track is open";
    EXPECT_FALSE(std::filesystem::exists(Host("data/default.cjt")));

    // The main program's argument: a host path becomes the engine's, the switch stays.
    EXPECT_EQ(TVisor_VelantisPocket::Argumento_Linea_Comandos("/compileskins"), u"/compileskins");
    EXPECT_EQ(TVisor_VelantisPocket::Argumento_Linea_Comandos((Host("docs") + "/walk.gpx").c_str()),
              u"\\My Documents\\walk.gpx");
    EXPECT_EQ(TVisor_VelantisPocket::Argumento_Linea_Comandos(nullptr), u"");
}

TEST_F(VisorAnimacion, TheStartUpThreadScansEnablesTheFeedAndIsWaitedFor)
{
    visor->alimentacion_externa = 0;
    visor->Carga_AutoOpen2();
    auto* hilo = static_cast<TThreadStart*>(visor->thread_start.get());
    ASSERT_NE(hilo, nullptr);
    EXPECT_STREQ(hilo->Get_Name().c_str(), "ThreadStartSkyrel");
    for (int i = 0; i < 500 && !hilo->Terminado(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(hilo->Terminado());
    EXPECT_EQ(visor->mapas_leidos, 1);
    EXPECT_EQ(visor->alimentacion_externa, 1);
    EXPECT_EQ(visor->checks, 1);

    // While the run is inside the viewer, destroying the thread waits for it, however long.
    visor->mapas_leidos = 0;
    visor->retiene = true;
    visor->dentro = false;
    auto nuevo = std::make_unique<TThreadStart>(visor.get());
    ASSERT_TRUE(nuevo->Arranca());
    {
        std::unique_lock<std::mutex> l(visor->m);
        visor->cv.wait(l, [this] { return visor->dentro; });
    }
    auto fin = std::async(std::launch::async, [&nuevo] { nuevo.reset(); });
    EXPECT_EQ(fin.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    {
        std::lock_guard<std::mutex> l(visor->m);
        visor->retiene = false;
    }
    visor->cv.notify_all();
    fin.wait();
    EXPECT_EQ(nuevo, nullptr);
    // A thread that never started is not waited for.
    TThreadStart parado(visor.get());
}
