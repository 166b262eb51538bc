#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "LugaresFixture.h"
#include "maps/TMapa.h"
#include "ui/app/TPageChooseLocation.h"
#include "ui/app/TPageMenuPOIS.h"
#include "ui/framework/TPDAUIEngineElementComboBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"
#include "vector/TCapaPolilineas.h"
#include "vector/TMapaVectorialFake.h"

namespace {

// The in-memory vector map, whose points of a type code named "NaN..." have no distance.
class MapaPOIs : public TMapaVectorialFake {
public:
    using TMapaVectorialFake::TMapaVectorialFake;
    void Busca_Tipo_En_Punto(const TPuntoCoord& position, int32_t type, Vector<TGeoCode>& results,
                             VectorP<TElementoGPS>& elements, TMonitorProc* monitor) override
    {
        TMapaVectorialFake::Busca_Tipo_En_Punto(position, type, results, elements, monitor);
        for (int i = 0; i < results.Num(); ++i)
            if (std::string(results[i].extra.c_str()).rfind("NaN", 0) == 0)
                results[i].reservado1 = std::numeric_limits<double>::quiet_NaN();
    }
};

// The footer's line as the language table gives it.
std::string g_pie = "%d found";

// The language lines the page fills, as a language table would give them.
void Traduce(void*, DString& text)
{
    const std::string t = text.c_str();
    if (t == "{E224}") text = g_pie.c_str();
    else if (t == "{O26}") text = "Near";
    else if (t == "{J41}") text = "Here";
    else if (t == "{E235}") text = "Destination";
    else if (t == "{E236}") text = "A city...";
}

class POISPage : public LugaresFixture {
protected:
    void SetUp() override
    {
        LugaresFixture::SetUp();
        motor->hooks.translate = &Traduce;
        Posicion(Punto(2.1, 41.4));
        auto* m = new TMapa(&doc->Charts());
        m->Set_Tamanyo(100, 100);
        mapa = new MapaPOIs(m);
        m->Set_Mapa_Vectorial(mapa);
        DString mensaje;
        bool cancelado = false;
        ASSERT_TRUE(doc->Charts().Anyade_Mapa(m, 0, mensaje, cancelado)) << mensaje.c_str();
    }
    void TearDown() override
    {
        motor->hooks.translate = nullptr;
        LugaresFixture::TearDown();
    }
    // Two top categories; food holds cafes and restaurants; three cafes at 0, 1 and 2 km east.
    void Categorias()
    {
        mapa->Anyade_Categoria(nullptr, "Culture", 10);
        TCapaPolilineas* comida = mapa->Anyade_Categoria(nullptr, "Food", 20);
        mapa->Anyade_Categoria(comida, "Restaurants", 22);
        mapa->Anyade_Categoria(comida, "Cafes", 21);
        mapa->Anyade_POI(21, "Cafe Far", "", Punto(2.1 + 2 * kGrado1km, 41.4));
        mapa->Anyade_POI(21, "Cafe Sol", "Open late", Punto(2.1, 41.4));
        mapa->Anyade_POI(21, "Cafe Mar", "", Punto(2.1 + kGrado1km, 41.4));
        mapa->Anyade_POI(22, "NaN Grill", "Grill", Punto(2.2, 41.4));
    }
    // The texts of the list's items.
    static std::vector<std::string> Textos(const TPDAUIEngineElementListBox& l)
    {
        std::vector<std::string> out;
        for (int i = 0; i < l.items.Num(); ++i) out.push_back(l.items[i].text.c_str());
        return out;
    }
    // Picks the list's item at the position as a tap there does.
    static void Elige(TPageMenuPOIS& p, int i)
    {
        p.lstItems->selectedIndex = i;
        p.RaiseCommand("listBoxElementSelected");
    }

