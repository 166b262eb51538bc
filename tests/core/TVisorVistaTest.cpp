// The viewer base's view and element operations: held zoom keys, the arrow keys' page steps,
// closing and saving groups of elements, the new waypoint list, the track tools with their
// text input and answers, the elevation models chosen, the map for the view and the map shift.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/RecordingLog.h"
#include "base/TConfig.h"
#include "base/TUnidades.h"
#include "core/TOpenFileNameOrvex.h"
#include "core/TCruzCursor.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/Baliza.h"
#include "data/DatosFixture.h"
#include "data/TBalizas.h"
#include "data/TComandasVelantis.h"
#include "geodesy/TRectCoord.h"
#include "gps/DialogosDispositivo.h"
#include "graphics/AyudasVelantis.h"
#include "maps/TCjtoCharts.h"
#include "maps/TMapa.h"
#include "maps/TRelieves.h"
#include "platform/clock/ClockFake.h"
#include "platform/ui/UiHooks.h"
#include "platform/window/DialogFake.h"
#include "support/DialogosPrueba.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// The viewer over a fixed 400 x 300 view of an empty map around Barcelona, with a recording
// message box and a text input that answers at once when given a text.
class VisorVista : public DatosDatumsFixture {
protected:
    void SetUp() override
    {
        DatosDatumsFixture::SetUp();
        Config->Windows.Cargar_Ultimos_Objetos = false;
        visor = std::make_unique<TVisor_VelantisPocket>();
        doc = std::make_unique<TDatos_Velantis_Pocket>(visor.get());
        doc->visor = visor.get();
        visor->Set_Documento(doc.get());
        doc->Pon_Callback_MessageBox(Caja, this);
        visor->Set_Callback_Pide_Texto(Texto, this);
        visor->dc_vista.usa_rect_fijo = true;
        visor->dc_vista.rect_fijo = TRectIG(0, 0, 400, 300);
        visor->Mapa_Vacio_Extension(TRectCoord(Posicion(2.0, 41.3), Posicion(2.3, 41.5)), nullptr);
        ASSERT_NE(visor->dc_vista.Proyeccion(), nullptr);
        // The transform as a paint leaves it.
        visor->dc_vista.Calcula_Vista3D();
    }
    void TearDown() override
    {
        doc.reset();
        visor.reset();
        DatosDatumsFixture::TearDown();
    }
    // A track of the document with n points, unmodified.
    TVolGPS* Track(int n)
    {
        auto* t = new TVolGPS(&doc->vuelos);
        for (int i = 0; i < n; ++i) t->puntos.Anyade().posicion = Posicion(2.1 + i * 0.001, 41.4);
        EXPECT_TRUE(doc->Anyade_Elemento_Leido(t));
        return t;
    }
    // How far, in pixels, the map moves on the screen while fn runs: the point the view looks
    // at moves against it, by pixels over the scale (north up).
    TPointIG Desplazamiento_Tras(void (*fn)(TVisor_VelantisPocket&))
    {
        const vector3D antes = visor->dc_vista.objetivo;
        fn(*visor);
        const double s = visor->dc_vista.escala_zoom;
        const vector3D despues = visor->dc_vista.objetivo;
        return TPointIG{static_cast<int>(std::lround((antes.x - despues.x) * s)),
                        static_cast<int>(std::lround((despues.y - antes.y) * s))};
    }
    static int Caja(void* ctx, const char* texto, const char*, int, int)
    {
        auto* f = static_cast<VisorVista*>(ctx);
        f->preguntas.push_back(texto);
        return f->respuesta;
    }
    static int Texto(void* ctx, const char* prompt, const char*, const char* inicial)
    {
        auto* f = static_cast<VisorVista*>(ctx);
        f->prompts.push_back(prompt);
        f->iniciales.push_back(inicial);
        if (f->texto_inmediato == nullptr) return 0;
        f->visor->EndInputText(1, f->texto_inmediato);
        return 1;
    }

    plat::ClockFake reloj;
    std::unique_ptr<TVisor_VelantisPocket> visor;
    std::unique_ptr<TDatos_Velantis_Pocket> doc;
    std::vector<std::string> preguntas;
    std::vector<std::string> prompts;
    std::vector<std::string> iniciales;
    const char* texto_inmediato = nullptr;
    int respuesta = TVisor_Velantis_Comun::kRespuestaNo;
};

