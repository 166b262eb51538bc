/*
 * Follows a sound from the bytes of a WAVE file to the audio output: parsing, volume scaling,
 * playing and cutting short. The parser and the scaling are tested on buffers in memory. The
 * playing tests write files into the mounted data folder and open them by their engine path, with
 * either a fake output or SDL's own drivers behind the call. PlaySound returns when the sound has
 * ended, so tests that cut a sound run it on a second thread and call StopSound from the first.
 */
#include "platform/sound/Sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/MountFixture.h"
#include "platform/log/PlatformLog.h"
#include "platform/sound/SoundOutputFake.h"
#include "platform/sound/Wave.h"
#include "support/ScopedEnv.h"
#include "support/Wav.h"

namespace {

using wav::Chunk;
using wav::Fmt;
using wav::Riff;

// A PCM file of the samples.
std::string Wav(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& samples)
{
    return wav::Pcm(channels, rate, bits, samples);
}

bool Parse(const std::string& bytes, plat::WaveSound& sound)
{
    return plat::ParseWave(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), sound);
}

TEST(WaveTest, PcmFilesReadAndEverythingElseIsRefused)
{
    const std::string pcm16 = Wav(2, 22050, 16, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    plat::WaveSound s;
    ASSERT_TRUE(Parse(pcm16, s));
    EXPECT_EQ(s.channels, 2);
    EXPECT_EQ(s.sampleRate, 22050u);
    EXPECT_EQ(s.bitsPerSample, 16);
    EXPECT_EQ(s.data.size(), 8u);
    // An odd chunk before the samples is padded to an even length.
    ASSERT_TRUE(Parse(Riff(Fmt(1, 1, 8000, 8) + Chunk("LIST", "abc") + Chunk("data", "xyz")), s));
    EXPECT_EQ(std::string(s.data.begin(), s.data.end()), "xyz");
    // A data chunk of length zero is a valid, silent file, unlike one with no data chunk.
    ASSERT_TRUE(Parse(Wav(1, 8000, 8, ""), s));
    EXPECT_TRUE(s.data.empty());

    // Sizes in a RIFF file are little-endian, so raising the low byte is enough: the RIFF size at
    // offset 4 grows by 2, and the data size at offset 40 goes from 8 to 12 while 8 bytes follow.
    std::string riff_long = pcm16;
    riff_long[4] = char(riff_long[4] + 2);
    std::string data_long = pcm16;
    data_long[40] = char(data_long[40] + 4);
    // Rows aim at one defect and keep the rest plausible. Nine 8-bit channels get nine bytes, a
    // full frame, so the count is what is refused. Two 16-bit channels need a frame of 4 bytes,
    // which makes an alignment of 2 wrong and leaves "abc" one byte short.
    const struct {
        const char* why;
        std::string bytes;
    } refused[] = {
        {"empty", ""},
        {"short", "RIFF\x04\0\0\0WAV"},
        {"not RIFF", "RIFX" + pcm16.substr(4)},
        {"not WAVE", pcm16.substr(0, 8) + "AVI " + pcm16.substr(12)},
        {"float samples", Riff(Fmt(3, 1, 8000, 16) + Chunk("data", "ab"))},
        {"24-bit samples", Riff(Fmt(1, 1, 8000, 24) + Chunk("data", "abc"))},
        {"no channels", Riff(Fmt(1, 0, 8000, 16) + Chunk("data", ""))},
        {"nine channels", Riff(Fmt(1, 9, 8000, 8) + Chunk("data", "123456789"))},
        {"rate 0", Riff(Fmt(1, 1, 0, 16) + Chunk("data", "ab"))},
        {"wrong alignment", Riff(Fmt(1, 2, 8000, 16, 2) + Chunk("data", "abcd"))},
        {"samples before the format", Riff(Chunk("data", "ab") + Fmt(1, 1, 8000, 16))},
        {"no samples chunk", Riff(Fmt(1, 1, 8000, 16))},
        {"part of a frame", Wav(2, 8000, 16, "abc")},
        {"RIFF size past the file", riff_long},
        {"data size past the file", data_long},
    };
    for (const auto& c : refused) {
        plat::WaveSound untouched;
        // A marker value: a refused file must leave the caller's sound as it was, not half filled.
        untouched.channels = 7;
        EXPECT_FALSE(Parse(c.bytes, untouched)) << c.why;
        EXPECT_EQ(untouched.channels, 7) << c.why;
    }
}

TEST(WaveTest, TheVolumeWordScalesEachChannel)
{
    plat::WaveSound s;
    s.channels = 2;
    s.bitsPerSample = 16;
    // Left 1000 and -1000, right 1000 and -32768.
    s.data = {0xE8, 0x03, 0xE8, 0x03, 0x18, 0xFC, 0x00, 0x80};
    // The low half of the word is the left channel and the high half the right. Left gets 0x7FFF
    // of 0xFFFF: 1000 * 32767 / 65535 is 499.99, cut toward zero to 499, and -1000 likewise gives
    // -499, not -500. Right is at full volume and must come through exactly, the lowest value
    // -32768 included.
    plat::ApplyWaveVolume(s, 0xFFFF0000u | 0x7FFF);
    const int16_t* m = reinterpret_cast<const int16_t*>(s.data.data());
    EXPECT_EQ(m[0], 499);
    EXPECT_EQ(m[1], 1000);
    EXPECT_EQ(m[2], -499);
    EXPECT_EQ(m[3], -32768);
    plat::WaveSound u;
    u.channels = 1;
    u.bitsPerSample = 8;
    u.data = {0, 128, 255};
    plat::ApplyWaveVolume(u, 0);
    // 8-bit WAVE samples are unsigned with silence at 128, so volume 0 pulls them to 128 and not
    // to 0.
    EXPECT_EQ(u.data, (std::vector<uint8_t>{128, 128, 128}));
}

// The platform's log lines while it lives.
class LogLines {
public:
    LogLines() : previous(plat::InstallLogSink(Sink)) { Actual() = this; }
    ~LogLines()
    {
        // The earlier sink goes back first: a line logged after this no longer goes to Sink, which
        // would find the pointer null.
        plat::InstallLogSink(previous);
        Actual() = nullptr;
    }
    std::vector<std::string> Lines()
    {
        // The copy is made under the lock, so a test can look at the lines while another thread
        // may still be logging.
        std::lock_guard<std::mutex> g(mutex);
        return lines;
    }

private:
    // The sink is a plain function that receives nothing but the line, so this pointer leads it to
    // the object collecting them. It holds one object, hence one LogLines at a time.
    static LogLines*& Actual()
    {
        static LogLines* actual = nullptr;
        return actual;
    }
    static void Sink(const char* line)
    {
        std::lock_guard<std::mutex> g(Actual()->mutex);
        Actual()->lines.push_back(line);
    }
    std::mutex mutex;
    std::vector<std::string> lines;
    plat::LogSink previous;
};

class SoundTest : public MountFixture {
protected:
    void TearDown() override
    {
        // The volume outlives a test, so it returns to full on both channels.
        plat::SetWaveVolume(0xFFFFFFFFu);
        MountFixture::TearDown();
    }
};

TEST_F(SoundTest, AFileReachesTheOutputWithTheVolumeApplied)
{
    plat::SoundOutputFake salida;
    Write("data/a.wav", Wav(1, 11025, 16, std::string("\x10\x27\xF0\xD8", 4)));  // 10000, -10000
    plat::SetWaveVolume(0x7FFF7FFF);
    // Written as a.wav and asked for as A.WAV: the lookup in the mounted folder ignores case. The
    // samples then arrive scaled, 10000 * 32767 / 65535 being 4999.9, cut to 4999.
    EXPECT_TRUE(plat::PlaySound(u"\\OrvexSkyrel\\A.WAV"));
    const auto sonidos = salida.Played();
    ASSERT_EQ(sonidos.size(), 1u);
    EXPECT_EQ(sonidos[0].sampleRate, 11025u);
    const int16_t* m = reinterpret_cast<const int16_t*>(sonidos[0].data.data());
    EXPECT_EQ(m[0], 4999);
    EXPECT_EQ(m[1], -4999);
}

TEST_F(SoundTest, MissingAndBadFilesReturnAtOnceAndAreLogged)
{
    plat::SoundOutputFake salida;
    salida.SetHolding(true);
    LogLines log;
    Write("data/empty.wav", "");
    Write("data/text.wav", "not a sound");
    Write("data/float.wav", Riff(Fmt(3, 1, 8000, 16) + Chunk("data", "ab")));
    for (const char16_t* f : {u"\\OrvexSkyrel\\none.wav", u"\\OrvexSkyrel\\empty.wav", u"\\OrvexSkyrel\\text.wav",
                              u"\\OrvexSkyrel\\float.wav", u""})
        EXPECT_FALSE(plat::PlaySound(f));
    EXPECT_TRUE(salida.Played().empty());
    const auto lineas = log.Lines();
    ASSERT_EQ(lineas.size(), 4u);
    // The message carries the path as the caller gave it, not the host's.
    EXPECT_EQ(lineas[0], "PlaySound: cannot read \\OrvexSkyrel\\none.wav");
    EXPECT_EQ(lineas[3], "PlaySound: not a PCM WAVE file: \\OrvexSkyrel\\float.wav");
}

TEST_F(SoundTest, StopSoundCutsTheSoundPlaying)
{
    plat::SoundOutputFake salida;
    salida.SetHolding(true);
    Write("data/a.wav", Wav(1, 8000, 8, "abcd"));
    plat::StopSound();  // nothing plays: nothing happens
    bool entero = true;
    std::thread t([&] { entero = plat::PlaySound(u"\\OrvexSkyrel\\a.wav"); });
    // StopSound does nothing when no sound plays. Called before the sound has started, it would be
    // lost, and the held sound would leave the join below waiting.
    ASSERT_TRUE(salida.WaitStarted(1, 5000));
    plat::StopSound();
    t.join();
    EXPECT_FALSE(entero);
    EXPECT_EQ(salida.Cut(), 1u);
    // The next sound plays again.
    salida.SetHolding(false);
    // A stop applies to the sound it cut and must not linger to cut the next one.
    EXPECT_TRUE(plat::PlaySound(u"\\OrvexSkyrel\\a.wav"));
}

// SDL's dummy driver takes the samples at the sound's own pace.
TEST_F(SoundTest, SdlsDummyDevicePlaysToTheEndOrUntilCut)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    // 2 bytes a sample times 8000 / 5 samples is 3200 bytes, 0.2 s at this rate. The long file has
    // 4 bytes a frame, for two channels of 16 bits.
    Write("data/short.wav", Wav(1, 8000, 16, std::string(2 * 8000 / 5, '\0')));  // 0.2 s
    Write("data/long.wav", Wav(2, 8000, 16, std::string(4 * 8000 * 20, '\0')));  // 20 s
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(plat::PlaySound(u"\\OrvexSkyrel\\short.wav"));
    const auto breve = std::chrono::steady_clock::now() - t0;
    // The lower bound shows that the call waits for the samples to be played and does not return
    // once they are queued. It sits under 200 ms to leave some slack.
    EXPECT_GE(breve, std::chrono::milliseconds(150));
    EXPECT_LT(breve, std::chrono::seconds(5));

    bool entero = true;
    const auto t1 = std::chrono::steady_clock::now();
    std::thread t([&] { entero = plat::PlaySound(u"\\OrvexSkyrel\\long.wav"); });
    // There is no fake here to report the start, so a pause gives the sound time to begin.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    plat::StopSound();
    t.join();
    EXPECT_FALSE(entero);
    EXPECT_LT(std::chrono::steady_clock::now() - t1, std::chrono::seconds(5));
}

// Without an audio driver a sound returns at once, logged.
TEST_F(SoundTest, NoAudioDeviceReturnsAtOnce)
{
    // This style runs the test program afresh for the child instead of going on from a bare fork,
    // which matters once earlier tests have started threads or audio.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Write("data/a.wav", Wav(1, 8000, 8, "abcd"));
    // The statement runs in the child, so the changed driver name never reaches the other tests.
    // The child reports through its exit code: 0 when PlaySound returned false and logged exactly
    // one line with the expected beginning.
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            LogLines log;
            const bool entero = plat::PlaySound(u"\\OrvexSkyrel\\a.wav");
            const auto lineas = log.Lines();
            std::_Exit(!entero && lineas.size() == 1 && lineas[0].rfind("PlaySound: no audio device: ", 0) == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
