#include "base/ClienteHTTP.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "base/TConexionDatos.h"
#include "base/TMonitorProc.h"
#include "base/TStringNomFitx.h"
#include "platform/files/Mounts.h"
#include "platform/http/HttpFake.h"
#include "platform/library/Library.h"
#include "platform/library/LibrarySwitchFake.h"
#include "platform/log/PlatformLog.h"
#include "platform/net/Net.h"
#include "platform/threads/SleepFake.h"
#include "support/PlazosTCP.h"
#include "support/ServidorHTTP.h"
#include "support/ServidorTCP.h"

namespace {

using Reloj = std::chrono::steady_clock;

constexpr const char* kAgenteSocket = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 1.1.4322)";

// The letters a..z over and over, as the fixture's chunked route sends them.
std::string Letras(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i) s += char('a' + i % 26);
    return s;
}

// An answer of status 200 with a Content-Length.
std::string Respuesta(const std::string& cuerpo, const std::string& mas = "")
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(cuerpo.size()) + "\r\n" + mas + "\r\n" + cuerpo;
}

// A folder of the test's own, deadlines of a few hundred ms and pauses that do not wait.
class ClienteHTTPTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char plantilla[] = "/tmp/orvex-cliente-XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        carpeta = plantilla;
    }
    void TearDown() override { std::filesystem::remove_all(carpeta); }
    // The engine name of a file of the folder.
    TStringNomFitx Local(const std::string& nombre) const
    {
        return TStringNomFitx(DString(plat::HostToEnginePath(carpeta + "/" + nombre).c_str()).c_str());
    }
    bool Existe(const std::string& nombre) const { return std::filesystem::exists(carpeta + "/" + nombre); }
    std::string Lee(const std::string& nombre) const
    {
        std::ifstream f(carpeta + "/" + nombre, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // "http://127.0.0.1:port" + path.
    static std::string Url(const ServidorTCP& s, const std::string& path)
    {
        return "http://127.0.0.1:" + std::to_string(s.Puerto()) + path;
    }

    std::string carpeta;
    PlazosTCP plazos{500, 500, 500};
    plat::SleepFake pausas;
};

TEST_F(ClienteHTTPTest, Defaults)
{
    int ventana = 0;
    TClienteHTTP c(reinterpret_cast<plat::HWND>(&ventana));
    EXPECT_FALSE(c.modo_socket);
    EXPECT_STREQ(c.agente.c_str(), "Velantis");
    EXPECT_EQ(c.ventana, reinterpret_cast<plat::HWND>(&ventana));
    EXPECT_EQ(c.limite_bytes, uint64_t(64) << 20);
}

// The socket path's request, byte for byte, for an address with and without "http://" and for a
// host alone; the Host line keeps the port, and the client's agent name is not used.
TEST_F(ClienteHTTPTest, SocketRequestByteForByte)
{
    const ServidorTCP::Guion guion = {ServidorTCP::Leer_Hasta("\r\n\r\n"), ServidorTCP::Enviar(Respuesta("hola"))};
    ServidorTCP servidor({guion, guion, guion});
    ASSERT_NE(servidor.Puerto(), 0);
    const std::string host = "127.0.0.1:" + std::to_string(servidor.Puerto());
    const std::pair<std::string, std::string> casos[] = {
        {"http://" + host + "/a/b.php?x=1&y=%20", "/a/b.php?x=1&y=%20"},
        {host + "/camino", "/camino"},
        {host, "/"},
    };
    TClienteHTTP c(nullptr);
    c.agente = "Otro";
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(casos[i].first);
        DString cuerpo, error;
        ASSERT_TRUE(c.Get_Socket(casos[i].first.c_str(), &cuerpo, nullptr, error)) << error.c_str();
        EXPECT_STREQ(cuerpo.c_str(), "hola");
        EXPECT_EQ(servidor.Recibido(int(i)), "GET " + casos[i].second + " HTTP/1.1\r\nUser-Agent: " + kAgenteSocket +
                                                  "\r\nHost: " + host + "\r\nConnection: Keep-Alive\r\n\r\n");
    }
}

