#include "data/TValCampo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DatosFixture.h"
#include "base/TColoresIG.h"
#include "data/TElementoGPS.h"
#include "graphics/IDCcoord.h"

namespace {

using TValCampoTest = DatosFixture;

// The text of a number of a field, its unit on entry given.
std::string Formato(TEnumCampo field, double number, bool keep_units, bool with_unit = true,
                    TEnumUnidades unit = UNI_NINGUNA, TEnumUnidades* out_unit = nullptr)
{
    TValCampo v;
    v.SetDouble(number);
    v.unidad = unit;
    TElementoGPS::Prepara_String_Campo(field, v, keep_units, with_unit);
    if (out_unit) *out_unit = v.unidad;
    return v.texto.c_str();
}

// An element that answers every field with one number.
class TElementoValor : public TElementoGPS {
public:
    explicit TElementoValor(double v) : TElementoGPS(TOG_GENERICO, nullptr), valor(v) {}
    bool Retorna_Val_Campo_Global(TEnumCampo, TValCampo& value, bool, bool) override
    {
        value.SetDouble(valor);
        return true;
    }
    double valor;
};

// A map view of a fixed scale in pixels per metre.
class TVista : public IDCcoord {
public:
    explicit TVista(double scale) : escala(scale) {}
    bool Obten_Tamany_View(int& w, int& h) const override
    {
        w = h = 100;
        return true;
    }
    double Escala() override { return escala; }
    double escala;
};

std::vector<std::string> Textos(const VectorP<TValCampo>& l)
{
    std::vector<std::string> out;
    for (int i = 0; i < l.Num(); ++i) out.push_back(l[i].texto.c_str());
    return out;
}

}  // namespace

TEST_F(TValCampoTest, ValueMembers)
{
    TValCampo v;
    EXPECT_EQ(v.tipo, 0);
    EXPECT_EQ(v.numero, 0);
    EXPECT_EQ(v.imagen, nullptr);
    EXPECT_EQ(v.objeto, nullptr);
    v.SetDouble(-2.9);
    EXPECT_EQ(v.tipo, 1);
    EXPECT_EQ(v.AsInteger(), -2);
    v.SetString("x");
    EXPECT_EQ(v.tipo, 2);
    v.SetDouble(1e300);
    EXPECT_EQ(v.AsInteger(), INT32_MAX);
    const TValCampo w(3.5, "t", nullptr);
    TValCampo c;
    c = w;
    EXPECT_EQ(c.AsDouble(), 3.5);
    EXPECT_STREQ(c.texto.c_str(), "t");
    EXPECT_EQ(c.tipo, 0);
}

TEST_F(TValCampoTest, ColoursYesNoAndTexts)
{
    EXPECT_EQ(Formato(169, 255, false), "rgb=255,0,0");
    EXPECT_EQ(Formato(169, 0x123456, false), "rgb=86,52,18");
    EXPECT_EQ(Formato(169, -1, false), "rgb=255,255,255");
    EXPECT_EQ(Formato(718, 0.7, false), "Yes");
    EXPECT_EQ(Formato(718, 0.5, false), "No");
    // Magnitudes 10, 18, 26 and the text magnitudes keep the element's own text.
    for (TEnumCampo f : {2, 0, 2901, 2851, 2911, 701, 12345}) {
        TValCampo v;
        v.SetDouble(12);
        v.texto = "own";
        TElementoGPS::Prepara_String_Campo(f, v, false, true);
        EXPECT_STREQ(v.texto.c_str(), "own") << f;
    }
    // A magnitude without a unit in the units service (field groups) keeps its text too.
    TValCampo g;
    g.texto = "group";
    TElementoGPS::Prepara_String_Campo(188, g, false, true);
    EXPECT_STREQ(g.texto.c_str(), "group");
}

TEST_F(TValCampoTest, DurationsChooseSecondsMinutesOrHours)
{
    TEnumUnidades u;
    EXPECT_EQ(Formato(83, 90, false, true, UNI_NINGUNA, &u), "90 s");
    EXPECT_EQ(u, UNI_SEGUNDO);
    EXPECT_EQ(Formato(83, 3600, false, true, UNI_NINGUNA, &u), "60 min");
    EXPECT_EQ(u, UNI_MINUTO);
    EXPECT_EQ(Formato(83, 7200, false, true, UNI_NINGUNA, &u), "2 h");
    EXPECT_EQ(u, UNI_HORA);
    // Field 828 is shown in minutes.
    EXPECT_EQ(Formato(828, 600, false), "10 min");
}

