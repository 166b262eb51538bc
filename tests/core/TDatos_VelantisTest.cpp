// The document over the data-model settings and the shipped datums: its user waypoint list, what
// it takes from readers, what it holds and finds, what changed, the extent of its data, its
// message box, its metres per pixel on an empty map, and the process-wide trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocumentoSinVisor.h"
#include "base/Ventanas.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TDatos_Velantis.h"
#include "data/BalizasFixture.h"
#include "geodesy/TRectCoord.h"
#include "platform/clock/ClockFake.h"
#include "platform/ui/MessageBoxFake.h"
#include "platform/ui/UiHooks.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"
#include "tracks/Trace_Event.h"

namespace {

using Documento = DocumentoSinVisor;

// A waypoint file the test names and hides.
class Lista : public TBalizas {
public:
    explicit Lista(const char* file = "") : TBalizas(nullptr) { nombre = file; }
    void Oculta() { flags &= ~kFlagVisible; }
};

// A point of a track at (lon, lat).
TPuntVol Punto(double lon, double lat)
{
    TPuntVol p;
    p.posicion.longitud = lon;
    p.posicion.latitud = lat;
    return p;
}

class DocumentoTest : public BalizasFixture {
protected:
    Documento doc;
};

TEST_F(DocumentoTest, UserListIsMadeOnceAndTheShownOneIsTaken)
{
    TBalizas* a = doc.Get_Balizas_Usuario();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Num_Balizas(), 0);
    EXPECT_EQ(doc.Get_Balizas_Usuario(), a);
    EXPECT_EQ(doc.balizas.elementos.Num(), 1);

    // The first list with the shown bit wins over the first list.
    auto* oculta = new Lista("\\My Documents\\a.wpt");
    oculta->Anyade_Baliza(Nueva("w", 1, 1));
    ASSERT_TRUE(doc.Anyade_Lista_Balizas(oculta));  // the empty default list gives way
    auto* b = new Lista("\\My Documents\\b.wpt");
    ASSERT_TRUE(doc.Anyade_Lista_Balizas(b));
    EXPECT_EQ(doc.Get_Balizas_Usuario(), oculta);
    oculta->Oculta();
    EXPECT_EQ(doc.Get_Balizas_Usuario(), b);
}

TEST_F(DocumentoTest, WaypointListsFromFiles)
{
    // An empty first list goes when a file comes.
    doc.Get_Balizas_Usuario();
    auto* a = new Lista("\\My Documents\\a.wpt");
    a->Anyade_Baliza(Nueva("w", 1, 1));
    ASSERT_TRUE(doc.Anyade_Lista_Balizas(a));
    ASSERT_EQ(doc.balizas.elementos.Num(), 1);
    EXPECT_EQ(&doc.balizas.elementos[0], a);
    EXPECT_EQ(a->GetPadre(), &doc.balizas);

    // A file open already is refused and stays the caller's.
    Lista otra("\\My Documents\\A.WPT");
    EXPECT_FALSE(doc.Anyade_Lista_Balizas(&otra));
    EXPECT_EQ(doc.balizas.elementos.Num(), 1);

    auto* b = new Lista("\\My Documents\\b.wpt");
    ASSERT_TRUE(doc.Anyade_Lista_Balizas(b));
    EXPECT_EQ(doc.balizas.elementos.Num(), 2);

    // With a single waypoint file allowed, the new one replaces them.
    Config->Balizas.Multiples_WaypointFiles = false;
    auto* c = new Lista("\\My Documents\\c.wpt");
    ASSERT_TRUE(doc.Anyade_Lista_Balizas(c));
    ASSERT_EQ(doc.balizas.elementos.Num(), 1);
    EXPECT_EQ(&doc.balizas.elementos[0], c);
}

