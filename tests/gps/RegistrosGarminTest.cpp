// The Garmin records: capabilities from a protocol array, the encodings (semicircles, time,
// colours, texts), every waypoint, route, track, time and PVT record written and read back, and
// records that are short, empty or without a string terminator.
#include "gps/RegistrosGarmin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "base/TColoresIG.h"
#include "data/BalizasFixture.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TProtCaps.h"
#include "gps/TProtocoloGarmin.h"
#include "tracks/TPuntVol.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

using RegistrosGarmin = BalizasFixture;

// The message of the TErrorPr that f throws; "" when it throws none.
template <class F>
std::string Fallo(F f)
{
    // An exception of another type is not caught here and fails the calling test. A TErrorPr with
    // an empty message would look like no throw, so the checks that a result is not "" also
    // require a text in the error.
    try {
        f();
    } catch (const TErrorPr& e) {
        // A non-fatal check: the message is still returned for the caller to compare when the code
        // is not 1.
        EXPECT_EQ(e.Codigo, 1);
        return e.Mensaje.c_str();
    }
    return "";
}

float Float_En(const TRegistroGarmin& r, int k)
{
    float f;
    // The copy avoids reading a float through a pointer that may not be aligned. It takes the
    // bytes in the host's order and checks no bounds: k + 4 must lie within the record.
    std::memcpy(&f, &r[static_cast<size_t>(k)], 4);
    return f;
}

uint32_t U32_En(const TRegistroGarmin& r, int k)
{
    uint32_t v;
    std::memcpy(&v, &r[static_cast<size_t>(k)], 4);
    return v;
}

// Both setters overwrite bytes in place and never enlarge the record, so it must already reach k +
// 4 or k + 8. Offsets such as 18 and 42 are not aligned for their types, hence the memcpy.
void Pon_Float(TRegistroGarmin& r, int k, float f) { std::memcpy(&r[static_cast<size_t>(k)], &f, 4); }
void Pon_Double(TRegistroGarmin& r, int k, double d) { std::memcpy(&r[static_cast<size_t>(k)], &d, 8); }

TEST(ProtCaps, AProtocolArrayFillsTheRecordTypes)
{
    TProtCaps c;
    // The order matters, as a record type belongs to the application entry before it: D202 after
    // A201 becomes the route header. D108 comes twice, once for waypoints and once within the
    // routes.
    const char* entradas[] = {"A100", "D108", "A201", "D202", "D108", "D210", "A301", "D310", "D301", "A800", "D800"};
    for (const char* e : entradas) c.Anyade_Protocolo(e[0], std::atoi(e + 1));
    EXPECT_EQ(c.D_Baliza, 108);
    EXPECT_EQ(c.D_Ruta_Cabecera, 202);
    EXPECT_EQ(c.D_Ruta_Enlace, 210);
    EXPECT_EQ(c.D_Track_Punto, 301);
    EXPECT_EQ(c.D_Track_Cabecera, 310);
    EXPECT_EQ(c.A_Rutas, 201);
    EXPECT_EQ(c.A_Tracks, 301);
    EXPECT_EQ(c.A_PVT, 800);
    EXPECT_EQ(c.D_PVT, 800);
    // The array holds no D6xx entry, so 600 is the default.
    EXPECT_EQ(c.D_Fecha_Hora, 600);
    // The first D80x stays, the last D1xx wins; the others change nothing.
    c.Anyade_Protocolo('D', 801);
    c.Anyade_Protocolo('D', 110);
    c.Anyade_Protocolo('D', 450);
    c.Anyade_Protocolo('D', 1011);
    c.Anyade_Protocolo('A', 400);
    c.Anyade_Protocolo('X', 7);
    EXPECT_EQ(c.D_PVT, 800);
    EXPECT_EQ(c.D_Baliza, 110);
    EXPECT_FALSE(c.Tiene_906());
    c.Anyade_Protocolo('A', 906);
    c.Anyade_Protocolo('A', 1006);
    EXPECT_TRUE(c.Tiene_906());
    EXPECT_TRUE(c.Tiene_1006());
    // Reset brings back the defaults: waypoints as D100, link protocol 1, and -1 for a track
    // header, meaning none was announced.
    c.Reset();
    EXPECT_EQ(c.D_Baliza, 100);
    EXPECT_EQ(c.D_Track_Cabecera, -1);
    EXPECT_EQ(c.L_Enlace, 1);
}

