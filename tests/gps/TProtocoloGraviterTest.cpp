// The Digifly instruments: the bit fields of a record, the records decoded into points (absolute,
// delta, twin, day change, no points, no position), flights read from memory with their failures,
// the memory image with its ring and checked addresses, and the identification and downloads
// over a pseudo-terminal.
#include "gps/TProtocoloGraviter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "base/TConfigPuertos.h"
#include "base/TTemps.h"
#include "gps/TErrorPr.h"
#include "gps/TPuertoCom.h"
#include "PuertoNMEAFixture.h"
#include "support/DatumsEnviados.h"
#include "support/Hablador.h"
#include "tracks/TVolGPS.h"

namespace {

// Builds Digifly records, flight headers and memory images byte by byte and checks what the
// protocol object makes of them. The helpers stack up: bit fields form a record, a header and its
// records form a flight, and flights linked by addresses form an image. One group of tests hands
// these bytes to the decoder straight from memory; the port group sends the same kinds of bytes
// through a pseudo-terminal, with a scripted talker in the instrument's place. Failures arrive as
// TErrorPr and are compared by message text. The constant turns the radians of the records into
// the degrees of the decoded points.
constexpr double kGrados = 57.295779;

// A record as the instrument packs it: fields appended least significant bit first.
class Bits {
public:
    // Takes the low n bits of v and returns the object, so a record reads as one chain of fields
    // in the order the decoder consumes them. Three ones put at bit 6 give the bytes C0 01: bits 6
    // and 7 of the first byte, then bit 0 of the second.
    Bits& Pon(uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i, ++bit) {
            // A new zero byte is added only when the next bit falls outside the bytes so far, so
            // zero bits need no write of their own and the unused end of the last byte stays 0.
            if (bytes.size() * 8 <= static_cast<size_t>(bit)) bytes.push_back('\0');
            if ((v >> i) & 1) bytes[static_cast<size_t>(bit / 8)] |= static_cast<char>(1 << (bit % 8));
        }
        return *this;
    }
    std::string bytes;
    int bit = 0;
};

// Copies the bytes of the float instead of converting its value, because the record carries
// positions as raw 32-bit floats. It also lets a NaN pass through unchanged.
uint32_t Float_Bits(float f)
{
    uint32_t v;
    std::memcpy(&v, &f, sizeof v);
    return v;
}

// A type-3 record with every value absolute and a position; two points when dos.
std::string Absoluto(int alt, int vario, int aire, int rumbo, int t, int suelo, float lat, float lon, bool dos = false)
{
    Bits b;
    // The first 18 bits are flags. Bit 9 says that a position follows, and bit 17 asks for a
    // second point between the previous record and this one. The delta record below leaves at 0
    // the flags that mark values as absolute here.
    b.Pon(0xF, 4).Pon(0, 4).Pon(1, 1).Pon(1, 1).Pon(0, 1).Pon(0x7, 3).Pon(0, 3).Pon(dos ? 1 : 0, 1);
    // Units show in the values the tests expect: vario in tenths (15 is 1.5), both speeds in km/h
    // (36 is 10 m/s), time in seconds since midnight. Seventeen bits hold up to 131071, enough for
    // the 86400 seconds of a day.
    b.Pon(static_cast<uint16_t>(alt), 16).Pon(vario, 8).Pon(aire, 8).Pon(rumbo, 6).Pon(t, 17).Pon(suelo, 8);
    // Latitude and longitude are in radians. With them the record has 145 bits, so it fills 19
    // bytes and the next record starts on a fresh byte.
    b.Pon(Float_Bits(lat), 32).Pon(Float_Bits(lon), 32);
    return b.bytes;
}