TEST_F(TValCampoTest, DistanceAhead)
{
    EXPECT_EQ(Formato(300, 1234.0, true, false, UNI_METRO), "1200");
    EXPECT_EQ(Formato(300, 140.0, true, false, UNI_METRO), "140");
    EXPECT_EQ(Formato(300, 88.0, true, false, UNI_METRO), "88");
    config->Units.Unidad_Distancia = 0;  // metres
    TEnumUnidades u;
    EXPECT_EQ(Formato(300, 1234.0, false, true, UNI_METRO, &u), "1.2 km");
    EXPECT_EQ(u, UNI_KM);
    EXPECT_EQ(Formato(301, 640.0, false, true, UNI_METRO, &u), "600 m");
    EXPECT_EQ(u, UNI_METRO);
    config->Units.Unidad_Distancia = 1;  // kilometres
    // Below the threshold (5 off road, 1000 on road) other units get one decimal.
    EXPECT_EQ(Formato(300, 7400.0, false, false, UNI_METRO), "7");
    EXPECT_EQ(Formato(300, 3400.0, false, false, UNI_METRO), "3.4");
    EXPECT_EQ(Formato(300, 3000.0, false, false, UNI_METRO), "3");
    config->TiempoReal.OffRoadOnRoadMode = 0;
    EXPECT_EQ(Formato(300, 7400.0, false, false, UNI_METRO), "7.4");
}

TEST_F(TValCampoTest, DecimalsOfNumbers)
{
    // Speeds above 10 lose their decimals; one decimal drops a ".0".
    EXPECT_EQ(Formato(21, 5.0, false), "18 km/h");
    EXPECT_EQ(Formato(62, 2.0, false), "2 m/s");
    EXPECT_EQ(Formato(62, 12.5, false), "12.5 m/s");
    // HDOP never has decimals; without decimals 0.1 is added before the digits are cut.
    EXPECT_EQ(Formato(152, 12.93, false), "13 m");
    EXPECT_EQ(Formato(152, 12.85, false), "12 m");
    // Lengths get 4 - digits decimals, cut.
    EXPECT_EQ(Formato(14, 1234.0, false), "1.234 km");
    EXPECT_EQ(Formato(14, 98765.0, false), "98.76 km");
    config->Units.Unidad_Distancia = 0;
    EXPECT_EQ(Formato(14, 12.37, false), "12.3 m");
    // Degrees are written as three zero-padded digits.
    EXPECT_EQ(Formato(22, 0.1, false), "005 \xBA");
}

TEST_F(TValCampoTest, ScaleListWithoutView)
{
    TElementoValor e(0);
    VectorP<TValCampo> l(10, 10, true);
    ASSERT_TRUE(e.Get_Lista_Campo(nullptr, 805, l));
    ASSERT_EQ(l.Num(), 13);
    EXPECT_EQ(l[0].numero, 0);
    EXPECT_STREQ(l[0].texto.c_str(), "None");
    EXPECT_STREQ(l[1].texto.c_str(), "500 m/pix   1:5000000");
    EXPECT_DOUBLE_EQ(l[1].numero, 500);
    EXPECT_STREQ(l[3].texto.c_str(), "100 m/pix   1:1000000");
    EXPECT_STREQ(l[10].texto.c_str(), "0.50 m/pix   1:5000");
    EXPECT_STREQ(l[12].texto.c_str(), "0.10 m/pix   1:1000");
    EXPECT_DOUBLE_EQ(l[12].numero, 0.1);
    EXPECT_STREQ(l[7].texto.c_str(), "5 m/pix   1:50000");
    EXPECT_STREQ(l[8].texto.c_str(), "2.0 m/pix   1:20000");

    TElementoValor f(2.5);
    ASSERT_TRUE(f.Get_Lista_Campo(nullptr, 805, l));
    ASSERT_EQ(l.Num(), 14);
    EXPECT_DOUBLE_EQ(l[1].numero, 2.5);
    EXPECT_STREQ(l[1].texto.c_str(), "2.5 m/pix   1:25000");
}

