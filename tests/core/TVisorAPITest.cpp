// Requests of other programs, through a client program of the same user (tests/support): the
// notice through the socket becomes the window message that the test hands to the viewer, the
// request goes through the queues or the packet files, and the reply comes back the same way.
// The answers of the function codes, the checks that refuse a request with a log line and no
// reply, cutting, the protocol levels, the feed of NMEA sentences that moves the own mobile, and
// ending the program while a save question is pending.
#include <gtest/gtest.h>
#include <mqueue.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "VisorFixture.h"
#include "base/RecordingLog.h"
#include "base/TConfig.h"
#include "core/TColasAPI.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TEventoGPS.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/DatosFixture.h"
#include "data/TThreadBlockElem.h"
#include "gps/TMensajeNMEA.h"
#include "platform/files/FaultSwitchFake.h"
#include "platform/gdi/Gdi.h"
#include "platform/messages/Messages.h"
#include "platform/window/Window.h"
#include "support/ClienteAPI.h"
#include "support/ScopedEnv.h"

namespace {

// The viewer with the commands it runs and the files it opens recorded.
class VisorAPI : public TVisor_VelantisPocket {
public:
    int Ejecuta_Comanda(int comanda, int parametro, const char*, uint32_t flags) override
    {
        comandas.push_back(comanda);
        parametros.push_back(parametro);
        flags_comandas.push_back(flags);
        return 1;
    }
    bool Abre_Archivo(const TStringNomFitx& fichero, bool reemplaza, int, const char*,
                      TOrigenApertura origen) override
    {
        abiertos.push_back(fichero.c_str());
        modos.push_back(reemplaza ? 1 : 0);
        origenes.push_back(origen);
        return false;
    }
    std::vector<int> comandas, parametros, modos;
    std::vector<TOrigenApertura> origenes;
    std::vector<uint32_t> flags_comandas;
    std::vector<std::string> abiertos;
};

// An NMEA sentence with its checksum.
std::string Nmea(const std::string& cuerpo)
{
    DString s;
    s.Dsprintf("$%s*%02X", cuerpo.c_str(), static_cast<unsigned>(TMensajeNMEA::Checksum(cuerpo.c_str(), -1)));
    return s.c_str();
}

// The main windows destroyed so far.
int destruidas = 0;
intptr_t Procedimiento(plat::HWND, uint32_t mensaje, uintptr_t, intptr_t)
{
    if (mensaje == plat::WM_DESTROY) ++destruidas;
    return 0;
}
// A main window whose destruction is counted.
plat::HWND Ventana_Nueva()
{
    static const uint16_t clase = [] {
        const plat::WindowClass c{0, &Procedimiento, u"OrvexAPITestWindow"};
        return plat::RegisterClassW(&c);
    }();
    EXPECT_NE(clase, 0);
    return plat::CreateWindowExW(0, u"OrvexAPITestWindow", u"Skyrel", 0, 0, 0, 4, 4, nullptr, nullptr, nullptr,
                                 nullptr);
}

// The queue depth the client and the engine both get from this host.
long Profundidad()
{
    long d = plat::kQueueDepth;
    if (FILE* f = std::fopen("/proc/sys/fs/mqueue/msg_max", "r")) {
        long m = 0;
        if (std::fscanf(f, "%ld", &m) == 1 && m > 0 && m < d) d = m;
        std::fclose(f);
    }
    return d;
}

}  // namespace

class TVisorAPITest : public DatosDatumsFixture {
protected:
    void SetUp() override
    {
        DatosDatumsFixture::SetUp();
        Config->Windows.Cargar_Ultimos_Objetos = false;
        ASSERT_NE(ColasAPI, nullptr);
        runtime = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", top.c_str());
        visor = std::make_unique<VisorAPI>();
        doc = std::make_unique<TDatos_Velantis_Pocket>(visor.get());
        doc->visor = visor.get();
        visor->Set_Documento(doc.get());
        doc->Pon_Callback_MessageBox(Caja, this);
        visor->Set_Callback_Salir(Salir, this);
        ventana = Ventana_Nueva();
        visor->hWnd_principal = ventana;
        ASSERT_TRUE(ColasAPI->Escucha(ventana));
        numero = 1000 + static_cast<uint32_t>(getpid() % 100000);
        cliente = std::make_unique<ClienteAPI>(numero);
        ASSERT_TRUE(cliente->Abre());
        ASSERT_TRUE(cliente->Conecta_Avisos(ColasAPI->Ruta_Avisos()));
    }
    void TearDown() override
    {
        plat::ClearFaults();
        ColasAPI->Deja_De_Escuchar();
        ColasAPI->Cierra();
        cliente.reset();
        if (plat::IsWindow(ventana)) plat::DestroyWindow(ventana);
        doc.reset();
        visor.reset();
        runtime.reset();
        DatosDatumsFixture::TearDown();
    }

