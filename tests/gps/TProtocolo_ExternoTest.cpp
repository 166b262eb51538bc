// The external GPS source over the test plug-in (tests/maps/plugins/FuenteGPSPrueba.c) loaded by
// the plug-in host from a library folder of the test's own: the protocol list entry, capabilities
// and speeds, identification, real-time sentences read from a pseudo-terminal through the port
// callbacks, track, track list and waypoint transfers, the callbacks' bounds, and one position
// end to end through the communications thread.
#include "gps/TProtocolo_Externo.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/TConfig.h"
#include "base/TConfigPuertos.h"
#include "base/TMonitorProc.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TPuertoCom.h"
#include "gps/TThreadComm.h"
#include "maps/TListaMapasPlugIn.h"
#include "platform/files/Mounts.h"
#include "platform/library/LibrarySwitchFake.h"
#include "PuertoNMEAFixture.h"
#include "support/DatumsEnviados.h"
#include "support/Hablador.h"
#include "support/PosterGrabador.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

namespace fs = std::filesystem;

// Both the name looked up in the protocol list and the value stored in port record 0. It has to
// equal the name the loaded plug-in declares, or Busca_Protocolo finds nothing.
constexpr char kNombre[] = "Test GPS source";
// Latitude 4807.038 N is 48 degrees and 7.038 minutes, so 48 + 7.038 / 60 = 48.1173. The first 25
// characters end just after "N,", which is where the real-time test cuts the sentence.
constexpr char kGGA[] = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

// Runs the real plug-in host inside a throw-away folder: lib holds the plug-in, temp holds the
// script it answers from and the file it writes. The process-wide settings changed here are put
// back in TearDown, so the tests do not depend on each other.
class TProtocolo_ExternoTest : public PuertoNMEAFixture {
protected:
    // The order matters: the library folder and the plug-in copy must be in place before
    // Init_PlugIns, and the host must be installed before Crea_Lista_Protocolos, because the list
    // takes its external entries from the installed host.
    void SetUp() override
    {
        PuertoNMEAFixture::SetUp();
        DString error;
        ASSERT_TRUE(Carga_Datums_Enviados(error)) << error.c_str();
        // A writable array, since mkdtemp replaces the six X characters in place.
        char plantilla[] = "/tmp/orvex-fuente-XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        top = plantilla;
        fs::create_directory(top + "/lib");
        fs::create_directory(top + "/temp");
        plat::SetLibraryFolder(top + "/lib");
        // Copied into a std::string, so the old value survives the assignment to the same setting
        // a few lines below.
        temporal_antes = Config->Directorios.Temporal.c_str();
        // The temporary folder setting is an engine path: the test's folder mounted as "\Temp".
        std::vector<plat::Mount> mounts = plat::GetMounts();
        mounts.push_back({u"\\Temp", top + "/temp", "", false});
        plat::SetMounts(mounts);
        Config->Directorios.Temporal = "\\Temp";
        fs::copy_file(std::string(ORVEX_TEST_PLUGINS_DIR) + "/OrvexPlugIn_FuenteGPS.so",
                      top + "/lib/OrvexPlugIn_FuenteGPS.so");
        ASSERT_TRUE(plugins.Init_PlugIns(error)) << error.c_str();
        host_antes = Instala_Servidor_PlugIns(&plugins);
        // The engine's list again, now with the plug-in's source.
        lista = std::make_unique<VectorP<TProtocolo>>(5, 5, true);
        Crea_Lista_Protocolos(*lista);
        Lista_Protocolos = lista.get();
        Config->Puertos.Get_Puerto(0).Nombre_Protocolo = kNombre;
        // The default script. The first three lines give version 2.1, serial number 77 (its key is
        // padded with a tab and a space) and user ANA; the last two, with an empty key and with no
        // equals sign, must not disturb them.
        Guion("V version=2.1\nV \tSN =77\nV user=ANA\nV =skipped\nV no key\n");
    }
    // Undoes SetUp from the users down to what they use: the port closes while its source still
    // exists, the global list pointer is cleared before the list is freed, and the list goes
    // before the plug-ins its entries point to are closed.
    void TearDown() override
    {
        puerto.Cierra();
        Instala_Servidor_PlugIns(host_antes);
        Lista_Protocolos = nullptr;
        lista.reset();
        plugins.Cierra_Todos();
        Config->Directorios.Temporal = temporal_antes.c_str();
        plat::SetLibraryFolder("");
        fs::remove_all(top);
        PuertoNMEAFixture::TearDown();
    }
    // Replaces the whole script. The stream is a temporary that closes at the end of the
    // statement, so the text is on disk before the next call into the plug-in.
    void Guion(const std::string& texto)
    {
        std::ofstream(top + "/temp/fuente_gps.txt") << texto;
    }
    // Looked up by name on each call. The cast is to a reference, so an entry of another type
    // throws std::bad_cast instead of giving a null pointer.
    TProtocolo_Externo& Fuente()
    {
        const int i = Busca_Protocolo(*Lista_Protocolos, kNombre);
        EXPECT_GE(i, 0);
        return dynamic_cast<TProtocolo_Externo&>((*Lista_Protocolos)[i]);
    }
    // Opens port record 0 for the source and connects it.
    void Conecta()
    {
        DString producto;
        TErrorPr error;
        ASSERT_TRUE(Abre_Puerto_Protocolo(&Fuente(), nullptr, producto, nullptr, 14, 0, puerto, error))
            << error.Mensaje.c_str();
        EXPECT_STREQ(producto.c_str(), "2.1");
    }
    // Gives the text of the TErrorPr that f throws, or "" when it returns normally. Other
    // exception types pass through to the test.
    std::string Mensaje(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const TErrorPr& e) {
            return e.Mensaje.c_str();
        }
        return "";
    }

    std::string top;
    std::string temporal_antes;
    TListaMapasPlugIn plugins;
    // The host that was installed before the test; TearDown installs it again.
    TServidorPlugIns* host_antes = nullptr;
    TPuertoCom puerto;
};

