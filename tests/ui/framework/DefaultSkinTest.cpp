// The skin the program ships: it obeys the skin reader's subset of XML, xmllint and ImageMagick
// accept its files, its images are what the drawing script draws, and it loads from its folder
// and from a packed container.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AjustesSkinPrueba.h"
#include "RecordingEngine.h"
#include "base/Globals.h"
#include "base/TArchivoMultipleRead.h"
#include "base/TStringNomFitx.h"
#include "graphics/DibIGformat.h"
#include "platform/MountFixture.h"
#include "support/RunCommand.h"
#include "ui/framework/TPDAUIEngineXml.h"

namespace {

namespace fs = std::filesystem;

const std::string kSkins = ORVEX_SOURCE_DIR "/data/symbols/skins";
// The pictures of the sample pages, beside the common images.
const char* const kSampleImages[] = {"sampleIcon", "sampleStrip",
                                     "sampleThumb", "sampleProgress"};
// The icons of the program's message box, then the pictures of the main page and its gadgets.
const char* const kPageImages[] = {"commonInformation", "commonWarning", "commonError", "commonQuestion"};
const char* const kMainImages[] = {"commonArrowGoto", "commonCompas", "commonCompas2", "pageMainMaxVelocity",
                                   "pageMainMaxVelocityBig", "pageMainSatelliteImageListSmall", "pageMainBattery",
                                   "pageMainBatteryAC", "pageMainLevel", "toolbar_orvex_sk"};
// The data pages' pictures: the strip of element icons and the full-width button faces.
const char* const kDataImages[] = {"toolbar_orvex_sk2", "commonButton", "commonButtonPressed"};
const char* const kSatelliteImages[] = {"pageMainSatelliteImageList", "pageSatellitesSky", "pageSatellitesSkySatellite",
                                        "commonProgressBar"};
// The menu page's icons, one per command of the shipped second menu and the next-page cell's
// (-2), each with its pressed form.
const char* const kMenuImages[] = {
    "pageMenuIcon273",  "pageMenuIcon273Pressed",  "pageMenuIcon274",  "pageMenuIcon274Pressed",
    "pageMenuIcon501",  "pageMenuIcon501Pressed",  "pageMenuIcon-1",  "pageMenuIcon-1Pressed",
    "pageMenuIcon1509", "pageMenuIcon1509Pressed", "pageMenuIcon1504", "pageMenuIcon1504Pressed",
    "pageMenuIcon10",   "pageMenuIcon10Pressed",   "pageMenuIcon506", "pageMenuIcon506Pressed",
    "pageMenuIcon-2",   "pageMenuIcon-2Pressed",
    "pageMenuIcon275",  "pageMenuIcon275Pressed",  "pageMenuIcon279", "pageMenuIcon279Pressed",
    "pageMenuIcon807",  "pageMenuIcon807Pressed",  "pageMenuIcon2508", "pageMenuIcon2508Pressed",
    "pageMenuIcon272",  "pageMenuIcon272Pressed",  "pageMenuIcon278", "pageMenuIcon278Pressed",
    "pageMenuIcon2519", "pageMenuIcon2519Pressed",
    // The map manager, the skin manager, the window mode and minimising.
    "pageMenuIcon342",  "pageMenuIcon342Pressed",  "pageMenuIcon147", "pageMenuIcon147Pressed",
    "pageMenuIcon128",  "pageMenuIcon128Pressed",  "pageMenuIcon564", "pageMenuIcon564Pressed"};
// The location pages' source icons.
const char* const kLocationImages[] = {"commonCurrentPosition", "commonAddress", "commonMap", "commonPOI"};
// The address page's list icons.
const char* const kAddressImages[] = {"commonCity", "commonStreet"};

// The destination pages' row icons: the home, a saved destination and a recent one.
const char* const kDestinationImages[] = {"commonHome", "commonMyDestination", "commonHistoric"};
// The skin manager's preview of the skin, named by skin.xml's image.
const char* const kSkinImages[] = {"skinPreview"};

std::string Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shipped files below the skins folder whose extension is ext, sorted.
std::vector<fs::path> Files(const std::string& ext)
{
    std::vector<fs::path> out;
    for (const auto& entry : fs::recursive_directory_iterator(kSkins))
        if (entry.is_regular_file() && entry.path().extension() == ext) out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

// One line per element, "depth tag name=value ...", attributes in document order.
void Dump(const TPDAUIEngineXml& node, int depth, std::string& out)
{
    out += std::to_string(depth) + " " + node.name.c_str();
    for (int i = 0; i < node.attributes.Num(); ++i) out += std::string(" ") + node.attributes[i].c_str();
    out += "\n";
    for (int i = 0; i < node.children.Num(); ++i) Dump(node.children[i], depth + 1, out);
}

// Our reader and a conforming parser see the same tree in every shipped XML file, and xmllint
// accepts each.
TEST(DefaultSkin, EveryXmlFileObeysTheReadersSubset)
{
    const std::vector<fs::path> xml = Files(".xml");
    ASSERT_FALSE(xml.empty());
    for (const fs::path& p : xml) {
        RunCommand("xmllint --noout '" + p.string() + "'");
        TPDAUIEngineXml root;
        ASSERT_TRUE(root.Parse(Bytes(p).c_str())) << p;
        std::string ours;
        Dump(root, 0, ours);
        const std::string reference = RunCommand(
            "python3 -c \"import sys, xml.etree.ElementTree as T\n"
            "def d(e, n):\n"
            "    print(str(n) + ' ' + e.tag + ''.join(' %s=%s' % kv for kv in e.attrib.items()))\n"
            "    for c in e: d(c, n + 1)\n"
            "d(T.parse(sys.argv[1]).getroot(), 0)\" '" + p.string() + "'");
        EXPECT_EQ(ours, reference) << p;
    }
}

// The shipped sheet styles the sample page: rules by weight, descendants, orientation, and the
// page file's own values kept.
TEST(DefaultSkin, TheSheetStylesTheSamplePage)
{
    AjustesSkinPrueba ajustes;
    TPDAUIEngineSkinSettings& settings = ajustes.ajustes;
    settings.styleSheet.Parse(Bytes(kSkins + "/default/styles.css").c_str());
    EXPECT_GT(settings.styleSheet.rules.Num(), 10);
    struct Caso {
        bool landscape;
        const char* id;
        const char* attribute;
        const char* value;
    };
    const Caso casos[] = {
        {false, "title", "fontSize", " 16"},
        {false, "name1", "fontSize", " 12"},
        {false, "value1", "align", " End"},
        {false, "name1", "align", " Center"},
        {false, "header", "height", " 30"},
        {false, "footer", "pack", "End"},
        {false, "btnCancel", "width", "70"},
        {false, "cell1", "fontSize", " 10"},
        {false, "btnOk", "width", ""},
        {true, "btnOk", "width", " 80"},
    };
    for (const Caso& c : casos) {
        settings.landscape = c.landscape;
        TPDAUIEngineXml root;
        ASSERT_TRUE(root.Parse(Bytes(kSkins + "/default/pageSample.xml").c_str()));
        settings.styleSheet.Apply(root);
        const TPDAUIEngineXml* node = nullptr;
        std::vector<const TPDAUIEngineXml*> pending{&root};
        while (!pending.empty() && !node) {
            const TPDAUIEngineXml* n = pending.back();
            pending.pop_back();
            if (n->GetAttribute("id") == c.id) node = n;
            for (int i = 0; i < n->children.Num(); ++i) pending.push_back(&n->children[i]);
        }
        ASSERT_NE(node, nullptr) << c.id;
        EXPECT_EQ(std::string(node->GetAttribute(c.attribute).c_str()), c.value) << c.id << "." << c.attribute;
    }
}

// The images are the drawing script's, byte for byte, with every common name in its day and
// night forms.
TEST(DefaultSkin, ImagesAreWhatTheScriptDraws)
{
    char templ[] = "/tmp/orvex-skin-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    RunCommand("python3 " ORVEX_SOURCE_DIR "/tools/draw_skin_images.py " + std::string(templ));
    std::set<std::string> drawn;
    for (const auto& entry : fs::directory_iterator(templ)) {
        drawn.insert(entry.path().filename().string());
        EXPECT_EQ(Bytes(entry.path()), Bytes(kSkins + "/default/" + entry.path().filename().string()))
            << entry.path();
    }
    fs::remove_all(templ);
    std::set<std::string> expected;
    for (const char* name : TPDAUIEngineSkinSettings::kCommonImageNames) {
        expected.insert(std::string(name) + ".bmp");
        expected.insert(std::string(name) + "Night.bmp");
    }
    for (const auto& names : {std::vector<const char*>(std::begin(kSampleImages), std::end(kSampleImages)),
                              std::vector<const char*>(std::begin(kPageImages), std::end(kPageImages)),
                              std::vector<const char*>(std::begin(kMainImages), std::end(kMainImages)),
                              std::vector<const char*>(std::begin(kDataImages), std::end(kDataImages)),
                              std::vector<const char*>(std::begin(kSatelliteImages), std::end(kSatelliteImages)),
                              std::vector<const char*>(std::begin(kMenuImages), std::end(kMenuImages)),
                              std::vector<const char*>(std::begin(kAddressImages), std::end(kAddressImages)),
                              std::vector<const char*>(std::begin(kDestinationImages), std::end(kDestinationImages)),
                              std::vector<const char*>(std::begin(kLocationImages), std::end(kLocationImages)),
                              std::vector<const char*>(std::begin(kSkinImages), std::end(kSkinImages))})
        for (const char* name : names) {
            expected.insert(std::string(name) + ".bmp");
            expected.insert(std::string(name) + "Night.bmp");
        }
    EXPECT_EQ(drawn, expected);
}

// The skins folder copied below root/skins, reached as "\skins".
class ShippedSkinTest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        fs::copy(kSkins, Host("root/skins"), fs::copy_options::recursive);
        engine.skinsFolder = "\\skins";
    }

