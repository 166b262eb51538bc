// The address page over the in-memory vector map: the keys that can follow, the recent cities,
// the street completion and where it stops, the house-number step, each mode's answer, the bad
// candidate numbers, layouts and sizes; the engine's address question and the address commands
// with and without a routing map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PaginasFixture.h"
#include "base/TConfig.h"
#include "base/TConfigRecent.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/TComandasVelantis.h"
#include "maps/TCjtoCharts.h"
#include "maps/TMapa.h"
#include "ui/app/TPageMenuAddress.h"
#include "ui/app/TPageMenuPOIS.h"
#include "ui/app/TPageMessageBox.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"
#include "ui/framework/TPDAUIEngineElementTextBox.h"
#include "support/RunCommand.h"
#include "vector/TBuscadorCalles.h"
#include "vector/TFicheroThreaded.h"
#include "vector/TMapaVectorialFake.h"

namespace {

std::string S(const DString& d) { return d.c_str(); }

TPuntoCoord P(double lon, double lat)
{
    TPuntoCoord p;
    p.longitud = lon;
    p.latitud = lat;
    return p;
}

// A route calculator that stands for the road network: the set then offers routing.
class CalculadorPrueba : public TCalculadorRuta {
public:
    bool Calcula_Ruta(TRouteRequest&) override { return false; }
};

// A stand-in whose index always offers one more letter, which no street ever ends with.
class MapaSinFin : public TMapaVectorialFake {
public:
    bool Tiene_Indice_Calles() const override { return true; }
    bool Busca_Calle(TGeoCode& q, VectorP<TGeoCode>& results, int, int, DString& next) override
    {
        if (q.street.IsEmpty() && q.street_short.IsEmpty()) {
            auto* g = new TGeoCode(q);
            g->city = "LOOP";
            g->city_index = 1;
            results.Inserta_En(g);
            next = "O";
            return true;
        }
        auto* g = new TGeoCode(q);
        g->street = "QQQQQQQQQQQQ";
        results.Inserta_En(g);
        next = "X";
        return true;
    }
};

class AddressPage : public PaginasFixture {
protected:
    void SetUp() override
    {
        PaginasFixture::SetUp();
        antes = App().engine.config;
        config = std::make_unique<TConfig>();
        config->Init();
        App().engine.config = config.get();
        doc = std::make_unique<TDatos_Velantis_Pocket>(visor.get());
        doc->visor = visor.get();
        visor->Set_Documento(doc.get());
        App().engine.datos = doc.get();
    }
    void TearDown() override
    {
        Solo_Fondo();
        pagina.reset();
        doc->Charts().Set_Calculador_Ruta(nullptr);
        visor->Set_Documento(nullptr);
        App().engine.datos = nullptr;
        doc.reset();
        App().engine.config = antes;
        config.reset();
        PaginasFixture::TearDown();
    }