// A type-3 record of deltas with a position: time + dt, latitude - dlat (1e-7 rad).
std::string Delta(int dt, int dlat)
{
    Bits b;
    b.Pon(0, 9).Pon(1, 1).Pon(0, 5).Pon(1, 1).Pon(0, 2);
    // The same fields in the same order as in an absolute record, but far narrower: altitude has 3
    // bits and is fixed at +1, time has 3 bits, so dt must stay within 7, and each coordinate has
    // 7. The record takes 50 bits, 7 bytes in all.
    b.Pon(1, 3).Pon(0, 4).Pon(0, 3).Pon(0, 2).Pon(dt, 3).Pon(0, 3).Pon(dlat, 7).Pon(0, 7);
    return b.bytes;
}

// A type-1 record (no position) with an absolute time.
std::string Sin_Posicion(int t)
{
    Bits b;
    // 0x101 sets bits 0 and 8, so altitude and time are absolute and the three fields between them
    // are zero deltas. Read as type 3, bit 9 is the lowest bit of the altitude; 100 is even, so
    // the position flag comes out as 0.
    b.Pon(0x101, 9).Pon(100, 16).Pon(0, 4).Pon(0, 3).Pon(0, 2).Pon(t, 17);
    return b.bytes;
}

// A flight header: date, start, record type and count.
std::string Cabecera(int dia, int mes, int anyo, int hora, int minuto, int tipo, int registros)
{
    std::string h;
    // Eight one-byte fields, the year counted from 2000. Out-of-range values such as day 32 or
    // month 13 are packed as they are, which the failure tests rely on.
    for (int v : {dia, mes, anyo - 2000, hora, minuto, 0, 0, tipo}) h += static_cast<char>(v);
    // The count is two bytes, high byte first, unlike the record fields. A count of -5 becomes FF
    // FB.
    h += static_cast<char>((registros >> 8) & 0xFF);
    h += static_cast<char>(registros & 0xFF);
    return h;
}

// Runs f and turns a TErrorPr into its text, so success and failure compare as plain strings, with
// "" for no failure. Other exception types pass through and fail the test.
std::string Mensaje(const std::function<void()>& f)
{
    try {
        f();
    } catch (const TErrorPr& e) {
        return e.Mensaje.c_str();
    }
    return "";
}

// Gives the tests a protocol object for decoding from memory, without a port being opened, and the
// datums loaded beforehand.
class TProtocoloGraviterTest : public PuertoNMEAFixture {
protected:
    void SetUp() override
    {
        PuertoNMEAFixture::SetUp();
        DString error;
        ASSERT_TRUE(Carga_Datums_Enviados(error)) << error.c_str();
    }
    // Reads the flight bytes from memory into vuelo; the failure's message or "".
    std::string Vuelo(const std::string& bytes)
    {
        // The null arguments leave out the port and the other optional partners; the length and
        // the data pointer make the decoder read from memory.
        return Mensaje([&] {
            p.Lee_Vuelo(nullptr, vuelo, nullptr, nullptr, static_cast<int64_t>(bytes.size()),
                        reinterpret_cast<const uint8_t*>(bytes.data()));
        });
    }
    TProtocoloGraviter p;
    TVolGPS vuelo{nullptr};
};

TEST(TProtocoloGraviterBits, FieldsRunFromTheLeastSignificantBit)
{
    const uint8_t bytes[] = {0xC0, 0x01};
    TEstadoGraviter e;
    e.registro = bytes;
    e.disponibles = 2;
    EXPECT_EQ(TProtocoloGraviter::Lee_Bits(e, 6, 3), 7u);
    EXPECT_EQ(TProtocoloGraviter::Lee_Bits(e, 0, 16), 0x01C0u);
    // Bits 10 to 16 would need a third byte, and only two are available, so the read must throw
    // instead of returning a partial value.
    EXPECT_THROW(TProtocoloGraviter::Lee_Bits(e, 10, 7), TErrorPr);
}