// What the socket path makes of each answer: the length announced (the connection kept open
// after it), no length (read up to the close), chunks, error statuses, short bodies, bad
// lengths and chunks, headers without end, bodies past the byte limit, a silent server.
TEST_F(ClienteHTTPTest, SocketAnswers)
{
    const std::string mil = Letras(1234);
    struct Caso {
        const char* nombre;
        std::string respuesta;
        int callar_ms;  // silence after the answer before the server closes
        bool ok;
        std::string resultado;  // the body, or the error text
    };
    const Caso casos[] = {
        {"Content-Length 1234, kept alive", Respuesta(mil), 3000, true, mil},
        {"no Content-Length", "HTTP/1.0 200 OK\r\n\r\n" + mil, 0, true, mil},
        {"chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n3\r\nefg\r\n0\r\n\r\n", 3000,
         true, "abcdefg"},
        {"204 without body", "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n", 3000, true, ""},
        {"404", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", 0, false,
         "Error reading HTTP : status 404"},
        {"302", "HTTP/1.1 302 Found\r\nLocation: /x\r\nContent-Length: 0\r\n\r\n", 0, false,
         "Error reading HTTP : status 302"},
        {"a short body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabcd", 0, false,
         "Error reading HTTP : incomplete body"},
        {"chunks cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nab", 0, false,
         "Error reading HTTP : incomplete body"},
        {"Content-Length -1", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\nabc", 0, false,
         "Error reading HTTP : bad Content-Length"},
        {"Content-Length 2^64", "HTTP/1.1 200 OK\r\nContent-Length: 18446744073709551616\r\n\r\nabc", 0, false,
         "Error reading HTTP : bad Content-Length"},
        {"Content-Length abc", "HTTP/1.1 200 OK\r\nContent-Length: abc\r\n\r\nabc", 0, false,
         "Error reading HTTP : bad Content-Length"},
        {"chunk size zz", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n", 0, false,
         "Error reading HTTP : bad chunk"},
        {"no end of the header", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n", 0, false, "Error receiving http header"},
        {"endless headers", "HTTP/1.1 200 OK\r\n" + std::string(20000, 'h'), 3000, false,
         "Error receiving http header"},
        {"no status line", "HELLO\r\n\r\nbody", 0, false, "Error receiving http header"},
        {"a body past the limit", Respuesta(std::string(5000, 'x')), 0, false, "Error reading HTTP 12031"},
        {"an unannounced body past the limit", "HTTP/1.0 200 OK\r\n\r\n" + std::string(5000, 'x'), 0, false,
         "Error reading HTTP 12031"},
        {"a silent server", "", 3000, false, "Error recv: SOCKET_ERROR timeout"},
    };
    std::vector<ServidorTCP::Guion> guiones;
    for (const Caso& c : casos)
        guiones.push_back({ServidorTCP::Leer_Hasta("\r\n\r\n"), ServidorTCP::Enviar(c.respuesta),
                           ServidorTCP::Callar(c.callar_ms)});
    ServidorTCP servidor(guiones);
    ASSERT_NE(servidor.Puerto(), 0);
    TClienteHTTP c(nullptr);
    c.limite_bytes = 2000;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        DString cuerpo("old"), error;
        const Reloj::time_point t = Reloj::now();
        EXPECT_EQ(c.Get_Socket(Url(servidor, "/x").c_str(), &cuerpo, nullptr, error), caso.ok);
        EXPECT_STREQ(caso.ok ? cuerpo.c_str() : error.c_str(), caso.resultado.c_str());
        if (!caso.ok) {
            EXPECT_STREQ(cuerpo.c_str(), "");
        }
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Reloj::now() - t).count(), 2000);
    }
}