// The filter's log lines.
std::vector<std::string> Filtros(const RecordingLog& log)
{
    std::vector<std::string> v;
    for (const auto& e : log.entries)
        if (e.text.rfind("Track filter", 0) == 0) v.push_back(e.text);
    return v;
}

}  // namespace

TEST_F(VisorVista, AHeldZoomKeyStepsLessButNeverBelowHalf)
{
    struct Caso {
        bool mas;
        int ms;
        float factor_velocidad;
        double escala;  // the scale after over before
    } casos[] = {
        {true, 0, 1.0f, 1.0 / 0.8},     // the default step
        {true, 100, 1.0f, 1.0 / 0.9},   // 1 - 100 / 1000
        {true, 600, 1.0f, 2.0},         // 0.4 becomes 0.5
        {true, 600, 2.0f, 1.0 / 0.7},   // a faster replay steps less
        {true, 600, 0.0f, 2.0},         // no replay factor: the smallest step
        {false, 0, 1.0f, 0.8},
        {false, 600, 1.0f, 0.5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.mas << " " << c.ms << " " << c.factor_velocidad);
        visor->factor_velocidad = c.factor_velocidad;
        visor->dc_vista.flags_vista = 0;
        const double antes = visor->dc_vista.escala_zoom;
        if (c.mas) visor->Zoom_Mas(nullptr, true, -1, c.ms);
        else visor->Zoom_Menos(nullptr, true, -1, c.ms);
        EXPECT_NEAR(visor->dc_vista.escala_zoom / antes, c.escala, 1e-5);
        EXPECT_NE(visor->dc_vista.flags_vista & IDC_Velantis::kVistaMovida2, 0u);
    }
    // The commands take the held time from their flags.
    const double antes = visor->dc_vista.escala_zoom;
    visor->factor_velocidad = 1.0f;
    EXPECT_EQ(visor->Ejecuta_Comanda(Command_Vistas_101, 0, "", 600), 1);
    EXPECT_NEAR(visor->dc_vista.escala_zoom / antes, 2.0, 1e-5);
    EXPECT_EQ(visor->Ejecuta_Comanda(Command_Vistas_102, 0, "", 600), 1);
    EXPECT_NEAR(visor->dc_vista.escala_zoom / antes, 1.0, 1e-5);
}

TEST_F(VisorVista, AnArrowKeyPagesByItsHeldTime)
{
    // Without a hold time the default quarter of the view, with 1200 ms the whole view.
    const TPointIG d0 =
        Desplazamiento_Tras([](TVisor_VelantisPocket& v) { EXPECT_TRUE(v.CursorFlechas_KeyUp(38, -1)); });
    EXPECT_NEAR(d0.x, 0, 1);
    EXPECT_NEAR(d0.y, 75, 1);
    const TPointIG d1 = Desplazamiento_Tras([](TVisor_VelantisPocket& v) { v.CursorFlechas_KeyUp(39, 1200); });
    EXPECT_NEAR(d1.x, -400, 1);
    EXPECT_NEAR(d1.y, 0, 1);
    const TPointIG d2 =
        Desplazamiento_Tras([](TVisor_VelantisPocket& v) { v.Ejecuta_Comanda(Command_Vistas_Pan_Izquierda, 0, "", 600); });
    EXPECT_NEAR(d2.x, 200, 1);
}

TEST_F(VisorVista, TheCentreCrossMovesAndTheViewFollowsAtTheEdge)
{
    TCruzCursor& cruz = visor->Cruz_Centro();
    cruz.Centra(visor->dc_vista);
    ASSERT_TRUE(cruz.valido);
    EXPECT_TRUE(visor->CursorFlechas_KeyUp(TCruzCursor::kDerecha, -1));
    EXPECT_EQ(cruz.x, 205);
    EXPECT_EQ(visor->punto_tap.x, 205);
    // Near the left edge the map scrolls right and the cross moves back with it.
    cruz.x = 12;
    cruz.y = 150;
    struct Estado {
        static void Izquierda(TVisor_VelantisPocket& v) { v.CursorFlechas_KeyUp(TCruzCursor::kIzquierda, -1); }
    };
    const TPointIG d = Desplazamiento_Tras(Estado::Izquierda);
    EXPECT_EQ(d.x, 10);
    EXPECT_EQ(d.y, 0);
    EXPECT_EQ(cruz.x, 17);
    EXPECT_EQ(visor->punto_tap.x, 17);
}

