/*
 * These tests run the log classes against real files in a mounted folder and compare whole file
 * contents. An entry is a CR LF, an optional time with two spaces, and the text; a text ending in
 * a line feed closes the file, while other texts leave it open for the next entry. RegistraComun
 * and MessageBox_Ansi write through one global log, which the fixture saves and restores. The
 * clock stands still unless a test advances it, so expected times can be built with the same
 * Texto_Hora. Armed faults stand in for disk errors, and the last test covers the wait cursor
 * guard.
 */
#include "base/TRegistra.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/MountFixture.h"
#include "platform/clock/ClockFake.h"
#include "platform/files/FaultSwitchFake.h"
#include "platform/ui/MessageBoxFake.h"

namespace {

// Written once, at the head of a file the log creates; an existing file does not get it.
const std::string kMarca = "\r\n*****";
const std::string kAsteriscos(64, '*');

// A mounted program folder, a clock standing still, and the global log put back afterwards.
class RegistraTest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        TStringNomFitx::DeleteGlobals();
        clock.SetUnixMilliseconds(1700000000000);  // 2023-11-14, 22:13:20 UTC
        global_antes = Get_Registro_Global();
    }

    void TearDown() override
    {
        // Faults go first, so that one armed but not used up cannot strike the cleanup or the next
        // test.
        plat::ClearFaults();
        // A TRegistraGPS takes over the global log and leaves it null when destroyed, so the
        // earlier pointer has to be put back for the next test.
        Set_Registro_Global(global_antes);
        TStringNomFitx::DeleteGlobals();
        MountFixture::TearDown();
    }

    std::string Log() const { return Lee("data/velantis_log.txt"); }
    std::string Old() const { return Lee("data/velantis_log.OLD"); }
    bool Existe(const std::string& rel) const { return std::filesystem::exists(Host(rel)); }

    // Binary mode keeps each CR LF as it is on disk. A missing file reads as an empty text, so
    // callers that care about the difference use Existe.
    std::string Lee(const std::string& rel) const
    {
        std::ifstream in(Host(rel), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The start record of Inicia as the file holds it.
    std::string Inicio() const
    {
        return "\r\n" + kAsteriscos + "\r\n" + std::string(TRegistra::Texto_Hora().c_str()) + " Start\r\n";
    }

    std::string Hora() const { return TRegistra::Texto_Hora().c_str(); }

    // Counts matches that do not overlap, since the search resumes after each one. The text sought
    // must not be empty, or the search would never move on.
    static size_t Cuenta(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
        return n;
    }

    plat::ClockFake clock;
    TRegistraBase* global_antes = nullptr;
};

TEST_F(RegistraTest, TheEngineLogExistsFromLoadAndWritesNothingUntilStarted)
{
    ASSERT_NE(Registro_GPS, nullptr);
    EXPECT_EQ(Get_Registro_Global(), Registro_GPS);
    RegistraComun("before the start\r\n", true);
    EXPECT_FALSE(Existe("data/velantis_log.txt"));

    // Constructing a TRegistraGPS replaces the engine's log as the global one, but it too drops
    // entries until Inicia.
    TRegistraGPS log(kNombreRegistroGPS);
    EXPECT_EQ(Get_Registro_Global(), &log);
    RegistraComun("still before the start\r\n", true);
    log.Registra("nor this\r\n", false);
    EXPECT_FALSE(Existe("data/velantis_log.txt"));
}

TEST_F(RegistraTest, AnEntryAfterTheStartFollowsTheMarkAndTheFileStaysOpen)
{
    TRegistraGPS log(kNombreRegistroGPS);
    log.Inicia();
    EXPECT_EQ(Log(), kMarca + Inicio());
    EXPECT_FALSE(log.Fichero_Abierto());  // the start record ends with a line feed

    const std::string t0 = Hora();
    RegistraComun("abc", true);
    EXPECT_EQ(Log(), kMarca + Inicio() + "\r\n" + t0 + "  abc");
    EXPECT_TRUE(log.Fichero_Abierto());
    log.Registra("def\r\n", false);  // gathered in the open file, then closed at the line feed
    EXPECT_EQ(Log(), kMarca + Inicio() + "\r\n" + t0 + "  abc\r\ndef\r\n");
    EXPECT_FALSE(log.Fichero_Abierto());

    const std::string before = Log();
    // 61 seconds change the time text even if it shows no more than minutes: 22:13:20 becomes
    // 22:14:21.
    clock.Advance(61000);
    ASSERT_NE(Hora(), t0);
    log.Registra("ghi\r\n", true);  // reopened, appended at the end, no second mark
    EXPECT_EQ(Log(), before + "\r\n" + Hora() + "  ghi\r\n");
}

TEST_F(RegistraTest, AnExistingFileKeepsItsFirstBytes)
{
    Write("data/velantis_log.txt", "someone else's text");
    TRegistraGPS log(kNombreRegistroGPS);
    log.Inicia();
    EXPECT_EQ(Log(), "someone else's text" + Inicio());
}

// The limit of 100 makes Inicia alone produce both files, so the mode is checked on the moved file
// and on the one created after it.
TEST_F(RegistraTest, TheLogFilesArePrivate)
{
    TRegistraGPS log(kNombreRegistroGPS);
    log.Set_Tamanyo_Rollover_Pruebas(100);
    log.Inicia();  // past 100 bytes: the start record rolls over at once
    struct stat st{};
    ASSERT_EQ(stat(Host("data/velantis_log.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(Host("data/velantis_log.OLD").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The file is filled to just below the limit; the next entry lands on limit - 1 or on the limit.
TEST_F(RegistraTest, TheRollOverHappensAtTheRealSize)
{
    struct Case {
        int32_t end;  // the size the entry leaves
        bool rolls_over;
    };
    for (const Case c : {Case{kTamanyoRollover - 1, false}, Case{kTamanyoRollover, true}}) {
        SCOPED_TRACE(c.end);
        const std::string entry = "\r\n1234";
        // The mark takes 7 bytes and the entry 6, so the filler is the wanted size less 13 and the
        // entry ends exactly on c.end.
        const std::string before = kMarca + std::string(size_t(c.end) - kMarca.size() - entry.size(), 'x');
        // An old log already in place shows whether the roll over replaces it or, one byte below
        // the limit, leaves it alone.
        Write("data/velantis_log.OLD", "an earlier old log");
        {
            TRegistraGPS log(kNombreRegistroGPS);
            log.Inicia();  // the start record ends a line: the file is closed
            // Replacing the file behind the log's back works only while it is closed; the next
            // entry reopens it and appends.
            Write("data/velantis_log.txt", before);
            log.Registra("1234", false);
            if (c.rolls_over) {
                EXPECT_FALSE(log.Fichero_Abierto());
                EXPECT_EQ(Old(), before + entry);
                EXPECT_EQ(Old().size(), size_t(kTamanyoRollover));
                // The file made by a roll over starts with the mark and one space, unlike a file
                // created by an ordinary entry.
                EXPECT_EQ(Log(), kMarca + " ");
                log.Registra("next", false);
                EXPECT_EQ(Log(), kMarca + " \r\nnext");
            } else {
                EXPECT_TRUE(log.Fichero_Abierto());
                EXPECT_EQ(Log(), before + entry);
                EXPECT_EQ(Old(), "an earlier old log");
            }
        }
        // Done after the log's block has ended, because its destructor still adds a record to an
        // open file.
        std::filesystem::remove(Host("data/velantis_log.txt"));
    }
}

TEST_F(RegistraTest, RollOversRepeatAndKeepEveryEntry)
{
    TRegistraGPS log(kNombreRegistroGPS);
    log.Set_Tamanyo_Rollover_Pruebas(300);
    log.Set_Tamanyo_Rollover_Pruebas(kTamanyoRollover + 1);  // a larger size is not taken
    log.Inicia();
    std::string seen = Old();
    int rollovers = 0;
    for (int i = 0; i < 80; ++i) {
        log.Registra(("entry " + std::to_string(i) + "\r\n").c_str(), false);
        // Entry numbers differ, so each roll over leaves a different old file and comparing the
        // texts is enough to detect it.
        const std::string old = Old();
        if (old != seen) {
            ++rollovers;
            EXPECT_GE(old.size(), 300u);
            EXPECT_EQ(old.compare(old.size() - 2, 2, "\r\n"), 0);  // the entry that passed the size
            EXPECT_EQ(Log(), kMarca + " ");
            seen = old;
        }
    }
    // After a roll over the file holds 8 bytes and a two-digit entry adds 12, so 25 entries reach
    // 308 and 80 entries pass the limit at least three times. Had the larger size been taken, none
    // would happen.
    EXPECT_GE(rollovers, 3);
}

TEST_F(RegistraTest, AFailedCreateAtRollOverThrowsNothingAndTheNextEntryTriesAgain)
{
    TRegistraGPS log(kNombreRegistroGPS);
    log.Set_Tamanyo_Rollover_Pruebas(200);
    log.Inicia();
    const std::string filler(200, 'f');
    testing::internal::CaptureStderr();
    for (int round = 0; round < 2; ++round) {
        // The fault strikes once: the move to the old file succeeds, the create after it fails,
        // and the later entry can create the file without any disarming.
        plat::ArmFault(plat::Fault::Create, ENOSPC);
        EXPECT_NO_THROW(log.Registra(filler.c_str(), false));
        EXPECT_FALSE(log.Fichero_Abierto());
        EXPECT_FALSE(Existe("data/velantis_log.txt"));
        EXPECT_NE(Old().find(filler), std::string::npos);
        log.Registra("after", false);  // the create is tried again
        EXPECT_EQ(Log(), kMarca + "\r\nafter");
        // Removed so that the second round's search for the filler cannot be satisfied by the
        // first round's old file.
        std::filesystem::remove(Host("data/velantis_log.OLD"));
    }
    // Two creates failed, one in each round, but the message appears only once.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Can´t open file REGISTRA to write\n");
}

// When the move fails, the log must go on appending to the oversized file rather than start it
// afresh, or the entries in it would be lost. The following entry is added first and then moved
// along with the rest.
TEST_F(RegistraTest, AFailedMoveAtRollOverKeepsTheFullFile)
{
    TRegistraGPS log(kNombreRegistroGPS);
    log.Set_Tamanyo_Rollover_Pruebas(200);
    log.Inicia();
    const std::string filler(200, 'f');
    plat::ArmFault(plat::Fault::Rename, EIO);
    log.Registra(filler.c_str(), false);
    EXPECT_EQ(Log(), kMarca + Inicio() + "\r\n" + filler);  // not emptied
    EXPECT_FALSE(Existe("data/velantis_log.OLD"));
    log.Registra("again", false);  // the next entry moves it
    EXPECT_EQ(Old(), kMarca + Inicio() + "\r\n" + filler + "\r\nagain");
    EXPECT_EQ(Log(), kMarca + " ");
}

TEST_F(RegistraTest, AFullDiskOrAnUnwritableFolderDropsEntries)
{
    TRegistraGPS log(kNombreRegistroGPS);
    log.Inicia();
    plat::ArmFault(plat::Fault::Write, ENOSPC);
    EXPECT_NO_THROW(log.Registra("lost", false));
    // A failed write closes the file, so the next entry starts by opening it again.
    EXPECT_FALSE(log.Fichero_Abierto());
    log.Registra("kept\r\n", false);
    EXPECT_NE(Log().find("\r\nkept\r\n"), std::string::npos);

    // A folder that cannot hold the file (a plain file stands in its place).
    std::filesystem::rename(Host("data"), Host("data-away"));
    // With a plain file named data, no path below it can be opened, whatever rights the user
    // running the test has.
    Write("data", "not a folder");
    EXPECT_NO_THROW(log.Registra("nowhere\r\n", true));
    EXPECT_FALSE(log.Fichero_Abierto());
    std::filesystem::remove(Host("data"));
    std::filesystem::create_directory(Host("data"));
    log.Registra("back\r\n", false);
    // The folder is new and empty, so the log creates its file again, mark included.
    EXPECT_EQ(Log(), kMarca + "\r\nback\r\n");
}

// An entry without a line feed leaves the file open, and the destructor then adds a timed fin
// record. The second log has only its start record, which closed the file, so the count of fin
// stays at one.
TEST_F(RegistraTest, TheDestructorWritesFinOnlyIntoAnOpenFile)
{
    {
        TRegistraGPS log(kNombreRegistroGPS);
        log.Inicia();
        log.Registra("open", false);
    }
    EXPECT_EQ(Log(), kMarca + Inicio() + "\r\nopen\r\n" + Hora() + "  fin\r\n");
    {
        TRegistraGPS log(kNombreRegistroGPS);
        log.Inicia();
    }
    EXPECT_EQ(Cuenta(Log(), "fin"), 1u);
}

// A plain TRegistra becomes the global log only when there is none, while a TRegistraGPS always
// does. Destroying a log clears the global pointer only if it points to that log; the earlier one
// does not come back.
TEST_F(RegistraTest, TheGlobalLogIsTakenAndGivenUp)
{
    Set_Registro_Global(nullptr);
    auto first = std::make_unique<TRegistra>("first.txt");
    EXPECT_EQ(Get_Registro_Global(), first.get());  // the first log when there is none
    auto second = std::make_unique<TRegistra>("second.txt");
    EXPECT_EQ(Get_Registro_Global(), first.get());
    second.reset();  // not the global one: nothing changes
    EXPECT_EQ(Get_Registro_Global(), first.get());
    auto gps = std::make_unique<TRegistraGPS>(kNombreRegistroGPS);
    EXPECT_EQ(Get_Registro_Global(), gps.get());  // always
    first.reset();
    EXPECT_EQ(Get_Registro_Global(), gps.get());
    gps.reset();
    EXPECT_EQ(Get_Registro_Global(), nullptr);
    // With no global log the entry is simply dropped.
    RegistraComun("dropped\r\n", true);
}

TEST_F(RegistraTest, AtMostNineteenCommErrorsAndARepeatOnce)
{
    TRegistraGPS log(kNombreRegistroGPS);
    log.Inicia();
    log.Registra_Error_Comm("", "empty kinds are not counted");
    log.Registra_Error_Comm(nullptr, "nor null ones");
    log.Registra_Error_Comm("FRAME", "COM1");
    log.Registra_Error_Comm("FRAME", "COM1");  // a repeat: counted, written once
    // FRAME has used two of the 19 counted calls, so OVERRUN 0 to 16 fill the other 17: 1 + 17
    // gives the 18 lines expected below.
    for (int i = 0; i < 25; ++i) log.Registra_Error_Comm("OVERRUN", std::to_string(i).c_str());
    const std::string text = Log();
    EXPECT_EQ(Cuenta(text, "COMM Error: "), 18u);  // the first 19 calls: 18 different lines
    EXPECT_EQ(Cuenta(text, "COMM Error: FRAME COM1"), 1u);
    EXPECT_NE(text.find("\r\n" + Hora() + "  COMM Error: OVERRUN 16"), std::string::npos);
    EXPECT_EQ(text.find("COMM Error: OVERRUN 17"), std::string::npos);
    EXPECT_EQ(Cuenta(text, "empty kinds"), 0u);
}

TEST_F(RegistraTest, TwentyDifferentCommErrorsFromEightThreadsWriteNineteen)
{
    TRegistraGPS log(kNombreRegistroGPS);
    log.Inicia();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&log, t] {
            // Thread and round number make all 400 texts different, so none is skipped as a repeat
            // and the number of lines depends only on the shared count.
            for (int i = 0; i < 50; ++i)
                log.Registra_Error_Comm("PARITY", (std::to_string(t) + "-" + std::to_string(i)).c_str());
        });
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(Cuenta(Log(), "COMM Error: PARITY "), size_t(kMaxErroresComm));
}

TEST_F(RegistraTest, EntriesFromManyThreadsNeverInterleave)
{
    TRegistraGPS log(kNombreRegistroGPS);
    log.Inicia();
    constexpr int kThreads = 8;
    constexpr int kEntries = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            const std::string body(40, char('a' + t));
            for (int i = 0; i < kEntries; ++i) {
                RegistraComun(body.c_str(), false);      // gathered in the open file
                RegistraComun((body + "\r\n").c_str(), true);
            }
        });
    for (std::thread& th : threads) th.join();
    const std::string text = Log();
    for (int t = 0; t < kThreads; ++t) {
        const std::string body(40, char('a' + t));
        // The untimed entry has no line feed of its own; the CR LF matched after it opens the next
        // entry. There always is one, since every thread finishes with a timed entry.
        EXPECT_EQ(Cuenta(text, "\r\n" + body + "\r\n"), size_t(kEntries));
        EXPECT_EQ(Cuenta(text, "\r\n" + Hora() + "  " + body + "\r\n"), size_t(kEntries));
    }
    // Each round adds 42 bytes for the untimed entry, then a CR LF, the time, two spaces and the
    // 42 bytes of body and line end. An exact total rules out lost or torn entries that the counts
    // might miss.
    EXPECT_EQ(text.size(), kMarca.size() + Inicio().size() + size_t(kThreads * kEntries) * (2 + 40 + 2 + Hora().size() + 2 + 42));
}

// A user interface that looks into the log file when its box is shown.
class BoxAfterLog final : public plat::UiHooks {
public:
    explicit BoxAfterLog(std::string host) : path(std::move(host)) {}
    // Reads the log during the call, which is the only way to tell that the entry was on disk
    // before the box appeared and not just after it.
    int MessageBox(void*, const char16_t* text, const char16_t*, uint32_t) override
    {
        std::ifstream in(path, std::ios::binary);
        log_at_box.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        shown = text;
        return plat::IDRETRY;
    }
    void SetWaitCursor(bool) override {}

    std::string path;
    std::string log_at_box;
    std::u16string shown;
};

TEST_F(RegistraTest, MessageBoxesAreLoggedFirstAndHeadlessOnesAnswerTheDefault)
{
    TRegistraGPS log(kNombreRegistroGPS);
    log.Inicia();
    // Null hooks hand the boxes to the headless interface; the null returned shows that no other
    // interface was installed before.
    ASSERT_EQ(plat::InstallUiHooks(nullptr), nullptr);
    plat::HeadlessUi().Clear();

    EXPECT_EQ(MessageBox_Ansi(nullptr, "CreaCarpetaPuntos tr=3", "catch(...) ", plat::MB_OK), plat::IDOK);
    // The third button of Yes, No and Cancel is the default, so the headless answer is Cancel.
    EXPECT_EQ(MessageBox_Ansi(nullptr, "Overwrite?", "Tracks", plat::MB_YESNOCANCEL | plat::MB_DEFBUTTON3),
              plat::IDCANCEL);
    const std::vector<plat::RecordedBox> boxes = plat::HeadlessUi().Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, u"CreaCarpetaPuntos tr=3");
    EXPECT_EQ(boxes[0].caption, u"catch(...) ");
    EXPECT_EQ(boxes[0].flags, plat::MB_OK);
    EXPECT_EQ(boxes[1].answer, plat::IDCANCEL);
    EXPECT_NE(Log().find("  MessageBox [catch(...) ] CreaCarpetaPuntos tr=3\r\n"), std::string::npos);
    plat::HeadlessUi().Clear();

    BoxAfterLog ui(Host("data/velantis_log.txt"));
    plat::InstallUiHooks(&ui);
    // The percent signs must reach both box and log unchanged, which shows that the text is not
    // used as a format. A null caption is logged as empty brackets.
    EXPECT_EQ(MessageBox_Ansi(nullptr, "Port %s%n busy", nullptr, plat::MB_RETRYCANCEL), plat::IDRETRY);
    // The hooks point to a local object, so they are taken out before it goes out of scope.
    plat::InstallUiHooks(nullptr);
    EXPECT_EQ(ui.shown, u"Port %s%n busy");
    EXPECT_NE(ui.log_at_box.find("MessageBox [] Port %s%n busy\r\n"), std::string::npos);
    EXPECT_TRUE(plat::HeadlessUi().Boxes().empty());
}

// The flag passed to the guard decides only whether the constructor shows the cursor; the
// destructor restores the normal one in either case. Activa and Desactiva switch it in between,
// and a guard left active is still undone at the end of its block.
TEST(TRelojTierraTest, TheGuardShowsTheWaitCursorWhileItLives)
{
    plat::MessageBoxFake ui;
    {
        TRelojTierra off(false);
        EXPECT_EQ(ui.WaitCursorCalls(), 0);  // no cursor change
    }
    EXPECT_EQ(ui.WaitCursorCalls(), 1);  // the destructor still sets the normal cursor
    EXPECT_FALSE(ui.WaitCursorShown());
    {
        TRelojTierra on(true);
        EXPECT_TRUE(ui.WaitCursorShown());
        on.Desactiva();
        EXPECT_FALSE(ui.WaitCursorShown());
        on.Activa();
        EXPECT_TRUE(ui.WaitCursorShown());
    }
    EXPECT_FALSE(ui.WaitCursorShown());
}

}  // namespace
