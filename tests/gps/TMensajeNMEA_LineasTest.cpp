// The waypoint, route and track lines of the Magellan, MLR and PBR devices: each line read back
// as built, the faults of the older lines mended, bad lines refused with their texts, and
// GPSBabel's Magellan lines read as GPSBabel reads them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/DString.h"
#include "base/TConfig.h"
#include "data/Baliza.h"
#include "data/GarminIcon.h"
#include "data/TBalizas.h"
#include "gps/TErrorPr.h"
#include "gps/TMensajeNMEA.h"
#include "support/ConfigPropia.h"
#include "support/DatosPrueba.h"
#include "support/Gpsbabel.h"
#include "tracks/TPuntVol.h"
#include "tracks/TRuta.h"

#include "ErrorProtocolo.h"

namespace {

class LineasDispositivo : public ::testing::Test {
protected:
    void SetUp() override
    {
        config.Pon();
        Config->Balizas.Mode_Sending_Names = 0;
    }
    void TearDown() override
    {
        config.Quita();
    }

    // The sentence of the address field and the fields a builder appended, read back.
    static void Construye(TMensajeNMEA& leido, const char* direccion, const std::function<void(TMensajeNMEA&)>& f)
    {
        TMensajeNMEA m;
        m.Campos_Salida.Insert(DString(direccion));
        f(m);
        DString texto;
        m.Genera_Sentencia(texto);
        TErrorPr error;
        ASSERT_TRUE(leido.Lee(texto.c_str(), error)) << texto.c_str();
        ASSERT_TRUE(leido.Checksum_Valido);
    }
    static void Lee(TMensajeNMEA& m, const std::string& linea)
    {
        TErrorPr error;
        ASSERT_TRUE(m.Lee(linea.c_str(), error)) << linea;
    }
    static TBaliza* Baliza(TBalizas& lista, const char* nombre, double lat, double lon, float alt,
                           const char* comentario = "")
    {
        auto* b = new TBaliza(&lista);
        b->nombre_baliza = nombre;
        b->comentario = comentario;
        b->posicion.latitud = lat;
        b->posicion.longitud = lon;
        b->posicion.altitud = alt;
        lista.Anyade_Baliza(b);
        return b;
    }