TEST_F(VisorVista, ClosingGroupsClosesTheUnmodifiedAndAsksAboutTheModified)
{
    Track(3);
    TVolGPS* guardado = Track(3);
    Track(3);
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Vuelos_786, guardado, 0), 1);
    ASSERT_EQ(doc->vuelos.elementos.Num(), 1);
    EXPECT_EQ(&doc->vuelos.elementos[0], guardado);
    EXPECT_TRUE(preguntas.empty());
    // A modified track is asked about; no closes it.
    guardado->TeModifique();
    Track(2);
    EXPECT_EQ(visor->Ejecuta_Comanda(Command_Vuelos_709, 0, "", 0), 1);
    EXPECT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(doc->vuelos.elementos.Num(), 0);
    // A track the document does not hold closes nothing.
    Track(2);
    TVolGPS suelto(nullptr);
    visor->Cierra_Otros_Tracks(&suelto);
    EXPECT_EQ(doc->vuelos.elementos.Num(), 1);
}

TEST_F(VisorVista, ANewWaypointListIsAddedModifiedAndCloses)
{
    const int antes = doc->balizas.elementos.Num();
    EXPECT_EQ(visor->Ejecuta_Comanda(Command_Waypoints_413, 0, "", 0), 1);
    ASSERT_EQ(doc->balizas.elementos.Num(), antes + 1);
    TBalizas& nueva = doc->balizas.elementos[antes];
    EXPECT_NE(nueva.Get_Flags() & TElementoGPS::kFlagModificado, 0u);
    EXPECT_FALSE(nueva.Get_Nombre().IsEmpty());
    // Closing the lists closes the empty one at once; a list with a waypoint is asked about and
    // closes on no.
    auto* b = new TBaliza(doc->Get_Balizas_Usuario());
    b->posicion = Posicion(2.1, 41.4);
    doc->Get_Balizas_Usuario()->Anyade_Baliza(b);
    doc->Get_Balizas_Usuario()->TeModifique();
    EXPECT_EQ(visor->Ejecuta_Comanda(Command_Waypoints_414, 0, "", 0), 1);
    EXPECT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(doc->balizas.elementos.Num(), 0);
}

TEST_F(VisorVista, TheFilterAnswerRunsOnceOnThePendingTrack)
{
    RecordingLog log;
    TVolGPS* t = Track(5);
    // Asked later: the prompt offers 10, and kind 11 waits with the track.
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Vuelos_754, t, 0), 1);
    EXPECT_EQ(iniciales, std::vector<std::string>{"10"});
    EXPECT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kDialogoFiltro);
    EXPECT_EQ(visor->elemento_dialogo, t);
    visor->EndInputText(1, "1");
    EXPECT_EQ(visor->tipo_dialogo, 0);
    EXPECT_EQ(visor->elemento_dialogo, nullptr);
    // Twice: the second answer finds nothing pending.
    visor->EndInputText(1, "20");
    ASSERT_EQ(Filtros(log).size(), 1u);
    EXPECT_NE(Filtros(log)[0].find("(3)"), std::string::npos) << Filtros(log)[0];

    // The texts: what is no number does nothing; a negative becomes the least parameter.
    struct Caso {
        const char* texto;
        const char* parametro;  // null: not filtered
    } casos[] = {{"abc", nullptr}, {"", nullptr}, {"5x", nullptr}, {"\xe2\x88\x92" "5", nullptr},
                 {"-5", "(3)"}, {"1e9", "(1e+09)"}, {"7.5", "(7.5)"}, {"1e999", nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        log.entries.clear();
        texto_inmediato = c.texto;
        visor->Pide_Filtro(t);
        EXPECT_EQ(visor->tipo_dialogo, 0);
        const auto lineas = Filtros(log);
        ASSERT_EQ(lineas.size(), c.parametro ? 1u : 0u);
        if (c.parametro) {
            EXPECT_NE(lineas[0].find(c.parametro), std::string::npos) << lineas[0];
        }
    }
    EXPECT_EQ(t->Num_Points(), 5);
}

