// The engine's settings against their table (engine/base/tconfig_members.tsv): every member's
// type, default, binding and place in the store's list, read with this test's own reader of the
// table's forms; then a gps.ini holding a distinct value for every key, read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/TColoresIG.h"
#include "base/TConfig.h"
#include "platform/MountFixture.h"

namespace {

// One row of the table, cells as written.
struct Fila {
    // Counts from 1 without gaps, which the first test checks, and also supplies the number from
    // which the distinct values of the gps.ini test are built.
    int orden;
    std::string seccion;
    std::string clave;  // without its backticks
    std::string tipo;
    std::string defecto;
    // Doubles as a flag: a meaning that ends in "(in memory only)" marks a member bound to no
    // section or key, see EnMemoria.
    std::string significado;
};

// Reads the table into rows in file order. The header must match exactly, and the file is opened
// in binary, so a carriage return would stay on the line and fail that comparison. A row without
// six cells is reported as a failure and skipped, so the remaining rows are still read.
std::vector<Fila> LeeTabla()
{
    std::ifstream in(ORVEX_SOURCE_DIR "/engine/base/tconfig_members.tsv", std::ios::binary);
    EXPECT_TRUE(in.good());
    std::vector<Fila> filas;
    std::string linea;
    std::getline(in, linea);
    EXPECT_EQ(linea, "order\tsection\tkey\ttype\tdefault\tmeaning");
    while (std::getline(in, linea)) {
        std::vector<std::string> celdas;
        std::stringstream ss(linea);
        // A tab at the very end of the line yields no further cell, so a row whose meaning is
        // empty counts five cells and is reported below.
        for (std::string c; std::getline(ss, c, '\t');) celdas.push_back(c);
        if (celdas.size() != 6) {
            ADD_FAILURE() << "row with " << celdas.size() << " cells: " << linea;
            continue;
        }
        const std::string& clave = celdas[2];
        EXPECT_TRUE(clave.size() > 2 && clave.front() == '`' && clave.back() == '`') << clave;
        filas.push_back({std::atoi(celdas[0].c_str()), celdas[1], clave.substr(1, clave.size() - 2),
                         celdas[3], celdas[4], celdas[5]});
    }
    return filas;
}

// A suffix test, so the same words in the middle of a meaning do not count. The size is compared
// first because the subtraction after it is unsigned and would wrap on a shorter text.
bool EnMemoria(const Fila& f)
{
    const std::string marca = "(in memory only)";
    return f.significado.size() >= marca.size() &&
           f.significado.compare(f.significado.size() - marca.size(), marca.size(), marca) == 0;
}

// ---- The table's forms ----

// A note in brackets after a value: " (...)".
bool EsNota(const char* resto)
{
    const size_t n = std::strlen(resto);
    // Nothing left after the value is accepted too. Three characters are the least a note can
    // have, " ()", and the length test also keeps resto[n - 1] within the text.
    return n == 0 || (n >= 3 && resto[0] == ' ' && resto[1] == '(' && resto[n - 1] == ')');
}

// Decimal or 0x hexadecimal, the hexadecimal one read as the 32-bit word the member holds.
bool LeeEntero(const std::string& celda, int32_t& v)
{
    char* fin = nullptr;
    if (celda.compare(0, 2, "0x") == 0) {
        // The digits are parsed unsigned because a word such as 0xFFFFFFFF does not fit a positive
        // int32_t: it passes the range check and becomes -1 through the casts. If no digit follows
        // the prefix, fin stays at its start and the cell is refused.
        const unsigned long u = std::strtoul(celda.c_str() + 2, &fin, 16);
        if (fin == celda.c_str() + 2 || u > 0xFFFFFFFFul) return false;
        v = static_cast<int32_t>(static_cast<uint32_t>(u));
    } else {
        const long l = std::strtol(celda.c_str(), &fin, 10);
        if (fin == celda.c_str()) return false;
        v = static_cast<int32_t>(l);
    }
    // fin stands on the first character after the number, so "11 (pixels)" leaves " (pixels)" and
    // passes, while "11px" leaves "px" and fails.
    return EsNota(fin);
}

bool LeeReal(const std::string& celda, double& v)
{
    char* fin = nullptr;
    v = std::strtod(celda.c_str(), &fin);
    // Unlike the integer form this one takes no note: the number has to fill the whole cell.
    return fin != celda.c_str() && *fin == '\0';
}

bool LeeLogico(const std::string& celda, bool& v)
{
    if (celda != "true" && celda != "false") return false;
    v = celda == "true";
    return true;
}

// A quoted text, or (empty).
bool LeeTexto(const std::string& celda, std::string& v)
{
    if (celda == "(empty)") {
        v.clear();
        return true;
    }
    if (celda.size() < 2 || celda.front() != '"' || celda.back() != '"') return false;
    v = celda.substr(1, celda.size() - 2);
    // A quote left inside means the cell was not one single quoted text: "a" "b" passes the test
    // of its first and last characters but is refused here.
    return v.find('"') == std::string::npos;
}

// "@", the built-in font: Arial of height 11, every other field 0.
bool LeeFuente(const std::string& celda, plat::LOGFONTW& v)
{
    if (celda.compare(0, 3, "\"@\"") != 0 || !EsNota(celda.c_str() + 3)) return false;
    // MismaFuente compares raw bytes, so the whole structure is cleared, including what lies
    // behind the face name; leftover stack bytes there would make equal fonts differ.
    std::memset(&v, 0, sizeof v);
    v.lfHeight = 11;
    const char16_t arial[] = u"Arial";
    // sizeof counts the closing zero as well, six char16_t in all.
    std::memcpy(v.lfFaceName, arial, sizeof arial);
    return true;
}

// "1 January 1971, 00:00:00".
bool LeeFecha(const std::string& celda, TTemps& v)
{
    static const char* const meses[] = {"January", "February", "March", "April", "May", "June",
                                        "July", "August", "September", "October", "November",
                                        "December"};
    // n starts at 0 and is set by %n only once everything before it has matched. %n does not add
    // to sscanf's result, so six fields is a full match, and comparing n with the cell's size
    // refuses trailing text.
    int dia, anyo, h, m, s, n = 0;
    char mes[16];
    if (std::sscanf(celda.c_str(), "%d %15s %d, %d:%d:%d%n", &dia, mes, &anyo, &h, &m, &s, &n) != 6 ||
        static_cast<size_t>(n) != celda.size())
        return false;
    for (int i = 0; i < 12; ++i)
        if (std::strcmp(mes, meses[i]) == 0) {
            // The table writes day, month name, year; the constructor takes year, month, day, with
            // months counted from 1.
            v = TTemps(anyo, i + 1, dia, h, m, static_cast<float>(s));
            return true;
        }
    return false;
}

// "N s", maybe with a note.
bool LeeDiferencia(const std::string& celda, double& v)
{
    char* fin = nullptr;
    v = std::strtod(celda.c_str(), &fin);
    // strtod stops at the blank before the unit, so "30 s (half a minute)" leaves " s (half a
    // minute)" here and EsNota gets the part from the second blank on.
    if (fin == celda.c_str() || std::strncmp(fin, " s", 2) != 0) return false;
    return EsNota(fin + 2);
}

// Maps the type word of a row to the class its member must have. An unknown word is reported, and
// typeid(void) is returned because it equals no object's type, so the comparison in
// CompruebaDefecto fails as well.
const std::type_info& Clase(const std::string& tipo)
{
    if (tipo == "int") return typeid(TintConfig);
    if (tipo == "bool") return typeid(TboolConfig);
    if (tipo == "real") return typeid(TfloatConfig);
    if (tipo == "text") return typeid(TstringConfig);
    if (tipo == "font") return typeid(TFontConfig);
    if (tipo == "date-time") return typeid(TTempsConfig);
    if (tipo == "time difference") return typeid(TDifTempsConfig);
    ADD_FAILURE() << "unknown type " << tipo;
    return typeid(void);
}

// Narrows the face name character by character, which suits the plain ASCII names used here. The
// loop is bounded by the field's size as well as by the zero, so a name that fills the field is
// not read past its end.
std::string Cara(const plat::LOGFONTW& lf)
{
    std::string s;
    for (int i = 0; i < plat::kLfFaceSize && lf.lfFaceName[i]; ++i)
        s += static_cast<char>(lf.lfFaceName[i]);
    return s;
}

// Compares every byte, so a difference in a field the table does not mention, or behind the end of
// the face name, also counts.
bool MismaFuente(const plat::LOGFONTW& a, const plat::LOGFONTW& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool MismoTiempo(const TTemps& a, const TTemps& b)
{
    return a.day == b.day && a.month == b.month && a.year == b.year && a.hour == b.hour &&
           a.minute == b.minute && a.seconds == b.seconds;
}

// Checks that the member holds the row's default.
void CompruebaDefecto(const Fila& f, TvarConfig& v)
{
    SCOPED_TRACE(f.seccion + "/" + f.clave + " = " + f.defecto);
    // typeid on the reference gives the object's own class, which must match exactly. A mismatch
    // returns from here before the dynamic_casts below, which would throw on the wrong class; the
    // caller carries on with its next row.
    ASSERT_EQ(typeid(v), Clase(f.tipo));
    if (f.tipo == "int") {
        int32_t e = 0;
        ASSERT_TRUE(LeeEntero(f.defecto, e));
        EXPECT_EQ(dynamic_cast<TintConfig&>(v).GetValor(), e);
    } else if (f.tipo == "bool") {
        bool e = false;
        ASSERT_TRUE(LeeLogico(f.defecto, e));
        EXPECT_EQ(static_cast<bool>(dynamic_cast<TboolConfig&>(v)), e);
    } else if (f.tipo == "real") {
        double e = 0;
        ASSERT_TRUE(LeeReal(f.defecto, e));
        EXPECT_EQ(static_cast<double>(dynamic_cast<TfloatConfig&>(v)), e);
    } else if (f.tipo == "text") {
        std::string e;
        ASSERT_TRUE(LeeTexto(f.defecto, e));
        EXPECT_STREQ(dynamic_cast<TstringConfig&>(v).c_str(), e.c_str());
    } else if (f.tipo == "font") {
        plat::LOGFONTW e;
        ASSERT_TRUE(LeeFuente(f.defecto, e));
        const plat::LOGFONTW lf = dynamic_cast<TFontConfig&>(v).f();
        EXPECT_TRUE(MismaFuente(lf, e)) << Cara(lf) << " " << lf.lfHeight;
    } else if (f.tipo == "date-time") {
        TTemps e;
        ASSERT_TRUE(LeeFecha(f.defecto, e));
        const TTemps t = dynamic_cast<TTempsConfig&>(v);
        EXPECT_TRUE(MismoTiempo(t, e)) << t.day << "-" << t.month << "-" << t.year;
    } else if (f.tipo == "time difference") {
        double e = 0;
        ASSERT_TRUE(LeeDiferencia(f.defecto, e));
        EXPECT_EQ(static_cast<TDifTemps>(dynamic_cast<TDifTempsConfig&>(v)).seconds, e);
    }
}

// The section objects of the settings object, by section name.
struct Seccion {
    const void* objeto;
    size_t tamanyo;
    int filas;  // rows the tables give the section
};

std::map<std::string, Seccion> Secciones(const TConfig& c)
{
// Pairs the name in the table with the member's address and size, since the two names can differ:
// "3D" cannot be a C++ identifier, so its member is View3D. The addresses point into c, so the map
// must not outlive it. The row counts include the in-memory members and add up to 314.
#define SECCION(nombre, miembro, filas) {nombre, {&c.miembro, sizeof c.miembro, filas}}
    return {
        SECCION("General", General, 6),         SECCION("Windows", Windows, 21),
        SECCION("Vistas", Vistas, 18),          SECCION("Graficas", Graficas, 12),
        SECCION("Campos", Campos, 8),           SECCION("Colores", Colores, 6),
        SECCION("Zonas", Zonas, 3),             SECCION("Units", Units, 10),
        SECCION("Coordenadas", Coordenadas, 6), SECCION("Play", Play, 2),
        SECCION("AutoOpen", AutoOpen, 4),       SECCION("Fotos", Fotos, 7),
        SECCION("Balizas", Balizas, 14),        SECCION("TiempoReal", TiempoReal, 75),
        SECCION("Navigation", Navigation, 1),   SECCION("Rutas", Rutas, 7),
        SECCION("Tracks", Tracks, 16),          SECCION("_Default", Defaults, 8),
        SECCION("Mapa", Mapa, 16),              SECCION("DEM", DEM, 6),
        SECCION("3D", View3D, 12),              SECCION("Bitmaps", Bitmaps, 2),
        SECCION("Marcas", Marcas, 1),           SECCION("Directorios", Directorios, 21),
        SECCION("Com", Com, 14),                SECCION("Internet", Internet, 3),
        SECCION("GPRS", GPRS, 15),
    };
#undef SECCION
}

bool Dentro(const void* p, const Seccion& s)
{
    const char* b = static_cast<const char*>(s.objeto);
    const char* q = static_cast<const char*>(p);
    // The end is exclusive: an address just past the object already belongs to whatever follows
    // it. Char pointers make tamanyo count in bytes.
    return q >= b && q < b + s.tamanyo;
}

// Writes seen by the store's write hook: section/key and value.
std::vector<std::pair<std::string, std::string>> escrituras;
// The hook is a plain function without a context argument of ours, so it records into the
// namespace-level vector, which SetUp empties for each test. The fourth argument is not recorded.
void CuentaEscritura(const char* seccion, const char* clave, const char* valor, const char*)
{
    escrituras.push_back({std::string(seccion) + "/" + clave, valor});
}

class TConfigDefaultsTest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        filas = LeeTabla();
        // Emptied before the hook is set, so a test sees only the writes made after its own
        // set-up.
        escrituras.clear();
        TConfiguracion::Set_Hook_Escritura(CuentaEscritura);
    }
    void TearDown() override
    {
        // The hook is set on the class and not on one object, so it has to be taken off here; it
        // comes off first, so nothing done by the base's clean-up is recorded.
        TConfiguracion::Set_Hook_Escritura(nullptr);
        MountFixture::TearDown();
    }