    // The map set gets a map carrying the vector map (owned by the set from then on).
    template <class M = TMapaVectorialFake>
    M& Mapa()
    {
        auto* mapa = new TMapa(&doc->Charts());
        mapa->Set_Nombre(("map" + std::to_string(doc->Charts().Mapas().Num()) + ".mpvf").c_str());
        auto* v = new M();
        mapa->Set_Mapa_Vectorial(v);
        DString mensaje;
        bool cancelado = false;
        EXPECT_TRUE(doc->Charts().Anyade_Mapa(mapa, 0, mensaje, cancelado));
        return *v;
    }
    // The sample world: two cities beginning "BA", one "MA"; in Barcelona a street whose name
    // begins a longer one, a street with a house-number range and one without.
    TMapaVectorialFake& Mundo()
    {
        TMapaVectorialFake& m = Mapa();
        const int bcn = m.Anyade_Ciudad("Barcelona", P(2.17, 41.38));
        m.Anyade_Ciudad("Badalona", P(2.24, 41.45));
        const int mad = m.Anyade_Ciudad("Madrid", P(-3.70, 40.42));
        m.Anyade_Calle(bcn, "GRAN VIA", 0, 0, P(2.15, 41.38), P(2.18, 41.39));
        m.Anyade_Calle(bcn, "GRAN VIA DE LES CORTS", 1, 800, P(2.10, 41.37), P(2.20, 41.40));
        m.Anyade_Calle(bcn, "BALMES", 1, 99, P(2.15, 41.39), P(2.14, 41.41));
        m.Anyade_Calle(mad, "ALCALA", 1, 300, P(-3.70, 40.42), P(-3.66, 40.43));
        return m;
    }
    TPageMenuAddress& Abre(int mode, const char* title = "")
    {
        pagina = std::make_unique<TPageMenuAddress>(&App(), DString(title), mode);
        return Muestra(*pagina);
    }
    // The texts of the list's rows.
    static std::vector<std::string> Filas(TPageMenuAddress& p)
    {
        std::vector<std::string> out;
        for (int i = 0; i < p.ltbResult->items.Num(); ++i) out.push_back(S(p.ltbResult->items[i].text));
        return out;
    }
    // The labels of the enabled keys of a keyboard box, in order.
    static std::string Activas(TPDAUIEngineElementBox* caja)
    {
        std::string out;
        for (int i = 0; i < caja->children.Num(); ++i)
            if (caja->children[i].enabled) out += S(caja->children[i].label);
        return out;
    }
    static std::string Teclas(TPDAUIEngineElementBox* caja)
    {
        std::string out;
        for (int i = 0; i < caja->children.Num(); ++i) out += S(caja->children[i].label);
        return out;
    }
    void Orden(TPageMenuAddress& p, const std::string& name)
    {
        TPDAUIEngineCommand c(nullptr, name.c_str());
        p.OnCommand(c);
    }
    // Taps the key of that label on the alphabetic keyboard through the window.
    void Pulsa(TPageMenuAddress& p, char letra)
    {
        for (int i = 0; i < p.boxKeyboardAlphabetic->children.Num(); ++i)
            if (p.boxKeyboardAlphabetic->children[i].label.c_str()[0] == letra) {
                Toca(p.boxKeyboardAlphabetic->children[i]);
                return;
            }
        ADD_FAILURE() << "no key " << letra;
    }
    void Limpia_Recientes()
    {
        TConfigRecent& r = config->Recent_Cities;
        r.ReadRecents();
        for (int i = 0; i < r.Count(); ++i)
            for (DString s = r.Get(i); !s.IsEmpty(); s = r.Get(i)) r.Saca_Archivo(s.c_str());
    }

