/*
 * Checks the engine's defaults, the factory that turns tags into numbered elements, quitting, and
 * the loading of skins. The tests drive a RecordingEngine, which lists calls such as LoadFont, Log
 * and MessageBox so that their texts can be compared. The skin tests write small skin.xml files
 * below root/skins, call SetSkin and read the outcome from the engine's fields. Several keep one
 * engine for a run of skins or modes, so what one call leaves behind is part of the next check.
 */
#include "ui/framework/TPDAUIEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "RecordingEngine.h"
#include "platform/MountFixture.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementComboBox.h"
#include "ui/framework/TPDAUIEngineElementImageBox.h"
#include "ui/framework/TPDAUIEngineElementKeyboardBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"
#include "ui/framework/TPDAUIEngineElementMenu.h"
#include "ui/framework/TPDAUIEngineElementProgressBar.h"
#include "ui/framework/TPDAUIEngineElementRadioButton.h"
#include "ui/framework/TPDAUIEngineElementSeparator.h"
#include "ui/framework/TPDAUIEngineElementSliderBox.h"
#include "ui/framework/TPDAUIEngineElementSliderLabel.h"
#include "ui/framework/TPDAUIEngineElementTextBox.h"
#include "ui/framework/TPDAUIEngineElementTrackBar.h"
#include "ui/framework/TPDAUIEngineElementVScrollBar.h"

