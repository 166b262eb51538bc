// The satellites page on the default skin: the battery, the state, the bars and the precision from
// the fields and the fleet's record, refreshed by its one-second timer on the fake clock; the sky
// plot probed at the pixels where a satellite's elevation and azimuth put it; the commands.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <limits>
#include <string>
#include <thread>

#include "GadgetsFixture.h"
#include "core/TDatos_Velantis.h"
#include "data/TComandasVelantis.h"
#include "graphics/IDCPrueba.h"
#include "gps/TDatosGPSActual.h"
#include "support/DatosPrueba.h"
#include "support/LecturaGpsd.h"
#include "ui/app/TGadgetMapaSatelites.h"
#include "ui/app/TPageSatellites.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementImageBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementProgressBar.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A record whose satellites are the GSV sentence of the groups "prn,elevation,azimuth,snr" and
// the GSA sentence given.
TDatosGPSActual Registro(const std::vector<std::string>& grupos, const std::string& gsa = "")
{
    TDatosGPSActual r;
    std::string gsv = "$GPGSV,1,1," + std::to_string(grupos.size());
    for (const std::string& g : grupos) gsv += "," + g;
    r.Texto_Satelites = gsv.c_str();
    r.Texto_GSA = gsa.c_str();
    r.Estado = 1;
    return r;
}

// The sky label colour of the default skin (#003080) as the 16-bit canvas reads it back.
bool Es_Frente(uint32_t c) { return (c & 0xFF) < 0x10 && ((c >> 8) & 0xFF) >= 0x28 && ((c >> 8) & 0xFF) <= 0x38 && (c >> 16) >= 0x78; }

class SatellitesPage : public PaginasFixture {
protected:
    void SetUp() override
    {
        escala = 1;
        PaginasFixture::SetUp();
        config.Pon();
        App().engine.visor = &campos;
    }
    void TearDown() override
    {
        Solo_Fondo();
        App().responde = nullptr;
        App().ejecutadas.clear();
        config.Quita();
        PaginasFixture::TearDown();
    }
    // The page painted on a canvas of the screen's size.
    void Pinta(TPageSatellites& p, LienzoPrueba& l) { p.Paint(l.dc, 0, 0); }
    // The label-coloured pixels within d of (x, y).
    static int Frente_Cerca(const LienzoPrueba& l, int x, int y, int d)
    {
        int n = 0;
        for (int j = y - d; j <= y + d; ++j)
            for (int i = x - d; i <= x + d; ++i) n += Es_Frente(l.Pixel(i, j));
        return n;
    }

    VisorCampos campos;
    ConfigPropia config;
};

// Field 98 as |v| with "%", the external-power picture at 0 and below; values that are not
// numbers or beyond an int are held, never overflowing.
TEST_F(SatellitesPage, BatteryLevelAndExternalPower)
{
    struct Caso {
        double v;
        int32_t valor;
        const char* texto;
        bool ac;
    };
    const Caso casos[] = {{-80, 80, "80%", true},      {0, 0, "0%", true},
                          {55, 55, "55%", false},      {55.9, 55, "55%", false},
                          {kNaN, 0, "0%", true},       {1e30, INT_MAX, "2147483647%", false},
                          {-kInf, INT_MAX, "2147483647%", true}, {double(INT_MIN), INT_MAX, "2147483647%", true}};
    TPageSatellites p(&App());
    Muestra(p);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.v);
        campos.Pon(98, c.v);
        p.Refresca(TDatosGPSActual());
        EXPECT_EQ(p.pgbBatteryProgressBar->value, c.valor);
        EXPECT_STREQ(p.lblBattery->label.c_str(), c.texto);
        EXPECT_EQ(p.imgBatteryAC->visible, c.ac);
    }
}

