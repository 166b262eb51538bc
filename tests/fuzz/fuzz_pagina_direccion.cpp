// The address page over its skin page file: byte 0 chooses the mode (its value modulo 5), byte 1
// the screen's height in steps of 8 pixels; the rest is the page's XML, written as the default
// skin's page file. Whatever the file lacks or holds (the key template or the permanent keys
// inside the boxes the page fills, elements of other classes), every element the page works with
// is on the page; then keys are typed, the keyboard switched, the steps and commands run, it is
// laid out at sizes from none to 4,000 pixels and reloaded. No map answers: every search fails.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "FuzzSupport.h"
#include "PaginasFuzz.h"
#include "ui/app/TPageMenuAddress.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"
#include "ui/framework/TPDAUIEngineElementTextBox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    if (size < 2) return 0;
    static auto* app = new fuzz::AppPaginas();
    static auto* motor = new fuzz::MotorPaginas();
    app->uiEngine = motor;
    motor->skinsFolder = fuzz::Nombre("skins").c_str();
    motor->skinName = "default";
    motor->defaultSkinName = "default";
    motor->screenHeight = 8 * (1 + data[1]);
    fuzz::Escribe("skins\\default\\pageMenuAddress.xml", data + 2, size - 2);

    fuzz::PaginaFondo fondo(motor);
    motor->pageStack.Inserta_En(&fondo);
    auto page = std::make_unique<TPageMenuAddress>(app, DString("title"), data[0] % 5);
    motor->ShowPage(page.get());
    for (int vez = 0; vez < 2; ++vez) {
        TPageMenuAddress& p = *page;
        for (TPDAUIEngineElement* e :
             {static_cast<TPDAUIEngineElement*>(p.lblTitle), static_cast<TPDAUIEngineElement*>(p.boxCity),
              static_cast<TPDAUIEngineElement*>(p.txtCity), static_cast<TPDAUIEngineElement*>(p.btnCityDelete),
              static_cast<TPDAUIEngineElement*>(p.boxStreet), static_cast<TPDAUIEngineElement*>(p.txtStreet),
              static_cast<TPDAUIEngineElement*>(p.btnStreetDelete), static_cast<TPDAUIEngineElement*>(p.boxStreetNumber),
              static_cast<TPDAUIEngineElement*>(p.txtStreetNumber),
              static_cast<TPDAUIEngineElement*>(p.btnStreetNumberDelete),
              static_cast<TPDAUIEngineElement*>(p.lblStreetNumberMinimumMaximum),
              static_cast<TPDAUIEngineElement*>(p.ltbResult), static_cast<TPDAUIEngineElement*>(p.boxLoadingResult),
              static_cast<TPDAUIEngineElement*>(p.boxKeyboard), static_cast<TPDAUIEngineElement*>(p.boxKeyboardAlphabetic),
              static_cast<TPDAUIEngineElement*>(p.boxKeyboardNumeric),
              static_cast<TPDAUIEngineElement*>(p.boxKeyboardPermanent),
              static_cast<TPDAUIEngineElement*>(p.btnTemplateKey), static_cast<TPDAUIEngineElement*>(p.btnKeyBack),
              static_cast<TPDAUIEngineElement*>(p.btnKeySpace), static_cast<TPDAUIEngineElement*>(p.btnKeyChangeMode),
              static_cast<TPDAUIEngineElement*>(p.btnOk), static_cast<TPDAUIEngineElement*>(p.btnCancel)})
            fuzz::En_Pagina(e, p);
        for (const char* k : {"A", "_", "<", "1"}) p.KeyPressed(DString(k));
        for (const char* c : {"changeKeyboardMode", "changeKeyboardMode", "refreshEnabledKeys", "SetSearchTypeStreet0",
                              "deleteStreet", "SetSearchTypeNumber-1", "deleteStreetNumber", "keyPressed",
                              "resultListElementSelected", "deleteCity", "SetSearchTypeCity"})
            p.RaiseCommand(c);
        for (const auto& [w, h] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{240, 320}, std::pair{480, 4000},
                                   std::pair{4000, 1}})
            p.SetBounds(0, 0, w, h);
        if (vez == 0) p.Reload();
    }
    page->StopTimer();
    motor->pageStack.Vacia(false);
    page.reset();
    fuzz::Vacia();
    return 0;
}
