// The handheld viewer's stylus: strokes in each state, the tap tolerances, zoom rectangles,
// dragging, the chosen position, the hit test and the removal of elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/TPantallaEnergia.h"
#include "core/TDatos_Velantis.h"
#include "core/TEventoGPS.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/Baliza.h"
#include "data/DatosFixture.h"
#include "data/TBalizas.h"
#include "geodesy/TRectCoord.h"
#include "graphics/AyudasVelantis.h"
#include "maps/TCjtoCharts.h"
#include "maps/TMapa.h"
#include "platform/clock/ClockFake.h"
#include "platform/gdi/Gdi.h"
#include "platform/messages/Messages.h"
#include "platform/window/Window.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// An element being edited: records its edit taps and answers with a sub-index and a message.
class Editable : public TElementoGPS {
public:
    Editable() : TElementoGPS(TOG_GENERICO, nullptr) {}
    // Stands in for a real edited element. Position, sub-index and text come by reference, so what
    // is written to sub and texto goes back to the viewer.
    bool Click_Edit(TPuntoCoord& posicion, int64_t& sub, TElementoGPS* tocado, DString& texto, uint16_t) override
    {
        ++taps;
        ultima = posicion;
        // Must be saved before sub is overwritten below, or the test would read back its own
        // answer.
        sub_recibido = sub;
        elemento_tocado = tocado;
        sub = 5;
        texto = mensaje.c_str();
        return true;
    }
    int taps = 0;
    TPuntoCoord ultima;
    // A value that no test hands in, so it shows that no tap has arrived yet.
    int64_t sub_recibido = -100;
    TElementoGPS* elemento_tocado = nullptr;
    std::string mensaje;
};

// A route the test can hide.
class RutaPrueba : public TRuta {
public:
    using TRuta::TRuta;
    // Clears only the visible bit and leaves the other flags as they are.
    void Oculta() { flags &= ~kFlagVisible; }
};

}  // namespace

// The viewer bound to a 240 x 320 view window over an empty map around Barcelona, with a
// recording message box.
class VisorStylus : public DatosDatumsFixture {
protected:
    void SetUp() override
    {
        DatosDatumsFixture::SetUp();
        // This object is global and outlives a test, so its flags are cleared to keep the state of
        // an earlier test out of this one.
        Energia_Pantalla.consultado = false;
        Energia_Pantalla.no_soportado = false;
        Energia_Pantalla.pantalla_apagada = false;
        // Set before the document is created. The tests count list entries from an empty document,
        // which objects loaded from an earlier session would upset.
        Config->Windows.Cargar_Ultimos_Objetos = false;
        ventana = plat::CreateHeadlessWindow(240, 320);
        doc = std::make_unique<TDatos_Velantis_Pocket>();
        visor = std::make_unique<TVisor_VelantisPocket>();
        // Viewer and document refer to each other, so both directions are set before either is
        // used.
        visor->Set_Documento(doc.get());
        doc->visor = visor.get();
        doc->Pon_Callback_MessageBox(Caja, this);
        visor->Set_hWnd_Vista(ventana);
        visor->Set_Callback_ActuChecks(Checks, this);
        const TRectCoord extension(Posicion(2.0, 41.3), Posicion(2.3, 41.5));
        // The empty map covers the whole extension and lies under everything else. Where no other
        // element is near, the hit test answers this map, and many expectations below rely on
        // that.
        visor->Mapa_Vacio_Extension(extension, nullptr);
        ASSERT_TRUE(doc->Charts().HayMapas());
        // Fits the view to the same extension, so that pixels of the window convert to positions
        // on the map.
        visor->dc_vista.Ajusta_A_Rectangulo(extension, true);
    }
    void TearDown() override
    {
        // The reverse of the set-up: the viewer goes before the document it is bound to, and the
        // window goes last because the viewer holds its handle.
        visor.reset();
        doc.reset();
        plat::DestroyWindow(ventana);
        DatosDatumsFixture::TearDown();
    }

