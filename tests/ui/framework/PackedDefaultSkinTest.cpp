// The default skin as the build packs it: default.rskin beside the folder in the shipped skins
// holds every file of the folder, and each reads back through the archive hook byte for byte as
// the folder's copy (as cmp would compare them).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Globals.h"
#include "base/TArchivoMultipleRead.h"
#include "base/TFicheroOLM.h"
#include "platform/files/Mounts.h"

namespace {

namespace fs = std::filesystem;

const std::string kFolder = ORVEX_SOURCE_DIR "/data/symbols/skins/default";
const std::string kPacked = ORVEX_SHIPPED_DATA_DIR "/symbols/skins/default.rskin";

std::string Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The little-endian integer of n bytes at the offset.
int64_t Entero(const std::string& b, size_t at, int n)
{
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | uint8_t(b[at + size_t(i)]);
    return n == 4 ? int64_t(int32_t(uint32_t(v))) : int64_t(v);
}

// The shipped program folder as "\OrvexSkyrel", with the reader of containers registered.
class PackedDefaultSkin : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::SetMounts({{u"\\OrvexSkyrel", ORVEX_SHIPPED_DATA_DIR, "", false}});
        TArchivoMultipleReadR::Crea_Global();
    }
    void TearDown() override
    {
        // Ends the reader and the list as the facade does, and makes the list again as the load did.
        TArchivoMultipleReadR::Destruye_Global();
        for (int i = 0; i < Num_Pasos_Globales; ++i)
            if (Tabla_Globales[i].paso == 48) Tabla_Globales[i].crea();
        plat::ResetMounts();
    }
};

TEST_F(PackedDefaultSkin, EveryFileOfTheFolderReadsBackFromTheContainerUnchanged)
{
    ASSERT_TRUE(fs::exists(kPacked)) << "the build packs " << kPacked;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kFolder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    ASSERT_GT(files.size(), 100u);
    for (const fs::path& p : files) {
        const std::string nombre = "\\OrvexSkyrel\\symbols\\skins\\default.rskin\\" + p.filename().string();
        TFicheroOLM f;
        ASSERT_TRUE(f.Abre(nombre.c_str(), kFichLee | kFichBinario)) << nombre;
        std::string leido(size_t(f.FileSize64()), '\0');
        EXPECT_TRUE(leido.empty() || f.LeeBytes(&leido[0], int32_t(leido.size()))) << nombre;
        char extra;
        EXPECT_FALSE(f.LeeBytes(&extra, 1)) << nombre;
        EXPECT_TRUE(f.Cierra());
        const std::string original = Bytes(p);
        EXPECT_EQ(leido.size(), original.size()) << nombre;
        EXPECT_TRUE(leido == original) << nombre << " differs from the folder's copy";
    }
    // Nothing beyond the folder's files: the index counts as many members.
    const std::string packed = Bytes(kPacked);
    ASSERT_GT(packed.size(), 38u);
    ASSERT_EQ(std::memcmp(packed.data(), "Velantis File Packet file", 26), 0);
    const int64_t indice = Entero(packed, 30, 8);
    ASSERT_GT(indice, 0);
    ASSERT_LE(size_t(indice) + 8, packed.size());
    EXPECT_EQ(uint32_t(Entero(packed, size_t(indice), 4)), 0x5234AABBu);
    EXPECT_EQ(Entero(packed, size_t(indice) + 4, 4), int64_t(files.size()));
}

// A name the folder does not hold is not found in the container either.
TEST_F(PackedDefaultSkin, AMemberTheFolderLacksDoesNotOpen)
{
    TFicheroOLM f;
    EXPECT_FALSE(f.Abre("\\OrvexSkyrel\\symbols\\skins\\default.rskin\\noSuchPage.xml", kFichLee | kFichBinario));
}

}  // namespace
