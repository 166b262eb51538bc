// The live position sender: its frames (checked against Python's struct packing) and web
// queries, its login answers, its buffer, and whole sends to loopback servers.
#include "gps/TThreadEnvioPuntosMLP.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/RecordingLog.h"
#include "base/TConfig.h"
#include "base/TextoURL.h"
#include "platform/MountFixture.h"
#include "platform/clock/ClockFake.h"
#include "platform/device/DeviceId.h"
#include "platform/http/HttpFake.h"
#include "support/ConfigPropia.h"
#include "support/EmisorPrueba.h"
#include "support/PlazosTCP.h"
#include "support/RunCommand.h"
#include "support/ServidorTCP.h"

namespace {

// Two uppercase digits a byte, so a frame can be compared with a literal; t has room for the two
// digits and the closing zero.
std::string Hex(const std::vector<uint8_t>& b)
{
    std::string s;
    char t[4];
    for (uint8_t c : b) {
        std::snprintf(t, sizeof t, "%02X", c);
        s += t;
    }
    return s;
}

std::string Texto(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

// Frames p for the sender number id. The expectation inside doesn't stop the test: a refused frame
// is reported there and t comes back as genera_trama_MLP left it.
std::vector<uint8_t> Trama(const std::vector<TPuntoMLP>& p, uint32_t id)
{
    std::vector<uint8_t> t;
    DString error;
    EXPECT_TRUE(genera_trama_MLP(p.data(), int(p.size()), id, t, error)) << error.c_str();
    return t;
}

// Waits up to 5 s for a condition of the sending thread.
bool Espera(const std::function<bool()>& hecho)
{
    // 500 rounds of 10 ms make the 5 s; the question after the loop catches a condition that
    // became true during the last sleep.
    for (int i = 0; i < 500; ++i) {
        if (hecho()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return hecho();
}

TEST(genera_trama_MLPTest, FramesAreBigEndianWithTheirCheckByte)
{
    // The point's second field is the longitude and its third the latitude, but the frame carries
    // the latitude first: 4138000 is 003F2410 and 218000 is 00035390. The length 0013 is 19, that
    // is 14 bytes for the point plus 5 for the kind byte and the id. The check byte A4 is the
    // exclusive or of what stands between the opening 01 and itself, so neither 01 nor the closing
    // 0F enters it.
    const TPuntoMLP p{0, 218000, 4138000, 123};
    EXPECT_EQ(Hex(Trama({p}, 5)), "0100130200000005" "00000000" "003F2410" "00035390" "007B" "A40F");
    // A frame costs 10 bytes beside its points: 72 points give 72 * 14 + 10 = 1018 bytes and still
    // pass, while a 73rd would make 1032 and is refused.
    std::vector<TPuntoMLP> muchos(72, p);
    EXPECT_EQ(Trama(muchos, 1).size(), 1018u);
    // The vector starts with two bytes so that the emptiness check below shows a refused frame
    // clears its output instead of leaving old bytes to be sent.
    std::vector<uint8_t> t{1, 2};
    DString error;
    muchos.push_back(p);
    EXPECT_FALSE(genera_trama_MLP(muchos.data(), 73, 1, t, error));
    EXPECT_STREQ(error.c_str(), "Maximum paquet size overflow.");
    EXPECT_TRUE(t.empty());
    EXPECT_FALSE(genera_trama_MLP(muchos.data(), 0, 1, t, error));
    EXPECT_STREQ(error.c_str(), "Information without localization data");
    EXPECT_FALSE(genera_trama_MLP(nullptr, 3, 1, t, error));

    // An odd length has a middle byte that must stay where it is: 1 2 3 4 5 becomes 5 4 3 2 1.
    uint8_t b[5] = {1, 2, 3, 4, 5};
    Invierte_Bytes(b, 5);
    EXPECT_EQ(b[0], 5);
    EXPECT_EQ(b[2], 3);
    EXPECT_EQ(b[4], 1);
    Invierte_Bytes(b, 0);
}

TEST(genera_trama_MLPTest, FramesEqualPythonStructPacking)
{
    // The values sit at the edges of their fields: a time of 4294967295 needs the unsigned 32
    // bits, 32767 is the highest signed 16-bit altitude, and the negative ones check two's
    // complement.
    const std::vector<TPuntoMLP> p{{345678901, -218000, -4138000, -20}, {4294967295u, 18000000, 9000000, 32767}};
    // The Python tuples list latitude before longitude, the reverse of TPuntoMLP's order. The
    // format >Iiih has no padding, so a point takes 14 bytes and the length of these two is 14 * 2
    // + 5 = 33.
    const std::string referencia = RunCommand(
        "/usr/bin/python3 -c \"import struct, functools, operator as o; "
        "pts = [(345678901, -4138000, -218000, -20), (4294967295, 9000000, 18000000, 32767)]; "
        "b = struct.pack('>HBI', 14 * len(pts) + 5, 2, 3000000000) + "
        "b''.join(struct.pack('>Iiih', *q) for q in pts); "
        "print((b'\\x01' + b + bytes([functools.reduce(o.xor, b)]) + b'\\x0f').hex().upper())\"");
    // Python's print ends its line, hence the newline added to our side.
    EXPECT_EQ(Hex(Trama(p, 3000000000u)) + "\n", referencia);
}

TEST(Genera_Query_MLPTest, QueriesAreFixedWidthTexts)
{
    // After dtp= come ten digits of id, ten of time, the hemisphere letter with seven digits of
    // latitude, and the letter with eight of longitude. The sign of a coordinate goes into the
    // letter. A positive altitude is a plus and four digits, +0123, but a negative one has its
    // sign within the four places, -020.
    const TPuntoMLP p{0, 218000, 4138000, 123};
    const TPuntoMLP q{7, -218000, -4138000, -20};
    // One point has no separator, but with two a bar follows both, the last included. With no
    // points the query stops after dtp=, without even the id.
    EXPECT_STREQ(Genera_Query_MLP(&p, 1, 5).c_str(), "dtp=00000000050000000000N4138000E00218000+0123");
    const TPuntoMLP dos[2] = {p, q};
    EXPECT_STREQ(Genera_Query_MLP(dos, 2, 5).c_str(),
                 "dtp=00000000050000000000N4138000E00218000+0123|00000000050000000007S4138000W00218000-020|");
    EXPECT_STREQ(Genera_Query_MLP(&p, 0, 5).c_str(), "dtp=");
}

TEST(Lee_Login_MLPTest, TheLastDecidingKeyWins)
{
    // The answer is split into key=value pairs at & and at line ends, and a later pair can
    // overturn an earlier one: login=x after ERROR=bad accepts, while ERROR after a good imei
    // refuses and takes the number back to 0. An accepted answer need not give a number.
    // 8589934592 is 2 to the 33rd, too big for the 32-bit id, so it counts as unreadable. A word
    // without = decides nothing, and the control character is dropped from the refusal's text.
    const struct {
        const char* respuesta;
        bool ok;
        uint32_t id;
        const char* error;
    } casos[] = {
        {"login=x&imei=77", true, 77, ""},
        {"ERROR=bad&login=x", true, 0, ""},
        {"imei=77\r\nERROR=refused", false, 0, "refused"},
        {"  imei = 12 \r\n", false, 0, "Error parsing Velantis login."},  // the key is "imei "
        {"imei=4294967295", true, 4294967295u, ""},
        {"imei=8589934592", false, 0, "Error parsing Velantis login."},
        {"imei=abc", false, 0, "Error parsing Velantis login."},
        {"id=1&imei=abc", true, 0, ""},
        {"hello&ERROR", false, 0, "Error parsing Velantis login."},
        {"ERROR=\x01x", false, 0, "x"},
        {"", false, 0, "Error parsing Velantis login."},
    };
    for (const auto& c : casos) {
        // The id starts at 9, a value no case expects, so a call that left it untouched would fail
        // even where the answer is 0.
        uint32_t id = 9;
        DString error;
        EXPECT_EQ(Lee_Login_MLP(c.respuesta, id, error), c.ok) << c.respuesta;
        EXPECT_EQ(id, c.id) << c.respuesta;
        // The text is compared for refusals alone; what an accepted answer leaves in error is not
        // checked.
        if (!c.ok) {
            EXPECT_STREQ(error.c_str(), c.error) << c.respuesta;
        }
    }
}

TEST(TThreadEnvioPuntosMLPTest, AFullBufferDropsItsOldestPoints)
{
    RecordingLog log;
    EmisorPrueba emisor;
    // With en_marcha already set, Envia takes the thread for started and just stores the points,
    // so nothing empties the buffer during the checks.
    emisor.en_marcha = true;  // no thread: the buffer alone
    std::vector<TPuntoMLP> p(980);
    // The time doubles as a serial number, which shows below which points were dropped.
    for (size_t i = 0; i < p.size(); ++i) p[i].tiempo = uint32_t(i);
    emisor.Envia(p.data(), 980);
    EXPECT_TRUE(log.entries.empty());
    std::vector<TPuntoMLP> nuevos(30);
    for (size_t i = 0; i < nuevos.size(); ++i) nuevos[i].tiempo = uint32_t(1000 + i);
    emisor.Envia(nuevos.data(), 30);
    // 980 + 30 = 1010 points against the 999 the buffer keeps: 11 go, numbers 0 to 10, so the
    // oldest left is 11 and the newest 1029. The first 980 fitted and logged nothing.
    const std::vector<TPuntoMLP> quedan = emisor.Pendientes();
    ASSERT_EQ(quedan.size(), 999u);
    EXPECT_EQ(quedan.front().tiempo, 11u);
    EXPECT_EQ(quedan.back().tiempo, 1029u);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].text, "MLP buffer full: the 11 oldest points dropped");
    emisor.Envia(p.data(), 0);
    emisor.Envia(nullptr, 5);
    EXPECT_EQ(emisor.Pendientes().size(), 999u);
    // A batch bigger than the whole buffer keeps its own tail: the last of the 1500 points, marked
    // 77, must still be at the end.
    std::vector<TPuntoMLP> enorme(1500);
    enorme.back().tiempo = 77;
    emisor.Envia(enorme.data(), 1500);
    EXPECT_EQ(emisor.Pendientes().size(), 999u);
    EXPECT_EQ(emisor.Pendientes().back().tiempo, 77u);
}

TEST(TThreadEnvioPuntosMLPTest, ReadyBeforeStartingThenOnlyWhenIdleAndDue)
{
    plat::ClockFake reloj;
    reloj.SetUnixMilliseconds(int64_t(1700000000) * 1000);
    EmisorPrueba emisor;
    // Before the start there is no thread to wait for, so the sender is ready at once; that lets
    // the first batch start it.
    EXPECT_TRUE(emisor.Listo_Para_Enviar());
    DString estado;
    emisor.Texto_Estado(estado);
    EXPECT_STREQ(estado.c_str(), "Off");
    // From here the test plays the thread by setting its flags. Readiness needs esperando set,
    // ocupado clear and the interval over, so the conditions are met one at a time to show that
    // each blocks alone.
    emisor.en_marcha = true;
    EXPECT_FALSE(emisor.Listo_Para_Enviar()) << "not waiting";
    emisor.esperando = true;
    emisor.ocupado = true;
    EXPECT_FALSE(emisor.Listo_Para_Enviar()) << "busy";
    emisor.ocupado = false;
    // Set_Ahora reads the fake clock, so the interval passes through Advance without any real
    // waiting.
    emisor.ultimo_envio.Set_Ahora();
    reloj.Advance(29000);
    EXPECT_FALSE(emisor.Listo_Para_Enviar()) << "the default interval is 30 s";
    // The number after the status is the seconds left: 30 - 29 = 1. One second later the interval
    // is exactly 30 s, which already counts as due.
    emisor.Texto_Estado(estado);
    EXPECT_STREQ(estado.c_str(), "Off 1");
    reloj.Advance(1000);
    EXPECT_TRUE(emisor.Listo_Para_Enviar());
}

// Sends through a real thread to a scripted TCP server; the login answers from the stand-in web.
class EnvioTest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        config.Pon();
        Config->Servidor_Broadcast = "127.0.0.1:9";
        Config->GPRS.GPRS_Sending_Enabled = true;
        ASSERT_TRUE(plat::DeviceIdentifier(id));
        // The login address is built with the same coding of the device id that the sender uses,
        // because the fake web answers by exact address.
        DString url("http://127.0.0.1:9/loginbroad.php?id=");
        Codifica_URL(id.c_str(), url);
        login = url.c_str();
    }
    void TearDown() override
    {
        config.Quita();
        MountFixture::TearDown();
    }