TEST_F(VisorVista, TheTextAnswerWithoutItsKindOrTrackDoesNothing)
{
    RecordingLog log;
    // Nothing pending.
    visor->Fin_Pedir_Texto(1, "5");
    // Another kind stays pending for its own answer.
    visor->tipo_dialogo = 7;
    visor->Fin_Pedir_Texto(1, "5");
    EXPECT_EQ(visor->tipo_dialogo, 7);
    visor->tipo_dialogo = 0;
    // Cancelled, or the track closed meanwhile: cleared, nothing run.
    TVolGPS* t = Track(4);
    visor->Pide_Filtro(t);
    visor->EndInputText(0, "5");
    EXPECT_EQ(visor->tipo_dialogo, 0);
    visor->Pide_Filtro(t);
    visor->Cierra_Tracks();
    visor->EndInputText(1, "5");
    EXPECT_EQ(visor->elemento_dialogo, nullptr);
    // A generic element is no track: nothing asked.
    TElementoGPS generico(TOG_GENERICO, nullptr);
    visor->Pide_Filtro(&generico);
    EXPECT_EQ(prompts.size(), 2u);
    EXPECT_TRUE(Filtros(log).empty());
}

TEST_F(VisorVista, TheSegmentToolsWorkAtTheTrackPointNearestTheTap)
{
    TVolGPS* t = Track(6);
    TPointIG p{0, 0};
    ASSERT_TRUE(visor->dc_vista.cvar_Punto(t->puntos[3].posicion, p));
    visor->punto_tap = TPointIG{p.x + 3, p.y - 2};
    int i = -1;
    double d = 0;
    EXPECT_EQ(visor->Punto_Track_Cercano(visor->punto_tap, i, d), t);
    EXPECT_EQ(i, 3);
    EXPECT_NEAR(d, std::hypot(3.0, 2.0), 1e-9);
    // Split there: the point is doubled to start the new segment.
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Vuelos_768, t, 0), 1);
    ASSERT_EQ(t->Num_Points(), 7);
    EXPECT_EQ(t->Segment_Start(5), 4);
    // Deleting asks first: no keeps it, yes deletes the segment under the tap.
    visor->punto_tap = p;
    respuesta = TVisor_Velantis_Comun::kRespuestaNo;
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Vuelos_769, t, 0), 1);
    EXPECT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(t->Num_Points(), 7);
    respuesta = TVisor_Velantis_Comun::kRespuestaSi;
    visor->Borra_Segmento(t, true);
    EXPECT_LT(t->Num_Points(), 7);
    // A live track is not changed.
    const int n = t->Num_Points();
    t->vivo = 1;
    visor->Borra_Segmento(t, false);
    visor->Divide_Track(t);
    EXPECT_EQ(t->Num_Points(), n);
    t->vivo = 0;
    // No track shown: nothing is asked.
    respuesta = TVisor_Velantis_Comun::kRespuestaNo;
    visor->Cierra_Tracks();
    ASSERT_EQ(doc->vuelos.elementos.Num(), 0);
    preguntas.clear();
    visor->Borra_Segmento(nullptr, true);
    EXPECT_TRUE(preguntas.empty());
    EXPECT_EQ(visor->Punto_Track_Cercano(p, i, d), nullptr);
    EXPECT_EQ(i, -1);
}

TEST_F(VisorVista, TheReductionAnswerReducesBelowThePointCountOnly)
{
    TVolGPS* t = Track(50);
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Popup_Vuelos_2207, t, 0), 1);
    EXPECT_EQ(iniciales, std::vector<std::string>{"50"});
    EXPECT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kDialogoReduccion);
    EXPECT_EQ(visor->elemento_dialogo, t);
    // More points than the track has, and texts that are no whole number, do nothing.
    for (const char* texto : {"60", "50", "abc", "", "-5x", "\xe2\x88\x92" "5", "1e9", "2.5", "99999999999"}) {
        SCOPED_TRACE(texto);
        visor->Fin_Pedir_Texto(1, texto);
        EXPECT_EQ(t->Num_Points(), 50);
        visor->tipo_dialogo = TVisor_Velantis_Comun::kDialogoReduccion;
        visor->elemento_dialogo = t;
    }
    visor->EndInputText(1, "10");
    EXPECT_EQ(t->Num_Points(), 10);
    EXPECT_TRUE(t->Modificado());
    EXPECT_EQ(visor->tipo_dialogo, 0);
    // A live track is not offered.
    t->vivo = 1;
    visor->Pide_Reduccion(t);
    EXPECT_EQ(iniciales.size(), 1u);
    EXPECT_EQ(visor->tipo_dialogo, 0);
}

