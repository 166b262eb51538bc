/*
 * Runs the sound thread against a fake output and checks which sounds start, in what order, and
 * what the thread keeps between requests. Each test gets four small WAV files on disk; requests go
 * in through hilo, and the fake in salida records every sound started. Tests wait on salida before
 * they read that record, because playing happens on another thread. Where something must not
 * happen, they sleep for a fixed time and then compare the whole record.
 */
#include "core/TThreadPitidos.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/RecordingLog.h"
#include "data/DatosFixture.h"
#include "platform/sound/SoundOutputFake.h"
#include "support/Wav.h"

namespace {

// Each test sound is told apart by its sample rate.
class SonidosTest : public DatosFixture {
protected:
    void SetUp() override
    {
        DatosFixture::SetUp();
        std::filesystem::create_directories(Host("data/symbols/sounds"));
        // s3.wav gets the rate 3000, for example, and Tocados then reports it as 3.
        for (uint32_t i = 1; i <= 4; ++i) Pon_Sonido("s" + std::to_string(i) + ".wav", 1000 * i);
    }
    void TearDown() override
    {
        // The thread object goes before the output it plays through, and both go before the base
        // fixture takes down the data.
        hilo.reset();
        salida.reset();
        DatosFixture::TearDown();
    }

    void Pon_Sonido(const std::string& nombre, uint32_t frecuencia)
    {
        Write("data/symbols/sounds/" + nombre, wav::Pcm(1, frecuencia, 8, "ab"));
    }
    static TStringNomFitx Sonido(int i)
    {
        TStringNomFitx f;
        f.Set_Path_y_Fitx(Carpeta_Sonidos().c_str(), ("s" + std::to_string(i) + ".wav").c_str());
        return f;
    }
    // The sample rates of the sounds played so far, in kHz.
    std::vector<int> Tocados() const
    {
        std::vector<int> r;
        for (const auto& s : salida->Played()) r.push_back(int(s.sampleRate / 1000));
        return r;
    }

