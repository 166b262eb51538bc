// The live-tracking clients: the words of a reply and of a login answer, the message records,
// the server's messages, and whole polls against a stand-in web service.
#include "gps/TProtocolo_ZPL.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/RecordingLog.h"
#include "base/TConfig.h"
#include "base/TMonitorProc.h"
#include "base/TextoURL.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TPuertoCom.h"
#include "platform/MountFixture.h"
#include "platform/clock/ClockFake.h"
#include "platform/http/HttpFake.h"
#include "platform/threads/SleepFake.h"
#include "support/ConfigPropia.h"
#include "support/RunCommand.h"
#include "support/ServidorHTTP.h"

namespace {

// The service's host: a loopback port nothing listens on, so no request leaves the machine.
const char kHost[] = "127.0.0.1:9";
const std::string kBase = "http://127.0.0.1:9";
// 2026-01-01 00:00:00 UTC, and the same as the service counts it.
const int64_t kAhora = 1767225600;
// The tests below show that a service time of 0 is 2000-01-01 00:00:00, so this value is
// 820540800, the seconds from then to kAhora. It fits the unsigned 32 bits in which the service
// sends its times.
const uint32_t kAhoraServicio = uint32_t(kAhora - kEpocaServicio);

// A B word: time (service seconds), latitude and longitude in 1/100,000 degree, altitude.
std::string Palabra_B(uint32_t t, int lat, int lon, int alt)
{
    char w[64];
    // Fixed columns give 43 characters: the letter and ten digits, ten digits of time from index
    // 11, N or S at 21, seven digits of latitude, E or W at 29, eight of longitude, and five of
    // altitude from 38. The sign of a coordinate goes into its letter and std::abs leaves the
    // digits, so -218000 becomes W00218000.
    std::snprintf(w, sizeof w, "B0000000001%010u%c%07d%c%08d%05d", t, lat >= 0 ? 'N' : 'S', std::abs(lat),
                  lon >= 0 ? 'E' : 'W', std::abs(lon), alt);
    return w;
}


class TProtocolo_ZPLTest : public MountFixture {
protected:
    // The settings object is put in place before Config is written, so the host lands in the
    // test's own settings. contador_polls is static and would otherwise carry its value from one
    // test into the next.
    void SetUp() override
    {
        MountFixture::SetUp();
        config.Pon();
        Config->Servidor_Broadcast2 = kHost;
        // The clock takes milliseconds while kAhora is in seconds, hence the factor 1000.
        // Positions stamped kAhoraServicio are therefore exactly as old as the present moment.
        reloj.SetUnixMilliseconds(kAhora * 1000);
        TProtocolo_ZPL::contador_polls = 0;
    }
    // Undoes SetUp in reverse: the records go first, while the test's settings are still in place,
    // and the mounted directories go last.
    void TearDown() override
    {
        lista.Vacia(true);
        config.Quita();
        MountFixture::TearDown();
    }

    // Reads words into the friends' client's list.
    bool Lee(const std::vector<std::string>& v, DString& error)
    {
        Vector<DString> palabras;
        // The text passes through c_str(), so a word in a test may hold control characters but
        // ends at its first NUL.
        for (const std::string& s : v) palabras.Insert(DString(s.c_str()));
        return amigos.Lee_Respuesta_Datos(palabras, lista, error);
    }

    // Logs the client in with the session "sess12345678".
    void Conecta(TProtocolo_ZPL& p, const std::string& login = "/login.php?login=&version=272")
    {
        // The answer must be registered before ConectaP asks for it. Its trailing line end is
        // there on purpose: the session compared below must come out without it. ASSERT_TRUE
        // requires a function returning void, and when it fails it leaves this helper, not the
        // calling test.
        red.Serve(kBase + login, "STATUS=OK&SESSION_ID=sess12345678\r\n");
        DString producto;
        TErrorPr error;
        ASSERT_TRUE(p.ConectaP(nullptr, puerto, producto, nullptr, 0, false, error)) << error.Mensaje.c_str();
        EXPECT_STREQ(producto.c_str(), "Velantis ZPL");
        EXPECT_STREQ(p.sesion.c_str(), "sess12345678");
    }

