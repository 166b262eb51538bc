// The moving-map mobile: the filters of a new record, the rolling trail, the distance counters,
// the recorded track, the live positions and the current position.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/FlotaFixture.h"
#include "core/TDatosMovilMovingMap.h"
#include "data/TVectorComandas.h"
#include "support/ScopedTimeZone.h"

namespace {

constexpr int64_t kT0 = 1700000000;  // 2023-11-14 22:13:20 UTC, the fake clock's time
// Metres per degree along the meridian and along the parallel of 41 degrees.
constexpr double kMetrosLat = 111194.92664455874;
// Computed at run time, since std::cos is not constexpr: 111194.93 m times cos 41 degrees is about
// 83,920 m per degree of longitude. Fix divides by it, so the eastward offsets in the tests hold
// on this parallel alone.
const double kMetrosLon = kMetrosLat * std::cos(41 * 3.14159265358979323846 / 180);

// A fix of the own mobile x metres east of (2, 41) at t seconds after kT0.
TDatosGPSActual Fix(double x, double t)
{
    // Registro gets kT0 as whole seconds. The time is set again below as a double so that t can
    // carry fractions, such as the 0.04 s steps of the merge test, or be negative.
    TDatosGPSActual r = Registro("", 2 + x / kMetrosLon, 41, kT0);
    r.Hora.Set_Seconds(static_cast<double>(kT0) + t);
    return r;
}

// Gives each test a fresh own mobile with an empty trail, built on the fixture's document and
// fleet. The tests feed it fixes through Anyade, then read its public fields and its newest trail
// point.
class TDatosMovilMovingMapTest : public FlotaFixture {
protected:
    void SetUp() override
    {
        // The base goes first because the mobile's constructor takes the document and the fleet
        // that the base fixture provides.
        FlotaFixture::SetUp();
        movil = std::make_unique<TDatosMovilMovingMap>(&documento, flota.get());
    }
    void TearDown() override
    {
        // The mobile was built on the document and the fleet, so it goes before the base fixture
        // takes them down.
        movil.reset();
        FlotaFixture::TearDown();
    }
    // The newest trail point's time, seconds after kT0.
    double Tiempo_Ultimo() { return movil->Ultimo_Punto()->tiempo.Get_Seconds() - static_cast<double>(kT0); }
    // Binds a recorded track named name in the documents folder.
    TVolGPS* Con_Track(const char* name)
    {
        // Tests that look at recorded points call this before the first fix, since recording goes
        // to the track bound by Inicia.
        TVolGPS* t = documento.Busca_o_Crea_Track(Doc(name));
        movil->Inicia(0, t);
        return t;
    }
    std::unique_ptr<TDatosMovilMovingMap> movil;
};

// The first argument of Anyade is 1 here, and the filter still acts: force does not lift it. The
// second fix lies 150 km from the first after 10 s and is held; the third lies 100 m from the held
// one, which confirms the jump.
TEST_F(TDatosMovilMovingMapTest, JumpFilterHoldsOneFarPointBack)
{
    TDatosGPSActual primero = Fix(0, 0);
    primero.Posicion.longitud = 120;  // whatever the default points hold
    EXPECT_TRUE(movil->Anyade(1, primero));
    EXPECT_FALSE(movil->Anyade(1, Registro("", 120 + 150000 / kMetrosLon, 41, kT0 + 10)));
    EXPECT_EQ(movil->salto_retenido, 1);
    // The held fix must not show in the trail: the newest point is still the first one.
    EXPECT_DOUBLE_EQ(movil->Ultimo_Punto()->posicion.longitud, 120);
    // Close to the held point: accepted, the trail jumps.
    EXPECT_TRUE(movil->Anyade(1, Registro("", 120 + 150100 / kMetrosLon, 41, kT0 + 20)));
    EXPECT_EQ(movil->salto_retenido, 0);
    EXPECT_NEAR(movil->Ultimo_Punto()->posicion.longitud, 120 + 150100 / kMetrosLon, 1e-9);
}

// Each dt counts from the newest accepted point. Trace: 0.05 s unforced is refused and t returns
// to 0; 0.04 s forced gives t = 0.04; then 0.2 s gives 0.24 and 60 s gives 60.24, both unforced.
TEST_F(TDatosMovilMovingMapTest, CloseTimesMergeOrNeedForce)
{
    ASSERT_TRUE(movil->Anyade(0, Fix(0, 0)));
    const struct {
        double dt;
        int force;
        bool added;
    } casos[] = {{0.05, 0, false}, {0.04, 1, true}, {0.2, 0, true}, {60, 0, true}};
    double t = 0;
    for (const auto& c : casos) {
        t += c.dt;
        EXPECT_EQ(movil->Anyade(c.force, Fix(t * 10, t)), c.added) << c.dt << " " << c.force;
        // A refused fix leaves the newest point's time alone, so t steps back before the check and
        // before the next case.
        if (!c.added) t -= c.dt;
        EXPECT_NEAR(Tiempo_Ultimo(), t, 1e-3);
    }
    // Same time as the newest point: only its missing values are completed.
    TDatosGPSActual mismo = Fix(t * 10 + 5, t);
    mismo.Velocidad = 3;
    mismo.Satelites = 7;
    // Even forced, an equal time adds no point. The speed and satellite count are filled in, while
    // the position keeps its old value, 602.4 m east, and ignores the 5 m offset.
    EXPECT_FALSE(movil->Anyade(1, mismo));
    EXPECT_FLOAT_EQ(movil->Ultimo_Punto()->velocidad_suelo, 3);
    EXPECT_EQ(movil->Ultimo_Punto()->satelites, 7);
    EXPECT_NEAR(movil->Ultimo_Punto()->posicion.longitud, 2 + t * 10 / kMetrosLon, 1e-9);
}

// The times are 22:13:30 and 22:14:30, so the seconds field is 30 in both. Comparing that field
// instead of the full time would merge them. The leg is 600 m in 60 s, or 10 m/s.
TEST_F(TDatosMovilMovingMapTest, FixesAMinuteApartWithEqualSecondsAreTwoPoints)
{
    ASSERT_TRUE(movil->Anyade(0, Fix(0, 10)));
    EXPECT_TRUE(movil->Anyade(0, Fix(600, 70)));
    EXPECT_NEAR(Tiempo_Ultimo(), 70, 1e-3);
}

TEST_F(TDatosMovilMovingMapTest, OldFixTakesTheDeviceTime)
{
    // The age limit lies somewhere between 92 and 100 days. Beyond it the fix is kept, but stamped
    // with the fake clock's time, hence 0 here.
    EXPECT_TRUE(movil->Anyade(0, Fix(0, -100 * 86400.0)));
    EXPECT_NEAR(Tiempo_Ultimo(), 0, 1e-3);
    // 92 days back is kept.
    EXPECT_TRUE(movil->Anyade(0, Fix(10, -92 * 86400.0)));
    EXPECT_NEAR(Tiempo_Ultimo(), -92 * 86400.0, 1e-3);
}

// Every record is offered with force 1, so these checks hold for forced fixes too.
TEST_F(TDatosMovilMovingMapTest, BadRecordsMakeNoTrailPoint)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The lambdas capture nothing, which lets them convert to a plain function pointer; NaN and
    // infinity therefore arrive as arguments.
    struct Caso {
        const char* what;
        void (*cambia)(TDatosGPSActual&, double, double);
    } casos[] = {
        {"NaN longitude", [](TDatosGPSActual& r, double n, double) { r.Posicion.longitud = n; }},
        {"infinite latitude", [](TDatosGPSActual& r, double, double i) { r.Posicion.latitud = i; }},
        {"NaN speed", [](TDatosGPSActual& r, double n, double) { r.Velocidad = static_cast<float>(n); }},
        {"infinite course", [](TDatosGPSActual& r, double, double i) { r.Rumbo = static_cast<float>(i); }},
        {"NaN altitude", [](TDatosGPSActual& r, double n, double) { r.Posicion.altitud = static_cast<float>(n); }},
        {"time 0", [](TDatosGPSActual& r, double, double) { r.Hora = TTempsUTC(); }},
        {"year 2101", [](TDatosGPSActual& r, double, double) { r.Hora.year = 2101; }},
        {"not usable", [](TDatosGPSActual& r, double, double) { r.Propio = false; }},
    };
    for (const Caso& c : casos) {
        // A new mobile per case keeps the trail empty, so a point found afterwards can come only
        // from the bad record.
        TDatosMovilMovingMap m(&documento, flota.get());
        TDatosGPSActual r = Fix(0, 0);
        c.cambia(r, nan, inf);
        EXPECT_FALSE(m.Anyade(1, r)) << c.what;
        EXPECT_FALSE(m.Tiene_Punto()) << c.what;
        TPuntoCoord p;
        EXPECT_FALSE(m.Get_Current_Position(p)) << c.what;
        // A refused record must not leave its NaN or infinity in the mobile's current speed or
        // course either.
        EXPECT_TRUE(std::isfinite(m.velocidad) && std::isfinite(m.rumbo)) << c.what;
    }
}