TEST_F(DocumentoTest, ElementsFromReadersGoToTheirFamily)
{
    doc.Get_Balizas_Usuario();  // the empty default list
    auto* track = new TVolGPS(nullptr);
    auto* ruta = new TRuta(nullptr);
    auto* lista = new Lista();
    EXPECT_TRUE(doc.Anyade_Elemento_Leido(track));
    EXPECT_TRUE(doc.Anyade_Elemento_Leido(ruta));
    EXPECT_TRUE(doc.Anyade_Elemento_Leido(lista));
    ASSERT_EQ(doc.vuelos.elementos.Num(), 1);
    ASSERT_EQ(doc.rutas.elementos.Num(), 1);
    ASSERT_EQ(doc.balizas.elementos.Num(), 1);  // the default list gave way
    EXPECT_EQ(&doc.balizas.elementos[0], lista);
    EXPECT_FALSE(lista->Get_Nombre().IsEmpty());  // named by default
    EXPECT_EQ(track->GetPadre(), &doc.vuelos);
    EXPECT_EQ(ruta->GetPadre(), &doc.rutas);

    // A waypoint is no family of its own; the caller keeps it.
    TBaliza suelta(nullptr);
    EXPECT_FALSE(doc.Anyade_Elemento_Leido(&suelta));
    EXPECT_FALSE(doc.Anyade_Elemento_Leido(nullptr));
}

TEST_F(DocumentoTest, WhatTheDocumentHoldsAndFinds)
{
    TVolGPS* track = doc.Busca_o_Crea_Track(Doc("t.trk"));
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(doc.Busca_o_Crea_Track(Doc("T.TRK")), track);
    EXPECT_EQ(track->ancho, 3);  // TiempoReal/Espesor__Track_Movingmap
    EXPECT_TRUE(doc.Contiene_Track(track));

    auto* ruta = new TRuta(nullptr);
    ruta->Anyade_Baliza(Nueva("r0", 2, 2));
    doc.Anyade_Elemento_Leido(ruta);
    TBaliza* de_lista = doc.Get_Balizas_Usuario()->Balizas().Inserta_En(Nueva("u0", 3, 3)) >= 0
                            ? &(*doc.Get_Balizas_Usuario())[0]
                            : nullptr;
    ASSERT_NE(de_lista, nullptr);

    TControlFlota& f = doc.flota;
    TDatosMovilMovingMap* movil = f.Movil(0);
    movil->track = track;

    TVolGPS ajeno(nullptr);
    TBaliza suelta(nullptr);
    TRuta otra(nullptr);
    struct Caso {
        const char* nombre;
        const TElementoGPS* e;
        bool contiene;
    };
    for (const Caso& c : {Caso{"track", track, true}, Caso{"route", ruta, true}, Caso{"route point", &(*ruta)[0], true},
                          Caso{"user list", doc.Get_Balizas_Usuario(), true}, Caso{"user waypoint", de_lista, true},
                          Caso{"mobile", movil, true}, Caso{"foreign track", &ajeno, false},
                          Caso{"foreign waypoint", &suelta, false}, Caso{"foreign route", &otra, false},
                          Caso{"null", nullptr, false}}) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(doc.Contiene_Elemento(c.e), c.contiene);
    }
    doc.elemento_extra = &ajeno;
    EXPECT_TRUE(doc.Contiene_Elemento(&ajeno));

    EXPECT_EQ(doc.Busca_Track(track), track);
    EXPECT_EQ(doc.Busca_Track(movil), track);
    EXPECT_EQ(doc.Busca_Track(&ajeno), nullptr);
    EXPECT_EQ(doc.Busca_Movil(movil), movil);
    EXPECT_EQ(doc.Busca_Movil(track), movil);
    EXPECT_EQ(doc.Busca_Movil(&ajeno), nullptr);
    EXPECT_EQ(doc.Busca_Baliza(de_lista), de_lista);
    EXPECT_EQ(doc.Busca_Baliza(&(*ruta)[0]), &(*ruta)[0]);
    EXPECT_EQ(doc.Busca_Baliza(&suelta), nullptr);
    EXPECT_EQ(doc.Busca_Ruta(ruta), ruta);
    EXPECT_EQ(doc.Busca_Ruta(&otra), nullptr);
    EXPECT_EQ(doc.Busca_Lista_Balizas(doc.Get_Balizas_Usuario()), doc.Get_Balizas_Usuario());
    Lista fuera;
    EXPECT_EQ(doc.Busca_Lista_Balizas(&fuera), nullptr);
}