    // The position under a pixel, and the pixel of a position.
    TPuntoCoord Pos(const TPointIG& p)
    {
        TPuntoCoord c;
        // EXPECT and not ASSERT, because a fatal assertion cannot return from a function that
        // gives back a value.
        EXPECT_TRUE(visor->dc_vista.cvar_inv_Punto(p, c));
        return c;
    }
    TPointIG Pixel(const TPuntoCoord& c)
    {
        // Starts at a pixel outside the view, so a failed conversion does not look like a real
        // point.
        TPointIG p(-1, -1);
        EXPECT_TRUE(visor->dc_vista.cvar_Punto(c, p));
        return p;
    }
    // A stroke from a to b, moved through b with the pen held.
    void Trazo(TPointIG a, TPointIG b, int flags_arriba = 0)
    {
        visor->MouseDown(a.x, a.y, 1);
        // The move is sent even when a and b are equal, so a tap made with this helper still
        // includes a move of zero pixels.
        visor->MouseMove(b.x, b.y, 1);
        visor->MouseUp(b.x, b.y, flags_arriba);
    }
    // A waypoint of the user list at pixel p.
    TBaliza* Baliza(TPointIG p, TBalizas* lista = nullptr)
    {
        if (lista == nullptr) lista = doc->Get_Balizas_Usuario();
        auto* b = new TBaliza(lista);
        // The pixel is converted with the view as it is now. After a pan or a zoom the waypoint is
        // no longer under this pixel.
        b->posicion = Pos(p);
        lista->Anyade_Baliza(b);
        return b;
    }
    // A route through the pixels.
    RutaPrueba* Ruta(std::initializer_list<TPointIG> puntos)
    {
        auto* r = new RutaPrueba(&doc->rutas);
        for (const TPointIG& p : puntos) {
            auto* b = new TBaliza(r);
            b->posicion = Pos(p);
            // The points keep the order of the given pixels; tests use that order as the index of
            // a point.
            r->Anyade_Baliza(b, -1, false);
        }
        // The route joins the document only when it is complete. From then on the document holds
        // it, and tests remove it through Cierra_Elemento.
        doc->rutas.Anyade(r);
        return r;
    }
    // A track through the pixels.
    TVolGPS* Track(std::initializer_list<TPointIG> puntos)
    {
        auto* t = new TVolGPS(&doc->vuelos);
        // Anyade returns the new point by reference, so its position is set in place inside the
        // track.
        for (const TPointIG& p : puntos) t->puntos.Anyade().posicion = Pos(p);
        doc->vuelos.Anyade(t);
        return t;
    }
    // How many edit notices were posted to the view window, taken out.
    int Avisos_Edicion()
    {
        int n = 0;
        plat::MSG msg;
        // The lowest and highest message are the same, so only this notice is taken and others
        // stay queued. Because they are removed, a second call counts only what was posted since.
        while (plat::PeekMessageW(&msg, ventana, WM_ACTU_PINTA_POLIVALENTE, WM_ACTU_PINTA_POLIVALENTE, plat::PM_REMOVE))
            ++n;
        return n;
    }

    // The context is the fixture itself. Text and caption are stored at the same index, and the
    // answer is a fixed 1.
    static int Caja(void* ctx, const char* text, const char* caption, int, int)
    {
        auto* f = static_cast<VisorStylus*>(ctx);
        f->textos.push_back(text);
        f->titulos.push_back(caption);
        return 1;
    }
    static void Checks(void* ctx) { ++static_cast<VisorStylus*>(ctx)->checks; }

    plat::ClockFake reloj;
    plat::HWND ventana = nullptr;
    std::unique_ptr<TDatos_Velantis_Pocket> doc;
    std::unique_ptr<TVisor_VelantisPocket> visor;
    std::vector<std::string> textos, titulos;
    int checks = 0;
};