namespace {

std::string Txt(const DString& s) { return s.c_str(); }

// The engine enters itself in PDAUISkinSettings when built and the pointer is null again once it
// is destroyed, hence the inner block. Another engine still alive would fail the first check.
TEST(TPDAUIEngine, FreshEngineHoldsTheDefaultsAndOwnsTheGlobalSettings)
{
    EXPECT_EQ(PDAUISkinSettings, nullptr);
    {
        RecordingEngine e;
        EXPECT_EQ(PDAUISkinSettings, static_cast<TPDAUIEngineSkinSettings*>(&e));
        EXPECT_EQ(e.screenWidth, 240);
        EXPECT_EQ(e.screenHeight, 320);
        EXPECT_EQ(e.scale, 1);
        EXPECT_FALSE(e.landscape);
        EXPECT_EQ(Txt(e.skinName), "default");
        EXPECT_EQ(e.requiredSkinVersion, 294);
        EXPECT_EQ(Txt(e.defaultSkinName), "default");
        EXPECT_TRUE(e.checkVersion);
        EXPECT_EQ(Txt(e.fontName), "Arial");
        EXPECT_EQ(e.transparentColor.color, 0xFF00FFu);
        EXPECT_EQ(Txt(e.bitmapExtension), "png");
        EXPECT_EQ(Txt(e.carMapPosition), "50x70");
        EXPECT_EQ(Txt(e.carMapPosition3D), "50x70");
        EXPECT_EQ(Txt(e.commonImages[kCommonCheck]), "commonCheck");
        EXPECT_EQ(Txt(e.commonImages[kCommonScrollTrackSimple]), "commonScrollTrackSimple");
        EXPECT_EQ(Txt(e.language), "en");
        EXPECT_EQ(e.paintOption, -1);
        EXPECT_TRUE(e.buttonSounds);
        EXPECT_FALSE(e.quit);
        EXPECT_EQ(e.elementCounter, 0);
        EXPECT_EQ(e.pageStack.Capacity(), 5);
        EXPECT_EQ(e.pageStack.Growth(), 5);
    }
    EXPECT_EQ(PDAUISkinSettings, nullptr);
}

TEST(TPDAUIEngine, RequiredVersionIsTheLastSixDigitsOfTheMarker)
{
    // Leading zeros are dropped, so 000294 gives 294. A text shorter than six characters gives 0.
    EXPECT_EQ(TPDAUIEngineSkinSettings::Required_Version_Of_Marker("SKINREQUIREDVERSION000294"), 294);
    EXPECT_EQ(TPDAUIEngineSkinSettings::Required_Version_Of_Marker("SKINREQUIREDVERSION001000"), 1000);
    EXPECT_EQ(TPDAUIEngineSkinSettings::Required_Version_Of_Marker("12"), 0);
}

// The factory's rows in the order they are compared; a row without a class yields none and the
// counter stays.
TEST(TPDAUIEngine, FactoryTableKeepsTheTagOrderAndYieldsNoneWithoutAClass)
{
    const std::vector<std::string> tags = {
        "box", "label", "button", "checkbox", "radiobutton", "separator", "progressbar", "trackbar",
        "canvas", "toolbar", "menu", "menuitem", "imagebox", "listbox", "vscrollbar", "textbox",
        "combobox", "imageanimatedbox", "autohidebox", "keyboardbox", "sliderbox", "sliderlabel",
        "autofitlabel"};
    // This has to stop the test on failure, or the loop below could read past the end of tags. The
    // order counts too: a row moved in the table must move in this list.
    ASSERT_EQ(TPDAUIEngine::kFactoryRows, int(tags.size()));
    for (int i = 0; i < TPDAUIEngine::kFactoryRows; ++i) EXPECT_EQ(TPDAUIEngine::kFactory[i].tag, tags[size_t(i)]);
    RecordingEngine e;
    // Tags are matched with their case, so Label finds no row although label has one.
    for (const char* tag : {"page", "Label", ""}) EXPECT_EQ(e.CreateElement(tag), nullptr) << tag;
    EXPECT_EQ(e.elementCounter, 0);
}

// Each tag makes an element of its class, carrying its tag and a numbered id.
TEST(TPDAUIEngine, EveryTagMakesItsClass)
{
    // The dynamic class must match exactly; an element of a base or derived class would fail.
    const std::pair<const char*, std::type_index> clases[] = {
        {"box", typeid(TPDAUIEngineElementBox)},
        {"label", typeid(TPDAUIEngineElementLabel)},
        {"button", typeid(TPDAUIEngineElementButton)},
        {"checkbox", typeid(TPDAUIEngineElementCheckBox)},
        {"radiobutton", typeid(TPDAUIEngineElementRadioButton)},
        {"separator", typeid(TPDAUIEngineElementSeparator)},
        {"progressbar", typeid(TPDAUIEngineElementProgressBar)},
        {"trackbar", typeid(TPDAUIEngineElementTrackBar)},
        {"canvas", typeid(TPDAUIEngineElementCanvas)},
        {"toolbar", typeid(TPDAUIEngineElementToolBar)},
        {"menu", typeid(TPDAUIEngineElementMenu)},
        {"menuitem", typeid(TPDAUIEngineElementMenuItem)},
        {"imagebox", typeid(TPDAUIEngineElementImageBox)},
        {"listbox", typeid(TPDAUIEngineElementListBox)},
        {"vscrollbar", typeid(TPDAUIEngineElementVScrollBar)},
        {"textbox", typeid(TPDAUIEngineElementTextBox)},
        {"combobox", typeid(TPDAUIEngineElementComboBox)},
        {"imageanimatedbox", typeid(TPDAUIEngineElementImageAnimatedBox)},
        {"autohidebox", typeid(TPDAUIEngineElementAutoHideBox)},
        {"keyboardbox", typeid(TPDAUIEngineElementKeyboardBox)},
        {"sliderbox", typeid(TPDAUIEngineElementSliderBox)},
        {"sliderlabel", typeid(TPDAUIEngineElementSliderLabel)},
        {"autofitlabel", typeid(TPDAUIEngineElementAutoFitLabel)},
    };
    RecordingEngine e;
    int n = 0;
    for (const auto& c : clases) {
        std::unique_ptr<TPDAUIEngineElement> hecho(e.CreateElement(c.first));
        ASSERT_NE(hecho, nullptr) << c.first;
        const TPDAUIEngineElement& objeto = *hecho;
        EXPECT_EQ(std::type_index(typeid(objeto)), c.second) << c.first;
        EXPECT_EQ(Txt(hecho->tag), c.first);
        // The number runs on across tags instead of starting anew for each: box1, label2, up to
        // autofitlabel23.
        EXPECT_EQ(Txt(hecho->id), std::string(c.first) + std::to_string(++n));
    }
}

TPDAUIEngineElement* Hace_Label()
{
    auto* e = new TPDAUIEngineElement;
    e->tag = "label";
    return e;
}

TPDAUIEngineElement* Hace_Box()
{
    auto* e = new TPDAUIEngineElement;
    e->tag = "box";
    return e;
}

// The factory and Load share one counter: label1, number 1002, then box3.
TEST(TPDAUIEngine, FactoryAndLoadNumberFromOneCounter)
{
    // canvas has a row but no maker, so it yields null just as the unknown Box does, and neither
    // uses up a number.
    const TPDAUIEngineFactoryRow rows[] = {{"box", Hace_Box}, {"label", Hace_Label}, {"canvas", nullptr}};
    RecordingEngine e;
    TPDAUIEngineElement* label = e.CreateFrom(rows, 3, "label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Txt(label->id), "label1");
    label->Load(&e, nullptr, nullptr, nullptr, nullptr);
    // Load took 2 from the counter, which shows up here on top of 1000, so the next element is
    // box3 and not box2.
    EXPECT_EQ(label->number, 1002);
    TPDAUIEngineElement* box = e.CreateFrom(rows, 3, "box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Txt(box->id), "box3");
    EXPECT_EQ(e.CreateFrom(rows, 3, "canvas"), nullptr);
    EXPECT_EQ(e.CreateFrom(rows, 3, "Box"), nullptr);
    EXPECT_EQ(e.elementCounter, 3);
    delete label;
    delete box;
}

TEST(TPDAUIEngine, QuitUnloadsTheEmbeddedFontsAndSetsTheFlag)
{
    RecordingEngine e;
    // The empty name between the commas is skipped, and the other two are unloaded in the order
    // written.
    e.embeddedFontNames = "a.ttf,,b.ttf";
    e.Quit();
    EXPECT_TRUE(e.quit);
    EXPECT_EQ(e.Calls("UnloadFont"), (std::vector<std::string>{"UnloadFont a.ttf", "UnloadFont b.ttf"}));
}

// Skins are folders (or packed containers) below root/skins, reached as "\skins".
class SetSkinTest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        MakeDir("root/skins");
        e.skinsFolder = "\\skins";
    }

    // A skin.xml of that version with the given children, in root/skins/<folder>.
    void Skin(const std::string& folder, const std::string& version, const std::string& children = "")
    {
        // May be called again for the same folder; the new skin.xml then replaces the old one, as
        // the version tests need. The comma in the author shows that this attribute is kept whole
        // and not split into day and night variants.
        MakeDir("root/skins/" + folder);
        Write("root/skins/" + folder + "/skin.xml",
              "<?xml version=\"1.0\"?>\n<skin version=\"" + version + "\" author=\"Ann, Bo\" >\n" + children +
                  "</skin>\n");
    }

    // SetSkin of name in mode; the name as corrected.
    bool Set(std::string& name, int mode = 0)
    {
        // SetSkin writes the name it settled on into its argument, so the caller's string is
        // updated whatever the result.
        DString n(name.c_str());
        const bool ok = e.SetSkin(n, mode);
        name = n.c_str();
        return ok;
    }

    RecordingEngine e;
};

TEST_F(SetSkinTest, FindsTheSkinByItsFourLookUps)
{
    // The places tried are the name as asked, that name with .rskin added or removed, default, and
    // default.rskin. Each case fills just one of them.
    struct Case {
        const char* folder;  // where skin.xml lies
        const char* asked;
        const char* found;
    } cases[] = {
        {"city", "city", "city"},
        {"city", "city.rskin", "city"},         // packed name, plain folder
        {"city.rskin", "city", "city.rskin"},   // plain name, packed folder
        {"default", "nowhere", "default"},
        {"default.rskin", "nowhere", "default.rskin"},
    };
    for (const Case& c : cases) {
        // Without this, a folder from an earlier case could be found first and hide the look-up
        // being tested.
        std::filesystem::remove_all(Host("root/skins"));
        Skin(c.folder, "294");
        std::string name = c.asked;
        EXPECT_TRUE(Set(name)) << c.asked;
        EXPECT_EQ(name, c.found) << c.asked;
        EXPECT_EQ(Txt(e.skinName), c.found);
        EXPECT_EQ(e.skinVersion, 294);
        EXPECT_EQ(Txt(e.author), "Ann, Bo");
    }
}

TEST_F(SetSkinTest, LogsWhatIsAskedFor)
{
    Skin("city", "294");
    // Values unlike those of a fresh engine, so a default that slipped into the log would show.
    e.screenWidth = 480;
    e.screenHeight = 272;
    e.scale = 2;
    e.landscape = true;
    std::string name = "city";
    ASSERT_TRUE(Set(name));
    EXPECT_EQ(e.Calls("Log"),
              (std::vector<std::string>{"Log SetSkin -> screensize = 480x272, scale=2, landscape=yes, skinname=city"}));
}

// Skin files are 8-bit text read as bytes.
TEST_F(SetSkinTest, ReadsEightBitTextAsBytes)
{
    MakeDir("root/skins/city");
    // The byte \xe9 before a blank is not valid UTF-8, so decoding the text would fail or alter
    // it. The second literal is cut after \xe7 because a hex escape takes in all hex digits that
    // follow, and the a of "ais" is one.
    Write("root/skins/city/skin.xml", "<skin version=\"294\" author=\"Jos\xe9 M\xaa\" >\n"
                                      "<fontName value=\"Fran\xe7" "ais\" />\n</skin>");
    std::string name = "city";
    ASSERT_TRUE(Set(name));
    EXPECT_EQ(Txt(e.author), "Jos\xe9 M\xaa");
    EXPECT_EQ(Txt(e.fontName), "Fran\xe7" "ais");
}

TEST_F(SetSkinTest, NoSkinAnywhereAsksToCloseWithTheLastPathTried)
{
    std::string name = "city";
    EXPECT_FALSE(Set(name));
    // Although every look-up failed, there is one message, for the last path. skinName ends as
    // default, without the .rskin of that path.
    EXPECT_EQ(e.Calls("MessageBox"),
              (std::vector<std::string>{
                  "MessageBox Velantis: Invalid Skin, unable to open '\\skins\\default.rskin\\skin.xml' program will close."}));
    EXPECT_EQ(Txt(e.skinName), "default");
}

TEST_F(SetSkinTest, AVersionMismatchFallsBackToTheDefaultSkinOnce)
{
    // 295 is above the required 294, so the software is too old; 293 is below, so the skin is.
    // Text that isn't a number, or is empty, counts as version 0 and gets the skin message.
    struct Case {
        const char* version;
        const char* ending;
    } cases[] = {
        {"295", "'.\nYou must upgrade your software.\nProgram will change to default skin."},
        {"293", "'.\nYou must update your skins.\nProgram will change to default skin."},
        {"abc", "'.\nYou must update your skins.\nProgram will change to default skin."},
        {"", "'.\nYou must update your skins.\nProgram will change to default skin."},
    };
    Skin("default", "294");
    for (const Case& c : cases) {
        e.calls.clear();
        Skin("city", c.version);
        std::string name = "city";
        EXPECT_TRUE(Set(name)) << c.version;
        EXPECT_EQ(name, "default");
        const std::string v = std::string(c.version) == "295" ? "295" : std::string(c.version) == "293" ? "293" : "0";
        EXPECT_EQ(e.Calls("MessageBox"), (std::vector<std::string>{"MessageBox Velantis: Invalid Skin version 'city v." +
                                                                    v + "', needed '294" + c.ending}));
    }
}

// The refused skin is already the default, so nothing is left to fall back on: one message, ending
// in close instead of change, and false.
TEST_F(SetSkinTest, TheDefaultSkinOfAnotherVersionClosesWithoutTryingItselfAgain)
{
    for (const char* version : {"295", "293"}) {
        e.calls.clear();
        Skin("default", version);
        std::string name = "default";
        EXPECT_FALSE(Set(name));
        const std::string ending = std::string(version) == "295" ? "upgrade your software" : "update your skins";
        EXPECT_EQ(e.Calls("MessageBox"),
                  (std::vector<std::string>{"MessageBox Velantis: Invalid Skin version 'default v." +
                                            std::string(version) + "', needed '294'.\nYou must " + ending +
                                            ".\nProgram will close."}));
    }
}

// A default skin name that is not there leads to the "default" folder; when that one is refused
// too, the search ends instead of going round for ever.
TEST_F(SetSkinTest, ARefusedStandInEndsTheSearch)
{
    // city is refused and leads to gone, which doesn't exist, so the look-ups end at default,
    // refused as well. That name differs from defaultSkinName, so comparing the two alone would
    // send the search back to gone. The two messages are for city and default.
    Skin("city", "200");
    Skin("default", "200");
    e.defaultSkinName = "gone";
    std::string name = "city";
    EXPECT_FALSE(Set(name));
    EXPECT_EQ(e.Calls("MessageBox").size(), 2u);
}

TEST_F(SetSkinTest, RequiredVersionZeroOrCheckOffAcceptsAnyVersion)
{
    Skin("city", "7");
    std::string name = "city";
    // Each switch is tried alone: no required version with the check on, then 294 with the check
    // off. The calls are not cleared in between, so the last line covers both.
    e.requiredSkinVersion = 0;
    EXPECT_TRUE(Set(name));
    EXPECT_EQ(e.skinVersion, 7);
    e.requiredSkinVersion = 294;
    e.checkVersion = false;
    EXPECT_TRUE(Set(name));
    EXPECT_TRUE(e.Calls("MessageBox").empty());
}

TEST_F(SetSkinTest, FillsTheSettingsWithTheModesVariants)
{
    // Mode 1 takes the second entry where a setting has variants, so bmp,gif gives gif, while
    // fontName and embeddedFontNames keep their whole lists. The absent carMapPosition3D becomes
    // 50;50, not the 50x70 of a new engine.
    Skin("city", "294",
         "<defaultSkinName value=\"base\" />\n<fontName value=\"Tahoma,Verdana\" />\n"
         "<bitmapExtension value=\"bmp,gif\" />\n<soundButton value=\"b.wav\" />\n<soundClick value=\"c.wav\" />\n"
         "<soundMessageBox value=\"m.wav\" />\n<carMapPosition value=\"40;60\" />\n"
         "<embeddedFontNames value=\"x.ttf,y.ttf\" />\n");
    // Plays the part of a font from a skin loaded earlier, so that the unloading has something to
    // act on.
    e.embeddedFontNames = "old.ttf";
    std::string name = "city";
    ASSERT_TRUE(Set(name, 1));
    EXPECT_EQ(e.skinMode, 1);
    EXPECT_EQ(Txt(e.defaultSkinName), "base");
    EXPECT_EQ(Txt(e.fontName), "Tahoma,Verdana");  // read whole
    EXPECT_EQ(Txt(e.bitmapExtension), "gif");      // the night variant
    EXPECT_EQ(Txt(e.soundButton), "b.wav");
    EXPECT_EQ(Txt(e.soundClick), "c.wav");
    EXPECT_EQ(Txt(e.soundMessageBox), "m.wav");
    EXPECT_EQ(Txt(e.carMapPosition), "40;60");
    EXPECT_EQ(Txt(e.carMapPosition3D), "50;50");   // missing child
    EXPECT_EQ(Txt(e.embeddedFontNames), "x.ttf,y.ttf");
    // The old skin's fonts go before the new skin's come.
    EXPECT_EQ(e.Calls("UnloadFont"), (std::vector<std::string>{"UnloadFont old.ttf"}));
    EXPECT_EQ(e.Calls("LoadFont"), (std::vector<std::string>{"LoadFont x.ttf", "LoadFont y.ttf"}));
}

// Absent children are not all treated alike: fontName becomes empty though a new engine has Arial,
// carMapPosition becomes 50;50 instead of 50x70, and soundClick keeps the value it had.
TEST_F(SetSkinTest, MissingChildrenGiveTheirDefaults)
{
    Skin("city", "294");
    e.soundClick = "kept.wav";
    std::string name = "city";
    ASSERT_TRUE(Set(name));
    EXPECT_EQ(Txt(e.fontName), "");
    EXPECT_EQ(Txt(e.bitmapExtension), "png");
    EXPECT_EQ(Txt(e.soundClick), "kept.wav");
    EXPECT_EQ(Txt(e.carMapPosition), "50;50");
    EXPECT_EQ(Txt(e.defaultSkinName), "default");
}

TEST_F(SetSkinTest, NightModesAddTheSuffixOnceAndDayModesRemoveIt)
{
    Skin("city", "294");
    std::string name = "city";
    // Odd modes are night. The order matters, as the image names carry over between calls: 1 to 3
    // would show a doubled suffix, 3 to 0 one left behind, and the final 1 shows that it can be
    // added again.
    for (int mode : {1, 3, 0, 2, 1}) {
        ASSERT_TRUE(Set(name, mode));
        const std::string suffix = mode & 1 ? "Night" : "";
        EXPECT_EQ(Txt(e.commonImages[kCommonCheck]), "commonCheck" + suffix) << mode;
        EXPECT_EQ(Txt(e.commonImages[kCommonScrollUpLargePressed]), "commonScrollUpLargePressed" + suffix);
    }
}

TEST_F(SetSkinTest, ReadsTheStyleSheetAndKeepsItsRulesWhenTheFileIsMissing)
{
    Skin("city", "294", "<styles value=\"day.css,night.css\" />\n");
    Write("root/skins/city/day.css", "label { foreground: #FF0000; }\n");
    std::string name = "city";
    // Mode 0 must come first: it loads the one rule from day.css. Mode 1 then picks night.css, and
    // SetSkin still succeeds with the earlier rule in place.
    for (int mode : {0, 1}) {  // night.css is not there
        ASSERT_TRUE(Set(name, mode));
        ASSERT_EQ(e.styleSheet.rules.Num(), 1) << mode;
        EXPECT_EQ(Txt(e.styleSheet.rules[0].properties), "foreground: #FF0000;") << mode;
    }
}

}  // namespace
