// The real-time thread over the scripted protocol: its notices, tries, beeps and sounds, the
// error record, the backlight policy, and the ways it ends and is stopped.
#include "core/TThreadTiempoReal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TPantallaEnergia.h"
#include "core/TThreadPitidos.h"
#include "gps/TProtocoloNMEA.h"
#include "platform/clock/ClockFake.h"
#include "platform/gdi/Gdi.h"
#include "platform/messages/Messages.h"
#include "platform/power/IdleTimer.h"
#include "platform/threads/SleepFake.h"
#include "support/PseudoTerminal.h"
#include "TiempoRealFixture.h"

namespace {

using TThreadTiempoRealTest = TiempoRealFixture;

TEST_F(TThreadTiempoRealTest, AConnectedSourceWithoutFixesIsNotifiedOnceTheTimeMovesOnBy1_5s)
{
    // Guion(false) scripts a source without a port, Guion(true) one that needs a port to be opened
    // first.
    ProtocoloGuion& guion = Guion(false);
    // Times in seconds. 0.5 and 1.0 lie less than 1.5 after 0, so the next notice is at 1.6; 2.0
    // is only 0.4 later, 3.2 is 1.6 later, and the second 3.2 does not move on at all.
    const double horas[] = {0, 0.5, 1.0, 1.6, 2.0, 3.2, 3.2};
    guion.Pon_Lectura([&](VectorP<TDatosGPSActual>& lote, TErrorPr&, int n) {
        // Calls count from 1: call 1 reads horas[0], and call 7 and all later ones read horas[6],
        // so the time then stands still.
        const int i = std::min(n, 7) - 1;
        // The batch arrives with a record already in it, which the script overwrites; further
        // records have to be inserted.
        lote.Ultimo() = Registro(horas[i], false);
        if (n > 7) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    });
    TThreadTiempoReal hilo(0, nullptr);
    ASSERT_TRUE(hilo.Inicia(&poster));
    // Waiting past the seventh call lets the whole script be handled and gives the repeated 3.2 a
    // chance to cause a wrong extra notice.
    ASSERT_TRUE(Llega([&] { return guion.llamadas > 9; }));
    hilo.Parate();
    // Connecting, then the times 0, 1.6 and 3.2.
    EXPECT_EQ(poster.Cuenta(kTiempoReal_Datos), 4);
    EXPECT_EQ(poster.Cuenta(kTiempoReal_Error), 0);
    EXPECT_EQ(log.Cuenta("Thread Connected"), 1);
    EXPECT_EQ(log.Cuenta("Fin bucle ppal MovingMap thread"), 1);
    EXPECT_EQ(log.Cuenta("EndThread3"), 1);
    EXPECT_EQ(guion.desconexiones, 1);
}

TEST_F(TThreadTiempoRealTest, ADisconnectedSourceIsNotifiedEveryCycle)
{
    ProtocoloGuion& guion = Guion(false);
    guion.Pon_Lectura([&](VectorP<TDatosGPSActual>& lote, TErrorPr&, int n) {
        lote.Ultimo() = Registro(0, false);
        if (n <= 5) {
            // A further record whose source has lost its link closes the batch.
            auto* r = new TDatosGPSActual(Registro(0, false));
            // Only the inserted record is marked as disconnected; the one before it keeps its
            // state, so the last record of the batch decides.
            r->Estado = 0;
            lote.Inserta_En(r);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    });
    TThreadTiempoReal hilo(0, nullptr);
    ASSERT_TRUE(hilo.Inicia(&poster));
    ASSERT_TRUE(Llega([&] { return guion.llamadas > 8; }));
    hilo.Parate();
    // One notice for connecting and one for each of the five disconnected batches. The time stays
    // 0 throughout, so the connected records that follow add none.
    EXPECT_EQ(poster.Cuenta(kTiempoReal_Datos), 1 + 5);
}

TEST_F(TThreadTiempoRealTest, TheThirdFailureInARowBeepsAndNotifies)
{
    ProtocoloGuion& guion = Guion(true);
    struct Visto {
        int pitidos, avisos;
    };
    // The script runs on the thread under test while this function owns vistos, so both sides take
    // the lock.
    std::mutex m;
    std::vector<Visto> vistos;  // at the start of each call: what the earlier calls led to
    guion.Pon_Lectura([&](VectorP<TDatosGPSActual>& lote, TErrorPr& error, int n) {
        {
            std::lock_guard<std::mutex> g(m);
            vistos.push_back({pitidos.load(), poster.Cuenta(kTiempoReal_Datos)});
        }
        if (n <= 3) {
            // A first argument of 1 is an error after which the thread tries again; with 0 it ends
            // the source at the first failure, as the next test shows.
            error = TErrorPr(1, "No answer", "");
            return false;
        }
        lote.Ultimo() = Registro(0, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    });
    TThreadTiempoReal hilo(0, nullptr);
    ASSERT_TRUE(hilo.Inicia(&poster));
    ASSERT_TRUE(Llega([&] { return guion.llamadas > 4; }));
    hilo.Parate();
    std::lock_guard<std::mutex> g(m);
    // vistos[k] is taken at the start of call k + 1, so the effect of failure 3 is found in
    // vistos[3] and four entries are needed.
    ASSERT_GE(vistos.size(), 4u);
    // Call 1 follows the connecting notice; failures 1 and 2 add nothing; failure 3 both.
    EXPECT_EQ(vistos[1].pitidos, 0);
    EXPECT_EQ(vistos[1].avisos, 1);
    EXPECT_EQ(vistos[2].pitidos, 0);
    EXPECT_EQ(vistos[2].avisos, 1);
    EXPECT_EQ(vistos[3].pitidos, 1);
    EXPECT_EQ(vistos[3].avisos, 2);
    EXPECT_EQ(poster.Cuenta(kTiempoReal_Error), 0);
}

TEST_F(TThreadTiempoRealTest, AFinalErrorEndsTheSourceAndItsNoticeIsNotHeldBackByAWaitingDataNotice)
{
    ProtocoloGuion& guion = Guion(true);
    guion.Pon_Lectura([](VectorP<TDatosGPSActual>&, TErrorPr& error, int) {
        error = TErrorPr(0, "The receiver refused the request", "");
        return false;
    });
    // No one reads this window's messages until the thread has ended, so the data notice is still
    // waiting in the queue when the error notice is posted.
    const plat::HWND ventana = plat::CreateHeadlessWindow(8, 8);
    TEventoGPShWin cola(ventana);
    TThreadTiempoReal hilo(3, nullptr);
    // Guion has set up port entry 0, and the thread reads the entry of its own source number. The
    // copy must be made before Inicia; using 3 also shows that the error record carries the real
    // source and not a default 0.
    Config->Puertos.Get_Puerto(3) = Config->Puertos.Get_Puerto(0);
    ASSERT_TRUE(hilo.Inicia(&cola));
    ASSERT_TRUE(Llega([&] { return hilo.Terminado(); }));
    EXPECT_EQ(guion.llamadas, 1);
    EXPECT_EQ(guion.desconexiones, 1) << "every way out disconnects";

    std::vector<std::pair<uintptr_t, intptr_t>> vistos;
    plat::MSG m;
    // Takes out only this message, in the order posted, so the comparison below also checks that
    // data came before the error.
    while (plat::PeekMessageW(&m, ventana, WM_POSTIEMPOREAL, WM_POSTIEMPOREAL, plat::PM_REMOVE))
        vistos.emplace_back(m.wParam, m.lParam);
    // The error notice carries the address of the shared error record as its last parameter;
    // Copia_Error is the way to read its contents.
    const intptr_t registro = reinterpret_cast<intptr_t>(TThreadTiempoReal::Direccion_Error());
    EXPECT_EQ(vistos, (std::vector<std::pair<uintptr_t, intptr_t>>{{kTiempoReal_Datos, 0}, {kTiempoReal_Error, registro}}));
    TErrorTiempoReal error;
    TThreadTiempoReal::Copia_Error(error);
    EXPECT_EQ(error.Puerto, 3);
    EXPECT_EQ(error.Flag, 1);
    EXPECT_STREQ(error.Texto.c_str(), "The receiver refused the request");
    plat::DestroyWindow(ventana);
}

TEST_F(TThreadTiempoRealTest, TriesRunOutWithTheLastErrorAndThePortIsClosed)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.Abierto());
    // The pseudo terminal is offered as an extra serial device, and port number 400 selects it, so
    // a real open and close take place without hardware.
    Config->Puertos.Serial_Devices_Extra = pty.Ruta().c_str();
    Config->Puertos.Get_Puerto(0).Puerto = 400;
    ProtocoloGuion& guion = Guion(true);
    guion.Pon_Lectura([](VectorP<TDatosGPSActual>&, TErrorPr& error, int n) {
        DString texto("Time-out ");
        // The call number goes into the text, so the record shows which failure was reported in
        // the end.
        texto.strcatnum(n);
        error = TErrorPr(1, texto.c_str(), "");
        return false;
    });
    TThreadTiempoReal hilo(0, nullptr);
    ASSERT_TRUE(hilo.Inicia(&poster));
    ASSERT_TRUE(Llega([&] { return hilo.Terminado(); }));
    EXPECT_EQ(guion.llamadas, 20);
    // The first two failures are silent and failures 3 to 20 beep: 20 - 2 = 18. Each of these also
    // sends a data notice, on top of the one for connecting.
    EXPECT_EQ(pitidos, 18);
    EXPECT_EQ(poster.Cuenta(kTiempoReal_Datos), 1 + 18);
    EXPECT_EQ(poster.Cuenta(kTiempoReal_Error), 1);
    TErrorTiempoReal error;
    TThreadTiempoReal::Copia_Error(error);
    EXPECT_STREQ(error.Texto.c_str(), "Time-out 20");
    // The port was open while the protocol was disconnected, and is closed afterwards.
    EXPECT_EQ(guion.desconexiones, 1);
    EXPECT_TRUE(guion.abierto_al_desconectar);
    // Stays null if the protocol was never handed a port, so it is checked before being followed.
    ASSERT_NE(guion.puerto_usado.load(), nullptr);
    EXPECT_FALSE(guion.puerto_usado.load()->Abierto());
    TDatosGPSActual ultimo;
    hilo.Registro_Actual(ultimo);
    // Once the thread has given up, its current record reads as disconnected, so a reader does not
    // take old data for live.
    EXPECT_EQ(ultimo.Estado, 0);
}

TEST_F(TThreadTiempoRealTest, APortThatDoesNotOpenIsReported)
{
    Config->Puertos.Get_Puerto(0).Puerto = 477;  // no such device
    ProtocoloGuion& guion = Guion(true);
    TThreadTiempoReal hilo(0, nullptr);
    ASSERT_TRUE(hilo.Inicia(&poster));
    ASSERT_TRUE(Llega([&] { return hilo.Terminado(); }));
    // The port is opened before the protocol is asked to connect, so a failed open never reaches
    // the protocol but still sends the error notice.
    EXPECT_EQ(guion.conexiones, 0);
    EXPECT_EQ(poster.Cuenta(kTiempoReal_Error), 1);
    TErrorTiempoReal error;
    TThreadTiempoReal::Copia_Error(error);
    // The language line of a port that does not open, with the port number plus one.
    EXPECT_STREQ(error.Texto.c_str(), Formatea_Idioma(Texto_Idioma_GPS(kIdiPuertoNoAbre), {478}).c_str());
}

TEST_F(TThreadTiempoRealTest, StoppingWhileThePortOpensEnds)
{
    ProtocoloGuion& guion = Guion(true);
    // Makes the scripted connection block until it sees the stop request.
    guion.conexion = ProtocoloGuion::Conexion::Espera_Parada;
    TThreadTiempoReal hilo(0, nullptr);
    ASSERT_TRUE(hilo.Inicia(&poster));
    // The stop must come while the connection is waiting; sent earlier, it could end the thread
    // before the open began and prove nothing.
    ASSERT_TRUE(Llega([&] { return guion.esperando.load(); }));
    hilo.Parate();
    EXPECT_TRUE(guion.vio_parada);
    EXPECT_TRUE(hilo.Terminado());
    EXPECT_EQ(guion.llamadas, 0);
    EXPECT_EQ(poster.Cuenta(kTiempoReal_Error), 0) << "a cancelled open is no failure of the source";
}

TEST_F(TThreadTiempoRealTest, AStopCutsThePausesOfASourceWithoutPort)
{
    ProtocoloGuion& guion = Guion(false);
    guion.Pon_Lectura([](VectorP<TDatosGPSActual>&, TErrorPr& error, int) {
        error = TErrorPr(1, "Nothing yet", "");
        return false;
    });
    TThreadTiempoReal hilo(0, nullptr);
    ASSERT_TRUE(hilo.Inicia(&poster));
    // One failed call is enough: the thread then pauses before its next try, and the stop falls
    // into that pause.
    ASSERT_TRUE(Llega([&] { return guion.llamadas >= 1; }));
    const auto antes = std::chrono::steady_clock::now();
    hilo.Parate();
    EXPECT_LT(std::chrono::steady_clock::now() - antes, std::chrono::milliseconds(1500));
    EXPECT_EQ(guion.llamadas, 1) << "the pause after the first failure lasts until the stop";
    EXPECT_EQ(poster.Cuenta(kTiempoReal_Error), 0) << "a stop is no failure";
}

TEST_F(TThreadTiempoRealTest, AThreadThatDoesNotAnswerIsReportedOnceAndWaitedFor)
{
    ProtocoloGuion& guion = Guion(false);
    std::atomic<bool> soltar{false};
    guion.Pon_Lectura([&](VectorP<TDatosGPSActual>&, TErrorPr&, int) {
        while (!soltar.load()) std::this_thread::yield();  // a protocol call that hangs
        return false;
    });
    TThreadTiempoReal hilo(0, nullptr);
    ASSERT_TRUE(hilo.Inicia(&poster));
    ASSERT_TRUE(Llega([&] { return guion.llamadas >= 1; }));
    int rondas = 0;
    {
        // Parate polls for the end in steps of 100 ms. The fake counts these steps and frees the
        // hanging call at step 150, after 15 s of requested waiting. The enclosing block limits
        // the fake to this one stop.
        plat::SleepFake dormir([&](int call, uint32_t ms) {
            EXPECT_EQ(ms, 100u);
            rondas = call;
            if (call == 150) soltar = true;
        });
        hilo.Parate();
    }
    // At least 150, not exactly: after the release the thread still needs some time to finish, and
    // Parate keeps polling until it has.
    EXPECT_GE(rondas, 150);
    EXPECT_EQ(log.Cuenta("TThreadTiempoReal no responde!"), 1);
    EXPECT_TRUE(hilo.Terminado());
}

TEST_F(TThreadTiempoRealTest, StatusSoundsFollowTheLinkAndTheFix)
{
    // The link and fix before, the link and fix now, and the sound expected for that change, where
    // 0 means none.
    struct Caso {
        bool conectado_antes, posicion_antes, conectado_ahora, posicion_ahora;
        int sonido;
    };
    const Caso casos[] = {
        {false, false, true, true, SONIDO_GPS_CONECTADO},  // connecting comes first
        {false, false, true, false, SONIDO_GPS_CONECTADO},
        {true, false, true, true, SONIDO_GPS_POSICION},
        {true, true, false, true, SONIDO_GPS_DESCONECTADO},
        {true, true, false, false, SONIDO_GPS_DESCONECTADO},
        {true, true, true, false, SONIDO_GPS_SIN_POSICION},
        {true, true, true, true, 0},
        {false, false, false, false, 0},
    };
    // A change of the link wins over a change of the fix: losing the link gives the disconnected
    // sound whether or not the new record has a position. The fix counts only while the link was
    // and stays up.
    for (const Caso& c : casos) {
        EXPECT_EQ(TThreadTiempoReal::Sonido_Cambio(c.conectado_antes, c.posicion_antes, c.conectado_ahora,
                                                   c.posicion_ahora),
                  c.sonido)
            << c.conectado_antes << c.posicion_antes << c.conectado_ahora << c.posicion_ahora;
    }
}

TEST_F(TThreadTiempoRealTest, StatusSoundsPlayOnlyForTheOwnReceiver)
{
    ASSERT_NE(Thread_Pitidos, nullptr);
    // With a faked clock the time of a status sound can be compared for equality with the time
    // read here.
    plat::ClockFake reloj;
    for (const char* fuente : {"remote", ""}) {
        SCOPED_TRACE(fuente);
        // Each pass moves the clock on by an hour, so a time stored earlier cannot be mistaken for
        // a sound of this pass.
        reloj.SetUnixMilliseconds(reloj.UnixMilliseconds() + 3600 * 1000);
        TTempsUTC ahora;
        ahora.Set_Ahora();
        ProtocoloGuion& guion = Guion(false);
        Config->Puertos.Get_Puerto(0).Nombre_Protocolo = ProtocoloGuion::kNombre;
        guion.Pon_Lectura([&](VectorP<TDatosGPSActual>& lote, TErrorPr&, int) {
            lote.Ultimo() = Registro(0, true);
            lote.Ultimo().Nombre_Movil = fuente;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return true;
        });
        TThreadTiempoReal hilo(0, nullptr);
        ASSERT_TRUE(hilo.Inicia(&poster));
        ASSERT_TRUE(Llega([&] { return guion.llamadas > 2; }));
        hilo.Parate();
        // Only the own receiver may bring the last status sound to the present time; for the other
        // source it has to keep an older value.
        EXPECT_EQ(Thread_Pitidos->Get_Ultimo_Sonido_Estado() == ahora, *fuente == 0);
        // Takes out the script this pass added, so that the next pass finds its own under the same
        // name. It comes after Parate, when the thread no longer calls the script.
        lista->Elimina(lista->Num() - 1);
    }
}

TEST_F(TThreadTiempoRealTest, TheBacklightIsHeldAgainEveryCycleAndTheIdleTimerReset)
{
    Config->Windows.ScreenSaveBatsMode = 1;
    ProtocoloGuion& guion = Guion(false);
    guion.Pon_Lectura([](VectorP<TDatosGPSActual>& lote, TErrorPr&, int) {
        lote.Ultimo() = Registro(0, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    });
    // Read before the start, as the count belongs to the process and may already be above zero;
    // the check at the end looks at the growth.
    const uint64_t reinicios = plat::SystemIdleTimerResetCount();
    TThreadTiempoReal hilo(0, nullptr);
    ASSERT_TRUE(hilo.Inicia(&poster));
    ASSERT_TRUE(Llega([&] { return Energia_Pantalla.requisito_backlight.load() != 0; }));
    // The thread must ask for the backlight again on a later cycle; a request made just once at
    // the start would leave the next wait to fail.
    Energia_Pantalla.Requiere_Backlight(false);  // someone else lets it go
    ASSERT_TRUE(Llega([&] { return Energia_Pantalla.requisito_backlight.load() != 0; }));
    // Changed while the thread runs: it looks at the setting on every cycle and lets the backlight
    // go without a restart.
    Config->Windows.ScreenSaveBatsMode = 0;
    ASSERT_TRUE(Llega([&] { return Energia_Pantalla.requisito_backlight.load() == 0; }));
    hilo.Parate();
    EXPECT_GT(plat::SystemIdleTimerResetCount(), reinicios + 2);
}

TEST_F(TThreadTiempoRealTest, AnEndedThreadStartsAFreshRun)
{
    ProtocoloGuion& guion = Guion(false);
    guion.Pon_Lectura([](VectorP<TDatosGPSActual>& lote, TErrorPr&, int) {
        lote.Ultimo() = Registro(0, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    });
    TThreadTiempoReal hilo(0, nullptr);
    for (int vez = 1; vez <= 2; ++vez) {
        ASSERT_TRUE(hilo.Inicia(&poster));
        // The script's counters run on over both runs. The number of connections is what shows
        // that the second run has begun, since calls of the first may already exceed 4.
        ASSERT_TRUE(Llega([&] { return guion.conexiones == vez && guion.llamadas > 2 * vez; }));
        hilo.Parate();
        EXPECT_EQ(guion.desconexiones, vez);
    }
    EXPECT_EQ(log.Cuenta("MovingMap thread starts"), 2);
}

TEST_F(TThreadTiempoRealTest, AnNMEAReceiverOnAPseudoTerminalGoesOnThroughBadInput)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.Abierto());
    lista->Inserta_En(new TProtocoloNMEA());
    // The default wait for a sentence: the 10,000-byte line below takes ten reads, which must
    // come within it.
    Config->Puertos.Serial_Devices_Extra = pty.Ruta().c_str();
    TConfigPuerto& registro = Config->Puertos.Get_Puerto(0);
    registro.Nombre_Protocolo = "NMEA";
    registro.Puerto = 400;
    registro.Datum = -1;
    TThreadTiempoReal hilo(0, nullptr);
    ASSERT_TRUE(hilo.Inicia(&poster));
    // A sentence with a wrong checksum and one cut short; stray nul bytes and an overlong line
    // follow. None of them may end the thread or keep it from the good sentence sent afterwards.
    std::string basura = "$GPRMC,225446,A,4916.45,N,12311.12,W*00\r\n$GPGGA,1,2\r\n";
    const char nulos[] = "\0\0$GPRMC,\0\r\n";
    // The length is given because the text starts with nul bytes and would otherwise count as
    // empty; the minus 1 drops only the closing nul of the literal.
    basura += std::string(nulos, sizeof nulos - 1) + "$GPGSV," + std::string(10000, '9') + "\r\n";
    ASSERT_TRUE(pty.Escribe(basura));
    ASSERT_TRUE(pty.Escribe("$GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E*68\r\n"));
    TDatosGPSActual r;
    ASSERT_TRUE(Llega([&] {
        hilo.Registro_Actual(r);
        return r.Fix;
    }));
    // 4916.45 is 49 degrees and 16.45 minutes: 49 + 16.45 / 60 = 49.274167.
    EXPECT_NEAR(r.Posicion.latitud, 49.274167, 1e-6);
    EXPECT_EQ(r.Estado, 1);
    EXPECT_STREQ(r.Id_Origen.c_str(), "NMEA");
    // Silence: the reads keep timing out; the stop is seen within a read.
    const auto antes = std::chrono::steady_clock::now();
    hilo.Parate();
    EXPECT_LT(std::chrono::steady_clock::now() - antes, std::chrono::milliseconds(1500));
    EXPECT_EQ(poster.Cuenta(kTiempoReal_Error), 0);
}

// An NMEA receiver silent at the start: while the connection awaits its bytes, the thread's
// current record lent to the port is marked without data and the map is told three times, beside
// the thread's own notice at its start; the first sentence then connects.
TEST_F(TThreadTiempoRealTest, ASilentNMEAReceiverTellsTheMapWhileItIsAwaited)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.Abierto());
    lista->Inserta_En(new TProtocoloNMEA());
    Config->Puertos.Serial_Devices_Extra = pty.Ruta().c_str();
    TConfigPuerto& registro = Config->Puertos.Get_Puerto(0);
    registro.Nombre_Protocolo = "NMEA";
    registro.Puerto = 400;
    registro.Datum = -1;
    TThreadTiempoReal hilo(0, nullptr);
    ASSERT_TRUE(hilo.Inicia(&poster));
    // Six passes of 300 ms make the three notices; later silence makes no more.
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    EXPECT_EQ(poster.Cuenta(kTiempoReal_Datos), 4);
    // Opening the port is not yet a connection: until the first bytes come, the thread does not
    // log itself as connected.
    EXPECT_EQ(log.Cuenta("Thread Connected"), 0);
    ASSERT_TRUE(pty.Escribe("$GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E*68\r\n"));
    TDatosGPSActual r;
    ASSERT_TRUE(Llega([&] {
        hilo.Registro_Actual(r);
        return r.Fix;
    }));
    EXPECT_EQ(r.Estado, 1);
    hilo.Parate();
    // Neither the long silence at the start nor the stop counts as a failure of the source.
    EXPECT_EQ(poster.Cuenta(kTiempoReal_Error), 0);
}

TEST_F(TThreadTiempoRealTest, ANeverStartedThreadStopsAtOnce)
{
    Guion(false);
    TThreadTiempoReal hilo(0, nullptr);
    // A thread that was never started counts as ended, so Parate has nothing to wait for and
    // returns.
    EXPECT_TRUE(hilo.Terminado());
    hilo.Parate();
    // Set_Fabrica hands back the maker it replaces. It is kept and put back at the end, because
    // the setting is shared by all threads of this type and would otherwise reach later tests.
    TThreadTiempoReal::Fabrica anterior = TThreadTiempoReal::Set_Fabrica(nullptr);
    std::unique_ptr<TThreadTiempoReal> propio(TThreadTiempoReal::Crea(1, nullptr));
    ASSERT_NE(propio, nullptr) << "without a maker the engine makes its own";
    EXPECT_EQ(propio->fuente, 1);
    TThreadTiempoReal::Set_Fabrica(anterior);
}

}  // namespace
