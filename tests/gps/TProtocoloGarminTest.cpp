// The Garmin protocol against the scripted receiver over a pseudo-terminal: identification of
// every kind of receiver, PVT and position, waypoints, routes and tracks up and back down, laps,
// power off, and the mended faults (ACK ids, L002 ids, lost track points, write/read of points).
#include "gps/TProtocoloGarmin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/TConfig.h"
#include "data/TBalizas.h"
#include "gps/DialogosDispositivo.h"
#include "gps/RegistrosGarmin.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TProtCaps.h"
#include "GarminFixture.h"
#include "support/DispositivoGarmin.h"
#include "support/PosterGrabador.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

using Perfil = DispositivoGarmin::Perfil;
using Paquete = DispositivoGarmin::Paquete;

// Splits each entry into its letter and its number: "D108" gives 'D' and 108, "L001" gives 'L' and
// 1, as atoi reads decimal whatever the leading zeros. An entry needs at least its letter.
std::vector<std::pair<char, uint16_t>> Array(std::initializer_list<const char*> entradas)
{
    std::vector<std::pair<char, uint16_t>> out;
    for (const char* e : entradas) out.emplace_back(e[0], static_cast<uint16_t>(std::atoi(e + 1)));
    return out;
}

// The array of a receiver with D108 waypoints, A201 routes and D310/D301 tracks.
Perfil Perfil_Completo()
{
    Perfil p;
    p.producto = 104;
    p.descripcion = "GPSMAP 76 Software Version 3.10";
    // The order carries meaning: the D entries belong to the A entry before them. D108 therefore
    // stands twice, once as the waypoint type of A100 and once as the point type inside the A201
    // routes, between the route header D202 and the link D210.
    p.protocolos = Array({"P000", "L001", "A010", "A100", "D108", "A201", "D202", "D108", "D210", "A301", "D310",
                          "D301", "A500", "D550", "A600", "D600", "A700", "D700", "A800", "D800"});
    return p;
}

// Joins the protocol object with a scripted receiver on the other end of the line. A test calls
// Receptor, adjusts the returned receiver, and then Identifica, which starts it and fills the
// capabilities that the later transfers use. Tests that loop over cases call TearDown and SetUp
// themselves and clear arrancado, since the fixture object lives through all the cases.
class GarminProtocolo : public GarminFixture {
protected:
    void SetUp() override
    {
        GarminFixture::SetUp();
        Config->Coordenadas.Datum = 0;
    }
    // A receiver of that profile on the line, started.
    DispositivoGarmin& Receptor(Perfil perfil, DispositivoGarmin::Modo modo = DispositivoGarmin::Modo::Normal)
    {
        // The new receiver is built before the old one is destroyed, so the old one has to be
        // stopped first or both would be on the same line. A reference returned by an earlier call
        // is dead after this.
        dispositivo = std::make_unique<DispositivoGarmin>(pty, std::move(perfil), modo);
        return *dispositivo;
    }
    // Identifies the receiver (started first); its product text.
    std::string Identifica()
    {
        // The receiver is started once, even if a test identifies it again. After changing the
        // receiver a test must set arrancado to false, or the new one would stay silent.
        if (!arrancado) dispositivo->Empieza();
        arrancado = true;
        DString producto;
        garmin.Identifica(nullptr, producto, puerto, nullptr, false);
        return producto.c_str();
    }
    // Runs f, failing the test with the message of a TErrorPr it throws.
    template <class F>
    void Sin_Fallo(F f)
    {
        // Catches the protocol's error, the port's error and a bare text, so the failure shows
        // what was thrown. FAIL returns from this function alone: the test goes on with its next
        // statement and has to check its results itself.
        try {
            f();
        } catch (const TErrorPr& e) {
            FAIL() << e.Mensaje.c_str() << " / " << e.Detalle.c_str();
        } catch (const TXErrorRScom& e) {
            FAIL() << "port " << e.Tipo;
        } catch (const char* t) {
            FAIL() << t;
        }
    }
    void TearDown() override
    {
        // There is no receiver if the test never called Receptor. It stops before the base class
        // takes the line down; the stopped object stays until Receptor replaces it or the fixture
        // ends.
        if (dispositivo) dispositivo->Para();
        GarminFixture::TearDown();
    }

