/*
 * Converts device records to and from engine objects byte by byte, low byte first, at fixed
 * offsets, so neither struct padding nor host byte order matters. A reader uses the record type to
 * choose its offsets, checks the length where fixed fields are read, then fetches them through
 * unchecked accessors such as U16 and F32. A writer takes a zeroed buffer from Nuevo, with the
 * fixed part plus text room, fills it through the matching P functions, and cuts most
 * variable-length records to the bytes used. Values the engine lacks are swapped for the record's
 * own markers on the way out and back on the way in. Failures leave through Lanza_ErrorPr.
 */
#include "gps/RegistrosGarmin.h"

#include <cmath>
#include <cstring>
#include <string>

#include "base/TColoresIG.h"
#include "data/Baliza.h"
#include "data/GarminIcon.h"
#include "geodesy/TDatum.h"
#include "geodesy/TPuntoCoord.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "tracks/TPuntVol.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// A signed 32-bit count of semicircles spans the full circle, 2^31 of them making 180 degrees.
// This factor is exact in a double, as it is 180 divided by a power of two.
constexpr double kGradosSemicirculo = 180.0 / 2147483648.0;
constexpr double kSemicirculosGrado = 2147483648.0 / 180.0;
constexpr double kGradosRadian = 57.29577951308232;
constexpr double kPi = 3.14159265358979323846;
// Altitude of the engine's objects without a value, and the standard's float for none.
constexpr float kSinAltitud = -9999.0f;
// Lies far beyond kLimiteFloat, so a field written with this marker is read back as having no
// value.
constexpr float kNoValido = 1.0e25f;
// A float beyond this is the standard's "no value".
constexpr double kLimiteFloat = 1e10;
// Depths between 0 and this replace the altitude.
constexpr double kMaxProfundidad = 20000;
// Widths of the fixed-width texts.
constexpr int kAnchoIdent = 6;
constexpr int kAnchoComentario = 40;
constexpr int kAnchoRuta = 20;
// With its terminator this fills the 30 bytes that Espacio_Textos_Garmin gives D202. Raising it
// without raising that room would write past the buffer.
constexpr int kMaxNombreRuta = 29;
// With its terminator this fills the 51 bytes of text room of D310 and D312, so the two numbers
// must change together.
constexpr int kMaxNombreTrack = 50;
// Bits of TPuntVol::flags.
constexpr uint8_t kPosicionValida = 1;
constexpr uint8_t kAltitudValida = 2;
// Kelvin at 0 degrees Celsius.
constexpr double kKelvin = 273.15;

// There is no bounds check here or in the accessors built on it. The caller must first have made
// sure that the record reaches the last byte it reads.
uint8_t U8(const TRegistroGarmin& r, int k) { return r[static_cast<size_t>(k)]; }
// The low byte comes first: bytes 34 12 (hex) give 0x1234.
uint16_t U16(const TRegistroGarmin& r, int k) { return static_cast<uint16_t>(U8(r, k) | (U8(r, k + 1) << 8)); }
// The same 16 bits taken as two's complement, so FF FF gives -1 and not 65535.
int16_t I16(const TRegistroGarmin& r, int k) { return static_cast<int16_t>(U16(r, k)); }
uint32_t U32(const TRegistroGarmin& r, int k)
{
    return static_cast<uint32_t>(U16(r, k)) | (static_cast<uint32_t>(U16(r, k + 2)) << 16);
}
int32_t I32(const TRegistroGarmin& r, int k) { return static_cast<int32_t>(U32(r, k)); }
float F32(const TRegistroGarmin& r, int k)
{
    const uint32_t v = U32(r, k);
    float f;
    // The bits are copied, not converted: the record holds the float's own 32-bit pattern. memcpy
    // does this without breaking the aliasing rules or needing an aligned offset.
    std::memcpy(&f, &v, sizeof f);
    return f;
}
double F64(const TRegistroGarmin& r, int k)
{
    // The low 32-bit half comes first, in keeping with the byte order inside each half.
    const uint64_t v = static_cast<uint64_t>(U32(r, k)) | (static_cast<uint64_t>(U32(r, k + 4)) << 32);
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
}

// Unchecked like U8: the record must already be large enough, which is why writers start from
// Nuevo and shrink the record only at the end.
void P8(TRegistroGarmin& r, int k, uint8_t v) { r[static_cast<size_t>(k)] = v; }
void P16(TRegistroGarmin& r, int k, uint16_t v)
{
    P8(r, k, static_cast<uint8_t>(v & 0xFF));
    P8(r, k + 1, static_cast<uint8_t>(v >> 8));
}
void P32(TRegistroGarmin& r, int k, uint32_t v)
{
    P16(r, k, static_cast<uint16_t>(v & 0xFFFF));
    P16(r, k + 2, static_cast<uint16_t>(v >> 16));
}
void PF32(TRegistroGarmin& r, int k, float f)
{
    uint32_t v;
    std::memcpy(&v, &f, sizeof v);
    P32(r, k, v);
}
void Relleno(TRegistroGarmin& r, int k, int n, uint8_t v)
{
    for (int i = 0; i < n; ++i) P8(r, k + i, v);
}