    // The unbound members, which the store's list does not hold.
    static std::map<std::string, TvarConfig*> EnMemoriaDe(TConfig& c)
    {
        // Keyed "section/key" like the ids the tests build from a row. The pointers lead into c
        // and are valid only as long as it is.
        return {
            {"Directorios/dir_icons_movingmap_3", &c.Directorios.dir_icons_movingmap_3},
            {"Directorios/IconosBalizas_Tot_2", &c.Directorios.IconosBalizas_Tot_2},
            {"Directorios/IconosBalizas_Combo_2", &c.Directorios.IconosBalizas_Combo_2},
            {"Directorios/CouseTrackIcons_3", &c.Directorios.CouseTrackIcons_3},
            {"GPRS/GPRS_Sending_Enabled", &c.GPRS.GPRS_Sending_Enabled},
        };
    }

    std::vector<Fila> filas;
};

TEST_F(TConfigDefaultsTest, TableHoldsEverySectionWithItsRows)
{
    ASSERT_EQ(filas.size(), 314u);
    TConfig c;
    const auto secciones = Secciones(c);
    std::map<std::string, int> cuenta;
    std::vector<std::string> orden;
    for (size_t i = 0; i < filas.size(); ++i) {
        EXPECT_EQ(filas[i].orden, static_cast<int>(i) + 1);
        // A name is added only when it differs from the last one, so a section split into two
        // blocks would appear twice and make orden longer than the map of sections.
        if (orden.empty() || orden.back() != filas[i].seccion) orden.push_back(filas[i].seccion);
        ++cuenta[filas[i].seccion];
    }
    // Each section's rows are together, in the order of the section objects.
    EXPECT_EQ(orden.size(), secciones.size());
    const void* anterior = nullptr;
    for (const std::string& s : orden) {
        ASSERT_EQ(secciones.count(s), 1u) << s;
        EXPECT_EQ(cuenta[s], secciones.at(s).filas) << s;
        // std::less gives a total order over pointers, which the built-in < does not promise for
        // separate objects.
        EXPECT_TRUE(std::less<const void*>()(anterior, secciones.at(s).objeto)) << s;
        anterior = secciones.at(s).objeto;
    }
    int en_memoria = 0;
    for (const Fila& f : filas) en_memoria += EnMemoria(f);
    EXPECT_EQ(en_memoria, 5);
}

