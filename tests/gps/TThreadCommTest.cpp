// The communications thread through a recording poster: operations run to their end message over
// a scripted NMEA receiver on a pseudo-terminal or over a scripted protocol, the texts of each
// failure, the track choice, the clock setting, the wait for one fix and its stop, the titles,
// and the object deleted as soon as its end message arrives.
#include "gps/TThreadComm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/DString.h"
#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TConfigPuertos.h"
#include "base/TIdiomaDefGPS.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TMensajeNMEA.h"
#include "gps/TProtocolo.h"
#include "gps/TPuertoCom.h"
#include "platform/clock/Clock.h"
#include "platform/power/IdleTimer.h"
#include "platform/threads/SleepFake.h"
#include "platform/ui/MessageBoxFake.h"
#include "support/Gpsbabel.h"
#include "support/Hablador.h"
#include "support/PosterGrabador.h"
#include "support/ProtocoloGuion.h"
#include "support/PseudoTerminal.h"
#include "support/RunTool.h"
#include "tracks/TPuntVol.h"
#include "tracks/TVolGPS.h"

#include "PuertoNMEAFixture.h"

namespace {

// A scripted protocol without a port that throws what the test gives while connecting and from
// operation 11, and offers the device track list the test gives.
class ProtocoloLanza : public ProtocoloGuion {
public:
    static constexpr char kNombre[] = "Throwing test protocol";

    ProtocoloLanza() : ProtocoloGuion(false) { Nombre_Protocolo = kNombre; }

    bool ConectaP(TEventoGPS* poster, TPuertoCom& puerto, DString& producto, const std::atomic<bool>* parar,
                  int operacion, bool insistir, TErrorPr& error) override
    {
        if (al_conectar) al_conectar();
        return ProtocoloGuion::ConectaP(poster, puerto, producto, parar, operacion, insistir, error);
    }
    void Borra_Tracks(TPuertoCom&) override
    {
        if (al_borrar) al_borrar();
    }
    void Lista_Tracks(TPuertoCom&, TVectorTracksDisp& lista) override
    {
        lista.Vacia(true);
        for (const char* t : tracks_disp) lista.Inserta_En(new TTracksDisp(t, 7));
    }
    void Recibe_Tracks(TEventoGPS*, VectorP<TVolGPS>&, TPuertoCom&, const std::atomic<bool>*, bool,
                       int indice) override
    {
        indice_recibido = indice;
    }

