/*
 * Supplies the starting values of the skin settings and the global pointer to them. The pointer
 * starts null, so code that may run before an engine exists must test it, as the font constructor
 * does.
 */
#include "ui/framework/TPDAUIEngineSkinSettings.h"

#include "base/DString.h"

TPDAUIEngineSkinSettings* PDAUISkinSettings = nullptr;

// Indexed by TPDAUICommonImage, so both lists must change together; one name too few still
// compiles and leaves a null at the end.
const char* const TPDAUIEngineSkinSettings::kCommonImageNames[kNumCommonImages] = {
    "commonCheck",
    "commonCheckBox",
    "commonCheckBoxChecked",
    "commonRadioButton",
    "commonRadioButtonChecked",
    "commonScrollBackground",
    "commonScrollUp",
    "commonScrollUpPressed",
    "commonScrollUpLarge",
    "commonScrollUpLargePressed",
    "commonScrollDown",
    "commonScrollDownPressed",
    "commonScrollDownLarge",
    "commonScrollDownLargePressed",
    "commonScrollTrackHeader",
    "commonScrollTrack",
    "commonScrollTrackFooter",
    "commonScrollTrackBack",
    "commonScrollTrackSimple",
};

TPDAUIEngineSkinSettings::TPDAUIEngineSkinSettings()
    : skinName("default"),
      requiredSkinVersion(Required_Version_Of_Marker(kRequiredVersionMarker)),
      defaultSkinName("default"),
      fontName("Arial"),
      bitmapExtension("png"),
      carMapPosition("50x70"),
      carMapPosition3D("50x70")
{
    for (int i = 0; i < kNumCommonImages; ++i) commonImages[i] = kCommonImageNames[i];
}

int32_t TPDAUIEngineSkinSettings::Required_Version_Of_Marker(const char* marker)
{
    const CDString texto(marker);
    const int n = texto.strlen();
    // "SKINREQUIREDVERSION000294" gives 294. A marker under six characters gives 0, which accepts
    // any version.
    return n < 6 ? 0 : CDString(marker + n - 6).atoi();
}
