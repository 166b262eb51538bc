// The lists page ("pageListas"): the children of one data element as rows with their icons and
// list fields. Tapping a row opens its context menu of engine commands (mode 0) or hands the row's
// element back to the engine through EndLists (modes 1 to 3).
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"
#include "data/TVectorComandas.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TElementoGPS;
class TSkyrelApp;
class TPDAUIEngineElementButton;
class TPDAUIEngineElementLabel;
class TPDAUIEngineElementListBox;
class TPDAUIEngineElementMenu;
class TPDAUIEngineResources;

class TPageListas : public TPDAUIEngineElementPage {
public:
    // The list of the element's children; kind the context-menu set asked of the viewer, mode what
    // a tap does. The page listens for deletions from here on.
    TPageListas(TSkyrelApp* app, TElementoGPS* element, int32_t kind, int32_t mode);
    // Slot 0: stops listening; the menu commands go with the page.
    ~TPageListas() override;
    // Slot 1: opens "pageListas", looks up its four elements, hides the menu and fills the list
    // (the focus to Cancel when it is empty).
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 28: the page's children go, and the pointers to its elements with them.
    void Detach() override;
    // The page's commands (see the source); others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // The rows again from the element's children.
    void Llena();
    // The description of a row: the texts of the list fields after the first, joined with ", ".
    static DString Descripcion(const Vector<DString>& textos);
    // The icon of an element as the rows show it: the skin image named by GetIcon's file for a
    // negative index, else that cell of "toolbar_orvex_sk2"; null when there is none.
    static TDibIG* Icono(TElementoGPS& element, TPDAUIEngineResources& resources);

    // Fields, in order.
    TSkyrelApp* app;                                  // not owned
    TElementoGPS* elemento;                           // not owned; null once it died
    VectorP<TElementoGPS> hijos{10, 10, false};       // the rows' elements, not owned
    int32_t kind;
    int32_t mode;
    TVectorComandas comandas;                         // the menu shown now; its items point here
    TPDAUIEngineElementLabel* lblTitle = nullptr;     // the elements, looked up at load
    TPDAUIEngineElementListBox* lstItems = nullptr;
    TPDAUIEngineElementMenu* ctmContextMenu = nullptr;
    TPDAUIEngineElementButton* btnCancel = nullptr;

private:
    // The deletion listener: a dying child loses its row, a dying listed element ends the page.
    static void Aviso_Borrado(void* contexto, const TElementoGPS& element);
    // The context menu at (x, y) of the selected row's element, else of the listed element.
    void Menu_Contextual(int32_t x, int32_t y);
    // The answer to the engine and the close.
    void Termina(int respuesta, TElementoGPS* elegido, uint8_t code);
};
