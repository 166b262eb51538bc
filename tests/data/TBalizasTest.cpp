// The waypoint list and file: search, copying, list exchange, automatic names, the proximity
// search, reading and writing by extension (plug-ins through a fake host), cloning.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "BalizasFixture.h"
#include "data/Contenedor.h"
#include "data/PlugInInterfaz.h"
#include "data/TValCampo.h"

namespace {

using TBalizasTest = BalizasFixture;

TEST_F(TBalizasTest, ListSearchesCopiesAndExchanges)
{
    TBalizas f(nullptr);
    f.Anyade_Baliza(Nueva("Alpha", 2.0, 41.0), -1, false);
    f.Anyade_Baliza(Nueva("beta", 2.1, 41.0), -1, false);
    f.Anyade_Baliza(Nueva("Gamma", 2.0, 41.0), -1, false);
    EXPECT_EQ(f[0].GetPadre(), &f);
    EXPECT_EQ(f.Busca_Por_Nombre("BETA"), 1);
    EXPECT_EQ(f.Busca_Por_Nombre("delta"), -1);
    TBaliza otra(nullptr);
    otra.nombre_baliza = "alpha";
    EXPECT_FALSE(f.Busca_Baliza_Nombre(otra));  // the exact test keeps case
    otra.nombre_baliza = "Alpha";
    EXPECT_TRUE(f.Busca_Baliza_Nombre(otra));
    EXPECT_EQ(f.Indice_Baliza(&f[2]), 2);
    EXPECT_EQ(f.Indice_Baliza(&otra), -1);
    TPuntoCoord p;
    p.longitud = 2.0;
    p.latitud = 41.0;
    EXPECT_EQ(f.Busca_Mas_Cercana(p), 0);  // Alpha and Gamma both at 0 m: the first wins
    TBalizas vacio(nullptr);
    EXPECT_EQ(vacio.Busca_Mas_Cercana(p), -1);

    TBalizas copias(nullptr);
    copias.Anyade_Balizas(f);
    ASSERT_EQ(copias.Num_Balizas(), 3);
    EXPECT_NE(&copias[0], &f[0]);
    EXPECT_EQ(copias[1].nombre_baliza, "beta");
    EXPECT_EQ(copias[1].GetPadre(), &copias);
    EXPECT_TRUE(copias.Modificado());

    TBaliza* gamma = &f[2];
    EXPECT_TRUE(f.Saca_Hijo(*gamma));
    EXPECT_FALSE(f.Saca_Hijo(*gamma));
    EXPECT_EQ(f.Num_Balizas(), 2);
    copias.Anyade_Baliza(gamma, -1, false);

    // Exchanging the lists moves the vectors whole; the parents stay as they were.
    f.Intercambia_Lista(copias);
    EXPECT_EQ(f.Num_Balizas(), 4);
    EXPECT_EQ(copias.Num_Balizas(), 2);
    EXPECT_EQ(f[0].GetPadre(), &copias);
    EXPECT_EQ(copias[0].GetPadre(), &f);
}

TEST_F(TBalizasTest, AutomaticNamesSkipNamesInAnyCase)
{
    TBalizas f(nullptr);
    TBaliza* b = Nueva("", 0, 0);
    f.Nombre_Auto(*b, "wpt");
    int n = 0;
    ASSERT_EQ(std::sscanf(b->nombre_baliza.c_str(), "wpt%d", &n), 1) << b->nombre_baliza.c_str();
    EXPECT_FALSE(b->fecha.is_NULL());  // an unnamed waypoint is dated now
    f.Anyade_Baliza(b, -1, false);
    char s1[16], s2[16];
    std::snprintf(s1, sizeof s1, "WPT%03d", n + 1);
    std::snprintf(s2, sizeof s2, "wpt%03d", n + 2);
    f.Anyade_Baliza(Nueva(s1, 0, 0), -1, false);
    f.Anyade_Baliza(Nueva(s2, 0, 0), -1, false);
    TBaliza c(nullptr);
    c.nombre_baliza = "x";
    c.comentario = "old";
    f.Nombre_Auto(c, "wpt");
    char esperado[16];
    std::snprintf(esperado, sizeof esperado, "wpt%03d", n + 3);
    EXPECT_STREQ(c.nombre_baliza.c_str(), esperado);
    EXPECT_TRUE(c.comentario.IsEmpty());
    EXPECT_TRUE(c.fecha.is_NULL());  // a named waypoint keeps its (empty) date
}

// A waypoint with an attachment container and a proximity radius.
TBaliza* Con_Zona(const char* name, double lon, double lat, float radius)
{
    TBaliza* b = BalizasFixture::Nueva(name, lon, lat);
    b->radio = radius;
    b->CreateContenedor();
    return b;
}

TEST_F(TBalizasTest, ProximityZones)
{
    TPuntoCoord p;
    p.longitud = 2.0;
    p.latitud = 41.0;
    // 300 m north of the position: inside a radius of 500 with a container, never without one.
    const double norte = 300.0 / 111111.0;
    TBalizas f(nullptr);
    EXPECT_EQ(f.Busca_Proximidad(p), nullptr);
    f.Anyade_Baliza(Nueva("bare", 2.0, 41.0 + norte), -1, false);
    f[0].radio = 500;
    EXPECT_EQ(f.Busca_Proximidad(p), nullptr);
    f.Anyade_Baliza(Con_Zona("zone", 2.0, 41.0 + norte, 500), -1, false);
    EXPECT_EQ(f.Busca_Proximidad(p), &f[1]);
    // A later waypoint replaces the chosen one only when its distance is below that one's radius.
    f.Anyade_Baliza(Con_Zona("near", 2.0, 41.0 + 200.0 / 111111.0, 1000), -1, false);
    EXPECT_EQ(f.Busca_Proximidad(p), &f[2]);
    TBalizas g(nullptr);
    g.Anyade_Baliza(Con_Zona("first", 2.0, 41.0 + norte, 280), -1, false);  // 300 m: outside
    g.Anyade_Baliza(Con_Zona("wide", 2.0, 41.0 + norte, 1000), -1, false);
    g.Anyade_Baliza(Con_Zona("other", 2.0, 41.0 + 250.0 / 111111.0, 260), -1, false);
    // "wide" is chosen (radius 1000); "other" at 250 m is below 1000 and replaces it.
    EXPECT_EQ(g.Busca_Proximidad(p), &g[2]);
    TBalizas h(nullptr);
    h.Anyade_Baliza(Con_Zona("small", 2.0, 41.0 + 100.0 / 111111.0, 150), -1, false);
    h.Anyade_Baliza(Con_Zona("big", 2.0, 41.0 + 200.0 / 111111.0, 900), -1, false);
    // "small" chosen at 100 m with radius 150; "big" at 200 m is not below 150: "small" stays.
    EXPECT_EQ(h.Busca_Proximidad(p), &h[0]);

    // A radius below 1 m takes the route default (400 m); the file's own container counts too.
    TBalizas archivo(nullptr);
    archivo.Anyade_Fichero("a x.txt");
    archivo.Anyade_Baliza(Nueva("default", 2.0, 41.0 + norte), -1, false);
    archivo[0].radio = 0.5f;
    EXPECT_EQ(archivo.Busca_Proximidad(p), &archivo[0]);
}

// A file of more than 2,000 waypoints keeps its proximity alarms.
TEST_F(TBalizasTest, ProximityOverBigFiles)
{
    TBalizas f(nullptr);
    for (int i = 0; i < 2500; ++i) f.Anyade_Baliza(Con_Zona("w", 10.0 + i * 0.01, 45.0, 100), -1, false);
    TPuntoCoord p;
    p.longitud = 10.0 + 2400 * 0.01;
    p.latitud = 45.0 + 50.0 / 111111.0;
    EXPECT_EQ(f.Busca_Proximidad(p), &f[2400]);
}

// A host serving the extension "plg": it hands back waypoints through the callback, or own
// format text, or fails.
class HostFalso : public TServidorPlugIns {
public:
    bool Can_Read_Wpts(const char* name) override
    {
        return TStringNomFitx(name).es_extension("plg") || TStringNomFitx(name).es_extension("kmz");
    }
    bool PlugIn_Lee_Wpts(const char* name, DString& text, DString& error, TPeticionPlugIn& request) override
    {
        nombre = name;
        codigo = request.codigo;
        if (modo == 2) {
            error = "the plug-in failed";
            return false;
        }
        if (modo == 1) {
            text = "G  WGS 84\r\nU  1\r\nW  TXT001 A 41.5000000000\xBAN 2.2500000000\xBA" "E 01-JAN-2020 10:00:00 12.000000 from text\r\n";
            return true;
        }
        TRegistroBalizaExterno r{};
        r.longitud = 2.5;
        r.latitud = 41.25;
        r.altitud = 30;
        r.nombre = "REC1";
        r.comentario = "by record";
        r.simbolo = "Flag";
        request.registro(request, r);
        r.latitud = 300;  // does not convert: refused
        r.nombre = "BAD";
        aceptado_malo = request.registro(request, r);
        return true;
    }
    int modo = 0;
    int codigo = 0;
    bool aceptado_malo = true;
    DString nombre;
};

TEST_F(TBalizasTest, ReadsByExtensionInAnyCaseAndThroughPlugIns)
{
    Write("docs/mixed.WpT", "G  WGS 84\r\nU  1\r\nW  ONE___ A 41.0000000000\xBAN 2.0000000000\xBA" "E 27-MAR-62 00:00:00 5.000000 c\r\n");
    Write("docs/a.kmz", std::string("PK\x03\x04", 4) + "<gpx><wpt lat=\"1\" lon=\"2\"/></gpx>");
    Write("docs/a.plg", "binary");
    TBalizas f(nullptr);
    DString error;
    EXPECT_TRUE(f.Lee(Doc("mixed.WpT"), error, nullptr)) << error.c_str();
    ASSERT_EQ(f.Num_Balizas(), 1);
    EXPECT_STREQ(f[0].nombre_baliza.c_str(), "ONE");

    for (const char* n : {"a.kmz", "a.xyz"}) {
        TBalizas g(nullptr);
        DString e;
        EXPECT_FALSE(g.LeeEx(Doc(n), e, nullptr, false, nullptr));
        EXPECT_EQ(std::string(e.c_str()), "Unknown file format: " + std::string(Doc(n).c_str()));
        EXPECT_EQ(g.Num_Balizas(), 0);
    }

    HostFalso host;
    TServidorPlugIns* antes = Instala_Servidor_PlugIns(&host);
    {
        TBalizas g(nullptr);
        DString e;
        EXPECT_TRUE(g.Lee(Doc("a.PLG"), e, nullptr)) << e.c_str();
        EXPECT_EQ(host.codigo, 20);
        ASSERT_EQ(g.Num_Balizas(), 1);  // the record that does not convert is dropped
        EXPECT_FALSE(host.aceptado_malo);
        EXPECT_STREQ(g[0].nombre_baliza.c_str(), "REC1");
        EXPECT_STREQ(g[0].comentario.c_str(), "by record");
        EXPECT_NEAR(g[0].posicion.latitud, 41.25, 1e-9);
        EXPECT_NE(g.Get_Nombre(), Doc("a.PLG"));  // records leave the name alone

        host.modo = 1;
        TBalizas t(nullptr);
        EXPECT_TRUE(t.Lee(Doc("a.plg"), e, nullptr)) << e.c_str();
        ASSERT_EQ(t.Num_Balizas(), 1);
        EXPECT_STREQ(t[0].nombre_baliza.c_str(), "TXT001");
        EXPECT_STREQ(t[0].comentario.c_str(), "from text");
        EXPECT_NEAR(t[0].posicion.longitud, 2.25, 1e-9);
        EXPECT_EQ(t.Get_Nombre(), Doc("a.plg"));
        EXPECT_TRUE(t.Get_Flags() & TElementoGPS::kFlagNoGuardado);

        // A KMZ is refused even when a plug-in declares it.
        TBalizas z(nullptr);
        host.nombre = "";
        EXPECT_FALSE(z.Lee(Doc("a.kmz"), e, nullptr));
        EXPECT_TRUE(host.nombre.IsEmpty());

        host.modo = 2;
        TBalizas m(nullptr);
        DString e2;
        EXPECT_FALSE(m.Lee(Doc("a.plg"), e2, nullptr));
        EXPECT_STREQ(e2.c_str(), "the plug-in failed");
    }
    Instala_Servidor_PlugIns(antes);
}

TEST_F(TBalizasTest, WritesByExtension)
{
    TBalizas f(nullptr);
    f.Anyade_Baliza(Nueva("P1", 2.0, 41.0), -1, true);
    DString error("earlier failure");
    EXPECT_FALSE(f.GravateComo(Doc("keep.wpt"), error, nullptr));
    EXPECT_FALSE(Exists("docs/keep.wpt"));
    error = "";
    EXPECT_FALSE(f.GravateComo(Doc("x.txt"), error, nullptr));
    EXPECT_EQ(std::string(error.c_str()), "Unknown file format: " + std::string(Doc("x.txt").c_str()));
    error = "";
    EXPECT_TRUE(f.GravateComo(Doc("out.WPT"), error, nullptr)) << error.c_str();
    EXPECT_TRUE(Exists("docs/out.WPT"));
    EXPECT_FALSE(f.Modificado());

    Write("docs/ozi.wpt",
          "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\nReserved 3\r\n"
          "1,OZ1,41.5,2.5,,0,1,3,0,65535,c,0,0,0,-777,6,0,17\r\n");
    TBalizas o(nullptr);
    ASSERT_TRUE(o.Lee(Doc("ozi.wpt"), error, nullptr)) << error.c_str();
    EXPECT_TRUE(o.De_Ozi());
    EXPECT_FALSE(o.GravateComo(Doc("ozi.wpt"), error, nullptr));
    EXPECT_STREQ(error.c_str(),
                 "Velantis cannot save waypoints in the OZI original format. To save in Velantis format, select 'Save "
                 "Waypoints As'");
}

TEST_F(TBalizasTest, CloneNamesTheCopyAndFieldsAnswer)
{
    TBalizas f(nullptr);
    f.Anyade_Baliza(Nueva("P1", 2.0, 41.0), -1, false);
    f.Anyade_Baliza(Nueva("P2", 2.0, 41.0), -1, false);
    DString error;
    ASSERT_TRUE(f.GravateComo(Doc("trip.wpt"), error, nullptr)) << error.c_str();
    TBalizas copia(nullptr);
    EXPECT_FALSE(f.Clonate(TOG_BALIZA, &copia));
    ASSERT_TRUE(f.Clonate(TOG_BALIZAS, &copia));
    EXPECT_STREQ(copia.Get_Nombre().c_str(), "\\My Documents\\Copy of trip.wpt");
    EXPECT_EQ(copia.Num_Balizas(), 2);
    EXPECT_TRUE(copia.Modificado());

    TValCampo v;
    EXPECT_TRUE(f.Retorna_Val_Campo_Global(1802, v, false, false));
    EXPECT_STREQ(v.texto.c_str(), "trip.wpt");
    EXPECT_TRUE(f.Retorna_Val_Campo_Global(1803, v, false, false));
    EXPECT_EQ(v.AsInteger(), 2);
    v.SetDouble(0);
    EXPECT_TRUE(f.Modifica_Campo_Global2(1804, v, error));
    EXPECT_FALSE(f.Get_Flags() & TElementoGPS::kFlagVisible);
    EXPECT_FALSE(f.Retorna_Val_Campo_Global(1806, v, false, false));

    // A new unnamed file gets a free numbered name in the waypoint folder when first changed;
    // a "%" in the folder stays as it is.
    Config->Directorios.Balizas = "\\My Documents\\100%";
    MakeDir("docs/100%");
    TBalizas nuevo(nullptr);
    nuevo.Anyade_Baliza(Nueva("N", 0, 0), -1, true);
    const std::string n = nuevo.Get_Nombre().c_str();
    EXPECT_EQ(n.rfind("\\My Documents\\100%\\Waypoints", 0), 0u) << n;
    EXPECT_EQ(n.substr(n.size() - 4), ".wpt");
}

}  // namespace

