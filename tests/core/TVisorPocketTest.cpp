// The handheld viewer over its own map context, painting into a caller's 800 x 480 RGB565 back
// buffer: the surfaces swapped in and back, the paint order probed pixel by pixel (background, sky
// band, centre cross, zoom rectangle, hint box, developer overlay), the slow flags and the
// exceptions of a frame on a fake clock, and the slots, fields and callbacks that need no painting.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/RecordingLog.h"
#include "core/TCruzCursor.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "core/Ventanas.h"
#include "data/DatosFixture.h"
#include "data/TValCampo.h"
#include "graphics/AyudasVelantis.h"
#include "graphics/IDCPrueba.h"
#include "graphics/TColoresIG.h"
#include "maps/TCjtoCharts.h"
#include "platform/clock/ClockFake.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// Px and Copia use kAncho as the row length of the bitmap and the tests probe fixed points such as
// the centre (400, 240), so a change of either size means going through every pixel coordinate
// below.
constexpr int kAncho = 800;
constexpr int kAlto = 480;
// Compared for equality with whole log entries, so any change in the wording of the logged message
// makes the count in the exceptions test come out as 0.
constexpr char kExcepcion[] = "UndefException TVisor_VelantisPocket::RepintateI";

// A track whose painting moves the fake clock on, or throws.
class TrackLento : public TVolGPS {
public:
    TrackLento(TElementoGPS* list, plat::ClockFake& clock) : TVolGPS(list), reloj(clock) {}
    // Stands in for the real drawing and touches no pixel. With lanza set it throws before the
    // clock moves, so a failing frame takes no fake time.
    void Pinta_Elemento(IDCcoord&, int, int64_t, TParamsSubTDib*) override
    {
        if (lanza) throw std::runtime_error("paint");
        // The only passage of time inside a frame of these tests, so ms is exactly the duration
        // the viewer can measure: 501 here reads as 0.501 s there.
        reloj.Advance(ms);
    }
    // Held by reference: the clock has to outlive the track.
    plat::ClockFake& reloj;
    uint32_t ms = 0;
    bool lanza = false;
};

// The viewer with its moving-map start counted.
class VisorContado : public TVisor_VelantisPocket {
public:
    // Does not call the base method, so a restart is counted and no real moving map is started.
    void Activa_Moving_Map() override { ++arranques; }
    int arranques = 0;
};

// The 565 value of a colour word.
uint16_t C565(uint32_t color) { return TColorIG(color).Col16bits(); }

// The red, green and blue of a 565 pixel, scaled to 0..255.
struct RGB {
    int r, g, b;
};
// Shifts out the 5, 6 and 5 bits and scales each with integer division, rounding down: 0xFFFF
// gives 255 three times, a red of 16 gives 131 and a green of 32 gives 129. Compare such values by
// order or with some margin, not with the 8-bit colour that was asked for.
RGB Componentes(uint16_t v) { return {((v >> 11) & 31) * 255 / 31, ((v >> 5) & 63) * 255 / 63, (v & 31) * 255 / 31}; }

}  // namespace

// Builds a viewer and a document that point at each other and a caller's context that paints into
// a bitmap in memory. A test normally calls Con_Mapa first, sets fields of the viewer, runs Pinta
// and then reads pixels with Px or Copia.
class VisorPocketPinta : public DatosDatumsFixture {
protected:
    void SetUp() override
    {
        DatosDatumsFixture::SetUp();
        // Set before the viewer and the document are made, so both are built under it.
        Config->Windows.Cargar_Ultimos_Objetos = false;
        visor = std::make_unique<VisorContado>();
        doc = std::make_unique<TDatos_Velantis_Pocket>(visor.get());
        // The link has to exist both ways: the document gets the viewer here and the viewer gets
        // the document in the next call.
        doc->visor = visor.get();
        visor->Set_Documento(doc.get());
        // The view takes its size from this rectangle, as there is no window behind it to ask.
        visor->dc_vista.usa_rect_fijo = true;
        visor->dc_vista.rect_fijo = TRectIG(0, 0, kAncho, kAlto);
        // The negative height asks for rows from the top down, as in a Windows DIB. Px relies on
        // it: row y begins y * kAncho pixels after the start of the bits.
        ASSERT_TRUE(imagen.CreaCompatibleSiCambia(kAncho, -kAlto, 16, 0));
        llamante.BeginPaint(imagen);
        // Reduced to 565 in the same way as the painted pixels, so tests can compare with equality
        // instead of a tolerance.
        fondo = C565(static_cast<uint32_t>(int(Config->Colores.Color_Fondo_Mapa_tn)));
    }
    void TearDown() override
    {
        // The caller's painting ends first, then the document goes while the viewer its visor
        // field points to still exists, and the base fixture is taken down last.
        llamante.EndPaint();
        doc.reset();
        visor.reset();
        DatosDatumsFixture::TearDown();
    }

