// The fleet of mobiles: the command interpreter, remote mobiles and their limit, the selection,
// the history of destinations (distances checked with geod), the extent, the own mobile, the
// data fields, the real-time threads started, restarted and stopped, the selected mobile's track
// segments and counters, the last position kept across runs, the position text (checked with
// PROJ) and the live sender's status box.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FlotaFixture.h"
#include "base/TColoresIG.h"
#include "core/TDatosMovilMovingMap.h"
#include "data/TGeoCode.h"
#include "data/TListaGeoCodes.h"
#include "data/TValCampo.h"
#include "geodesy/TListaProyecciones.h"
#include "geodesy/TRectCoord.h"
#include "support/EmisorPrueba.h"
#include "graphics/IDCPrueba.h"
#include "support/RunTool.h"

namespace {

using TControlFlotaTest = FlotaFixture;

// Each call starts from an empty result, so nothing of an earlier answer can remain in the one
// compared.
std::string Comando(TControlFlota& f, const std::string& command)
{
    DString result;
    f.Ejecuta_Comando(DString(command.c_str()), result);
    return result.c_str();
}

TEST_F(TControlFlotaTest, CommandsOfOneMobile)
{
    // A record without an identifier belongs to this device's mobile, which is there from the
    // start at index 0, so the count stays at 1.
    ASSERT_TRUE(flota->Recibe_Datos(0, Registro("", 2.5, 41.25)));
    ASSERT_EQ(flota->Num_Moviles(), 1);
    // About a million digits, used both as an index that overflows and as an unknown command.
    const std::string millon(1 << 20, '7');
    // Command 2 answers the number of mobiles; 3 with an index answers longitude, latitude,
    // altitude, identifier and status; 8 answers the state code. The index must be plain digits
    // within the list: a sign, a trailing letter, nothing at all or an overflowing number gives
    // the no-mobile answer. The command code must match whole, so "2x" is unknown, and an unknown
    // command comes back after the error text.
    struct Caso {
        std::string command, result;
    } casos[] = {
        {"2", "1"},
        {"3,0", "2.50000000,41.25000000,0.0,,"},  // no elevation model: altitude 0
        {"3,5", kErrorNoMovil},
        {"3", kErrorNoMovil},
        {"3,", kErrorNoMovil},
        {"3,-1", kErrorNoMovil},
        {"3,+0", kErrorNoMovil},
        {"3,0x", kErrorNoMovil},
        {"3,99999999999", kErrorNoMovil},
        {"3," + millon, kErrorNoMovil},
        {"8", "2"},
        {"7", std::string(kErrorComando) + "7"},
        {"", kErrorComando},
        {",", std::string(kErrorComando) + ","},
        {"2x,1", std::string(kErrorComando) + "2x,1"},
        {millon, kErrorComando + millon},
    };
    // Only the first 20 characters go into the failure message, because two of the commands are a
    // megabyte long.
    for (const Caso& c : casos) EXPECT_EQ(Comando(*flota, c.command), c.result) << c.command.substr(0, 20);
}

TEST_F(TControlFlotaTest, RemoteMobilesGetTracksAndStayOneFieldEach)
{
    // An identifier not seen before adds a mobile after this device's own, hence index 1.
    ASSERT_TRUE(flota->Recibe_Datos(1, Registro("U1", 1, 40)));
    ASSERT_EQ(flota->Num_Moviles(), 2);
    TDatosMovilMovingMap* m = flota->Movil(1);
    EXPECT_STREQ(m->nombre.c_str(), "U1");
    EXPECT_EQ(m->fuente, 1);
    ASSERT_NE(m->track, nullptr);
    // Looks for a part of the name that stops at the first digit of the day, so both 2023-11-14
    // and 2023-11-15 would match.
    EXPECT_NE(std::string(m->track->Get_Nombre().c_str()).find("TrackMovingMap- U1-2023-11-1"), std::string::npos);
    // A known identifier moves its mobile and adds none; the answer to command 3 below shows the
    // new longitude.
    EXPECT_TRUE(flota->Recibe_Datos(1, Registro("U1", 1.001, 40, 1700000001)));
    EXPECT_EQ(flota->Num_Moviles(), 2);
    EXPECT_EQ(flota->Busca_Track(m->track), 1);
    EXPECT_EQ(Comando(*flota, "3,1"), "1.00100000,40.00000000,0.0,U1,");

    // A sender cannot add fields to the answer through its identifier or status.
    ASSERT_TRUE(flota->Recibe_Datos(2, Registro("a,b\r\nc", 3, 42)));
    // The status is set directly, since it too ends up in the answer. Comma, CR and LF each become
    // one space, so "a,b\r\nc" reads "a b  c" with two spaces before the c, and the answer keeps
    // its five fields.
    flota->Movil(2)->estado = "x,y";
    EXPECT_EQ(Comando(*flota, "3,2"), "3.00000000,42.00000000,0.0,a b  c,x y");
}

TEST_F(TControlFlotaTest, FurtherRemoteMobilesAreRefusedOnceFull)
{
    RegistroPrueba log;
    char nombre[16];
    for (int i = 0; i < kMaxMovilesRemotos; ++i) {
        std::snprintf(nombre, sizeof nombre, "R%d", i);
        ASSERT_TRUE(flota->Recibe_Datos(1, Registro(nombre, 1, 40)));
    }
    // The limit counts remote mobiles only; this device's own comes on top of it.
    EXPECT_EQ(flota->Num_Moviles(), kMaxMovilesRemotos + 1);
    EXPECT_FALSE(flota->Recibe_Datos(1, Registro("new1", 1, 40)));
    EXPECT_FALSE(flota->Recibe_Datos(1, Registro("new2", 1, 40)));
    // Two senders were refused but one line is logged, so a crowd of unknown senders cannot fill
    // the log.
    EXPECT_EQ(log.Cuenta("Fleet full"), 1);
    // A full fleet still takes records for the mobiles it has, remote or own; only new identifiers
    // are turned away.
    EXPECT_TRUE(flota->Recibe_Datos(1, Registro("R7", 1.001, 40, 1700000001)));
    EXPECT_TRUE(flota->Recibe_Datos(0, Registro("", 1, 40)));
    EXPECT_EQ(flota->Num_Moviles(), kMaxMovilesRemotos + 1);
}

TEST_F(TControlFlotaTest, StaleSelectionTakesTheNewestRecord)
{
    ASSERT_TRUE(flota->Recibe_Datos(0, Registro("", 1, 40, 1699999000)));
    ASSERT_TRUE(flota->Recibe_Datos(1, Registro("B", 1, 40, 1699999900)));
    ASSERT_TRUE(flota->Recibe_Datos(1, Registro("C", 1, 40, 1700000500)));  // in the future
    // B's record is 900 s newer than this device's. C's is newer still but lies ahead of the
    // clock, so it is passed over; otherwise one sender with a wrong clock would always win.
    EXPECT_EQ(flota->Indice_Mas_Reciente(), 1);
    // No mobile has been chosen yet, so Movil_Select settles on the most recent one, and
    // Indice_Select then gives the same index.
    EXPECT_EQ(flota->Movil_Select(), flota->Movil(1));
    EXPECT_EQ(flota->Indice_Select(), 1);

    // A track the document no longer holds is let go when the mobile is selected.
    TVolGPS* t = flota->Movil(1)->track;
    // t is fetched beforehand because the next Movil_Select checks the mobile's track against the
    // document and sets the pointer to null.
    documento.Borra(t);
    EXPECT_EQ(flota->Movil_Select()->track, nullptr);

    // A mobile chosen explicitly is kept, even this one whose record lies in the future.
    flota->Selecciona(flota->Movil(2));
    EXPECT_EQ(flota->Indice_Select(), 2);
    TPuntoCoord p;
    EXPECT_TRUE(flota->Posicion_Select(p));
    EXPECT_DOUBLE_EQ(p.longitud, 1);
    VectorP<TElementoGPS> hijos;
    flota->ObtenHijos(hijos);
    EXPECT_EQ(hijos.Num(), 3);
    EXPECT_EQ(flota->TieneHijos(), 3);
}

// Places 30 m and 70 m north-east of (2, 41), as geod gives them.
constexpr double kLat30 = 41.0001910, kLon30 = 2.0002521;
// Both places lie in the same direction from (2, 41), so they are about 40 m from each other.
constexpr double kLat70 = 41.0004457, kLon70 = 2.0005883;

// Takes longitude before latitude, the reverse of the order in the geod input below.
TGeoCode Lugar(const char* label, double lon, double lat)
{
    TGeoCode g;
    g.label = label;
    g.posicion.longitud = lon;
    g.posicion.latitud = lat;
    return g;
}

TEST_F(TControlFlotaTest, HistoryReplacesNearbyEntriesAndKeepsFifteen)
{
    // Checks only the constants above, so without geod the rest of the test still runs. With -I
    // geod prints two azimuths and then the distance, separated by tabs, and the text after the
    // last tab is the distance.
    if (ToolExists("geod")) {
        const auto lineas = RunTool("geod -I +ellps=WGS84 -f %.3f",
                                    "41 2 41.0001910 2.0002521\n41 2 41.0004457 2.0005883\n");
        ASSERT_EQ(lineas.size(), 2u);
        EXPECT_NEAR(std::stod(lineas[0].substr(lineas[0].rfind('\t') + 1)), 30, 0.01);
        EXPECT_NEAR(std::stod(lineas[1].substr(lineas[1].rfind('\t') + 1)), 70, 0.01);
    }
    EXPECT_EQ(flota->Historicos_Ultimo(), nullptr);
    flota->Historicos_Anyade(Lugar("A", 2, 41));
    flota->Historicos_Anyade(Lugar("Far", 3, 41));
    // 70 m from A is far enough to be a place of its own, so the list grows to three.
    flota->Historicos_Anyade(Lugar("B", kLon70, kLat70));
    VectorP<TGeoCode>& lista = flota->GetListaBalizasHistorics()->lista;
    ASSERT_EQ(lista.Num(), 3);
    // A2 is 30 m from A and about 40 m from B, and it takes the place of A alone. It goes to the
    // front, as the newest entry, and does not stay where A was.
    flota->Historicos_Anyade(Lugar("A2", kLon30, kLat30));
    ASSERT_EQ(lista.Num(), 3);
    EXPECT_STREQ(lista[0].label.c_str(), "A2");
    EXPECT_STREQ(lista[1].label.c_str(), "B");
    EXPECT_STREQ(lista[2].label.c_str(), "Far");
    TBaliza* b = flota->Historicos_Ultimo();
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->nombre_baliza.c_str(), "A2");
    EXPECT_DOUBLE_EQ(b->posicion.latitud, kLat30);