// File mode: the body goes to a file created anew; a failure after it was created deletes it.
TEST_F(ClienteHTTPTest, SocketFileMode)
{
    ServidorTCP servidor({{ServidorTCP::Leer_Hasta("\r\n\r\n"), ServidorTCP::Enviar(Respuesta("contenido"))},
                          {ServidorTCP::Leer_Hasta("\r\n\r\n"),
                           ServidorTCP::Enviar("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npartial")},
                          {ServidorTCP::Leer_Hasta("\r\n\r\n"), ServidorTCP::Enviar(Respuesta("x"))}});
    ASSERT_NE(servidor.Puerto(), 0);
    TClienteHTTP c(nullptr);
    DString error;
    std::ofstream(carpeta + "/f.bin") << "an older and longer content";
    const TStringNomFitx f = Local("f.bin"), g = Local("g.bin"), h = Local("nowhere/h.bin");
    ASSERT_TRUE(c.Get_Socket(Url(servidor, "/f").c_str(), nullptr, &f, error)) << error.c_str();
    EXPECT_EQ(Lee("f.bin"), "contenido");
    EXPECT_FALSE(c.Get_Socket(Url(servidor, "/f").c_str(), nullptr, &g, error));
    EXPECT_STREQ(error.c_str(), "Error reading HTTP : incomplete body");
    EXPECT_FALSE(Existe("g.bin"));
    EXPECT_FALSE(c.Get_Socket(Url(servidor, "/f").c_str(), nullptr, &h, error));
    EXPECT_STREQ(error.c_str(), "Error creating file to download");
}

// Addresses the socket path refuses before connecting, and a long one it sends.
TEST_F(ClienteHTTPTest, SocketAddresses)
{
    const std::string largo(100000, 'p');
    ServidorTCP servidor({{ServidorTCP::Leer_Hasta("\r\n\r\n"), ServidorTCP::Enviar(Respuesta("ok"))}});
    ASSERT_NE(servidor.Puerto(), 0);
    const std::pair<std::string, const char*> casos[] = {
        {"https://127.0.0.1/x", "Error opening URL: https is not served by the socket connection"},
        {"http://127.0.0.1:99999/x", "Error opening URL: bad port in 127.0.0.1:99999"},
        {"http://127.0.0.1:0/x", "Error opening URL: bad port in 127.0.0.1:0"},
        {"http://127.0.0.1:8a/x", "Error opening URL: bad port in 127.0.0.1:8a"},
        {"http://127.0.0.1/x\r\nX-Injected: 1", "Error opening URL: a blank or control character in the address"},
        {"http://127.0.0.1/a b", "Error opening URL: a blank or control character in the address"},
        {"http:///x", "Error: Host not found er=11001"},
        {"http://127.0.0.1:1/x", "Error connect: SOCKET_ERROR"},
    };
    TClienteHTTP c(nullptr);
    for (const auto& [url, texto] : casos) {
        DString cuerpo, error;
        EXPECT_FALSE(c.Get_Socket(url.c_str(), &cuerpo, nullptr, error)) << url;
        EXPECT_STREQ(error.c_str(), texto) << url;
    }
    EXPECT_EQ(servidor.Conexiones(), 0);
    DString cuerpo, error;
    ASSERT_TRUE(c.Get_Socket(Url(servidor, "/" + largo).c_str(), &cuerpo, nullptr, error)) << error.c_str();
    EXPECT_EQ(servidor.Recibido(0).compare(0, 5 + largo.size(), "GET /" + largo), 0);
}

