// The program memory status: MemAvailable and VmRSS read from the host's /proc texts (or files
// put in their place), no status for a missing file or line, and the fake's fixed values.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/memory/Memory.h"
#include "platform/memory/MemoryFake.h"

namespace {

// The paths read for the status are global, so TearDown puts the host's back after each test. The
// destructor runs later and removes the temporary files once nothing points at them.
class MemoryTest : public ::testing::Test {
protected:
    void TearDown() override { plat::SetMemoryStatusFiles(nullptr, nullptr); }

    // A file of that text under the test's temporary folder; its path.
    std::string File(const char* name, const char* text)
    {
        const std::string path = ::testing::TempDir() + "orvex-memory-" + name;
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before any reader opens it.
        std::ofstream(path) << text;
        files.push_back(path);
        return path;
    }
    ~MemoryTest() override
    {
        for (const std::string& f : files) std::remove(f.c_str());
    }
    std::vector<std::string> files;
};

TEST_F(MemoryTest, TheHostAnswersItsOwnProcFiles)
{
    uint64_t free_kb = 0, used_kb = 0;
    ASSERT_TRUE(plat::GetFreeProgramMemoryKB(&free_kb));
    ASSERT_TRUE(plat::GetUsedProgramMemoryKB(&used_kb));
    // Real values change from run to run, so above zero is as much as can be asked.
    EXPECT_GT(free_kb, 0u);
    EXPECT_GT(used_kb, 0u);
    EXPECT_FALSE(plat::GetFreeProgramMemoryKB(nullptr));
}

TEST_F(MemoryTest, ValuesComeFromTheirLinesAndAMissingFileOrLineIsNoStatus)
{
    // The neighbouring lines are decoys: MemFree and VmPeak carry other numbers, so taking the
    // first number or a similar key would show.
    const std::string meminfo = File("meminfo", "MemTotal:       16310432 kB\nMemFree:          123 kB\n"
                                                "MemAvailable:    65536 kB\nBuffers: 1 kB\n");
    const std::string status = File("status", "Name:\ttest\nVmPeak:\t  999 kB\nVmRSS:\t   20480 kB\n");
    plat::SetMemoryStatusFiles(meminfo.c_str(), status.c_str());
    uint64_t kb = 0;
    ASSERT_TRUE(plat::GetFreeProgramMemoryKB(&kb));
    EXPECT_EQ(kb, 65536u);
    ASSERT_TRUE(plat::GetUsedProgramMemoryKB(&kb));
    EXPECT_EQ(kb, 20480u);

    // Swapped: neither file holds the other's line.
    plat::SetMemoryStatusFiles(status.c_str(), meminfo.c_str());
    // A readable file without the line fails the same way as a file that cannot be opened.
    EXPECT_FALSE(plat::GetFreeProgramMemoryKB(&kb));
    EXPECT_FALSE(plat::GetUsedProgramMemoryKB(&kb));
    plat::SetMemoryStatusFiles("/nonexistent/meminfo", "/nonexistent/status");
    EXPECT_FALSE(plat::GetFreeProgramMemoryKB(&kb));
    EXPECT_FALSE(plat::GetUsedProgramMemoryKB(&kb));
}

// The key must end at its colon, so "MemAvailableX" does not match, and a digit must follow the
// blanks, so "-3" is no value. The second case finds the key on a later line, after a tab and with
// no newline at the end of the text.
TEST_F(MemoryTest, LineReaderTakesTheWholeKeyAndADigit)
{
    struct Caso {
        const char* text;
        bool found;
        uint64_t kb;
    } casos[] = {
        {"MemAvailable: 12 kB\n", true, 12},
        {"X: 1\nMemAvailable:\t7 kB", true, 7},
        {"MemAvailableX: 12 kB\n", false, 0},
        {"MemAvailable: kB\n", false, 0},
        {"MemAvailable: -3 kB\n", false, 0},
        {"", false, 0},
    };
    for (const Caso& c : casos) {
        uint64_t kb = 0;
        EXPECT_EQ(plat::ReadProcKB(c.text, "MemAvailable", kb), c.found) << c.text;
        // The number is compared only on success; what it holds after a failure is not part of the
        // contract.
        if (c.found) {
            EXPECT_EQ(kb, c.kb) << c.text;
        }
    }
}

TEST_F(MemoryTest, TheFakeAnswersFixedValuesOrNoStatusAndPutsTheHostBack)
{
    uint64_t kb = 0;
    {
        plat::MemoryFake fake;
        // Free memory first, then used; the two differ so that swapped values would be noticed.
        fake.Set(100, 200);
        ASSERT_TRUE(plat::GetFreeProgramMemoryKB(&kb));
        EXPECT_EQ(kb, 100u);
        ASSERT_TRUE(plat::GetUsedProgramMemoryKB(&kb));
        EXPECT_EQ(kb, 200u);
        fake.SetMissing(true);
        EXPECT_FALSE(plat::GetFreeProgramMemoryKB(&kb));
        EXPECT_FALSE(plat::GetUsedProgramMemoryKB(&kb));
    }
    // The fake's scope has ended, and with it both its values and the missing state, so the host
    // answers again.
    EXPECT_TRUE(plat::GetFreeProgramMemoryKB(&kb));
}

}  // namespace
