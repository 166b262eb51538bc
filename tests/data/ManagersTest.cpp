// The property-page managers the waypoint reaches: the coordinates page (fields shown per
// coordinate system, values checked against PROJ's cs2cs, changes and lists), the attachments
// page (fields, the add, replace and remove cycle) and the field-group page (its fields and the
// forwards to the owner).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PaginasFixture.h"
#include "PaginasPrueba.h"
#include "base/LineasIdioma.h"
#include "data/Baliza.h"
#include "data/TCampoRegistrado.h"
#include "data/TCampos.h"
#include "data/TContenedorManager.h"
#include "data/TCoordsManager.h"
#include "data/TElementoSubCampos.h"
#include "data/TValCampo.h"
#include "geodesy/TDatum.h"
#include "geodesy/TListaProyecciones.h"

namespace {

using paginas::Campos;
using paginas::Lee;
using paginas::Pon;

class ManagersTest : public PaginasFixture {
protected:
    void SetUp() override
    {
        PaginasFixture::SetUp();
        Config->Coordenadas.Datum = 0;
    }

    // The coordinates page of the waypoint in a coordinate system.
    TCoordsManager* Pagina(TBaliza& b, int sistema)
    {
        Config->Coordenadas.Sistema = sistema;
        return static_cast<TCoordsManager*>(b.Retorna_Val_Campo_Elemento(705));
    }
};

std::string Idioma(const TLineaIdioma& l)
{
    return Idioma_GPS->Texto(l);
}

// A waypoint at 41.5 N 5.5 E, 120 m.
void Situa(TBaliza& b)
{
    b.posicion.longitud = 5.5;
    b.posicion.latitud = 41.5;
    b.posicion.altitud = 120;
}

}  // namespace

TEST_F(ManagersTest, CoordinatesPageShowsTheFieldsOfTheSystem)
{
    TBaliza b(nullptr);
    Situa(b);
    struct Caso {
        int sistema;
        std::vector<TEnumCampo> campos;
    };
    const Caso casos[] = {
        {1, {2504, 2505, 2515, 2508, 2509, 2514}},
        {0, {2504, 2505, 2502, 2503, 2506, 2507, 2514}},
        {19, {2504, 2505, 2502, 2503, 2506, 2507, 2514}},  // the automatic UTM
        {2, {2504, 2505, 2502, 2503, 2514}},               // Mercator: no zone
        {77, {2504, 2505, 2502, 2503, 2514}},              // no such projection
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sistema);
        TCoordsManager* m = Pagina(b, c.sistema);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m, Coords_Manager);
        EXPECT_EQ(m->GetPadre(), &b);
        EXPECT_EQ(m->punto, &b.posicion);
        EXPECT_STREQ(m->Get_Nombre().c_str(), Idioma(kIdiPaginaCoordenadas).c_str());
        EXPECT_EQ(Campos(*m), c.campos);
        EXPECT_TRUE(m->Campo_Global_Editable(2504));
        EXPECT_FALSE(m->Campo_Global_Editable(2505));
    }
}