// States 0 to 6 set the text, the connect button and the strip's cell; another state leaves
// the text and the button as they were.
TEST_F(SatellitesPage, ConnectionStates)
{
    struct Caso {
        double estado;
        const char* texto;   // brace text to translate, or the literal
        bool pulsado;
    };
    const Caso casos[] = {{0, "{E225}", false}, {1, "{E225}", false}, {2, "{E221}", true}, {3, "{E219}", true},
                          {4, "{R61}", true},   {5, "{Q3}", true},    {6, "Simulating", true}};
    TPageSatellites p(&App());
    Muestra(p);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estado);
        campos.Pon(330, c.estado);
        p.Refresca(TDatosGPSActual());
        const std::string esperado = c.texto[0] == '{' ? motor->Translate(c.texto).c_str() : c.texto;
        EXPECT_FALSE(esperado.empty());
        EXPECT_EQ(p.lblStatusConnected->label.c_str(), esperado);
        EXPECT_EQ(p.btnConnectGPS->down, c.pulsado);
        EXPECT_NE(p.imgStatusSatellite->image, nullptr);
    }
    for (double otro : {7.0, -1.0, kNaN, 1e30}) {
        campos.Pon(330, otro);
        p.Refresca(TDatosGPSActual());
        EXPECT_STREQ(p.lblStatusConnected->label.c_str(), "Simulating") << otro;
        EXPECT_TRUE(p.btnConnectGPS->down) << otro;
    }
}

// Thirteen satellites: the first twelve have bars of min(2 x SNR, 100) with their numbers, the
// sky shows all thirteen; without sentences every bar is 0 and unlabelled.
TEST_F(SatellitesPage, TwelveBarsOfThirteenSatellites)
{
    std::vector<std::string> grupos;
    for (int i = 1; i <= 13; ++i) grupos.push_back(std::to_string(i) + ",45," + std::to_string(i * 20) + "," + std::to_string(i * 5));
    TPageSatellites p(&App());
    Muestra(p);
    p.Refresca(Registro(grupos));
    EXPECT_EQ(p.mapa.Num_Satelites(), 13);
    for (int i = 0; i < TPageSatellites::kNumBarras; ++i) {
        EXPECT_EQ(p.pgbLevel[i]->value, std::min(100, (i + 1) * 10)) << i;
        EXPECT_EQ(p.lblLevel[i]->label.c_str(), std::to_string(i + 1)) << i;
    }
    p.Refresca(TDatosGPSActual());
    EXPECT_EQ(p.mapa.Num_Satelites(), 0);
    for (int i = 0; i < TPageSatellites::kNumBarras; ++i) {
        EXPECT_EQ(p.pgbLevel[i]->value, 0) << i;
        EXPECT_STREQ(p.lblLevel[i]->label.c_str(), "") << i;
    }
}

// The precision is the sign 0xB1, a blank and the GSA's HDOP cut to its integer part.
TEST_F(SatellitesPage, PrecisionIsTheIntegerPartOfTheHdop)
{
    struct Caso {
        const char* hdop;
        const char* texto;
    };
    TPageSatellites p(&App());
    Muestra(p);
    for (const Caso& c : {Caso{"2.5", "\xB1 2"}, Caso{"12", "\xB1 12"}, Caso{"0.9", "\xB1 0"}}) {
        p.Refresca(Registro({"07,40,100,30"}, std::string("$GPGSA,A,3,07,,,,,,,,,,,,3.1,") + c.hdop + ",1.2"));
        EXPECT_STREQ(p.lblStatusPrecisionValue->label.c_str(), c.texto) << c.hdop;
    }
}

