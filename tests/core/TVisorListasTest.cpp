// The handheld viewer's element lists over a Pocket document: the entries of each list kind with
// their loaded mark, the columns and titles, the context menus of list entries, of the view (its
// zoom hot zone) and of a data field, loading, unloading and ordering maps, and the options tree
// for a settings page.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/TConfig.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/BalizasFixture.h"
#include "data/TCampos.h"
#include "data/TVectorComandas.h"
#include "maps/TCjtoCharts.h"
#include "maps/TMapa.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// The viewer with its file opening and check states counted.
class VisorListas : public TVisor_VelantisPocket {
public:
    // Nothing is opened here: the call is logged and reported as failed, so a test reads which
    // path was asked for and in which mode, while the document's maps stay as they were.
    bool Abre_Archivo(const TStringNomFitx& f, bool reemplaza, int, const char*, TOrigenApertura) override
    {
        abiertos.push_back(f.c_str());
        // 2 stands for an opening that replaces and 1 for one that adds, so an expected 2 in a
        // test means reemplaza came in as true.
        modos.push_back(reemplaza ? 2 : 1);
        return false;
    }
    void Actualiza_Checks(uintptr_t, uintptr_t) override { ++checks; }

    // Both vectors grow by one entry per call, so the same index in each describes the same
    // opening.
    std::vector<std::string> abiertos;
    std::vector<int> modos;
    int checks = 0;
};

// Longitude comes first: Posicion(2.1, 41.4) is 2.1 in longitude and 41.4 in latitude.
TPuntoCoord Posicion(double lon, double lat)
{
    TPuntoCoord p;
    p.longitud = lon;
    p.latitud = lat;
    return p;
}

// The commands of a menu, in order.
std::vector<int> Comandas(const TVectorComandas& menu)
{
    // Separators are copied too, as the value 10, so expected lists have to include them.
    std::vector<int> out;
    for (int i = 0; i < menu.Num(); ++i) out.push_back(menu[i].comanda);
    return out;
}

// Joins a counting viewer and a Pocket document that point at each other, on top of the waypoint
// fixture. Each test starts with a fresh pair and no map; those that need a projection call
// Con_Mapa first.
class TVisorListas : public BalizasFixture {
protected:
    void SetUp() override
    {
        BalizasFixture::SetUp();
        // Switched off before the viewer and the document are built, so the option already has
        // this value during their construction.
        Config->Windows.Cargar_Ultimos_Objetos = false;
        visor = std::make_unique<VisorListas>();
        // The document takes the raw address of the viewer, so the viewer has to exist first; the
        // two lines after it complete the link in both directions.
        doc = std::make_unique<TDatos_Velantis_Pocket>(visor.get());
        doc->visor = visor.get();
        visor->Set_Documento(doc.get());
    }
    void TearDown() override
    {
        // The reverse of the order of creation: the document holds a raw pointer to the viewer, so
        // it goes while the viewer still exists.
        doc.reset();
        visor.reset();
        BalizasFixture::TearDown();
    }
    // The view gets an empty map over Barcelona, and so a projection, in a 400 x 300 view.
    void Con_Mapa()
    {
        // The fixed rectangle is in place before the map is asked for. Its width of 400 is what
        // the tap positions in the zoom test are measured against.
        visor->dc_vista.usa_rect_fijo = true;
        visor->dc_vista.rect_fijo = TRectIG(0, 0, 400, 300);
        // The corners are south-west and north-east, so the waypoints at 2.1, 41.4 used by the
        // tests lie inside the extent.
        visor->Mapa_Vacio_Extension(TRectCoord(Posicion(2.0, 41.3), Posicion(2.3, 41.5)), nullptr);
        ASSERT_NE(visor->dc_vista.Proyeccion(), nullptr);
    }
    // A map of that name (not calibrated, no image) loaded into the map set.
    TMapa* Mapa_Cargado(const char* name)
    {
        auto* m = new TMapa(&doc->Charts());
        m->Set_Tamanyo(100, 100);
        m->Set_Nombre(Doc(name));
        DString mensaje;
        bool cancelado = false;
        // An EXPECT, because a fatal ASSERT can't be used in a function that returns a value. The
        // message filled in by the map set is printed on failure.
        EXPECT_TRUE(doc->Charts().Anyade_Mapa(m, 0, mensaje, cancelado)) << mensaje.c_str();
        return m;
    }