    // Times, positions and altitudes change with i, so a point lost, repeated or out of order
    // alters the expected frame. A different desde tells two batches apart.
    static std::vector<TPuntoMLP> Puntos(int n, uint32_t desde = 0)
    {
        std::vector<TPuntoMLP> p(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) p[size_t(i)] = {desde + uint32_t(i), 218000 + i, 4138000 - i, int16_t(i)};
        return p;
    }
    static DString Estado(TThreadEnvioPuntosMLP& e)
    {
        DString s;
        e.Texto_Estado(s);
        return s;
    }
    // Waits for the thread to be back waiting after a send whose status begins with inicio.
    static bool Tras_Envio(TThreadEnvioPuntosMLP& e, const char* inicio)
    {
        // Both conditions are needed: the status tells how the send ended, and esperando that the
        // thread has returned to its wait, so the buffer and counters can be checked. rfind from
        // position 0 is a test of the beginning.
        return Espera([&] {
            return e.esperando.load() && std::string(Estado(e).c_str()).rfind(inicio, 0) == 0;
        });
    }

    ConfigPropia config;
    // Connections that fail do so within half a second.
    PlazosTCP plazos{500, 500, 500};
    plat::HttpFake red;
    RecordingLog log;
    std::string id;
    std::string login;
};

TEST_F(EnvioTest, LogsInOnceThenSendsTheBufferInFramesOfSeventyPoints)
{
    // Four connections: each reads one frame and answers; the third breaks off unanswered.
    const ServidorTCP::Guion responde{ServidorTCP::Leer_Hasta("\x0f"), ServidorTCP::Enviar("OK")};
    ServidorTCP servidor({responde, responde, {ServidorTCP::Leer_Hasta("\x0f")}, responde, responde});
    ASSERT_GT(servidor.Puerto(), 0);
    red.Serve(login, "login=ok&imei=3000000000\r\n");
    // Both settings are above what the sender accepts; after the send they are read back from
    // Config as 70 and 1000, so the limits are written into the settings themselves.
    Config->GPRS.GPRS_Sending_PointsPerPacket = 100;
    Config->GPRS.GPRS_Kbyte_reconnect = 5000;
    TThreadEnvioPuntosMLP emisor;
    emisor.puerto_tcp = servidor.Puerto();
    const std::vector<TPuntoMLP> p = Puntos(150);
    emisor.Envia(p.data(), 150);
    // 70 and 70 went out; the third frame's connection closed without an answer: 10 stay.
    ASSERT_TRUE(Tras_Envio(emisor, "Err")) << Estado(emisor).c_str();
    // 3000000000 does not fit a signed 32-bit number, so this also checks that the id stays
    // unsigned from the login to the frame.
    EXPECT_EQ(emisor.id_emisor.load(), 3000000000u);
    EXPECT_EQ(red.Requests(), 1);
    EXPECT_EQ(servidor.Recibido(0), Texto(Trama(std::vector<TPuntoMLP>(p.begin(), p.begin() + 70), 3000000000u)));
    EXPECT_EQ(servidor.Recibido(1), Texto(Trama(std::vector<TPuntoMLP>(p.begin() + 70, p.begin() + 140), 3000000000u)));
    // Points leave the buffer when their frame is answered, not when it is written: the server did
    // receive the last 10, numbers 140 to 149, yet they must stay.
    ASSERT_EQ(emisor.Pendientes().size(), 10u);
    EXPECT_EQ(emisor.Pendientes()[0].tiempo, 140u);
    EXPECT_EQ(emisor.fallos.load(), 1);
    EXPECT_EQ(Config->GPRS.GPRS_Sending_PointsPerPacket.GetValor(), 70);
    EXPECT_EQ(Config->GPRS.GPRS_Kbyte_reconnect.GetValor(), 1000);
    bool linea = false;
    for (const auto& e : log.entries) linea = linea || e.text == "Tcp error: socket error: buf=0";
    EXPECT_TRUE(linea);

    // The next batch carries the kept points first, without a new login.
    const std::vector<TPuntoMLP> q = Puntos(2, 500);
    emisor.Envia(q.data(), 2);
    ASSERT_TRUE(Tras_Envio(emisor, "Ok")) << Estado(emisor).c_str();
    EXPECT_TRUE(emisor.Pendientes().empty());
    EXPECT_EQ(emisor.fallos.load(), 0);
    std::vector<TPuntoMLP> esperado(p.begin() + 140, p.end());
    esperado.insert(esperado.end(), q.begin(), q.end());
    EXPECT_EQ(servidor.Recibido(3), Texto(Trama(esperado, 3000000000u)));
    EXPECT_EQ(red.Requests(), 1);
    // With true, Para returns after the thread has ended, so terminado is read without waiting.
    emisor.Para(true);
    EXPECT_TRUE(emisor.terminado.load());
}