    // Reads in binary mode so that the line ends written to the log reach the comparison
    // unchanged. A file that cannot be opened gives an empty string.
    std::string Lee_Fichero(const std::string& rel)
    {
        std::ifstream in(Host(rel), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    ConfigPropia config;
    // Declared before dormir, whose callback advances it. Members are destroyed in reverse order,
    // so the callback is gone before the clock is.
    plat::ClockFake reloj;
    // Every wait of the client moves the clock on instead.
    plat::SleepFake dormir{[this](int, uint32_t ms) { reloj.Advance(ms); }};
    // Answers are registered under the complete URL, so a test that serves one also fixes the
    // script, the parameters, their order and their encoding.
    plat::HttpFake red;
    RecordingLog log;
    TPuertoCom puerto;
    TProtocolo_ZPL amigos;
    // Made holding one record, as the real-time thread hands it over.
    VectorDatosGPSActual lista;
};

// Each word is read between a name and an F, so the reply succeeds whether or not the position can
// be used. A bad position costs its own record, not the reply.
TEST_F(TProtocolo_ZPLTest, PositionWordsGiveRecordsOrAreDropped)
{
    const std::string b = Palabra_B(0, 4138000, 218000, 123);
    // Pins the helper's layout, because the cases below cut it at fixed lengths. Cut to 41
    // characters, the altitude keeps three digits, "001", and is read as 1; cut to 40 it keeps two
    // and the word is dropped.
    ASSERT_EQ(b, "B00000000010000000000N4138000E0021800000123");
    const struct {
        std::string palabra;
        bool leida;
        double lat, lon, alt;
    } casos[] = {
        {b, true, 41.38, 2.18, 123},
        {Palabra_B(0, 4138000, -218000, 123), true, 41.38, -2.18, 123},
        {Palabra_B(0, -4138000, 218000, 7), true, -41.38, 2.18, 7},
        {b.substr(0, 40), false, 0, 0, 0},
        {b.substr(0, 41), true, 41.38, 2.18, 1},              // altitude "001"
        {b + std::string(457, '7'), true, 41.38, 2.18, 123},  // 500 characters: the rest ignored
        {"B0000000001000000000XN4138000E0021800000123", false, 0, 0, 0},  // a letter in the time
        {"B00000000010000000000N41380x0E0021800000123", false, 0, 0, 0},
        {"B00000000010000000000X4138000E0021800000123", false, 0, 0, 0},  // no hemisphere
        {"B00000000010000000000N4138000Q0021800000123", false, 0, 0, 0},
        {"B00000000010000000000N9999999E0021800000123", false, 0, 0, 0},  // beyond the pole
        {"B00000000010000000000N9000000E1800000100123", false, 0, 0, 0},  // beyond 180 degrees
        {"B00000000010000000000N4138000E00218000-0012", true, 41.38, 2.18, -12},
        {"B00000000010000000000N4138000E00218000+0012", false, 0, 0, 0},
    };
    for (const auto& c : casos) {
        lista.Vacia(true);
        // The list starts with one blank record, which the first position fills instead of adding
        // another. That is why the count is 1 in both outcomes, and why an empty name is the sign
        // of a dropped word.
        lista.Inserta_En(new TDatosGPSActual());
        DString error;
        EXPECT_TRUE(Lee({"STATUS=OK", "AFriend", c.palabra, "F1"}, error)) << c.palabra;
        ASSERT_EQ(lista.Num(), 1) << c.palabra;
        if (!c.leida) {
            EXPECT_TRUE(lista[0].Nombre_Movil.IsEmpty()) << "the placeholder stays: " << c.palabra;
            continue;
        }
        const TDatosGPSActual& r = lista[0];
        EXPECT_NEAR(r.Posicion.latitud, c.lat, 1e-9) << c.palabra;
        EXPECT_NEAR(r.Posicion.longitud, c.lon, 1e-9) << c.palabra;
        EXPECT_FLOAT_EQ(r.Posicion.altitud, float(c.alt)) << c.palabra;
        EXPECT_STREQ(r.Nombre_Movil.c_str(), "Friend");
        EXPECT_STREQ(r.Id_Origen.c_str(), "Friends");
        EXPECT_TRUE(r.Fix);
        EXPECT_EQ(r.Estado, 1);
        EXPECT_TRUE(r.Propio);
        DString hora;
        r.Hora.Format_DateTime_ISO(hora);
        // The cases that are read carry time 0, so this date shows where the service's count
        // begins.
        EXPECT_STREQ(hora.c_str(), "2000-01-01 00:00:00");
    }
}

TEST_F(TProtocolo_ZPLTest, PositionTimesAgreeWithPythonDatetime)
{
    DString error;
    // The first time is 4000 days and 78901 seconds, 2010-12-14 21:55:01. The second is the
    // largest unsigned 32-bit number, 2136-02-07 06:28:15; read as a signed value it would be -1
    // and fall before 2000.
    ASSERT_TRUE(Lee({"STATUS=OK", Palabra_B(345678901, 100, 100, 0), Palabra_B(4294967295u, 100, 100, 0), "F1"}, error));
    ASSERT_EQ(lista.Num(), 2);
    DString a, b;
    lista[0].Hora.Format_DateTime_ISO(a);
    lista[1].Hora.Format_DateTime_ISO(b);
    const std::string referencia = RunCommand(
        "/usr/bin/python3 -c \"import datetime as d; e = d.datetime(2000, 1, 1); "
        "print((e + d.timedelta(seconds=345678901)).isoformat(' '), "
        "(e + d.timedelta(seconds=4294967295)).isoformat(' '), sep='|')\"");
    // Python joins the two dates with the bar and print ends the line, so the same bar and newline
    // are added here.
    EXPECT_EQ(std::string(a.c_str()) + "|" + b.c_str() + "\n", referencia);
}

TEST_F(TProtocolo_ZPLTest, ServerTimeIntervalAndUWords)
{
    // The interval is held between 30 and 3600 seconds: G10 gives 30 and G99999 gives 3600.
    // Numbers one past their type, such as 4294967296 or 2147483648 for the signed U, are ignored
    // and not wrapped. In the last case unknown letters and an empty word are passed over and F8
    // still counts.
    const struct {
        std::vector<std::string> palabras;
        bool ok;
        uint32_t hora, intervalo;
        int32_t u;
    } casos[] = {
        {{"STATUS=OK", "F345678901", "G120"}, true, 345678901, 120, 0},
        {{"STATUS=OK", "F345678901", "G10"}, true, 345678901, 30, 0},
        {{"STATUS=OK", "F4294967295", "G99999", "U-5"}, true, 4294967295u, 3600, -5},
        {{"STATUS=OK", "F1099511627776", "G4294967296", "U2147483648"}, false, 7, 30, 0},  // none whole 32-bit
        {{"STATUS=OK", "F12a", "Gx", "U"}, false, 7, 30, 0},
        {{"STATUS=OK", "E1", "S2", "Z3", "", "F8"}, true, 8, 30, 0},
    };
    for (const auto& c : casos) {
        // Known values are set before each reply so that a word that was ignored shows as a value
        // left alone: 7 matches no time in the table, and it is what remains when F is unreadable.
        amigos.hora_servidor = 7;
        amigos.intervalo = 30;
        amigos.valor_U = 0;
        DString error;
        EXPECT_EQ(Lee(c.palabras, error), c.ok) << c.palabras[1];
        if (!c.ok) {
            EXPECT_STREQ(error.c_str(), "Error: Mensaje incompleto. Falta F.");
        }
        EXPECT_EQ(amigos.hora_servidor, c.hora) << c.palabras[1];
        EXPECT_EQ(amigos.intervalo, c.intervalo) << c.palabras[1];
        EXPECT_EQ(amigos.valor_U, c.u) << c.palabras[1];
    }
}

// The missing F is reported after the words have been taken in, so a caller that gets false may
// still find new records in the list. The first position fills the blank record and the second
// adds one, which gives 2.
TEST_F(TProtocolo_ZPLTest, AReplyWithoutFFailsAndKeepsItsPositions)
{
    DString error;
    EXPECT_FALSE(Lee({"STATUS=OK", Palabra_B(5, 100, 100, 0), Palabra_B(6, 100, 100, 0)}, error));
    EXPECT_STREQ(error.c_str(), "Error: Mensaje incompleto. Falta F.");
    EXPECT_EQ(lista.Num(), 2);
}

TEST_F(TProtocolo_ZPLTest, MessagesCommandsAndAlarms)
{
    const std::string b = Palabra_B(5, 100, 100, 0);
    DString error;
    // The command, the message, the X word, the Y word and the position each take a record, in
    // that order, and the first takes the blank one. The D word makes none: it puts its alarm on
    // the last record, so it has to follow its position. The name loses its control character but
    // keeps its leading space.
    ASSERT_TRUE(Lee({"STATUS=OK", "A Ana\x01", "Cabc", "Mhola\r", "X611=5", "Y1=2", b, "D0000A", "F9"}, error));
    ASSERT_EQ(lista.Num(), 5);
    EXPECT_STREQ(lista[0].Texto_Mensaje.c_str(), "PRMLP:X907=abc");
    EXPECT_FALSE(lista[0].Propio);
    EXPECT_STREQ(lista[0].Nombre_Movil.c_str(), " Ana");
    EXPECT_STREQ(lista[1].Texto_Extra1.c_str(), "hola");
    EXPECT_TRUE(lista[1].Texto_Mensaje.IsEmpty());
    EXPECT_STREQ(lista[2].Texto_Mensaje.c_str(), "PRMLP:X611=5");
    EXPECT_STREQ(lista[3].Texto_Mensaje.c_str(), "PRMLP:Y1=2");
    EXPECT_STREQ(lista[4].Texto_Alarma.c_str(), "Alarma::Panic=10");

    // A D word is the letter, two characters of code and a hexadecimal value of one to eight
    // digits, with at least six characters seen to work here: D0000A above is code 00 with value
    // 10, and D01FFFFFFFF is code 01 with 4294967295. A refused word leaves the alarm text empty.
    const struct {
        const char* palabra;
        const char* alarma;
    } alarmas[] = {
        {"D01FFFFFFFF", "Alarma::Puerta=4294967295"},
        {"D0200A", ""},                                // another code
        {"D00A", ""},                                  // too short
        {"D00zz1", ""},                                // no hexadecimal value
        {"D001FFFFFFFF", ""},                          // more than 8 hex digits
    };
    for (const auto& a : alarmas) {
        lista.Vacia(true);
        lista.Inserta_En(new TDatosGPSActual());
        // This overlong alarm follows the one under test. In the first case it also shows that a
        // refused word does not erase an alarm already set on the record.
        std::string cien = "D00" + std::string(100, 'F');
        ASSERT_TRUE(Lee({"STATUS=OK", b, a.palabra, cien, "F1"}, error));
        EXPECT_STREQ(lista[lista.Num() - 1].Texto_Alarma.c_str(), a.alarma) << a.palabra;
    }
}

TEST_F(TProtocolo_ZPLTest, RemoteWordsStayWithinTheirLimits)
{
    // Names cut at 64 bytes, texts at 255, at most 1,000 records a reply however many words.
    std::vector<std::string> v{"STATUS=OK", "A" + std::string(100, 'n'), "M" + std::string(400, 't')};
    // The M word has already filled the first record, so 999 of these 1500 positions are kept and
    // the rest are dropped.
    for (int i = 0; i < 1500; ++i) v.push_back(Palabra_B(uint32_t(i), 100, 100, 0));
    // Name words make no records; they apply to the records after them. The F behind this long run
    // must still be found once the record limit is reached, or the reply would fail.
    for (int i = 0; i < 100000; ++i) v.push_back("Axy");
    v.push_back("F3");
    DString error;
    ASSERT_TRUE(Lee(v, error));
    ASSERT_EQ(lista.Num(), 1000);
    EXPECT_EQ(lista[0].Nombre_Movil.strlen(), 64);
    EXPECT_EQ(lista[0].Texto_Extra1.strlen(), 255);
}

TEST_F(TProtocolo_ZPLTest, LoginAnswers)
{
    // The fields may come in either order, the last SESSION_ID wins, and an ERROR counts even
    // after a session was given. A field without an equals sign fails the parse. The literal with
    // the control character is split in two because C++ would otherwise read the following c as
    // another digit of the hexadecimal escape.
    const struct {
        const char* respuesta;
        bool ok;
        const char* sesion_o_error;
    } casos[] = {
        {"STATUS=OK&SESSION_ID=abc123", true, "abc123"},
        {" SESSION_ID=abc123 &STATUS=OK\r\n", true, "abc123"},
        {"SESSION_ID=one&SESSION_ID=two&OTHER=x", true, "two"},
        {"ERROR=405", false, "405 EL CLIENTE NO ESTA EN LA BASE DE DATOS"},
        {"SESSION_ID=abc&ERROR=406", false, "406 LA AUTENTICACI\xD3N NO ES CORRECTA"},
        {"STATUS=OK&garbage", false, "Error parseando respuesta de login"},
        {"SESSION_ID=abc\r\x80x&garbage", false, "Error parseando respuesta de login"},
        {"SESSION_ID=ab\x01" "c", true, "abc"},
        {"STATUS=OK", false, "No se ha recibido session_id"},
        {"", false, "No se ha recibido session_id"},
        {"ERROR=", false, "Unknown error: "},
    };
    for (const auto& c : casos) {
        DString error;
        // A nonzero time is planted so that the check at the end of the loop can see it return to
        // 0, which happens for refused logins as well as accepted ones.
        amigos.hora_servidor = 5;
        EXPECT_EQ(amigos.Lee_Respuesta_Login(c.respuesta, error), c.ok) << c.respuesta;
        EXPECT_STREQ((c.ok ? amigos.sesion : error).c_str(), c.sesion_o_error) << c.respuesta;
        // A refused login must also clear the session, including one left by an earlier case such
        // as "two"; an old id would make the client look logged in.
        if (!c.ok) {
            EXPECT_TRUE(amigos.sesion.IsEmpty());
        }
        EXPECT_EQ(amigos.hora_servidor, 0u);
    }
}

TEST(TProtocolo_ZPLTextos, ServerMessagesAndMessageRecords)
{
    EXPECT_STREQ(TProtocolo_ZPL::Texto_Error_Servidor("405").c_str(), "405 EL CLIENTE NO ESTA EN LA BASE DE DATOS");
    EXPECT_STREQ(TProtocolo_ZPL::Texto_Error_Servidor("420").c_str(), "420 SESION FINALIZADA POR FALTA DE PETICIONES");
    // Index 18 follows "406 LA AUTENTICACI" and holds the accented letter as a single Latin-1
    // byte, where UTF-8 would begin with 0xC3. The cast is needed because plain char may be signed
    // and 0xD3 would then compare as a negative number.
    EXPECT_EQ(static_cast<unsigned char>(TProtocolo_ZPL::Texto_Error_Servidor("406")[18]), 0xD3);
    EXPECT_STREQ(TProtocolo_ZPL::Texto_Error_Servidor("999").c_str(), "Unknown error: 999");
    EXPECT_STREQ(TProtocolo_ZPL::Texto_Error_Servidor("4x\r").c_str(), "Unknown error: 4x");

    // The number stops at the first equals sign, so "Y12=a=b" gives the value "a=b". For 903 the
    // value must be a plain file name: a slash, a colon or an empty name is refused. The number
    // itself must be digits that fit an int.
    const struct {
        const char* mensaje;
        bool ok;
        int numero;
        const char* valor;
    } casos[] = {
        {"PRMLP:X907=abc", true, 907, "abc"},
        {"PRMLP:Y12=a=b", true, 12, "a=b"},
        {"PRMLP:X903=car.bmp", true, 903, "car.bmp"},
        {"PRMLP:X903=../../x.bmp", false, 0, ""},
        {"PRMLP:X903=sub/x.bmp", false, 0, ""},
        {"PRMLP:X903=c:x", false, 0, ""},
        {"PRMLP:X903=", false, 0, ""},
        {"PRMLP:X=abc", false, 0, ""},
        {"PRMLP:907=abc", false, 0, ""},
        {"PRMLP:X9a7=abc", false, 0, ""},
        {"PRMLP:X-1=abc", false, 0, ""},
        {"PRMLP:X907", false, 0, ""},
        {"PRMLP:X99999999999=abc", false, 0, ""},
        {"PRMLX:X907=abc", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const auto& c : casos) {
        // Fresh outputs for each case, since a refused message is expected to leave the number at
        // 0 and the value empty.
        int numero = 0;
        DString valor;
        EXPECT_EQ(TProtocolo_ZPL::Lee_Mensaje_PRMLP(c.mensaje, numero, valor), c.ok) << c.mensaje;
        EXPECT_EQ(numero, c.numero) << c.mensaje;
        EXPECT_STREQ(valor.c_str(), c.valor) << c.mensaje;
    }
}

TEST_F(TProtocolo_ZPLTest, APollLogsInQueriesStateAndPositionsAndBeeps)
{
    // The login name goes percent-encoded, no password with it.
    Config->GPRS.GPRS_User_Name = "a&b=c d#\xE9";
    // The URL served to Conecta is complete and holds no password field, so a client that sent one
    // would ask for a different address and the login would fail.
    Config->GPRS.GPRS_User_Password = "never sent";
    Conecta(amigos, "/login.php?login=a%26b%3Dc%20d%23%E9&version=272");
    EXPECT_EQ(dormir.TotalMilliseconds(), 1000u);
    // Here f is 820540700, a hundred seconds before the clock, so the first position query must
    // start at f - 3600 = 820537100.
    const uint32_t f = kAhoraServicio - 100;
    red.Serve(kBase + "/getstatee.php?sid=sess12345678&channel=", "STATUS=OK&F" + std::to_string(f) + "\r\n");
    // The state query's F, one hour back at most: the positions start there.
    red.Serve(kBase + "/gete.php?sid=sess12345678&fecha=" + std::to_string(f - 3600) + "&channel=",
              "STATUS=OK&AAna&" + Palabra_B(f, 4138000, 218000, 5) + "&F" + std::to_string(f + 1) + "&G45");
    TErrorPr error;
    ASSERT_TRUE(amigos.Pregunta_Datos_Actual(lista, puerto, nullptr, false, error, nullptr)) << error.Mensaje.c_str();
    ASSERT_EQ(lista.Num(), 1);
    EXPECT_STREQ(lista[0].Nombre_Movil.c_str(), "Ana");
    EXPECT_EQ(amigos.hora_servidor, f + 1);
    EXPECT_EQ(amigos.intervalo, 45u);
    // The F of the position reply is also kept in the settings, where a later session can find how
    // far the positions were read.
    EXPECT_EQ(Config->GPRS.GPRS_Last_Time.GetValor(), int(f + 1));
    // One login, one state query and one position query. The next poll adds a single request,
    // because a server time already known makes the state query unnecessary.
    EXPECT_EQ(red.Requests(), 3);

    // The next poll waits out the interval (45 s of the clock) and asks from the last F on.
    red.Serve(kBase + "/gete.php?sid=sess12345678&fecha=" + std::to_string(f + 1) + "&channel=",
              "STATUS=OK&AAna&" + Palabra_B(f + 40, 4138000, 218000, 5) + "&F" + std::to_string(f + 50));
    const uint64_t antes = dormir.TotalMilliseconds();
    ASSERT_TRUE(amigos.Pregunta_Datos_Actual(lista, puerto, nullptr, false, error, nullptr)) << error.Mensaje.c_str();
    // The G45 of the first reply sets this wait. The faked sleeps advance the faked clock, so the
    // client sees 45 seconds pass while the test takes no such time.
    EXPECT_EQ(dormir.TotalMilliseconds() - antes, 45000u);
    EXPECT_EQ(red.Requests(), 4);

    // The exchange log: private, every session id hidden.
    const std::string intercambio = Lee_Fichero("data/regInterMLP.log");
    EXPECT_NE(intercambio.find("getstatee: tx=http://127.0.0.1:9/getstatee.php?sid=***5678&channel=\r\nrx=STATUS=OK"),
              std::string::npos);
    EXPECT_NE(intercambio.find("gete: tx="), std::string::npos);
    // The log shows the last four characters of the session after three asterisks; this search for
    // its beginning covers the whole file, including the login's answer.
    EXPECT_EQ(intercambio.find("sess1234"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(stat(Host("data/regInterMLP.log").c_str(), &st), 0);
    // The mask keeps the permission bits and removes the file type; 0600 lets the owner read and
    // write and gives others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(TProtocolo_ZPLTest, TheChannelSelectsTheBroadcastScripts)
{
    Conecta(amigos);
    amigos.Set_X611("pw 1&");
    EXPECT_STREQ(amigos.canal.c_str(), "X611=pw 1&");
    // The state query's F is 100000, so the positions are asked from 100000 - 3600 = 96400. In the
    // channel parameter the equals sign stays as it is, while the space and the ampersand of the
    // text are percent-encoded.
    red.Serve(kBase + "/getstatebroad.php?sid=sess12345678&channel=X611=pw%201%26", "STATUS=OK&F100000");
    red.Serve(kBase + "/getbroad.php?sid=sess12345678&fecha=96400&channel=X611=pw%201%26",
              "STATUS=OK&" + Palabra_B(kAhoraServicio, 1, 1, 1) + "&F100001");
    TErrorPr error;
    ASSERT_TRUE(amigos.Pregunta_Datos_Actual(lista, puerto, nullptr, false, error, nullptr)) << error.Mensaje.c_str();

    // An empty text goes back to the friends' scripts, the channel parameter still sent.
    amigos.Set_X611("");
    EXPECT_TRUE(amigos.canal.IsEmpty());
    // A server time of 0 makes the client start again with the state query, which is needed here
    // to see which state script it picks without a channel.
    amigos.hora_servidor = 0;
    red.Serve(kBase + "/getstatee.php?sid=sess12345678&channel=", "STATUS=OK&F100000");
    red.Serve(kBase + "/gete.php?sid=sess12345678&fecha=100000&channel=",
              "STATUS=OK&" + Palabra_B(kAhoraServicio, 1, 1, 1) + "&F100002");
    // The stored time lies within the hour before F, so the query starts at 100000 and not at
    // 96400.
    Config->GPRS.GPRS_Last_Time = 100000;
    ASSERT_TRUE(amigos.Pregunta_Datos_Actual(lista, puerto, nullptr, false, error, nullptr)) << error.Mensaje.c_str();
    EXPECT_EQ(amigos.hora_servidor, 100002u);
}

TEST_F(TProtocolo_ZPLTest, ServerErrorsAndTheSessionEndedForLackOfRequests)
{
    Conecta(amigos);
    const std::string estado = kBase + "/getstatee.php?sid=sess12345678&channel=";
    // None of these answers sets a server time, so each pass asks the state script again at the
    // same URL. An ERROR is reported even when an F follows it, and a STATUS other than OK becomes
    // the error text itself.
    const struct {
        const char* respuesta;
        const char* error;
    } casos[] = {
        {"ERROR=405", "405 EL CLIENTE NO ESTA EN LA BASE DE DATOS"},
        {"ERROR=999&F1", "Unknown error: 999"},
        {"ERROR=", "Unknown error: "},
        {"STATUS=BUSY&F1", "STATUS=BUSY"},
        {"STATUS=OK&B1", "Error: Mensaje incompleto. Falta F."},
    };
    for (const auto& c : casos) {
        red.Serve(estado, c.respuesta);
        TErrorPr error;
        EXPECT_FALSE(amigos.Pregunta_Datos_Actual(lista, puerto, nullptr, false, error, nullptr)) << c.respuesta;
        EXPECT_STREQ(error.Mensaje.c_str(), c.error) << c.respuesta;
        EXPECT_EQ(error.Codigo, 1);
    }
    // 420: a new login, and the answer counts as received though it has no F.
    red.Serve(estado, "ERROR=420");
    red.Serve(kBase + "/login.php?login=&version=272", "SESSION_ID=nueva5678");
    TErrorPr error;
    EXPECT_FALSE(amigos.Pregunta_Datos_Actual(lista, puerto, nullptr, false, error, nullptr));
    EXPECT_STREQ(error.Mensaje.c_str(), "Error: Mensaje incompleto. Falta F.");
    EXPECT_STREQ(amigos.sesion.c_str(), "nueva5678");
    // A failed login leaves the client logged out, with the language table's text.
    red.Fail(kBase + "/login.php?login=&version=272", plat::kHttpErrorTimeout);
    red.Serve(kBase + "/getstatee.php?sid=nueva5678&channel=", "ERROR=420");
    EXPECT_FALSE(amigos.Pregunta_Datos_Actual(lista, puerto, nullptr, false, error, nullptr));
    EXPECT_TRUE(amigos.sesion.IsEmpty());
    bool linea = false;
    // rfind with position 0 tests for a prefix, since the rest of the line depends on the
    // failure's description.
    for (const auto& e : log.entries)
        linea = linea || e.text.rfind("MLPErr:errcode=1003 tx=http://127.0.0.1:9/login.php", 0) == 0;
    EXPECT_TRUE(linea);
    // With the session cleared, a poll ends at once with the no-login error and does not log in by
    // itself; the caller has to connect again.
    EXPECT_FALSE(amigos.Pregunta_Datos_Actual(lista, puerto, nullptr, false, error, nullptr));
    EXPECT_STREQ(error.Mensaje.c_str(), "Error , no hay login");
}

TEST_F(TProtocolo_ZPLTest, ThreeFailedRequestsAndEmptyAnswersFail)
{
    Conecta(amigos);
    const std::string estado = kBase + "/getstatee.php?sid=sess12345678&channel=";
    const int antes = red.Requests();
    // A body that is empty as text.
    red.Serve(estado, std::string("\0xyz", 4));
    TErrorPr error;
    EXPECT_FALSE(amigos.Pregunta_Datos_Actual(lista, puerto, nullptr, false, error, nullptr));
    EXPECT_STREQ(error.Mensaje.c_str(), "Error de Conexion con ZPL: rx vacio");
    EXPECT_EQ(red.Requests() - antes, 3);
    bool linea = false;
    for (const auto& e : log.entries)
        linea = linea || e.text == "MLPErr:errcode=1004 tx=" + kBase +
                                       "/getstatee.php?sid=***5678&channel=  rx=  descr=rx vacio";
    EXPECT_TRUE(linea);
    // A reply past the client's 1 MiB fails like any broken transfer.
    red.Serve(estado, "STATUS=OK&F1&" + std::string(2 << 20, 'E'));
    EXPECT_FALSE(amigos.Pregunta_Datos_Actual(lista, puerto, nullptr, false, error, nullptr));
    EXPECT_EQ(std::string(error.Mensaje.c_str()).rfind("Error de Conexion con ZPL: ", 0), 0u);
}

TEST_F(TProtocolo_ZPLTest, AFailedPositionQueryIsReportedWithoutShowingTheSession)
{
    Conecta(amigos);
    // A known server time and a poll already counted send the client straight to the position
    // query, with the same 50 as its starting time.
    amigos.hora_servidor = 50;
    Config->GPRS.GPRS_Last_Time = 50;
    TProtocolo_ZPL::contador_polls = 1;
    const std::string url = kBase + "/gete.php?sid=sess12345678&fecha=50&channel=";
    // The B word is too short to be a position and there is no F, so the reply fails. The text has
    // 12 characters, which is the rxlen the report must carry.
    red.Serve(url, "STATUS=OK&B1");
    DString hex_url, hex_error;
    Texto_Hexadecimal(url.c_str(), hex_url);
    Texto_Hexadecimal("Error: Mensaje incompleto. Falta F.", hex_error);
    // The failed URL and the error travel as hexadecimal digits, so their own ampersands and
    // equals signs cannot be taken for separators of the report's query.
    const std::string informe = kBase + "/regerror.php?sid=sess12345678&urlerr=" + hex_url.c_str() +
                                "&err=" + hex_error.c_str() + "&rxlen=12";
    red.Serve(informe, "OK");
    const int antes = red.Requests();
    TErrorPr error;
    EXPECT_FALSE(amigos.Pregunta_Datos_Actual(lista, puerto, nullptr, false, error, nullptr));
    EXPECT_EQ(red.Requests() - antes, 2) << "the position query, then the report as sent";
    bool registrado = false;
    for (const auto& e : log.entries) {
        // The report sent to the server holds the full session, while its log line shows the
        // decoded text with the id masked. The hexadecimal form must stay out of the log too,
        // because the session could be read back from it.
        EXPECT_EQ(e.text.find("sess1234"), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find(hex_url.c_str()), std::string::npos) << e.text;
        registrado = registrado || e.text == kBase + "/regerror.php?sid=***5678&urlerr=" + kBase +
                                                 "/gete.php?sid=***5678&fecha=50&channel=&err=Error: Mensaje "
                                                 "incompleto. Falta F.&rxlen=12";
    }
    EXPECT_TRUE(registrado);
}

TEST_F(TProtocolo_ZPLTest, AWaitedFixOrAStopEndsThePoll)
{
    EXPECT_FALSE(amigos.Admite_Poner_Hora());
    EXPECT_FALSE(amigos.Admite_Posicion(puerto));
    EXPECT_FALSE(amigos.Usa_Puerto());
    EXPECT_TRUE(amigos.Admite_Tiempo_Real());
    EXPECT_EQ(amigos.Velocidad(puerto, 0), -1);
    EXPECT_THROW(amigos.Envia_Punto(puerto, lista[0], 0), TErrorPr);

    TErrorPr error;
    EXPECT_FALSE(amigos.Pregunta_Datos_Actual(lista, puerto, nullptr, false, error, nullptr));
    EXPECT_STREQ(error.Mensaje.c_str(), "Error , no hay login");
    Conecta(amigos);
    // The service has no fix of this device: a waited fix fails for good.
    EXPECT_FALSE(amigos.Pregunta_Datos_Actual(lista, puerto, nullptr, true, error, nullptr));
    EXPECT_STREQ(error.Mensaje.c_str(), "Error , no hay posicion propia");
    // Code 0 marks this as final, unlike the code 1 of the failed replies tested above.
    EXPECT_EQ(error.Codigo, 0);
    EXPECT_STREQ(lista[0].Id_Origen.c_str(), "Friends");

    // A stop during the wait for the next poll.
    TMonitorProc monitor;
    // A known server time and a query made just now oblige the next poll to wait out its interval,
    // which gives the stop something to interrupt.
    amigos.hora_servidor = 10;
    amigos.ultima_consulta.Set_Ahora();
    plat::SleepFake para([&](int call, uint32_t ms) {
        reloj.Advance(ms);
        // The wait is split into several sleeps with the stop checked between them: cancelling
        // during the third must end the poll with no fourth.
        if (call == 3) monitor.Cancelar();
    });
    EXPECT_FALSE(amigos.Pregunta_Datos_Actual(lista, puerto, &monitor, false, error, nullptr));
    EXPECT_STREQ(error.Mensaje.c_str(), "Error orden STOP");
    EXPECT_EQ(para.Calls(), 3);
    // A recent session needs no new login.
    const int antes = red.Requests();
    DString producto;
    // The session is reused without a request, yet the server time still returns to 0, so the next
    // poll begins with the state query.
    EXPECT_TRUE(amigos.ConectaP(nullptr, puerto, producto, nullptr, 0, false, error));
    EXPECT_EQ(red.Requests(), antes);
    EXPECT_EQ(amigos.hora_servidor, 0u);
}

TEST_F(TProtocolo_ZPLTest, TheBroadcastDropsPositionsOlderThanAnHour)
{
    TProtocolo_ZPL_Broadcast difusion;
    EXPECT_STREQ(difusion.Parametros_Login().c_str(), "?login=BROADCAST");
    Conecta(difusion, "/login.php?login=BROADCAST&version=272");
    // Two hours before the clock, twice the age at which the broadcast client drops a position.
    const uint32_t viejo = kAhoraServicio - 7200;
    red.Serve(kBase + "/getstatee.php?sid=sess12345678&channel=", "STATUS=OK&F" + std::to_string(kAhoraServicio));
    red.Serve(kBase + "/gete.php?sid=sess12345678&fecha=" + std::to_string(kAhoraServicio - 3600) + "&channel=",
              "STATUS=OK&AOld&" + Palabra_B(viejo, 1, 1, 1) + "&ANew&" + Palabra_B(kAhoraServicio, 2, 2, 2) +
                  "&MNew message&ALeft&MLeft alone&F" + std::to_string(kAhoraServicio + 1));
    TErrorPr error;
    ASSERT_TRUE(difusion.Pregunta_Datos_Actual(lista, puerto, nullptr, false, error, nullptr)) << error.Mensaje.c_str();
    // The old position and the message of a mobile no longer listed go; the message of a listed
    // mobile stays, at the end.
    ASSERT_EQ(lista.Num(), 2);
    EXPECT_STREQ(lista[0].Nombre_Movil.c_str(), "New");
    EXPECT_FALSE(lista[0].Hora.is_NULL());
    EXPECT_STREQ(lista[1].Texto_Extra1.c_str(), "New message");
    EXPECT_STREQ(lista[0].Id_Origen.c_str(), "Brod");

    // The only record of a reply stays, however old.
    red.Serve(kBase + "/gete.php?sid=sess12345678&fecha=" + std::to_string(kAhoraServicio + 1) + "&channel=",
              "STATUS=OK&AOld&" + Palabra_B(viejo, 1, 1, 1) + "&F" + std::to_string(kAhoraServicio + 2));
    reloj.Advance(60000);
    ASSERT_TRUE(difusion.Pregunta_Datos_Actual(lista, puerto, nullptr, false, error, nullptr)) << error.Mensaje.c_str();
    // This position is as old as the one dropped above, but removing it would leave the list
    // empty.
    ASSERT_EQ(lista.Num(), 1);
    EXPECT_STREQ(lista[0].Nombre_Movil.c_str(), "Old");
}

// The client against the loopback web server's live-tracking scripts; Python reads what it sent.
class TProtocolo_ZPLServidorTest : public MountFixture {
protected:
    // No faked clock or web service is set here: the requests really go over the loopback
    // connection, and just the client's pauses are faked.
    void SetUp() override
    {
        MountFixture::SetUp();
        config.Pon();
        TProtocolo_ZPL::contador_polls = 0;
    }
    void TearDown() override
    {
        config.Quita();
        MountFixture::TearDown();
    }
    ConfigPropia config;
    plat::SleepFake dormir;
};

TEST_F(TProtocolo_ZPLServidorTest, PythonReadsTheLoginNameAndTheChannelAsSent)
{
    const std::string b = Palabra_B(345678901, 4138000, 218000, 5);
    // The session holds a slash, a plus and an equals sign on purpose. A plus sent unencoded would
    // be read by Python as a space and show as 20 instead of 2b.
    Write("root/respuestas.json", "{\"login.php\": [\"STATUS=OK&SESSION_ID=s/1+2=3\\r\\n\"],"
                                  " \"getstatebroad.php\": [\"STATUS=OK&F345678900\"],"
                                  " \"getbroad.php\": [\"STATUS=OK&AAna&" + b + "&F345678902\"]}");
    ServidorHTTP servidor(Host("root"));
    ASSERT_GT(servidor.Puerto(), 0);
    // The port is known once the server runs, so the host can be set only after it has started and
    // before the client connects.
    Config->Servidor_Broadcast2 = ("127.0.0.1:" + std::to_string(servidor.Puerto())).c_str();
    Config->GPRS.GPRS_User_Name = "a&b=c d#\xE9";
    TProtocolo_ZPL cliente;
    cliente.Set_X611("7 &x");
    TPuertoCom puerto;
    DString producto;
    TErrorPr error;
    ASSERT_TRUE(cliente.ConectaP(nullptr, puerto, producto, nullptr, 0, false, error)) << error.Mensaje.c_str();
    VectorDatosGPSActual lista;
    ASSERT_TRUE(cliente.Pregunta_Datos_Actual(lista, puerto, nullptr, false, error, nullptr)) << error.Mensaje.c_str();
    ASSERT_EQ(lista.Num(), 1);
    EXPECT_STREQ(lista[0].Nombre_Movil.c_str(), "Ana");
    // Python sorts the parameters by name and prints each value as hexadecimal bytes, read as
    // Latin-1 so that 0xE9 survives. The fecha decodes to 345675300, which is the state reply's
    // 345678900 less 3600.
    const std::string leido = RunCommand(
        "/usr/bin/python3 -c \"import sys, urllib.parse as u\n"
        "for l in open(sys.argv[1], encoding='latin-1'):\n"
        "    p = u.urlsplit(l.strip()); q = u.parse_qs(p.query, keep_blank_values=True, encoding='latin-1')\n"
        "    print(p.path, *(k + ':' + v[0].encode('latin-1').hex() for k, v in sorted(q.items())))\" '" +
        Host("root/peticiones.log") + "'");
    // "a&b=c d#" and 0xE9; the session "s/1+2=3"; "X611=" and "7 &x".
    EXPECT_EQ(leido,
              "/login.php login:6126623d63206423e9 version:323732\n"
              "/getstatebroad.php channel:583631313d37202678 sid:732f312b323d33\n"
              "/getbroad.php channel:583631313d37202678 fecha:333435363735333030 sid:732f312b323d33\n");
}

}  // namespace
