/*
 * Tests how module names turn into libraries: a name from the linked table is answered by its file
 * name alone, and other ".dll" names map to shared objects in one library folder. Each load gives
 * a handle, the handle gives a function by exact name, and the tests call that function to prove
 * it is real code. The library folder, the missing switch, the load counts and the log sink
 * outlast a single call, so tests measure from a baseline or put the state back. The folder
 * fixture builds a temporary tree and points the loader, the log and the working directory at it,
 * then undoes that before deleting the tree.
 */
#include "platform/library/Library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/error/LastError.h"
#include "platform/library/LibrarySwitchFake.h"
#include "platform/log/PlatformLog.h"

namespace {

using Uncompress = int (*)(unsigned char*, unsigned long*, const unsigned char*, unsigned long);

TEST(LibraryTest, ZlibIsKnownByItsFileNameAlone)
{
    // Both separators and mixed case must lead to the same library, so the loader has to cut the
    // path at the last slash or backslash and compare without case.
    for (const char16_t* path : {u"zlibce.dll", u"\\OrvexSkyrel\\zlibce.dll", u"\\Any\\Where\\ZLIBCE.DLL",
                                 u"/host/style/ZlibCE.dll"}) {
        const plat::LibraryHandle lib = plat::LoadLibrary(path);
        ASSERT_NE(lib, nullptr);
        const auto f = reinterpret_cast<Uncompress>(plat::GetProcAddress(lib, "uncompress"));
        ASSERT_NE(f, nullptr);
        // The linked zlib itself: python's zlib.compress(b"hello " * 50).
        const unsigned char packed[] = "\x78\x9c\xcb\x48\xcd\xc9\xc9\x57\xc8\x18\x25\x89\x20\x01\xe7\xaa\x6e\x29";
        unsigned char out[1000];
        // In and out: the room in the buffer before the call, the number of bytes written after
        // it. Here 1000 goes in and 300 must come out (50 times 6 characters).
        unsigned long got = sizeof out;
        // The literal's closing NUL is not part of the stream, hence the minus one. 0 is zlib's
        // Z_OK.
        EXPECT_EQ(f(out, &got, packed, sizeof packed - 1), 0);
        std::string text;
        for (int i = 0; i < 50; ++i) text += "hello ";
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), got), text);
        // Function names, unlike file names, are matched with case. A real zlib function that the
        // table does not list, such as inflate, is not found either.
        EXPECT_EQ(plat::GetProcAddress(lib, "Uncompress"), nullptr);
        EXPECT_EQ(plat::GetProcAddress(lib, "inflate"), nullptr);
        plat::FreeLibrary(lib);
    }
    // No other library exists, whatever lies in the folder named.
    for (const char16_t* path : {u"coredll.dll", u"zlibce.dl", u"zlibce.dll.bak", u"", u"\\zlibce.dll\\x"})
        EXPECT_EQ(plat::LoadLibrary(path), nullptr);
    // Null goes through all three calls without a crash: no library, no function, and a free that
    // does nothing.
    EXPECT_EQ(plat::LoadLibrary(nullptr), nullptr);
    EXPECT_EQ(plat::GetProcAddress(nullptr, "uncompress"), nullptr);
    plat::FreeLibrary(nullptr);
}

TEST(LibraryTest, TheSwitchMakesALibraryMissingAndLoadsAreCounted)
{
    // The count runs for the whole process and other tests load this library too, so only the
    // difference from here means anything.
    const int antes = plat::LibraryLoadCount(u"zlibce.dll");
    plat::SetLibraryMissing(u"ZLIBCE.DLL", true);
    EXPECT_EQ(plat::LoadLibrary(u"\\OrvexSkyrel\\zlibce.dll"), nullptr);
    EXPECT_EQ(plat::LoadLibrary(u"zlibce.dll"), nullptr);
    plat::SetLibraryMissing(u"zlibce.dll", false);
    EXPECT_NE(plat::LoadLibrary(u"zlibce.dll"), nullptr);
    // Refused loads count as well: two while the library was missing and one after, so 3 more than
    // before. The query also drops the folder and looks at the file name alone.
    EXPECT_EQ(plat::LibraryLoadCount(u"\\x\\zlibce.dll"), antes + 3);
    EXPECT_EQ(plat::LibraryLoadCount(u"other.dll"), 0);
    plat::SetLibraryMissing(u"other.dll", true);  // unknown: nothing to switch
}

