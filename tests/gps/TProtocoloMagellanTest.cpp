// The Magellan receiver protocol against a scripted Magellan receiver on a pseudo-terminal: the
// identification and its acknowledgement, the downloads with their handshake and their limits on
// foreign lines, the uploads as GPSBabel reads them, the stop, and the position request over
// gpsd's Magellan captures.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/DString.h"
#include "base/TConfig.h"
#include "data/Baliza.h"
#include "data/GarminIcon.h"
#include "data/TBalizas.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TProtocoloMagellan.h"
#include "gps/TPuertoCom.h"
#include "support/Captura.h"
#include "support/DatosPrueba.h"
#include "support/Hablador.h"
#include "support/LecturaGpsd.h"
#include "support/Gpsbabel.h"
#include "support/RunCommand.h"
#include "tracks/TPuntVol.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

#include "HabladorMagellan.h"
#include "ErrorProtocolo.h"
#include "PuertoNMEAFixture.h"

namespace {

using Reloj = std::chrono::steady_clock;

// The result is a whole line as it travels on the wire, with the dollar sign, the checksum after
// the asterisk and the line end, so tests can use it both as scripted input and as the exact text
// to expect.
std::string S(const std::string& cuerpo) { return HabladorMagellan::Sentencia(cuerpo); }

// A waypoint line of that name and latitude.
std::string Wpl(const std::string& nombre, int minutos)
{
    char lat[32];
    // The minutes are padded to two digits and wrapped at 60 to keep the latitude field well
    // formed: minutos 3 gives 5003.500, which is 50 degrees 3.5 minutes.
    std::snprintf(lat, sizeof lat, "50%02d.500", minutos % 60);
    return S(std::string("PMGNWPL,") + lat + ",N,01226.033,E,0000100,M," + nombre + ",Comment " + nombre + ",a");
}
// Only the time of day varies between track lines. Position, altitude and the date field 010505 (1
// May 2005) are fixed, so segment breaks depend on the times alone.
std::string Trk(const char* hhmmss) { return S(std::string("PMGNTRK,5118.706,N,01224.791,E,00146,M,") + hhmmss + ".00,A,,010505"); }
// A complete sentence with its own checksum and line end, of a type that none of the downloads
// store. It therefore exercises the foreign-line handling and not the bad-checksum path.
const std::string kAjena = "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39\r\n";

// Gives each test a port opened at 4800 on the pseudo-terminal and a scripted receiver at the
// other end. A test loads replies with Guion, calls Empieza to start the receiver, and calls Para
// before it relies on the final record or puts another speaker on the same terminal.
class ProtocoloMagellan : public PuertoNMEAFixture {
protected:
    void SetUp() override
    {
        PuertoNMEAFixture::SetUp();
        registro.Puerto = 400;
        registro.Nombre_Protocolo = "Magellan";
        // A failed assertion here leaves SetUp at once and the test body is not run. TearDown
        // still is, with hablador null, which reset accepts.
        ASSERT_TRUE(puerto.Abre(4800, 400, registro));
        hablador = std::make_unique<HabladorMagellan>(pty);
    }
    void TearDown() override
    {
        // The order is the reverse of SetUp: the speaker uses pty, so it goes before the port is
        // closed and before the base fixture takes down what it set up.
        hablador.reset();
        puerto.Cierra();
        PuertoNMEAFixture::TearDown();
    }

