// The commands of the field selector pages: the main page's data panels (230) and the engine's
// single field layout (2509).
#include "ui/app/TSkyrelApp.h"

#include "data/TComandasVelantis.h"
#include "ui/app/TPageSelectorCampos.h"
#include "ui/app/TPageSelectorPolivalentDataFields.h"
#include "ui/framework/TPDAUIEngineCommand.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

// The layout the single field selector edits.
constexpr int32_t kDisposicionCampos = 2;

}  // namespace

bool TSkyrelApp::Comanda_Selectores(int command, TPDAUIEngineCommand* source, const char* text, int& result)
{
    result = 0;
    if (command != Command_MovingMap_Campos_Polivalentes && command != Command_MovingMap_Selector_Campos) return false;
    if (uiEngine == nullptr) return true;
    TPDAUIEngineElementPage* page = nullptr;
    switch (command) {
    case Command_MovingMap_Campos_Polivalentes:
        page = new TPageSelectorPolivalentDataFields(this, TPageSelectorPolivalentDataFields::Panel_De_Texto(text));
        break;
    default: page = new TPageSelectorCampos(this, kDisposicionCampos); break;
    }
    if (source) page->endCommand = *source;
    uiEngine->ShowPage(page);
    return true;
}
