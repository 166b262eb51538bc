/*
 * Checks how a path object splits, edits, compares and resolves names, first on the text alone and
 * then against real files. The text tests walk tables of cases and build a new object for each
 * row, so one row's edit cannot reach the next. The file tests use a fixture that shows the host
 * folder data as \OrvexSkyrel and the host folder root as \, so files are made under host names
 * and looked up under device names. The program folder is shared by the whole process, which is
 * why its test empties it before and after use.
 */
#include "base/TStringNomFitx.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/MountFixture.h"

namespace {

TEST(TStringNomFitxTest, PartsOfThePath)
{
    struct Case {
        const char* path;
        const char* ext_name;
        const char* bare;
        const char* ext;
        const char* folder;
    };
    // The name starts after the last slash of either kind, but the folder ends at the last
    // backslash. So a\b/c.txt gives c.txt and a, with b in neither, while a/b\c.txt keeps a/b
    // whole. A dot counts as an extension mark only inside the name and past its first character:
    // \x.y\file and .profile have no extension. The folder comes back without its closing
    // backslash.
    const Case cases[] = {
        {"a\\b/c.txt", "c.txt", "c", "txt", "a"},
        {"a/b\\c.txt", "c.txt", "c", "txt", "a/b"},
        {"\\x.y\\file", "file", "file", "", "\\x.y"},
        {"\\d\\.profile", ".profile", ".profile", "", "\\d"},
        {"\\d\\a.b.c", "a.b.c", "a.b", "c", "\\d"},
        {"name.", "name.", "name", "", ""},
        {"\\f.txt", "f.txt", "f", "txt", ""},
        {"\\A\\", "", "", "", "\\A"},
        {"plain", "plain", "plain", "", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        const TStringNomFitx f(c.path);
        EXPECT_STREQ(f.nom_fitx_ext().c_str(), c.ext_name) << c.path;
        EXPECT_STREQ(f.nom_fitx_sinext().c_str(), c.bare) << c.path;
        EXPECT_STREQ(f.extension().c_str(), c.ext) << c.path;
        EXPECT_STREQ(f.npath().c_str(), c.folder) << c.path;
        // The combined split has to agree with the separate getters, so it is held to the same
        // expected columns.
        DString folder, name;
        f.Separa_Path_Fitx(folder, name);
        EXPECT_STREQ(folder.c_str(), c.folder);
        EXPECT_STREQ(name.c_str(), c.ext_name);
    }
    // Unlike npath, this form keeps the closing backslash, so a file name can be appended
    // directly. A name without a folder gives an empty text, not a lone backslash.
    EXPECT_STREQ(TStringNomFitx("\\A\\B\\f.txt").Obten_Carpeta().c_str(), "\\A\\B\\");
    EXPECT_STREQ(TStringNomFitx("f.txt").Obten_Carpeta().c_str(), "");
    EXPECT_STREQ(TStringNomFitx().nom_total(), "");
    // The extension is compared whole and without regard to case: TXT equals txt, but the shorter
    // tx does not match. An empty argument matches a name that has no extension.
    EXPECT_TRUE(TStringNomFitx("\\m\\Map.TXT").es_extension("txt"));
    EXPECT_FALSE(TStringNomFitx("\\m\\Map.TXT").es_extension("tx"));
    EXPECT_TRUE(TStringNomFitx("\\m\\Map").es_extension(""));
}

TEST(TStringNomFitxTest, AbsolutePaths)
{
    struct Case { const char* path; bool absolute; };
    // A leading backslash with something after it, or a colon after one or more letters, makes a
    // path absolute. A lone backslash does not, nor does a leading forward slash.
    const Case cases[] = {
        {"\\A", true}, {"A:B", true}, {"D:\\x", true}, {"ab:c", true},
        {"A\\B", false}, {"\\", false}, {"A", false}, {"", false}, {"/A", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TStringNomFitx(c.path).Path_Absoluto(), c.absolute) << c.path;
}

TEST(TStringNomFitxTest, ChangingNameAndExtension)
{
    // The lambdas capture nothing, so they convert to plain function pointers and an edit can sit
    // in the table beside its input and result.
    struct Case { const char* path; void (*op)(TStringNomFitx&); const char* result; };
    // Cambia_Ext takes the extension with or without its dot, and an empty one removes the dot as
    // well. Anyade_Ext_sinohay treats the trailing dot of "name." as no extension and does not
    // double it. Dots in folder names are left alone, so \d.x\f has no extension to remove.
    // Anyade_dir_sinotiene leaves B\f.txt as it is, because any folder counts, even a relative
    // one.
    const Case cases[] = {
        {"\\x.y\\file", [](TStringNomFitx& f) { f.Cambia_Ext("bak"); }, "\\x.y\\file.bak"},
        {"\\d\\f.txt", [](TStringNomFitx& f) { f.Cambia_Ext(".bak"); }, "\\d\\f.bak"},
        {"\\d\\f.txt", [](TStringNomFitx& f) { f.Cambia_Ext(""); }, "\\d\\f"},
        {"name.", [](TStringNomFitx& f) { f.Anyade_Ext_sinohay("txt"); }, "name.txt"},
        {"name.dat", [](TStringNomFitx& f) { f.Anyade_Ext_sinohay("txt"); }, "name.dat"},
        {"name", [](TStringNomFitx& f) { f.Anyade_Ext_sinohay("txt"); }, "name.txt"},
        {"\\d\\f.txt", [](TStringNomFitx& f) { f.StrcatNom("_1"); }, "\\d\\f_1.txt"},
        {"\\d\\f", [](TStringNomFitx& f) { f.StrcatNom("_1"); }, "\\d\\f_1."},
        {"\\d\\f.txt", [](TStringNomFitx& f) { f.Set_nom_fitx_sinext("g"); }, "\\d\\g.txt"},
        {"\\d\\f.txt", [](TStringNomFitx& f) { f.Set_nom_fitx_ext("g.dat"); }, "\\d\\g.dat"},
        {"\\d\\f.txt", [](TStringNomFitx& f) { f.Set_Path("\\e\\"); }, "\\e\\f.txt"},
        {"\\d\\f.txt", [](TStringNomFitx& f) { f.Set_Path(""); }, "f.txt"},
        {"\\d.x\\f", [](TStringNomFitx& f) { f.Elimina_Ultima_Extension(); }, "\\d.x\\f"},
        {"\\d\\f.a.b", [](TStringNomFitx& f) { f.Elimina_Ultima_Extension(); }, "\\d\\f.a"},
        {"f.txt", [](TStringNomFitx& f) { f.Anyade_dir_sinotiene("\\A"); }, "\\A\\f.txt"},
        {"B\\f.txt", [](TStringNomFitx& f) { f.Anyade_dir_sinotiene("\\A"); }, "B\\f.txt"},
        {"\\a\\b.c", [](TStringNomFitx& f) { f.Set_Path_y_Fitx("\\x\\", "y"); }, "\\x\\y"},
        {"zz", [](TStringNomFitx& f) { f.Vacia(); }, ""},
    };
    for (const Case& c : cases) {
        TStringNomFitx f(c.path);
        c.op(f);
        EXPECT_STREQ(f.c_str(), c.result) << c.path;
    }
    // The arguments may point into the name itself.
    TStringNomFitx f("\\dir\\f.txt");
    f.Set_Path_y_Fitx(f.c_str(), f.c_str() + 5);
    EXPECT_STREQ(f.c_str(), "\\dir\\f.txt\\f.txt");
    // The returned object is on the heap and belongs to the caller, hence the delete below.
    TStringNomFitx* heap = TStringNomFitx::GetStringNomFitxer("\\h\\x");
    EXPECT_STREQ(heap->nom_total(), "\\h\\x");
    delete heap;
}

TEST(TStringNomFitxTest, ChangingFolders)
{
    struct Case { const char* path; const char* dir; const char* result; };
    // A relative folder is applied to the current one step by step, while an absolute one replaces
    // it. Going up stops at the root: from \A\B, four steps up and then C give \C. Doubled and
    // closing backslashes collapse, and a name without a folder has nothing to go up from.
    const Case cases[] = {
        {"\\A\\B\\f.txt", "..", "\\A\\f.txt"},
        {"\\A\\f.txt", "P\\Q", "\\A\\P\\Q\\f.txt"},
        {"\\A\\f.txt", "\\X", "\\X\\f.txt"},
        {"\\A\\f.txt", "D:\\X", "D:\\X\\f.txt"},
        {"\\A\\B\\f.txt", "..\\C", "\\A\\C\\f.txt"},
        {"\\A\\B\\f.txt", "..\\..\\..\\..\\C", "\\C\\f.txt"},
        {"\\A\\f.txt", ".", "\\A\\f.txt"},
        {"\\A\\f.txt", "P\\\\Q\\", "\\A\\P\\Q\\f.txt"},
        {"f.txt", "..", "f.txt"},
        {"\\A\\f.txt", "", "\\A\\f.txt"},
    };
    for (const Case& c : cases) {
        TStringNomFitx f(c.path);
        f.cd(c.dir);
        EXPECT_STREQ(f.c_str(), c.result) << c.path << " cd " << c.dir;
    }
}

TEST(TStringNomFitxTest, RelativeNamesAndFolderPrefixes)
{
    TStringNomFitx rel("sub\\x.dat");
    // The argument is a file, and its folder is the base: sub\x.dat beside \maps\index.txt becomes
    // \maps\sub\x.dat. Upward steps are resolved as well, and a name that is already absolute is
    // kept.
    rel.Set_Path_del_Fitx(TStringNomFitx("\\maps\\index.txt"));
    EXPECT_STREQ(rel.c_str(), "\\maps\\sub\\x.dat");
    TStringNomFitx up("..\\x.dat");
    up.Set_Path_del_Fitx(TStringNomFitx("\\maps\\m\\index.txt"));
    EXPECT_STREQ(up.c_str(), "\\maps\\x.dat");
    TStringNomFitx abs("\\keep\\x.dat");
    abs.Set_Path_del_Fitx(TStringNomFitx("\\maps\\index.txt"));
    EXPECT_STREQ(abs.c_str(), "\\keep\\x.dat");

    TStringNomFitx same("\\A\\B\\c.txt");
    same.Quita_Path_ifposible(TStringNomFitx("\\A\\B\\other"));
    EXPECT_STREQ(same.c_str(), "c.txt");
    // Removing a shared folder compares case exactly, unlike the child test below, so \a\b does
    // not strip \A\B.
    TStringNomFitx other_case("\\A\\B\\c.txt");
    other_case.Quita_Path_ifposible(TStringNomFitx("\\a\\b\\other"));
    EXPECT_STREQ(other_case.c_str(), "\\A\\B\\c.txt");

    // The start value -1 is not an expected answer, so reading 2 shows that the call wrote n. The
    // 0 checked later shows that a refusal overwrites that 2 and does not leave it behind.
    int n = -1;
    EXPECT_TRUE(TStringNomFitx("\\A\\").Es_Archivo_Hijo(TStringNomFitx("\\a\\b.txt"), n));
    EXPECT_EQ(n, 2);
    // The match must end at a folder boundary: \AB\c begins with the letters of \A but lies
    // outside it. A path is not its own child, and a lone backslash is not accepted as a parent.
    EXPECT_FALSE(TStringNomFitx("\\A\\").Es_Archivo_Hijo(TStringNomFitx("\\AB\\c"), n));
    EXPECT_FALSE(TStringNomFitx("\\A").Es_Archivo_Hijo(TStringNomFitx("\\A"), n));
    EXPECT_FALSE(TStringNomFitx("\\").Es_Archivo_Hijo(TStringNomFitx("\\A\\b"), n));
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(TStringNomFitx("").Es_Archivo_Hijo(TStringNomFitx(""), n));

    TStringNomFitx path("\\A\\B\\c.txt");
    // The backslash after the removed folder goes too, which leaves a relative name. The second
    // call finds no \A at the start, so it reports false and leaves the text as it was.
    EXPECT_TRUE(path.Resta_Path("\\A"));
    EXPECT_STREQ(path.c_str(), "B\\c.txt");
    EXPECT_FALSE(path.Resta_Path("\\A"));
    EXPECT_STREQ(path.c_str(), "B\\c.txt");

    EXPECT_TRUE(TStringNomFitx("\\A\\x") == TStringNomFitx("\\a\\X"));
    EXPECT_TRUE(TStringNomFitx("\\A\\x") == "\\a\\X");
    EXPECT_TRUE(TStringNomFitx("\\A\\x") != TStringNomFitx("\\A\\y"));
    // This order holds only when case is ignored: by byte value B (66) would come before a (97).
    EXPECT_TRUE(TStringNomFitx("\\a") < TStringNomFitx("\\B"));
    EXPECT_TRUE(TStringNomFitx() == TStringNomFitx(""));
}

TEST(TStringNomFitxTest, HandheldOnlyFoldersAnswerFalse)
{
    TStringNomFitx f("\\My Documents\\x.txt");
    EXPECT_FALSE(f.ExpandePathMyDocs(true));
    EXPECT_FALSE(f.ReducePathMyDocs(true));
    // The text put in beforehand shows that a call answering false leaves its output argument
    // alone.
    DString out("keep");
    EXPECT_FALSE(TStringNomFitx::GetMyDocsPath(out));
    EXPECT_FALSE(TStringNomFitx::GetDrives(out));
    EXPECT_STREQ(out.c_str(), "keep");
    EXPECT_FALSE(f.Es_CDROM());
    EXPECT_FALSE(f.Es_Solo_Lectura());
    // These two return nothing to check, so the unchanged name is the evidence that they did
    // nothing to it.
    f.Anyade_Dir_Hija("x");
    f.Quita_Solo_Lectura();
    EXPECT_STREQ(f.c_str(), "\\My Documents\\x.txt");
    // With no documents folder to put in front, the old folder is still dropped and the bare name
    // remains.
    f.Set_Path_Docs();
    EXPECT_STREQ(f.c_str(), "x.txt");
}

// The folder texts are process-wide: every test leaves them empty again.
class ProgramFolderTest : public MountFixture {
protected:
    void TearDown() override
    {
        // TearDown runs even when an ASSERT has ended the test early, so a folder set halfway
        // through cannot leak into a later test.
        TStringNomFitx::DeleteGlobals();
        MountFixture::TearDown();
    }
};

TEST_F(ProgramFolderTest, FilledFromTheModuleOnFirstUse)
{
    TStringNomFitx::DeleteGlobals();
    // Reading the folder does not fill it. The member Set_Path_Exe below does so on first use,
    // after which the same getter returns \OrvexSkyrel.
    EXPECT_STREQ(TStringNomFitx::Ret_Path_Exe().c_str(), "");
    TStringNomFitx f("\\elsewhere\\gps.ini");
    EXPECT_TRUE(f.Set_Path_Exe());
    EXPECT_STREQ(f.c_str(), "\\OrvexSkyrel\\gps.ini");
    EXPECT_STREQ(TStringNomFitx::Ret_Path_Exe().c_str(), "\\OrvexSkyrel");
    TStringNomFitx g("datumsb.dat");
    EXPECT_TRUE(g.Set_Path_AppData());
    EXPECT_STREQ(g.c_str(), "\\OrvexSkyrel\\datumsb.dat");

    // The static form takes the full name of a program file and stores its folder. Later calls on
    // objects use this stored text and do not ask for the module's folder again.
    TStringNomFitx::Set_Path_Exe("\\Program Files\\Orvex\\prog.exe");
    EXPECT_STREQ(TStringNomFitx::Ret_Path_Exe().c_str(), "\\Program Files\\Orvex");
    TStringNomFitx h("x");
    h.Set_Path_Exe();
    EXPECT_STREQ(h.c_str(), "\\Program Files\\Orvex\\x");

    TStringNomFitx::DeleteGlobals();
    EXPECT_STREQ(TStringNomFitx::Ret_Path_Exe().c_str(), "");
    ASSERT_NE(TStringNomFitx::Path_Exe, nullptr);  // emptied, not freed
    // An empty text counts as not yet filled, so this call fetches the module's folder again and
    // replaces \Program Files\Orvex.
    h.Set_Path_Exe();
    EXPECT_STREQ(h.c_str(), "\\OrvexSkyrel\\x");
}

class TStringNomFitxFilesTest : public MountFixture {};

TEST_F(TStringNomFitxFilesTest, ExistenceTests)
{
    MakeDir("data/Maps");
    Write("data/Maps/m.map");
    struct Case { const char* path; bool file; bool folder; bool its_folder; };
    // The last column asks about the folder that holds the name, so a missing file in Maps still
    // gives true. Lookups ignore case, accept forward and doubled slashes, and stay at the root
    // when told to go above it. An empty path stands for the root, and a file used as a folder, as
    // in m.map\x, fails in all three columns.
    const Case cases[] = {
        {"\\OrvexSkyrel\\maps\\M.MAP", true, false, true},
        {"\\OrvexSkyrel\\Maps", false, true, true},
        {"\\orvexskyrel\\maps\\", false, true, true},
        {"\\OrvexSkyrel\\Maps\\none.map", false, false, true},
        {"\\OrvexSkyrel\\None\\none.map", false, false, false},
        {"\\OrvexSkyrel\\maps\\m.map\\x", false, false, false},
        {"\\..\\..\\OrvexSkyrel\\Maps//m.map", true, false, true},
        {"", false, true, true},
        {"\\", false, true, true},
    };
    for (const Case& c : cases) {
        const TStringNomFitx f(c.path);
        EXPECT_EQ(f.Verifica_Existencia_Archivo(), c.file) << c.path;
        EXPECT_EQ(f.Verifica_Existencia_Carpeta(false), c.folder) << c.path;
        EXPECT_EQ(f.Verifica_Existencia_Carpeta(true), c.its_folder) << c.path;
    }
    // A single name of 300 letters exceeds the 255 bytes that common file systems allow, and the
    // answer must still be a plain false.
    const TStringNomFitx long_name(("\\OrvexSkyrel\\" + std::string(300, 'n')).c_str());
    EXPECT_FALSE(long_name.Verifica_Existencia_Archivo());
    EXPECT_FALSE(long_name.Verifica_Existencia_Carpeta(false));
    EXPECT_EQ(GetFileAttributes_Ansi(nullptr), plat::kAttrInvalid);
}

TEST_F(TStringNomFitxFilesTest, EightBitNamesGoThroughTheDefaultCodePage)
{
    // The host name holds é as the two UTF-8 bytes C3 A9, while the device name holds the single
    // byte E9. CAF matches caf, but the capital É (C9) does not match é, so the case folding seen
    // here covers the plain letters only.
    Write("data/caf\xc3\xa9.txt");
    EXPECT_EQ(GetFileAttributes_Ansi("\\OrvexSkyrel\\CAF\xe9.txt"), plat::kAttrFile);
    EXPECT_EQ(GetFileAttributes_Ansi("\\OrvexSkyrel\\CAF\xc9.txt"), plat::kAttrInvalid);
}

TEST_F(TStringNomFitxFilesTest, DateSizeAndDelete)
{
    const int fd = open(Host("data/track.plt").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // Sets the length without writing the data. The size is above 4,294,967,296, so a 32-bit
    // result would wrap to 1,705,032,704 and fail the check.
    ASSERT_EQ(ftruncate(fd, 6000000000LL), 0);
    close(fd);
    // Must follow ftruncate, which would set the modification time to now. The extra 0.9 seconds
    // shows that the fraction is cut, not rounded: 7.9 reads as 7.
    SetTime("data/track.plt", 1614834367, 900000);  // 2021-03-04 05:06:07.9 UTC
    const TStringNomFitx f("\\OrvexSkyrel\\Track.PLT");
    EXPECT_EQ(f.Tamanyo_Archivo_b(), 6000000000LL);
    TTemps t;
    ASSERT_TRUE(f.Obten_Fecha(t));
    EXPECT_EQ(t.day, 4);
    EXPECT_EQ(t.month, 3);
    EXPECT_EQ(t.year, 2021);
    EXPECT_EQ(t.hour, 5);
    EXPECT_EQ(t.minute, 6);
    EXPECT_EQ(t.seconds, 7.0f);

    // A folder and a missing file both give no date, and the caller's earlier value survives the
    // failure.
    TTemps kept(2000, 1, 2, 3, 4, 5);
    EXPECT_FALSE(TStringNomFitx("\\OrvexSkyrel").Obten_Fecha(kept));
    EXPECT_FALSE(TStringNomFitx("\\OrvexSkyrel\\none").Obten_Fecha(kept));
    EXPECT_TRUE(kept == TTemps(2000, 1, 2, 3, 4, 5));
    EXPECT_EQ(TStringNomFitx("\\OrvexSkyrel\\none").Tamanyo_Archivo_b(), 0);
    EXPECT_EQ(TStringNomFitx("\\OrvexSkyrel").Tamanyo_Archivo_b(), 0);

    // Deleting works on files alone: a folder is refused, and a second delete of the same file
    // reports false.
    EXPECT_FALSE(TStringNomFitx("\\OrvexSkyrel").Borrate());
    EXPECT_TRUE(f.Borrate());
    EXPECT_FALSE(f.Verifica_Existencia_Archivo());
    EXPECT_FALSE(f.Borrate());
}

TEST_F(TStringNomFitxFilesTest, IteratorListsMatchesInOrder)
{
    MakeDir("data/Sub/Inner");
    // The files are created out of order, so the expected sequence cannot come from creation
    // order.
    Write("data/Sub/b.TXT", "12345");
    Write("data/Sub/a.txt", "1");
    Write("data/Sub/c.dat");
    SetTime("data/Sub/c.dat", 1000000000);  // 2001-09-09 01:46:40 UTC
    SetTime("data/Sub/a.txt", 946782245);  // 2000-01-02 03:04:05 UTC
    SetTime("data/Sub/b.TXT", 978404645);  // 2001-01-02 03:04:05 UTC
    TIteradorFitx it(TStringNomFitx("\\orvexskyrel\\SUB\\*.txt"));
    // No match is loaded until Siguiente is called, so the date is still null here.
    EXPECT_TRUE(it.Fecha.is_NULL());
    ASSERT_TRUE(it.Siguiente());
    // The folder part keeps the spelling of the pattern, while the name has the spelling on disk.
    // That is why b.TXT, found by *.txt, keeps its capitals.
    EXPECT_STREQ(it.Actual.c_str(), "\\orvexskyrel\\SUB\\a.txt");
    EXPECT_FALSE(it.Es_Carpeta);
    EXPECT_EQ(it.Tamanyo, 1);
    EXPECT_TRUE(it.Fecha == TTemps(2000, 1, 2, 3, 4, 5));
    ASSERT_TRUE(it.Siguiente());
    EXPECT_STREQ(it.Actual.c_str(), "\\orvexskyrel\\SUB\\b.TXT");
    EXPECT_EQ(it.Tamanyo, 5);
    EXPECT_TRUE(it.Fecha == TTemps(2001, 1, 2, 3, 4, 5));
    EXPECT_FALSE(it.Siguiente());

    // A folder keeps the date of the match before it.
    TIteradorFitx all(TStringNomFitx("\\OrvexSkyrel\\Sub\\*.*"));
    // The pattern *.* also finds Inner, which has no dot. Inner comes last although byte order
    // would put I (73) before a (97). The date check relies on c.dat, dated 2001-09-09, coming
    // directly before it.
    std::vector<std::string> names;
    while (all.Siguiente()) {
        names.push_back(all.Actual.nom_fitx_ext().c_str());
        if (all.Es_Carpeta) {
            EXPECT_EQ(all.Tamanyo, 0);
            EXPECT_TRUE(all.Fecha == TTemps(2001, 9, 9, 1, 46, 40));
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.TXT", "c.dat", "Inner"}));

    TIteradorFitx missing(TStringNomFitx("\\OrvexSkyrel\\Missing\\*"));
    EXPECT_FALSE(missing.Siguiente());
    // Repeated stars make a matcher try many splits of a name. No name here ends in b, so the
    // search has to finish with no match.
    TIteradorFitx hard(TStringNomFitx("\\OrvexSkyrel\\Sub\\*a*a*a*a*b"));
    EXPECT_FALSE(hard.Siguiente());
    TIteradorFitx empty(TStringNomFitx(""));
    EXPECT_FALSE(empty.Siguiente());
}

TEST_F(TStringNomFitxFilesTest, IteratorWithoutFolderListsTheRoot)
{
    Write("root/top.txt");
    TIteradorFitx it(TStringNomFitx("*.txt"));
    ASSERT_TRUE(it.Siguiente());
    // The result gains a leading backslash, so it can be used as a full name directly, as the next
    // check does.
    EXPECT_STREQ(it.Actual.c_str(), "\\top.txt");
    EXPECT_TRUE(it.Actual.Verifica_Existencia_Archivo());
    EXPECT_FALSE(it.Siguiente());
}

}  // namespace
