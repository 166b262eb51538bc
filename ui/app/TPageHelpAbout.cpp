/*
 * Shows the version and the start-up picture on a page that closes at the first key release. Load
 * finds the elements and sets the picture, and SetBounds fits it again whenever the page changes
 * size.
 */
#include "ui/app/TPageHelpAbout.h"

#include "ui/app/ElementosPagina.h"
#include "ui/app/ImagenArranque.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineWinCE.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"

TPageHelpAbout::TPageHelpAbout(TSkyrelApp* app) : TPDAUIEngineElementPage(app->uiEngine), app(app) {}

void TPageHelpAbout::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                          TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageHelpAbout");
    lblVersion = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblVersion");
    boxImage = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxImage");
    Pon_Imagen_Arranque(*app, resources, *boxImage, true);
    lblVersion->label = DString("v. ") + app->version;
}

void TPageHelpAbout::SetBounds(int32_t x, int32_t y, int32_t w, int32_t h)
{
    // The picture box is fitted first, so that the base class lays out the page with its new size.
    // The pointer is null until Load has looked the element up.
    Ajusta_Imagen_Arranque(boxImage, w, h);
    TPDAUIEngineElementPage::SetBounds(x, y, w, h);
}

void TPageHelpAbout::OnKeyUp(int32_t, bool& handled)
{
    handled = true;
    Close(1);
}

void TPageHelpAbout::OnCommand(TPDAUIEngineCommand& c)
{
    if (c.name == "cancel")
        Close(1);
    else
        c.handled = 0;
}