    // Saved at once in the program folder; a new fleet reads it back.
    EXPECT_NE(Read("data/historics.gwpt").find("A2"), std::string::npos);
    // The places are a degree apart, so none replaces another. Sixteen more on top of three exceed
    // the limit of fifteen: P15 to P1 remain, while P0, A2, B and Far drop off the end.
    for (int i = 0; i < 16; ++i) {
        char label[16];
        std::snprintf(label, sizeof label, "P%d", i);
        flota->Historicos_Anyade(Lugar(label, 10 + i, 0));
    }
    ASSERT_EQ(lista.Num(), kMaxHistoricos);
    EXPECT_STREQ(lista[0].label.c_str(), "P15");
    EXPECT_STREQ(lista[kMaxHistoricos - 1].label.c_str(), "P1");
    // The constructor reads the saved history, so a second fleet on the same document starts with
    // the full list.
    TControlFlota otra(&documento);
    EXPECT_EQ(otra.GetListaBalizasHistorics()->lista.Num(), kMaxHistoricos);
}

TEST_F(TControlFlotaTest, FailedHistorySaveIsLoggedOnceAndRetried)
{
    RegistroPrueba log;
    TListaGeoCodes* lista = flota->GetListaBalizasHistorics();
    // A copy of the name, needed to put the working path back after the list has been pointed at a
    // missing folder.
    const TStringNomFitx bueno = lista->Get_Nombre();
    lista->Set_Nombre(TStringNomFitx("\\OrvexSkyrel\\missing\\historics.gwpt"));
    flota->Historicos_Anyade(Lugar("A", 2, 41));
    flota->Historicos_Anyade(Lugar("B", 3, 41));
    // Two saves failed in a row, but only the first of the run is logged.
    EXPECT_EQ(log.Cuenta("history could not be saved"), 1);
    lista->Set_Nombre(bueno);
    // A save writes the whole list, so this one also brings in B, whose own save had failed.
    flota->Historicos_Anyade(Lugar("C", 4, 41));
    EXPECT_NE(Read("data/historics.gwpt").find("|B|"), std::string::npos);
    lista->Set_Nombre(TStringNomFitx("\\OrvexSkyrel\\missing\\historics.gwpt"));
    flota->Historicos_Anyade(Lugar("D", 5, 41));
    // The successful save in between ended the run of failures, so a new failure is logged again.
    EXPECT_EQ(log.Cuenta("history could not be saved"), 2);
}

