/*
 * Tests reading members of .rskin and .hmap container files through TFicheroOLM, with paths such
 * as "\pack.rskin\zeta.txt". A Python writer makes the containers in the root mount, whole or with
 * one chosen damage, and the registered reader turns each member into a window on the container
 * file. An opened .rskin stays in Lista_Archivos_Multiples with a count of its loans, while an
 * .hmap is read anew at every open. Borrowers share one container file, so several tests check
 * that positions and loans stay apart. The list and the reader are globals, made and ended around
 * each test.
 */
#include "base/TArchivoMultipleRead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Globals.h"
#include "base/TFicheroOLM.h"
#include "platform/MountFixture.h"
#include "support/RunCommand.h"

namespace {

// The load step of the list of open containers.
const TPasoGlobal& Paso_Contenedores()
{
    for (int i = 0; i < Num_Pasos_Globales; ++i)
        if (Tabla_Globales[i].paso == 48) return Tabla_Globales[i];
    // The failure is only recorded, so the first row is returned to keep the reference valid.
    ADD_FAILURE() << "no step 48";
    return Tabla_Globales[0];
}

// Containers are written by the fixture writer into the root mount, reached as "\name". The
// registered reader serves them while a test runs.
class ArchivoMultipleTest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        TArchivoMultipleReadR::Crea_Global();
    }

    void TearDown() override
    {
        // Ends the reader and the list as the facade does, and makes the list again as the load did.
        TArchivoMultipleReadR::Destruye_Global();
        Paso_Contenedores().crea();
        MountFixture::TearDown();
    }

    // Writes root/<file> with the writer's arguments.
    void Contenedor(const std::string& file, const std::string& args)
    {
        // The arguments go into the command line as they stand, so values with spaces need their
        // own quotes, as in kTres.
        RunCommand("/usr/bin/python3 " ORVEX_SOURCE_DIR "/tools/write_container.py " + Host("root/" + file) + " " +
                   args);
    }

    // The whole member read through TFicheroOLM (binary read with the flags' path); "<fail>" when
    // it does not open.
    static std::string Miembro(const std::string& path, int flags = kFichLee | kFichBinario)
    {
        // Returns the content of the member, "<fail>" when the open is refused or "<short>" when
        // fewer bytes than the stated size can be read. Tests can then compare content and failure
        // with one string.
        TFicheroOLM f;
        if (!f.Abre(path.c_str(), flags)) return "<fail>";
        std::string out(size_t(f.FileSize64()), '\0');
        // An empty member needs no read, and this keeps it from being reported as short.
        const bool ok = out.empty() || f.LeeBytes(&out[0], int32_t(out.size()));
        char extra;
        EXPECT_FALSE(f.LeeBytes(&extra, 1)) << path;  // the window ends with the member
        EXPECT_TRUE(f.Cierra());
        return ok ? out : "<short>";
    }

    // The open containers' paths and loans.
    static std::vector<std::pair<std::string, int>> Lista()
    {
        std::vector<std::pair<std::string, int>> out;
        for (int i = 0; i < Lista_Archivos_Multiples->Num(); ++i) {
            const TArchivoMultipleRead& r = (*Lista_Archivos_Multiples)[i];
            // Copies the name, so that the result stays valid after a later open has closed the
            // container.
            out.emplace_back(r.Nombre().c_str(), r.Prestamos());
        }
        return out;
    }

    // Three members, given out of order.
    const std::string kTres = "--text zeta.txt 'last one' --text Alpha.bin 'first\\x01' --text mid.xml '<m/>'";
};

using Lista_t = std::vector<std::pair<std::string, int>>;

