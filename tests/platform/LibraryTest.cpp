#include "platform/library/Library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/library/LibrarySwitchFake.h"

namespace {

using Uncompress = int (*)(unsigned char*, unsigned long*, const unsigned char*, unsigned long);

TEST(LibraryTest, ZlibIsKnownByItsFileNameAlone)
{
    for (const char16_t* path : {u"zlibce.dll", u"\\OrvexSkyrel\\zlibce.dll", u"\\Any\\Where\\ZLIBCE.DLL",
                                 u"/host/style/ZlibCE.dll"}) {
        const plat::LibraryHandle lib = plat::LoadLibrary(path);
        ASSERT_NE(lib, nullptr);
        const auto f = reinterpret_cast<Uncompress>(plat::GetProcAddress(lib, "uncompress"));
        ASSERT_NE(f, nullptr);
        // The linked zlib itself: python's zlib.compress(b"hello " * 50).
        const unsigned char packed[] = "\x78\x9c\xcb\x48\xcd\xc9\xc9\x57\xc8\x18\x25\x89\x20\x01\xe7\xaa\x6e\x29";
        unsigned char out[1000];
        unsigned long got = sizeof out;
        EXPECT_EQ(f(out, &got, packed, sizeof packed - 1), 0);
        std::string text;
        for (int i = 0; i < 50; ++i) text += "hello ";
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), got), text);
        EXPECT_EQ(plat::GetProcAddress(lib, "Uncompress"), nullptr);
        EXPECT_EQ(plat::GetProcAddress(lib, "inflate"), nullptr);
        plat::FreeLibrary(lib);
    }
    // No other library exists, whatever lies in the folder named.
    for (const char16_t* path : {u"coredll.dll", u"zlibce.dl", u"zlibce.dll.bak", u"", u"\\zlibce.dll\\x"})
        EXPECT_EQ(plat::LoadLibrary(path), nullptr);
    EXPECT_EQ(plat::LoadLibrary(nullptr), nullptr);
    EXPECT_EQ(plat::GetProcAddress(nullptr, "uncompress"), nullptr);
    plat::FreeLibrary(nullptr);
}

TEST(LibraryTest, TheSwitchMakesALibraryMissingAndLoadsAreCounted)
{
    const int antes = plat::LibraryLoadCount(u"zlibce.dll");
    plat::SetLibraryMissing(u"ZLIBCE.DLL", true);
    EXPECT_EQ(plat::LoadLibrary(u"\\OrvexSkyrel\\zlibce.dll"), nullptr);
    EXPECT_EQ(plat::LoadLibrary(u"zlibce.dll"), nullptr);
    plat::SetLibraryMissing(u"zlibce.dll", false);
    EXPECT_NE(plat::LoadLibrary(u"zlibce.dll"), nullptr);
    EXPECT_EQ(plat::LibraryLoadCount(u"\\x\\zlibce.dll"), antes + 3);
    EXPECT_EQ(plat::LibraryLoadCount(u"other.dll"), 0);
    plat::SetLibraryMissing(u"other.dll", true);  // unknown: nothing to switch
}

}  // namespace