    TConfig* antes = nullptr;
    std::unique_ptr<TConfig> config;
    std::unique_ptr<TDatos_Velantis_Pocket> doc;
    std::unique_ptr<TPageMenuAddress> pagina;
};

// An empty city enables every letter key and leaves the space key off; the list shows the recent
// cities, newest first. A letter opens only the keys that can follow; a letter no city has
// changes nothing.
TEST_F(AddressPage, TheCityStepEnablesOnlyTheLettersThatCanFollow)
{
    Mundo();
    Limpia_Recientes();
    config->Recent_Cities.Nuevo_Archivo("Madrid");
    config->Recent_Cities.Nuevo_Archivo("Badalona");
    TPageMenuAddress& p = Abre(TPageMenuAddress::kModoDevuelve);
    EXPECT_EQ(p.step, TPageMenuAddress::kPasoCiudad);
    EXPECT_EQ(Teclas(p.boxKeyboardAlphabetic), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(Activas(p.boxKeyboardAlphabetic), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_FALSE(p.btnKeySpace->enabled);
    EXPECT_FALSE(p.btnKeyBack->enabled);
    EXPECT_FALSE(p.btnOk->enabled);
    EXPECT_EQ(Filas(p), (std::vector<std::string>{"Badalona", "Madrid"}));
    EXPECT_FALSE(p.btnTemplateKey->visible);
    EXPECT_FALSE(p.boxLoadingResult->visible);
    EXPECT_TRUE(p.txtStreetNumber->onlyAcceptKeyCharNumbers);

    Pulsa(p, 'B');
    EXPECT_EQ(S(p.txtCity->text), "B");
    EXPECT_EQ(Filas(p), (std::vector<std::string>{"Barcelona", "Badalona"}));
    EXPECT_EQ(S(p.allowedKeys), "A");
    EXPECT_EQ(Activas(p.boxKeyboardAlphabetic), "A");
    EXPECT_TRUE(p.btnKeyBack->enabled);
    p.KeyPressed("Z");
    EXPECT_EQ(S(p.txtCity->text), "B");
    EXPECT_EQ(Filas(p), (std::vector<std::string>{"Barcelona", "Badalona"}));
    EXPECT_EQ(S(p.allowedKeys), "A");
    Pulsa(p, 'A');
    EXPECT_EQ(S(p.allowedKeys), "DR");
    EXPECT_EQ(Activas(p.boxKeyboardAlphabetic), "DR");
    // Backspace down to the empty text: every key again.
    p.KeyPressed("<");
    p.KeyPressed("<");
    EXPECT_EQ(S(p.txtCity->text), "");
    EXPECT_EQ(S(p.allowedKeys), "*");
    EXPECT_FALSE(p.btnKeyBack->enabled);
}

// Choosing a city goes to the street step with it in capitals and first among the recent
// cities; one letter that alone can follow is typed by itself until the choice is open, and a
// street whose name begins a longer one stops the completion at its own end.
TEST_F(AddressPage, TheStreetCompletesUntilTheChoiceIsOpen)
{
    Mundo();
    Limpia_Recientes();
    TPageMenuAddress& p = Abre(TPageMenuAddress::kModoDevuelve);
    p.KeyPressed("B");
    p.KeyPressed("A");
    p.KeyPressed("R");
    EXPECT_EQ(Filas(p), std::vector<std::string>{"Barcelona"});
    Orden(p, "resultListElementSelected");
    EXPECT_EQ(p.step, TPageMenuAddress::kPasoCalle);
    EXPECT_EQ(S(p.txtCity->text), "BARCELONA");
    EXPECT_EQ(S(p.typedCity), "BAR");
    EXPECT_FALSE(p.txtCity->enabled);
    EXPECT_TRUE(p.btnOk->enabled);
    EXPECT_FALSE(p.btnCityDelete->visible);
    EXPECT_EQ(S(config->Recent_Cities.Get(0)), "Barcelona");
    EXPECT_EQ(S(p.allowedKeys), "*");

    Pulsa(p, 'G');
    EXPECT_EQ(S(p.txtStreet->text), "GRAN VIA");
    EXPECT_EQ(Filas(p), (std::vector<std::string>{"GRAN VIA", "GRAN VIA DE LES CORTS"}));
    EXPECT_EQ(S(p.allowedKeys), " ");
    EXPECT_TRUE(p.btnKeySpace->enabled);
    EXPECT_FALSE(p.btnOk->enabled);
    // Backspace to the empty street: the list empties and the city alone can be accepted.
    for (int i = 0; i < 8; ++i) p.KeyPressed("<");
    EXPECT_EQ(S(p.txtStreet->text), "");
    EXPECT_TRUE(Filas(p).empty());
    EXPECT_TRUE(p.btnOk->enabled);
    EXPECT_EQ(S(p.allowedKeys), "*");
}

// A completion stops once the text is as long as the longest candidate's street, also when the
// index keeps offering one letter.
TEST_F(AddressPage, CompletionWithoutEndStops)
{
    Mapa<MapaSinFin>();
    TPageMenuAddress& p = Abre(TPageMenuAddress::kModoDevuelve);
    p.KeyPressed("L");
    Orden(p, "resultListElementSelected");
    ASSERT_EQ(p.step, TPageMenuAddress::kPasoCalle);
    p.KeyPressed("X");
    EXPECT_EQ(S(p.txtStreet->text), std::string(12, 'X'));
    EXPECT_EQ(S(p.allowedKeys), "X");
}

// The number step shows the street's range ("[1..99]") or hides the label without one; "ok"
// reads the number (0 when empty or beyond a 32-bit number) and kind 1; "cancel" goes back to
// the street step with the typed street searched again.
TEST_F(AddressPage, TheNumberStepAndTheFinishedAddress)
{
    Mundo();
    struct Caso {
        const char* calle;
        const char* rango;  // null: hidden
        const char* numero;
        int esperado;
    };
    const Caso casos[] = {
        {"BALMES", "[1..99]", "", 0},
        {"BALMES", "[1..99]", "12", 12},
        {"BALMES", "[1..99]", "99999999999", 0},
        {"GRAN VIA", nullptr, "7", 7},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.calle) + " " + c.numero);
        TPageMenuAddress& p = Abre(TPageMenuAddress::kModoDevuelve);
        for (const char* k : {"B", "A", "R"}) p.KeyPressed(k);
        Orden(p, "SetSearchTypeStreet0");
        // The first letter completes the street.
        p.KeyPressed(DString(std::string(1, c.calle[0]).c_str()));
        ASSERT_EQ(S(p.txtStreet->text), c.calle);
        Orden(p, "resultListElementSelected");
        ASSERT_EQ(p.step, TPageMenuAddress::kPasoNumero);
        EXPECT_EQ(p.lblStreetNumberMinimumMaximum->visible, c.rango != nullptr);
        if (c.rango) {
            EXPECT_EQ(S(p.lblStreetNumberMinimumMaximum->label), c.rango);
        }
        EXPECT_FALSE(p.ltbResult->visible);
        EXPECT_TRUE(p.boxKeyboardNumeric->visible);
        EXPECT_FALSE(p.boxKeyboardAlphabetic->visible);
        EXPECT_EQ(S(p.btnKeyChangeMode->label), "ABC");
        for (const char* s = c.numero; *s; ++s) p.KeyPressed(DString(std::string(1, *s).c_str()));
        Orden(p, "ok");
        EXPECT_EQ(p.closing, 1);
        EXPECT_EQ(p.resultCode, 1);
        EXPECT_EQ(p.Direccion().tipo, 1);
        EXPECT_EQ(p.Direccion().streetnum, c.esperado);
        EXPECT_EQ(S(p.Direccion().street), c.calle);
        EXPECT_EQ(S(p.Direccion().city), "Barcelona");
        Solo_Fondo();
    }
    // Cancel in the number step: the street step with the typed street and its search again.
    TPageMenuAddress& p = Abre(TPageMenuAddress::kModoDevuelve);
    for (const char* k : {"B", "A", "R"}) p.KeyPressed(k);
    Orden(p, "SetSearchTypeStreet0");
    p.KeyPressed("G");
    ASSERT_EQ(S(p.txtStreet->text), "GRAN VIA");
    p.ltbResult->selectedIndex = 1;
    Orden(p, "resultListElementSelected");
    ASSERT_EQ(p.step, TPageMenuAddress::kPasoNumero);
    EXPECT_EQ(S(p.txtStreet->text), "GRAN VIA DE LES CORTS");
    EXPECT_EQ(S(p.lblStreetNumberMinimumMaximum->label), "[1..800]");
    Orden(p, "cancel");
    EXPECT_EQ(p.step, TPageMenuAddress::kPasoCalle);
    EXPECT_EQ(S(p.txtStreet->text), "GRAN VIA");
    EXPECT_EQ(Filas(p), (std::vector<std::string>{"GRAN VIA", "GRAN VIA DE LES CORTS"}));
    EXPECT_EQ(S(p.allowedKeys), " ");
}

// Characters and backspace go to the step's text box; what it declines (a letter in the
// digits-only number box, keys of a disabled box) ends at the page.
TEST_F(AddressPage, CharactersGoToTheStepsTextBox)
{
    Mundo();
    TPageMenuAddress& p = Abre(TPageMenuAddress::kModoDevuelve);
    for (const char* k : {"B", "A", "R"}) p.KeyPressed(k);
    Orden(p, "SetSearchTypeStreet0");
    p.KeyPressed("B");
    Orden(p, "resultListElementSelected");
    ASSERT_EQ(p.step, TPageMenuAddress::kPasoNumero);
    for (int c : {'7', 'x', '3'}) {
        bool handled = false;
        p.OnChar(c, handled);
    }
    EXPECT_EQ(S(p.txtStreetNumber->text), "73");
    Tecla(8);
    EXPECT_EQ(S(p.txtStreetNumber->text), "7");
    p.txtStreetNumber->enabled = false;
    bool handled = false;
    p.OnKeyDown(8, handled);
    p.OnChar('5', handled);
    EXPECT_EQ(S(p.txtStreetNumber->text), "7");
}

// Candidate numbers after the commands' first 19 characters: out of the list they are ignored,
// no digits read as 0.
TEST_F(AddressPage, CandidateNumbersOutOfRangeAreIgnored)
{
    Mundo();
    struct Caso {
        const char* orden;
        int paso;
    };
    const Caso casos[] = {{"SetSearchTypeStreet-1", TPageMenuAddress::kPasoCiudad},
                          {"SetSearchTypeStreet99", TPageMenuAddress::kPasoCiudad},
                          {"SetSearchTypeStreet99999999999", TPageMenuAddress::kPasoCiudad},
                          {"SetSearchTypeStreetabc", TPageMenuAddress::kPasoCalle},
                          {"SetSearchTypeStreet1", TPageMenuAddress::kPasoCalle}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.orden);
        TPageMenuAddress& p = Abre(TPageMenuAddress::kModoDevuelve);
        p.KeyPressed("B");
        Orden(p, c.orden);
        EXPECT_EQ(p.step, c.paso);
        Solo_Fondo();
    }
    TPageMenuAddress& p = Abre(TPageMenuAddress::kModoDevuelve);
    p.KeyPressed("B");
    Orden(p, "SetSearchTypeStreet1");
    EXPECT_EQ(S(p.txtCity->text), "BADALONA");
    Orden(p, "SetSearchTypeNumber5");
    EXPECT_EQ(p.step, TPageMenuAddress::kPasoCalle);
    TPDAUIEngineCommand otra(nullptr, "zoomIn");
    p.OnCommand(otra);
    EXPECT_EQ(otra.handled, 0);
}