TEST_F(ManagersTest, CoordinatesPageInUTM)
{
    TBaliza b(nullptr);
    Situa(b);
    TCoordsManager* m = Pagina(b, 0);
    ASSERT_NE(m, nullptr);
    // cs2cs +proj=longlat +datum=WGS84 +to +proj=utm +zone=31: 708665.118 4597281.735
    EXPECT_STREQ(Lee(*m, 2502).texto.c_str(), "708665");
    EXPECT_NEAR(Lee(*m, 2502).numero, 708665.118, 0.01);
    EXPECT_STREQ(Lee(*m, 2503).texto.c_str(), "4597282");
    EXPECT_STREQ(Lee(*m, 2506).texto.c_str(), "31T");
    EXPECT_EQ(Lee(*m, 2507).numero, 1);
    EXPECT_EQ(Lee(*m, 2507).texto.c_str(), "N (" + Idioma(kIdiNorte) + ")");
    EXPECT_EQ(Lee(*m, 2504).numero, 0);
    EXPECT_EQ(Lee(*m, 2504).texto.c_str(), Idioma(kIdiProyUTM));
    DString datum;
    Lista_Datums->GetNombre(datum, 0);
    EXPECT_STREQ(Lee(*m, 2505).texto.c_str(), datum.c_str());
    EXPECT_EQ(Lee(*m, 2514).numero, 120);
    EXPECT_NE(std::string(Lee(*m, 2514).texto.c_str()).find("120"), std::string::npos);

    // A new easting moves the point: cs2cs +proj=utm +zone=31 of 707665.118 4597281.735.
    ASSERT_TRUE(Pon(*m, 2502, "", 707665.118));
    EXPECT_STREQ(m->texto_este.c_str(), "707665.118");
    EXPECT_STREQ(Lee(*m, 2502).texto.c_str(), "707665");
    EXPECT_STREQ(Lee(*m, 2503).texto.c_str(), "4597282");
    EXPECT_LT(b.posicion.longitud, 5.5);
    // Back, then zone 32: the typed grid numbers now stand in zone 32, and the point moves
    // there (cs2cs +proj=utm +zone=32 +to +proj=longlat: 11.5 41.5). The landed re-zoning goes
    // through zone 31's grid far from its meridian, half a metre off.
    ASSERT_TRUE(Pon(*m, 2502, "", 708665.118));
    EXPECT_NEAR(b.posicion.longitud, 5.5, 1e-7);
    ASSERT_TRUE(Pon(*m, 2506, "32T"));
    EXPECT_NEAR(b.posicion.longitud, 11.5, 1e-5);
    EXPECT_NEAR(b.posicion.latitud, 41.5, 1e-5);
    EXPECT_NEAR(Lee(*m, 2502).numero, 708665.118, 1);
    EXPECT_NEAR(Lee(*m, 2503).numero, 4597281.735, 1);
    EXPECT_STREQ(Lee(*m, 2506).texto.c_str(), "32T");
    // The southern hemisphere keeps the grid numbers: cs2cs +proj=utm +zone=32 +south gives
    // 11.8384041 -48.7424991.
    ASSERT_TRUE(Pon(*m, 2507, "", 0));
    EXPECT_NEAR(b.posicion.longitud, 11.8384041, 1e-4);
    EXPECT_NEAR(b.posicion.latitud, -48.7424991, 1e-4);
    EXPECT_EQ(Lee(*m, 2507).texto.c_str(), "S (" + Idioma(kIdiSur) + ")");
    EXPECT_NEAR(Lee(*m, 2502).numero, 708665.118, 1);
    EXPECT_NEAR(Lee(*m, 2503).numero, 4597281.735, 1);
    // The altitude.
    ASSERT_TRUE(Pon(*m, 2514, "", 300));
    EXPECT_EQ(b.posicion.altitud, 300);
    // Another system prepares the projection again; the datum is not a field to edit, but is
    // stored.
    ASSERT_TRUE(Pon(*m, 2504, "", 1.7));
    EXPECT_EQ(m->sistema, 1);
    EXPECT_EQ(m->proyeccion.Get_Tipo(), 1);
    EXPECT_FALSE(Pon(*m, 2510, "1", 1));
    bool ok = true;
    Lee(*m, 2511, &ok);
    EXPECT_FALSE(ok);
}