// The zero-terminated string at k, ending at the record's end at the latest; fin gets the offset
// after its terminator.
DString Cadena(const TRegistroGarmin& r, int k, int* fin = nullptr)
{
    std::string s;
    int i = k;
    while (i < static_cast<int>(r.size()) && r[static_cast<size_t>(i)] != 0) s += static_cast<char>(r[static_cast<size_t>(i++)]);
    // If no terminator was found this is one past the record's size. A further Cadena call from
    // there is harmless: its loop ends at once and it returns an empty text.
    if (fin) *fin = i + 1;
    return DString(s.c_str());
}

// The fixed-width text at k: up to ancho bytes (or a zero, or the record's end), blanks trimmed.
DString Texto_Fijo(const TRegistroGarmin& r, int k, int ancho)
{
    std::string s;
    for (int i = k; i < k + ancho && i < static_cast<int>(r.size()) && r[static_cast<size_t>(i)] != 0; ++i)
        s += static_cast<char>(r[static_cast<size_t>(i)]);
    const size_t a = s.find_first_not_of(' ');
    // A field of blanks only, or one that starts with a zero byte, gives an empty text. Leaving
    // here also means that the search for the last non-blank below must succeed.
    if (a == std::string::npos) return DString("");
    const size_t b = s.find_last_not_of(' ');
    return DString(s.substr(a, b - a + 1).c_str());
}

// The text upper-cased, cut at its first ".", truncated to ancho and padded with blanks.
void Escribe_Fijo(TRegistroGarmin& r, int k, int ancho, const char* texto)
{
    // A null text counts as empty and so fills the field with blanks.
    std::string s(texto ? texto : "");
    const size_t punto = s.find('.');
    if (punto != std::string::npos) s.resize(punto);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // One resize does both jobs, cutting a long text and padding a short one. With a width of 6,
    // "abc.wpt" has become "ABC" by now and is stored as "ABC" and three blanks. No terminator is
    // written.
    s.resize(static_cast<size_t>(ancho), ' ');
    for (int i = 0; i < ancho; ++i) P8(r, k + i, static_cast<uint8_t>(s[static_cast<size_t>(i)]));
}

// A zero-terminated copy of at most max characters of texto at k; the offset after it.
int Escribe_Cadena(TRegistroGarmin& r, int k, const char* texto, int max)
{
    // The limit leaves out the terminator, so the record needs room for max + 1 bytes at k. A null
    // text gives n = 0, and the loop never touches the pointer.
    const int n = std::min(static_cast<int>(std::strlen(texto ? texto : "")), max);
    for (int i = 0; i < n; ++i) P8(r, k + i, static_cast<uint8_t>(texto[i]));
    P8(r, k + n, 0);
    return k + n + 1;
}

// A new record of the type: fixed part plus room, all zero.
TRegistroGarmin Nuevo(int tipo)
{
    // An unknown type throws in Largo_Fijo_Garmin, so no buffer of a guessed size is made. Fields
    // that a writer skips go out as zero.
    return TRegistroGarmin(static_cast<size_t>(Largo_Fijo_Garmin(tipo) + Espacio_Textos_Garmin(tipo)), 0);
}

// An altitude float read: beyond the standard's range it has no value.
bool Altitud_Float(float f) { return f > -kLimiteFloat && f < kLimiteFloat; }

// The altitude to send: as it is, the standard's no-value when it has none.
float Altitud_Envio(float alt) { return alt > TPuntVol::kAltitudMinima ? alt : kNoValido; }

// Being marked as not returning lets functions with a result end in this call without a return
// statement. A negative tipo leaves the number out of the message.
[[noreturn]] void Lanza_Tipo(const char* texto, int tipo)
{
    DString t(texto);
    if (tipo >= 0) t << tipo;
    Lanza_ErrorPr(1, t.c_str(), "");
}

}  // namespace