    // Gives the view an empty map over Barcelona, and so its projection.
    void Con_Mapa()
    {
        visor->Mapa_Vacio_Extension(TRectCoord(Posicion(2.0, 41.3), Posicion(2.3, 41.5)), nullptr);
        // A failed ASSERT leaves only this helper; the calling test carries on and would then
        // paint without a projection.
        ASSERT_NE(visor->dc_vista.Proyeccion(), nullptr);
    }
    // The position under a screen point of the view.
    TPuntoCoord En_Pantalla(int x, int y)
    {
        TPuntoCoord c;
        // Runs the projection backwards, so Con_Mapa must have been called. Hints are placed by
        // geographic position, and this is how a test aims one at a chosen pixel.
        EXPECT_TRUE(visor->dc_vista.cvar_inv_Punto(TPointIG(x, y), c));
        return c;
    }
    // Paints one whole frame before returning, so the pixels can be read at once. A null clip
    // stands for a frame that brings no clip of its own.
    void Pinta(bool rapido = false, const TRectIG* clip = nullptr) { visor->RepintateI(llamante, clip, rapido); }
    // No range check: x must lie in 0..799 and y in 0..479. The point (300, 320) is element 320 *
    // 800 + 300 = 256300.
    uint16_t Px(int x, int y) const { return static_cast<const uint16_t*>(imagen.bitmap.bits)[y * kAncho + x]; }
    // A copy and not a pointer, because the next Pinta overwrites the same bitmap and the two
    // frames could no longer be compared.
    std::vector<uint16_t> Copia() const
    {
        const auto* p = static_cast<const uint16_t*>(imagen.bitmap.bits);
        return std::vector<uint16_t>(p, p + kAncho * kAlto);
    }
    // Puts the new track into the document's own list, which is what gets it painted with the
    // frame. Tests keep the pointer just to set ms or lanza and do not delete it.
    TrackLento* Track()
    {
        auto* t = new TrackLento(&doc->vuelos, reloj);
        doc->vuelos.elementos.Inserta_En(t);
        return t;
    }

    // Declared before the viewer and the document, so it is destroyed after them; each TrackLento
    // in the document refers to it.
    plat::ClockFake reloj;
    std::unique_ptr<VisorContado> visor;
    std::unique_ptr<TDatos_Velantis_Pocket> doc;
    IDCPrueba llamante{kAncho, kAlto};
    TImagenIG imagen;
    uint16_t fondo = 0;
};

// ---- RepintateI ----

TEST_F(VisorPocketPinta, AFramePaintsIntoTheCallersSurfaceAndGivesItBack)
{
    Con_Mapa();
    // Checked before the frame as well, since otherwise the same check afterwards could not tell a
    // rasteriser given back from one that was never touched.
    ASSERT_TRUE(llamante.AdvRenderizer_Enabled());
    Pinta();
    // Opposite corners, so a background that stopped short of the full surface in either direction
    // would show.
    EXPECT_EQ(Px(0, 0), fondo);
    EXPECT_EQ(Px(kAncho - 1, kAlto - 1), fondo);
    EXPECT_TRUE(llamante.AdvRenderizer_Enabled()) << "the caller has its rasteriser back";
    EXPECT_FALSE(visor->dc_vista.AdvRenderizer_Enabled());
    EXPECT_EQ(visor->dc_vista.visor, visor.get());
    EXPECT_TRUE(visor->pintado_una_vez);
    EXPECT_TRUE(visor->apaisado);
}

TEST_F(VisorPocketPinta, AClipBecomesTheUpdateAndClipRectangleAndStaysForFramesWithout)
{
    Con_Mapa();
    Pinta();
    EXPECT_FALSE(visor->dc_vista.clip_activo);
    const TRectIG clip(10, 20, 110, 220);
    Pinta(false, &clip);
    // Passes no clip, yet the values checked next are those of the frame before: a null clip
    // leaves the stored rectangles and clip_activo as they are and does not reset them.
    Pinta();
    EXPECT_TRUE(visor->dc_vista.clip_activo);
    EXPECT_EQ(visor->dc_vista.rect_clip.left, 10);
    EXPECT_EQ(visor->dc_vista.rect_clip.bottom, 220);
    EXPECT_EQ(visor->dc_vista.rect_actualizar.right, 110);
}