TEST_F(TProtocolo_ExternoTest, EachDeclaredSourceIsAProtocolAfterTheBuiltInOnes)
{
    // The index counts from zero, so nineteen protocols stand before the plug-in's source. Adding
    // a built-in protocol moves this number.
    EXPECT_EQ(Busca_Protocolo(*Lista_Protocolos, kNombre), 19);
    TProtocolo_Externo& f = Fuente();
    EXPECT_STREQ(f.Fuente.c_str(), "TST1");
    ASSERT_NE(f.PlugIn, nullptr);
    EXPECT_TRUE(f.Usa_Puerto());
    EXPECT_TRUE(f.Admite_Identifica());
    EXPECT_TRUE(f.Admite_Tiempo_Real());
    EXPECT_TRUE(f.Admite_Recibir_Tracks());
    EXPECT_TRUE(f.Admite_Enviar_Balizas());
    EXPECT_FALSE(f.Admite_Enviar_Tracks());
    EXPECT_FALSE(f.Admite_Borrar_Tracks());
    EXPECT_FALSE(f.Admite_Poner_Hora());
    Vector<int32_t> v;
    int32_t defecto = 0;
    DString nota;
    f.Velocidades(v, defecto, nota);
    ASSERT_EQ(v.Num(), 2);
    EXPECT_EQ(v[0], 4800);
    EXPECT_EQ(v[1], 9600);
    EXPECT_EQ(defecto, 9600);
    EXPECT_STREQ(nota.c_str(), "test note");

    // The constructor's text is a name and a source identifier parted by a bar. Without the bar
    // the name falls back to "Extern Source" and no plug-in is bound, so connecting fails with an
    // empty message.
    TProtocolo_Externo sin("no bar here");
    EXPECT_STREQ(sin.Nombre_Protocolo.c_str(), "Extern Source");
    EXPECT_EQ(sin.PlugIn, nullptr);
    DString producto;
    TErrorPr error;
    EXPECT_FALSE(sin.ConectaP(nullptr, puerto, producto, nullptr, 14, false, error));
    EXPECT_TRUE(error.Mensaje.IsEmpty());
    // Well-formed text, but no loaded plug-in declares the source NOPE.
    TProtocolo_Externo otra("Other|NOPE");
    EXPECT_EQ(otra.PlugIn, nullptr);
}

TEST_F(TProtocolo_ExternoTest, APlugInOutsideTheLibraryFolderIsNeverLoaded)
{
    TListaMapasPlugIn otra;
    // The library folder now points to a folder without plug-ins, while copies lie in the data
    // folder and the working directory. A count of zero shows that neither place is searched.
    plat::SetLibraryFolder(top + "/temp");
    fs::copy_file(top + "/lib/OrvexPlugIn_FuenteGPS.so", Host("data/OrvexPlugIn_FuenteGPS.dll"));
    fs::copy_file(top + "/lib/OrvexPlugIn_FuenteGPS.so", "OrvexPlugIn_FuenteGPS.dll");
    DString error;
    otra.Init_PlugIns(error);
    // This copy is in the working directory, outside the test's folder, so TearDown would not
    // remove it.
    fs::remove("OrvexPlugIn_FuenteGPS.dll");
    EXPECT_EQ(otra.Num_PlugIns(), 0);
    Vector<DString> fuentes;
    otra.Lista_Fuentes_GPS(fuentes);
    EXPECT_EQ(fuentes.Num(), 0);
}

