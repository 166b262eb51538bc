// The address page ("pageMenuAddress"): a postal address typed city, street and house number on
// a keyboard that enables only the keys that can follow, with the engine's candidates listed
// after every key and the recent cities offered for an empty city. The mode decides what the
// finished address does.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"
#include "data/TGeoCode.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TSkyrelApp;
class TPDAUIEngineElement;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementButton;
class TPDAUIEngineElementLabel;
class TPDAUIEngineElementListBox;
class TPDAUIEngineElementTextBox;

class TPageMenuAddress : public TPDAUIEngineElementPage {
public:
    // What "ok" does with the address.
    static constexpr int32_t kModoIrA = 0;       // the engine goes to it
    static constexpr int32_t kModoHome = 1;      // it becomes the home address
    static constexpr int32_t kModoRespuesta = 2; // it answers the engine's question
    static constexpr int32_t kModoDevuelve = 3;  // the opener reads it
    static constexpr int32_t kModoCiudad = 4;    // the opener reads the city, chosen at once
    // The steps.
    static constexpr int32_t kPasoCiudad = 0;
    static constexpr int32_t kPasoCalle = 1;
    static constexpr int32_t kPasoNumero = 2;
    // The most candidates one search lists.
    static constexpr int32_t kMaxCandidatos = 10;

    // The page of the application with the title (empty: the skin's) and the mode.
    TPageMenuAddress(TSkyrelApp* app, const DString& title, int32_t mode);
    // Slot 0: the candidates go with the page.
    ~TPageMenuAddress() override;
    // Slot 1: opens "pageMenuAddress", looks up its elements, builds the keyboard from the
    // engine's country keyboard and starts at the city step.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Enter and the action key choose the candidate (or "ok" in the number step); Escape and
    // the back key "cancel"; backspace to the step's text box; others to the page.
    void OnKeyDown(int32_t key, bool& handled) override;
    // Characters go to the text box of the step.
    void OnChar(int32_t character, bool& handled) override;
    // The page's commands (see the source); others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;
    // Slot 28: the candidates emptied, then the page's own detach.
    void Detach() override;

    // Types the key's label ("_" a blank, "<" backspace) in the current step.
    void KeyPressed(const DString& key);
    // Enables the keys whose first character the text holds ("*": every key but the space).
    void SetEnabledKeys(const DString& text);
    // Goes to the step.
    void SetSearchType(int32_t step);

    // The address being built, also after the page closed (modes 3 and 4 read it).
    const TGeoCode& Direccion() const { return direccion; }

    // Fields, in order.
    TSkyrelApp* app;                             // not owned
    DString title;                               // replaces lblTitle's label when not empty
    int32_t mode;                                // kModo...
    TGeoCode direccion;                          // the address being built
    VectorP<TGeoCode> candidatos{5, 5, true};    // listed in ltbResult, in the engine's order
    int32_t step = kPasoCiudad;
    DString allowedKeys;                         // "*": every letter key
    DString keyboardLayout;                      // letters, "|", digits
    bool numericKeyboard = false;
    DString typedCity;                           // restored on coming back to the city step
    int32_t cityReference = 0;                   // the chosen city's entry; opaque to the page
    DString typedStreet;                         // restored on coming back to the street step
    // The elements, looked up at load.
    TPDAUIEngineElementLabel* lblTitle = nullptr;
    TPDAUIEngineElementBox* boxCity = nullptr;
    TPDAUIEngineElementTextBox* txtCity = nullptr;
    TPDAUIEngineElementButton* btnCityDelete = nullptr;
    TPDAUIEngineElementBox* boxStreet = nullptr;
    TPDAUIEngineElementTextBox* txtStreet = nullptr;
    TPDAUIEngineElementButton* btnStreetDelete = nullptr;
    TPDAUIEngineElementBox* boxStreetNumber = nullptr;
    TPDAUIEngineElementTextBox* txtStreetNumber = nullptr;
    TPDAUIEngineElementButton* btnStreetNumberDelete = nullptr;
    TPDAUIEngineElementLabel* lblStreetNumberMinimumMaximum = nullptr;
    TPDAUIEngineElementListBox* ltbResult = nullptr;
    TPDAUIEngineElementBox* boxLoadingResult = nullptr;
    TPDAUIEngineElementBox* boxKeyboard = nullptr;
    TPDAUIEngineElementBox* boxKeyboardAlphabetic = nullptr;
    TPDAUIEngineElementBox* boxKeyboardNumeric = nullptr;
    TPDAUIEngineElementBox* boxKeyboardPermanent = nullptr;
    TPDAUIEngineElementButton* btnTemplateKey = nullptr;
    TPDAUIEngineElementButton* btnKeyBack = nullptr;
    TPDAUIEngineElementButton* btnKeySpace = nullptr;
    TPDAUIEngineElementButton* btnKeyChangeMode = nullptr;
    TPDAUIEngineElementButton* btnOk = nullptr;
    TPDAUIEngineElementButton* btnCancel = nullptr;

private:
    // Builds the keys of both keyboards from the layout and applies the allowed keys.
    void Construye_Teclado();
    // The step's search for the query; its outcome and the letters that may follow.
    bool Busca(TGeoCode& query, DString& next);
    void Tecla_Ciudad(const DString& key, bool back);
    void Tecla_Calle(const DString& key, bool back);
    // Rebuilds ltbResult from the candidates.
    void Rehace_Lista();
    // The step's text typed again from its last character ("refreshEnabledKeys").
    void Revalida();
    // Chooses the selected candidate of ltbResult.
    void Elige_Candidato();
    // Chooses candidate n as the city or the street; an n outside the candidates is ignored.
    void Elige_Ciudad(int32_t n);
    void Elige_Calle(int32_t n);
    // "ok": the mode's action, then the page closes with 1.
    void Termina();
    // The recent cities as candidates.
    void Carga_Ciudades_Recientes();
    // Empties (and deletes) the candidates.
    void Vacia_Candidatos();
    // The text box of the step.
    TPDAUIEngineElementTextBox* Texto_Paso() const;
    // Lays the page out again and repaints it.
    void Refresca();

    VectorP<TPDAUIEngineElement> teclas{0, 40, false};  // the keys made from the layout; the boxes own them
    bool reenviando = false;  // a key or character is being handed to the step's text box
};
