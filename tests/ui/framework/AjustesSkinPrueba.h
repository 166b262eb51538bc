// Skin settings for the tests of the style values and records: made the current settings while
// they live, at a given screen scale.
#pragma once

#include "ui/framework/TPDAUIEngineSkinSettings.h"

struct AjustesSkinPrueba {
    explicit AjustesSkinPrueba(int scale = 1) : antes(PDAUISkinSettings)
    {
        ajustes.scale = scale;
        PDAUISkinSettings = &ajustes;
    }
    ~AjustesSkinPrueba() { PDAUISkinSettings = antes; }
    AjustesSkinPrueba(const AjustesSkinPrueba&) = delete;
    AjustesSkinPrueba& operator=(const AjustesSkinPrueba&) = delete;

    TPDAUIEngineSkinSettings ajustes;
    TPDAUIEngineSkinSettings* antes;
};
