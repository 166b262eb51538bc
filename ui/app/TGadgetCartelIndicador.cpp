#include "ui/app/TGadgetCartelIndicador.h"

#include "ui/framework/TPDAUIEngineSkinSettings.h"

TGadgetCartelIndicador::TGadgetCartelIndicador(TSkyrelApp* app) : app(app)
{
    const int32_t s = PDAUISkinSettings != nullptr ? PDAUISkinSettings->scale : 1;
    padding.left = padding.right = 4 * s;
    padding.top = padding.bottom = 2 * s;
}

TGadgetCartelIndicador::~TGadgetCartelIndicador() = default;

void TGadgetCartelIndicador::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                                  TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElementLabel::Load(engine, page, parent, node, stream);
}

void TGadgetCartelIndicador::Paint(IDC&, int32_t, int32_t)
{
    if (parent != nullptr) {
        parent->width = width;
        parent->height = height;
    }
}

void TGadgetCartelIndicador::OnMouseDown(int32_t x, int32_t y, int32_t flags)
{
    TPDAUIEngineElementLabel::OnMouseDown(x, y, flags);
}
