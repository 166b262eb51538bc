#include "platform/shell/Shell.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "MountFixture.h"
#include "platform/log/PlatformLog.h"
#include "platform/shell/ShellOpenerFake.h"
#include "support/ScopedEnv.h"

namespace {

std::vector<std::string> lineas;
void Guarda(const char* l) { lineas.push_back(l); }

class ShellTest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        anterior = plat::InstallLogSink(Guarda);
        lineas.clear();
    }
    void TearDown() override
    {
        plat::InstallLogSink(anterior);
        MountFixture::TearDown();
    }
    // A file of the data folder whose name a shell would split or run.
    std::string Fichero(const std::string& nombre)
    {
        const std::string host = top + "/data/" + nombre;
        std::ofstream(host) << "<html></html>";
        return host;
    }
    plat::LogSink anterior = nullptr;
    ScopedEnv path{"PATH", getenv("PATH")};  // put back as the test ends
};

constexpr char kNombreHostil[] = "a b;touch pwned $(id) 'q'.htm";

// The installed opener gets the resolved host path; a missing file is never handed on.
TEST_F(ShellTest, TheOpenerGetsTheHostPathOfAnExistingFile)
{
    plat::ShellOpenerFake abridor;
    const std::string host = Fichero("help.htm");
    EXPECT_TRUE(plat::ShellOpen(nullptr, u"\\OrvexSkyrel\\HELP.HTM"));
    EXPECT_FALSE(plat::ShellOpen(nullptr, u"\\OrvexSkyrel\\none.htm"));
    EXPECT_FALSE(plat::ShellOpen(nullptr, nullptr));
    abridor.SetFailing(true);
    EXPECT_FALSE(plat::ShellOpen(nullptr, u"\\OrvexSkyrel\\help.htm"));
    EXPECT_EQ(abridor.Opened(), (std::vector<std::string>{host, host}));
    EXPECT_EQ(lineas.size(), 2u);
}

// xdg-open is started without a shell: it receives the path as its only argument, however the
// name reads to a shell; without xdg-open the failure is logged.
TEST_F(ShellTest, XdgOpenReceivesThePathAsOneArgument)
{
    const std::string bin = top + "/bin";
    std::filesystem::create_directory(bin);
    const std::string salida = top + "/argv.txt";
    {
        std::ofstream script(bin + "/xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << salida << ".tmp'\nmv '" << salida << ".tmp' '"
               << salida << "'\n";
    }
    chmod((bin + "/xdg-open").c_str(), 0755);
    const std::string host = Fichero(kNombreHostil);
    setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    const std::u16string engine = u"\\OrvexSkyrel\\" + std::u16string(kNombreHostil, kNombreHostil + sizeof kNombreHostil - 1);
    ASSERT_TRUE(plat::ShellOpen(nullptr, engine.c_str()));
    for (int i = 0; i < 500 && !std::filesystem::exists(salida); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(salida);
    std::string cuenta, argumento;
    std::getline(in, cuenta);
    std::getline(in, argumento);
    EXPECT_EQ(cuenta, "1");
    EXPECT_EQ(argumento, host);
    EXPECT_FALSE(std::filesystem::exists(top + "/data/pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));

    setenv("PATH", (top + "/empty").c_str(), 1);
    EXPECT_FALSE(plat::ShellOpen(nullptr, engine.c_str()));
    ASSERT_FALSE(lineas.empty());
    EXPECT_EQ(lineas.back().rfind("Shell open: xdg-open could not start", 0), 0u) << lineas.back();
}

TEST(ProgramArgumentsTest, BlanksSplitAndQuotesJoin)
{
    struct Caso {
        const char* texto;
        std::vector<std::string> args;
    };
    const Caso casos[] = {
        {nullptr, {}},
        {"", {}},
        {"   ", {}},
        {"12 34", {"12", "34"}},
        {"  a\t b  ", {"a", "b"}},
        {"\"two words\" x", {"two words", "x"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"\"open", {"open"}},
        {"$HOME * ; | `id` $(id) > f", {"$HOME", "*", ";", "|", "`id`", "$(id)", ">", "f"}},
    };
    for (const Caso& c : casos) EXPECT_EQ(plat::SplitProgramArguments(c.texto), c.args) << (c.texto ? c.texto : "null");
}

// A program named as a file is started with its arguments as they were split, nothing of them
// read by a shell; a file that is not executable or missing is refused with one log line.
TEST_F(ShellTest, ProgramsStartWithAnArgumentVector)
{
    const std::string salida = top + "/args.txt";
    const std::string stub = top + "/data/stub.exe";
    {
        std::ofstream script(stub);
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" << salida << ".tmp'\nmv '" << salida
               << ".tmp' '" << salida << "'\n";
    }
    chmod(stub.c_str(), 0755);
    ASSERT_TRUE(plat::StartProgram(u"\\OrvexSkyrel\\STUB.EXE", "12 \"3 4\" $(touch pwned) * ; | x"));
    for (int i = 0; i < 500 && !std::filesystem::exists(salida); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Read("args.txt"), "[12]\n[3 4]\n[$(touch]\n[pwned)]\n[*]\n[;]\n[|]\n[x]\n");
    EXPECT_FALSE(std::filesystem::exists(top + "/data/pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_TRUE(lineas.empty());

    Fichero("plain.exe");
    EXPECT_FALSE(plat::StartProgram(u"\\OrvexSkyrel\\plain.exe", ""));
    ASSERT_EQ(lineas.size(), 1u);
    EXPECT_EQ(lineas[0].rfind("Start program: not an executable file: ", 0), 0u) << lineas[0];
    EXPECT_FALSE(plat::StartProgram(u"\\OrvexSkyrel\\none.exe", ""));
    EXPECT_FALSE(plat::StartProgram(nullptr, ""));
    EXPECT_EQ(lineas.size(), 3u);
}

}  // namespace