// These sizes serve both as the least length a reader accepts and as the offset where the waypoint
// texts of D108 to D110 begin. A wrong entry would therefore break reading and writing alike.
int Largo_Fijo_Garmin(int tipo)
{
    switch (tipo) {
    case 100: return 58;
    case 103: return 60;
    case 104:
    case 107: return 65;
    case 108: return 48;
    case 109: return 52;
    case 110: return 62;
    case 150: return 115;
    case 151:
    case 152: return 124;
    case 154: return 126;
    case 155: return 127;
    case 201: return 21;
    // D202 is nothing but a terminated text, so it has no fixed part.
    case 202: return 0;
    case 210: return 20;
    case 300: return 13;
    case 301: return 21;
    case 302: return 25;
    case 303: return 20;
    case 304: return 24;
    case 310:
    case 311:
    case 312: return 2;
    case 600: return 8;
    default: Lanza_Tipo("Estructura Garmin desconocida D", tipo);
    }
}

int Espacio_Textos_Garmin(int tipo)
{
    switch (tipo) {
    case 108:
    case 109:
    case 110: return 165;
    case 202: return 30;
    case 210: return 30;
    case 310:
    case 312: return 51;
    // Types without variable-length texts need no extra room. Unlike the size table, this one does
    // not reject unknown types.
    default: return 0;
    }
}

void Comprueba_Largo_Garmin(const TRegistroGarmin& r, int minimo, const char* tipo, int numero)
{
    // Only a minimum is enforced: longer records pass, since texts or extra bytes may follow the
    // fixed part.
    if (static_cast<int>(r.size()) >= minimo) return;
    DString t("Garmin record too short: ");
    t << tipo;
    if (numero >= 0) t << numero;
    t << ", " << static_cast<int>(r.size()) << " bytes of " << minimo;
    Lanza_ErrorPr(1, t.c_str(), "");
}

TTempsUTC Tiempo_Garmin(uint32_t segundos)
{
    TTempsUTC t;
    // The sum is made in double because it can exceed 32 bits: the largest input, 4294967295,
    // becomes 4926032895 seconds since 1970.
    t.Set_Seconds(static_cast<double>(segundos) + static_cast<double>(kEpocaGarmin));
    return t;
}

bool Lee_Semicirculos(const TRegistroGarmin& r, int k, TPuntoCoord& p)
{
    TPuntoGrados g;
    // Latitude comes before longitude in the record. For example 0x20000000, which is 2^29, gives
    // 45 degrees.
    g.y = I32(r, k) * kGradosSemicirculo;
    g.x = I32(r, k + 4) * kGradosSemicirculo;
    DString error;
    // The error text is dropped here, and the caller decides what a failed shift means. p is
    // written only after success, and its altitude is not touched at all.
    if (!Transforma_Grados_Datum(g, 0, -1, error)) return false;
    p.latitud = g.y;
    p.longitud = g.x;
    return true;
}

void Escribe_Semicirculos(const TPuntoCoord& p, TRegistroGarmin& r, int k)
{
    TPuntoGrados g;
    g.x = p.longitud;
    g.y = p.latitud;
    DString error;
    if (!Transforma_Grados_Datum(g, -1, 0, error)) Lanza_ErrorPr(1, error.c_str(), "");
    // 180 degrees of longitude is -180: the value wraps into 32 bits.
    const auto semi = [](double grados) {
        // The value goes through a signed 64-bit integer because converting a negative double
        // straight to an unsigned type is undefined. One degree gives 11930464 and minus one
        // degree gives 4283036832, the two's complement form of -11930464.
        return static_cast<uint32_t>(static_cast<int64_t>(std::trunc(grados * kSemicirculosGrado)));
    };
    P32(r, k, semi(g.y));
    P32(r, k + 4, semi(g.x));
}

namespace {

// The colours of the track headers' colour indices.
const TColorIG kColores[16] = {
    TColoresIG::F_Black(),     TColoresIG::F_DarkRed(),     TColoresIG::F_DarkGreen(), TColoresIG::F_DarkYellow(),
    TColoresIG::F_DarkBlue(),  TColoresIG::F_DarkMagenta(), TColoresIG::F_DarkCyan(),  TColoresIG::F_LtGray(),
    TColoresIG::F_Gray(),      TColoresIG::F_LtRed(),       TColoresIG::F_LtGreen(),   TColoresIG::F_Yellow(),
    TColoresIG::F_LtBlue(),    TColoresIG::F_Magenta(),     TColoresIG::F_LtCyan(),    TColoresIG::F_White(),
};
constexpr int kSinIndiceColor = 255;

}  // namespace

int32_t Color_Garmin(int indice)
{
    if (indice < 0 || indice >= 16) return static_cast<int32_t>(TColoresIG::F_Black().color);
    return static_cast<int32_t>(kColores[indice].color);
}

int Indice_Color_Garmin(int32_t color)
{
    for (int i = 0; i < 16; ++i)
        if (static_cast<int32_t>(kColores[i].color) == color) return i;
    // A colour outside the table is not matched to a near one. Lee_Cabecera_Track_Garmin answers
    // this index with the track's next colour, so such a colour does not survive a round trip.
    return kSinIndiceColor;
}

