// A mount table over temporary folders: "\" (root), "\OrvexSkyrel" (data, with shipped behind it),
// "\My Documents" (docs) and the storage card "\Storage Card" (card).
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files/Mounts.h"

class MountFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        char templ[] = "/tmp/orvex-mounts-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        top = templ;
        for (const char* d : {"root", "data", "shipped", "docs", "card"})
            std::filesystem::create_directory(top + "/" + d);
        plat::SetMounts({
            {u"\\OrvexSkyrel", Host("data"), Host("shipped"), false},
            {u"\\My Documents", Host("docs"), "", false},
            {u"\\Storage Card", Host("card"), "", true},
            {u"\\", Host("root"), "", false},
        });
    }

    void TearDown() override
    {
        plat::ResetMounts();
        std::error_code ec;
        // Folders made read-only by a test must become writable again to be removed.
        for (auto it = std::filesystem::recursive_directory_iterator(top, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec)) chmod(it->path().c_str(), 0700);
        std::filesystem::remove_all(top, ec);
    }

    // Host path of a folder or file below the temporary top folder.
    std::string Host(const std::string& rel) const { return top + "/" + rel; }

    // Writes a file below the top folder (its folders must exist).
    void Write(const std::string& rel, const std::string& content = "x") const
    {
        std::ofstream(Host(rel), std::ios::binary) << content;
    }

    // The bytes of a host file below the top folder; empty when it cannot be read.
    std::string Read(const std::string& rel) const
    {
        std::ifstream in(Host(rel), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Whether a host entry below the top folder exists (a link counts, not followed).
    bool Exists(const std::string& rel) const
    {
        struct stat st;
        return lstat(Host(rel).c_str(), &st) == 0;
    }

    void MakeDir(const std::string& rel) const { std::filesystem::create_directories(Host(rel)); }

    // Sets the last-write time of a host file to seconds (and microseconds) since 1970, UTC.
    void SetTime(const std::string& rel, time_t seconds, long micro = 0) const
    {
        const struct timeval times[2] = {{seconds, micro}, {seconds, micro}};
        ASSERT_EQ(utimes(Host(rel).c_str(), times), 0);
    }

    std::string top;
};
