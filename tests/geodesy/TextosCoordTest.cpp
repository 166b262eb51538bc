// The text forms of positions and the reading of typed coordinates.
#include "geodesy/TextosCoord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ListaPruebaFixture.h"
#include "base/TPalabrasStr.h"
#include "geodesy/TListaProyecciones.h"
#include "geodesy/TPuntoCoord.h"
#include "support/Puntos.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// A projection type that the list does not hold, for the "---" case.
constexpr int kTipoAusente = 77;

// Turns a DString into a std::string, so that comparisons are by content and failures print the
// text.
std::string S(const DString& d) { return d.c_str(); }

class TextosCoord : public ListaPruebaFixture {};

// The five formats, their rounding carries, and the grads of longitude from the Paris meridian.
TEST_F(TextosCoord, AngleFormats)
{
    struct Caso {
        bool latitud;
        double valor;
        int formato;
        // The literals are split after \xBA because a hex escape takes in every hex digit that
        // follows, which would swallow the minutes or the E.
        const char* texto;
    };
    // Format 0 is decimal degrees, 1 degrees and minutes, 2 adds seconds, 3 is grads and 4 a
    // signed number; 7 writes nothing. Rounding must carry: 45.9999999 has 59.999994 minutes,
    // which round to 60.000 and so print as 46 degrees 00.000. Grads are degrees / 0.9, with
    // longitude counted from 2.337229166666667, so 3 gives 0.6627708 / 0.9 = 0.7364120 E. NaN,
    // infinity and 1e300 give no text.
    const Caso casos[] = {
        {true, 45.1234567, 0, "45.1234567\xBAN"},
        {true, 45.1234567, 1, "45\xBA" "07.407'N"},
        {true, 45.1234567, 2, "45\xBA" "07'24.4\"N"},
        {true, 45.1234567, 3, "50.1371741gr N"},
        {true, 45.1234567, 4, "45.1234567"},
        {true, 45.1234567, 7, ""},
        {true, -33.5, 4, "-33.5000000"},
        {true, -33.5, 1, "33\xBA" "30.000'S"},
        {false, -3.1234567, 1, "003\xBA" "07.407'W"},
        {false, -70.25, 0, "70.2500000\xBAW"},
        {false, -70.25, 4, "-70.2500000"},
        {true, 45.9999999, 1, "46\xBA" "00.000'N"},
        {false, 12.9999999, 2, "013\xBA" "00'00.0\"E"},
        {true, 8.99999, 2, "09\xBA" "00'00.0\"N"},
        {true, 8 + 30 / 60.0 + 59.97 / 3600, 2, "08\xBA" "31'00.0\"N"},
        {true, 90, 3, "100.0000000gr N"},
        {false, 2.337229166666667, 3, "0.0000000gr E"},
        {false, 1, 3, "1.4858102gr W"},
        {false, 3, 3, "0.7364120gr E"},
        {false, -1, 3, "3.7080324gr W"},
        {true, kNaN, 0, ""},
        {true, kInf, 1, ""},
        {false, kNaN, 4, ""},
        {true, 1e300, 2, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const TPuntoGrados g = c.latitud ? Grados(0, c.valor) : Grados(c.valor, 0);
        // The old text must survive, also when the value or format yields nothing.
        DString out = "old ";
        if (c.latitud) g.Texto_Lat(out, c.formato);
        else g.Texto_Lon(out, c.formato);
        EXPECT_EQ(S(out), std::string("old ") + c.texto);
    }
    // Texto_Grados appends formats 0 to 2 and replaces for 3 and 4.
    DString out = "x";
    Texto_Grados(true, out, 45.5, 'N', 0);
    EXPECT_EQ(S(out), "x45.5000000\xBAN");
    // The value comes in without a sign and the letter supplies it: format 4 turns the S into a
    // minus. Since this format replaces, the NaN below clears the text.
    Texto_Grados(true, out, 45.5, 'S', 4);
    EXPECT_EQ(S(out), "-45.5000000");
    Texto_Grados(true, out, kNaN, 'S', 4);
    EXPECT_EQ(S(out), "");

    // A negative format is the setting.
    Config->Coordenadas.Modo_Grados_Min_Seg = 0;
    DString t;
    // Latitude comes first. The flag chooses the separator, a blank for false and a tab for true.
    Grados(3.25, 45.5).Texto(t, false, -1);
    EXPECT_EQ(S(t), "45.5000000\xBAN 3.2500000\xBA" "E");
    t = "";
    Grados(-3.25, -45.5).Texto(t, true, 4);
    EXPECT_EQ(S(t), "-45.5000000\t-3.2500000");
}

TEST_F(TextosCoord, FractionAndParts)
{
    DString out;
    int carry = 5;
    // Writes the value with two integer digits and the given decimals, wrapping at 60. The carry
    // is written on each of these calls, so the initial 5 must vanish: 59.99996 rounds to 60.000,
    // which becomes 00.000 with a carry of 1 for the next larger unit. 9.96 merely becomes 10.0,
    // with no carry.
    Texto_Fraccion(out, 7.4069, 3, 60, carry);
    EXPECT_EQ(S(out), "07.407");
    EXPECT_EQ(carry, 0);
    Texto_Fraccion(out, 59.99996, 3, 60, carry);
    EXPECT_EQ(S(out), "00.000");
    EXPECT_EQ(carry, 1);
    Texto_Fraccion(out, 9.96, 1, 60, carry);
    EXPECT_EQ(S(out), "10.0");
    EXPECT_EQ(carry, 0);
    Texto_Fraccion(out, kNaN, 1, 60, carry);
    EXPECT_EQ(S(out), "");

    DString d, m, s;
    // The sign is dropped from the degrees, and longitudes get three digits where latitudes get
    // two. An unknown format empties all three strings, whatever they held before.
    Partes_Grados(false, -12.5, d, m, s, 2);
    EXPECT_EQ(S(d), "012");
    EXPECT_EQ(S(m), "30");
    EXPECT_EQ(S(s), "00.0");
    Partes_Grados(true, 12.5, d, m, s, 9);
    EXPECT_EQ(S(d) + S(m) + S(s), "");

    const TPuntoGrados g = Grados(-3.5, 45.25);
    EXPECT_EQ(g.Letra_NS(), 'N');
    EXPECT_EQ(g.Letra_EW(), 'W');
    // Zero counts as east. Minutes are taken from the absolute value, so -3.5 gives 30 and not
    // -30.
    EXPECT_EQ(Grados(0, 0).Letra_EW(), 'E');
    EXPECT_DOUBLE_EQ(g.Minutos_Lat(), 15);
    EXPECT_DOUBLE_EQ(g.Minutos_Lon(), 30);
}

// Typed latitudes and longitudes: with or without an apostrophe, two or three words are degrees,
// minutes and seconds, one word a decimal number.
TEST_F(TextosCoord, LeeGrados)
{
    // Two different failures: the first text means that no quadrant letter was found, the second
    // that there was one but no usable number. The spelling is compared exactly.
    const std::string quadrant = "Error in format lat/lon NO quadrant leter found: (N,S,E,W)";
    const std::string format = "Error in format lat/lon ";
    struct Caso {
        const char* texto;
        bool ok;
        bool latitud;
        double valor;
        const std::string* error;
    };
    // The letter may lead or trail, in either case, and S or W makes the value negative: "W 003
    // 15" is -(3 + 15 / 60) = -3.25. A fourth number is ignored. "abc" lacks a quadrant letter,
    // while "North" has its N but no number, so their errors differ.
    const Caso casos[] = {
        {"45 30 N", true, true, 45.5, nullptr},
        {"45\xBA" "30'N", true, true, 45.5, nullptr},
        {"45\xBA" "30N", true, true, 45.5, nullptr},
        {"45\xB0" "30'15\"s", true, true, -(45.5 + 15 * 0.0002777777777777778), nullptr},
        {"3.5W", true, false, -3.5, nullptr},
        {"  45.25n\t", true, true, 45.25, nullptr},
        {"W 003 15", true, false, -3.25, nullptr},
        {"45.5\xBA" "E", true, false, 45.5, nullptr},
        {"45 30 15 10 E", true, false, 45.5 + 15 * 0.0002777777777777778, nullptr},
        {"12.5", false, false, 0, &quadrant},
        {"", false, false, 0, &quadrant},
        {"abc", false, false, 0, &quadrant},
        {"N", false, false, 0, &format},
        {"NSEW", false, false, 0, &format},
        {"North", false, false, 0, &format},
        {"''' N", false, false, 0, &format},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // Starts as the opposite of the expected answer, so a call that never sets it is noticed.
        // Likewise the 99 below must survive a failure.
        bool latitud = !c.latitud;
        double valor = 99;
        DString error;
        EXPECT_EQ(Lee_Grados(c.texto, latitud, valor, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(latitud, c.latitud);
            EXPECT_DOUBLE_EQ(valor, c.valor);
            EXPECT_TRUE(error.IsEmpty());
        } else {
            EXPECT_EQ(S(error), *c.error);
            EXPECT_EQ(valor, 99);
        }
    }
    // Very long digit runs give a finite value or fail; a null text fails.
    bool latitud = false;
    double valor = 0;
    DString error;
    // 400 digits exceed the range of a double. Success or failure is accepted, but an infinite
    // value is not.
    const std::string largo = std::string(400, '9') + "N";
    if (Lee_Grados(largo.c_str(), latitud, valor, error)) {
        EXPECT_TRUE(std::isfinite(valor));
    } else {
        EXPECT_EQ(S(error), format);
    }
    const std::string largo2 = std::string(300, '1') + " " + std::string(300, '2') + "'" + std::string(5000, '3') + "S";
    if (Lee_Grados(largo2.c_str(), latitud, valor, error)) {
        EXPECT_TRUE(std::isfinite(valor));
    }
    EXPECT_FALSE(Lee_Grados(nullptr, latitud, valor, error));

    EXPECT_DOUBLE_EQ(Valor_Palabra("45.5\xBAS"), -45.5);
    EXPECT_DOUBLE_EQ(Valor_Palabra("3.25\xBAW"), -3.25);
    // With a minus sign and a W together the result stays negative; the letter does not flip it
    // back. An empty word counts as 0.
    EXPECT_DOUBLE_EQ(Valor_Palabra("-3.25\xBAW"), -3.25);
    EXPECT_DOUBLE_EQ(Valor_Palabra("3.25\xBA" "E"), 3.25);
    EXPECT_DOUBLE_EQ(Valor_Palabra("4649776"), 4649776);
    EXPECT_DOUBLE_EQ(Valor_Palabra(CDString()), 0);
}

// The IGC form: minutes cut to thousandths, a minute of 60 carried into the degrees.
TEST_F(TextosCoord, Igc)
{
    struct Caso {
        double lon, lat;
        const char* texto;
    };
    // Degrees, minutes and thousandths run together: 3.1234567 is 3 degrees 7.407402 minutes,
    // hence 00307407E. Minutes are cut, not rounded, so 59.999994 stays 59999. Only when they are
    // 60 but for a tiny remainder, as with 59.9999995, do they carry, turning 10 degrees into 11.
    // Positions beyond 180 or 90 give no text.
    const Caso casos[] = {
        {-70.25, -33.5, "3330000S07015000W"},
        {3.1234567, 45.1234567, "4507407N00307407E"},
        {0, 46.9999999, "4659999N00000000E"},
        {179.99999999, 10 + 59.9999995 / 60, "1100000N18000000E"},
        {-180, 90, "9000000N18000000W"},
        {0, 0, "0000000N00000000E"},
        {kNaN, 10, ""},
        {10, kInf, ""},
        {181, 10, ""},
        {10, -90.5, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // Unlike Texto_Lat and Texto_Lon this replaces the text, so a bad position must also
        // remove "old".
        DString out = "old";
        Grados(c.lon, c.lat).Texto_IGC(out);
        EXPECT_EQ(S(out), c.texto);
    }

    TPuntoGrados g = Grados(1, 2);
    ASSERT_TRUE(g.Set_IGC("3330000S07015000W"));
    EXPECT_EQ(g.y, -33.5);
    EXPECT_EQ(g.x, -70.25);
    // The position takes 17 characters and whatever follows is ignored, so it can be read from
    // inside a longer line. Minutes are in thousandths, hence 7407 / 60000 of a degree.
    ASSERT_TRUE(g.Set_IGC("4507407N00307407EA0000000100"));
    EXPECT_DOUBLE_EQ(g.y, 45 + 7407 / 60000.0);
    EXPECT_DOUBLE_EQ(g.x, 3 + 7407 / 60000.0);
    // One character short, a letter O for a zero, a blank and a minus sign in digit places, and
    // null. Each must be refused before either coordinate is stored.
    const char* malos[] = {"", "4507407N0030740", "45O7407N00307407E", "4507407N0030740 E", "-507407N00307407E",
                           nullptr};
    for (const char* m : malos) {
        SCOPED_TRACE(m ? m : "(null)");
        TPuntoGrados h = Grados(1, 2);
        EXPECT_FALSE(h.Set_IGC(m));
        EXPECT_EQ(h.x, 1);
        EXPECT_EQ(h.y, 2);
    }
}

// UTM texts: the nearest metre (negative values too) or two decimals; typed UTM checked.
TEST_F(TextosCoord, UtmTexts)
{
    TPuntoUTM u;
    u.x = 440298.5;
    u.y = -1.7;
    DString out = ">";
    // Halves go up, 440298.5 to 440299, and -1.7 goes to -2. The texts are appended, which keeps
    // the ">" and the bar.
    u.Texto_X(out);
    out << "|";
    u.Texto_Y(out);
    EXPECT_EQ(S(out), ">440299|-2");
    // Rounds to zero and must not print as "-0".
    u.y = -0.3;
    out = "";
    u.Texto_Y(out);
    EXPECT_EQ(S(out), "0");
    Config->Coordenadas.Precision_Display = 2;
    out = "";
    u.Texto_X(out);
    EXPECT_EQ(S(out), "440298.50");
    u.x = kNaN;
    out = "";
    u.Texto_X(out);
    EXPECT_EQ(S(out), "");
    // 1e300 takes 301 digits, so the text must not be cut to the length of a normal coordinate.
    u.x = 1e300;
    Config->Coordenadas.Precision_Display = 0;
    u.Texto_X(out);
    EXPECT_EQ(out.strlen(), 301);

    // The last argument is a hemisphere, not a band: n gives band T and S gives G. Taken as a
    // band, S would be a northern one.
    ASSERT_TRUE(u.Set_Textos("500000.5", "4649776", 31, 'n'));
    EXPECT_EQ(u.x, 500000.5);
    EXPECT_EQ(u.y, 4649776);
    EXPECT_EQ(u.zona.huso, 31);
    EXPECT_EQ(u.zona.banda, 'T');
    u.Set_Textos("1", "2", 5, 'S');
    EXPECT_EQ(u.zona.banda, 'G');

    const std::string zona = "Error in the UTM zome. It must be a value between 1 and 60";
    const std::string este = "Error in the X Coordinate: In UTM, the x value must be between 100 000 and 900 000";
    struct Caso {
        const char* x;
        const char* y;
        const char* zona;
        const std::string* error;  // null: accepted
        char banda;
    };
    const std::string y_error = "Y";
    // x passes at 50000 and 950000 and fails at 40000 and 950001. y follows the rule of Limita_Y,
    // at most 9886785 from the false northing: 9999000 in band M is 1000 from it and passes, 100
    // is 9999900 away and fails. With both texts empty the x error is the one reported.
    const Caso casos[] = {
        {"500000", "4649776", "31", nullptr, 'T'},
        {"60000", "4649776", "31t", nullptr, 'T'},
        {"950000", "9999000", "31M", nullptr, 'M'},  // band M near the equator
        {"50000", "-9886785", "31", nullptr, 'T'},
        {"40000", "4649776", "31", &este, 'T'},
        {"950001", "4649776", "31", &este, 'T'},
        {"", "", "31", &este, 'T'},
        {"500000", "4649776", "", &zona, 0},
        {"500000", "4649776", nullptr, &zona, 0},
        {"500000", "4649776", "xx", &zona, 'T'},   // zone 0
        {"500000", "4649776", "61", &zona, 'T'},
        {"500000", "4649776", "31?", &zona, '?'},
        {"500000", "9886786", "31", &y_error, 'T'},
        {"500000", "100", "31M", &y_error, 'M'},
        {"500000", "999999999999999999999999999999999999999999999999999", "31", &y_error, 'T'},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.x) + " " + c.y + " " + (c.zona ? c.zona : "(null)"));
        TPuntoUTM v;
        DString error;
        const bool ok = v.Set_Textos_Validados(c.x, c.y, c.zona, error);
        EXPECT_EQ(ok, c.error == nullptr);
        // The band is stored even when the input is refused: "31?" leaves the question mark. An
        // empty or null zone leaves it at 0.
        EXPECT_EQ(v.zona.banda, c.banda);
        // Compares addresses, not texts: y_error only marks the case. The real message has a
        // variable part, so just its beginning and closing bracket are checked.
        if (c.error == &y_error) {
            EXPECT_EQ(S(error).rfind("Error in the Y Coordinate(", 0), 0u) << S(error);
            EXPECT_EQ(S(error).back(), ')');
        } else if (c.error != nullptr) {
            EXPECT_EQ(S(error), *c.error);
        }
    }
}

// A position in each system: UTM, latitude/longitude, a listed projection, none.
TEST_F(TextosCoord, TextoSistema)
{
    Config->Coordenadas.Modo_Grados_Min_Seg = 1;
    const TPuntoCoord p = Coord(3.25, 42.5);
    TPuntoUTM u;
    ASSERT_TRUE(p.A_UTM(u, -1));
    // Expected figures come from A_UTM itself, so this test judges the layout and rounding, not
    // the projection. Adding 0.5 and taking the floor also rounds negative values to the nearest
    // metre.
    const std::string x = std::to_string(static_cast<long>(std::floor(u.x + 0.5)));
    const std::string y = std::to_string(static_cast<long>(std::floor(u.y + 0.5)));
    DString out = "old";
    p.Texto_Sistema(0, out, false);
    EXPECT_EQ(S(out), "31T  x=" + x + "  y=" + y);
    p.Texto_Sistema(0, out, true);
    EXPECT_EQ(S(out), "31T\t" + x + "\t" + y);
    p.Texto_Sistema(1, out, false);
    EXPECT_EQ(S(out), "42\xBA" "30.000'N 003\xBA" "15.000'E");
    // The test projection's results fit x = (longitude - 2) * 1000 and y = latitude * 1000: 3.25
    // and 42.5 give 1250 and 42500. Below, 1.9983 gives -1.7 and prints as -2.
    p.Texto_Sistema(kTipoPrueba, out, false);
    EXPECT_EQ(S(out), "x=1250  y=42500");
    p.Texto_Sistema(kTipoPrueba, out, true);
    EXPECT_EQ(S(out), "1250\t42500");
    // Negative projected values round to the nearest metre.
    Coord(1.9983, -0.0017).Texto_Sistema(kTipoPrueba, out, false);
    EXPECT_EQ(S(out), "x=-2  y=-2");
    Coord(1.9997, -0.0003).Texto_Sistema(kTipoPrueba, out, false);
    EXPECT_EQ(S(out), "x=0  y=0");
    // No such projection, or one that fails: "---".
    p.Texto_Sistema(kTipoAusente, out, false);
    EXPECT_EQ(S(out), "---");
    // Stays set for the rest of the test. The undefined points further down must still give an
    // empty text, not "---", so the missing position is noticed before the projection is tried.
    prueba->fallar = true;
    p.Texto_Sistema(kTipoPrueba, out, false);
    EXPECT_EQ(S(out), "---");
    // No position: empty in every system.
    for (int sistema : {0, 1, kTipoPrueba}) {
        TPuntoCoord().Texto_Sistema(sistema, out, false);
        EXPECT_EQ(S(out), "");
    }

    // Texto follows the setting; the element fields too.
    Config->Coordenadas.Sistema = 0;
    p.Texto(out, true);
    EXPECT_EQ(S(out), "31T\t" + x + "\t" + y);
    out = ">";
    p.Texto_X(out);
    // This field cuts the metres where Texto_Sistema rounds them, so the expected value is a plain
    // cast. It is appended after the ">".
    EXPECT_EQ(S(out), ">31  " + std::to_string(static_cast<long>(u.x)));
    out = ">";
    // In UTM the Y field replaces the text, so the ">" is gone; in degrees, below, it is added
    // after X.
    p.Texto_Y(out);
    EXPECT_EQ(S(out), std::to_string(static_cast<long>(u.y)));
    out = ">";
    TPuntoCoord().Texto_X(out);
    EXPECT_EQ(S(out), ">");
    Config->Coordenadas.Sistema = 1;
    p.Texto(out, false);
    EXPECT_EQ(S(out), "42\xBA" "30.000'N 003\xBA" "15.000'E");
    out = ">";
    p.Texto_X(out);
    p.Texto_Y(out);
    EXPECT_EQ(S(out), ">003\xBA" "15.000'E42\xBA" "30.000'N");
}

// The field form written and read back, in both systems and with both separators.
TEST_F(TextosCoord, FieldForm)
{
    const TPuntoCoord p = Coord(-70.25, -33.5);
    DString out = ">";
    p.Graba_Texto(out, " ", 1);
    // The leading A stands where the UTM form has its zone, so both forms are three words long.
    EXPECT_EQ(S(out), ">A 33.50000000\xBAS 70.25000000\xBAW");
    DString utm;
    p.Graba_Texto(utm, ",", 0);
    DString zona;
    double x = 0, y = 0;
    ASSERT_TRUE(p.Get_Sistema(0, zona, x, y));
    EXPECT_GT(y, 10000000);
    EXPECT_EQ(S(utm).rfind("19H,", 0), 0u) << S(utm);

    for (int sistema : {0, 1}) {
        for (const char* sep : {" ", ","}) {
            SCOPED_TRACE(std::to_string(sistema) + sep);
            DString t;
            p.Graba_Texto(t, sep, sistema);
            TPuntoCoord q;
            ASSERT_TRUE(q.Set_Texto(t.c_str(), sep, sistema)) << S(t);
            // Degrees are written with eight decimals and come back within 1e-8. The UTM form
            // passes through written metres and the inverse projection, so it gets 1e-6, about a
            // tenth of a metre.
            EXPECT_NEAR(q.longitud, p.longitud, sistema == 1 ? 1e-8 : 1e-6);
            EXPECT_NEAR(q.latitud, p.latitud, sistema == 1 ? 1e-8 : 1e-6);
            // The text holds no altitude: the degree form sets 0, the UTM form leaves the -9999 of
            // a new TPuntoUTM.
            EXPECT_EQ(q.altitud, sistema == 1 ? 0 : -9999);
        }
    }
    // Other systems write nothing.
    out = ">";
    p.Graba_Texto(out, " ", kTipoPrueba);
    EXPECT_EQ(S(out), ">");

    VecDString w(3);
    w[0] = "31T";
    w[1] = "500000";
    w[2] = "4649776";
    TPuntoCoord q;
    ASSERT_TRUE(q.Set_Palabras(w, 0, 0));
    TPuntoUTM u;
    ASSERT_TRUE(q.A_UTM(u, -1));
    EXPECT_NEAR(u.x, 500000, 1e-4);
    EXPECT_NEAR(u.y, 4649776, 1e-4);
    EXPECT_EQ(u.zona.huso, 31);
    EXPECT_EQ(u.zona.banda, 'T');
    w[0] = "A";
    w[1] = "45.5\xBAN";
    w[2] = "3.25\xBA" "E";
    ASSERT_TRUE(q.Set_Palabras(w, 0, 1));
    EXPECT_EQ(q.latitud, 45.5);
    EXPECT_EQ(q.longitud, 3.25);
    // The letters decide which word is the latitude, so the longitude may come first.
    w[1] = "3.25\xBAW";
    w[2] = "45.5\xBAS";
    ASSERT_TRUE(q.Set_Palabras(w, 0, 1));
    EXPECT_EQ(q.latitud, -45.5);
    EXPECT_EQ(q.longitud, -3.25);
    // An unknown system fails without touching the point.
    EXPECT_FALSE(q.Set_Palabras(w, 0, kTipoPrueba));
    EXPECT_EQ(q.longitud, -3.25);
    // From a later word; the words beyond the list count as empty.
    DString linea = "T A 45.5\xBAN 3.25\xBA" "E";
    TPalabrasStr palabras(linea, " ", 0, false);
    ASSERT_TRUE(q.Set_Palabras(palabras, 1, 1));
    EXPECT_EQ(q.latitud, 45.5);
    // Word 3 is the longitude and stands where the A would be; both values then lie past the end,
    // and empty words read as 0. The read still succeeds, with 0, 0.
    ASSERT_TRUE(q.Set_Palabras(palabras, 3, 1));
    EXPECT_EQ(q.longitud, 0);
    EXPECT_EQ(q.latitud, 0);
    VecDString dos(2);
    dos[0] = "A";
    dos[1] = "45N";
    // A VecDString with too few words fails instead.
    EXPECT_FALSE(q.Set_Palabras(dos, 0, 1));
}

// Typed and read coordinates never crash on bad text.
TEST_F(TextosCoord, BadFieldText)
{
    const std::string largo = std::string(2000, '7');
    const std::string casos[] = {
        "", "   ", "abc", "A", "A 1", "A b c", "A 1 2 3 4 5 6", "31T 500000", "zz 500000 4649776",
        "31T " + largo + " " + largo, "A " + largo + "N " + largo + "E", "\xBA\xB0'\" , ,",
    };
    for (const std::string& c : casos) {
        for (int sistema : {0, 1, 2}) {
            TPuntoCoord q;
            const bool ok = q.Set_Texto(c.c_str(), " ,", sistema);
            // The one promise for an accepted UTM text is a defined position. Other results are
            // left open, since the aim is to survive the input.
            if (sistema == 0 && ok) {
                EXPECT_TRUE(q.Definido());
            }
            DString t;
            // Whatever the read left in the point must also be printable. System 2 is no UTM or
            // degree form, so its point is printed as UTM.
            q.Texto_Sistema(sistema == 2 ? 0 : sistema, t, false);
        }
    }
    TPuntoCoord q = Coord(1, 2);
    EXPECT_FALSE(q.Set_Texto("zz 500000 4649776", " ", 0));
    // A refused UTM text takes the earlier position away, unlike an unknown system in
    // Set_Palabras, so callers that need the old point must keep a copy.
    EXPECT_FALSE(q.Definido());
    EXPECT_FALSE(q.Set_Texto(nullptr, nullptr, 1));
}

}  // namespace