TEST_F(ManagersTest, CoordinatesPageInLatitudeAndLongitude)
{
    TBaliza b(nullptr);
    Situa(b);
    Config->Coordenadas.Modo_Grados_Min_Seg = 0;
    TCoordsManager* m = Pagina(b, 1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Lee(*m, 2508).numero, 41.5);
    EXPECT_EQ(Lee(*m, 2509).numero, 5.5);
    DString lat, lon;
    TPuntoGrados g;
    b.posicion.A_Grados(g);
    g.Texto_Lat(lat, 0);
    g.Texto_Lon(lon, 0);
    EXPECT_STREQ(Lee(*m, 2508).texto.c_str(), lat.c_str());
    EXPECT_STREQ(Lee(*m, 2509).texto.c_str(), lon.c_str());
    EXPECT_EQ(Lee(*m, 2515).texto.c_str(), std::string("dd.dddddd"));
    ASSERT_TRUE(Pon(*m, 2515, "", 2));
    EXPECT_EQ(Lee(*m, 2515).texto.c_str(), "dd" + Idioma(kIdiMarcaGrados) + " mm'ss.s");

    ASSERT_TRUE(Pon(*m, 2508, "41.75N"));
    EXPECT_EQ(b.posicion.latitud, 41.75);
    ASSERT_TRUE(Pon(*m, 2509, "3.5W"));
    EXPECT_EQ(b.posicion.longitud, -3.5);
    // A text that does not parse changes nothing.
    EXPECT_FALSE(Pon(*m, 2508, "north"));
    EXPECT_FALSE(Pon(*m, 2509, ""));
    EXPECT_EQ(b.posicion.latitud, 41.75);
    EXPECT_EQ(b.posicion.longitud, -3.5);

    // A page that is not editable.
    TCoordsManager* fijo = TCoordsManager::Get_Manager(&b.posicion, &b, false);
    EXPECT_FALSE(fijo->Campo_Global_Editable(2508));
    // Without a point the point's fields are not read.
    TCoordsManager::Get_Manager(nullptr, nullptr, true);
    bool ok = true;
    Lee(*m, 2508, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Pon(*m, 2514, "", 1));
    EXPECT_TRUE(Lee(*m, 2502).texto.IsEmpty());
}

TEST_F(ManagersTest, CoordinatesPageLists)
{
    TBaliza b(nullptr);
    TCoordsManager* m = Pagina(b, 0);
    ASSERT_NE(m, nullptr);
    VectorP<TValCampo> l(10, 10, true);
    ASSERT_TRUE(m->Get_Lista_Campo(nullptr, 2507, l));
    ASSERT_EQ(l.Num(), 2);
    EXPECT_EQ(l[0].numero, 1);
    EXPECT_EQ(l[1].numero, 0);
    l.Vacia(true);
    ASSERT_TRUE(m->Get_Lista_Campo(nullptr, 2515, l));
    ASSERT_EQ(l.Num(), 4);
    EXPECT_STREQ(l[3].texto.c_str(), "gr, France Decimal Degrees");
    l.Vacia(true);
    ASSERT_TRUE(m->Get_Lista_Campo(nullptr, 2505, l));
    ASSERT_EQ(l.Num(), Lista_Datums->Num());
    for (int i = 1; i < l.Num(); ++i) EXPECT_FALSE(l[i].texto < l[i - 1].texto);
    l.Vacia(true);
    ASSERT_TRUE(m->Get_Lista_Campo(nullptr, 2504, l));
    bool utm = false, automatica = false;
    for (int i = 0; i < l.Num(); ++i) {
        const TProyeccionVirtual* p = Lista_Proyecciones->Busca_Tipo(static_cast<int>(l[i].numero));
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->Usable_Coordenadas());
        EXPECT_STREQ(l[i].texto.c_str(), p->Nombre_Largo());
        utm |= l[i].numero == 0;
        automatica |= l[i].numero == 19;
    }
    EXPECT_TRUE(utm);
    EXPECT_FALSE(automatica);
    l.Vacia(true);
    EXPECT_FALSE(m->Get_Lista_Campo(nullptr, 2502, l));
}

TEST_F(ManagersTest, AttachmentsPageFields)
{
    struct Caso {
        int ficheros;
        int campos;
    };
    for (const Caso& c : {Caso{0, 1}, Caso{3, 4}, Caso{8, 9}, Caso{9, 10}, Caso{12, 10}}) {
        SCOPED_TRACE(c.ficheros);
        TBaliza b(nullptr);
        for (int i = 0; i < c.ficheros; ++i) {
            b.CreateContenedor();
            b.contenedor->Anyade_Fichero(("\\Docs\\f" + std::to_string(i) + ".txt").c_str(), "", 0);
        }
        TElementoGPS* m = b.Retorna_Val_Campo_Elemento(717);
        ASSERT_EQ(m, Contenedor_Manager);
        const std::vector<TEnumCampo> campos = Campos(*m);
        ASSERT_EQ(static_cast<int>(campos.size()), c.campos);
        for (int i = 0; i < c.campos; ++i) EXPECT_EQ(campos[i], 2851 + i);
        if (c.ficheros == 3) {
            EXPECT_STREQ(Lee(*m, 2851).texto.c_str(), "f0.txt");
            EXPECT_STREQ(Lee(*m, 2853).texto.c_str(), "f2.txt");
            EXPECT_TRUE(Lee(*m, 2854).texto.IsEmpty());
            EXPECT_TRUE(m->PropiedadDeleteable(2853));
            EXPECT_FALSE(m->PropiedadDeleteable(2854));
        }
    }
}