TEST_F(ArchivoMultipleTest, MembersOfBothKindsOpenAsWindows)
{
    for (const char* ext : {"rskin", "hmap"}) {
        SCOPED_TRACE(ext);
        const std::string c = std::string("\\pack.") + ext;
        // Adds a member of no bytes to the usual three, so the index also holds an entry of length
        // 0.
        Contenedor(std::string("pack.") + ext, kTres + " --text empty.dat ''");
        EXPECT_EQ(Miembro(c + "\\zeta.txt"), "last one");
        // The text holds a backslash followed by x01, four characters and not one control byte,
        // both here and in kTres.
        EXPECT_EQ(Miembro(c + "\\Alpha.bin"), "first\\x01");
        EXPECT_EQ(Miembro(c + "\\mid.xml", kFichLee | kFichBinario | kFichHandle), "<m/>");  // the handle path
        // With the read cache.
        EXPECT_EQ(Miembro(c + "\\mid.xml", kFichLee | kFichBinario | kFichHandle | kFichCache), "<m/>");
        // Text reading ends at the member's end, not at the next member's bytes.
        TFicheroOLM f;
        ASSERT_TRUE(f.Abre((c + "\\zeta.txt").c_str(), kFichLee | kFichTexto));
        DString line;
        // The member has no line end, so the line is closed by the end of the window, and eof must
        // be true right after it.
        f.get_linea(line);
        EXPECT_STREQ(line.c_str(), "last one");
        EXPECT_TRUE(f.eof());
        f.Cierra();
        // Names are compared byte for byte: letter case counts.
        for (const char* missing : {"\\ZETA.TXT", "\\alpha.bin", "\\nothere", "\\pack"})
            EXPECT_EQ(Miembro(c + missing), "<fail>") << missing;
    }
}

// The reader's own steps on a container opened by the caller: the index, and a member's window.
TEST_F(ArchivoMultipleTest, IndexAndWindowThroughACallersFile)
{
    Contenedor("own.hmap", kTres);
    TFicheroOLM f;
    ASSERT_TRUE(f.Abre("\\own.hmap", 0x411));
    TArchivoMultipleRead lector;
    // A successful Open must not touch this text.
    DString texto("left alone");
    EXPECT_TRUE(lector.Open(f, texto));
    EXPECT_STREQ(texto.c_str(), "left alone");
    int64_t start = -1, length = -1;
    ASSERT_TRUE(TArchivoMultipleRead::Lee_Posiciones2(f, "mid.xml", start, length));
    // Stops the test on another length, since the buffer below holds exactly 4 bytes.
    ASSERT_EQ(length, 4);
    std::string bytes(4, '\0');
    // The start is counted from the beginning of the container file, so the member can be read
    // through the caller's own file.
    ASSERT_TRUE(f.LeeBytesPos(start, &bytes[0], 4));
    EXPECT_EQ(bytes, "<m/>");
    EXPECT_FALSE(TArchivoMultipleRead::Lee_Posiciones2(f, "MID.XML", start, length));
    f.Cierra();
}

TEST_F(ArchivoMultipleTest, AStoredNameWithOtherLetterCaseIsNotFound)
{
    // The writer stores the name zeta.txt with its letter case swapped, so the member answers only
    // to ZETA.TXT. The other members keep their names.
    Contenedor("case.rskin", kTres + " --swap-case zeta.txt");
    EXPECT_EQ(Miembro("\\case.rskin\\zeta.txt"), "<fail>");
    EXPECT_EQ(Miembro("\\case.rskin\\ZETA.TXT"), "last one");
    EXPECT_EQ(Miembro("\\case.rskin\\mid.xml"), "<m/>");
}

