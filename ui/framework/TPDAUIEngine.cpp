/*
 * Makes interface elements from their tags and loads a skin into the settings that this engine
 * inherits and publishes through PDAUISkinSettings. SetSkin hands over to Pon_Skin, which finds a
 * readable skin.xml, checks its version and only then replaces the old settings, with the old
 * fonts unloaded before and the new ones loaded after. The embedded font list therefore has to
 * name the fonts now loaded whenever a skin change or Quit unloads them. Loading a font, logging
 * and asking the user are left to the platform class through virtual calls.
 */
#include "ui/framework/TPDAUIEngine.h"

#include "base/TFicheroOLM.h"
#include "base/TPalabrasStr.h"
#include "base/TStringNomFitx.h"
#include "platform/clock/Clock.h"
#include "ui/framework/TPDAUIEngineElement.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementComboBox.h"
#include "ui/framework/TPDAUIEngineElementImageBox.h"
#include "ui/framework/TPDAUIEngineElementKeyboardBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"
#include "ui/framework/TPDAUIEngineElementMenu.h"
#include "ui/framework/TPDAUIEngineElementPage.h"
#include "ui/framework/TPDAUIEngineElementProgressBar.h"
#include "ui/framework/TPDAUIEngineElementRadioButton.h"
#include "ui/framework/TPDAUIEngineElementSeparator.h"
#include "ui/framework/TPDAUIEngineElementSliderBox.h"
#include "ui/framework/TPDAUIEngineElementSliderLabel.h"
#include "ui/framework/TPDAUIEngineElementTextBox.h"
#include "ui/framework/TPDAUIEngineElementTrackBar.h"
#include "ui/framework/TPDAUIEngineElementVScrollBar.h"
#include "ui/framework/TPDAUIEngineXml.h"

namespace {

constexpr const char* kCaption = "Velantis";

// The skin's file of that name: skins folder, skin folder, file, one separator between each.
TStringNomFitx Ruta_Skin(const char* skins, const char* skin, const char* file)
{
    TStringNomFitx carpeta;
    carpeta.Set_Path_y_Fitx(skins, skin);
    TStringNomFitx ruta;
    ruta.Set_Path_y_Fitx(carpeta.c_str(), file);
    return ruta;
}

// The text holds s (case counts).
bool Contiene(const DString& text, const char* s) { return text.strstrpos(s, 0, false, false, false) >= 0; }

// The path with every ".rskin" taken out.
TStringNomFitx Sin_Rskin(const TStringNomFitx& path)
{
    TStringNomFitx sin(path);
    sin.Sustituye(".rskin", "", false);
    return sin;
}

// The maker of one element class.
template <class T>
TPDAUIEngineElement* Crea()
{
    return new T;
}

}  // namespace

// A row is found by its position in this table, so of two rows with the same tag the later one
// would not be reached.
const TPDAUIEngineFactoryRow TPDAUIEngine::kFactory[] = {
    {"box", Crea<TPDAUIEngineElementBox>},
    {"label", Crea<TPDAUIEngineElementLabel>},
    {"button", Crea<TPDAUIEngineElementButton>},
    {"checkbox", Crea<TPDAUIEngineElementCheckBox>},
    {"radiobutton", Crea<TPDAUIEngineElementRadioButton>},
    {"separator", Crea<TPDAUIEngineElementSeparator>},
    {"progressbar", Crea<TPDAUIEngineElementProgressBar>},
    {"trackbar", Crea<TPDAUIEngineElementTrackBar>},
    {"canvas", Crea<TPDAUIEngineElementCanvas>},
    {"toolbar", Crea<TPDAUIEngineElementToolBar>},
    {"menu", Crea<TPDAUIEngineElementMenu>},
    {"menuitem", Crea<TPDAUIEngineElementMenuItem>},
    {"imagebox", Crea<TPDAUIEngineElementImageBox>},
    {"listbox", Crea<TPDAUIEngineElementListBox>},
    {"vscrollbar", Crea<TPDAUIEngineElementVScrollBar>},
    {"textbox", Crea<TPDAUIEngineElementTextBox>},
    {"combobox", Crea<TPDAUIEngineElementComboBox>},
    {"imageanimatedbox", Crea<TPDAUIEngineElementImageAnimatedBox>},
    {"autohidebox", Crea<TPDAUIEngineElementAutoHideBox>},
    {"keyboardbox", Crea<TPDAUIEngineElementKeyboardBox>},
    {"sliderbox", Crea<TPDAUIEngineElementSliderBox>},
    {"sliderlabel", Crea<TPDAUIEngineElementSliderLabel>},
    {"autofitlabel", Crea<TPDAUIEngineElementAutoFitLabel>},
};
// Taken from the array itself, so a row added above is searched without changing a number here.
const int TPDAUIEngine::kFactoryRows = sizeof(kFactory) / sizeof(kFactory[0]);