TEST_F(VisorStylus, StrokesWithinTheTapToleranceAreTaps)
{
    // Showing coordinates and editing take strokes of up to 8 pixels as taps; a zoom rectangle
    // below 20 pixels neither zooms nor is consumed.
    struct Caso {
        // dx and dy lead from the pen-down pixel (100, 150) to the pen-up pixel. tap says whether
        // the stroke must still be taken as a tap.
        int estado, modo_base, dx, dy;
        bool tap;
    } casos[] = {
        {kEstadoVerCoordenadas, TZoomScrolls::kModoPan, 0, 0, true},
        {kEstadoVerCoordenadas, TZoomScrolls::kModoPan, 8, 0, true},
        {kEstadoVerCoordenadas, TZoomScrolls::kModoPan, 8, -8, true},
        {kEstadoVerCoordenadas, TZoomScrolls::kModoPan, 9, 0, false},
        {kEstadoVerCoordenadas, TZoomScrolls::kModoPan, 0, -9, false},
        {kEstadoEdicion, TZoomScrolls::kModoPan, 0, 0, true},
        {kEstadoEdicion, TZoomScrolls::kModoPan, 8, 8, true},
        {kEstadoEdicion, TZoomScrolls::kModoPan, -9, 0, false},
        {kEstadoVerCoordenadas, TZoomScrolls::kModoRectZoom, 19, 40, true},
        {kEstadoVerCoordenadas, TZoomScrolls::kModoRectZoom, 40, 19, true},
        {kEstadoVerCoordenadas, TZoomScrolls::kModoRectZoom, 20, 20, false},
    };
    for (const Caso& c : casos) {
        // Lives for one pass only, which is why elemento_select is set back to null before the
        // pass ends.
        Editable editado;
        visor->SetEstado(static_cast<EEstadoVisor2D>(c.estado));
        visor->elemento_select = c.estado == kEstadoEdicion ? &editado : nullptr;
        visor->dc_vista.modo_base = c.modo_base;
        textos.clear();
        const double escala = visor->dc_vista.Escala();
        const TPointIG a(100, 150), b(100 + c.dx, 150 + c.dy);
        Trazo(a, b);
        const TPuntoCoord en_b = Pos(b);  // under the pen-up point once a pan moved the map
        // An edit tap is counted by the element and a coordinate tap by its single message; the
        // state decides which one to look at.
        const bool tap = c.estado == kEstadoEdicion ? editado.taps == 1 : textos.size() == 1;
        EXPECT_EQ(tap, c.tap) << c.estado << " mode " << c.modo_base << " " << c.dx << "," << c.dy;
        if (c.modo_base == TZoomScrolls::kModoRectZoom) {
            // The scale must stay the same exactly when the stroke is a tap. A rectangle of 19 x
            // 40 or 40 x 19 leaves it alone, since one short side is enough, while 20 x 20 zooms.
            EXPECT_EQ(visor->dc_vista.Escala() == escala, c.tap);
        }
        if (tap && c.estado == kEstadoVerCoordenadas) {
            DString esperado;
            en_b.Texto(esperado, false);
            EXPECT_EQ(textos[0], esperado.c_str());
            EXPECT_EQ(titulos[0], "!!!");
        }
        visor->elemento_select = nullptr;
        // Pixel (120, 160) is the middle of the 240 x 320 view, so this keeps the centre and puts
        // the scale back for the next case.
        visor->dc_vista.Centra(Pos(TPointIG(120, 160)), escala);
    }
}

