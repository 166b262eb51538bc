/*
 * Shows and changes the sound volume and mute state, which the page does not store itself: the
 * interface engine holds them. A volume or mute command reads the current value, sets the new one
 * and ends in Refresca, which reads both back, so the page shows what the engine reports and not
 * what was asked for.
 */
#include "ui/app/TPageVolume.h"

#include <algorithm>

#include "ui/app/ElementosPagina.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineWinCE.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementProgressBar.h"

namespace {

// The whole volume range.
constexpr int32_t kVolumenMaximo = 100;

}  // namespace

TPageVolume::TPageVolume(TSkyrelApp* app) : TPDAUIEngineElementPage(app->uiEngine), app(app) {}

void TPageVolume::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                       TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageVolume");
    lblTitle = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblTitle");
    btnVolumeUp = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnVolumeUp");
    btnVolumeDown = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnVolumeDown");
    btnVolumeIcon = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnVolumeIcon");
    pgbVolumne = Elemento_Pagina<TPDAUIEngineElementProgressBar>(*this, "pgbVolumne");
    Refresca();
}

void TPageVolume::Refresca()
{
    if (engine == nullptr) return;
    const int32_t volumen = engine->GetSoundVolume();
    const bool mudo = engine->GetSoundMute();
    pgbVolumne->value = volumen;
    btnVolumeIcon->down = mudo;
    // The label is emptied first because << adds to the text; without this each refresh would
    // append another percentage to the last.
    btnVolumeIcon->label = DString();
    btnVolumeIcon->label << volumen << " %";
    btnVolumeUp->enabled = !mudo;
    btnVolumeDown->enabled = !mudo;
    Invalidate();
}

void TPageVolume::OnCommand(TPDAUIEngineCommand& c)
{
    if (c.name == "load") return;
    if (c.name == "cancel") {
        Close(0);
        return;
    }
    // Without an engine the volume and mute commands count as unhandled, just like unknown ones;
    // "cancel" is tested earlier and so still closes the page.
    if (engine == nullptr || !(c.name == "mute" || c.name == "volumeUp" || c.name == "volumeDown")) {
        c.handled = 0;
        return;
    }
    // The step is the progress bar's increment, and the result is held within 0 to 100. With a
    // step of 10, going up from 95 gives 100 and going down from 5 gives 0.
    const int32_t volumen = engine->GetSoundVolume();
    if (c.name == "mute")
        engine->SetSoundMute(!engine->GetSoundMute());
    else if (c.name == "volumeUp")
        engine->SetSoundVolume(std::min(kVolumenMaximo, volumen + pgbVolumne->increment));
    else
        engine->SetSoundVolume(std::max(0, volumen - pgbVolumne->increment));
    Refresca();
}