// Where the satellites are drawn: elevation 90 at the centre, elevation 0 and azimuth 90 at
// R - 7 to the right; a satellite without signal sits on an opaque box of the label colour as
// wide as its two-digit number, one with signal has only its digits in that colour.
TEST_F(SatellitesPage, SkyPlotPlacesTheSatellites)
{
    TPageSatellites p(&App());
    Muestra(p);
    TRectIG r;
    p.gadget->GetAbsoluteRect(r);
    ASSERT_GT(r.right - r.left, 40);
    const int cx = r.left + (r.right - r.left) / 2, cy = r.top + (r.bottom - r.top) / 2;
    const TPDAUIEnginePadding& pad = p.gadget->padding;
    const int radio = std::min(r.right - r.left - pad.left - pad.right, r.bottom - r.top - pad.top - pad.bottom) / 2;
    const int borde = cx + radio - TGadgetMapaSatelites::kMargenHorizonte;
    int32_t w = 0, h = 0;
    motor->MeasureText(p.gadget->font, "07", INT32_MAX / 4, w, h);
    struct Caso {
        const char* grupo;
        int x, y;
        bool caja;
    };
    for (const Caso& c : {Caso{"07,90,0,00", cx, cy, true}, Caso{"07,0,90,00", borde, cy, true},
                          Caso{"07,90,0,30", cx, cy, false}, Caso{"07,0,90,30", borde, cy, false}}) {
        SCOPED_TRACE(c.grupo);
        p.Refresca(Registro({c.grupo}));
        LienzoPrueba l(false, 240, 320);
        Pinta(p, l);
        const int aqui = Frente_Cerca(l, c.x, c.y, h / 2);
        const int enfrente = Frente_Cerca(l, 2 * cx - c.x, c.y + (c.x == cx ? 30 : 0), h / 2);
        EXPECT_GT(aqui, 0);
        EXPECT_EQ(enfrente, 0);
        if (c.caja) {
            // The box's top row: every pixel of the measured width in the label colour.
            const int top = c.y - h / 2;
            int fila = 0;
            for (int x = c.x - w; x <= c.x + w; ++x) fila += Es_Frente(l.Pixel(x, top));
            EXPECT_EQ(fila, w);
        } else {
            EXPECT_LT(aqui, w * h / 2);
        }
    }
}

// Satellites beyond the plot (elevations outside 0 to 90, azimuths that are not numbers, a
// hundred of them) are painted within the gadget without a fault.
TEST_F(SatellitesPage, OddSatellitesStayInTheGadget)
{
    std::vector<std::string> grupos;
    for (int i = 1; i <= 100; ++i) grupos.push_back(std::to_string(i) + "," + (i % 2 ? "-400" : "900") + ",nan,10");
    TPageSatellites p(&App());
    Muestra(p);
    p.Refresca(Registro(grupos));
    LienzoPrueba l(false, 240, 320);
    Pinta(p, l);
    TRectIG r;
    p.gadget->GetAbsoluteRect(r);
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 240; ++x)
            if (Es_Frente(l.Pixel(x, y))) {
                EXPECT_TRUE(x >= r.left && x < r.right && y >= r.top && y < r.bottom) << x << "," << y;
            }
}

// The timer of 1000 ms refreshes the page: a new battery level shows after a second.
TEST_F(SatellitesPage, RefreshedEverySecond)
{
    campos.Pon(98, 40);
    TPageSatellites p(&App());
    Muestra(p);
    EXPECT_STREQ(p.lblBattery->label.c_str(), "40%");
    EXPECT_NE(std::find(motor->timers.begin(), motor->timers.end(), "set pageSatellites 1000"), motor->timers.end());
    EXPECT_EQ(motor->cajas, std::vector<std::string>());
    EXPECT_TRUE(p.btnCancel->HasFocus());
    campos.Pon(98, 70);
    Pasa(999);
    EXPECT_STREQ(p.lblBattery->label.c_str(), "40%");
    Pasa(1);
    EXPECT_STREQ(p.lblBattery->label.c_str(), "70%");
}

