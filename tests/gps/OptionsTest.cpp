// The settings pages of options.cxml: the page tree and its order, the visibility conditions, the
// platform filter, the fields bound to settings and units, the special fields (ports, protocol,
// speed, datums, coordinate system, language, cursor, port switch, time zone, map folders), the
// passwords, bad files, and the shipped file built over a fresh settings store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/RegistraComun.h"
#include "base/TConfigPuertos.h"
#include "base/TIdiomaDefGPS.h"
#include "data/PaginasFixture.h"
#include "data/PaginasPrueba.h"
#include "data/TCampoRegistrado.h"
#include "data/TCampos.h"
#include "data/TEnumCampo.h"
#include "data/TValCampo.h"
#include "geodesy/TDatum.h"
#include "geodesy/TListaProyecciones.h"
#include "gps/TDescPuertoSerie.h"
#include "gps/TProtocolo.h"
#include "gps/options.h"
#include "platform/clock/ClockFake.h"
#include "support/RunTool.h"
#include "support/ScopedTimeZone.h"

namespace {

// A protocol offering speeds, and one the choice does not offer.
class TProtocoloVelocidades : public TProtocolo {
public:
    TProtocoloVelocidades() : TProtocolo("Fast", "FST") {}
    void Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString& nota) const override
    {
        // A speed field lists these in this order, and 9600 is the speed it shows when the port
        // record holds one that is not in the list.
        for (int32_t v : {4800, 9600, 38400}) lista.Insert(v);
        defecto = 9600;
        nota = "note";
    }
};
class TProtocoloOculto : public TProtocolo {
public:
    TProtocoloOculto() : TProtocolo("Hidden", "HID") {}
    // Keeps this protocol out of the list the protocol field offers, so that list is one shorter
    // than the protocol list itself.
    bool Es_Seleccionable() const override { return false; }
};

// The fixtures of the tests, every one well-formed XML (checked by xmllint below).
struct TFixture {
    // Also the base name of the file that FixturesAreWellFormed writes, and the label it prints on
    // failure, so it must be unique among the fixtures.
    const char* nombre;
    const char* xml;
};

// Properties and pages alternate on purpose: listing all the fields first and the pages afterwards
// would give a different order from the file's. Only "Sub" carries upok="0", so "Sub2" shows what
// a page does without that attribute.
constexpr TFixture kOrden = {"orden", R"(<TConfigManager name="Top">
  <Property name="First" type="2" c1="Balizas" c2="Default_Wpt_Name"/>
  <TConfigManager name="Sub" upok="0"><Property name="Inner" type="6" c1="Windows" c2="Beep_on_Clicks"/></TConfigManager>
  <Property name="Last" type="6" c1="Windows" c2="Vision_Nocturna"/>
  <TConfigManager name="Sub2"/>
</TConfigManager>)"};

// Field 1: a yes/no, field 2: an integer, field 3: a text; then the conditioned fields.
constexpr TFixture kVisible = {"visible", R"(<TConfigManager name="V">
  <Property name="A" type="6" c1="Windows" c2="Vision_Nocturna"/>
  <Property name="B" type="1" c1="Balizas" c2="TextPos"/>
  <Property name="C" type="2" c1="Windows" c2="UISkin_Name"/>
  <Property name="D" type="2" c1="Balizas" c2="Default_Wpt_Name" visible="X"/>
</TConfigManager>)"};

// The expected results fit bit masks: platform 2 and 3 are kept while 1 and 4 are dropped, which
// is a test of the bit worth 2; prodvers 4 and 12 are kept while 8 is dropped, which is a test of
// the bit worth 4. An entry without the attribute is kept.
constexpr TFixture kFiltro = {"filtro", R"(<TConfigManager name="F">
  <Property name="P" type="1" c1="Balizas" c2="TextPos">
    <Value id="0" Text="zero"/>
    <Value id="1" Text="one" platform="1"/>
    <Value id="2" Text="two" platform="3"/>
    <Value id="3" Text="three" prodvers="8"/>
    <Value id="4" Text="four" prodvers="12"/>
    <Value Text="no id"/>
    <Value id="5"/>
    <Value id="6" Text=""/>
  </Property>
  <Property name="Q" type="6" c1="Windows" c2="Beep_on_Clicks" platform="1"/>
  <Property name="R" type="6" c1="Windows" c2="Beep_on_Clicks" prodvers="4"/>
  <TConfigManager name="Skipped" platform="4"/>
  <TConfigManager name="Kept" platform="2" prodvers="4"/>
</TConfigManager>)"};

// The tests reach these fields by position, 0 to 13, so a new property belongs at the end; one in
// the middle would shift every index after it. "Same" and "Again" share a key on purpose.
constexpr TFixture kCampos = {"campos", R"(<TConfigManager name="C">
  <Property name="Night" type="6" c1="Windows" c2="Vision_Nocturna"/>
  <Property name="Label" type="1" c1="Balizas" c2="TextPos"><Value id="1" Text="Above"/></Property>
  <Property name="Unit" type="7" mag="1" c1="Windows" c2="UISkin_Name"/>
  <Property name="Same" type="2" c1="Balizas" c2="Default_Wpt_Name"/>
  <Property name="Again" type="3" c1="Balizas" c2="Default_Wpt_Name"/>
  <Property name="Odd" type="42" c1="Balizas" c2="Simbolo"/>
  <Property name="Odd special" extype="99"/>
  <Property name="Time" type="2" mag="15" c1="TiempoReal" c2="Intervalo_Grabacion"/>
  <Property name="Angle" type="2" mag="6" c1="TiempoReal" c2="Time_To_Recenter"/>
  <Property name="Nothing" type="2" c1="Nowhere" c2="Nokey"/>
  <Property name="Fixed" extype="32" campo="2922" command="17"/>
  <Property name="Password" type="2" c1="GPRS" c2="GPRS_User_Password"/>
  <Property name="Angle unit" type="7" mag="6"/>
  <Property name="No unit" type="7" mag="27"/>
</TConfigManager>)"};

