// The commands the program answers about its window and with its small pages: the window mode's
// toggle and its setting, minimising, day or night with the skin applied before the sender hears
// the answer, and the skin manager, alarm and about pages opened with the source as end command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaginasFixture.h"
#include "base/TConfig.h"
#include "data/TComandasVelantis.h"
#include "support/ConfigPropia.h"
#include "ui/app/TPageAlarm.h"
#include "ui/app/TPageHelpAbout.h"
#include "ui/app/TPageMenuMapManager.h"
#include "ui/app/TPageMenuSkinManager.h"

namespace {

// A sender that notes, when it hears its answer, the answer and the skin mode then in use.
class Emisor : public TPDAUIEngineElement {
public:
    explicit Emisor(TPDAUIEngine* e) : motor(e) {}
    void OnCommand(TPDAUIEngineCommand& c) override
    {
        respuestas.push_back(c.answer);
        modos.push_back(motor->skinMode);
    }
    TPDAUIEngine* motor;
    std::vector<int> respuestas;
    std::vector<int32_t> modos;
};

class ComandasVentana : public PaginasFixture {
protected:
    void SetUp() override
    {
        PaginasFixture::SetUp();
        config.Pon();
    }
    void TearDown() override
    {
        Solo_Fondo();
        config.Quita();
        PaginasFixture::TearDown();
    }
    TPDAUIEngineElementPage* Arriba() const { return &motor->pageStack[motor->pageStack.Num() - 1]; }

    ConfigPropia config;
};

// 128 switches full screen (3) and windowed (1) and stores the mode; any other stored mode
// becomes 3; each call answers its source with true. 564 minimises.
TEST_F(ComandasVentana, WindowModesAndTheirSetting)
{
    Emisor emisor(motor.get());
    TPDAUIEngineCommand fuente(&emisor, "fullScreen");
    Config->Windows.WindowsMaximizeMode = 2;
    const int esperado[] = {3, 1, 3};
    for (int modo : esperado) {
        EXPECT_EQ(App().ExecuteCommand(Command_Vistas_FullScreen, &fuente), 1);
        EXPECT_EQ(int(Config->Windows.WindowsMaximizeMode), modo);
        EXPECT_EQ(motor->screenMode, modo);
    }
    EXPECT_EQ(emisor.respuestas, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(App().ExecuteCommand(Command_Archivo_Volver, &fuente), 1);
    EXPECT_EQ(motor->screenMode, 4);
    EXPECT_EQ(int(Config->Windows.WindowsMaximizeMode), 3);
}

// Day or night through the viewer: the skin is applied in its night form before the sender
// hears the answer; the second time the day form comes back.
TEST_F(ComandasVentana, NightAndDayApplyTheSkinBeforeTheAnswer)
{
    Emisor emisor(motor.get());
    TPDAUIEngineCommand fuente(&emisor, "changeNightDay");
    const bool noche = bool(Config->Windows.Vision_Nocturna);
    EXPECT_EQ(App().ExecuteCommand(Command_Vistas_Night_Day, &fuente), 1);
    EXPECT_NE(bool(Config->Windows.Vision_Nocturna), noche);
    EXPECT_EQ(App().ExecuteCommand(Command_Vistas_Night_Day, &fuente), 1);
    ASSERT_EQ(emisor.modos.size(), 2u);
    EXPECT_EQ(emisor.modos[0] & 1, noche ? 0 : 1);
    EXPECT_EQ(emisor.modos[1] & 1, noche ? 1 : 0);
    EXPECT_EQ(emisor.respuestas, (std::vector<int>{1, 1}));
}

// The four pages open on top with the source as their end command, and the call answers 0.
TEST_F(ComandasVentana, ThePagesOpenWithTheSourceAsEndCommand)
{
    struct Caso {
        int comando;
        bool (*es)(TPDAUIEngineElementPage*);
    } casos[] = {
        {Command_Mapas_Map_Manager, [](TPDAUIEngineElementPage* p) { return dynamic_cast<TPageMenuMapManager*>(p) != nullptr; }},
        {Command_Vistas_Skins, [](TPDAUIEngineElementPage* p) { return dynamic_cast<TPageMenuSkinManager*>(p) != nullptr; }},
        {Command_MovingMap_Alarmas, [](TPDAUIEngineElementPage* p) { return dynamic_cast<TPageAlarm*>(p) != nullptr; }},
        {Command_Programa_Acerca_De, [](TPDAUIEngineElementPage* p) { return dynamic_cast<TPageHelpAbout*>(p) != nullptr; }},
    };
    for (const Caso& c : casos) {
        TPDAUIEngineCommand fuente(fondo.get(), "fromMenu");
        EXPECT_EQ(App().ExecuteCommand(c.comando, &fuente), 0) << c.comando;
        TPDAUIEngineElementPage* arriba = Arriba();
        ASSERT_TRUE(c.es(arriba)) << c.comando;
        EXPECT_EQ(std::string(arriba->endCommand.name.c_str()), "fromMenu");
        arriba->Close(1);
        fondo->comandos.clear();
        ASSERT_TRUE(motor->ClosePage(arriba, true));
        ASSERT_FALSE(fondo->comandos.empty());
        EXPECT_EQ(fondo->comandos.front(), "fromMenu");
    }
}

}  // namespace
