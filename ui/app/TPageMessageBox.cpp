/*
 * Shows a message box page and turns the button pressed, or the time-out, into an answer code in
 * result and a close code for the page. Load fills the elements from kind, title and text, so the
 * opener sets these beforehand. OnCommand and OnTimer store result before they call
 * CloseWithResult, because that method may hand it to the engine. The exit question's yes goes
 * through Pregunta_Salir, where the viewer can still refuse. Tipo_De_Flags needs no page: it maps
 * the button bits of a request to a kind.
 */
#include "ui/app/TPageMessageBox.h"

#include <algorithm>
#include <atomic>

#include "base/RegistraComun.h"
#include "core/TVisor_VelantisPocket.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineWinCE.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementImageBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"

namespace {

// The icon of each kind from information to the exit question.
const char* const kIconos[] = {"commonInformation", "commonWarning", "commonError",
                               "commonQuestion",    "commonQuestion", "commonQuestion"};

// The button codes that the box shows as yes and no, each written to the log once.
std::atomic<bool> avisado[16];

}  // namespace

int32_t TPageMessageBox::Tipo_De_Flags(uint32_t flags)
{
    // The higher bits carry other flags and are masked off: 0x1004 gives 4, a plain question.
    const uint32_t botones = flags & 0xF;
    switch (botones) {
    case 0:
        return kInformacion;
    case 3:
        return kPreguntaCancelar;
    case 4:
        return kPregunta;
    case 1:
    case 2:
    case 5:
        // exchange returns the former value, so only the first request with a code writes the
        // line, even when two threads arrive together.
        if (!avisado[botones].exchange(true)) {
            DString linea("Message box buttons ");
            linea << int(botones) << " shown as yes and no";
            RegistraComun(linea.c_str(), true);
        }
        return kPregunta;
    default:
        return kInformacion;
    }
}

TPageMessageBox::TPageMessageBox(TSkyrelApp* app, int32_t timeout)
    : TPDAUIEngineElementPage(app->uiEngine), app(app), timeout(timeout)
{
}

TPageMessageBox::~TPageMessageBox() = default;

void TPageMessageBox::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                           TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageMessageBox");
    // Looked up, and reported when missing, in this order.
    imgIcon = Elemento_Pagina<TPDAUIEngineElementImageBox>(*this, "imgIcon");
    lblTitle = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblTitle");
    lblText = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblText");
    lblSubText = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblSubText");
    boxBody = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxBody");
    boxImage = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxImage");
    boxMessage = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxMessage");
    btnYes = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnYes");
    btnNo = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnNo");
    btnCancel = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnCancel");

    lblText->label = text;
    // The range check also keeps the index inside kIconos, which has one name for each of the six
    // kinds.
    if (kind >= kInformacion && kind <= kPreguntaSalir) {
        imgIcon->imageName = kIconos[kind];
        imgIcon->image = resources.GetImage(kIconos[kind]);
        if (lblTitle->label.IsEmpty())
            lblTitle->label = title.IsEmpty() && engine ? engine->Translate(DString("{E1}")) : title;
        btnYes->visible = true;
        // Relies on the order of the constants: the kinds from kPregunta up are the ones with a No
        // button.
        btnNo->visible = kind >= kPregunta;
        btnCancel->visible = kind == kPreguntaCancelar;
        if (kind == kPreguntaCancelar) btnYes->flex = btnNo->flex = btnCancel->flex = 1;
        lblSubText->visible = false;
    }
    FocusNext();
}

void TPageMessageBox::Ajusta_Al_Texto()
{
    // Shown without a loop the page hears "load" before its first layout: the text is measured
    // at the width the layout gives it.
    Relayout();
    const int64_t exceso = int64_t(lblText->GetPreferredHeight(lblText->width)) - boxMessage->height;
    if (exceso <= 0 || engine == nullptr) return;
    const int64_t pantalla = engine->screenHeight;
    // A page 200 high with an overflow of 40 becomes 200 + 40 + 6 = 246; on a screen of 320 its
    // top is then 160 - 123 = 37.
    int64_t alto = int64_t(height) + exceso + exceso * 15 / 100;
    const int64_t arriba = std::max<int64_t>(0, pantalla / 2 - alto / 2);
    // A page taller than the screen starts at 0 and is cut to fit: 400 on a screen of 320 becomes
    // 320.
    if (arriba + alto > pantalla) alto = pantalla - arriba;
    top = int32_t(arriba);
    height = int32_t(std::max<int64_t>(0, alto));
    Relayout();
    Invalidate();
}

void TPageMessageBox::OnTimer()
{
    // Stopped first, so that no further tick reaches a page that is already closing.
    StopTimer();
    result = kRespuestaCancelar;
    CloseWithResult(0);
}

void TPageMessageBox::OnCommand(TPDAUIEngineCommand& c)
{
    if (c.name == "load") {
        Ajusta_Al_Texto();
        // Seconds beyond the timer's range wait as long as it can.
        if (timeout > 0) StartTimer(int32_t(std::min<int64_t>(int64_t(timeout) * 1000, INT32_MAX)));
    } else if (c.name == "yes") {
        result = kRespuestaSi;
        // The close code is not the answer: a warning closes with 0 although result says yes,
        // while information, errors and the plain questions close with 1.
        if (kind == kAviso)
            CloseWithResult(0);
        else if (kind == kPreguntaSalir)
            Pregunta_Salir();
        else
            CloseWithResult(1);
    } else if (c.name == "no") {
        result = kRespuestaNo;
        CloseWithResult(0);
    } else if (c.name == "cancel") {
        result = kRespuestaCancelar;
        CloseWithResult(0);
    } else {
        c.handled = 0;
    }
}

void TPageMessageBox::Pregunta_Salir()
{
    TVisor_VelantisPocket* visor = app->engine.visor;
    // Without a viewer there is nobody to ask and the program quits. After a refusal result still
    // says yes, so only the close code 0 shows that the program goes on.
    if (visor == nullptr || visor->Pide_Salir(true)) {
        if (engine) engine->Quit();
        CloseWithResult(1);
    } else {
        CloseWithResult(0);
    }
}

void TPageMessageBox::CloseWithResult(uint8_t code)
{
    // The answer goes out before Close, after which no member of the page is touched.
    if (answerToEngine && kind != kPreguntaSalir) app->engine.EndMessageBox(result);
    Close(code);
}