TEST_F(DocumentoTest, ModifiedElementsInFamilyOrder)
{
    auto* ruta = new TRuta(nullptr);
    doc.Anyade_Elemento_Leido(ruta);
    TVolGPS* track = doc.Busca_o_Crea_Track(Doc("t.trk"));
    TBalizas* lista = doc.Get_Balizas_Usuario();
    lista->Anyade_Baliza(Nueva("w", 1, 1));  // an empty list is never modified
    ruta->TeModifique();
    track->TeModifique();
    lista->TeModifique();
    VectorP<TElementoGPS> l(0, 10, false);
    doc.Lista_Modificados(l);
    ASSERT_EQ(l.Num(), 3);
    EXPECT_EQ(&l[0], lista);
    EXPECT_EQ(&l[1], track);
    EXPECT_EQ(&l[2], ruta);
}

TEST_F(DocumentoTest, EmptinessAndTheExtentOfTheData)
{
    EXPECT_TRUE(doc.Vacio());
    doc.Get_Balizas_Usuario();
    EXPECT_TRUE(doc.Vacio());  // the unnamed empty default list

    TVolGPS* track = doc.Busca_o_Crea_Track(Doc("t.trk"));
    track->puntos.Anyade() = Punto(1, 40);
    track->puntos.Anyade() = Punto(1.5, 40.5);
    EXPECT_FALSE(doc.Vacio());

    // Filtered without centring on tracks, nothing else has an extent: every family is taken.
    Config->Vistas.Centrar_Tracks = false;
    TRectCoord r;
    doc.Rect_Datos(r, true);
    ASSERT_TRUE(r.valido);
    EXPECT_GT(r.Ancho(), 40000);
    EXPECT_GT(r.Alto(), 50000);

    // A lone track point is widened (the fleet, which every pass takes, grows a small extent
    // by 500 m on every side before the document's own 5120 m would).
    Documento otro;
    otro.Busca_o_Crea_Track(Doc("p.trk"))->puntos.Anyade() = Punto(1, 40);
    TRectCoord p;
    otro.Rect_Datos(p, false);
    ASSERT_TRUE(p.valido);
    EXPECT_FALSE(p.Es_Pequenyo());
    EXPECT_NEAR(p.Alto(), 1000, 5);
}