TEST_F(TControlFlotaTest, DestinationsLiveInTheProgramFolder)
{
    DString error;
    // With no home set there is nothing to return and saving reports failure; after SetHome both
    // succeed.
    EXPECT_FALSE(flota->SaveMyDestinations(error));
    EXPECT_EQ(flota->GetHome(), nullptr);
    flota->SetHome(Lugar("HOME", 2, 41));
    ASSERT_NE(flota->GetHome(), nullptr);
    EXPECT_TRUE(flota->SaveMyDestinations(error)) << error.c_str();
    EXPECT_FALSE(Read("data/MyDestinations.gwpt").empty());

    TBaliza w(nullptr);
    w.nombre_baliza = "Dest";
    w.posicion.longitud = 2;
    w.posicion.latitud = 41;
    // Adds the place to the history and makes it the destination of the GPS mobile. That mobile
    // keeps the address of w, not a copy, so w has to outlive its use as a destination.
    flota->Anyade_Historico(&w);
    EXPECT_EQ(flota->Movil_GPS()->destino, &w);
    TGeoCode g;
    EXPECT_TRUE(flota->Destino_Select(g));
    EXPECT_STREQ(g.label.c_str(), "Dest");
    // Null clears the destination, which also lets go of w before it is destroyed, and leaves the
    // history as it was.
    flota->Anyade_Historico(nullptr);
    EXPECT_FALSE(flota->Destino_Select(g));
    EXPECT_STREQ(flota->Historicos_Ultimo()->nombre_baliza.c_str(), "Dest");
}