// Fields are again addressed by position, 0 to 14. The aux attribute picks the port record: 1 is a
// valid one, 64 lies outside the set. Folder ids count from 281 for entry 0, so 284 stands for
// entry 3, and the gap at 283 lets a write skip past the end of the list.
constexpr TFixture kEspeciales = {"especiales", R"(<TConfigManager name="S">
  <Property name="Port" extype="24" aux="1"/>
  <Property name="Protocol" extype="25" aux="1"/>
  <Property name="Speed" extype="26" aux="1"/>
  <Property name="Device datum" extype="27" aux="1"/>
  <Property name="System" extype="29"/>
  <Property name="Datum" extype="30"/>
  <Property name="Language" extype="31"/>
  <Property name="Voices" extype="32"/>
  <Property name="Cursor" extype="33"/>
  <Property name="Switch" extype="34" aux="1"/>
  <Property name="Zone" extype="42"/>
  <Property name="Folder 1" extype="281"/>
  <Property name="Folder 2" extype="282"/>
  <Property name="Folder 4" extype="284"/>
  <Property name="Far port" extype="24" aux="64"/>
</TConfigManager>)"};

// Only the fixtures in this array are passed to xmllint, so a new one has to be added here to be
// checked.
const TFixture* const kFixtures[] = {&kOrden, &kVisible, &kFiltro, &kCampos, &kEspeciales};

// Replaces the global protocol and port lists with lists owned by the fixture for the length of
// each test, and writes the XML of a test to disk so that the tree is built by the real loader.
class OptionsTest : public PaginasFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below already use Config and the test's
        // folders.
        PaginasFixture::SetUp();
        protocolos_motor = Lista_Protocolos;
        Lista_Protocolos = &protocolos;
        Crea_Lista_Protocolos(protocolos);
        // Added after the standard protocols, so "Fast" is the last selectable name, and
        // PortFields finds it at the back of the offered list.
        protocolos.Inserta_En(new TProtocoloVelocidades());
        protocolos.Inserta_En(new TProtocoloOculto());
        puertos_motor = Lista_Puertos_Serie;
        Lista_Puertos_Serie = &puertos;
        // Names a plain file as an extra serial device, so the port list has at least one entry on
        // a host without serial hardware. PortFields expects it as the last entry.
        Config->Puertos.Serial_Devices_Extra = Host("tty-fake").c_str();
        Write("tty-fake");
    }
    void TearDown() override
    {
        // The global pointers go back before the fixture is destroyed; left alone, they would
        // point at lists that die with it.
        Lista_Puertos_Serie = puertos_motor;
        Lista_Protocolos = protocolos_motor;
        PaginasFixture::TearDown();
    }

    // The tree of an XML text written as options.cxml in the program folder.
    std::unique_ptr<TConfigManagerMain> Arbol(const char* xml)
    {
        Write("data/options.cxml", xml);
        std::unique_ptr<TConfigManagerMain> arbol;
        DString error;
        // An EXPECT, because a gtest ASSERT cannot be used in a function that returns a value. The
        // caller therefore gets a null tree on failure and has to check it before use.
        EXPECT_TRUE(Crea_Arbol_Opciones(arbol, error)) << error.c_str();
        return arbol;
    }

    VectorP<TProtocolo> protocolos{5, 5, true};
    VectorP<TProtocolo>* protocolos_motor = nullptr;
    // Starts empty: PortFields relies on this to show that the first read of a port field fills
    // it.
    VectorP<TDescPuertoSerie> puertos{0, 10, true};
    VectorP<TDescPuertoSerie>* puertos_motor = nullptr;
};

using paginas::Campos;
using paginas::Lee;
using paginas::Pon;

// Returns the texts of the choices a field offers. A field that offers no list gives the single
// text "(none)", which differs from an empty vector, the result for a list with no rows. Numbers
// are appended to numeros without clearing it, so a caller that reuses a vector keeps the earlier
// ones in front.
std::vector<std::string> Lista(TElementoGPS& e, TEnumCampo campo, std::vector<double>* numeros = nullptr)
{
    VectorP<TValCampo> l(0, 10, true);
    std::vector<std::string> r;
    if (!e.Get_Lista_Campo(nullptr, campo, l)) return {"(none)"};
    for (int i = 0; i < l.Num(); ++i) {
        r.push_back(l[i].texto.c_str());
        if (numeros) numeros->push_back(l[i].numero);
    }
    return r;
}

// Asks the settings store by section and key instead of going through the field, so a test can
// tell what was really stored. An unknown key fails the test but still returns a text.
std::string Ajuste(const char* seccion, const char* clave)
{
    DString t;
    EXPECT_TRUE(Config->GetValorStr(seccion, clave, t)) << seccion << "/" << clave;
    return t.c_str();
}

std::string Nombre(const TElementoGPS& e)
{
    TElementoGPS& m = const_cast<TElementoGPS&>(e);
    DString t;
    m.Nom__Elemento(t);
    return t.c_str();
}

// The field id of a page's i-th field (0-based).
TEnumCampo Id(const TConfigManager& p, int i) { return p.Campo(i).campo; }

