// The viewer base: construction, the context menu of the map, the view set-up, the background,
// the repaint request and the altitude queries without an elevation model.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "VisorFixture.h"
#include "base/LineasIdioma.h"
#include "base/TMatriz.h"
#include "core/TCruzCursor.h"
#include "core/TParamsColorv.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "graphics/DibIG.h"
#include "maps/TCjtoCharts.h"
#include "tracks/TRuta.h"
#include "core/TDatosMovilMovingMap.h"

namespace {

// An element of a given type that adds command 123 to a menu and keeps the index it was given.
class ElementoMenu : public TElementoGPS {
public:
    explicit ElementoMenu(TTipoObjetoGPS type) : TElementoGPS(type, nullptr) {}
    // Both flags are ignored; the kind is stored before the command is added, so a test can read
    // from the element itself which index the viewer passed.
    bool SetMenuPopup(TVectorComandas& menu, bool, bool, int kind) override
    {
        indice = kind;
        menu.Anyade_Comanda(Command_Vistas_123, false);
        return true;
    }
    // -100 is a value the tests never expect. The viewer passes -1 for an element that is not
    // selected, so a different start value keeps "not called" apart from "called with -1".
    int indice = -100;
};

// The commands of a menu in order (-1 for a sub-menu entry).
std::vector<int> Comandas(const TVectorComandas& menu)
{
    // Just the top level is walked. The entries below a -1 are read by calling this again on that
    // item's submenu.
    std::vector<int> out;
    for (int i = 0; i < menu.Num(); ++i) out.push_back(menu[i].comanda);
    return out;
}

// A rectangle around Barcelona.
TRectCoord Extension()
{
    // Posicion takes the longitude first and then the latitude, so this runs from 2.0 to 2.3 in
    // longitude and from 41.3 to 41.5 in latitude.
    return TRectCoord(Posicion(2.0, 41.3), Posicion(2.3, 41.5));
}

}  // namespace

// The view starts empty, with no map in the document, so a test that needs something visible calls
// Con_Mapa before anything else.
class TVisorBase : public VisorFixture {
protected:
    // Gives the view something to show: an empty map over the extent.
    void Con_Mapa()
    {
        visor->Mapa_Vacio_Extension(Extension(), nullptr);
        // An ASSERT in a helper returns from the helper alone. The calling test runs on after a
        // failure here, although it is already marked as failed.
        ASSERT_TRUE(doc->Charts().HayMapas());
    }
};

TEST_F(TVisorBase, StartsWithNothingSelectedAndTheVehiclePointsUnset)
{
    EXPECT_EQ(visor->Documento(), doc.get());
    EXPECT_EQ(visor->Contexto(), dc.get());
    // The x of -1000 is what marks a vehicle point as unset; y stays at 0 and says nothing about
    // it.
    EXPECT_EQ(visor->punto_vehiculo_norte.x, -1000);
    EXPECT_EQ(visor->punto_vehiculo_rumbo.x, -1000);
    EXPECT_EQ(visor->punto_vehiculo_norte.y, 0);
    EXPECT_EQ(visor->elemento_select, nullptr);
    EXPECT_EQ(visor->sub_select, -1);
    EXPECT_EQ(visor->alimentacion_externa, 1);
    EXPECT_EQ(visor->factor_velocidad, 1.0f);
    EXPECT_EQ(visor->vista_ajustada, 0);
    EXPECT_EQ(visor->pila.Capacity(), 10);
    EXPECT_EQ(visor->pila.Growth(), 10);
    EXPECT_EQ(visor->tracks_recibidos.Growth(), 1);
    EXPECT_EQ(visor->Cruz_Centro().valido, 0);
    EXPECT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kPilaNada);
}