int Str_a_GarminVarios(const char* texto1, const char* texto2, TRegistroGarmin& r, int k, int espacio)
{
    const int l1 = static_cast<int>(std::strlen(texto1));
    const int l2 = static_cast<int>(std::strlen(texto2));
    // For the 165 bytes of the long waypoint types, the two texts together may hold up to 159
    // characters. Longer ones throw instead of being cut, and this happens before a byte is
    // written.
    if (l1 + l2 + 6 > espacio) Lanza_ErrorPr(1, "Error 2 in Str_a_GarminVarios", "");
    if (l1 + l2 + 4 >= espacio) Lanza_ErrorPr(1, "Error 1 in Str_a_GarminVarios", "");
    k = Escribe_Cadena(r, k, texto1, l1);
    k = Escribe_Cadena(r, k, texto2, l2);
    P8(r, k++, 0);
    P8(r, k++, 0);
    return k;
}

void Lee_Baliza_Garmin(const TRegistroGarmin& r, int tipo, TBaliza& b)
{
    // Two passes over the type follow. The first checks the length, reads the texts and settles
    // where the position lies; the second reads altitude and symbol. The offset 6 holds for the
    // types that do not change it.
    int pos_posicion = 6;
    switch (tipo) {
    case 100: case 103: case 104: case 107: case 151: case 152: case 154: case 155:
        Comprueba_Largo_Garmin(r, Largo_Fijo_Garmin(tipo), "D", tipo);
        b.nombre_baliza = Texto_Fijo(r, 0, kAnchoIdent);
        b.comentario = Texto_Fijo(r, 18, kAnchoComentario);
        break;
    case 150:
        Comprueba_Largo_Garmin(r, Largo_Fijo_Garmin(tipo), "D", tipo);
        b.nombre_baliza = Texto_Fijo(r, 0, kAnchoIdent);
        b.comentario = Texto_Fijo(r, 75, kAnchoComentario);
        pos_posicion = 9;
        break;
    case 108: case 109: case 110: {
        const int inicio = Largo_Fijo_Garmin(tipo);
        Comprueba_Largo_Garmin(r, inicio, "D", tipo);
        int fin = 0;
        // The texts follow the fixed part one after the other, so the comment can be found only
        // through the end offset of the name. Further strings in the record are ignored.
        b.nombre_baliza = Cadena(r, inicio, &fin);
        b.comentario = Cadena(r, fin);
        pos_posicion = 24;
        break;
    }
    default: Lanza_Tipo("Formato de Balizas desconocido: D", tipo);
    }
    TPuntoCoord p = b.posicion;
    // A failed datum shift is not an error here: the waypoint keeps its former coordinates while
    // its texts, altitude and symbol are still taken from the record.
    if (Lee_Semicirculos(r, pos_posicion, p)) {
        b.posicion.longitud = p.longitud;
        b.posicion.latitud = p.latitud;
    }
    switch (tipo) {
    // Types without an altitude field get 0, not the -9999 that marks a missing value. D100 has no
    // symbol either, so the waypoint keeps the one it had.
    case 100: b.posicion.altitud = 0; break;
    case 103:
        b.posicion.altitud = 0;
        b.simbolo = TGarminIcon::Busca_Nombre_D103(U8(r, 58));
        break;
    case 104:
        b.posicion.altitud = 0;
        b.simbolo = TGarminIcon::Busca_Nombre(I16(r, 62));
        break;
    case 107:
        b.posicion.altitud = 0;
        b.simbolo = TGarminIcon::Busca_Nombre(U8(r, 58));
        break;
    case 108: case 109: case 110: {
        const float alt = F32(r, 32);
        // NaN fails both comparisons in Altitud_Float and so counts as no value too.
        b.posicion.altitud = Altitud_Float(alt) ? alt : kSinAltitud;
        if (tipo != 108) {
            const float prof = F32(r, 36);
            // A depth overrides the altitude and is stored as its negative: 12.5 becomes -12.5.
            // The no-value marker 1e25 fails the upper limit, so the altitude read above then
            // stands. D108 is left out of this step.
            if (prof > 0 && prof < kMaxProfundidad) b.posicion.altitud = -prof;
        }
        b.simbolo = TGarminIcon::Busca_Nombre(U16(r, 4));
        break;
    }
    case 150: b.posicion.altitud = I16(r, 17); break;
    case 151: case 152: b.posicion.altitud = I16(r, 118); break;
    case 154: case 155:
        b.posicion.altitud = I16(r, 118);
        b.simbolo = TGarminIcon::Busca_Nombre(I16(r, 124));
        break;
    default: break;
    }
}