TEST_F(OptionsTest, PagesKeepTheFileOrderAndLeadToTheirSubPages)
{
    auto arbol = Arbol(kOrden.xml);
    ASSERT_TRUE(arbol);
    EXPECT_EQ(Nombre(*arbol), "Top");
    ASSERT_EQ(arbol->Num_Campos(), 2);
    ASSERT_EQ(arbol->Num_Paginas(), 2);
    TConfigManager& sub = arbol->Pagina(0);
    // Fields and pages have separate indexes, yet the page lists them merged in file order: First,
    // Sub, Last, Sub2.
    EXPECT_EQ(Campos(*arbol), (std::vector<TEnumCampo>{Id(*arbol, 0), sub.Campo_Pagina(), Id(*arbol, 1),
                                                       arbol->Pagina(1).Campo_Pagina()}));
    // The value behind a page's link field is the page object itself, which is how the tree is
    // descended; an ordinary field gives null.
    EXPECT_EQ(arbol->Retorna_Val_Campo_Elemento(sub.Campo_Pagina()), &sub);
    EXPECT_EQ(arbol->Retorna_Val_Campo_Elemento(Id(*arbol, 0)), nullptr);
    // Ids are found again by registered name: "CnfR::" plus the page name for a page link,
    // "CnfA::" plus section/key for a field bound to a setting.
    EXPECT_EQ(TCampoRegistrado::Busca("CnfR::Sub"), sub.Campo_Pagina());
    EXPECT_EQ(Magnitud_Campo(sub.Campo_Pagina()), 27);
    DString nombre;
    Nombre_Campo(sub.Campo_Pagina(), nombre, false);
    EXPECT_STREQ(nombre.c_str(), "Sub");
    EXPECT_EQ(TCampoRegistrado::Busca("CnfA::Balizas/Default_Wpt_Name"), Id(*arbol, 0));

    EXPECT_EQ(arbol->TieneHijos(), 2);
    VectorP<TElementoGPS> hijos;
    arbol->ObtenHijos(hijos);
    ASSERT_EQ(hijos.Num(), 2);
    // The list refers to the pages of the tree themselves and not to copies, as the equal address
    // shows.
    EXPECT_EQ(&hijos[0], &sub);
    EXPECT_EQ(sub.GetPadre(), arbol.get());
    EXPECT_FALSE(arbol->PropsGotoParentOk());            // the top page
    EXPECT_FALSE(sub.PropsGotoParentOk());               // upok="0"
    EXPECT_TRUE(arbol->Pagina(1).PropsGotoParentOk());
    EXPECT_EQ(Nombre(arbol->Pagina(1)), "Sub2");
    EXPECT_TRUE(arbol->Busca_Elemento_GPS(sub));
    EXPECT_TRUE(arbol->Busca_Elemento_GPS(*arbol));
    // A page built outside the tree is not found by the search, and without a name from XML it is
    // called "Config".
    TConfigManager ajena(nullptr);
    EXPECT_FALSE(arbol->Busca_Elemento_GPS(ajena));
    EXPECT_EQ(arbol->Tipo_Obj(), TOG_GENERICO);
    EXPECT_EQ(Nombre(ajena), "Config");

    // A field the page does not hold.
    bool ok = true;
    Lee(*arbol, 9999, &ok);
    EXPECT_FALSE(ok);
    // An unknown field counts as editable even though writing it fails, so this answer alone does
    // not mean that a write will succeed.
    EXPECT_TRUE(arbol->Campo_Global_Editable(9999));
    EXPECT_FALSE(Pon(*arbol, 9999, "x"));
    EXPECT_EQ(Lista(*arbol, 9999), std::vector<std::string>{"(none)"});
    EXPECT_EQ(arbol->GetComandaCampo(9999), -1);
    EXPECT_FALSE(arbol->PropiedadDeleteable(9999));
    // For a field it does not hold, the page answers the same as the global function.
    EXPECT_EQ(arbol->Magnitud_Campo(9999), Magnitud_Campo(9999));
}

TEST_F(OptionsTest, VisibilityConditions)
{
    auto arbol = Arbol(kVisible.xml);
    ASSERT_TRUE(arbol);
    TConfigManager& p = *arbol;
    // The tree is built once and the condition of field "D" is replaced in each round; the
    // condition is evaluated again at each listing, against the current settings.
    TCampoConfigBase& d = p.Campo(3);
    struct TCaso {
        const char* condicion;
        int noche;          // field 1
        int posicion;       // field 2
        const char* skin;   // field 3
        bool visible;
    };
    // A condition is a letter (i for a number, s for a text), a field number counted from 1, and
    // an optional ==value. With "i2==3" the field shows when TextPos is 3 and is hidden when it is
    // 4. Without a value, a number must be non-zero and a text non-empty. A leading 0 hides the
    // field, while an unknown letter or a missing, zero or oversized field number shows it. In
    // "i2==x" the x compares as 0.
    const TCaso casos[] = {
        {"i2", 0, 0, "a", false},          {"i2", 0, 3, "a", true},
        {"i1", 1, 0, "a", true},           {"i1", 0, 0, "a", false},
        {"s3", 0, 0, "", false},           {"s3", 0, 0, "x", true},
        {"s3==abc", 0, 0, "abc", true},    {"s3==abc", 0, 0, "abcd", false},
        {"s3==abc", 0, 0, "ABC", false},   {"i2==3", 0, 3, "", true},
        {"i2==3", 0, 4, "", false},        {"0", 1, 1, "x", false},
        {"0i2", 1, 1, "x", false},         {"x2", 0, 0, "", true},
        {"i9", 0, 0, "", true},            // no such field
        {"i", 0, 0, "", true},             {"i0", 0, 0, "", true},
        {"i99999999999", 0, 0, "", true},  {"i99999999999==1", 0, 0, "", true},
        {"s3==", 0, 0, "", true},          {"s3==", 0, 0, "x", false},
        {"i2==x", 0, 0, "", true},         {"i2==x", 0, 1, "", false},
        {"i2=3", 0, 0, "", true},          {"i2==99999999999", 0, 0, "", false},
        {"s", 0, 0, "", true},
    };
    for (const TCaso& c : casos) {
        d.visible = c.condicion;
        Config->Windows.Vision_Nocturna = c.noche != 0;
        Config->Balizas.TextPos = c.posicion;
        Config->Windows.UISkin_Name = c.skin;
        const std::vector<TEnumCampo> campos = Campos(p);
        // The other three fields have no condition, so the list has four entries exactly when "D"
        // is visible.
        const bool visible = campos.size() == 4;
        EXPECT_EQ(visible, c.visible) << c.condicion << " " << c.noche << " " << c.posicion << " " << c.skin;
        EXPECT_EQ(campos.size(), c.visible ? 4u : 3u);
    }
}

TEST_F(OptionsTest, PlatformAndProductFilter)
{
    auto arbol = Arbol(kFiltro.xml);
    ASSERT_TRUE(arbol);
    ASSERT_EQ(arbol->Num_Campos(), 2);  // "Q" is skipped, "R" kept
    std::vector<double> ids;
    // A choice without id or text is skipped as well.
    EXPECT_EQ(Lista(*arbol, Id(*arbol, 0), &ids), (std::vector<std::string>{"zero", "two", "four"}));
    // The numbers come from the id attributes and not from the position in the filtered list,
    // which would give 0, 1, 2.
    EXPECT_EQ(ids, (std::vector<double>{0, 2, 4}));
    ASSERT_EQ(arbol->Num_Paginas(), 1);
    EXPECT_EQ(Nombre(arbol->Pagina(0)), "Kept");
}