// An Internet path that cannot connect falls back to the socket path: true with an empty error,
// and from then on every request of that client goes by the socket path. An https address never
// does.
TEST_F(ClienteHTTPTest, FallbackToTheSocketPath)
{
    const ServidorTCP::Guion guion = {ServidorTCP::Leer_Hasta("\r\n\r\n"), ServidorTCP::Enviar(Respuesta("por socket"))};
    ServidorTCP servidor({guion, guion, guion});
    ASSERT_NE(servidor.Puerto(), 0);
    plat::HttpFake red;
    const std::string url = Url(servidor, "/datos");
    red.Fail(url, plat::kHttpErrorCannotConnect);
    red.Fail("https://127.0.0.1/seguro", plat::kHttpErrorCannotConnect);
    red.Serve("https://127.0.0.1/seguro2", "secure");
    TClienteHTTP c(nullptr);
    DString cuerpo, error("stale");
    ASSERT_TRUE(c.Get(url.c_str(), cuerpo, error, nullptr));
    EXPECT_STREQ(cuerpo.c_str(), "por socket");
    EXPECT_STREQ(error.c_str(), "");
    EXPECT_TRUE(c.modo_socket);
    EXPECT_EQ(red.Requests(), 1);
    // File mode by the socket path now: the file is written anew.
    std::ofstream(carpeta + "/d.bin") << "much longer old content";
    ASSERT_TRUE(c.Get_Fichero(url.c_str(), Local("d.bin"), error, nullptr, nullptr, nullptr)) << error.c_str();
    EXPECT_EQ(Lee("d.bin"), "por socket");
    EXPECT_EQ(red.Requests(), 1);
    // https stays on the Internet path, in socket mode too, and never falls back.
    EXPECT_FALSE(c.Get("https://127.0.0.1/seguro", cuerpo, error, nullptr));
    EXPECT_STREQ(error.c_str(), "Error opening URL 12029");
    ASSERT_TRUE(c.Get("https://127.0.0.1/seguro2", cuerpo, error, nullptr)) << error.c_str();
    EXPECT_STREQ(cuerpo.c_str(), "secure");
    EXPECT_EQ(red.Requests(), 3);
    // A fallback in file mode writes the file the request opened anew.
    TClienteHTTP otro(nullptr);
    std::ofstream(carpeta + "/e.bin") << "much longer old content";
    ASSERT_TRUE(otro.Get_Fichero(url.c_str(), Local("e.bin"), error, nullptr, nullptr, nullptr)) << error.c_str();
    EXPECT_EQ(Lee("e.bin"), "por socket");
    EXPECT_EQ(servidor.Conexiones(), 3);
}

// A fallback that fails too: the Internet path's text with the advice, the file of the request
// deleted; the time-out and name texts.
TEST_F(ClienteHTTPTest, OpeningFailures)
{
    plat::HttpFake red;
    red.Fail("http://127.0.0.1:1/x", plat::kHttpErrorCannotConnect);
    red.Fail("http://127.0.0.1/lento", plat::kHttpErrorTimeout);
    red.Fail("http://nombre.invalid/x", plat::kHttpErrorNameNotResolved);
    TClienteHTTP c(nullptr);
    DString error;
    ASSERT_FALSE(c.Get_Fichero("http://127.0.0.1:1/x", Local("x.bin"), error, nullptr, nullptr, nullptr));
    EXPECT_STREQ(error.c_str(), "Error opening URL 12029 Verify your PC Internet connection.");
    EXPECT_FALSE(Existe("x.bin"));
    EXPECT_FALSE(c.modo_socket);
    DString cuerpo;
    EXPECT_FALSE(c.Get("http://127.0.0.1/lento", cuerpo, error, nullptr));
    EXPECT_EQ(std::string(error.c_str()).rfind("Error opening URL 12002 TimeOUT Error  tout=", 0), 0u) << error.c_str();
    EXPECT_FALSE(c.Get("http://nombre.invalid/x", cuerpo, error, nullptr));
    EXPECT_STREQ(error.c_str(), "Error opening URL 12007 The server name could not be resolved");
    EXPECT_FALSE(c.Get_Fichero("http://127.0.0.1/x", Local("nowhere/y.bin"), error, nullptr, nullptr, nullptr));
    EXPECT_EQ(std::string(error.c_str()).rfind("Error opening the local file for HTTP download:  \"", 0), 0u);
}

