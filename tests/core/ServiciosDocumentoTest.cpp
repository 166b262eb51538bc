// The document's services over the data-model settings: the numbered requests of other programs
// and the waypoint changes they send, the global data fields (memory and power from fakes, the
// zoom), a route turned into a track against PROJ's geod, and a track's altitudes from a relief.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "DocumentoSinVisor.h"
#include "core/TDatos_Velantis.h"
#include "data/BalizasFixture.h"
#include "data/TValCampo.h"
#include "platform/memory/MemoryFake.h"
#include "platform/power/PowerFake.h"
#include "base/PocketSH.h"
#include "support/RunTool.h"
#include "tracks/TPolilineaCoords.h"
#include "tracks/TPuntVol.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// A document whose view shows a relative scale the test sets.
class Documento : public DocumentoSinVisor {
public:
    // The document asks this method for its zoom; a factor of 1.5 is what field 1502 shows as
    // 150%.
    double Escala_Relativa() override { return escala; }
    double escala = 0;
};

class ServiciosDocumento : public BalizasFixture {
protected:
    // The reply to request.
    std::string Pide(const char* request)
    {
        // The reply starts with a text that no request gives, so a request that left it untouched
        // would show up.
        DString reply("stale");
        doc.Procesa_Peticion_API(DString(request), reply);
        return reply.c_str();
    }
    // A reference into the document's own collection, so the effect of a request can be read
    // straight from it.
    TBalizas& Usuario() { return *doc.Get_Balizas_Usuario(); }
    // The text and number of field f, or "false" when nobody answers it.
    std::string Campo(TEnumCampo f, double* number = nullptr)
    {
        TValCampo v;
        // "false" is kept apart from an empty text, which is a valid answer of fields 0 and 23. In
        // this case number keeps the caller's value.
        if (!doc.Retorna_Val_Campo_Global_Datos(f, v, false, true)) return "false";
        if (number) *number = v.AsDouble();
        return v.texto.c_str();
    }

    Documento doc;
};

TEST_F(ServiciosDocumento, RequestsAnswerAndBadOnesChangeNothing)
{
    struct Caso {
        // The command is compared strictly, so "00" is not "0". Request 5 takes an index, and with
        // no waypoints each one is out of range. Request 6 takes longitude, latitude, altitude and
        // name; its bad rows have too few words, unreadable, overflowing or non-finite numbers, a
        // longitude past 180, a latitude past 90, a leading space and an empty name. Request 7
        // answers ok even when there is nothing to delete.
        const char* request;
        const char* reply;
    } casos[] = {
        {"0", "hello world!"},
        {"9", "Error:Wrong command"},
        {"", "Error:Wrong command"},
        {",", "Error:Wrong command"},
        {"00", "Error:Wrong command"},
        {"4", "0"},
        {"5,0", "Error:Out of Range"},
        {"5", "Error:Out of Range"},
        {"5,", "Error:Out of Range"},
        {"5,-1", "Error:Out of Range"},
        {"5,abc", "Error:Out of Range"},
        {"5,99999999999", "Error:Out of Range"},
        {"6,1,2,3", "Error:Wrong Parameters"},
        {"6,a,b,c,d", "Error:Wrong Parameters"},
        {"6,1e999,0,0,x", "Error:Wrong Parameters"},
        {"6,1,2,nan,x", "Error:Wrong Parameters"},
        {"6,200,0,0,x", "Error:Wrong Parameters"},
        {"6,0,95,0,x", "Error:Wrong Parameters"},
        {"6, 1,2,3,x", "Error:Wrong Parameters"},
        {"6,1,2,3,", "Error:Wrong Parameters"},
        {"7,", "ok"},
        {"7", "ok"},
        {"7,nobody", "ok"},
    };
    for (const Caso& c : casos) EXPECT_EQ(Pide(c.request), c.reply) << "request \"" << c.request << "\"";
    EXPECT_EQ(Usuario().Num_Balizas(), 0);
    // ajustes counts how often the document fits its view; none of these requests may cause that.
    EXPECT_EQ(doc.ajustes, 0);
}