TEST_F(TControlFlotaTest, ExtentOfOneMobileIsAtLeastAKilometre)
{
    ASSERT_TRUE(flota->Recibe_Datos(0, Registro("", 2, 41)));
    TRectCoord r;
    EXPECT_TRUE(flota->Incre_Extremos(r));
    ASSERT_TRUE(r.valido);
    // Skips only the comparison with geod; the checks above have already run.
    if (!ToolExists("geod")) GTEST_SKIP() << "geod is not installed";
    // The places 499 m north, east, south and west of the mobile lie inside, 520 m outside.
    const auto lineas = RunTool("geod +ellps=WGS84 -f %.9f",
                                "41 2 0 499\n41 2 90 499\n41 2 180 499\n41 2 270 499\n"
                                "41 2 0 520\n41 2 90 520\n41 2 180 520\n41 2 270 520\n");
    ASSERT_EQ(lineas.size(), 8u);
    // The first four places are 499 m away and the last four 520 m, so the edge has to fall
    // between the two on all four sides: a box of about one kilometre around a single point.
    for (size_t i = 0; i < lineas.size(); ++i) {
        TPuntoCoord p;
        // geod prints the latitude first, hence the order of the two targets.
        ASSERT_EQ(std::sscanf(lineas[i].c_str(), "%lf %lf", &p.latitud, &p.longitud), 2) << lineas[i];
        EXPECT_EQ(r.Contiene(p), i < 4) << lineas[i];
    }
}

TEST_F(TControlFlotaTest, OwnMobile)
{
    EXPECT_FALSE(flota->Puede_Propio());  // nothing active yet
    ASSERT_TRUE(flota->Recibe_Datos(0, Registro("", 2, 41)));
    EXPECT_TRUE(flota->Puede_Propio());
    // The setting of port 0 alone can rule out an own mobile, even with an active fleet. It is put
    // back to 0 before Crea_Propio.
    Config->Puertos.Get_Puerto(0).Puerto = -104;
    EXPECT_FALSE(flota->Puede_Propio());
    Config->Puertos.Get_Puerto(0).Puerto = 0;
    EXPECT_EQ(flota->Crea_Propio(), 0);
    // Once the own mobile exists another one cannot be made. The state code rises to 6, and
    // command 8 gives the same number as text.
    EXPECT_FALSE(flota->Puede_Propio());
    EXPECT_TRUE(flota->Hay_Propio());
    EXPECT_EQ(flota->Estado_Flota(), 6);
    EXPECT_EQ(Comando(*flota, "8"), "6");
    flota->Quita_Propio();
    EXPECT_FALSE(flota->Hay_Propio());
}

TEST_F(TControlFlotaTest, DataFields)
{
    TValCampo v;
    ASSERT_TRUE(flota->Retorna_Val_Campo_Global(601, v, false, false));
    EXPECT_STREQ(v.texto.c_str(), "--:--:--");
    ASSERT_TRUE(flota->Recibe_Datos(0, Registro("", 2, 41)));
    // 3723 s are 1 h 2 min 3 s. The time of day at that instant is 23:15:23 UTC, so the field
    // shows a span of time and not the clock.
    reloj.SetUnixMilliseconds((int64_t(1700000000) + 3723) * 1000);
    ASSERT_TRUE(flota->Retorna_Val_Campo_Global(601, v, false, false));
    EXPECT_STREQ(v.texto.c_str(), "01:02:03");

    TDatosGPSActual r = Registro("", 2, 41);
    r.Texto_Extra1 = "one";
    r.Texto_Extra2 = "two";
    r.Satelites = 7;
    // The extra texts and the satellite count reach the fields through Nuevo_Punto; the earlier
    // record went through Recibe_Datos only. Field 49 joins the two texts with nothing between
    // them.
    flota->Nuevo_Punto(r);
    ASSERT_TRUE(flota->Retorna_Val_Campo_Global(49, v, false, false));
    EXPECT_STREQ(v.texto.c_str(), "onetwo");
    ASSERT_TRUE(flota->Retorna_Val_Campo_Global(90, v, false, false));
    EXPECT_EQ(v.AsInteger(), 7);
    ASSERT_TRUE(flota->Retorna_Val_Campo_Global(330, v, false, false));
    EXPECT_EQ(v.AsInteger(), 5);
    ASSERT_TRUE(flota->Retorna_Val_Campo_Global(86, v, false, false));
    // Only the shape is checked, five characters with a colon in the middle, as in "12:34".
    EXPECT_EQ(v.texto.strlen(), 5);
    EXPECT_EQ(v.texto.c_str()[2], ':');
}