// Cancel in the city step answers the engine only for the engine's own question (mode 2); mode 4
// closes as soon as a city is chosen; mode 2's "ok" hands the address to the engine.
TEST_F(AddressPage, EachModeAnswersItsOwnOpener)
{
    Mundo();
    for (int mode : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(mode);
        Pendiente();
        TPageMenuAddress& p = Abre(mode);
        Orden(p, "cancel");
        EXPECT_EQ(p.resultCode, 0);
        EXPECT_EQ(p.closing, 1);
        EXPECT_EQ(Respondido(), mode == TPageMenuAddress::kModoRespuesta);
        Solo_Fondo();
        visor->tipo_dialogo = TVisor_Velantis_Comun::kPilaNada;
    }
    TPageMenuAddress& p = Abre(TPageMenuAddress::kModoCiudad, "Select geocode");
    EXPECT_EQ(S(p.lblTitle->label), "Select geocode");
    p.KeyPressed("M");
    Orden(p, "resultListElementSelected");
    EXPECT_EQ(p.resultCode, 1);
    EXPECT_EQ(S(p.Direccion().city), "Madrid");
    Solo_Fondo();

    Pendiente();
    TPageMenuAddress& q = Abre(TPageMenuAddress::kModoRespuesta, "Where?");
    q.KeyPressed("M");
    // Enter chooses the first candidate (the focused text box takes the window's Enter first).
    bool handled = false;
    q.OnKeyDown(13, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(q.step, TPageMenuAddress::kPasoCalle);
    handled = false;
    q.OnKeyDown(13, handled);  // no street typed: nothing to choose
    EXPECT_EQ(q.step, TPageMenuAddress::kPasoCalle);
    Orden(q, "ok");
    EXPECT_TRUE(Respondido());
    EXPECT_EQ(q.resultCode, 1);
}

// Layouts from the index: without "|" no numeric keys; units cp1252 lacks and lone surrogates
// dropped; a square screen of 240 units shows no keyboard.
TEST_F(AddressPage, KeyboardLayouts)
{
    TMapaVectorialFake& m = Mundo();
    struct Caso {
        std::u16string teclado;
        const char* letras;
        const char* numeros;
    };
    const std::string largo(1000, 'K');
    const Caso casos[] = {
        {u"|", "", ""},
        {u"ABC", "ABC", ""},
        {u"AB|12|3", "AB", "12|3"},
        {u"A\xD800" u"B\xDC00|1", "AB", "1"},
        {u"\u00C9\u0100\u20AC|9", "\xC9\x80", "9"},
        {std::u16string(1000, u'K'), largo.c_str(), ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.letras) + "|" + c.numeros);
        m.Set_Teclado(c.teclado);
        TPageMenuAddress& p = Abre(TPageMenuAddress::kModoDevuelve);
        EXPECT_EQ(Teclas(p.boxKeyboardAlphabetic), c.letras);
        EXPECT_EQ(Teclas(p.boxKeyboardNumeric), c.numeros);
        Orden(p, "changeKeyboardMode");
        EXPECT_TRUE(p.boxKeyboardNumeric->visible);
        EXPECT_FALSE(p.boxKeyboardAlphabetic->visible);
        EXPECT_EQ(S(p.btnKeyChangeMode->label), "ABC");
        Solo_Fondo();
    }
    motor->screenWidth = 240;
    motor->screenHeight = 240;
    TPageMenuAddress& p = Abre(TPageMenuAddress::kModoDevuelve);
    EXPECT_FALSE(p.boxKeyboardAlphabetic->visible);
    EXPECT_FALSE(p.boxKeyboardNumeric->visible);
    EXPECT_FALSE(p.boxKeyboardPermanent->visible);
    EXPECT_EQ(p.boxKeyboardAlphabetic->children.Num(), 0);
}