TEST_F(VisorStylus, AnEditTapHandsTheElementThePositionAndTakesItsAnswer)
{
    Editable editado;
    editado.mensaje = "point added";
    visor->SetEstado(kEstadoEdicion);
    visor->elemento_select = &editado;
    // The viewer must hand this index to the element and then replace it with the 5 that the
    // element answers.
    visor->sub_select = 2;
    const TPuntoCoord en(Pos(TPointIG(60, 70)));
    Trazo({60, 70}, {60, 70});
    ASSERT_EQ(editado.taps, 1);
    EXPECT_TRUE(editado.ultima == en);
    EXPECT_EQ(editado.ultima.altitud, -1.0f);  // no relief knows the altitude
    EXPECT_EQ(editado.sub_recibido, 2);
    // Nothing else lies under the pixel, so the element touched is the empty map.
    EXPECT_EQ(editado.elemento_tocado, doc->Charts().Get_Last_Map());
    EXPECT_EQ(visor->sub_select, 5);
    ASSERT_EQ(textos.size(), 1u);
    EXPECT_EQ(textos[0], "point added");
    // Counting also empties the queue of these notices.
    EXPECT_EQ(Avisos_Edicion(), 1);

    // Pen-up flags 1, or editing locked, add nothing.
    Trazo({60, 70}, {60, 70}, 1);
    visor->bloqueo_edicion = 1;
    visor->modo_edicion = 2;
    Trazo({60, 70}, {60, 70});
    // Still the one tap from the start, after both the stroke with flag 1 and the one under the
    // lock.
    EXPECT_EQ(editado.taps, 1);
    // editado ends with this function, while the viewer lives on until TearDown and must not keep
    // its address.
    visor->elemento_select = nullptr;
}

TEST_F(VisorStylus, ADragMovesAnElementOnlyFromElevenPixelsOn)
{
    // The limit applies to each axis by itself. (10, 10) is a stroke of about 14 pixels and does
    // not move the waypoint, but 11 on one axis alone does.
    struct Caso {
        int dx, dy;
        bool mueve;
    } casos[] = {{10, 10, false}, {-10, -10, false}, {0, 0, false}, {11, 0, true}, {0, -11, true}, {-11, 10, true}};
    for (const Caso& c : casos) {
        visor->SetEstado(kEstadoMoverElementos);
        const TPointIG a(80, 90), b(80 + c.dx, 90 + c.dy);
        TBaliza* w = Baliza(a);
        const TPuntoCoord antes = w->posicion;
        visor->MouseDown(a.x, a.y, 1);
        // The pen going down already picks the waypoint, before it is known whether the stroke
        // will be long enough to move it.
        ASSERT_EQ(visor->elemento_drag, w);
        visor->MouseMove(b.x, b.y, 1);
        // The drag point follows the pen below the limit too; only the pen-up decides about the
        // move.
        EXPECT_EQ(visor->punto_drag, b);
        visor->MouseUp(b.x, b.y, 0);
        // The drag ends in the same clean state whether or not the element was moved.
        EXPECT_EQ(visor->elemento_drag, nullptr);
        EXPECT_EQ(visor->sub_drag, -1);
        if (c.mueve) {
            EXPECT_TRUE(w->posicion == Pos(b)) << c.dx << "," << c.dy;
        } else {
            EXPECT_TRUE(w->posicion == antes) << c.dx << "," << c.dy;
        }
        // Every case puts its waypoint at the same pixel, so the old one must be gone before the
        // next pen-down.
        visor->Cierra_Elemento(w);
    }
}

TEST_F(VisorStylus, TurnAndFollowMovesActOnlyInThe3DView)
{
    IDC_ZedazuDEV& dc = visor->dc_vista;
    const float rotacion = dc.rotacion;
    const double x = dc.objetivo.x;
    // In the 2D view a move with either of these bits must neither turn the map nor pan it.
    for (int flags : {2, 16}) {
        visor->MouseDown(100, 100, 1);
        visor->MouseMove(160, 100, flags);
        visor->MouseUp(160, 100, 0);
        EXPECT_EQ(dc.rotacion, rotacion) << flags;
        EXPECT_EQ(dc.objetivo.x, x) << flags;
    }
    // A move without button bits does nothing either.
    visor->MouseDown(100, 100, 1);
    visor->MouseMove(160, 100, 0);
    EXPECT_EQ(dc.objetivo.x, x);
    visor->MouseUp(100, 100, 0);

    // Switches to the 3D view, where the same strokes take effect.
    dc.modo = 1;
    visor->MouseDown(100, 100, 1);
    visor->MouseMove(160, 100, 2);
    // 60 pixels to the right turn the view by 0.6, which is 0.01 for each pixel.
    EXPECT_NEAR(dc.rotacion, rotacion + 0.6f, 1e-5);
    // With the other bit, ten more pixels leave the angle where it was, so this move does not turn
    // the view.
    visor->MouseMove(170, 100, 16);
    EXPECT_NEAR(dc.rotacion, rotacion + 0.6f, 1e-5);
    visor->MouseUp(170, 100, 0);
}