// The page reads the fleet's last record: what the real-time side keeps there shows at the next
// tick, also while another thread keeps replacing the record's texts.
TEST_F(SatellitesPage, ReadsTheFleetsLastRecordUnderItsLock)
{
    TDatos_Velantis_Pocket doc(&campos);
    App().engine.datos = &doc;
    TPageSatellites p(&App());
    Muestra(p);
    TDatosGPSActual r = Registro({"07,40,100,30", "12,10,200,45"}, "$GPGSA,A,3,07,12,,,,,,,,,,,3.1,4.6,1.2");
    r.Fix = true;
    doc.flota.Nuevo_Punto(r);
    Pasa(TPageSatellites::kPeriodoMs);
    EXPECT_STREQ(p.lblLevel[1]->label.c_str(), "12");
    EXPECT_EQ(p.pgbLevel[1]->value, 90);
    EXPECT_EQ(p.mapa.fix, 1);
    EXPECT_EQ(p.mapa.hay_datos, 1);
    EXPECT_STREQ(p.lblStatusPrecisionValue->label.c_str(), "\xB1 4");
    std::thread escritor([&doc] {
        for (int i = 0; i < 300; ++i) {
            std::vector<std::string> grupos;
            for (int k = 0; k <= i % 20; ++k) grupos.push_back(std::to_string(k + 1) + ",30,40,20");
            doc.flota.Nuevo_Punto(Registro(grupos));
        }
    });
    for (int i = 0; i < 300; ++i) p.Refresca();
    escritor.join();
    p.Refresca();
    EXPECT_EQ(p.mapa.Num_Satelites(), 299 % 20 + 1);
    Solo_Fondo();
    App().engine.datos = nullptr;
}

// gpsd's capture of a Garmin 15x: each epoch's GSV and GSA sentences, put into the record the
// fleet keeps, give the bars, the precision and the sky of gpsd's SKY report of that epoch.
TEST_F(SatellitesPage, GarminCaptureAgreesWithGpsdsSkyReports)
{
    SALTA_SIN_DATOS_PRUEBA("gpsd");
    const std::string base = ORVEX_TESTDATA_DIR "/gpsd/garmin15x.log";
    // The epochs: the GSV and GSA sentences after each RMC.
    std::vector<TDatosGPSActual> epocas;
    std::ifstream log(base);
    for (std::string linea; std::getline(log, linea);) {
        if (linea.rfind("$GPRMC", 0) == 0) epocas.emplace_back();
        if (epocas.empty()) continue;
        if (linea.rfind("$GPGSV", 0) == 0) epocas.back().Texto_Satelites += (linea + "\r\n").c_str();
        if (linea.rfind("$GPGSA", 0) == 0) epocas.back().Texto_GSA = (linea + "\r\n").c_str();
    }
    struct Satelite {
        int prn;
        double az, el, ss;
    };
    struct Cielo {
        double hdop;
        std::vector<Satelite> satelites;
    };
    std::vector<Cielo> cielos;
    std::ifstream chk(base + ".chk");
    for (std::string linea; std::getline(chk, linea);) {
        if (linea.find("\"class\":\"SKY\"") == std::string::npos || linea.find("\"satellites\"") == std::string::npos) continue;
        Cielo c;
        c.hdop = 0;
        Numero_Json(linea, "hdop", c.hdop);
        // Each satellite's object, with its azimuth, elevation and strength.
        for (size_t a = linea.find("{\"PRN\":"); a != std::string::npos; a = linea.find("{\"PRN\":", a + 1)) {
            const std::string objeto = linea.substr(a, linea.find('}', a) - a);
            double prn = 0, az = 0, el = 0, ss = 0;
            if (Numero_Json(objeto, "PRN", prn) && Numero_Json(objeto, "az", az) && Numero_Json(objeto, "el", el) &&
                Numero_Json(objeto, "ss", ss))
                c.satelites.push_back({int(prn), az, el, ss});
        }
        cielos.push_back(c);
    }
    ASSERT_FALSE(cielos.empty());
    ASSERT_EQ(cielos.size(), epocas.size());

    TDatos_Velantis_Pocket doc(&campos);
    App().engine.datos = &doc;
    TPageSatellites p(&App());
    Muestra(p);
    TRectIG r;
    p.gadget->GetAbsoluteRect(r);
    const int cx = r.left + (r.right - r.left) / 2, cy = r.top + (r.bottom - r.top) / 2;
    const TPDAUIEnginePadding& pad = p.gadget->padding;
    const int radio = std::min(r.right - r.left - pad.left - pad.right, r.bottom - r.top - pad.top - pad.bottom) / 2 -
                      TGadgetMapaSatelites::kMargenHorizonte;
    for (size_t e = 0; e < epocas.size(); ++e) {
        SCOPED_TRACE(e);
        epocas[e].Estado = 1;
        doc.flota.Nuevo_Punto(epocas[e]);
        Pasa(TPageSatellites::kPeriodoMs);
        const Cielo& c = cielos[e];
        for (int i = 0; i < TPageSatellites::kNumBarras; ++i) {
            const bool hay = i < int(c.satelites.size());
            EXPECT_EQ(p.lblLevel[i]->label.c_str(), hay ? std::to_string(c.satelites[i].prn) : std::string()) << i;
            EXPECT_EQ(p.pgbLevel[i]->value, hay ? std::min(100, int(2 * c.satelites[i].ss)) : 0) << i;
        }
        EXPECT_EQ(p.lblStatusPrecisionValue->label.c_str(), "\xB1 " + std::to_string(int(c.hdop)));
        // Each satellite without signal: its label box's top-left corner where the formula puts it.
        LienzoPrueba l(false, 240, 320);
        Pinta(p, l);
        for (const Satelite& s : c.satelites) {
            if (s.ss > 0) continue;
            const double a = M_PI / 2 - s.az * M_PI / 180, d = (90 - s.el) * radio / 90;
            const int x = int(cx + d * std::cos(a)), y = int(cy - d * std::sin(a));
            char texto[8];
            std::snprintf(texto, sizeof texto, "%02d", s.prn);
            int32_t w = 0, h = 0;
            motor->MeasureText(p.gadget->font, texto, INT32_MAX / 4, w, h);
            EXPECT_TRUE(Es_Frente(l.Pixel(x - w / 2, y - h / 2))) << s.prn;
            EXPECT_FALSE(Es_Frente(l.Pixel(x - w / 2 - 1, y - h / 2 - 1))) << s.prn;
        }
    }
    Solo_Fondo();
    App().engine.datos = nullptr;
}

