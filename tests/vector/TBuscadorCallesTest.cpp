// The address index of vector maps: reading versions 1 to 4 (fixtures from
// tools/write_address_index.py, checked byte for byte against a second writer of python's struct
// and zlib), the street blocks against zlib.decompress, the city and street searches letter by
// letter, house numbers placed on a road network, the keyboards (checked against python's UTF-16
// codec), and every damaged index refused without a crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DatosFixture.h"
#include "support/RunCommand.h"
#include "tracks/TPolilineaCoords.h"
#include "vector/TBuscadorCalles.h"
#include "vector/TFicheroThreaded.h"
#include "vector/TRedMapa.h"

namespace {

// Bytes of filler before the index and after it.
constexpr int kDelante = 5;
constexpr int kDetras = 7;

// A road network whose segment n runs north from (2, 41) by n / 100 degrees.
class RedPrueba : public TRedMapa {
public:
    bool Posicion_Segmento(int32_t segment, TPuntoCoord& out) override
    {
        out.longitud = 2;
        out.latitud = 41;
        return segment > 0;
    }
    bool Poligonal_Segmento(int32_t segment, TPolilineaCoords& out) override
    {
        TPuntoCoord& a = out.puntos.Anyade();
        a.longitud = 2;
        a.latitud = 41;
        TPuntoCoord& b = out.puntos.Anyade();
        b.longitud = 2;
        b.latitud = 41 + segment / 100.0;
        return true;
    }
};

class TBuscadorCallesTest : public DatosFixture {
protected:
    // Writes the sample index with the tool's arguments and reads it; the result of Lee.
    bool Abre(const std::string& args, TBuscadorCalles& index)
    {
        RunCommand("/usr/bin/python3 " ORVEX_SOURCE_DIR "/tools/write_address_index.py " + Host("docs/index.bin") + " " + args);
        return Lee_Indice(index);
    }
    // Reads the index written to docs/index.bin; the result of Lee.
    bool Lee_Indice(TBuscadorCalles& index)
    {
        if (fichero.Abierto()) fichero.Cierra();
        EXPECT_TRUE(fichero.Abre(TStringNomFitx("\\My Documents\\index.bin"), kFichLee | kFichBinario));
        fichero.Posicionate(kDelante);
        return index.Lee(fichero);
    }

    // The texts of field text of the results, in order.
    static std::vector<std::string> Textos(const VectorP<TGeoCode>& r, DString TGeoCode::*text)
    {
        std::vector<std::string> out;
        for (int i = 0; i < r.Num(); ++i) out.push_back((r[i].*text).c_str());
        return out;
    }