    TConfigPuerto registro{nullptr};
    TPuertoCom puerto;
    TProtocoloMagellan magellan;
    // Held by pointer so that a test can swap in a receiver with an empty script. With make_unique
    // the new one is constructed before the assignment destroys the old one.
    std::unique_ptr<HabladorMagellan> hablador;
};

// The PMGNVER reply gives the product text of fields 2 and 3, and we acknowledge it with its
// checksum characters; a silent receiver without insistir leaves the text empty, throwing
// nothing.
TEST_F(ProtocoloMagellan, IdentificationAndItsAcknowledgement)
{
    const std::string ver = S("PMGNVER,15,MERIDIAN GPS,VER 1.05");
    // The foreign sentence comes first, so the identification has to read past it to find the
    // version reply.
    hablador->Guion("VERSION", {kAjena, ver});
    hablador->Empieza();
    DString producto;
    magellan.Identifica(nullptr, producto, puerto, nullptr, true);
    EXPECT_STREQ(producto.c_str(), "MERIDIAN GPS VER 1.05");
    // The acknowledgement carries the two characters after the asterisk of the received line, and
    // is itself a sentence with its own checksum.
    const std::string acuse = S("PMGNCSM," + ver.substr(ver.find('*') + 1, 2));
    // Identifica may return before the receiver has recorded the acknowledgement, so the record is
    // polled, for at most 100 waits of 20 ms, which is 2 s.
    for (int i = 0; i < 100 && hablador->Oido().find(acuse) == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string oido = hablador->Oido();
    // Only the presence of the two commands is checked, not their order.
    EXPECT_NE(oido.find(S("PMGNCMD,STOP")), std::string::npos);
    EXPECT_NE(oido.find(S("PMGNCMD,HANDON")), std::string::npos);
    EXPECT_NE(oido.find(acuse), std::string::npos) << oido;
    // The first receiver must stop before the second starts, or it could still answer the request
    // that is meant to meet silence.
    hablador->Para();

    HabladorMagellan mudo(pty);
    mudo.Empieza();
    // Cleared because it still holds the text of the first identification, which would make the
    // check for an empty product fail.
    producto = "";
    EXPECT_EQ(Error_De([&] { magellan.Identifica(nullptr, producto, puerto, nullptr, false); }), "");
    EXPECT_TRUE(producto.IsEmpty());
}

// The waypoint download stores and acknowledges every waypoint line until END; foreign lines
// count in a row (18 pass, the 19th fails) and a line whose checksum is wrong is neither stored
// nor acknowledged.
TEST_F(ProtocoloMagellan, WaypointDownloadAndItsForeignLines)
{
    std::vector<std::string> ajenas18(18, kAjena);
    std::string malo = Wpl("BAD", 3);
    // Replaces the first checksum digit by one that surely differs: a 0 becomes 1 and anything
    // else becomes 0. The rest of the line stays a valid waypoint.
    malo[malo.find('*') + 1] = malo[malo.find('*') + 1] == '0' ? '1' : '0';
    struct Caso {
        const char* nombre;
        std::vector<std::string> lineas;
        const char* error;
        int balizas;
    };
    // This script holds 36 foreign lines but never more than 18 together, so it passes only if
    // each stored waypoint sets the count back to zero.
    std::vector<std::string> entre = ajenas18;
    entre.push_back(Wpl("ONE", 1));
    entre.insert(entre.end(), ajenas18.begin(), ajenas18.end());
    entre.push_back(Wpl("TWO", 2));
    std::vector<std::string> diecinueve(19, kAjena);
    // The waypoint goes in front of the 19 foreign lines, so the case also shows that what was
    // stored before the failure stays in the list.
    diecinueve.insert(diecinueve.begin(), Wpl("ONE", 1));
    // An empty error means that the download must end normally. The last number is the count of
    // stored waypoints, which is checked after a failure too.
    const Caso casos[] = {
        {"18 foreign lines twice, waypoints between", entre, "", 2},
        {"19 foreign lines in a row", diecinueve, "Error reading waypoints, there are no messages of type PMGNWPL", 1},
        {"a bad checksum", {Wpl("ONE", 1), malo, Wpl("TWO", 2)}, "", 2},
        {"the receiver refuses", {S("PMGNCMD,UNABLE")}, "PMGNCMD,UNABLE", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case gets a new receiver, so neither the script nor the acknowledgements of the
        // case before can count in this one.
        hablador = std::make_unique<HabladorMagellan>(pty);
        hablador->Guion("WAYPOINT", c.lineas);
        hablador->Empieza();
        // Handshaking on, as after the identification.
        TProtocoloMagellan::Envia_Comando(puerto, "HANDON");
        TBalizas lista(nullptr);
        EXPECT_EQ(Error_De([&] { magellan.Recibe_Balizas(nullptr, lista, puerto, nullptr); }), c.error);
        EXPECT_EQ(lista.Num_Balizas(), c.balizas);
        hablador->Para();
        // Read after Para, when the receiver no longer adds to its record.
        const auto acusados = hablador->Acusados();
        EXPECT_EQ(acusados.count(malo), 0u);
        for (const std::string& l : c.lineas)
            if (l.rfind("$PMGNWPL", 0) == 0 && l != malo) {
                // Exactly one acknowledgement per good line: zero would mean a lost one and two a
                // repeated one. The damaged line has the same prefix, so the condition above
                // leaves it out by comparing the whole text.
                EXPECT_EQ(acusados.count(l), 1u) << l << hablador->Oido();
            }
        // A failed download stops reading before the script ends. Both the line and the bytes
        // already taken into Recibido are emptied, or the next case would begin with these
        // leftovers.
        puerto.Purga();
        puerto.Recibido.clear();
    }
}

// A gap of more than 600 s starts a new segment; the track lines are not acknowledged; the 21st
// foreign line in a row fails.
TEST_F(ProtocoloMagellan, TrackDownloadSegmentsAndForeignLines)
{
    {
        // From 10:00:00 to 10:05:00 is 300 s, which stays in the segment; from 10:05:00 to
        // 10:20:00 is 900 s, which passes the limit of 600 and starts a new one. The foreign line
        // between must not affect this.
        hablador->Guion("TRACK", {Trk("100000"), kAjena, Trk("100500"), Trk("102000")});
        hablador->Empieza();
        VectorP<TVolGPS> tracks(1, 1, true);
        // The list already holds an empty track here and the points are expected in it. The
        // comparison with GPSBabel further down starts from an empty list instead.
        tracks.Inserta_En(new TVolGPS(nullptr));
        EXPECT_EQ(Error_De([&] { magellan.Recibe_Tracks(nullptr, tracks, puerto, nullptr, true, -1); }), "")
            << hablador->Oido();
        TVolGPS& t = tracks[tracks.First_Index()];
        ASSERT_EQ(t.Num_Points(), 3);
        // A 1 joins the point to the one before it; a 0 marks the first point of a new segment.
        EXPECT_EQ(t.puntos[1].continua_tramo, 1);
        EXPECT_EQ(t.puntos[2].continua_tramo, 0);
        EXPECT_TRUE(t.puntos[2].tiempo == TTempsUTC(2005, 5, 1, 10, 20, 0));
        EXPECT_NE(hablador->Oido().find(S("PMGNCMD,TRACK,2")), std::string::npos);
        EXPECT_EQ(hablador->Oido().find("PMGNCSM"), std::string::npos);
        hablador->Para();
    }
    hablador = std::make_unique<HabladorMagellan>(pty);
    std::vector<std::string> lineas(21, kAjena);
    // One good point precedes the 21 foreign lines, to show that it survives the failure.
    lineas.insert(lineas.begin(), Trk("100000"));
    hablador->Guion("TRACK", lineas);
    hablador->Empieza();
    VectorP<TVolGPS> tracks(1, 1, true);
    tracks.Inserta_En(new TVolGPS(nullptr));
    EXPECT_EQ(Error_De([&] { magellan.Recibe_Tracks(nullptr, tracks, puerto, nullptr, true, -1); }),
              "Error reading tracks, there are no PMGNTRK messages");
    EXPECT_EQ(tracks[tracks.First_Index()].Num_Points(), 1);
}

// Route lines numbered 1 and 2 make one route of the waypoints of both, the waypoints being the
// receiver's own, downloaded first.
TEST_F(ProtocoloMagellan, RouteOfTwoLines)
{
    // Route lines carry only names and icons, so the receiver must also be able to serve the
    // waypoints they refer to.
    hablador->Guion("WAYPOINT", {Wpl("A", 1), Wpl("B", 2), Wpl("C", 3)});
    // The fields are the number of lines, the number of this line, a type, the route number and
    // then pairs of name and icon. The first line brings A and B, the second C, and both carry
    // route number 4.
    hablador->Guion("ROUTE", {S("PMGNRTE,2,1,c,4,A,a,B,a"), kAjena, S("PMGNRTE,2,2,c,4,C,a")});
    hablador->Empieza();
    TProtocoloMagellan::Envia_Comando(puerto, "HANDON");
    VectorP<TRuta> rutas(1, 1, true);
    magellan.Recibe_Rutas(nullptr, rutas, puerto, nullptr);
    ASSERT_EQ(rutas.Num(), 1);
    const TRuta& r = rutas[rutas.First_Index()];
    ASSERT_EQ(r.Num_Balizas(), 3);
    // Index 2 is the third waypoint, the one that only the second line names, so this fails if the
    // lines are not joined.
    EXPECT_STREQ(r[2].nombre_baliza.c_str(), "C");
    EXPECT_EQ(r.numero_ruta, 4);
}

// Uploads, captured from the line and read by GPSBabel: waypoint names in their device form and
// positions, track times, every route point. Three waypoints take at least 1.5 s.
TEST_F(ProtocoloMagellan, UploadsAsGpsbabelReadsThem)
{
    TBalizas lista(nullptr);
    const char* nombres[] = {"Narva", "Greiz", "Gosel"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new TBaliza(&lista);
        b->nombre_baliza = nombres[i];
        // The steps are uneven so that the coordinates need many decimals and a loss of precision
        // in the upload would show.
        b->posicion.latitud = 50.5 + i * 0.1234567;
        b->posicion.longitud = 12.1 + i * 0.0765432;
        b->posicion.altitud = 100;
        lista.Anyade_Baliza(b);
    }
    const Reloj::time_point inicio = Reloj::now();
    magellan.Envia_Balizas(nullptr, lista, puerto, nullptr);
    // Only a lower bound, 500 ms for each of the three waypoints; a slow machine cannot make it
    // fail.
    EXPECT_GE(Reloj::now() - inicio, std::chrono::milliseconds(1500));
    // Each upload is read off the terminal before the next one starts, which keeps the three texts
    // apart for GPSBabel.
    const std::string wpts = pty.Lee(500);

    VectorP<TRuta> rutas(1, 1, true);
    auto* ruta = new TRuta(nullptr);
    ruta->numero_ruta = 1;
    ruta->Anyade_Copias(lista.Balizas());
    rutas.Inserta_En(ruta);
    magellan.Envia_Rutas(nullptr, rutas, puerto, nullptr);
    const std::string rte = pty.Lee(500);

    VectorP<TVolGPS> tracks(1, 1, true);
    auto* t = new TVolGPS(nullptr);
    for (int i = 0; i < 3; ++i) {
        TPuntVol p;
        p.posicion.latitud = 51.3 + i * 0.001;
        p.posicion.longitud = 12.4;
        p.altitud_gps = 140 + i;
        // The seconds run from 47 to 49, so the expected text built further down needs no zero
        // padding.
        p.tiempo = TTempsUTC(2005, 5, 1, 10, 12, 47 + i);
        t->Add_Point(p, false);
    }
    tracks.Inserta_En(t);
    magellan.Envia_Tracks(nullptr, tracks, puerto, nullptr);
    const std::string trk = pty.Lee(500);

    const std::string dir = ::testing::TempDir();
    struct Caso {
        const char* opcion;
        std::string texto;
        int filas;
    };
    for (const Caso& c : {Caso{"-w", wpts, 3}, Caso{"-r", rte, 3}, Caso{"-t", trk, 3}}) {
        SCOPED_TRACE(c.opcion);
        const std::string f = dir + "/subida" + c.opcion + ".mag";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before gpsbabel opens it. Binary mode keeps the line ends as they were sent.
        std::ofstream(f, std::ios::binary) << c.texto;
        // The skip leaves the whole test, but the uploads and the check of their duration have
        // already run by then, even without gpsbabel.
        if (RunCommand("command -v gpsbabel").empty()) GTEST_SKIP() << "gpsbabel is not installed";
        const auto filas = Filas_Gpsbabel(c.opcion, f, "magellan");
        ASSERT_EQ(static_cast<int>(filas.size()), c.filas) << c.texto;
        for (int i = 0; i < c.filas; ++i) {
            // Track rows have another layout, with the time in column 5, and are compared with the
            // track. Waypoint and route rows are both compared with lista, since the route was
            // filled from it.
            if (std::string(c.opcion) == "-t") {
                EXPECT_NEAR(std::stod(filas[i][1]), t->puntos[i].posicion.latitud, 1e-5);
                EXPECT_EQ(filas[i][5], "10:12:" + std::to_string(47 + i));
                continue;
            }
            // A thousandth of a minute is about 1.7e-5 degrees, so rounding to that step costs at
            // most 8.3e-6, which fits within this tolerance.
            EXPECT_NEAR(std::stod(filas[i][1]), lista[i].posicion.latitud, 1e-5);
            EXPECT_NEAR(std::stod(filas[i][2]), lista[i].posicion.longitud, 1e-5);
            EXPECT_EQ(filas[i][3], lista[i].Nombre_Mayusculas().c_str());
        }
    }
}

// Every upload tests the stop after each item: a raised stop sends one line and fails with the
// cancel text.
TEST_F(ProtocoloMagellan, UploadsStopAfterTheFirstItem)
{
    // The stop is raised before the upload begins. One line still goes out because the test for it
    // follows the sending of an item.
    std::atomic<bool> parar{true};
    TBalizas lista(nullptr);
    for (int i = 0; i < 3; ++i) {
        auto* b = new TBaliza(&lista);
        b->nombre_baliza = "W";
        lista.Anyade_Baliza(b);
    }
    VectorP<TVolGPS> tracks(1, 1, true);
    auto* t = new TVolGPS(nullptr);
    for (int i = 0; i < 3; ++i) t->Add_Point(TPuntVol(), false);
    tracks.Inserta_En(t);
    const std::string cancelada = Linea(kIdiConexionCancelada);
    struct Caso {
        const char* nombre;
        std::function<void()> sube;
    };
    const Caso casos[] = {
        {"waypoints", [&] { magellan.Envia_Balizas(nullptr, lista, puerto, &parar); }},
        {"tracks", [&] { magellan.Envia_Tracks(nullptr, tracks, puerto, &parar); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Error_De(c.sube), cancelada);
        // Reading here also empties the terminal, so the second case counts only its own line
        // ends.
        const std::string oido = pty.Lee(300);
        EXPECT_EQ(std::count(oido.begin(), oido.end(), '\n'), 1) << oido;
    }
}

// The delete commands.
TEST_F(ProtocoloMagellan, DeleteCommands)
{
    magellan.Borra_Tracks(puerto);
    magellan.Borra_Balizas(puerto);
    magellan.Borra_Rutas(puerto);
    // The comparison is of the entire output, so the order must match the calls and no other byte
    // may be sent.
    EXPECT_EQ(pty.Lee(500), S("PMGNCMD,DELETE,TRACK") + S("PMGNCMD,DELETE,WAYPOINT") + S("PMGNCMD,DELETE,ROUTE"));
    EXPECT_FALSE(magellan.Admite_USB());
}

// A Magellan receiver serving GPSBabel's lines of gdb-sample.gpx: our waypoint and track
// downloads equal GPSBabel's reading of the same lines (names, positions within 1e-6 degrees,
// track times).
TEST_F(ProtocoloMagellan, DownloadsOfGpsbabelLinesEqualGpsbabel)
{
    SALTA_SIN_DATOS_PRUEBA("gpsbabel");
    const std::string gpx = ORVEX_TESTDATA_DIR "/gpsbabel/gdb-sample.gpx";
    const std::string dir = ::testing::TempDir();
    for (const char* opcion : {"-w", "-t"}) {
        SCOPED_TRACE(opcion);
        const std::string mag = dir + "/descarga" + opcion + ".mag";
        RunCommand(std::string("gpsbabel ") + opcion + " -i gpx -f '" + gpx + "' -o magellan -F '" + mag + "'");
        // GPSBabel reads back the file it has just written, so its values have been through the
        // same rounding as the lines served to us. That is why the tolerance below can be 1e-6.
        const auto filas = Filas_Gpsbabel(opcion, mag, "magellan");
        std::vector<std::string> lineas;
        std::ifstream in(mag, std::ios::binary);
        // getline removes the newline, which is put back because the receiver must send complete
        // lines. Binary mode leaves a carriage return, if there is one, in place.
        for (std::string l; std::getline(in, l);) lineas.push_back(l + "\n");
        // With no rows the loops below would compare nothing and an empty download would pass.
        ASSERT_FALSE(filas.empty());
        hablador = std::make_unique<HabladorMagellan>(pty);
        const bool balizas = std::string(opcion) == "-w";
        hablador->Guion(balizas ? "WAYPOINT" : "TRACK", lineas);
        hablador->Empieza();
        TProtocoloMagellan::Envia_Comando(puerto, "HANDON");
        if (balizas) {
            TBalizas lista(nullptr);
            magellan.Recibe_Balizas(nullptr, lista, puerto, nullptr);
            // Fatal on purpose: the loop indexes both sides by the same number, so the sizes must
            // agree first.
            ASSERT_EQ(static_cast<size_t>(lista.Num_Balizas()), filas.size());
            for (size_t i = 0; i < filas.size(); ++i) {
                EXPECT_STREQ(lista[static_cast<int>(i)].nombre_baliza.c_str(), filas[i][3].c_str());
                EXPECT_NEAR(lista[static_cast<int>(i)].posicion.latitud, std::stod(filas[i][1]), 1e-6);
                EXPECT_NEAR(lista[static_cast<int>(i)].posicion.longitud, std::stod(filas[i][2]), 1e-6);
            }
        } else {
            VectorP<TVolGPS> tracks(1, 1, true);
            magellan.Recibe_Tracks(nullptr, tracks, puerto, nullptr, true, -1);
            const TVolGPS& t = tracks[tracks.First_Index()];
            ASSERT_EQ(static_cast<size_t>(t.Num_Points()), filas.size());
            for (size_t i = 0; i < filas.size(); ++i) {
                const TPuntVol& p = t.puntos[static_cast<int>(i)];
                EXPECT_NEAR(p.posicion.latitud, std::stod(filas[i][1]), 1e-6);
                EXPECT_NEAR(p.altitud_gps, std::stod(filas[i][3]), 0.5);
                DString h;
                // The seconds are cut to a whole number to match the hh:mm:ss text in GPSBabel's
                // column.
                h.Dsprintf("%02d:%02d:%02d", p.tiempo.hour, p.tiempo.minute, static_cast<int>(p.tiempo.seconds));
                EXPECT_EQ(std::string(h.c_str()), filas[i][5]);
            }
        }
        hablador->Para();
        puerto.Purga();
        puerto.Recibido.clear();
    }
}

// gpsd's Magellan captures through the position request: every record with a fix lies on a
// position gpsd reported with one (mode 2 or 3); the EC-10's first records have none, as
// gpsd's first reports.
TEST_F(ProtocoloMagellan, PositionsOfGpsdCaptures)
{
    SALTA_SIN_DATOS_PRUEBA("gpsd");
    struct Caso {
        const char* captura;
        bool primero_con_fix;
    };
    Config->Com.Comm_NNEA_Timeout = 300;
    for (const Caso& c : {Caso{"magellan315.log", true}, Caso{"magellan-ec10.log", false}}) {
        SCOPED_TRACE(c.captura);
        std::vector<std::pair<double, double>> fijas;
        for (const std::string& l : Lineas_Fichero(kCapturasGpsd + "/" + c.captura + ".chk")) {
            double modo = 0, lat = 0, lon = 0;
            // Keeps only position reports whose mode is 2 (2D fix) or 3 (3D fix). A report that
            // lacks a mode or either coordinate is left out as well.
            if (l.find("\"TPV\"") == std::string::npos || !Numero_Json(l, "mode", modo) || modo < 2) continue;
            if (Numero_Json(l, "lat", lat) && Numero_Json(l, "lon", lon)) fijas.emplace_back(lat, lon);
        }
        EXPECT_FALSE(fijas.empty());
        puerto.Cierra();
        ASSERT_TRUE(puerto.Abre(4800, 400, registro));
        Hablador h(pty);
        h.Envia(Cuerpo_Captura(std::string("gpsd/") + c.captura));
        h.Empieza();
        VectorP<TDatosGPSActual> lote(1, 1, true);
        int con_fix = 0, registros = 0;
        // The bound of 200 requests ends the loop even if the port goes on delivering records or
        // the same error.
        for (int i = 0; i < 200; ++i) {
            TErrorPr error;
            if (!magellan.Pregunta_Datos_Actual(lote, puerto, nullptr, false, error, nullptr)) {
                // No position message in one request is not the end of the capture, so the next
                // request goes on, at the cost of one of the 200 turns. Any other error ends the
                // reading.
                if (error.Mensaje == "No se reciben mensajes NMEA de posicion") continue;
                break;
            }
            // The list is shared by all the requests for a capture, so the newest record is the
            // last one, not the first.
            const TDatosGPSActual& r = lote[lote.First_Index() + lote.Num() - 1];
            if (registros++ == 0) {
                EXPECT_EQ(r.Fix, c.primero_con_fix);
            }
            if (!r.Fix) continue;
            ++con_fix;
            // Latitude and longitude must both match the same report; a latitude from one and a
            // longitude from another do not count. The order of the reports is not checked.
            const bool conocida = std::any_of(fijas.begin(), fijas.end(), [&](const auto& f) {
                return std::fabs(f.first - r.Posicion.latitud) < 1e-6 && std::fabs(f.second - r.Posicion.longitud) < 1e-6;
            });
            EXPECT_TRUE(conocida) << r.Posicion.latitud << " " << r.Posicion.longitud;
        }
        // Without this, a capture that never gave a fix would pass with no position compared.
        EXPECT_GT(con_fix, 0);
        h.Para();
    }
}

}  // namespace