TEST_F(VisorStylus, TheChosenPositionIsDefinedOnlyAfterATapInItsState)
{
    TGeoCode g;
    // The test starts in rectangle zoom and in the 3D view so that entering the state has
    // something to reset; the checks below expect panning, 2D and a rotation of 0.01.
    visor->dc_vista.modo_base = TZoomScrolls::kModoRectZoom;
    visor->dc_vista.modo = 1;
    visor->SetEstado(kEstadoEligePosicion);
    EXPECT_TRUE(visor->Es_Estado_5());
    EXPECT_EQ(visor->dc_vista.modo_base, TZoomScrolls::kModoPan);
    EXPECT_EQ(visor->dc_vista.modo, 0);
    EXPECT_FLOAT_EQ(visor->dc_vista.rotacion, 0.01f);
    EXPECT_EQ(checks, 1);
    // Being in the state is not enough: until a tap there is no chosen position.
    EXPECT_FALSE(visor->GetSelectedPos(g));

    const TPointIG p(50, 60);
    // Converted before the tap, so the expectation does not depend on anything the tap might do to
    // the view.
    const TPuntoCoord en = Pos(p);
    visor->MouseDown(p.x, p.y, 1);
    visor->MouseUp(p.x, p.y, 0);
    ASSERT_TRUE(visor->GetSelectedPos(g));
    EXPECT_TRUE(g.posicion == en);
    // The pen going down far off the view keeps the stroke harmless.
    visor->MouseDown(32767, -32767, 1);
    // The pen jumps by 65534 pixels on each axis, more than 16 signed bits can hold.
    visor->MouseMove(-32767, 32767, 1);
    visor->MouseUp(-32767, 32767, 0);

    visor->SetEstado(kEstadoNormal);
    // The position does not outlive its state, so a caller has to read it before the viewer leaves
    // that state.
    EXPECT_FALSE(visor->GetSelectedPos(g));
    // Still the one call from entering the state; neither the taps nor leaving it add another.
    EXPECT_EQ(checks, 1);
}