TRegistroGarmin Escribe_Baliza_Garmin(const TBaliza& b, int tipo)
{
    // Checked before Nuevo, which would accept a route or track type that also has an entry in the
    // size table.
    switch (tipo) {
    case 100: case 103: case 104: case 107: case 150: case 151: case 152: case 154: case 155:
    case 108: case 109: case 110: break;
    default: Lanza_Tipo("Formato de Balizas desconocido: D", tipo);
    }
    TRegistroGarmin r = Nuevo(tipo);
    const int32_t simbolo = TGarminIcon::Busca_Numero(b.simbolo.c_str());
    if (tipo >= 108 && tipo <= 110) {
        if (tipo == 108) {
            P8(r, 1, 0xFF);
            P8(r, 3, 0x60);
        } else {
            P8(r, 0, 1);
            P8(r, 2, 0x1F);
            P8(r, 3, tipo == 109 ? 0x70 : 0x80);
            P32(r, 48, 0xFFFFFFFFu);
        }
        P16(r, 4, static_cast<uint16_t>(simbolo));
        Relleno(r, 10, 14, 0xFF);
        Escribe_Semicirculos(b.posicion, r, 24);
        // An altitude of -9999 goes out as 1e25, and Lee_Baliza_Garmin turns that back into -9999.
        PF32(r, 32, b.posicion.altitud > kSinAltitud ? b.posicion.altitud : kNoValido);
        Relleno(r, 44, 4, ' ');
        const int fin = Str_a_GarminVarios(b.nombre_baliza.c_str(), b.comentario.c_str(), r,
                                           Largo_Fijo_Garmin(tipo), Espacio_Textos_Garmin(tipo));
        // Drops the unused text room, so the record ends right after its last terminator.
        r.resize(static_cast<size_t>(fin));
        return r;
    }
    const DString nombre = b.Nombre_Mayusculas();
    const DString comentario = b.Comentario_Mayusculas();
    // From here on the types have fixed-width texts: long names and comments are cut at the first
    // dot or at the field's width and raise no error.
    Escribe_Fijo(r, 0, kAnchoIdent, nombre.c_str());
    if (tipo == 150) {
        Escribe_Semicirculos(b.posicion, r, 9);
        // The altitude becomes a signed whole number, cut toward zero: 812.7 is sent as 812. A
        // missing altitude travels as -9999, which fits in 16 bits.
        P16(r, 17, static_cast<uint16_t>(static_cast<int16_t>(b.posicion.altitud)));
        Escribe_Fijo(r, 75, kAnchoComentario, comentario.c_str());
        return r;
    }
    Escribe_Semicirculos(b.posicion, r, 6);
    Escribe_Fijo(r, 18, kAnchoComentario, comentario.c_str());
    switch (tipo) {
    // D103 numbers its symbols by a scheme of its own, hence the separate lookup here and in the
    // reader.
    case 103: P8(r, 58, static_cast<uint8_t>(TGarminIcon::Busca_Numero_D103(b.simbolo.c_str()))); break;
    case 104: P16(r, 62, static_cast<uint16_t>(simbolo)); break;
    // D107 has a single byte for the symbol, so only the low 8 bits of the number are sent.
    case 107: P8(r, 58, static_cast<uint8_t>(simbolo & 0xFF)); break;
    case 151: case 152: case 154: case 155:
        P16(r, 118, static_cast<uint16_t>(static_cast<int16_t>(b.posicion.altitud)));
        if (tipo >= 154) P16(r, 124, static_cast<uint16_t>(simbolo));
        break;
    default: break;
    }
    return r;
}

void Lee_Cabecera_Ruta_Garmin(const TRegistroGarmin& r, int tipo, TRuta& ruta)
{
    TStringNomFitx nombre;
    if (tipo == 201) {
        Comprueba_Largo_Garmin(r, Largo_Fijo_Garmin(tipo), "D", tipo);
        ruta.numero_ruta = U8(r, 0);
        nombre = Texto_Fijo(r, 1, kAnchoRuta).c_str();
    } else if (tipo == 202) {
        // No length check is needed, as Cadena stops at the record's end and an empty record gives
        // an empty name. The type has no route number, so the route keeps its own.
        nombre = Cadena(r, 0).c_str();
    } else {
        Lanza_ErrorPr(1, "Error: estructura D20X desconocida", "");
    }
    ruta.Set_Nombre(nombre);
}

