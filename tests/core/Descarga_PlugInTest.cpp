#include "core/Descarga_PlugIn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/ClienteHTTP.h"
#include "base/DString.h"
#include "maps/TPlugInPeticion.h"
#include "platform/files/Mounts.h"
#include "platform/http/HttpFake.h"
#include "support/RunCommand.h"
#include "support/ServidorHTTP.h"

namespace {

// Bytes after the buffer that must stay untouched.
constexpr int kGuarda = 16;
constexpr char kRelleno = '#';

class DescargaPlugIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        char plantilla[] = "/tmp/orvex-descarga-XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        carpeta = plantilla;
        servidor = std::make_unique<ServidorHTTP>(carpeta);
        ASSERT_NE(servidor->Puerto(), 0);
    }
    void TearDown() override
    {
        servidor.reset();
        std::filesystem::remove_all(carpeta);
    }
    // A served file of n bytes of printable text (no zero), its name.
    std::string Sirve(const std::string& nombre, size_t n)
    {
        std::string cuerpo;
        for (size_t i = 0; i < n; ++i) cuerpo += char('a' + (i * 7) % 26);
        std::ofstream(carpeta + "/" + nombre, std::ios::binary) << cuerpo;
        return cuerpo;
    }
    static TPlugInPeticion Peticion(int modo, const char* url)
    {
        TPlugInPeticion p;
        std::memset(&p, 'x', sizeof p);  // the plug-in hands in whatever its fields held
        p.tamanyo = int32_t(sizeof p);
        p.modo = modo;
        p.url = url;
        p.progreso = nullptr;
        p.fichero = nullptr;
        p.buffer = nullptr;
        p.tamanyo_buffer = 0;
        return p;
    }
    std::string carpeta;
    std::unique_ptr<ServidorHTTP> servidor;
    TClienteHTTP cliente{nullptr};
};

// File mode writes the served bytes exactly (cmp agrees), and the result texts end at once.
TEST_F(DescargaPlugIn, FileModeWritesTheServedFile)
{
    Sirve("tile.bin", 70000);
    const std::string url = servidor->Url("/tile.bin");
    const std::string local = carpeta + "/local.bin";
    const DString nombre(plat::HostToEnginePath(local).c_str());
    TMonitorProc monitor;
    TMonitorProcessPlugInPriv progreso(&monitor);
    TPlugInPeticion p = Peticion(1, url.c_str());
    p.fichero = nombre.c_str();
    p.progreso = &progreso;
    ASSERT_TRUE(Descarga_PlugIn(&cliente, &p)) << p.error;
    RunCommand("cmp '" + carpeta + "/tile.bin' '" + local + "'");
    EXPECT_STREQ(p.resultado1, "");  // no suggested name
    EXPECT_STREQ(p.resultado2, "application/octet-stream");  // the served content type
    EXPECT_STREQ(p.error, "");
    // A missing resource fails, leaves no file and says why within its field.
    const std::string falta = servidor->Url("/none.bin");
    p = Peticion(1, falta.c_str());
    p.fichero = nombre.c_str();
    EXPECT_FALSE(Descarga_PlugIn(&cliente, &p));
    EXPECT_FALSE(std::filesystem::exists(local));
    EXPECT_STREQ(p.error, "Error reading HTTP : status 404");
}

// Memory mode cuts the body to the buffer's size less one and always ends it with a zero inside
// the buffer: bodies of 0, 1, size - 1, size and size + 1 bytes, and far larger.
TEST_F(DescargaPlugIn, MemoryModeCutsToTheBufferLessOne)
{
    constexpr int kTamanyo = 64;
    const size_t longitudes[] = {0, 1, kTamanyo - 1, kTamanyo, kTamanyo + 1, 5000};
    for (size_t n : longitudes) {
        SCOPED_TRACE(n);
        const std::string nombre = "body" + std::to_string(n);
        const std::string cuerpo = Sirve(nombre, n);
        const std::string url = servidor->Url("/" + nombre);
        char memoria[kTamanyo + kGuarda];
        std::memset(memoria, kRelleno, sizeof memoria);
        TPlugInPeticion p = Peticion(0, url.c_str());
        p.buffer = memoria;
        p.tamanyo_buffer = kTamanyo;
        const bool ok = Descarga_PlugIn(&cliente, &p);
        for (int i = kTamanyo; i < kTamanyo + kGuarda; ++i) ASSERT_EQ(memoria[i], kRelleno) << i;
        if (n == 0) {
            // The client counts an empty answer as no response.
            EXPECT_FALSE(ok);
            EXPECT_STREQ(p.error, "Error reading HTTP : no response");
            continue;
        }
        ASSERT_TRUE(ok) << p.error;
        EXPECT_EQ(std::string(memoria), cuerpo.substr(0, kTamanyo - 1));
        EXPECT_STREQ(p.error, "");
    }
}

// Bad requests answer false with an error text (when there is a request to write it into), and
// no buffer is written.
TEST_F(DescargaPlugIn, BadRequestsAreRefused)
{
    EXPECT_FALSE(Descarga_PlugIn(&cliente, nullptr));
    const std::string url = servidor->Url("/x");
    char memoria[8];
    struct Caso {
        const char* nombre;
        void* cliente;
        int modo;
        const char* url;
        char* buffer;
        int tamanyo;
        const char* fichero;
    };
    const Caso casos[] = {
        {"no client", nullptr, 0, url.c_str(), memoria, 8, nullptr},
        {"no URL", &cliente, 0, nullptr, memoria, 8, nullptr},
        {"no buffer", &cliente, 0, url.c_str(), nullptr, 8, nullptr},
        {"empty buffer", &cliente, 0, url.c_str(), memoria, 0, nullptr},
        {"negative size", &cliente, 0, url.c_str(), memoria, -5, nullptr},
        {"no file name", &cliente, 2, url.c_str(), nullptr, 0, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::memset(memoria, kRelleno, sizeof memoria);
        TPlugInPeticion p = Peticion(c.modo, c.url);
        p.buffer = c.buffer;
        p.tamanyo_buffer = c.tamanyo;
        p.fichero = c.fichero;
        EXPECT_FALSE(Descarga_PlugIn(c.cliente, &p));
        EXPECT_STRNE(p.error, "");
        EXPECT_LE(std::strlen(p.error), size_t(TPlugInPeticion::kMaxError));
        EXPECT_EQ(memoria[0], kRelleno);
    }
}

// A URL of 100,000 characters and a server that never answers fail, their error texts cut to 90
// characters inside the field.
TEST_F(DescargaPlugIn, LongUrlsAndTimeOutsFailWithACutErrorText)
{
    const std::string largo = servidor->Url("/" + std::string(100000, 'u'));
    char memoria[32];
    TPlugInPeticion p = Peticion(0, largo.c_str());
    p.buffer = memoria;
    p.tamanyo_buffer = sizeof memoria;
    EXPECT_FALSE(Descarga_PlugIn(&cliente, &p));
    EXPECT_NE(std::strlen(p.error), 0u);

    plat::HttpFake red;
    const std::string lento = "http://slow.example/" + std::string(200, 'z');
    red.Fail(lento, plat::kHttpErrorTimeout);
    p = Peticion(0, lento.c_str());
    p.buffer = memoria;
    p.tamanyo_buffer = sizeof memoria;
    EXPECT_FALSE(Descarga_PlugIn(&cliente, &p));
    EXPECT_EQ(std::string(p.error).rfind("Error opening URL 12002 TimeOUT Error", 0), 0u) << p.error;
    EXPECT_LE(std::strlen(p.error), size_t(TPlugInPeticion::kMaxError));
}

}  // namespace
