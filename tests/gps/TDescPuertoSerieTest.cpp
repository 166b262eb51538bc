/*
 * Checks how the serial devices present become a list of numbered ports and how a port number
 * turns into text. The fixture builds small /dev and /sys trees in a temporary mount and points
 * the platform's serial code at them, so the results do not depend on the host. Each kind of
 * device has its own range: ttyS from 0, ttyUSB from 100, rfcomm from 300 and the extra devices
 * from 400. The COM name shown is that number plus one. The last test uses no fixture, as it looks
 * at the engine's global list.
 */
#include "gps/TDescPuertoSerie.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/TStringNomFitx.h"
#include "base/TConfig.h"
#include "platform/MountFixture.h"
#include "platform/serial/SerialDevices.h"

namespace {

// The mounts of MountFixture, and a /dev and /sys tree read in place of the host's.
class TDescPuertoSerieTest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        TStringNomFitx::DeleteGlobals();
        dev = Host("dev");
        sys = Host("sys");
        MakeDir("dev/serial/by-id");
        MakeDir("sys/class/tty/ttyS0");
        MakeDir("sys/class/tty/ttyS1");
        // The type decides whether a ttyS port counts as present: ttyS0 with 4 is listed, ttyS1
        // with 0 is left out although its device file exists.
        std::ofstream(sys + "/class/tty/ttyS0/type") << "4\n";
        std::ofstream(sys + "/class/tty/ttyS1/type") << "0\n";
        for (const char* n : {"ttyS0", "ttyS1", "ttyUSB0", "rfcomm2"}) Write("dev/" + std::string(n), "");
        std::filesystem::create_symlink("../../ttyUSB0", dev + "/serial/by-id/usb-Prolific_PL2303-if00-port0");
        plat::SetSerialRoots(dev, sys);
    }
    void TearDown() override
    {
        // The roots are global, so they are put back before the mounts go away; later tests would
        // otherwise read a tree that no longer exists.
        plat::ResetSerialRoots();
        TStringNomFitx::DeleteGlobals();
        MountFixture::TearDown();
    }

    // The text of every entry of the list, one per line.
    static std::string Textos(const VectorP<TDescPuertoSerie>& lista)
    {
        std::string textos;
        for (int i = 0; i < lista.Num(); ++i) {
            DString t;
            lista[i].Texto(t);
            textos += std::string(t.c_str()) + "\n";
        }
        return textos;
    }

    std::string dev, sys;
};

TEST_F(TDescPuertoSerieTest, TheListShowsTheDevicesPresentAsComNumbers)
{
    VectorP<TDescPuertoSerie> lista(256, 256, true);
    Enumera_Puertos_Serie(lista, nullptr);
    ASSERT_EQ(lista.Num(), 3);
    EXPECT_EQ(lista[0].Puerto, 0);
    EXPECT_STREQ(lista[0].Nombre.c_str(), "COM1");
    EXPECT_EQ(lista[1].Puerto, 100);
    EXPECT_STREQ(lista[1].Nombre.c_str(), "COM101");
    EXPECT_EQ(lista[2].Puerto, 302);
    EXPECT_EQ(Textos(lista), "COM1: " + dev + "/ttyS0\n" + "COM101: " + dev +
                                 "/ttyUSB0 (usb-Prolific_PL2303-if00-port0)\n" + "COM303: " + dev + "/rfcomm2\n");

    // Refilled from scratch each time.
    std::filesystem::remove(dev + "/ttyUSB0");
    const std::string extra = Host("gps-pipe");
    Write("gps-pipe", "");
    // The missing path is not listed but still uses up its number: it would be 400, so the pipe in
    // second place gets 401 and shows as COM402.
    Enumera_Puertos_Serie(lista, (Host("missing") + ";" + extra).c_str());
    EXPECT_EQ(Textos(lista), "COM1: " + dev + "/ttyS0\n" + "COM303: " + dev + "/rfcomm2\n" + "COM402: " + extra + "\n");
}

TEST_F(TDescPuertoSerieTest, TheExtraDevicesComeFromTheSetting)
{
    Write("gps-pipe", "");
    TConfig config;
    TConfig* engine = Config;
    Config = &config;
    config.Puertos.Serial_Devices_Extra = Host("gps-pipe").c_str();
    VectorP<TDescPuertoSerie> lista(256, 256, true);
    Enumera_Puertos_Serie(lista);
    // The engine's settings go back before the first ASSERT, which would leave the test early with
    // Config pointing at a destroyed local.
    Config = engine;
    ASSERT_EQ(lista.Num(), 4);
    EXPECT_EQ(lista[3].Puerto, 400);
    EXPECT_STREQ(lista[3].Descripcion.c_str(), Host("gps-pipe").c_str());
}

TEST_F(TDescPuertoSerieTest, APortNotInTheListReadsAsItsComName)
{
    VectorP<TDescPuertoSerie> lista(256, 256, true);
    Enumera_Puertos_Serie(lista, nullptr);
    DString texto;
    Texto_Puerto(lista, 100, texto);
    EXPECT_STREQ(texto.c_str(), ("COM101: " + dev + "/ttyUSB0 (usb-Prolific_PL2303-if00-port0)").c_str());
    Texto_Puerto(lista, 1, texto);  // ttyS1 has no UART
    EXPECT_STREQ(texto.c_str(), "COM2");
    Texto_Puerto(lista, 5, texto);
    EXPECT_STREQ(texto.c_str(), "COM6");
    Texto_Puerto(lista, -1, texto);
    EXPECT_STREQ(texto.c_str(), "COM0");
    // The name is the port plus one, so the largest int32_t needs wider arithmetic to give
    // 2147483648 without overflowing.
    Texto_Puerto(lista, INT32_MAX, texto);
    EXPECT_STREQ(texto.c_str(), "COM2147483648");
    lista.Vacia(true);
    Texto_Puerto(lista, 0, texto);
    EXPECT_STREQ(texto.c_str(), "COM1");
}

TEST(TDescPuertoSerieGlobalTest, TheEngineListExistsFromLoad)
{
    ASSERT_NE(Lista_Puertos_Serie, nullptr);
    EXPECT_TRUE(Lista_Puertos_Serie->Owns());
    EXPECT_EQ(Lista_Puertos_Serie->Capacity(), 256);
    EXPECT_EQ(Lista_Puertos_Serie->Growth(), 256);
}

}  // namespace