TPDAUIEngine::TPDAUIEngine() : language("en"), startTick(plat::CurrentClock().TickCount())
{
    PDAUISkinSettings = this;
}

TPDAUIEngine::~TPDAUIEngine()
{
    // Another engine built later may have taken over the pointer; the test keeps this destructor
    // from clearing that engine's settings.
    if (PDAUISkinSettings == this) PDAUISkinSettings = nullptr;
}

void TPDAUIEngine::Quit()
{
    // UnloadFont belongs to the platform class, so the fonts are released here while that part of
    // the object still exists; the base destructor could no longer reach it.
    Fonts_Embebidas(false);
    quit = true;
}

TPDAUIEngineElement* TPDAUIEngine::CreateElement(const char* tag)
{
    return Crea_Elemento(kFactory, kFactoryRows, tag);
}

TPDAUIEngineElement* TPDAUIEngine::Crea_Elemento(const TPDAUIEngineFactoryRow* rows, int n, const char* tag)
{
    const CDString buscado(tag);
    for (int i = 0; i < n; ++i) {
        if (!(buscado == rows[i].tag)) continue;
        // A matching row without a maker ends the search with null, and the counter does not move.
        if (!rows[i].maker) return nullptr;
        TPDAUIEngineElement* e = rows[i].maker();
        // All tags share one counter: from 0, a button and then a label get the endings button1
        // and label2.
        e->id << rows[i].tag << ++elementCounter;
        return e;
    }
    return nullptr;
}

void TPDAUIEngine::Fonts_Embebidas(bool load)
{
    // Splitting a copy leaves embeddedFontNames whole for the later unload, which must name the
    // same fonts.
    DString lista(embeddedFontNames);
    TPalabrasStr fuentes(lista, ",", 0, false);
    for (int i = 0; i < fuentes.Num(); ++i) {
        if (load) LoadFont(fuentes[i].c_str());
        else UnloadFont(fuentes[i].c_str());
    }
}

bool TPDAUIEngine::Lee_Texto(const char* path, DString& text)
{
    TFicheroOLM f;
    if (!f.Abre(path, kFichLee | kFichTexto)) return false;
    // A read that fails after a successful open also gives false, and the file is closed in both
    // cases.
    const bool leido = f.Lee_Todo_Str(text);
    f.Cierra();
    return leido;
}

bool TPDAUIEngine::SetSkin(DString& name, int32_t mode)
{
    return Pon_Skin(name, mode, false);
}

