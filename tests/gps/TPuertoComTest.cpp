// The serial port of a connection: the port errors' texts, closed and missing ports, timed reads
// over a pseudo-terminal, the time-out record and the reopening it may need, failing calls with
// and without checks, and the port records that Abre_Puerto_Protocolo refuses.
#include "gps/TPuertoCom.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "core/TEventoGPS.h"
#include "gps/TDescPuertoSerie.h"
#include "gps/TErrorPr.h"
#include "gps/TProtocolo.h"
#include "base/RecordingLog.h"
#include "platform/MountFixture.h"
#include "platform/clock/ClockFake.h"
#include "platform/files/FaultSwitchFake.h"
#include "platform/serial/SerialPort.h"
#include "platform/threads/SleepFake.h"
#include "support/Captura.h"
#include "support/ConfigPropia.h"
#include "support/Hablador.h"
#include "support/PseudoTerminal.h"
#include "support/RunCommand.h"

namespace {

TEST(TPuertoComTest, PortErrorTexts)
{
    struct Caso {
        int tipo;
        const char* texto;
        int sistema;
        const char* esperado;
    };
    const Caso casos[] = {
        {TXErrorRScom::kYaConectado, "", 0, "Ya conectado"},
        {TXErrorRScom::kNoAbre, "COM5", 2, "COM5 lasterror= 2"},
        {TXErrorRScom::kSistema, "SetCommTimeOuts", 0, "Error de Windows: SetCommTimeOuts"},
        {TXErrorRScom::kRecepcion, "", 5, "Error en la recepcion lasterror= 5"},
        {TXErrorRScom::kCerrado, "", 0, "Error, puerto cerrado!"},
        {TXErrorRScom::kTransmision, "", 0, "Error, en la transmision!"},
        {9, "x", 0, "Error default x"},
    };
    for (const Caso& c : casos) {
        DString t;
        TXErrorRScom(c.tipo, c.texto, c.sistema).Texto_Error(t);
        EXPECT_STREQ(t.c_str(), c.esperado);
    }
}

TEST(TPuertoComTest, ClosedMissingAndQuietPorts)
{
    TRscombase p;
    std::string s;
    EXPECT_THROW(p.Lee(10, s, -1, false), TXErrorRScom);
    EXPECT_THROW(p.Envia("x", 1, false), TXErrorRScom);
    EXPECT_FALSE(p.Abre(kPuertoSinDispositivoCom, 4800, true)) << "no port fails quietly";
    EXPECT_FALSE(p.Abre(77, 4800, false));
    try {
        p.Abre(77, 4800, true);
        ADD_FAILURE() << "a missing device raises when asked";
    } catch (const TXErrorRScom& e) {
        EXPECT_EQ(e.Tipo, TXErrorRScom::kNoAbre);
        EXPECT_STREQ(e.Texto.c_str(), "COM78");
    }
}

// The settings with the pseudo-terminals as the extra serial devices (ports 400, 401, 402) and the
// shipped language tables.
class TPuertoComPty : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        config.Pon();
        ASSERT_TRUE(pty.Abierto() && pty2.Abierto() && pty3.Abierto());
        Config->Puertos.Serial_Devices_Extra = (pty.Ruta() + ";" + pty2.Ruta() + ";" + pty3.Ruta()).c_str();
        std::filesystem::copy_file(std::string(ORVEX_SHIPPED_DATA_DIR) + "/idioma.def", Host("shipped/idioma.def"));
        DString error;
        ASSERT_TRUE(idioma.Init2(0, error, -1)) << error.c_str();
        motor = Idioma_GPS;
        Idioma_GPS = &idioma;
    }
    void TearDown() override
    {
        plat::ClearFaults();
        Idioma_GPS = motor;
        config.Quita();
        MountFixture::TearDown();
    }
    ConfigPropia config;
    PseudoTerminal pty;
    PseudoTerminal pty2;
    PseudoTerminal pty3;
    TIdiomaDefGPS idioma;
    TIdiomaDefGPS* motor = nullptr;
};

