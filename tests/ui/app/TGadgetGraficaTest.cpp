// The profile gadgets: taps with and without the viewer's context-menu request, the long press on
// each, and the frame painted over the whole rectangle, from the document's track and route.
#include "ui/app/TGadgetGrafica.h"

#include <limits>
#include <string>
#include <vector>

#include "GadgetsFixture.h"
#include "core/TDatos_Velantis.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// A box that records the commands raised inside it with their point, and the long presses that
// reach it.
class Receptor : public TPDAUIEngineElementBox {
public:
    struct Orden {
        std::string nombre;
        int32_t x, y;
    };
    void OnCommand(TPDAUIEngineCommand& c) override { ordenes.push_back({c.name.c_str(), c.lParam, c.wParam}); }
    void OnContextMenu(int32_t x, int32_t y) override { pulsaciones.push_back({"", x, y}); }
    std::vector<Orden> ordenes;
    std::vector<Orden> pulsaciones;
};

class GadgetGraficaTest : public GadgetsFixture {
protected:
    // The gadget of the kind in a recording box at (30, 40), itself at (5, 6), 100 by 50.
    TPDAUIEngineElementCanvas* Gadget(bool de_ruta)
    {
        receptor = Anyade(new Receptor, 200, 100);
        receptor->SetBounds(30, 40, 200, 100);
        TPDAUIEngineElementCanvas* g = de_ruta ? static_cast<TPDAUIEngineElementCanvas*>(new TGadgetGraficaRuta(&App()))
                                               : new TGadgetGraficaTrack(&App());
        receptor->AddElement(g, nullptr, nullptr);
        g->SetBounds(5, 6, 100, 50);
        g->onContextMenuCommand = "showContextMenu";
        g->onCommandSound = "tap.wav";
        return g;
    }
    size_t Sonidos() const { return engine.Calls("PlaySound").size(); }
    Receptor* receptor = nullptr;
};

TEST_P(GadgetGraficaTest, ConstructionOwnsTheFrameOfItsKind)
{
    TGadgetGraficaRuta r(&App());
    TGadgetGraficaTrack t(&App());
    EXPECT_TRUE(r.onContextMenuCommand.IsEmpty());
    EXPECT_TRUE(t.onContextMenuCommand.IsEmpty());
    EXPECT_EQ(r.app, &App());
    EXPECT_EQ(r.frame.fondo.color, TColoresIG::F_White().color);
    EXPECT_EQ(t.frame.fondo.color, TColoresIG::F_Yellow().color);
}

