#include "ui/framework/TPDAUIEngineElementPage.h"

#include "graphics/TColoresIG.h"

TPDAUIEngineElementPage::TPDAUIEngineElementPage(TPDAUIEngine* engine) : resources(engine)
{
    this->engine = engine;
    page = this;
    tag = "page";
    backgrounds[kNormal].kind = TPDAUIEngineBackground::kSolid;
    backgrounds[kNormal].colour = TColoresIG::F_Gray();
}

void TPDAUIEngineElementPage::OnFocusChanged(TPDAUIEngineElement*) {}

void TPDAUIEngineElementPage::SetFocus(TPDAUIEngineElement* element)
{
    if (closing) return;
    const int32_t n = element ? element->number : -1;
    if (TPDAUIEngineElement* antes = focusedElement) {
        focusedElement = nullptr;
        if (antes->engine == engine) {
            antes->OnLostFocus();
            // The element that lost the focus gave it to another.
            if (focusedElement) {
                OnFocusChanged(focusedElement);
                return;
            }
        }
    }
    focusedElement = FindElementByNumber(n);
    if (focusedElement) {
        focusedElement->OnGotFocus();
        OnFocusChanged(focusedElement);
    }
}