TEST_F(OptionsTest, FieldsBoundToSettings)
{
    auto arbol = Arbol(kCampos.xml);
    ASSERT_TRUE(arbol);
    TConfigManager& p = *arbol;
    ASSERT_EQ(p.Num_Campos(), 14);

    // Yes or no: the number alone, formatted by the page; written back as an integer.
    Config->Windows.Vision_Nocturna = true;
    TValCampo v;
    // Read straight from the field, the value has a number and an empty text; only the read
    // through the page turns it into "Yes".
    ASSERT_TRUE(p.Campo(0).Lee_Valor(v));
    EXPECT_EQ(v.numero, 1);
    EXPECT_STREQ(v.texto.c_str(), "");
    EXPECT_STREQ(Lee(p, Id(p, 0)).texto.c_str(), "Yes");
    EXPECT_TRUE(Pon(p, Id(p, 0), "", 0.0));
    EXPECT_EQ(Ajuste("Windows", "Vision_Nocturna"), "0");
    EXPECT_EQ(p.Magnitud_Campo(Id(p, 0)), 22);

    // A choice: its label, or the number the page formats when no choice has it.
    Config->Balizas.TextPos = 1;
    EXPECT_STREQ(Lee(p, Id(p, 1)).texto.c_str(), "Above");
    // The only choice has id 1, so 7 has no label, and the field returns the bare number with an
    // empty text.
    Config->Balizas.TextPos = 7;
    TValCampo sin;
    ASSERT_TRUE(p.Campo(1).Lee_Valor(sin));
    EXPECT_EQ(sin.numero, 7);
    EXPECT_STREQ(sin.texto.c_str(), "");
    EXPECT_EQ(std::string(Lee(p, Id(p, 1)).texto.c_str()).rfind("7", 0), 0u);  // the number, as the page formats it
    // The number is cut, not rounded: 1.9 is stored as 1, where rounding would give 2.
    EXPECT_TRUE(Pon(p, Id(p, 1), "", 1.9));
    EXPECT_EQ(Ajuste("Balizas", "TextPos"), "1");

    // A unit: the default unit of distance; its key is never touched.
    const std::string skin = Ajuste("Windows", "UISkin_Name");
    const TEnumCampo unidad = Id(p, 2);
    // The id of a unit field comes from its magnitude alone, mag="1", and not from its c1 and c2
    // attributes.
    EXPECT_EQ(unidad, TCampoRegistrado::Busca("CnfU::1"));
    EXPECT_STREQ(Lee(p, unidad).texto.c_str(), Unidades->Nombre_Unidad(Unidades->Unidad_Por_Defecto(TM_DISTANCIA), true));
    EXPECT_TRUE(Pon(p, unidad, Unidades->Nombre_Unidad(UNI_MILLA, true)));
    EXPECT_EQ(Unidades->Unidad_Por_Defecto(TM_DISTANCIA), UNI_MILLA);
    EXPECT_STREQ(Lee(p, unidad).texto.c_str(), Unidades->Nombre_Unidad(UNI_MILLA, true));
    EXPECT_EQ(Lista(p, unidad).size(), 5u);
    // A text naming no unit of the magnitude changes nothing.
    for (const char* t : {"", "furlong", Unidades->Nombre_Unidad(UNI_KM_H, true)}) {
        // The third text is the name of a real unit, but one of speed, so it must be refused for a
        // distance just like an unknown name.
        EXPECT_FALSE(Pon(p, unidad, t)) << t;
        EXPECT_EQ(Unidades->Unidad_Por_Defecto(TM_DISTANCIA), UNI_MILLA) << t;
    }
    EXPECT_EQ(Ajuste("Windows", "UISkin_Name"), skin);
    // Angles have a fixed unit; a magnitude without units reads nothing.
    EXPECT_FALSE(Pon(p, Id(p, 12), Unidades->Nombre_Unidad(UNI_RADIAN, true)));
    bool ok = true;
    Lee(p, Id(p, 13), &ok);
    EXPECT_FALSE(ok);

    // Two fields of one key share one id; the first wins.
    EXPECT_EQ(Id(p, 3), Id(p, 4));
    // A lookup by id cannot reach the second field of the same key, although the page lists both.
    EXPECT_EQ(p.Busca_Campo(Id(p, 3)), &p.Campo(3));
    EXPECT_EQ(Campos(p).size(), 14u);  // both are listed

    // Texts are stored verbatim; a type outside 1 to 9 is a text field.
    EXPECT_TRUE(Pon(p, Id(p, 3), " a,b;c "));
    EXPECT_EQ(Ajuste("Balizas", "Default_Wpt_Name"), " a,b;c ");
    // The downcast holds because a property without extype is built as a TCampoConfigAdv, even
    // when its type is unknown.
    auto& odd = static_cast<TCampoConfigAdv&>(p.Campo(5));
    EXPECT_EQ(odd.magnitud, 0);
    EXPECT_TRUE(Pon(p, Id(p, 5), "Flag"));
    EXPECT_STREQ(Lee(p, Id(p, 5)).texto.c_str(), "Flag");

    // An unknown special id: empty, no choices, no change.
    ASSERT_TRUE(Lee(p, Id(p, 6), &ok).texto.IsEmpty());
    EXPECT_TRUE(ok);
    EXPECT_EQ(Lista(p, Id(p, 6)), std::vector<std::string>{"(none)"});
    EXPECT_FALSE(Pon(p, Id(p, 6), "x", 1));

    // A time: the page shows it in the user's unit, the number stays in seconds and writes
    // back unchanged.
    Config->TiempoReal.Intervalo_Grabacion = 7200;
    TValCampo t;
    ASSERT_TRUE(p.Campo(7).Lee_Valor(t));
    EXPECT_EQ(t.numero, 7200);
    EXPECT_STRNE(t.texto.c_str(), "");
    // The same value object goes back in. Its text may be in another unit, so the write has to
    // rely on the number, 7200 seconds.
    EXPECT_TRUE(p.Campo(7).Guarda_Valor(t));
    EXPECT_EQ(Ajuste("TiempoReal", "Intervalo_Grabacion"), "7200");
    // A magnitude that is not stored.
    EXPECT_FALSE(Pon(p, Id(p, 8), "", 3));
    EXPECT_EQ(Ajuste("TiempoReal", "Time_To_Recenter"), "10");
    // A key the store does not hold.
    Lee(p, Id(p, 9), &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Pon(p, Id(p, 9), "x"));

    // "campo" gives the id of a special field; "command" its command.
    EXPECT_EQ(Id(p, 10), 2922);
    EXPECT_EQ(p.GetComandaCampo(2922), 17);
    // A property without a command attribute answers -1, the same as a field the page does not
    // hold.
    EXPECT_EQ(p.GetComandaCampo(Id(p, 0)), -1);
    EXPECT_STREQ(Lee(p, 2922).texto.c_str(), "Voces!!!");
    EXPECT_FALSE(Pon(p, 2922, "x"));
}

