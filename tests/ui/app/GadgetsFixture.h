// What the gadget tests share: gadgets added in code to a page of the recording engine at the
// test's screen scale, the program's one application object with a viewer whose field values
// the test sets, settings of the test's own, skin pictures of one colour, and a white canvas.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "PaginasFixture.h"
#include "data/TValCampo.h"
#include "graphics/DibIGformat.h"
#include "graphics/IDCPrueba.h"
#include "support/ConfigPropia.h"
#include "ui/framework/PaginaPrueba.h"
#include "ui/framework/RecordingEngine.h"
#include "ui/framework/TPDAUIEngineResources.h"
#include "ui/framework/WidgetPrueba.h"

// A viewer whose global field values are the test's; other fields have none.
class VisorCampos : public TVisor_VelantisPocket {
public:
    bool Retorna_Val_Campo_Global(TEnumCampo campo, TValCampo& valor, bool, bool) override
    {
        const auto it = campos.find(campo);
        if (it == campos.end()) return false;
        valor = it->second;
        return true;
    }
    // Field campo holds the number.
    void Pon(TEnumCampo campo, double numero) { campos[campo].SetDouble(numero); }
    std::map<TEnumCampo, TValCampo> campos;
};

// Canvas colours as the 16-bit canvas reads them back (0xBBGGRR).
constexpr uint32_t kBlancoLeido = 0xF8FCF8;
constexpr uint32_t kNegroLeido = 0x000000;
constexpr uint32_t kRojoLeido = 0x0000F8;
constexpr uint32_t kAzulLeido = 0xF80000;

class GadgetsFixture : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        engine.scale = GetParam();
        config.Pon();
        App().engine.visor = &visor;
    }
    void TearDown() override
    {
        App().engine.visor = nullptr;
        config.Quita();
    }
    // Adds the gadget to the page and gives it the bounds; the page owns it.
    template <class T>
    T* Anyade(T* gadget, int32_t w, int32_t h)
    {
        page.AddElement(gadget, nullptr, nullptr);
        gadget->SetBounds(0, 0, w, h);
        return gadget;
    }
    // A w by h picture of one colour (0xRRGGBB) in the page's resources under the name.
    void Imagen(const char* name, int w, int h, uint32_t rgb)
    {
        auto* dib = new TDibIGformat();
        Imagen_De(*dib, w, h, rgb, rgb);
        page.resources.resources.Inserta_En(new TPDAUIEngineResource(name, dib));
    }
    // The pixels of the canvas in r of colour c.
    static int Cuenta(const LienzoPrueba& l, const TRectIG& r, uint32_t c)
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += l.Pixel(x, y) == c;
        return n;
    }
    int S() const { return GetParam(); }

    RecordingEngine engine;
    PaginaPrueba page{&engine, "p"};
    VisorCampos visor;
    ConfigPropia config;
};