TRegistroGarmin Escribe_Cabecera_Ruta_Garmin(const TRuta& ruta, int tipo)
{
    const DString nombre = ruta.Get_Nombre().nom_fitx_sinext();
    if (tipo == 201) {
        TRegistroGarmin r = Nuevo(201);
        // The field is one byte wide, so only the low 8 bits remain: route 300 would go out as 44.
        P8(r, 0, static_cast<uint8_t>(ruta.numero_ruta & 0xFF));
        Escribe_Fijo(r, 1, kAnchoRuta, nombre.c_str());
        return r;
    }
    if (tipo == 202) {
        TRegistroGarmin r = Nuevo(202);
        // Unlike D201, which is always 21 bytes, this record is cut to the length of the name plus
        // its terminator.
        r.resize(static_cast<size_t>(Escribe_Cadena(r, 0, nombre.c_str(), kMaxNombreRuta)));
        return r;
    }
    Lanza_ErrorPr(1, "Error: estructura D20X desconocida", "");
}

TRegistroGarmin Escribe_Enlace_Ruta_Garmin(int tipo)
{
    // For D210 this gives 50 bytes, 20 fixed and 30 of text room, and all of them are returned.
    // Those not set below stay zero.
    TRegistroGarmin r = Nuevo(tipo);
    P16(r, 0, 3);
    Relleno(r, 8, 12, 0xFF);
    P8(r, 21, 0xFF);
    P8(r, 22, 0xFF);
    return r;
}

void Lee_Cabecera_Track_Garmin(const TRegistroGarmin& r, int tipo, TVolGPS& track)
{
    if (tipo == 310 || tipo == 312) {
        Comprueba_Largo_Garmin(r, Largo_Fijo_Garmin(tipo), "D", tipo);
        track.nombre_dispositivo = Cadena(r, 2);
        const uint8_t color = U8(r, 1);
        // Indices from 16 to 254 also take this path, and Color_Garmin makes them black. Only 255,
        // which stands for no colour, asks the track for its next one.
        if (color < kSinIndiceColor) track.color_linea = Color_Garmin(color);
        else track.Set_Next_Colour();
    } else if (tipo == 311) {
        Comprueba_Largo_Garmin(r, Largo_Fijo_Garmin(tipo), "D", tipo);
        // D311 is read as having neither name nor colour, so both are reset and nothing remains
        // from an earlier header.
        track.nombre_dispositivo = "";
        track.color_linea = Color_Garmin(0);
    } else {
        Lanza_Tipo("Error, Unknown D31X structure ", tipo);
    }
}

TRegistroGarmin Escribe_Cabecera_Track_Garmin(const TVolGPS& track, int tipo)
{
    if (tipo == 310 || tipo == 312) {
        TRegistroGarmin r = Nuevo(tipo);
        P8(r, 0, 1);
        P8(r, 1, static_cast<uint8_t>(Indice_Color_Garmin(track.color_linea)));
        const DString nombre = track.Get_Nombre().nom_fitx_sinext();
        r.resize(static_cast<size_t>(Escribe_Cadena(r, 2, nombre.c_str(), kMaxNombreTrack)));
        return r;
    }
    if (tipo == 311) {
        TRegistroGarmin r = Nuevo(tipo);
        P16(r, 0, track.indice_dispositivo);
        return r;
    }
    Lanza_Tipo("Error, Unknown D31X structure ", tipo);
}

void Lee_Punto_Track_Garmin(const TRegistroGarmin& r, int tipo, TPuntVol& p)
{
    // Offset of the byte that marks the start of a new track; it moves with the fields each type
    // adds. An unknown type throws before anything is read or changed.
    int nuevo_track = 0;
    switch (tipo) {
    case 300: nuevo_track = 12; break;
    case 301: nuevo_track = 20; break;
    case 302: nuevo_track = 24; break;
    case 303: nuevo_track = 17; break;
    case 304: nuevo_track = 22; break;
    default: Lanza_Tipo("Error: estructura D3XX desconocida D", tipo);
    }
    Comprueba_Largo_Garmin(r, Largo_Fijo_Garmin(tipo), "D", tipo);
    TPuntoCoord pos = p.posicion;
    // The range test is needed because 32 bits can hold impossible latitudes: 0x7FFFFFFF is almost
    // 180 degrees. Such a point is not dropped: it keeps its former coordinates, is marked
    // invalid, and still takes the other fields.
    if (Lee_Semicirculos(r, 0, pos) && std::fabs(pos.longitud) <= 180 && std::fabs(pos.latitud) <= 90) {
        p.posicion.longitud = pos.longitud;
        p.posicion.latitud = pos.latitud;
    } else {
        p.validez_igc = 'V';
        p.flags = static_cast<uint8_t>(p.flags & ~kPosicionValida);
    }
    const uint32_t t = U32(r, 8);
    // The standard's "no time" stays a null time.
    if (t != 0xFFFFFFFFu) p.tiempo = Tiempo_Garmin(t);
    // The sense is reversed: the record marks the start of a track, while the engine's field marks
    // a point that continues one.
    p.continua_tramo = U8(r, nuevo_track) != 0 ? 0 : 1;
    float alt = kSinAltitud;
    if (tipo != 300) {
        const float f = F32(r, 12);
        // From D303 on a missing altitude also clears the altitude flag. D301 and D302 leave the
        // flag alone, and the depth below may still supply a value for them.
        if (Altitud_Float(f)) alt = f;
        else if (tipo >= 303) p.flags = static_cast<uint8_t>(p.flags & ~kAltitudValida);
    }
    if (tipo == 301 || tipo == 302) {
        const float prof = F32(r, 16);
        if (prof > 0 && prof < kMaxProfundidad) alt = -prof;
    }
    if (tipo == 302) {
        const float temp = F32(r, 20);
        // The record holds degrees Celsius and the engine kelvin, so 20 becomes 293.15. Without a
        // value the point keeps its temperature.
        if (Altitud_Float(temp)) p.temperatura = static_cast<float>(temp + kKelvin);
    }
    if (tipo == 304) {
        const float d = F32(r, 16);
        // Negative and huge distances are both reduced to -1, the single form of no distance.
        p.distancia_inicio = (d < 0 || d > kLimiteFloat) ? -1.0f : d;
    }
    p.posicion.altitud = alt;
    p.altitud_gps = alt;
}