TEST_F(VisorVista, TimesAtASpeedAskBeforeReplacingTimes)
{
    TUnidades unidades;
    TUnidades* antes = Unidades;
    Unidades = &unidades;
    reloj.SetUnixMilliseconds(1700000000000LL);  // November 2023
    TVolGPS* t = Track(4);
    // No times: no question; the speed in the user's unit (km/h by default).
    texto_inmediato = "36";
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Popup_Vuelos_2208, t, 0), 1);
    EXPECT_TRUE(preguntas.empty());
    EXPECT_EQ(iniciales, std::vector<std::string>{"4"});
    const double d = t->puntos[1].posicion.Distancia(t->puntos[0].posicion, 1);
    EXPECT_NEAR((t->puntos[1].tiempo - t->puntos[0].tiempo).seconds, d / 10.0, 0.002);
    EXPECT_GT(t->Duration(), 1.0);
    // Timed now: a no to the question keeps the times and asks no speed.
    const TTempsUTC primero = t->puntos[0].tiempo;
    respuesta = TVisor_Velantis_Comun::kRespuestaNo;
    texto_inmediato = "72";
    visor->Pide_Velocidad(t);
    EXPECT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(iniciales.size(), 1u);
    EXPECT_TRUE(t->puntos[0].tiempo == primero);
    respuesta = TVisor_Velantis_Comun::kRespuestaSi;
    visor->Pide_Velocidad(t);
    EXPECT_NEAR((t->puntos[1].tiempo - t->puntos[0].tiempo).seconds, d / 20.0, 0.002);
    // A speed that is no number, or none, leaves the times.
    for (const char* texto : {"fast", "0", "-3"}) {
        const double antes_paso = (t->puntos[1].tiempo - t->puntos[0].tiempo).seconds;
        texto_inmediato = texto;
        visor->Pide_Velocidad(t);
        EXPECT_NEAR((t->puntos[1].tiempo - t->puntos[0].tiempo).seconds, antes_paso, 1e-6) << texto;
    }
    Unidades = antes;
}

TEST_F(VisorVista, GroundPointsAndWrongPointsGoFromTheTrack)
{
    // Standing points, a climb away, standing points again.
    TVolGPS* t = Track(0);
    double s = 0;
    auto punto = [&](double metros, float altitud) {
        TPuntVol& p = t->puntos.Anyade();
        p.posicion = Posicion(2.1, 41.4 + metros / 111194.92664455874);
        p.Set_Altitudes(altitud);
        p.tiempo = TTempsUTC(2010, 6, 1, 10, 0, 0) + TDifTemps(s++);
    };
    for (int i = 0; i < 10; ++i) punto((i % 3) * 0.5, 100);
    for (int i = 1; i <= 30; ++i) punto(20.0 * i, 100.0f + 3 * i);
    for (int i = 0; i < 10; ++i) punto(600.0 + (i % 2) * 0.5, 190);
    t->TeModifique();
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Popup_Vuelos_2206, t, 0), 1);
    EXPECT_EQ(t->Num_Points(), 32);
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_NE(preguntas[0].find("ground"), std::string::npos) << preguntas[0];
    // A point 600 km off the line is wrong; the cleaning removes it.
    t->puntos[15].posicion.latitud += 6.0;
    t->TeModifique();
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Popup_Vuelos_2209, t, 0), 1);
    EXPECT_EQ(t->Num_Points(), 31);
    // A live track is left alone.
    t->vivo = 1;
    visor->Recorta_Puntos_Suelo(t);
    visor->Limpia_Track(t);
    EXPECT_EQ(preguntas.size(), 1u);
    t->vivo = 0;
}