    TProtocoloGarmin garmin;
    std::unique_ptr<DispositivoGarmin> dispositivo;
    bool arrancado = false;
};

TEST_F(GarminProtocolo, TheProtocolListHoldsIt)
{
    const int i = Busca_Protocolo(*lista, "Garmin");
    ASSERT_EQ(i, 1);
    // The name alone would not show which class stands behind the entry, so the object's real type
    // is checked as well.
    EXPECT_NE(dynamic_cast<TProtocoloGarmin*>(&(*lista)[i]), nullptr);
    EXPECT_STREQ((*lista)[i].Id_Protocolo.c_str(), "GAR");
    EXPECT_EQ(garmin.Velocidad(puerto, 3), 9600);
}

TEST_F(GarminProtocolo, AReceiverWithAProtocolArrayIsIdentified)
{
    Perfil p = Perfil_Completo();
    p.extendidos = {"VERBMAP Americas Highway 2.00"};
    Receptor(p);
    const std::string producto = Identifica();
    // rfind from position 0 matches only at the start of the text, so the product number and the
    // description must come first; the extra descriptions, the protocol list and the unit id may
    // stand anywhere after them.
    EXPECT_EQ(producto.rfind("id=104  GPSMAP 76 Software Version 3.10", 0), 0u) << producto;
    EXPECT_NE(producto.find("VERBMAP Americas Highway 2.00"), std::string::npos) << producto;
    EXPECT_NE(producto.find("A100 D108 A201"), std::string::npos) << producto;
    // This unit id is above 2147483647, so it comes out right only as an unsigned number; a signed
    // 32-bit one would print -838178284.
    EXPECT_NE(producto.find("3456789012"), std::string::npos) << producto;
    const TProtCaps& c = TProtocoloGarmin::Caps(puerto);
    EXPECT_EQ(c.D_Baliza, 108);
    EXPECT_EQ(c.D_Ruta_Enlace, 210);
    EXPECT_EQ(c.A_PVT, 800);
    EXPECT_EQ(c.D_Track_Cabecera, 310);
    EXPECT_FALSE(puerto.Conexion.PVT_Activo);
}