    // Declared before the document, so default destruction, which runs in reverse, would also
    // release the document first.
    std::unique_ptr<VisorListas> visor;
    std::unique_ptr<TDatos_Velantis_Pocket> doc;
};

TEST_F(TVisorListas, ListsHoldTheDocumentsElementsMarkedLoaded)
{
    TMapa* mapa = Mapa_Cargado("a.map");
    auto* track = new TVolGPS(nullptr);
    ASSERT_TRUE(doc->Anyade_Elemento_Leido(track));
    auto* ruta = new TRuta(nullptr);
    ASSERT_TRUE(doc->Anyade_Elemento_Leido(ruta));
    TBaliza* b = Nueva("w", 2.1, 41.4);
    doc->Get_Balizas_Usuario()->Anyade_Baliza(b);

    // Each kind is paired with the one element put into the document for it above.
    const struct {
        int kind;
        TElementoGPS* only;
    } casos[] = {{0, mapa}, {1, track}, {2, b}, {3, ruta}};
    for (const auto& c : casos) {
        VectorP<TElementoGPS> lista;
        visor->Get_Lista_Elems(c.kind, lista);
        ASSERT_EQ(lista.Num(), 1) << c.kind;
        // Compares addresses: the list has to refer to the document's own element, not to a copy.
        EXPECT_EQ(&lista[0], c.only) << c.kind;
        // Bit 0x40 of the flags is the loaded mark.
        EXPECT_NE(lista[0].Get_Flags() & 0x40, 0u) << c.kind;
    }
    VectorP<TElementoGPS> moviles;
    visor->Get_Lista_Elems(4, moviles);
    // Checked against the fleet's own count, so the test doesn't depend on how many mobiles a new
    // document has.
    EXPECT_EQ(moviles.Num(), doc->flota.Num_Moviles());
    // One kind above the known range and one below it: both give an empty list.
    for (int kind : {7, -1}) {
        VectorP<TElementoGPS> lista;
        visor->Get_Lista_Elems(kind, lista);
        EXPECT_EQ(lista.Num(), 0) << kind;
    }
}

TEST_F(TVisorListas, ColumnsAndTitlesByKindAndAnotherKindChangesNothing)
{
    const struct {
        int kind;
        std::vector<int> fields;
        const char* title;
    } casos[] = {
        {0, {802, 805, 826}, "Maps"},       {1, {133, 109, 116}, "Tracks list"}, {2, {701, 702, 707}, "Waypoints"},
        {3, {1201, 1202}, "Routes list"}, {4, {605, 904, 607}, "Mobiles list"},
    };
    for (const auto& c : casos) {
        TCampos campos;
        // The column 3 and the title "old" are planted so that a known kind must replace them. If
        // the columns were appended, the 3 would show up at the front of the result.
        campos.Anyade(3);
        DString titulo("old");
        visor->Get_Lista_Elems_Campos(c.kind, campos, titulo);
        std::vector<int> got;
        for (int i = 0; i < campos.Num(); ++i) got.push_back(campos[i].campo);
        EXPECT_EQ(got, c.fields) << c.kind;
        EXPECT_STREQ(titulo.c_str(), c.title);
    }
    TCampos campos;
    campos.Anyade(3);
    DString titulo("old");
    visor->Get_Lista_Elems_Campos(7, campos, titulo);
    // With an unknown kind both planted values survive, so a caller keeps what it passed in.
    ASSERT_EQ(campos.Num(), 1);
    EXPECT_EQ(campos[0].campo, 3);
    EXPECT_STREQ(titulo.c_str(), "old");
}