// Keeps every log entry.
class TRegistroPrueba : public TRegistraBase {
public:
    // Joins all entries into one string, each ended by a newline, so that a test can search the
    // whole log at once.
    TRegistraBase& Registra(const char* text, bool /*with_time*/) override
    {
        entradas += text;
        entradas += '\n';
        return *this;
    }
    std::string entradas;
};

TEST_F(OptionsTest, PasswordsShowAPlaceholder)
{
    TRegistroPrueba registro;
    TRegistraBase* registro_motor = Get_Registro_Global();
    // Installed before the tree is built, so the entries logged while building, storing and
    // flushing are all part of the final search.
    Set_Registro_Global(&registro);
    auto arbol = Arbol(kCampos.xml);
    ASSERT_TRUE(arbol);
    TConfigManager& p = *arbol;
    const TEnumCampo clave = Id(p, 11);
    TValCampo v;
    ASSERT_TRUE(p.Campo(11).Lee_Valor(v));
    EXPECT_STREQ(v.texto.c_str(), "");
    EXPECT_EQ(v.numero, 0);

    EXPECT_TRUE(Pon(p, clave, "s3cr3t-1234"));
    ASSERT_TRUE(p.Campo(11).Lee_Valor(v));
    EXPECT_STREQ(v.texto.c_str(), kTextoSecreto);
    // The number stays 0 with a password set, so it gives away nothing about the text.
    EXPECT_EQ(v.numero, 0);
    EXPECT_STREQ(Lee(p, clave).texto.c_str(), kTextoSecreto);
    // The placeholder given back changes nothing.
    EXPECT_TRUE(Pon(p, clave, kTextoSecreto));
    // The store still returns the real password: had the placeholder been taken as a new value, it
    // would be read here.
    EXPECT_EQ(Ajuste("GPRS", "GPRS_User_Password"), "s3cr3t-1234");
    // The store keeps it protected.
    ASSERT_TRUE(Config->Flush());
    // Looks at the raw text of the settings file, which is why the store is flushed first.
    EXPECT_EQ(Read("data/gps.ini").find("s3cr3t-1234"), std::string::npos);
    // An empty text does count as a change: it clears the password, and the field then reads empty
    // instead of showing the placeholder.
    EXPECT_TRUE(Pon(p, clave, ""));
    ASSERT_TRUE(p.Campo(11).Lee_Valor(v));
    EXPECT_STREQ(v.texto.c_str(), "");
    Set_Registro_Global(registro_motor);
    // Searches for the first part of the password only, so an entry with a shortened form of it
    // would fail the test as well.
    EXPECT_EQ(registro.entradas.find("s3cr3t"), std::string::npos) << registro.entradas;
}

TEST_F(OptionsTest, PortFields)
{
    auto arbol = Arbol(kEspeciales.xml);
    ASSERT_TRUE(arbol);
    TConfigManager& p = *arbol;
    // The registered name joins extype and aux, 24 and 1 giving "241", so the same kind of field
    // for another port gets its own id. Without aux it is the extype alone.
    EXPECT_EQ(Id(p, 0), TCampoRegistrado::Busca("CnfR::241"));
    EXPECT_EQ(Id(p, 4), TCampoRegistrado::Busca("CnfR::29"));
    // A reference to the live record: writes through the fields appear in it, and the test also
    // changes it directly to set up cases.
    TConfigPuerto& r = Config->Puertos.Get_Puerto(1);

    // The serial port: read from the list refreshed at the first read.
    EXPECT_EQ(puertos.Num(), 0);
    // Port numbers count from 0 while the names count from 1, so 5 reads as COM6.
    r.Puerto = 5;
    EXPECT_STREQ(Lee(p, Id(p, 0)).texto.c_str(), "COM6");
    ASSERT_GE(puertos.Num(), 1);
    const int32_t extra = puertos[puertos.Num() - 1].Puerto;
    std::vector<double> numeros;
    const std::vector<std::string> lista = Lista(p, Id(p, 0), &numeros);
    ASSERT_FALSE(lista.empty());
    EXPECT_EQ(numeros.back(), extra);
    // Chosen by number with an empty text; the protocol further down is chosen by its text.
    EXPECT_TRUE(Pon(p, Id(p, 0), "", extra));
    EXPECT_EQ(r.Puerto, extra);
    EXPECT_EQ(Lee(p, Id(p, 0)).texto.c_str(), lista.back());

    // The protocol: the selectable ones by position; the record keeps the name.
    const std::vector<std::string> nombres = Lista(p, Id(p, 1), &numeros);
    // One less than the protocol list, because "Hidden" is not selectable.
    EXPECT_EQ(nombres.size(), static_cast<size_t>(protocolos.Num() - 1));
    EXPECT_EQ(nombres.back(), "Fast");
    EXPECT_TRUE(Pon(p, Id(p, 1), "Fast"));
    EXPECT_EQ(r.Nombre_Protocolo, "Fast");
    EXPECT_STREQ(Lee(p, Id(p, 1)).texto.c_str(), "Fast");

    // The speed: the record's when offered, else the protocol's default.
    EXPECT_EQ(Lista(p, Id(p, 2)), (std::vector<std::string>{"4800", "9600", "38400"}));
    r.Velocidad = 38400;
    EXPECT_STREQ(Lee(p, Id(p, 2)).texto.c_str(), "38400");
    // 1234 is not among the offered speeds, so the field shows the protocol's default, 9600.
    r.Velocidad = 1234;
    EXPECT_STREQ(Lee(p, Id(p, 2)).texto.c_str(), "9600");
    // The fraction is cut here too: 4800.7 becomes 4800.
    EXPECT_TRUE(Pon(p, Id(p, 2), "", 4800.7));
    EXPECT_EQ(r.Velocidad, 4800);
    r.Nombre_Protocolo = "Garmin";  // offers its one speed
    EXPECT_STREQ(Lee(p, Id(p, 2)).texto.c_str(), "9600");
    EXPECT_EQ(Lista(p, Id(p, 2)), std::vector<std::string>{"9600"});
    r.Nombre_Protocolo = "Orvex-Friends";  // offers none
    EXPECT_STREQ(Lee(p, Id(p, 2)).texto.c_str(), "");
    EXPECT_EQ(Lista(p, Id(p, 2)), std::vector<std::string>{});
    // An unknown protocol has no list at all, whereas the known one above, which offers no speed,
    // gives an empty list.
    r.Nombre_Protocolo = "Unknown";
    EXPECT_STREQ(Lee(p, Id(p, 2)).texto.c_str(), "");
    EXPECT_EQ(Lista(p, Id(p, 2)), std::vector<std::string>{"(none)"});
    // Put back because the record read from the store further down is expected to name "Fast".
    r.Nombre_Protocolo = "Fast";

    // The device's datum: only a datum of the table.
    DString nombre;
    Lista_Datums->GetNombre(nombre, 3);
    EXPECT_TRUE(Pon(p, Id(p, 3), nombre.c_str()));
    EXPECT_EQ(r.Datum, 3);
    EXPECT_STREQ(Lee(p, Id(p, 3)).texto.c_str(), nombre.c_str());
    EXPECT_EQ(Lee(p, Id(p, 3)).numero, 3);
    for (const char* t : {"", "No such datum"}) {
        EXPECT_FALSE(Pon(p, Id(p, 3), t)) << t;
        EXPECT_EQ(r.Datum, 3);
    }
    // An index past the end of the table reads as an empty text.
    r.Datum = 100000;
    EXPECT_STREQ(Lee(p, Id(p, 3)).texto.c_str(), "");
    const std::vector<std::string> datums = Lista(p, Id(p, 3));
    EXPECT_EQ(datums.size(), static_cast<size_t>(Lista_Datums->Num()));
    // The choices are sorted by name, so the position of a datum in this list is not its index in
    // the table.
    EXPECT_TRUE(std::is_sorted(datums.begin(), datums.end()));
    // Restored before the switch is set: that write stores the whole record, and the copy read
    // back below must hold datum 3.
    r.Datum = 3;

    // The switch.
    EXPECT_TRUE(Pon(p, Id(p, 9), "", 1));
    EXPECT_TRUE(r.Activo);
    EXPECT_STREQ(Lee(p, Id(p, 9)).texto.c_str(), "Yes");
    EXPECT_EQ(p.Magnitud_Campo(Id(p, 9)), 22);

    // Every change is written to the record's key at once.
    DString registro;
    ASSERT_TRUE(Config->GetPrivateProfileString2(registro, "Com", "config1"));
    EXPECT_STREQ(registro.c_str(), r.Texto().c_str());
    // A second record filled from the store, so these checks do not depend on the one in memory.
    TConfigPuerto leido;
    ASSERT_TRUE(leido.Lee(1));
    EXPECT_EQ(leido.Puerto, extra);
    EXPECT_EQ(leido.Nombre_Protocolo, "Fast");
    EXPECT_EQ(leido.Velocidad, 4800);
    EXPECT_EQ(leido.Datum, 3);
    EXPECT_TRUE(leido.Activo);

    // A record number outside the set reads nothing and changes nothing.
    bool ok = true;
    Lee(p, Id(p, 14), &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Pon(p, Id(p, 14), "", 1));
}