TEST_F(TConfigDefaultsTest, EveryMemberHoldsItsDefaultInTableOrder)
{
    TConfig c;
    const auto secciones = Secciones(c);
    auto en_memoria = EnMemoriaDe(c);
    // Position in the store's list. It advances only on bound rows, so an in-memory row between
    // two bound ones does not shift the match.
    int pos = 0;
    const void* anterior = nullptr;
    std::string seccion_anterior;
    for (const Fila& f : filas) {
        SCOPED_TRACE(f.seccion + "/" + f.clave);
        TvarConfig* v = nullptr;
        if (EnMemoria(f)) {
            ASSERT_EQ(en_memoria.count(f.seccion + "/" + f.clave), 1u);
            v = en_memoria[f.seccion + "/" + f.clave];
            EXPECT_EQ(v->Get_Seccion(), nullptr);
            EXPECT_EQ(v->GetClau(), nullptr);
        } else {
            ASSERT_LT(pos, c.Num_Variables());
            v = c.Variable(pos++);
            ASSERT_NE(v, nullptr);
            EXPECT_STREQ(v->Get_Seccion(), f.seccion.c_str());
            EXPECT_STREQ(v->GetClau(), f.clave.c_str());
        }
        // The member lies in its section's object, after the one before it.
        EXPECT_TRUE(Dentro(v, secciones.at(f.seccion)));
        // Addresses are compared only within a section; the order of the sections themselves is
        // checked in the test above.
        if (f.seccion == seccion_anterior) {
            EXPECT_TRUE(std::less<const void*>()(anterior, v));
        }
        anterior = v;
        seccion_anterior = f.seccion;
        const bool secreto = f.seccion == "GPRS" &&
                             (f.clave == "GPRS_User_Password" || f.clave == "Password_Private_Channel");
        EXPECT_EQ(v->Es_Secreto(), secreto);
        CompruebaDefecto(f, *v);
    }
    // The 314 rows less the five in-memory ones.
    EXPECT_EQ(pos, 309);
    // Reading defaults writes nothing.
    EXPECT_TRUE(escrituras.empty());
}