// Colorv/<field> holds "x,flag,lower,flag,upper[,flag,scale]"; the field comes from Campos/Colorear.
TEST_F(TVisorBase, TheColourByFieldParametersComeFromTheSettings)
{
    // The expected result of each setting. The fourth word of the text, the flag before the upper
    // bound, has no field here, so its value is not compared.
    struct Caso {
        const char* valor;
        uint8_t flag1;
        double valor1;
        double valor2;
        int32_t flag3;
        const char* texto;
    };
    // With "x,0,-3,1,7,1,ipso" the second word gives flag1 0, the third valor1 -3, the fifth
    // valor2 7, the sixth flag3 1 and the seventh the text. The six-word case ends in 1 and still
    // expects flag3 0: that flag counts only when the scale follows it.
    const Caso casos[] = {
        {"x,1,10.5,0", 0, 0, 0, 0, ""},                   // 4 words: unchanged
        {"x,1,10.5,0,20", 1, 10.5, 20, 0, ""},            // 5 words: no third flag
        {"x,1,10.5,0,20,1", 1, 10.5, 20, 0, ""},          // 6 words: no third flag
        {"x,0,-3,1,7,1,ipso", 0, -3, 7, 1, "ipso"},       // 7 words: the scale too
    };
    // This number is both the key written below Colorv and the campo expected from each viewer, so
    // the two must change together.
    Config->Campos.Colorear = 7;
    for (const Caso& c : casos) {
        Config->WritePrivateProfileString2("Colorv", "7", c.valor);
        // A new viewer is built after each write, so no value from the case before can be mistaken
        // for one read from the new text.
        VisorPrueba v(dc.get(), doc.get());
        const TParamsColorv& p = v.Params_Colorv();
        // The field is 7 in the four-word case too: a text that is too short leaves the bounds and
        // flags at zero but does not undo the choice of field.
        EXPECT_EQ(p.campo, 7) << c.valor;
        EXPECT_EQ(p.flag1, c.flag1) << c.valor;
        EXPECT_EQ(p.valor1, c.valor1) << c.valor;
        EXPECT_EQ(p.valor2, c.valor2) << c.valor;
        EXPECT_EQ(p.flag3, c.flag3) << c.valor;
        EXPECT_STREQ(p.texto.c_str(), c.texto) << c.valor;
    }
}

TEST_F(TVisorBase, TheContextMenuOfAnEmptyViewWithoutAnElementIsEmpty)
{
    TVectorComandas menu;
    // The menu is given an entry beforehand, so a count of 0 afterwards shows that building the
    // menu also discards what it held.
    menu.Anyade_Comanda(Command_General_10, false);
    dc->Libera_Proyeccion();
    visor->Construye_Menu_Contexto(menu, false, false, nullptr);
    EXPECT_EQ(menu.Num(), 0);
    // A projection without a map still shows nothing.
    Velantis con_proyeccion;
    // The second viewer shares the document, which has no maps, but has a context of its own, so
    // the projection is the one thing that differs from the case above.
    VisorPrueba v2(&con_proyeccion, doc.get());
    v2.Construye_Menu_Contexto(menu, false, false, nullptr);
    EXPECT_EQ(menu.Num(), 0);
    // Only the element's own items when only they are asked for.
    ElementoMenu e(TOG_TRACK);
    // The view is still empty here, yet the element's command appears: asking for the element's
    // items alone is not stopped by the empty view.
    visor->Construye_Menu_Contexto(menu, false, true, &e);
    EXPECT_EQ(Comandas(menu), std::vector<int>{Command_Vistas_123});
}

