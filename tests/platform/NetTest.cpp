/*
 * Runs the TCP calls against a scripted local server, one script per connection, and checks
 * results, last errors and elapsed time. A connection goes through connect, send or receive, and
 * close; connect failures also tell whether resolving or connecting failed. Deadlines and armed
 * faults are global, so the fixture shortens the former and clears the latter around each test.
 * Time limits are kept well below the server's silences, so a call that ends early did so by its
 * own rule and not because the peer left.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "platform/error/LastError.h"
#include "platform/files/FaultSwitchFake.h"
#include "platform/net/Net.h"
#include "support/PlazosTCP.h"
#include "support/ServidorTCP.h"

namespace {

using Reloj = std::chrono::steady_clock;

// Short deadlines for the test, the defaults back after it.
class Net : public ::testing::Test {
protected:
    // An armed fault stays until an operation uses it, so one left by a test that stopped early
    // would fail the next test.
    void TearDown() override { plat::ClearFaults(); }
    PlazosTCP plazos{300, 300, 300};
};

// Uses the steady clock, so a change of the system time during a test cannot spoil the limits.
long Milisegundos(Reloj::time_point desde)
{
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Reloj::now() - desde).count());
}

TEST(NetDefaults, DeadlinesAre20And20And30Seconds)
{
    const plat::TcpDeadlines d;
    EXPECT_EQ(d.connectMs, 20000u);
    EXPECT_EQ(d.sendMs, 20000u);
    EXPECT_EQ(d.receiveMs, 30000u);
}

// A connection sends, receives in order and sees the peer's close as 0.
TEST_F(Net, SendsReceivesAndSeesTheClose)
{
    ServidorTCP servidor({{ServidorTCP::Leer_Hasta("ping"), ServidorTCP::Enviar("pong")}});
    ASSERT_NE(servidor.Puerto(), 0);
    // Starts as a failure so that None below proves that the call wrote it.
    plat::TcpConnectFailure fallo = plat::TcpConnectFailure::Resolve;
    const plat::TcpSocket s = plat::TcpConnect("127.0.0.1", servidor.Puerto(), &fallo);
    ASSERT_NE(s, plat::kNoTcpSocket);
    EXPECT_EQ(fallo, plat::TcpConnectFailure::None);
    EXPECT_TRUE(plat::TcpSend(s, "ping", 4));
    char buf[16];
    std::string llegado;
    // TCP keeps no message borders: "pong" may arrive in several pieces, so they are joined until
    // the result is 0 (closed) or negative (failed).
    long n;
    while ((n = plat::TcpReceive(s, buf, sizeof buf)) > 0) llegado.append(buf, size_t(n));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(llegado, "pong");
    EXPECT_EQ(servidor.Recibido(0), "ping");
    plat::TcpClose(s);
}

// Failures and their last errors: no host, a bad port, a refused connection, each armed fault.
TEST_F(Net, FailuresSetTheLastError)
{
    // A port outside the valid range is reported as a resolve failure, before any connection is
    // tried. The refused case relies on nothing listening on port 1 of this machine.
    struct Caso {
        const char* nombre;
        const char* host;
        int puerto;
        plat::TcpConnectFailure fallo;
        uint32_t error;
    };
    const Caso casos[] = {
        {"an empty host", "", 80, plat::TcpConnectFailure::Resolve, plat::kTcpErrorHostNotFound},
        {"port 0", "127.0.0.1", 0, plat::TcpConnectFailure::Resolve, plat::kTcpErrorHostNotFound},
        {"port 99999", "127.0.0.1", 99999, plat::TcpConnectFailure::Resolve, plat::kTcpErrorHostNotFound},
        {"a closed port", "127.0.0.1", 1, plat::TcpConnectFailure::Connect, uint32_t(ECONNREFUSED)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        plat::TcpConnectFailure fallo = plat::TcpConnectFailure::None;
        // Reset so that the error of the case before cannot pass for this one's.
        plat::SetLastError(0);
        EXPECT_EQ(plat::TcpConnect(c.host, c.puerto, &fallo), plat::kNoTcpSocket);
        EXPECT_EQ(fallo, c.fallo);
        EXPECT_EQ(plat::GetLastError(), c.error);
    }
}

TEST_F(Net, TheFaultSwitchFailsTheNextOperation)
{
    ServidorTCP servidor({{ServidorTCP::Callar(2000)}, {ServidorTCP::Callar(2000)}});
    ASSERT_NE(servidor.Puerto(), 0);
    plat::TcpConnectFailure fallo;
    // This fault ends the attempt at the resolve step, although the address is good and the server
    // is listening.
    plat::ArmFault(plat::Fault::NetResolve, EIO);
    EXPECT_EQ(plat::TcpConnect("127.0.0.1", servidor.Puerto(), &fallo), plat::kNoTcpSocket);
    EXPECT_EQ(fallo, plat::TcpConnectFailure::Resolve);
    plat::ArmFault(plat::Fault::NetConnect, ECONNREFUSED);
    EXPECT_EQ(plat::TcpConnect("127.0.0.1", servidor.Puerto(), &fallo), plat::kNoTcpSocket);
    EXPECT_EQ(fallo, plat::TcpConnectFailure::Connect);
    EXPECT_EQ(plat::GetLastError(), uint32_t(ECONNREFUSED));
    // The same call now succeeds, so each armed fault was used up by one operation.
    const plat::TcpSocket s = plat::TcpConnect("127.0.0.1", servidor.Puerto(), &fallo);
    ASSERT_NE(s, plat::kNoTcpSocket);
    plat::ArmFault(plat::Fault::NetSend, EPIPE);
    EXPECT_FALSE(plat::TcpSend(s, "x", 1));
    EXPECT_EQ(plat::GetLastError(), uint32_t(EPIPE));
    // A failure from the switch leaves the connection intact, and the next send goes through.
    EXPECT_TRUE(plat::TcpSend(s, "x", 1));
    plat::ArmFault(plat::Fault::NetReceive, ECONNRESET);
    char c;
    EXPECT_EQ(plat::TcpReceive(s, &c, 1), -1);
    EXPECT_EQ(plat::GetLastError(), uint32_t(ECONNRESET));
    plat::TcpClose(s);
}

// A silent peer: the receive ends at its deadline with ETIMEDOUT; a peer that reads nothing: a
// large send ends at its deadline.
TEST_F(Net, DeadlinesEndSilentAndNonReadingPeers)
{
    ServidorTCP servidor({{ServidorTCP::Callar(3000)}, {ServidorTCP::No_Leer(3000)}}, true);
    ASSERT_NE(servidor.Puerto(), 0);
    const plat::TcpSocket s = plat::TcpConnect("127.0.0.1", servidor.Puerto(), nullptr);
    ASSERT_NE(s, plat::kNoTcpSocket);
    char c;
    Reloj::time_point t = Reloj::now();
    EXPECT_EQ(plat::TcpReceive(s, &c, 1), -1);
    EXPECT_EQ(plat::GetLastError(), uint32_t(ETIMEDOUT));
    // The deadline is 300 ms; 250 leaves room for coarse timers and still shows that the call
    // waited. The upper limit is below the peer's 3000 ms of silence, so the peer's close cannot
    // be what ended it.
    EXPECT_GE(Milisegundos(t), 250);
    EXPECT_LT(Milisegundos(t), 2000);
    plat::TcpClose(s);

    const plat::TcpSocket t2 = plat::TcpConnect("127.0.0.1", servidor.Puerto(), nullptr);
    ASSERT_NE(t2, plat::kNoTcpSocket);
    // 32 MiB, meant to be more than the socket buffers of both ends take in, so that the send has
    // to block on a peer that does not read.
    const std::string mucho(32 << 20, 'x');
    t = Reloj::now();
    EXPECT_FALSE(plat::TcpSend(t2, mucho.data(), mucho.size()));
    EXPECT_EQ(plat::GetLastError(), uint32_t(ETIMEDOUT));
    EXPECT_LT(Milisegundos(t), 2000);
    plat::TcpClose(t2);
}

// A send to a peer that has gone fails without raising SIGPIPE (the test would die).
TEST_F(Net, ASendToAClosedPeerFailsQuietly)
{
    // One empty script: the connection is accepted and closed straight away.
    ServidorTCP servidor(std::vector<ServidorTCP::Guion>(1));
    ASSERT_NE(servidor.Puerto(), 0);
    const plat::TcpSocket s = plat::TcpConnect("127.0.0.1", servidor.Puerto(), nullptr);
    ASSERT_NE(s, plat::kNoTcpSocket);
    char c;
    // Waits until the close has arrived, so the sends below really go to a peer that has gone.
    EXPECT_EQ(plat::TcpReceive(s, &c, 1), 0);
    const std::string bloque(1 << 16, 'y');
    bool fallo = false;
    // The first sends may still succeed, because the system accepts the data before the peer's
    // reset comes back. The error shows in a later one, hence the repeats.
    for (int i = 0; i < 50 && !fallo; ++i) fallo = !plat::TcpSend(s, bloque.data(), bloque.size());
    EXPECT_TRUE(fallo);
    EXPECT_TRUE(plat::GetLastError() == uint32_t(EPIPE) || plat::GetLastError() == uint32_t(ECONNRESET));
    plat::TcpClose(s);
}

// A shutdown from another thread wakes a receive blocked on a silent peer at once.
TEST_F(Net, AShutdownWakesABlockedReceive)
{
    // The receive deadline is raised to 5 seconds, or the fixture's 300 ms could end the call and
    // pass for the wake-up.
    plat::SetTcpDeadlines({300, 300, 5000});
    ServidorTCP servidor({{ServidorTCP::Callar(5000)}});
    ASSERT_NE(servidor.Puerto(), 0);
    const plat::TcpSocket s = plat::TcpConnect("127.0.0.1", servidor.Puerto(), nullptr);
    ASSERT_NE(s, plat::kNoTcpSocket);
    const Reloj::time_point t = Reloj::now();
    std::thread despertador([s] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        plat::TcpShutdown(s);
    });
    char c;
    // Both an orderly end (0) and an error (-1) are accepted; what counts is that the call
    // returns.
    EXPECT_LE(plat::TcpReceive(s, &c, 1), 0);
    // Joined before the close, so the shutdown cannot reach a socket already closed, whose number
    // might be in use again.
    despertador.join();
    EXPECT_LT(Milisegundos(t), 2000);
    plat::TcpClose(s);
}

}  // namespace