TEST_F(TProtocoloGraviterTest, RecordsBecomePoints)
{
    const std::string registros = Absoluto(1200, 15, 36, 20, 100, 72, 0.7f, 0.1f) + Delta(2, 4) +
                                  Absoluto(1210, 0, 0, 0, 104, 0, 0.7004f, 0.1f, true) + Sin_Posicion(200);
    // Four records give five points, because the third one carries the twin flag and yields two.
    ASSERT_EQ(Vuelo(Cabecera(15, 7, 2024, 10, 0, 3, 4) + registros), "");
    ASSERT_EQ(vuelo.Num_Points(), 5);
    const TPuntVol& a = vuelo.puntos[0];
    // Second 100 gives 00:01:40. The start of 10:00 in the header is not added: only its date
    // enters the point's time.
    EXPECT_EQ(a.tiempo, TTempsUTC(2024, 7, 15, 0, 1, 40));
    EXPECT_NEAR(a.posicion.latitud, 0.7f * kGrados, 1e-5);
    EXPECT_NEAR(a.posicion.longitud, 0.1f * kGrados, 1e-5);
    EXPECT_FLOAT_EQ(a.altitud_baro, 1200);
    EXPECT_FLOAT_EQ(a.vario, 1.5f);
    EXPECT_NEAR(a.velocidad_aire, 10.0, 1e-5);
    EXPECT_NEAR(a.velocidad_suelo, 20.0, 1e-5);
    EXPECT_FLOAT_EQ(a.rumbo, 20);
    EXPECT_EQ(a.flags & 1, 1);
    // Deltas: altitude + 1, time + 2, latitude - 4e-7 rad.
    const TPuntVol& b = vuelo.puntos[1];
    EXPECT_FLOAT_EQ(b.altitud_baro, 1201);
    EXPECT_EQ(b.tiempo, TTempsUTC(2024, 7, 15, 0, 1, 42));
    // The step of 4e-7 rad is about 2.3e-5 degrees, more than twice the tolerance, so a delta that
    // was ignored would fail here.
    EXPECT_NEAR(b.posicion.latitud, (0.7 - 4e-7) * kGrados, 1e-5);
    // The twin: halfway from 102 s to 104 s.
    EXPECT_EQ(vuelo.puntos[2].tiempo, TTempsUTC(2024, 7, 15, 0, 1, 43));
    EXPECT_NEAR(vuelo.puntos[2].posicion.latitud, (0.7 - 2e-7 + 0.7004) / 2 * kGrados, 2e-5);
    EXPECT_EQ(vuelo.puntos[3].tiempo, TTempsUTC(2024, 7, 15, 0, 1, 44));
    EXPECT_NEAR(vuelo.puntos[3].posicion.latitud, 0.7004f * kGrados, 1e-5);
    // A type-3 record without its position flag gives a point with none.
    EXPECT_EQ(vuelo.puntos[4].flags & 1, 0);
    EXPECT_EQ(vuelo.campos_extra.Num(), 4);
}

