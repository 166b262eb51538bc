#include "ui/framework/TPDAUIEngineElementKeyboardBox.h"

#include "base/TFicheroOLM.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineXml.h"

// Letters outside ASCII in Windows-1252: \xD1 Ñ, \xA1 ¡, \xBF ¿, \xC7 Ç, \x80 €.
const TPDAUIEngineElementKeyboardBox::ViewLayout TPDAUIEngineElementKeyboardBox::kViews[kKeyboardNumViews] = {
    {"ABCDEFGHIJKLMN\xD1OPQRSTUVWXYZ", 7, 4, 180, "ABC"},
    {"1234567890QWERTYUIOPASDFGHJKL\xD1 ZXCVBNM,.", 10, 4, 180, "QWT"},
    {"1234567890AZERTYUIOPQSDFGHJKLM WXCVBN,.", 10, 4, 180, "ACE"},
    {"1234567890", 5, 2, 80, "123"},
    {"[]{};+-!\xA1?\xBF:\\/()<>,%*\xD1\xC7\"'.=\x80", 7, 4, 180, "%$/"},
    {"789[]{};456<>!\xA1:123?\xBF+-*(0),.\\/%", 8, 4, 180, "1<?"},
};

namespace {

const char* const kChangeView = "changeview";

}  // namespace

TPDAUIEngineElementKeyboardBox::TPDAUIEngineElementKeyboardBox()
{
    tag = "keyboardbox";
    for (int32_t v = 0; v < kKeyboardNumViews; ++v) views.Insert(v);
}

TPDAUIEngineElementButton* TPDAUIEngineElementKeyboardBox::Tecla(TPDAUIEngineElementBox& box, const char* text,
                                                                 const char* command)
{
    auto* b = new TPDAUIEngineElementButton;
    box.AddElement(b, nullptr, nullptr);
    b->label = text;
    b->onCommand = command;
    b->isFocusable = false;
    for (int s = 0; s < kNumStates; ++s) b->borders[s] = borders[s];
    return b;
}

void TPDAUIEngineElementKeyboardBox::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page,
                                          TPDAUIEngineElement* parent, TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    // 1. The box with the page file's children, then the view.
    TPDAUIEngineElementBox::Load(engine, page, parent, node, stream);
    if (stream) *stream >> view;
    else if (node) view = node->GetAttributeInt("view", view, 1, engine ? engine->skinMode : 0);

    // 2. The keys box and the bottom row after them.
    keysBox = new TPDAUIEngineElementBox;
    AddElement(keysBox, nullptr, nullptr);
    keysBox->layout = kTable;
    keysBox->flex = 1;
    keysBox->padding.inner = 1;
    bottomRow = new TPDAUIEngineElementBox;
    AddElement(bottomRow, nullptr, nullptr);
    bottomRow->layout = kHorizontal;
    bottomRow->padding.inner = 1;

    // 3. The three fixed keys.
    changeViewKey = Tecla(*bottomRow, "123", kChangeView);
    spaceKey = Tecla(*bottomRow, "_", "space");
    spaceKey->flex = 1;
    backKey = Tecla(*bottomRow, "<", "back");

    // 4. The keys of the view.
    SetView(view);
}

int32_t TPDAUIEngineElementKeyboardBox::NextView() const
{
    const int n = views.Num();
    if (n == 0) return view;
    for (int i = 0; i < n; ++i)
        if (views[i] == view) return views[(i + 1) % n];
    return views[0];
}

void TPDAUIEngineElementKeyboardBox::SetView(int32_t v)
{
    // 1. The old keys go.
    view = v;
    if (!keysBox) return;
    keysBox->DeleteAllElements();

    // 2-3. The grid of the view and its keys; a space is an empty cell.
    if (0 <= v && v < kKeyboardNumViews) {
        const ViewLayout& vista = kViews[v];
        keysBox->columns = vista.columns;
        keysBox->rows = vista.rows;
        keysBox->minimumHeight = vista.minimumHeight;
        bottomRow->minimumHeight = kBottomRowHeight;
        for (const char* k = vista.keys; *k; ++k) {
            if (*k == ' ') {
                keysBox->AddElement(new TPDAUIEngineElementLabel, nullptr, nullptr);
                continue;
            }
            const char tecla[2] = {*k, '\0'};
            Tecla(*keysBox, tecla, tecla);
        }
    }

    // 4. The switch key names the view it leads to.
    const int32_t siguiente = NextView();
    if (changeViewKey && 0 <= siguiente && siguiente < kKeyboardNumViews)
        changeViewKey->label = kViews[siguiente].label;
}

void TPDAUIEngineElementKeyboardBox::OnCommand(TPDAUIEngineCommand& command)
{
    if (command.name == kChangeView) {
        SetView(NextView());
        Relayout();
        Invalidate();
        return;
    }
    // "space" and "back" go on like the character keys, so that the page can act on them.
    if (command.name.strncmp("key", 3) == 0) return;
    TPDAUIEngineElement::OnCommand(command);
}

void TPDAUIEngineElementKeyboardBox::SaveCompiled(TFicheroOLM& stream)
{
    // The keys are built again on loading: the record holds the page file's children only.
    VectorP<TPDAUIEngineElement> todos(children.Num(), 10, false);
    for (int i = 0; i < children.Num(); ++i) todos.Inserta_En(&children[i]);
    children.Vacia(false);
    for (int i = 0; i < todos.Num(); ++i)
        if (&todos[i] != keysBox && &todos[i] != bottomRow) children.Inserta_En(&todos[i]);
    TPDAUIEngineElementBox::SaveCompiled(stream);
    children.Vacia(false);
    for (int i = 0; i < todos.Num(); ++i) children.Inserta_En(&todos[i]);
    stream << view;
}
