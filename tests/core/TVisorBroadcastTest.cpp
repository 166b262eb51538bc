// The live broadcast of the handheld viewer: command 251 switches the source (only once sending
// is configured), command 258 downloads the channel list from a loopback server and follows the
// channel chosen, the private entry asks its password (kind 27), and failures are shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/RecordingLog.h"
#include "base/TConfig.h"
#include "core/TControlFlota.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/DatosFixture.h"
#include "data/TComandasVelantis.h"
#include "gps/DialogosDispositivo.h"
#include "gps/TProtocolo.h"
#include "gps/TProtocolo_ZPL.h"
#include "platform/clock/ClockFake.h"
#include "platform/ui/UiHooks.h"
#include "platform/window/DialogFake.h"
#include "support/DialogosPrueba.h"
#include "support/ServidorHTTP.h"

namespace {

// In Unix seconds, as the server's fecha line gives it; the device clock takes milliseconds, hence
// the factor of 1000 in SetUp.
constexpr int64_t kAhora = 1798000000;

class VisorBroadcast : public TVisor_VelantisPocket {
public:
    // Replaces the update of the menu checks with a counter, so a test can tell that a command
    // asked for it.
    void Actualiza_Checks(uintptr_t, uintptr_t) override { ++checks; }
    int checks = 0;
};

// What the list choice was shown, and the index it answers.
struct Eleccion {
    // A single global object, because the dialog hook is a plain function with no context
    // argument. SetUp resets it, so one test's answer does not reach the next.
    std::vector<std::string> nombres;
    std::string etiqueta;
    int respuesta = -1;
    int veces = 0;
} eleccion;

// The list choice's taps, headless: records the entries and the label, then chooses the answer
// (Cancel for a negative one).
void Elige(plat::HWND d)
{
    // The entries and the label are read before a button is pressed, since OK or Cancel ends the
    // dialog that holds them.
    eleccion.nombres = Entradas_Lista(d, kItemEleccionLista);
    eleccion.etiqueta = Texto_Item(d, kItemEleccionEtiqueta);
    ++eleccion.veces;
    if (eleccion.respuesta < 0) {
        Pulsa(d, plat::IDCANCEL);
        return;
    }
    plat::SendDlgItemMessageW(d, kItemEleccionLista, plat::CB_SETCURSEL, uintptr_t(eleccion.respuesta), 0);
    Pulsa(d, plat::IDOK);
}

class TVisorBroadcast : public DatosDatumsFixture {
protected:
    void SetUp() override
    {
        DatosDatumsFixture::SetUp();
        Config->Windows.Cargar_Ultimos_Objetos = false;
        // The protocol list is a global pointer. The test puts its own list there and keeps the
        // earlier one for TearDown to restore.
        previa = Lista_Protocolos;
        Lista_Protocolos = &protocolos;
        Crea_Lista_Protocolos(protocolos);
        // The viewer is made first because the document is built from a pointer to it; the two are
        // then linked in both directions.
        visor = std::make_unique<VisorBroadcast>();
        doc = std::make_unique<TDatos_Velantis_Pocket>(visor.get());
        doc->visor = visor.get();
        visor->Set_Documento(doc.get());
        doc->Pon_Callback_MessageBox(Caja, this);
        eleccion = Eleccion();
        dialogos.Al_Abrir(kPlantillaEleccion, Elige);
        reloj.SetUnixMilliseconds(kAhora * 1000);
        // A writable array and not a string literal, because mkdtemp replaces the six X in place.
        char plantilla[] = "/tmp/orvex-broadcast-XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        carpeta = plantilla;
        std::filesystem::create_directories(carpeta + "/broadcast");
        Config->GPRS.Password_Private_Channel = "pw 1";
    }
    void TearDown() override
    {
        // The order matters: the service is stopped while the document and the protocols exist,
        // the document goes before the viewer it points to, and the protocols are emptied before
        // the global list is given back.
        doc->flota.Para_Servicio(-1);
        doc.reset();
        visor.reset();
        protocolos.Vacia(true);
        Lista_Protocolos = previa;
        std::filesystem::remove_all(carpeta);
        DatosDatumsFixture::TearDown();
    }
    int Comanda(int c) { return visor->Ejecuta_Comanda(c, 0, "", 0); }
    bool Activo() { return doc->flota.EsActivo_Servicio(2); }
    // The cast is to a reference, so a protocol of another type throws std::bad_cast and fails the
    // test instead of reading a wrong object.
    std::string Canal() { return dynamic_cast<TProtocolo_ZPL&>(*Protocolo_Seguimiento_Difusion).canal.c_str(); }
    // The list the loopback server answers, with the server's time this far from the device's.
    void Servidor(const std::string& canales, int64_t desfase = 0)
    {
        // The stream is a temporary that closes at the end of this statement, so the whole list is
        // on disk before a request can ask for it. A second call overwrites the file.
        std::ofstream(carpeta + "/broadcast/channel_embedded.php", std::ios::binary)
            << "channel_list_version=2\r\nfecha=" << kAhora + desfase << "\r\n" << canales;
        // One server is kept for the whole test. Later calls just change the file that it serves
        // from the folder.
        if (!servidor) servidor = std::make_unique<ServidorHTTP>(carpeta);
        ASSERT_NE(servidor->Puerto(), 0);
        Config->GPRS.Broadcast_Host = ("127.0.0.1:" + std::to_string(servidor->Puerto())).c_str();
    }
    static int Caja(void* ctx, const char* texto, const char*, int estilo, int)
    {
        auto* f = static_cast<TVisorBroadcast*>(ctx);
        f->cajas.push_back(texto);
        f->estilos.push_back(estilo);
        return 0;
    }
    // Records the request and returns without an answer; the test gives that later through
    // EndInputText.
    static int Pide(void* ctx, const char* prompt, const char*, const char* inicial)
    {
        auto* f = static_cast<TVisorBroadcast*>(ctx);
        f->prompts.push_back(prompt);
        f->iniciales.push_back(inicial);
        return 0;
    }

