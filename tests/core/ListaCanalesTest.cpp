// The broadcast channel list: its address, the reading of replies (versions, the server's time
// 600 and 601 s away, lines without "|", damaged and huge replies) and its download from a
// loopback server on the fake clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/ListaCanales.h"
#include "platform/clock/ClockFake.h"
#include "support/ServidorHTTP.h"

namespace {

// Every reply's date is built from this value, and it is also the "now" the replies are judged by:
// the reading tests pass it as an argument and the download test sets it on the fake clock. The
// month looked for in the refusal text depends on it too, so changing it means changing that
// check.
constexpr int64_t kAhora = 1798000000;  // seconds since 1970 on the fake clock

// Makes the two header lines, each ended by CR LF, so whatever a case appends starts on the third
// line. The version argument replaces the whole first line, not just its number.
std::string Cabecera(int64_t fecha, const char* version = "channel_list_version=2")
{
    return std::string(version) + "\r\nfecha=" + std::to_string(fecha) + "\r\n";
}

TEST(ListaCanales, Address)
{
    struct Caso {
        const char* host;
        const char* password;
        const char* url;
    } casos[] = {
        {"broadcast.example", "", "http://broadcast.example/broadcast/channel_embedded.php?ver=2&pw="},
        {"https://b.example", "s3cr&t=1 %", "https://b.example/broadcast/channel_embedded.php?ver=2&pw=s3cr%26t%3D1%20%25"},
        {"http://b.example:8080", "a-b_c.d~", "http://b.example:8080/broadcast/channel_embedded.php?ver=2&pw=a-b_c.d~"},
        {"127.0.0.1:81", "\xE9#?", "http://127.0.0.1:81/broadcast/channel_embedded.php?ver=2&pw=%E9%23%3F"},
    };
    for (const Caso& c : casos) {
        DString url, error;
        EXPECT_TRUE(Url_Lista_Canales(c.host, c.password, url, error)) << c.host;
        EXPECT_STREQ(url.c_str(), c.url);
    }
    DString url, error;
    // Without a host there is no address to build, so both an empty and a null one are refused.
    EXPECT_FALSE(Url_Lista_Canales("", "x", url, error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_FALSE(Url_Lista_Canales(nullptr, "x", url, error));
}

TEST(ListaCanales, Replies)
{
    // The common start of the refusals for a bad reply; most cases add the reason that follows it.
    const std::string base = kErrorListaCanales;
    struct Caso {
        std::string cuerpo;
        std::string error;  // empty: read
        // Compared only when the reply is read.
        int canales;
    } casos[] = {
        {Cabecera(kAhora) + "7|Alps\r\n9|Pyrenees|extra\r\n", "", 2},
        {Cabecera(kAhora + 600) + "7|Alps", "", 1},
        {Cabecera(kAhora - 600) + "7|Alps", "", 1},
        {Cabecera(kAhora), "", 0},
        // A line without "|" is skipped; an empty id or name is kept as sent.
        {Cabecera(kAhora) + "no bar\r\n|Nameless\r\n5|\r\n\r\n", "", 2},
        {Cabecera(kAhora + 601) + "7|Alps", "This PDA seems to have an incorrect time/date. The server time is this: ", 0},
        {Cabecera(kAhora - 601) + "7|Alps", "This PDA seems to have an incorrect time/date. The server time is this: ", 0},
        {Cabecera(kAhora, "channel_list_version=3") + "7|Alps", base + " wrong version", 0},
        {"", base + " wrong version", 0},
        {"channel_list_version=2", base, 0},
        {"channel_list_version=2\r\n", base + " wrong date", 0},  // an empty second line is no date
        {"channel_list_version=2\nfecha=1798000000\n7|Alps\n", base + " wrong version", 0},
        {"channel_list_version=2\r\nfecha=abc\r\n7|Alps", base + " wrong date", 0},
        {"channel_list_version=2\r\nfecha=\r\n", base + " wrong date", 0},
        {"channel_list_version=2\r\nfecha=1798000000x\r\n", base + " wrong date", 0},
        {"channel_list_version=2\r\nfecha=99999999999999999999999\r\n", base + " wrong date", 0},
        {"channel_list_version=2\r\ndate=1798000000\r\n", base + " wrong date", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuerpo);
        TListaCanales lista;
        DString error;
        // The current time is an argument here, so this test needs no fake clock.
        const bool ok = Lee_Lista_Canales(DString(c.cuerpo.c_str()), double(kAhora), lista, error);
        EXPECT_EQ(ok, c.error.empty());
        if (!ok) {
            // Only the start is compared, because the refusal for a wrong clock goes on with the
            // server's time, and a case expecting the bare base text accepts any reason after it.
            EXPECT_EQ(std::string(error.c_str()).substr(0, c.error.size()), c.error);
        }
        EXPECT_EQ(lista.ids.Num(), ok ? c.canales : lista.ids.Num());
        // The two lists run in parallel: one index gives a channel's id and its name, so their
        // lengths must agree even after a refusal.
        EXPECT_EQ(lista.nombres.Num(), lista.ids.Num());
    }
    TListaCanales lista;
    DString error;
    ASSERT_TRUE(Lee_Lista_Canales(DString((Cabecera(kAhora) + "7|Alps\r\n|Nameless\r\n5|\r\n").c_str()),
                                  double(kAhora), lista, error));
    EXPECT_STREQ(lista.ids[0].c_str(), "7");
    EXPECT_STREQ(lista.nombres[0].c_str(), "Alps");
    EXPECT_STREQ(lista.ids[1].c_str(), "");
    EXPECT_STREQ(lista.nombres[1].c_str(), "Nameless");
    EXPECT_STREQ(lista.nombres[2].c_str(), "");
    // The server's time in the refusal reads as a date.
    EXPECT_FALSE(Lee_Lista_Canales(DString((Cabecera(kAhora + 601)).c_str()), double(kAhora), lista, error));
    // 1798000601 falls on 23 December 2026; matching only year and month leaves the day and the
    // local time zone out of the check.
    EXPECT_NE(std::string(error.c_str()).find("2026-12-"), std::string::npos) << error.c_str();
}

TEST(ListaCanales, HugeReplies)
{
    std::string cuerpo = Cabecera(kAhora);
    for (int i = 0; i < 100000; ++i) cuerpo += std::to_string(i) + "|Channel " + std::to_string(i) + "\r\n";
    TListaCanales lista;
    DString error;
    ASSERT_TRUE(Lee_Lista_Canales(DString(cuerpo.c_str()), double(kAhora), lista, error));
    ASSERT_EQ(lista.ids.Num(), 100000);
    EXPECT_STREQ(lista.nombres[99999].c_str(), "Channel 99999");
    // Ten megabytes in one line after the header.
    const std::string largo = Cabecera(kAhora) + "1|" + std::string(10 << 20, 'x');
    // The list still holds the 100000 channels read above, so a count of 1 also shows that a new
    // reading replaces the old contents.
    ASSERT_TRUE(Lee_Lista_Canales(DString(largo.c_str()), double(kAhora), lista, error));
    ASSERT_EQ(lista.ids.Num(), 1);
    EXPECT_EQ(std::string(lista.nombres[0].c_str()).size(), size_t(10 << 20));
}

// The list downloaded from a loopback server, checked against the fake clock.
class DescargaCanales : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char plantilla[] = "/tmp/orvex-canales-XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        carpeta = plantilla;
        // The subfolder mirrors the path in the address, since the server is started on the folder
        // above it.
        std::filesystem::create_directories(carpeta + "/broadcast");
        reloj.SetUnixMilliseconds(kAhora * 1000);
    }
    void TearDown() override { std::filesystem::remove_all(carpeta); }
    void Respuesta(const std::string& cuerpo)
    {
        // The temporary stream truncates the previous reply and closes at the end of the
        // statement, so the whole body is on disk before the next download. Binary mode keeps the
        // CR LF pairs as given.
        std::ofstream(carpeta + "/broadcast/channel_embedded.php", std::ios::binary) << cuerpo;
    }

    plat::ClockFake reloj;
    std::string carpeta;
};

TEST_F(DescargaCanales, FromALoopbackServer)
{
    ServidorHTTP servidor(carpeta);
    ASSERT_NE(servidor.Puerto(), 0);
    // The port is known only once the server runs, so the address is built after it.
    const std::string host = "127.0.0.1:" + std::to_string(servidor.Puerto());
    DString url, error;
    ASSERT_TRUE(Url_Lista_Canales(host.c_str(), "pw", url, error));
    struct Caso {
        std::string cuerpo;
        bool ok;
        int canales;
    } casos[] = {
        {Cabecera(kAhora + 600) + "7|Alps\r\nbare\r\n9|Pyrenees\r\n", true, 2},
        {Cabecera(kAhora - 600) + "7|Alps\r\n", true, 1},
        {Cabecera(kAhora + 601) + "7|Alps\r\n", false, 0},
        {Cabecera(kAhora - 601) + "7|Alps\r\n", false, 0},
        {Cabecera(kAhora, "channel_list_version=3") + "7|Alps\r\n", false, 0},
        {"", false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuerpo);
        // The address stays the same for all cases; only the file behind it changes.
        Respuesta(c.cuerpo);
        TListaCanales lista;
        EXPECT_EQ(Descarga_Lista_Canales(url.c_str(), lista, error), c.ok) << error.c_str();
        if (c.ok) {
            EXPECT_EQ(lista.ids.Num(), c.canales);
        }
    }
    // With the file gone the server answers with an HTTP error, and the status must show in the
    // error text.
    std::filesystem::remove(carpeta + "/broadcast/channel_embedded.php");
    TListaCanales lista;
    EXPECT_FALSE(Descarga_Lista_Canales(url.c_str(), lista, error));
    EXPECT_NE(std::string(error.c_str()).find("404"), std::string::npos) << error.c_str();
}

}  // namespace
