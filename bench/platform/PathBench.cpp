// Attribute queries and a listing over one folder of 10,000 files, by exact and by case-changed
// names (a case-changed name costs a scan of the folder).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "platform/files/Mounts.h"

namespace {

constexpr int kFiles = 10000;

// A temporary folder of kFiles files mounted as the root, removed at exit.
class Folder {
public:
    Folder()
    {
        // A writable array, because mkdtemp replaces the X's in place.
        char templ[] = "/tmp/orvex-pathbench-XXXXXX";
        top = mkdtemp(templ);
        // The same i gives one file its three spellings: file00042.dat on disk, \file00042.dat and
        // \FILE00042.DAT for the queries.
        for (int i = 0; i < kFiles; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "file%05d.dat", i);
            // The temporary stream closes at the end of the statement, so descriptors do not pile
            // up over 10,000 files.
            std::ofstream(top + "/" + name) << "x";
            char exact[32];
            std::snprintf(exact, sizeof exact, "\\file%05d.dat", i);
            char changed[32];
            std::snprintf(changed, sizeof changed, "\\FILE%05d.DAT", i);
            exactNames.push_back(Wide(exact));
            changedNames.push_back(Wide(changed));
        }
        plat::SetMounts({{u"\\", top, "", false}});
    }
    ~Folder() { std::filesystem::remove_all(top); }

    std::string top;
    std::vector<std::u16string> exactNames;
    std::vector<std::u16string> changedNames;

private:
    // Widens byte by byte, which is right for ASCII only.
    static std::u16string Wide(const std::string& ascii)
    {
        return std::u16string(ascii.begin(), ascii.end());
    }
};

Folder& TheFolder()
{
    // Built on the first call, which the benchmarks make before their timed loops, then shared by
    // them all.
    static Folder folder;
    return folder;
}

void BM_AttributesExactName(benchmark::State& state)
{
    const Folder& f = TheFolder();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plat::GetFileAttributes(f.exactNames[i].c_str()));
        // Steps through the whole list before wrapping, so a name comes back only after 10,000
        // queries.
        i = (i + 1) % f.exactNames.size();
    }
}
BENCHMARK(BM_AttributesExactName);

void BM_AttributesCaseChangedName(benchmark::State& state)
{
    const Folder& f = TheFolder();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plat::GetFileAttributes(f.changedNames[i].c_str()));
        i = (i + 1) % f.changedNames.size();
    }
}
BENCHMARK(BM_AttributesCaseChangedName);

void BM_AttributesMissingName(benchmark::State& state)
{
    // Called for its effect, the files and the mount; the name queried below matches none of them.
    TheFolder();
    for (auto _ : state) benchmark::DoNotOptimize(plat::GetFileAttributes(u"\\nothere.dat"));
}
BENCHMARK(BM_AttributesMissingName);

void BM_FindWholeFolder(benchmark::State& state)
{
    TheFolder();
    for (auto _ : state) {
        plat::FindData data;
        // The pattern is in capitals and the files end in .dat, so the count is reached only if
        // matching ignores case.
        plat::FindHandle h = plat::FindFirstFile(u"\\*.DAT", data);
        // FindFirstFile already delivers one match, so the loop has 9,999 left to add.
        int n = h ? 1 : 0;
        while (plat::FindNextFile(h, data)) ++n;
        plat::FindClose(h);
        if (n != kFiles) state.SkipWithError("wrong count");
    }
}
BENCHMARK(BM_FindWholeFolder)->Unit(benchmark::kMillisecond);

}  // namespace