TEST_F(TDatosMovilMovingMapTest, CountersTakeOnlyPlausibleLegs)
{
    // 1 m/s for two fixes, then a leg of 12 km (not counted) and one taken at 0.4 m/s (neither).
    ASSERT_TRUE(movil->Anyade(0, Fix(0, 0)));
    ASSERT_TRUE(movil->Anyade(0, Fix(1, 1)));
    ASSERT_TRUE(movil->Anyade(0, Fix(2, 2)));
    // Three fixes make two legs of 1 m, yet the expected count is 1 m: one of the two legs is left
    // out.
    EXPECT_NEAR(movil->contadores[0].valor, 1, 0.01);
    // A fix too close in time to enter the trail counts no leg again.
    ASSERT_FALSE(movil->Anyade(0, Fix(2.03, 2.03)));
    EXPECT_NEAR(movil->contadores[0].valor, 1, 0.01);
    // The leg is 12,000 m in 28 s. It is short enough to pass the jump filter and enter the trail,
    // but the counter stays at 1 m.
    ASSERT_TRUE(movil->Anyade(0, Fix(12002, 30)));
    EXPECT_NEAR(movil->contadores[0].valor, 1, 0.01);
    TDatosMovilMovingMap lento(&documento, flota.get());
    ASSERT_TRUE(lento.Anyade(0, Fix(0, 0)));
    ASSERT_TRUE(lento.Anyade(0, Fix(0.4, 1)));
    ASSERT_TRUE(lento.Anyade(0, Fix(0.8, 2)));
    EXPECT_FLOAT_EQ(lento.contadores[0].valor, 0);
}