    ConfigPropia config;
};

// Every waypoint line reads back to its name, comment, altitude and position (to the 3 decimals
// of a minute the lines carry); the Magellan and MLR symbols come back too.
TEST_F(LineasDispositivo, WaypointLinesReadBackAsBuilt)
{
    TBalizas lista(nullptr);
    TBaliza& b = *Baliza(lista, "Home", 41.38512, -2.17341, 123.4f, "My house");
    b.simbolo = "Restaurant";
    struct Caso {
        const char* direccion;
        std::function<void(TMensajeNMEA&)> genera;
        std::function<void(const TMensajeNMEA&, TBaliza&)> lee;
        const char* nombre;
        const char* comentario;
        float altitud;
        const char* simbolo;
    };
    const Caso casos[] = {
        {"PMGNWPL", [&](TMensajeNMEA& m) { m.Genera_PMGNWPL(b); },
         [](const TMensajeNMEA& m, TBaliza& o) { m.Lee_PMGNWPL(o); }, "HOME", "My house", 123, "Restaurant"},
        {"GPWPL", [&](TMensajeNMEA& m) { m.Genera_WPL_MLR(b); },
         [](const TMensajeNMEA& m, TBaliza& o) { m.Lee_WPL_MLR(o); }, "HOME", "My house", -1, nullptr},
        {"PBRWPR", [&](TMensajeNMEA& m) { m.Genera_WPR(b); },
         [](const TMensajeNMEA& m, TBaliza& o) { m.Lee_WPR(o); }, "Home My house", "", 123, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.direccion);
        TMensajeNMEA m;
        Construye(m, c.direccion, c.genera);
        TBaliza o(nullptr);
        c.lee(m, o);
        EXPECT_STREQ(o.nombre_baliza.c_str(), c.nombre);
        EXPECT_STREQ(o.comentario.c_str(), c.comentario);
        EXPECT_NEAR(o.posicion.latitud, b.posicion.latitud, 1e-5);
        EXPECT_NEAR(o.posicion.longitud, b.posicion.longitud, 1e-5);
        if (c.altitud >= 0) {
            EXPECT_NEAR(o.posicion.altitud, c.altitud, 1e-3);
        }
        if (c.simbolo) {
            EXPECT_STREQ(o.simbolo.c_str(), c.simbolo);
        }
    }
}

// The MLR symbol letter is the character of the symbol's MLR number: 53, the plain waypoint, is
// "5", which reads back as that symbol.
TEST_F(LineasDispositivo, MlrSymbolLetterAndPackedField)
{
    TBalizas lista(nullptr);
    TBaliza& b = *Baliza(lista, "Refugio", 42.5, 1.5, 2000, "Vall");
    b.simbolo = "Waypoint";
    TMensajeNMEA m;
    Construye(m, "GPWPL", [&](TMensajeNMEA& s) { s.Genera_WPL_MLR(b); });
    EXPECT_STREQ(m.Campo(5), "REFUGI5Vall");
    TBaliza o(nullptr);
    m.Lee_WPL_MLR(o);
    EXPECT_STREQ(o.simbolo.c_str(), "Waypoint");

    TMensajeNMEA casa;
    Lee(casa, "$GPWPL,4123.106,N,00210.405,E,HOME  5MY HOUSE---\r\n");
    TBaliza h(nullptr);
    casa.Lee_WPL_MLR(h);
    EXPECT_STREQ(h.nombre_baliza.c_str(), "HOME");
    EXPECT_STREQ(h.simbolo.c_str(), TGarminIcon::Busca_Nombre_MLR('5'));
    EXPECT_STREQ(h.comentario.c_str(), "MY HOUSE");
}

// A track point reads back with its time, date and altitude: the PMGNTRK date follows an empty
// track-name field, where the reader and GPSBabel look for it.
TEST_F(LineasDispositivo, TrackLineReadsBackWithItsDate)
{
    TPuntVol p;
    p.posicion.latitud = -33.5;
    p.posicion.longitud = 151.25;
    p.altitud_gps = 56.7f;
    p.tiempo = TTempsUTC(2024, 2, 29, 23, 59, 58);
    TMensajeNMEA m;
    Construye(m, "PMGNTRK", [&](TMensajeNMEA& s) { s.Genera_PMGNTRK(p); });
    EXPECT_EQ(m.Num_Campos(), 11);
    EXPECT_STREQ(m.Campo(7), "235958.00");
    EXPECT_STREQ(m.Campo(9), "");
    EXPECT_STREQ(m.Campo(10), "290224");
    TPuntVol o;
    m.Lee_PMGNTRK(o);
    EXPECT_TRUE(o.tiempo == p.tiempo);
    EXPECT_NEAR(o.altitud_gps, 56, 1e-3);
    EXPECT_NEAR(o.posicion.latitud, -33.5, 1e-5);
}

// A track line without a usable time keeps a null time (no invented date).
TEST_F(LineasDispositivo, TrackPointWithoutTimeStaysNull)
{
    const char* lineas[] = {
        "$PMGNTRK,5118.706,N,01224.791,E,00146,M\r\n",
        "$PMGNTRK,5118.706,N,01224.791,E,00146,M,101247.00,A\r\n",
        "$PMGNTRK,5118.706,N,01224.791,E,00146,M,101247.00,A,,019905\r\n",
    };
    for (const char* l : lineas) {
        SCOPED_TRACE(l);
        TMensajeNMEA m;
        Lee(m, l);
        TPuntVol o;
        m.Lee_PMGNTRK(o);
        EXPECT_TRUE(o.tiempo.is_NULL());
        EXPECT_NEAR(o.altitud_gps, 146, 1e-3);
    }
}

// Routes read back with every point: PMGNRTE gives each name its icon field, so that GPSBabel
// does not take the next name for an icon; GPRTE lines of fewer than five names read (the last
// line of an 11-point route holds one).
TEST_F(LineasDispositivo, RouteLinesReadBackWithEveryPoint)
{
    TBalizas lista(nullptr);
    const char* nombres[] = {"NARVA", "GREIZ", "GOSEL", "JAHN", "LIEB", "ALT", "B93", "ELST", "ZEITZ", "GERA", "RONN"};
    TRuta ruta(nullptr);
    ruta.numero_ruta = 3;
    for (int i = 0; i < 11; ++i) {
        Baliza(lista, nombres[i], 50 + i * 0.01, 12 + i * 0.01, 0);
        auto* copia = new TBaliza(&ruta);
        copia->Asigna(lista[i]);
        ruta.Anyade_Baliza(copia);
    }
    {
        TMensajeNMEA m;
        Construye(m, "PMGNRTE", [&](TMensajeNMEA& s) { s.Genera_PMGNRTE(ruta, 1, 1); });
        EXPECT_STREQ(m.Campo(5), "NARVA");
        EXPECT_STREQ(m.Campo(6), "a");
        TRuta leida(nullptr);
        int lineas = 0, linea = 0;
        m.Lee_PMGNRTE(lista, leida, lineas, linea, false);
        EXPECT_EQ(lineas, 1);
        EXPECT_EQ(linea, 1);
        EXPECT_EQ(leida.numero_ruta, 3);
        ASSERT_EQ(leida.Num_Balizas(), 11);
        EXPECT_STREQ(leida[10].nombre_baliza.c_str(), "RONN");
    }
    TRuta leida(nullptr);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TMensajeNMEA m;
        Construye(m, "GPRTE", [&](TMensajeNMEA& s) { s.Genera_GPRTE(ruta, 3, i); });
        EXPECT_STREQ(m.Campo(4), "03");
        int lineas = 0, linea = 0;
        m.Lee_GPRTE(lista, leida, lineas, linea);
        EXPECT_EQ(lineas, 3);
        EXPECT_EQ(linea, i + 1);
    }
    ASSERT_EQ(leida.Num_Balizas(), 11);
    EXPECT_STREQ(leida.Get_Nombre().c_str(), "RTE03");
    for (int i = 0; i < 11; ++i) EXPECT_STREQ(leida[i].nombre_baliza.c_str(), nombres[i]);
}

