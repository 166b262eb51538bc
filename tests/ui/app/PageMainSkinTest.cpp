// The main page as the default skin ships it: well-formed for xmllint, every element the page
// looks up there with the class it is used as, the commands its buttons raise, and the pictures
// of the page and its gadgets in the day and night modes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>

#include "PaginasFixture.h"
#include "data/TComandasVelantis.h"
#include "graphics/DibIG.h"
#include "support/RunCommand.h"
#include "support/RunTool.h"
#include "ui/framework/PaginaPrueba.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementImageBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementMenu.h"
#include "ui/framework/TPDAUIEngineElementProgressBar.h"
#include "ui/framework/TPDAUIEngineElementSliderBox.h"

namespace {

const std::string kPagina = ORVEX_SOURCE_DIR "/data/symbols/skins/default/pageMain.xml";

TEST(PageMainSkin, XmllintAcceptsThePage)
{
    if (!ToolExists("xmllint")) GTEST_SKIP() << "xmllint is not installed (Debian package libxml2-utils)";
    EXPECT_EQ(RunCommand("xmllint --noout '" + kPagina + "' 2>&1; echo $?"), "0\n");
}

class PageMainSkinTest : public PaginasFixture {
protected:
    // The page "pageMain" opened from the skin in the mode.
    std::unique_ptr<PaginaPrueba> Abre(int modo)
    {
        DString nombre("default");
        EXPECT_TRUE(motor->SetSkin(nombre, modo));
        auto p = std::make_unique<PaginaPrueba>(motor.get(), "pageMain");
        p->Load(motor.get(), p.get(), nullptr, nullptr, nullptr);
        return p;
    }
};

template <class T>
bool Es(TPDAUIEngineElement* e)
{
    return dynamic_cast<T*>(e) != nullptr;
}

// Each element the main page looks up, found with its class, and no message box on the way.
TEST_F(PageMainSkinTest, EveryElementOfThePageIsThereWithItsClass)
{
    using Prueba = bool (*)(TPDAUIEngineElement*);
    const Prueba boton = Es<TPDAUIEngineElementButton>, caja = Es<TPDAUIEngineElementBox>,
                 etiqueta = Es<TPDAUIEngineElementLabel>, barra = Es<TPDAUIEngineElementProgressBar>,
                 imagen = Es<TPDAUIEngineElementImageBox>;
    const struct {
        const char* id;
        Prueba clase;
    } elementos[] = {
        {"btnZoomIn", boton}, {"btnZoomOut", boton}, {"btn3D", boton}, {"btnAutoCenter", boton},
        {"btnMute", boton}, {"btnChangeView", boton}, {"btnViewMaps", boton},
        {"ctmContextMenu", Es<TPDAUIEngineElementMenu>}, {"tlbMainToolBar", Es<TPDAUIEngineElementToolBar>},
        {"sliderBox", Es<TPDAUIEngineElementSliderBox>},
        {"boxGadgets", caja}, {"boxGadgetVisor2D", caja}, {"boxPolivalentDataTemplate", caja},
        {"boxGadgetEscalaMapa", caja}, {"boxGadgetCartelIndicador", caja}, {"boxAutoHideMessage", caja},
        {"boxNavigationNextDistance", caja}, {"boxMainFotoView", caja}, {"boxSatellites", caja},
        {"boxNavigation", caja}, {"boxNavigationHead", caja}, {"boxMaxVelocity", caja}, {"boxValues", caja},
        {"boxValuesTemplate", caja}, {"boxMenu", caja}, {"boxNextManuobre", caja},
        {"boxNextManuobreContainer", caja},
        {"lblAutoHideMessage", etiqueta}, {"lblCurrentName", etiqueta}, {"lblNavigationNextDistance", etiqueta},
        {"lblNavigationNextDistanceUnits", etiqueta}, {"lblVisorStatus", etiqueta},
        {"pgbLevelSatellite", barra}, {"pgbLevelBattery", barra}, {"pgbVisorLoadingProgress", barra},
        {"imgSatellite", imagen}, {"imgBattery", imagen}, {"imgBatteryAC", imagen},
    };
    for (int modo = 0; modo < 4; ++modo) {
        auto p = Abre(modo);
        for (const auto& e : elementos) {
            TPDAUIEngineElement* hallado = p->FindElement(e.id);
            ASSERT_NE(hallado, nullptr) << e.id << " mode " << modo;
            EXPECT_TRUE(e.clase(hallado)) << e.id << " is a " << hallado->tag.c_str();
        }
        // The context menu and the photo view start hidden; the auto-hide box hides itself.
        EXPECT_FALSE(p->FindElement("ctmContextMenu")->visible);
        EXPECT_FALSE(p->FindElement("boxMainFotoView")->visible);
        EXPECT_FALSE(p->FindElement("boxAutoHideMessage")->visible);
        // The zoom and pan buttons repeat while held and end with a full repaint.
        for (const char* id : {"btnZoomIn", "btnZoomOut", "btnMoveMapUp", "btnMoveMapDown", "btnMoveMapLeft",
                               "btnMoveMapRight"}) {
            auto* b = dynamic_cast<TPDAUIEngineElementButton*>(p->FindElement(id));
            ASSERT_NE(b, nullptr) << id;
            EXPECT_TRUE(b->raiseMultipleCommandsWhenPressed) << id;
            EXPECT_STREQ(b->onMultipleCommandEnd.c_str(), "repaint") << id;
        }
    }
    EXPECT_TRUE(motor->cajas.empty()) << motor->cajas.front();
}

// Collects the commands the elements below e raise when tapped.
void Comandos(TPDAUIEngineElement& e, std::set<std::string>& out)
{
    if (!e.onCommand.IsEmpty()) out.insert(e.onCommand.c_str());
    if (auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(&e))
        for (int i = 0; i < caja->children.Num(); ++i) Comandos(caja->children[i], out);
}

// The commands a user raises from the page itself; the rest come from the program (page ends,
// menu items, recent files, the map view's long press, the refreshes).
TEST_F(PageMainSkinTest, TheButtonsRaiseThePagesCommands)
{
    auto p = Abre(0);
    std::set<std::string> comandos;
    Comandos(*p, comandos);
    const std::set<std::string> esperados = {
        "zoomIn", "zoomOut", "moveMapLeft", "moveMapRight", "moveMapUp", "moveMapDown", "zoomCenter",
        "change3Dmode", "changeNightDay", "changePanningRotating", "changeAutoCenter", "changeMovingMapArrows",
        "hideMainFotoView", "changeView", "goHome", "viewMaps", "stopNavigation", "muteOnOff",
        "changeOnRoadOffRoad", "showMenu", "showSatellitesPage", "showEventsTMCPage"};
    EXPECT_EQ(comandos, esperados);
}

// The pictures of the gadgets and of the page in both forms; the strip of command icons holds a
// 16 x 16 cell for every icon number of the command table.
TEST_F(PageMainSkinTest, ThePicturesOfThePageAndItsGadgetsLoad)
{
    for (int modo : {0, 1}) {
        auto p = Abre(modo);
        for (const char* nombre :
             {"commonArrowGoto", "commonArrowGotoNight", "commonCompas", "commonCompas2", "commonCompas2Night",
              "pageMainMaxVelocity", "pageMainMaxVelocityBig", "pageMainSatelliteImageListSmall", "toolbar_orvex_sk"})
            EXPECT_NE(p->resources.GetImage(nombre), nullptr) << nombre;
        for (const char* id : {"imgBattery", "imgBatteryAC"}) {
            auto* img = p->FindElement(id);
            ASSERT_NE(img->image, nullptr) << id << " mode " << modo;
            EXPECT_EQ(img->image->Width(), 16) << id;
        }
        auto* nivel = dynamic_cast<TPDAUIEngineElementProgressBar*>(p->FindElement("pgbLevelBattery"));
        EXPECT_NE(nivel->image, nullptr);
    }
    int mayor = -1;
    for (int n = 0; n < 10000; ++n)
        mayor = std::max({mayor, IDiconComanda(TComandasVelantis(n), false), IDiconComanda(TComandasVelantis(n), true)});
    auto p = Abre(0);
    TDibIG* tira = p->resources.GetImage("toolbar_orvex_sk");
    ASSERT_NE(tira, nullptr);
    EXPECT_GE(tira->Width(), 16 * (mayor + 1));
    EXPECT_EQ(tira->AHeight(), 16);
    // The cells differ from their neighbours: each icon is its own.
    TDibIG* tres = p->resources.GetImage("toolbar_orvex_sk[3,16,16]");
    TDibIG* cuatro = p->resources.GetImage("toolbar_orvex_sk[4,16,16]");
    ASSERT_NE(tres, nullptr);
    ASSERT_NE(cuatro, nullptr);
    EXPECT_NE(tres, cuatro);
}

}  // namespace