// The Internet path against the loopback web server: a length of 1234 on both paths, chunks on
// both, the header outputs, error statuses, the byte limit, progress.
class ClienteHTTPWeb : public ClienteHTTPTest {
protected:
    void SetUp() override
    {
        ClienteHTTPTest::SetUp();
        std::ofstream(carpeta + "/mil.txt", std::ios::binary) << Letras(1234);
        servidor = std::make_unique<ServidorHTTP>(carpeta);
        ASSERT_NE(servidor->Puerto(), 0);
    }
    void TearDown() override
    {
        servidor.reset();
        ClienteHTTPTest::TearDown();
    }
    std::unique_ptr<ServidorHTTP> servidor;
};

TEST_F(ClienteHTTPWeb, BothPathsReadLengthsAndChunks)
{
    for (const bool socket : {false, true}) {
        SCOPED_TRACE(socket ? "socket path" : "Internet path");
        TClienteHTTP c(nullptr);
        c.modo_socket = socket;
        DString cuerpo, error;
        ASSERT_TRUE(c.Get(servidor->Url("/mil.txt").c_str(), cuerpo, error, nullptr)) << error.c_str();
        EXPECT_EQ(std::string(cuerpo.c_str()), Letras(1234));
        ASSERT_TRUE(c.Get(servidor->Url("/chunked?size=100000&piece=777").c_str(), cuerpo, error, nullptr))
            << error.c_str();
        EXPECT_EQ(std::string(cuerpo.c_str()), Letras(100000));
        ASSERT_TRUE(c.Get_Fichero(servidor->Url("/chunked?size=5000").c_str(), Local("c.bin"), error, nullptr, nullptr,
                                  nullptr));
        EXPECT_EQ(Lee("c.bin"), Letras(5000));
    }
}

TEST_F(ClienteHTTPWeb, HeaderOutputs)
{
    const std::tuple<std::string, const char*, const char*> casos[] = {
        {"/disposition?name=mapa.png&type=image/png", "mapa.png", "image/png"},
        {"/disposition?name=../../x&type=text/plain", "x", "text/plain"},
        {"/disposition?name=..&type=a/b", "", "a/b"},
        {"/mil.txt", "", "text/plain"},
    };
    TClienteHTTP c(nullptr);
    for (const auto& [ruta, nombre, tipo] : casos) {
        SCOPED_TRACE(ruta);
        DString error, sugerido("old"), contenido("old");
        ASSERT_TRUE(c.Get_Fichero(servidor->Url(ruta).c_str(), Local("h.bin"), error, nullptr, &sugerido, &contenido))
            << error.c_str();
        EXPECT_STREQ(sugerido.c_str(), nombre);
        EXPECT_STREQ(contenido.c_str(), tipo);
    }
}

// Error statuses fail on the Internet path (a log-in asked for among them, which nothing
// answers), the file deleted; the byte limit holds; progress shows in the monitor.
TEST_F(ClienteHTTPWeb, StatusesLimitsAndProgress)
{
    TClienteHTTP c(nullptr);
    for (const int estado : {401, 404, 407, 500}) {
        DString error;
        EXPECT_FALSE(c.Get_Fichero(servidor->Url("/status?code=" + std::to_string(estado) + "&body=page").c_str(),
                                   Local("s.bin"), error, nullptr, nullptr, nullptr));
        EXPECT_EQ(std::string(error.c_str()), "Error reading HTTP : status " + std::to_string(estado));
        EXPECT_FALSE(Existe("s.bin"));
    }
    DString cuerpo, error;
    EXPECT_FALSE(c.Get(servidor->Url("/status?code=200").c_str(), cuerpo, error, nullptr));
    EXPECT_STREQ(error.c_str(), "Error reading HTTP : no response");
    c.limite_bytes = 1000;
    EXPECT_FALSE(c.Get(servidor->Url("/mil.txt").c_str(), cuerpo, error, nullptr));
    EXPECT_STREQ(error.c_str(), "Error reading HTTP 12031");
    c.limite_bytes = TClienteHTTP::kLimiteBytes;
    TMonitorProc monitor;
    ASSERT_TRUE(c.Get(servidor->Url("/mil.txt").c_str(), cuerpo, error, &monitor));
    EXPECT_STREQ(monitor.Texto_Proceso().c_str(), "1 Kb / 1 Kb transferred");
    EXPECT_EQ(monitor.Get_NumPasos(), 1234);
}

