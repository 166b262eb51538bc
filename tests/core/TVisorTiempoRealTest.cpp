// The viewer's real-time part: the notice throttle, error notices, the repaint test, the new-point
// step's rotation and re-centring, proximity alarms and the NMEA input of other programs.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "VisorFixture.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TThreadTiempoReal.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "core/TControlFlota.h"
#include "maps/TCjtoCharts.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TMensajeNMEA.h"
#include "support/EmisorPrueba.h"
#include "support/DatosPrueba.h"

namespace {

// Seconds since 1970, equal to 2023-11-14 22:13:20 UTC; the clock wants milliseconds, hence the
// factor 1000 in SetUp. The RMC sentences of the NMEA test carry this same moment.
constexpr int64_t kT0 = 1700000000;
constexpr double kPi = 3.14159265358979323846;

// The viewer of these tests: the active-window answer is the test's, and the photo view, the
// check refreshes and the stop disconnections are counted.
class VisorTR : public VisorPrueba {
public:
    using VisorPrueba::VisorPrueba;
    // Lets a test choose the answer without touching the global window handles.
    bool Es_Ventana_Activa() override { return activa; }
    void Muestra_Foto(TContenedor*, const char* f, bool, const char*) override { fotos.push_back(f); }
    void Cierra_Foto() override { ++cierres_foto; }
    // Only counts, so no question, sound or restart follows when a test reaches the disconnection.
    void Desconecta_GPS_Parado() override { ++desconexiones; }
    bool activa = true;
    std::vector<std::string> fotos;
    int cierres_foto = 0;
    int desconexiones = 0;
};

// A fix of the own mobile at (lon, lat), t seconds after kT0, with speed and course.
TDatosGPSActual Fix(double lon, double lat, double t, float speed = -1, float course = -1)
{
    TDatosGPSActual r;
    r.Posicion.longitud = lon;
    r.Posicion.latitud = lat;
    r.Posicion.altitud = 10;
    r.Fix = true;
    r.Estado = 1;
    r.Velocidad = speed;
    r.Rumbo = course;
    // t may be negative or fractional: the centring test sends fixes from before kT0 and the
    // reversal test one every half second.
    r.Hora.Set_Seconds(static_cast<double>(kT0) + t);
    return r;
}

class TVisorTiempoRealTest : public VisorFixture {
protected:
    void SetUp() override
    {
        VisorFixture::SetUp();
        reloj.SetUnixMilliseconds(kT0 * 1000);
        // Tests subtract up to 3001 ms from this unsigned count to place the last paint in the
        // past; starting at 100000 keeps the result from wrapping below 0.
        reloj.SetTickCount(100000);
        // The fixture's own viewer is released before its replacement is made, so two viewers do
        // not share the context and the document.
        visor.reset();
        tr = new VisorTR(dc.get(), doc.get());
        visor.reset(tr);
        dc->Centra(Posicion(2.17, 41.38), 0.01);
    }
    // Runs one fix of mobile 0 through the pipeline.
    bool Punto(const TDatosGPSActual& r) { return visor->Nuevo_Punto_Moving_Map(0, false, r, true); }
    // The same object that visor owns, kept with its derived type to reach the counters; it must
    // not be deleted.
    VisorTR* tr = nullptr;
};

TEST_F(TVisorTiempoRealTest, NoticeRepaintsOnlyWhenThePaintHasRested)
{
    // A paint of 50 ms. After it 70 ms of rest are too few and 76 enough, the two sides of 1.5
    // times the paint's length. An inactive window is not repainted even after 100 ms.
    visor->duracion_pintado = 0.05;
    const struct {
        bool activa;
        uint32_t ms_despues;
        int repintados;
    } casos[] = {{true, 100, 1}, {true, 70, 0}, {true, 76, 1}, {false, 100, 0}};
    for (const auto& c : casos) {
        tr->activa = c.activa;
        visor->tick_fin_pintado = reloj.TickCount() - c.ms_despues;
        const int antes = dc->repintados;
        EXPECT_FALSE(visor->MsgTiempoReal(4, nullptr));
        EXPECT_EQ(dc->repintados - antes, c.repintados) << c.ms_despues << " " << c.activa;
    }
}

TEST_F(TVisorTiempoRealTest, ErrorNoticesNameTheSource)
{
    const struct {
        int fuente;
        const char* error;
        // A null message means that no box may appear. The number shown is the source plus one, so
        // source 2 reads GPS #3; source 0 shows its text without a prefix, and source 12 the
        // prefix without the text.
        const char* mensaje;
    } casos[] = {{0, "", nullptr}, {0, "port busy", "port busy"}, {2, "no data", "GPS #3 no data"},
                 {12, "far", "GPS #13 "}};
    for (const auto& c : casos) {
        preguntas.clear();
        TErrorTiempoReal aviso;
        aviso.Puerto = c.fuente;
        aviso.Texto = c.error;
        const int checks = tr->checks, repintados = dc->repintados;
        EXPECT_FALSE(visor->MsgTiempoReal(1, &aviso));
        // Every notice refreshes the checks and repaints once, even the one with an empty text
        // that asks nothing.
        EXPECT_EQ(tr->checks, checks + 1);
        EXPECT_EQ(dc->repintados, repintados + 1);
        if (c.mensaje == nullptr) {
            EXPECT_TRUE(preguntas.empty()) << c.fuente;
        } else {
            ASSERT_EQ(preguntas.size(), 1u) << c.fuente;
            EXPECT_EQ(preguntas[0], c.mensaje);
        }
    }
}

TEST_F(TVisorTiempoRealTest, RepaintTestWhileTheFleetIsActive)
{
    // Has to come before the first point, which makes the fleet active and brings the time limits
    // into force.
    EXPECT_TRUE(visor->IsOkToRepaint());  // no active fleet
    ASSERT_TRUE(Punto(Fix(2.17, 41.38, 0)));
    ASSERT_TRUE(doc->flota.EsActivo());
    const struct {
        double duracion;
        uint32_t ms;
        bool ok;
    } casos[] = {{0.05, 1500, false}, {0.05, 1501, true}, {2.0, 2500, false}, {2.0, 3001, true}};
    // After a short paint the wait must exceed 1500 ms. After a paint of 2 s that is not enough:
    // 2500 ms are refused and 3001, just over 1.5 times the paint, accepted.
    for (const auto& c : casos) {
        visor->duracion_pintado = c.duracion;
        visor->tick_fin_pintado = reloj.TickCount() - c.ms;
        EXPECT_EQ(visor->IsOkToRepaint(), c.ok) << c.duracion << " " << c.ms;
    }
}

TEST_F(TVisorTiempoRealTest, PointOfAnUnselectedMobileLeavesTheView)
{
    ASSERT_TRUE(Punto(Fix(2.17, 41.38, 0)));
    bool creado = false;
    const int otro = doc->flota.Busca_Movil(1, DString("bus"), creado);
    // Index 0 is the own mobile made by the first fix, so the new one must come after it.
    ASSERT_GT(otro, 0);
    TPuntoCoord antes;
    double escala = 0;
    dc->Centro(antes, escala);
    const float rotacion = dc->rotacion;
    // Far from the view's centre and with a course of its own, so following it by mistake would
    // both move and turn the view.
    TDatosGPSActual r = Fix(2.30, 41.40, 1, 20, 1.0f);
    r.Nombre_Movil = "bus";
    EXPECT_TRUE(visor->Nuevo_Punto_Moving_Map(otro, false, r, true));
    TPuntoCoord despues;
    dc->Centro(despues, escala);
    EXPECT_NEAR(despues.longitud, antes.longitud, 1e-9);
    EXPECT_EQ(dc->rotacion, rotacion);
}

TEST_F(TVisorTiempoRealTest, TrackUpKeepsTheVehicleAtThreeQuartersOfTheHeight)
{
    Config->TiempoReal.CenterMode_MovingMap = 2;
    Config->TiempoReal.TrackUp_MovingMap = true;
    ASSERT_TRUE(Punto(Fix(2.20, 41.40, 0)));
    TPointIG s;
    TPuntoCoord p;
    {
        // The fleet's lock covers only the reading of the position; the projection below works on
        // a copy.
        TLock l(&doc->flota.Lock_Flota(), true);
        ASSERT_TRUE(doc->flota.Movil(0)->Get_Current_Position(p));
    }
    ASSERT_TRUE(dc->cvar_Punto(p, s));
    const TRectIG r = dc->GetClientRect();
    EXPECT_NEAR(s.x, (r.right - r.left) / 2, 1);
    // With track-up the vehicle sits low to leave more room ahead: a view 400 pixels high puts it
    // at row 300. One pixel of tolerance absorbs rounding.
    EXPECT_NEAR(s.y, (r.bottom - r.top) * 3 / 4, 1);
}

TEST_F(TVisorTiempoRealTest, CentreModesDecideWhenTheViewMoves)
{
    // A map is loaded (the view is not fitted to the data) and the zoom is the user's.
    visor->Mapa_Vacio_Extension(TRectCoord(Posicion(1.9, 41.1), Posicion(2.5, 41.7)), nullptr);
    ASSERT_TRUE(doc->Charts().HayMapas());
    Config->TiempoReal.Autozoom_MovingMap = false;
    Config->TiempoReal.TrackUp_MovingMap = false;
    const struct {
        int modo;
        double dx;  // metres east of the view's centre
        bool recentra;
    } casos[] = {{1, 10, false}, {1, 18000, true}, {0, 18000, false}};  // 400 px of 100 m
    for (const auto& c : casos) {
        Config->TiempoReal.CenterMode_MovingMap = c.modo;
        // Brought back for each case, since the case before may have moved the view.
        dc->Centra(Posicion(2.17, 41.38), 0.01);
        TPuntoCoord centro;
        double escala = 0;
        dc->Centro(centro, escala);
        // Empties the fleet and makes the mobile again, so no case is judged against the position
        // or time of the one before.
        doc->flota.Vacia_Moviles(false);
        doc->flota.Asegura_Movil();
        // Turns metres into degrees of longitude, which shrink with the cosine of the latitude: at
        // 41.38 a degree is about 83.4 km, so 18000 m become about 0.216 degrees and the point
        // still lies inside the loaded map.
        const double lon = centro.longitud + c.dx / (111194.9 * std::cos(centro.latitud * kPi / 180));
        // The pointer difference is the index of the case, giving times of -5, -15 and -25
        // seconds.
        Punto(Fix(lon, centro.latitud, -5.0 - 10.0 * static_cast<double>(&c - casos)));
        TPuntoCoord despues;
        dc->Centro(despues, escala);
        // 1e-7 degrees is about a centimetre on the ground, enough to tell a real move from
        // rounding.
        EXPECT_EQ(std::fabs(despues.longitud - centro.longitud) > 1e-7, c.recentra) << c.modo << " " << c.dx;
    }
}

TEST_F(TVisorTiempoRealTest, ACourseReversalTurnsTheViewOverAboutSixSeconds)
{
    Config->TiempoReal.CenterMode_MovingMap = 2;
    Config->TiempoReal.TrackUp_MovingMap = true;
    // A first fix heading north sets the rotation; then the mobile heads south.
    ASSERT_TRUE(Punto(Fix(2.17, 41.38, 0, 10, 0.0f)));
    dc->SetEstado(0);
    int pasos = 0;
    for (int t = 1; t <= 20; ++t) {
        // The clock and the time in the fix advance together by half a second; the turn is spread
        // over these steps.
        reloj.Advance(500);
        Punto(Fix(2.17, 41.38 - t * 5e-5, t * 0.5, 10, static_cast<float>(kPi)));
        ++pasos;
        // A half turn may end at plus or minus pi, so the sign is dropped before comparing.
        if (std::fabs(std::fabs(dc->rotacion) - kPi) < 1e-3) break;
    }
    // Twelve to fourteen steps of half a second are 6 to 7 seconds, some 15 degrees a step. A view
    // that turned at once would stop the loop far too early, and one that never arrived would
    // reach 20.
    EXPECT_GE(pasos, 12);
    EXPECT_LE(pasos, 14);
}

TEST_F(TVisorTiempoRealTest, ProximityAlarmShowsPicturesAndClosesThemOnLeaving)
{
    Write("docs/foto.bmp");
    auto* lista = new TBalizas(&doc->balizas);
    auto* b = new TBaliza(nullptr);
    b->nombre_baliza = "cam";
    b->posicion = Posicion(2.20, 41.40);
    b->estilo |= TBaliza::kZonaProximidad;
    // The second fix is about 14 m from the centre and the third, 0.01 degrees east, about 830 m,
    // so they fall clearly inside and outside.
    b->radio = 200;
    b->CreateContenedor();
    b->GetContenedor(-1)->Anyade_Fichero("\\My Documents\\foto.bmp", "", 2);
    // An attached file that is not a picture; the single entry in fotos shows that it is not sent
    // to the photo view.
    b->GetContenedor(-1)->Anyade_Fichero("\\My Documents\\notes.doc", "", 6);
    lista->Anyade_Baliza(b, -1, false);
    doc->balizas.elementos.Inserta_En(lista);
    ASSERT_TRUE(Punto(Fix(2.20, 41.40, 0)));
    ASSERT_EQ(tr->fotos.size(), 1u);
    EXPECT_NE(tr->fotos[0].find("foto.bmp"), std::string::npos);
    EXPECT_EQ(visor->elemento_proximidad, b);
    Punto(Fix(2.2001, 41.4001, 1));  // still inside: nothing again
    EXPECT_EQ(tr->fotos.size(), 1u);
    Punto(Fix(2.21, 41.40, 60));
    EXPECT_EQ(tr->cierres_foto, 1);
    EXPECT_EQ(visor->elemento_proximidad, nullptr);
}

TEST_F(TVisorTiempoRealTest, NmeaFromOtherPrograms)
{
    auto Con_Checksum = [](const std::string& cuerpo) {
        DString s;
        // Builds a complete sentence from its body: the dollar sign, the body, an asterisk and the
        // checksum as two hexadecimal digits. The checksum covers the body alone.
        s.Dsprintf("$%s*%02X", cuerpo.c_str(), static_cast<unsigned>(TMensajeNMEA::Checksum(cuerpo.c_str(), -1)));
        return std::string(s.c_str());
    };
    const std::string gsv = Con_Checksum("GPGSV,1,1,01,05,40,083,46");
    visor->LeeNuevoPunto_NMEA(gsv.c_str());
    // The sentence is kept without its dollar sign but with its checksum, hence the comparison
    // from the second character.
    EXPECT_STREQ(visor->ultima_nmea.c_str(), gsv.substr(1).c_str());
    // A GSV sentence lists satellites and has no position, so it must not wake the fleet.
    EXPECT_FALSE(doc->flota.EsActivo());
    // A sentence with a wrong checksum changes nothing.
    visor->LeeNuevoPunto_NMEA("$GPRMC,221320.00,A,4122.800,N,00210.200,E,0.0,0.0,141123,,*00");
    EXPECT_STREQ(visor->ultima_nmea.c_str(), gsv.substr(1).c_str());
    // A position from a good one reaches the own mobile.
    visor->LeeNuevoPunto_NMEA(Con_Checksum("GPRMC,221320.00,A,4122.800,N,00210.200,E,0.0,0.0,141123,,").c_str());
    TPuntoCoord p;
    TLock l(&doc->flota.Lock_Flota(), true);
    ASSERT_TRUE(doc->flota.Movil(0)->Get_Current_Position(p));
    // NMEA writes degrees and minutes together: 4122.800 is 41 degrees 22.8 minutes, or 41.38, and
    // 00210.200 is 2 degrees 10.2 minutes, or 2.17.
    EXPECT_NEAR(p.latitud, 41.38, 1e-6);
    EXPECT_NEAR(p.longitud, 2.17, 1e-6);
}

TEST_F(TVisorTiempoRealTest, StoppedOwnMobileOnBatteryIsDisconnectedAfterThreeMinutes)
{
    Config->TiempoReal.DisconectGPSwhenStop = true;
    ASSERT_TRUE(Punto(Fix(2.17, 41.38, 0, 0)));
    visor->Comprueba_Nuevos_Datos(0);
    EXPECT_EQ(tr->desconexiones, 0);
    // 181 seconds, just past the three minutes. The check before it shows that a mobile at speed 0
    // is not disconnected straight away.
    reloj.Advance(181000);
    visor->Comprueba_Nuevos_Datos(0);
    // The host's power status decides: without external power the mobile is disconnected.
    bool corriente = false;
    uint32_t nivel = 0;
    TPowerStatus estado;
    estado.Get(corriente, nivel);
    EXPECT_EQ(tr->desconexiones, corriente ? 0 : 1);
}

}  // namespace