TEST_F(OptionsTest, CoordinateSystemDatumAndLanguageTakeOnlyListedChoices)
{
    auto arbol = Arbol(kEspeciales.xml);
    ASSERT_TRUE(arbol);
    TConfigManager& p = *arbol;

    // Coordinate system.
    std::vector<double> tipos;
    const std::vector<std::string> sistemas = Lista(p, Id(p, 4), &tipos);
    ASSERT_FALSE(sistemas.empty());
    // Ends up as the type of the last projection that cannot be used for coordinates, or stays -1
    // when there is none, and then the refusal check below is left out.
    int no_usable = -1;
    for (int i = 0; i < proyecciones->Num(); ++i)
        if (!proyecciones->Usable_Coordenadas(i)) no_usable = proyecciones->Tipo(i);
    // The number of a choice is the projection's type and not its index, hence the conversion
    // before asking whether it is usable.
    for (double t : tipos) EXPECT_TRUE(proyecciones->Usable_Coordenadas(proyecciones->Indice_Tipo(static_cast<int>(t))));
    EXPECT_TRUE(Pon(p, Id(p, 4), "", tipos.back()));
    EXPECT_EQ(Config->Coordenadas.Sistema, static_cast<int>(tipos.back()));
    EXPECT_EQ(Lee(p, Id(p, 4)).texto.c_str(), sistemas.back());
    const int antes = Config->Coordenadas.Sistema;
    EXPECT_FALSE(Pon(p, Id(p, 4), "", 987654));
    if (no_usable >= 0) {
        EXPECT_FALSE(Pon(p, Id(p, 4), "", no_usable));
    }
    EXPECT_EQ(Config->Coordenadas.Sistema, antes);
    // Set directly, past the check of the field. A system that is not in the table reads with an
    // empty text but keeps its number.
    Config->Coordenadas.Sistema = 987654;
    EXPECT_STREQ(Lee(p, Id(p, 4)).texto.c_str(), "");
    EXPECT_EQ(Lee(p, Id(p, 4)).numero, 987654);

    // Current datum.
    DString nombre;
    Lista_Datums->GetNombre(nombre, 2);
    EXPECT_TRUE(Pon(p, Id(p, 5), nombre.c_str()));
    EXPECT_EQ(Config->Coordenadas.Datum, 2);
    EXPECT_STREQ(Lee(p, Id(p, 5)).texto.c_str(), nombre.c_str());
    EXPECT_FALSE(Pon(p, Id(p, 5), "No such datum"));
    EXPECT_FALSE(Pon(p, Id(p, 5), ""));
    EXPECT_EQ(Config->Coordenadas.Datum, 2);
    EXPECT_EQ(Lista(p, Id(p, 5)).size(), static_cast<size_t>(Lista_Datums->Num()));

    // Language.
    std::vector<double> idiomas;
    EXPECT_EQ(Lista(p, Id(p, 6), &idiomas), (std::vector<std::string>{"English", "Espa\xF1ol"}));  // in the tables' code page
    EXPECT_TRUE(Pon(p, Id(p, 6), "", 1));
    EXPECT_EQ(Config->General.num_idioma, 1);
    EXPECT_STREQ(Lee(p, Id(p, 6)).texto.c_str(), "Espa\xF1ol");
    // One below the first language, one past the last (valid indexes are 0 and 1), and a number
    // too large for a 32-bit integer.
    for (double n : {-1.0, 2.0, 1e12}) {
        EXPECT_FALSE(Pon(p, Id(p, 6), "", n)) << n;
        EXPECT_EQ(Config->General.num_idioma, 1);
    }
    Config->General.num_idioma = 40;
    EXPECT_STREQ(Lee(p, Id(p, 6)).texto.c_str(), "");
}

