/*
 * Checks how the projection list is filled, searched and tied to the coordinate system setting. A
 * table of expected classes doubles as the source of test factories, so what the list is given and
 * what it is compared with cannot drift apart. The fixture passes those factories to Inicializa,
 * together with a reader that turns small files on disk into projections, and the tests then query
 * the list and the recorded log. Two tests do without the fixture and look at the program's own
 * class table and global list instead.
 */
#include "geodesy/TListaProyecciones.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "DatumActualFixture.h"
#include "ProyeccionPrueba.h"
#include "base/Globals.h"
#include "base/RecordingLog.h"
#include "base/TFicheroOLM.h"

namespace {

// The built-in classes in list order, with their names.
struct TClase {
    int32_t id;
    const char* nombre;
    const char* largo;
};
// The row number is also the expected list position and the argument of Crea, so inserting or
// moving a row shifts both. Albers is row 17, a number that LookupsByTypeIdentifier spells out.
// Accented letters are single-byte escapes such as \xE9, not UTF-8.
constexpr TClase kClases[] = {
    {kProyDefault, "Automatic", "Automatic UTM"},
    {kProyUTM, "UTM", "Universal Transverse Mercator"},
    {kProyLatLon, "Lat/Long", "Latitude/Longitude"},
    {kProyMercator, "Mercator", "Mercator"},
    {kProyTransversalMercator, "Transversal Mercator", "Transversal Mercator"},
    {kProyLambert_2SP, "Lambert 2SP", "Lambert Conformal Conic"},
    {kProyLambert_1SP, "Lambert 1SP", "Lambert 1SP"},
    {kProyTM_BNG, "BGN (British National Grid)", "BGN (British National Grid)"},
    {kProyTM_Irish, "Irish Grid", "Irish Grid"},
    {kProyLambert_I, "France Lambert I", "France Lambert I"},
    {kProyLambert_II, "France Lambert II", "France Lambert II"},
    {kProyLambert_III, "France Lambert III", "France Lambert III"},
    {kProyLambert_IV, "France Lambert IV", "France Lambert IV"},
    {kProyLambert_II_etendu, "France Lambert II \xE9tendu", "France Lambert II \xE9tendu"},
    {kProySuiza, "Swiss Grid", "Swiss Grid"},
    {kProyLambert_Alps, "Lambert ALPS", "Lambert ALPS"},
    {kProyPolyconic, "Polyconic", "Polyconic"},
    {kProyAlbers, "Albers", "Albers"},
};
constexpr int kNumClases = sizeof(kClases) / sizeof(kClases[0]);

// A factory takes no arguments, so the row has to be a template parameter: each K yields a
// separate function with its own address.
template <int K>
TProyeccionVirtual* Crea()
{
    return new TProyeccionPrueba(kClases[K].id, kClases[K].nombre, kClases[K].largo);
}

template <int... K>
constexpr std::array<TCreaProyeccion, sizeof...(K)> Tabla(std::integer_sequence<int, K...>)
{
    // Expands to Crea<0>, Crea<1> and so on up to Crea<17>, one factory per row of kClases in the
    // same order.
    return {Crea<K>...};
}
constexpr std::array<TCreaProyeccion, kNumClases> kFabricas = Tabla(std::make_integer_sequence<int, kNumClases>());

// The name every user file's projection takes.
constexpr char kNombreUsuario[] = "User TM";

// Reads a user file: its bytes are the projection's aliases; an empty file cannot be read.
TProyeccionVirtual* Lee_Usuario(const TStringNomFitx& file, int32_t id)
{
    TFicheroOLM f;
    if (!f.Abre(file, kFichLee)) return nullptr;
    const uint32_t n = f.FileSize();
    // Returning null here gives the tests an easy way to make an unreadable user file: write it
    // with no content.
    if (n == 0) return nullptr;
    std::string bytes(n, '\0');
    if (!f.LeeBytes(&bytes[0], static_cast<int32_t>(n))) return nullptr;
    auto* p = new TProyeccionPrueba(id, kNombreUsuario, kNombreUsuario);
    // Going through c_str() ends the alias at the first zero byte, if the file holds one.
    p->alias = bytes.c_str();
    return p;
}

// Stands for a class whose object cannot be created.
TProyeccionVirtual* Ninguna() { return nullptr; }

class ListaProyeccionesTest : public DatumActualFixture {
protected:
    // Fills the list from the test classes and, unless user is false, the user-file reader.
    void Llena(bool user = true)
    {
        // The count travels separately from the pointer, so it must match the array's length. A
        // null reader turns user files off.
        lista.Inicializa({kFabricas.data(), kNumClases, user ? Lee_Usuario : nullptr});
    }

    // A user file in the program folder's projections folder.
    void Fichero(const std::string& name, const std::string& content)
    {
        // The folder has to exist before the file is written. A test that never calls this helper
        // therefore runs without a projections folder.
        MakeDir("data/projections");
        Write("data/projections/" + name, content);
    }