    // Declared before hilo, so the output exists before the thread object is made.
    std::unique_ptr<plat::SoundOutputFake> salida = std::make_unique<plat::SoundOutputFake>();
    std::unique_ptr<TThreadPitidos> hilo = std::make_unique<TThreadPitidos>();
};

TEST_F(SonidosTest, AListPlaysInOrderAndStaysQueued)
{
    RecordingLog log;
    VectorP<TStringNomFitx> lista(3, 3, true);
    // The order 3, 1, 2 is neither rising nor falling, so a sorted or reversed queue would show.
    for (int i : {3, 1, 2}) lista.Inserta_En(new TStringNomFitx(Sonido(i)));
    hilo->Ejecuta_WAVs(lista, false);
    ASSERT_TRUE(salida->WaitStarted(3, 5000));
    EXPECT_EQ(Tocados(), (std::vector<int>{3, 1, 2}));
    // One heading and one line for each of the three files make four; the thread may add more,
    // hence no exact count.
    ASSERT_GE(log.entries.size(), 4u);
    EXPECT_EQ(log.entries[0].text, "**************************** Ejecuta_WAVs:");
    EXPECT_EQ(log.entries[1].text, std::string("  >>>>>>> ") + Sonido(3).c_str());
    EXPECT_FALSE(log.entries[0].with_time);
    VectorP<TStringNomFitx> cola(3, 3, true);
    hilo->Copia_Cola(cola);
    EXPECT_EQ(cola.Num(), 3);
}

TEST_F(SonidosTest, ANewRequestReplacesWhatWaitsButNotWhatPlays)
{
    // Holding keeps sound 1 playing while the next two requests arrive. Without it, sound 1 could
    // end early and sound 2 would rightly play.
    salida->SetHolding(true);
    hilo->Ejecuta_WAV(Sonido(1), false);
    ASSERT_TRUE(salida->WaitStarted(1, 5000));
    hilo->Ejecuta_WAV(Sonido(2), false);
    hilo->Ejecuta_WAV(Sonido(3), false);
    // Holding is switched off before the release, so that sound 3 is not held in its turn.
    salida->SetHolding(false);
    salida->Release();
    ASSERT_TRUE(salida->WaitStarted(2, 5000));
    // Two starts have been seen already; the pause gives a wrongly kept sound 2 time to show up as
    // a third.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Tocados(), (std::vector<int>{1, 3}));
}

TEST_F(SonidosTest, MuteLogsTheFileAndQueuesNothing)
{
    RecordingLog log;
    Config->Vistas.Volumen_Mute = true;
    hilo->Ejecuta_WAV(Sonido(1), true);
    VectorP<TStringNomFitx> lista(1, 1, true);
    lista.Inserta_En(new TStringNomFitx(Sonido(2)));
    hilo->Ejecuta_WAVs(lista, false);
    // One line for the single request, then a heading and one file line for the list: 1 + 2 = 3.
    ASSERT_EQ(log.entries.size(), 3u);
    EXPECT_EQ(log.entries[0].text, "**************************** Ejecuta_WAV s1.wav");
    EXPECT_FALSE(hilo->Get_Iniciado());
    VectorP<TStringNomFitx> cola(1, 1, true);
    hilo->Copia_Cola(cola);
    EXPECT_EQ(cola.Num(), 0);
    EXPECT_FALSE(hilo->Get_Repetir());
}

TEST_F(SonidosTest, StatusSoundsFollowTheLanguageAndNeedTheirFile)
{
    // Languages 1 and 8 give the _es files, while -1, 0 and 3 fall back to _en. Types 1 to 5 each
    // have a file; 0 and 6, just outside that range, give an empty name.
    const struct {
        int idioma, tipo;
        const char* fichero;  // "" none
    } casos[] = {
        {1, 1, "posokgps_es.wav"}, {8, 2, "conngps_es.wav"}, {-1, 3, "discgps_en.wav"},
        {3, 4, "noposgps_en.wav"}, {0, 5, "errorgps_en.wav"}, {1, 0, ""}, {1, 6, ""},
    };
    for (const auto& c : casos) {
        Config->General.num_idioma = c.idioma;
        const TStringNomFitx f = TThreadPitidos::Fichero_Estado_GPS(c.tipo);
        EXPECT_STREQ(f.nom_fitx_ext().c_str(), c.fichero) << c.idioma << " " << c.tipo;
        if (*c.fichero) {
            EXPECT_STREQ(f.npath().c_str(), Carpeta_Sonidos().c_str());
        }
    }
    Config->General.num_idioma = 1;
    hilo->Sonido_Estado_GPS(SONIDO_GPS_CONECTADO);
    EXPECT_FALSE(hilo->Get_Iniciado()) << "no conngps_es.wav: nothing queued";
    // The time of the last status sound is set even though the file was missing and nothing was
    // queued.
    EXPECT_TRUE(hilo->Get_Ultimo_Sonido_Estado().Is_Valid());
    // The same call now plays, so the file is looked for at each request and the time just stored
    // does not hold the sound back.
    Pon_Sonido("conngps_es.wav", 7000);
    hilo->Sonido_Estado_GPS(SONIDO_GPS_CONECTADO);
    ASSERT_TRUE(salida->WaitStarted(1, 5000));
    EXPECT_EQ(Tocados(), (std::vector<int>{7}));
}

// The vario values are only kept: starting the vario never replays the last list.
TEST_F(SonidosTest, TheVarioStoresItsValuesAndReplaysNothing)
{
    // Leaves a finished list in the queue, which a careless wake-up by the vario would play again.
    hilo->Ejecuta_WAV(Sonido(4), false);
    ASSERT_TRUE(salida->WaitStarted(1, 5000));
    hilo->PlayVarioStart(0.5, 3, 4);
    hilo->PlayVarioStart(2.5, 5, 6);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Tocados(), (std::vector<int>{4}));
    EXPECT_DOUBLE_EQ(hilo->Get_Vario(), 2.5);
    int a = 0, b = 0;
    hilo->Get_Vario_Params(a, b);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 6);
    hilo->PlayVarioStop();
    EXPECT_DOUBLE_EQ(hilo->Get_Vario(), 0.0);

    // The vario alone starts the thread.
    TThreadPitidos otro;
    otro.PlayVarioStart(1.0, 0, 0);
    EXPECT_TRUE(otro.Get_Iniciado());
}

TEST_F(SonidosTest, ARepeatedListPlaysAgainUntilTheRepeatIsCleared)
{
    hilo->Ejecuta_WAV(Sonido(1), true);
    // Only one request was made, so a second start can come only from the repeat.
    ASSERT_TRUE(salida->WaitStarted(2, 6000)) << "played again after the pause";
    // Stopping the vario also clears the repeat, even though no vario was started here.
    hilo->PlayVarioStop();
    EXPECT_FALSE(hilo->Get_Repetir());
    // A request during the pause plays at once.
    const size_t antes = salida->Played().size();
    hilo->Ejecuta_WAV(Sonido(2), false);
    ASSERT_TRUE(salida->WaitStarted(antes + 1, 1000));
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const std::vector<int> tocados = Tocados();
    EXPECT_EQ(tocados.back(), 2);
    EXPECT_EQ(tocados.size(), antes + 1) << "no repeat after the flag was cleared";
}

// Destroying the object cuts the sound playing and joins the thread, however long the sound.
TEST_F(SonidosTest, DestructionCutsTheSoundAndJoinsTheThread)
{
    // Nothing releases this sound, so the destructor can return in time only by cutting it. The
    // request also repeats, and the single entry in Played shows that no new round began.
    salida->SetHolding(true);
    hilo->Ejecuta_WAV(Sonido(1), true);
    ASSERT_TRUE(salida->WaitStarted(1, 5000));
    const auto t0 = std::chrono::steady_clock::now();
    hilo.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    EXPECT_EQ(salida->Cut(), 1u);
    EXPECT_EQ(salida->Played().size(), 1u);
    // Never started: nothing to wait for.
    const auto t1 = std::chrono::steady_clock::now();
    { TThreadPitidos parado; }
    EXPECT_LT(std::chrono::steady_clock::now() - t1, std::chrono::milliseconds(500));
}

}  // namespace
