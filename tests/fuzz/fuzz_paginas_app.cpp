// The program's pages over the page files of a skin: byte 0 chooses the page (its value modulo
// 10: splash, volume, message box, text box, options box, loading, about, alarm, advice, skin
// manager) and, in its upper bits, the
// box's kind or the number of options; byte 1 the screen's height in steps of 8 pixels; the rest
// is the page's XML, written as the default skin's page file. Whatever the file lacks or holds,
// every element the page works with is on the page (a stand-in when the skin has none of its
// class); then the page's commands run, it is laid out at sizes from none to 4,000 pixels and reloaded.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "FuzzSupport.h"
#include "PaginasFuzz.h"
#include "base/TMonitorProc.h"
#include "ui/app/TPageAdvice.h"
#include "ui/app/TPageAlarm.h"
#include "ui/app/TPageHelpAbout.h"
#include "ui/app/TPageInputBox.h"
#include "ui/app/TPageLoading.h"
#include "ui/app/TPageMenuSkinManager.h"
#include "ui/app/TPageMessageBox.h"
#include "ui/app/TPageSplash.h"
#include "ui/app/TPageVolume.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementImageBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"
#include "ui/framework/TPDAUIEngineElementProgressBar.h"
#include "ui/framework/TPDAUIEngineElementRadioButton.h"
#include "ui/framework/TPDAUIEngineElementTextBox.h"

namespace {



// The index in this table is the page number that byte 0 selects and that the switch below
// constructs from, so the two must keep the same order. A name moved here without its case would
// write one page's file and open another page.
const char* const kNombres[] = {"pageSplash", "pageVolume", "pageMessageBox", "pageInputBox", "pageInputOptionsBox",
                                "pageLoading", "pageHelpAbout", "pageAlarm", "pageAdvice",
                                "pageMenuSkinManager"};
// The table's length is also the divisor that splits byte 0, so adding a name changes which page
// and which extra value an existing input gives.
constexpr int kPaginas = int(sizeof kNombres / sizeof kNombres[0]);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    // Two control bytes are needed; an input of exactly 2 bytes goes on with an empty page file.
    if (size < 2) return 0;
    // The application and the engine are built once and kept for later inputs, so the fields a run
    // depends on are set again on each call.
    static auto* app = new fuzz::AppPaginas();
    static auto* motor = new fuzz::MotorPaginas();
    app->uiEngine = motor;
    motor->skinsFolder = fuzz::Nombre("skins").c_str();
    motor->skinName = "default";
    motor->defaultSkinName = "default";
    // The height goes from 8 pixels (byte 0) to 2,048 (byte 255), never zero.
    motor->screenHeight = 8 * (1 + data[1]);
    const int cual = data[0] % kPaginas;
    // The quotient runs from 0 to 25. Byte 34, for example, gives page 4, the options box, with an
    // extra value of 3.
    const int extra = data[0] / kPaginas;
    // The file has to be in place before the page is shown and loaded from the skin.
    fuzz::Escribe((std::string("skins\\default\\") + kNombres[cual] + ".xml").c_str(), data + 2, size - 2);