TEST_F(TProtocoloGraviterTest, EdgeRecords)
{
    struct Caso {
        const char* nombre;
        std::string bytes;
        int puntos;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Caso casos[] = {
        // A twin after a previous time of 0 gives one point.
        {"twin first", Cabecera(1, 1, 2024, 10, 0, 3, 1) + Absoluto(5, 0, 0, 0, 50, 0, 0.7f, 0.1f, true), 1},
        // Type 2 carries no points; its records are consumed.
        {"type 2", Cabecera(1, 1, 2024, 10, 0, 2, 2) + Sin_Posicion(10) + Sin_Posicion(20), 0},
        {"negative count", Cabecera(1, 1, 2024, 10, 0, 3, -5) + Absoluto(5, 0, 0, 0, 50, 0, 0.7f, 0.1f), 0},
        {"type 255", Cabecera(1, 1, 2024, 10, 0, 255, 1) + Sin_Posicion(10), 1},
        {"NaN", Cabecera(1, 1, 2024, 10, 0, 3, 1) + Absoluto(5, 0, 0, 0, 50, 0, nan, nan), 1},
        // More records announced than bytes: reading stops at the end of the data.
        {"32767 records", Cabecera(1, 1, 2024, 10, 0, 1, 32767) + Sin_Posicion(10), 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TVolGPS v(nullptr);
        EXPECT_EQ(Mensaje([&] {
                      p.Lee_Vuelo(nullptr, v, nullptr, nullptr, static_cast<int64_t>(c.bytes.size()),
                                  reinterpret_cast<const uint8_t*>(c.bytes.data()));
                  }),
                  "");
        EXPECT_EQ(v.Num_Points(), c.puntos);
        for (int i = 0; i < v.Num_Points(); ++i) {
            // Holds for the NaN record too: its point is kept, but with a finite latitude and the
            // position flag cleared.
            EXPECT_TRUE(std::isfinite(v.puntos[i].posicion.latitud));
            if (!std::strcmp(c.nombre, "NaN")) {
                EXPECT_EQ(v.puntos[i].flags & 1, 0);
            }
        }
    }
}

TEST_F(TProtocoloGraviterTest, TheDayChangesPastMidnight)
{
    // Second 86390 is 23:59:50. The next record's time of 10 is lower than the one before it,
    // which moves the date on, here across the end of the year as well.
    ASSERT_EQ(Vuelo(Cabecera(31, 12, 2024, 23, 59, 3, 2) + Absoluto(5, 0, 0, 0, 86390, 0, 0.7f, 0.1f) +
                    Absoluto(5, 0, 0, 0, 10, 0, 0.7f, 0.1f)),
              "");
    ASSERT_EQ(vuelo.Num_Points(), 2);
    EXPECT_EQ(vuelo.puntos[0].tiempo, TTempsUTC(2024, 12, 31, 23, 59, 50));
    EXPECT_EQ(vuelo.puntos[1].tiempo, TTempsUTC(2025, 1, 1, 0, 0, 10));
}

TEST_F(TProtocoloGraviterTest, FlightsThatDoNotRead)
{
    const std::string r = Absoluto(5, 0, 0, 0, 50, 0, 0.7f, 0.1f);
    // A header is 10 bytes, so the first case is one byte short. The last case cuts a 19-byte
    // record at 10: ending inside a record is an error, while running out exactly between records,
    // as in the 32767 case above, just ends the reading.
    const std::pair<std::string, const char*> casos[] = {
        {Cabecera(1, 1, 2024, 10, 0, 3, 1).substr(0, 9), "Error Graviter 1"},
        {Cabecera(32, 1, 2024, 10, 0, 3, 1) + r, "Error Graviter 1"},
        {Cabecera(1, 13, 2024, 10, 0, 3, 1) + r, "Error Graviter 1"},
        {Cabecera(1, 1, 2024, 25, 0, 3, 1) + r, "Error Graviter 1"},
        {Cabecera(1, 1, 2024, 10, 0, 3, 1) + r.substr(0, 10), "Error Graviter 20"},
    };
    for (const auto& c : casos) {
        TVolGPS v(nullptr);
        EXPECT_EQ(Mensaje([&] {
                      p.Lee_Vuelo(nullptr, v, nullptr, nullptr, static_cast<int64_t>(c.first.size()),
                                  reinterpret_cast<const uint8_t*>(c.first.data()));
                  }),
                  c.second);
    }
    // Cut at every byte: it fails or reads, never past the bytes.
    const std::string entero = Cabecera(1, 1, 2024, 10, 0, 3, 3) + r + Delta(1, 1) + r;
    for (size_t n = 0; n < entero.size(); ++n) {
        TVolGPS v(nullptr);
        const std::string parte = entero.substr(0, n);
        // The bytes go into a vector of exactly n elements, so a read past the end leaves the
        // allocation, where a memory checker can notice it. The outcome of each cut is not
        // compared.
        const std::vector<uint8_t> copia(parte.begin(), parte.end());
        Mensaje([&] { p.Lee_Vuelo(nullptr, v, nullptr, nullptr, static_cast<int64_t>(n), copia.data()); });
    }
}

// A memory image: the blocks at their addresses from S on, each block's next address first.
struct Imagen {
    std::string memoria;
    int32_t inicio = TProtocoloGraviter::kBaseDirecciones;
    // The bytes after S: the memory, "*", the check byte and two more.
    std::string Trailer() const
    {
        // The check byte is the XOR of the three address bytes of S and the whole memory; the "*"
        // and the line end stay out of it. For a start of 1700 (00 06 A4) the address part is A2.
        uint8_t x = static_cast<uint8_t>((inicio >> 16) ^ (inicio >> 8) ^ inicio);
        for (char c : memoria) x ^= static_cast<uint8_t>(c);
        return memoria + "*" + static_cast<char>(x) + "\r\n";
    }
};

// An address as the image stores it: three bytes, high byte first. 0xFFFFFF in that place marks
// the open block.
std::string Dir(int32_t a)
{
    return std::string{static_cast<char>((a >> 16) & 0xFF), static_cast<char>((a >> 8) & 0xFF),
                       static_cast<char>(a & 0xFF)};
}

TEST_F(TProtocoloGraviterTest, MemoryImagesAndTheirAddresses)
{
    const std::string f1 = Cabecera(1, 1, 2024, 10, 0, 3, 1) + Absoluto(5, 0, 0, 0, 50, 0, 0.7f, 0.1f);
    const std::string f2 = Cabecera(2, 1, 2024, 10, 0, 3, 1) + Absoluto(6, 0, 0, 0, 60, 0, 0.7f, 0.1f);
    const int32_t b = TProtocoloGraviter::kBaseDirecciones;
    // Two blocks from 1700, then the open block that ends the chain.
    Imagen lineal;
    // Each block is 3 address bytes plus its flight. A flight here has 10 + 19 = 29 bytes, so the
    // blocks start at 1700, 1732 and 1764, and the memory is 67 bytes long.
    const int32_t segundo = b + 3 + static_cast<int32_t>(f1.size());
    const int32_t tercero = segundo + 3 + static_cast<int32_t>(f2.size());
    lineal.memoria = Dir(segundo) + f1 + Dir(tercero) + f2 + Dir(0xFFFFFF);
    const int32_t d = static_cast<int32_t>(lineal.memoria.size());
    // The same blocks with the ring wrapped: the second block and the open one start the memory,
    // the first block (at S) ends it.
    Imagen anillo;
    const int32_t abierto = b + 3 + static_cast<int32_t>(f2.size());
    anillo.memoria = Dir(abierto) + f2 + Dir(0xFFFFFF) + Dir(b) + f1;
    // The chain starts at 1735, after the open block's three bytes, goes back to 1700 for the
    // second flight and ends at 1732. The flights must still come out in the order of the chain,
    // not of their addresses.
    anillo.inicio = abierto + 3;
    struct Caso {
        const char* nombre;
        Imagen imagen;
        int tracks;
        const char* error;
    };
    Imagen alto = lineal;
    // 1768, while the memory's last byte is at 1766.
    alto.inicio = b + d + 1;
    Imagen bajo = lineal;
    bajo.inicio = 1699;
    Imagen fuera = lineal;
    // The first block's link now points to 6700, far beyond the image.
    fuera.memoria.replace(0, 3, Dir(b + 5000));
    Imagen atras = lineal;
    // The link points to 1701, inside the block's own three address bytes, which would leave its
    // flight a negative length.
    atras.memoria.replace(0, 3, Dir(b + 1));
    Imagen cero = lineal;
    cero.inicio = 0;
    const Caso casos[] = {
        {"linear", lineal, 2, nullptr},
        {"ring", anillo, 2, nullptr},
        {"start past the memory", alto, 0, "Error Graviter 18 "},
        {"start below 1700", bajo, 0, "Error Graviter 18 "},
        {"start 0", cero, 0, "Error Graviter 18 "},
        {"block outside", fuera, 0, "Error Graviter 21"},
        {"block before its start", atras, 0, "Error Graviter 15"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        VectorP<TVolGPS> tracks(1, 1, true);
        const std::string m = Mensaje([&] {
            // Trailer() is computed here, after the cases were altered, so the check byte agrees
            // with each image and the failures come from the addresses.
            p.Lee_Memoria(nullptr, tracks, c.imagen.inicio, c.imagen.Trailer(), nullptr, true);
        });
        if (c.error) {
            // A prefix comparison, so text that follows the error number does not matter.
            EXPECT_EQ(m.rfind(c.error, 0), 0u) << m;
            continue;
        }
        EXPECT_EQ(m, "");
        ASSERT_EQ(tracks.Num(), c.tracks);
        EXPECT_EQ(tracks[0].puntos[0].tiempo, TTempsUTC(2024, 1, 1, 0, 0, 50));
        EXPECT_EQ(tracks[1].puntos[0].tiempo, TTempsUTC(2024, 1, 2, 0, 1, 0));
    }
    // Without one track per flight every flight goes into the first.
    VectorP<TVolGPS> uno(1, 1, true);
    p.Lee_Memoria(nullptr, uno, lineal.inicio, lineal.Trailer(), nullptr, false);
    ASSERT_EQ(uno.Num(), 1);
    EXPECT_EQ(uno[0].Num_Points(), 2);
}

// Adds an open port and the protocol object that the application's own lookup returns for it. The
// tests use that object through digifly, not the inherited p.
class TProtocoloGraviterPuerto : public TProtocoloGraviterTest {
protected:
    void SetUp() override
    {
        TProtocoloGraviterTest::SetUp();
        TConfigPuerto& registro = Config->Puertos.Get_Puerto(0);
        // The name selects the protocol, so it is stored before the port is opened and before
        // Protocolo_Puerto looks the object up. The cast then proves that "Digifly" leads to this
        // class.
        registro.Nombre_Protocolo = "Digifly";
        ASSERT_TRUE(puerto.Abre(38400, 400, registro));
        digifly = dynamic_cast<TProtocoloGraviter*>(Protocolo_Puerto(0));
        ASSERT_NE(digifly, nullptr);
    }
    void TearDown() override
    {
        // The port is closed before the base class takes down what the fixture set up for it.
        puerto.Cierra();
        TProtocoloGraviterTest::TearDown();
    }
    // The identification answer of a model.
    static std::string Id(const char* modelo)
    {
        std::string r(modelo);
        // The model is padded with spaces to 26 characters, so the number and the pilot's name
        // stand at fixed places whatever the model's length. The whole answer has 43 bytes.
        r.resize(26, ' ');
        return r + "12345" + " " + "ANA PILOT\r\n";
    }
    TPuertoCom puerto;
    TProtocoloGraviter* digifly = nullptr;
};

TEST_F(TProtocoloGraviterPuerto, IdentificationAndTheModelsOffers)
{
    struct Caso {
        const char* modelo;
        int tipo;
        int entradas;
    };
    const Caso casos[] = {{"DIGIFLY RUNNER", 1, 0}, {"DIGIFLY FLYER", 2, 0}, {"DIGIFLY LEONARDO", 0, 2}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo);
        Hablador h(pty);
        h.Responde("V", Id(c.modelo));
        h.Empieza();
        DString producto;
        digifly->Identifica(nullptr, producto, puerto, nullptr, false);
        h.Para();
        // The product keeps its padding: the first 25 characters are expected, trailing spaces
        // included.
        EXPECT_EQ(std::string(producto.c_str()), Id(c.modelo).substr(0, 25));
        EXPECT_STREQ(digifly->Texto_Id1.c_str(), "12345");
        EXPECT_STREQ(digifly->Texto_Id2.c_str(), "ANA PILOT");
        EXPECT_EQ(digifly->Tipo_Modelo, c.tipo);
        TVectorTracksDisp lista;
        digifly->Lista_Tracks(puerto, lista);
        EXPECT_EQ(lista.Num(), c.entradas);
    }
    // The flyer downloads nothing.
    digifly->Tipo_Modelo = 2;
    VectorP<TVolGPS> tracks(1, 1, true);
    // No talker is running at this point, so the refusal has to come without an answer from the
    // instrument.
    EXPECT_EQ(Mensaje([&] { digifly->Recibe_Tracks(nullptr, tracks, puerto, nullptr, false, 0); }), "NOP");

    Hablador h(pty);
    h.Responde("V", std::string(39, 'x') + "\r\n");
    h.Empieza();
    DString producto;
    EXPECT_EQ(Mensaje([&] { digifly->Identifica(nullptr, producto, puerto, nullptr, false); }), "Error Graviter 4");
    h.Para();
}

TEST_F(TProtocoloGraviterPuerto, TheWholeMemoryAndTheLastFlightOverThePort)
{
    // Sets the model that offers downloads directly, which spares an identification before each
    // transfer.
    digifly->Tipo_Modelo = 0;
    const std::string f1 = Cabecera(1, 1, 2024, 10, 0, 3, 1) + Absoluto(5, 0, 0, 0, 50, 0, 0.7f, 0.1f);
    Imagen imagen;
    imagen.memoria = Dir(imagen.inicio + 3 + static_cast<int32_t>(f1.size())) + f1 + Dir(0xFFFFFF);
    {
        Hablador h(pty);
        // The answer repeats the command letter, then gives S and the image. The last argument of
        // Recibe_Tracks, 0 here, asks for the whole memory with "y"; 1 and -1 below ask for the
        // last flight with "z".
        h.Responde("y", "y" + Dir(imagen.inicio) + imagen.Trailer());
        h.Empieza();
        VectorP<TVolGPS> tracks(1, 1, true);
        EXPECT_EQ(Mensaje([&] { digifly->Recibe_Tracks(nullptr, tracks, puerto, nullptr, true, 0); }), "");
        h.Para();
        ASSERT_EQ(tracks.Num(), 1);
        EXPECT_EQ(tracks[0].Num_Points(), 1);
        std::ifstream volcado(Host("data/graviter.dat"), std::ios::binary);
        const std::string escrito((std::istreambuf_iterator<char>(volcado)), std::istreambuf_iterator<char>());
        // The dump must equal the received answer byte for byte, with the echoed "y" and the check
        // byte.
        EXPECT_EQ(escrito, "y" + Dir(imagen.inicio) + imagen.Trailer());
    }
    {
        // A bad check byte.
        std::string malo = imagen.Trailer();
        // The check byte is third from the end, before the carriage return and line feed. Flipping
        // one bit of it leaves the memory itself intact, so only the checksum can object.
        malo[malo.size() - 3] ^= 1;
        Hablador h(pty);
        h.Responde("y", "y" + Dir(imagen.inicio) + malo);
        h.Empieza();
        VectorP<TVolGPS> tracks(1, 1, true);
        EXPECT_EQ(Mensaje([&] { digifly->Recibe_Tracks(nullptr, tracks, puerto, nullptr, true, 0); }).rfind(
                      "Error Graviter 14 (checksum  ", 0),
                  0u);
        h.Para();
    }
    {
        Hablador h(pty);
        // A single flight comes without S, links or check byte, so the record count in its header
        // is what tells where it ends.
        h.Responde("z", "z" + f1);
        h.Empieza();
        VectorP<TVolGPS> tracks(1, 1, true);
        EXPECT_EQ(Mensaje([&] { digifly->Recibe_Tracks(nullptr, tracks, puerto, nullptr, false, 1); }), "");
        h.Para();
        EXPECT_EQ(tracks[0].Num_Points(), 1);
    }
    {
        // The last flight stops coming before its records are whole.
        Hablador h(pty);
        // The header announces two records and one is sent. From memory, data ending between
        // records is accepted; over the port the missing record is an error.
        h.Responde("z", "z" + Cabecera(1, 1, 2024, 10, 0, 3, 2) + Absoluto(5, 0, 0, 0, 50, 0, 0.7f, 0.1f));
        h.Empieza();
        VectorP<TVolGPS> tracks(1, 1, true);
        EXPECT_EQ(Mensaje([&] { digifly->Recibe_Tracks(nullptr, tracks, puerto, nullptr, false, -1); }),
                  "Error Graviter 20");
        h.Para();
    }
}

}  // namespace