TEST_F(VisorStylus, TheHitTestAnswersWaypointsBeforeTracksAndRoutePointsFirstInState14)
{
    // Each case builds its elements around pixel (120, 160) and taps there.
    enum Cosa { kBaliza, kTrack, kRuta, kNada };
    // sub is the index of the point that was hit, or -1 for a waypoint or the bare map.
    struct Caso {
        const char* nombre;
        int estado;
        bool solo_mapas;
        std::vector<Cosa> cosas;
        int dx_track;       // the track point's offset from the tap
        Cosa esperado;
        int64_t sub;
    } casos[] = {
        {"waypoint over a track point", kEstadoNormal, false, {kTrack, kBaliza}, 0, kBaliza, -1},
        {"track point alone", kEstadoNormal, false, {kTrack}, 3, kTrack, 1},
        {"track point at 10 pixels", kEstadoNormal, false, {kTrack}, 10, kNada, -1},
        {"route point over a waypoint in state 14", kEstadoPrioridadRuta, false, {kBaliza, kRuta}, 0, kRuta, 1},
        {"waypoint over a route point", kEstadoNormal, false, {kBaliza, kRuta}, 0, kBaliza, -1},
        {"route point alone", kEstadoNormal, false, {kRuta}, 0, kRuta, 1},
        {"maps only", kEstadoNormal, true, {kBaliza, kTrack, kRuta}, 0, kNada, -1},
        {"empty lists", kEstadoNormal, false, {}, 0, kNada, -1},
    };
    const TPointIG tap(120, 160);
    for (const Caso& c : casos) {
        TBaliza* baliza = nullptr;
        TVolGPS* track = nullptr;
        TRuta* ruta = nullptr;
        for (Cosa k : c.cosas) {
            if (k == kBaliza) baliza = Baliza(tap);
            // Only the middle point, index 1, lies near the tap, which is why a hit must answer 1.
            if (k == kTrack) track = Track({{10, 10}, {120 + c.dx_track, 160}, {200, 300}});
            if (k == kRuta) ruta = Ruta({{20, 300}, tap, {230, 10}});
        }
        visor->SetEstado(static_cast<EEstadoVisor2D>(c.estado));
        // The track point's own pixel (positions round-trip to truncated pixels), the tap beside it.
        TPointIG donde = tap;
        if (track != nullptr && c.dx_track != 0) {
            donde = Pixel(track->puntos[1].posicion);
            // Measured back from the pixel where the track point really lands, so the gap is
            // exactly dx_track. Counting from the nominal pixel could be one off because of the
            // truncation.
            donde.x -= c.dx_track;
        }
        // A value no case expects, so a hit test that leaves sub unwritten is noticed.
        int64_t sub = -7;
        TElementoGPS* e = visor->Elemento_En_Punto(donde, sub, c.solo_mapas);
        // When nothing of the case is hit, the expected answer is the map below and not null.
        TElementoGPS* esperado = c.esperado == kBaliza ? static_cast<TElementoGPS*>(baliza)
                                 : c.esperado == kTrack ? static_cast<TElementoGPS*>(track)
                                 : c.esperado == kRuta  ? static_cast<TElementoGPS*>(ruta)
                                                        : doc->Charts().Get_Last_Map();
        EXPECT_EQ(e, esperado) << c.nombre;
        EXPECT_EQ(sub, c.sub) << c.nombre;
        // The cases share one document, so each removes its elements; a leftover would lie under
        // the tap of the next case.
        if (baliza) visor->Cierra_Elemento(baliza);
        if (track) visor->Cierra_Elemento(track);
        if (ruta) visor->Cierra_Elemento(ruta);
    }
}

TEST_F(VisorStylus, TheHitTestFindsRouteLinesAndNothingOffTheMap)
{
    RutaPrueba* ruta = Ruta({{20, 160}, {220, 160}});
    int64_t sub = 0;
    // Six pixels from the line is still a hit, while the 15 pixels tried below are not. The -1 for
    // segment 0 is the same value that stands for no part at all, so a caller has to look at the
    // element before it reads the index.
    EXPECT_EQ(visor->Elemento_En_Punto({120, 166}, sub, false), ruta);
    EXPECT_EQ(sub, -1);  // -1 - segment 0
    EXPECT_EQ(visor->Elemento_En_Punto({120, 175}, sub, false), doc->Charts().Get_Last_Map());
    // A hidden route is not hit.
    ruta->Oculta();
    EXPECT_EQ(visor->Elemento_En_Punto({120, 160}, sub, false), doc->Charts().Get_Last_Map());
    // Beyond the empty map, and at the ends of the screen coordinates: nothing.
    for (TPointIG p : {TPointIG(-200, 160), TPointIG(32767, 32767), TPointIG(-32767, -32767)}) {
        // Off the map there is nothing to fall back to, so the answer is null and the index is
        // still written.
        EXPECT_EQ(visor->Elemento_En_Punto(p, sub, false), nullptr) << p.x;
        EXPECT_EQ(sub, -1);
    }
}