// A skin that puts the key template and the back key inside the letter box keeps them through
// every rebuild of the keyboard; each element the skin lacks is reported and stood in for.
TEST_F(AddressPage, TheSkinsOwnKeysSurviveTheRebuild)
{
    Mundo();
    Skin_Con("pageMenuAddress",
             "<?xml version=\"1.0\"?><page id=\"pageMenuAddress\" layout=\"Vertical\">"
             "<box id=\"boxKeyboard\"><box id=\"boxKeyboardAlphabetic\" layout=\"Flow\">"
             "<button id=\"btnTemplateKey\" label=\"\" /><button id=\"btnKeyBack\" label=\"&lt;\" />"
             "</box></box></page>");
    motor->cajas.clear();
    TPageMenuAddress& p = Abre(TPageMenuAddress::kModoDevuelve);
    EXPECT_EQ(std::count(motor->cajas.begin(), motor->cajas.end(), ": Element 'txtCity' not found in xml"), 1);
    EXPECT_EQ(std::count(motor->cajas.begin(), motor->cajas.end(), ": Element 'btnTemplateKey' not found in xml"), 0);
    for (int vez = 0; vez < 3; ++vez) Orden(p, "changeKeyboardMode");
    EXPECT_EQ(p.boxKeyboardAlphabetic->IndexOfElement(p.btnTemplateKey), 0);
    EXPECT_EQ(p.boxKeyboardAlphabetic->IndexOfElement(p.btnKeyBack), 1);
    EXPECT_EQ(p.boxKeyboardAlphabetic->children.Num(), 2 + 26);
    p.KeyPressed("M");
    EXPECT_EQ(S(p.txtCity->text), "M");
    EXPECT_TRUE(p.btnKeyBack->enabled);
}