// The linked zlib's uncompress, through the table.
plat::LibraryProc LinkedUncompress() { return plat::GetProcAddress(plat::LoadLibrary(u"zlibce.dll"), "uncompress"); }

std::vector<std::string> lineas;
// The sink gets just the line, with no context argument, so what it collects has to live outside
// the fixture.
void Anota(const char* line) { lineas.push_back(line); }

// A library folder of its own, set as the installed one: real shared objects (copies of the
// linked zlib) under plug-in names, and files that are no module.
class LibraryFolderTest : public ::testing::Test {
protected:
    // Order matters here: the zlib file is located before the library folder changes, and the log
    // is captured last so that nothing logged during the setup reaches a test.
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char templ[] = "/tmp/orvex-libs-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        top = templ;
        std::filesystem::create_directory(top + "/lib");
        std::filesystem::create_directory(top + "/work");
        Dl_info info;
        // dladdr names the file that holds an address, which gives a genuine shared object to copy
        // without knowing where zlib is installed. It returns 0 on failure.
        ASSERT_NE(dladdr(reinterpret_cast<void*>(LinkedUncompress()), &info), 0);
        zlib = info.dli_fname;
        // The mixed case in the names and the ".SO" ending are there for the matching and ordering
        // tests. The last two names are ones the loader must refuse although the files are valid.
        for (const char* name : {"OrvexPlugIn_Zeta.so", "OrvexPlugIn_alfa.so", "OrvexPlugIn_Beta.SO", "Otro.so",
                                 "aygshell.so", "coredll.so"})
            std::filesystem::copy_file(zlib, Lib(name));
        std::ofstream(Lib("OrvexPlugIn_Texto.so")) << "not a shared object\n";
        // A folder with a module's name passes any check of the name alone, so it shows that the
        // kind of entry is looked at too.
        std::filesystem::create_directory(Lib("OrvexPlugIn_Carpeta.so"));
        std::ofstream(Lib("OrvexPlugIn_Sin.dll")) << "x";
        // A module in the working directory is never loaded.
        std::filesystem::copy_file(zlib, top + "/work/Trabajo.so");
        ASSERT_TRUE(getcwd(cwd, sizeof cwd));
        // The working directory belongs to the whole process; the old one was saved just above so
        // that TearDown can go back.
        ASSERT_EQ(chdir((top + "/work").c_str()), 0);
        plat::SetLibraryFolder(top + "/lib");
        lineas.clear();
        anterior = plat::InstallLogSink(Anota);
    }
    // Leaves the temporary tree before removing it, because the working directory is inside it.
    void TearDown() override
    {
        plat::InstallLogSink(anterior);
        plat::SetLibraryFolder("");
        EXPECT_EQ(chdir(cwd), 0);
        std::filesystem::remove_all(top);
    }
    std::string Lib(const char* name) const { return top + "/lib/" + name; }

    std::string top, zlib;
    char cwd[4096];
    plat::LogSink anterior = nullptr;
};

// Matching ignores case in both the stem and the extension: "orvexplugin_ALFA.DLL" finds
// "OrvexPlugIn_alfa.so", and "OrvexPlugIn_Beta.dll" finds the file ending in ".SO".
TEST_F(LibraryFolderTest, ADllNameLoadsTheSharedObjectOfTheLibraryFolder)
{
    for (const char16_t* path : {u"OrvexPlugIn_Zeta.dll", u"\\Program Files\\OrvexSkyrel\\OrvexPlugIn_Zeta.dll",
                                 u"\\OrvexSkyrel\\orvexplugin_ALFA.DLL", u"OrvexPlugIn_Beta.dll", u"Otro.dll"}) {
        const plat::LibraryHandle lib = plat::LoadLibrary(path);
        ASSERT_NE(lib, nullptr);
        const auto f = reinterpret_cast<Uncompress>(plat::GetProcAddress(lib, "uncompress"));
        ASSERT_NE(f, nullptr);
        const unsigned char packed[] = "\x78\x9c\xcb\x48\xcd\xc9\xc9\x07\x00\x06\x2c\x02\x15";  // zlib.compress(b"hello")
        unsigned char out[16];
        unsigned long got = sizeof out;
        EXPECT_EQ(f(out, &got, packed, sizeof packed - 1), 0);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), got), "hello");
        EXPECT_EQ(plat::GetProcAddress(lib, "NoSuchFunction"), nullptr);
        plat::FreeLibrary(lib);
        plat::FreeLibrary(lib);  // freed already: ignored
        // A freed handle must be recognised as dead and not be followed, so a lookup through it
        // gives null.
        EXPECT_EQ(plat::GetProcAddress(lib, "uncompress"), nullptr);
    }
    // A failed function lookup and a repeated free are silent; only failed loads are expected to
    // log.
    EXPECT_TRUE(lineas.empty());
    // The linked table still answers first.
    const plat::LibraryHandle z = plat::LoadLibrary(u"zlibce.dll");
    // The same address as the linked function, so the folder did not supply this library.
    EXPECT_EQ(plat::GetProcAddress(z, "uncompress"), LinkedUncompress());
}