TEST_F(ManagersTest, AttachmentsPageAddReplaceRemove)
{
    TBaliza b(nullptr);
    TContenedorManager* m = static_cast<TContenedorManager*>(b.Retorna_Val_Campo_Elemento(717));
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->PropsGotoParentOk());
    EXPECT_TRUE(m->Campo_Global_Editable(2851));
    EXPECT_EQ(m->lista, nullptr);
    // The first name creates the waypoint's list.
    ASSERT_TRUE(Pon(*m, 2851, "\\Docs\\a.wav"));
    ASSERT_NE(b.contenedor, nullptr);
    EXPECT_EQ(b.contenedor, m->lista);
    EXPECT_EQ(b.contenedor->propietario, &b);
    ASSERT_TRUE(Pon(*m, 2852, "\\Docs\\b.jpg"));
    ASSERT_TRUE(Pon(*m, 2860, "\\Docs\\c.txt"));  // no such attachment: appended
    ASSERT_EQ(b.contenedor->ficheros.Num(), 3);
    EXPECT_EQ(b.contenedor->ficheros[2].GetPadre(), &b);
    // Replace the second, then remove it.
    ASSERT_TRUE(Pon(*m, 2852, "\\Docs\\d.png"));
    EXPECT_STREQ(Lee(*m, 2852).texto.c_str(), "d.png");
    ASSERT_TRUE(Pon(*m, 2852, ""));
    ASSERT_EQ(b.contenedor->ficheros.Num(), 2);
    EXPECT_STREQ(Lee(*m, 2851).texto.c_str(), "a.wav");
    EXPECT_STREQ(Lee(*m, 2852).texto.c_str(), "c.txt");
    EXPECT_EQ(Campos(*m), (std::vector<TEnumCampo>{2851, 2852, 2853}));
    // Clearing an empty field changes nothing; fields outside the page are refused.
    ASSERT_TRUE(Pon(*m, 2855, ""));
    EXPECT_EQ(b.contenedor->ficheros.Num(), 2);
    EXPECT_FALSE(Pon(*m, 2861, "x.txt"));
    EXPECT_FALSE(Pon(*m, 2850, "x.txt"));
    bool ok = true;
    Lee(*m, 2861, &ok);
    EXPECT_FALSE(ok);
    // A page bound to no owner and no slot creates nothing.
    TContenedorManager* suelto = TContenedorManager::Get_Manager(nullptr, nullptr);
    EXPECT_FALSE(suelto->PropsGotoParentOk());
    EXPECT_EQ(Campos(*suelto), std::vector<TEnumCampo>{2851});
    EXPECT_FALSE(Pon(*suelto, 2851, "x.txt"));
}