TEST_F(ArchivoMultipleTest, RskinContainersStayOpenAndIdleOnesCloseWhenAThirdOpens)
{
    for (const char* c : {"one.rskin", "two.rskin", "three.rskin"}) Contenedor(c, kTres);
    EXPECT_EQ(Miembro("\\one.rskin\\zeta.txt"), "last one");
    EXPECT_EQ(Miembro("\\one.rskin\\mid.xml"), "<m/>");
    // Two members were opened but there is one entry: the second open reused the container. The
    // loan count is back to 0 and the container stays open.
    EXPECT_EQ(Lista(), (Lista_t{{"\\one.rskin", 0}}));
    // Served from the open container even once the file is gone.
    std::remove(Host("root/one.rskin").c_str());
    // Puts a new file under the same name. The open container still refers to the old one, so the
    // old text is read.
    Contenedor("one.rskin", "--text zeta.txt other");
    EXPECT_EQ(Miembro("\\one.rskin\\zeta.txt"), "last one");

    EXPECT_EQ(Miembro("\\two.rskin\\mid.xml"), "<m/>");
    EXPECT_EQ(Lista(), (Lista_t{{"\\one.rskin", 0}, {"\\two.rskin", 0}}));
    // A container still lent stays open.
    TFicheroOLM lent;
    ASSERT_TRUE(lent.Abre("\\two.rskin\\zeta.txt", kFichLee | kFichBinario));
    EXPECT_EQ(Lista(), (Lista_t{{"\\one.rskin", 0}, {"\\two.rskin", 1}}));
    // Two containers are already open, so this open first closes the idle ones. one.rskin has no
    // loans and goes; two.rskin has one and stays.
    EXPECT_EQ(Miembro("\\three.rskin\\mid.xml"), "<m/>");
    EXPECT_EQ(Lista(), (Lista_t{{"\\two.rskin", 1}, {"\\three.rskin", 0}}));
    lent.Cierra();
    // Giving back the last loan only makes the container idle. It is closed by a later open.
    EXPECT_EQ(Lista(), (Lista_t{{"\\two.rskin", 0}, {"\\three.rskin", 0}}));
    // Both open containers are idle now, so both are closed. one.rskin is opened afresh and shows
    // the content of the replaced file.
    EXPECT_EQ(Miembro("\\one.rskin\\zeta.txt"), "other");
    EXPECT_EQ(Lista(), (Lista_t{{"\\one.rskin", 0}}));
    // The index of an hmap container is read at every open: nothing stays open.
    Contenedor("map.hmap", kTres);
    EXPECT_EQ(Miembro("\\map.hmap\\mid.xml"), "<m/>");
    EXPECT_EQ(Lista(), (Lista_t{{"\\one.rskin", 0}}));
}

TEST_F(ArchivoMultipleTest, BorrowersOfOneContainerReadInTurn)
{
    Contenedor("skin.rskin", "--text a.txt abcdefghij --text b.txt 0123456789");
    for (int flags : {kFichLee | kFichBinario,
            kFichLee | kFichBinario | kFichHandle,
            kFichLee | kFichBinario | kFichHandle | kFichCache}) {
        SCOPED_TRACE(flags);
        // Both files borrow the same container, so the read position of the container file is
        // shared by the two windows. The three sets of flags take the plain path, the handle path
        // and the cached one.
        TFicheroOLM a, b;
        ASSERT_TRUE(a.Abre("\\skin.rskin\\a.txt", flags));
        ASSERT_TRUE(b.Abre("\\skin.rskin\\b.txt", flags));
        EXPECT_EQ(Lista(), (Lista_t{{"\\skin.rskin", 2}}));
        std::string ra, rb;
        // Reading in turns moves the shared file away from each borrower at every step. Each must
        // get back to its own place before its next byte.
        for (int i = 0; i < 10; ++i) {
            ra += char(a.fgetc());
            rb += char(b.fgetc());
        }
        EXPECT_EQ(ra, "abcdefghij");
        EXPECT_EQ(rb, "0123456789");
        EXPECT_TRUE(a.eof());
        EXPECT_EQ(a.fgetc(), -1);
        // Positions count from the start of the member. Moving a after b must not disturb b, which
        // reads "3456" from 3, while a reads 'b' from 1.
        b.Posicionate(3);
        a.Posicionate(1);
        char four[4];
        ASSERT_TRUE(b.LeeBytes(four, 4));
        EXPECT_EQ(std::string(four, 4), "3456");
        EXPECT_EQ(a.fgetc(), 'b');
        b.Cierra();
        // Closing b returns its loan but neither closes the container nor moves a, which goes on
        // at offset 2.
        EXPECT_EQ(a.fgetc(), 'c');
        a.Cierra();
        EXPECT_EQ(Lista(), (Lista_t{{"\\skin.rskin", 0}}));
    }
}

// Exposes the container file and the saved position of a reader.
class LectorEspia : public TArchivoMultipleRead {
public:
    using TArchivoMultipleRead::fichero;
    using TArchivoMultipleRead::pos_guardada;
};