TEST_F(LibraryFolderTest, WhatIsNoModuleOfTheFolderAnswersNullWithOneLogLine)
{
    // The codes are the Win32 ones: 126 is ERROR_MOD_NOT_FOUND and 193 is ERROR_BAD_EXE_FORMAT, so
    // a file that exists but cannot be loaded is told apart from no module at all.
    struct Caso {
        const char16_t* path;
        uint32_t error;
    };
    const Caso casos[] = {
        {u"OrvexPlugIn_Nada.dll", 126},    // no such file
        {u"aygshell.dll", 126},             // the handheld's own, even with a file of that name
        {u"\\Windows\\COREDLL.DLL", 126},
        {u"Trabajo.dll", 126},              // only in the working directory
        {u"OrvexPlugIn_Sin.dll", 126},      // a ".dll" file is not a module here
        {u"Otro.so", 126},                  // only ".dll" names map
        {u".dll", 126},
        {u"OrvexPlugIn_Carpeta.dll", 126},  // a folder
        {u"OrvexPlugIn_Texto.dll", 193},    // no shared object
    };
    for (const Caso& c : casos) {
        lineas.clear();
        // Cleared for each case, or the 126 of the case before would hide a load that sets no
        // error.
        plat::SetLastError(0);
        EXPECT_EQ(plat::LoadLibrary(c.path), nullptr);
        EXPECT_EQ(plat::GetLastError(), c.error);
        EXPECT_EQ(lineas.size(), 1u);
    }
}

TEST_F(LibraryFolderTest, PlugInsAreListedByTheirDllNamesInListingOrder)
{
    // The order ignores case; by plain character codes "alfa" would come after "Zeta". The text
    // file is listed although it cannot be loaded, since listing does not open the files, while
    // the folder and the ".dll" file are left out.
    const std::vector<std::u16string> esperado = {u"OrvexPlugIn_alfa.dll", u"OrvexPlugIn_Beta.dll",
                                                  u"OrvexPlugIn_Texto.dll", u"OrvexPlugIn_Zeta.dll"};
    EXPECT_EQ(plat::ListLibraries(u"OrvexPlugIn_*.dll"), esperado);
    EXPECT_EQ(plat::ListLibraries(u"\\Program Files\\OrvexSkyrel\\orvexplugin_*.dll"), esperado);
    EXPECT_EQ(plat::ListLibraries(u"*.dll").size(), 5u);  // and "Otro.dll"; never aygshell or coredll
    // Patterns are compared with the ".dll" names the caller sees, not with the names on disk.
    EXPECT_TRUE(plat::ListLibraries(u"OrvexPlugIn_*.so").empty());
    EXPECT_TRUE(plat::ListLibraries(nullptr).empty());
    // A folder that does not exist gives an empty list, not an error. TearDown resets the setting.
    plat::SetLibraryFolder(top + "/nowhere");
    EXPECT_TRUE(plat::ListLibraries(u"*.dll").empty());
}

// Without a folder set, modules come from the folder of the engine's own file.
TEST(LibraryTest, TheLibraryFolderIsTheEnginesOwn)
{
    Dl_info info;
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&plat::LoadLibrary), &info), 0);
    // The loader may report no file name for the main program, and then the running executable
    // stands in. canonical resolves links, so both sides compare real paths.
    std::string engine = std::filesystem::canonical(info.dli_fname[0] ? info.dli_fname : "/proc/self/exe");
    // Everything before the last slash: "/a/b/engine" gives "/a/b".
    EXPECT_EQ(plat::LibraryFolder(), engine.substr(0, engine.rfind('/')));
    plat::SetLibraryFolder("/elsewhere");
    EXPECT_EQ(plat::LibraryFolder(), "/elsewhere");
    plat::SetLibraryFolder("");
    EXPECT_EQ(plat::LibraryFolder(), engine.substr(0, engine.rfind('/')));
}

}  // namespace