    RecordingEngine engine;
};

// ImageMagick's width, height and bits per pixel of every image equal what the engine reads.
TEST_F(ShippedSkinTest, EveryImageReadsAsImageMagickSeesIt)
{
    const std::vector<fs::path> bmp = Files(".bmp");
    ASSERT_EQ(bmp.size(),
              2u * (kNumCommonImages + std::size(kSampleImages) + std::size(kPageImages) + std::size(kMainImages) +
                   std::size(kDataImages) + std::size(kSatelliteImages) +
                   std::size(kMenuImages) + std::size(kAddressImages) + std::size(kDestinationImages) + std::size(kLocationImages) +
                   std::size(kSkinImages)));
    for (const fs::path& p : bmp) {
        std::istringstream seen(RunCommand("identify -format '%w %h %z %[channels]' '" + p.string() + "'"));
        int w = 0, h = 0, depth = 0;
        std::string channels;
        seen >> w >> h >> depth >> channels;
        const int bits = depth * (channels == "srgba" ? 4 : channels == "srgb" ? 3 : 1);
        const std::string rel = fs::relative(p, kSkins).string();
        std::string handheld = "\\skins\\" + rel;
        for (char& c : handheld)
            if (c == '/') c = '\\';
        TDibIGformat image;
        DString error;
        ASSERT_TRUE(image.Lee(TStringNomFitx(handheld.c_str()), error, nullptr, nullptr)) << rel << error.c_str();
        EXPECT_EQ(image.Width(), w) << rel;
        EXPECT_EQ(std::abs(image.Height()), h) << rel;
        EXPECT_EQ(image.Bits_Per_Pixel(), bits) << rel;
        // The sample pictures: 161 x 32 strips of five frames, 40 x 20 icons.
        if (rel.find("sampleStrip") != std::string::npos) {
            EXPECT_TRUE(w == 161 && h == 32) << rel;
        }
        if (rel.find("sampleIcon") != std::string::npos) {
            EXPECT_TRUE(w == 40 && h == 20) << rel;
        }
        // The message box's icons: 24 x 24.
        for (const char* name : kPageImages)
            if (rel.find(name) != std::string::npos) {
                EXPECT_TRUE(w == 24 && h == 24) << rel;
            }
        for (const char* name : kLocationImages)
            if (rel.find(name) != std::string::npos) {
                EXPECT_TRUE(w == 24 && h == 24) << rel;
            }
        // The menu page's icons: 40 x 40, which its cells show unscaled.
        if (rel.find("pageMenuIcon") != std::string::npos) {
            EXPECT_TRUE(w == 40 && h == 40) << rel;
        }
        // The element strip: 32-pixel cells, with the folder's cell 9 and the file's cell 8.
        if (rel.find("toolbar_orvex_sk2") != std::string::npos) {
            EXPECT_TRUE(w % 32 == 0 && h == 32 && w / 32 > 9) << rel;
        }
    }
}