    // Declared before the list so that it is destroyed after it, members being destroyed in
    // reverse order.
    RecordingLog log;
    TListaProyecciones lista;
};

TEST_F(ListaProyeccionesTest, WithoutAProjectionsFolderTheListHoldsTheBuiltInClassesInOrder)
{
    Llena();
    ASSERT_EQ(lista.Num(), kNumClases);
    for (int i = 0; i < kNumClases; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lista.Tipo(i), kClases[i].id);
        EXPECT_STREQ(lista.Nombre_Largo(i), kClases[i].largo);
        EXPECT_FALSE(lista.Usable_Coordenadas(i));
    }
    EXPECT_TRUE(log.entries.empty());
    // Positions outside the list are container errors.
    EXPECT_THROW(lista.Tipo(kNumClases), const char*);
    // The exception type is a bare string pointer, so a handler for std::exception would not catch
    // it.
    EXPECT_THROW(lista.Nombre_Largo(-1), const char*);
}

TEST(ClasesProyeccionesTest, EachRowMakesItsClassAndTheListPlacesFollowTheListOrder)
{
    int listadas = 0;
    for (int i = 0; i < Num_Clases_Proyecciones; ++i) {
        const TClaseProyeccion& c = Clases_Proyecciones[i];
        SCOPED_TRACE(c.id);
        const std::unique_ptr<TProyeccionVirtual> p(c.crea());
        ASSERT_NE(p, nullptr);
        // The twin of latitude/longitude reports type 1.
        EXPECT_EQ(p->tipo, c.id == kProyLatLonGrados ? kProyLatLon : c.id);
        if (i > 0) {
            // Strictly less, so a repeated identifier fails as well as a misplaced one.
            EXPECT_LT(Clases_Proyecciones[i - 1].id, c.id) << "rows by identifier";
        }
        // A negative place marks a class that exists in the table but is not put in the list.
        if (c.lista < 0) continue;
        ++listadas;
        ASSERT_LT(c.lista, kNumClases);
        EXPECT_EQ(kClases[c.lista].id, c.id);
    }
    // Identifiers are unique and each listed row matches the identifier at its place, so two rows
    // cannot share a place. Reaching the full count therefore means that all the places are
    // filled.
    EXPECT_EQ(listadas, kNumClases);
    EXPECT_EQ(Fabricas_Proyecciones.num_clases, kNumClases);
}

TEST_F(ListaProyeccionesTest, AClassWhoseObjectCannotBeHadIsLeftOut)
{
    // The null result in the middle leaves no gap: latitude/longitude, third among the factories,
    // ends up at position 1.
    const TCreaProyeccion clases[] = {Crea<0>, Ninguna, Crea<2>};
    lista.Inicializa({clases, 3, nullptr});
    ASSERT_EQ(lista.Num(), 2);
    EXPECT_EQ(lista.Tipo(0), kProyDefault);
    EXPECT_EQ(lista.Tipo(1), kProyLatLon);
}

TEST_F(ListaProyeccionesTest, LookupsByTypeIdentifier)
{
    Llena();
    // None of these has an entry here. 100 is the identifier the first user file would take, and
    // this test writes none.
    for (int id : {kProyLatLonGrados, 13, kProyECEF, kProyECEF_Esfera, 100}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(lista.Busca_Tipo(id), nullptr);
        EXPECT_EQ(lista.Indice_Tipo(id), -1);
    }
    TProyeccionVirtual* albers = lista.Busca_Tipo(kProyAlbers);
    ASSERT_NE(albers, nullptr);
    EXPECT_STREQ(albers->Nombre(), "Albers");
    EXPECT_EQ(lista.Indice_Tipo(kProyAlbers), 17);
    EXPECT_EQ(lista.Indice_Tipo(kProyDefault), 0);
    // Compares addresses: both routes must lead to the same object, not to equal copies.
    EXPECT_EQ(&lista[lista.Indice_Tipo(kProyUTM)], lista.Busca_Tipo(kProyUTM));
}