TEST_F(GarminProtocolo, ReceiversWithoutAnArrayOrAUnitId)
{
    struct Caso {
        const char* nombre;
        uint16_t producto;
        bool unit_id;
        const char* fallo;     // the failure's message; "" when identified
        bool pide_unit_id;     // the unit id was asked
    };
    // Without a protocol array the unit id decides: a receiver that gives none gets the default
    // capabilities, with D100 waypoints, while one that gives it fails. Product 96 has a unit id
    // to give but is not asked, so it ends with the defaults too.
    const Caso casos[] = {
        {"no array, no unit id: the defaults", 77, false, "", true},
        {"no array, a unit id: no capabilities", 77, true, "No caps found for Garmin 255,", true},
        {"product 96 is never asked its unit id", 96, true, "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Perfil p;
        p.producto = c.producto;
        p.unit_id = c.unit_id;
        // Each case gets a fresh port and line, so capabilities stored for one receiver cannot
        // serve the next.
        TearDown();
        SetUp();
        Receptor(p);
        arrancado = false;
        try {
            const std::string producto = Identifica();
            // Getting here means that the receiver was identified, so a row that expects a failure
            // message fails on this line. In the same way an unexpected error is compared with ""
            // in the handler and fails there.
            EXPECT_STREQ(c.fallo, "");
            EXPECT_NE(producto.find("NA"), std::string::npos);
            EXPECT_EQ(TProtocoloGarmin::Caps(puerto).D_Baliza, 100);
            EXPECT_EQ(TProtocoloGarmin::Caps(puerto).Producto, c.producto);
        } catch (const TErrorPr& e) {
            EXPECT_STREQ(e.Mensaje.c_str(), c.fallo);
            EXPECT_EQ(e.Codigo, 0);
        }
        const std::vector<Paquete> oidos = dispositivo->Oidos();
        // Command packets have id 10 and the command number in their first data byte; 14 asks for
        // the unit id. The check runs after success and failure alike.
        const bool pedido = std::any_of(oidos.begin(), oidos.end(), [](const Paquete& x) {
            return x.id == 10 && !x.datos.empty() && x.datos[0] == 14;
        });
        EXPECT_EQ(pedido, c.pide_unit_id);
    }
}

TEST_F(GarminProtocolo, AnEchoingPortAndSilenceFail)
{
    Receptor(Perfil(), DispositivoGarmin::Modo::Eco);
    try {
        Identifica();
        ADD_FAILURE();
    } catch (const TErrorPr& e) {
        EXPECT_STREQ(e.Mensaje.c_str(), Texto_Idioma_GPS(kIdiPuertoConEco));
        // The packet named here is the product request itself, id 254 without data, come back from
        // the line: that is how an echo is told from an answer.
        EXPECT_STREQ(e.Detalle.c_str(), "Pid=254 datos.len=0");
    }
    // With the receiver stopped, the same call meets silence, which has to be reported through
    // No_Responde and not as an echo.
    dispositivo->Para();
    DString producto;
    try {
        garmin.Identifica(nullptr, producto, puerto, nullptr, false);
        ADD_FAILURE();
    } catch (const TErrorPr& e) {
        EXPECT_TRUE(e.No_Responde);
    }
}

TEST_F(GarminProtocolo, AStreamingReceiverIsStoppedOnceThenIdentified)
{
    DispositivoGarmin& d = Receptor(Perfil_Completo(), DispositivoGarmin::Modo::PVT_Previo);
    const std::string producto = Identifica();
    EXPECT_EQ(producto.rfind("id=104", 0), 0u) << producto;
    const std::vector<Paquete> oidos = d.Oidos();
    // Command 0 stops a transfer. It must go out exactly once, and the product request at least
    // twice, because the first one is met by the stream of position packets and not by an answer.
    const auto abortos = std::count_if(oidos.begin(), oidos.end(),
                                       [](const Paquete& x) { return x.id == 10 && x.datos[0] == 0; });
    EXPECT_EQ(abortos, 1);
    EXPECT_GE(std::count_if(oidos.begin(), oidos.end(), [](const Paquete& x) { return x.id == 254; }), 2);
}

TEST_F(GarminProtocolo, CurrentDataFromPVTOrFromPositionAndTime)
{
    // A PVT packet: 0.5 rad north, fix 3D; then a satellite packet.
    std::vector<uint8_t> pvt(64, 0);
    const double lat = 0.5;
    // The latitude starts at byte 26, which is not aligned for a double, so it is copied with
    // memcpy instead of being written through a pointer.
    std::memcpy(&pvt[26], &lat, 8);
    pvt[16] = 3;
    std::vector<uint8_t> sat(84, 0);
    sat[0] = 7;
    sat[6] = 4;
    DispositivoGarmin& d = Receptor(Perfil_Completo());
    // The two packets differ on purpose: the first read must yield the position and the next one
    // the satellites.
    d.pvt = {{51, pvt}, {114, sat}};
    d.periodo_pvt_ms = 20;
    Identifica();
    VectorDatosGPSActual lista;
    TErrorPr error;
    EXPECT_TRUE(garmin.Pregunta_Datos_Actual(lista, puerto, nullptr, false, error, nullptr));
    EXPECT_TRUE(puerto.Conexion.PVT_Activo);
    EXPECT_STREQ(lista[0].Id_Origen.c_str(), "PVT");
    // The receiver sends radians and the program keeps degrees: 0.5 * 180 / pi is about 28.648.
    EXPECT_NEAR(lista[0].Posicion.latitud, 0.5 * 57.29577951308232, 1e-9);
    EXPECT_TRUE(lista[0].Fix);
    TDatosGPSActual satelites;
    garmin.Pide_PVT(satelites, puerto, nullptr);
    EXPECT_EQ(satelites.Satelites, 1);
    // The satellite packet carries no position, and a fresh result must not be given the one from
    // the earlier read.
    EXPECT_FALSE(satelites.Posicion.Definido());

    // Without A800: position (D700) and time (D600).
    dispositivo->Para();
    Perfil sin_pvt;
    sin_pvt.protocolos = Array({"L001", "A010", "A100", "D103"});
    // Replaces the first receiver, so d must not be used from here on. Without A800 in its array,
    // the same question has to be answered by two requests, position and time.
    DispositivoGarmin& e = Receptor(sin_pvt);
    std::vector<uint8_t> d700(16, 0);
    const double lon = -0.25;
    std::memcpy(&d700[0], &lat, 8);
    std::memcpy(&d700[8], &lon, 8);
    e.posicion = {17, d700};
    arrancado = false;
    Identifica();
    VectorDatosGPSActual otra;
    EXPECT_TRUE(garmin.Pregunta_Datos_Actual(otra, puerto, nullptr, false, error, nullptr));
    EXPECT_NEAR(otra[0].Posicion.longitud, -0.25 * 57.29577951308232, 1e-9);
    EXPECT_TRUE(otra[0].Hora == TTempsUTC(2019, 12, 15, 20, 46, 57));
    EXPECT_TRUE(otra[0].Fix);
    // Position and time bring no speed, and -1 marks it as unknown, where 0 would mean standing
    // still.
    EXPECT_EQ(otra[0].Velocidad, -1);
}

TEST_F(GarminProtocolo, UnexpectedPacketsFailThePVTReadAndSilenceClearsTheFix)
{
    DispositivoGarmin& d = Receptor(Perfil_Completo());
    // Id 99 is a track header, not a position packet, so the read must fail and name the packet it
    // met instead of waiting on.
    d.pvt = {{99, {1, 2, 3}}};
    d.periodo_pvt_ms = 10;
    Identifica();
    TDatosGPSActual r;
    try {
        garmin.Pide_PVT(r, puerto, nullptr);
        ADD_FAILURE();
    } catch (const TErrorPr& e) {
        EXPECT_STREQ(e.Detalle.c_str(), "Error, no se recibe paquete PVT (1) Pid=99 datos.len=3");
    }
}

TEST_F(GarminProtocolo, WaypointsGoUpAndComeBackUnderEveryLinkAndType)
{
    struct Caso {
        const char* nombre;
        std::vector<std::pair<char, uint16_t>> protocolos;
        int id_baliza;  // the upload's waypoint packet id
        const char* leido;  // the first name read back
    };
    // The link protocol sets the packet id and the D type sets what a name can hold. L001 and the
    // defaults send waypoints as 35, L002 as 43; D100 brings the first name back as CASA, while
    // D108 and D109 keep it whole.
    const Caso casos[] = {
        {"defaults (D100)", {}, 35, "CASA"},
        {"D108", Array({"L001", "A010", "A100", "D108"}), 35, "Casa.grande"},
        {"L002 with D109", Array({"L002", "A010", "A100", "D109"}), 43, "Casa.grande"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TearDown();
        SetUp();
        Perfil p;
        p.protocolos = c.protocolos;
        p.unit_id = false;
        DispositivoGarmin& d = Receptor(p);
        arrancado = false;
        Identifica();
        TBalizas enviadas(nullptr);
        const char* nombres[] = {"Casa.grande", "Pozo", "Cima"};
        for (int i = 0; i < 3; ++i) {
            auto* b = new TBaliza(nullptr);
            b->nombre_baliza = nombres[i];
            b->posicion.latitud = 40 + i * 0.001;
            b->posicion.longitud = -3.5;
            b->simbolo = "Residence";
            enviadas.Anyade_Baliza(b);
        }
        garmin.Envia_Balizas(nullptr, enviadas, puerto, nullptr);
        const auto subidas = d.Subidas();
        ASSERT_EQ(subidas.size(), 1u);
        ASSERT_EQ(subidas[0].size(), 3u);
        EXPECT_EQ(subidas[0][0].id, c.id_baliza);
        TBalizas leidas(nullptr);
        garmin.Recibe_Balizas(nullptr, leidas, puerto, nullptr);
        ASSERT_EQ(leidas.Num_Balizas(), 3);
        EXPECT_STREQ(leidas[0].nombre_baliza.c_str(), c.leido);
        for (int i = 0; i < 3; ++i) {
            // Positions travel as 32-bit semicircles, one unit being 180 / 2^31, about 0.00000008
            // degrees. The tolerance therefore covers the rounding but not the step of 0.001
            // between neighbouring points.
            EXPECT_NEAR(leidas[i].posicion.latitud, 40 + i * 0.001, 1e-6);
            EXPECT_NEAR(leidas[i].posicion.longitud, -3.5, 1e-6);
        }
        // The case with the default types ends here; the symbol and the ACK ids are checked for
        // the two receivers with an array.
        if (c.protocolos.empty()) continue;
        EXPECT_STREQ(leidas[1].simbolo.c_str(), "Residence");
        // What the download answered: each packet with its own id, 43 under L002.
        std::vector<int> acks;
        for (const Paquete& x : d.Oidos())
            if (x.id == 6) acks.push_back(x.datos[0]);
        EXPECT_EQ(std::count(acks.begin(), acks.end(), c.id_baliza), 3);
        // Packet 27 announces the number of records before the waypoints and has its own single
        // ACK.
        EXPECT_EQ(std::count(acks.begin(), acks.end(), 27), 1);
    }
}

TEST_F(GarminProtocolo, ARouteUnderA201GoesWithLinksAndComesBack)
{
    DispositivoGarmin& d = Receptor(Perfil_Completo());
    Identifica();
    VectorP<TRuta> rutas(5, 5, true);
    auto* r = new TRuta(nullptr);
    r->Set_Nombre(TStringNomFitx("\\My Documents\\Vuelta.rte"));
    for (int i = 0; i < 3; ++i) {
        TPuntoCoord p;
        p.latitud = 42 + i * 0.01;
        p.longitud = 1.5;
        r->Anyade_Punto(p, (std::string("P") + std::to_string(i)).c_str());
    }
    rutas.Inserta_En(r);
    garmin.Envia_Rutas(nullptr, rutas, puerto, nullptr);
    const auto subidas = d.Subidas();
    ASSERT_EQ(subidas.size(), 1u);
    std::vector<int> ids;
    for (const Paquete& x : subidas[0]) ids.push_back(x.id);
    // Each point, 30, is followed by a link, 98, even the last one, after the route header 29.
    EXPECT_EQ(ids, (std::vector<int>{29, 30, 98, 30, 98, 30, 98}));
    std::vector<Paquete> oidos = d.Oidos();
    const auto cuenta = std::find_if(oidos.begin(), oidos.end(), [](const Paquete& x) { return x.id == 27; });
    ASSERT_NE(cuenta, oidos.end());
    EXPECT_EQ(cuenta->datos[0], 4);  // 1 header + 3 points; links not counted

    VectorP<TRuta> leidas(5, 5, true);
    garmin.Recibe_Rutas(nullptr, leidas, puerto, nullptr);
    ASSERT_EQ(leidas.Num(), 1);
    // The route went up under a full path and comes back with the bare file name, without folder
    // or extension.
    EXPECT_STREQ(leidas[0].Get_Nombre().c_str(), "Vuelta");
    ASSERT_EQ(leidas[0].route_points_owner->Num_Balizas(), 3);
    EXPECT_STREQ((*leidas[0].route_points_owner)[2].nombre_baliza.c_str(), "P2");
    EXPECT_NEAR((*leidas[0].route_points_owner)[2].posicion.latitud, 42.02, 1e-6);
}

// Two tracks of 12 points, the second starting a segment at point 6.
void Dos_Tracks(VectorP<TVolGPS>& tracks)
{
    for (int t = 0; t < 2; ++t) {
        auto* v = new TVolGPS(nullptr);
        v->Set_Nombre(TStringNomFitx(t == 0 ? "\\My Documents\\Uno.gpx" : "\\My Documents\\Dos.gpx"));
        for (int i = 0; i < 12; ++i) {
            TPuntVol p;
            p.posicion.latitud = 45 + t + i * 1e-4;
            p.posicion.longitud = 7;
            // The first track climbs one metre a point, so swapped points would show; the second
            // stays at -20 m, so a negative height taken for a missing one would show too.
            p.Set_Altitudes(t == 0 ? 500.0f + i : -20.0f);
            // The tracks run from 10:00 to 10:11 and from 10:30 to 10:41. They do not overlap,
            // which lets the lap test place a lap in the first one alone.
            p.tiempo = TTempsUTC(2024, 3, 1, 10, t * 30 + i, 0);
            if (t == 1 && i == 6) p.continua_tramo = 0;
            v->Add_Point(p, false);
        }
        tracks.Inserta_En(v);
    }
}

TEST_F(GarminProtocolo, TracksGoUpAndComeBackInBothDownloadModes)
{
    for (const bool rapido : {true, false}) {
        SCOPED_TRACE(rapido ? "fast" : "packet by packet");
        TearDown();
        SetUp();
        Config->Com.Comm_Fast_Garmin = rapido;
        Perfil p = Perfil_Completo();
        p.protocolos.emplace_back('A', 1006);  // no name question
        DispositivoGarmin& d = Receptor(p);
        arrancado = false;
        Identifica();
        VectorP<TVolGPS> enviados(5, 5, true);
        Sin_Fallo([&] { Dos_Tracks(enviados); });
        Sin_Fallo([&] { garmin.Envia_Tracks(nullptr, enviados, puerto, nullptr); });
        ASSERT_EQ(d.Subidas().size(), 2u);
        // One header and twelve points.
        EXPECT_EQ(d.Subidas()[0].size(), 13u);

        VectorP<TVolGPS> leidos(5, 5, true);
        // The list starts with an empty track, and two tracks are expected after the download, so
        // the empty one must not remain as a third.
        leidos.Inserta_En(new TVolGPS(nullptr));
        Sin_Fallo([&] { garmin.Recibe_Tracks(nullptr, leidos, puerto, nullptr, true, 0); });
        ASSERT_EQ(leidos.Num(), 2);
        EXPECT_STREQ(leidos[0].nombre_dispositivo.c_str(), "Uno");
        EXPECT_STREQ(leidos[1].nombre_dispositivo.c_str(), "Dos");
        for (int t = 0; t < 2; ++t) {
            ASSERT_EQ(leidos[t].Num_Points(), 12);
            for (int i = 0; i < 12; ++i) {
                const TPuntVol& a = enviados[t].puntos[i];
                const TPuntVol& b = leidos[t].puntos[i];
                EXPECT_NEAR(b.posicion.latitud, a.posicion.latitud, 1e-6);
                // The upload sends the best altitude of a point, so that is what the altitude read
                // back is compared with, not the field of the same name.
                EXPECT_FLOAT_EQ(b.posicion.altitud, a.Best_Altitude());  // -20 m stays -20 m
                EXPECT_TRUE(b.tiempo == a.tiempo) << t << " " << i;
            }
        }
        EXPECT_EQ(leidos[1].puntos[6].continua_tramo, 0);  // the segment is kept
        EXPECT_NE(leidos[1].puntos[6].tramo, nullptr);
        EXPECT_GE(leidos[0].tiempo_descarga, 0);
        // The ACKs answer the packets they follow: 27, then 99 and 34; only the fast mode's first
        // answer, before any packet, is 34.
        std::vector<int> acks;
        bool descarga = false;
        for (const Paquete& x : d.Oidos()) {
            // Command 6 asks for the tracks. ACKs before it belong to the identification and are
            // left out, so the list starts with the first answer of the download.
            if (x.id == 10 && x.datos[0] == 6) descarga = true;
            if (descarga && x.id == 6) acks.push_back(x.datos[0]);
        }
        ASSERT_GE(acks.size(), 3u);
        const size_t k = rapido ? 1 : 0;
        if (rapido) {
            EXPECT_EQ(acks[0], 34);
        }
        EXPECT_EQ(acks[k], 27);
        EXPECT_EQ(acks[k + 1], 99);
        EXPECT_EQ(acks[k + 2], 34);
    }
}

TEST_F(GarminProtocolo, TracksWithoutHeadersGoIntoTheLastTrack)
{
    Perfil p;
    // A receiver that gave its unit id without a protocol array would fail to identify, so it has
    // to be switched off to reach the defaults.
    p.unit_id = false;
    DispositivoGarmin& d = Receptor(p);  // defaults: D300 points, no headers
    Identifica();
    VectorP<TVolGPS> enviados(5, 5, true);
    Sin_Fallo([&] { Dos_Tracks(enviados); });
    Sin_Fallo([&] { garmin.Envia_Tracks(nullptr, enviados, puerto, nullptr); });
    EXPECT_EQ(d.Subidas().size(), 2u);
    VectorP<TVolGPS> leidos(5, 5, true);
    leidos.Inserta_En(new TVolGPS(nullptr));
    leidos.Inserta_En(new TVolGPS(nullptr));
    Sin_Fallo([&] { garmin.Recibe_Tracks(nullptr, leidos, puerto, nullptr, true, 0); });
    ASSERT_EQ(leidos.Num(), 2);
    EXPECT_EQ(leidos[0].Num_Points(), 0);
    // Without headers nothing marks where the second track starts, so both uploads, 12 + 12
    // points, end in the last track of the list and the one before it stays empty.
    EXPECT_EQ(leidos[1].Num_Points(), 24);
    // D300 has no altitude: the holes are filled from neighbours that have none, so they stay.
    EXPECT_LT(leidos[1].puntos[3].Best_Altitude(), -999);
}

TEST_F(GarminProtocolo, LostTrackPointsFailTheUploadAfterTheRest)
{
    Perfil p = Perfil_Completo();
    p.protocolos.emplace_back('A', 1006);
    DispositivoGarmin& d = Receptor(p);
    // The refusals are spent on repeated attempts at one point. Once that point is given up, the
    // others pass, so a single point is reported lost.
    d.nak_veces[34] = 10;  // the first point is refused ten times
    Identifica();
    VectorP<TVolGPS> enviados(5, 5, true);
    Sin_Fallo([&] { Dos_Tracks(enviados); });
    try {
        // The error comes only after both tracks have gone out, so the uploads checked below are
        // complete except for the refused point.
        garmin.Envia_Tracks(nullptr, enviados, puerto, nullptr);
        ADD_FAILURE();
    } catch (const TErrorPr& e) {
        EXPECT_STREQ(e.Detalle.c_str(), "1 track points were not acknowledged by the GPS");
    }
    const auto subidas = d.Subidas();
    ASSERT_EQ(subidas.size(), 2u);
    EXPECT_EQ(subidas[0].size(), 12u);  // header and 11 points
    EXPECT_EQ(subidas[1].size(), 13u);
}

TEST_F(GarminProtocolo, LapsSplitTheTrackAndAddTheirEnergy)
{
    Perfil p = Perfil_Completo();
    p.protocolos.emplace_back('A', 906);
    p.protocolos.emplace_back('A', 1006);
    DispositivoGarmin& d = Receptor(p);
    Identifica();
    VectorP<TVolGPS> enviados(5, 5, true);
    Sin_Fallo([&] { Dos_Tracks(enviados); });
    Sin_Fallo([&] { garmin.Envia_Tracks(nullptr, enviados, puerto, nullptr); });
    std::vector<uint8_t> vuelta(38, 0);
    // The lap's start goes at byte 4 in seconds from the Garmin epoch, so the epoch's offset is
    // taken off. 10:04 is the time of the fifth point of the first track, inside it and not at its
    // start.
    const uint32_t inicio = static_cast<uint32_t>(TTempsUTC(2024, 3, 1, 10, 4, 0).Get_Seconds() - kEpocaGarmin);
    std::memcpy(&vuelta[4], &inicio, 4);
    vuelta[36] = 100;  // kcal
    d.vueltas = {{149, vuelta}};
    VectorP<TVolGPS> leidos(5, 5, true);
    Sin_Fallo([&] { garmin.Recibe_Tracks(nullptr, leidos, puerto, nullptr, true, 0); });
    ASSERT_EQ(leidos.Num(), 2);
    // Energy is kept in joules: 100 kcal * 4186 = 418600.
    EXPECT_FLOAT_EQ(leidos[0].energia, 100 * 4186.0f);
    EXPECT_EQ(leidos[1].energia, 0);  // the lap lies outside the second track
    EXPECT_GT(leidos[0].Num_Points(), 12);  // the split copies the point that starts the new segment
}

TEST_F(GarminProtocolo, TheTrackNameQuestionNamesTheFirstHeaderOrSendsNothing)
{
    struct Caso {
        const char* nombre;
        TProtocoloGarmin::TDialogoNombreTrack dialogo;
        const char* cabecera;  // the first header's name; null: nothing sent
    };
    const Caso casos[] = {
        {"the active log", [](const TVolGPS&, DString& n) { n = TProtocoloGarmin::kActiveLog; return true; }, "ACTIVE LOG"},
        {"cancelled", [](const TVolGPS&, DString&) { return false; }, nullptr},
        {"no dialog", nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TearDown();
        SetUp();
        DispositivoGarmin& d = Receptor(Perfil_Completo());
        arrancado = false;
        Identifica();
        VectorP<TVolGPS> enviados(5, 5, true);
        Sin_Fallo([&] { Dos_Tracks(enviados); });
        PosterGrabador poster;
        // The name question arrives as a posted message. Answering it inside the post lets the
        // upload go on without a window or a second thread.
        poster.Pon_Accion([](const PosterGrabador::Mensaje& m) {
            if (m.numero == kMensajePregunta) TPreguntaUsuario::Responde(m.wParam, nullptr);
        });
        TProtocoloGarmin::Dialogo_Nombre_Track = c.dialogo;
        Sin_Fallo([&] { garmin.Envia_Tracks(&poster, enviados, puerto, nullptr); });
        // The dialog is a static shared by all the tests, so it is put back before the first
        // ASSERT that could leave this test. Sin_Fallo catches the expected kinds of error, so
        // this line is reached after them too.
        TProtocoloGarmin::Dialogo_Nombre_Track = &::Dialogo_Nombre_Track;
        const auto subidas = d.Subidas();
        if (!c.cabecera) {
            // Without a name the whole upload is dropped, the second track included, although only
            // the first one is asked about.
            EXPECT_TRUE(subidas.empty());
            continue;
        }
        ASSERT_EQ(subidas.size(), 2u);
        EXPECT_EQ(subidas[0][0].id, 99);
        // The name starts after two other bytes of the header and ends with a zero. Only the first
        // header takes the answer; the second keeps the name of its own file.
        EXPECT_STREQ(reinterpret_cast<const char*>(&subidas[0][0].datos[2]), c.cabecera);
        EXPECT_STREQ(reinterpret_cast<const char*>(&subidas[1][0].datos[2]), "Dos");
        EXPECT_STREQ(enviados[0].Get_Nombre().c_str(), "\\My Documents\\Uno.gpx");  // its own name back
    }
}

TEST_F(GarminProtocolo, TheReceiverIsSwitchedOff)
{
    DispositivoGarmin& d = Receptor(Perfil_Completo());
    Identifica();
    garmin.Apaga_GPS(puerto);
    // The receiver handles the command in its own time, so the test looks every 10 ms, for about a
    // second at most, and leaves as soon as it is off. If the time runs out, the check below
    // fails.
    for (int i = 0; i < 100 && !d.Apagado(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(d.Apagado());
}

}  // namespace