// A route naming a waypoint the list lacks throws code 0 after adding the ones before it.
TEST_F(LineasDispositivo, RouteNamingAMissingWaypoint)
{
    TBalizas lista(nullptr);
    Baliza(lista, "NARVA", 50, 12, 0);
    struct Caso {
        const char* linea;
        bool magellan;
        const char* error;
    };
    const Caso casos[] = {
        {"$PMGNRTE,1,1,c,1,narva,a,NOWHERE,a\r\n", true, "NMEA-Mag: Baliza de ruta no encontrada"},
        {"$GPRTE,1,1,C,01,NARVA,NOWHERE\r\n", false, "NMEA-MLR: Baliza de ruta no encontrada"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea);
        TMensajeNMEA m;
        Lee(m, c.linea);
        TRuta ruta(nullptr);
        int lineas = 0, linea = 0, codigo = -1;
        const std::string e = Error_De(
            [&] {
                if (c.magellan)
                    m.Lee_PMGNRTE(lista, ruta, lineas, linea, false);
                else
                    m.Lee_GPRTE(lista, ruta, lineas, linea);
            },
            &codigo);
        EXPECT_EQ(e, c.error);
        EXPECT_EQ(codigo, 0);
        EXPECT_EQ(ruta.Num_Balizas(), 1);
    }
}