TEST_F(ArchivoMultipleTest, ASecondLoanPutsTheContainerFileBackWhenItEnds)
{
    // Without the registered reader the loans are driven by hand.
    TArchivoMultipleReadR::Destruye_Global();
    Paso_Contenedores().crea();
    Contenedor("skin.rskin", "--text a.txt abcdefghij --text b.txt 0123456789");
    LectorEspia lector;
    ASSERT_TRUE(lector.OpenMainCacheFile("\\skin.rskin"));
    TFicheroOLM a, b;
    bool failed = false;
    ASSERT_TRUE(lector.OpenCachedFile2("a.txt", a, failed));
    EXPECT_FALSE(failed);
    a.Posicionate(0);
    EXPECT_EQ(a.fgetc(), 'a');
    // The place in the container file after a has read one byte. It is what the second loan must
    // save and later restore.
    const int64_t pos_a = lector.fichero.PosActual64();
    ASSERT_TRUE(lector.OpenCachedFile2("b.txt", b, failed));
    EXPECT_EQ(lector.pos_guardada, pos_a);
    b.Posicionate(0);
    char all[10];
    ASSERT_TRUE(b.LeeBytes(all, 10));
    EXPECT_NE(lector.fichero.PosActual64(), pos_a);
    // The borrowed file is closed first and CloseDuplicate2 then gives the loan back. That call
    // puts the container file where a had left it.
    b.Cierra();
    lector.CloseDuplicate2();
    EXPECT_EQ(lector.fichero.PosActual64(), pos_a);
    EXPECT_EQ(lector.Prestamos(), 1);
    // One loan is still out, so closing the container is refused.
    EXPECT_FALSE(lector.CloseFile2());
    // A missing member, or a file already open, is refused for good.
    TFicheroOLM c;
    EXPECT_FALSE(lector.OpenCachedFile2("c.txt", c, failed));
    EXPECT_TRUE(failed);
    // The member exists, so this refusal comes from a being open already.
    EXPECT_FALSE(lector.OpenCachedFile2("b.txt", a, failed));
    EXPECT_TRUE(failed);
    a.Cierra();
    lector.CloseDuplicate2();
    // With both loans returned the container can be closed.
    EXPECT_TRUE(lector.CloseFile2());
}

TEST_F(ArchivoMultipleTest, DamagedContainersOpenNoMember)
{
    struct Caso {
        const char* args;
        const char* what;
    };
    // Each case damages one thing in an otherwise valid container. The values near the 64-bit
    // limit are there for sums that overflow: 9223372036854775800 plus 8 already passes the
    // largest signed value, so offset plus size cannot simply be compared with the file length.
    const Caso casos[] = {
        {"--bad-text", "header text differs in one character"},
        {"--version 2", "version 2"},
        {"--version 0", "version 0"},
        {"--bad-mark", "index mark"},
        {"--truncate 20", "short header"},
        {"--truncate 30", "header without its index offset"},
        {"--index-offset 9", "index offset below 10"},
        {"--index-offset 100000", "index offset beyond the file"},
        {"--index-offset 9223372036854775807", "index offset at the 64-bit limit"},
        {"--index-offset -1", "negative index offset"},
        {"--count 1000000000", "count beyond the file"},
        {"--count -1", "negative count"},
        {"--count 4", "one entry more than the index holds"},
        {"--truncate 180", "index cut short"},
        {"--entry-offset zeta.txt 100000", "record beyond the file"},
        {"--entry-offset zeta.txt -5", "negative record offset"},
        {"--entry-offset zeta.txt 9223372036854775800", "record offset near the 64-bit limit"},
        {"--entry-size zeta.txt 100000", "data beyond the file"},
        {"--entry-size zeta.txt 9223372036854775807", "data size at the 64-bit limit"},
        {"--entry-size zeta.txt -1", "negative data size"},
    };
    for (const char* ext : {".rskin", ".hmap"}) {
        for (const Caso& caso : casos) {
            SCOPED_TRACE(std::string(caso.what) + " " + ext);
            Contenedor(std::string("bad") + ext, kTres + " " + caso.args);
            EXPECT_EQ(Miembro(std::string("\\bad") + ext + "\\zeta.txt"), "<fail>");
            // A container that was refused must not stay in the list of open ones. The count is
            // tested first because Lista()[0] needs an entry.
            EXPECT_TRUE(Lista_Archivos_Multiples->Num() == 0 || Lista()[0].first != "\\bad.rskin");
        }
    }
}