TEST_F(TControlFlotaTest, StateCodeFollowsTheSourceThread)
{
    EXPECT_EQ(flota->Estado_Flota(), 0);
    // The script returns at once, yet the source counts as active until it is stopped: activity
    // follows starting and stopping, not whether the thread still has work.
    FabricaPrueba::guion = [](TControlFlota&, int, std::atomic<bool>&) {};
    flota->Arranca_Servicio(0, nullptr);
    EXPECT_TRUE(flota->EsActivo_Servicio(0));
    EXPECT_FALSE(flota->EsActivo_Servicio(1));
    // -1 asks whether any source is active; 3 is past the last source and answers false.
    EXPECT_TRUE(flota->EsActivo_Servicio(-1));
    EXPECT_FALSE(flota->EsActivo_Servicio(3));
    EXPECT_EQ(flota->Estado_Flota(), 2);  // nothing filled the thread's record yet
    flota->Para_Servicio(0);
    EXPECT_EQ(HiloPrueba::paradas.load(), 1);
    EXPECT_FALSE(flota->EsActivo_Servicio(0));
}

TEST_F(TControlFlotaTest, StoppingWaitsForTheLastRecordsWithoutTheLock)
{
    // The thread keeps sending until told to stop, and sends one last record after that.
    FabricaPrueba::guion = [](TControlFlota& f, int source, std::atomic<bool>& stop) {
        while (!stop) f.Recibe_Datos(source, Registro("Last", 1, 40));
        // Sent after the stop was asked for. If the stopping side waited for the thread while
        // holding the fleet's lock, this call could block and neither would go on.
        f.Recibe_Datos(source, Registro("Last", 1.5, 40));
    };
    flota->Arranca_Servicio(1, nullptr);
    flota->Arranca_Servicio(1, nullptr);  // a restart stops the old thread first
    EXPECT_EQ(FabricaPrueba::hechos.load(), 2);
    EXPECT_EQ(HiloPrueba::paradas.load(), 1);
    // Stops source 1 and takes away the fix of its mobiles but keeps the mobiles themselves. The
    // longitude 1.5 checked below is the one sent after the stop, so the reset waited for that
    // record.
    flota->Reset_Moviles(1, false);
    EXPECT_EQ(HiloPrueba::paradas.load(), 2);
    EXPECT_FALSE(flota->EsActivo_Servicio(1));
    TDatosMovilMovingMap* m = flota->Movil(1);
    EXPECT_STREQ(m->nombre.c_str(), "Last");
    EXPECT_FALSE(m->Has_Fix());
    EXPECT_DOUBLE_EQ(m->ultimo.Posicion.longitud, 1.5);
}

// Fills track with n points about 100 m apart, one segment whose data is on the first point.
void Rellena(TVolGPS& track, int n)
{
    // A degree of latitude is about 111 km, so 1/1110 of a degree is about 100 m. The times are
    // one second apart.
    for (int i = 0; i < n; ++i) {
        TPuntVol& p = track.puntos.Anyade();
        p.posicion.longitud = 1;
        p.posicion.latitud = 40 + i / 1110.0;
        p.tiempo = TTempsUTC(2023, 11, 14, 22, 0, static_cast<float>(i));
    }
    // A point that carries segment data starts a segment, so with data on point 0 alone the whole
    // track is one segment.
    track.puntos[0].tramo = new TDatosTramoTrack(0x0000FF);
    track.Recalculate(1, false);
}