TEST_F(TVisorBase, TheContextMenuDependsOnTheElementsType)
{
    Con_Mapa();
    struct Caso {
        // An int and not the enum, because -1 has to stand for a call with a null element.
        int tipo;  // -1: no element
        bool sin_punto;
        bool solo;
        std::vector<int> menu;
        std::vector<int> nuevo;  // the sub-menu of the first item
    };
    // The first -1 is the "&New.." sub-menu and the last 123 is what ElementoMenu adds, so the
    // element's own items follow the general ones.
    const std::vector<int> mapa{-1, 10, 805, 235, 10, 123};
    // The sub-menu varies with both inputs. Without an element or on a TOG_MAPA, sin_punto removes
    // 868, and without an element it also removes 329 from the main menu. A TOG_BALIZA loses 450
    // instead and keeps 868 even when sin_punto is true. TOG_TRACK and TOG_BALIZAS get no
    // sub-menu, just 805 and their own 123.
    const Caso casos[] = {
        {-1, false, false, {-1, 10, 805, 235, 10, 329}, {450, 868, 2214}},
        {-1, true, false, {-1, 10, 805, 235, 10}, {450, 2214}},
        {TOG_BALIZA, true, false, mapa, {868, 2214}},     // the waypoint-list case: type 2
        {TOG_BALIZA, false, false, mapa, {868, 2214}},
        {TOG_MAPA, true, false, mapa, {450, 2214}},
        {TOG_RELIEVE, false, false, mapa, {450, 868, 2214}},
        {TOG_BALIZAS, false, false, {805, 123}, {}},      // a waypoint file is not map-like
        {TOG_TRACK, false, false, {805, 123}, {}},
        {TOG_TRACK, false, true, {123}, {}},
    };
    for (const Caso& c : casos) {
        // For the -1 case the element is built with type 0 merely to have a valid object; the call
        // below then passes nullptr in its place.
        ElementoMenu e(static_cast<TTipoObjetoGPS>(c.tipo < 0 ? 0 : c.tipo));
        TVectorComandas menu;
        visor->Construye_Menu_Contexto(menu, c.sin_punto, c.solo, c.tipo < 0 ? nullptr : &e);
        EXPECT_EQ(Comandas(menu), c.menu) << "type " << c.tipo << " no point " << c.sin_punto;
        // This has to come before the sub-menu checks: in these cases the first item is a plain
        // command and has no sub-menu to read.
        if (c.nuevo.empty()) continue;
        ASSERT_NE(menu[0].submenu, nullptr);
        EXPECT_EQ(Comandas(*menu[0].submenu), c.nuevo) << "type " << c.tipo << " no point " << c.sin_punto;
        EXPECT_STREQ(menu[0].nombre.c_str(), "&New..");
        // The other items show their command's own text.
        for (int i = 1; i < menu.Num(); ++i) EXPECT_TRUE(menu[i].nombre.IsEmpty()) << i;
        for (int i = 0; i < menu[0].submenu->Num(); ++i) EXPECT_TRUE((*menu[0].submenu)[i].nombre.IsEmpty()) << i;
    }
    // The items carry empty names, so the text a user sees is looked up from the command number,
    // which is checked here for two of them.
    DString texto;
    NomComanda(Command_Waypoints_450, texto);
    EXPECT_STREQ(texto.c_str(), Texto_Idioma_GPS(kIdiNuevaBaliza));
    NomComanda(Command_MovingMap_235, texto);
    EXPECT_STREQ(texto.c_str(), Texto_Idioma_GPS(kIdiCancelaNavegacion));
}

TEST_F(TVisorBase, TheSelectedElementGetsItsSubIndexInTheMenu)
{
    Con_Mapa();
    // Both elements have the same type, so what separates them below is which object is selected
    // and not what kind it is.
    ElementoMenu e(TOG_TRACK), otro(TOG_TRACK);
    visor->elemento_select = &e;
    visor->sub_select = 4;
    TVectorComandas menu;
    visor->Construye_Menu_Contexto(menu, false, false, &e);
    EXPECT_EQ(e.indice, 4);
    visor->Construye_Menu_Contexto(menu, false, false, &otro);
    // The selection still holds sub-index 4, but it belongs to the other element, so this one is
    // given -1.
    EXPECT_EQ(otro.indice, -1);
}

TEST_F(TVisorBase, TheViewIsEmptyWithoutAProjectionOrAMap)
{
    EXPECT_TRUE(visor->Vista_Vacia());
    EXPECT_EQ(visor->Escala_Relativa(), 0);
    TPuntoCoord c;
    EXPECT_FALSE(visor->Posicion_Centro(c));
    Con_Mapa();
    EXPECT_FALSE(visor->Vista_Vacia());
    EXPECT_TRUE(visor->Posicion_Centro(c));
    // The map stays in the document; losing the projection is enough by itself to make the view
    // empty again.
    dc->Libera_Proyeccion();
    EXPECT_TRUE(visor->Vista_Vacia());
}

TEST_F(TVisorBase, AnEmptyMapOverAnExtentTakesTheViewToItsProjection)
{
    Con_Mapa();
    const TMapa* m = doc->Charts().Get_Last_Map();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->Es_Vacio());
    ASSERT_NE(dc->Proyeccion(), nullptr);
    // The projections are compared by value, so the view may hold its own copy of the map's.
    EXPECT_TRUE(TProyeccion::Igual(*dc->Proyeccion(), m->Proyeccion()));
    // The extent fills the 400 x 300 view on one side.
    EXPECT_TRUE(m->Ancho() == 400 || m->Alto() == 300) << m->Ancho() << " x " << m->Alto();
}