TEST_F(TConfigDefaultsTest, MembersWithOwnNames)
{
    TConfig c;
    // A C++ name cannot begin with a digit, so the key differs from the member's name here.
    EXPECT_STREQ(c.View3D.RenderMode3D.GetClau(), "3DRenderMode");
    EXPECT_STREQ(c.View3D.RenderMode3D.Get_Seccion(), "3D");
    EXPECT_STREQ(c.Internet.Activate_Broadcast.GetClau(), "Activate Broadcast");
    EXPECT_STREQ(c.Defaults.Masa_Objeto.Get_Seccion(), "_Default");
    EXPECT_STREQ(c.Campos.TrackList_Land.GetClau(), "TrackList_Land");
    // Two members share one key but keep different defaults, which is why looking them up by
    // section and key is ambiguous and is tried below.
    EXPECT_STREQ(c.Campos.TrackList_Land2.GetClau(), "TrackList_Land");
    EXPECT_STREQ(c.Campos.TrackList_Land.c_str(), "149,133,108,109,110,116,126,153");
    EXPECT_STREQ(c.Campos.TrackList_Land2.c_str(), "149,133,101,102,108,109,110,");
    EXPECT_EQ(c.Colores.Color_Track_Suelo.GetValor(), static_cast<int>(TColoresIG::F_Gray().color));

    // The store finds the first of two members of one key.
    ASSERT_TRUE(c.SetValorStr("Campos", "TrackList_Land", "1,2,3"));
    EXPECT_STREQ(c.Campos.TrackList_Land.c_str(), "1,2,3");
    EXPECT_STREQ(c.Campos.TrackList_Land2.c_str(), "149,133,101,102,108,109,110,");
    // A key with a blank is matched with it.
    ASSERT_TRUE(c.SetValorStr("Internet", "Activate Broadcast", "1"));
    EXPECT_EQ(c.Internet.Activate_Broadcast.GetValor(), 1);
    // Only the key counts, not the member's C++ name with its underscore.
    EXPECT_FALSE(c.SetValorStr("Internet", "Activate_Broadcast", "1"));
    // Unbound members cannot be reached by section and key.
    EXPECT_FALSE(c.SetValorStr("Directorios", "IconosBalizas_Combo_2", "x.zip"));
    EXPECT_FALSE(c.SetValorStr("GPRS", "GPRS_Sending_Enabled", "1"));
}

