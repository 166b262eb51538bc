// The PBR flight instruments against a scripted instrument on a pseudo-terminal: identification,
// uploads paced by XOFF and XON, waypoint and route downloads, the stop, and flights as IGC text
// (XOFF and XON bytes among them) kept as galileo.igc.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/DString.h"
#include "base/TConfig.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "gps/TErrorPr.h"
#include "gps/TProtocoloGalileo.h"
#include "gps/TPuertoCom.h"
#include "support/DatosPrueba.h"
#include "support/Hablador.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

#include "HabladorMagellan.h"
#include "ErrorProtocolo.h"
#include "PuertoNMEAFixture.h"

namespace {

using Reloj = std::chrono::steady_clock;

std::string S(const std::string& cuerpo) { return HabladorMagellan::Sentencia(cuerpo); }

class ProtocoloGalileo : public PuertoNMEAFixture {
protected:
    void SetUp() override
    {
        PuertoNMEAFixture::SetUp();
        registro.Puerto = 400;
        ASSERT_TRUE(puerto.Abre(57600, 400, registro));
        Config->Com.Comm_TimeWait_Galileo = 800;
        temporal = Host("data/temp");
        std::filesystem::create_directories(temporal);
        Config->Directorios.Temporal = "\\OrvexSkyrel\\temp";
    }
    void TearDown() override
    {
        puerto.Cierra();
        PuertoNMEAFixture::TearDown();
    }
    void Balizas(TBalizas& lista, int n)
    {
        for (int i = 0; i < n; ++i) {
            auto* b = new TBaliza(&lista);
            b->nombre_baliza = ("WP" + std::to_string(i)).c_str();
            b->posicion.latitud = 46 + i * 0.01;
            b->posicion.longitud = 7;
            b->posicion.altitud = 1000;
            lista.Anyade_Baliza(b);
        }
    }