// A tap raises the context-menu command at the screen point, with sound, only when the viewer
// asked for one; the request is then cleared. Otherwise the gadget only repaints. The viewer
// never sees the pen.
TEST_P(GadgetGraficaTest, TapsRaiseTheMenuOnlyWhenAsked)
{
    struct Caso {
        bool de_ruta;
        bool pendiente;
    } casos[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    for (const Caso& c : casos) {
        const std::string what = std::string(c.de_ruta ? "route" : "track") + (c.pendiente ? " pending" : "");
        TPDAUIEngineElementCanvas* g = Gadget(c.de_ruta);
        visor.toque_unico = c.pendiente ? 1 : 0;
        visor.punto_tap = TPointIG(-1, -1);
        visor.pen_pulsado = 0;
        engine.calls.clear();
        g->OnMouseDown(7, 8, 0);
        EXPECT_EQ(visor.toque_unico, 0) << what;
        EXPECT_EQ(visor.pen_pulsado, 0) << what;
        if (c.pendiente) {
            ASSERT_EQ(receptor->ordenes.size(), 1u) << what;
            EXPECT_EQ(receptor->ordenes[0].nombre, "showContextMenu") << what;
            EXPECT_EQ(receptor->ordenes[0].x, 30 + 5 + 7) << what;
            EXPECT_EQ(receptor->ordenes[0].y, 40 + 6 + 8) << what;
            EXPECT_EQ(visor.punto_tap.x, 7) << what;
            EXPECT_EQ(visor.punto_tap.y, 8) << what;
            EXPECT_EQ(Sonidos(), 1u) << what;
        } else {
            EXPECT_TRUE(receptor->ordenes.empty()) << what;
            EXPECT_EQ(visor.punto_tap.x, -1) << what;
            EXPECT_EQ(engine.Calls("InvalidateElement").size(), 1u) << what;
            EXPECT_EQ(Sonidos(), 0u) << what;
        }
        EXPECT_TRUE(receptor->pulsaciones.empty()) << what;
        // The next tap only repaints.
        g->OnMouseDown(7, 8, 0);
        EXPECT_EQ(receptor->ordenes.size(), c.pendiente ? 1u : 0u) << what;
    }
}

// A long press on the route graph raises the command without sound and clears the request; on
// the track graph the framework's handling raises it with sound and leaves the request, and
// without a command the press goes on to the parent.
TEST_P(GadgetGraficaTest, LongPressOnEachGraph)
{
    TPDAUIEngineElementCanvas* r = Gadget(true);
    visor.toque_unico = 1;
    engine.calls.clear();
    r->OnContextMenu(12, 13);
    EXPECT_EQ(visor.toque_unico, 0);
    ASSERT_EQ(receptor->ordenes.size(), 1u);
    EXPECT_EQ(receptor->ordenes[0].x, 30 + 5 + 12);
    EXPECT_EQ(receptor->ordenes[0].y, 40 + 6 + 13);
    EXPECT_EQ(visor.punto_tap.x, 12);
    EXPECT_EQ(Sonidos(), 0u);

    TPDAUIEngineElementCanvas* t = Gadget(false);
    visor.toque_unico = 1;
    visor.punto_tap = TPointIG(-1, -1);
    engine.calls.clear();
    t->OnContextMenu(12, 13);
    EXPECT_EQ(visor.toque_unico, 1);
    EXPECT_EQ(visor.punto_tap.x, -1);
    ASSERT_EQ(receptor->ordenes.size(), 1u);
    EXPECT_EQ(receptor->ordenes[0].x, 30 + 5 + 12);
    EXPECT_EQ(Sonidos(), 1u);
    t->onContextMenuCommand = "";
    t->OnContextMenu(12, 13);
    EXPECT_EQ(receptor->ordenes.size(), 1u);
    ASSERT_EQ(receptor->pulsaciones.size(), 1u);
    EXPECT_EQ(receptor->pulsaciones[0].x, 5 + 12);
    EXPECT_EQ(receptor->pulsaciones[0].y, 6 + 13);
    visor.toque_unico = 0;
}

// The frame fills the gadget's whole rectangle at the painting offset: the background without a
// document, the document's track and route profiles once Load bound it.
TEST_P(GadgetGraficaTest, PaintsTheFrameOverTheWholeRectangle)
{
    const uint32_t kAmarillo = 0x00FCF8;
    const uint32_t kVerdeOscuro = 0x007400;
    for (bool de_ruta : {false, true}) {
        auto* g = Anyade(de_ruta ? static_cast<TPDAUIEngineElementCanvas*>(new TGadgetGraficaRuta(&App()))
                                 : new TGadgetGraficaTrack(&App()),
                         60, 30);
        g->SetBounds(10, 5, 60, 30);
        LienzoPrueba l(false, 90, 50);
        g->Paint(l.dc, 3, 4);
        const TRectIG r(13, 9, 73, 39);
        EXPECT_EQ(l.Distintos(r, de_ruta ? kBlancoLeido : kAmarillo), 0) << de_ruta;
        EXPECT_EQ(l.Distintos(TRectIG(0, 0, 90, 9), kBlancoLeido), 0) << de_ruta;
        EXPECT_EQ(l.Distintos(TRectIG(0, 39, 90, 50), kBlancoLeido), 0) << de_ruta;
    }

    // The document's first track and first route, rising from 100 m to 200 m.
    TDatos_Velantis_Pocket doc;
    App().engine.datos = &doc;
    auto* track = new TVolGPS(&doc.vuelos);
    auto* ruta = new TRuta(nullptr);
    for (int i = 0; i < 4; ++i) {
        TPuntVol& p = track->puntos.Anyade();
        p.posicion.longitud = 2.0;
        p.posicion.latitud = 41.0 + 0.001 * i;
        p.Set_Altitudes(float(100 + 100 * i / 3));
        TPuntoCoord c = p.posicion;
        c.altitud = i == 1 ? std::numeric_limits<double>::quiet_NaN() : 100 + 100 * i / 3;
        ruta->Anyade_Punto(c, "p");
    }
    doc.vuelos.Anyade(track);
    doc.rutas.Anyade(ruta);
    for (bool de_ruta : {false, true}) {
        Gadget(de_ruta);
        LienzoPrueba l(false, 240, 160);
        receptor->Paint(l.dc, 0, 0);
        const TRectIG r(35, 46, 135, 96);
        const uint32_t fondo = de_ruta ? kBlancoLeido : kAmarillo;
        EXPECT_EQ(l.Pixel(r.right - 2, r.top + 1), kVerdeOscuro) << de_ruta;   // the end at 200 m
        EXPECT_EQ(l.Pixel(r.left + 2, r.top + 1), fondo) << de_ruta;           // the start at 100 m
        EXPECT_EQ(l.Pixel(r.left + 2, r.bottom - 1), kVerdeOscuro) << de_ruta;
    }
    App().engine.datos = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Escalas, GadgetGraficaTest, ::testing::Values(1, 2));

}  // namespace