TEST_F(EnvioTest, WebModeSendsQueriesBySocket)
{
    Config->GPRS.GPRS_Envia_por_web = 1;
    ServidorTCP servidor({{ServidorTCP::Leer_Hasta("\r\n\r\n"),
                           ServidorTCP::Enviar("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nOK")}});
    ASSERT_GT(servidor.Puerto(), 0);
    // The query goes to the port given in the host setting, so puerto_tcp is left alone here. The
    // login address from SetUp no longer applies and is built again for this host; the fake web
    // still answers it.
    const std::string host = "127.0.0.1:" + std::to_string(servidor.Puerto());
    Config->Servidor_Broadcast = host.c_str();
    DString url(("http://" + host + "/loginbroad.php?id=").c_str());
    Codifica_URL(id.c_str(), url);
    red.Serve(url.c_str(), "imei=5");
    TThreadEnvioPuntosMLP emisor;
    const TPuntoMLP p{0, 218000, 4138000, 123};
    emisor.Envia(&p, 1);
    ASSERT_TRUE(Tras_Envio(emisor, "Ok")) << Estado(emisor).c_str();
    EXPECT_TRUE(emisor.Pendientes().empty());
    // Just the request line is compared, not the headers after it. Its id 0000000005 is the imei
    // of the login, and the plus signs and letters travel as Genera_Query_MLP wrote them.
    EXPECT_EQ(servidor.Recibido(0).rfind("GET /importtxt.php?dtp=00000000050000000000N4138000E00218000+0123 HTTP/1.1\r\n", 0),
              0u)
        << servidor.Recibido(0);
}