namespace {

TEST_F(TBalizasTest, GpxWaypointsOnly)
{
    Write("docs/w.gpx",
          "<?xml version=\"1.0\"?>\n<gpx:gpx xmlns:gpx=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\">"
          "<gpx:metadata><gpx:name>m</gpx:name></gpx:metadata>"
          "<gpx:wpt lat=\"41.5\" lon=\"2.25\"><gpx:name>First</gpx:name><gpx:ele>12.5</gpx:ele>"
          "<gpx:cmt>c1</gpx:cmt><gpx:time>2020-01-02T03:04:05Z</gpx:time></gpx:wpt>"
          "<trk><name>t</name><trkseg><trkpt lat=\"1\" lon=\"1\"><wpt lat=\"5\" lon=\"5\"/></trkpt></trkseg></trk>"
          "<wpt lat=\"NaN\" lon=\"2\"><name>nan</name></wpt><wpt lat=\"91\" lon=\"2\"/><wpt lon=\"2\"/>"
          "<wpt lat=\"1e999\" lon=\"2\"/><wpt lat=\"-33.5\" lon=\"151.25\"><name>Second</name></wpt>"
          "<rte><rtept lat=\"3\" lon=\"3\"/></rte></gpx:gpx>");
    TBalizas f(nullptr);
    DString error;
    ASSERT_TRUE(f.Lee(Doc("w.GPX"), error, nullptr)) << error.c_str();
    ASSERT_EQ(f.Num_Balizas(), 2);
    EXPECT_STREQ(f[0].nombre_baliza.c_str(), "First");
    EXPECT_STREQ(f[0].comentario.c_str(), "c1");
    EXPECT_FLOAT_EQ(f[0].posicion.altitud, 12.5f);
    EXPECT_NEAR(f[0].posicion.latitud, 41.5, 1e-9);
    EXPECT_TRUE(f[0].fecha == TTemps(2020, 1, 2, 3, 4, 5));
    EXPECT_STREQ(f[1].nombre_baliza.c_str(), "Second");
    EXPECT_TRUE(f.Leido_GPX());
    EXPECT_EQ(f.Get_Nombre(), Doc("w.GPX"));
    EXPECT_TRUE(f.Modificado());
    // A picture of the file's name beside it becomes every waypoint's symbol.
    Write("docs/w.bmp", "BM");
    TBalizas con_icono(nullptr);
    ASSERT_TRUE(con_icono.Lee(Doc("w.gpx"), error, nullptr)) << error.c_str();
    EXPECT_STREQ(con_icono[1].simbolo.c_str(), "w");
    // A cut file fails and keeps the waypoints read before the cut.
    Write("docs/cut.gpx", "<gpx><wpt lat=\"1\" lon=\"2\"><name>A</name></wpt><wpt lat=\"3\" lon=\"4\"><na");
    TBalizas g(nullptr);
    EXPECT_FALSE(g.Lee(Doc("cut.gpx"), error, nullptr));
    EXPECT_GE(g.Num_Balizas(), 1);
}

}  // namespace