// An MLR track line is read by character positions; a field of 10 characters gives the number
// and validity and nothing read past its end (altitude, time and date stay unset).
TEST_F(LineasDispositivo, MlrTrackLineByPositions)
{
    struct Caso {
        const char* campo;
        int numero;
        bool valido;
        float altitud;
        bool con_hora;
    };
    const Caso casos[] = {
        {"TR0012 A 000345 101112 230524", 12, true, 345, true},
        {"TR0013 V 000346 101113", 13, false, 346, false},
        {"TR0014 A  ", 14, true, -9000, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        TMensajeNMEA m;
        Lee(m, std::string("$WPWPL,4123.106,N,00210.405,E,") + c.campo + "\r\n");
        TPuntVol p;
        p.altitud_gps = -9000;
        int numero = -1;
        m.Lee_WPWPL(p, numero);
        EXPECT_EQ(numero, c.numero);
        EXPECT_EQ((p.flags & 1) != 0, c.valido);
        EXPECT_NEAR(p.altitud_gps, c.altitud, 1e-3);
        EXPECT_EQ(!p.tiempo.is_NULL(), c.con_hora);
        if (c.con_hora) {
            EXPECT_TRUE(p.tiempo == TTempsUTC(2024, 5, 23, 10, 11, 12));
        }
    }
}

// Each reader refuses a line one field short, a bad position and a short MLR field, with its
// own text and code 1.
TEST_F(LineasDispositivo, ShortAndBadLinesAreRefused)
{
    struct Caso {
        const char* linea;
        std::function<void(const TMensajeNMEA&)> lee;
        const char* error;
    };
    TBalizas lista(nullptr);
    TBaliza b(nullptr);
    TPuntVol p;
    TRuta r(nullptr);
    int a = 0, c2 = 0;
    auto wpl = [&](const TMensajeNMEA& m) { m.Lee_PMGNWPL(b); };
    auto rte = [&](const TMensajeNMEA& m) { m.Lee_PMGNRTE(lista, r, a, c2, false); };
    auto trk = [&](const TMensajeNMEA& m) { m.Lee_PMGNTRK(p); };
    auto mlr = [&](const TMensajeNMEA& m) { m.Lee_WPL_MLR(b); };
    auto grt = [&](const TMensajeNMEA& m) { m.Lee_GPRTE(lista, r, a, c2); };
    auto wpw = [&](const TMensajeNMEA& m) { int n; m.Lee_WPWPL(p, n); };
    auto wpr = [&](const TMensajeNMEA& m) { m.Lee_WPR(b); };
    const Caso casos[] = {
        {"$PMGNWPL,5052.640,N,01226.033,E,0,M", wpl, "NMEA-Mag: Error en el mensaje WPL"},
        {"$PMGNWPL,50x2.640,N,01226.033,E,0,M,A,B", wpl, "NMEA-Mag: Position syntax Error"},
        {"$PMGNRTE,1,1,c,1", rte, "NMEA-Mag: Error en el mensaje NMEA GGA"},
        {"$PMGNTRK,5118.706,N,01224.791,E,1", trk, "NMEA-Mag: Error en el mensaje NMEA PMGNTRK"},
        {"$PMGNTRK,5118.706,N,x,E,1,M", trk, "NMEA-Mag: Position syntax Error"},
        {"$GPWPL,4123.106,N,00210.405,E", mlr, "NMEA-MLR: Error en el mensaje WPL"},
        {"$GPWPL,4123.106,N,,E,HOME  5MY", mlr, "NMEA-MLR: Position syntax Error"},
        {"$GPWPL,4123.106,N,00210.405,E,HOME  5MY", mlr, "NMEA-MLR: Error en el mensaje WPL: ultima palabra corta"},
        {"$GPRTE,1,1,C,01", grt, "NMEA-MLR: Error en el mensaje GPRTE"},
        {"$WPWPL,4123.106,N,00210.405,E", wpw, "NMEA-MLR: Error en el mensaje NMEA WPWPL"},
        {"$WPWPL,4123.106,N,00210.405,E,TR0001 A", wpw, "NMEA-MLR:Error en el mensaje WPL: ultima palabra corta"},
        {"$WPWPL,,N,00210.405,E,TR0001 A 0", wpw, "NMEA-MLR:Position syntax Error"},
        {"$PBRWPS,4123.106,N,00210.405,E", wpr, "NMEA-Compeo: Error in message WPR"},
        {"$PBRWPS,4123.106,N,x0210.405,E,A", wpr, "NMEA-Compeo: Position syntax Error"},
        {"$PBRWPS,9200.004,N,00700.000,E,WP0", wpr, "NMEA-Compeo: Position syntax Error"},
        {"$PMGNTRK,5118.706,N,18100.000,E,1,M", trk, "NMEA-Mag: Position syntax Error"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea);
        TMensajeNMEA m;
        Lee(m, c.linea);
        int codigo = -1;
        EXPECT_EQ(Error_De([&] { c.lee(m); }, &codigo), c.error);
        if (*c.error) {
            EXPECT_EQ(codigo, 1);
        }
    }
}

// Names of 10,000 characters: the MLR and PBR lines cut them to their widths, the Magellan line
// carries them whole and reads them back.
TEST_F(LineasDispositivo, LongNames)
{
    TBalizas lista(nullptr);
    const std::string largo(10000, 'x');
    TBaliza& b = *Baliza(lista, largo.c_str(), 10, 10, 0, largo.c_str());
    TMensajeNMEA mag, mlr, pbr;
    Construye(mag, "PMGNWPL", [&](TMensajeNMEA& s) { s.Genera_PMGNWPL(b); });
    Construye(mlr, "GPWPL", [&](TMensajeNMEA& s) { s.Genera_WPL_MLR(b); });
    Construye(pbr, "PBRWPR", [&](TMensajeNMEA& s) { s.Genera_WPR(b); });
    TBaliza o(nullptr);
    mag.Lee_PMGNWPL(o);
    EXPECT_EQ(o.nombre_baliza.strlen(), 10000);
    mlr.Lee_WPL_MLR(o);
    EXPECT_STREQ(o.nombre_baliza.c_str(), "XXXXXX");
    EXPECT_EQ(std::string(pbr.Campo(6)).size(), 17u);
}

// The name sent by the setting Balizas/Mode_Sending_Names.
TEST_F(LineasDispositivo, NameSentBySetting)
{
    TBalizas lista(nullptr);
    TBaliza& b = *Baliza(lista, "Cim", 0, 0, 0, "Pic");
    const char* esperados[] = {"Cim Pic", "Cim", "Pic"};
    for (int modo = 0; modo < 3; ++modo) {
        Config->Balizas.Mode_Sending_Names = modo;
        EXPECT_STREQ(Nombre_Envio_Baliza(b).c_str(), esperados[modo]);
    }
}

// GPSBabel's Magellan lines of gdb-sample.gpx read as GPSBabel reads them: names, positions
// within 1e-6 degrees, altitudes, track times.
TEST_F(LineasDispositivo, GpsbabelMagellanLinesReadAsGpsbabelReadsThem)
{
    SALTA_SIN_DATOS_PRUEBA("gpsbabel");
    const std::string gpx = ORVEX_TESTDATA_DIR "/gpsbabel/gdb-sample.gpx";
    const std::string dir = ::testing::TempDir();
    struct Caso {
        const char* opcion;
        const char* direccion;
    };
    for (const Caso& c : {Caso{"-w", "PMGNWPL"}, Caso{"-t", "PMGNTRK"}}) {
        SCOPED_TRACE(c.direccion);
        const std::string mag = dir + "/gdb-" + c.direccion + ".mag";
        RunCommand(std::string("gpsbabel ") + c.opcion + " -i gpx -f '" + gpx + "' -o magellan -F '" + mag + "'");
        const auto filas = Filas_Gpsbabel(c.opcion, mag, "magellan");
        std::ifstream in(mag);
        std::vector<std::string> lineas;
        for (std::string l; std::getline(in, l);)
            if (l.find(c.direccion) != std::string::npos) lineas.push_back(l);
        ASSERT_FALSE(lineas.empty()) << "gpsbabel wrote no " << c.direccion;
        ASSERT_EQ(lineas.size(), filas.size());
        for (size_t i = 0; i < lineas.size(); ++i) {
            TMensajeNMEA m;
            Lee(m, lineas[i]);
            // unicsv: No, Latitude, Longitude, then Name, Description ... or Altitude, Date, Time.
            const double lat = std::stod(filas[i][1]);
            const double lon = std::stod(filas[i][2]);
            if (std::string(c.direccion) == "PMGNWPL") {
                TBaliza o(nullptr);
                m.Lee_PMGNWPL(o);
                EXPECT_STREQ(o.nombre_baliza.c_str(), filas[i][3].c_str());
                EXPECT_NEAR(o.posicion.latitud, lat, 1e-6);
                EXPECT_NEAR(o.posicion.longitud, lon, 1e-6);
            } else {
                TPuntVol o;
                m.Lee_PMGNTRK(o);
                EXPECT_NEAR(o.posicion.latitud, lat, 1e-6);
                EXPECT_NEAR(o.posicion.longitud, lon, 1e-6);
                EXPECT_NEAR(o.altitud_gps, std::stod(filas[i][3]), 0.5);
                DString t;
                t.Dsprintf("%04d/%02d/%02d %02d:%02d:%02d", o.tiempo.year, o.tiempo.month, o.tiempo.day,
                           o.tiempo.hour, o.tiempo.minute, static_cast<int>(o.tiempo.seconds));
                EXPECT_EQ(std::string(t.c_str()), filas[i][4] + " " + filas[i][5]);
            }
        }
    }
}

}  // namespace
