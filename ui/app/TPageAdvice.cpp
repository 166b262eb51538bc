/*
 * Shows a text file from the program folder as a page the user accepts or refuses. Load opens the
 * page, puts the result of Texto_Aviso in the label and sets the box from the configuration.
 * OnCommand then either stores the box, starts the opening of the queued files and closes with 1,
 * or closes with 0 and stores nothing.
 */
#include "ui/app/TPageAdvice.h"

#include <vector>

#include "base/TConfig.h"
#include "base/TFicheroOLM.h"
#include "base/TIdiomaDef.h"
#include "base/TStringNomFitx.h"
#include "core/TVisor_VelantisPocket.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

namespace {

// The start of the file named, at most the advice's limit and up to a NUL; empty when it cannot
// be read.
DString Lee_Fichero_Aviso(const char* code)
{
    DString nombre("advice_");
    nombre << code << ".txt";
    TStringNomFitx fichero(nombre.c_str());
    fichero.Set_Path_Exe();
    TFicheroOLM f;
    if (!f.Abre(fichero, kFichLee)) return DString();
    const int64_t tamanyo = f.FileSize64();
    // Clamped to 0..kMaxBytes before narrowing to 32 bits: a size of 100000 gives 65536, a
    // negative one gives 0.
    const int32_t n = int32_t(tamanyo < TPageAdvice::kMaxBytes ? (tamanyo > 0 ? tamanyo : 0) : TPageAdvice::kMaxBytes);
    // The extra zero byte ends the text even when the file fills the whole limit or is empty.
    std::vector<char> bytes(size_t(n) + 1, '\0');
    if (n > 0 && !f.LeeBytes(bytes.data(), n)) return DString();
    return DString(bytes.data());
}

}  // namespace

TPageAdvice::TPageAdvice(TSkyrelApp* app) : TPDAUIEngineElementPage(app->uiEngine), app(app) {}

TPageAdvice::~TPageAdvice() = default;

DString TPageAdvice::Texto_Aviso(const char* code)
{
    DString texto = Lee_Fichero_Aviso(Codigo_Idioma_Fichero(code).c_str());
    // An empty file counts like an unreadable one, so both fall back to "en"; the result may still
    // be empty.
    if (texto.IsEmpty()) texto = Lee_Fichero_Aviso("en");
    return texto;
}

void TPageAdvice::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                       TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageAdvice");
    lblAdvice = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblAdvice");
    chkCheckBox = Elemento_Pagina<TPDAUIEngineElementCheckBox>(*this, "chkCheckBox");
    btnOk = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnOk");
    btnCancel = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnCancel");
    lblAdvice->label = Texto_Aviso(engine ? engine->language.c_str() : "");
    // Without a Config the box starts unticked, and "ok" then stores nothing.
    chkCheckBox->checked = Config != nullptr && !bool(Config->Windows.Show_Warning);
    SetFocus(btnOk);
}

void TPageAdvice::OnCommand(TPDAUIEngineCommand& c)
{
    if (c.name == "load") {
        return;
    } else if (c.name == "ok") {
        if (Config) Config->Windows.Show_Warning = !chkCheckBox->checked;
        if (app->engine.visor) app->engine.visor->Carga_AutoOpen2();
        Close(1);
    } else if (c.name == "cancel") {
        Close(0);
    } else {
        c.handled = 0;
    }
}