    // The level of the client's queues.
    uint32_t Nivel() const { return TVisor_VelantisPocket::kNivelAPIColas + numero; }
    // Hands the viewer every "WM_VELANTIS_API" posted to the window until cuantos came (2 s at
    // most); the number handed.
    int Entrega(int cuantos = 1)
    {
        int n = 0;
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (n < cuantos && std::chrono::steady_clock::now() < fin) {
            plat::MSG m{};
            if (plat::PeekMessageW(&m, ventana, WM_VELANTIS_API, WM_VELANTIS_API, plat::PM_REMOVE)) {
                visor->Ejec_Velantis_API(static_cast<uint32_t>(m.wParam), static_cast<uint32_t>(m.lParam));
                ++n;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return n;
    }
    // A notice through the socket, handed to the viewer.
    void Avisa(uint32_t w, uint32_t l)
    {
        ASSERT_TRUE(cliente->Aviso(w, l));
        ASSERT_EQ(Entrega(), 1);
    }
    // One request at level nivel (0: the client's queues): the reply, or "-" when none came.
    std::string Pide(const std::string& bytes, uint32_t nivel = 0)
    {
        EXPECT_TRUE(cliente->Envia(bytes));
        Avisa(kVelantisAPI_Peticion, nivel ? nivel : Nivel());
        std::string r;
        return cliente->Recibe(r, 20) ? r : "-";
    }
    // Whether a log line holds the text.
    bool En_Registro(const std::string& texto) const
    {
        for (const auto& e : log.entries)
            if (e.text.find(texto) != std::string::npos) return true;
        return false;
    }
    static int Caja(void* ctx, const char* text, const char*, int, int)
    {
        auto* f = static_cast<TVisorAPITest*>(ctx);
        f->cajas.push_back(text);
        return f->respuesta_caja;
    }
    static void Salir(void* ctx) { ++static_cast<TVisorAPITest*>(ctx)->salidas; }

    RecordingLog log;
    std::unique_ptr<ScopedEnv> runtime;
    std::unique_ptr<VisorAPI> visor;
    std::unique_ptr<TDatos_Velantis_Pocket> doc;
    plat::HWND ventana = nullptr;
    uint32_t numero = 0;
    std::unique_ptr<ClienteAPI> cliente;
    std::vector<std::string> cajas;
    int respuesta_caja = 0;
    int salidas = 0;
};

TEST_F(TVisorAPITest, FunctionCodesAnswerInTheAnswerForm)
{
    {
        TLock l(&doc->flota.Lock_Flota(), true);
        bool creado = false;
        // The own mobile and one more.
        doc->flota.Busca_Movil(0, DString("dos"), creado);
        ASSERT_EQ(doc->flota.Num_Moviles(), 2);
    }
    const struct {
        const char* peticion;
        const char* respuesta;
    } casos[] = {
        {"F|0", "G|hello world!"},
        {"F|1", "G|Comanda NO Implementada!"},
        {"F|2", "G|2"},
        {"F|3,7", "G|Error:No existe el movil"},
        {"F|3,-1", "G|Error:No existe el movil"},
        {"F|4", "G|0"},
        {"F|9", "G|Error: command unknown:9"},
        {"F|abc", "G|Error: command unknown:abc"},
        {"F|-1", "G|Error: command unknown:-1"},
        {"F|99999999999,1", "G|Error: command unknown:99999999999,1"},
        {"F|", "G|Error: command unknown:"},
        {"F|0\nF|1", "G|hello world!"},  // the line ends the request
    };
    for (const auto& c : casos) EXPECT_EQ(Pide(c.peticion), c.respuesta) << c.peticion;
    const std::string posicion = Pide("F|3,1");
    EXPECT_EQ(posicion.rfind("G|", 0), 0u) << posicion;
    EXPECT_NE(posicion.find(",dos,"), std::string::npos) << posicion;
}

TEST_F(TVisorAPITest, RefusedRequestsGetALogLineAndNoReply)
{
    const std::string largo_sin_barra(201, 'x');
    const struct {
        std::string peticion;
        const char* registro;  // the log line's text; null: nothing logged
    } casos[] = {
        {"", "Error in TX format"},
        {"F0", "Error in TX format"},
        {largo_sin_barra, "Error in TX format"},
        {std::string(190, 'x') + "|" + std::string(20, 'y'), "unknown letter"},  // "|" inside 200 bytes, long letter
        {std::string(210, 'x') + "|F", "Error in TX format"},  // the "|" lies past 200 bytes
        {std::string("\0F|0", 4), "Error in TX format"},
        {std::string("F\0|0", 4), "Error in TX format"},
        {"Q|1", "unknown letter"},
        {"FF|0", "unknown letter"},
        {"|0", "unknown letter"},
        {"I|abc", "no such command"},
        {"I|99999999999", "no such command"},
        {"I|-1", "no such command"},
        {"I|", "no such command"},
        {"I|999999", "no such command"},
        {"H|x", nullptr},
        {"X|", nullptr},
        {"Y|1", nullptr},
    };
    for (const auto& c : casos) {
        log.entries.clear();
        EXPECT_EQ(Pide(c.peticion), "-") << c.peticion;
        if (c.registro) {
            EXPECT_TRUE(En_Registro(c.registro)) << c.peticion;
        } else {
            EXPECT_TRUE(log.entries.empty()) << c.peticion;
        }
    }
    EXPECT_TRUE(visor->comandas.empty());
}

TEST_F(TVisorAPITest, LongTextsAreCutToTheirFirst200Bytes)
{
    for (size_t largo : {201u, 300u, 1024u}) {
        const std::string peticion = "F|z" + std::string(largo - 3, 'a');
        EXPECT_EQ(Pide(peticion), "G|Error: command unknown:z" + std::string(197, 'a')) << largo;
    }
}

TEST_F(TVisorAPITest, CommandsFilesAndPlaces)
{
    EXPECT_EQ(Pide("I|101"), "A|");
    EXPECT_EQ(visor->comandas, std::vector<int>({101}));
    EXPECT_EQ(visor->parametros, std::vector<int>({0}));
    EXPECT_EQ(visor->flags_comandas, std::vector<uint32_t>({0xFFFFFFFFu}));

    EXPECT_EQ(Pide("D|\\My Documents\\ruta.gpx"), "A|");
    EXPECT_EQ(visor->abiertos, std::vector<std::string>({"\\My Documents\\ruta.gpx"}));
    EXPECT_EQ(visor->modos, std::vector<int>({1}));
    // Another program's file is never the user's own choice.
    EXPECT_EQ(visor->origenes, std::vector<TVisor_Velantis_Comun::TOrigenApertura>({TVisor_Velantis_Comun::kAperturaOtros}));
    // A program or a library named by another program: answered, logged, never opened.
    for (const char* d : {"D|\\My Documents\\prog.exe", "D|\\Windows\\lib.DLL", "D|\"\\a b\\x.exe\" -r"}) {
        log.entries.clear();
        EXPECT_EQ(Pide(d), "A|") << d;
        EXPECT_TRUE(En_Registro("program or library")) << d;
    }
    EXPECT_EQ(visor->abiertos.size(), 1u);

    // A place that is not found is refused only for V and W.
    EXPECT_EQ(Pide("V|city=Lleida"), "B|14");
    EXPECT_EQ(Pide("W|city=Lleida"), "B|14");
    EXPECT_EQ(Pide("M|city=Lleida"), "A|");
}

TEST_F(TVisorAPITest, NmeaFeedMovesTheOwnMobileUntilEverythingClosesWhileItRuns)
{
    // The client attaches, then feeds two fixes.
    Avisa(kVelantisAPI_Conecta, 0);
    const double lat[] = {41.38, 41.3801};
    // Fixes of now and a second later: older ones are timed now, and two fixes of one second merge.
    const std::time_t ahora = std::time(nullptr);
    std::string rmc[2];
    for (int i = 0; i < 2; ++i) {
        const std::time_t t = ahora + i;
        std::tm tm{};
        gmtime_r(&t, &tm);
        char cuerpo[128];
        std::snprintf(cuerpo, sizeof cuerpo, "GPRMC,%02d%02d%02d.00,A,%s,N,00210.200,E,0.0,0.0,%02d%02d%02d,,", tm.tm_hour,
                      tm.tm_min, tm.tm_sec, i ? "4122.806" : "4122.800", tm.tm_mday, tm.tm_mon + 1, tm.tm_year % 100);
        rmc[i] = cuerpo;
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Pide("E|" + Nmea(rmc[i])), "A|");
        TPuntoCoord p;
        TLock l(&doc->flota.Lock_Flota(), true);
        ASSERT_NE(doc->flota.Movil(0), nullptr);
        ASSERT_TRUE(doc->flota.Movil(0)->Get_Current_Position(p));
        EXPECT_NEAR(p.latitud, lat[i], 1e-6);
        EXPECT_NEAR(p.longitud, 2.17, 1e-6);
    }
    ASSERT_TRUE(doc->flota.EsActivo());
    // Everything closed while the moving map ran: refused with 13 until the next attach.
    ASSERT_TRUE(visor->Cierra_Todo(false));
    const std::string e = "E|" + Nmea("GPRMC,221330.00,A,4122.800,N,00210.200,E,0.0,0.0,141123,,");
    EXPECT_EQ(Pide(e), "B|13");
    EXPECT_EQ(Pide(e), "B|13");
    Avisa(kVelantisAPI_Conecta, 0);
    EXPECT_EQ(Pide(e), "A|");
}

TEST_F(TVisorAPITest, ProtocolLevelsChooseTheQueuesOrThePacketFiles)
{
    // Level 3 reads the queues already open: none yet.
    log.entries.clear();
    Avisa(kVelantisAPI_Peticion, TVisor_VelantisPocket::kNivelAPIColas);
    EXPECT_TRUE(En_Registro("Err ReadMsgQueue 6"));
    // Level 5: the queues of number 2, which then stay open for level 3.
    {
        ClienteAPI dos(2);
        ASSERT_TRUE(dos.Abre());
        ASSERT_TRUE(dos.Envia("F|0"));
        Avisa(kVelantisAPI_Peticion, 5);
        std::string r;
        ASSERT_TRUE(dos.Recibe(r));
        EXPECT_EQ(r, "G|hello world!");
        ASSERT_TRUE(dos.Envia("F|1"));
        Avisa(kVelantisAPI_Peticion, TVisor_VelantisPocket::kNivelAPIColas);
        ASSERT_TRUE(dos.Recibe(r));
        EXPECT_EQ(r, "G|Comanda NO Implementada!");
        // A handle gone invalid below level 7 drops the request.
        plat::ArmFault(plat::Fault::QueueRead, EBADF);
        log.entries.clear();
        ASSERT_TRUE(dos.Envia("F|0"));
        Avisa(kVelantisAPI_Peticion, 5);
        EXPECT_FALSE(dos.Recibe(r, 20));
        EXPECT_TRUE(En_Registro("Err ReadMsgQueue 6"));
        ColasAPI->Cierra();
    }
    // From level 7 the queues open again once and the read is tried again.
    plat::ArmFault(plat::Fault::QueueRead, EBADF);
    EXPECT_EQ(Pide("F|0"), "G|hello world!");
    // No request waiting: the read times out, logged, nothing replied.
    log.entries.clear();
    Avisa(kVelantisAPI_Peticion, Nivel());
    std::string r;
    EXPECT_FALSE(cliente->Recibe(r, 20));
    EXPECT_TRUE(En_Registro("Err ReadMsgQueue 1460"));
    // The largest level names a queue number of its own; nothing waits there.
    {
        ClienteAPI mayor(0xFFFFFFFFu - TVisor_VelantisPocket::kNivelAPIColas);
        log.entries.clear();
        Avisa(kVelantisAPI_Peticion, 0xFFFFFFFFu);
        EXPECT_TRUE(En_Registro("Err ReadMsgQueue"));
        ColasAPI->Cierra();
    }
    // Levels below 3: the packet files of the program folder and the named event.
    const std::string carpeta = Host("data");
    plat::NamedEvent::Unlink(TColasAPI::kEvento);
    ClienteAPI::Escribe_Paquete(carpeta, "F|0");
    Avisa(kVelantisAPI_Peticion, 0);
    EXPECT_TRUE(cliente->Espera_Evento(500));
    EXPECT_EQ(ClienteAPI::Lee_Respuesta(carpeta), "G|hello world!");
    EXPECT_FALSE(cliente->Espera_Evento(20));  // set once: an auto-reset event
    ClienteAPI::Escribe_Paquete(carpeta, "F|z" + std::string(300, 'b'));
    Avisa(kVelantisAPI_Peticion, 2);
    EXPECT_TRUE(cliente->Espera_Evento(500));
    EXPECT_EQ(ClienteAPI::Lee_Respuesta(carpeta), "G|Error: command unknown:z" + std::string(197, 'b'));
    // An empty request file, or none: nothing replied, the event not set.
    ClienteAPI::Escribe_Paquete(carpeta, "");
    Avisa(kVelantisAPI_Peticion, 1);
    std::remove((carpeta + "/PACKETTX.DAT").c_str());
    Avisa(kVelantisAPI_Peticion, 1);
    EXPECT_FALSE(cliente->Espera_Evento(20));
    // A reply file that cannot be made: a message box names it, the event stays unset.
    ClienteAPI::Escribe_Paquete(carpeta, "F|0");
    std::remove((carpeta + "/PACKETRX.DAT").c_str());
    ASSERT_EQ(mkdir((carpeta + "/PACKETRX.DAT").c_str(), 0700), 0);
    Avisa(kVelantisAPI_Peticion, 0);
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_NE(cajas[0].find("PACKETRX.DAT"), std::string::npos) << cajas[0];
    EXPECT_FALSE(cliente->Espera_Evento(20));
    plat::NamedEvent::Unlink(TColasAPI::kEvento);
}

TEST_F(TVisorAPITest, TwentyNoticesAtOnce)
{
    const long d = Profundidad();
    for (long i = 0; i < d; ++i) ASSERT_TRUE(cliente->Envia("F|3," + std::to_string(100 + i)));
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(cliente->Aviso(kVelantisAPI_Peticion, Nivel()));
    EXPECT_EQ(Entrega(20), 20);
    for (long i = 0; i < d; ++i) {
        std::string r;
        ASSERT_TRUE(cliente->Recibe(r));
        EXPECT_EQ(r, "G|Error:No existe el movil");
    }
    std::string r;
    EXPECT_FALSE(cliente->Recibe(r, 20));
}

TEST_F(TVisorAPITest, EndingTheProgramWaitsForThePendingSaveQuestion)
{
    // Nothing modified: answered, everything closed, the main window destroyed.
    destruidas = 0;
    EXPECT_EQ(Pide("R|"), "A|");
    EXPECT_FALSE(plat::IsWindow(ventana));
    EXPECT_EQ(destruidas, 1);
    EXPECT_EQ(salidas, 0);

    // A modified track without a file of its own: the question stays pending and the window
    // stays; a no closes it and quits through the quit callback, a cancel keeps the program.
    for (int respuesta : {TVisor_Velantis_Comun::kRespuestaNo, TVisor_Velantis_Comun::kRespuestaCancelar}) {
        SCOPED_TRACE(respuesta);
        ventana = Ventana_Nueva();
        visor->hWnd_principal = ventana;
        ASSERT_TRUE(ColasAPI->Escucha(ventana));
        cliente = std::make_unique<ClienteAPI>(numero);
        ASSERT_TRUE(cliente->Abre());
        ASSERT_TRUE(cliente->Conecta_Avisos(ColasAPI->Ruta_Avisos()));
        std::map<std::string, int> guardados;
        auto* t = new TrackPrueba(&doc->vuelos, "t", false, guardados);
        t->Modifica();
        doc->vuelos.elementos.Inserta_En(t);
        cajas.clear();
        salidas = 0;
        EXPECT_EQ(Pide("R|"), "A|");
        ASSERT_EQ(cajas.size(), 1u);
        EXPECT_TRUE(plat::IsWindow(ventana));
        EXPECT_EQ(doc->vuelos.elementos.Num(), 1);
        visor->Fin_Pregunta_Guardar(respuesta, 0);
        EXPECT_EQ(salidas, respuesta == TVisor_Velantis_Comun::kRespuestaNo ? 1 : 0);
        EXPECT_EQ(doc->vuelos.elementos.Num(), respuesta == TVisor_Velantis_Comun::kRespuestaNo ? 0 : 1);
        EXPECT_TRUE(plat::IsWindow(ventana));
        if (respuesta == TVisor_Velantis_Comun::kRespuestaCancelar) doc->vuelos.Vacia();
        plat::DestroyWindow(ventana);
    }
}
