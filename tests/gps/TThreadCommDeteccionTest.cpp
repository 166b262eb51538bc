// The automatic detection of operation 25: the reader that tells NMEA from SiRF output, and the
// scan of the listed ports and speeds against receivers on a pseudo-terminal that send only at
// one line speed (gpsd's captures among them), through the thread's operation.
#include <gtest/gtest.h>
#include <termios.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "gps/PuertoNMEAFixture.h"
#include "gps/TThreadComm.h"
#include "platform/serial/SerialDevices.h"
#include "support/Captura.h"
#include "support/DatosPrueba.h"
#include "support/PosterGrabador.h"

namespace {

constexpr char kGGA[] = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

TEST(TThreadCommReconoce, WhatEachReadIsTakenFor)
{
    const std::string nmea40 = std::string("$GPGGA,") + std::string(31, '1') + "\r\n";
    ASSERT_EQ(nmea40.size(), 40u);
    std::string altos_nmea = nmea40;
    for (int i = 0; i < 11; ++i) altos_nmea[8 + i] = static_cast<char>(0xC0);
    std::string con_sirf = altos_nmea;
    con_sirf[20] = '\xA0';
    con_sirf[21] = '\xA2';
    // A 9,600-baud talker read at 4,800: high bytes, A0 and A2, but never side by side.
    std::string ruido(200, '\x80');
    ruido[10] = '\xA0';
    ruido[12] = '\xA2';
    std::string ruido_par = ruido;
    ruido_par[11] = '\xA2';
    struct Caso {
        const char* nombre;
        std::string bytes;
        const char* esperado;
    };
    const Caso casos[] = {
        {"nothing", "", nullptr},
        {"39 bytes of NMEA", nmea40.substr(1), nullptr},
        {"40 bytes of NMEA", nmea40, "NMEA"},
        {"a whole sentence", kGGA, "NMEA"},
        {"40 bytes, 11 high", altos_nmea, nullptr},
        {"40 bytes, 11 high with A0 A2", con_sirf, "Sirf"},
        {"39 bytes of 0xFF", std::string(39, '\xFF'), nullptr},
        {"40 bytes of 0xFF", std::string(40, '\xFF'), nullptr},
        {"1,000 bytes of 0xFF", std::string(1000, '\xFF'), nullptr},
        {"1,000 bytes of A0", std::string(1000, '\xA0'), nullptr},
        {"1,000 bytes of A0 A2", [] { std::string s; while (s.size() < 1000) s += "\xA0\xA2"; return s; }(), "Sirf"},
        {"noise with A0 and A2 apart", ruido, nullptr},
        {"noise with A0 A2", ruido_par, "Sirf"},
        {"19 bytes with A0 A2", std::string(17, '\x90') + "\xA0\xA2", nullptr},
        {"20 bytes with A0 A2", std::string(18, '\x90') + "\xA0\xA2", "Sirf"},
        {"NMEA without a line end", std::string("$GPGGA,") + std::string(40, '1'), nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const char* r = TThreadComm::Reconoce_Receptor(c.bytes);
        if (c.esperado) {
            ASSERT_NE(r, nullptr);
            EXPECT_STREQ(r, c.esperado);
        } else {
            EXPECT_EQ(r, nullptr) << r;
        }
    }
}

// A receiver that sends datos over and over at its line speed's pace (8N1), but only while the line
// is set to that speed (it reads the pair's termios); at other speeds it keeps silent. It looks at
// the line before every few bytes, so a speed change between its look and its write lets at most
// kTrozo bytes through at the new speed: fewer than any read the scan recognises, once the scan
// has dropped what the line held from before.
class Receptor_Velocidad {
public:
    static constexpr size_t kTrozo = 8;

    Receptor_Velocidad(PseudoTerminal& pty, speed_t velocidad, int baudios, std::string datos)
        : pty(pty), velocidad(velocidad), baudios(baudios), datos(std::move(datos))
    {
        hilo = std::thread([this] { Corre(); });
    }
    ~Receptor_Velocidad()
    {
        parar = true;
        hilo.join();
    }

private:
    void Corre()
    {
        using Reloj = std::chrono::steady_clock;
        const auto paso = std::chrono::microseconds(static_cast<int64_t>(kTrozo) * 10 * 1000000 / baudios);
        Reloj::time_point siguiente = Reloj::now();
        size_t i = 0;
        while (!parar && !datos.empty()) {
            termios t{};
            if (tcgetattr(pty.Maestro(), &t) == 0 && cfgetospeed(&t) == velocidad) {
                const std::string trozo = datos.substr(i, kTrozo);
                pty.Escribe(trozo);
                i = (i + trozo.size()) % datos.size();
            }
            // A thread that was held up catches up by no more than one chunk.
            siguiente = std::max(siguiente + paso, Reloj::now());
            std::this_thread::sleep_until(siguiente);
        }
    }

    PseudoTerminal& pty;
    const speed_t velocidad;
    const int baudios;
    const std::string datos;
    std::atomic<bool> parar{false};
    std::thread hilo;
};

// Only the pseudo-terminal is listed (port 400): the host's own devices are hidden.
class TThreadCommDeteccionTest : public PuertoNMEAFixture {
protected:
    void SetUp() override
    {
        PuertoNMEAFixture::SetUp();
        const std::string vacia = Host("sin-dispositivos");
        std::filesystem::create_directories(vacia);
        plat::SetSerialRoots(vacia, vacia);
    }
    void TearDown() override
    {
        plat::ResetSerialRoots();
        PuertoNMEAFixture::TearDown();
    }

    PosterGrabador poster;
};

TEST_F(TThreadCommDeteccionTest, AReceiverIsFoundAtItsSpeed)
{
    struct Caso {
        const char* nombre;
        std::string datos;
        speed_t velocidad;
        int32_t esperada;
        const char* protocolo;
    };
    std::string sirf;
    for (int i = 0; i < 8; ++i) sirf += std::string("\xA0\xA2\x00\x03\x29\x01\x02\x00\x2C\xB0\xB3", 11);
    const Caso casos[] = {
        {"NMEA at 4800", kGGA, B4800, 4800, "NMEA"},
        {"NMEA at 19200", kGGA, B19200, 19200, "NMEA"},
        {"SiRF at 9600", sirf, B9600, 9600, "Sirf"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Receptor_Velocidad receptor(pty, c.velocidad, c.esperada, c.datos);
        TDatosAutoDetecta datos;
        TThreadComm hilo(&poster, kOpAutoDetecta, &datos, 0);
        hilo.AutoDetecta(datos);
        EXPECT_TRUE(datos.Encontrado) << datos.Error.c_str();
        EXPECT_EQ(datos.Puerto, 400);
        EXPECT_EQ(datos.Velocidad, c.esperada);
        EXPECT_STREQ(datos.Protocolo.c_str(), c.protocolo);
        EXPECT_STREQ(datos.Error.c_str(), "");
    }
}

TEST_F(TThreadCommDeteccionTest, GpsdCapturesAreFoundAtTheirSpeed)
{
    SALTA_SIN_DATOS_PRUEBA("gpsd");
    struct Caso {
        const char* fichero;
        const char* protocolo;
    };
    for (const Caso& c : {Caso{"garmin15x.log", "NMEA"}, Caso{"ublox-neo-m9n-nmea.log", "NMEA"},
                          Caso{"sirfstarv.log", "Sirf"}, Caso{"magellan-ec10.log", "NMEA"}}) {
        SCOPED_TRACE(c.fichero);
        Receptor_Velocidad receptor(pty, B9600, 9600, Cuerpo_Captura(std::string("gpsd/") + c.fichero));
        TDatosAutoDetecta datos;
        TThreadComm hilo(&poster, kOpAutoDetecta, &datos, 0);
        hilo.AutoDetecta(datos);
        EXPECT_TRUE(datos.Encontrado) << datos.Error.c_str();
        EXPECT_EQ(datos.Velocidad, 9600);
        EXPECT_STREQ(datos.Protocolo.c_str(), c.protocolo);
    }
}

// What the line held before the scan set its speed (a receiver's output at another speed, or
// sent before the port was opened) is not taken for output at the speed tried.
TEST_F(TThreadCommDeteccionTest, BytesHeldFromBeforeTheScanAreDropped)
{
    std::string sirf;
    for (int i = 0; i < 8; ++i) sirf += std::string("\xA0\xA2\x00\x03\x29\x01\x02\x00\x2C\xB0\xB3", 11);
    std::string nmea;
    while (nmea.size() < 900) nmea += kGGA;
    ASSERT_TRUE(pty.Escribe(nmea));
    Receptor_Velocidad receptor(pty, B9600, 9600, sirf);
    TDatosAutoDetecta datos;
    TThreadComm hilo(&poster, kOpAutoDetecta, &datos, 0);
    hilo.AutoDetecta(datos);
    EXPECT_TRUE(datos.Encontrado) << datos.Error.c_str();
    EXPECT_EQ(datos.Velocidad, 9600);
    EXPECT_STREQ(datos.Protocolo.c_str(), "Sirf");
}

TEST_F(TThreadCommDeteccionTest, StoppedOrSilentScansFindNothing)
{
    {
        SCOPED_TRACE("stopped");
        Receptor_Velocidad receptor(pty, B4800, 4800, kGGA);
        TDatosAutoDetecta datos;
        TThreadComm hilo(&poster, kOpAutoDetecta, &datos, 0);
        hilo.Para();
        hilo.AutoDetecta(datos);
        EXPECT_FALSE(datos.Encontrado);
        EXPECT_EQ(datos.Error.c_str(), Linea(kIdiConexionCancelada));
    }
    {
        SCOPED_TRACE("silent, two passes over three speeds");
        TDatosAutoDetecta datos;
        TThreadComm hilo(&poster, kOpAutoDetecta, &datos, 0);
        const auto inicio = std::chrono::steady_clock::now();
        hilo.AutoDetecta(datos);
        EXPECT_GE(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(3 * 500 + 3 * 4000 - 200));
        EXPECT_FALSE(datos.Encontrado);
        EXPECT_EQ(datos.Error.c_str(), Linea(kIdiNingunReceptorDetectado));
    }
}

// Through the thread: the end message carries the protocol found.
TEST_F(TThreadCommDeteccionTest, OperationTwentyFiveEndsWithTheProtocol)
{
    Receptor_Velocidad receptor(pty, B4800, 4800, kGGA);
    TDatosAutoDetecta datos;
    {
        TThreadComm hilo(&poster, kOpAutoDetecta, &datos, 0);
        hilo.Run();
    }
    EXPECT_TRUE(datos.Encontrado);
    EXPECT_STREQ(datos.Protocolo.c_str(), "NMEA");
    ASSERT_EQ(poster.Cuenta(kMensajeFin), 1u);
    EXPECT_EQ(poster.Primero(kMensajeFin).wParam, 1u);
    EXPECT_EQ(poster.Primero(kMensajeFin).texto, "NMEA");
    EXPECT_EQ(poster.Cuenta(kMensajeConectado), 0u) << "the scan connects no protocol";
    ASSERT_GE(poster.Cuenta(kMensajeTextoEstado), 1u);
    EXPECT_NE(poster.Primero(kMensajeTextoEstado).texto.find("COM401  4800"), std::string::npos);
}

}  // namespace
