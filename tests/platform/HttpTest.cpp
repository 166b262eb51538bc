#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/http/Http.h"
#include "support/RunCommand.h"
#include "support/RunTool.h"
#include "support/ScopedEnv.h"
#include "support/ServidorHTTP.h"

namespace {

bool Guarda(void* contexto, const void* datos, size_t n)
{
    static_cast<std::string*>(contexto)->append(static_cast<const char*>(datos), n);
    return true;
}

class Http : public ::testing::Test {
protected:
    void SetUp() override
    {
        char plantilla[] = "/tmp/orvex-http-XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        carpeta = plantilla;
        std::ofstream(carpeta + "/big.bin", std::ios::binary) << std::string(5000, 'a');
        servidor = std::make_unique<ServidorHTTP>(carpeta);
        ASSERT_NE(servidor->Puerto(), 0);
    }
    void TearDown() override
    {
        servidor.reset();
        std::filesystem::remove_all(carpeta);
    }
    plat::HttpResult Get(const std::string& url, const plat::HttpLimits& limites = plat::HttpLimits(),
                         plat::HttpProgress progreso = nullptr)
    {
        cuerpo.clear();
        return plat::HttpGet(url.c_str(), limites, Guarda, &cuerpo, progreso, nullptr);
    }
    std::string carpeta, cuerpo;
    std::unique_ptr<ServidorHTTP> servidor;
};

// A body arrives whole, through a redirect too; a 404 page is a body.
TEST_F(Http, GetsBodies)
{
    plat::HttpResult r = Get(servidor->Url("/big.bin"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(cuerpo, std::string(5000, 'a'));
    r = Get(servidor->Url("/redirect?to=" + servidor->Url("/big.bin")));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.bytes, 5000u);
    r = Get(servidor->Url("/none"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.status, 404);
}

// A GET goes direct whatever proxy the environment names, and tells its header lines, the status
// line first.
TEST_F(Http, DirectWithHeaderLines)
{
    const ScopedEnv proxy("http_proxy", "http://127.0.0.1:1");
    const ScopedEnv todos("ALL_PROXY", "http://127.0.0.1:1");
    std::string lineas;
    plat::HttpOptions opciones;
    opciones.userAgent = "Prueba/1.0";
    opciones.header = [](void* c, const char* linea, size_t n) {
        static_cast<std::string*>(c)->append(linea, n);
        return true;
    };
    opciones.headerContext = &lineas;
    cuerpo.clear();
    const plat::HttpResult r =
        plat::HttpGet(servidor->Url("/big.bin").c_str(), plat::HttpLimits(), Guarda, &cuerpo, nullptr, nullptr, opciones);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(lineas.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << lineas;
    EXPECT_NE(lineas.find("Content-Length: 5000\r\n"), std::string::npos);
    plat::HttpLimits pocas;
    pocas.maxHeaderBytes = 40;
    EXPECT_EQ(Get(servidor->Url("/big.bin"), pocas).error, plat::kHttpErrorTooLarge);
}

// Refusals: another scheme, a redirect to one, too large a body, a refused connection, a server
// that stops sending, a cancel.
TEST_F(Http, Refusals)
{
    EXPECT_EQ(Get("ftp://127.0.0.1/x").error, plat::kHttpErrorScheme);
    EXPECT_EQ(Get("HTTPS://127.0.0.1/x").error, plat::kHttpErrorScheme);  // told case-sensitively
    EXPECT_EQ(Get("file:///etc/passwd").error, plat::kHttpErrorScheme);
    plat::HttpResult r = Get(servidor->Url("/redirect?to=file:///etc/passwd"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, plat::kHttpErrorScheme);
    EXPECT_TRUE(cuerpo.empty());
    plat::HttpLimits poco;
    poco.maxBytes = 1000;
    EXPECT_EQ(Get(servidor->Url("/big.bin"), poco).error, plat::kHttpErrorTooLarge);
    EXPECT_EQ(Get("http://127.0.0.1:1/").error, plat::kHttpErrorCannotConnect);
    plat::HttpLimits corto;
    corto.idleTimeoutMs = 1000;
    r = Get(servidor->Url("/drip"), corto);
    EXPECT_EQ(r.error, plat::kHttpErrorTimeout);
    EXPECT_TRUE(r.answered);
    EXPECT_EQ(cuerpo, "0123456789");
    r = Get(servidor->Url("/big.bin"), plat::HttpLimits(), [](void*, uint64_t, uint64_t) { return false; });
    EXPECT_EQ(r.error, plat::kHttpErrorCancelled);
}

// https against servers of the test's own: an authority the test makes signs their certificates
// (one for 127.0.0.1, one for another name, one expired); a second authority that is never
// trusted signs one more.
class Https : public Http {
protected:
    static void SetUpTestSuite()
    {
        if (!ToolExists("openssl")) return;
        char plantilla[] = "/tmp/orvex-https-XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        certificados = plantilla;
        const std::string d = "cd '" + certificados + "' && ";
        const std::string clave = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes ";
        // An authority: NAME.pem and NAME.key.
        const auto autoridad = [&](const std::string& nombre) {
            RunCommand(d + "openssl req -x509" + clave + "-keyout " + nombre + ".key -out " + nombre +
                       ".pem -days 2 -subj '/CN=Orvex test " + nombre +
                       "' -addext basicConstraints=critical,CA:TRUE"
                       " -addext keyUsage=critical,keyCertSign,cRLSign 2>/dev/null");
        };
        // A server certificate NAME.pem and NAME.key for the names, signed by the authority.
        const auto servidor = [&](const std::string& nombre, const std::string& nombres, const std::string& ca,
                                  int dias) {
            RunCommand(d + "printf 'subjectAltName=" + nombres + "\\n' > " + nombre + ".ext && openssl req" + clave +
                       "-keyout " + nombre + ".key -out " + nombre + ".csr -subj /CN=" + nombre +
                       " 2>/dev/null && openssl x509 -req -in " + nombre + ".csr -CA " + ca + ".pem -CAkey " + ca +
                       ".key -CAcreateserial -out " + nombre + ".pem -days " + std::to_string(dias) + " -extfile " +
                       nombre + ".ext 2>/dev/null");
        };
        autoridad("ca");
        autoridad("ajena");
        servidor("local", "IP:127.0.0.1", "ca", 2);
        servidor("otro", "DNS:otro.example", "ca", 2);
        servidor("caducado", "IP:127.0.0.1", "ca", -1);
        servidor("ajeno", "IP:127.0.0.1", "ajena", 2);
    }
    static void TearDownTestSuite()
    {
        if (!certificados.empty()) std::filesystem::remove_all(certificados);
        certificados.clear();
    }
    void SetUp() override
    {
        if (certificados.empty()) GTEST_SKIP() << "openssl is not installed: no certificates for the https tests";
        Http::SetUp();
        plat::SetHttpsTrustFile((certificados + "/ca.pem").c_str());
    }
    void TearDown() override
    {
        if (certificados.empty()) return;
        plat::SetHttpsTrustFile(nullptr);
        Http::TearDown();
    }
    // An https server of the test folder with the certificate of that name.
    std::unique_ptr<ServidorHTTP> Seguro(const std::string& nombre)
    {
        auto s = std::make_unique<ServidorHTTP>(carpeta, certificados + "/" + nombre + ".pem",
                                                certificados + "/" + nombre + ".key");
        EXPECT_NE(s->Puerto(), 0) << nombre;
        return s;
    }
    static std::string certificados;
};

std::string Https::certificados;

// The trusted server's body arrives, through https redirects too, and an http address may be
// redirected up to it; the caller's size cap and idle time hold as over http.
TEST_F(Https, GetsBodiesFromATrustedServer)
{
    auto s = Seguro("local");
    plat::HttpResult r = Get(s->Url("/big.bin"));
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(cuerpo, std::string(5000, 'a'));
    r = Get(s->Url("/redirect?to=" + s->Url("/big.bin")));
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.bytes, 5000u);
    r = Get(servidor->Url("/redirect?to=" + s->Url("/big.bin")));
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.bytes, 5000u);

    plat::HttpLimits poco;
    poco.maxBytes = 1000;
    EXPECT_EQ(Get(s->Url("/big.bin"), poco).error, plat::kHttpErrorTooLarge);
    plat::HttpLimits corto;
    corto.idleTimeoutMs = 1000;
    r = Get(s->Url("/drip"), corto);
    EXPECT_EQ(r.error, plat::kHttpErrorTimeout);
    EXPECT_EQ(cuerpo, "0123456789");
}

// Every server that cannot be trusted is refused before a byte of the body, each with its reason.
TEST_F(Https, RefusesServersItCannotTrust)
{
    const struct Caso {
        const char* nombre;
        const char* certificado;  // "" for the plain http server
        bool sistema;             // trust the system's store instead of the test's authority
        int error;
    } casos[] = {
        {"an authority that is not trusted", "ajeno", false, plat::kHttpErrorCertificateAuthority},
        {"the system's store, which lacks the test's authority", "local", true, plat::kHttpErrorCertificateAuthority},
        {"a certificate for another name", "otro", false, plat::kHttpErrorCertificateName},
        {"an expired certificate", "caducado", false, plat::kHttpErrorCertificateDate},
        {"a server that speaks no TLS", "", false, plat::kHttpErrorSecureFailure},
    };
    for (const Caso& c : casos) {
        std::unique_ptr<ServidorHTTP> s;
        std::string url = "https://127.0.0.1:" + std::to_string(servidor->Puerto()) + "/big.bin";
        if (*c.certificado) {
            s = Seguro(c.certificado);
            url = s->Url("/big.bin");
        }
        plat::SetHttpsTrustFile(c.sistema ? nullptr : (certificados + "/ca.pem").c_str());
        const plat::HttpResult r = Get(url);
        EXPECT_FALSE(r.ok) << c.nombre;
        EXPECT_FALSE(r.answered) << c.nombre;
        EXPECT_EQ(r.error, c.error) << c.nombre;
        EXPECT_TRUE(cuerpo.empty()) << c.nombre;
    }
}

// A server that takes the connection and never answers the handshake is given up at the
// caller's connect time.
TEST_F(Https, AStalledHandshakeEndsAtTheConnectTime)
{
    const int escucha = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(escucha, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof a;
    ASSERT_EQ(bind(escucha, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(escucha, 4), 0);  // the system completes the connection; no one reads it
    ASSERT_EQ(getsockname(escucha, reinterpret_cast<sockaddr*>(&a), &largo), 0);
    plat::HttpLimits limites;
    limites.connectTimeoutMs = 500;
    const auto inicio = std::chrono::steady_clock::now();
    const plat::HttpResult r = Get("https://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/", limites);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio).count();
    close(escucha);
    EXPECT_EQ(r.error, plat::kHttpErrorTimeout);
    EXPECT_GE(ms, 400);
    EXPECT_LT(ms, 5000);
}

// An https address never falls back to plain http, not even through a redirect.
TEST_F(Https, NeverRedirectsDownToHttp)
{
    auto s = Seguro("local");
    const plat::HttpResult r = Get(s->Url("/redirect?to=" + servidor->Url("/big.bin")));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, plat::kHttpErrorScheme);
    EXPECT_TRUE(cuerpo.empty());
}

}  // namespace
