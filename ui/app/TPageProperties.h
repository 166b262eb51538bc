// The properties page ("pageProperties"): the property fields of one data element, a row each
// with a title and a widget chosen by the field's magnitude and abilities. Every change is written
// to the element at once and the rows are rebuilt from it; the page steps to the element's
// siblings, children and parent, and ends through the facade's EndProperties.
#pragma once

#include <cstdint>

#include "data/TCampos.h"
#include "data/TEnumCampo.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TElementoGPS;
class TSkyrelApp;
class TValCampo;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementButton;
class TPDAUIEngineElementLabel;

class TPageProperties : public TPDAUIEngineElementPage {
public:
    // The text before the element's error when it refuses a value.
    static constexpr const char* kErrorPropiedad = "Error setting property:\n";

    // The page of the element; mode 1 shows OK and Cancel, 0 one button (Cancel dressed as OK),
    // others OK and Cancel. The page listens for deletions from here on.
    TPageProperties(TSkyrelApp* app, TElementoGPS* element, int32_t mode);
    // Slot 0: stops listening; the field set goes with the page.
    ~TPageProperties() override;
    // Slot 1: opens "pageProperties", looks up its elements, sets the buttons by mode, builds the
    // rows and focuses OK, else Cancel.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Up and Down move the focus, Tab forward (Shift back); Left and Right are consumed while the
    // sibling buttons show; the rest to the page (Escape: "cancel").
    void OnKeyDown(int32_t key, bool& handled) override;
    // The page's commands (see the source); others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;
    // Slot 28: the page's own.
    void Detach() override;

    // The rows again from the element; the focus to the field's widget when one is given (-1:
    // none).
    void Reconstruye(TEnumCampo focus);
    // A text read entirely as a finite number (blanks around it allowed) into number; false for
    // anything else ("nan", "1e999", "abc", "").
    static bool Lee_Numero(const char* text, double& number);

    // Fields, in order.
    TSkyrelApp* app;                                   // not owned
    TElementoGPS* elemento;                            // not owned; null once it died
    int32_t mode;
    TCampos campos;                                    // the element's property fields now
    TPDAUIEngineElementLabel* lblTitle = nullptr;      // the elements, looked up at load
    TPDAUIEngineElementBox* boxHead = nullptr;
    TPDAUIEngineElementButton* btnElementPrevious = nullptr;
    TPDAUIEngineElementLabel* lblElementTitle = nullptr;
    TPDAUIEngineElementButton* btnElementNext = nullptr;
    TPDAUIEngineElementBox* boxFields = nullptr;
    TPDAUIEngineElementBox* boxFieldTemplate = nullptr;
    TPDAUIEngineElementButton* btnCancel = nullptr;
    TPDAUIEngineElementButton* btnOk = nullptr;
    TPDAUIEngineElementBox* boxFooter = nullptr;

private:
    // The deletion listener: the element shown dying ends the page.
    static void Aviso_Borrado(void* contexto, const TElementoGPS& element);
    // One row of the field: the template's clone with its title and widget.
    void Fila(int32_t indice);
    // The field a command's widget stands for (its user data), -1 for none.
    TEnumCampo Campo_De(const TPDAUIEngineCommand& c) const;
    // Writes the value to the field; the refusal reported when asked; the rows rebuilt.
    void Escribe(TEnumCampo campo, TValCampo& valor, bool informa);
    // "ejecutaAccion" and "showEjecutaDialogPropiedad": the field's command or action.
    void Accion(TEnumCampo campo, bool siempre);
    // The end through EndProperties and the close.
    void Termina(int respuesta);
};