TEST_F(TVisorListas, ListEntryMenusByKind)
{
    // The menus when no entry is given. For kind 2 the two adjacent 10s mark the place where a
    // waypoint's own entries go, as the end of this test shows.
    const struct {
        int kind;
        std::vector<int> commands;
    } casos[] = {
        {1, {709, 701}},
        {2, {402, 408, 10, 10, 406, 407, 403}},
        {3, {803, 801, 10, 123}},
        {0, {}},
        {4, {}},
    };
    for (const auto& c : casos) {
        TVectorComandas menu;
        visor->Get_Context_Menu_List(c.kind, nullptr, menu);
        EXPECT_EQ(Comandas(menu), c.commands) << c.kind;
    }
    // An entry of the maps list that is not loaded: command 343 only in developer mode.
    TMapa suelto(nullptr);
    TVectorComandas menu;
    visor->Get_Context_Menu_List(0, &suelto, menu);
    EXPECT_TRUE(Comandas(menu).empty());
    // Stays on for the rest of the test, so the loaded map and the waypoint below are also checked
    // in developer mode.
    Config->General.Modo_Proto = kModoDesarrollador;
    visor->Get_Context_Menu_List(0, &suelto, menu);
    EXPECT_EQ(Comandas(menu), std::vector<int>{343});

    // A loaded map: its own entries, then 340 last.
    TMapa* mapa = Mapa_Cargado("a.map");
    TVectorComandas del_mapa;
    visor->Get_Context_Menu_List(0, mapa, del_mapa);
    ASSERT_GE(del_mapa.Num(), 1);
    EXPECT_EQ(del_mapa[del_mapa.Num() - 1].comanda, 340);

    // A waypoint: between the separators its own entries and, once, 123.
    TBaliza* b = Nueva("w", 2.1, 41.4);
    doc->Get_Balizas_Usuario()->Anyade_Baliza(b);
    TVectorComandas de_baliza;
    visor->Get_Context_Menu_List(2, b, de_baliza);
    const std::vector<int> got = Comandas(de_baliza);
    // Three fixed commands in front, four at the end and at least one in between make 8, which
    // also keeps the slices below within the vector.
    ASSERT_GE(got.size(), 8u);
    EXPECT_EQ(std::vector<int>(got.begin(), got.begin() + 3), (std::vector<int>{402, 408, 10}));
    EXPECT_EQ(std::vector<int>(got.end() - 4, got.end()), (std::vector<int>{10, 406, 407, 403}));
    // Neither slice above contains 123, so its single occurrence lies in the middle part.
    EXPECT_EQ(std::count(got.begin(), got.end(), 123), 1);
}

TEST_F(TVisorListas, MapsLoadUnloadAndMoveOnlyFromTheMapsList)
{
    TMapa suelto(nullptr);
    suelto.Set_Nombre(Doc("b.map"));
    // A map passed under the tracks kind has no effect: the kind decides, not the type of the
    // element.
    visor->Load_Unload_Element(1, &suelto);
    EXPECT_TRUE(visor->abiertos.empty());
    EXPECT_EQ(visor->checks, 0);

    visor->Load_Unload_Element(0, &suelto);
    ASSERT_EQ(visor->abiertos.size(), 1u);
    EXPECT_EQ(visor->abiertos[0], "\\My Documents\\b.map");
    EXPECT_EQ(visor->modos[0], 2);
    EXPECT_EQ(visor->checks, 1);
    // The name is remembered although the opening returned false.
    EXPECT_STREQ(Config->Recent.Last_Maps.c_str(), "\\My Documents\\b.map");

    TMapa* a = Mapa_Cargado("a.map");
    TMapa* c = Mapa_Cargado("c.map");
    // The first map is read from the set, so the test needn't assume whether a or c is on top.
    const TMapa* primero = &doc->Charts().Orden()[0];
    visor->Desplaza_Orden_Elements(1, const_cast<TMapa*>(primero), 1);
    EXPECT_EQ(&doc->Charts().Orden()[0], primero);
    visor->Desplaza_Orden_Elements(0, const_cast<TMapa*>(primero), 1);
    // Moving by 1 takes the map from index 0 to index 1.
    EXPECT_EQ(&doc->Charts().Orden()[1], primero);

    VectorP<TElementoGPS> lista;
    visor->Get_Lista_Elems(0, lista);  // marks both loaded
    // The same call that opened b.map now unloads, since this entry is marked loaded: a leaves the
    // set, c stays, the checks go from 1 to 2 and no further opening is logged.
    visor->Load_Unload_Element(0, a);
    EXPECT_EQ(doc->Busca_Mapa(a), nullptr);
    EXPECT_EQ(doc->Busca_Mapa(c), c);
    EXPECT_EQ(visor->checks, 2);
    EXPECT_EQ(visor->abiertos.size(), 1u);
}