// ---- A gps.ini with a distinct value for every key ----

// The value a row's key gets in the file, as stored text.
std::string ValorDistinto(const Fila& f)
{
    // The row number makes the value: row 7 gives 100007 as an int and 7.25 as a real, which is
    // exact in binary and can be compared with ==. A bool has only two values, so it gets the
    // opposite of its default.
    const int n = f.orden;
    if (f.tipo == "int") return std::to_string(100000 + n);
    if (f.tipo == "real") return std::to_string(n) + ".25";
    if (f.tipo == "bool") return f.defecto == "true" ? "0" : "1";
    // The blank and the second "=" show that the value is everything after the first "=".
    if (f.tipo == "text") return "v" + std::to_string(n) + " x=y";
    // After the quoted face come height, weight, italic, underline, strike-out, pitch and family,
    // character set. Underline is 0 between two ones, so a swap with either neighbour would show.
    if (f.tipo == "font")
        return "\"Face" + std::to_string(n) + "\"" + std::to_string(n) + " 700 1 0 1 34 178";
    if (f.tipo == "date-time") {
        char fecha[32];
        // The day stays within 1 to 28: row 27 gives 28 and row 28 gives 01.
        std::snprintf(fecha, sizeof fecha, "%02d-MAR-1999 12:34:56", n % 28 + 1);
        return fecha;
    }
    // The seconds are not padded, so row 65 gives "01:02:5", expected back as 3600 + 120 + 5 =
    // 3725 seconds.
    if (f.tipo == "time difference") return "01:02:" + std::to_string(n % 60);
    return "";
}

