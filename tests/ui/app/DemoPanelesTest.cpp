// The demonstration in process during its replay, as the run command starts it: the data card
// shown fills its items with the engine's values, the next card holds the route profile on its
// background (the demo has no route), and the satellites page, opened by a tap on its button,
// reads "Simulating" with an empty sky (the replay sends GGA only) and the host's battery.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "ProgramaEnProceso.h"
#include "base/TThreadOLM.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/TComandasVelantis.h"
#include "data/TValCampo.h"
#include "graphics/IDCPrueba.h"
#include "platform/clock/ClockFake.h"
#include "platform/messages/Messages.h"
#include "platform/window/Window.h"
#include "ui/app/TGadgetGrafica.h"
#include "ui/app/TGadgetPolivalentDataItem.h"
#include "ui/app/TPageSatellites.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementSliderBox.h"

namespace {

// The data items under e, in order.
void Items(TPDAUIEngineElement& e, std::vector<TGadgetPolivalentDataItem*>& out)
{
    if (auto* i = dynamic_cast<TGadgetPolivalentDataItem*>(&e)) out.push_back(i);
    if (auto* b = dynamic_cast<TPDAUIEngineElementBox*>(&e))
        for (int k = 0; k < b->children.Num(); ++k) Items(b->children[k], out);
}

// The program over the demonstration's settings with its track on the command line, as the run
// command starts it: started, its main page on the stack and laid out.
std::unique_ptr<Programa> Demo()
{
    static const std::u16string linea = u"\\OrvexSkyrel\\demo.gpx";
    std::ifstream in(ORVEX_SOURCE_DIR "/data/demo/gps.ini", std::ios::binary);
    const std::string ajustes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto p = std::make_unique<Programa>(ajustes, linea.c_str(), true);
    fs::copy_file(ORVEX_SOURCE_DIR "/data/demo/demo.gpx", p->entorno.top + "/data/demo.gpx");
    EXIGE(p->app->Init());
    p->Pon_Pagina_Principal();
    p->app->mainPage->Relayout();
    return p;
}

TEST(DemoReplay, TheCardsAndTheSatellitesPageShowTheReplay)
{
    EN_HIJO({
        const std::unique_ptr<Programa> demo = Demo();
        Programa& p = *demo;
        TDatos_Velantis_Pocket* doc = p.app->engine.datos;
        TVisor_VelantisPocket* v = p.app->engine.visor;
        plat::ClockFake reloj;
        TPageMain& main = *p.app->mainPage;
        p.app->ExecuteCommand(Command_Vuelos_706, nullptr);
        for (int i = 0; i < 10; ++i) {
            reloj.Advance(1000);
            v->Msg_Timer_Play();
        }
        // The real-time thread reads the replay port and hands the fleet its record.
        bool llegado = false;
        for (int i = 0; i < 500 && !llegado; ++i) {
            plat::MSG m;
            while (plat::PeekMessageW(&m, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessageW(&m);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            TLock l(&doc->flota.Lock_Flota(), true);
            llegado = doc->flota.Num_Moviles() > 0 && doc->flota.Movil(0)->Ultimo_Punto() != nullptr;
        }
        EXIGE(llegado);

        // The card shown: the "Data bar" panel, each item's value the engine's, the altitude
        // and the local time never empty.
        TPDAUIEngineElementSliderBox& tarjetas = *main.el.sliderBox;
        EXIGE(tarjetas.cardIndex >= 0 && tarjetas.cardIndex < tarjetas.children.Num());
        std::vector<TGadgetPolivalentDataItem*> primera;
        Items(tarjetas.children[tarjetas.cardIndex], primera);
        EXIGE(primera.size() == 4 && primera[0]->campo == 41 && primera[3]->campo == 86);
        LienzoPrueba lienzo(false, 800, 480);
        main.Paint(lienzo.dc, 0, 0);
        for (TGadgetPolivalentDataItem* item : primera) {
            EXIGE(item->lblValor != nullptr);
            TValCampo valor;
            p.app->engine.Retorna_Val_Campo_Global(item->campo, valor, false, false);
            EXIGE(DString(item->lblValor->label) == valor.texto);
            if (item->campo == 41 || item->campo == 86) EXIGE(!item->lblValor->label.IsEmpty());
        }

        // "changeView" shows the "Data Page" card, whose route profile shows its white background
        // over its whole rectangle.
        main.RaiseCommand("changeView");
        std::vector<TGadgetPolivalentDataItem*> segunda;
        Items(tarjetas.children[tarjetas.cardIndex], segunda);
        EXIGE(segunda.size() == 5 && segunda[4]->campo == 339 && segunda[4]->children.Num() == 1);
        auto* perfil = dynamic_cast<TGadgetGraficaRuta*>(&segunda[4]->children[0]);
        EXIGE(perfil != nullptr && perfil->frame.documento == doc);
        // The slide runs on the clock: once it has ended the card stands in its place.
        main.Paint(lienzo.dc, 0, 0);
        reloj.Advance(5000);
        main.Paint(lienzo.dc, 0, 0);
        main.Paint(lienzo.dc, 0, 0);
        EXIGE(tarjetas.previousCard < 0);
        TRectIG r;
        perfil->GetAbsoluteRect(r);
        EXIGE(r.right > r.left && r.bottom > r.top);
        EXIGE(lienzo.Distintos(r, 0xF8FCF8) == 0);

        // A tap on the satellites button opens the page over the main page.
        TPDAUIEngineElement* boton = main.FindElement("btnSatellites");
        EXIGE(boton != nullptr);
        TRectIG b;
        boton->GetAbsoluteRect(b);
        const intptr_t punto = plat::MakePointLParam((b.left + b.right) / 2, (b.top + b.bottom) / 2);
        plat::SendMessageW(p.app->mainWindow, plat::WM_LBUTTONDOWN, 1, punto);
        plat::SendMessageW(p.app->mainWindow, plat::WM_LBUTTONUP, 0, punto);
        auto* satelites = dynamic_cast<TPageSatellites*>(p.Arriba());
        EXIGE(satelites != nullptr);
        satelites->Refresca();
        EXIGE(DString(satelites->lblStatusConnected->label) == DString("Simulating"));
        EXIGE(satelites->mapa.Num_Satelites() == 0);
        EXIGE(satelites->lblLevel[0]->label.IsEmpty());
        const std::string bateria = satelites->lblBattery->label.c_str();
        EXIGE(bateria.size() >= 2 && bateria.back() == '%');

        doc->flota.Para_Servicio(-1);
        p.app->ExecuteCommand(Command_Vuelos_708, nullptr);
    });
}

}  // namespace