TEST(ProtCaps, ProtocolArraysOfAnyLengthAndTheLinkIds)
{
    struct Caso {
        std::vector<uint8_t> datos;
        const char* lista;
        int d_baliza;
    };
    // An entry takes three bytes, a letter and a number with its low byte first: 'L', 2, 0 reads
    // as L002. Leftover bytes that make no full entry are dropped, like the 'X' here or the last
    // two of the 254 bytes (84 * 3 = 252).
    const Caso casos[] = {
        {{'A'}, "", 100},
        {{'A', 10}, "", 100},
        {{'L', 2, 0, 'D', 110, 0, 'X'}, "L002 D110 ", 110},
        {std::vector<uint8_t>(254, 'D'), "", 100},  // 84 entries of D17476, none that fits
    };
    for (const Caso& c : casos) {
        TProtCaps caps;
        // A value from an earlier device: it must read -1 afterwards, which shows that the
        // capabilities are reset before the array is applied.
        caps.Producto = 77;
        DString extra;
        TProtocoloGarmin::Lee_Protocolos(TPaqueteRx(253, c.datos), caps, extra);
        // For the 254-byte array the list in the table is no expectation; that case checks the
        // capabilities alone.
        if (c.datos.size() < 200) {
            EXPECT_STREQ(extra.c_str(), c.lista);
        }
        EXPECT_EQ(caps.Producto, -1);
        EXPECT_EQ(caps.D_Baliza, c.d_baliza);
    }
    TProtCaps caps;
    // Text already in extra is kept and the list goes on a new line after it; an empty extra, as
    // in the cases above, gets no leading line break.
    DString extra("GPS 12");
    TProtocoloGarmin::Lee_Protocolos(TPaqueteRx(253, std::vector<uint8_t>{'L', 2, 0}), caps, extra);
    EXPECT_STREQ(extra.c_str(), "GPS 12\r\nL002 ");
    // The packet ids follow the link protocol. L002 gives 43 and 39, the default L001 after Reset
    // gives 35 and 30, and a link number without a table, such as 3, throws.
    EXPECT_EQ(TProtocoloGarmin::Pid_Wpt_Data(caps), 43);
    EXPECT_EQ(TProtocoloGarmin::Pid_Rte_Wpt_Data(caps), 39);
    caps.Reset();
    EXPECT_EQ(TProtocoloGarmin::Pid_Wpt_Data(caps), 35);
    EXPECT_EQ(TProtocoloGarmin::Pid_Rte_Wpt_Data(caps), 30);
    caps.L_Enlace = 3;
    EXPECT_EQ(Fallo([&] { TProtocoloGarmin::Pid_Wpt_Data(caps); }), "Error en L0XX en Pid_Wpt_Data()");
    EXPECT_EQ(Fallo([&] { TProtocoloGarmin::Pid_Rte_Wpt_Data(caps); }), "Error en L0XX en Pid_Rte_Wpt_Data()");
    EXPECT_EQ(Fallo([&] { TProtocoloGarmin::Lee_Protocolos(TPaqueteRx(255), caps, extra); }),
              "Error en el Pid_Product_Array");
}

TEST(ProductoGarmin, TextsEndAtTheirZeroOrAtThePacketsEnd)
{
    struct Caso {
        std::string datos;
        const char* texto;
        const char* extra;
    };
    // The lengths are explicit because the texts hold zeros, at which a plain string constructor
    // would stop. The first two bytes are the product id (0x4D = 77) and the text starts at byte
    // 4. The empty string after ExtraB ends the extras, so what follows it is not listed.
    const Caso casos[] = {
        {std::string("\x4d\x00\x2c\x01GPS 12 Software Version 4.60\0ExtraA\0ExtraB\0\0Otro\0", 51),
         "id=77  GPS 12 Software Version 4.60", "ExtraA\r\nExtraB\r\n"},
        {std::string("\x4d\x00\x2c\x01GPS 12", 10), "id=77  GPS 12", ""},
        {std::string("\x60\x00", 2), "id=96  ", ""},
    };
    for (const Caso& c : casos) {
        DString texto;
        DString extra;
        const TPaqueteRx p(255, reinterpret_cast<const uint8_t*>(c.datos.data()), static_cast<int>(c.datos.size()));
        EXPECT_EQ(TProtocoloGarmin::Lee_Producto(p, texto, extra), static_cast<uint8_t>(c.datos[0]));
        EXPECT_STREQ(texto.c_str(), c.texto);
        EXPECT_STREQ(extra.c_str(), c.extra);
    }
    DString t, e;
    // One byte cannot hold the two-byte product id, so the packet is refused.
    EXPECT_NE(Fallo([&] { TProtocoloGarmin::Lee_Producto(TPaqueteRx(255, std::vector<uint8_t>{1}), t, e); }), "");
}