// Painted on the window, the city rows show the city icon (outlined blocks, no green) and the
// street rows the street icon with its green centre line; a disabled key paints apart from an
// enabled one.
TEST_F(AddressPage, TheRowsPaintTheCityAndStreetIcons)
{
    Mundo();
    Limpia_Recientes();
    TPageMenuAddress& p = Abre(TPageMenuAddress::kModoDevuelve);
    p.KeyPressed("B");
    motor->Repaint(1);
    const uint16_t verde = Palabra(0x1A, 0x7F, 0x2E), borde = Palabra(0x40, 0x40, 0x40);
    // The row, clipped to the list: only the icon paints green.
    const auto icono = [&](int fila) {
        TRectIG r = Rect_Fila(*p.ltbResult, fila), lista;
        p.ltbResult->GetAbsoluteRect(lista);
        r.bottom = std::min(r.bottom, lista.bottom);
        return r;
    };
    ASSERT_EQ(p.ltbResult->items.Num(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Cuenta_Color(icono(i), verde), 0) << i;
        EXPECT_GE(Cuenta_Color(icono(i), borde), 10) << i;
    }
    Orden(p, "resultListElementSelected");
    p.KeyPressed("G");
    motor->Repaint(1);
    ASSERT_EQ(p.ltbResult->items.Num(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_GE(Cuenta_Color(icono(i), verde), 3) << i;

    // The key "A" is enabled after "B" in the city step, "C" is not: their faces differ.
    Orden(p, "deleteCity");
    p.KeyPressed("B");
    motor->Repaint(1);
    TPDAUIEngineElement* a = nullptr;
    TPDAUIEngineElement* c = nullptr;
    for (int i = 0; i < p.boxKeyboardAlphabetic->children.Num(); ++i) {
        TPDAUIEngineElement& k = p.boxKeyboardAlphabetic->children[i];
        if (S(k.label) == "A") a = &k;
        if (S(k.label) == "C") c = &k;
    }
    ASSERT_TRUE(a && c);
    EXPECT_TRUE(a->enabled);
    EXPECT_FALSE(c->enabled);
    const auto firma = [&](TPDAUIEngineElement& k) {
        TRectIG r;
        k.GetAbsoluteRect(r);
        std::vector<uint16_t> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) out.push_back(Pixel(motor->mainWindow, x, y));
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    };
    EXPECT_NE(firma(*a), firma(*c));
}

// Ten thousand cities list ten; a name of ten thousand characters is typed; an index that finds
// nothing leaves the recent cities.
TEST_F(AddressPage, LargeAnswersAreBounded)
{
    TMapaVectorialFake& m = Mapa();
    for (int i = 0; i < 10000; ++i) m.Anyade_Ciudad(("C" + std::to_string(i)).c_str(), P(0, 0));
    m.Anyade_Ciudad(("Z" + std::string(10000, 'Y')).c_str(), P(0, 0));
    TPageMenuAddress& p = Abre(TPageMenuAddress::kModoDevuelve);
    p.KeyPressed("C");
    EXPECT_EQ(p.candidatos.Num(), TPageMenuAddress::kMaxCandidatos);
    EXPECT_EQ(p.ltbResult->items.Num(), TPageMenuAddress::kMaxCandidatos);
    // Letters that may follow, 255 of them (every byte from 1 on): every key enabled, the space
    // key too.
    std::string todas;
    for (int c = 1; c < 256; ++c) todas += char(c);
    p.SetEnabledKeys(todas.c_str());
    EXPECT_EQ(Activas(p.boxKeyboardAlphabetic), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_TRUE(p.btnKeySpace->enabled);
    Orden(p, "deleteCity");
    p.KeyPressed("Z");
    ASSERT_EQ(p.candidatos.Num(), 1);
    EXPECT_EQ(p.candidatos[0].city.strlen(), 10001);
    Orden(p, "resultListElementSelected");
    EXPECT_EQ(p.txtCity->text.strlen(), 10001);
}

// The engine's question: bit 0 opens the page in mode 2 with the question as title; others
// open nothing and every answer is 0.
TEST_F(AddressPage, AskGeoCodeOpensTheAddressOrThePointsOfInterest)
{
    // Bit 0 the address page answering the question; else bit 1 the points of interest in the
    // same mode; else nothing.
    enum Pagina { kNinguna, kDireccion, kPOIs };
    struct Caso {
        int flags;
        Pagina pagina;
    };
    for (const Caso& c : {Caso{0, kNinguna}, Caso{1, kDireccion}, Caso{2, kPOIs}, Caso{3, kDireccion}}) {
        SCOPED_TRACE(c.flags);
        const int antes_pila = motor->pageStack.Num();
        EXPECT_EQ(App().AskGeoCode("Destination?", c.flags), 0);
        ASSERT_EQ(motor->pageStack.Num(), antes_pila + (c.pagina != kNinguna ? 1 : 0));
        if (c.pagina == kNinguna) continue;
        TPDAUIEngineElementPage* arriba = &motor->pageStack[motor->pageStack.Num() - 1];
        if (c.pagina == kDireccion) {
            auto* p = dynamic_cast<TPageMenuAddress*>(arriba);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->mode, TPageMenuAddress::kModoRespuesta);
            EXPECT_EQ(S(p->lblTitle->label), "Destination?");
        } else {
            auto* p = dynamic_cast<TPageMenuPOIS*>(arriba);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->mode, TPageMenuPOIS::kModoRespuesta);
        }
        motor->pageStack.Remove(arriba);
        delete arriba;
    }
}