// The distance since the last save decides. From 6,500 m, reaching 12,000 m makes 5,500 m and is
// saved; reaching 11,000 m makes 4,500 m and is not, so the setting stays 0.
TEST_F(TDatosMovilMovingMapTest, OdometerIsSavedAfterFiveKilometres)
{
    const struct {
        float valor;
        bool guardado;
    } casos[] = {{12000, true}, {11000, false}};
    for (const auto& c : casos) {
        Config->TiempoReal.Total_Odometer = 0;
        // Set again for each case, so that a save made by the first one cannot shift the starting
        // point of the second.
        movil->contadores[1].valor_guardado = 6500;
        movil->contadores[1].valor = c.valor - 1;
        movil->Anyade_Distancia_Contadores(1);
        EXPECT_EQ(static_cast<double>(Config->TiempoReal.Total_Odometer) == c.valor, c.guardado) << c.valor;
    }
}

// The last recorded point is provisional until it lies 2 s after the one before it. Fix 1 is 1 s
// after fix 0, so fix 2 replaces it; fix 2 is 2 s after fix 0, so it stays and fix 3 is appended.
TEST_F(TDatosMovilMovingMapTest, TimeRecordingReplacesTheHeadUntilTheInterval)
{
    Config->TiempoReal.Modo_Intervalo_Grabacion = 0;
    Config->TiempoReal.Intervalo_Grabacion = 2;
    TVolGPS* t = Con_Track("rec.trk");
    const std::vector<std::vector<int>> esperados = {{0}, {0, 1}, {0, 2}, {0, 2, 3}, {0, 2, 4}, {0, 2, 4, 5}};
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(movil->Anyade(0, Fix(10.0 * i, i)));
        std::vector<int> tiempos;
        for (int k = 0; k < t->Num_Points(); ++k)
            tiempos.push_back(static_cast<int>(std::lround(t->puntos[k].tiempo.Get_Seconds() - kT0)));
        EXPECT_EQ(tiempos, esperados[i]) << "after fix " << i;
    }
    EXPECT_EQ(t->puntos[0].continua_tramo, 0);  // the first fix since the track was bound
    EXPECT_EQ(t->puntos[1].continua_tramo, 1);
}

// Unwrapped, 6.2657 and 0.0175 rad differ by about 6.25 rad and would look like a sharp turn;
// across north they differ by 0.035 rad. The second case turns 0.5 rad, about 29 degrees, and is
// recorded.
TEST_F(TDatosMovilMovingMapTest, DirectionRecordingWrapsTheDifference)
{
    Config->TiempoReal.Modo_Intervalo_Grabacion = 2;
    const struct {
        float rumbo_previo, rumbo;
        bool graba;
    } casos[] = {
        {6.2657f, 0.0175f, false},  // 359 and 1 degree: 2 degrees apart
        {0.0f, 0.5f, true},
    };
    for (const auto& c : casos) {
        TDatosMovilMovingMap m(&documento, flota.get());
        // A separate track name per case keeps the point counts from adding up.
        TVolGPS* t = documento.Busca_o_Crea_Track(Doc(c.graba ? "dir_a.trk" : "dir_b.trk"));
        m.Inicia(0, t);
        for (int i = 0; i < 4; ++i) {
            TDatosGPSActual r = Fix(20.0 * i, 2.0 * i);
            // Three fixes share the earlier course, and the fourth alone brings the new one, so
            // the final count depends on that single turn.
            r.Rumbo = i < 3 ? c.rumbo_previo : c.rumbo;
            r.Velocidad = 10;
            ASSERT_TRUE(m.Anyade(0, r));
        }
        // Three points from the first fixes; the fourth is recorded or replaces the head.
        EXPECT_EQ(t->Num_Points(), c.graba ? 4 : 3) << c.rumbo;
    }
}