TEST_F(TVisorBase, AnEmptyMapOfAViewWithoutSizeIsCalibratedTo500By500)
{
    // A context of 0 by 0 gives no size to fit the extent to, which is what brings in the fallback
    // of 500.
    Velantis sin_tamanyo(0, 0);
    VisorPrueba v(&sin_tamanyo, doc.get());
    v.Mapa_Vacio_Extension(Extension(), nullptr);
    const TMapa* m = doc->Charts().Get_Last_Map();
    ASSERT_NE(m, nullptr);
    // The extent measures 0.3 by 0.2 degrees and need not have the shape of the square, so it is
    // enough for one side to reach 500.
    EXPECT_TRUE(m->Ancho() == 500 || m->Alto() == 500) << m->Ancho() << " x " << m->Alto();
}

TEST_F(TVisorBase, AnEmptyMapOverAnInvalidExtentIsNotAdded)
{
    // A default-built rectangle is not valid. The request is dropped whole: no map is added and
    // the view gets no projection either.
    visor->Mapa_Vacio_Extension(TRectCoord(), nullptr);
    EXPECT_FALSE(doc->Charts().HayMapas());
    EXPECT_EQ(dc->Proyeccion(), nullptr);
}

TEST_F(TVisorBase, SettingTheViewUpMakesAnEmptyMapOverTheDataOnce)
{
    TBalizas* lista = doc->Get_Balizas_Usuario();
    for (const TPuntoCoord& p : {Posicion(2.1, 41.35), Posicion(2.2, 41.45)}) {
        auto* b = new TBaliza(nullptr);
        b->posicion = p;
        lista->Anyade_Baliza(b);
    }
    // With no projection and no map, the waypoints are the one thing the view can be set up from.
    dc->Libera_Proyeccion();
    visor->Ajusta_Vista(true, nullptr);
    EXPECT_EQ(visor->vista_ajustada, 1);
    EXPECT_TRUE(dc->extension_datos.valido);
    ASSERT_EQ(doc->Charts().Mapas().Num(), 1);
    ASSERT_NE(dc->Proyeccion(), nullptr);
    TPuntoCoord centro;
    ASSERT_TRUE(visor->Posicion_Centro(centro));
    // The centre is the middle of the two waypoints: (2.1 + 2.2) / 2 = 2.15 and (41.35 + 41.45) /
    // 2 = 41.4.
    EXPECT_NEAR(centro.longitud, 2.15, 0.01);
    EXPECT_NEAR(centro.latitud, 41.4, 0.01);
    // Again without fitting: the view covers the data, so nothing is remade.
    const TMapa* mapa = doc->Charts().Get_Last_Map();
    visor->Ajusta_Vista(false, nullptr);
    EXPECT_EQ(doc->Charts().Mapas().Num(), 1);
    // The count alone would also be 1 if the map had been replaced by a new one; the same pointer
    // shows that it was kept.
    EXPECT_EQ(doc->Charts().Get_Last_Map(), mapa);
}

TEST_F(TVisorBase, TheBackgroundIsTheSettingsColourOrBlackInNightVision)
{
    visor->Borra_Fondo();
    EXPECT_EQ(dc->Color_Brush(), 0x99cccc);
    Config->Colores.Color_Fondo_Mapa_tn = 0x123456;
    visor->Borra_Fondo();
    EXPECT_EQ(dc->Color_Brush(), 0x123456);
    // The colour 0x123456 is still set, so the 0 below shows that night vision takes precedence
    // over the settings.
    Config->Windows.Vision_Nocturna = true;
    visor->Borra_Fondo();
    EXPECT_EQ(dc->Color_Brush(), 0);
}

TEST_F(TVisorBase, ARepaintRaisesTheRedrawFlagOnlyOncePainted)
{
    const TOpcionesRepintado opciones{0, 1, 0};
    dc->mapa_cambiado = 0;
    visor->Pide_Repintado(&opciones);
    EXPECT_EQ(dc->mapa_cambiado, 0);
    // The context receives the options even when the flag is not raised, and as the same pointer
    // that the caller passed, so they must outlive the request.
    EXPECT_EQ(dc->ultimas_opciones, &opciones);
    visor->pintado_una_vez = 1;
    visor->Pide_Repintado(nullptr);
    EXPECT_EQ(dc->mapa_cambiado, 1);
    EXPECT_EQ(dc->ultimas_opciones, nullptr);
}