// "connectGPS" runs engine command 201, "settingsGPS" 1013, "cancel" closes with 0; others are
// not handled.
TEST_F(SatellitesPage, Commands)
{
    App().responde = [](int) { return 1; };
    TPageSatellites p(&App());
    Muestra(p);
    p.RaiseCommand("connectGPS");
    p.RaiseCommand("settingsGPS");
    EXPECT_EQ(App().ejecutadas, (std::vector<int>{Command_MovingMap_201, Command_GPS_Opciones}));
    TPDAUIEngineCommand otro(nullptr, "ok");
    p.OnCommand(otro);
    EXPECT_EQ(otro.handled, 0);
    p.RaiseCommand("cancel");
    EXPECT_EQ(p.closing, 1);
    EXPECT_EQ(p.resultCode, 0);
}

// A page file without boxSky and lblLevel12 reports each once and the page goes on.
TEST_F(SatellitesPage, MissingElementsAreReported)
{
    Skin_Con("pageSatellites", "<?xml version=\"1.0\"?><page id=\"pageSatellites\" layout=\"Vertical\">"
                               "<button id=\"btnCancel\" label=\"OK\" onCommand=\"cancel\" /></page>");
    TPageSatellites p(&App());
    Muestra(p);
    for (const char* id : {"boxSky", "lblLevel12", "pgbBatteryProgressBar"}) {
        EXPECT_EQ(std::count(motor->cajas.begin(), motor->cajas.end(), std::string(": Element '") + id + "' not found in xml"), 1)
            << id;
    }
    p.Refresca(Registro({"07,40,100,30"}));
    EXPECT_EQ(p.pgbLevel[0]->value, 60);
}

}  // namespace
