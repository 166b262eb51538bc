// The MLR receivers and loggers against a scripted MLR device on a pseudo-terminal: command
// checksums, binary packets and their faults, binary downloads at the commanded speed, the text
// exchanges, the Muzzy Logger's track list and the loggers' commands.
#include <gtest/gtest.h>

#include <termios.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "base/DString.h"
#include "base/TConfig.h"
#include "core/TEventoGPS.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "gps/TErrorPr.h"
#include "gps/TProtocoloMLR.h"
#include "gps/TPuertoCom.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

#include "ErrorProtocolo.h"
#include "HabladorMLR.h"
#include "HabladorMagellan.h"
#include "PuertoNMEAFixture.h"

namespace {

std::string S(const std::string& cuerpo) { return HabladorMagellan::Sentencia(cuerpo); }

// The progress ranges posted (5687); texts posted are freed.
class PosterRangos : public TEventoGPS {
public:
    int Envia_Mensaje(uint32_t mensaje, uintptr_t wParam, intptr_t) override
    {
        if (mensaje == kMensajeTextoEstado) delete reinterpret_cast<DString*>(wParam);
        std::lock_guard<std::mutex> g(m);
        if (mensaje == kMensajeInicioProgreso) rangos.push_back(static_cast<intptr_t>(wParam));
        return 1;
    }
    int Envia_Mensaje_Unico(uint32_t mensaje, uintptr_t wParam, intptr_t lParam) override
    {
        return Envia_Mensaje(mensaje, wParam, lParam);
    }
    std::vector<intptr_t> rangos;
    std::mutex m;
};

// Packet bytes: a start, data of track records, an end.
std::string Cabecera(char tipo, const std::string& resto, int modo = 1)
{
    return std::string("\x8B\x01", 2) + tipo + static_cast<char>(modo) + resto;
}
std::string Inicio(char tipo) { return Cabecera(tipo, "DEBUT") + std::string(tipo == 'R' ? 12 : 4, '\0'); }
std::string Fin(char tipo) { return Cabecera(tipo, "FIN"); }
void Be(std::string& s, uint32_t v, int n)
{
    for (int i = n - 1; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
// A track record: time (s since 1980-01-06), position in degrees, altitude bytes, flags.
std::string Registro_Track(uint32_t t, double lat, double lon, uint32_t alt24, uint8_t flags)
{
    std::string r("\0\1", 2);
    Be(r, t, 4);
    Be(r, static_cast<uint32_t>(static_cast<int32_t>(lat / 180.0 * 2147483648.0)), 4);
    Be(r, static_cast<uint32_t>(static_cast<int32_t>(lon / 180.0 * 2147483648.0)), 4);
    Be(r, alt24, 3);
    r += static_cast<char>(flags);
    return r;
}
std::string Datos(char tipo, const std::vector<std::string>& registros)
{
    std::string d = Cabecera(tipo, std::string("\0", 1) + static_cast<char>(registros.size()));
    for (const std::string& r : registros) d += r;
    return d + std::string(4, '\0');
}

class ProtocoloMLR : public PuertoNMEAFixture {
protected:
    void SetUp() override
    {
        PuertoNMEAFixture::SetUp();
        registro.Puerto = 400;
        Abre(38400);
    }
    void TearDown() override
    {
        puerto.Cierra();
        PuertoNMEAFixture::TearDown();
    }
    void Abre(int32_t configurada)
    {
        puerto.Cierra();
        registro.Velocidad = configurada;
        ASSERT_TRUE(puerto.Abre(4800, 400, registro));
    }

    TConfigPuerto registro{nullptr};
    TPuertoCom puerto;
};

// Every command of the table carries the checksum of its own text.
TEST_F(ProtocoloMLR, CommandChecksums)
{
    const char* comandos[] = {"$PMLR,06,00,02A9", "$PMLR,26,01,01,0339", "$PMLR,24,02,0100,0398",
                              "$PMLR,24,02,0101,0399", "$PMLR,24,02,0102,039A", "$PMLR,24,02,0103,039B",
                              "$PMLR,24,02,0300,039A", "$PMLR,24,02,0301,039B", "$PMLR,99,00,02B5"};
    for (const char* c : comandos) {
        const std::string t(c);
        EXPECT_EQ(Comando_MLR(t.substr(0, t.size() - 4).c_str()), c);
    }
    EXPECT_STREQ(Checksum_MLR("$PMLR,06,00,").c_str(), "02A9");
}

// Binary packets: a start realigned after noise on the first attempt, data records, the end;
// the faults each with its text.
TEST_F(ProtocoloMLR, BinaryPackets)
{
    const std::string r = Registro_Track(0, 1, 2, 0, 0);
    struct Caso {
        const char* nombre;
        std::string bytes;
        bool primero;
        const char* error;
        int tipo;
        size_t registros;
    };
    const Caso casos[] = {
        {"noise before the start", "\x01\x02" + Cabecera('T', "DEBUT"), true, "", 1, 0},
        {"the same noise later", "\x01\x02" + Cabecera('T', "DEBUT"), false, "Error MLR-1", 0, 0},
        {"three track records", Datos('T', {r, r, r}), false, "", 2, 3},
        {"the end", Fin('T'), false, "", 3, 0},
        {"type X", Cabecera('X', "FIN"), false, "Error MLR-3 (TW car: 'X')", 0, 0},
        {"byte 3 of 5", Cabecera('T', "FIN", 5), false, "Error MLR-4", 0, 0},
        {"FIX for FIN", Cabecera('T', "FIX"), false, "error MLR-9", 0, 0},
        {"a data byte 4 not 0", Cabecera('T', "\x01\x01"), false, "Error MLR-5", 0, 0},
        {"255 records, short data", Cabecera('T', std::string("\0\xFF", 2)) + r, false, "Error MLR-10", 0, 0},
        {"silence", "", false, "Error MLR-2", 0, 0},
    };
    EXPECT_EQ(Datos('T', {r, r, r}).size(), 64u);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // What a case before left unread goes.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        puerto.Purga();
        puerto.Recibido.clear();
        pty.Escribe(c.bytes);
        TDatoMLR d;
        EXPECT_EQ(Error_De([&] { d.Lee(puerto, nullptr, c.primero); }), c.error);
        if (!*c.error) {
            EXPECT_EQ(d.tipoMsg, c.tipo);
            EXPECT_EQ(d.Datos.size(), c.registros);
        }
        pty.Lee(50);
    }
}

// The binary track download runs at the speed its protocol takes from the configured one; the
// device sends only at that speed. Altitudes (0xFFFFF6 is -1.0 m) go to the GPS or, for the
// Renschler, the barometric altitude; the progress range is each protocol's.
TEST_F(ProtocoloMLR, BinaryTrackDownloadAtTheCommandedSpeed)
{
    TProtocoloMLR mlr;
    TProtocolo_Log_It log_it;
    TProtocolo_Tracklogger tracklogger;
    TProtocolo_Renschler renschler;
    struct Caso {
        const char* nombre;
        TProtocoloMLR* protocolo;
        int32_t configurada;
        const char* comando;
        speed_t baudios;
        intptr_t rango;
        bool barometrica;
    };
    Config->Com.Comm_NNEA_Timeout = 300;
    const Caso casos[] = {
        {"MLR at 57600 downloads at 38400", &mlr, 57600, "$PMLR,24,02,0101,", B38400, 8000, false},
        {"Tracklogger at 115200", &tracklogger, 115200, "$PMLR,24,02,0103,", B115200, -1, false},
        {"Log_It at 115200 downloads at 57600", &log_it, 115200, "$PMLR,24,02,0102,", B57600, 32000, false},
        {"Renschler", &renschler, 19200, "$PMLR,24,02,0100,", B19200, 50000, true},
    };
    const uint32_t t0 = 1400000000u - 315964800u;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Abre(c.configurada);
        HabladorMLR h(pty);
        h.Responde("$PMLR,58,00,", S("PMLR,NUMTRACKPOINTS,2"));
        h.Binario(c.comando, c.baudios,
                  Inicio('T') + Datos('T', {Registro_Track(t0, 46.5, 7.25, 0xFFFFF6, 0x70),
                                           Registro_Track(t0 + 5, 46.6, 7.35, 12345, 0x81),
                                           Registro_Track(t0 + 10, 46.7, 7.45, 12345, 0x80)}) +
                      Fin('T'));
        h.Empieza();
        PosterRangos poster;
        VectorP<TVolGPS> tracks(1, 1, true);
        EXPECT_EQ(Error_De([&] { c.protocolo->Recibe_Tracks(&poster, tracks, puerto, nullptr, true, 0); }), "");
        EXPECT_TRUE(h.Binario_Enviado());
        ASSERT_EQ(tracks.Num(), 1);
        const TVolGPS& t = tracks[tracks.First_Index()];
        ASSERT_EQ(t.Num_Points(), 3);
        EXPECT_NEAR(t.puntos[0].posicion.latitud, 46.5, 1e-6);
        EXPECT_NEAR(t.puntos[1].posicion.longitud, 7.35, 1e-6);
        EXPECT_FLOAT_EQ(c.barometrica ? t.puntos[0].altitud_baro : t.puntos[0].altitud_gps, -1.0f);
        EXPECT_FLOAT_EQ(c.barometrica ? t.puntos[1].altitud_baro : t.puntos[1].altitud_gps, 1234.5f);
        EXPECT_EQ(t.puntos[0].satelites, 7);
        EXPECT_EQ(t.puntos[1].continua_tramo, 0);
        EXPECT_EQ(t.puntos[2].continua_tramo, 1);
        EXPECT_TRUE(t.puntos[0].tiempo == TTempsUTC(2014, 5, 13, 16, 53, 20));
        ASSERT_FALSE(poster.rangos.empty());
        EXPECT_EQ(poster.rangos[0], c.rango == -1 ? 2 : c.rango);
        h.Para();
        // Back in the normal text mode at 4800 bit/s.
        EXPECT_EQ(puerto.Velocidad, 4800);
        EXPECT_NE(h.Oido().rfind("$PMLR,06,00,02A9"), std::string::npos);
    }
}

// The identification: the product text from fields 3, 6 and 7; faults with their texts.
TEST_F(ProtocoloMLR, Identification)
{
    struct Caso {
        std::string respuesta;
        const char* producto;
        const char* error;
    };
    const Caso casos[] = {
        {S("GPGGA,1") + S("PMLR,IDGPS,01,SP24XC,2.70,VL1,VOL,LIBRE"), "SP24XC VOL LIBRE", ""},
        {S("PMLR,IDGPS,01"), "", "Error MLR-18 > 3"},
        {S("PMLR,OTHER,01,SP24XC"), "", "Error MLR-16"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        HabladorMLR h(pty);
        h.Responde("$PMLR,26,01,01,0339", c.respuesta);
        h.Empieza();
        TProtocoloMLR mlr;
        DString producto;
        EXPECT_EQ(Error_De([&] { mlr.Identifica(nullptr, producto, puerto, nullptr, true); }), c.error);
        EXPECT_STREQ(producto.c_str(), c.producto);
        h.Para();
    }
}

// Text exchanges: a device that sends its 12 waypoints twice gives 12; an 11-point route goes
// out as 11 waypoint lines and 3 route lines after announcing 14 items; a route list sent once
// ends when the device falls silent.
TEST_F(ProtocoloMLR, TextExchanges)
{
    std::string lista;
    for (int i = 0; i < 12; ++i) {
        char campo[32];
        std::snprintf(campo, sizeof campo, "WPT%02d 5COMMENT", i);
        lista += S(std::string("GPWPL,4600.000,N,00700.000,E,") + campo);
    }
    {
        pty.Escribe(lista + lista);
        TProtocolo_MLR_Nmea texto;
        TBalizas balizas(nullptr);
        texto.Recibe_Balizas(nullptr, balizas, puerto, nullptr);
        EXPECT_EQ(balizas.Num_Balizas(), 12);
    }
    {
        TBalizas balizas(nullptr);
        VectorP<TRuta> rutas(1, 1, true);
        auto* ruta = new TRuta(nullptr);
        for (int i = 0; i < 11; ++i) {
            auto* b = new TBaliza(ruta);
            b->nombre_baliza = ("P" + std::to_string(i)).c_str();
            ruta->Anyade_Baliza(b);
        }
        rutas.Inserta_En(ruta);
        PosterRangos poster;
        TProtocolo_MLR_Nmea texto;
        texto.Envia_Rutas(&poster, rutas, puerto, nullptr);
        const std::string oido = pty.Lee(500);
        auto cuenta = [&](const char* d) {
            size_t n = 0;
            for (size_t p = 0; (p = oido.find(d, p)) != std::string::npos; ++p) ++n;
            return n;
        };
        EXPECT_EQ(cuenta("$GPWPL"), 11u);
        EXPECT_EQ(cuenta("$GPRTE"), 3u);
        ASSERT_EQ(poster.rangos.size(), 1u);
        EXPECT_EQ(poster.rangos[0], 14);
    }
    {
        pty.Escribe(S("GPWPL,4600.000,N,00700.000,E,AAA   5POINT A") + S("GPWPL,4600.000,N,00700.000,E,BBB   5POINT B") +
                    S("GPRTE,1,1,C,01,AAA,BBB"));
        TProtocoloMLR mlr;
        VectorP<TRuta> rutas(1, 1, true);
        EXPECT_EQ(Error_De([&] { mlr.Recibe_Rutas(nullptr, rutas, puerto, nullptr); }), "");
        ASSERT_EQ(rutas.Num(), 1);
        EXPECT_EQ(rutas[rutas.First_Index()].Num_Balizas(), 2);
    }
}

// The text track download: points from the line named TR0000 on, until the device starts again
// at point 0; other waypoint names, or a point out of order, fail with their texts.
TEST_F(ProtocoloMLR, TextTrackDownload)
{
    auto wpl = [](const std::string& campo) { return S("GPWPL,4600.000,N,00700.000,E," + campo); };
    auto punto = [](int n) {
        char campo[40];
        std::snprintf(campo, sizeof campo, "TR%04d A 000100 1010%02d 230524", n, n);
        return S(std::string("WPWPL,4600.000,N,00700.000,E,") + campo);
    };
    std::string once_otras;
    for (int i = 0; i < 11; ++i) once_otras += wpl("HOME  5A HOUSE");
    struct Caso {
        const char* nombre;
        std::string lineas;
        const char* error;
        int puntos;
    };
    const Caso casos[] = {
        {"three points, then again", wpl("TR9999 A  ") + punto(0) + punto(1) + punto(2) + punto(0), "", 3},
        {"eleven other names", once_otras, "No TR points received.", 0},
        {"a point out of order", punto(0) + punto(2), "Error en el número de punto del track", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The device sends once the normal mode has emptied the line.
        std::thread dispositivo([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            pty.Escribe(c.lineas);
        });
        TProtocolo_MLR_Nmea texto;
        VectorP<TVolGPS> tracks(1, 1, true);
        EXPECT_EQ(Error_De([&] { texto.Recibe_Tracks(nullptr, tracks, puerto, nullptr, true, 0); }), c.error);
        EXPECT_EQ(tracks[tracks.First_Index()].Num_Points(), c.puntos);
        dispositivo.join();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        puerto.Purga();
        puerto.Recibido.clear();
    }
}

// The route upload tests the stop after each line.
TEST_F(ProtocoloMLR, RouteUploadTestsTheStop)
{
    std::atomic<bool> parar{true};
    VectorP<TRuta> rutas(1, 1, true);
    auto* ruta = new TRuta(nullptr);
    for (int i = 0; i < 3; ++i) {
        auto* b = new TBaliza(ruta);
        b->nombre_baliza = "P";
        ruta->Anyade_Baliza(b);
    }
    rutas.Inserta_En(ruta);
    TProtocolo_MLR_Nmea texto;
    EXPECT_EQ(Error_De([&] { texto.Envia_Rutas(nullptr, rutas, puerto, &parar); }), Linea(kIdiConexionCancelada));
    const std::string oido = pty.Lee(500);
    EXPECT_EQ(std::count(oido.begin(), oido.end(), '\n'), 1) << oido;
}

// The Muzzy Logger's list: one track asks nothing further; three get three requests, an entry
// without TRACKINFO keeping "?????"; counts that are no answer leave the list empty.
TEST_F(ProtocoloMLR, MuzzyTrackList)
{
    struct Caso {
        std::string cuenta;
        std::vector<std::string> nombres;
    };
    const Caso casos[] = {
        {"1", {}},
        {"3", {"2024-05-01 10:20:30", "?????", "2024-05-03 08:00:00"}},
        {"0", {}},
        {"-1", {}},
        {"99999", {}},
        {"abc", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuenta);
        HabladorMLR h(pty);
        h.Responde("$PMLR,58,01,0000,", S("PMLR,NUMTRACKS," + c.cuenta));
        h.Responde("$PMLR,58,02,0001,", S("PMLR,TRACKINFO,1,X,240501102030"));
        h.Responde("$PMLR,58,02,0002,", S("PMLR,OTHER,2,X,240502102030"));
        h.Responde("$PMLR,58,02,0003,", S("PMLR,TRACKINFO,3,X,240503080000"));
        h.Empieza();
        TProtocolo_MuzzyLogger muzzy;
        TVectorTracksDisp lista;
        EXPECT_EQ(Error_De([&] { muzzy.Lista_Tracks(puerto, lista); }), "");
        EXPECT_EQ(lista.Valor, 1);
        ASSERT_EQ(lista.Num(), static_cast<int>(c.nombres.size()));
        for (int i = 0; i < lista.Num(); ++i) {
            EXPECT_STREQ(lista[lista.First_Index() + i].Texto.c_str(), c.nombres[i].c_str());
            EXPECT_EQ(lista[lista.First_Index() + i].Id, i + 1);
        }
        h.Para();
    }
    // Silent after the count request: the first empty read fails the operation.
    TProtocolo_MuzzyLogger muzzy;
    TVectorTracksDisp lista;
    EXPECT_NE(Error_De([&] { muzzy.Lista_Tracks(puerto, lista); }), "");
}

// The logger's identifier command and its erase command.
TEST_F(ProtocoloMLR, LoggerCommands)
{
    TProtocolo_Log_It log_it;
    log_it.Envia_Identificador("ABCDE", puerto);
    log_it.Envia_Identificador("ABCDEFGHIJKL", puerto);
    log_it.Borra_Tracks(puerto);
    const std::string oido = pty.Lee(800);
    EXPECT_NE(oido.find("$PMLR,IDGPS,01,ABCDE    ,-------,*00\r\n"), std::string::npos) << oido;
    EXPECT_NE(oido.find("$PMLR,IDGPS,01,ABCDEFGHI,-------,*00\r\n"), std::string::npos) << oido;
    EXPECT_NE(oido.find("$PMLR,99,00,02B5\r\n"), std::string::npos) << oido;
    int32_t v = 115200;
    log_it.Verifica_Velocidad(v);
    EXPECT_EQ(v, 57600);
}

}  // namespace