TEST_F(VisorStylus, SelectionFollowsTheHitUnlessEditingHoldsIt)
{
    TBaliza* w = Baliza({50, 50});
    // The result tells whether anything changed. Here the waypoint becomes hover and selection at
    // once.
    EXPECT_TRUE(visor->SetFocus_Objeto_Coords({50, 50}, false));
    EXPECT_EQ(visor->elemento_select, w);
    EXPECT_EQ(visor->elemento_hover, w);
    EXPECT_EQ(visor->punto_foco, TPointIG(50, 50));
    // The same element again: nothing changes.
    EXPECT_FALSE(visor->SetFocus_Objeto_Coords({51, 50}, false));
    // In state 4 the hover follows the pen, the selection stays.
    visor->SetEstado(kEstadoEdicion);
    EXPECT_TRUE(visor->SetFocus_Objeto_Coords({150, 250}, false));
    // Editing keeps its element even though the pen is now over the map, and the call still
    // returns true because the hover changed.
    EXPECT_EQ(visor->elemento_select, w);
    EXPECT_EQ(visor->elemento_hover, doc->Charts().Get_Last_Map());
    // Editing locked: another element does not take the selection.
    visor->SetEstado(kEstadoNormal);
    visor->bloqueo_edicion = 1;
    visor->modo_edicion = 1;
    // Outside the editing state the lock holds the selection, and the call reports no change.
    EXPECT_FALSE(visor->SetFocus_Objeto_Coords({150, 250}, false));
    EXPECT_EQ(visor->elemento_select, w);
}

TEST_F(VisorStylus, RemovingAnElementTakesItFromTheListThatHoldsIt)
{
    TBalizas* lista = doc->Get_Balizas_Usuario();
    TBaliza* w = Baliza({40, 40});
    // A second waypoint, so that the list is not empty after w has been removed.
    Baliza({45, 45});
    TVolGPS* track = Track({{10, 10}, {20, 20}});
    TRuta* ruta = Ruta({{30, 30}, {60, 60}, {90, 90}});
    TRuta* otra = Ruta({{100, 100}, {110, 110}});
    // Belongs to no list of the document, so removing it must fail.
    Editable ajeno;

    EXPECT_FALSE(visor->Cierra_Elemento(nullptr));
    EXPECT_FALSE(visor->Cierra_Elemento(&ajeno));

    // The viewer must drop each pointer it holds to a removed element, or it would point to
    // something that is gone.
    visor->elemento_hover = track;
    EXPECT_TRUE(visor->Cierra_Elemento(track));
    EXPECT_EQ(doc->vuelos.elementos.Num(), 0);
    EXPECT_EQ(visor->elemento_hover, nullptr);

    visor->elemento_select = w;
    // Marks the list as saved first, so that Modificado can only be true because of the removal.
    lista->TeGuarde();
    EXPECT_TRUE(visor->Cierra_Elemento(w));
    EXPECT_EQ(lista->Num_Balizas(), 1);
    EXPECT_TRUE(lista->Modificado());
    EXPECT_EQ(visor->elemento_select, nullptr);

    // A route point: the selected index of its route moves back when at or after it.
    struct Caso {
        // The index removed, the index selected before and the one expected after. Removing point
        // 1 turns 2 into 1 and 1 into 0 but leaves 0 alone; removing point 0 while it is selected
        // gives -1, no point.
        int quitado, seleccionado, despues;
    } casos[] = {{1, 1, 0}, {1, 2, 1}, {1, 0, 0}, {0, 0, -1}};
    for (const Caso& c : casos) {
        TRuta* r = Ruta({{30, 30}, {60, 60}, {90, 90}});
        visor->elemento_select = r;
        visor->sub_select = c.seleccionado;
        // The element passed is a point inside the route, so the viewer has to find the route that
        // holds it.
        ASSERT_TRUE(visor->Cierra_Elemento(&(*r)[c.quitado]));
        EXPECT_EQ(r->Num_Balizas(), 2);
        EXPECT_EQ(visor->sub_select, c.despues) << c.quitado << " " << c.seleccionado;
        // Only the index changes; the route itself stays selected.
        EXPECT_EQ(visor->elemento_select, r);
        visor->Cierra_Elemento(r);
    }

    EXPECT_TRUE(visor->Cierra_Elemento(ruta));
    EXPECT_EQ(doc->rutas.elementos.Num(), 1);
    // The address shows that the right route is left, which the count alone would not.
    EXPECT_EQ(&doc->rutas.elementos[0], otra);

    // A list goes with what the viewer held inside it.
    TBaliza* dentro = Baliza({70, 70});
    visor->elemento_select = dentro;
    visor->elemento_drag = dentro;
    // The waypoint inside goes together with its list, so neither dentro nor lista may be used
    // after this line.
    EXPECT_TRUE(visor->Cierra_Elemento(lista));
    EXPECT_EQ(doc->balizas.elementos.Num(), 0);
    EXPECT_EQ(visor->elemento_select, nullptr);
    EXPECT_EQ(visor->elemento_drag, nullptr);

    // The map: the edit lock goes with it.
    visor->bloqueo_edicion = 1;
    EXPECT_TRUE(visor->Cierra_Elemento(doc->Charts().Get_Last_Map()));
    EXPECT_FALSE(doc->Charts().HayMapas());
    EXPECT_EQ(visor->bloqueo_edicion, 0);
    // With nothing left, a tap finds nothing.
    int64_t sub = 0;
    // Null and not the map, since the map that used to be the fallback has been closed.
    EXPECT_EQ(visor->Elemento_En_Punto({120, 160}, sub, false), nullptr);
}