TEST_F(TVisorBase, TheEngineLoadsTheViewersRepaintOptionsAs100)
{
    ASSERT_NE(OpcionesVisor, nullptr);
    // The 100 in the test's name is these three fields read as digits: reserved 1, at_once 0,
    // no_repaint 0.
    EXPECT_EQ(OpcionesVisor->reserved, 1);
    EXPECT_EQ(OpcionesVisor->at_once, 0);
    EXPECT_EQ(OpcionesVisor->no_repaint, 0);
}

TEST_F(TVisorBase, TheBaseSlotsAnswerTheirDefaults)
{
    // Starts as true, so that the false found afterwards can only have been written by the call.
    bool flag = true;
    EXPECT_FALSE(visor->Reservado17(flag));
    EXPECT_FALSE(flag);
    // Set to a value other than 0 first, to show that looking for an element and finding none also
    // resets the hovered sub-index.
    visor->sub_hover = 7;
    int64_t sub = 3;
    EXPECT_EQ(visor->Elemento_En_Punto(TPointIG(1, 1), sub, false), nullptr);
    EXPECT_EQ(visor->sub_hover, 0);
    // The qualified name calls the base's own version directly. A plain call would be dispatched
    // to an override in the fixture's viewer, if there is one.
    EXPECT_EQ(visor->TVisor_Velantis_Comun::Ejecuta_Comanda(219, 0, "", 0), 0);
    EXPECT_EQ(visor->TVisor_Velantis_Comun::Ejecuta_Comanda_Elemento(-1, nullptr, 0), 0);
    EXPECT_FALSE(visor->MsgTiempoReal(4, nullptr));
    EXPECT_TRUE(visor->Es_Ventana_Activa());
    EXPECT_FALSE(visor->Es_Estado_4());
    EXPECT_FALSE(visor->Es_Estado_5());
    EXPECT_EQ(visor->Estado_Moving_Map(), 0);
    EXPECT_FALSE(visor->Muestra_Propiedades(nullptr, 0));
    EXPECT_FALSE(visor->Reservado46());
}

TEST_F(TVisorBase, WithoutAnElevationModelTheAltitudeQueriesAnswerFalse)
{
    EXPECT_FALSE(visor->Hay_Relieve());
    // The altitude of 55, like the z of 9 below, is there to show that a query answering false
    // leaves the caller's value as it was.
    TPuntoCoord p = Posicion(2.1, 41.4, 55);
    EXPECT_FALSE(visor->Altura_En_Punto(p, dc->Id_Proyeccion()));
    EXPECT_EQ(p.altitud, 55);
    vector3D v(430000, 4580000, 9);
    EXPECT_FALSE(visor->Altura_En_Coords(v, dc->Id_Proyeccion()));
    EXPECT_EQ(v.z, 9);
}

// Without a model every point has no data: an image of zeros, asked again 3000 ms later.
TEST_F(TVisorBase, AnAltitudeImageWithGapsIsZeroThereAndAskedAgainIn3000Ms)
{
    reloj.SetTickCount(5000);
    TDibIG imagen;
    TMatriz3 t = TMatriz3::Translation(vector2D(430000, 4580000));
    // This and the resolution start at values that the call must replace, so an output left
    // unwritten would be noticed.
    uint32_t validez = 1;
    double resolucion = -1;
    ASSERT_TRUE(visor->Crea_Imagen_Alturas(imagen, t, 3, 2, 0, validez, resolucion));
    EXPECT_EQ(imagen.Width(), 4);
    // The sign carries the row order: a negative height is a bitmap stored from the top row down.
    // A region of 3 by 2 gives 4 by 3 pixels, one more than the size on each side.
    EXPECT_EQ(std::abs(imagen.Height()), 3);
    EXPECT_LT(imagen.Height(), 0);
    EXPECT_EQ(imagen.Bits_Per_Pixel(), 16);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(imagen.GetPixelIndex(x, y), 0u);
    // The clock reads 5000 and the retry comes 3000 ms later, which makes 8000.
    EXPECT_EQ(validez, 8000u);
    EXPECT_EQ(resolucion, 0);
    // An empty region makes nothing.
    TDibIG vacia;
    EXPECT_FALSE(visor->Crea_Imagen_Alturas(vacia, t, 0, 2, 0, validez, resolucion));
    EXPECT_FALSE(visor->Crea_Imagen_Alturas(vacia, t, 3, -1, 0, validez, resolucion));
    // A refused request still writes this output: the 8000 left by the first image is gone.
    EXPECT_EQ(validez, 0u);
    EXPECT_EQ(vacia.Width(), 0);
}