TEST_F(VisorVista, TheSubtrackOfASegmentIsOfferedToTheSaveChooser)
{
    struct Peticion {
        std::vector<std::string> ficheros;
    } r;
    visor->Set_Callback_Abre_Fichero(
        [](void* c, TOpenFileNameOrvex& p) {
            static_cast<Peticion*>(c)->ficheros.push_back(p.fichero.c_str());
            return 0;
        },
        &r);
    TVolGPS* t = Track(8);
    t->Set_Nombre(TStringNomFitx("\\My Documents\\vuelo.gpx"));
    t->puntos[4].continua_tramo = 0;
    t->puntos[4].tramo = new TDatosTramoTrack(0xFF);
    TPointIG p{0, 0};
    ASSERT_TRUE(visor->dc_vista.cvar_Punto(t->puntos[5].posicion, p));
    visor->punto_tap = p;
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Vuelos_788, t, 0), 1);
    ASSERT_EQ(doc->vuelos.elementos.Num(), 2);
    const TVolGPS& sub = doc->vuelos.elementos[1];
    EXPECT_EQ(sub.Num_Points(), 4);
    EXPECT_STREQ(sub.Get_Nombre().c_str(), "\\My Documents\\vuelo_subtrack.TRK");
    EXPECT_DOUBLE_EQ(sub.puntos[0].posicion.longitud, t->puntos[4].posicion.longitud);
    // The chooser proposes the name without its folder and extension.
    EXPECT_EQ(r.ficheros, std::vector<std::string>{"vuelo_subtrack"});
    EXPECT_EQ(t->Num_Points(), 8);
    // A segment of one point gives none.
    t->puntos[7].continua_tramo = 0;
    t->puntos[7].tramo = new TDatosTramoTrack(0xFF00);
    ASSERT_TRUE(visor->dc_vista.cvar_Punto(t->puntos[7].posicion, visor->punto_tap));
    visor->Extrae_Subtrack(t);
    EXPECT_EQ(doc->vuelos.elementos.Num(), 2);
}

TEST_F(VisorVista, ATrackFromARouteJoinsTheDocumentOncePerName)
{
    auto* ruta = new TRuta(&doc->rutas);
    ruta->Set_Nombre(TStringNomFitx("\\My Documents\\paseo.rte"));
    for (int i = 0; i < 3; ++i) ruta->Anyade_Punto(Posicion(2.1 + 0.01 * i, 41.4), "p");
    doc->rutas.Anyade(ruta);
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Rutas_861, ruta, 0), 1);
    ASSERT_EQ(doc->vuelos.elementos.Num(), 1);
    const TVolGPS& t = doc->vuelos.elementos[0];
    EXPECT_STREQ(t.Get_Nombre().c_str(), "Track from paseo.trk");
    EXPECT_GE(t.Num_Points(), 3);
    EXPECT_TRUE(t.Modificado());
    EXPECT_NE(t.Get_Flags() & TElementoGPS::kFlagNoGuardado, 0u);
    // The same name again: nothing more joins.
    visor->Track_Desde_Ruta(ruta);
    EXPECT_EQ(doc->vuelos.elementos.Num(), 1);
    // A route the document does not hold gives none.
    TRuta suelta(nullptr);
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Rutas_861, &suelta, 0), 1);
    EXPECT_EQ(doc->vuelos.elementos.Num(), 1);
}