TEST_F(TDatosMovilMovingMapTest, DefaultFlightNamesFailToSaveAndSayWhy)
{
    RegistroPrueba log;
    ScopedTimeZone utc("UTC");
    TStringNomFitx nombre;
    movil->Nombre_Track(nombre);
    EXPECT_TRUE(nombre.es_extension("IGC")) << nombre.c_str();
    TVolGPS* t = documento.Busca_o_Crea_Track(nombre);
    movil->Inicia(0, t);
    ASSERT_TRUE(movil->Anyade(0, Fix(0, 0)));
    ASSERT_TRUE(movil->Anyade(0, Fix(10, 1)));
    // Recording starts with the second point, hence n=2, and that first save already reports the
    // unknown format.
    EXPECT_EQ(log.Cuenta("Starts recording MovingMap track n=2 "), 1);
    EXPECT_EQ(log.Cuenta("error= Unknown file format saving tracks: "), 1);
    // With the TRK format the same recording is written.
    Config->Tracks.Default_Track_Format = 1;
    movil->Nombre_Track(nombre);
    EXPECT_TRUE(nombre.es_extension("TRK")) << nombre.c_str();
}

// In "../../etc" each pair of dots gives one underscore and so does each slash, four in all. A
// single dot, as in "v1.2", and blanks are kept.
TEST_F(TDatosMovilMovingMapTest, RemoteNamesAreSafeInTrackNames)
{
    const struct {
        const char* remoto;
        const char* seguro;
    } casos[] = {
        {"bus 7", "bus 7"},  {"../../etc", "____etc"}, {"a\\b/c:d", "a_b_c_d"},
        {"x\ty\n", "x_y_"}, {"q?*<>|\"", "q______"}, {"v1.2", "v1.2"},
    };
    for (const auto& c : casos) EXPECT_STREQ(TDatosMovilMovingMap::Nombre_Seguro(c.remoto).c_str(), c.seguro) << c.remoto;
    // The name carries a date. The clock stands at 22:13 UTC on the 14th, which is already the
    // 15th two hours further east, so the zone is pinned.
    ScopedTimeZone utc("UTC");
    movil->nombre = "../up";
    TStringNomFitx n;
    movil->Nombre_Track(n);
    // A named mobile gets a .trk name under the same default format that gives the own mobile an
    // IGC one.
    EXPECT_STREQ(n.nom_fitx_ext().c_str(), "TrackMovingMap- __up-2023-11-14.trk");
}

TEST_F(TDatosMovilMovingMapTest, LivePositionsStartAfterTheLastSentTime)
{
    TVolGPS t(nullptr);
    for (int i = 0; i < 10; ++i) {
        TPuntVol p;
        p.posicion.longitud = 2.123456789;
        p.posicion.latitud = -41.5;
        p.Set_Altitudes(123.9f);
        p.tiempo.Set_Seconds(static_cast<double>(kT0 + i));
        t.Add_Point(p, false);
    }
    TPuntVol fix(t.puntos[9]);
    fix.tiempo.Set_Seconds(static_cast<double>(kT0 + 20));
    TTempsUTC enviado;
    std::vector<TPuntoMLP> e;
    // Ten new points with at most four wanted are thinned to every second one: seconds 0, 2, 4 and
    // 6. The current fix, at second 20, comes on top, making five entries.
    TDatosMovilMovingMap::Entradas_Envio(t, fix, 4, enviado, e);
    ASSERT_EQ(e.size(), 5u);
    // Seconds since 2000-01-01 UTC by Python's datetime: 753315200 at kT0.
    const uint32_t esperados[] = {753315200, 753315202, 753315204, 753315206, 753315220};
    for (size_t i = 0; i < e.size(); ++i) EXPECT_EQ(e[i].tiempo, esperados[i]) << i;
    // Degrees are scaled by 100,000 and cut, not rounded: 2.123456789 gives 212345. The altitude
    // 123.9 is cut to 123 in the same way.
    EXPECT_EQ(e[0].longitud, 212345);
    EXPECT_EQ(e[0].latitud, -4150000);
    EXPECT_EQ(e[0].altitud, 123);
    // The sent time moves to the newest track point, second 9, although seconds 7 to 9 were
    // thinned out; later calls do not send them. The fix's own time, second 20, is not used, or
    // points 10 to 12 below would be skipped.
    EXPECT_EQ(enviado.Get_Seconds(), static_cast<double>(kT0 + 9));
    // Nothing new: only the fix; three new: all three, then the fix.
    TDatosMovilMovingMap::Entradas_Envio(t, fix, 4, enviado, e);
    EXPECT_EQ(e.size(), 1u);
    for (int i = 10; i < 13; ++i) {
        TPuntVol p(t.puntos[0]);
        p.tiempo.Set_Seconds(static_cast<double>(kT0 + i));
        t.Add_Point(p, false);
    }
    TDatosMovilMovingMap::Entradas_Envio(t, fix, 4, enviado, e);
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].tiempo, 753315210u);
    EXPECT_EQ(e[2].tiempo, 753315212u);
}