TEST_F(ArchivoMultipleTest, ARecordThatStatesAnotherSizeFailsThatMemberOnly)
{
    for (const char* c : {"\\pack.rskin", "\\pack.hmap"}) {
        SCOPED_TRACE(c);
        // Skips the leading backslash: the path "\pack.rskin" belongs to the host file pack.rskin.
        // The record of mid.xml then states a size other than the index does, which spoils that
        // member and leaves the others readable.
        Contenedor(c + 1, kTres + " --bad-size mid.xml");
        EXPECT_EQ(Miembro(std::string(c) + "\\mid.xml"), "<fail>");
        EXPECT_EQ(Miembro(std::string(c) + "\\zeta.txt"), "last one");
        EXPECT_EQ(Miembro(std::string(c) + "\\Alpha.bin"), "first\\x01");
    }
}

TEST_F(ArchivoMultipleTest, OnlyAnExistingContainerFileIsSmelt)
{
    // A folder that carries the extension is an ordinary folder.
    MakeDir("root/folder.rskin");
    Write("root/folder.rskin/x.txt", "plain file");
    EXPECT_EQ(Miembro("\\folder.rskin\\x.txt"), "plain file");
    EXPECT_EQ(Miembro("\\missing.rskin\\x.txt"), "<fail>");
    EXPECT_TRUE(Lista().empty());
    Contenedor("skin.RSKIN", kTres);
    Contenedor("skin.zip", kTres);
    // The extension is compared without regard to letter case, unlike member names. A .zip with
    // the same content is not taken, nor is a folder that has the right extension.
    EXPECT_TRUE(Archivo_Multiple_Global->Smell("\\skin.RSKIN"));
    EXPECT_FALSE(Archivo_Multiple_Global->Smell("\\skin.zip"));
    EXPECT_FALSE(Archivo_Multiple_Global->Smell("\\folder.rskin"));
    EXPECT_EQ(Miembro("\\skin.RSKIN\\mid.xml"), "<m/>");
    EXPECT_EQ(Miembro("\\skin.zip\\mid.xml"), "<fail>");
    // Writing never goes through the container.
    TFicheroOLM w;
    EXPECT_FALSE(w.Abre("\\skin.RSKIN\\new.txt", kFichEscribe | kFichTexto));
}

TEST_F(ArchivoMultipleTest, TheGlobalsLiveFromLoadToTheFacadeEnd)
{
    const TPasoGlobal& paso = Paso_Contenedores();
    // This step ends through fin and has no salida, so the list and the reader go together in
    // Destruye_Global.
    EXPECT_EQ(paso.fin, &TArchivoMultipleReadR::Destruye_Global);
    EXPECT_EQ(paso.salida, nullptr);
    ASSERT_NE(Lista_Archivos_Multiples, nullptr);
    EXPECT_EQ(Lista_Archivos_Multiples->Capacity(), 3);
    EXPECT_EQ(Lista_Archivos_Multiples->Growth(), 3);
    EXPECT_TRUE(Lista_Archivos_Multiples->Owns());
    TArchivoMultipleReadR* primero = Archivo_Multiple_Global;
    ASSERT_NE(primero, nullptr);
    // A second call keeps the registered reader instead of replacing it.
    TArchivoMultipleReadR::Crea_Global();
    EXPECT_EQ(Archivo_Multiple_Global, primero);
    // Destroying the registered reader removes the hook: a container reads as a plain file.
    Contenedor("skin.rskin", kTres);
    EXPECT_EQ(Miembro("\\skin.rskin\\mid.xml"), "<m/>");
    TArchivoMultipleReadR::Destruye_Global();
    EXPECT_EQ(Archivo_Multiple_Global, nullptr);
    EXPECT_EQ(Lista_Archivos_Multiples, nullptr);
    EXPECT_EQ(Miembro("\\skin.rskin\\mid.xml"), "<fail>");
    // Without the reader the container itself can still be read as one plain file; only paths into
    // it fail.
    EXPECT_NE(Miembro("\\skin.rskin"), "<fail>");
    // Puts the list back. TearDown then calls Destruye_Global again, this time with no reader
    // registered.
    Paso_Contenedores().crea();
}

}  // namespace
