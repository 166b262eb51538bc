#include "base/TSocketTCP.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "platform/files/FaultSwitchFake.h"
#include "platform/net/Net.h"
#include "platform/threads/SleepFake.h"
#include "support/PlazosTCP.h"
#include "support/ServidorTCP.h"

namespace {

using Reloj = std::chrono::steady_clock;

// Deadlines of a few hundred ms and pauses that do not wait, the defaults back after the test.
class TSocketTCPTest : public ::testing::Test {
protected:
    void TearDown() override { plat::ClearFaults(); }
    // A socket to 127.0.0.1 on the server's port.
    static void Apunta(TSocketTCP& s, const ServidorTCP& servidor)
    {
        s.host = "127.0.0.1";
        s.puerto = servidor.Puerto();
    }
    PlazosTCP plazos{300, 300, 300};
    plat::SleepFake pausas;
};

// Every text of a failure, each from the state that gives it.
TEST_F(TSocketTCPTest, FailureTexts)
{
    ServidorTCP servidor({{ServidorTCP::Callar(2000)}});
    ASSERT_NE(servidor.Puerto(), 0);
    DString buf, error;
    int n = 10, total = 0;
    TSocketTCP cerrado;
    EXPECT_FALSE(cerrado.Envia("x", 1, error));
    EXPECT_STREQ(error.c_str(), "Socket Closed in send!");
    EXPECT_FALSE(cerrado.Recibe(buf, n, error));
    EXPECT_STREQ(error.c_str(), "Socket Closed in recv!");
    EXPECT_FALSE(cerrado.RecibeTodo(buf, total, error));
    EXPECT_STREQ(error.c_str(), "Socket Closed in RecibeTodo!");

    struct Caso {
        const char* nombre;
        const char* host;
        int puerto;
        plat::Fault fallo;
        int errno_fallo;
        const char* texto;
    };
    const Caso casos[] = {
        {"an empty host", "", 80, plat::Fault::Write, 0, "Error: Host not found er=11001"},
        {"a port past 65535", "127.0.0.1", 99999, plat::Fault::Write, 0, "Error: Host not found er=11001"},
        {"a refused connection", "127.0.0.1", 1, plat::Fault::Write, 0, "Error connect: SOCKET_ERROR"},
        {"a connect past its deadline", "127.0.0.1", servidor.Puerto(), plat::Fault::NetConnect, ETIMEDOUT,
         "Error connect: SOCKET_ERROR timeout"},
        {"a host that does not resolve", "127.0.0.1", servidor.Puerto(), plat::Fault::NetResolve, EIO,
         "Error: Host not found er=11001"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.errno_fallo) plat::ArmFault(c.fallo, c.errno_fallo);
        TSocketTCP s;
        s.host = c.host;
        s.puerto = c.puerto;
        EXPECT_FALSE(s.Conecta(error));
        EXPECT_STREQ(error.c_str(), c.texto);
        EXPECT_FALSE(s.Conectado());
    }
}

// The edge cases: a dotted address connects; a second Conecta fails and keeps the first
// connection; Recibe after the peer's close gives 0; RecibeTodo of a peer that closes at once
// fails, of 70,000 bytes takes them all.
TEST_F(TSocketTCPTest, EdgeCases)
{
    const std::string mucho(70000, 'a');
    ServidorTCP servidor({{ServidorTCP::Leer_Hasta("hola"), ServidorTCP::Enviar("ok")}, {}, {ServidorTCP::Enviar(mucho)}});
    ASSERT_NE(servidor.Puerto(), 0);
    DString buf, error, texto;
    int n = 0, total = -1;

    TSocketTCP s;
    Apunta(s, servidor);
    ASSERT_TRUE(s.Conecta(error)) << error.c_str();
    EXPECT_EQ(pausas.Calls(), 1);
    EXPECT_EQ(pausas.TotalMilliseconds(), 100u);
    EXPECT_FALSE(s.Conecta(error));
    EXPECT_STREQ(error.c_str(), "Socket Already oppened!");
    EXPECT_TRUE(s.Conectado());
    EXPECT_TRUE(s.Envia("hola", 4, error));
    n = 100;
    ASSERT_TRUE(s.Recibe(buf, n, error));
    EXPECT_EQ(std::string(buf.c_str(), size_t(n)), "ok");
    n = 100;
    EXPECT_TRUE(s.Recibe(buf, n, error));
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(s.Conectado());  // the peer's close leaves it to the user
    s.Cierra();
    EXPECT_FALSE(s.Conectado());
    EXPECT_EQ(servidor.Recibido(0), "hola");

    ASSERT_TRUE(s.Conecta(error));  // again after Cierra
    EXPECT_FALSE(s.RecibeTodo(texto, total, error));
    EXPECT_STREQ(error.c_str(), "socket error: buf=0");
    EXPECT_EQ(total, 0);
    s.Cierra();

    ASSERT_TRUE(s.Conecta(error));
    const int antes = pausas.Calls();
    texto = "<";
    ASSERT_TRUE(s.RecibeTodo(texto, total, error)) << error.c_str();
    EXPECT_EQ(total, 70000);
    EXPECT_EQ(std::string(texto.c_str()), "<" + mucho);
    EXPECT_GE(pausas.Calls() - antes, 2);  // a pause after every piece of at most 65,535
}

// Silent peers and peers that stop reading end at the deadline with " timeout"; a failed send
// closes the connection; RecibeTodo stops past 1 MiB.
TEST_F(TSocketTCPTest, DeadlinesAndLimits)
{
    const std::string grande(TSocketTCP::kMaxRecibeTodo + 1, 'b');
    ServidorTCP servidor({{ServidorTCP::Callar(3000)}, {ServidorTCP::No_Leer(3000)}, {ServidorTCP::Enviar(grande)}},
                         true);
    ASSERT_NE(servidor.Puerto(), 0);
    DString buf, error, texto;
    int n = 10, total = 0;
    TSocketTCP s;
    Apunta(s, servidor);
    ASSERT_TRUE(s.Conecta(error));
    EXPECT_FALSE(s.Recibe(buf, n, error));
    EXPECT_STREQ(error.c_str(), "Error recv: SOCKET_ERROR timeout");
    EXPECT_TRUE(s.Conectado());
    EXPECT_FALSE(s.RecibeTodo(texto, total, error));
    EXPECT_STREQ(error.c_str(), "Error recv: SOCKET_ERROR timeout");
    s.Cierra();

    ASSERT_TRUE(s.Conecta(error));
    const std::string mucho(32 << 20, 'x');
    EXPECT_FALSE(s.Envia(mucho.data(), int(mucho.size()), error));
    EXPECT_STREQ(error.c_str(), "Error send: SOCKET_ERROR timeout");
    EXPECT_FALSE(s.Conectado());

    ASSERT_TRUE(s.Conecta(error));
    EXPECT_FALSE(s.RecibeTodo(texto, total, error));
    EXPECT_STREQ(error.c_str(), "Error recv: SOCKET_ERROR too large");
    s.Cierra();

    ASSERT_TRUE(s.Conecta(error));
    plat::ArmFault(plat::Fault::NetSend, EPIPE);
    EXPECT_FALSE(s.Envia("x", 1, error));
    EXPECT_STREQ(error.c_str(), "Error send: SOCKET_ERROR");
    EXPECT_FALSE(s.Conectado());
}

// A long send goes out whole (the send loops); a reply that trickles in is collected whole.
TEST_F(TSocketTCPTest, LongSendsAndTricklingReplies)
{
    const std::string largo(3 << 20, 'z');
    ServidorTCP servidor({{ServidorTCP::Leer_Hasta("FIN", 5000)},
                          {ServidorTCP::Enviar("uno ", 50), ServidorTCP::Enviar("dos ", 50), ServidorTCP::Enviar("tres", 50)}});
    ASSERT_NE(servidor.Puerto(), 0);
    plat::SetTcpDeadlines({300, 5000, 300});
    DString error, texto;
    int total = 0;
    TSocketTCP s;
    Apunta(s, servidor);
    ASSERT_TRUE(s.Conecta(error));
    ASSERT_TRUE(s.Envia(largo.data(), int(largo.size()), error)) << error.c_str();
    ASSERT_TRUE(s.Envia("FIN", 3, error));
    s.Cierra();
    for (int i = 0; i < 200 && servidor.Recibido(0).size() < largo.size() + 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(servidor.Recibido(0), largo + "FIN");

    ASSERT_TRUE(s.Conecta(error));
    ASSERT_TRUE(s.RecibeTodo(texto, total, error)) << error.c_str();
    EXPECT_STREQ(texto.c_str(), "uno dos tres");
    EXPECT_EQ(total, 12);
}

// Threads: Interrumpe from another thread ends an Envia blocked on a peer that reads nothing, and
// a Recibe blocked on a silent one, at once.
TEST(TSocketTCPHilos, InterrumpeWakesASendAndAReceive)
{
    const PlazosTCP plazos(1000, 10000, 10000);
    ServidorTCP servidor({{ServidorTCP::No_Leer(10000)}, {ServidorTCP::Callar(10000)}}, true);
    ASSERT_NE(servidor.Puerto(), 0);
    const std::string mucho(32 << 20, 'x');
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        SCOPED_TRACE(vuelta == 0 ? "a send" : "a receive");
        TSocketTCP s;
        s.host = "127.0.0.1";
        s.puerto = servidor.Puerto();
        DString error, buf;
        ASSERT_TRUE(s.Conecta(error));
        const Reloj::time_point t = Reloj::now();
        std::thread otro([&s] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            s.Interrumpe();
        });
        int n = 10;
        if (vuelta == 0) {
            EXPECT_FALSE(s.Envia(mucho.data(), int(mucho.size()), error));
            EXPECT_STREQ(error.c_str(), "Error send: SOCKET_ERROR");
        } else {
            EXPECT_TRUE(s.Recibe(buf, n, error));
            EXPECT_EQ(n, 0);
        }
        otro.join();
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Reloj::now() - t).count(), 3000);
    }
}

}  // namespace