TEST_F(VisorPocketPinta, WithoutAProjectionOnlyTheBackgroundIsPainted)
{
    // Con_Mapa is left out on purpose. Mode, horizon and cross are set so that a sky band and a
    // cross would appear if there were a projection; the probes lie in the band at (400, 30), on
    // the cross at (400, 240) and on its horizontal line at (10, 240).
    visor->dc_vista.modo = 1;
    visor->dc_vista.fila_horizonte = 60;
    visor->Cruz_Centro().valido = 1;
    visor->Cruz_Centro().x = 400;
    visor->Cruz_Centro().y = 240;
    Pinta();
    for (const TPointIG p : {TPointIG(0, 0), TPointIG(400, 30), TPointIG(400, 240), TPointIG(10, 240)})
        EXPECT_EQ(Px(p.x, p.y), fondo) << p.x << "," << p.y;
}

TEST_F(VisorPocketPinta, TheSkyBandDependsOnTheViewMode)
{
    Con_Mapa();
    const uint16_t cielo = C565(TVisor_VelantisPocket::kColorCielo);
    struct Caso {
        int modo;
        int horizonte;
        int filas_cielo;   // rows painted in the sky colour from the top
        bool fundido;      // blended rows follow
    };
    // In mode 2 the band goes a fifth of the height below the horizon: 60 + 480 / 5 = 156 rows, so
    // rows 0 to 155 are sky and row 156 is background. In mode 1 it ends at the horizon and fades
    // out, and in mode 0 the horizon has no effect.
    const Caso casos[] = {
        {0, 60, 0, false},
        {1, 60, 60, true},
        {1, 0, 0, false},             // no band below one row
        {2, 60, 60 + kAlto / 5, false},
    };
    for (const Caso& c : casos) {
        // Names the case in a failure message: 1060 is mode 1 with the horizon at row 60.
        SCOPED_TRACE(c.modo * 1000 + c.horizonte);
        visor->dc_vista.modo = c.modo;
        visor->dc_vista.fila_horizonte = c.horizonte;
        Pinta();
        // ASSERT, so that a missing band stops at its first wrong row instead of reporting up to
        // 156 of them.
        for (int y = 0; y < c.filas_cielo; ++y) ASSERT_EQ(Px(400, y), cielo) << y;
        const int siguiente = c.filas_cielo;
        if (c.fundido) {
            // 15 lines at a display factor of 1: alpha 255, 239, ... 31 on rows 60 to 74, each
            // nearer the background than the one above.
            int azul_previo = 256;
            for (int y = 60; y < 75; ++y) {
                const int azul = Componentes(Px(400, y)).b;
                // Not strictly less: blue has only 5 bits in a 565 pixel, so two neighbouring rows
                // may round to the same value. The fall itself is proved after the loop by
                // comparing rows ten apart.
                EXPECT_LE(azul, azul_previo) << y;
                EXPECT_GE(azul, Componentes(fondo).b) << y;
                azul_previo = azul;
            }
            EXPECT_GT(Componentes(Px(400, 60)).b, Componentes(Px(400, 70)).b);
            EXPECT_NE(Px(400, 70), fondo);
            EXPECT_EQ(Px(400, 75), fondo);
        } else {
            EXPECT_EQ(Px(400, siguiente), fondo) << siguiente;
        }
    }
}

TEST_F(VisorPocketPinta, TheCentreCrossIsGreyLinesThroughItsPointAndASquareOnIt)
{
    Con_Mapa();
    // Puts the cross in the middle of the 800 x 480 view, which gives the (400, 240) that the
    // probes below are built on.
    visor->Cruz_Centro().Centra(visor->dc_vista);
    ASSERT_TRUE(visor->Cruz_Centro().valido);
    Pinta();
    const uint16_t gris = TColoresIG::F_Gray().Col16bits();
    // Probes 5 pixels from each edge show that both lines cross the whole view and not just the
    // surroundings of the centre. The probe one row lower, at (5, 241), shows that the line does
    // not thicken downwards.
    EXPECT_EQ(Px(5, 240), gris);
    EXPECT_EQ(Px(kAncho - 5, 240), gris);
    EXPECT_EQ(Px(400, 5), gris);
    EXPECT_EQ(Px(400, kAlto - 5), gris);
    EXPECT_EQ(Px(5, 241), fondo);
    // The square from (399, 239) to (402, 242) in the default brush, white (the rasteriser does
    // not outline it).
    EXPECT_EQ(Px(400, 240), 0xFFFF);
    EXPECT_EQ(Px(401, 241), 0xFFFF);
    EXPECT_EQ(Px(404, 244), fondo);
    // Only the flag is cleared; the coordinates stay, so it is valido that decides whether
    // anything is drawn.
    visor->Cruz_Centro().valido = 0;
    Pinta();
    EXPECT_EQ(Px(5, 240), fondo) << "an invalid cross is not drawn";
}