TEST_F(RegistrosGarmin, EncodingsOfPositionTimeAndColour)
{
    // Latitude takes bytes 0 to 3 and longitude 4 to 7, low byte first, so byte 3 is the top byte
    // of the latitude. One semicircle is 180 / 2^31 degrees.
    TRegistroGarmin r(8, 0);
    r[3] = 0x40;  // 2^30: 90 degrees of latitude
    TPuntoCoord p;
    ASSERT_TRUE(Lee_Semicirculos(r, 0, p));
    EXPECT_DOUBLE_EQ(p.latitud, 90.0);
    EXPECT_DOUBLE_EQ(p.longitud, 0.0);
    p.latitud = 45;
    p.longitud = -8.381903171539307e-8 * 1.5;  // one and a half semicircles west: truncated to one
    Escribe_Semicirculos(p, r, 0);
    // 45 degrees * 2^31 / 180 = 2^29 = 536870912.
    EXPECT_EQ(U32_En(r, 0), 536870912u);
    EXPECT_EQ(static_cast<int32_t>(U32_En(r, 4)), -1);

    DString t;
    // The count of seconds starts at the last day of 1989, so 86400 seconds land on the first day
    // of 1990.
    Tiempo_Garmin(0).Format_DateTime_ISO(t);
    EXPECT_STREQ(t.c_str(), "1989-12-31 00:00:00");
    Tiempo_Garmin(86400).Format_DateTime_ISO(t);
    EXPECT_STREQ(t.c_str(), "1990-01-01 00:00:00");

    // Every index reads as its colour and the colour writes back as that index: 5 is dark
    // magenta, 6 dark cyan.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Indice_Color_Garmin(Color_Garmin(i)), i) << i;
    EXPECT_EQ(Color_Garmin(5), static_cast<int32_t>(TColoresIG::F_DarkMagenta().color));
    EXPECT_EQ(Indice_Color_Garmin(static_cast<int32_t>(TColoresIG::F_DarkCyan().color)), 6);
    // An index beyond the table reads as black. In the other direction a colour outside the table
    // writes as 255, the index that the track header test reads as the default colour.
    EXPECT_EQ(Color_Garmin(16), static_cast<int32_t>(TColoresIG::F_Black().color));
    EXPECT_EQ(Indice_Color_Garmin(0x123456), 255);
}