    TFicheroThreaded fichero;
    RedPrueba red;
};

TEST_F(TBuscadorCallesTest, ReadsEveryVersionAndLeavesTheFileAfterTheIndex)
{
    for (int version = 1; version <= 4; ++version) {
        TBuscadorCalles index(&red, 1252);
        ASSERT_TRUE(Abre("--version " + std::to_string(version), index)) << version;
        EXPECT_EQ(fichero.PosActual64(), fichero.FileSize64() - kDetras) << version;
        // Four records of streets; the two unused ones at the end are dropped.
        EXPECT_EQ(index.Memoria(), 3 * 36) << version;

        TGeoCode q;
        q.city = "bar";
        VectorP<TGeoCode> r(0, 10, true);
        DString next;
        ASSERT_TRUE(index.Busca(q, r, 0, 10, next)) << version;
        EXPECT_EQ(Textos(r, &TGeoCode::city), (std::vector<std::string>{"Barber\xe0", "Barcelona"})) << version;
        // The letters that follow are the names' own characters.
        EXPECT_EQ(std::string(next.c_str()), "bc") << version;
        EXPECT_EQ(std::string(r[1].country.c_str()), "Spain");
        EXPECT_EQ(std::string(r[1].postcode.c_str()), version >= 4 ? "08001" : "");

        TGeoCode s;
        s.city = "Barcelona";
        s.street = "major";
        s.streetnum = 15;
        VectorP<TGeoCode> calles(0, 10, true);
        ASSERT_TRUE(index.Busca(s, calles, kBuscaNumero, 1, next)) << version;
        ASSERT_GE(calles.Num(), 1);
        EXPECT_EQ(std::string(calles[0].street.c_str()), "Carrer MAJOR");
        EXPECT_EQ(calles[0].road_segment, 700);
        EXPECT_EQ(s.city_index, 2);
        // Before version 4 the range is found without parity and placed at its start.
        EXPECT_NEAR(calles[0].posicion.latitud, version >= 4 ? 41.055 : 41.0, 1e-6) << version;
        EXPECT_EQ(calles[0].number_first, version >= 4 ? 1 : 0);
        EXPECT_EQ(calles[0].number_last, version >= 4 ? 30 : 0);
    }
}

TEST_F(TBuscadorCallesTest, CitySearch)
{
    TBuscadorCalles index(&red, 1252);
    ASSERT_TRUE(Abre("", index));
    VectorP<TGeoCode> r(0, 10, true);
    DString next;

    // The full name with the exact flag and its city_index: that city alone, with its position.
    TGeoCode q;
    q.city = "BARCELONA";
    q.city_index = 2;
    ASSERT_TRUE(index.Busca(q, r, kBuscaExacta, 10, next));
    ASSERT_EQ(r.Num(), 1);
    EXPECT_EQ(r[0].city_index, 2);
    EXPECT_NEAR(r[0].posicion.longitud, 2.14, 0.002);
    EXPECT_NEAR(r[0].posicion.latitud, 41.395, 0.002);

    // Accents and case do not matter; more matches than the maximum keep the exact ones.
    r.Vacia(true);
    q = TGeoCode();
    q.city = "malaga";
    ASSERT_TRUE(index.Busca(q, r, 0, 10, next));
    EXPECT_EQ(Textos(r, &TGeoCode::city), (std::vector<std::string>{"M\xe1laga"}));
    r.Vacia(true);
    q.city = "a";
    next = "";
    ASSERT_TRUE(index.Busca(q, r, 0, 1, next));
    EXPECT_EQ(r.Num(), 0);
    EXPECT_EQ(std::string(next.c_str()), "cdlr");

    // A place inside a city gives its city; a postcode selects its city with no city text.
    EXPECT_EQ(index.Busca_Indice_Ciudad(DString("gracia"), DString()), 2);
    EXPECT_EQ(index.Busca_Indice_Ciudad(DString(), DString("08911")), 3);
    EXPECT_EQ(index.Busca_Indice_Ciudad(DString("Nowhere"), DString()), -1);

    // The owner's placement wins over the rectangle's centre.
    index.posicion_ciudad = [](void*, const TRectCoord&, const char*, TGeoCode& g) {
        g.posicion.longitud = 1;
        g.posicion.latitud = 2;
        return true;
    };
    r.Vacia(true);
    q.city = "badalona";
    ASSERT_TRUE(index.Busca(q, r, kBuscaConPosicion, 10, next));
    EXPECT_EQ(r[0].posicion.longitud, 1);
}

TEST_F(TBuscadorCallesTest, StreetSearchOrderFiltersAndNumbers)
{
    TBuscadorCalles index(&red, 1252);
    ASSERT_TRUE(Abre("", index));
    DString next;

    // Exact first, then the name ending in the query, then no more beyond the maximum.
    TGeoCode q;
    q.city_index = 2;
    q.street = "MAJOR";
    VectorP<TGeoCode> r(0, 10, true);
    ASSERT_TRUE(index.Busca(q, r, 0, 1, next));
    EXPECT_EQ(Textos(r, &TGeoCode::street), (std::vector<std::string>{"Carrer MAJOR", "PLACA MAJOR"}));
    EXPECT_EQ(std::string(next.c_str()), " ");

    // Within the maximum the results are ordered by length.
    r.Vacia(true);
    ASSERT_TRUE(index.Busca(q, r, 0, 10, next));
    EXPECT_EQ(Textos(r, &TGeoCode::street), (std::vector<std::string>{"PLACA MAJOR", "Carrer MAJOR", "Carrer MAJOR DE SARRIA"}));

    // One letter matching more than the maximum: true, no results, the letters that follow.
    r.Vacia(true);
    q.street = "m";
    ASSERT_TRUE(index.Busca(q, r, 0, 2, next));
    EXPECT_EQ(r.Num(), 0);
    EXPECT_EQ(std::string(next.c_str()), "A");

    // A known prefix filters; an unknown one filters nothing; an apostrophe takes no blank.
    for (const auto& [prefix, count] : std::vector<std::pair<const char*, int>>{{"Avinguda", 1}, {"Carrer", 0}, {"Rambla", 1}}) {
        r.Vacia(true);
        q.street = "DIAGONAL";
        q.prefix = prefix;
        index.Busca(q, r, 0, 10, next);
        EXPECT_EQ(r.Num(), count) << prefix;
    }
    r.Vacia(true);
    q.prefix = "";
    q.street = "ESGLESIA";
    ASSERT_TRUE(index.Busca(q, r, 0, 10, next));
    EXPECT_EQ(std::string(r[0].street.c_str()), "L'ESGLESIA");
    // With the number flag an entry without ranges is skipped.
    r.Vacia(true);
    EXPECT_FALSE(index.Busca(q, r, kBuscaNumero, 10, next));

    // House numbers: the side of the right parity at its fraction, or the nearest range.
    const struct {
        int numero;
        double latitud;
    } numeros[] = {{15, 41.055}, {16, 41.055}, {1, 41.0}, {31, 41.0}, {0, 41.0}};
    for (const auto& n : numeros) {
        r.Vacia(true);
        q.street = "MAJOR";
        q.streetnum = n.numero;
        ASSERT_TRUE(index.Busca(q, r, kBuscaNumero, 1, next));
        EXPECT_NEAR(r[0].posicion.latitud, n.latitud, 1e-6) << n.numero;
    }

    // A city beyond the table finds nothing; releasing the cache loses nothing.
    index.Libera_Cache();
    r.Vacia(true);
    q.city_index = 4000;
    EXPECT_FALSE(index.Busca(q, r, 0, 10, next));
    q.city_index = 3;
    q.streetnum = 4;
    ASSERT_TRUE(index.Busca(q, r, kBuscaNumero, 10, next));
    EXPECT_EQ(r[0].city_index, 3);
    EXPECT_EQ(r[0].road_segment, 710);
}

// The second writer and reader of the index, apart from the generator.
const std::string kReferencia = "/usr/bin/python3 " ORVEX_SOURCE_DIR "/tests/vector/address_index_reference.py ";

TEST_F(TBuscadorCallesTest, GeneratorMatchesASecondWriter)
{
    EXPECT_EQ(RunCommand(kReferencia + "compare " ORVEX_SOURCE_DIR "/tools/write_address_index.py " + Host("docs")), "same 7\n");
}

// Every street block as Bloque_Calles yields it equals zlib.decompress of the block, whatever the
// order of the records asked (cache hits, a new group in the middle of a city, groups either side
// of the 1,000,000-byte rule).
TEST_F(TBuscadorCallesTest, StreetBlocksInflateAsZlibDoes)
{
    struct Caso {
        const char* what;
        std::string write;
    } casos[] = {
        {"version 4", "/usr/bin/python3 " ORVEX_SOURCE_DIR "/tools/write_address_index.py " + Host("docs/index.bin")},
        {"version 1", "/usr/bin/python3 " ORVEX_SOURCE_DIR "/tools/write_address_index.py " + Host("docs/index.bin") + " --version 1"},
        {"wide groups", kReferencia + "wide " + Host("docs/index.bin")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        RunCommand(c.write);
        const std::string salida = RunCommand(kReferencia + "blocks " + Host("docs/index.bin") + " " + std::to_string(kDelante));
        std::vector<std::string> esperados;
        for (size_t a = 0, b; a < salida.size(); a = b + 1) {
            b = salida.find('\n', a);
            if (b == std::string::npos) b = salida.size();
            esperados.push_back(salida.substr(a, b - a));
        }
        TBuscadorCalles index(&red, 1252);
        ASSERT_TRUE(Lee_Indice(index));
        const int n = index.Num_Registros();
        ASSERT_EQ(static_cast<size_t>(n), esperados.size());
        std::vector<int> orden;
        for (int i = 0; i < n; ++i) orden.push_back(i);
        for (int i = n - 1; i >= 0; --i) orden.push_back(i);
        for (int i = 0; i < n; i += 2) orden.push_back(n - 1 - i / 2), orden.push_back(i);
        static const char kHex[] = "0123456789abcdef";
        for (int r : orden) {
            const uint8_t* datos = nullptr;
            int32_t tam = 0;
            ASSERT_TRUE(index.Bloque_Calles(r, datos, tam)) << r;
            std::string hex(static_cast<size_t>(tam) * 2, ' ');
            for (int32_t k = 0; k < tam; ++k) {
                hex[2 * k] = kHex[datos[k] >> 4];
                hex[2 * k + 1] = kHex[datos[k] & 15];
            }
            ASSERT_EQ(hex.size(), esperados[r].size()) << r;
            EXPECT_TRUE(hex == esperados[r]) << r;
        }
        const uint8_t* datos = nullptr;
        int32_t tam = 0;
        EXPECT_FALSE(index.Bloque_Calles(-1, datos, tam));
        EXPECT_FALSE(index.Bloque_Calles(n, datos, tam));
    }
}

TEST_F(TBuscadorCallesTest, KeyboardsMatchPythonsCodec)
{
    // The alphabets as the documentation writes them, encoded by python.
    const std::string script =
        "import sys\n"
        "t={'':'ABCDEFGHIJKLMNOPQRSTUVWXYZ|1234567890,.','**ES':'ABCDEFGHIJKLMNÑOPQRSTUVWXYZ|1234567890,.',"
        "'**TU':'ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ|1234567890,.',"
        "'**GR':'ΑΒΓΔΕϜΖΗΘΙΚΛΜΝΞΟΠϺϘΡΣΤΥΦΧΨΩϠϡ|1234567890,.',"
        "'**AR':''.join(chr(int(c,16)) for c in 'FE83 FE8F FE9D FEA9 FEEB FEED FEA1 FEC1 FEF1 FED9 FEDD FEE1 FEE5 FEB9 "
        "FEC9 FED1 FEBD FED5 FEAD FEB1 FE95 FE99 FEA5 FEAB FEC5 FECD'.split())+'|,.1234567890',"
        "'**XX':'ABCDEFGHIJKLMNOPQRSTUVWXYZ|1234567890,.','**':'ABCDEFGHIJKLMNOPQRSTUVWXYZ|1234567890,.',"
        "'AB|1':'AB|1'}\n"
        "print(t[sys.argv[1]].encode('utf-16-le').hex())\n";
    const std::string py = Host("docs/kb.py");
    Write("docs/kb.py", script);
    for (const char* code : {"", "**ES", "**TU", "**GR", "**AR", "**XX", "**", "AB|1"}) {
        TBuscadorCalles index(nullptr, 1252);
        ASSERT_TRUE(Abre(std::string("--keyboard '") + code + "'", index)) << code;
        std::string hex;
        char b[8];
        for (char16_t c : index.Teclado()) {
            snprintf(b, sizeof b, "%02x%02x", c & 0xFF, c >> 8);
            hex += b;
        }
        std::string esperado = RunCommand("/usr/bin/python3 " + py + " '" + code + "'");
        while (!esperado.empty() && esperado.back() == '\n') esperado.pop_back();
        EXPECT_EQ(hex, esperado) << code;
    }
}

TEST_F(TBuscadorCallesTest, DamagedIndexesAreRefused)
{
    // Refused by Lee.
    for (const char* fault : {"version5", "recsize32", "check3", "count_overflow", "string_long", "keyboard_past"}) {
        TBuscadorCalles index(&red, 1252);
        EXPECT_FALSE(Abre(std::string("--fault ") + fault, index)) << fault;
    }
    // Refused when the city table is first read: no results at all.
    for (const char* fault : {"name_offset", "pool_nozero", "parent_out"}) {
        TBuscadorCalles index(&red, 1252);
        ASSERT_TRUE(Abre(std::string("--fault ") + fault, index)) << fault;
        TGeoCode q;
        q.city = "a";
        VectorP<TGeoCode> r(0, 10, true);
        DString next;
        EXPECT_FALSE(index.Busca(q, r, 0, 10, next)) << fault;
        EXPECT_EQ(r.Num(), 0);
    }
    // Parents that loop end the walk to the country.
    {
        TBuscadorCalles index(&red, 1252);
        ASSERT_TRUE(Abre("--fault parent_loop", index));
        TGeoCode q;
        q.city = "barcelona";
        VectorP<TGeoCode> r(0, 10, true);
        DString next;
        ASSERT_TRUE(index.Busca(q, r, 0, 10, next));
        EXPECT_TRUE(r[0].country.IsEmpty());
    }
    // Damaged street blocks yield no streets of their group; the other groups still answer.
    // An entry naming a prefix outside the list is skipped alone.
    for (const char* fault : {"block_outside", "inflate_short", "inflate_long", "inflate_bad", "declared_huge", "entry_small",
                              "entry_zero", "entry_past", "prefix_out"}) {
        const bool solo_entrada = std::string(fault) == "prefix_out";
        TBuscadorCalles index(&red, 1252);
        ASSERT_TRUE(Abre(std::string("--fault ") + fault, index)) << fault;
        TGeoCode q;
        q.city_index = 2;
        q.street = "MAJOR";
        VectorP<TGeoCode> r(0, 10, true);
        DString next;
        index.Busca(q, r, 0, 10, next);
        EXPECT_EQ(r.Num(), solo_entrada ? 2 : 0) << fault;
        r.Vacia(true);
        q.street = "MALLORCA";
        EXPECT_TRUE(index.Busca(q, r, 0, 10, next)) << fault;
    }
}

}  // namespace