TEST_F(VisorPocketPinta, TheZoomRectangleOfARunningGesture)
{
    Con_Mapa();
    struct Caso {
        TRectIG r;
        bool noche;
        bool relleno;     // filled light blue
        uint32_t marco;   // the frame's colour
        bool ancho;       // a 2-pixel frame
    };
    // The second case has its corners swapped and must give the same pixels as the first, so the
    // painter has to put them in order. The third is 119 - 100 = 19 pixels wide and gets a thin
    // frame without fill although it is 40 high.
    const Caso casos[] = {
        {TRectIG(100, 100, 200, 180), false, true, 0x000000, true},
        {TRectIG(200, 180, 100, 100), false, true, 0x000000, true},  // dragged up and left
        {TRectIG(100, 100, 119, 140), false, false, 0x000000, false},  // 19 wide
        {TRectIG(100, 100, 200, 180), true, true, 0xFFFFFF, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.r.right * 10 + c.noche);
        Config->Windows.Vision_Nocturna = c.noche;
        // Night vision replaces the configured background with black, so the expected value has to
        // follow the case.
        const uint16_t fondo_caso = c.noche ? 0 : fondo;
        // A running gesture needs the pen down, the rectangle-zoom mode and a real press position
        // together. The frames at the end of the loop take away the pen, then the press position,
        // and expect a clean view each time.
        visor->dc_vista.pen_pulsado = 1;
        visor->dc_vista.modo_actual = TZoomScrolls::kModoRectZoom;
        visor->dc_vista.rect_zoom = c.r;
        visor->dc_vista.pulsado_x = c.r.left;
        visor->dc_vista.pulsado_y = c.r.top;
        Pinta();
        EXPECT_EQ(Px(110, 100), C565(c.marco));
        EXPECT_EQ(Px(100, 110), C565(c.marco));
        // With a fill, row 102 must equal row 120, so the fill is even right up to the frame;
        // without one, row 102 is plain background.
        EXPECT_EQ(Px(110, 102), c.relleno ? Px(110, 120) : fondo_caso) << "inside the frame";
        // Row 99 lies just outside the rectangle's edge at row 100 and takes the frame's colour
        // only when the pen is 2 pixels wide.
        EXPECT_EQ(Px(110, 99) == C565(c.marco), c.ancho);
        const uint16_t dentro = Px(110, 120);
        if (c.relleno) {
            const RGB v = Componentes(dentro);
            const RGB f = Componentes(fondo_caso);
            EXPECT_GT(v.b, f.b);
            // Written as less than f.r + 1, so red may equal the background but not exceed it. On
            // the black night background, where f.r is 0, red has to stay 0 while blue rises.
            EXPECT_LT(v.r, f.r + 1);
        } else {
            EXPECT_EQ(dentro, fondo_caso);
        }
        // No running gesture: nothing; nor a rectangle left from a stroke that had no press.
        visor->dc_vista.pen_pulsado = 0;
        Pinta();
        EXPECT_EQ(Px(110, 100), fondo_caso);
        visor->dc_vista.pen_pulsado = 1;
        visor->dc_vista.pulsado_x = TZoomScrolls::kSinPulsacionEntera;
        Pinta();
        EXPECT_EQ(Px(110, 100), fondo_caso);
        visor->dc_vista.pen_pulsado = 0;
    }
}