TEST_F(ShippedSkinTest, TheDefaultSkinLoads)
{
    for (int mode = 0; mode < 4; ++mode) {
        DString name("default");
        ASSERT_TRUE(engine.SetSkin(name, mode)) << mode;
        EXPECT_EQ(std::string(name.c_str()), "default");
        EXPECT_EQ(engine.skinVersion, 294);
        EXPECT_EQ(std::string(engine.defaultSkinName.c_str()), "default");
        EXPECT_EQ(std::string(engine.fontName.c_str()), "Arial");
        EXPECT_EQ(std::string(engine.bitmapExtension.c_str()), "bmp");
        EXPECT_EQ(std::string(engine.soundButton.c_str()), "");
        EXPECT_EQ(std::string(engine.soundClick.c_str()), "");
        EXPECT_EQ(std::string(engine.soundMessageBox.c_str()), "");
        EXPECT_GT(engine.styleSheet.rules.Num(), 0);
    }
    EXPECT_TRUE(engine.Calls("MessageBox").empty());
}

// The default skin packed into one container file opens through the archive hook like its folder.
TEST_F(ShippedSkinTest, APackedSkinLoadsThroughTheArchiveHook)
{
    TArchivoMultipleReadR::Crea_Global();
    std::string args;
    for (const auto& entry : fs::directory_iterator(kSkins + "/default"))
        args += " --file " + entry.path().filename().string() + " '" + entry.path().string() + "'";
    RunCommand("python3 " ORVEX_SOURCE_DIR "/tools/write_container.py " + Host("root/skins/packed.rskin") + args);
    DString name("packed.rskin");
    EXPECT_TRUE(engine.SetSkin(name, 1));
    EXPECT_EQ(std::string(name.c_str()), "packed.rskin");
    EXPECT_EQ(engine.skinVersion, 294);
    EXPECT_GT(engine.styleSheet.rules.Num(), 0);
    TDibIGformat image;
    DString error;
    EXPECT_TRUE(image.Lee(TStringNomFitx("\\skins\\packed.rskin\\commonCheckNight.bmp"), error, nullptr, nullptr))
        << error.c_str();
    EXPECT_EQ(image.Width(), 16);
    // Ends the reader and the list as the facade does, and makes the list again as the load did.
    TArchivoMultipleReadR::Destruye_Global();
    for (int i = 0; i < Num_Pasos_Globales; ++i)
        if (Tabla_Globales[i].paso == 48) Tabla_Globales[i].crea();
}

}  // namespace