TEST_F(TControlFlotaTest, SelectedMobileTrackSegments)
{
    // Without a selected mobile, or one without a track, nothing happens.
    flota->Select_Corta_Track();
    flota->Select_Borra_Tramo();
    flota->Select_Color_Tramo();
    flota->Select_Estilo_Tramo();
    ASSERT_TRUE(flota->Recibe_Datos(1, Registro("U1", 1, 40)));
    TDatosMovilMovingMap* m = flota->Movil(1);
    TVolGPS* t = m->track;
    ASSERT_NE(t, nullptr);
    flota->Selecciona(m);
    // An empty track has no newest point to cut at and no segment to delete, so both calls leave
    // it empty.
    flota->Select_Corta_Track();
    flota->Select_Borra_Tramo();
    EXPECT_EQ(t->Num_Points(), 0);

    // Sets three different colours, because the comparisons below need the next colour to differ
    // from the current one.
    TColoresIG::Lee_Predeterminados("FF,FF00,FF0000");
    Rellena(*t, 10);
    flota->Select_Color_Tramo();  // the first segment: the track takes the colour too
    const int32_t primero = t->puntos[0].tramo->color;
    EXPECT_EQ(t->color_linea, primero);
    // Cutting adds one point, index 10, that starts a new segment with its own colour; points 0 to
    // 9 stay in the first.
    flota->Select_Corta_Track();
    ASSERT_EQ(t->Num_Points(), 11);
    EXPECT_EQ(t->Segment_Start(10), 10);
    EXPECT_NE(t->Segment_Colour(10), primero);
    flota->Select_Color_Tramo();  // a later segment leaves the track's colour alone
    EXPECT_EQ(t->color_linea, primero);
    EXPECT_NE(t->puntos[10].tramo->color, t->Segment_Colour(0));

    // The style runs from 1 to 10 and then returns to 1 at the eleventh call. Only the segment
    // being recorded changes, which is why the first one keeps its negative value.
    for (int i = 1; i <= 11; ++i) {
        flota->Select_Estilo_Tramo();
        EXPECT_EQ(t->puntos[10].tramo->atributo, i <= 10 ? i : 1) << i;
    }
    EXPECT_LT(t->puntos[0].tramo->atributo, 0);

    // Deleting the segment being recorded leaves the others; recording goes on in a new one
    // that starts at a copy of the newest point.
    for (int i = 0; i < 3; ++i) {
        TPuntVol& p = t->puntos.Anyade();
        p.posicion.longitud = 1;
        p.posicion.latitud = 40.1 + i / 1110.0;
        p.tiempo = TTempsUTC(2023, 11, 14, 22, 1, static_cast<float>(i));
    }
    // The points went straight into the list, so the track is marked as changed and its derived
    // data are worked out again before the fleet uses it.
    t->TeModifique();
    t->Recalculate(1, false);
    ASSERT_EQ(t->Num_Points(), 14);
    // Points 10 to 13 go, which leaves ten, and a copy of old point 13 comes in as index 10, so
    // the count is 11. Its latitude is 40.1 + 2/1110, that of the last point added, while point 9
    // is untouched.
    flota->Select_Borra_Tramo();
    ASSERT_EQ(t->Num_Points(), 11);
    EXPECT_EQ(t->Segment_Start(9), 0);
    EXPECT_EQ(t->Segment_Start(10), 10);
    EXPECT_DOUBLE_EQ(t->puntos[10].posicion.latitud, 40.1 + 2 / 1110.0);
    EXPECT_DOUBLE_EQ(t->puntos[9].posicion.latitud, 40 + 9 / 1110.0);
}

TEST_F(TControlFlotaTest, SelectedMobileCountersAndAlarms)
{
    // Has to come before the settings are changed: a mobile of this device writes its odometers
    // back when it is destroyed and would overwrite the values set next.
    flota->Vacia_Moviles(false);
    Config->TiempoReal.Total_Odometer = 1234.0;
    Config->TiempoReal.Total_Odometro_B = 99.0;
    flota->Asegura_Movil();  // this device's new mobile reads the odometers
    ASSERT_TRUE(flota->Recibe_Datos(1, Registro("U1", 1, 40)));
    int slot = 1;
    float valor = 0;
    bool on = true;
    flota->Selecciona(flota->Movil(0));
    // slot goes in as the counter wanted, while valor and on come back filled. Counter 1 holds
    // Total_Odometer, and counter 2 goes with Total_Odometro_B, as the resets below show.
    ASSERT_TRUE(flota->Select_Alarma(slot, valor, on));
    EXPECT_EQ(valor, 1234.0f);
    EXPECT_FALSE(on);
    flota->Select_Set_Alarma(0, 500, true);
    slot = 0;
    ASSERT_TRUE(flota->Select_Alarma(slot, valor, on));
    EXPECT_EQ(valor, 500);
    EXPECT_TRUE(on);
    // The values just outside the range at either end: reading answers false and setting is
    // ignored.
    for (int bad : {-1, kNumContadores}) {
        slot = bad;
        EXPECT_FALSE(flota->Select_Alarma(slot, valor, on)) << bad;
        flota->Select_Set_Alarma(bad, 1, true);
    }

    // Each reset clears its own counter; this device's odometers write their settings.
    TDatosMovilMovingMap* m = flota->Movil(0);
    // The method names count from 1 and the array from 0, so Contador2 is contadores[1].
    flota->Select_Reset_Contador2();
    EXPECT_EQ(m->contadores[1].valor, 0);
    EXPECT_EQ(static_cast<double>(Config->TiempoReal.Total_Odometer), 0.0);
    EXPECT_EQ(static_cast<double>(Config->TiempoReal.Total_Odometro_B), 99.0);
    EXPECT_EQ(m->contadores[0].valor, 500);
    flota->Select_Reset_Contador1();
    EXPECT_EQ(m->contadores[0].valor, 0);
    // A reset clears the value but keeps the counter's direction.
    EXPECT_TRUE(m->contadores[0].cuenta_atras);
    flota->Select_Reset_Contador3();
    EXPECT_EQ(static_cast<double>(Config->TiempoReal.Total_Odometro_B), 0.0);

    // A remote unit's counters never overwrite them, reset or destroyed.
    Config->TiempoReal.Total_Odometer = 777.0;
    flota->Selecciona(flota->Movil(1));
    flota->Select_Set_Alarma(1, 5, false);
    flota->Select_Reset_Contador2();
    EXPECT_EQ(flota->Movil(1)->contadores[1].valor, 0);
    EXPECT_EQ(static_cast<double>(Config->TiempoReal.Total_Odometer), 777.0);
    // Emptying the fleet destroys this device's mobile, which saves its counters. They have been 0
    // since the resets, so the 777 placed in the setting is replaced by 0.
    flota->Vacia_Moviles(false);
    EXPECT_EQ(static_cast<double>(Config->TiempoReal.Total_Odometer), 0.0);  // this device's saved value
    EXPECT_EQ(static_cast<double>(Config->TiempoReal.Total_Odometro_B), 0.0);
}

