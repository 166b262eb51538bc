// The fleet of mobiles: the command interpreter, remote mobiles and their limit, the selection,
// the history of destinations (distances checked with geod), the extent, the own mobile, the
// data fields, and the real-time threads started, restarted and stopped.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FlotaFixture.h"
#include "core/TDatosMovilMovingMap.h"
#include "data/TGeoCode.h"
#include "data/TListaGeoCodes.h"
#include "data/TValCampo.h"
#include "geodesy/TRectCoord.h"
#include "support/RunTool.h"

namespace {

using TControlFlotaTest = FlotaFixture;

// Runs one text command and returns the answer as a std::string, so that cases can be compared and
// joined with other text.
std::string Comando(TControlFlota& f, const std::string& command)
{
    DString result;
    f.Ejecuta_Comando(DString(command.c_str()), result);
    return result.c_str();
}

TEST_F(TControlFlotaTest, CommandsOfOneMobile)
{
    // Source 0 with an empty identifier fills mobile 0, the one that the "3,0" command below
    // reads.
    ASSERT_TRUE(flota->Recibe_Datos(0, Registro("", 2.5, 41.25)));
    ASSERT_EQ(flota->Num_Moviles(), 1);
    const std::string millon(1 << 20, '7');
    // The number before the comma selects the command: 2 counts the mobiles, 3 describes the one
    // whose index follows, and 8 gives the fleet's state. An index must consist of digits alone
    // and exist, so a sign, a trailing letter, an empty index or a huge number gives the same
    // error. An unknown command comes back whole behind its error text.
    struct Caso {
        std::string command, result;
    } casos[] = {
        {"2", "1"},
        {"3,0", "2.50000000,41.25000000,10.0,,"},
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
    // Cuts the command to 20 characters in a failure message, because two of the cases hold over a
    // million digits.
    for (const Caso& c : casos) EXPECT_EQ(Comando(*flota, c.command), c.result) << c.command.substr(0, 20);
}

TEST_F(TControlFlotaTest, RemoteMobilesGetTracksAndStayOneFieldEach)
{
    ASSERT_TRUE(flota->Recibe_Datos(1, Registro("U1", 1, 40)));
    // The first remote mobile gets index 1, although nothing has arrived from source 0: index 0 is
    // kept for the GPS.
    ASSERT_EQ(flota->Num_Moviles(), 2);
    TDatosMovilMovingMap* m = flota->Movil(1);
    EXPECT_STREQ(m->nombre.c_str(), "U1");
    EXPECT_EQ(m->fuente, 1);
    ASSERT_NE(m->track, nullptr);
    EXPECT_NE(std::string(m->track->Get_Nombre().c_str()).find("TrackMovingMap- U1-2023-11-1"), std::string::npos);
    // The same source and identifier update the existing mobile, so the count stays at 2.
    EXPECT_TRUE(flota->Recibe_Datos(1, Registro("U1", 1.001, 40)));
    EXPECT_EQ(flota->Num_Moviles(), 2);
    EXPECT_EQ(flota->Busca_Track(m->track), 1);
    EXPECT_EQ(Comando(*flota, "3,1"), "1.00100000,40.00000000,10.0,U1,");

    // A sender cannot add fields to the answer through its identifier or status.
    ASSERT_TRUE(flota->Recibe_Datos(2, Registro("a,b\r\nc", 3, 42)));
    flota->Movil(2)->estado = "x,y";
    // A comma, a carriage return and a line feed each become one space, hence the two spaces
    // between b and c.
    EXPECT_EQ(Comando(*flota, "3,2"), "3.00000000,42.00000000,10.0,a b  c,x y");
}

TEST_F(TControlFlotaTest, FurtherRemoteMobilesAreRefusedOnceFull)
{
    RegistroPrueba log;
    char nombre[16];
    for (int i = 0; i < kMaxMovilesRemotos; ++i) {
        std::snprintf(nombre, sizeof nombre, "R%d", i);
        ASSERT_TRUE(flota->Recibe_Datos(1, Registro(nombre, 1, 40)));
    }
    // The limit counts remote mobiles only; the extra one is index 0.
    EXPECT_EQ(flota->Num_Moviles(), kMaxMovilesRemotos + 1);
    EXPECT_FALSE(flota->Recibe_Datos(1, Registro("new1", 1, 40)));
    EXPECT_FALSE(flota->Recibe_Datos(1, Registro("new2", 1, 40)));
    // Two senders were refused but a single message was logged, so a stream of refused records
    // does not fill the log.
    EXPECT_EQ(log.Cuenta("Fleet full"), 1);
    // A full fleet refuses only new identifiers. Mobiles it already has, and source 0, still get
    // their records.
    EXPECT_TRUE(flota->Recibe_Datos(1, Registro("R7", 1.5, 40)));
    EXPECT_TRUE(flota->Recibe_Datos(0, Registro("", 1, 40)));
    EXPECT_EQ(flota->Num_Moviles(), kMaxMovilesRemotos + 1);
}

TEST_F(TControlFlotaTest, StaleSelectionTakesTheNewestRecord)
{
    ASSERT_TRUE(flota->Recibe_Datos(0, Registro("", 1, 40, 1699999000)));
    ASSERT_TRUE(flota->Recibe_Datos(1, Registro("B", 1, 40, 1699999900)));
    ASSERT_TRUE(flota->Recibe_Datos(1, Registro("C", 1, 40, 1700000500)));  // in the future
    // The third record has the highest time but lies ahead of the clock, so it does not compete.
    // Of the other two, index 1 is newer by 900 seconds.
    EXPECT_EQ(flota->Indice_Mas_Reciente(), 1);
    EXPECT_EQ(flota->Movil_Select(), flota->Movil(1));
    EXPECT_EQ(flota->Indice_Select(), 1);

    // A track the document no longer holds is let go when the mobile is selected.
    TVolGPS* t = flota->Movil(1)->track;
    documento.Borra(t);
    EXPECT_EQ(flota->Movil_Select()->track, nullptr);

    // A mobile chosen by hand is returned even though the automatic choice passed over it.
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
constexpr double kLat70 = 41.0004457, kLon70 = 2.0005883;

// Takes the longitude before the latitude, whereas the constants above and the input for geod have
// the latitude first.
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
    if (ToolExists("geod")) {
        // The -I option asks geod for the distance between two given points. It is the last
        // tab-separated column of the answer, so the text after the last tab is read.
        const auto lineas = RunTool("geod -I +ellps=WGS84 -f %.3f",
                                    "41 2 41.0001910 2.0002521\n41 2 41.0004457 2.0005883\n");
        ASSERT_EQ(lineas.size(), 2u);
        EXPECT_NEAR(std::stod(lineas[0].substr(lineas[0].rfind('\t') + 1)), 30, 0.01);
        EXPECT_NEAR(std::stod(lineas[1].substr(lineas[1].rfind('\t') + 1)), 70, 0.01);
    }
    EXPECT_EQ(flota->Historicos_Ultimo(), nullptr);
    flota->Historicos_Anyade(Lugar("A", 2, 41));
    flota->Historicos_Anyade(Lugar("Far", 3, 41));
    flota->Historicos_Anyade(Lugar("B", kLon70, kLat70));
    // A reference to the fleet's own list, so the later checks see the additions without fetching
    // it again.
    VectorP<TGeoCode>& lista = flota->GetListaBalizasHistorics()->lista;
    ASSERT_EQ(lista.Num(), 3);
    // A2 lies 30 m from A and about 40 m from B, as all three are on one line. It replaces A and
    // goes to the front, while B stays.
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
    // The sixteen places are a degree apart, so none replaces another. With the three already
    // there they would make 19; the oldest four, P0 among them, drop out and P15 to P1 remain.
    for (int i = 0; i < 16; ++i) {
        char label[16];
        std::snprintf(label, sizeof label, "P%d", i);
        flota->Historicos_Anyade(Lugar(label, 10 + i, 0));
    }
    ASSERT_EQ(lista.Num(), kMaxHistoricos);
    EXPECT_STREQ(lista[0].label.c_str(), "P15");
    EXPECT_STREQ(lista[kMaxHistoricos - 1].label.c_str(), "P1");
    TControlFlota otra(&documento);
    EXPECT_EQ(otra.GetListaBalizasHistorics()->lista.Num(), kMaxHistoricos);
}

TEST_F(TControlFlotaTest, FailedHistorySaveIsLoggedOnceAndRetried)
{
    RegistroPrueba log;
    TListaGeoCodes* lista = flota->GetListaBalizasHistorics();
    // The working name is kept to make saving succeed again after the switch to a folder that is
    // missing.
    const TStringNomFitx bueno = lista->Get_Nombre();
    lista->Set_Nombre(TStringNomFitx("\\OrvexSkyrel\\missing\\historics.gwpt"));
    flota->Historicos_Anyade(Lugar("A", 2, 41));
    flota->Historicos_Anyade(Lugar("B", 3, 41));
    EXPECT_EQ(log.Cuenta("history could not be saved"), 1);
    lista->Set_Nombre(bueno);
    flota->Historicos_Anyade(Lugar("C", 4, 41));
    // The save writes the whole list, so B, whose own save failed, reaches the file along with C.
    EXPECT_NE(Read("data/historics.gwpt").find("|B|"), std::string::npos);
    lista->Set_Nombre(TStringNomFitx("\\OrvexSkyrel\\missing\\historics.gwpt"));
    flota->Historicos_Anyade(Lugar("D", 5, 41));
    // The successful save in between ended the silence, so the next failure is logged again and
    // the count rises to 2.
    EXPECT_EQ(log.Cuenta("history could not be saved"), 2);
}

TEST_F(TControlFlotaTest, DestinationsLiveInTheProgramFolder)
{
    DString error;
    // With no destination set there is nothing to save and the call returns false.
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
    flota->Anyade_Historico(&w);
    // The mobile keeps the address of w and not a copy, so w has to live for as long as it is the
    // destination.
    EXPECT_EQ(flota->Movil_GPS()->destino, &w);
    TGeoCode g;
    EXPECT_TRUE(flota->Destino_Select(g));
    EXPECT_STREQ(g.label.c_str(), "Dest");
    // Null clears the destination only; the history still has Dest as its latest entry.
    flota->Anyade_Historico(nullptr);
    EXPECT_FALSE(flota->Destino_Select(g));
    EXPECT_STREQ(flota->Historicos_Ultimo()->nombre_baliza.c_str(), "Dest");
}

TEST_F(TControlFlotaTest, ExtentOfOneMobileIsAtLeastAKilometre)
{
    ASSERT_TRUE(flota->Recibe_Datos(0, Registro("", 2, 41)));
    TRectCoord r;
    // A single position has no size of its own, so the extent is widened around it. Points at 499
    // m must fall inside and points at 520 m outside, which puts each side about 500 m away.
    EXPECT_TRUE(flota->Incre_Extremos(r));
    ASSERT_TRUE(r.valido);
    if (!ToolExists("geod")) GTEST_SKIP() << "geod is not installed";
    // The places 499 m north, east, south and west of the mobile lie inside, 520 m outside.
    const auto lineas = RunTool("geod +ellps=WGS84 -f %.9f",
                                "41 2 0 499\n41 2 90 499\n41 2 180 499\n41 2 270 499\n"
                                "41 2 0 520\n41 2 90 520\n41 2 180 520\n41 2 270 520\n");
    ASSERT_EQ(lineas.size(), 8u);
    for (size_t i = 0; i < lineas.size(); ++i) {
        TPuntoCoord p;
        // geod prints the latitude first, and both numbers must be read or the check would use a
        // wrong point.
        ASSERT_EQ(std::sscanf(lineas[i].c_str(), "%lf %lf", &p.latitud, &p.longitud), 2) << lineas[i];
        EXPECT_EQ(r.Contiene(p), i < 4) << lineas[i];
    }
}

TEST_F(TControlFlotaTest, OwnMobile)
{
    // The answer depends on several things: it turns true once a record has arrived, false for the
    // port value below, and false again when the own mobile exists.
    EXPECT_FALSE(flota->Puede_Propio());  // nothing active yet
    ASSERT_TRUE(flota->Recibe_Datos(0, Registro("", 2, 41)));
    EXPECT_TRUE(flota->Puede_Propio());
    Config->Puertos.Get_Puerto(0).Puerto = -104;
    EXPECT_FALSE(flota->Puede_Propio());
    // The port goes back to 0 first, since -104 rules out an own mobile.
    Config->Puertos.Get_Puerto(0).Puerto = 0;
    EXPECT_EQ(flota->Crea_Propio(), 0);
    EXPECT_FALSE(flota->Puede_Propio());
    EXPECT_TRUE(flota->Hay_Propio());
    EXPECT_EQ(flota->Estado_Flota(), 6);
    // Command 8 returns the same code as Estado_Flota, written as text.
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
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds, hence 01:02:03. The sum is made in 64 bits
    // because the milliseconds do not fit in 32.
    reloj.SetUnixMilliseconds((int64_t(1700000000) + 3723) * 1000);
    ASSERT_TRUE(flota->Retorna_Val_Campo_Global(601, v, false, false));
    EXPECT_STREQ(v.texto.c_str(), "01:02:03");

    TDatosGPSActual r = Registro("", 2, 41);
    r.Texto_Extra1 = "one";
    r.Texto_Extra2 = "two";
    r.Satelites = 7;
    flota->Nuevo_Punto(r);
    ASSERT_TRUE(flota->Retorna_Val_Campo_Global(49, v, false, false));
    // Field 49 joins the two extra texts with nothing between them.
    EXPECT_STREQ(v.texto.c_str(), "onetwo");
    ASSERT_TRUE(flota->Retorna_Val_Campo_Global(90, v, false, false));
    EXPECT_EQ(v.AsInteger(), 7);
    ASSERT_TRUE(flota->Retorna_Val_Campo_Global(330, v, false, false));
    EXPECT_EQ(v.AsInteger(), 5);
    ASSERT_TRUE(flota->Retorna_Val_Campo_Global(86, v, false, false));
    // Only the shape of field 86 is checked, five characters with a colon in the middle, and not
    // the digits.
    EXPECT_EQ(v.texto.strlen(), 5);
    EXPECT_EQ(v.texto.c_str()[2], ':');
}

TEST_F(TControlFlotaTest, StateCodeFollowsTheSourceThread)
{
    EXPECT_EQ(flota->Estado_Flota(), 0);
    FabricaPrueba::guion = [](TControlFlota&, int, std::atomic<bool>&) {};
    // The script given to the thread returns at once and sends nothing, so the state seen below
    // comes from the service alone and not from any record.
    flota->Arranca_Servicio(0, nullptr);
    EXPECT_TRUE(flota->EsActivo_Servicio(0));
    EXPECT_FALSE(flota->EsActivo_Servicio(1));
    // -1 asks whether any service is active, so the one on source 0 is enough. A source that was
    // not started answers false.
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
        // This record arrives after the stop signal. If the caller held the fleet's lock while
        // waiting for the thread, this call could not finish and neither would the wait.
        f.Recibe_Datos(source, Registro("Last", 1.5, 40));
    };
    flota->Arranca_Servicio(1, nullptr);
    flota->Arranca_Servicio(1, nullptr);  // a restart stops the old thread first
    // Two threads were made and one was stopped, so the restart did not leave the first one
    // running.
    EXPECT_EQ(FabricaPrueba::hechos.load(), 2);
    EXPECT_EQ(HiloPrueba::paradas.load(), 1);
    flota->Reset_Moviles(1, false);
    EXPECT_EQ(HiloPrueba::paradas.load(), 2);
    EXPECT_FALSE(flota->EsActivo_Servicio(1));
    TDatosMovilMovingMap* m = flota->Movil(1);
    EXPECT_STREQ(m->nombre.c_str(), "Last");
    // The reset took the fix away but kept the last position. Its longitude of 1.5 shows that the
    // record sent after the stop signal was still taken in.
    EXPECT_FALSE(m->Has_Fix());
    EXPECT_DOUBLE_EQ(m->ultimo.Posicion.longitud, 1.5);
}

}  // namespace