TEST_F(VisorPocketPinta, TheHintBoxStandsAtItsPositionOutsideThePerspectiveView)
{
    Con_Mapa();
    // Computed once, in the view mode that Con_Mapa leaves, and used for both modes of the loop.
    visor->posicion_hint = En_Pantalla(300, 300);
    for (int modo : {0, 2}) {
        SCOPED_TRACE(modo);
        visor->dc_vista.modo = modo;
        visor->dc_vista.fila_horizonte = 0;
        // An empty text gives a frame without the box. It is painted again for each mode because
        // the mode changes other parts of the picture too, and the hint has to be the only
        // difference between the two frames.
        visor->texto_hint.Deletea();
        Pinta();
        const std::vector<uint16_t> sin_hint = Copia();
        visor->texto_hint = "Hint text";
        Pinta();
        if (modo == 2) {
            EXPECT_TRUE(Copia() == sin_hint) << "no hint box in the perspective view";
            // The probes that follow look for a drawn box, which exists only in mode 0.
            continue;
        }
        ASSERT_EQ(Px(300, 300 + 20), sin_hint[(300 + 20) * kAncho + 300]) << "nothing below the text's box";
        // Inside the grown box, left of the text: yellow at half alpha over the background.
        const RGB v = Componentes(Px(299, 301));
        const RGB f = Componentes(fondo);
        // Yellow has full red and no blue, so blending it in raises red and lowers blue. Only the
        // direction is checked, which keeps the test free of the exact blend.
        EXPECT_GT(v.r, f.r);
        EXPECT_LT(v.b, f.b);
        // The frame, 3 pixels left of the text, in its own colour.
        bool marco = false;
        // Scans twelve rows of column 297 and accepts a single hit, so the exact height at which
        // the frame begins is left open.
        for (int y = 300; y < 312; ++y) marco = marco || Px(297, y) == C565(TVisor_VelantisPocket::kColorMarcoHint);
        EXPECT_TRUE(marco);
        // Dark (anti-aliased black) text inside.
        int tinta = 0;
        for (int y = 300; y < 316; ++y)
            for (int x = 300; x < 360; ++x) {
                const RGB p = Componentes(Px(x, y));
                // Adds 1 for each dark pixel. The three channels of black sum to 0 and those of
                // pure yellow to 510, so 450 counts letters and their darker edges but not a
                // yellow fill.
                tinta += p.r + p.g + p.b < 450;
            }
        EXPECT_GT(tinta, 10);
    }
}

TEST_F(VisorPocketPinta, AHintOffTheScreenIsNotDrawn)
{
    Con_Mapa();
    Pinta();
    const std::vector<uint16_t> sin_hint = Copia();
    visor->texto_hint = "Far away";
    // Longitude 40, latitude 10, far from the map's 2.0 to 2.3 by 41.3 to 41.5. The text stays set
    // for both frames, so it is the position alone that suppresses the box.
    visor->posicion_hint = Posicion(40.0, 10.0);
    Pinta();
    EXPECT_TRUE(Copia() == sin_hint);
    visor->posicion_hint = TPuntoCoord();
    Pinta();
    EXPECT_TRUE(Copia() == sin_hint) << "an undefined position";
}

TEST_F(VisorPocketPinta, TheDeveloperOverlayShowsOnlyInDeveloperMode)
{
    Con_Mapa();
    for (int modo : {0, kModoDesarrollador}) {
        Config->General.Modo_Proto = modo;
        Pinta();
        int blancos = 0;
        // Counts pure white pixels in a small area at the top left. In mode 0 the count must be
        // exactly 0, so the test needs a map background that is not white.
        for (int y = 20; y < 40; ++y)
            for (int x = 5; x < 60; ++x) blancos += Px(x, y) == 0xFFFF;
        EXPECT_EQ(blancos > 0, modo == kModoDesarrollador) << modo;
    }
}

TEST_F(VisorPocketPinta, SlowFramesSetTheSlowFlagsUnlessInDeveloperMode)
{
    Con_Mapa();
    TrackLento* t = Track();
    struct Caso {
        uint32_t ms;
        int modo_proto;
        bool lento;     // the viewer's slow-paint flag (above 0.8 s)
        bool dc_lento;  // the context's slow flag (above 0.5 s)
    };
    // Both limits are exclusive: 500 and 800 ms leave their flag clear, 501 and 801 set it. The
    // developer case takes 900 ms and comes straight after the frame that set both flags, so it
    // must actively clear them.
    const Caso casos[] = {
        {400, 0, false, false}, {500, 0, false, false}, {501, 0, false, true}, {800, 0, false, true},
        {801, 0, true, true},   {900, kModoDesarrollador, false, false},    {0, 0, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ms);
        Config->General.Modo_Proto = c.modo_proto;
        t->ms = c.ms;
        Pinta();
        EXPECT_EQ(bool(visor->pintado_lento), c.lento);
        EXPECT_EQ(bool(visor->dc_vista.lento), c.dc_lento);
        // The tick clock counts milliseconds and the stored duration is in seconds.
        EXPECT_DOUBLE_EQ(visor->duracion_pintado, c.ms / 1000.0);
        EXPECT_EQ(visor->tick_fin_pintado, reloj.TickCount());
    }
}