TEST_F(TProtocolo_ExternoTest, IdentificationAndRealTimeSentencesFromThePort)
{
    Conecta();
    TProtocolo_Externo& f = Fuente();
    EXPECT_STREQ(f.Texto_Id1.c_str(), "77");
    EXPECT_STREQ(f.Texto_Id2.c_str(), "ANA");
    // Two polls without a whole line, then the GGA.
    ASSERT_TRUE(pty.Escribe("$GPGGA,123519,4807.038,N,"));
    VectorDatosGPSActual lista;
    TErrorPr error;
    // The rest of the sentence comes 300 ms later from another thread, because the request below
    // blocks this one. It must keep the first half across polls and join the two parts.
    std::thread resto([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        pty.Escribe(std::string(kGGA).substr(25));
    });
    EXPECT_TRUE(f.Pregunta_Datos_Actual(lista, puerto, nullptr, true, error, nullptr)) << error.Mensaje.c_str();
    // Joined before the checks, so the thread has finished with the terminal before more is
    // written.
    resto.join();
    EXPECT_NEAR(lista.Ultimo().Posicion.latitud, 48 + 7.038 / 60, 1e-6);
    EXPECT_TRUE(lista.Ultimo().Fix);
    // A whole sentence that gives no position: the request fails with code 1 and does not wait for
    // another.
    ASSERT_TRUE(pty.Escribe("$GPGSV,1,1,01,01,40,083,46*4E\r\n"));
    EXPECT_FALSE(f.Pregunta_Datos_Actual(lista, puerto, nullptr, true, error, nullptr));
    EXPECT_STREQ(error.Mensaje.c_str(), "Error en Prot.Trata_Sentencia_NMEA");
    EXPECT_EQ(error.Codigo, 1);
    // The user's stop ends a source with nothing to say.
    TMonitorProc monitor;
    // Cancelled before the call, so the request ends on the stop although the port stays silent.
    monitor.Cancelar();
    EXPECT_FALSE(f.Pregunta_Datos_Actual(lista, puerto, &monitor, true, error, nullptr));
}

TEST_F(TProtocolo_ExternoTest, TracksTrackListAndWaypoints)
{
    // 1720000000 is 2024-07-03 09:46:40 UTC and 3725 s is 1 h 2 min 5 s, shown as 01:02:05; the
    // second track's zero duration is left out of its text. The second point has no usable number,
    // and the last waypoint's longitude of 500 is off the globe.
    Guion("V version=2.1\n"
          "T 7 1720000000 3725\nT 8 1720000000 0\n"
          "P 2.25 41.5 120 118 1720000000\nP nan nan nan nan 1e300\nP 2.26 41.6 130 128 1720000010\n"
          "W 2.25 41.5 120 PEAK\nW 500 41.5 0 FAR\n");
    Conecta();
    TProtocolo_Externo& f = Fuente();
    TVectorTracksDisp lista;
    f.Lista_Tracks(puerto, lista);
    ASSERT_EQ(lista.Num(), 2);
    EXPECT_STREQ(lista[0].Texto.c_str(), "2024-07-03 09:46:40     01:02:05");
    EXPECT_EQ(lista[0].Id, 7);
    EXPECT_STREQ(lista[1].Texto.c_str(), "2024-07-03 09:46:40");

    VectorP<TVolGPS> tracks(1, 1, true);
    // The final 7 is the Id of the first listed track.
    f.Recibe_Tracks(nullptr, tracks, puerto, nullptr, false, 7);
    ASSERT_EQ(tracks.Num(), 1);
    // The point without numbers is kept, so the count is 3; it is told apart by bit 0 of its flags
    // and by its null time.
    ASSERT_EQ(tracks[0].Num_Points(), 3);
    EXPECT_NEAR(tracks[0].puntos[0].posicion.latitud, 41.5, 1e-9);
    EXPECT_FLOAT_EQ(tracks[0].puntos[0].altitud_baro, 118);
    EXPECT_EQ(tracks[0].puntos[0].tiempo, TTempsUTC(2024, 7, 3, 9, 46, 40));
    EXPECT_EQ(tracks[0].puntos[1].flags & 1, 0) << "a point without a number has no position";
    EXPECT_TRUE(tracks[0].puntos[1].tiempo.is_NULL());

    TBalizas balizas(nullptr);
    f.Recibe_Balizas(nullptr, balizas, puerto, nullptr);
    ASSERT_EQ(balizas.Num_Balizas(), 1) << "a waypoint off the globe is refused";
    EXPECT_STREQ(balizas[0].nombre_baliza.c_str(), "PEAK");
    // The plug-in is given the bare name: folder and extension are dropped, and "/x/mine.wpt"
    // arrives as "mine".
    balizas.Set_Nombre(TStringNomFitx("/x/mine.wpt"));
    f.Envia_Balizas(nullptr, balizas, puerto, nullptr);
    std::ifstream salida(top + "/temp/fuente_gps_salida.txt");
    std::string todo((std::istreambuf_iterator<char>(salida)), std::istreambuf_iterator<char>());
    EXPECT_EQ(todo, "OPEN mine\nWPT PEAK\nCLOSE\n");

    // The script now makes the plug-in fail, and its own text must reach the caller as the message
    // of the thrown error.
    Guion("F device unplugged\n");
    EXPECT_EQ(Mensaje([&] { f.Recibe_Tracks(nullptr, tracks, puerto, nullptr, false, 7); }), "device unplugged");
    VectorP<TRuta> rutas(1, 1, true);
    EXPECT_EQ(Mensaje([&] { f.Envia_Rutas(nullptr, rutas, puerto, nullptr); }), "NOP");
}

