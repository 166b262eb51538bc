// The file picker ("pageFileOpen"): the subfolders of one folder and its files of the chosen type,
// a name to type, and the existence checks of opening and saving before it accepts. It serves the
// engine's file requests and the properties page. The request record is copied at construction:
// the engine's record of a request answered later dies when its callback returns.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TStringNomFitx.h"
#include "base/Vector.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TOpenFileNameOrvex;
class TSkyrelApp;
class TPDAUIEngineElementButton;
class TPDAUIEngineElementComboBox;
class TPDAUIEngineElementLabel;
class TPDAUIEngineElementListBox;
class TPDAUIEngineElementTextBox;

class TPageFileOpen : public TPDAUIEngineElementPage {
public:
    // The icon cells of a folder and of a file in the skin's strip of element icons.
    static constexpr const char* kIconoCarpeta = "toolbar_orvex_sk2[9,32,32]";
    static constexpr const char* kIconoFichero = "toolbar_orvex_sk2[8,32,32]";

    // The members of the request the picker uses, copied.
    struct TPeticion {
        bool llamanteLee = false;   // the opener reads the answer; nothing goes to the engine
        int32_t modo = 0;           // 0-1 open, 2-4 save, others choose without tests
        DString fichero;            // the proposed name
        DString titulo;
        DString carpeta;            // the folder shown first
        DString filtro;             // "description|patterns|..."
        DString carpetasTipos;      // one folder per type, separated by "|"
        int32_t indiceTipo = 0;     // 1-based
        void (*gancho)(void* contexto, Vector<DString>& nombres) = nullptr;  // the list hook
        void* contextoGancho = nullptr;
    };

    // The picker for the request, whose members it copies.
    TPageFileOpen(TSkyrelApp* app, const TOpenFileNameOrvex& request);
    // The picker for a request of the program's own.
    TPageFileOpen(TSkyrelApp* app, const TPeticion& request);
    // Slot 0: the copies go with the page.
    ~TPageFileOpen() override;
    // Slot 1: opens "pageFileOpen", looks up its eight elements, fills the type combo from the
    // filter, the name (its name and extension alone) and the title; the first folder.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Backspace goes up one folder, Enter and the action key accept (consumed); others to the page.
    void OnKeyDown(int32_t key, bool& handled) override;
    // A release the page's keys did not consume goes to the box's own handling.
    void OnKeyUp(int32_t key, bool& handled) override;
    // The picker's commands (see the source); others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // The chosen path after "ok"; kept after the page closes.
    const TStringNomFitx& Ruta() const { return ruta; }
    // The selected type, 1-based (0 when the filter offers none); kept after the page closes.
    int32_t Tipo_Elegido() const;
    // The names of the rows, in their order.
    const Vector<DString>& Nombres() const { return nombres; }
    // The folder shown.
    const TStringNomFitx& Carpeta() const { return carpeta; }

    // Splits a filter into its types: descriptions and pattern lists, in order (a last empty word
    // left by a closing "|" is no type).
    static void Tipos_Filtro(const DString& filtro, Vector<DString>& descripciones, Vector<DString>& patrones);
    // Whether the file name matches one of the patterns separated by ";": "*.*" matches any name,
    // "*.ext" a name of that extension in any letter case.
    static bool Cumple_Patrones(const DString& nombre, const DString& patrones);
    // The name with the extension of the first of the patterns in lower case; unchanged when that
    // pattern has no extension or one holding "*" or "?".
    static DString Aplica_Extension(const DString& nombre, const DString& patrones);
    // The folder text ending with "\".
    static TStringNomFitx Con_Barra(const DString& carpeta);
    // The parent of a folder: "\" added when missing, then the part before it; "\" at the top.
    static TStringNomFitx Carpeta_Padre(const TStringNomFitx& carpeta);

    // Fields, in order.
    TSkyrelApp* app;                       // not owned
    TPeticion peticion;                    // the copy of the request
    TStringNomFitx carpeta;                // the folder shown
    TStringNomFitx ruta;                   // the chosen path
    Vector<DString> nombres;               // the names of the rows
    bool nombreEscrito = false;            // the user has typed a name
    bool carpetaCambiada = false;          // the user has changed the folder
    TPDAUIEngineElementLabel* lblTitle = nullptr;   // the elements, looked up at load
    TPDAUIEngineElementTextBox* txtFolder = nullptr;
    TPDAUIEngineElementTextBox* txtFile = nullptr;
    TPDAUIEngineElementComboBox* cbbFileType = nullptr;
    TPDAUIEngineElementListBox* lstElements = nullptr;
    TPDAUIEngineElementButton* btnCancel = nullptr;
    TPDAUIEngineElementButton* btnOk = nullptr;
    TPDAUIEngineElementButton* btnOpenFolderParent = nullptr;

private:
    // The list filled again, the parent button, the selection shown; laid out and repainted.
    void Refresca();
    // The rows of the folder shown: its folders and the files of the selected type, sorted,
    // through the list hook.
    void Llena_Lista();
    // The patterns of the selected type.
    DString Patrones() const;
    // The selected type's extension applied to the typed name.
    void Aplica_Extension_Tipo();
    // The row tapped, and the selection moved.
    void Elemento_Elegido();
    void Seleccion_Cambiada();
    // Accepts when the checks allow it.
    void Acepta();
    // The combo's selection noted as the selected type.
    void Anota_Tipo();
    // The selected row is a folder.
    bool Fila_Es_Carpeta(int32_t fila) const;

    bool teclaConsumida = false;  // the last key down was the page's
};