// Commands 272 and 278: with a routing map the page in mode 0 or 1, else the warning box with
// the missing-map line.
TEST_F(AddressPage, TheAddressCommandsNeedARoutingMap)
{
    CalculadorPrueba calculador;
    for (bool routing : {false, true})
        for (int comanda : {int(Command_MovingMap_Address), int(Command_MovingMap_Address_2)}) {
            SCOPED_TRACE(std::to_string(comanda) + (routing ? " routing" : ""));
            doc->Charts().Set_Calculador_Ruta(routing ? &calculador : nullptr);
            EXPECT_EQ(App().ExecuteCommand(comanda, nullptr), 0);
            ASSERT_GE(motor->pageStack.Num(), 2);
            TPDAUIEngineElementPage* top = &motor->pageStack[motor->pageStack.Num() - 1];
            if (routing) {
                auto* p = dynamic_cast<TPageMenuAddress*>(top);
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(p->mode, comanda == Command_MovingMap_Address ? 0 : 1);
            } else {
                auto* m = dynamic_cast<TPageMessageBox*>(top);
                ASSERT_NE(m, nullptr);
                EXPECT_EQ(m->kind, TPageMessageBox::kAviso);
                EXPECT_EQ(S(m->text), App().engine.Get_Idioma_Movingmap(105));
            }
            motor->pageStack.Remove(top);
            delete top;
        }
}