    plat::ClockFake reloj;
    RecursosPrueba recursos;
    plat::DialogFake dialogos;
    VectorP<TProtocolo> protocolos{5, 5, true};
    VectorP<TProtocolo>* previa = nullptr;
    std::unique_ptr<VisorBroadcast> visor;
    std::unique_ptr<TDatos_Velantis_Pocket> doc;
    std::unique_ptr<ServidorHTTP> servidor;
    std::string carpeta;
    std::vector<std::string> cajas, prompts, iniciales;
    std::vector<int> estilos;
};

TEST_F(TVisorBroadcast, TheSwitchWaitsForTheSendingSettingsThenTogglesTheSource)
{
    Config->GPRS.GPRS_Sending_Config_Ok = false;
    // The command answers 1 even when it does not switch the source on, so the result alone does
    // not show whether sending started.
    EXPECT_EQ(Comanda(Command_MovingMap_251), 1);
    EXPECT_FALSE(Activo());
    Config->GPRS.GPRS_Sending_Config_Ok = true;
    EXPECT_EQ(Comanda(Command_MovingMap_251), 1);
    EXPECT_TRUE(Activo());
    EXPECT_TRUE(bool(Config->GPRS.GPRS_Sending_Enabled));
    const TConfigPuerto& registro = Config->Puertos.Get_Puerto(2);
    EXPECT_STREQ(registro.Nombre_Protocolo.c_str(), "Orvex-Broadcast");
    EXPECT_EQ(registro.Puerto, -103);
    // Slot 2 holds the very object that the global broadcast pointer names, not a second protocol
    // of the same kind.
    EXPECT_EQ(Protocolo_Puerto(2), Protocolo_Seguimiento_Difusion);
    EXPECT_GT(visor->checks, 0);
    EXPECT_EQ(Comanda(Command_MovingMap_251), 1);
    EXPECT_FALSE(Activo());
    EXPECT_FALSE(bool(Config->GPRS.GPRS_Sending_Enabled));
}

TEST_F(TVisorBroadcast, AChosenChannelIsFollowed)
{
    // The line without a bar is left out of the choice, and the third field of the last line does
    // not show in its name.
    Servidor("7|Alps\r\nno bar\r\n9|Pyrenees|x\r\n");
    // This and the next setting start switched on, to show that following a channel turns both
    // off.
    Config->TiempoReal.CambioMapa_MovingMap = 2;
    Config->TiempoReal.Usar_Linea_Proa = true;
    // An index into the entries shown, not into the lines downloaded: 1 is Pyrenees, whose number
    // is 9, hence "X611=9" below.
    eleccion.respuesta = 1;
    RecordingLog log;
    EXPECT_EQ(Comanda(Command_MovingMap_258), 1);
    EXPECT_EQ(eleccion.nombres, (std::vector<std::string>{"Alps", "Pyrenees"}));
    EXPECT_EQ(eleccion.etiqueta, "Seleccione Canal:");
    EXPECT_TRUE(cajas.empty());
    EXPECT_TRUE(Activo());
    EXPECT_EQ(Canal(), "X611=9");
    EXPECT_EQ(int(Config->TiempoReal.CambioMapa_MovingMap), 0);
    EXPECT_FALSE(bool(Config->TiempoReal.Usar_Linea_Proa));
    // Neither the list's address nor its password reach the log.
    for (const RecordingLog::Entry& e : log.entries) {
        EXPECT_EQ(e.text.find("channel_embedded"), std::string::npos) << e.text;
        // The configured password is "pw 1". Searching for the part before the space finds it even
        // if the space was encoded for the request.
        EXPECT_EQ(e.text.find("pw"), std::string::npos) << e.text;
    }
    // The list again switches the running source off, with no download.
    EXPECT_EQ(Comanda(Command_MovingMap_258), 1);
    EXPECT_FALSE(Activo());
    // Still 1: no second choice was opened, because the command found the source running and
    // stopped it.
    EXPECT_EQ(eleccion.veces, 1);
    // Cancelling the choice leaves the source off.
    eleccion.respuesta = -1;
    EXPECT_EQ(Comanda(Command_MovingMap_258), 1);
    EXPECT_EQ(eleccion.veces, 2);
    EXPECT_FALSE(Activo());
}

TEST_F(TVisorBroadcast, FailuresAreShownAndLeaveTheSourceOff)
{
    Config->GPRS.Broadcast_Host = "";
    EXPECT_EQ(Comanda(Command_MovingMap_258), 1);
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(estilos[0], 16);
    // The server is 601 seconds ahead of the device, which is refused. The later call puts it 600
    // seconds behind, which is accepted.
    Servidor("7|Alps\r\n", 601);
    eleccion.respuesta = 0;
    EXPECT_EQ(Comanda(Command_MovingMap_258), 1);
    ASSERT_EQ(cajas.size(), 2u);
    // Only the start of the text is compared, since the server's time follows it.
    EXPECT_EQ(cajas[1].rfind("This PDA seems to have an incorrect time/date. The server time is this: ", 0), 0u);
    Servidor("7|Alps\r\n", -600);
    EXPECT_EQ(Comanda(Command_MovingMap_258), 1);
    EXPECT_EQ(cajas.size(), 2u);
    EXPECT_TRUE(Activo());
    EXPECT_EQ(Canal(), "X611=7");
    // The choice opened once in three attempts: the missing host and the wrong clock both ended
    // the command before it.
    EXPECT_EQ(eleccion.veces, 1);
}

TEST_F(TVisorBroadcast, ThePrivateChannelAsksItsPassword)
{
    Servidor("7|Alps\r\n");
    // In this mode the list gains "Private Channels" after the downloaded entries, so with one
    // channel from the server the private entry has index 1.
    Config->General.Modo_Proto = kModoDesarrollador;
    // Without the input-text callback the private entry is followed as a channel of its own.
    eleccion.respuesta = 1;
    EXPECT_EQ(Comanda(Command_MovingMap_258), 1);
    EXPECT_EQ(eleccion.nombres, (std::vector<std::string>{"Alps", "Private Channels"}));
    EXPECT_EQ(Canal(), "X611=privatelogin");
    // Switches the running source off, so that the next command opens the list again instead of
    // just stopping it.
    EXPECT_EQ(Comanda(Command_MovingMap_258), 1);
    ASSERT_FALSE(Activo());

    visor->Set_Callback_Pide_Texto(Pide, this);
    EXPECT_EQ(Comanda(Command_MovingMap_258), 1);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], "Enter Private channel Password");
    EXPECT_EQ(iniciales[0], "");
    // The pending kind is what remains between the question and its answer; the source stays off
    // until EndInputText arrives.
    EXPECT_EQ(visor->tipo_dialogo, 27);
    EXPECT_FALSE(Activo());
    // Cancel: nothing follows.
    visor->EndInputText(0, "secret");
    // The text passed along with the 0 is ignored, and the pending kind is cleared on cancelling
    // just as it is on OK.
    EXPECT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kPilaNada);
    EXPECT_FALSE(Activo());
    // OK: the password as typed becomes the channel and the source comes on.
    EXPECT_EQ(Comanda(Command_MovingMap_258), 1);
    // The ampersand and the space are there to show that the channel keeps the text unchanged,
    // with no encoding applied to it.
    visor->EndInputText(1, "s&cret word");
    EXPECT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kPilaNada);
    EXPECT_TRUE(Activo());
    EXPECT_EQ(Canal(), "X611=s&cret word");
}

}  // namespace
