// Device operations through the transfer dialog against receivers on a pseudo-terminal, headless
// on the resource module's template: identification, a position read (also through "Auto-Detect"
// over gpsd's SiRF capture), the port scan with its entry points, a track list, and Cancel while
// a position is awaited.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "base/DString.h"
#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TConfigPuertos.h"
#include "base/TIdiomaDefGPS.h"
#include "base/Ventanas.h"
#include "core/TEventoGPS.h"
#include "gps/PuertoNMEAFixture.h"
#include "gps/TProtocolo.h"
#include "gps/TThreadComm.h"
#include "platform/library/Library.h"
#include "platform/messages/Messages.h"
#include "platform/ui/MessageBoxFake.h"
#include "platform/ui/UiHooks.h"
#include "platform/window/DialogFake.h"
#include "platform/window/Window.h"
#include "support/Captura.h"
#include "support/DatosPrueba.h"
#include "support/DatumsEnviados.h"
#include "support/Hablador.h"
#include "support/PosterGrabador.h"
#include "tracks/TVolGPS.h"

namespace {

constexpr char kGGA[] = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
constexpr char kGGASinFix[] = "$GPGGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,*46\r\n";

std::string Repite(const char* trozo, size_t bytes)
{
    std::string s;
    while (s.size() < bytes) s += trozo;
    return s;
}

// A device without a port that offers two stored tracks and records which one it was asked for.
class ProtocoloConTracks : public TProtocolo {
public:
    static constexpr char kNombre[] = "Track list test device";
    ProtocoloConTracks() : TProtocolo(kNombre, "TLT") {}
    bool Usa_Puerto() const override { return false; }
    bool Admite_Lista_Tracks() const override { return true; }
    void Lista_Tracks(TPuertoCom&, TVectorTracksDisp& lista) override
    {
        lista.Vacia(true);
        lista.Inserta_En(new TTracksDisp("ACTIVE LOG", 7));
        lista.Inserta_En(new TTracksDisp("Saved", 42));
    }
    void Recibe_Tracks(TEventoGPS*, VectorP<TVolGPS>&, TPuertoCom&, const std::atomic<bool>*, bool,
                       int indice) override
    {
        pedido = indice;
    }
    std::atomic<int> pedido{-100};
};

class TEventoGPShWinDeteccionTest : public PuertoNMEAFixture {
protected:
    void SetUp() override
    {
        // SiRF positions come as ECEF coordinates, turned into the datum table's WGS 84.
        DString error;
        ASSERT_TRUE(Carga_Datums_Enviados(error)) << error.c_str();
        PuertoNMEAFixture::SetUp();
        modulo = plat::LoadLibrary(u"OrvexResources.dll");
        if (!modulo) GTEST_SKIP() << "OrvexResources.so is not beside the engine library in this build";
        modulo_motor = hModuloRecursos;
        hModuloRecursos = modulo;
        hWndPadreDialogos = nullptr;
        tracks = new ProtocoloConTracks();
        lista->Inserta_En(tracks);
        Config->Puertos.Get_Puerto(1).Nombre_Protocolo = ProtocoloConTracks::kNombre;
    }
    void TearDown() override
    {
        Termina_Cancela();
        if (modulo) {
            hModuloRecursos = modulo_motor;
            plat::FreeLibrary(modulo);
        }
        PuertoNMEAFixture::TearDown();
    }

    // Cancels the transfer dialog ms after it opens, from another thread, as a user's tap would
    // come while the thread works; nothing once Termina_Cancela was called.
    void Cancela_Tras(int ms)
    {
        Termina_Cancela();
        hecho = false;
        dialogos.Al_Abrir(108, [this, ms](plat::HWND d) {
            cancela = std::thread([this, d, ms] {
                const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
                while (!hecho.load() && std::chrono::steady_clock::now() < fin)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                if (!hecho.load()) plat::PostMessageW(d, plat::WM_COMMAND, plat::IDCANCEL, 0);
            });
        });
    }
    void Termina_Cancela()
    {
        hecho = true;
        if (cancela.joinable()) cancela.join();
    }