namespace {

// The number after "key": in a JSON line; false when absent.
bool Numero_Json(const std::string& line, const char* key, double& out)
{
    // The quotes and the colon are part of the search, so a longer key that merely begins with the
    // same letters does not match. A space before the colon would not be found.
    const std::string k = std::string("\"") + key + "\":";
    const size_t i = line.find(k);
    if (i == std::string::npos) return false;
    // strtod stops at the first character that is not part of a number, so the rest of the line
    // does no harm.
    out = std::strtod(line.c_str() + i + k.size(), nullptr);
    return true;
}

TEST_F(TVisorTiempoRealTest, GpsdCaptureGivesTheFixesOfItsCheckFile)
{
    SALTA_SIN_DATOS_PRUEBA("gpsd");
    reloj.SetUnixMilliseconds(int64_t(1666092780) * 1000);  // 2022-10-18 11:33:00 UTC
    std::ifstream log(ORVEX_TESTDATA_DIR "/gpsd/garmin15x.log");
    std::vector<TPuntoCoord> fijos;
    for (std::string l; std::getline(log, l);) {
        if (l.empty() || l[0] != '$') continue;
        visor->LeeNuevoPunto_NMEA(l.c_str());
        TLock lock(&doc->flota.Lock_Flota(), true);
        const TPuntoCoord p = doc->flota.Movil(0)->Ultimo_Punto()->posicion;
        // Several sentences can report the same position, so one equal to the last stored is not
        // added again.
        if (p.Definido() && (fijos.empty() || fijos.back().longitud != p.longitud || fijos.back().latitud != p.latitud))
            fijos.push_back(p);
    }
    std::ifstream chk(ORVEX_TESTDATA_DIR "/gpsd/garmin15x.log.chk");
    int comparados = 0;
    for (std::string l; std::getline(chk, l);) {
        double lat = 0, lon = 0;
        // Reports without a latitude or longitude have nothing to compare and are passed over.
        if (l.find("\"TPV\"") == std::string::npos || !Numero_Json(l, "lat", lat) || !Numero_Json(l, "lon", lon)) continue;
        bool hallado = false;
        // Searches all the positions, not just the next one, so the two files need not run in
        // step.
        for (const TPuntoCoord& p : fijos)
            hallado = hallado || (std::fabs(p.latitud - lat) < 1e-7 && std::fabs(p.longitud - lon) < 1e-7);
        EXPECT_TRUE(hallado) << l;
        ++comparados;
    }
    // Without this an empty or unreadable check file would pass with nothing compared.
    EXPECT_GT(comparados, 0);
    EXPECT_FALSE(fijos.empty());
}

}  // namespace