TEST_F(EnvioTest, ARefusedLoginStopsSendingForTheRun)
{
    red.Serve(login, "ERROR=Unknown device");
    TThreadEnvioPuntosMLP emisor;
    const std::vector<TPuntoMLP> p = Puntos(3);
    emisor.Envia(p.data(), 3);
    // A refusal ends the thread, so the test waits for terminado; Tras_Envio would wait for an
    // idle thread that never comes back.
    ASSERT_TRUE(Espera([&] { return emisor.terminado.load(); }));
    EXPECT_TRUE(emisor.hay_error.load());
    EXPECT_STREQ(emisor.Texto_Error().c_str(), "MLP sending err: Unknown device");
    EXPECT_STREQ(Estado(emisor).c_str(), "Log Err.");
    EXPECT_FALSE(Config->GPRS.GPRS_Sending_Enabled);
    EXPECT_EQ(emisor.Pendientes().size(), 3u);

    // No host: the same, with the reason.
    Config->Servidor_Broadcast = "";
    // The refusal above switched this setting off, so it is turned on again before the second
    // sender.
    Config->GPRS.GPRS_Sending_Enabled = true;
    TThreadEnvioPuntosMLP sin_host;
    sin_host.Envia(p.data(), 1);
    ASSERT_TRUE(Espera([&] { return sin_host.terminado.load(); }));
    EXPECT_STREQ(sin_host.Texto_Error().c_str(), "MLP sending err: No host configured");
}