TEST_F(ManagersTest, FieldGroupPageForwardsToTheWaypoint)
{
    TBaliza b(nullptr);
    // The run-time field exists once the waypoint has listed its fields.
    EXPECT_EQ(b.Retorna_Val_Campo_Elemento(TCampoRegistrado::Busca("Wpt:View")), nullptr);
    TCampos props;
    b.Obten_Campos_Props(props);
    const TEnumCampo vista = TCampoRegistrado::Busca("Wpt:View");
    ASSERT_GE(vista, kPrimerCampoRegistrado);
    TElementoSubCampos::Get_Manager(&b, 701)->campos.Anyade(999);
    TElementoGPS* m = b.Retorna_Val_Campo_Elemento(vista);
    ASSERT_EQ(m, SubCampos_Manager);
    EXPECT_EQ(m->GetPadre(), &b);
    EXPECT_STREQ(m->Get_Nombre().c_str(), Idioma(kIdiVerBaliza).c_str());
    EXPECT_EQ(Campos(*m), (std::vector<TEnumCampo>{718, 719, 720, 721, 724, 723}));
    // Reads, edits and lists are the waypoint's.
    EXPECT_STREQ(Lee(*m, 719).texto.c_str(), Lee(b, 719).texto.c_str());
    EXPECT_TRUE(m->Campo_Global_Editable(720));
    EXPECT_FALSE(m->Campo_Global_Editable(713));
    ASSERT_TRUE(Pon(*m, 720, "", 1));
    EXPECT_TRUE(b.estilo & TBaliza::kVerAltitud);
    EXPECT_TRUE(b.Modificado());
    VectorP<TValCampo> l(10, 10, true);
    ASSERT_TRUE(m->Get_Lista_Campo(nullptr, 711, l));
    EXPECT_EQ(l.Num(), 5);
    // Other fields lead nowhere.
    EXPECT_EQ(b.Retorna_Val_Campo_Elemento(701), nullptr);
    // Without an owner there is nothing to forward.
    TElementoSubCampos* suelto = TElementoSubCampos::Get_Manager(nullptr, 701);
    EXPECT_FALSE(suelto->Campo_Global_Editable(720));
    EXPECT_FALSE(Pon(*suelto, 720, "", 1));
    bool ok = true;
    Lee(*suelto, 701, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(suelto->Get_Lista_Campo(nullptr, 711, l));
}

TEST_F(ManagersTest, CoordinatesPageAltitudeRoundTripsInTheUsersUnit)
{
    TBaliza b(nullptr);
    Situa(b);
    b.posicion.altitud = 100;
    Config->Units.Unidad_Alturas = 4;  // feet
    TCoordsManager* m = Pagina(b, 1);
    ASSERT_NE(m, nullptr);
    const TValCampo v = Lee(*m, 2514);
    EXPECT_NEAR(v.numero, 100 / 0.3048, 1e-6);
    // The number the page shows comes back as the same altitude.
    ASSERT_TRUE(Pon(*m, 2514, "", v.numero));
    EXPECT_NEAR(b.posicion.altitud, 100, 1e-4);
}

namespace {

TEST_F(ManagersTest, CoordinatesPageProjectsWithoutAnEastingReadFirst)
{
    TBaliza b(nullptr);
    Situa(b);
    TCoordsManager* m = Pagina(b, 0);
    ASSERT_NE(m, nullptr);
    // cs2cs +proj=longlat +datum=WGS84 +to +proj=utm +zone=31: 708665.118 4597281.735
    EXPECT_STREQ(Lee(*m, 2503).texto.c_str(), "4597282");
    EXPECT_STREQ(Lee(*m, 2506).texto.c_str(), "31T");
    // A point moved under the page shows in the grid numbers after the next change, whatever the
    // field (cs2cs of 5.5 42.5: 705421.12 4708321.81).
    b.posicion.latitud = 42.5;
    ASSERT_TRUE(Pon(*m, 2514, "", 130));
    EXPECT_NEAR(Lee(*m, 2503).numero, 4708321.81, 0.01);
    EXPECT_NEAR(Lee(*m, 2502).numero, 705421.12, 0.01);
}

}  // namespace

namespace {

// Grid numbers that give no position change neither the point nor the page.
TEST_F(ManagersTest, CoordinatesPageRefusesGridNumbersWithoutAPosition)
{
    TBaliza b(nullptr);
    Situa(b);
    TCoordsManager* m = Pagina(b, 0);
    ASSERT_NE(m, nullptr);
    for (const double numero : {std::nan(""), HUGE_VAL, 1e300}) {
        SCOPED_TRACE(numero);
        for (const TEnumCampo campo : {2502, 2503}) {
            EXPECT_FALSE(Pon(*m, campo, "", numero));
            EXPECT_EQ(b.posicion.longitud, 5.5);
            EXPECT_EQ(b.posicion.latitud, 41.5);
            EXPECT_STREQ(Lee(*m, 2502).texto.c_str(), "708665");
            EXPECT_STREQ(Lee(*m, 2503).texto.c_str(), "4597282");
            EXPECT_TRUE(m->texto_este.IsEmpty());
        }
    }
}

}  // namespace