TEST_F(RegistrosGarmin, WaypointsOfEveryTypeGoAndComeBack)
{
    struct Caso {
        int tipo;
        const char* nombre;     // read back
        const char* comentario; // read back
        float altitud;          // read back
        bool simbolo;           // the symbol travels
    };
    // The short types turn texts into capitals and drop what they have no room for. D100 to D107
    // have no altitude and read back 0, while D150 to D155 hold whole metres, so -12.5 is
    // truncated to -12.
    const Caso casos[] = {
        {100, "CASA.1", "", 0, false}, {103, "CASA", "UNA CASA", 0, true},
        {104, "CASA", "UNA CASA", 0, true}, {107, "CASA", "UNA CASA", 0, true},
        {108, "Casa.1 larga", "una casa", -12.5f, true}, {109, "Casa.1 larga", "una casa", -12.5f, true},
        {110, "Casa.1 larga", "una casa", -12.5f, true}, {150, "CASA", "UNA CASA", -12, false},
        {151, "CASA", "UNA CASA", -12, false}, {152, "CASA", "UNA CASA", -12, false},
        {154, "CASA", "UNA CASA", -12, true}, {155, "CASA", "UNA CASA", -12, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        TBaliza b(nullptr);
        b.nombre_baliza = "Casa.1 larga";
        b.comentario = "una casa";
        b.posicion.latitud = 41.123456;
        b.posicion.longitud = -2.654321;
        b.posicion.altitud = -12.5f;
        b.simbolo = "Residence";
        const TRegistroGarmin r = Escribe_Baliza_Garmin(b, c.tipo);
        // D108 to D110 end in strings of variable length, so the fixed length is not their whole
        // size.
        if (c.tipo < 108 || c.tipo > 110) {
            EXPECT_EQ(static_cast<int>(r.size()), Largo_Fijo_Garmin(c.tipo));
        }
        TBaliza l(nullptr);
        Lee_Baliza_Garmin(r, c.tipo, l);
        if (c.tipo == 100) {
            EXPECT_STREQ(l.nombre_baliza.c_str(), "CASA");  // cut at its first "."
        } else {
            EXPECT_STREQ(l.nombre_baliza.c_str(), c.tipo >= 108 && c.tipo <= 110 ? c.nombre : "CASA");
        }
        EXPECT_STREQ(l.comentario.c_str(), c.tipo == 100 ? "UNA CASA" : c.comentario);
        // Truncating to whole semicircles loses less than 8.4e-8 degrees, well within the
        // tolerance.
        EXPECT_NEAR(l.posicion.latitud, 41.123456, 1e-6);
        EXPECT_NEAR(l.posicion.longitud, -2.654321, 1e-6);
        EXPECT_FLOAT_EQ(l.posicion.altitud, c.altitud);
        if (c.simbolo) {
            EXPECT_STREQ(l.simbolo.c_str(), "Residence");
        }
        // One byte short of the layout, or empty: refused, naming the type.
        TRegistroGarmin corto(r.begin(), r.begin() + Largo_Fijo_Garmin(c.tipo) - 1);
        EXPECT_NE(Fallo([&] { Lee_Baliza_Garmin(corto, c.tipo, l); }).find(std::to_string(c.tipo)), std::string::npos);
        EXPECT_NE(Fallo([&] { Lee_Baliza_Garmin(TRegistroGarmin(), c.tipo, l); }), "");
    }
    TBaliza b(nullptr);
    EXPECT_EQ(Fallo([&] { Escribe_Baliza_Garmin(b, 101); }), "Formato de Balizas desconocido: D101");
    // The 200 bytes rule out a short record as the cause, so the refusal is for the type itself.
    EXPECT_EQ(Fallo([&] { Lee_Baliza_Garmin(TRegistroGarmin(200, 0), 111, b); }), "Formato de Balizas desconocido: D111");
}

TEST_F(RegistrosGarmin, WaypointAltitudesDepthsAndLongTexts)
{
    TBaliza b(nullptr);
    b.posicion.latitud = 10;
    b.posicion.longitud = 10;
    b.posicion.altitud = -9999;  // none: the standard's 1.0e25
    TRegistroGarmin r = Escribe_Baliza_Garmin(b, 109);
    // In D109 the altitude sits at byte 32 and the depth at byte 36. A depth takes precedence and
    // reads as a negative altitude, 12.5 giving -12.5. With a depth of 0 the altitude counts
    // again, and here that is none.
    EXPECT_EQ(Float_En(r, 32), 1.0e25f);
    Pon_Float(r, 36, 12.5f);
    TBaliza l(nullptr);
    Lee_Baliza_Garmin(r, 109, l);
    EXPECT_FLOAT_EQ(l.posicion.altitud, -12.5f);
    Pon_Float(r, 36, 0);
    Lee_Baliza_Garmin(r, 109, l);
    EXPECT_FLOAT_EQ(l.posicion.altitud, -9999);
    // A name without its terminator ends at the packet's end.
    TRegistroGarmin sin_cero(r.begin(), r.begin() + 52);
    for (char c : std::string("ABCDEF")) sin_cero.push_back(static_cast<uint8_t>(c));
    Lee_Baliza_Garmin(sin_cero, 109, l);
    EXPECT_STREQ(l.nombre_baliza.c_str(), "ABCDEF");
    EXPECT_STREQ(l.comentario.c_str(), "");
    // 159 characters of name and comment fit; 160 do not.
    b.nombre_baliza = std::string(100, 'N').c_str();
    b.comentario = std::string(59, 'C').c_str();
    // 48 fixed bytes, then 100 + 59 characters and 4 further bytes make 211. One character more
    // throws; the text is not silently cut.
    EXPECT_EQ(Escribe_Baliza_Garmin(b, 108).size(), 48u + 163u);
    b.comentario = std::string(60, 'C').c_str();
    EXPECT_EQ(Fallo([&] { Escribe_Baliza_Garmin(b, 108); }), "Error 2 in Str_a_GarminVarios");
}

TEST_F(RegistrosGarmin, RouteHeadersAndLinks)
{
    TRuta ruta(nullptr);
    // The route name is taken from the file name: the folder and the ".rte" go, and D201 also cuts
    // at the first dot, so "MY.ROUTE" travels as "MY".
    ruta.Set_Nombre(TStringNomFitx("\\My Documents\\MY.ROUTE.rte"));
    // D201 keeps the number in one byte: 258 = 256 + 2, so 2 is sent and 2 is read back.
    ruta.numero_ruta = 258;
    const TRegistroGarmin d201 = Escribe_Cabecera_Ruta_Garmin(ruta, 201);
    // One byte of number and a name of 20 characters padded with spaces, which the reader trims
    // off again.
    ASSERT_EQ(d201.size(), 21u);
    EXPECT_EQ(d201[0], 2);
    EXPECT_EQ(std::string(d201.begin() + 1, d201.end()), "MY" + std::string(18, ' '));
    TRuta l(nullptr);
    Lee_Cabecera_Ruta_Garmin(d201, 201, l);
    EXPECT_EQ(l.numero_ruta, 2);
    EXPECT_STREQ(l.Get_Nombre().c_str(), "MY");
    ruta.Set_Nombre(TStringNomFitx(std::string(40, 'r').append(".rte").c_str()));
    const TRegistroGarmin d202 = Escribe_Cabecera_Ruta_Garmin(ruta, 202);
    // 30 bytes leave room for 29 of the 40 letters, so a long name is cut here and no error is
    // raised.
    EXPECT_EQ(d202.size(), 30u);
    Lee_Cabecera_Ruta_Garmin(d202, 202, l);
    EXPECT_EQ(std::string(l.Get_Nombre().c_str()), std::string(29, 'r'));
    Lee_Cabecera_Ruta_Garmin(TRegistroGarmin(), 202, l);  // an empty D202 names nothing
    EXPECT_STREQ(l.Get_Nombre().c_str(), "");
    EXPECT_NE(Fallo([&] { Lee_Cabecera_Ruta_Garmin(TRegistroGarmin(20, 'x'), 201, l); }), "");
    EXPECT_EQ(Fallo([&] { Lee_Cabecera_Ruta_Garmin(d201, 203, l); }), "Error: estructura D20X desconocida");
    const TRegistroGarmin enlace = Escribe_Enlace_Ruta_Garmin(210);
    ASSERT_EQ(enlace.size(), 50u);
    // The following checks sit on the edges of the runs: zero at 7, 0xFF from 8 to 19, a single
    // zero at 20, then 0xFF again. An offset wrong by one byte shows up at one of them.
    EXPECT_EQ(enlace[0], 3);
    EXPECT_EQ(enlace[7], 0);
    EXPECT_EQ(enlace[8], 0xFF);
    EXPECT_EQ(enlace[19], 0xFF);
    EXPECT_EQ(enlace[20], 0);
    EXPECT_EQ(enlace[21], 0xFF);
    EXPECT_EQ(enlace[22], 0xFF);
}

TEST_F(RegistrosGarmin, TrackHeaders)
{
    TVolGPS t(nullptr);
    t.Set_Nombre(TStringNomFitx("\\My Documents\\Ruta del lunes.gpx"));
    t.color_linea = static_cast<int32_t>(TColoresIG::F_DarkCyan().color);
    const TRegistroGarmin r = Escribe_Cabecera_Track_Garmin(t, 310);
    // Two leading bytes, the 14 characters of "Ruta del lunes" and its terminator. The second byte
    // is the colour index, 6 for dark cyan.
    ASSERT_EQ(r.size(), 3u + 14u);
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(r[1], 6);
    TVolGPS l(nullptr);
    // Written as D310 and read as D312: the reader takes both with the same layout.
    Lee_Cabecera_Track_Garmin(r, 312, l);
    EXPECT_STREQ(l.nombre_dispositivo.c_str(), "Ruta del lunes");
    EXPECT_EQ(l.color_linea, t.color_linea);
    TRegistroGarmin sin_color = r;
    sin_color[1] = 255;
    // Index 255 stands for no colour of its own and resolves to the first default colour, so the
    // defaults must be set before the header is read.
    TColoresIG::Lee_Predeterminados("0000FF");
    Lee_Cabecera_Track_Garmin(sin_color, 310, l);
    EXPECT_EQ(l.color_linea, 0x0000FF);
    // D311 carries a number and nothing else, so the name and colour left in l by the previous
    // read have to be cleared.
    Lee_Cabecera_Track_Garmin(TRegistroGarmin(2, 7), 311, l);
    EXPECT_STREQ(l.nombre_dispositivo.c_str(), "");
    EXPECT_EQ(l.color_linea, 0);
    // 513 = 0x0201, written low byte first as 1, 2.
    t.indice_dispositivo = 513;
    EXPECT_EQ(Escribe_Cabecera_Track_Garmin(t, 311), (TRegistroGarmin{1, 2}));
    EXPECT_NE(Fallo([&] { Lee_Cabecera_Track_Garmin(TRegistroGarmin(1, 0), 310, l); }), "");
    EXPECT_EQ(Fallo([&] { Lee_Cabecera_Track_Garmin(r, 313, l); }), "Error, Unknown D31X structure 313");
}

TEST_F(RegistrosGarmin, TrackPointsOfEveryTypeGoAndComeBack)
{
    struct Caso {
        int tipo;
        float altitud;  // read back from 500 m
        int nuevo;      // offset of the new-track byte
    };
    // D300 has no altitude field, so the 500 m written do not come back and the point reads -9999,
    // which means none.
    const Caso casos[] = {{300, -9999, 12}, {301, 500, 20}, {302, 500, 24}, {303, 500, 17}, {304, 500, 22}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        TPuntVol p;
        p.posicion.latitud = -33.5;
        p.posicion.longitud = 151.25;
        p.Set_Altitudes(500);
        p.tiempo = TTempsUTC(2024, 5, 6, 7, 8, 9);
        // The record's flag has the opposite sense: a point that does not continue its stretch
        // writes 1 in the new-track byte, and reading turns it back into 0.
        p.continua_tramo = 0;
        p.temperatura = 293.15f;
        p.distancia_inicio = 1234.5f;
        const TRegistroGarmin r = Escribe_Punto_Track_Garmin(p, c.tipo);
        EXPECT_EQ(static_cast<int>(r.size()), Largo_Fijo_Garmin(c.tipo));
        EXPECT_EQ(r[static_cast<size_t>(c.nuevo)], 1);
        // The time follows the 8 bytes of position and counts seconds from the Garmin epoch, not
        // from the epoch of TTempsUTC.
        EXPECT_EQ(U32_En(r, 8), static_cast<uint32_t>(p.tiempo.Get_Seconds() - kEpocaGarmin));
        TPuntVol l;
        Lee_Punto_Track_Garmin(r, c.tipo, l);
        EXPECT_NEAR(l.posicion.latitud, -33.5, 1e-6);
        EXPECT_NEAR(l.posicion.longitud, 151.25, 1e-6);
        EXPECT_FLOAT_EQ(l.posicion.altitud, c.altitud);
        EXPECT_FLOAT_EQ(l.altitud_gps, c.altitud);
        EXPECT_TRUE(l.tiempo == p.tiempo);
        EXPECT_EQ(l.continua_tramo, 0);
        if (c.tipo == 302) {
            EXPECT_NEAR(l.temperatura, 293.15, 1e-3);
        }
        if (c.tipo == 304) {
            EXPECT_FLOAT_EQ(l.distancia_inicio, 1234.5f);
        }
        // Each point type has a fixed length, so a single missing byte must be refused with the
        // type number in the message.
        TRegistroGarmin corto(r.begin(), r.end() - 1);
        EXPECT_NE(Fallo([&] { Lee_Punto_Track_Garmin(corto, c.tipo, l); }).find(std::to_string(c.tipo)), std::string::npos);
    }
    TPuntVol p;
    EXPECT_EQ(Fallo([&] { Escribe_Punto_Track_Garmin(p, 305); }), "Error: estructura D3XX desconocida D305");
}

TEST_F(RegistrosGarmin, TrackPointAltitudesTimesAndDepths)
{
    TPuntVol p;
    p.posicion.latitud = 1;
    p.posicion.longitud = 1;
    p.Set_Altitudes(-50);  // below sea level: sent as it is
    TRegistroGarmin r = Escribe_Punto_Track_Garmin(p, 301);
    // D301 has the altitude at byte 12 and the depth at byte 16, where 1.0e25 says there is none.
    EXPECT_FLOAT_EQ(Float_En(r, 12), -50);
    EXPECT_EQ(Float_En(r, 16), 1.0e25f);
    EXPECT_EQ(U32_En(r, 8), 0xFFFFFFFFu);  // no time
    TPuntVol l;
    Lee_Punto_Track_Garmin(r, 301, l);
    EXPECT_FLOAT_EQ(l.posicion.altitud, -50);
    EXPECT_TRUE(l.tiempo.is_NULL());
    Pon_Float(r, 16, 12.5f);  // a depth replaces the altitude
    Lee_Punto_Track_Garmin(r, 301, l);
    EXPECT_FLOAT_EQ(l.posicion.altitud, -12.5f);
    p.Set_Altitudes(-9999);  // none: 1.0e25, read back as none
    r = Escribe_Punto_Track_Garmin(p, 303);
    EXPECT_EQ(Float_En(r, 12), 1.0e25f);
    TPuntVol m;
    Lee_Punto_Track_Garmin(r, 303, m);
    EXPECT_FLOAT_EQ(m.posicion.altitud, -9999);
    // Bit 2 of flags stays clear for a point without altitude; bit 1, checked further down, does
    // the same for the position.
    EXPECT_EQ(m.flags & 2, 0);
    // An invalid position (the standard's 0x7FFFFFFF) marks the point void.
    TRegistroGarmin v = r;
    // Low byte first, these four bytes are 0x7FFFFFFF in the latitude. The longitude stays valid,
    // so one bad coordinate is enough to void the point.
    v[0] = 0xFF; v[1] = 0xFF; v[2] = 0xFF; v[3] = 0x7F;
    TPuntVol n;
    Lee_Punto_Track_Garmin(v, 303, n);
    EXPECT_EQ(n.validez_igc, 'V');
    EXPECT_EQ(n.flags & 1, 0);
}

TEST_F(RegistrosGarmin, DateAndTimeAndPosition)
{
    const TTempsUTC t(2023, 11, 30, 23, 59, 58.7f);
    const TRegistroGarmin r = Escribe_Fecha_Hora_Garmin(t, 600);
    // Month and day come first, then the year in two bytes (2023 = 0x07E7), the hour in two bytes,
    // minutes and seconds. The 58.7 seconds are truncated to 58 and not rounded up into the next
    // minute.
    EXPECT_EQ(r, (TRegistroGarmin{11, 30, 0xE7, 0x07, 23, 0, 59, 58}));
    TTempsUTC l;
    Lee_Fecha_Hora_Garmin(r, 601, l);
    EXPECT_TRUE(l == TTempsUTC(2023, 11, 30, 23, 59, 58));
    EXPECT_EQ(Fallo([&] { Lee_Fecha_Hora_Garmin(r, 602, l); }), "Error: estructura D6XX desconocida");
    EXPECT_NE(Fallo([&] { Lee_Fecha_Hora_Garmin(TRegistroGarmin(7, 1), 600, l); }), "");

    TRegistroGarmin d700(16, 0);
    // D700 holds two doubles in radians, latitude first; 57.29577951308232 is 180 / pi.
    Pon_Double(d700, 0, 0.7);
    Pon_Double(d700, 8, -0.1);
    TDatosGPSActual d;
    Lee_Posicion_Garmin(d700, d);
    EXPECT_NEAR(d.Posicion.latitud, 0.7 * 57.29577951308232, 1e-9);
    EXPECT_NEAR(d.Posicion.longitud, -0.1 * 57.29577951308232, 1e-9);
    // A latitude this close to zero counts as no position and is refused, although the longitude
    // of -0.1 is still in the record.
    Pon_Double(d700, 0, 1e-8);
    EXPECT_EQ(Fallo([&] { Lee_Posicion_Garmin(d700, d); }), "Latitud 0!");
    EXPECT_NE(Fallo([&] { Lee_Posicion_Garmin(TRegistroGarmin(15, 0), d); }), "");
}

TEST_F(RegistrosGarmin, PVTAndSatellites)
{
    TRegistroGarmin r(64, 0);
    Pon_Float(r, 0, 100);     // above the ellipsoid
    Pon_Float(r, 4, 7.5f);    // position error
    Pon_Double(r, 18, 3600.25);
    Pon_Double(r, 26, 0.5);
    Pon_Double(r, 34, -0.25);
    Pon_Float(r, 42, 3);      // east
    Pon_Float(r, 46, 4);      // north
    Pon_Float(r, 54, -50);    // mean sea level over the ellipsoid
    r[58] = 18;               // leap seconds
    r[60] = 0x10;             // days 10000 (0x2710)
    r[61] = 0x27;
    struct Caso {
        int16_t fix;
        bool esperado;
    };
    // Fix values 0 and 1 mean no position; from 2 on there is one. The other fields are filled in
    // either way, which is why the checks below hold in all four rounds.
    for (const Caso c : {Caso{0, false}, Caso{1, false}, Caso{2, true}, Caso{5, true}}) {
        r[16] = static_cast<uint8_t>(c.fix);
        TDatosGPSActual d;
        Lee_PVT_Garmin(r, 800, d);
        EXPECT_EQ(d.Fix, c.esperado) << c.fix;
        // The altitude above sea level is the sum of the two heights: 100 + (-50) = 50.
        EXPECT_FLOAT_EQ(d.Posicion.altitud, 50);
        // Speed and course come from the east and north components: sqrt(3 * 3 + 4 * 4) = 5, and
        // atan2(east, north) gives radians clockwise from north.
        EXPECT_NEAR(d.Velocidad, 5, 1e-6);
        EXPECT_NEAR(d.Rumbo, std::atan2(3.0, 4.0), 1e-6);
        EXPECT_FLOAT_EQ(d.HDOP, 7.5f);
        DString t;
        d.Hora.Format_DateTime_ISO(t);
        // 3600.25 - 18 = 3582.25 seconds, which is 59 minutes and 42.25 seconds. The formatted
        // text drops the fraction, so the next check looks at it in the seconds field.
        EXPECT_STREQ(t.c_str(), "2017-05-18 00:59:42");  // 1989-12-31 + 10000 days + 3600.25 s - 18 s
        EXPECT_NEAR(d.Hora.seconds, 42.25, 1e-3);
    }
    TRegistroGarmin quieto = r;
    Pon_Float(quieto, 42, 0);
    Pon_Float(quieto, 46, 0);
    TDatosGPSActual d;
    Lee_PVT_Garmin(quieto, 800, d);
    EXPECT_EQ(d.Velocidad, 0);
    // Without movement the course reads as pi / 2, not as the 0 that atan2(0, 0) would give.
    EXPECT_NEAR(d.Rumbo, 3.14159265358979 / 2, 1e-6);
    EXPECT_EQ(Fallo([&] { Lee_PVT_Garmin(r, 801, d); }), "Error: Unknown D8XX structure.");
    EXPECT_NE(Fallo([&] { Lee_PVT_Garmin(TRegistroGarmin(63, 0), 800, d); }), "");

    // Room for 12 satellites of 7 bytes: number, signal in two bytes, elevation, azimuth in two
    // bytes and status. The signal 0x0A00 = 2560 reads as 2560 / 65.536 = 39.0625.
    TRegistroGarmin s(84, 0);
    s[0] = 5; s[1] = 0x00; s[2] = 0x0A; s[3] = 45; s[4] = 90; s[6] = 4;    // used
    s[7] = 255; s[8] = 0x00; s[9] = 0xFF;                                 // no satellite, no signal
    TDatosGPSActual sat;
    Lee_PVT_Garmin(s, -1, sat, true);
    EXPECT_EQ(sat.Satelites, 1);
    EXPECT_NE(std::string(sat.Texto_Satelites.c_str()).find("5,45,90,39.0625,1,"), std::string::npos)
        << sat.Texto_Satelites.c_str();
    s[6] = 0;
    Lee_PVT_Garmin(s, -1, sat, true);
    // With no satellite in use the count is -1, the same value as in a new record, and not 0.
    EXPECT_EQ(sat.Satelites, -1);
    EXPECT_NE(Fallo([&] { Lee_PVT_Garmin(TRegistroGarmin(83, 0), -1, sat, true); }), "");
}

}  // namespace
