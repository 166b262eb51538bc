#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/http/Http.h"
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

// Refusals: another scheme, a redirect to one, too large a body, a refused connection, a server
// that stops sending, a cancel.
TEST_F(Http, Refusals)
{
    EXPECT_EQ(Get("https://127.0.0.1/x").error, plat::kHttpErrorScheme);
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

}  // namespace
