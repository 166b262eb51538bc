/*
 * Searches cities and streets in the index section of a map file. Lee checks the header, keeps the
 * record table and notes where the cities, postcodes and compressed street blocks lie; those are
 * read when a search first needs them, so the file object must outlive its use here. Busca holds
 * the lock, loads the cities and then searches either cities or, once the city index is known, the
 * streets of that city. Both searches fill a limited result list and gather the characters that
 * follow the typed text in the matches.
 */
#include "vector/TBuscadorCalles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/Archivos.h"
#include "base/BMString.h"
#include "geodesy/TRectCoord.h"
#include "tracks/TPolilineaCoords.h"
#include "vector/TFicheroThreaded.h"
#include "vector/TRedMapa.h"
#include "platform/crt/BytesLE.h"

namespace {

constexpr int32_t kVersionMaxima = 4;
constexpr int32_t kTamRegistro = 36;
constexpr int32_t kTamCiudadAntigua = 100;
constexpr int32_t kTamCiudadV4 = 16;
constexpr int32_t kValorComprobacion = 4;
// A city entry of kind 8 is a city; greater kinds are places inside their parent; 0 a country.
constexpr uint16_t kTipoCiudad = 8;
// The parent value of an entry that has none. Lee refuses more than this many entries, so no real
// index can equal it.
constexpr uint16_t kSinPadre = 65535;
// Bytes of a city name in the older entries.
constexpr int32_t kNombreCiudadAntiguo = 80;
// A street group grows while its decompressed sizes stay below this.
constexpr int64_t kMaxGrupo = 1000000;
// A street block that declares more than this is damage.
constexpr int64_t kMaxBloque = 16 * 1024 * 1024;
// The fixed part of a street entry before its ranges.
constexpr int32_t kCabeceraCalle = 16;
// The built-in alphabets.
constexpr char16_t kTecladoDefecto[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ|1234567890,.";
constexpr char16_t kTecladoES[] = u"ABCDEFGHIJKLMN\u00D1OPQRSTUVWXYZ|1234567890,.";
constexpr char16_t kTecladoTU[] = u"ABC\u00C7DEFG\u011EHI\u0130JKLMNO\u00D6PRS\u015ETU\u00DCVYZ|1234567890,.";
constexpr char16_t kTecladoAR[] =
    u"\uFE83\uFE8F\uFE9D\uFEA9\uFEEB\uFEED\uFEA1\uFEC1\uFEF1\uFED9\uFEDD\uFEE1\uFEE5\uFEB9\uFEC9\uFED1\uFEBD\uFED5"
    u"\uFEAD\uFEB1\uFE95\uFE99\uFEA5\uFEAB\uFEC5\uFECD|,.1234567890";
constexpr char16_t kTecladoGR[] =
    u"\u0391\u0392\u0393\u0394\u0395\u03DC\u0396\u0397\u0398\u0399\u039A\u039B\u039C\u039D\u039E\u039F\u03A0\u03FA"
    u"\u03D8\u03A1\u03A3\u03A4\u03A5\u03A6\u03A7\u03A8\u03A9\u03E0\u03E1|1234567890,.";

using plat::le::U16;
int16_t I16(const uint8_t* p) { return static_cast<int16_t>(U16(p)); }
using plat::le::U32;
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }
float F32(const uint8_t* p)
{
    const uint32_t u = U32(p);
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// The deepest non-zero of area numbers 1 to 3, else number 0.
int32_t Ciudad_Areas(const uint8_t* p)
{
    // Area numbers 12, 40, 0, 0 give 40, and 12, 0, 0, 0 give 12.
    for (int k = 3; k >= 1; --k)
        if (U16(p + 2 * k) != 0) return U16(p + 2 * k);
    return U16(p);
}

// The query normalised as the index stores names: upper case, no accents.
DString Normaliza(const DString& text, int codepage)
{
    DString t(text);
    t.SetCodepage(codepage);
    t.A_Mayusculas(true);
    t.SimplificaAcentosEnyesEtc();
    return t;
}

// Appends the marked characters in increasing code.
void Anyade_Marcas(const bool (&marcas)[256], DString& next)
{
    // Starts at 1 because a NUL is no character to offer. The callers index the marks by unsigned
    // char, so accented bytes fall in 128 to 255.
    for (int c = 1; c < 256; ++c)
        if (marcas[c]) next << static_cast<char>(c);
}

// Reads from the kept file under its lock: n bytes at pos.
bool Lee_En(TFicheroThreaded& f, int64_t pos, void* out, int64_t n)
{
    // An empty table counts as read without touching the file.
    if (n == 0) return true;
    // The length is cut to 32 bits in the call below, so a longer one is refused first.
    if (n < 0 || n > INT32_MAX) return false;
    TLock bloqueo(f.Lock(), true);
    return f.LeeBytesPos(pos, out, static_cast<int32_t>(n));
}

}  // namespace

TBuscadorCalles::TBuscadorCalles(TRedMapa* network, int cp) : red(network), codepage(cp), prefijos(100, 100), sufijos(100, 100) {}

TBuscadorCalles::~TBuscadorCalles() = default;

// Reads the section in its fixed order from the current position and gives up at the first value
// that does not fit. The members may then be half filled, but fichero is set last, so on an object
// that has never been read the loaders find no file and refuse.
bool TBuscadorCalles::Lee(TFicheroThreaded& f)
{
    const auto quedan = [&f]() { return f.FileSize64() - f.PosActual64(); };
    const auto leer = [&f](int32_t& v) {
        uint8_t b[4];
        if (!f.LeeBytes(b, 4)) return false;
        v = I32(b);
        return true;
    };
    // A block of count entries of size bytes each must lie within the file.
    const auto cabe = [&quedan](int64_t count, int64_t size) { return count >= 0 && size >= 0 && count * size <= quedan(); };
    const auto salta = [&f, &cabe](int64_t count, int64_t size) {
        if (!cabe(count, size)) return false;
        f.Posicionate64(f.PosActual64() + count * size);
        return true;
    };

    // Some fields exist only from a version on: compresion from 2 and num_sufijos from 3. The
    // record size, city entry size and check value must match exactly, since the code below steps
    // through the tables by those sizes.
    int32_t check = 0, ignorado = 0;
    if (!leer(version) || version < 1 || version > kVersionMaxima) return false;
    if (version >= 2) {
        if (!leer(compresion)) return false;
    } else {
        compresion = 1;
    }
    if (!leer(valor_a) || !leer(tam_registro) || tam_registro != kTamRegistro) return false;
    if (!leer(tam_ciudad) || tam_ciudad != (version >= 4 ? kTamCiudadV4 : kTamCiudadAntigua)) return false;
    if (!leer(check) || check != kValorComprobacion || !leer(ignorado)) return false;
    if (!leer(num_prefijos)) return false;
    num_sufijos = 0;
    if (version >= 3 && !leer(num_sufijos)) return false;
    if (!leer(num_ciudades) || !leer(valor_b) || !leer(num_registros) || !leer(tam_comprimido)) return false;
    if (num_ciudades < 0 || num_ciudades > kSinPadre || num_registros < 0 || tam_comprimido < 0) return false;

    // Every string takes at least its length and its NUL.
    for (auto [lista, n] : {std::pair{&prefijos, num_prefijos}, std::pair{&sufijos, num_sufijos}}) {
        if (!cabe(n, 2)) return false;
        lista->Vacia(true);
        for (int32_t i = 0; i < n; ++i) {
            DString s;
            if (!f.Lee_Str_Bin(s)) return false;
            s.SetCodepage(codepage);
            lista->Insert(&s);
        }
    }

    if (version >= 4) {
        uint8_t b[16];
        if (!leer(tam_pool) || tam_pool < 0 || !f.LeeBytes(b, 16)) return false;
        for (int k = 0; k < 4; ++k) area[k] = F32(b + 4 * k);
        // k is the float of bit pattern 0x37800500, a little above 1/65536.
        const uint32_t patron = 0x37800500u;
        float k;
        std::memcpy(&k, &patron, sizeof k);
        // The corners of a version 4 city are 16-bit steps from the low corner of the area. With
        // an area 10 wide, the value 32768 lies about 5.0008 above area[0].
        escala_x = (area[2] - area[0]) * k;
        escala_y = (area[3] - area[1]) * k;
    }
    // Only the position is kept; salta checks that the table fits and moves past it, and
    // Carga_Ciudades reads it later.
    pos_ciudades = f.PosActual64();
    if (!salta(num_ciudades, tam_ciudad)) return false;
    if (version >= 4) {
        if (!salta(tam_pool, 1)) return false;
        if (!leer(num_postales) || !leer(tam_postal)) return false;
        if (num_postales < 0 || (num_postales > 0 && tam_postal < 1)) return false;
        pos_postales = f.PosActual64();
        // Each postcode takes tam_postal bytes of text and 2 bytes of city number. The texts come
        // first as one block and the numbers after them, which is how Carga_Postales reads them.
        if (!salta(num_postales, int64_t(tam_postal > 0 ? tam_postal : 0) + 2)) return false;
        uint8_t b[2];
        if (!f.LeeBytes(b, 2)) return false;
        // A count of 16-bit characters, not of bytes, hence the size 2 in the check.
        const int16_t largo = I16(b);
        if (largo < 0 || !cabe(largo, 2)) return false;
        teclado.assign(static_cast<size_t>(largo), u'\0');
        for (int16_t i = 0; i < largo; ++i) {
            if (!f.LeeBytes(b, 2)) return false;
            teclado[static_cast<size_t>(i)] = static_cast<char16_t>(U16(b));
        }
    }
    if (!cabe(num_registros, kTamRegistro)) return false;
    registros.assign(static_cast<size_t>(num_registros) * kTamRegistro, 0);
    if (num_registros > 0 && !f.LeeBytes(registros.data(), num_registros * kTamRegistro)) return false;
    // Trailing unused records (byte 8 and the area numbers all zero) are dropped.
    while (num_registros > 0) {
        // Such records would give city 0 after the higher numbers and break the ascending order
        // that Busca_Calles skips by.
        const uint8_t* r = &registros[static_cast<size_t>(num_registros - 1) * kTamRegistro];
        if (r[8] != 0 || U16(r) != 0 || U16(r + 2) != 0 || U16(r + 4) != 0 || U16(r + 6) != 0) break;
        --num_registros;
    }
    registros.resize(static_cast<size_t>(num_registros) * kTamRegistro);
    registros.shrink_to_fit();
    pos_calles = f.PosActual64();
    if (!salta(tam_comprimido, 1)) return false;
    // Kept without taking ownership.
    fichero = &f;
    return true;
}

// Reads the table once. The flag is set before the work and ciudades is filled by the last swap,
// so a failed load of a table with entries is remembered and answers false from then on without
// reading again.
bool TBuscadorCalles::Carga_Ciudades()
{
    if (ciudades_leidas) return !ciudades.empty() || num_ciudades == 0;
    ciudades_leidas = true;
    if (fichero == nullptr) return false;
    tabla_ciudades.assign(static_cast<size_t>(num_ciudades) * static_cast<size_t>(tam_ciudad), 0);
    if (!Lee_En(*fichero, pos_ciudades, tabla_ciudades.data(), int64_t(tabla_ciudades.size()))) return false;
    if (version >= 4) {
        pool_nombres.assign(static_cast<size_t>(tam_pool) + 10, 0);
        if (!Lee_En(*fichero, pos_ciudades + int64_t(tabla_ciudades.size()), pool_nombres.data(), tam_pool)) return false;
        // Every name must end before the pool does.
        if (tam_pool > 0 && pool_nombres[static_cast<size_t>(tam_pool) - 1] != 0) return false;
    }
    std::vector<Ciudad> tabla(static_cast<size_t>(num_ciudades));
    for (int32_t i = 0; i < num_ciudades; ++i) {
        const uint8_t* e = &tabla_ciudades[static_cast<size_t>(i) * static_cast<size_t>(tam_ciudad)];
        Ciudad& c = tabla[static_cast<size_t>(i)];
        if (version >= 4) {
            const uint32_t offset = U32(e);
            if (offset >= static_cast<uint32_t>(tam_pool)) {
                // With an empty pool the only offset accepted is 0, which stands for an empty
                // name.
                if (tam_pool != 0 || offset != 0) return false;
                c.nombre = "";
            } else {
                // Names are pointers into pool_nombres, or into tabla_ciudades for older versions,
                // and not copies: neither buffer may be resized while ciudades is in use.
                c.nombre = &pool_nombres[offset];
            }
            c.tipo = U16(e + 4);
            c.padre = U16(e + 6);
            for (int k = 0; k < 4; ++k) {
                // Even k is an x and odd k a y, so rect holds low x, low y, high x, high y, the
                // order Busca_Ciudades takes it in.
                const float escala = (k % 2 == 0) ? escala_x : escala_y;
                c.rect[k] = static_cast<float>(U16(e + 8 + 2 * k)) * escala + area[k % 2];
            }
        } else {
            c.nombre = reinterpret_cast<const char*>(e);
            c.tipo = U16(e + 80);
            c.padre = U16(e + 82);
            for (int k = 0; k < 4; ++k) c.rect[k] = F32(e + 84 + 4 * k);
        }
        // An older name may fill its 80 bytes with no NUL, so the length is bounded here and the
        // name must be used together with longitud.
        c.longitud = version >= 4 ? static_cast<int32_t>(std::strlen(c.nombre))
                                  : static_cast<int32_t>(strnlen(c.nombre, kNombreCiudadAntiguo));
        // One parent outside the table rejects the entire table, so a padre other than kSinPadre
        // can be used as an index.
        if (c.padre != kSinPadre && c.padre >= num_ciudades) return false;
    }
    ciudades.swap(tabla);
    return true;
}

// Like the cities, tried once. False also means a file without postcodes, which callers treat as
// nothing to look up. postales is swapped in last and marks success.
bool TBuscadorCalles::Carga_Postales()
{
    if (postales_leidas) return !postales.empty();
    postales_leidas = true;
    if (fichero == nullptr || num_postales <= 0) return false;
    std::vector<char> textos(static_cast<size_t>(num_postales) * static_cast<size_t>(tam_postal));
    std::vector<uint8_t> numeros(static_cast<size_t>(num_postales) * 2);
    if (!Lee_En(*fichero, pos_postales, textos.data(), int64_t(textos.size())) ||
        !Lee_En(*fichero, pos_postales + int64_t(textos.size()), numeros.data(), int64_t(numeros.size())))
        return false;
    ciudad_postal.resize(static_cast<size_t>(num_postales));
    for (int32_t i = 0; i < num_postales; ++i) ciudad_postal[static_cast<size_t>(i)] = I16(&numeros[2 * static_cast<size_t>(i)]);
    postales.swap(textos);
    return true;
}

int32_t TBuscadorCalles::Ciudad_Registro(int32_t record) const
{
    return Ciudad_Areas(&registros[static_cast<size_t>(record) * kTamRegistro]);
}

// Climbs from the entry through its parents to the first of kind 0 and copies its name: a place,
// its city, then the country. The name stays empty when the chain ends before one.
void TBuscadorCalles::Nombre_Raiz(int32_t entry, DString& out) const
{
    out = "";
    // A chain longer than the table loops: it ends with no country.
    for (int32_t pasos = 0; pasos <= num_ciudades && entry >= 0 && entry < num_ciudades; ++pasos) {
        const Ciudad& c = ciudades[static_cast<size_t>(entry)];
        if (c.tipo == 0) {
            out.strncpy(c.nombre, c.longitud);
            out.SetCodepage(codepage);
            return;
        }
        if (c.padre == kSinPadre) return;
        entry = c.padre;
    }
}

// Takes the first postcode in table order that names the entry; a city with several shows just
// that one.
void TBuscadorCalles::Postal_Ciudad(int32_t entry, DString& out)
{
    out = "";
    if (!Carga_Postales()) return;
    for (int32_t i = 0; i < num_postales; ++i) {
        if (ciudad_postal[static_cast<size_t>(i)] != entry) continue;
        const char* t = &postales[static_cast<size_t>(i) * static_cast<size_t>(tam_postal)];
        // A postcode as long as the field has no NUL after it, hence the bounded length.
        out.strncpy(t, static_cast<int>(strnlen(t, static_cast<size_t>(tam_postal))));
        return;
    }
}

// A postcode decides before the name: the first equal one gives the city, or -1 if its number is
// out of range. Without a matching postcode the name is tried. The answer is -1 when nothing fits.
int32_t TBuscadorCalles::Busca_Indice_Ciudad(const DString& city, const DString& postcode)
{
    if (!Carga_Ciudades()) return -1;
    if (!postcode.IsEmpty() && Carga_Postales()) {
        const int32_t n = postcode.strlen();
        for (int32_t i = 0; i < num_postales; ++i) {
            const char* t = &postales[static_cast<size_t>(i) * static_cast<size_t>(tam_postal)];
            // Comparing lengths first keeps memcmp within the field, as n can then be no more than
            // tam_postal.
            if (static_cast<int32_t>(strnlen(t, static_cast<size_t>(tam_postal))) != n || std::memcmp(t, postcode.c_str(), static_cast<size_t>(n)) != 0)
                continue;
            const int32_t c = ciudad_postal[static_cast<size_t>(i)];
            return c >= 0 && c < num_ciudades ? c : -1;
        }
    }
    const DString buscada = Normaliza(city, codepage);
    const int32_t largo = buscada.strlen();
    if (largo == 0) return -1;
    int32_t hallada = -1;
    for (int32_t i = 0; i < num_ciudades; ++i) {
        const Ciudad& c = ciudades[static_cast<size_t>(i)];
        if (c.tipo < kTipoCiudad || c.longitud != largo) continue;
        // Equal lengths and a match at position 0 together mean the whole name.
        if (Busca_Texto(c.nombre, c.longitud, buscada.c_str(), 0, false, true, true, codepage) != 0) continue;
        // A place inside a city answers with its parent. The loop runs on after a match, so with
        // several entries of the same name the last one in the table decides.
        hallada = c.tipo == kTipoCiudad ? i : (c.padre == kSinPadre ? -1 : c.padre);
    }
    return hallada;
}

// Holds the lock for the entire search, because the street blocks are used in place in the cache.
// Bloque_Calles takes the same lock again inside it.
bool TBuscadorCalles::Busca(TGeoCode& query, VectorP<TGeoCode>& results, int flags, int maximum, DString& next)
{
    TLock bloqueo(&seccion, true);
    if (!Carga_Ciudades()) return false;
    if (query.street.IsEmpty() && query.street_short.IsEmpty()) return Busca_Ciudades(query, results, flags, maximum, next);
    // An index below 1 counts as not chosen and is looked up. The result is written back into the
    // query, so a later search with the same query can skip this step.
    if (query.city_index < 1) query.city_index = Busca_Indice_Ciudad(query.city, query.postcode);
    if (query.city_index < 0 || query.city_index >= num_ciudades) return false;
    return Busca_Calles(query, query.city_index, results, flags, maximum, next);
}

// Finds the text anywhere in a name. Matches past the maximum are still counted and still mark
// their next character, so next covers the matches that are not listed.
bool TBuscadorCalles::Busca_Ciudades(TGeoCode& query, VectorP<TGeoCode>& results, int flags, int maximum, DString& next)
{
    const DString buscada = Normaliza(query.city, codepage);
    const int32_t largo = buscada.strlen();
    const bool exacta = (flags & kBuscaExacta) != 0;
    const bool con_posicion = (flags & (kBuscaExacta | kBuscaConPosicion)) != 0;
    bool marcas[256] = {};
    int32_t total = 0, exactas = 0;
    // An exact search that carries an index starts at that entry, which picks one city among
    // several of the same name.
    const int32_t inicio = exacta && query.city_index > 0 ? query.city_index : 0;
    for (int32_t i = inicio; i < num_ciudades; ++i) {
        const Ciudad& c = ciudades[static_cast<size_t>(i)];
        if (c.tipo < kTipoCiudad || c.longitud == 0) continue;
        const int p = Busca_Texto(c.nombre, c.longitud, buscada.c_str(), 0, false, true, true, codepage);
        if (p < 0) continue;
        const bool es_exacta = c.longitud == largo;
        if (es_exacta) ++exactas;
        // Whole-name matches get in even when the list is full.
        if ((!exacta || es_exacta) && (results.Num() < maximum || es_exacta)) {
            auto* r = new TGeoCode(query);
            r->city.strncpy(c.nombre, c.longitud);
            r->city.SetCodepage(codepage);
            r->city_index = i;
            r->street = "";
            Nombre_Raiz(i, r->country);
            Postal_Ciudad(i, r->postcode);
            if (!con_posicion) {
                // Without positions, exact names go to the front and the others to the end, so
                // keeping the first exactas in the cut below drops just the others.
                results.Inserta_En(r, es_exacta ? 0 : -1);
            } else {
                TPuntoCoord minimo, maximo;
                minimo.longitud = c.rect[0];
                minimo.latitud = c.rect[1];
                maximo.longitud = c.rect[2];
                maximo.latitud = c.rect[3];
                const TRectCoord rect(minimo, maximo);
                // The position function, when set, may place the city better than its rectangle;
                // without it, or when it declines, the centre is used.
                if (posicion_ciudad == nullptr || !posicion_ciudad(contexto_posicion, rect, r->city.c_str(), *r)) {
                    r->posicion.longitud = (double(c.rect[0]) + c.rect[2]) / 2;
                    r->posicion.latitud = (double(c.rect[1]) + c.rect[3]) / 2;
                }
                results.Inserta_En(r, 0);
                // An exact search ends at its first hit and leaves next as it was.
                if (exacta) return true;
            }
        }
        ++total;
        // Typing MAD with MADRID in the table marks R, the byte at position 0 + 3. A match at the
        // end of a name marks nothing.
        if (p + largo < c.longitud) marcas[static_cast<unsigned char>(c.nombre[p + largo])] = true;
    }
    Anyade_Marcas(marcas, next);
    // A complete list is sorted with the shortest names first. One that passed the maximum keeps
    // its exact names, and the caller can narrow the rest with the characters in next.
    if (total <= maximum) {
        Ordena_Por_Longitud(results, &TGeoCode::city);
    } else {
        Corta(results, exactas);
    }
    return total > 0;
}

// Walks the records that can hold the city, matches each street entry in their blocks and builds a
// result from its prefix, name, suffix and number ranges. Answers whether any street matched,
// listed or not.
bool TBuscadorCalles::Busca_Calles(TGeoCode& query, int32_t city, VectorP<TGeoCode>& results, int flags, int maximum, DString& next)
{
    bool marcas[256] = {};
    next = "";
    int32_t filtro_prefijo = -1, filtro_sufijo = -1;
    // A prefix that is not in the list leaves the filter at -1, which filters nothing; the suffix
    // works the same way.
    for (int32_t i = 0; !query.prefix.IsEmpty() && i < prefijos.Num(); ++i)
        if (prefijos[i] == query.prefix) {
            filtro_prefijo = i;
            break;
        }
    for (int32_t i = 0; !query.suffix.IsEmpty() && i < sufijos.Num(); ++i)
        if (sufijos[i] == query.suffix) {
            filtro_sufijo = i;
            break;
        }
    // The bare name is preferred, since the index stores names without prefix and suffix and a
    // full street text with them would not be found.
    DString buscada = Normaliza(query.street_short.IsEmpty() ? query.street : query.street_short, codepage);
    buscada.A_Mayusculas(true);
    const int32_t largo = buscada.strlen();
    const BMString patron(buscada.c_str());
    const int32_t tam_rango = version >= 4 ? 16 : 12;
    const bool con_numero = (flags & kBuscaNumero) != 0;
    int32_t total = 0, exactas = 0, finales = 0;

    for (int32_t r = 0; r < num_registros; ++r) {
        // Records ascend by the city they start with, and a block can run on into later cities.
        // For starts 3, 7, 9 and city 8, only the second is read: the first is passed because the
        // next still starts below 8, the third because it starts above.
        if (r + 1 < num_registros && Ciudad_Registro(r + 1) < city) continue;
        if (Ciudad_Registro(r) > city) continue;
        const uint8_t* datos = nullptr;
        int32_t tam = 0;
        // A block that cannot be read is passed over and the search goes on with the next record.
        if (!Bloque_Calles(r, datos, tam)) continue;
        const int32_t fin_registro = I32(&registros[static_cast<size_t>(r) * kTamRegistro + 32]);
        int32_t pos = 0;
        for (int32_t e = 0; e < fin_registro && pos + kCabeceraCalle <= tam; ++e) {
            const uint8_t* entrada = datos + pos;
            const int32_t tam_entrada = U16(entrada);
            const int32_t rangos = I16(entrada + 2);
            // A damaged entry ends the block: its size cannot be trusted to find the next one.
            if (rangos < 0 || tam_entrada < kCabeceraCalle + rangos * tam_rango || pos + tam_entrada > tam) break;
            pos += tam_entrada;
            const int32_t num_prefijo = U16(entrada + 12), num_sufijo = U16(entrada + 14);
            // A block may hold several cities, so each entry is checked as well as its record.
            if (Ciudad_Areas(entrada + 4) != city) continue;
            // Number 0 is accepted even with an empty list; any other must lie within its list.
            if ((num_prefijo != 0 && num_prefijo >= prefijos.Num()) || (num_sufijo != 0 && num_sufijo >= sufijos.Num())) continue;
            const char* nombre = reinterpret_cast<const char*>(entrada + kCabeceraCalle + rangos * tam_rango);
            // The name fills the rest of the entry and has no NUL to rely on. In version 4 an
            // entry of 56 bytes with 2 ranges leaves 56 - 16 - 32 = 8 bytes of name.
            const int32_t largo_nombre = tam_entrada - kCabeceraCalle - rangos * tam_rango;
            const int p = Busca_BM(patron, nombre, largo_nombre, codepage);
            if (p < 0) continue;
            if (filtro_prefijo >= 0 && num_prefijo != filtro_prefijo) continue;
            if (filtro_sufijo >= 0 && num_sufijo != filtro_sufijo) continue;
            Rango rango;
            if (con_numero) {
                // When a house number is asked for, a street without ranges is no result and is
                // not counted.
                if (rangos == 0) continue;
                rango = Busca_Numero(entrada, query.streetnum);
            }
            const bool es_exacta = largo_nombre == largo;
            // The name ends with the searched text: VIA in GRAN VIA is found at 5, and 8 - 5 = 3
            // is its length. Like exact names, these get in past the maximum.
            const bool es_final = !es_exacta && largo_nombre - p == largo;
            if (results.Num() < maximum || es_exacta || es_final) {
                auto* g = new TGeoCode(query);
                DString calle;
                calle.strncpy(nombre, largo_nombre);
                const DString& prefijo = num_prefijo < prefijos.Num() ? prefijos[num_prefijo] : DString();
                const DString& sufijo = num_sufijo < sufijos.Num() ? sufijos[num_sufijo] : DString();
                g->street = "";
                if (!prefijo.IsEmpty()) {
                    g->street << prefijo;
                    // A prefix that ends in an apostrophe joins the name directly, as in L'ETOILE.
                    if (prefijo.Ultimo_Caracter() != '\'') g->street << ' ';
                    g->prefix = prefijo;
                }
                g->street << calle;
                if (!sufijo.IsEmpty()) {
                    g->street << ' ' << sufijo;
                    g->suffix = sufijo;
                }
                // Kept bare so that a search repeated from this result finds the same entry.
                g->street_short = calle;
                g->city.SetCodepage(codepage);
                g->street.SetCodepage(codepage);
                g->city_index = city;
                if (con_numero && rango.datos != nullptr) {
                    g->road_segment = I32(rango.datos);
                    Posicion_Numero(rango, *g);
                }
                g->number_first = 0;
                g->number_last = 0;
                if (version >= 4) {
                    int32_t menor = 0, mayor = 0;
                    for (int32_t k = 0; k < rangos; ++k) {
                        const uint8_t* q = entrada + kCabeceraCalle + k * tam_rango;
                        for (int v = 0; v < 4; ++v) {
                            const int32_t n = I16(q + 8 + 2 * v);
                            // Zero and negative numbers mean none. Sides of 1 to 25 and 2 to 30
                            // give 1 and 30; a street without numbers keeps 0 and 0.
                            if (n <= 0) continue;
                            if (menor == 0 || n < menor) menor = n;
                            if (n > mayor) mayor = n;
                        }
                    }
                    g->number_first = menor;
                    g->number_last = mayor;
                }
                // Keeps the list in three groups: exact names, names that end with the text, then
                // the others. exactas is raised after this line, so it is the place just behind
                // the earlier exact names.
                results.Inserta_En(g, es_exacta ? 0 : es_final ? std::min(exactas, results.Num()) : -1);
            }
            if (es_exacta) ++exactas;
            if (es_final) ++finales;
            ++total;
            if (p + largo < largo_nombre) marcas[static_cast<unsigned char>(nombre[p + largo])] = true;
        }
    }
    Anyade_Marcas(marcas, next);
    if (total <= maximum) {
        Ordena_Por_Longitud(results, &TGeoCode::street);
    } else {
        // The first two groups survive the cut, up to twice the maximum: with a maximum of 10, 3
        // exact and 30 ending names leave 20. A text of one character is too broad and keeps none.
        Corta(results, largo < 2 ? 0 : std::min(2 * maximum, exactas + finales));
    }
    return total > 0;
}

// Finds the range that holds house number n, with the side of the road and how far along it lies.
// datos stays unset only when the street has no ranges, which the caller tests; otherwise some
// range is chosen, even if only the nearest. It points into the street block and lives no longer
// than that.
TBuscadorCalles::Rango TBuscadorCalles::Busca_Numero(const uint8_t* entry, int32_t n) const
{
    const int32_t rangos = I16(entry + 2);
    const int32_t tam_rango = version >= 4 ? 16 : 12;
    const uint8_t* primero = entry + kCabeceraCalle;
    Rango r;
    if (rangos <= 0) return r;
    // Without a house number the first range stands for the street.
    if (n < 1) {
        r.datos = primero;
        r.lado = 1;
        return r;
    }
    if (version >= 4) {
        for (int32_t k = 0; k < rangos; ++k) {
            const uint8_t* q = primero + k * tam_rango;
            for (int lado = 0; lado < 2; ++lado) {
                const int32_t a = I16(q + 8 + 4 * lado), b = I16(q + 10 + 4 * lado);
                // The two sides are told apart by odd and even: number 14 is looked for only where
                // the first number is even. A first number below 1 means that side has none.
                if (a < 1 || (a % 2) != (n % 2)) continue;
                if (n < std::min(a, b) || n > std::max(a, b)) continue;
                r.datos = q;
                r.lado = lado == 0 ? 1 : 0;
                // Works for falling ranges too: number 14 lies at 0.4 from 10 to 20 and at 0.6
                // from 20 to 10. A range of a single number would divide by zero and takes 0.
                r.fraccion = a == b ? 0.0 : double(n - a) / double(b - a);
                return r;
            }
        }
    }
    r.lado = 0;
    r.fraccion = 0;
    // No side matched, or the version has no sides: now only the first pair of numbers counts,
    // without regard to odd and even, and the fraction stays 0. The upper number is left out, so
    // 20 belongs to 20-30 and not to 10-20.
    int64_t mejor = -1;
    for (int32_t k = 0; k < rangos; ++k) {
        const uint8_t* q = primero + k * tam_rango;
        const int32_t a = I16(q + 8), b = I16(q + 10);
        if (a <= n && b > n) {
            r.datos = q;
            return r;
        }
        // The distance is to the farther end. For number 50, the range 10-20 scores 40 and 60-100
        // scores 50, so the first wins; on a tie the earlier one stays.
        const int64_t d = std::max(std::llabs(int64_t(n) - a), std::llabs(int64_t(n) - b));
        if (mejor < 0 || d < mejor) {
            mejor = d;
            r.datos = q;
        }
    }
    return r;
}

// Sets the segment's own position first and refines it to the point along its line when the line
// can be had, so a result keeps the coarser position if the line fails. range.datos must be set.
void TBuscadorCalles::Posicion_Numero(const Rango& range, TGeoCode& result)
{
    if (red == nullptr) return;
    const int32_t segmento = I32(range.datos + 4);
    red->Posicion_Segmento(segmento, result.posicion);
    TPolilineaCoords linea;
    if (!red->Poligonal_Segmento(segmento, linea)) return;
    TPuntoCoord p;
    if (linea.Punto_En_Fraccion(static_cast<float>(range.fraccion), range.lado, p)) result.posicion = p;
}

// Hands out a pointer into the cache, not a copy: it holds until a record outside the cached group
// is asked for or the cache is freed, so the caller must finish with one block before the next.
bool TBuscadorCalles::Bloque_Calles(int32_t record, const uint8_t*& data, int32_t& size)
{
    TLock bloqueo(&seccion, true);
    if (record < 0 || record >= num_registros) return false;
    const auto reg = [this](int32_t i) { return &registros[static_cast<size_t>(i) * kTamRegistro]; };
    // The blocks lie end to end in the cache, so an offset is the sum of the declared sizes before
    // it: after blocks of 100 and 200 bytes the third starts at 300.
    const auto offset_en_cache = [&](int32_t i) {
        int64_t suma = 0;
        for (int32_t k = cache_primero; k < i; ++k) suma += U32(reg(k) + 24);
        return suma;
    };
    if (cache_primero < 0 || record < cache_primero || record > cache_ultimo) {
        // Freed before loading, so a failure below leaves an empty cache and not one that belongs
        // to other records.
        Libera_Cache();
        if (fichero == nullptr) return false;
        const int32_t ciudad = Ciudad_Registro(record);
        int64_t total = 0;
        int32_t ultimo = record;
        for (int32_t k = record; k < num_registros; ++k) {
            const int64_t d = U32(reg(k) + 24);
            // The group takes in the following records of the same city while the total stays
            // below kMaxGrupo, so a search through one city unpacks them in one go. The asked
            // record is taken whatever its size, up to kMaxBloque.
            if (k > record && (Ciudad_Registro(k) != ciudad || total + d >= kMaxGrupo)) break;
            if (d > kMaxBloque) return false;
            total += d;
            ultimo = k;
        }
        std::vector<uint8_t> grupo(static_cast<size_t>(total));
        std::vector<uint8_t> comprimido;
        int64_t pos = 0;
        for (int32_t k = record; k <= ultimo; ++k) {
            const uint32_t offset = U32(reg(k) + 20), declarado = U32(reg(k) + 24), tam_c = U32(reg(k) + 28);
            // The compressed piece must end within the section that Lee measured; the sum is made
            // in 64 bits because two 32-bit values can overflow.
            if (int64_t(offset) + tam_c > tam_comprimido) return false;
            comprimido.resize(tam_c);
            if (!Lee_En(*fichero, pos_calles + offset, comprimido.data(), tam_c)) return false;
            // One byte more than declared tells a block that inflates long.
            std::vector<uint8_t> salida(size_t(declarado) + 1);
            // Goes in as the room in the buffer and comes back as the length written, which must
            // equal the declared size because the offsets are built from it.
            uint32_t largo = declarado + 1;
            if (declarado > 0 && (!UncompressBuffer(comprimido.data(), tam_c, salida.data(), largo) || largo != declarado)) return false;
            if (declarado > 0) std::memcpy(&grupo[static_cast<size_t>(pos)], salida.data(), declarado);
            pos += declarado;
        }
        // The cache changes only after the entire group has been unpacked.
        cache.swap(grupo);
        cache_primero = record;
        cache_ultimo = ultimo;
    }
    const int64_t desde = offset_en_cache(record);
    data = cache.data() + desde;
    size = static_cast<int32_t>(U32(reg(record) + 24));
    return true;
}

// A selection sort that only exchanges elements. Its quadratic cost is bounded, as both searches
// call it only when the total is within the maximum.
void TBuscadorCalles::Ordena_Por_Longitud(VectorP<TGeoCode>& results, DString TGeoCode::*text)
{
    const int n = results.Num();
    for (int i = 0; i < n; ++i) {
        int menor = i;
        for (int j = i + 1; j < n; ++j)
            if ((results[j].*text).strlen() < (results[menor].*text).strlen()) menor = j;
        if (menor != i) results.Intercambia(i, menor);
    }
}

void TBuscadorCalles::Corta(VectorP<TGeoCode>& results, int keep)
{
    // Goes from the end, so a removal does not shift the elements still to be visited.
    for (int i = results.Num() - 1; i >= keep && i >= 0; --i) results.Elimina(i);
}

// The alphabet from the file, unless it is a reference of two asterisks and a two-letter code to a
// built-in one: **ES gives the Latin letters with the extra N. An unknown code, or a file without
// an alphabet, gives the default.
std::u16string TBuscadorCalles::Teclado() const
{
    if (teclado.empty()) return kTecladoDefecto;
    if (teclado.size() >= 2 && teclado[0] == u'*' && teclado[1] == u'*') {
        const std::u16string codigo = teclado.substr(2, 2);
        if (codigo == u"ES") return kTecladoES;
        if (codigo == u"TU") return kTecladoTU;
        if (codigo == u"AR") return kTecladoAR;
        if (codigo == u"GR") return kTecladoGR;
        return kTecladoDefecto;
    }
    return teclado;
}

void TBuscadorCalles::Libera_Cache()
{
    TLock bloqueo(&seccion, true);
    // The swap with an empty vector gives the memory back, where clear() would keep the capacity.
    // Block pointers handed out earlier are invalid from here on.
    std::vector<uint8_t>().swap(cache);
    cache_primero = -1;
    cache_ultimo = -1;
}

// Counts just the record table; the cities, the postcodes and the street cache are not in the
// figure.
int32_t TBuscadorCalles::Memoria() const { return static_cast<int32_t>(registros.size()); }