// The second argument of Get_Current_Position asks for the road-snapped position and the third for
// the re-centring one. Each stored position is given a coordinate of its own, longitude 3 or
// latitude 41.5, so the result shows which source was used.
TEST_F(TDatosMovilMovingMapTest, CurrentPositionCachedSnappedAndWithoutRelief)
{
    TPuntoCoord p;
    EXPECT_FALSE(movil->Get_Current_Position(p));
    TDatosGPSActual r = Fix(0, 0);
    r.Posicion.altitud = 250;
    ASSERT_TRUE(movil->Anyade(0, r));
    ASSERT_TRUE(movil->Get_Current_Position(p));
    EXPECT_EQ(p.altitud, 0);  // no elevation model
    // The re-centring position stands for 900 ms when asked for.
    movil->punto_recentrado = p;
    movil->punto_recentrado.longitud = 3;
    reloj.SetTickCount(1000);
    movil->tick_recentrado = 1000;
    // The age is 899 ms here, the last millisecond in which the stored position counts. One more
    // makes 900 ms, and the trail position at longitude 2 returns.
    reloj.Advance(899);
    ASSERT_TRUE(movil->Get_Current_Position(p, false, true));
    EXPECT_DOUBLE_EQ(p.longitud, 3);
    ASSERT_TRUE(movil->Get_Current_Position(p, false, false));
    EXPECT_DOUBLE_EQ(p.longitud, 2);
    reloj.Advance(1);
    ASSERT_TRUE(movil->Get_Current_Position(p, false, true));
    EXPECT_DOUBLE_EQ(p.longitud, 2);
    // A road-snapped position, on road only.
    movil->punto_carretera = p;
    movil->punto_carretera.latitud = 41.5;
    ASSERT_TRUE(movil->Get_Current_Position(p, true, false));
    EXPECT_DOUBLE_EQ(p.latitud, 41.5);
    Config->TiempoReal.OffRoadOnRoadMode = 0;
    ASSERT_TRUE(movil->Get_Current_Position(p, true, false));
    EXPECT_DOUBLE_EQ(p.latitud, 41);
}

// The displayed name comes before the plain name, and "GPS" stands in when both are empty.
TEST_F(TDatosMovilMovingMapTest, NamesAndMenus)
{
    DString n;
    movil->Nom__Elemento(n);
    EXPECT_STREQ(n.c_str(), "GPS");
    movil->nombre = "van";
    movil->Nom__Elemento(n);
    EXPECT_STREQ(n.c_str(), "van");
    movil->nombre_mostrado = "Van 2";
    movil->Nom__Elemento(n);
    EXPECT_STREQ(n.c_str(), "Van 2");
    TVectorComandas menu("", false);
    EXPECT_FALSE(movil->SetMenuPopup(menu, false, false, 0));
    EXPECT_LT(menu.Busca(Command_MovingMap_280), 0);  // one mobile
    EXPECT_GE(menu.Busca(Command_MovingMap_286), 0);  // named
    // Starts at 0 so that the -1 below proves GetIcon wrote it. With no icon to return, the
    // cursor's file name is handed back in f.
    int indice = 0;
    TStringNomFitx f;
    movil->fichero_cursor = "A1_red.bmp";
    EXPECT_EQ(movil->GetIcon(indice, f), nullptr);
    EXPECT_EQ(indice, -1);
    EXPECT_STREQ(f.c_str(), "A1_red.bmp");
}

}  // namespace