// Expects what ValorDistinto wrote for row f, so f must be the row whose value went into the file,
// not necessarily the member's own. The two functions have to be changed together.
void CompruebaValorDistinto(const Fila& f, TvarConfig& v)
{
    SCOPED_TRACE(f.seccion + "/" + f.clave);
    const int n = f.orden;
    if (f.tipo == "int") {
        EXPECT_EQ(dynamic_cast<TintConfig&>(v).GetValor(), 100000 + n);
    } else if (f.tipo == "real") {
        EXPECT_EQ(static_cast<double>(dynamic_cast<TfloatConfig&>(v)), n + 0.25);
    } else if (f.tipo == "bool") {
        EXPECT_EQ(static_cast<bool>(dynamic_cast<TboolConfig&>(v)), f.defecto != "true");
    } else if (f.tipo == "text") {
        EXPECT_EQ(std::string(dynamic_cast<TstringConfig&>(v).c_str()), ValorDistinto(f));
    } else if (f.tipo == "font") {
        const plat::LOGFONTW lf = dynamic_cast<TFontConfig&>(v).f();
        EXPECT_EQ(Cara(lf), "Face" + std::to_string(n));
        EXPECT_EQ(lf.lfHeight, n);
        EXPECT_EQ(lf.lfWeight, 700);
        EXPECT_EQ(lf.lfItalic, 1);
        EXPECT_EQ(lf.lfUnderline, 0);
        EXPECT_EQ(lf.lfStrikeOut, 1);
        EXPECT_EQ(lf.lfPitchAndFamily, 34);
        EXPECT_EQ(lf.lfCharSet, 178);
    } else if (f.tipo == "date-time") {
        const TTemps t = dynamic_cast<TTempsConfig&>(v);
        EXPECT_TRUE(MismoTiempo(t, TTemps(1999, 3, n % 28 + 1, 12, 34, 56)));
    } else if (f.tipo == "time difference") {
        EXPECT_EQ(static_cast<TDifTemps>(dynamic_cast<TDifTempsConfig&>(v)).seconds,
                  3600 + 120 + n % 60);
    }
}

