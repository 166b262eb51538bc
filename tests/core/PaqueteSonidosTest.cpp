// The OGG decoder against oggdec and Python's wave module, and the installation of sound packs
// from tar archives that tarfile writes.
#include "core/PaqueteSonidos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/TMonitorProc.h"
#include "core/Ogg_a_Wav.h"
#include "data/DatosFixture.h"
#include "support/RunCommand.h"
#include "support/RunTool.h"

namespace fs = std::filesystem;

namespace {

// GTEST_SKIP returns from the function it is expanded in, so the check has to be a macro used in
// the test body itself; from a helper function only the helper would end. The do/while makes it a
// single statement that takes a semicolon.
#define SALTA_SIN_OGGENC()                                                                        \
    do {                                                                                          \
        if (!ToolExists("oggenc") || !ToolExists("oggdec"))                                       \
            GTEST_SKIP() << "oggenc and oggdec (vorbis-tools) are needed to write the OGG fixtures"; \
    } while (0)

// ORVEX_SOURCE_DIR must be a string literal, since the compiler joins it to its neighbours. The
// trailing space lets callers append the script's subcommand directly: ogg, tar or wav.
const std::string kFixtures = "python3 " ORVEX_SOURCE_DIR "/tests/core/write_sound_pack.py ";

// Paths come in two forms here. Host, Read, Write and Exists take a path relative to the top
// folder, while the converter takes backslash paths that start at its root subfolder, so
// \work\a.ogg and root/work/a.ogg are the same file.
class PaqueteSonidosTest : public DatosFixture {
protected:
    void SetUp() override
    {
        DatosFixture::SetUp();
        fs::create_directories(Host("data/symbols/sounds/store"));
        fs::create_directories(Host("root/work"));
    }