TEST_F(VisorStylus, ARouteThatShrankBetweenPenDownAndUpIsLeftAlone)
{
    TRuta* ruta = Ruta({{30, 30}, {60, 60}, {90, 90}});
    visor->SetEstado(kEstadoEdicion);
    visor->elemento_select = ruta;
    // The pen goes down on the third point. The route is taken for dragging together with index 2.
    visor->MouseDown(90, 90, 1);
    ASSERT_EQ(visor->elemento_drag, ruta);
    EXPECT_EQ(visor->sub_drag, 2);
    EXPECT_EQ(visor->sub_select, 2);
    const TPuntoCoord primero = (*ruta)[0].posicion;
    // Removed from the end, so that index 1 is still valid for the second call. Only point 0
    // remains, and the index 2 noted at pen-down no longer exists.
    visor->Cierra_Elemento(&(*ruta)[2]);
    visor->Cierra_Elemento(&(*ruta)[1]);
    // 60 pixels on each axis is far beyond the tolerance for a tap, so the stroke cannot pass as
    // one.
    visor->MouseMove(150, 150, 1);
    visor->MouseUp(150, 150, 0);
    EXPECT_EQ(visor->elemento_drag, nullptr);
    EXPECT_EQ(ruta->Num_Balizas(), 1);
    // The drag must not fall back on the point that is left: it keeps its exact position.
    EXPECT_TRUE((*ruta)[0].posicion == primero);
}

TEST_F(VisorStylus, AZoomStrokeKeepsItsRectangleForThePainterUntilPenUp)
{
    IDC_ZedazuDEV& dc = visor->dc_vista;
    dc.modo_base = TZoomScrolls::kModoRectZoom;
    visor->MouseDown(150, 200, 1);
    // The pen-down alone opens no rectangle; that takes the first move.
    EXPECT_FALSE(dc.Zoom_Rect_En_Curso());
    visor->MouseMove(90, 120, 1);
    EXPECT_TRUE(dc.Zoom_Rect_En_Curso());
    // The pen moved up and to the left, from (150, 200) to (90, 120), yet the smaller coordinates
    // come first in the rectangle.
    EXPECT_EQ(dc.rect_zoom, TRectIG(90, 120, 150, 200));
    const double escala = dc.Escala();
    visor->MouseUp(90, 120, 0);
    EXPECT_FALSE(dc.Zoom_Rect_En_Curso());
    // 240 / 60 and 320 / 80 are both 4, so the rectangle has the shape of the view and neither
    // side limits the zoom.
    EXPECT_NEAR(dc.Escala() / escala, 4.0, 0.1);  // 60 x 80 of a 240 x 320 view
}