    // A local object under the tested page in the stack, so the stack must let go of it before
    // this function returns.
    fuzz::PaginaFondo fondo(motor);
    motor->pageStack.Inserta_En(&fondo);
    // The monitor and the options are handed to pages by address, so they are declared before the
    // page and outlive it.
    TMonitorProc monitor;
    Vector<DString> opciones;
    for (int i = 0; i < extra; ++i) opciones.Insert(DString("option"));
    std::unique_ptr<TPDAUIEngineElementPage> page;
    switch (cual) {
    case 0:
        page = std::make_unique<TPageSplash>(app);
        break;
    case 1:
        page = std::make_unique<TPageVolume>(app);
        break;
    case 2: {
        // Held by its own type first, because the kind and the text are set before the page is
        // shown and cannot be reached through the base pointer.
        auto* caja = new TPageMessageBox(app, 0);
        caja->kind = extra % 8;
        caja->text = "A text of the box";
        page.reset(caja);
        break;
    }
    case 3:
        page = std::make_unique<TPageInputBox>(app, "title", "message", "value");
        break;
    case 4:
        // The last argument is the last option's index: 2 for three options, and -1 when the list
        // is empty.
        page = std::make_unique<TPageInputOptionsBox>(app, "title", "message", &opciones, extra - 1);
        break;
    case 6:
        page = std::make_unique<TPageHelpAbout>(app);
        break;
    case 7:
        page = std::make_unique<TPageAlarm>(app);
        break;
    case 8:
        page = std::make_unique<TPageAdvice>(app);
        break;
    case 9:
        page = std::make_unique<TPageMenuSkinManager>(app);
        break;
    // Page 5, the loading page, comes here, as would a name added to the table without a case.
    default: {
        auto* carga = new TPageLoading(app, extra & 1);
        // Start and the later Incre take the same number, which is 0 for byte 5.
        monitor.Start(extra);
        carga->Pon_Proceso(&monitor, "title", "message");
        page.reset(carga);
        break;
    }
    }
    motor->ShowPage(page.get());
    // The first pass works on the page as shown, the second on what Reload left. Element pointers
    // are read from the page again in each pass, never kept across the reload.
    for (int vez = 0; vez < 2; ++vez) {
        // The page is held by its base type, so the casts find which checks apply; a page type
        // without a branch here would only be laid out and reloaded.
        if (auto* p = dynamic_cast<TPageSplash*>(page.get())) {
            fuzz::En_Pagina(p->lblVersion, *p);
            // The splash image may be absent, unlike the one of the about page.
            if (p->boxImage) fuzz::En_Pagina(p->boxImage, *p);
        } else if (auto* p = dynamic_cast<TPageVolume*>(page.get())) {
            // The casts give the braced list a single element type, which the loop needs to deduce
            // it.
            for (TPDAUIEngineElement* e : {static_cast<TPDAUIEngineElement*>(p->lblTitle),
                                           static_cast<TPDAUIEngineElement*>(p->btnVolumeUp),
                                           static_cast<TPDAUIEngineElement*>(p->btnVolumeDown),
                                           static_cast<TPDAUIEngineElement*>(p->btnVolumeIcon),
                                           static_cast<TPDAUIEngineElement*>(p->pgbVolumne)})
                fuzz::En_Pagina(e, *p);
            for (const char* c : {"volumeUp", "volumeDown", "mute", "mute"}) p->RaiseCommand(c);
        } else if (auto* p = dynamic_cast<TPageMessageBox*>(page.get())) {
            for (TPDAUIEngineElement* e :
                 {static_cast<TPDAUIEngineElement*>(p->imgIcon), static_cast<TPDAUIEngineElement*>(p->lblTitle),
                  static_cast<TPDAUIEngineElement*>(p->boxBody), static_cast<TPDAUIEngineElement*>(p->boxMessage),
                  static_cast<TPDAUIEngineElement*>(p->boxImage), static_cast<TPDAUIEngineElement*>(p->lblText),
                  static_cast<TPDAUIEngineElement*>(p->lblSubText), static_cast<TPDAUIEngineElement*>(p->btnYes),
                  static_cast<TPDAUIEngineElement*>(p->btnNo), static_cast<TPDAUIEngineElement*>(p->btnCancel)})
                fuzz::En_Pagina(e, *p);
            p->RaiseCommand(p->kind == TPageMessageBox::kPreguntaSalir ? "no" : "yes");
        } else if (auto* p = dynamic_cast<TPageInputBox*>(page.get())) {
            fuzz::En_Pagina(p->txtValue, *p);
            fuzz::En_Pagina(p->lblTitle, *p);
            p->RaiseCommand("ok");
        } else if (auto* p = dynamic_cast<TPageInputOptionsBox*>(page.get())) {
            fuzz::En_Pagina(p->boxOptions, *p);
            fuzz::En_Pagina(p->rbtTemplate, *p);
            const int32_t marcada = p->Opcion_Marcada();
            // -1 stands for no option marked, the one answer accepted when the list is empty.
            if (marcada < -1 || marcada >= int32_t(opciones.Num())) __builtin_trap();
            p->RaiseCommand("ok");
        } else if (auto* p = dynamic_cast<TPageLoading*>(page.get())) {
            fuzz::En_Pagina(p->pgbProgressBar, *p);
            monitor.Incre(extra);
            // The timer's handler is called directly, so the progress just added is handled
            // without waiting for a tick.
            p->OnTimer();
            p->RaiseCommand("cancel");
        } else if (auto* p = dynamic_cast<TPageHelpAbout*>(page.get())) {
            fuzz::En_Pagina(p->lblVersion, *p);
            fuzz::En_Pagina(p->boxImage, *p);
        } else if (auto* p = dynamic_cast<TPageAlarm*>(page.get())) {
            fuzz::En_Pagina(p->btnOk, *p);
            fuzz::En_Pagina(p->btnCancel, *p);
            // An odd extra value accepts: byte 17 raises "ok", byte 7 "cancel".
            p->RaiseCommand(extra & 1 ? "ok" : "cancel");
        } else if (auto* p = dynamic_cast<TPageAdvice*>(page.get())) {
            for (TPDAUIEngineElement* e : {static_cast<TPDAUIEngineElement*>(p->lblAdvice),
                                           static_cast<TPDAUIEngineElement*>(p->chkCheckBox),
                                           static_cast<TPDAUIEngineElement*>(p->btnOk),
                                           static_cast<TPDAUIEngineElement*>(p->btnCancel)})
                fuzz::En_Pagina(e, *p);
        } else if (auto* p = dynamic_cast<TPageMenuSkinManager*>(page.get())) {
            fuzz::En_Pagina(p->lstItems, *p);
            fuzz::En_Pagina(p->btnCancel, *p);
        }
        for (const auto& [w, h] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{240, 320}, std::pair{480, 4000},
                                   std::pair{4000, 1}})
            page->SetBounds(0, 0, w, h);
        // The reload happens with the page still at the last size, 4,000 by 1.
        if (vez == 0) page->Reload();
    }
    page->StopTimer();
    // The engine outlives this call, so its stack is emptied before the page is destroyed;
    // otherwise the next input would find pointers to dead pages. The stack must not delete them,
    // as one is local and the other belongs to the unique_ptr.
    motor->pageStack.Vacia(false);
    page.reset();
    fuzz::Vacia();
    return 0;
}