TEST_F(VisorVista, ReceivedTracksAreCutPerDayAndNamedAfterTheirDate)
{
    const TDifTemps bias = TimeZone_Bias;
    TimeZone_Bias = TDifTemps(0);
    // A track from 23:00 to 01:00 UTC, a track without points, one of a single point.
    auto recibido = [&](int n, int hora) {
        auto* t = new TVolGPS(nullptr);
        for (int i = 0; i < n; ++i) {
            TPuntVol& p = t->puntos.Anyade();
            p.posicion = Posicion(2.1 + i * 0.0001, 41.4);
            p.tiempo = TTempsUTC(2024, 3, 10, hora, 0, 0) + TDifTemps(1800.0 * i);
        }
        t->Recalculate(1, false);
        return t;
    };
    VectorP<TVolGPS> tracks(1, 1, true);
    tracks.Inserta_En(recibido(5, 23));
    tracks.Inserta_En(recibido(0, 10));
    tracks.Inserta_En(recibido(1, 10));
    respuesta = TVisor_Velantis_Comun::kRespuestaSi;
    visor->Anyadir_Vuelo_GPS(tracks, true);
    EXPECT_EQ(tracks.Num(), 0);
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_NE(preguntas[0].find("one track per day"), std::string::npos) << preguntas[0];
    ASSERT_EQ(doc->vuelos.elementos.Num(), 2);
    const std::string a = doc->vuelos.elementos[0].Get_Nombre().c_str();
    const std::string b = doc->vuelos.elementos[1].Get_Nombre().c_str();
    EXPECT_EQ(a.substr(a.size() - 14), "2024-03-10.trk") << a;
    EXPECT_EQ(b.substr(b.size() - 14), "2024-03-11.trk") << b;
    EXPECT_EQ(doc->vuelos.elementos[0].Num_Points(), 2);
    EXPECT_EQ(doc->vuelos.elementos[1].Num_Points(), 3);
    EXPECT_NE(doc->vuelos.elementos[0].Get_Flags() & TElementoGPS::kFlagNoGuardado, 0u);

    // A track of a date the document has already: the counter after the date. A no keeps the
    // days together.
    tracks.Inserta_En(recibido(3, 22));
    tracks.Inserta_En(recibido(2, 1));
    respuesta = TVisor_Velantis_Comun::kRespuestaNo;
    visor->Anyadir_Vuelo_GPS(tracks, true);
    ASSERT_EQ(doc->vuelos.elementos.Num(), 4);
    const std::string c = doc->vuelos.elementos[2].Get_Nombre().c_str();
    const std::string d = doc->vuelos.elementos[3].Get_Nombre().c_str();
    EXPECT_EQ(c.substr(c.size() - 16), "2024-03-10-1.trk") << c;
    EXPECT_EQ(d.substr(d.size() - 16), "2024-03-10-2.trk") << d;
    EXPECT_EQ(doc->vuelos.elementos[2].Num_Points(), 3);

    // Not to be kept: nothing joins.
    tracks.Inserta_En(recibido(3, 12));
    visor->Anyadir_Vuelo_GPS(tracks, false);
    EXPECT_EQ(tracks.Num(), 0);
    EXPECT_EQ(doc->vuelos.elementos.Num(), 4);
    TimeZone_Bias = bias;
}

TEST_F(VisorVista, ARouteFromATrackIsAddedAndSaidSo)
{
    TVolGPS* t = Track(20);
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Popup_Vuelos_2202, t, 0), 1);
    ASSERT_EQ(doc->rutas.elementos.Num(), 1);
    EXPECT_GE(doc->rutas.elementos[0].Num_Balizas(), 3);
    EXPECT_STREQ(doc->rutas.elementos[0][0].nombre_baliza.c_str(), "Start");
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(preguntas[0].rfind("Route made from the track", 0), 0u) << preguntas[0];
    // A track of one point makes none, and says why.
    TVolGPS* uno = Track(1);
    visor->Ruta_Desde_Track(uno);
    EXPECT_EQ(doc->rutas.elementos.Num(), 1);
    ASSERT_EQ(preguntas.size(), 2u);
    EXPECT_NE(preguntas[1].find("2 points"), std::string::npos) << preguntas[1];
}

// The elevation-model command replaces the loaded models with the chosen ones; cancelled, it
// leaves them. A model that does not read ends it with false and its error shown.
TEST_F(VisorVista, ChosenElevationModelsReplaceTheLoadedOnes)
{
    struct Chooser {
        const char* fichero = nullptr;
        std::vector<std::string> titulos;
        std::vector<int> modos;
    } r;
    const TGanchoSelectorFicheros anterior = Gancho_Selector_Ficheros;
    Gancho_Selector_Ficheros.contexto = &r;
    Gancho_Selector_Ficheros.callback = [](void* c, TOpenFileNameOrvex& p) {
            auto* r = static_cast<Chooser*>(c);
            r->titulos.push_back(p.titulo.c_str());
            r->modos.push_back(p.modo);
            if (r->fichero == nullptr) return 1;
            p.fichero = r->fichero;
            p.aceptado = 1;
            return 1;
        };
    auto* propio = new TRelieve(&doc->Relieves());
    propio->Set_Nombre(TStringNomFitx("\\My Documents\\a.rdem"));
    doc->Relieves().Anyade_Relieve(propio);

    EXPECT_FALSE(visor->Abre_Relieves());
    EXPECT_EQ(doc->Relieves().Num_Dems(), 1);
    EXPECT_TRUE(preguntas.empty());

    Write("docs/h.3dr", "not read yet");
    r.fichero = "\\My Documents\\h.3dr";
    EXPECT_EQ(visor->Ejecuta_Comanda(Command_Mapa3D_601, 0, "", 0), 1);
    EXPECT_EQ(doc->Relieves().Num_Dems(), 0);
    EXPECT_EQ(preguntas, std::vector<std::string>{"Load: Command not implemented"});
    EXPECT_EQ(r.titulos, (std::vector<std::string>{"Open elevation models", "Open elevation models"}));
    EXPECT_EQ(r.modos, (std::vector<int>{1, 1}));
    Gancho_Selector_Ficheros = anterior;
}