    TConfigPuerto registro{nullptr};
    TPuertoCom puerto;
    TProtocoloGalileo galileo;
    std::string temporal;
};

TEST_F(ProtocoloGalileo, Identification)
{
    struct Caso {
        std::string respuesta;
        const char* producto;
        const char* error;
    };
    const Caso casos[] = {
        {S("PBRSNP,GALILEO,X,Y,1.14"), "Brauniger Compeo 1.14", ""},
        {S("GPGGA,1") + S("PBRSNP,5030,X,Y,2.0"), "Flytech 5030 2.0", ""},
        {S("PBRSNP,GALILEO,X,Y"), "", "Error Galileo-2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        Hablador h(pty);
        h.Responde("$PBRSNP,", c.respuesta);
        h.Empieza();
        DString producto;
        EXPECT_EQ(Error_De([&] { galileo.Identifica(nullptr, producto, puerto, nullptr, true); }), c.error);
        if (!*c.error) {
            EXPECT_STREQ(producto.c_str(), c.producto);
        }
        h.Para();
        puerto.Recibido.clear();
    }
    EXPECT_STREQ(galileo.Version_Firmware.c_str(), "2.0");
}

// An XOFF after an uploaded line holds the next one until the XON arrives, or 5 s pass when it
// never comes (an XOFF flood included).
TEST_F(ProtocoloGalileo, UploadsArePacedByXoffAndXon)
{
    struct Caso {
        const char* nombre;
        std::string pausa;  // after the first line
        int xon_ms;         // when the XON follows; -1 never
        int minimo_ms;
        int maximo_ms;
    };
    const Caso casos[] = {
        {"XOFF, XON after 1 s", "\x13", 1000, 950, 4500},
        {"XOFF with no XON", "\x13", -1, 4900, 7000},
        {"an XOFF flood", std::string(50, '\x13'), -1, 4900, 7000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TBalizas lista(nullptr);
        Balizas(lista, 2);
        std::thread envio([&] { galileo.Envia_Balizas(nullptr, lista, puerto, nullptr); });
        std::string oido = pty.Lee(2000);
        ASSERT_NE(oido.find("$PBRWPR"), std::string::npos);
        const Reloj::time_point primera = Reloj::now();
        pty.Escribe(c.pausa);
        if (c.xon_ms >= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(c.xon_ms));
            pty.Escribe("\x11");
        }
        std::string segunda;
        while (segunda.find("$PBRWPR") == std::string::npos && Reloj::now() - primera < std::chrono::seconds(8))
            segunda += pty.Lee(100);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Reloj::now() - primera).count();
        envio.join();
        EXPECT_GE(ms, c.minimo_ms);
        EXPECT_LE(ms, c.maximo_ms);
        puerto.Recibido.clear();
    }
}

// A raised stop ends an upload after its first line with the cancel text.
TEST_F(ProtocoloGalileo, UploadsTestTheStop)
{
    std::atomic<bool> parar{true};
    TBalizas lista(nullptr);
    Balizas(lista, 3);
    VectorP<TRuta> rutas(1, 1, true);
    auto* ruta = new TRuta(nullptr);
    ruta->Anyade_Copias(lista.Balizas());
    rutas.Inserta_En(ruta);
    const std::string cancelada = Linea(kIdiConexionCancelada);
    EXPECT_EQ(Error_De([&] { galileo.Envia_Balizas(nullptr, lista, puerto, &parar); }), cancelada);
    EXPECT_EQ(Error_De([&] { galileo.Envia_Rutas(nullptr, rutas, puerto, &parar); }), cancelada);
    const std::string oido = pty.Lee(1000);
    EXPECT_EQ(std::count(oido.begin(), oido.end(), '\n'), 2) << oido;
    EXPECT_EQ(Error_De([&] {
                  VectorP<TVolGPS> t(1, 1, true);
                  galileo.Envia_Tracks(nullptr, t, puerto, nullptr);
              }),
              "It is not possible to send tracks to this GPS.");
}

// A route upload: its waypoints, the route line with the name cut to 17 characters, one line per
// point; read back by the route download against the waypoint download.
TEST_F(ProtocoloGalileo, RouteUploadLinesAndRouteDownload)
{
    TBalizas lista(nullptr);
    Balizas(lista, 2);
    VectorP<TRuta> rutas(1, 1, true);
    auto* ruta = new TRuta(nullptr);
    ruta->Set_Nombre(TStringNomFitx("A route with a long name.rte"));
    ruta->numero_ruta = 3;
    ruta->Anyade_Copias(lista.Balizas());
    rutas.Inserta_En(ruta);
    Config->Balizas.Mode_Sending_Names = 1;
    galileo.Envia_Rutas(nullptr, rutas, puerto, nullptr);
    const std::string oido = pty.Lee(1000);
    EXPECT_NE(oido.find("$PBRRTR,03,03,00,A route with a lo*"), std::string::npos) << oido;
    EXPECT_NE(oido.find("$PBRRTR,03,03,02,,WP1              *"), std::string::npos) << oido;

    Hablador h(pty);
    h.Responde("$PBRWPS,", S("PBRWPS,4600.000,N,00700.000,E,WP0,Start ,1000") + S("PBRWPS,4600.600,N,00700.000,E,WP1,,1000"));
    h.Responde("$PBRRTS,", S("PBRRTS,01,03,00,  ALPS  ,") + S("PBRRTS,01,03,01,WP0,") + S("PBRRTS,01,03,02,MISSING,") +
                               S("PBRRTS,02,01,00,EMPTY,") + S("PBRRTS,02,01,01,NONE,"));
    h.Empieza();
    VectorP<TRuta> leidas(1, 1, true);
    galileo.Recibe_Rutas(nullptr, leidas, puerto, nullptr);
    ASSERT_EQ(leidas.Num(), 1);
    const TRuta& r = leidas[leidas.First_Index()];
    EXPECT_STREQ(r.Get_Nombre().c_str(), "ALPS");
    ASSERT_EQ(r.Num_Balizas(), 1);
    EXPECT_STREQ(r[0].comentario.c_str(), "Start");
}

TEST_F(ProtocoloGalileo, ShortRouteLineFails)
{
    Hablador h(pty);
    h.Responde("$PBRRTS,", S("PBRRTS,01,03,00"));
    h.Empieza();
    VectorP<TRuta> leidas(1, 1, true);
    EXPECT_EQ(Error_De([&] { galileo.Recibe_Rutas(nullptr, leidas, puerto, nullptr); }), "Error Galileo-4");
}

// Real flights served as the flight memory with XON and XOFF bytes among them: galileo.igc
// equals the file byte for byte and the track holds every B record.
TEST_F(ProtocoloGalileo, FlightMemoryAsIgcText)
{
    SALTA_SIN_DATOS_PRUEBA("xcsoar");
    for (const char* nombre : {"18BF14K1.igc", "0asljd01.igc"}) {
        SCOPED_TRACE(nombre);
        std::ifstream in(std::string(ORVEX_TESTDATA_DIR "/xcsoar/") + nombre, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string igc = ss.str();
        std::string enviado;
        for (size_t i = 0; i < igc.size(); ++i) {
            if (i % 97 == 0) enviado += "\x13\x11";
            enviado += igc[i];
        }
        Hablador h(pty, 0);
        h.Responde("$PBRIGC,", enviado);
        h.Empieza();
        VectorP<TVolGPS> tracks(1, 1, true);
        galileo.Recibe_Tracks(nullptr, tracks, puerto, nullptr, true, -1);
        std::ifstream f(temporal + "/galileo.igc", std::ios::binary);
        std::stringstream copia;
        copia << f.rdbuf();
        EXPECT_TRUE(copia.str() == igc) << copia.str().size() << " of " << igc.size();
        size_t b = 0;
        for (size_t p = 0; (p = igc.find("\nB", p)) != std::string::npos; ++p) ++b;
        EXPECT_EQ(static_cast<size_t>(tracks[tracks.First_Index()].Num_Points()), b);
        h.Para();
        puerto.Recibido.clear();
    }
}

// A flight of 4 characters fails with the empty-flight text; a galileo.igc that is a symbolic
// link is replaced, the link's target untouched.
TEST_F(ProtocoloGalileo, ShortFlightAndALinkInPlace)
{
    const std::string objetivo = temporal + "/target.txt";
    std::ofstream(objetivo) << "keep";
    ASSERT_EQ(::symlink(objetivo.c_str(), (temporal + "/galileo.igc").c_str()), 0);
    Hablador h(pty);
    h.Responde("$PBRTR,05", "AXKR");
    h.Empieza();
    VectorP<TVolGPS> tracks(1, 1, true);
    EXPECT_EQ(Error_De([&] { galileo.Recibe_Tracks(nullptr, tracks, puerto, nullptr, true, 5); }),
              Linea(kIdiEsperandoVuelo));
    std::ifstream t(objetivo);
    std::string resto;
    t >> resto;
    EXPECT_EQ(resto, "keep");
    struct stat st;
    ASSERT_EQ(::lstat((temporal + "/galileo.igc").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

// A whole-memory download that gets nothing asks again; stopped with fewer than 5000 characters
// it fails with the cancel text.
TEST_F(ProtocoloGalileo, SilentMemoryIsAskedAgainUntilStopped)
{
    std::atomic<bool> parar{false};
    std::thread paro([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
        parar = true;
    });
    VectorP<TVolGPS> tracks(1, 1, true);
    EXPECT_EQ(Error_De([&] { galileo.Recibe_Tracks(nullptr, tracks, puerto, &parar, true, -1); }),
              Linea(kIdiConexionCancelada));
    paro.join();
    const std::string oido = pty.Lee(200);
    size_t n = 0;
    for (size_t p = 0; (p = oido.find("$PBRIGC", p)) != std::string::npos; ++p) ++n;
    EXPECT_GE(n, 3u) << oido;
}

// Stopped after 5000 characters or more, a flight download withdraws the stop and reads what
// arrived.
TEST_F(ProtocoloGalileo, StopAfterEnoughDataKeepsTheFlight)
{
    Hablador h(pty);
    h.Envia("AXKRORVEX\r\nHFDTE150324\r\nB1101355206343N00006198WA0058700558\r\n");
    h.Inunda(400000, 20000, "LXKR     a comment line of the flight memory\r\n");
    h.Empieza();
    std::atomic<bool> parar{false};
    std::thread paro([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        parar = true;
    });
    VectorP<TVolGPS> tracks(1, 1, true);
    EXPECT_EQ(Error_De([&] { galileo.Recibe_Tracks(nullptr, tracks, puerto, &parar, true, 3); }), "");
    paro.join();
    EXPECT_FALSE(parar.load());
    EXPECT_EQ(tracks[tracks.First_Index()].Num_Points(), 1);
    h.Para();
}

}  // namespace
