// The settings of the current skin and of the screen, embedded at the start of the interface
// engine, and the global pointer through which elements, style values and resources read them.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TColoresIG.h"
#include "ui/framework/TPDAUIEngineStyleSheet.h"

// The images that the standard widgets draw, as indices of the common image names.
enum TPDAUICommonImage {
    kCommonCheck,
    kCommonCheckBox,
    kCommonCheckBoxChecked,
    kCommonRadioButton,
    kCommonRadioButtonChecked,
    kCommonScrollBackground,
    kCommonScrollUp,
    kCommonScrollUpPressed,
    kCommonScrollUpLarge,
    kCommonScrollUpLargePressed,
    kCommonScrollDown,
    kCommonScrollDownPressed,
    kCommonScrollDownLarge,
    kCommonScrollDownLargePressed,
    kCommonScrollTrackHeader,
    kCommonScrollTrack,
    kCommonScrollTrackFooter,
    kCommonScrollTrackBack,
    kCommonScrollTrackSimple,
    kNumCommonImages
};

class TPDAUIEngineSkinSettings {
public:
    // The marker whose last six digits are the skin version this program needs.
    static constexpr const char* kRequiredVersionMarker = "SKINREQUIREDVERSION000294";
    // The day names of the common images, in the order of TPDAUICommonImage.
    static const char* const kCommonImageNames[kNumCommonImages];

    // The defaults of a fresh engine.
    TPDAUIEngineSkinSettings();
    TPDAUIEngineSkinSettings(const TPDAUIEngineSkinSettings&) = delete;
    TPDAUIEngineSkinSettings& operator=(const TPDAUIEngineSkinSettings&) = delete;

    // Client width in pixels, set on every window resize.
    int32_t screenWidth = 240;
    // Client height in pixels.
    int32_t screenHeight = 320;
    // Factor applied to every pixel value read from a skin (2 on high-resolution screens).
    int32_t scale = 1;
    // The screen is wider than high.
    bool landscape = false;
    // Folder name of the current skin under the skins folder, possibly ending in ".rskin".
    DString skinName;
    // The version attribute of the skin's skin.xml.
    int32_t skinVersion = 0;
    // The version SetSkin requires (0: any).
    int32_t requiredSkinVersion;
    // 0 day, 1 night, 2 off-road, 3 off-road night: bit 0 night, bit 1 off-road.
    int32_t skinMode = 0;
    // The skin taken when the current one fails the version check.
    DString defaultSkinName;
    // SetSkin compares the skin version with the required one.
    bool checkVersion = true;
    // The author attribute of skin.xml.
    DString author;
    // The skin's style sheet.
    TPDAUIEngineStyleSheet styleSheet;
    // Default font of the skin.
    DString fontName;
    // Colour that image drawing leaves out.
    TColorIG transparentColor = TColoresIG::F_Magenta();
    // Extension of the skin's images.
    DString bitmapExtension;
    // Sound files of the skin for buttons, clicks and message boxes.
    DString soundButton;
    DString soundClick;
    DString soundMessageBox;
    // Where the application draws its vehicle on the 2D and the 3D map.
    DString carMapPosition;
    DString carMapPosition3D;
    // Comma-separated font files that the skin brings with it.
    DString embeddedFontNames;
    // The names of the common images, with "Night" in the night modes.
    DString commonImages[kNumCommonImages];

    // The number that ends the marker text.
    static int32_t Required_Version_Of_Marker(const char* marker);
};

// The settings of the engine that exists; none before it is built and after it is destroyed.
extern TPDAUIEngineSkinSettings* PDAUISkinSettings;