TEST_F(DocumentoTest, MessageBoxOwnerCallbackAndHiddenStyle)
{
    plat::MessageBoxFake ui;
    struct Llamada {
        std::string texto, titulo;
        int estilo, param;
    };
    std::vector<Llamada> llamadas;
    auto callback = [](void* ctx, const char* text, const char* caption, int style, int param) {
        static_cast<std::vector<Llamada>*>(ctx)->push_back({text, caption, style, param});
        return 7;
    };
    int principal = 0, dialogo = 0;
    void* const antes_principal = hWndPrincipal;
    void* const antes_padre = hWndPadreDialogos;

    struct Caso {
        const char* nombre;
        bool con_callback;
        void* padre;
        void* ventana;
        int estilo;
        int respuesta;
        size_t llamadas, cajas;
    };
    const Caso casos[] = {
        {"hidden style", true, &principal, &principal, (1 << 30) | 4, 1, 0, 0},
        {"hidden style, no callback", false, &dialogo, &principal, 1 << 30, 1, 0, 0},
        {"owner is the main window", true, &principal, &principal, 4, 7, 1, 0},
        {"no owner window", true, nullptr, &principal, 4, 7, 1, 0},
        {"no main window", true, &dialogo, nullptr, 4, 7, 1, 0},
        {"engine dialog owns the screen", true, &dialogo, &principal, 4131, plat::IDYES, 0, 1},
        {"no callback", false, &principal, &principal, 4131, plat::IDYES, 0, 1},
        {"no callback, OK box", false, nullptr, nullptr, 0, plat::IDOK, 0, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        llamadas.clear();
        ui.Clear();
        doc.Pon_Callback_MessageBox(c.con_callback ? +callback : nullptr, &llamadas);
        hWndPadreDialogos = c.padre;
        hWndPrincipal = c.ventana;
        EXPECT_EQ(doc.MessageBox("Save?", "DivazAZA", c.estilo, 42), c.respuesta);
        EXPECT_EQ(llamadas.size(), c.llamadas);
        const auto cajas = ui.Boxes();
        ASSERT_EQ(cajas.size(), c.cajas);
        if (!llamadas.empty()) {
            EXPECT_EQ(llamadas[0].texto, "Save?");
            EXPECT_EQ(llamadas[0].titulo, "DivazAZA");
            EXPECT_EQ(llamadas[0].estilo, c.estilo);
            EXPECT_EQ(llamadas[0].param, 42);
        }
        if (!cajas.empty()) {
            EXPECT_EQ(cajas[0].owner, nullptr);
            EXPECT_EQ(cajas[0].text, u"Save?");
        }
    }
    hWndPrincipal = antes_principal;
    hWndPadreDialogos = antes_padre;
}

// The metres per pixel of a view over an empty map 1,000 pixels wide calibrated over 0.1 degrees
// of longitude at the equator: about 11.13 m per pixel at zoom 1.
TEST_F(DocumentoTest, MetresPerPixelOnAnEmptyMap)
{
    // The map set gives the map's scale as pixels per metre.
    const double m = Anyade_Mapa_Vacio(doc);
    ASSERT_GT(m, 0);

    struct Caso {
        bool vacia;
        double zoom;
        double esperado;
    };
    for (const Caso& c : {Caso{true, 1, 0}, Caso{false, 1, 1 / m}, Caso{false, 0.5, 2 / m},
                          Caso{false, 1e-7, m * 1e-7}, Caso{false, 0, 0}}) {
        SCOPED_TRACE(c.zoom);
        EXPECT_DOUBLE_EQ(Metros_Pixel_Vista(c.vacia, m, c.zoom), c.esperado);
    }
    // The base document has no view.
    EXPECT_EQ(doc.Metros_Por_Pixel(), 0);
    EXPECT_EQ(doc.Escala_Relativa(), 0);
}

TEST(TraceEvent, CallbackAndRepeatsOfKindsThreeAndFour)
{
    plat::ClockFake reloj;
    reloj.SetMonotonicMilliseconds(1000);
    struct Evento {
        int codigo;
        std::string texto;
        int kind;
    };
    std::vector<Evento> eventos;
    Trace_Event(1, "before any callback", 0);  // dropped
    Set_Trace_Callback(
        [](void* ctx, int code, const char* text, int kind) {
            static_cast<std::vector<Evento>*>(ctx)->push_back({code, text, kind});
        },
        &eventos);
    Trace_Event(kTraceCoordsAGeocode, "TDatos_Velantis::Coords_a_Geocode", 0);
    Trace_Event(kTraceCoordsAGeocode, "TDatos_Velantis::Coords_a_Geocode", 0);  // kind 0 repeats
    Trace_Event(5, "a", 3);
    Trace_Event(5, "a again", 3);  // dropped
    Trace_Event(5, "b", 4);        // another kind
    Trace_Event(6, nullptr, 3);    // another code
    reloj.Advance(9999);
    Trace_Event(5, "still within 10 s", 3);  // dropped
    reloj.Advance(1);
    Trace_Event(5, "after 10 s", 3);
    EXPECT_EQ(Set_Trace_Callback(nullptr, nullptr) != nullptr, true);
    Trace_Event(5, "after removal", 0);

    const std::vector<std::string> esperados = {"TDatos_Velantis::Coords_a_Geocode",
                                                "TDatos_Velantis::Coords_a_Geocode", "a", "b", "", "after 10 s"};
    ASSERT_EQ(eventos.size(), esperados.size());
    for (size_t i = 0; i < esperados.size(); ++i) EXPECT_EQ(eventos[i].texto, esperados[i]) << i;
    EXPECT_EQ(eventos[0].codigo, 11745);
    EXPECT_EQ(eventos[3].kind, 4);
}

}  // namespace