TEST_F(OptionsTest, CursorTimeZoneAndMapFolders)
{
    auto arbol = Arbol(kEspeciales.xml);
    ASSERT_TRUE(arbol);
    TConfigManager& p = *arbol;

    // The cursor image: a full path with an extension; only the name is stored.
    TStringNomFitx programa("x");
    // Swaps the path for the program's folder; only npath() is used, so the name "x" does not
    // matter.
    programa.Set_Path_Exe();
    const std::string carpeta = programa.npath().c_str();
    Config->TiempoReal.Nom_Bitmap_MovingMap = "arrow";
    EXPECT_EQ(std::string(Lee(p, Id(p, 8)).texto.c_str()), carpeta + "\\symbols\\movingmap\\arrow.bmp");
    // A name that already has a folder and an extension is shown as it is; the bare "arrow" above
    // got both added.
    Config->TiempoReal.Nom_Bitmap_MovingMap = "\\Cards\\blue.png";
    EXPECT_STREQ(Lee(p, Id(p, 8)).texto.c_str(), "\\Cards\\blue.png");
    EXPECT_TRUE(Pon(p, Id(p, 8), "\\Some\\Where\\red.bmp"));
    EXPECT_EQ(Ajuste("TiempoReal", "Nom_Bitmap_MovingMap"), "red.bmp");
    EXPECT_EQ(p.Magnitud_Campo(Id(p, 8)), 19);

    // The time zone is the host's: shown, offered, never changed.
    {
        // Sets the zone of the process for this block only. An offset of five and a half hours
        // reads as the number 5.5, so the number is in hours with a fraction.
        ScopedTimeZone zona("Asia/Kolkata");
        plat::ClockFake reloj;
        TValCampo v;
        ASSERT_TRUE(p.Campo(10).Lee_Valor(v));
        EXPECT_STREQ(v.texto.c_str(), "05:30");
        EXPECT_DOUBLE_EQ(v.numero, 5.5);
    }
    {
        ScopedTimeZone zona("America/Caracas");
        plat::ClockFake reloj;
        // The offset of this zone has not been the same at all times, so the fake clock is set to
        // a fixed moment at which it is -04:00.
        reloj.SetUnixMilliseconds(1700000000000);
        EXPECT_STREQ(Lee(p, Id(p, 10)).texto.c_str(), "-04:00");
        EXPECT_FALSE(p.Campo_Global_Editable(Id(p, 10)));
        EXPECT_FALSE(Pon(p, Id(p, 10), "", 3));
        EXPECT_STREQ(Lee(p, Id(p, 10)).texto.c_str(), "-04:00");
    }
    std::vector<double> horas;
    const std::vector<std::string> zonas = Lista(p, Id(p, 10), &horas);
    // Whole hours from -11 to 11, which makes 23 entries with 00:00 at index 11. An offset such as
    // 05:30 is shown by the field but is not among the choices.
    ASSERT_EQ(zonas.size(), 23u);
    EXPECT_EQ(horas.front(), -11);
    EXPECT_EQ(horas.back(), 11);
    EXPECT_EQ(zonas.front(), "-11:00");
    EXPECT_EQ(zonas[11], "00:00");
    EXPECT_TRUE(p.Campo_Global_Editable(Id(p, 4)));

    // Map folders: the first cannot be deleted; a missing entry is appended.
    Config->Carpetas_Mapas.Vacia(true);
    // Stores the emptied list, so the folder checks start from a known state.
    Config->Carpetas_Mapas.Guarda();
    EXPECT_STREQ(Lee(p, Id(p, 11)).texto.c_str(), "");
    EXPECT_TRUE(Pon(p, Id(p, 11), "\\Maps"));
    EXPECT_TRUE(Pon(p, Id(p, 13), "\\Card\\Maps"));  // entry 3 missing: appended as entry 1
    // All folders share one key, joined by semicolons in list order.
    EXPECT_EQ(Ajuste("Directorios", "Maps2"), "\\Maps;\\Card\\Maps");
    EXPECT_STREQ(Lee(p, Id(p, 12)).texto.c_str(), "\\Card\\Maps");
    // Deleting needs an entry that exists and is not the first: entry 0 is refused for its place,
    // entry 1 is allowed, and entry 3 is refused because the list has only two.
    EXPECT_FALSE(p.PropiedadDeleteable(Id(p, 11)));
    EXPECT_TRUE(p.PropiedadDeleteable(Id(p, 12)));
    EXPECT_FALSE(p.PropiedadDeleteable(Id(p, 13)));
    // Writing an empty text removes the entry together with its separator instead of leaving an
    // empty folder in the key.
    EXPECT_TRUE(Pon(p, Id(p, 12), ""));
    EXPECT_EQ(Ajuste("Directorios", "Maps2"), "\\Maps");

    // The voices.
    EXPECT_STREQ(Lee(p, Id(p, 7)).texto.c_str(), "Voces!!!");
    EXPECT_FALSE(Pon(p, Id(p, 7), "x"));
}