    std::function<void()> al_conectar;
    std::function<void()> al_borrar;
    std::vector<const char*> tracks_disp;
    std::atomic<int> indice_recibido{-100};
};

// A GGA with a fix, one without, an RMC with a fix and its date, and a satellite sentence.
const std::string kGGAFix = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
const std::string kGGASinFix = "$GPGGA,123519,4807.038,N,01131.000,E,0,00,,,M,,M,,*52\r\n";
const std::string kRMCFix = "$GPRMC,081836,A,3751.65,S,14507.36,E,000.0,360.0,130998,011.3,E*62\r\n";
const std::string kGSV = "$GPGSV,1,1,02,01,40,083,46,02,17,308,41*7D\r\n";

std::string Repite(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The shared fixture with the throwing protocol as port record 1.
class TThreadCommTest : public PuertoNMEAFixture {
protected:
    void SetUp() override
    {
        PuertoNMEAFixture::SetUp();
        lanza = new ProtocoloLanza();
        lista->Inserta_En(lanza);
        TConfigPuerto& guion = Config->Puertos.Get_Puerto(1);
        guion.Puerto = 3;
        guion.Nombre_Protocolo = ProtocoloLanza::kNombre;
    }

    // Runs the operation on port record puerto to its end message (at most 20 s) and deletes the
    // thread.
    void Corre(int operacion, void* argumento, int puerto = 0)
    {
        auto hilo = std::make_unique<TThreadComm>(&poster, operacion, argumento, puerto);
        ASSERT_TRUE(hilo->Start());
        ASSERT_TRUE(poster.Espera_Fin(20000)) << "operation " << operacion << " never ended";
        puerto_abierto = hilo->Puerto.Abierto();
    }
    // The outcome and text of the end message kMensajeFin.
    void Espera_Resultado(uintptr_t exito, const std::string& texto)
    {
        const PosterGrabador::Mensaje fin = poster.Primero(kMensajeFin);
        ASSERT_EQ(fin.numero, kMensajeFin);
        EXPECT_EQ(fin.wParam, exito);
        EXPECT_EQ(fin.texto, texto);
        EXPECT_EQ(poster.Mensajes().back().numero, kMensajeFin) << "the end message is the last";
        EXPECT_FALSE(puerto_abierto);
    }

    ProtocoloLanza* lanza = nullptr;
    PosterGrabador poster;
    bool puerto_abierto = true;
};

// One fix: the connection, the waiting text, and success; a receiver that sends no fix keeps the
// thread waiting, posting its satellites, until the user stops.
TEST_F(TThreadCommTest, OperationFourteenEndsOnTheFirstFix)
{
    Hablador h(pty, 38400);
    h.Envia(Repite(kGSV + kGGAFix, 20));
    h.Empieza();
    Corre(kOpLeePosicion, nullptr);
    const PosterGrabador::Mensaje conectado = poster.Primero(kMensajeConectado);
    EXPECT_EQ(conectado.numero, kMensajeConectado);
    EXPECT_EQ(conectado.texto, "") << "the connection waits for bytes and identifies nothing";
    EXPECT_EQ(poster.Primero(kMensajeTextoEspera).texto, Linea(kIdiEsperandoPosicion));
    Espera_Resultado(1, "");
}

TEST_F(TThreadCommTest, OperationFourteenWithoutAFixWaitsUntilStopped)
{
    Hablador h(pty, 38400);
    h.Envia(Repite(kGSV + kGGASinFix, 400));
    h.Empieza();
    auto hilo = std::make_unique<TThreadComm>(&poster, kOpLeePosicion, nullptr, 0);
    ASSERT_TRUE(hilo->Start());
    ASSERT_TRUE(poster.Espera(kMensajeTextoEspera, 3, 20000));
    EXPECT_EQ(poster.Cuenta(kMensajeFin), 0u) << "no fix: the thread goes on waiting";
    // The dialog's Cancel sets the stop flag alone.
    hilo->Parar = true;
    ASSERT_TRUE(poster.Espera_Fin(10000));
    puerto_abierto = hilo->Puerto.Abierto();
    Espera_Resultado(0, Linea(kIdiConexionCancelada));
    const PosterGrabador::Mensaje sat = poster.Primero(kMensajeSatelites);
    ASSERT_EQ(sat.numero, kMensajeSatelites);
    EXPECT_EQ(sat.texto.rfind("$GPGSV,1,1,02", 0), 0u) << sat.texto;
    EXPECT_EQ(sat.lParam, 0) << "the fix flag";
}

// The clock is set from a fix, moving the engine's clock only (a GGA gives the time of day on the
// engine's date); without a fix it is not set and the operation fails.
TEST_F(TThreadCommTest, OperationNineSetsTheEngineClockFromAFix)
{
    struct Caso {
        const char* nombre;
        std::string envia;
        bool puesta;
        int anyo, mes, dia, hora, minuto;  // the engine clock's after (anyo 0: today's date)
    };
    const Caso casos[] = {
        {"no fix", Repite(kGGASinFix, 5), false, 0, 0, 0, -1, -1},
        // "130998": the years are 2000 + n.
        {"an RMC fix with its date", Repite(kRMCFix, 5), true, 2098, 9, 13, 8, 18},
        {"a GGA fix", Repite(kGGAFix, 5), true, 0, 0, 0, 12, 35},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        PosterGrabador nuevo;
        // A receiver of its own, so that no bytes of the case before are left to read.
        PseudoTerminal receptor;
        ASSERT_TRUE(receptor.Abierto());
        Config->Puertos.Serial_Devices_Extra = receptor.Ruta().c_str();
        Hablador h(receptor);
        h.Envia(c.envia);
        h.Empieza();
        const std::time_t antes = std::time(nullptr);
        {
            auto hilo = std::make_unique<TThreadComm>(&nuevo, kOpPonHora, nullptr, 0);
            ASSERT_TRUE(hilo->Start());
            ASSERT_TRUE(nuevo.Espera_Fin(20000));
        }
        const PosterGrabador::Mensaje fin = nuevo.Primero(kMensajeFin);
        EXPECT_EQ(fin.wParam, c.puesta ? 1u : 0u);
        EXPECT_EQ(fin.texto, Linea(c.puesta ? kIdiHoraPuesta : kIdiHoraSinFix));
        const plat::CalendarTime ahora = plat::CurrentClock().UtcNow();
        std::tm utc{};
        gmtime_r(&antes, &utc);
        if (c.anyo) {
            EXPECT_EQ(ahora.year, c.anyo);
            EXPECT_EQ(ahora.month, c.mes);
            EXPECT_EQ(ahora.day, c.dia);
        } else {
            EXPECT_EQ(ahora.year, utc.tm_year + 1900);
        }
        if (c.hora >= 0) {
            EXPECT_EQ(ahora.hour, c.hora);
            EXPECT_EQ(ahora.minute, c.minuto);
        }
        // The host's clock never moved: put the engine's back on it.
        plat::CalendarTime host{};
        host.year = static_cast<uint16_t>(utc.tm_year + 1900);
        host.month = static_cast<uint16_t>(utc.tm_mon + 1);
        host.day = static_cast<uint16_t>(utc.tm_mday);
        host.hour = static_cast<uint16_t>(utc.tm_hour);
        host.minute = static_cast<uint16_t>(utc.tm_min);
        host.second = static_cast<uint16_t>(utc.tm_sec);
        ASSERT_TRUE(plat::CurrentClock().SetUtc(host));
        EXPECT_LE(std::abs(std::time(nullptr) - antes), 60) << "the host clock is untouched";
    }
}

// Identification: the connection of a line receiver gives no product text, so the receiver is
// detected; the product and the three further texts are copied into the caller's in order.
TEST_F(TThreadCommTest, OperationFourCopiesTheIdentificationTexts)
{
    // The connection takes the first bytes (its read lasts 300 ms); the detection, which purges,
    // the sentences after.
    Config->Com.Comm_NNEA_Timeout = 1500;
    Hablador h(pty);
    h.Envia("$\r\n").Silencio(600).Envia(kGSV);
    h.Empieza();
    DString textos[4] = {"old", "old", "old", "old"};
    TPeticionIdentifica peticion{{&textos[0], &textos[1], &textos[2], &textos[3]}};
    Corre(kOpIdentifica, &peticion);
    EXPECT_EQ(poster.Primero(kMensajeConectado).texto, "");
    Espera_Resultado(1, "");
    EXPECT_STREQ(textos[0].c_str(), "NMEA");
    for (int i = 1; i < 4; ++i) EXPECT_STREQ(textos[i].c_str(), "") << i;
}

// A receiver that takes no track download: a new track named after the protocol and the product
// (none: the connection of a line receiver identifies nothing), and the protocol's "NOP" as the
// failure text.
TEST_F(TThreadCommTest, OperationTwoOnANopProtocolDownloadsIntoANewTrack)
{
    ASSERT_TRUE(pty.Escribe("$\r\n"));
    VectorP<TVolGPS> tracks(2, 2, true);
    TPeticionTracks peticion{&tracks, false};
    Corre(kOpRecibeTracks, &peticion);
    Espera_Resultado(0, "TThreadComm::Run () (2),=NOP");
    EXPECT_EQ(poster.Primero(kMensajeTextoEstado).texto, Linea(kIdiLeyendoListaTracks));
    ASSERT_EQ(tracks.Num(), 1);
    const TVolGPS& t = tracks[tracks.First_Index()];
    EXPECT_STREQ(t.dispositivo.c_str(), "NMEA  ") << "the protocol and its empty product text";
    EXPECT_STREQ(t.dispositivo_extra.c_str(), "NMEA");
}

// What the connection throws is reported through kMensajeFalloConexion, the thread's last
// message; the protocol is disconnected and the port closed.
TEST_F(TThreadCommTest, ConnectionFailuresEndWithTheirTexts)
{
    struct Caso {
        const char* nombre;
        std::function<void()> lanza;
        std::string texto;
    };
    // The port layer turns a serial error into the failure of the connection with its text.
    DString serie;
    TXErrorRScom(TXErrorRScom::kRecepcion, "", 5).Texto_Error(serie);
    const Caso casos[] = {
        {"protocol error", [] { Lanza_ErrorPr(1, "No answer", "detail"); }, "No answer"},
        {"serial error", [] { throw TXErrorRScom(TXErrorRScom::kRecepcion, "", 5); }, serie.c_str()},
        {"container error", [] { throw static_cast<const char*>("VDGerr:15--1,-1"); },
         "Error vectores_dg 1, in TThreadComm::Run ()  id=15--1,-1"},
        {"thrown text", [] { throw static_cast<const char*>("boom"); }, "TThreadComm::Run () (1),=boom"},
        {"anything else", [] { throw 7; }, "Undefined Error 1 (...) in TThreadComm::Run () "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        PosterGrabador p;
        lanza->al_conectar = c.lanza;
        const int desconexiones = lanza->desconexiones.load();
        auto hilo = std::make_unique<TThreadComm>(&p, kOpBorraTracks, nullptr, 1);
        ASSERT_TRUE(hilo->Start());
        ASSERT_TRUE(p.Espera_Fin(10000));
        hilo.reset();
        const auto mensajes = p.Mensajes();
        ASSERT_EQ(mensajes.size(), 1u);
        EXPECT_EQ(mensajes[0].numero, kMensajeFalloConexion);
        EXPECT_EQ(mensajes[0].texto, c.texto);
        EXPECT_GT(lanza->desconexiones.load(), desconexiones);
    }
    // A port that does not open.
    lanza->al_conectar = nullptr;
    Config->Puertos.Get_Puerto(0).Puerto = 399;
    Corre(kOpLeePosicion, nullptr);
    EXPECT_EQ(poster.Cuenta(kMensajeFin), 0u);
    const PosterGrabador::Mensaje fallo = poster.Primero(kMensajeFalloConexion);
    EXPECT_EQ(fallo.texto, Formatea_Idioma(Linea(kIdiPuertoNoAbre).c_str(), {400}).c_str());
    EXPECT_FALSE(puerto_abierto);
}

// What an operation throws becomes the text of a failed end message.
TEST_F(TThreadCommTest, OperationFailuresEndWithTheirTexts)
{
    struct Caso {
        const char* nombre;
        std::function<void()> lanza;
        std::string texto;
    };
    DString serie;
    TXErrorRScom(TXErrorRScom::kTransmision, "", 0).Texto_Error(serie);
    const Caso casos[] = {
        {"protocol error", [] { Lanza_ErrorPr(0, "Refused", ""); }, "Refused"},
        {"serial error", [] { throw TXErrorRScom(TXErrorRScom::kTransmision, "", 0); },
         std::string("TXErrorRScom error:") + serie.c_str()},
        {"container error", [] { throw static_cast<const char*>("VDGerr:3-x-2,9"); }, "Error vectores_dg, id=3-x-2,9"},
        {"NOP", [] { throw "NOP"; }, "TThreadComm::Run () (2),=NOP"},
        {"anything else", [] { throw 7; }, "Error indeterminado 2 (...) "},
        {"success", nullptr, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        PosterGrabador p;
        lanza->al_borrar = c.lanza;
        const int desconexiones = lanza->desconexiones.load();
        auto hilo = std::make_unique<TThreadComm>(&p, kOpBorraTracks, nullptr, 1);
        ASSERT_TRUE(hilo->Start());
        ASSERT_TRUE(p.Espera_Fin(10000));
        hilo.reset();
        const auto mensajes = p.Mensajes();
        ASSERT_EQ(mensajes.size(), 2u);
        EXPECT_EQ(mensajes[0].numero, kMensajeConectado);
        EXPECT_EQ(mensajes[0].texto, "Scripted");
        EXPECT_EQ(mensajes[1].numero, kMensajeFin);
        EXPECT_EQ(mensajes[1].wParam, c.lanza ? 0u : 1u);
        EXPECT_EQ(mensajes[1].texto, c.texto);
        EXPECT_EQ(lanza->desconexiones.load(), desconexiones + 1);
    }
}

// Operations the thread does not handle show "mensaje no tratado" and end normally; a missing
// argument fails the operation instead of reaching the protocol.
TEST_F(TThreadCommTest, UnhandledOperationsAndMissingArguments)
{
    plat::MessageBoxFake ui;
    for (int op : {16, 17, 18, 99}) {
        SCOPED_TRACE(op);
        PosterGrabador p;
        auto hilo = std::make_unique<TThreadComm>(&p, op, nullptr, 1);
        ASSERT_TRUE(hilo->Start());
        ASSERT_TRUE(p.Espera_Fin(10000));
        hilo.reset();
        EXPECT_EQ(p.Primero(kMensajeFin).wParam, 1u);
    }
    const auto cajas = ui.Boxes();
    ASSERT_EQ(cajas.size(), 4u);
    EXPECT_EQ(cajas[0].text, u"mensaje no tratado");
    EXPECT_EQ(cajas[0].caption, u"Run");
    for (int op : {kOpEnviaBalizas, kOpRecibeTracks, kOpIdentifica, kOpRecibeBalizasTrack, kOpEnviaBaliza}) {
        SCOPED_TRACE(op);
        PosterGrabador p;
        auto hilo = std::make_unique<TThreadComm>(&p, op, nullptr, 1);
        ASSERT_TRUE(hilo->Start());
        ASSERT_TRUE(p.Espera_Fin(10000));
        hilo.reset();
        EXPECT_EQ(p.Primero(kMensajeFin).wParam, 0u);
        EXPECT_EQ(p.Primero(kMensajeFin).texto, "TThreadComm: the operation has no argument");
    }
}

// The wait for one fix over a scripted source: a failed request's message is the next waiting
// text, a record without a fix posts its satellites cut at 2,010 characters, and every request
// keeps the device awake.
TEST_F(TThreadCommTest, TheFixWaitPostsFailuresAndSatellites)
{
    lanza->Pon_Lectura([](VectorP<TDatosGPSActual>& lote, TErrorPr& error, int llamada) {
        TDatosGPSActual& r = lote.Ultimo();
        if (llamada == 1) {
            error = TErrorPr(1, "Receiver silent", "");
            return false;
        }
        r.Fix = llamada >= 3;
        r.Texto_Satelites = std::string(2500, 'S').c_str();
        r.Texto_GSA = "$GPGSA";
        return true;
    });
    const uint64_t despertares = plat::SystemIdleTimerResetCount();
    Corre(kOpLeePosicion, nullptr, 1);
    Espera_Resultado(1, "");
    std::vector<std::string> esperas;
    for (const auto& m : poster.Mensajes())
        if (m.numero == kMensajeTextoEspera) esperas.push_back(m.texto);
    const std::string espera = Linea(kIdiEsperandoPosicion);
    EXPECT_EQ(esperas, (std::vector<std::string>{espera, "Receiver silent", espera}));
    ASSERT_EQ(poster.Cuenta(kMensajeSatelites), 1u);
    const PosterGrabador::Mensaje sat = poster.Primero(kMensajeSatelites);
    EXPECT_EQ(sat.texto.size(), static_cast<size_t>(kMaxTextoSatelites));
    EXPECT_EQ(sat.texto, std::string(kMaxTextoSatelites, 'S'));
    EXPECT_GE(plat::SystemIdleTimerResetCount() - despertares, 3u);
    EXPECT_EQ(lanza->desconexiones.load(), 2) << "the wait disconnects, then the end of the run";
}

// Waypoints and track: without the protocol's waypoints the next phase is announced and the
// given track downloaded, named after the source; a stop between the two ends it cancelled.
TEST_F(TThreadCommTest, OperationEightDownloadsIntoTheGivenTrack)
{
    for (bool parar : {false, true}) {
        SCOPED_TRACE(parar ? "stopped" : "whole");
        lanza->indice_recibido = -100;
        PosterGrabador p;
        TVolGPS track(nullptr);
        TBalizas balizas(nullptr);
        TPeticionBalizasTrack peticion{&track, &balizas};
        auto hilo = std::make_unique<TThreadComm>(&p, kOpRecibeBalizasTrack, &peticion, 1);
        if (parar) {
            TThreadComm* h = hilo.get();
            p.Pon_Accion([h](const PosterGrabador::Mensaje& m) {
                if (m.numero == kMensajeTextoEstado) h->Para();
            });
        }
        ASSERT_TRUE(hilo->Start());
        ASSERT_TRUE(p.Espera_Fin(10000));
        hilo.reset();
        EXPECT_EQ(p.Primero(kMensajeFin).wParam, parar ? 0u : 1u);
        EXPECT_EQ(p.Cuenta(kMensajeSiguienteFase), parar ? 0u : 1u);
        EXPECT_EQ(lanza->indice_recibido.load(), parar ? -100 : -1) << "the device offers no list";
        if (parar) {
            EXPECT_EQ(p.Primero(kMensajeFin).texto, Linea(kIdiConexionCancelada));
            continue;
        }
        EXPECT_EQ(std::string(track.dispositivo.c_str()), std::string(ProtocoloLanza::kNombre) + "  Scripted");
        EXPECT_STREQ(track.dispositivo_extra.c_str(), "TST");
    }
}

// The device's track list: the user's choice reaches the download; a cancelled choice or a stop
// ends it with the cancel text; the answer is polled every 100 ms through the sleeper.
TEST_F(TThreadCommTest, TheTrackChoiceIsPolledUntilAnswered)
{
    lanza->tracks_disp = {"Monday", "Tuesday"};
    struct Caso {
        const char* nombre;
        int respuesta;  // what the dialog answers at the third poll; kEleccionTrackPendiente: a stop
        uintptr_t exito;
        int indice;
    };
    const Caso casos[] = {
        {"the second track", 1, 1, 1},
        {"a cancelled choice", kEleccionTrackCancelada, 0, -100},
        {"a stop", kEleccionTrackPendiente, 0, -100},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        lanza->indice_recibido = -100;
        PosterGrabador p;
        VectorP<TVolGPS> tracks(2, 2, true);
        TPeticionTracks peticion{&tracks, true};
        auto hilo = std::make_unique<TThreadComm>(&p, kOpRecibeTracks, &peticion, 1);
        TThreadComm* h = hilo.get();
        std::atomic<int> sondeos{0};
        plat::SleepFake sueno([&](int, uint32_t ms) {
            if (ms != 100) return;
            if (++sondeos == 3) {
                if (c.respuesta == kEleccionTrackPendiente)
                    h->Para();
                else
                    h->Elige_Track(c.respuesta);
            }
        });
        ASSERT_TRUE(hilo->Start());
        ASSERT_TRUE(p.Espera_Fin(10000));
        hilo.reset();
        EXPECT_EQ(sondeos.load(), 3);
        const PosterGrabador::Mensaje eleccion = p.Primero(kMensajeEleccionTrack);
        ASSERT_EQ(eleccion.numero, kMensajeEleccionTrack);
        EXPECT_EQ(p.Primero(kMensajeFin).wParam, c.exito);
        EXPECT_EQ(p.Primero(kMensajeFin).texto, c.exito ? "" : Linea(kIdiConexionCancelada));
        EXPECT_EQ(lanza->indice_recibido.load(), c.indice);
    }
}

TEST_F(TThreadCommTest, TitlesOfTheOperations)
{
    VectorP<TVolGPS> tracks(2, 2, true);
    auto* t = new TVolGPS(nullptr);
    t->Set_Nombre("Morning");
    tracks.Inserta_En(t);
    TPeticionTracks peticion{&tracks, false};
    TBalizas balizas(nullptr);
    balizas.Set_Nombre("Summits");
    struct Caso {
        int operacion;
        void* argumento;
        std::string texto;
    };
    const Caso casos[] = {
        {kOpEnviaBalizas, nullptr, Linea(kIdiComanda1005)},
        {kOpNada, nullptr, Linea(kIdiComanda1005)},
        {kOpRecibeTracks, &peticion, std::string(Linea(kIdiComanda1001)) + ": Morning"},
        {kOpRecibeTracks2, nullptr, Linea(kIdiComanda1001)},
        {kOpEnviaTracks, nullptr, Linea(kIdiComanda756)},
        {kOpIdentifica, nullptr, Linea(kIdiComanda1010)},
        {kOpRecibeBalizas, &balizas, std::string(Linea(kIdiComanda1002)) + ": Summits"},
        {kOpEnviaRutas, nullptr, Linea(kIdiComanda855)},
        {kOpRecibeRutas, nullptr, Linea(kIdiComanda1003)},
        {kOpRecibeBalizasTrack, nullptr, Linea(kIdiTituloBalizasTrack)},
        {kOpPonHora, nullptr, Linea(kIdiComanda1012)},
        {kOpEnviaIdentificador, nullptr, Linea(kIdiComanda1018)},
        {kOpBorraTracks, nullptr, Linea(kIdiComanda1015)},
        {kOpApagaGPS, nullptr, Linea(kIdiComanda1011)},
        {kOpConecta, nullptr, Linea(kIdiTituloConecta)},
        {kOpLeePosicion, nullptr, Linea(kIdiTituloLeePosicion)},
        {kOpBorraBalizas, nullptr, Linea(kIdiComanda1016)},
        {kOpBorraRutas, nullptr, Linea(kIdiComanda1017)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.operacion);
        TThreadComm hilo(&poster, c.operacion, c.argumento, 0);
        DString texto;
        EXPECT_TRUE(hilo.Titulo_Operacion(texto));
        EXPECT_EQ(texto.c_str(), c.texto);
        EXPECT_FALSE(c.texto.empty());
        EXPECT_EQ(std::string(texto.c_str()).find('&'), std::string::npos);
    }
    for (int op : {kOpEnviaBaliza, kOpConecta2, kOpAutoDetecta, 16, 0}) {
        TThreadComm hilo(&poster, op, nullptr, 0);
        DString texto("x");
        EXPECT_FALSE(hilo.Titulo_Operacion(texto)) << op;
        EXPECT_STREQ(texto.c_str(), "");
    }
}

// The n lines the talker heard (waiting at most 2 s for them), each framed with a valid checksum.
std::vector<std::string> Sentencias(const Hablador& h, size_t n)
{
    for (int i = 0; i < 200; ++i) {
        const std::string oido = h.Oido();
        if (static_cast<size_t>(std::count(oido.begin(), oido.end(), '\n')) >= n) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<std::string> out;
    std::istringstream in(h.Oido());
    for (std::string l; std::getline(in, l);) {
        EXPECT_FALSE(l.empty() || l.back() != '\r') << l;
        TMensajeNMEA m;
        TErrorPr error;
        EXPECT_TRUE(m.Lee(l.c_str(), error)) << l;
        EXPECT_TRUE(m.Checksum_Valido) << l;
        out.push_back(l);
    }
    return out;
}

// Waypoints go up as GPWPL sentences 500 ms apart, which GPSBabel reads back to the same names
// and positions; a stop ends the upload after the waypoint being sent.
TEST_F(TThreadCommTest, WaypointsUploadAsGpwplThatGpsbabelReads)
{
    struct Punto {
        const char* nombre;
        const char* enviado;
        double lat, lon;
    };
    const Punto puntos[] = {{"Alfa", "ALFA", 41.3851, 2.1734},
                            {"bravo 2", "BRAVO 2", -33.8688, 151.2093},
                            {"Charlie", "CHARLIE", 64.1466, -21.9426}};
    TBalizas balizas(nullptr);
    for (const Punto& p : puntos) {
        auto* b = new TBaliza(&balizas);
        b->nombre_baliza = p.nombre;
        b->posicion.latitud = p.lat;
        b->posicion.longitud = p.lon;
        balizas.Balizas().Inserta_En(b);
    }
    for (bool parar : {false, true}) {
        SCOPED_TRACE(parar ? "stopped" : "whole");
        PosterGrabador p;
        PseudoTerminal receptor;
        ASSERT_TRUE(receptor.Abierto());
        Config->Puertos.Serial_Devices_Extra = receptor.Ruta().c_str();
        Hablador h(receptor);
        h.Empieza();
        auto hilo = std::make_unique<TThreadComm>(&p, kOpEnviaBalizas, &balizas, 0);
        TThreadComm* t = hilo.get();
        std::atomic<int> pausas{0};
        {
            // A short real pause stands for each: the port drops what is unsent when it closes.
            plat::SleepFake sueno([&](int, uint32_t ms) {
                if (ms != 500) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (++pausas == 1 && parar) t->Para();
            });
            ASSERT_TRUE(hilo->Start());
            ASSERT_TRUE(p.Espera_Fin(20000));
            hilo.reset();
        }
        const PosterGrabador::Mensaje fin = p.Primero(kMensajeFin);
        EXPECT_EQ(fin.wParam, parar ? 0u : 1u);
        EXPECT_EQ(fin.texto, parar ? Linea(kIdiConexionCancelada) : "");
        EXPECT_EQ(p.Primero(kMensajeInicioProgreso).wParam, 3u);
        const size_t enviadas = parar ? 1 : 3;
        EXPECT_EQ(pausas.load(), static_cast<int>(enviadas));
        EXPECT_EQ(p.Cuenta(kMensajePasoProgreso), enviadas);
        EXPECT_EQ(p.Primero(kMensajePasoProgreso).lParam, -1);
        const std::vector<std::string> lineas = Sentencias(h, enviadas);
        h.Para();
        ASSERT_EQ(lineas.size(), enviadas);
        for (const std::string& l : lineas) EXPECT_EQ(l.rfind("$GPWPL,", 0), 0u) << l;
        if (parar) continue;
        if (!ToolExists("gpsbabel")) GTEST_SKIP() << "gpsbabel not found: install the Debian package gpsbabel";
        const std::string fichero = Host("subida.nmea");
        std::ofstream(fichero, std::ios::binary) << h.Oido();
        const auto filas = Filas_Gpsbabel("", fichero);
        ASSERT_EQ(filas.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(std::stod(filas[i][1]), puntos[i].lat, 0.0005 / 60 + 1e-9);
            EXPECT_NEAR(std::stod(filas[i][2]), puntos[i].lon, 0.0005 / 60 + 1e-9);
            EXPECT_EQ(filas[i][3], puntos[i].enviado);
        }
    }
}

// A track replays as GGA sentences with a fix, 2,000 ms apart, which GPSBabel reads back to the
// same positions and times; a stop ends the replay quietly after the pause.
TEST_F(TThreadCommTest, TracksReplayAsGgaThatGpsbabelReads)
{
    VectorP<TVolGPS> tracks(2, 2, true);
    auto* track = new TVolGPS(nullptr);
    tracks.Inserta_En(track);
    const double lat[] = {41.3851, 41.3861, 41.3875}, lon[] = {2.1734, 2.1701, 2.1688};
    for (int i = 0; i < 3; ++i) {
        TPuntVol& p = track->puntos.Anyade();
        p.posicion.latitud = lat[i];
        p.posicion.longitud = lon[i];
        p.posicion.altitud = 120.0f + 10 * i;
        p.tiempo = TTempsUTC(2024, 5, 1, 10, 2, static_cast<float>(3 + 2 * i));
    }
    for (bool parar : {false, true}) {
        SCOPED_TRACE(parar ? "stopped" : "whole");
        PosterGrabador p;
        PseudoTerminal receptor;
        ASSERT_TRUE(receptor.Abierto());
        Config->Puertos.Serial_Devices_Extra = receptor.Ruta().c_str();
        Hablador h(receptor);
        h.Empieza();
        auto hilo = std::make_unique<TThreadComm>(&p, kOpEnviaTracks, &tracks, 0);
        TThreadComm* t = hilo.get();
        std::atomic<int> pausas{0};
        {
            plat::SleepFake sueno([&](int, uint32_t ms) {
                if (ms != 2000) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (++pausas == 1 && parar) t->Para();
            });
            ASSERT_TRUE(hilo->Start());
            ASSERT_TRUE(p.Espera_Fin(20000));
            hilo.reset();
        }
        EXPECT_EQ(p.Primero(kMensajeFin).wParam, 1u) << "a stop ends the replay quietly";
        EXPECT_EQ(p.Primero(kMensajeInicioProgreso).wParam, 3u);
        const size_t enviados = parar ? 1 : 3;
        EXPECT_EQ(pausas.load(), static_cast<int>(enviados));
        std::vector<intptr_t> pasos;
        for (const auto& m : p.Mensajes())
            if (m.numero == kMensajePasoProgreso) pasos.push_back(m.lParam);
        EXPECT_EQ(pasos, (parar ? std::vector<intptr_t>{0} : std::vector<intptr_t>{0, 1, 2}));
        const std::vector<std::string> lineas = Sentencias(h, enviados);
        h.Para();
        ASSERT_EQ(lineas.size(), enviados);
        for (const std::string& l : lineas) EXPECT_EQ(l.rfind("$GPGGA,", 0), 0u) << l;
        if (parar) continue;
        if (!ToolExists("gpsbabel")) GTEST_SKIP() << "gpsbabel not found: install the Debian package gpsbabel";
        const std::string fichero = Host("repeticion.nmea");
        std::ofstream(fichero, std::ios::binary) << h.Oido();
        // GGA carries no date, which GPSBabel is given.
        const auto filas = Filas_Gpsbabel("-t", fichero, "nmea,date=20240501");
        ASSERT_EQ(filas.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            ASSERT_GE(filas[i].size(), 6u);
            EXPECT_NEAR(std::stod(filas[i][1]), lat[i], 0.0005 / 60 + 1e-9);
            EXPECT_NEAR(std::stod(filas[i][2]), lon[i], 0.0005 / 60 + 1e-9);
            EXPECT_NEAR(std::stod(filas[i][3]), 120.0 + 10 * i, 0.05);
            // The last two columns are the date and the time.
            EXPECT_EQ(filas[i][filas[i].size() - 2], "2024/05/01");
            char hora[16];
            std::snprintf(hora, sizeof hora, "10:02:%02d", 3 + 2 * static_cast<int>(i));
            EXPECT_EQ(filas[i].back(), hora);
        }
    }
}

// The dialog deletes the thread object as soon as the end message arrives: the object waits for
// its thread, which touches nothing after that message.
TEST_F(TThreadCommTest, TheThreadIsDeletedRightAfterItsEndMessage)
{
    for (int i = 0; i < 20; ++i) {
        PosterGrabador p;
        auto* hilo = new TThreadComm(&p, i % 2 ? kOpConecta : kOpBorraTracks, nullptr, 1);
        ASSERT_TRUE(hilo->Start());
        ASSERT_TRUE(p.Espera(kMensajeFin, 1, 10000));
        delete hilo;
        EXPECT_EQ(p.Mensajes().back().numero, kMensajeFin);
    }
}

}  // namespace