// The live-tracking services' scripts answer from the table the test writes, in order and the
// last one again, at any folder depth; each request's target goes to the log.
TEST_F(ClienteHTTPWeb, ScriptsAnswerFromTheTestsTable)
{
    std::ofstream(carpeta + "/respuestas.json")
        << R"({"login.php": ["sid=abcd", {"status": 503, "body": "busy"}], "importtxt.php": ["OK"]})";
    TClienteHTTP c(nullptr);
    DString cuerpo, error;
    ASSERT_TRUE(c.Get(servidor->Url("/login.php?login=a%26b").c_str(), cuerpo, error, nullptr)) << error.c_str();
    EXPECT_STREQ(cuerpo.c_str(), "sid=abcd");
    EXPECT_FALSE(c.Get(servidor->Url("/srv/login.php?login=b").c_str(), cuerpo, error, nullptr));
    EXPECT_STREQ(error.c_str(), "Error reading HTTP : status 503");
    EXPECT_FALSE(c.Get(servidor->Url("/login.php").c_str(), cuerpo, error, nullptr));
    EXPECT_STREQ(error.c_str(), "Error reading HTTP : status 503");
    ASSERT_TRUE(c.Get(servidor->Url("/importtxt.php?d=1").c_str(), cuerpo, error, nullptr)) << error.c_str();
    EXPECT_STREQ(cuerpo.c_str(), "OK");
    EXPECT_FALSE(c.Get(servidor->Url("/gete.php?sid=abcd").c_str(), cuerpo, error, nullptr));
    EXPECT_STREQ(error.c_str(), "Error reading HTTP : status 404");
    EXPECT_EQ(Lee("peticiones.log"),
              "/login.php?login=a%26b\n/srv/login.php?login=b\n/login.php\n/importtxt.php?d=1\n/gete.php?sid=abcd\n");
}

// A monitor that shows its cancel callback's argument, the client's Internet handle.
class MonitorVisible : public TMonitorProc {
public:
    void* Contexto()
    {
        TLock lock(CS_Monitores, true);
        return contexto_cancel;
    }
};

// From another thread: the monitor's stop ends a stalled transfer with "Operation Canceled"; the
// callback alone closes the handle under it; the next request opens a new handle; the callback
// is removed when the request ends.
TEST_F(ClienteHTTPWeb, CancelFromAnotherThread)
{
    TClienteHTTP c(nullptr);
    for (const bool solo_callback : {false, true}) {
        SCOPED_TRACE(solo_callback ? "the callback alone" : "the monitor's stop");
        MonitorVisible monitor;
        std::thread otro([&] {
            for (int i = 0; i < 400 && monitor.Get_Paso() < 10; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (solo_callback) TClienteHTTP::Cierra_Sesion_Internet(monitor.Contexto());
            else monitor.Cancelar();
        });
        DString error;
        const Reloj::time_point t = Reloj::now();
        EXPECT_FALSE(c.Get_Fichero(servidor->Url("/drip").c_str(), Local("d.bin"), error, &monitor, nullptr, nullptr));
        otro.join();
        EXPECT_STREQ(error.c_str(), solo_callback ? "Error reading HTTP 12017" : "Operation Canceled");
        EXPECT_FALSE(Existe("d.bin"));
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Reloj::now() - t).count(), 5000);
        EXPECT_EQ(monitor.Contexto(), nullptr);
    }
    DString cuerpo, error;
    ASSERT_TRUE(c.Get(servidor->Url("/mil.txt").c_str(), cuerpo, error, nullptr)) << error.c_str();
}