// The least vector map over the sample index of tools/write_address_index.py: typing each city
// and each street of Barcelona letter by letter enables exactly the keys that python derives
// from the world's names by the index's matching rule, and the completion stops where python
// finds a fork.
TEST_F(AddressPage, TheKeysFollowTheIndexAsPythonDerivesThem)
{
    RunCommand("/usr/bin/python3 " ORVEX_SOURCE_DIR "/tools/write_address_index.py " + Host("docs/index.bin") +
               " --lead 5");
    TFicheroThreaded fichero;
    ASSERT_TRUE(fichero.Abre(TStringNomFitx("\\My Documents\\index.bin"), kFichLee | kFichBinario));
    fichero.Posicionate(5);
    auto* indice = new TBuscadorCalles(nullptr, 1252);
    ASSERT_TRUE(indice->Lee(fichero));
    auto* mapa = new TMapa(&doc->Charts());
    mapa->Set_Nombre("sample.mpvf");
    auto* v = new TMapaVectorialBase();
    v->Set_Indice_Calles(indice);
    mapa->Set_Mapa_Vectorial(v);
    DString mensaje;
    bool cancelado = false;
    ASSERT_TRUE(doc->Charts().Anyade_Mapa(mapa, 0, mensaje, cancelado));

    const std::string py = "/usr/bin/python3 " ORVEX_SOURCE_DIR "/tests/ui/app/address_keys_reference.py " ORVEX_SOURCE_DIR
                           "/tools/write_address_index.py ";
    const auto ordenadas = [](const DString& d) {
        std::string t = d.c_str();
        std::sort(t.begin(), t.end());
        return t;
    };
    // Cities: one line per key typed.
    std::string ours;
    std::vector<std::string> ciudades;
    {
        std::istringstream in(RunCommand(py + "cities"));
        for (std::string linea; std::getline(in, linea);) {
            const std::string ciudad = linea.substr(0, linea.find('\t'));
            if (ciudades.empty() || ciudades.back() != ciudad) ciudades.push_back(ciudad);
        }
    }
    ASSERT_EQ(ciudades.size(), 5u);
    for (const std::string& ciudad : ciudades) {
        TPageMenuAddress& p = Abre(TPageMenuAddress::kModoDevuelve);
        for (char c : ciudad) {
            p.KeyPressed(DString(std::string(1, c).c_str()));
            ours += ciudad + "\t" + S(p.txtCity->text) + "\t" + ordenadas(p.allowedKeys) + "\n";
        }
        Solo_Fondo();
    }
    EXPECT_EQ(ours, RunCommand(py + "cities"));

    // The streets of Barcelona (entry 2), chosen from its city list.
    ours.clear();
    const std::string esperado = RunCommand(py + "streets 2");
    std::vector<std::string> calles;
    {
        std::istringstream in(esperado);
        for (std::string linea; std::getline(in, linea);) {
            const std::string calle = linea.substr(0, linea.find('\t'));
            if (calles.empty() || calles.back() != calle) calles.push_back(calle);
        }
    }
    ASSERT_EQ(calles.size(), 7u);
    for (const std::string& calle : calles) {
        TPageMenuAddress& p = Abre(TPageMenuAddress::kModoDevuelve);
        for (char c : std::string("BARCELONA")) p.KeyPressed(DString(std::string(1, c).c_str()));
        ASSERT_EQ(Filas(p).front(), "Barcelona (08001)");
        Orden(p, "resultListElementSelected");
        ASSERT_EQ(p.step, TPageMenuAddress::kPasoCalle);
        while (p.txtStreet->text.strlen() < int(calle.size())) {
            const size_t antes = size_t(p.txtStreet->text.strlen());
            p.KeyPressed(DString(calle.substr(antes, 1).c_str()));
            ours += calle + "\t" + S(p.txtStreet->text) + "\t" + ordenadas(p.allowedKeys) + "\n";
            if (size_t(p.txtStreet->text.strlen()) == antes) break;
        }
        Solo_Fondo();
    }
    EXPECT_EQ(ours, esperado);

    // An address without its position is placed by the search: the street's house number needs
    // a road network, so the city's own place (the centre of its rectangle) stands for it.
    TGeoCode g;
    g.city = "Barcelona";
    g.street = "DIAGONAL";
    g.streetnum = 12;
    ASSERT_TRUE(visor->Localiza_GeoCode(g));
    EXPECT_NEAR(g.posicion.longitud, (2.05 + 2.23) / 2, 1e-3);
    EXPECT_NEAR(g.posicion.latitud, (41.32 + 41.47) / 2, 1e-3);
    TGeoCode ninguna;
    ninguna.city = "Nowhere";
    EXPECT_FALSE(visor->Localiza_GeoCode(ninguna));
    doc->Charts().Vacia();
}

}  // namespace
