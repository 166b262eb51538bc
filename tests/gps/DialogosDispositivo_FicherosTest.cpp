// The file exchange with another program: the request file as the other program finds it, the
// wait on the fake sleeper (no time limit, a stop within a second), the answer read or refused,
// and both files gone after every outcome. Each test has a runtime folder of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>

#include "base/DString.h"
#include "base/TMonitorProc.h"
#include "gps/DialogosDispositivo.h"
#include "platform/ipc/RuntimeFiles.h"
#include "platform/threads/SleepFake.h"
#include "support/ScopedEnv.h"

namespace {

class IntercambioFicheros : public ::testing::Test {
protected:
    void SetUp() override
    {
        char plantilla[] = "/tmp/orvex-intercambio-XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        carpeta = plantilla;
        entorno = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", carpeta.c_str());
    }
    void TearDown() override
    {
        entorno.reset();
        std::filesystem::remove_all(carpeta);
    }
    std::string Ruta(const char* nombre) const { return carpeta + "/" + nombre; }
    bool Existe(const char* nombre) const
    {
        struct stat st {};
        return lstat(Ruta(nombre).c_str(), &st) == 0;
    }
    void Escribe(const char* nombre, const std::string& contenido) const
    {
        std::ofstream(Ruta(nombre), std::ios::binary) << contenido;
    }
    std::string Lee(const char* nombre) const
    {
        std::ifstream in(Ruta(nombre), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Both files of the exchange are gone.
    void Sin_Ficheros() const
    {
        EXPECT_FALSE(Existe(kFicheroPeticion));
        EXPECT_FALSE(Existe(kFicheroRespuesta));
    }

    std::string carpeta;
    std::unique_ptr<ScopedEnv> entorno;
};

// The other program answers after 40 seconds: the request waited whole, under its own name and
// mode, a stale answer gone first; the monitor turns round its range meanwhile.
TEST_F(IntercambioFicheros, AnswerAfterFortySecondsIsRead)
{
    Escribe(kFicheroRespuesta, "stale");
    TMonitorProc monitor;
    int maximo = 0;
    plat::SleepFake sueno([&](int llamada, uint32_t ms) {
        EXPECT_EQ(ms, 1000u);
        maximo = std::max(maximo, int(monitor.Get_Paso()));
        if (llamada == 1) {
            EXPECT_FALSE(Existe(kFicheroRespuesta)) << "the old answer is deleted before the request";
            EXPECT_EQ(Lee(kFicheroPeticion), "1\r\nGET /tiles?x=1&y=2");
            struct stat st {};
            ASSERT_EQ(stat(Ruta(kFicheroPeticion).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u);
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(carpeta), {}), 1)
                << "no temporary file is left beside the request";
        }
        if (llamada == 40) Escribe(kFicheroRespuesta, "200 OK\r\nanswer");
    });
    DString respuesta, error("untouched");
    EXPECT_TRUE(Pide_Por_Ficheros(DString("GET /tiles?x=1&y=2"), respuesta, error, &monitor));
    EXPECT_STREQ(respuesta.c_str(), "200 OK\r\nanswer");
    EXPECT_STREQ(error.c_str(), "untouched");
    EXPECT_EQ(sueno.Calls(), 40);
    EXPECT_EQ(monitor.Get_NumPasos(), kPasosEsperaFicheros);
    EXPECT_GE(maximo, kPasosEsperaFicheros - 2) << "the position climbs the range";
    EXPECT_LT(maximo, kPasosEsperaFicheros) << "and turns back before its end";
    Sin_Ficheros();
}

// Stopped while waiting: false within a second of the stop, the texts left, both files gone;
// a monitor stopped before the call never sleeps.
TEST_F(IntercambioFicheros, StopEndsTheWaitAndDeletesBothFiles)
{
    struct Caso {
        int parada;   // the sleep on which the stop comes (0: before the call)
        int suenos;   // sleeps made
    };
    const Caso casos[] = {{3, 3}, {1, 1}, {0, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.parada);
        TMonitorProc monitor;
        if (c.parada == 0) monitor.Cancelar();
        plat::SleepFake sueno([&](int llamada, uint32_t) {
            if (llamada == c.parada) monitor.Cancelar();
        });
        DString respuesta("kept"), error("kept too");
        EXPECT_FALSE(Intercambia_Ficheros(7, DString("x"), respuesta, error, &monitor));
        EXPECT_STREQ(respuesta.c_str(), "kept");
        EXPECT_STREQ(error.c_str(), "kept too");
        EXPECT_EQ(sueno.Calls(), c.suenos);
        Sin_Ficheros();
    }
}

// An answer that is not a regular file of at most 1 MiB of this user is refused with "Error
// reading " and its name; whatever it was, it is gone afterwards (a link's target stays).
TEST_F(IntercambioFicheros, AnswersRefused)
{
    struct Caso {
        const char* nombre;
        bool leido;
        std::function<void()> pon;
    };
    const std::string mib(1 << 20, 'a');
    const Caso casos[] = {
        {"1 MiB", true, [&] { Escribe(kFicheroRespuesta, mib); }},
        {"2 MiB", false, [&] { Escribe(kFicheroRespuesta, mib + mib); }},
        {"link", false,
         [&] {
             Escribe("destino", "secret");
             ASSERT_EQ(symlink("destino", Ruta(kFicheroRespuesta).c_str()), 0);
         }},
        {"folder", false, [&] { ASSERT_EQ(mkdir(Ruta(kFicheroRespuesta).c_str(), 0700), 0); }},
        {"pipe", false, [&] { ASSERT_EQ(mkfifo(Ruta(kFicheroRespuesta).c_str(), 0600), 0); }},
        {"another user's", false,
         [&] {
             Escribe(kFicheroRespuesta, "foreign");
             ASSERT_EQ(chown(Ruta(kFicheroRespuesta).c_str(), 65534, 65534), 0) << "the tests run as root";
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (std::string(c.nombre) == "another user's" && geteuid() != 0) continue;
        plat::SleepFake sueno([&](int llamada, uint32_t) {
            if (llamada == 2) c.pon();
        });
        DString respuesta("before"), error;
        EXPECT_EQ(Pide_Por_Ficheros(DString("q"), respuesta, error, nullptr), c.leido);
        if (c.leido) {
            EXPECT_EQ(std::string(respuesta.c_str()), mib);
        } else {
            EXPECT_STREQ(respuesta.c_str(), "before");
            EXPECT_EQ(std::string(error.c_str()), "Error reading " + Ruta(kFicheroRespuesta));
        }
        EXPECT_EQ(sueno.Calls(), 2);
        Sin_Ficheros();
        if (std::string(c.nombre) == "link") {
            EXPECT_EQ(Lee("destino"), "secret");
            std::filesystem::remove(Ruta("destino"));
        }
    }
}

// A request that cannot be put in place gives "Error writing " and its name, and no wait.
TEST_F(IntercambioFicheros, RequestThatCannotBeWritten)
{
    // A folder with something in it stands where the request goes: the rename fails.
    ASSERT_EQ(mkdir(Ruta(kFicheroPeticion).c_str(), 0700), 0);
    Escribe((std::string(kFicheroPeticion) + "/x").c_str(), "");
    plat::SleepFake sueno;
    DString respuesta, error;
    EXPECT_FALSE(Pide_Por_Ficheros(DString("q"), respuesta, error, nullptr));
    EXPECT_EQ(std::string(error.c_str()), "Error writing " + Ruta(kFicheroPeticion));
    EXPECT_EQ(sueno.Calls(), 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(carpeta), {}), 1) << "no temporary file is left";
}

// A runtime folder open to others or of another user is not used: the files go to the user's own
// folder instead, never into it.
TEST_F(IntercambioFicheros, RuntimeFolderNotTheUsersOwn)
{
    struct Caso {
        const char* nombre;
        mode_t modo;
        uid_t dueno;
    };
    const Caso casos[] = {{"0755", 0755, geteuid()}, {"another user's", 0700, 65534}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.dueno != geteuid() && geteuid() != 0) continue;
        ASSERT_EQ(chmod(carpeta.c_str(), c.modo), 0);
        ASSERT_EQ(chown(carpeta.c_str(), c.dueno, gid_t(-1)), 0);
        EXPECT_NE(plat::RuntimeFilePath(kFicheroPeticion).rfind(carpeta, 0), 0u);
        TMonitorProc monitor;
        plat::SleepFake sueno([&](int, uint32_t) { monitor.Cancelar(); });
        DString respuesta, error;
        EXPECT_FALSE(Pide_Por_Ficheros(DString("q"), respuesta, error, &monitor));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(carpeta), {}), 0);
        ASSERT_EQ(chown(carpeta.c_str(), geteuid(), gid_t(-1)), 0);
        ASSERT_EQ(chmod(carpeta.c_str(), 0700), 0);
    }
}

}  // namespace