TEST_F(VisorPocketPinta, ExceptionsOfAFrameAreLoggedThreeTimesAndTheSurfaceComesBack)
{
    Con_Mapa();
    RecordingLog log;
    Track()->lanza = true;
    // Five failing frames for three log lines: frames four and five must fail silently, yet still
    // hand both surfaces back.
    for (int i = 0; i < 5; ++i) {
        Pinta(true);
        EXPECT_TRUE(llamante.AdvRenderizer_Enabled()) << i;
        EXPECT_FALSE(visor->dc_vista.AdvRenderizer_Enabled()) << i;
    }
    int lineas = 0;
    for (const auto& e : log.entries) lineas += e.text == kExcepcion;
    EXPECT_EQ(lineas, 3);
    // RepintateI stores the frame's fast argument in this flag and puts the old value back only at
    // a normal end, which an exception skips.
    EXPECT_TRUE(visor->dc_vista.pintado_rapido) << "the fast flag keeps the frame's value";
    // A frame that ends well puts the flag back.
    doc->vuelos.Vacia();
    // The flag is still set from the failed frames, so it is cleared first; otherwise the good
    // frame would rightly restore 1 and the check below would fail.
    visor->dc_vista.pintado_rapido = 0;
    Pinta(true);
    EXPECT_FALSE(visor->dc_vista.pintado_rapido);
}

TEST_F(VisorPocketPinta, ASelectionTheDocumentNoLongerShowsIsDropped)
{
    Con_Mapa();
    TrackLento* t = Track();
    visor->elemento_select = t;
    visor->sub_select = 3;
    // Con_Mapa gave the map set the map taken here, so element 0 exists.
    visor->elemento_hover = &doc->Charts().Mapas()[0];
    Pinta();
    EXPECT_EQ(visor->elemento_select, t);
    EXPECT_NE(visor->elemento_hover, nullptr) << "a map of the map set is shown";
    // Built without a list, so no list of the document holds it. The frame must drop both pointers
    // to it, as it lives on the stack and ends with the test.
    TVolGPS ajeno(nullptr);
    visor->elemento_select = &ajeno;
    visor->elemento_hover = &ajeno;
    Pinta();
    EXPECT_EQ(visor->elemento_select, nullptr);
    // The sub-index means something only together with its element, so it goes from 3 back to -1
    // in the same step.
    EXPECT_EQ(visor->sub_select, -1);
    EXPECT_EQ(visor->elemento_hover, nullptr);
}

// ---- Slots, fields and callbacks ----

TEST_F(VisorPocketPinta, ConstructionClearsTheStateAndNamesTheElement)
{
    EXPECT_EQ(visor->Tipo_Obj(), TOG_VISOR);
    EXPECT_STREQ(visor->Get_Nombre().c_str(), "Velantis Skyrel");
    EXPECT_EQ(visor->estado, kEstadoNormal);
    EXPECT_EQ(visor->sub_hover, -1);
    EXPECT_EQ(visor->sub_select, -1);
    EXPECT_EQ(visor->sub_drag, -1);
    EXPECT_TRUE(visor->comanda_reciente);
    EXPECT_FALSE(visor->posicion_elegida.Valido());
    EXPECT_EQ(visor->cb_propiedades.funcion, nullptr);
    // Looks for the file name only, because the stored name may have a folder in front of it.
    EXPECT_NE(std::string(visor->nombre_conjunto.c_str()).find("default.cjt"), std::string::npos);
    EXPECT_GT(visor->TieneHijos(), 0);
}

TEST_F(VisorPocketPinta, TheChildrenAreTheDocumentsListsInOrder)
{
    VectorP<TElementoGPS> hijos(4, 4, false);
    visor->ObtenHijos(hijos);
    ASSERT_EQ(hijos.Num(), 4);
    // Addresses are compared: the children must be the document's own lists, not copies, and a
    // change of their order breaks this test.
    EXPECT_EQ(&hijos[0], &doc->Charts());
    EXPECT_EQ(&hijos[1], &doc->vuelos);
    EXPECT_EQ(&hijos[2], &doc->balizas);
    EXPECT_EQ(&hijos[3], &doc->rutas);
}