TEST_F(ServiciosDocumento, RequestsAddReadAndDeleteUserWaypoints)
{
    // After the name come an optional comment and symbol. The second waypoint leaves both out, and
    // its reply still has their commas: "Pozo,,".
    EXPECT_EQ(Pide("6,2.5,41.25,100.04,Casa,la de siempre,flag"), "ok");
    EXPECT_EQ(Pide("6,-3.125,-0.5,-12,Pozo"), "ok");
    EXPECT_EQ(Pide("4"), "2");
    // Coordinates are written with eight decimals and the altitude with one, so 100.04 comes back
    // as 100.0.
    EXPECT_EQ(Pide("5,0"), "2.50000000,41.25000000,100.0,Casa,la de siempre,flag");
    EXPECT_EQ(Pide("5,1"), "-3.12500000,-0.50000000,-12.0,Pozo,,");
    // Indexes start at 0, so with two waypoints 2 is the first one out of range.
    EXPECT_EQ(Pide("5,2"), "Error:Out of Range");
    EXPECT_EQ(Pide("5,1,"), "Error:Out of Range");
    // Names are matched without letter case; a missing one still answers ok.
    EXPECT_EQ(Pide("7,CASA"), "ok");
    EXPECT_EQ(Pide("7,Casa"), "ok");
    EXPECT_EQ(Pide("4"), "1");
    // Deleting Casa moved Pozo from index 1 to 0: an index is good only until the next deletion.
    EXPECT_EQ(Pide("5,0"), "-3.12500000,-0.50000000,-12.0,Pozo,,");
}

TEST_F(ServiciosDocumento, WaypointChangesAddMoveDeleteAndFitTheView)
{
    // Code 12 adds a waypoint, with its words in another order than request 6: name, comment,
    // longitude, latitude, altitude and then the symbol.
    doc.Procesa_Comando_Balizas(12, DString("Casa,comentario,2.5,41.5,100,flag"));
    ASSERT_EQ(Usuario().Num_Balizas(), 1);
    EXPECT_STREQ(Usuario()[0].comentario.c_str(), "comentario");
    EXPECT_STREQ(Usuario()[0].simbolo.c_str(), "flag");
    EXPECT_EQ(doc.ajustes, 1);

    // Code 16 moves the waypoint of that name, found without regard to letter case, and fits the
    // view again.
    doc.Procesa_Comando_Balizas(16, DString("casa,3,42,7"));
    EXPECT_DOUBLE_EQ(Usuario()[0].posicion.longitud, 3);
    EXPECT_DOUBLE_EQ(Usuario()[0].posicion.latitud, 42);
    EXPECT_FLOAT_EQ(Usuario()[0].posicion.altitud, 7);
    EXPECT_EQ(doc.ajustes, 2);

    // Fewer words, empty names, numbers that do not read or lie out of range: nothing changes.
    const struct {
        // Code 12 lacks its altitude in the first row, while code 16 refuses one word too many as
        // well as one too few. "Casa,1,91,3" has a good longitude before a bad latitude, so a move
        // must check all its numbers before it stores the first. Code 99 is unknown.
        int code;
        const char* text;
    } malos[] = {
        {12, "Otra,c,1,2"}, {12, ",c,1,2,3"}, {12, "Otra,c,abc,2,3"}, {12, "Otra,c,1,2,1e999"},
        {12, "Otra,c,181,2,3"}, {16, "Casa,1,2"}, {16, "Casa,1,2,3,4"}, {16, "Casa,x,2,3"},
        {16, "Casa,1,91,3"}, {16, "Nadie,1,2,3"}, {16, ",1,2,3"}, {99, "Casa"},
    };
    for (const auto& m : malos) {
        doc.Procesa_Comando_Balizas(m.code, DString(m.text));
        EXPECT_EQ(Usuario().Num_Balizas(), 1) << m.code << " " << m.text;
        // The rows that name Casa with a readable longitude give 1, so a longitude still at 3
        // shows that no part of them was applied.
        EXPECT_DOUBLE_EQ(Usuario()[0].posicion.longitud, 3) << m.code << " " << m.text;
    }
    EXPECT_EQ(doc.ajustes, 2);

    // Code 13 deletes by name, and an empty name matches nothing.
    doc.Procesa_Comando_Balizas(13, DString(""));
    EXPECT_EQ(Usuario().Num_Balizas(), 1);
    doc.Procesa_Comando_Balizas(13, DString("CASA"));
    EXPECT_EQ(Usuario().Num_Balizas(), 0);
}

// The texts are copied into strings, so a record does not depend on the callback's pointers after
// the call.
struct Caja {
    std::string texto, titulo;
    int estilo, param;
};

int Guarda_Caja(void* context, const char* text, const char* caption, int style, int param)
{
    // The context is the vector the test registered together with the callback.
    static_cast<std::vector<Caja>*>(context)->push_back({text, caption, style, param});
    return 7;
}