// https by the fixture's own certificate: refused against the system's store, read with the
// certificate trusted; in socket mode too, by the Internet path.
TEST_F(ClienteHTTPTest, HttpsWithTheFixturesCertificate)
{
    ServidorHTTP servidor(carpeta, ServidorHTTP::TLSPropio{});
    if (servidor.Puerto() == 0) GTEST_SKIP() << "openssl is not installed: the fixture made no certificate";
    std::ofstream(carpeta + "/s.txt") << "seguro";
    TClienteHTTP c(nullptr);
    DString cuerpo, error;
    EXPECT_FALSE(c.Get(servidor.Url("/s.txt").c_str(), cuerpo, error, nullptr));
    EXPECT_STREQ(error.c_str(), "Error opening URL 12045");
    plat::SetHttpsTrustFile(servidor.Certificado().c_str());
    c.modo_socket = true;
    const bool ok = c.Get(servidor.Url("/s.txt").c_str(), cuerpo, error, nullptr);
    plat::SetHttpsTrustFile(nullptr);
    ASSERT_TRUE(ok) << error.c_str();
    EXPECT_STREQ(cuerpo.c_str(), "seguro");
}

// What the Internet path sends and makes of broken answers, against the scripted server: the
// agent name; endless headers; a short body, whose file is deleted.
TEST_F(ClienteHTTPTest, InternetPathAgentAndBrokenAnswers)
{
    const auto Guion = [](const std::string& respuesta) {
        return ServidorTCP::Guion{ServidorTCP::Leer_Hasta("\r\n\r\n"), ServidorTCP::Enviar(respuesta)};
    };
    ServidorTCP servidor({Guion(Respuesta("ok")), Guion(Respuesta("ok")),
                          Guion("HTTP/1.1 200 OK\r\n" + std::string(20000, 'h') + ": x\r\n\r\n"),
                          Guion("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabcd")});
    ASSERT_NE(servidor.Puerto(), 0);
    TClienteHTTP c(nullptr);
    DString cuerpo, error;
    ASSERT_TRUE(c.Get(Url(servidor, "/a").c_str(), cuerpo, error, nullptr)) << error.c_str();
    EXPECT_NE(servidor.Recibido(0).find("\r\nUser-Agent: Velantis\r\n"), std::string::npos) << servidor.Recibido(0);
    c.agente = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 1.1.4322)";
    ASSERT_TRUE(c.Get(Url(servidor, "/a").c_str(), cuerpo, error, nullptr)) << error.c_str();
    EXPECT_NE(servidor.Recibido(1).find(std::string("\r\nUser-Agent: ") + kAgenteSocket + "\r\n"), std::string::npos);
    EXPECT_FALSE(c.Get(Url(servidor, "/a").c_str(), cuerpo, error, nullptr));
    EXPECT_STREQ(error.c_str(), "Error reading HTTP 12031");
    EXPECT_FALSE(c.Get_Fichero(Url(servidor, "/a").c_str(), Local("p.bin"), error, nullptr, nullptr, nullptr));
    EXPECT_STREQ(error.c_str(), "Error reading HTTP : incomplete body");
    EXPECT_FALSE(Existe("p.bin"));
}

// The data connection: without the connection manager binding fails once and every client goes
// on without a connection; with the test's manager two clients share one connection, released
// when the second is destroyed.
class ConexionDatos : public ::testing::Test {
protected:
    void SetUp() override
    {
        anterior = Conexion_Datos;
        Conexion_Datos = &prueba_conexion;
    }
    void TearDown() override
    {
        Conexion_Datos = anterior;
        plat::SetLibraryFolder("");
    }
    TConexionDatos* anterior = nullptr;
    TConexionDatos prueba_conexion;
};

// The platform's lines that name the connection manager's library.
int Lineas_Cellcore = 0;
void Cuenta_Linea(const char* linea)
{
    if (std::strstr(linea, "cellcore")) ++Lineas_Cellcore;
}