TEST_F(TControlFlotaTest, SelectedMobileNavigationAndMaxima)
{
    ASSERT_TRUE(flota->Recibe_Datos(1, Registro("U1", 1, 40)));
    TDatosMovilMovingMap* m = flota->Movil(1);
    flota->Selecciona(m);
    TBaliza w(nullptr);
    m->Set_Destino(&w);
    m->altitud_max = 900;
    m->velocidad_max = 30;
    // Clears the navigation only; the maxima have their own actions, the first for altitude and
    // the second for speed.
    flota->Select_Reset_Datos();
    EXPECT_EQ(m->destino, nullptr);
    EXPECT_EQ(m->altitud_max, 900);
    flota->Select_Accion1();
    EXPECT_EQ(m->altitud_max, 0);
    EXPECT_EQ(m->velocidad_max, 30);
    flota->Select_Accion2();
    EXPECT_EQ(m->velocidad_max, 0);

    // An element the viewer deletes is forgotten by every mobile.
    m->Set_Destino(&w);
    flota->Reset_Moviles_Id(&w);
    EXPECT_EQ(m->destino, nullptr);
    // The same call also lets go of a track, so it serves for whatever element a mobile may point
    // to.
    flota->Reset_Moviles_Id(m->track);
    EXPECT_EQ(m->track, nullptr);
}

TEST_F(TControlFlotaTest, LastGpsPositionPlacesTheMobileOfTheNextRun)
{
    // Remote mobiles leave the setting alone; this device's first fix of a minute keeps it.
    ASSERT_TRUE(flota->Recibe_Datos(1, Registro("U1", 1, 40)));
    EXPECT_TRUE(DString(Config->TiempoReal.LastGPSPosition).IsEmpty());
    ASSERT_TRUE(flota->Recibe_Datos(0, Registro("", 2.5, 41.25)));
    // 22:13:50 against 22:13:20 for the first fix. The setting is not rewritten within a minute,
    // so the new fleet below finds 2.5 and not 2.6.
    ASSERT_TRUE(flota->Recibe_Datos(0, Registro("", 2.6, 41.25, 1700000030)));  // the same minute
    EXPECT_FALSE(DString(Config->TiempoReal.LastGPSPosition).IsEmpty());

    // Moves the clock on before the second fleet is built, so that the time given to the restored
    // point can be told from the time of the fix.
    reloj.SetUnixMilliseconds(int64_t(1700000100) * 1000);
    TControlFlota otra(&documento);
    TPuntoCoord p;
    ASSERT_TRUE(otra.Movil(0)->Get_Current_Position(p));
    EXPECT_NEAR(p.longitud, 2.5, 1e-7);
    EXPECT_NEAR(p.latitud, 41.25, 1e-7);
    // The restored place is a position but not a fix: it can be drawn, yet it does not count as
    // live reception. Its time is that of the start, 100 s after the fix.
    EXPECT_FALSE(otra.Movil(0)->Has_Fix());
    TTempsUTC ahora;
    ahora.Set_Ahora();
    EXPECT_TRUE(otra.Movil(0)->Ultimo_Punto()->tiempo == ahora);

    // An empty setting, one with too few fields and one with a latitude of 95 degrees, beyond the
    // pole, all leave the new mobile without a position.
    for (const char* malo : {"", "x,y", "A,95\272N,2\272E"}) {
        Config->TiempoReal.LastGPSPosition = malo;
        TControlFlota nueva(&documento);
        EXPECT_FALSE(nueva.Movil(0)->Get_Current_Position(p)) << malo;
    }
}