TEST_F(ServiciosDocumento, MessageChangeShowsItsFourWordsAndKeepsTheHiddenStyle)
{
    std::vector<Caja> cajas;
    doc.Pon_Callback_MessageBox(&Guarda_Caja, &cajas);
    // The first four texts have fewer than four words; the last two have a style or a parameter
    // that is no number.
    for (const char* malo : {"", "a", "a|b", "a|b|1", "a|b|x|2", "a|b|1|y"})
        doc.Procesa_Comando_Balizas(18, DString(malo));
    EXPECT_TRUE(cajas.empty());

    // The words are split at the bar and not at commas, so the message itself may contain a comma.
    doc.Procesa_Comando_Balizas(18, DString("Hola, mundo|Aviso|48|5"));
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0].texto, "Hola, mundo");
    EXPECT_EQ(cajas[0].titulo, "Aviso");
    EXPECT_EQ(cajas[0].estilo, 48);
    EXPECT_EQ(cajas[0].param, 5);
    // Style bit 30 is never shown.
    doc.Procesa_Comando_Balizas(18, DString("oculto|t|1073741824|0"));
    // 1073741824 is 1 << 30. The list was not cleared, so the one box is still that of the message
    // before.
    EXPECT_EQ(cajas.size(), 1u);
}

TEST_F(ServiciosDocumento, MemoryFieldsCountInKbAndMb)
{
    plat::MemoryFake memoria;
    struct Caso {
        // The amounts are in Kb. From 65536 on the text changes to whole Mb, rounded down: 65536 /
        // 1024 is 64, and 1048575 / 1024 is cut to 1023.
        uint64_t libre;
        const char* texto;
    } casos[] = {{65536, "64 Mb"}, {65535, "65535 Kb"}, {1048575, "1023 Mb"}, {0, "0 Kb"}};
    for (const Caso& c : casos) {
        memoria.Set(c.libre, 3000);
        double v = -1;
        EXPECT_EQ(Campo(80, &v), c.texto);
        // The number stays in Kb even when the text is in Mb.
        EXPECT_DOUBLE_EQ(v, double(c.libre));
    }
    double v = -1;
    EXPECT_EQ(Campo(2207, &v), "3000 Kb");
    EXPECT_DOUBLE_EQ(v, 3000);
    memoria.SetMissing(true);
    // A system without the memory function still counts as answered, with dashes and the number 0
    // in place of the 3000 left in v.
    EXPECT_EQ(Campo(80, &v), "--");
    EXPECT_EQ(v, 0);
    EXPECT_EQ(Campo(2207), "--");
}

TEST_F(ServiciosDocumento, BatteryFieldFromThePowerStatus)
{
    struct Caso {
        uint8_t ac, percent;
        bool failing;
        const char* texto;
        // The sign carries the power source: on mains 80% is -80, on battery 42% is 42. An unknown
        // percentage or a failed call gives 0.
        double valor;
    } casos[] = {
        {plat::kAcLineOnline, 80, false, "AC 80%", -80},
        {plat::kAcLineOffline, 42, false, "42%", 42},
        {plat::kAcLineOnline, plat::kBatteryPercentUnknown, false, "AC --", 0},
        {plat::kAcLineOffline, 42, true, "--", 0},
    };
    for (const Caso& c : casos) {
        // The binding lasts from its first use on, so it is dropped before each fake to make the
        // next query look the function up again.
        Desvincula_PocketSH();
        plat::PowerFake energia;
        energia.Set(c.ac, c.percent);
        energia.SetFailing(c.failing);
        Documento nuevo;  // a fresh status: no answer kept from before
        TValCampo v;
        ASSERT_TRUE(nuevo.Retorna_Val_Campo_Global_Datos(98, v, false, true));
        EXPECT_STREQ(v.texto.c_str(), c.texto);
        EXPECT_DOUBLE_EQ(v.AsDouble(), c.valor);
    }
    // The last fake no longer exists here, so the binding made under it must not stay for later
    // tests.
    Desvincula_PocketSH();
}

TEST_F(ServiciosDocumento, ZoomFieldsAndFieldsNobodyAnswers)
{
    double v = -1;
    doc.escala = 1.5;
    EXPECT_EQ(Campo(1502, &v), "150%");
    EXPECT_DOUBLE_EQ(v, 150);
    EXPECT_EQ(Campo(1503, &v), "0.00");
    // Position and terrain fields count as answered without a reference position.
    EXPECT_EQ(Campo(0), "");
    EXPECT_EQ(Campo(23), "");
    // Identifiers that belong to no field, negative or too high, are refused rather than answered
    // with an empty text.
    for (TEnumCampo f : {-1, -1000, 5000, 99999}) EXPECT_EQ(Campo(f), "false") << f;
}