// The settings stay untouched until a skin file has been read and its version accepted, so a false
// result leaves the previous skin in force. The name may have changed by then, because it follows
// each folder that is tried with success.
bool TPDAUIEngine::Pon_Skin(DString& name, int32_t mode, bool fallback)
{
    // 1. What is asked for.
    DString linea("SetSkin -> ");
    linea << "screensize = " << screenWidth << "x" << screenHeight << ", scale=" << scale
          << ", landscape=" << (landscape ? "yes" : "no") << ", skinname=" << name;
    Log(linea.c_str(), 0);

    // 2-4. The skin's folder, its packed variant, then the default skin.
    DString texto;
    TStringNomFitx ruta = Ruta_Skin(skinsFolder.c_str(), name.c_str(), "skin.xml");
    bool abierto = Lee_Texto(ruta.c_str(), texto);
    // With "blue.rskin" asked for and only the folder "blue" present, the second read succeeds and
    // name becomes "blue".
    if (!abierto && Contiene(ruta, ".rskin")) {
        ruta = Sin_Rskin(ruta);
        abierto = Lee_Texto(ruta.c_str(), texto);
        if (abierto) name.Sustituye(".rskin", "", false);
    }
    // The opposite case: "blue" is found as "blue.rskin". Testing name keeps a packed name that
    // failed above from being tried as "blue.rskin.rskin".
    if (!abierto && !Contiene(name, ".rskin")) {
        ruta = Ruta_Skin(skinsFolder.c_str(), (name + ".rskin").c_str(), "skin.xml");
        abierto = Lee_Texto(ruta.c_str(), texto);
        if (abierto) name << ".rskin";
    }
    // When both defaults fail too, ruta is left on the last path tried, which is the one the
    // message below shows.
    for (const char* defecto : {"default", "default.rskin"}) {
        if (abierto) break;
        ruta = Ruta_Skin(skinsFolder.c_str(), defecto, "skin.xml");
        abierto = Lee_Texto(ruta.c_str(), texto);
        if (abierto) name = defecto;
    }

    // 5. No skin at all.
    if (!abierto) {
        DString aviso("Invalid Skin, unable to open '");
        aviso << ruta << "' program will close.";
        MessageBox(aviso, kCaption);
        return false;
    }

    // 6-7. The settings file.
    TPDAUIEngineXml raiz;
    raiz.Parse(texto.c_str());
    const int32_t version = raiz.GetAttributeInt("version", 0, 1, 0);
    const DString autor = raiz.GetAttribute("author", "", -1);

    // 8. A skin of another version is refused; the default skin is tried once in its place.
    if (checkVersion && requiredSkinVersion != 0 && version != requiredSkinVersion) {
        const bool es_defecto = name == defaultSkinName;
        DString aviso("Invalid Skin version '");
        aviso << name << " v." << version << "', needed '" << requiredSkinVersion;
        // With 5 required, a skin of version 6 asks for newer software and one of version 4 for
        // newer skins.
        aviso << (version > requiredSkinVersion ? "'.\nYou must upgrade your software."
                                                : "'.\nYou must update your skins.");
        aviso << (es_defecto ? "\nProgram will close." : "\nProgram will change to default skin.");
        MessageBox(aviso, kCaption);
        // The flag is needed besides the name test: a default skin "default" found as
        // "default.rskin" no longer equals defaultSkinName, and without the flag it would be
        // retried without end.
        if (es_defecto || fallback) return false;
        name = defaultSkinName;
        return Pon_Skin(name, mode, true);
    }

    // 9-10. The new skin replaces the old one.
    Fonts_Embebidas(false);
    skinVersion = version;
    skinName = name;
    skinMode = mode;
    author = autor;

    // 11. Its settings; V reads the variant of the mode, -1 the whole value.
    const auto valor = [&](const char* child, const char* def, int variant) {
        return raiz.GetChildAttribute(child, "value", def, variant);
    };
    // Settings that pass their current value as the default survive a skin that omits them; the
    // others go back to empty or to "50;50".
    defaultSkinName = valor("defaultSkinName", defaultSkinName.c_str(), mode);
    fontName = valor("fontName", "", -1);
    bitmapExtension = valor("bitmapExtension", bitmapExtension.c_str(), mode);
    soundButton = valor("soundButton", soundButton.c_str(), mode);
    soundClick = valor("soundClick", soundClick.c_str(), mode);
    soundMessageBox = valor("soundMessageBox", soundMessageBox.c_str(), mode);
    carMapPosition = valor("carMapPosition", "50;50", mode);
    carMapPosition3D = valor("carMapPosition3D", "50;50", mode);
    embeddedFontNames = valor("embeddedFontNames", "", -1);
    const DString hoja = valor("styles", "", mode);

    // 12. The night forms of the common images.
    for (DString& imagen : commonImages) {
        // Modes 1 and 3 are the night ones. Going from 1 to 3 adds nothing, because the name
        // already holds "Night"; going to 0 or 2 takes it out.
        if (!(mode & 1)) imagen.Sustituye("Night", "", false);
        else if (!Contiene(imagen, "Night")) imagen << "Night";
    }

    // 13. The style sheet; a missing file keeps the rules there are.
    DString reglas;
    // Uses name as corrected above, so the sheet comes from the folder where skin.xml was found.
    if (!hoja.IsEmpty() && Lee_Texto(Ruta_Skin(skinsFolder.c_str(), name.c_str(), hoja.c_str()).c_str(), reglas))
        styleSheet.Parse(reglas.c_str());

    // 14. The new skin's fonts.
    Fonts_Embebidas(true);
    return true;
}