TEST_F(VisorPocketPinta, TheMovingMapStatusIsTwoOnlyWithAnOwnMobileAndAPausedReplay)
{
    struct Caso {
        bool propio;
        bool pausa;
        bool atras;
        int estado;
    };
    const Caso casos[] = {{false, false, false, 3}, {false, true, true, 3}, {true, false, true, 3}, {true, true, false, 2}};
    for (const Caso& c : casos) {
        // The own mobile stays once it is created, so the cases without one have to come first in
        // the table.
        if (c.propio) doc->flota.Crea_Propio();
        visor->replay_pausa = c.pausa;
        visor->replay_atras = c.atras;
        EXPECT_EQ(visor->Estado_Moving_Map(), c.estado) << c.propio << c.pausa << c.atras;
    }
}

TEST_F(VisorPocketPinta, TheStateFieldReportsAnEditedRouteAs260)
{
    auto* ruta = new TRuta(&doc->rutas);
    doc->rutas.Anyade(ruta, -1);
    TrackLento* track = Track();
    struct Caso {
        int estado;
        TElementoGPS* seleccion;
        double valor;
    };
    // 260 needs both the editing state and a selected route. A track in the same state reports the
    // plain 4, and a route in another state the plain 5.
    const Caso casos[] = {{kEstadoNormal, nullptr, 0}, {kEstadoEdicion, ruta, 260}, {kEstadoEdicion, track, 4},
                          {kEstadoEligePosicion, ruta, 5}, {kEstadoPrioridadRuta, nullptr, 14}};
    for (const Caso& c : casos) {
        visor->estado = c.estado;
        visor->elemento_select = c.seleccion;
        TValCampo v;
        ASSERT_TRUE(visor->Retorna_Val_Campo_Global(TEnumCampo(TVisor_VelantisPocket::kCampoEstadoVisor), v, false, false));
        EXPECT_EQ(v.AsDouble(), c.valor);
    }
    visor->elemento_select = nullptr;
    TValCampo otro;
    // A field number the viewer does not answer gives false, which is how a caller can tell it
    // from a field whose value is 0.
    EXPECT_FALSE(visor->Retorna_Val_Campo_Global(TEnumCampo(2206), otro, false, false));
}

TEST_F(VisorPocketPinta, TheIndexMemoryFieldIsInKilobytes)
{
    TValCampo v;
    ASSERT_TRUE(visor->Retorna_Val_Campo_Global(TEnumCampo(TVisor_VelantisPocket::kCampoMemoriaIndice), v, false, false));
    EXPECT_EQ(v.AsDouble(), 0);
    // The field fills a number and a text with its unit, so both are checked.
    EXPECT_STREQ(v.texto.c_str(), "0 kB");
}

TEST_F(VisorPocketPinta, TheRecentCommandFlagClearsThirtySecondsAfterTheLastCommand)
{
    reloj.SetUnixMilliseconds(1700000000000);
    visor->tiempo_ultima_comanda.Set_Ahora();
    visor->comanda_reciente = 1;
    // The limit is exclusive: at exactly 30000 ms the flag stays, and one second more clears it.
    // The flag changes when a real-time notice is handled, so each step needs its MsgTiempoReal
    // call.
    reloj.Advance(30000);
    visor->MsgTiempoReal(4, nullptr);
    EXPECT_TRUE(visor->comanda_reciente) << "exactly 30 s";
    reloj.Advance(1000);
    visor->MsgTiempoReal(4, nullptr);
    EXPECT_FALSE(visor->comanda_reciente);
}

TEST_F(VisorPocketPinta, StatesFourAndFive)
{
    for (int e : {0, 1, 2, 3, 4, 5, 14}) {
        visor->estado = e;
        EXPECT_EQ(visor->Es_Estado_4(), e == 4);
        EXPECT_EQ(visor->Es_Estado_5(), e == 5);
    }
}