// Track point times against the leg distances of geod on WGS 84, at 10 m/s.
TEST_F(ServiciosDocumento, RouteBecomesATrackTimedByItsLegsAtTheSpeed)
{
    // A missing tool is a failure here and not a skip, so the comparison cannot drop out
    // unnoticed.
    if (!ToolExists("geod")) FAIL() << "geod is missing: install the Debian package proj-bin";
    TRuta ruta(nullptr);
    ruta.Set_Nombre(TStringNomFitx("..\\x/..:Ruta*1.rte"));
    // Longitude comes first in this table and in the one of the vertices.
    const double puntos[][2] = {{2.0, 41.0}, {2.001, 41.0005}, {2.003, 41.002}};
    for (int i = 0; i < 3; ++i) ruta.Anyade_Baliza(Nueva(i == 0 ? "A" : i == 1 ? "B" : "C", puntos[i][0], puntos[i][1]));
    // The first leg has a line of its own: one vertex under a metre from its start (dropped) and
    // one in the middle.
    auto* linea = new TPolilineaCoords(nullptr);
    // At latitude 41 a step of 0.000005 degrees of longitude is about 0.4 m, which is under the
    // metre; the second vertex is some 50 m along.
    const double vertices[][2] = {{2.000005, 41.0}, {2.0006, 41.0001}};
    for (const auto& v : vertices) {
        TPuntoCoord c;
        c.longitud = v[0];
        c.latitud = v[1];
        linea->puntos.Anyade() = c;
    }
    ruta[0].extra = linea;

    TVolGPS track(nullptr);
    // Three waypoints and the one vertex kept make four points: A, the vertex, B and C. No speed
    // is given, and the times below show that the default is 10 m/s.
    ASSERT_EQ(doc.Ruta_A_Track(track, ruta), 4);
    ASSERT_EQ(track.Num_Points(), 4);
    // The track takes the route's name with .trk for .rte, and no separator, colon, star or
    // parent-folder dots are left in it.
    EXPECT_STREQ(track.Get_Nombre().c_str(), "x___Ruta_1.trk");
    EXPECT_STREQ(track.puntos[0].tramo ? track.puntos[0].tramo->texto.c_str() : "", "A");

    std::ostringstream in;
    // The default of six significant digits would leave four decimals at latitude 41, steps of
    // about 11 m. Twelve digits stay far below a millimetre.
    in.precision(12);
    // One input line for each pair of neighbouring points. geod reads latitude before longitude,
    // the reverse of the tables above.
    for (int i = 1; i < track.Num_Points(); ++i) {
        const TPuntoCoord& a = track.puntos[i - 1].posicion;
        const TPuntoCoord& b = track.puntos[i].posicion;
        in << a.latitud << ' ' << a.longitud << ' ' << b.latitud << ' ' << b.longitud << '\n';
    }
    // With -I geod solves the inverse problem: each line gives the forward and back azimuths and
    // then the distance in metres, the only value used.
    const std::vector<std::string> lineas = RunTool("geod -I -f %.6f +ellps=WGS84", in.str());
    ASSERT_EQ(lineas.size(), 3u);
    double recorrido = 0;
    for (int i = 1; i < track.Num_Points(); ++i) {
        double az1 = 0, az2 = 0, d = 0;
        ASSERT_EQ(std::sscanf(lineas[i - 1].c_str(), "%lf %lf %lf", &az1, &az2, &d), 3) << lineas[i - 1];
        // The dropped vertex would have left a leg of about 0.4 m.
        EXPECT_GE(d, 0.9);
        recorrido += d;
        const double t = (track.puntos[i].tiempo - track.puntos[0].tiempo).seconds;
        // Times are compared with the distance summed from the start, so an error in one leg shows
        // in all later points. The tolerance of 0.001 s is 1 cm at 10 m/s.
        EXPECT_NEAR(t, recorrido / 10, 0.001) << "point " << i;
    }
    // Only the points made from waypoints carry a text; the vertex between A and B has none.
    EXPECT_EQ(track.puntos[1].tramo, nullptr);
    ASSERT_NE(track.puntos[2].tramo, nullptr);
    EXPECT_STREQ(track.puntos[2].tramo->texto.c_str(), "B");

    // A named track keeps its name; a speed of 0 means 10.
    TVolGPS nombrado(nullptr);
    nombrado.Set_Nombre(TStringNomFitx("\\My Documents\\mio.trk"));
    ASSERT_EQ(doc.Ruta_A_Track(nombrado, ruta, 0), 4);
    EXPECT_STREQ(nombrado.Get_Nombre().c_str(), "\\My Documents\\mio.trk");
    EXPECT_NEAR((nombrado.puntos[3].tiempo - nombrado.puntos[0].tiempo).seconds, recorrido / 10, 0.001);
}

TEST_F(ServiciosDocumento, TrackAltitudesWithoutAReliefStayAndCountNone)
{
    TVolGPS track(nullptr);
    TPuntVol p;
    p.posicion.longitud = 35.5;
    p.posicion.latitud = 31.5;
    // An altitude other than 0, so that overwriting it with an empty result would be seen.
    p.posicion.altitud = -400;
    track.Add_Point(p, false);
    EXPECT_EQ(doc.Pon_Alturas_Track(track), 0);
    EXPECT_FLOAT_EQ(track.puntos[0].posicion.altitud, -400);
}

}  // namespace
