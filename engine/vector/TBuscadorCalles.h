// TBuscadorCalles: the address index of a vector map and its letter-by-letter search.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/DString.h"
#include "base/TThreadOLM.h"
#include "base/Vector.h"
#include "data/TGeoCode.h"

class TFicheroThreaded;
class TRedMapa;
class TRectCoord;

// Bits of Busca's flags.
constexpr int kBuscaExacta = 1;         // cities: only the exact name (and the given city_index)
constexpr int kBuscaConPosicion = 2;    // cities: results with their positions
constexpr int kBuscaNumero = 1;         // streets: place the house number

// A city's placement by its owner: (context, city rectangle, city name, geocode); may set the
// geocode's position.
using FuncPosicionCiudad = bool (*)(void* context, const TRectCoord& rect, const char* name, TGeoCode& geocode);

// The address index read from an open vector-map file: the street records stay in memory; the
// city table, the postcodes and the street data are read from the kept file when first needed,
// under the file's lock. Every count, offset and size is checked against the bytes present.
class TBuscadorCalles {
public:
    // An empty index over the map's road network (not owned; may be null) with the code page of
    // the index's texts.
    TBuscadorCalles(TRedMapa* network, int codepage);
    TBuscadorCalles(const TBuscadorCalles&) = delete;
    TBuscadorCalles& operator=(const TBuscadorCalles&) = delete;
    ~TBuscadorCalles();

    // Reads the index where file stands and leaves the file after it; false for an unknown
    // version, a record size other than 36, a check value other than 4, or any count or size
    // the file cannot hold. The file must outlive the index.
    bool Lee(TFicheroThreaded& file);
    // The address search: cities when query's street and street_short are empty, else streets of
    // its city. Appends new geocodes to results, at most maximum unless exact, and the letters
    // that may follow the query to next (in increasing code); true when anything matched.
    bool Busca(TGeoCode& query, VectorP<TGeoCode>& results, int flags, int maximum, DString& next);
    // The keyboard of the index: its own text, a built-in alphabet ("**" and a code) or the
    // default.
    std::u16string Teclado() const;
    // Frees the cached street group.
    void Libera_Cache();
    // Bytes of the street records kept in memory.
    int32_t Memoria() const;

    // The number of street records kept (the unused ones at the end dropped).
    int32_t Num_Registros() const { return num_registros; }
    // The inflated street entries of record (0 to Num_Registros - 1): data and size point into
    // the cached group, valid until the next call; the group is the record and the following
    // records of its city while their inflated sizes stay below 1,000,000 bytes. False, with no
    // entries, for a record outside the table, or when the record's blocks cannot be read or do
    // not inflate to their sizes.
    bool Bloque_Calles(int32_t record, const uint8_t*& data, int32_t& size);

    // The city entry of the postcode, else of the city name (kind 8, or the parent of a place
    // inside a city; the last match wins); -1 when none.
    int32_t Busca_Indice_Ciudad(const DString& city, const DString& postcode);

    // The owner's city placement and its context; null: the rectangle's centre.
    FuncPosicionCiudad posicion_ciudad = nullptr;
    void* contexto_posicion = nullptr;

private:
    // One city entry, decoded.
    struct Ciudad {
        const char* nombre;   // in the city table or the name pool; zero-terminated
        int32_t longitud;     // bytes of the name
        uint16_t tipo;        // 0 a country, 8 a city, more a place inside its parent
        uint16_t padre;       // 65535: none
        float rect[4];        // minimum x, minimum y, maximum x, maximum y (degrees)
    };
    // A house-number range found for a number.
    struct Rango {
        const uint8_t* datos = nullptr;  // the range's bytes; null when none
        double fraccion = 0;             // of the segment's length
        int lado = 0;                    // 1 the first side, 0 the other
    };

    bool Carga_Ciudades();
    bool Carga_Postales();
    int32_t Ciudad_Registro(int32_t record) const;
    void Nombre_Raiz(int32_t entry, DString& out) const;
    void Postal_Ciudad(int32_t entry, DString& out);
    bool Busca_Ciudades(TGeoCode& query, VectorP<TGeoCode>& results, int flags, int maximum, DString& next);
    bool Busca_Calles(TGeoCode& query, int32_t city, VectorP<TGeoCode>& results, int flags, int maximum, DString& next);
    Rango Busca_Numero(const uint8_t* entry, int32_t number) const;
    void Posicion_Numero(const Rango& range, TGeoCode& result);
    static void Ordena_Por_Longitud(VectorP<TGeoCode>& results, DString TGeoCode::*text);
    static void Corta(VectorP<TGeoCode>& results, int keep);

    TRedMapa* red;
    int32_t codepage;
    int32_t version = 0;
    std::vector<char> pool_nombres;
    int32_t tam_pool = 0;
    float escala_x = 0, escala_y = 0;
    float area[4] = {0, 0, 0, 0};
    int32_t compresion = 1;
    Vector<DString> prefijos;
    Vector<DString> sufijos;
    int32_t valor_a = 0;
    int32_t tam_registro = 0;
    int32_t tam_ciudad = 0;
    int32_t tam_postal = 0;
    int32_t num_ciudades = 0;
    int32_t valor_b = 0;
    int32_t num_registros = 0;
    int32_t num_prefijos = 0, num_sufijos = 0, num_postales = 0;
    int32_t tam_comprimido = 0;
    TFicheroThreaded* fichero = nullptr;
    TCriticalSection seccion;
    int64_t pos_calles = 0, pos_ciudades = 0, pos_postales = 0;
    std::vector<uint8_t> registros;
    std::vector<uint8_t> tabla_ciudades;
    std::vector<Ciudad> ciudades;
    bool ciudades_leidas = false;
    std::vector<uint8_t> cache;
    int32_t cache_primero = -1, cache_ultimo = -1;
    std::vector<char> postales;
    std::vector<int16_t> ciudad_postal;
    bool postales_leidas = false;
    std::u16string teclado;
};