namespace {

TEST_F(TVisorTiempoRealTest, AFailedLiveSenderIsEndedAndSendingSwitchedOff)
{
    Config->GPRS.GPRS_Sending_Enabled = true;
    // Handed over through the global pointer. The viewer ends the sender and clears that pointer,
    // so the test must not delete it or use emisor afterwards.
    auto* emisor = new EmisorPrueba();
    emisor->estado = "login";
    g_ThreadEnvioPuntosMLP = emisor;
    visor->MsgTiempoReal(4, nullptr);  // running: nothing
    ASSERT_NE(g_ThreadEnvioPuntosMLP, nullptr);
    // Stopped and failed are separate flags; both are set before the second notice, which has to
    // remove the sender, switch sending off and show one message.
    g_ThreadEnvioPuntosMLP->terminado = true;
    g_ThreadEnvioPuntosMLP->hay_error = true;
    visor->MsgTiempoReal(4, nullptr);
    EXPECT_EQ(g_ThreadEnvioPuntosMLP, nullptr);
    EXPECT_FALSE(Config->GPRS.GPRS_Sending_Enabled);
    ASSERT_EQ(preguntas.size(), 1u);
    // The message ends with the sender's last state, the login set above.
    EXPECT_EQ(preguntas[0], "Error NULL! login");
}

}  // namespace