// Without a catalogued map for the view nothing opens and the maps shown stay.
TEST_F(VisorVista, TheMapForTheViewOpensNothingWithoutACataloguedOne)
{
    // A view whose corners have positions, so the index is asked.
    visor->dc_vista.Centra(Posicion(2.15, 41.4), 0.01);
    const TMapa* antes = doc->Charts().Get_Last_Map();
    const int num = doc->Charts().Mapas().Num();
    EXPECT_EQ(visor->Ejecuta_Comanda(Command_Mapas_323, 0, "", 0), 1);
    EXPECT_EQ(doc->Charts().Get_Last_Map(), antes);
    EXPECT_EQ(doc->Charts().Mapas().Num(), num);
    EXPECT_TRUE(preguntas.empty());
}


// The map shift moves the map by the typed offset, keeps its pixel under the view centre there,
// and leaves it unsaved under its calibration file's name; cancelled, nothing changes.
TEST_F(VisorVista, AShiftedMapStaysUnderTheViewCentre)
{
    // The map-shift dialog, headless: it records the values shown and types 1000 and 0 on OK.
    RecursosPrueba recursos;
    plat::DialogFake dialogos;
    std::vector<std::string> mostrados;
    bool acepta = false;
    dialogos.Al_Abrir(kPlantillaDesplazamiento, [&](plat::HWND d) {
        mostrados.push_back(Texto_Item(d, kItemDesplazamiento1));
        mostrados.push_back(Texto_Item(d, kItemDesplazamiento2));
        if (!acepta) {
            Pulsa(d, plat::IDCANCEL);
            return;
        }
        plat::SetDlgItemTextW(d, kItemDesplazamiento1, u"1000");
        plat::SetDlgItemTextW(d, kItemDesplazamiento2, u"0");
        Pulsa(d, plat::IDOK);
    });
    TMapa* mapa = doc->Charts().Get_Last_Map();
    ASSERT_NE(mapa, nullptr);
    mapa->Set_Nombre(TStringNomFitx("\\My Documents\\plano.bmp"));
    mapa->TeGuarde();
    visor->dc_vista.Centra(Posicion(2.15, 41.4), 0.01);
    const TPointIG centro{200, 150};
    TPuntoCoord antes;
    ASSERT_TRUE(visor->dc_vista.cvar_inv_Punto(centro, antes));
    vector2D pixel;
    ASSERT_TRUE(mapa->Coords_a_Pixel(antes, pixel));

    acepta = false;
    EXPECT_EQ(visor->Ejecuta_Comanda(Command_Mapas_365, 0, "", 0), 1);
    EXPECT_STREQ(mapa->Get_Nombre().c_str(), "\\My Documents\\plano.bmp");
    EXPECT_FALSE(mapa->Modificado());

    acepta = true;
    EXPECT_EQ(visor->Ejecuta_Comanda(Command_Mapas_365, 0, "", 0), 1);
    EXPECT_EQ(mostrados, (std::vector<std::string>{"0", "0", "0", "0"}));
    EXPECT_STREQ(mapa->Get_Nombre().c_str(), "\\My Documents\\plano.imp");
    EXPECT_NE(mapa->Get_Flags() & TElementoGPS::kFlagNoGuardado, 0u);
    EXPECT_TRUE(mapa->Modificado());
    TPuntoCoord despues;
    ASSERT_TRUE(visor->dc_vista.cvar_inv_Punto(centro, despues));
    vector2D pixel_despues;
    ASSERT_TRUE(mapa->Coords_a_Pixel(despues, pixel_despues));
    EXPECT_NEAR(pixel_despues.x, pixel.x, 1.0);
    EXPECT_NEAR(pixel_despues.y, pixel.y, 1.0);
    // The map, and so the view on it, moved 1000 Mercator units east: 1000 x cos(41.4 degrees)
    // metres on the ground.
    EXPECT_NEAR(antes.Distancia(despues, 1), 1000.0 * std::cos(41.4 * M_PI / 180.0), 5.0);
    EXPECT_GT(despues.longitud, antes.longitud);
}