    std::atomic<bool> hecho{false};
    std::thread cancela;
    plat::LibraryHandle modulo = nullptr;
    void* modulo_motor = nullptr;
    plat::DialogFake dialogos;
    plat::MessageBoxFake cajas;
    TEventoGPShWin poster{nullptr};
    ProtocoloConTracks* tracks = nullptr;
};

// Identification and a position read of an NMEA receiver; the scan, and its entry point that
// stores the receiver found in a port setting.
TEST_F(TEventoGPShWinDeteccionTest, OperationsAgainstAReceiver)
{
    Hablador h(pty);
    h.Envia(Repite(kGGA, 400000)).Empieza();
    {
        SCOPED_TRACE("identification");
        TIdentificacionGPS id;
        EXPECT_TRUE(poster.Identifica(id));
        EXPECT_STREQ(id.modelo.c_str(), "NMEA");
    }
    {
        SCOPED_TRACE("a position");
        EXPECT_TRUE(poster.Lee_Posicion(0));
    }
    {
        SCOPED_TRACE("the scan");
        int32_t puerto = -1, velocidad = 0;
        DString protocolo, error("kept");
        ASSERT_TRUE(poster.AutoDetecta(puerto, protocolo, velocidad, error));
        EXPECT_EQ(puerto, 400);
        EXPECT_STREQ(protocolo.c_str(), "NMEA");
        EXPECT_EQ(velocidad, 4800);
        EXPECT_STREQ(error.c_str(), "");
    }
    {
        SCOPED_TRACE("the scan into port setting 2");
        DString texto;
        ASSERT_TRUE(poster.AutoDetecta_Puerto(2, texto));
        EXPECT_EQ(texto.c_str(), Linea(kIdiReceptorDetectadoEn) + "401");
        const TConfigPuerto& r = Config->Puertos.Get_Puerto(2);
        EXPECT_EQ(r.Puerto, 400);
        EXPECT_EQ(r.Velocidad, 4800);
        EXPECT_STREQ(r.Nombre_Protocolo.c_str(), "NMEA");
    }
    for (const auto& r : dialogos.Records()) EXPECT_EQ(r.id, 108);
    EXPECT_EQ(dialogos.Records().size(), 4u);
}

// A scan cancelled from the dialog finds nothing: the cancel text comes out, the setting stays.
TEST_F(TEventoGPShWinDeteccionTest, ACancelledScanStoresNothing)
{
    Cancela_Tras(300);
    Config->Puertos.Get_Puerto(2).Puerto = 3;
    int32_t puerto = -1, velocidad = 0;
    DString protocolo("kept"), error;
    EXPECT_FALSE(poster.AutoDetecta(puerto, protocolo, velocidad, error));
    EXPECT_EQ(error.c_str(), Linea(kIdiConexionCancelada));
    EXPECT_EQ(puerto, -1);
    EXPECT_STREQ(protocolo.c_str(), "kept");
    Cancela_Tras(300);
    DString texto;
    EXPECT_FALSE(poster.AutoDetecta_Puerto(2, texto));
    EXPECT_EQ(texto.c_str(), Linea(kIdiConexionCancelada));
    EXPECT_EQ(Config->Puertos.Get_Puerto(2).Puerto, 3);
}

// A position read with "Auto-Detect" over gpsd's SiRF capture: NMEA is tried and fails, SiRF
// answers and gives the fix.
TEST_F(TEventoGPShWinDeteccionTest, AutoDetectReadsASirfFix)
{
    SALTA_SIN_DATOS_PRUEBA("gpsd");
    const std::string captura = Cuerpo_Captura("gpsd/sirfstarv.log");
    ASSERT_FALSE(captura.empty());
    std::string bytes;
    while (bytes.size() < 400000) bytes += captura;
    Hablador h(pty);
    h.Envia(bytes).Empieza();
    Config->Puertos.Get_Puerto(0).Nombre_Protocolo = "Auto-Detect";
    Config->Com.Last_Autodetect_Protocol = 0;
    // A read that never gets its fix would wait for ever: the test gives it 60 s.
    Cancela_Tras(60000);
    EXPECT_TRUE(poster.Lee_Posicion(0));
    EXPECT_EQ(cajas.Boxes().size(), 0u);
    EXPECT_EQ(static_cast<int>(Config->Com.Last_Autodetect_Protocol), 1) << "the SiRF candidate answered";
}

// The track choice of a download: the device's list is offered, and a cancelled choice ends the
// download without asking the device for any track.
TEST_F(TEventoGPShWinDeteccionTest, ACancelledTrackChoiceDownloadsNothing)
{
    // The list choice's own dialog, where it opens one, is cancelled too.
    dialogos.Al_Abrir(187, [](plat::HWND d) { plat::SendMessageW(d, plat::WM_COMMAND, plat::IDCANCEL, 0); });
    VectorP<TVolGPS> lista(1, 1, true);
    lista.Inserta_En(new TVolGPS(nullptr));
    TPeticionTracks peticion{&lista, false};
    EXPECT_FALSE(poster.Ejecuta(kOpRecibeTracks, &peticion, 1));
    EXPECT_EQ(tracks->pedido.load(), -100);
}

// Cancel while a position is awaited from a receiver without a fix: the dialog ends with 2 once
// the thread has ended.
TEST_F(TEventoGPShWinDeteccionTest, CancelWhileAPositionIsAwaited)
{
    Hablador h(pty);
    h.Envia(Repite(kGGASinFix, 400000)).Empieza();
    Cancela_Tras(600);
    EXPECT_FALSE(poster.Lee_Posicion(0));
    ASSERT_EQ(dialogos.Records().size(), 1u);
    EXPECT_EQ(dialogos.Records()[0].result, 2);
}

// Two position reads through the one "Auto-Detect" at once, as the moving map and a transfer may
// run them: an NMEA receiver on one port and a SiRF receiver on another, each connected to its own.
TEST_F(TEventoGPShWinDeteccionTest, TwoPositionReadsThroughAutoDetectAtOnce)
{
    SALTA_SIN_DATOS_PRUEBA("gpsd");
    PseudoTerminal pty2;
    ASSERT_TRUE(pty2.Abierto());
    Config->Puertos.Serial_Devices_Extra = (pty.Ruta() + ";" + pty2.Ruta()).c_str();
    for (int i : {0, 1}) {
        TConfigPuerto& r = Config->Puertos.Get_Puerto(i);
        r.Nombre_Protocolo = "Auto-Detect";
        r.Puerto = 400 + i;
        r.Datum = -1;
    }
    std::string sirf;
    while (sirf.size() < 400000) sirf += Cuerpo_Captura("gpsd/sirfstarv.log");
    Hablador nmea(pty), sirfstar(pty2);
    nmea.Envia(Repite(kGGA, 400000)).Empieza();
    sirfstar.Envia(sirf).Empieza();
    PosterGrabador posters[2];
    std::unique_ptr<TThreadComm> hilos[2];
    for (int i : {0, 1}) {
        hilos[i] = std::make_unique<TThreadComm>(&posters[i], kOpLeePosicion, nullptr, i);
        ASSERT_TRUE(hilos[i]->Start());
    }
    const char* esperados[] = {"NMEA", "Sirf"};
    for (int i : {0, 1}) {
        SCOPED_TRACE(esperados[i]);
        if (!posters[i].Espera_Fin(30000)) hilos[i]->Para();
        hilos[i].reset();
        ASSERT_EQ(posters[i].Cuenta(kMensajeFin), 1u);
        EXPECT_EQ(posters[i].Primero(kMensajeFin).wParam, 1u) << posters[i].Primero(kMensajeFin).texto;
        EXPECT_EQ(posters[i].Primero(kMensajeConectado).texto, esperados[i]);
    }
}

}  // namespace