TEST_F(TValCampoTest, ScaleListWithAView)
{
    // Half a pixel per metre: 2 m/pix, the current entry after the field's value; the fixed
    // entries tell whether they show more or less detail than the view.
    TVista vista(0.5);
    TElementoValor e(2.5);
    VectorP<TValCampo> l(10, 10, true);
    ASSERT_TRUE(e.Get_Lista_Campo(&vista, 805, l));
    ASSERT_EQ(l.Num(), 15);
    EXPECT_STREQ(l[0].texto.c_str(), "None");
    EXPECT_STREQ(l[1].texto.c_str(), "2.5 m/pix   1:25000 (less detail)");
    EXPECT_DOUBLE_EQ(l[2].numero, 2);
    EXPECT_STREQ(l[2].texto.c_str(), "2.0 m/pix   (current)");
    EXPECT_STREQ(l[3].texto.c_str(), "500 m/pix   1:5000000 (less detail)");
    EXPECT_STREQ(l[10].texto.c_str(), "2.0 m/pix   1:20000 (less detail)");
    EXPECT_STREQ(l[11].texto.c_str(), "1.00 m/pix   1:10000 (more detail)");
    EXPECT_STREQ(l[14].texto.c_str(), "0.10 m/pix   1:1000 (more detail)");

    // A view whose scale is not above 1e-6 gives the list without a view.
    TElementoValor cero(0);
    VectorP<TValCampo> sin_vista(10, 10, true);
    ASSERT_TRUE(cero.Get_Lista_Campo(nullptr, 805, sin_vista));
    for (double escala : {0.000001, 0.0, -3.0}) {
        TVista plana(escala);
        ASSERT_TRUE(cero.Get_Lista_Campo(&plana, 805, l));
        EXPECT_EQ(Textos(l), Textos(sin_vista)) << escala;
    }
    // A view of 10 km a pixel, coarser than every fixed entry.
    TVista lejana(0.0001);
    ASSERT_TRUE(cero.Get_Lista_Campo(&lejana, 805, l));
    ASSERT_EQ(l.Num(), 14);
    EXPECT_STREQ(l[1].texto.c_str(), "10000 m/pix   (current)");
    EXPECT_STREQ(l[2].texto.c_str(), "500 m/pix   1:5000000 (more detail)");
    EXPECT_STREQ(l[13].texto.c_str(), "0.10 m/pix   1:1000 (more detail)");
}

TEST_F(TValCampoTest, ColourListAndWhichFieldsHaveLists)
{
    TColoresIG::Lee_Predeterminados("FF0000,00FF00");
    TElementoValor e(0);
    VectorP<TValCampo> l(10, 10, true);
    l.Inserta_En(new TValCampo(7, "kept", nullptr));
    ASSERT_TRUE(e.Get_Lista_Campo(nullptr, 169, l));
    ASSERT_EQ(l.Num(), 3);
    EXPECT_EQ(l[1].numero, 0xFF0000);
    EXPECT_EQ(l[2].numero, 0x00FF00);
    EXPECT_TRUE(l[2].texto.IsEmpty());
    EXPECT_FALSE(e.Get_Lista_Campo(nullptr, 21, l));
    EXPECT_EQ(l.Num(), 3);
    for (int c = 0; c < 3100; ++c) {
        const int m = Magnitud_Campo(c);
        EXPECT_EQ(e.Hay_Lista_Campo(c), m == 13 || m == 14) << c;
        EXPECT_EQ(e.HayPintaPropiedad(c), m == 14 || m == 19) << c;
    }
}

TEST_F(TValCampoTest, SortByText)
{
    VectorP<TValCampo> l(10, 10, true);
    for (const char* t : {"b", "a", "c", "a"}) l.Inserta_En(new TValCampo(0, t, nullptr));
    l[1].numero = 1;
    l[3].numero = 2;
    TValCampo::OrdenaValCampo(l);
    EXPECT_EQ(Textos(l), (std::vector<std::string>{"a", "a", "b", "c"}));
    EXPECT_EQ(l[0].numero, 1);
}