TRegistroGarmin Escribe_Punto_Track_Garmin(const TPuntVol& p, int tipo)
{
    int nuevo_track = 0;
    switch (tipo) {
    case 300: nuevo_track = 12; break;
    case 301: nuevo_track = 20; break;
    case 302: nuevo_track = 24; break;
    case 303: nuevo_track = 17; break;
    case 304: nuevo_track = 22; break;
    default: Lanza_Tipo("Error: estructura D3XX desconocida D", tipo);
    }
    TRegistroGarmin r = Nuevo(tipo);
    Escribe_Semicirculos(p.posicion, r, 0);
    // Fractions of a second are dropped. A null time becomes -1, and a time before the Garmin
    // epoch is negative as well, so both are sent as no time by the next line.
    const double segundos = p.tiempo.is_NULL() ? -1 : std::floor(p.tiempo.Get_Seconds()) - kEpocaGarmin;
    // The upper limit is strict because 4294967295 is itself the no-time marker. The range test
    // must come before the cast, which is undefined for values that do not fit.
    P32(r, 8, segundos >= 0 && segundos < 4294967295.0 ? static_cast<uint32_t>(segundos) : 0xFFFFFFFFu);
    P8(r, nuevo_track, p.continua_tramo ? 0 : 1);
    if (tipo == 300) return r;
    PF32(r, 12, Altitud_Envio(p.Best_Altitude()));
    // No depth is written. A point below zero carries its negative altitude in the altitude field,
    // and this marker keeps the reader from replacing it.
    if (tipo == 301 || tipo == 302) PF32(r, 16, kNoValido);
    // Zero kelvin or less counts as no temperature. A real one is turned back into Celsius, 293.15
    // into 20.
    if (tipo == 302) PF32(r, 20, p.temperatura > 0 ? static_cast<float>(p.temperatura - kKelvin) : kNoValido);
    if (tipo == 304) {
        PF32(r, 16, p.distancia_inicio);
        P8(r, 21, 0xFF);
    }
    return r;
}

void Lee_Fecha_Hora_Garmin(const TRegistroGarmin& r, int tipo, TTempsUTC& t)
{
    if (tipo != 600 && tipo != 601) Lanza_ErrorPr(1, "Error: estructura D6XX desconocida", "");
    // D601 shares the layout of D600 and has no entry in the size table, so the length is looked
    // up under 600 while the message names the type asked for.
    Comprueba_Largo_Garmin(r, Largo_Fijo_Garmin(600), "D", tipo);
    // The record stores month and day before the year, whereas the constructor wants the year
    // first.
    t = TTempsUTC(U16(r, 2), U8(r, 0), U8(r, 1), I16(r, 4), U8(r, 6), U8(r, 7));
}

TRegistroGarmin Escribe_Fecha_Hora_Garmin(const TTempsUTC& t, int tipo)
{
    if (tipo != 600 && tipo != 601) Lanza_ErrorPr(1, "Error: estructura D6XX desconocida", "");
    TRegistroGarmin r = Nuevo(600);
    P8(r, 0, static_cast<uint8_t>(t.month));
    P8(r, 1, static_cast<uint8_t>(t.day));
    P16(r, 2, static_cast<uint16_t>(t.year));
    P16(r, 4, static_cast<uint16_t>(t.hour));
    P8(r, 6, static_cast<uint8_t>(t.minute));
    // The field is a whole byte, so a fraction of a second is cut: 59.9 is sent as 59.
    P8(r, 7, static_cast<uint8_t>(t.seconds));
    return r;
}