    // An OGG file of a tone below the top folder.
    void Ogg(const std::string& rel, int rate, int channels, int frames)
    {
        // The path goes into the command without quotes, so the top folder's path must hold no
        // spaces.
        RunCommand(kFixtures + "ogg " + Host(rel) + " " + std::to_string(rate) + " " + std::to_string(channels) +
                   " " + std::to_string(frames));
    }
    // A gzip-compressed pack in the store of the members ("name=file below the top folder",
    // "link:name=target", "hard:name=target").
    void Pack(const std::string& name, const std::vector<std::string>& members)
    {
        std::string command = kFixtures + "tar " + Host("data/symbols/sounds/store/" + name);
        for (const std::string& m : members) {
            // Each member needs an equals sign, because the first one splits the name in the
            // archive from its source.
            const size_t igual = m.find('=');
            const bool enlace = m.rfind("link:", 0) == 0 || m.rfind("hard:", 0) == 0;
            // Only a plain member's source is turned into a host path: "b.ogg=root/work/b.ogg"
            // keeps "b.ogg=" and gets the full path behind it. A link's target is passed on as
            // written, since it is text stored in the archive and not a file to read now.
            command += " '" + (enlace ? m : m.substr(0, igual + 1) + Host(m.substr(igual + 1))) + "'";
        }
        RunCommand(command);
    }
    // The names of the current folder, sorted.
    std::vector<std::string> Actual() const
    {
        std::vector<std::string> nombres;
        // directory_iterator throws when the folder does not exist, so a call after a failed
        // install also requires the folder to be there.
        for (const auto& e : fs::directory_iterator(Host("data/symbols/sounds/current")))
            nombres.push_back(e.path().filename().string());
        // The iteration order is unspecified, so the names are sorted before lists are compared.
        // The order is by byte value, which is why GpsDsc.wav comes before b.wav in the expected
        // lists.
        std::sort(nombres.begin(), nombres.end());
        return nombres;
    }
    // Goes straight to Process_Current_Sound to get at the error text, which
    // Instala_Paquete_Sonidos does not hand back.
    bool Instala(DString& error)
    {
        TMonitorProc monitor;
        return Process_Current_Sound(nullptr, error, &monitor);
    }
};

TEST_F(PaqueteSonidosTest, OggToWavGivesOggdecsFileByteForByte)
{
    SALTA_SIN_OGGENC();
    const struct {
        // The cases cover two channels, a stream of a single frame and a longer mono one.
        int rate, channels, frames;
    } casos[] = {{22050, 2, 5000}, {8000, 1, 1}, {44100, 1, 30000}};
    for (const auto& c : casos) {
        Ogg("root/work/a.ogg", c.rate, c.channels, c.frames);
        ASSERT_TRUE(Ogg_a_Wav("\\work\\a.ogg", "\\work\\ours.wav"));
        RunCommand("oggdec -Q -o " + Host("root/work/ref.wav") + " " + Host("root/work/a.ogg"));
        const std::string nuestro = Read("root/work/ours.wav");
        // Without this, two files that are both empty or hold only a header would pass as equal,
        // and the subtraction of the header size below could wrap.
        ASSERT_GT(nuestro.size(), size_t(kCabeceraWav));
        EXPECT_EQ(nuestro, Read("root/work/ref.wav")) << c.rate << " " << c.channels;
        const std::string leido = RunCommand(kFixtures + "wav " + Host("root/work/ours.wav"));
        // The script answers channels, rate, bytes per sample and frames. The frame count is
        // worked out from the file's own size, so this checks that the header agrees with the
        // data: 20000 data bytes in stereo are 20000 / (2 * 2) = 5000 frames.
        const std::string esperado = std::to_string(c.channels) + " " + std::to_string(c.rate) + " 2 " +
                                     std::to_string((nuestro.size() - kCabeceraWav) / (2 * c.channels)) + "\n";
        EXPECT_EQ(leido, esperado);
    }
}

// What cannot be decoded fails: nothing for a missing source, an empty file for a source that
// is no Vorbis stream or a cut one.
TEST_F(PaqueteSonidosTest, OggToWavFailsOnWhatItCannotDecode)
{
    SALTA_SIN_OGGENC();
    Ogg("root/work/good.ogg", 8000, 1, 8000);
    const std::string bueno = Read("root/work/good.ogg");
    Write("root/work/text.ogg", "this is no sound");
    Write("root/work/empty.ogg", "");
    // The first Ogg page of a Vorbis stream takes 58 bytes: 27 of page header, one segment length
    // and the 30-byte identification packet. Sixty bytes therefore keep a valid start but lose the
    // comment and setup headers that decoding needs.
    Write("root/work/head.ogg", bueno.substr(0, 60));
    EXPECT_FALSE(Ogg_a_Wav("\\work\\none.ogg", "\\work\\none.wav"));
    EXPECT_FALSE(Exists("root/work/none.wav"));
    for (const char* f : {"text", "empty", "head"}) {
        const std::string ogg = std::string("\\work\\") + f + ".ogg", wav = std::string("\\work\\") + f + ".wav";
        EXPECT_FALSE(Ogg_a_Wav(ogg.c_str(), wav.c_str())) << f;
        EXPECT_EQ(Read(std::string("root/work/") + f + ".wav"), "") << f;
    }
    // A good source with a destination in a missing folder. The same source converts on the next
    // line, so the failure comes from the destination alone.
    EXPECT_FALSE(Ogg_a_Wav("\\work\\good.ogg", "\\nofolder\\good.wav"));
    EXPECT_TRUE(Ogg_a_Wav("\\work\\good.ogg", "\\work\\good.wav"));
}

TEST_F(PaqueteSonidosTest, APackInstallsOnceForItsLanguageAndVoice)
{
    SALTA_SIN_OGGENC();
    Ogg("root/work/a.ogg", 8000, 1, 800);
    Ogg("root/work/b.ogg", 11025, 2, 800);
    // The pack's name is the language code followed by the voice number. A member's folder is
    // dropped on installing: voice/GpsDsc.ogg ends up as GpsDsc.wav directly in the current
    // folder.
    Pack("en1.tar", {"voice/GpsDsc.ogg=root/work/a.ogg", "b.ogg=root/work/b.ogg"});
    fs::create_directories(Host("data/symbols/sounds/current"));
    // Files of an earlier pack without a current.ini: the install has to run and clear them away.
    Write("data/symbols/sounds/current/old.wav", "old");
    Write("data/symbols/sounds/current/blankfile", "");
    ASSERT_TRUE(Instala_Paquete_Sonidos());
    EXPECT_EQ(Actual(), (std::vector<std::string>{"GpsDsc.wav", "b.wav", "current.ini"}));
    EXPECT_EQ(Read("data/symbols/sounds/current/current.ini"), "en\\1\r\n");
    // The RIFF mark shows that the member was converted and not just copied under a new name.
    EXPECT_EQ(Read("data/symbols/sounds/current/b.wav").substr(0, 4), "RIFF");

    // Installed: nothing is done again, and the blank file goes.
    Write("data/symbols/sounds/current/keep.wav", "k");
    Write("data/symbols/sounds/current/blankfile", "");
    ASSERT_TRUE(Instala_Paquete_Sonidos());
    // keep.wav is the witness that no second install ran, because an install would have removed it
    // as it removed old.wav.
    EXPECT_EQ(Actual(), (std::vector<std::string>{"GpsDsc.wav", "b.wav", "current.ini", "keep.wav"}));

    // Another voice, or a key line that does not read, installs again; a language without a
    // pack of its own takes the English first voice.
    const struct {
        int idioma, voz;
        const char* ini;  // the current.ini found
        // The key written names the language and voice asked for, not the pack used: voice 2 gives
        // en\2 and language 1 gives es\1, although en1.tar is the only pack in the store. A key
        // naming the pack would never match such settings, and the install would run again each
        // time.
        const char* clave;
    } casos[] = {{-1, 2, "en\\1\r\n", "en\\2"}, {1, 1, "en\\2\r\n", "es\\1"}, {-1, 1, "\x01garbage", "en\\1"}};
    for (const auto& c : casos) {
        Config->General.num_idioma = c.idioma;
        Config->General.voice = c.voz;
        Write("data/symbols/sounds/current/current.ini", c.ini);
        Write("data/symbols/sounds/current/keep.wav", "k");
        ASSERT_TRUE(Instala_Paquete_Sonidos()) << c.clave;
        EXPECT_EQ(Actual(), (std::vector<std::string>{"GpsDsc.wav", "b.wav", "current.ini"})) << c.clave;
        EXPECT_EQ(Read("data/symbols/sounds/current/current.ini"), std::string(c.clave) + "\r\n");
    }
}

// A pack that cannot be installed leaves no current.ini, so the next start tries again.
TEST_F(PaqueteSonidosTest, ABrokenPackLeavesNoKeyAndIsRetried)
{
    SALTA_SIN_OGGENC();
    DString error;
    // The store is still empty here.
    EXPECT_FALSE(Instala(error));
    EXPECT_STREQ(error.c_str(), "No sounds files");
    EXPECT_EQ(Actual(), std::vector<std::string>{});

    Ogg("root/work/a.ogg", 8000, 1, 800);
    Write("root/work/bad.ogg", "OggS but not really");
    // The good member comes first, so its a.wav is already converted when bad.ogg fails. It stays
    // in the folder, and only the missing current.ini tells that the install is incomplete.
    Pack("en1.tar", {"a.ogg=root/work/a.ogg", "bad.ogg=root/work/bad.ogg"});
    EXPECT_FALSE(Instala(error));
    EXPECT_STREQ(error.c_str(), "Bad sound file: bad.ogg");
    EXPECT_EQ(Actual(), std::vector<std::string>{"a.wav"}) << "the failed conversion's WAVE file is deleted";

    Write("data/symbols/sounds/store/en1.tar", "damaged");
    EXPECT_FALSE(Instala(error));
    // rfind with position 0 tests for a prefix; the rest of the message is left open.
    EXPECT_EQ(std::string(error.c_str()).rfind("Damaged sounds file: ", 0), 0u);
    EXPECT_FALSE(Exists("data/symbols/sounds/current/current.ini"));

    // Overwrites the damaged pack under the same name, so the retry succeeds over what the failed
    // attempts left.
    Pack("en1.tar", {"a.ogg=root/work/a.ogg"});
    EXPECT_TRUE(Instala(error)) << error.c_str();
    EXPECT_EQ(Actual(), (std::vector<std::string>{"a.wav", "current.ini"}));
}

// Members that name places outside the pack's folder, and links, land nowhere outside it.
TEST_F(PaqueteSonidosTest, MembersNeverLandOutsideTheCurrentFolder)
{
    SALTA_SIN_OGGENC();
    Ogg("root/work/a.ogg", 8000, 1, 800);
    // The plain members are installed under their last path component, and neither link gives a
    // file. Four steps up from the current folder is the top folder, so far.ogg aims at the real
    // root/work.
    Pack("en1.tar", {"../up.ogg=root/work/a.ogg", "/abs.ogg=root/work/a.ogg", "../../../../root/work/far.ogg=root/work/a.ogg",
                     "link:ln.ogg=../../../../root/work/a.ogg", "hard:hd.ogg=../store/en1.tar"});
    const auto antes = fs::recursive_directory_iterator(Host("root"));
    // The paths below root after the fixtures are written and before the install; an equal list
    // afterwards means that nothing was added or removed there.
    std::vector<std::string> fuera_antes;
    for (const auto& e : antes) fuera_antes.push_back(e.path().string());
    DString error;
    ASSERT_TRUE(Instala(error)) << error.c_str();
    EXPECT_EQ(Actual(), (std::vector<std::string>{"abs.wav", "current.ini", "far.wav", "up.wav"}));
    std::vector<std::string> fuera;
    for (const auto& e : fs::recursive_directory_iterator(Host("root"))) fuera.push_back(e.path().string());
    EXPECT_EQ(fuera, fuera_antes);
    std::vector<std::string> sonidos;
    // Taken literally, ../up.ogg would land in this folder, so it may hold only its two
    // subfolders.
    for (const auto& e : fs::directory_iterator(Host("data/symbols/sounds"))) sonidos.push_back(e.path().filename().string());
    std::sort(sonidos.begin(), sonidos.end());
    EXPECT_EQ(sonidos, (std::vector<std::string>{"current", "store"}));
    EXPECT_TRUE(fs::exists(Host("root/work/a.ogg")));
}

}  // namespace
