// The message box page: every question, warning, error and notice of the program in the skin's
// look ("pageMessageBox"). It answers a caller that waits in a nested modal loop through its
// result field, or the engine later through the facade's EndMessageBox.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TSkyrelApp;
class TPDAUIEngineElement;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementButton;
class TPDAUIEngineElementImageBox;
class TPDAUIEngineElementLabel;

class TPageMessageBox : public TPDAUIEngineElementPage {
public:
    // Kinds of box.
    static constexpr int32_t kInformacion = 0;
    static constexpr int32_t kAviso = 1;
    static constexpr int32_t kError = 2;
    static constexpr int32_t kPregunta = 3;
    static constexpr int32_t kPreguntaCancelar = 4;
    static constexpr int32_t kPreguntaSalir = 5;
    // Answer codes, the system message box's identifiers.
    static constexpr int32_t kRespuestaSi = 6;
    static constexpr int32_t kRespuestaNo = 7;
    static constexpr int32_t kRespuestaCancelar = 2;
    // The flag of an engine request answered later through EndMessageBox.
    static constexpr uint32_t kFlagRespuestaDiferida = 0x1000;

    // The kind of an engine request from the low four bits of its flags (the system's button
    // codes): 0 information, 3 question with cancel, 1, 2, 4 and 5 question, 6 to 15
    // information. The engine passes 0, 3 and 4; 1, 2 and 5, whose buttons the box cannot
    // show, are written to the log the first time each comes.
    static int32_t Tipo_De_Flags(uint32_t flags);

    // A box of the application with the time-out in seconds (0 or less: none).
    TPageMessageBox(TSkyrelApp* app, int32_t timeout);
    // Slot 0: the texts go with the page.
    ~TPageMessageBox() override;
    // Slot 1: opens "pageMessageBox", looks up its ten elements and fills them by kind: the
    // text, the icon, the title (only into an empty "lblTitle"; "{E1}" without one) and the
    // buttons; the focus to the first focusable element.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 26: the time-out: the timer stopped, answer cancel, closed with 0.
    void OnTimer() override;
    // Slot 27: "load" sizes the page to its text, centres it and starts the time-out; "yes",
    // "no" and "cancel" store the answer and close; others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;
    // Slot 41: tells the engine the answer when it waits for one (not for the exit question),
    // then closes the page with the close code.
    virtual void CloseWithResult(uint8_t code);

    // Fields, in order.
    TSkyrelApp* app;                          // not owned
    int32_t kind = kInformacion;              // one of the kinds above; above 5 the skin's layout
    DString title;                            // the opener's caption
    DString text;                             // the message
    int32_t result = 0;                       // the answer code, set before the page closes
    int32_t timeout;                          // seconds; 0 none
    bool answerToEngine = false;              // answered later through EndMessageBox
    TPDAUIEngineElementImageBox* imgIcon = nullptr;   // the elements, looked up at load
    TPDAUIEngineElementLabel* lblTitle = nullptr;
    TPDAUIEngineElementBox* boxBody = nullptr;
    TPDAUIEngineElementBox* boxMessage = nullptr;
    TPDAUIEngineElementBox* boxImage = nullptr;
    TPDAUIEngineElementLabel* lblText = nullptr;
    TPDAUIEngineElementLabel* lblSubText = nullptr;
    TPDAUIEngineElementButton* btnYes = nullptr;
    TPDAUIEngineElementButton* btnNo = nullptr;
    TPDAUIEngineElementButton* btnCancel = nullptr;

private:
    // The page grown by the text's overflow of "boxMessage" plus 15 per cent, centred
    // vertically on the screen, laid out again and repainted; nothing when the text fits.
    void Ajusta_Al_Texto();
    // The exit question's "yes": quits when the viewer lets the program end.
    void Pregunta_Salir();
};