TEST_F(TProtocolo_ExternoTest, PortCallbacksAreBounded)
{
    Conecta();
    // The port holds the connection behind an untyped pointer, and this is the same context the
    // callbacks receive.
    auto* c = static_cast<TConexionFuente*>(puerto.PlugIn.get());
    ASSERT_NE(c, nullptr);
    char buffer[16];
    // A null buffer is an error (-1), while a size of zero or less simply reads nothing (0).
    EXPECT_EQ(TProtocolo_Externo::Lee_Puerto(c, 10, nullptr, 16), -1);
    EXPECT_EQ(TProtocolo_Externo::Lee_Puerto(c, 10, buffer, 0), 0);
    EXPECT_EQ(TProtocolo_Externo::Lee_Puerto(c, 10, buffer, -5), 0);
    EXPECT_EQ(TProtocolo_Externo::Escribe_Puerto(c, "abc", -1), -1);
    EXPECT_EQ(TProtocolo_Externo::Escribe_Puerto(c, nullptr, 3), -1);
    EXPECT_EQ(TProtocolo_Externo::Escribe_Puerto(c, "abc", 3), 3);
    EXPECT_EQ(pty.Lee(500), "abc");
    // Twenty bytes are waiting but the buffer holds 16, so the read must stop at 16.
    ASSERT_TRUE(pty.Escribe("0123456789ABCDEFGHIJ"));
    EXPECT_EQ(TProtocolo_Externo::Lee_Puerto(c, 300, buffer, 16), 16);
    // A copy of the connection with a port number that is not open: both callbacks must refuse it
    // with -1 and leave the real connection alone.
    TConexionFuente falsa = *c;
    falsa.puerto = 999999;
    EXPECT_EQ(TProtocolo_Externo::Lee_Puerto(&falsa, 10, buffer, 16), -1);
    EXPECT_EQ(TProtocolo_Externo::Escribe_Puerto(&falsa, "abc", 3), -1);
    EXPECT_EQ(TProtocolo_Externo::Lee_Puerto(nullptr, 10, buffer, 16), -1);
    // Disconnecting releases the connection, so c must not be used after this line.
    Fuente().Desconecta(puerto);
    EXPECT_EQ(puerto.PlugIn, nullptr);
}

TEST_F(TProtocolo_ExternoTest, OnePositionThroughTheCommunicationsThread)
{
    PosterGrabador poster;
    Hablador h(pty);
    // Conecta is not called here: the thread opens the port and connects by itself, then finds a
    // sentence among these three.
    h.Envia(std::string(kGGA) + kGGA + kGGA);
    h.Empieza();
    auto hilo = std::make_unique<TThreadComm>(&poster, kOpLeePosicion, nullptr, 0);
    ASSERT_TRUE(hilo->Start());
    // Waits up to 20 seconds for the closing message. Its wParam is 1 on success, and its text is
    // printed otherwise.
    ASSERT_TRUE(poster.Espera_Fin(20000));
    const PosterGrabador::Mensaje fin = poster.Primero(kMensajeFin);
    EXPECT_EQ(fin.wParam, 1u) << fin.texto;
    EXPECT_EQ(poster.Primero(kMensajeConectado).texto, "2.1");
}

}  // namespace