TEST_F(EnvioTest, StopWakesASendWaitingOnASilentServer)
{
    // The fixture's half second would end the wait by itself; these longer limits, with a server
    // silent for 10 s, leave Para as the one thing that can end it within 3 s.
    PlazosTCP largos(5000, 5000, 20000);
    ServidorTCP servidor({{ServidorTCP::Callar(10000)}});
    ASSERT_GT(servidor.Puerto(), 0);
    red.Serve(login, "imei=1");
    TThreadEnvioPuntosMLP emisor;
    emisor.puerto_tcp = servidor.Puerto();
    const std::vector<TPuntoMLP> p = Puntos(2);
    emisor.Envia(p.data(), 2);
    // 2 points make 2 * 14 + 10 = 38 bytes: once they have arrived, the frame is complete and the
    // sender is waiting for its answer.
    ASSERT_TRUE(Espera([&] { return servidor.Recibido(0).size() == 38u; }));
    // Points handed over while the frame waits for its answer join the buffer behind it.
    emisor.Envia(p.data(), 1);
    DString estado;
    emisor.Texto_Estado(estado);
    // Snd counts the points of the frame on its way, not the third one just buffered. After the
    // stop all three remain, as the frame was never answered.
    EXPECT_STREQ(estado.c_str(), "Snd:2");
    const auto inicio = std::chrono::steady_clock::now();
    emisor.Para(true);
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(3));
    EXPECT_TRUE(emisor.terminado.load());
    EXPECT_EQ(emisor.Pendientes().size(), 3u);
    // A stopped sender takes points but starts nothing.
    emisor.Envia(p.data(), 1);
    EXPECT_EQ(emisor.Pendientes().size(), 4u);
}

}  // namespace