// The context is the address of the test's int counter, handed over on registration and cast back
// here.
void Cuenta_Modificados(void* contexto, TElementoGPS*) { ++*static_cast<int*>(contexto); }

TEST_F(TVisorListas, ShowAllMapsCommandsTellTheDataChanged)
{
    int modificados = 0;
    visor->Set_Callback_DatosModif(&Cuenta_Modificados, &modificados);
    EXPECT_EQ(visor->Ejecuta_Comanda(Command_Mapas_344, 0, "", 0), 1);
    EXPECT_EQ(visor->Ejecuta_Comanda(Command_Mapas_345, 0, "", 0), 1);
    EXPECT_EQ(modificados, 2);
}

TEST_F(TVisorListas, ViewMenuZoomHotZoneHasExclusiveBoundsScaledByTheContext)
{
    TVectorComandas menu;
    // The tap already lies in the zoom zone, so the empty menu comes from the missing map and not
    // from the position.
    visor->punto_tap = TPointIG(360, 0);
    visor->Construye_Menu_Contexto(menu, false, false, nullptr);
    EXPECT_TRUE(Comandas(menu).empty()) << "an empty view has no menu";

    Con_Mapa();
    const std::vector<int> zoom = {119, 120, 124, 121, 122};
    // With factor f and d the distance from the right edge at 400, the zone is 32f < d < 96f and y
    // < 16f. At factor 1, x = 305 gives d = 95, inside, and x = 304 gives 96, outside. At factor
    // 2, x = 210 gives d = 190, below 192, and y = 31 is below 32, so it is inside, while x = 360
    // gives d = 40, short of 64.
    const struct {
        int factor;
        TPointIG tap;
        bool in_zone;
    } casos[] = {
        {1, TPointIG(360, 0), true},   // the top edge, 40 pixels left of the right edge
        {1, TPointIG(305, 15), true},
        {1, TPointIG(304, 0), false},  // 96 from the right
        {1, TPointIG(368, 0), false},  // 32 from the right
        {1, TPointIG(360, 16), false},
        {2, TPointIG(210, 31), true},
        {2, TPointIG(336, 31), false},  // 64 from the right at scale 2
        {2, TPointIG(360, 0), false},
    };
    for (const auto& c : casos) {
        visor->dc_vista.Set_Factor(c.factor);
        visor->punto_tap = c.tap;
        // The menu object is reused across cases, so the call has to start by emptying it: the
        // first two cases are both in the zone and would otherwise add up to ten entries.
        visor->Construye_Menu_Contexto(menu, false, false, nullptr);
        const std::vector<int> got = Comandas(menu);
        if (c.in_zone)
            EXPECT_EQ(got, zoom) << c.tap.x << "," << c.tap.y << " x" << c.factor;
        else
            EXPECT_NE(got, zoom) << c.tap.x << "," << c.tap.y << " x" << c.factor;
    }
}

TEST_F(TVisorListas, ViewMenuOffersAddingTheHoveredWaypointToTheEditedRoute)
{
    Con_Mapa();
    TBaliza* b = Nueva("w", 2.1, 41.4);
    doc->Get_Balizas_Usuario()->Anyade_Baliza(b);
    auto* ruta = new TRuta(nullptr);
    ASSERT_TRUE(doc->Anyade_Elemento_Leido(ruta));
    // Far below the zoom zone, which ends at y = 16, so the zoom menu doesn't take the place of
    // the ordinary one.
    visor->punto_tap = TPointIG(100, 100);
    visor->elemento_hover = b;
    visor->elemento_select = ruta;
    TVectorComandas menu;
    for (int estado : {kEstadoNormal, kEstadoEdicion}) {
        visor->estado = estado;
        visor->Construye_Menu_Contexto(menu, false, false, b);
        // Busca gives a negative value when the command is absent, so the offer must appear
        // exactly when the state is editing.
        EXPECT_EQ(menu.Busca(Command_Waypoints_Add_To_Route) >= 0, estado == kEstadoEdicion) << estado;
    }
    // A waypoint of a route itself is not offered.
    TBaliza* de_ruta = Nueva("r", 2.2, 41.4);
    // The loop left the viewer in the editing state with the route selected, so the refusal below
    // is due to the waypoint belonging to the route.
    ruta->Anyade_Baliza(de_ruta);
    visor->elemento_hover = de_ruta;
    visor->Construye_Menu_Contexto(menu, false, false, de_ruta);
    EXPECT_LT(menu.Busca(Command_Waypoints_Add_To_Route), 0);
}