TEST_F(ConexionDatos, WithoutTheManagerBindingFailsOnce)
{
    plat::SetLibraryFolder("/nonexistent-orvex-folder");
    Lineas_Cellcore = 0;
    const plat::LogSink sumidero = plat::InstallLogSink(Cuenta_Linea);
    plat::HttpFake red;
    red.Serve("http://127.0.0.1/a", "uno");
    {
        TClienteHTTP a(nullptr), b(nullptr);
        DString cuerpo, error;
        ASSERT_TRUE(a.Get("http://127.0.0.1/a", cuerpo, error, nullptr)) << error.c_str();
        ASSERT_TRUE(b.Get("http://127.0.0.1/a", cuerpo, error, nullptr)) << error.c_str();
        EXPECT_EQ(prueba_conexion.Usuarios(), 0);
        EXPECT_FALSE(prueba_conexion.Conectada());
    }
    EXPECT_FALSE(prueba_conexion.Enlaza());
    plat::InstallLogSink(sumidero);
    EXPECT_EQ(Lineas_Cellcore, 1);  // one load tried, one line for the missing module
}

TEST_F(ConexionDatos, TwoClientsShareOneConnection)
{
    plat::SetLibraryFolder(ORVEX_TEST_MODULES_DIR);
    plat::HttpFake red;
    red.Serve("http://127.0.0.1/a", "uno");
    plat::LibraryHandle modulo = plat::LoadLibrary(u"cellcore.dll");
    ASSERT_NE(modulo, nullptr);
    using FCuentas = void (*)(int*, int*, int*, uint8_t*);
    const FCuentas cuentas = plat::GetProcAddressAs<FCuentas>(modulo, "Prueba_Cuentas");
    ASSERT_NE(cuentas, nullptr);
    int e0, l0, c0, e, l, c;
    uint8_t registro[64];
    cuentas(&e0, &l0, &c0, registro);
    {
        auto a = std::make_unique<TClienteHTTP>(nullptr);
        TClienteHTTP b(nullptr);
        DString cuerpo, error;
        ASSERT_TRUE(a->Get("http://127.0.0.1/a", cuerpo, error, nullptr)) << error.c_str();
        ASSERT_TRUE(a->Get("http://127.0.0.1/a", cuerpo, error, nullptr));  // one reference per client
        EXPECT_EQ(prueba_conexion.Usuarios(), 1);
        ASSERT_TRUE(b.Get("http://127.0.0.1/a", cuerpo, error, nullptr));
        EXPECT_EQ(prueba_conexion.Usuarios(), 2);
        cuentas(&e, &l, &c, registro);
        EXPECT_EQ(e - e0, 1);
        a.reset();
        EXPECT_EQ(prueba_conexion.Usuarios(), 1);
        EXPECT_TRUE(prueba_conexion.Conectada());
        cuentas(&e, &l, &c, registro);
        EXPECT_EQ(l - l0, 0);
    }
    cuentas(&e, &l, &c, registro);
    EXPECT_EQ(l - l0, 1);
    EXPECT_EQ(c - c0, 0);
    EXPECT_FALSE(prueba_conexion.Conectada());
    // The record asked for: size 64, the destination bit, user-interactive priority, the Internet
    // destination {436EF144-B4FB-4863-A041-8F905A62C572}.
    TConexionDatos::TInfoConexion info;
    std::memcpy(&info, registro, sizeof info);
    EXPECT_EQ(info.cbSize, 64u);
    EXPECT_EQ(info.dwParams, 1u);
    EXPECT_EQ(info.dwFlags, 0u);
    EXPECT_EQ(info.dwPriority, 0x8000u);
    const uint8_t guid[16] = {0x44, 0xF1, 0x6E, 0x43, 0xFB, 0xB4, 0x63, 0x48,
                              0xA0, 0x41, 0x8F, 0x90, 0x5A, 0x62, 0xC5, 0x72};
    EXPECT_EQ(std::memcmp(info.guidDestNet, guid, 16), 0);
    // Cierra releases a held connection into the manager's cache.
    DString error;
    ASSERT_TRUE(prueba_conexion.Abre(error));
    prueba_conexion.Cierra();
    cuentas(&e, &l, &c, registro);
    EXPECT_EQ(c - c0, 1);
    EXPECT_EQ(prueba_conexion.Usuarios(), 0);
    plat::FreeLibrary(modulo);
}

}  // namespace