namespace {

// What the callbacks were given. The tests pass its address as the context pointer and each
// callback casts it back, so it must outlive the calls. Caja also needs visor to be set
// beforehand.
struct Llamadas {
    std::vector<std::string> fotos;
    std::vector<TElementoGPS*> modificados;
    int checks = 0;
    std::vector<std::string> cajas;
    int respuesta = 0;
    VisorContado* visor = nullptr;
};

bool Foto(void* ctx, TStringNomFitx& f, const char* texto, int mostrar)
{
    // Joins the three arguments into one string, such as photo.jpg|Beach|1, so a whole sequence of
    // calls can be compared at once.
    static_cast<Llamadas*>(ctx)->fotos.push_back(std::string(f.c_str()) + "|" + texto + "|" + std::to_string(mostrar));
    return true;
}
void Modificado(void* ctx, TElementoGPS* e) { static_cast<Llamadas*>(ctx)->modificados.push_back(e); }
void Checks(void* ctx) { ++static_cast<Llamadas*>(ctx)->checks; }
// The message box: a notice that arrives while it is open asks nothing more.
int Caja(void* ctx, const char* text, const char*, int, int)
{
    auto* l = static_cast<Llamadas*>(ctx);
    l->cajas.push_back(text);
    // Re-enters the viewer while its question is still open. If the viewer did not ignore that
    // second notice, the two would call each other without end.
    l->visor->Desconecta_GPS_Parado();
    return l->respuesta;
}

}  // namespace

TEST_F(VisorPocketPinta, TheCallbacksGetTheirArguments)
{
    Llamadas l;
    // Made before a callback is installed: it must do no harm and leave no entry in the list
    // checked below.
    visor->Muestra_Foto(nullptr, "a.jpg", true, "none installed");
    visor->Set_Callback_FotoViews(Foto, &l);
    visor->Set_Callback_DatosModif(Modificado, &l);
    visor->Set_Callback_ActuChecks(Checks, &l);
    visor->Muestra_Foto(nullptr, "photo.jpg", true, "Beach");
    // Closing goes through the same callback as showing, with an empty name, an empty text and 0
    // as the last argument, hence the entry ||0.
    visor->Cierra_Foto();
    visor->Notifica_Datos_Modificados(&doc->rutas, 7);
    visor->Actualiza_Checks(1, 2);
    EXPECT_EQ(l.fotos, (std::vector<std::string>{"photo.jpg|Beach|1", "||0"}));
    EXPECT_EQ(l.modificados, (std::vector<TElementoGPS*>{&doc->rutas}));
    EXPECT_EQ(l.checks, 1);
}

TEST_F(VisorPocketPinta, AStoppedGpsAsksOnceAndRestartsOnYes)
{
    RecordingLog log;
    // Muted, the sound thread names the sound and plays nothing.
    Config->Vistas.Volumen_Mute = true;
    // 7 and 6 are the Windows answers IDNO and IDYES; only 6 may start the moving map again.
    for (int respuesta : {7, 6}) {
        Llamadas l;
        l.respuesta = respuesta;
        l.visor = visor.get();
        doc->Pon_Callback_MessageBox(Caja, &l);
        // The viewer is shared by both rounds, so its counter has to start again from 0.
        visor->arranques = 0;
        visor->Desconecta_GPS_Parado();
        EXPECT_EQ(l.cajas.size(), 1u) << "the notice during the question asks nothing";
        EXPECT_EQ(visor->arranques, respuesta == 6 ? 1 : 0);
    }
    int sonidos = 0;
    for (const auto& e : log.entries) sonidos += e.text == "**************************** Ejecuta_WAV GpsDsc.wav";
    EXPECT_EQ(sonidos, 2) << "one sound per question";
}

TEST_F(VisorPocketPinta, TheViewIsActiveWhileTheMainWindowOwnsTheMessageBoxes)
{
    // Both handles are globals, so they are kept here and put back at the end for later tests. The
    // checks between are EXPECT, which lets the restoring lines run even after a failure.
    void* const principal = hWndPrincipal;
    void* const padre = hWndPadreDialogos;
    int a = 0, b = 0;
    // The addresses of two locals serve as distinct handle values; they are only compared.
    hWndPrincipal = &a;
    hWndPadreDialogos = &a;
    EXPECT_TRUE(visor->Es_Ventana_Activa());
    hWndPadreDialogos = &b;
    EXPECT_FALSE(visor->Es_Ventana_Activa());
    hWndPrincipal = nullptr;
    visor->hWnd_principal = reinterpret_cast<plat::HWND>(&b);
    EXPECT_TRUE(visor->Es_Ventana_Activa()) << "the viewer's own main window stands in";
    hWndPrincipal = principal;
    hWndPadreDialogos = padre;
}