// A grid request out of its buffers, with a step of 0 or less, or at level 32 and more, writes
// nothing.
TEST_F(TVisorBase, ABadAltitudeGridRequestWritesNothing)
{
    struct Caso {
        const char* que;
        int n;
        size_t bytes;
        size_t alturas;
        int nivel;
    };
    // A point takes 3 bytes: 12 bytes hold 4 points and 15 hold 5. A count of 5 therefore runs
    // past the points in the first case and past the 4 altitudes in the second. In the last case
    // count, buffers and level all fit, so the missing model is what stops it.
    const Caso casos[] = {
        {"count beyond the points", 5, 12, 8, 0},
        {"count beyond the altitudes", 5, 15, 4, 0},
        {"no count", 0, 15, 8, 0},
        {"negative count", -3, 15, 8, 0},
        {"level 32", 4, 12, 4, 32},
        {"level 40", 4, 12, 4, 40},
        {"negative level", 4, 12, 4, -1},
        {"no model, so no step", 4, 12, 4, 0},
    };
    const TMatriz3 region;
    for (const Caso& c : casos) {
        std::vector<uint8_t> puntos(c.bytes, 0x11);
        // Four entries more than the size given to the call. With 5 points and room for 4, a fifth
        // altitude would land in this margin, where the comparison with antes covers it, and not
        // outside the vector.
        std::vector<int16_t> alturas(c.alturas + 4, 0);
        const std::vector<int16_t> antes = alturas;
        // The 77 must become 0, so a refused request resets the retry time although it leaves the
        // altitudes alone.
        uint32_t reintento = 77;
        EXPECT_FALSE(visor->Malla_Alturas(c.n, puntos.data(), c.bytes, alturas.data(), c.alturas, region,
                                          dc->Id_Proyeccion(), c.nivel, reintento))
            << c.que;
        EXPECT_EQ(alturas, antes) << c.que;
        EXPECT_EQ(reintento, 0u) << c.que;
    }
}

TEST_F(TVisorBase, ASavedViewComesBackAfterTheViewMoved)
{
    Con_Mapa();
    dc->Ajusta_A_Rectangulo(Extension(), false);
    TEstadoVista estado;
    ASSERT_TRUE(visor->Estado_Vista(estado));
    TPuntoCoord antes, despues;
    ASSERT_TRUE(visor->Posicion_Centro(antes));
    // The new area lies more than half a degree from the first, far beyond the 1e-3 allowed below,
    // so the final check cannot pass unless the view really moves back.
    dc->Ajusta_A_Rectangulo(TRectCoord(Posicion(3.0, 42.0), Posicion(3.1, 42.1)), false);
    ASSERT_TRUE(visor->Aplica_Estado_Vista(estado));
    ASSERT_TRUE(visor->Posicion_Centro(despues));
    EXPECT_NEAR(despues.longitud, antes.longitud, 1e-3);
    EXPECT_NEAR(despues.latitud, antes.latitud, 1e-3);
    // Nothing to restore into a view without a projection.
    dc->Libera_Proyeccion();
    EXPECT_FALSE(visor->Estado_Vista(estado));
    EXPECT_FALSE(visor->Aplica_Estado_Vista(estado));
}

TEST_F(TVisorBase, FollowingAnElementGoesToTheOwnMobileFromTheFirstPoint)
{
    auto* ruta = new TRuta(nullptr);
    doc->rutas.Anyade(ruta);
    // The fleet is still empty, so this call has no mobile to give the route to and must simply
    // return.
    visor->Sigue_Elemento(ruta);  // no mobile yet: nothing
    doc->flota.Crea_Propio();
    TDatosMovilMovingMap* m = doc->flota.Movil(0);
    // Marked as off the route beforehand, to show that following a new one clears the mark.
    m->fuera_ruta = 1;
    visor->Sigue_Elemento(ruta);
    EXPECT_EQ(m->ruta, ruta);
    // -1 stands before the first leg, so the route is followed from its start.
    EXPECT_EQ(m->posicion_tramo, -1);
    EXPECT_EQ(m->fuera_ruta, 0);
}