namespace {

// Radians of datum 0 into the record's position, shifted to the current datum.
void Pon_Posicion(double lat_rad, double lon_rad, TDatosGPSActual& d, float altitud)
{
    TPuntoGrados g;
    g.y = lat_rad * kGradosRadian;
    g.x = lon_rad * kGradosRadian;
    DString error;
    // Throws before d is touched, so a failed shift leaves the former position whole.
    if (!Transforma_Grados_Datum(g, 0, -1, error)) Lanza_ErrorPr(1, error.c_str(), "");
    d.Posicion.latitud = g.y;
    d.Posicion.longitud = g.x;
    d.Posicion.altitud = altitud;
}

}  // namespace

void Lee_Posicion_Garmin(const TRegistroGarmin& r, TDatosGPSActual& d)
{
    Comprueba_Largo_Garmin(r, kLargoD700, "D", 700);
    const double lat = F64(r, 0);
    // Written as a negated test so that NaN is rejected too: a plain "less than" would be false
    // for it and let it through.
    if (!(std::fabs(lat * kGradosRadian) >= 1e-5)) Lanza_ErrorPr(1, "Latitud 0!", "");
    Pon_Posicion(lat, F64(r, 8), d, 0);
}

void Lee_PVT_Garmin(const TRegistroGarmin& r, int tipo, TDatosGPSActual& d, bool satelites)
{
    // This branch ignores tipo and returns early, leaving position, time, speed and course as they
    // were.
    if (satelites) {
        Comprueba_Largo_Garmin(r, kLargoSatelites, "satellites", -1);
        d.Inicia_Satelites();
        int usados = 0;
        // Twelve entries of 7 bytes make up the 84 bytes checked above. Empty ones are added as
        // well, so the text always has the 12 entries that Inicia_Satelites announces.
        for (int i = 0; i < 12; ++i) {
            const int k = i * 7;
            const int id = U8(r, k) == 255 ? 0 : U8(r, k);
            const uint16_t snr = U16(r, k + 1);
            // The factor is 1000 / 65536, so a raw 32768 gives 500. Zero and values from 0xFF00 up
            // are taken as no signal.
            const float senyal = (snr == 0 || snr >= 0xFF00) ? 0.0f : static_cast<float>(snr * 0.0152587890625);
            const bool usado = (U8(r, k + 6) & 4) != 0;
            if (usado) ++usados;
            d.Anyade_Satelite(id, U8(r, k + 3), U16(r, k + 4), senyal, usado);
        }
        d.Satelites = usados > 0 ? usados : -1;
        return;
    }
    if (tipo != 800) Lanza_ErrorPr(1, "Error: Unknown D8XX structure.", "");
    Comprueba_Largo_Garmin(r, kLargoPVT, "D", tipo);
    // D800 gives the height above the ellipsoid and, separately, the ellipsoid's height above mean
    // sea level; their sum is the altitude above sea level.
    Pon_Posicion(F64(r, 26), F64(r, 34), d, F32(r, 0) + F32(r, 54));
    // Days to the start of the week, plus seconds into the week, minus leap seconds, give UTC
    // since the Garmin epoch. With 7000 days, 100000.25 seconds and 18 leap seconds the result is
    // 604899982.25.
    const double t = static_cast<double>(U32(r, 60)) * 86400.0 + F64(r, 18) - I16(r, 58);
    // Guards the cast to 32 bits below. If the time is unusable, Hora and Hora_Valida keep their
    // former values.
    if (std::isfinite(t) && t >= 0 && t < 4294967296.0) {
        const double entero = std::floor(t);
        d.Hora = Tiempo_Garmin(static_cast<uint32_t>(entero));
        // Tiempo_Garmin takes whole seconds only, so the fraction, 0.25 in the example above, is
        // added afterwards.
        d.Hora.seconds += static_cast<float>(t - entero);
        d.Hora_Valida = true;
    }
    const int16_t fix = I16(r, 16);
    d.Fix = fix != 0 && fix != 1;
    const double este = F32(r, 42);
    const double norte = F32(r, 46);
    double angulo = 0;
    if (std::fabs(este) < 1e-5 && std::fabs(norte) < 1e-5) {
        d.Velocidad = 0;
    } else {
        d.Velocidad = static_cast<float>(std::hypot(este, norte));
        angulo = std::atan2(norte, este);
    }
    // atan2 counts anticlockwise from east, while a course counts clockwise from north. Pure north
    // is an angle of pi/2 and gives 0; pure west is pi and gives -pi/2, which the next line turns
    // into 3 pi/2.
    double rumbo = kPi / 2 - angulo;
    if (rumbo < 0) rumbo += 2 * kPi;
    d.Rumbo = static_cast<float>(rumbo);
    d.HDOP = F32(r, 4);
}