    // Degrees of longitude of about 1 km at latitude 41.4.
    static constexpr double kGrado1km = 1.0 / (111.32 * 0.75011);
    MapaPOIs* mapa = nullptr;
};

// The top level lists the categories without "..", Backspace there does nothing; a category
// lists "..", its sub-categories and then its points nearest first with their distance and
// text; the footer counts all but "..".
TEST_F(POISPage, LevelsListCategoriesThenPointsNearestFirst)
{
    Categorias();
    TPageMenuPOIS p(&App(), DString(), TPageMenuPOIS::kModoDevuelve);
    Muestra(p);
    EXPECT_TRUE(motor->cajas.empty());
    ASSERT_EQ(p.cbbReference->list->items.Num(), 3);
    EXPECT_STREQ(p.cbbReference->value.c_str(), "Here");
    EXPECT_EQ(Textos(*p.lstItems), (std::vector<std::string>{"Culture", "Food"}));
    EXPECT_EQ(p.lstItems->selectedIndex, 0);
    EXPECT_STREQ(p.lblFooter->label.c_str(), "2 found");
    Tecla(8);
    EXPECT_EQ(p.closing, 0);
    EXPECT_EQ(Textos(*p.lstItems), (std::vector<std::string>{"Culture", "Food"}));
    Elige(p, 1);
    EXPECT_STREQ(p.lblSelectedCategoryPath->label.c_str(), "Food");
    EXPECT_EQ(Textos(*p.lstItems), (std::vector<std::string>{"..", "Cafes", "Restaurants"}));
    EXPECT_NE(p.lstItems->items[0].image, nullptr) << "the strip's cell 9";
    EXPECT_EQ(p.lstItems->items[0].userData, nullptr);
    EXPECT_STREQ(p.lblFooter->label.c_str(), "2 found");
    Elige(p, 1);
    EXPECT_STREQ(p.lblSelectedCategoryPath->label.c_str(), "Food > Cafes");
    EXPECT_EQ(Textos(*p.lstItems), (std::vector<std::string>{"..", "Cafe Sol", "Cafe Mar", "Cafe Far"}));
    EXPECT_STREQ(p.lblFooter->label.c_str(), "3 found");
    const std::string sol = p.lstItems->items[1].description.c_str();
    EXPECT_NE(sol.find(", Open late"), std::string::npos) << sol;
    EXPECT_NE(std::string(p.lstItems->items[2].description.c_str()), "") << "a distance";
    EXPECT_EQ(std::string(p.lstItems->items[2].description.c_str()).find(','), std::string::npos);
    // The restaurants' point without a distance shows its text alone.
    Tecla(8);
    Elige(p, 2);
    EXPECT_EQ(Textos(*p.lstItems), (std::vector<std::string>{"..", "NaN Grill"}));
    EXPECT_STREQ(p.lstItems->items[1].description.c_str(), "Grill");
}

// Two levels down and back: the label and its image empty again, and each level selects the
// item chosen there; ".." goes up as Backspace and cancel do, and cancel at the top closes.
TEST_F(POISPage, GoingBackRestoresLabelAndSelection)
{
    Categorias();
    TPageMenuPOIS p(&App(), DString(), TPageMenuPOIS::kModoDevuelve);
    Muestra(p);
    Elige(p, 1);
    Elige(p, 2);
    EXPECT_STREQ(p.lblSelectedCategoryPath->label.c_str(), "Food > Restaurants");
    p.RaiseCommand("cancel");
    EXPECT_EQ(p.closing, 0) << "cancel inside a category goes up";
    EXPECT_STREQ(p.lblSelectedCategoryPath->label.c_str(), "Food");
    EXPECT_EQ(p.lstItems->selectedIndex, 2);
    Elige(p, 0);
    EXPECT_STREQ(p.lblSelectedCategoryPath->label.c_str(), "");
    EXPECT_EQ(p.lblSelectedCategoryPath->image, nullptr);
    EXPECT_EQ(p.lstItems->selectedIndex, 1);
    EXPECT_TRUE(p.ruta.Num() == 0 && p.seleccionados.empty());
    Pendiente();
    p.RaiseCommand("cancel");
    EXPECT_EQ(p.closing, 1);
    EXPECT_EQ(p.resultCode, 0);
    EXPECT_FALSE(Respondido()) << "mode 2 asks nothing of the engine";
}

// A point picked by mode: 0 goes to it, 1 answers the engine's question, 2 only hands it on;
// each closes with 1 and the point of kind 3. Cancel in mode 1 answers with 0.
TEST_F(POISPage, APickedPointEndsThePageByItsMode)
{
    Categorias();
    for (const int modo : {0, 1, 2}) {
        SCOPED_TRACE(modo);
        visor->Cancela_Navegacion();
        TPageMenuPOIS p(&App(), DString("Where?"), modo);
        Muestra(p);
        EXPECT_STREQ(p.lblTitle->label.c_str(), "Where?");
        Pendiente();
        Elige(p, 1);
        Elige(p, 1);
        Elige(p, 2);
        EXPECT_EQ(p.closing, 1);
        EXPECT_EQ(p.resultCode, 1);
        EXPECT_EQ(p.direccion.tipo, 3);
        EXPECT_STREQ(p.direccion.extra.c_str(), "Cafe Mar");
        EXPECT_EQ(Respondido(), modo == 1);
        EXPECT_EQ(App().engine.Navegacion_Activada(), modo == 0);
        visor->tipo_dialogo = TVisor_Velantis_Comun::kPilaNada;
        Solo_Fondo();
    }
    TPageMenuPOIS p(&App(), DString(), TPageMenuPOIS::kModoRespuesta);
    Muestra(p);
    Pendiente();
    p.RaiseCommand("cancel");
    EXPECT_TRUE(Respondido());
    EXPECT_EQ(p.direccion.tipo, 3);
    EXPECT_EQ(p.resultCode, 0);
}

// The city reference: an address page closed without a city puts the combo box back on the
// reference in force; one closed with a city makes it the reference, its item "Near: city".
TEST_F(POISPage, TheCityReference)
{
    Categorias();
    TPageMenuPOIS p(&App(), DString(), TPageMenuPOIS::kModoDevuelve);
    Muestra(p);
    p.cbbReference->SetSelectedIndex(1);
    p.RaiseCommand("referenceChanged");
    EXPECT_EQ(p.referenciaActual, 1);
    TPageChooseLocation sin_ciudad(&App());
    TPageChooseLocation con_ciudad(&App());
    con_ciudad.direccion.city = "Girona";
    con_ciudad.direccion.posicion = Punto(2.82, 41.98);
    struct Caso {
        TPageChooseLocation* origen;
        int resultado;
        int referencia;
        const char* texto;
    };
    for (const Caso& c : {Caso{&sin_ciudad, 1, 1, "A city..."}, Caso{&con_ciudad, 0, 1, "A city..."},
                          Caso{&con_ciudad, 1, 2, "Near: Girona"}}) {
        SCOPED_TRACE(c.texto);
        p.cbbReference->SetSelectedIndex(2);
        TPDAUIEngineCommand fin(c.origen, "pageMenuAddressEnd");
        fin.answer = uint8_t(c.resultado);
        p.OnCommand(fin);
        EXPECT_EQ(p.cbbReference->GetSelectedIndex(), c.referencia);
        EXPECT_EQ(p.referenciaActual, c.referencia);
        EXPECT_STREQ(p.cbbReference->list->items[2].text.c_str(), c.texto);
    }
    EXPECT_STREQ(p.referencia.city.c_str(), "Girona");
    EXPECT_EQ(Textos(*p.lstItems), (std::vector<std::string>{"Culture", "Food"}));
}

// Bad input: no categories, a category of 10,000 points, categories 20 deep without icons.
TEST_F(POISPage, EmptyHugeAndDeepCategories)
{
    {
        TPageMenuPOIS p(&App(), DString(), TPageMenuPOIS::kModoDevuelve);
        Muestra(p);
        EXPECT_EQ(p.lstItems->items.Num(), 0);
        EXPECT_STREQ(p.lblFooter->label.c_str(), "0 found");
        p.RaiseCommand("listBoxElementSelected");
        EXPECT_EQ(p.closing, 0);
        Solo_Fondo();
    }
    TCapaPolilineas* capa = mapa->Anyade_Categoria(nullptr, "Many", 30);
    for (int i = 0; i < 10000; ++i) mapa->Anyade_POI(30, "P", "", Punto(2.1 + i * 1e-5, 41.4));
    for (int nivel = 0; nivel < 20; ++nivel) capa = mapa->Anyade_Categoria(capa, ("L" + std::to_string(nivel)).c_str(), 40 + nivel);
    TPageMenuPOIS p(&App(), DString(), TPageMenuPOIS::kModoDevuelve);
    Muestra(p);
    Elige(p, 0);
    EXPECT_EQ(p.lstItems->items.Num(), 1 + 1 + 10000);
    EXPECT_STREQ(p.lblFooter->label.c_str(), "10001 found");
    for (int nivel = 0; nivel < 20; ++nivel) {
        ASSERT_STREQ(p.lstItems->items[1].text.c_str(), ("L" + std::to_string(nivel)).c_str());
        Elige(p, 1);
    }
    EXPECT_EQ(p.ruta.Num(), 21);
    const std::string ruta = p.lblSelectedCategoryPath->label.c_str();
    EXPECT_EQ(ruta.rfind("Many > L0 > L1 > ", 0), 0u) << ruta;
    EXPECT_EQ(ruta.substr(ruta.size() - 6), " > L19") << ruta;
    for (int nivel = 0; nivel < 21; ++nivel) Tecla(8);
    EXPECT_EQ(p.ruta.Num(), 0);
    EXPECT_STREQ(p.lblSelectedCategoryPath->label.c_str(), "");
    EXPECT_EQ(p.lstItems->selectedIndex, 0);
}

// The footer's line is translated first and then filled with the count as a language format:
// conversions it cannot fill are shown as written, never handed to printf.
TEST_F(POISPage, TheFootersLineIsALanguageFormat)
{
    Categorias();
    struct Caso {
        const char* linea;
        const char* pie;
    };
    const Caso casos[] = {
        {"%d found", "2 found"},
        {"%s%n%d%%", "%s%n2%"},
        {"%d of %d", "2 of %d"},
        {"none", "none"},
    };
    for (const Caso& c : casos) {
        g_pie = c.linea;
        TPageMenuPOIS p(&App(), DString(), TPageMenuPOIS::kModoDevuelve);
        Muestra(p);
        EXPECT_STREQ(p.lblFooter->label.c_str(), c.pie) << c.linea;
        Solo_Fondo();
    }
    g_pie = "%d found";
}

// Each missing element is reported by name; the page goes on.
TEST_F(POISPage, MissingElementsAreReported)
{
    Skin_Con("pageMenuPOIS", "<page id=\"pageMenuPOIS\"><label id=\"lblTitle\" label=\"\" /></page>");
    TPageMenuPOIS p(&App(), DString(), TPageMenuPOIS::kModoDevuelve);
    Muestra(p);
    std::vector<std::string> esperadas;
    for (const char* id :
         {"cbbReference", "boxSelectedCategoryPath", "lblSelectedCategoryPath", "lstItems", "lblFooter"})
        esperadas.push_back(std::string(": Element '") + id + "' not found in xml");
    EXPECT_EQ(motor->cajas, esperadas);
}

}  // namespace