TEST_F(ListaProyeccionesTest, UserFilesTakeIdentifiersInListingOrder)
{
    // The listing is sorted ignoring case: a, B, c; B cannot be read and takes no identifier.
    Fichero("OrvexTMProy_c.DAT", "GRID C");
    // Empty, so Lee_Usuario returns null. Because the failure uses up no identifier, c gets 101
    // rather than 102.
    Fichero("orvextmproy_B.dat", "");
    Fichero("OrvexTMProy_a.dat", "GRID A");
    // This and the next two must be skipped: a wrong prefix, a wrong extension, and a folder whose
    // name fits the pattern.
    Fichero("Other.dat", "NOT LISTED");
    Fichero("OrvexTMProy_d.txt", "NOT LISTED");
    MakeDir("data/projections/OrvexTMProy_e.dat");
    Llena();

    ASSERT_EQ(lista.Num(), kNumClases + 2);
    EXPECT_EQ(lista.Tipo(kNumClases), 100);
    EXPECT_STREQ(lista[kNumClases].alias.c_str(), "GRID A");
    EXPECT_EQ(lista.Tipo(kNumClases + 1), 101);
    EXPECT_STREQ(lista[kNumClases + 1].alias.c_str(), "GRID C");
    EXPECT_EQ(lista.Busca_Tipo(102), nullptr);

    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].text, "Error reading TM proy:  \\OrvexSkyrel\\projections\\orvextmproy_B.dat\r\n");
    EXPECT_FALSE(log.entries[0].with_time);
}

TEST_F(ListaProyeccionesTest, WithoutAReaderNoUserFileIsRead)
{
    Fichero("OrvexTMProy_a.dat", "GRID A");
    Llena(false);
    EXPECT_EQ(lista.Num(), kNumClases);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(ListaProyeccionesTest, BusquedaPorNombre)
{
    Fichero("OrvexTMProy_a.dat", "Gauss-Kr\xFCger zone 5;NAD27 local");
    Llena();
    const TProyeccionVirtual* usuario = lista.Busca_Tipo(100);
    ASSERT_NE(usuario, nullptr);
    struct Caso {
        const char* nombre;
        const TProyeccionVirtual* entrada;
    };
    // Names must match whole, while aliases match by part. The alias text is searched as one
    // string, so "ZONE 5;nad" matches across the semicolon, and "gauss kruger" shows that a space
    // matches the hyphen.
    const Caso casos[] = {
        // Short and long names, ignoring case.
        {"lat/long", lista.Busca_Tipo(kProyLatLon)},
        {"LAT/LONG", lista.Busca_Tipo(kProyLatLon)},
        {"Lambert Conformal Conic", lista.Busca_Tipo(kProyLambert_2SP)},
        {"lambert conformal conic", lista.Busca_Tipo(kProyLambert_2SP)},
        {"User TM", usuario},
        // Any part of the alias list, in any case, with or without accents.
        {"NAD27 local", usuario},
        {"nad27", usuario},
        {"ZONE 5;nad", usuario},
        {"kruger", usuario},
        {"KR\xDCGER", usuario},
        {"kr\xFCger", usuario},
        {"gauss kruger", usuario},
        {"Gauss-Kr\xFCger", usuario},
        // Nothing matches: a name no entry has, a whole name only partly given, an empty name.
        {"Lambert", nullptr},
        {"NAD83", nullptr},
        {"", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(lista.Busca_Nombre(DString(c.nombre)), c.entrada);
    }
    EXPECT_EQ(lista.Busca_Nombre(DString()), nullptr);
}

TEST_F(ListaProyeccionesTest, ActualFollowsTheCoordinateSystemSetting)
{
    Llena();
    EXPECT_EQ(lista.Actual(), lista.Busca_Tipo(kProyLatLon));
    Config->Coordenadas.Sistema = kProyAlbers;
    EXPECT_EQ(lista.Actual(), lista.Busca_Tipo(kProyAlbers));
    // An identifier without an entry gives null, with no fallback to latitude/longitude.
    Config->Coordenadas.Sistema = 13;
    EXPECT_EQ(lista.Actual(), nullptr);

    TConfig* engine = Config;
    Config = nullptr;
    // The setting was left at 13, so this result can only come from the fallback used when there
    // is no configuration.
    EXPECT_EQ(lista.Actual(), lista.Busca_Tipo(kProyLatLon));
    // Config is global and must be put back for later code. The check above is an EXPECT, which
    // carries on after a failure; an ASSERT would return and leave it null.
    Config = engine;
}

TEST(ListaProyeccionesGlobalTest, TheEngineListExistsEmptyFromLoad)
{
    ASSERT_NE(Lista_Proyecciones, nullptr);
    EXPECT_EQ(Lista_Proyecciones->Num(), 0);
    // With 18 built-in classes, a capacity of 20 leaves two places for user files before the list
    // has to grow.
    EXPECT_EQ(Lista_Proyecciones->Capacity(), 20);
    EXPECT_EQ(Lista_Proyecciones->Growth(), 20);
    EXPECT_TRUE(Lista_Proyecciones->Owns());

    // Stays null if no row has step 18, which the ASSERT below catches before the pointer is used.
    const TPasoGlobal* fila = nullptr;
    for (int i = 0; i < Num_Pasos_Globales; ++i)
        if (Tabla_Globales[i].paso == 18) fila = &Tabla_Globales[i];
    ASSERT_NE(fila, nullptr);
    EXPECT_NE(fila->fin, nullptr);
    EXPECT_EQ(fila->salida, nullptr);
}

}  // namespace