TEST_F(OptionsTest, BadFiles)
{
    std::unique_ptr<TConfigManagerMain> arbol;
    DString error;
    // No options.cxml has been written yet, so this is the case of the absent file: the call
    // fails, the tree stays null and the message names the file.
    EXPECT_FALSE(Crea_Arbol_Opciones(arbol, error));
    EXPECT_FALSE(arbol);
    EXPECT_NE(std::string(error.c_str()).find("options.cxml"), std::string::npos) << error.c_str();
    EXPECT_NE(std::string(error.c_str()).find("cannot be opened"), std::string::npos) << error.c_str();

    // 300 nested pages are more than the reader accepts; with the 256 levels accepted below, this
    // brackets the depth limit.
    std::string hondo;
    for (int i = 0; i < 300; ++i) hondo += "<TConfigManager name=\"n\">";
    for (int i = 0; i < 300; ++i) hondo += "</TConfigManager>";
    Write("data/options.cxml", hondo);
    EXPECT_FALSE(Crea_Arbol_Opciones(arbol, error));
    EXPECT_STREQ(error.c_str(), "Err9");

    // 256 levels are read.
    hondo.clear();
    for (int i = 0; i < 256; ++i) hondo += "<TConfigManager name=\"n\">";
    for (int i = 0; i < 256; ++i) hondo += "</TConfigManager>";
    Write("data/options.cxml", hondo);
    EXPECT_TRUE(Crea_Arbol_Opciones(arbol, error)) << error.c_str();
    // Starts at 1 to count the top page, then follows the first sub-page down to the one that has
    // none.
    int niveles = 1;
    for (TConfigManager* m = arbol.get(); m->Num_Paginas() > 0; m = &m->Pagina(0)) ++niveles;
    EXPECT_EQ(niveles, 256);
}

TEST_F(OptionsTest, FixturesAreWellFormed)
{
    // The tool may be absent on a host, and then the test is skipped instead of failing.
    if (!ToolExists("xmllint")) {
        GTEST_SKIP() << "xmllint is not installed";
    }
    // Pairs of a label for the failure message and a path on the host. The shipped file is checked
    // along with the fixtures.
    std::vector<std::pair<std::string, std::string>> ficheros = {
        {"options.cxml", std::string(ORVEX_SHIPPED_DATA_DIR) + "/options.cxml"}};
    for (const TFixture* f : kFixtures) {
        Write(std::string(f->nombre) + ".xml", f->xml);
        ficheros.emplace_back(f->nombre, Host(std::string(f->nombre) + ".xml"));
    }
    for (const auto& [nombre, ruta] : ficheros)
        EXPECT_EQ(std::system(("xmllint --noout '" + ruta + "'").c_str()), 0) << nombre;
}

// Collects every text of the tree that the language tables resolve: page names, labels and
// choices; and checks that every ordinary field writes its own value back unchanged.
void Recorre(TConfigManager& p, std::vector<std::string>& textos, int& campos)
{
    textos.push_back(Nombre(p));
    for (int i = 0; i < p.Num_Campos(); ++i) {
        TCampoConfigBase& c = p.Campo(i);
        DString etiqueta;
        Nombre_Campo(c.campo, etiqueta, false);
        textos.push_back(etiqueta.c_str());
        // Special fields are of another class without section, key or choices, so the cast gives
        // null and only their label is collected.
        auto* adv = dynamic_cast<TCampoConfigAdv*>(&c);
        if (!adv) continue;
        for (int k = 0; k < adv->valores.Num(); ++k) textos.push_back(adv->valores[k].texto.c_str());
        // A unit field shows the default unit and leaves its key alone, so there is no stored
        // value to compare. Its choices have been collected by now.
        if (adv->tipo == 7) continue;
        const std::string clave = adv->seccion.c_str() + std::string("/") + adv->clave.c_str();
        DString antes;
        // A failed ASSERT leaves only this call of Recorre; the caller goes on with the next page.
        ASSERT_TRUE(Config->GetValorStr(adv->seccion.c_str(), adv->clave.c_str(), antes)) << clave;
        TValCampo v;
        // Reads the value and hands the same object back, then compares the stored text with the
        // one read before. A field that loses digits or converts its unit only one way would show
        // up here.
        ASSERT_TRUE(c.Lee_Valor(v)) << clave;
        EXPECT_TRUE(c.Guarda_Valor(v)) << clave;
        DString despues;
        Config->GetValorStr(adv->seccion.c_str(), adv->clave.c_str(), despues);
        EXPECT_STREQ(despues.c_str(), antes.c_str()) << clave;
        // Counts only the fields that went through the whole round trip, so the caller can tell
        // that the walk really checked something.
        ++campos;
    }
    for (int i = 0; i < p.Num_Paginas(); ++i) Recorre(p.Pagina(i), textos, campos);
}

TEST_F(OptionsTest, ShippedFileOverAFreshStore)
{
    std::filesystem::copy_file(std::string(ORVEX_SHIPPED_DATA_DIR) + "/options.cxml", Host("shipped/options.cxml"));
    // A password that is not empty makes its field return the placeholder, so the walk would
    // overwrite the password if the placeholder were ever stored. The check after the walk looks
    // for the original text.
    Config->GPRS.GPRS_User_Password = "pw-0001";
    std::unique_ptr<TConfigManagerMain> arbol;
    DString error;
    ASSERT_TRUE(Crea_Arbol_Opciones(arbol, error)) << error.c_str();
    EXPECT_EQ(Nombre(*arbol), "Options");
    EXPECT_EQ(arbol->Num_Paginas(), 6);
    std::vector<std::string> textos;
    int campos = 0;
    Recorre(*arbol, textos, campos);
    // A lower bound, so fields can be added to the shipped file freely, while a walk that finds
    // hardly any still fails.
    EXPECT_GE(campos, 30);
    for (const std::string& t : textos) {
        EXPECT_FALSE(t.empty());
        // The texts come through the language tables; a brace left in one, or the text of
        // kLineaInexistente, means a reference was not resolved.
        EXPECT_EQ(t.find('{'), std::string::npos) << t;
        EXPECT_EQ(t.find(kLineaInexistente), std::string::npos) << t;
    }
    EXPECT_EQ(Ajuste("GPRS", "GPRS_User_Password"), "pw-0001");
    // Every page lists something and every special field reads.
    std::vector<TConfigManager*> pendientes = {arbol.get()};
    // Walks the tree with a stack of pages instead of recursion: each page taken off adds its own
    // sub-pages, so every page is visited once.
    while (!pendientes.empty()) {
        TConfigManager* p = pendientes.back();
        pendientes.pop_back();
        EXPECT_FALSE(Campos(*p).empty()) << Nombre(*p);
        for (int i = 0; i < p->Num_Campos(); ++i) {
            // Starts as false, so a field passes only if the read itself reports success.
            bool ok = false;
            Lee(*p, p->Campo(i).campo, &ok);
            EXPECT_TRUE(ok) << Nombre(*p) << " " << i;
        }
        for (int i = 0; i < p->Num_Paginas(); ++i) pendientes.push_back(&p->Pagina(i));
    }
}

}  // namespace