TEST_F(TControlFlotaTest, PositionTextInTheDisplaySystem)
{
    TListaProyecciones proyecciones;
    proyecciones.Inicializa(TFabricasProyecciones{Fabricas_Proyecciones.clases, Fabricas_Proyecciones.num_clases, nullptr});
    TListaProyecciones* antes = Lista_Proyecciones;
    // The display system is looked up through this global pointer, so the local list takes its
    // place for the test.
    Lista_Proyecciones = &proyecciones;
    DString proy, l1, l2, v1, v2;
    Config->Coordenadas.Sistema = 0;
    // Without a position the axis labels still come back, so a panel can be laid out, and only the
    // two values are empty.
    flota->Texto_Posicion(proy, l1, l2, v1, v2);  // no position yet
    EXPECT_STREQ(l1.c_str(), "X");
    EXPECT_STREQ(l2.c_str(), "Y");
    EXPECT_TRUE(v1.IsEmpty());
    EXPECT_TRUE(v2.IsEmpty());

    ASSERT_TRUE(flota->Recibe_Datos(0, Registro("", 2.5, 41.25)));
    ASSERT_TRUE(flota->Recibe_Datos(1, Registro("U1", 5, 45)));  // not this device's
    flota->Texto_Posicion(proy, l1, l2, v1, v2);
    EXPECT_STREQ(proy.c_str(), proyecciones.Busca_Tipo(0)->Nombre_Largo());
    EXPECT_FALSE(proy.IsEmpty());
    // proj prints easting and northing with a tab between them. The first value is the zone and
    // band followed by the easting, the second the northing alone; 2.5 degrees east lies in zone
    // 31, which runs from 0 to 6.
    if (ToolExists("proj")) {
        const auto lineas = RunTool("proj +proj=utm +zone=31 +ellps=WGS84 -f %.0f", "2.5 41.25\n");
        ASSERT_EQ(lineas.size(), 1u);
        const std::string& l = lineas[0];
        const size_t tab = l.find('\t');
        EXPECT_EQ(std::string(v1.c_str()), "31T " + l.substr(0, tab));
        EXPECT_EQ(std::string(v2.c_str()), l.substr(tab + 1));
    }

    Config->Coordenadas.Sistema = 1;
    flota->Texto_Posicion(proy, l1, l2, v1, v2);
    EXPECT_STREQ(l1.c_str(), "LAT");
    EXPECT_STREQ(l2.c_str(), "LON");
    EXPECT_STREQ(proy.c_str(), proyecciones.Busca_Tipo(1)->Nombre_Largo());
    // Only the whole degrees are looked for, so the test does not depend on how minutes or
    // decimals are shown.
    EXPECT_NE(std::string(v1.c_str()).find("41"), std::string::npos);
    EXPECT_NE(std::string(v2.c_str()).find("2"), std::string::npos);
    EXPECT_EQ(std::string(v1.c_str()).find('\t'), std::string::npos);
    Lista_Proyecciones = antes;
}

TEST_F(TControlFlotaTest, StatusBoxOfTheLiveSender)
{
    const TRectIG caja(0, 0, 90, 30);
    // The box's colour at its middle, or 0 when nothing was painted there.
    const auto pinta = [&](TControlFlota& f) {
        // Each call paints on a fresh image, so nothing of an earlier box can be read. The pixel
        // lies near the right and lower edges of the box, and the background colour is turned into
        // 0.
        PintaImagen p(90, 40);
        f.Pinta_Estado(p.dc, caja);
        const uint32_t c = plat::GetPixel(p.hdc, 85, 25);
        return c == p.img.fondo ? 0u : c;
    };
    EXPECT_EQ(pinta(*flota), 0u);  // no sender
    // The global pointer set below refers to this local object, so it returns to null before the
    // test ends.
    EmisorPrueba emisor;
    emisor.estado = "Ok";
    // Started and busy as far as the mobiles can tell: they hand it nothing, so no thread runs.
    emisor.en_marcha = true;
    g_ThreadEnvioPuntosMLP = &emisor;
    Config->GPRS.GPRS_Sending_Enabled = true;
    EXPECT_EQ(pinta(*flota), 0u);  // the fleet is not active
    // The record makes the fleet active, which is the last condition missing for the box.
    ASSERT_TRUE(flota->Recibe_Datos(0, Registro("", 2, 41)));
    const uint32_t cian = pinta(*flota);
    EXPECT_GT(plat::GetGValue(cian), 240);
    EXPECT_LT(plat::GetRValue(cian), 8);
    Config->GPRS.GPRS_Sending_Enabled = false;
    EXPECT_EQ(pinta(*flota), 0u);  // sending off and no error
    emisor.error = "MLP sending err: refused";
    // An error is shown even with sending switched off, in red instead of cyan. The limits of 240
    // and 8 leave a little room around the pure colours.
    const uint32_t rojo = pinta(*flota);
    EXPECT_GT(plat::GetRValue(rojo), 240);
    EXPECT_LT(plat::GetGValue(rojo), 8);
    g_ThreadEnvioPuntosMLP = nullptr;
}

}  // namespace