// stty -a of the line whose master side is fd.
std::string Stty(int fd)
{
    int tubo[2];
    if (pipe(tubo) != 0) return "";
    const pid_t hijo = fork();
    if (hijo == 0) {
        dup2(fd, 0);
        dup2(tubo[1], 1);
        execlp("stty", "stty", "-a", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(tubo[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(tubo[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(tubo[0]);
    int estado = 0;
    waitpid(hijo, &estado, 0);
    return out;
}

// The port error f raises; kind -1 when it raises none.
TXErrorRScom Error_De(const std::function<void()>& f)
{
    try {
        f();
    } catch (const TXErrorRScom& e) {
        return e;
    }
    return TXErrorRScom(-1, "");
}

// The full text of a port error.
std::string Texto_De(const TXErrorRScom& e)
{
    DString t;
    e.Texto_Error(t);
    return t.c_str();
}

TEST_F(TPuertoComPty, ReadsStopAtTheTimeOutOrTheMaximum)
{
    TRscombase p;
    ASSERT_TRUE(p.Abre(400, 9600, true));
    EXPECT_THROW(p.Abre(400, 9600, true), TXErrorRScom) << "open already";
    EXPECT_TRUE(p.Envia("", -1, true)) << "nothing to send succeeds";
    std::string s;
    const auto t = std::chrono::steady_clock::now();
    EXPECT_EQ(p.Lee(1000, s, -1, true), 0);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t).count();
    EXPECT_GE(ms, 900);
    EXPECT_LT(ms, 1800);
    EXPECT_TRUE(s.empty());
    ASSERT_TRUE(pty.Escribe(std::string(3000, 'a')));
    EXPECT_EQ(p.Lee(5000, s, 1000, true), 1000) << "stops as soon as the maximum is in";
    ASSERT_TRUE(p.Envia("$PGRMO,,3*\r\n", -1, true));
    EXPECT_EQ(pty.Lee(1000), "$PGRMO,,3*\r\n");
}

TEST_F(TPuertoComPty, RecordsThatDoNotOpen)
{
    VectorP<TProtocolo>* motor = Lista_Protocolos;
    VectorP<TProtocolo> lista(5, 5, true);
    Crea_Lista_Protocolos(lista);
    Lista_Protocolos = &lista;
    struct Caso {
        int32_t puerto;
        const char* error;
    };
    const Caso casos[] = {
        {kPuertoUSB, "This protocol does not admit USB connections. Try a serial COM port connection."},
        {12, "Cannot open the port COM13"},
    };
    for (const Caso& c : casos) {
        TConfigPuerto& r = Config->Puertos.Get_Puerto(0);
        r.Puerto = c.puerto;
        r.Nombre_Protocolo = "Auto-Detect";
        TPuertoCom puerto;
        DString producto;
        TErrorPr error;
        EXPECT_FALSE(Abre_Puerto_Protocolo(nullptr, nullptr, producto, nullptr, 14, 0, puerto, error));
        EXPECT_STREQ(error.Mensaje.c_str(), c.error);
        EXPECT_FALSE(puerto.Abierto());
    }
    Lista_Protocolos = motor;
}

TEST_F(TPuertoComPty, TheLineIsRaw8N1AtItsSpeedAndHeldAlone)
{
    for (int32_t velocidad : {4800, 115200}) {
        SCOPED_TRACE(velocidad);
        TRscombase p;
        ASSERT_TRUE(p.Abre(400, velocidad, true));
        std::string s = " " + Stty(pty.Maestro()) + " ";
        for (char& ch : s)
            if (ch == '\n' || ch == ';') ch = ' ';
        for (const char* bandera : {" cs8 ", " -parenb ", " -cstopb ", " clocal ", " cread ", " -crtscts ", " -ixon ",
                                    " -ixoff ", " -icanon ", " -echo "})
            EXPECT_NE(s.find(bandera), std::string::npos) << bandera << " in " << s;
        EXPECT_NE(s.find("speed " + std::to_string(velocidad) + " baud"), std::string::npos) << s;
        // A held port fails like a missing one, root or not.
        TRscombase otro;
        EXPECT_FALSE(otro.Abre(400, velocidad, false));
    }
    TRscombase p;
    for (int32_t velocidad : {0, -5, 300, 4000000}) {
        EXPECT_FALSE(p.Abre(400, velocidad, false)) << velocidad;
        EXPECT_EQ(Texto_De(Error_De([&] { p.Abre(400, velocidad, true); })), "Error de Windows: SetCommState lasterror= 22")
            << velocidad;
        EXPECT_FALSE(p.Abierto());
    }
    for (int32_t puerto : {INT32_MIN, -1, -99, -105, 500}) EXPECT_FALSE(p.Abre(puerto, 4800, false)) << puerto;
}

// A peer that never reads: the write gives up after a second; a line closed under a reader fails
// the read, also in the middle of a sentence.
TEST_F(TPuertoComPty, StuckAndVanishingPeers)
{
    TRscombase p;
    ASSERT_TRUE(p.Abre(400, 230400, true));
    const std::string mucho(1 << 20, 'x');
    const auto t = std::chrono::steady_clock::now();
    EXPECT_FALSE(p.Envia(mucho.data(), static_cast<int>(mucho.size()), false));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t).count();
    EXPECT_GE(ms, 900);
    EXPECT_LT(ms, 2500);
    EXPECT_THROW(p.Envia(mucho.data(), static_cast<int>(mucho.size()), true), TXErrorRScom);

    TRscombase q;
    ASSERT_TRUE(q.Abre(401, 4800, true));
    std::thread cuelga([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pty2.Cuelga();
    });
    std::string s;
    EXPECT_EQ(q.Lee(3000, s, -1, false), -1);
    cuelga.join();
    EXPECT_THROW(q.Lee(100, s, -1, true), TXErrorRScom);

    // A receiver unplugged in the middle of a sentence: what came before the cut stays in the
    // text, and the read fails.
    TRscombase r;
    ASSERT_TRUE(r.Abre(402, 4800, true));
    Hablador receptor(pty3, 4800);
    receptor.Envia("$GPGGA,1132").Silencio(100).Corta();
    receptor.Empieza();
    s.clear();
    EXPECT_EQ(r.Lee(3000, s, -1, false), -1);
    EXPECT_EQ(s, "$GPGGA,1132");
}

TEST_F(TPuertoComPty, AuxiliaryPorts)
{
    struct Caso {
        const char* nombre;
        int32_t entrada, salida;
        bool abre;  // false: the open throws
        bool con_entrada, con_salida;
    };
    const Caso casos[] = {
        {"none", kSinPuertoAuxiliar, kSinPuertoAuxiliar, true, false, false},
        {"both", 401, 402, true, true, true},
        {"missing output dropped", 401, 77, true, true, false},
        {"missing input", 77, 402, false, false, false},
        {"input is the main port", 400, kSinPuertoAuxiliar, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TConfigPuerto registro(nullptr);
        registro.Campo4 = c.entrada;
        registro.Campo5 = c.salida;
        TPuertoCom p;
        try {
            EXPECT_TRUE(p.Abre(9600, 400, registro));
            EXPECT_TRUE(c.abre);
        } catch (const TErrorPr& e) {
            EXPECT_FALSE(c.abre);
            EXPECT_STREQ(e.Mensaje.c_str(), "Error opening auxiliar IN COM port");
            EXPECT_EQ(e.Codigo, 1);
            EXPECT_FALSE(p.Abierto()) << "the whole open fails";
        }
        EXPECT_EQ(p.Auxiliar_Entrada != nullptr, c.con_entrada);
        EXPECT_EQ(p.Auxiliar_Salida != nullptr, c.con_salida);
        p.Cierra();
        EXPECT_EQ(p.Auxiliar_Entrada, nullptr);
    }
}

// The simulated port keeps one pending line, the newest, and its reader wakes when one comes.
TEST(TPuertoComSimulado, ThePendingLineIsTheNewest)
{
    TRscombase p;
    ASSERT_TRUE(p.Abre(kPuertoSimulado, 4800, true));
    std::string s;
    EXPECT_EQ(p.Lee(30, s, -1, true), 0) << "a time-out reads nothing";
    for (int i = 0; i < 10000; ++i) TRscombase::Pon_Texto_Simulado(("$GPGGA," + std::to_string(i) + "\r\n").c_str());
    EXPECT_EQ(p.Lee(1000, s, -1, true), 13);
    EXPECT_EQ(s, "$GPGGA,9999\r\n");
    s.clear();
    EXPECT_EQ(p.Lee(30, s, -1, true), 0) << "taken once";
    EXPECT_TRUE(p.Envia("x", 1, true));
    p.Purga();

    // A reader waiting a long time returns as soon as a line comes.
    std::thread replay([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        TRscombase::Pon_Texto_Simulado("$GPRMC\r\n");
    });
    const auto t = std::chrono::steady_clock::now();
    EXPECT_EQ(p.Lee(10000, s, -1, true), 8);
    replay.join();
    EXPECT_LT(std::chrono::steady_clock::now() - t, std::chrono::seconds(5));
    p.Cierra();
    EXPECT_THROW(p.Lee(10, s, -1, false), TXErrorRScom);
}

// The replay deposits beside a reading port: every line read is whole, and they come in order.
TEST(TPuertoComSimulado, TheReplayDepositsBesideAReadingPort)
{
    TRscombase p;
    ASSERT_TRUE(p.Abre(kPuertoSimulado, 4800, true));
    std::string s;
    while (p.Lee(1, s, -1, false) > 0) s.clear();  // what an earlier test left
    std::atomic<bool> fin{false};
    std::thread replay([&] {
        for (int i = 1; i <= 2000; ++i) TRscombase::Pon_Texto_Simulado(("L" + std::to_string(i)).c_str());
        fin = true;
    });
    int ultimo = 0;
    for (;;) {
        s.clear();
        const bool acabado = fin.load();
        if (p.Lee(acabado ? 20 : 200, s, -1, true) == 0) {
            if (acabado) break;
            continue;
        }
        ASSERT_EQ(s[0], 'L');
        const int n = std::stoi(s.substr(1));
        EXPECT_GT(n, ultimo) << "a slow reader skips lines, never goes back";
        ultimo = n;
    }
    replay.join();
    EXPECT_EQ(ultimo, 2000) << "the newest line is the last read";
}

TEST(TDescPuertoSerieLista, ValidAndNextPorts)
{
    VectorP<TDescPuertoSerie> lista(5, 5, true);
    EXPECT_EQ(Puerto_Valido(lista, 3), 0);
    EXPECT_EQ(Siguiente_Puerto(lista, 3), 0);
    for (int32_t p : {0, 4, 6}) lista.Inserta_En(new TDescPuertoSerie(p, ""));
    EXPECT_EQ(Puerto_Valido(lista, 4), 4);
    EXPECT_EQ(Puerto_Valido(lista, 5), 0);
    EXPECT_EQ(Siguiente_Puerto(lista, 0), 4);
    EXPECT_EQ(Siguiente_Puerto(lista, 6), 0) << "wraps";
    EXPECT_EQ(Siguiente_Puerto(lista, 5), 0) << "not listed: the first";
}

// A protocol that answers only on one port, recording the ports it was tried on.
class ProtocoloEnPuerto : public TProtocolo {
public:
    explicit ProtocoloEnPuerto(int32_t p) : TProtocolo("On one port"), responde(p) {}
    void Identifica(TEventoGPS*, DString& producto, TPuertoCom& puerto, const std::atomic<bool>*, bool) override
    {
        probados.push_back(puerto.Puerto);
        if (puerto.Puerto == responde) producto = "Found";
    }
    int32_t responde;
    std::vector<int32_t> probados;
};

// A poster that keeps the status texts of a scan.
class PosterEstado : public TEventoGPS {
public:
    int Envia_Mensaje(uint32_t mensaje, uintptr_t wParam, intptr_t) override
    {
        if (mensaje == kMensajeTextoEstado) {
            std::unique_ptr<DString> texto(reinterpret_cast<DString*>(wParam));
            textos.push_back(texto->c_str());
        }
        return 1;
    }
    int Envia_Mensaje_Unico(uint32_t m, uintptr_t w, intptr_t l) override { return Envia_Mensaje(m, w, l); }
    std::vector<std::string> textos;
};

// A scan tries every listed port once from the one found last, wrapping, and ends with line 63
// when none answers; the port that answers is saved.
TEST_F(TPuertoComPty, AScanTriesEveryListedPortOnceFromTheLastFound)
{
    VectorP<TDescPuertoSerie> lista(5, 5, true);
    Enumera_Puertos_Serie(lista);
    std::vector<int32_t> listados;
    for (int i = 0; i < lista.Num(); ++i) listados.push_back(lista[i].Puerto);
    ASSERT_GE(listados.size(), 3u);
    const size_t inicio = listados.size() - 2;  // the one before the last of our devices
    struct Caso {
        const char* nombre;
        int32_t responde;
        bool conecta;
    };
    const Caso casos[] = {{"none answers", -1000, false}, {"the first listed answers", listados[0], true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TConfigPuerto& r = Config->Puertos.Get_Puerto(0);
        r.Puerto = kPuertoBusqueda;
        r.Puerto_Encontrado = listados[inicio];
        ProtocoloEnPuerto protocolo(c.responde);
        PosterEstado poster;
        TPuertoCom puerto;
        DString producto;
        TErrorPr error;
        EXPECT_EQ(Abre_Puerto_Protocolo(&protocolo, &poster, producto, nullptr, 1, 0, puerto, error), c.conecta);
        std::vector<int32_t> esperados;
        for (size_t k = 0; k < listados.size(); ++k) {
            esperados.push_back(listados[(inicio + k) % listados.size()]);
            if (esperados.back() == c.responde) break;
        }
        EXPECT_EQ(protocolo.probados, esperados);
        ASSERT_EQ(poster.textos.size(), esperados.size() - 1);
        EXPECT_EQ(poster.textos[0],
                  Formatea_Idioma(Idioma_GPS->Texto(kIdiProbandoPuerto), {Nombre_COM(esperados[1]).c_str()}).c_str());
        if (c.conecta) {
            EXPECT_STREQ(producto.c_str(), "Found");
            EXPECT_STREQ(puerto.Identificacion.c_str(), "Found");
            EXPECT_EQ(Config->Puertos.Get_Puerto(0).Puerto_Encontrado, c.responde);
        } else {
            EXPECT_STREQ(error.Mensaje.c_str(), Idioma_GPS->Texto(kIdiNingunPuertoResponde));
            EXPECT_EQ(error.Codigo, 0);
            EXPECT_EQ(Config->Puertos.Get_Puerto(0).Puerto_Encontrado, listados[inicio]);
        }
    }
}

// The port's time-out record: the read interval of a new port, of a connection's setting, and the
// read total each read writes.
TEST_F(TPuertoComPty, TheTimeOutRecord)
{
    TRscombase b;
    ASSERT_TRUE(b.Abre(401, 4800, true));
    EXPECT_EQ(b.Timeouts.readInterval, 40u);
    EXPECT_EQ(b.Timeouts.writeTotalConstant, 1000u);
    Config->Com.Comm_Timeout_Chars2 = 70;
    TPuertoCom p;
    ASSERT_TRUE(p.Abre(9600, 400, TConfigPuerto(nullptr)));
    EXPECT_EQ(p.Intervalo_Lectura, 70);
    EXPECT_EQ(p.Timeouts.readInterval, 70u);
    std::string s;
    EXPECT_EQ(p.Lee(10, s, -1, true), 0);
    EXPECT_EQ(p.Timeouts.readTotalConstant, 10u);
    EXPECT_EQ(p.Timeouts.readTotalMultiplier, 0u);
    EXPECT_EQ(p.Timeouts.writeTotalMultiplier, 0u);
}

// A read of the device ends at the gap after its bytes; Lee reads again while its time lasts, after
// half the time-out when the switch asks for it, so bytes that come meanwhile join the first.
TEST_F(TPuertoComPty, FurtherReadsFollowHalfTheTimeOutLater)
{
    for (bool pausa : {true, false}) {
        SCOPED_TRACE(pausa ? "with the pause" : "without the pause");
        plat::ClockFake reloj;
        std::vector<uint32_t> pausas;
        plat::SleepFake dormir([&](int, uint32_t ms) {
            pausas.push_back(ms);
            if (pausas.size() == 1) pty.Escribe("def");
            reloj.Advance(ms);
        });
        TRscombase::Pausa_Entre_Lecturas = pausa;
        TRscombase p;
        ASSERT_TRUE(p.Abre(400, 9600, true));
        ASSERT_TRUE(pty.Escribe("abc"));
        std::string s;
        const int n = p.Lee(1000, s, -1, true);
        TRscombase::Pausa_Entre_Lecturas = true;
        if (pausa) {
            EXPECT_EQ(s, "abcdef");
            EXPECT_EQ(n, 6);
            EXPECT_EQ(pausas, (std::vector<uint32_t>{500, 500}));
            EXPECT_EQ(p.Num_Lecturas, 3);
        } else {
            EXPECT_EQ(s, "abc");
            EXPECT_TRUE(pausas.empty());
            EXPECT_EQ(p.Num_Lecturas, 2);
        }
    }
}

// A read time-out that the port does not take is cured by reopening the port once, which waits
// 3 s and 1 s; a reopen that fails, or a record still refused, raises.
TEST_F(TPuertoComPty, AReadTimeOutThatDoesNotTakeReopensThePortOnce)
{
    struct Caso {
        const char* nombre;
        plat::Fault en_la_espera;  // armed while the reopen waits ms (0: none)
        uint32_t ms;
        int tipo;  // -1: no error
        const char* texto;
    };
    const Caso casos[] = {
        {"reopened", plat::Fault::SerialRead, 0, -1, ""},
        {"the reopen fails", plat::Fault::SerialOpen, 3000, TXErrorRScom::kNoAbre, "COM401"},
        {"still refused", plat::Fault::SerialTimeouts, 1000, TXErrorRScom::kSistema, "SetCommTimeOuts2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        RecordingLog log;
        std::vector<uint32_t> pausas;
        plat::SleepFake dormir([&](int, uint32_t ms) {
            pausas.push_back(ms);
            if (ms == c.ms) plat::ArmFault(c.en_la_espera, EIO);
        });
        TRscombase p;
        ASSERT_TRUE(p.Abre(400, 9600, true));
        plat::ArmFault(plat::Fault::SerialTimeouts, EIO);
        std::string s;
        try {
            EXPECT_EQ(p.Lee(20, s, -1, true), 0);
            EXPECT_EQ(c.tipo, -1);
            EXPECT_TRUE(p.Abierto());
            EXPECT_EQ(p.Timeouts.readTotalConstant, 20u) << "the read total survives the reopen";
            ASSERT_TRUE(pty.Escribe("$GPGGA\r\n"));
            EXPECT_EQ(p.Lee(300, s, -1, true), 8) << "the reopened port reads";
        } catch (const TXErrorRScom& e) {
            EXPECT_EQ(e.Tipo, c.tipo);
            EXPECT_STREQ(e.Texto.c_str(), c.texto);
            EXPECT_FALSE(p.Abierto());
        }
        ASSERT_GE(pausas.size(), 1u);
        EXPECT_EQ(pausas[0], 3000u);
        if (c.ms != 3000) {
            ASSERT_GE(pausas.size(), 2u);
            EXPECT_EQ(pausas[1], 1000u);
        }
        EXPECT_EQ(std::count_if(log.entries.begin(), log.entries.end(),
                                [](const RecordingLog::Entry& e) { return e.text == "Reabre en TRscombase::SetTimeOuts_RX"; }),
                  1);
        plat::ClearFaults();
    }
}

// Failing calls: with checks they close the port and raise the call's name; without, they answer
// false or -1, or go on (a purge), leaving the port open.
TEST_F(TPuertoComPty, FailingCallsWithAndWithoutChecks)
{
    std::vector<uint32_t> pausas;
    bool otra_vez = false;
    plat::SleepFake dormir([&](int, uint32_t ms) {
        pausas.push_back(ms);
        if (otra_vez) plat::ArmFault(plat::Fault::SerialPurge, EIO);
    });
    TRscombase p;
    ASSERT_TRUE(p.Abre(400, 9600, true));
    // A purge whose first step fails once is retried after 100 ms.
    plat::ArmFault(plat::Fault::SerialPurge, EIO);
    p.Purga(true);
    EXPECT_TRUE(p.Abierto());
    EXPECT_EQ(pausas, std::vector<uint32_t>{100});
    // Twice: without checks it goes on; with them the port closes and "PurgeComm 1" is raised.
    otra_vez = true;
    plat::ArmFault(plat::Fault::SerialPurge, EIO);
    p.Purga(false);
    EXPECT_TRUE(p.Abierto());
    plat::ArmFault(plat::Fault::SerialPurge, EIO);
    EXPECT_EQ(Texto_De(Error_De([&] { p.Purga(true); })), "Error de Windows: PurgeComm 1 lasterror= 5");
    EXPECT_FALSE(p.Abierto());
    otra_vez = false;
    plat::ClearFaults();

    // An open whose time-outs cannot be set does not open; a device that does not open names
    // itself and the error number.
    plat::ArmFault(plat::Fault::SerialTimeouts, EIO);
    EXPECT_FALSE(p.Abre(400, 9600, false));
    EXPECT_FALSE(p.Abierto());
    plat::ArmFault(plat::Fault::SerialTimeouts, EIO);
    EXPECT_EQ(Texto_De(Error_De([&] { p.Abre(400, 9600, true); })), "Error de Windows: SetCommTimeOuts lasterror= 5");
    EXPECT_FALSE(p.Abierto());
    plat::ArmFault(plat::Fault::SerialOpen, EACCES);
    EXPECT_EQ(Texto_De(Error_De([&] { p.Abre(400, 9600, true); })), "COM401 lasterror= 13");

    // A failed read or write: -1 or false, else kinds 3 and 5 with the error number; the port
    // stays open.
    ASSERT_TRUE(p.Abre(400, 9600, true));
    std::string s;
    plat::ArmFault(plat::Fault::SerialRead, EIO);
    EXPECT_EQ(p.Lee(50, s, -1, false), -1);
    plat::ArmFault(plat::Fault::SerialRead, EIO);
    EXPECT_EQ(Texto_De(Error_De([&] { p.Lee(50, s, -1, true); })), "Error en la recepcion lasterror= 5");
    plat::ArmFault(plat::Fault::SerialWrite, EIO);
    EXPECT_FALSE(p.Envia("x", 1, false));
    plat::ArmFault(plat::Fault::SerialWrite, EIO);
    EXPECT_EQ(Texto_De(Error_De([&] { p.Envia("x", 1, true); })), "Error, en la transmision! lasterror= 5");
    EXPECT_TRUE(p.Abierto());
}

// Pregunta drops what came before, sends and reads the answer.
TEST_F(TPuertoComPty, AQuestionDropsWhatCameBeforeAndReadsTheAnswer)
{
    TRscombase p;
    ASSERT_TRUE(p.Abre(400, 9600, true));
    ASSERT_TRUE(pty.Escribe("$GPGGA,stale*00\r\n"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Hablador receptor(pty, 9600);
    receptor.Responde("$PGRMI\r\n", "$PGRMO,OK*00\r\n");
    receptor.Empieza();
    std::string s;
    EXPECT_EQ(p.Pregunta("$PGRMI\r\n", s, 500, -1, -1), 14);
    EXPECT_EQ(s, "$PGRMO,OK*00\r\n");
    EXPECT_EQ(receptor.Oido(), "$PGRMI\r\n");
    p.Cierra();
    EXPECT_THROW(p.Pregunta("x", s, 10, 1, -1), TXErrorRScom) << "a closed port";
}

// The escape functions reach the line: a pseudo-terminal has no modem lines; the simulated port
// takes them all; a closed port none.
TEST_F(TPuertoComPty, EscapeFunctions)
{
    TRscombase p;
    EXPECT_FALSE(p.Funcion_Escape(plat::kSerialSetDtr));
    ASSERT_TRUE(p.Abre(400, 9600, true));
    EXPECT_FALSE(p.Funcion_Escape(plat::kSerialSetDtr));
    EXPECT_FALSE(p.Funcion_Escape(plat::kSerialClrRts));
    EXPECT_FALSE(p.Funcion_Escape(77));
    EXPECT_TRUE(p.Funcion_Escape(plat::kSerialSetXoff));
    EXPECT_TRUE(p.Funcion_Escape(plat::kSerialSetXon));
    TRscombase simulado;
    ASSERT_TRUE(simulado.Abre(kPuertoSimulado, 4800, true));
    EXPECT_TRUE(simulado.Funcion_Escape(plat::kSerialSetDtr));
}

// A connection reopens its port at another speed, waiting 300 ms before 4,800 bit/s; a reopen
// that fails answers false, or raises with checks; the USB port has nothing to reopen.
TEST_F(TPuertoComPty, AConnectionReopensItsPortAtAnotherSpeed)
{
    std::vector<uint32_t> pausas;
    plat::SleepFake dormir([&](int, uint32_t ms) { pausas.push_back(ms); });
    TPuertoCom p;
    ASSERT_TRUE(p.Abre(9600, 400, TConfigPuerto(nullptr)));
    EXPECT_TRUE(p.Reabre(4800, true));
    EXPECT_EQ(p.Velocidad, 4800);
    EXPECT_NE(Stty(pty.Maestro()).find("speed 4800 baud"), std::string::npos);
    EXPECT_EQ(pausas, std::vector<uint32_t>{300});
    EXPECT_TRUE(p.Reabre(115200, true));
    EXPECT_EQ(pausas.size(), 1u) << "no wait before other speeds";
    EXPECT_NE(Stty(pty.Maestro()).find("speed 115200 baud"), std::string::npos);
    plat::ArmFault(plat::Fault::SerialOpen, ENOENT);
    EXPECT_FALSE(p.Reabre(9600, false));
    EXPECT_FALSE(p.Abierto());
    ASSERT_TRUE(p.Abre(9600, 400, TConfigPuerto(nullptr)));
    plat::ArmFault(plat::Fault::SerialOpen, ENOENT);
    EXPECT_THROW(p.Reabre(9600, true), TXErrorRScom);
    TPuertoCom usb;
    EXPECT_TRUE(usb.Abre(4800, kPuertoUSB, TConfigPuerto(nullptr)));
    EXPECT_TRUE(usb.Reabre(9600, true));
}

// A flood much faster than the line reads stops at the read size.
TEST_F(TPuertoComPty, AFloodStopsAtTheReadSize)
{
    TRscombase p;
    ASSERT_TRUE(p.Abre(400, 230400, true));
    Hablador inundacion(pty);
    inundacion.Inunda(200000, 1000000);
    inundacion.Empieza();
    std::string s;
    const auto t = std::chrono::steady_clock::now();
    EXPECT_EQ(p.Lee(5000, s, -1, true), TRscombase::kTamanyoLectura);
    EXPECT_EQ(s.size(), static_cast<size_t>(TRscombase::kTamanyoLectura));
    EXPECT_LT(std::chrono::steady_clock::now() - t, std::chrono::seconds(3));
    EXPECT_EQ(s.substr(0, 17), "$GPGGA,FLOOD*00\r\n");
}

// A real receiver's capture, played at its 4,800-baud pace, comes out of the reads byte for byte.
TEST_F(TPuertoComPty, AGarmin15xCapturePlayedAt4800BaudReadsBackByteForByte)
{
    SALTA_SIN_DATOS_PRUEBA("gpsd");
    const std::string captura = Cuerpo_Captura("gpsd/garmin15x.log");
    ASSERT_GT(captura.size(), 3000u);
    TRscombase p;
    ASSERT_TRUE(p.Abre(400, 4800, true));
    Hablador receptor(pty, 4800);
    receptor.Envia(captura);
    receptor.Empieza();
    std::string leido;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (leido.size() < captura.size() && std::chrono::steady_clock::now() < fin)
        ASSERT_GE(p.Lee(100, leido, 1000, true), 0);
    const std::string a = Host("captura.log"), b = Host("leido.log");
    std::ofstream(a, std::ios::binary) << captura;
    std::ofstream(b, std::ios::binary) << leido;
    RunCommand("cmp " + a + " " + b);
}

}  // namespace