TEST_F(TConfigDefaultsTest, GpsIniWithEveryKeyIsReadBack)
{
    // Every key, in-memory ones included, once; the second TrackList_Land row shares its key.
    std::string ini;
    std::string seccion;
    std::map<std::string, const Fila*> primera;
    for (const Fila& f : filas) {
        const std::string id = f.seccion + "/" + f.clave;
        // Only the first row of a repeated key is written. primera keeps a pointer to it for the
        // check below; the pointers hold because filas is not changed after SetUp.
        if (primera.count(id)) continue;
        primera[id] = &f;
        if (f.seccion != seccion) {
            // A heading is written whenever the section changes, with a blank line before every
            // one but the first. This relies on the rows of a section standing together.
            ini += (seccion.empty() ? "[" : "\r\n[") + f.seccion + "]\r\n";
            seccion = f.seccion;
        }
        ini += f.clave + "=" + ValorDistinto(f) + "\r\n";
    }
    Write("data/gps.ini", ini);

    TConfig c;
    // The file has to be written before this call, which reads it; until then the members hold
    // their defaults.
    c.Init();
    auto en_memoria = EnMemoriaDe(c);
    int pos = 0;
    for (const Fila& f : filas) {
        const std::string id = f.seccion + "/" + f.clave;
        if (EnMemoria(f)) {
            // Never read from the file.
            CompruebaDefecto(f, *en_memoria.at(id));
            continue;
        }
        // Looking the row up by id matters for TrackList_Land2: both members read the one line in
        // the file, so it is checked against the number of the first row, not its own.
        // SetValorStr, by contrast, reaches only the first of the two.
        CompruebaValorDistinto(*primera.at(id), *c.Variable(pos++));
    }
    // Reading writes nothing back but the two passwords found in clear, now protected.
    ASSERT_EQ(escrituras.size(), 2u);
    for (const auto& e : escrituras) {
        EXPECT_TRUE(e.first == "GPRS/GPRS_User_Password" || e.first == "GPRS/Password_Private_Channel")
            << e.first;
        // Both passwords are of type text, so their clear values ended in " x=y"; finding that in
        // a recorded write would mean the value was written back as it stood.
        EXPECT_EQ(e.second.find(" x=y"), std::string::npos) << e.first;
    }
}

}  // namespace
