// The device operations behind the transfer dialog, headless: the dialog fake answers template
// 108 and runs each test's steps inside the dialog's loop (sending the thread's messages
// itself where the test drives the progress), the message boxes are recorded, the clock is fake.
#include "gps/TEventoGPShWin_Operaciones.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/DString.h"
#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TConfigPuertos.h"
#include "base/TIdiomaDefGPS.h"
#include "base/Ventanas.h"
#include "core/TEventoGPS.h"
#include "gps/DialogosDispositivo.h"
#include "gps/TProtocolo.h"
#include "gps/TThreadComm.h"
#include "platform/clock/ClockFake.h"
#include "platform/messages/Messages.h"
#include "platform/power/IdleTimer.h"
#include "platform/codepage/Utf8.h"
#include "platform/ui/MessageBoxFake.h"
#include "platform/window/DialogFake.h"
#include "support/DialogosPrueba.h"
#include "support/ProtocoloGuion.h"
#include "tracks/TVolGPS.h"

#include "PuertoNMEAFixture.h"

namespace {

const plat::DialogItemTemplate kItems[] = {
    {1001, plat::kItemProgress, 0, 0, 100, 10, nullptr}, {1002, plat::kItemStatic, 0, 10, 100, 10, nullptr},
    {1003, plat::kItemStatic, 0, 20, 100, 10, nullptr},  {1004, plat::kItemStatic, 0, 30, 100, 10, nullptr},
    {1005, plat::kItemStatic, 0, 40, 100, 10, nullptr},  {1006, plat::kItemStatic, 0, 50, 100, 10, nullptr},
    {1094, plat::kItemStatic, 0, 60, 100, 10, nullptr},  {2, plat::kItemButton, 0, 70, 100, 10, "Cancel"},
};
const plat::DialogTemplate kPlantilla{108, 200, 100, "", int(sizeof kItems / sizeof kItems[0]), kItems};

// A scripted protocol that admits no position read.
class ProtocoloSinPosicion : public ProtocoloGuion {
public:
    static constexpr char kNombre[] = "No-position test protocol";
    ProtocoloSinPosicion() : ProtocoloGuion(false) { Nombre_Protocolo = kNombre; }
    bool Admite_Posicion(TPuertoCom&) const override { return false; }
};

std::string Texto(plat::HWND d, int id)
{
    char16_t b[512];
    plat::GetDlgItemTextW(d, id, b, 512);
    return plat::Utf16ToUtf8(b);
}

// The answer of the list choice the track choice opens.
// Waits (at most 10 s) until a message of that number is queued for the window.
void Espera_En_Cola(plat::HWND d, uint32_t mensaje)
{
    plat::MSG m{};
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!plat::PeekMessageW(&m, d, mensaje, mensaje, plat::PM_NOREMOVE) && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

class TEventoGPShWinTest : public PuertoNMEAFixture {
protected:
    void SetUp() override
    {
        PuertoNMEAFixture::SetUp();
        guion = new ProtocoloGuion(false);
        lista->Inserta_En(guion);
        sin_posicion = new ProtocoloSinPosicion();
        lista->Inserta_En(sin_posicion);
        Config->Puertos.Get_Puerto(1).Nombre_Protocolo = ProtocoloGuion::kNombre;
        Config->Puertos.Get_Puerto(2).Nombre_Protocolo = ProtocoloSinPosicion::kNombre;
        dialogos.Pon_Plantilla(&kPlantilla);
        hWndPadreDialogos = nullptr;
    }
    void TearDown() override { PuertoNMEAFixture::TearDown(); }
    std::vector<plat::RecordedBox> Cajas() { return cajas.Boxes(); }

    RecursosPrueba recursos;
    plat::DialogFake dialogos;
    plat::MessageBoxFake cajas;
    plat::ClockFake reloj;
    ProtocoloGuion* guion = nullptr;
    ProtocoloSinPosicion* sin_posicion = nullptr;
    TEventoGPShWin poster{nullptr};
};

// The progress texts, the bar and the falling estimate, step by step on the fake clock.
TEST_F(TEventoGPShWinTest, ProgressTextsBarAndEstimate)
{
    guion->conexion = ProtocoloGuion::Conexion::Espera_Parada;
    struct Paso {
        uint32_t mensaje;
        uintptr_t w;
        intptr_t l;
        uint32_t tick;          // the clock before the message
        std::string texto;      // item 1004 after
        std::string estimacion; // item 1005 after ("-": not checked)
        int barra;              // the bar's position after
    };
    const std::string p = Linea(kIdiProgresoPaquetes), t = Linea(kIdiTiempoRestante);
    auto De = [&](int a, int b) { return std::string(Formatea_Idioma(p.c_str(), {a, b}).c_str()); };
    auto Resta = [&](int m, int s) { return std::string(Formatea_Idioma(t.c_str(), {m, s}).c_str()); };
    const Paso pasos[] = {
        // Without a range: the packet count alone, no bar, no estimate.
        {kMensajeInicioProgreso, 0, 0, 1000, "Paquete 0 ", "", 0},
        {kMensajePasoProgreso, 2, -1, 1500, "Paquete 1 ", "", 0},
        {kMensajePasoProgreso, 2, -1, 9000, "Paquete 2 ", "", 0},
        // A range of 100 from tick 10000.
        {kMensajeInicioProgreso, 100, 0, 10000, De(0, 100), "", 0},
        // Steps without the refresh flag move nothing on screen.
        {kMensajePasoProgreso, 0, 10, 11000, De(0, 100), "", 0},
        // 25 positions never give an estimate, whatever the time.
        {kMensajePasoProgreso, 2, 25, 11500, De(25, 100), "", 25},
        // Position 26 after 2.5 s (3.5 with the added second): 74 / (26 / 3.5) = 9.96 s.
        {kMensajePasoProgreso, 2, 26, 12500, De(26, 100), Resta(0, 9), 26},
        // A higher estimate leaves the shown one.
        {kMensajePasoProgreso, 2, 27, 40000, De(27, 100), Resta(0, 9), 27},
        // A lower one replaces it: 10 / (90 / 32) = 3.6 s.
        {kMensajePasoProgreso, 2, 90, 41000, De(90, 100), Resta(0, 3), 90},
        // A position past the total raises the total; the bar stays at its range's end.
        {kMensajePasoProgreso, 2, 120, 42000, De(120, 120), "-", 100},
    };
    int abiertos = 0;
    dialogos.Al_Abrir(108, [&](plat::HWND d) {
        ++abiertos;
        EXPECT_EQ(Texto(d, 1002), Linea(kIdiConectandoGPS));
        EXPECT_FALSE(plat::IsDlgItemVisible(d, 1094));
        EXPECT_TRUE(plat::IsDlgItemEnabled(d, 2));
        DString titulo = Linea(kIdiMenuTransferenciaGPS).c_str();
        titulo.Elimina_Caracter_Todos('&');
        EXPECT_EQ(plat::Utf16ToUtf8(plat::GetDialogTitle(d)), titulo.c_str());
        const uint64_t resets = plat::SystemIdleTimerResetCount();
        for (const Paso& paso : pasos) {
            SCOPED_TRACE(paso.texto + " at " + std::to_string(paso.tick));
            reloj.SetTickCount(paso.tick);
            EXPECT_EQ(plat::SendMessageW(d, paso.mensaje, paso.w, paso.l), 1);
            EXPECT_EQ(Texto(d, 1004), paso.texto);
            if (paso.estimacion != "-") {
                EXPECT_EQ(Texto(d, 1005), paso.estimacion);
            }
            EXPECT_EQ(plat::SendDlgItemMessageW(d, 1001, plat::PBM_GETPOS, 0, 0), paso.barra);
        }
        EXPECT_EQ(plat::SystemIdleTimerResetCount() - resets, 8u) << "each step keeps the device awake";
        // Messages without effect are still handled; a stranger is not.
        EXPECT_EQ(plat::SendMessageW(d, kMensajeSinAccion1, 0, 0), 1);
        EXPECT_EQ(plat::SendMessageW(d, kMensajeSiguienteFase, 0, 0), 0);
        plat::SendMessageW(d, plat::WM_COMMAND, 2, 0);
    });
    EXPECT_FALSE(poster.Ejecuta(kOpLeePosicion, nullptr, 1));
    EXPECT_EQ(abiertos, 1);
}

// The end of a transfer: the boxes and results of each outcome.
TEST_F(TEventoGPShWinTest, OutcomesAndTheirBoxes)
{
    struct Caso {
        const char* nombre;
        ProtocoloGuion::Conexion conexion;
        bool resultado;
        bool caja;
        std::string final_texto;  // how the box's text ends
        uint32_t icono;
    };
    const Caso casos[] = {
        {"success, empty result", ProtocoloGuion::Conexion::Conecta, true, false, "", 0},
        {"connection failure", ProtocoloGuion::Conexion::Falla, false, true, " !!!! !!!!", plat::MB_ICONHAND},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cajas.Clear();
        guion->conexion = c.conexion;
        EXPECT_EQ(poster.Ejecuta(kOpConecta, nullptr, 1), c.resultado);
        const auto boxes = Cajas();
        ASSERT_EQ(boxes.size(), c.caja ? 1u : 0u);
        if (c.caja) {
            const std::string texto = plat::Utf16ToUtf8(boxes[0].text);
            EXPECT_GE(texto.size(), c.final_texto.size());
            EXPECT_EQ(texto.substr(texto.size() - c.final_texto.size()), c.final_texto) << texto;
            EXPECT_EQ(boxes[0].flags & plat::MB_ICONMASK, c.icono);
        }
        EXPECT_EQ(hWndPadreDialogos, nullptr) << "the owner window is restored";
    }
}

// Cancel while the thread runs disables itself and keeps the dialog until the thread's end; a
// second transfer while one is open is refused.
TEST_F(TEventoGPShWinTest, CancelWaitsForTheThreadAndASecondTransferIsRefused)
{
    guion->conexion = ProtocoloGuion::Conexion::Espera_Parada;
    bool segundo = true;
    dialogos.Al_Abrir(108, [&](plat::HWND d) {
        TEventoGPShWin otro(nullptr);
        segundo = otro.Ejecuta(kOpConecta, nullptr, 1);
        while (!guion->esperando) std::this_thread::yield();
        plat::SendMessageW(d, plat::WM_COMMAND, 2, 0);
        EXPECT_FALSE(plat::IsDlgItemEnabled(d, 2));
        EXPECT_TRUE(plat::IsDialog(d)) << "the dialog stays until the thread ends";
    });
    EXPECT_FALSE(poster.Ejecuta(kOpConecta, nullptr, 1));
    EXPECT_FALSE(segundo);
    EXPECT_TRUE(guion->vio_parada);
    ASSERT_EQ(dialogos.Records().size(), 1u) << "the refused transfer opened no dialog";
    EXPECT_EQ(dialogos.Records()[0].result, 2);
}

// Texts handed over with 5689 and 5697 are shown (and freed: the leak check sees them), a step
// before any range counts packets, and an end after the end shows nothing: a protocol's 5686, a
// second one and the thread's own last message give one box and the first outcome.
TEST_F(TEventoGPShWinTest, OwnedTextsStepBeforeRangeAndRepeatedEnds)
{
    guion->conexion = ProtocoloGuion::Conexion::Espera_Parada;
    dialogos.Al_Abrir(108, [&](plat::HWND d) {
        struct Paso {
            uint32_t mensaje;
            uintptr_t w;
            intptr_t l;
            std::string texto;  // item 1004 after
        };
        const std::string p = Linea(kIdiProgresoPaquetes);
        const Paso pasos[] = {
            {kMensajePasoProgreso, 2, -1, "Paquete 1 "},
            {kMensajePasoProgreso, 2, 5, "Paquete 5 "},
            {kMensajeTextoEspera, reinterpret_cast<uintptr_t>(new DString("Waiting for a fix")), 0, "Waiting for a fix"},
            {kMensajeTextoEstado, reinterpret_cast<uintptr_t>(new DString(std::string(10000, 's').c_str())), 0,
             std::string(10000, 's')},
            {kMensajeInicioProgreso, 10, 0, Formatea_Idioma(p.c_str(), {0, 10}).c_str()},
        };
        for (const Paso& paso : pasos) {
            SCOPED_TRACE(paso.texto.substr(0, 20));
            EXPECT_EQ(plat::SendMessageW(d, paso.mensaje, paso.w, paso.l), 1);
            EXPECT_EQ(Texto_Item(d, 1004), paso.texto);
            EXPECT_EQ(plat::SendDlgItemMessageW(d, 1001, plat::PBM_GETPOS, 0, 0), 0);
            EXPECT_EQ(Texto_Item(d, 1005), "");
        }
        // The thread stops and queues its last message; two ends come before it.
        while (!guion->esperando) std::this_thread::yield();
        Pulsa(d, plat::IDCANCEL);
        Espera_En_Cola(d, kMensajeFalloConexion);
        plat::SendMessageW(d, kMensajeFin, 1, reinterpret_cast<intptr_t>(new DString("Done")));
        plat::SendMessageW(d, kMensajeFin, 0, reinterpret_cast<intptr_t>(new DString("Again")));
        plat::MSG m{};
        ASSERT_TRUE(plat::PeekMessageW(&m, d, kMensajeFalloConexion, kMensajeFalloConexion, plat::PM_REMOVE));
        plat::DispatchMessageW(&m);
    });
    EXPECT_TRUE(poster.Ejecuta(kOpConecta, nullptr, 1));
    const auto boxes = Cajas();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(plat::Utf16ToUtf8(boxes[0].text), "Done");
    ASSERT_EQ(dialogos.Records().size(), 1u);
    EXPECT_EQ(dialogos.Records()[0].result, 1);
}

// A question runs on the dialog's thread with the dialog's window; one its asker gave up on
// before the dialog took it is skipped.
TEST_F(TEventoGPShWinTest, QuestionsRunUnlessAbandoned)
{
    struct Contexto {
        std::atomic<int> llamadas{0};
        plat::HWND ventana = nullptr;
        uint32_t mensaje = 0;
    };
    static auto Funcion = [](void* c, plat::HWND ventana, int uno, uint32_t mensaje) {
        auto* contexto = static_cast<Contexto*>(c);
        ++contexto->llamadas;
        contexto->ventana = ventana;
        contexto->mensaje = uno == 1 ? mensaje : 0;
    };
    struct Caso {
        const char* nombre;
        uint32_t espera_ms;
        bool contestada;
        int llamadas;
    };
    const Caso casos[] = {{"answered", 20000, true, 1}, {"abandoned", 30, false, 0}};
    guion->conexion = ProtocoloGuion::Conexion::Espera_Parada;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Contexto contexto;
        std::atomic<int> contestada{-1};
        std::thread asker;
        plat::HWND dialogo = nullptr;
        dialogos.Al_Abrir(108, [&](plat::HWND d) {
            dialogo = d;
            TEventoGPShWin* al_dialogo = new TEventoGPShWin(d);
            asker = std::thread([&, al_dialogo] {
                contestada = TProtocolo::Pregunta_Usuario(al_dialogo, Funcion, &contexto, c.espera_ms) ? 1 : 0;
                delete al_dialogo;
            });
            // The abandoned question is given up on before the loop takes it; Cancel comes after
            // the answered one.
            if (!c.contestada) asker.join();
            Espera_En_Cola(d, kMensajePregunta);
            plat::PostMessageW(d, plat::WM_COMMAND, 2, 0);
        });
        EXPECT_FALSE(poster.Ejecuta(kOpConecta, nullptr, 1));
        if (asker.joinable()) asker.join();
        EXPECT_EQ(contestada.load(), c.contestada ? 1 : 0);
        EXPECT_EQ(contexto.llamadas.load(), c.llamadas);
        if (c.llamadas) {
            EXPECT_EQ(contexto.ventana, dialogo);
            EXPECT_EQ(contexto.mensaje, kMensajePregunta);
        }
    }
}

// The track choice offers the device's entries in the list dialog over the transfer dialog,
// titled with the operation, and answers the chosen entry's id, or the cancelled answer.
TEST_F(TEventoGPShWinTest, TrackChoiceAnswersTheEntrysId)
{
    guion->conexion = ProtocoloGuion::Conexion::Espera_Parada;
    struct Caso {
        int eleccion;  // -1: Cancel
        int respuesta;
    };
    const Caso casos[] = {{1, 42}, {0, 7}, {-1, kEleccionTrackCancelada}};
    int eleccion = -1;
    std::vector<std::string> titulos;
    plat::HWND transferencia = nullptr;
    dialogos.Al_Abrir(kPlantillaEleccion, [&](plat::HWND d) {
        EXPECT_EQ(hWndPadreDialogos, d);
        EXPECT_EQ(Entradas_Lista(d, kItemEleccionLista), (std::vector<std::string>{"ACTIVE LOG", "Saved"}));
        titulos.push_back(plat::Utf16ToUtf8(plat::GetDialogTitle(d)));
        if (eleccion < 0) {
            Pulsa(d, plat::IDCANCEL);
            return;
        }
        plat::SendDlgItemMessageW(d, kItemEleccionLista, plat::CB_SETCURSEL, uintptr_t(eleccion), 0);
        Pulsa(d, plat::IDOK);
    });
    dialogos.Al_Abrir(108, [&](plat::HWND d) {
        transferencia = d;
        TVectorTracksDisp tracks;
        tracks.Inserta_En(new TTracksDisp("ACTIVE LOG", 7));
        tracks.Inserta_En(new TTracksDisp("Saved", 42));
        for (const Caso& c : casos) {
            eleccion = c.eleccion;
            std::atomic<int> respuesta{kEleccionTrackPendiente};
            plat::SendMessageW(d, kMensajeEleccionTrack, reinterpret_cast<uintptr_t>(&respuesta),
                               reinterpret_cast<intptr_t>(&tracks));
            EXPECT_EQ(respuesta.load(), c.respuesta) << c.eleccion;
            EXPECT_EQ(hWndPadreDialogos, d) << "the list gives the transfer dialog back";
        }
        TVectorTracksDisp vacia;
        std::atomic<int> respuesta{kEleccionTrackPendiente};
        plat::SendMessageW(d, kMensajeEleccionTrack, reinterpret_cast<uintptr_t>(&respuesta),
                           reinterpret_cast<intptr_t>(&vacia));
        EXPECT_EQ(respuesta.load(), kEleccionTrackCancelada) << "an empty list";
        plat::SendMessageW(d, plat::WM_COMMAND, 2, 0);
    });
    poster.Ejecuta(kOpLeePosicion, nullptr, 1);
    DString titulo;
    TThreadComm(nullptr, kOpLeePosicion, nullptr, 1).Titulo_Operacion(titulo);
    EXPECT_EQ(titulos, std::vector<std::string>(3, titulo.c_str())) << "no list for the empty one";
}

// The entry points: the empty track list gets a track; the given setting's protocol decides
// whether a position read needs a dialog at all.
TEST_F(TEventoGPShWinTest, EntryPoints)
{
    guion->conexion = ProtocoloGuion::Conexion::Falla;
    Config->Puertos.Get_Puerto(0).Nombre_Protocolo = ProtocoloGuion::kNombre;
    VectorP<TVolGPS> tracks(5, 5, true);
    EXPECT_FALSE(poster.Recibe_Tracks(tracks));
    EXPECT_EQ(tracks.Num(), 1);

    struct Caso {
        int puerto;
        bool resultado;
        size_t dialogos;
    };
    // Setting 0 admits a read; setting 2 does not, whatever setting 0 says.
    const Caso casos[] = {{2, true, 0}, {1, false, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.puerto);
        const size_t antes = dialogos.Records().size();
        EXPECT_EQ(poster.Lee_Posicion(c.puerto), c.resultado);
        EXPECT_EQ(dialogos.Records().size() - antes, c.dialogos);
    }
}

}  // namespace