TEST_F(TVisorListas, DataFieldMenusByField)
{
    // Every menu starts with 230, 10, 240. Field 5 adds nothing to that, and field 71, tried with
    // GPRS sending configured, adds a separator and two commands.
    const struct {
        bool gprs;
        TEnumCampo field;
        std::vector<int> commands;
    } casos[] = {
        {false, 65, {230, 10, 240, 238, 2516}}, {false, 64, {230, 10, 240, 239, 2517}},
        {false, 335, {230, 10, 240, 2515, 2518}}, {false, 72, {230, 10, 240, 246}},
        {true, 71, {230, 10, 240, 10, 247, 245}}, {false, 5, {230, 10, 240}},
    };
    for (const auto& c : casos) {
        // Set for each case, so the value left by the one before doesn't matter.
        Config->GPRS.GPRS_Sending_Config_Ok = c.gprs;
        TVectorComandas menu;
        visor->Menu_Contexto_Campo(menu, c.field);
        EXPECT_EQ(Comandas(menu), c.commands) << c.field;
        ASSERT_GE(menu.Num(), 1);
        EXPECT_STREQ(menu[0].nombre.c_str(), "Polyvalent fields");
    }
}

TEST_F(TVisorListas, OptionsTreeForASettingsPage)
{
    EXPECT_EQ(visor->GetConfigManager(DString("\\My Documents\\missing.cxml"), 0), nullptr);
    EXPECT_EQ(visor->arbol_opciones, nullptr);
    EXPECT_EQ(visor->GetConfigManager(DString(""), 0), nullptr);

    Write("docs/opciones.cxml", R"(<TConfigManager name="Top">
  <TConfigManager name="First"/>
  <TConfigManager name="Last"/>
</TConfigManager>)");
    Config->Coordenadas.Datum = 0;
    // An impossible-looking 99 is planted so that the 0 expected below can't be a leftover: it has
    // to come from the configured datum.
    visor->props_datum = 99;
    const DString nombre("\\My Documents\\opciones.cxml");
    TElementoGPS* todo = visor->GetConfigManager(nombre, 0);
    ASSERT_NE(todo, nullptr);
    // Page 0 returns the root itself, which the viewer keeps owning; callers get a plain pointer.
    EXPECT_EQ(todo, visor->arbol_opciones.get());
    EXPECT_EQ(visor->tipo_dialogo, 2);
    EXPECT_EQ(visor->props_datum, 0);
    EXPECT_EQ(visor->props_fuente_activa, 0);

    // A page number selects one branch of the tree. The element returned is not the root and has
    // no parent, so it can be shown as a tree of its own.
    TElementoGPS* primera = visor->GetConfigManager(nombre, 1013);
    ASSERT_NE(primera, nullptr);
    EXPECT_NE(primera, visor->arbol_opciones.get());
    EXPECT_EQ(primera->GetPadre(), nullptr);
    TElementoGPS* ultima = visor->GetConfigManager(nombre, 1503);
    ASSERT_NE(ultima, nullptr);
    EXPECT_EQ(ultima->GetPadre(), nullptr);
    DString a, b;
    // Each page is requested again and its name read at once, so no pointer from an earlier call
    // is used after a later one.
    visor->GetConfigManager(nombre, 1013)->Nom__Elemento(a);
    visor->GetConfigManager(nombre, 1503)->Nom__Elemento(b);
    EXPECT_STRNE(a.c_str(), b.c_str());

    // A name that cannot be read drops the tree it had.
    EXPECT_EQ(visor->GetConfigManager(DString("\\My Documents\\missing.cxml"), 1013), nullptr);
    EXPECT_EQ(visor->arbol_opciones, nullptr);
}

}  // namespace
