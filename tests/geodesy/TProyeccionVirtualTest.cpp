/*
 * Exercises the base class of the projections through a small test projection, together with the
 * typed parameter entries and the conversion of degrees to integers. The base carries points
 * between any coordinate system and a projection by way of latitude and longitude, leaving the
 * projection's own formula to the derived class. The test projection makes that formula a plain
 * shift and scale, so results can be worked out by hand, and it records the last datum it was
 * given. Its switches make a step fail or throw. Two projections are compared by type, by listed
 * entries and by parameter text.
 */
#include "geodesy/TProyeccionVirtual.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "ProyeccionPrueba.h"
#include "geodesy/TParamProy.h"
#include "geodesy/TRectCoord.h"
#include "geodesy/UTM.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ProyeccionVirtualTest, TheBaseGivesItsFieldsAndDefaults)
{
    TProyeccionPrueba base(0);
    EXPECT_EQ(base.tipo, 0);
    EXPECT_FALSE(base.metrico);
    EXPECT_TRUE(base.alias.IsEmpty());
    EXPECT_EQ(base.datum_preferido, -1);

    // Slots that a class leaves alone read nothing, change nothing and answer their default.
    TProyeccionVirtual& v = base;
    DString texto("x");
    // The qualified name calls the base version directly, bypassing whatever the test projection
    // overrides.
    v.TProyeccionVirtual::Parametros_a_Texto(texto);
    EXPECT_STREQ(texto.c_str(), "x");
    Vector<DString> palabras;
    palabras.Insert(DString("TM"));
    palabras.Insert(DString("7"));
    EXPECT_TRUE(v.Texto_a_Parametros(palabras));
    EXPECT_TRUE(v.Lee_Parametros_MAP(palabras));
    EXPECT_FALSE(v.Consulta_Reservada());
    VectorP<TParamProy> lista(5, 5, true);
    v.TProyeccionVirtual::Obten_Parametros(lista, 0);
    EXPECT_EQ(lista.Num(), 0);
    EXPECT_TRUE(v.Inicializa());
    v.Set_Metros(true);
    // Asking for metres has no effect here; a class that offers both units has to override the
    // setter.
    EXPECT_FALSE(v.metrico);
    v.Set_Zona(TZonaUTM(30, 'S'));
    // Unusual starting values show what Get_Zona writes: the number becomes 0, while the letter
    // 'Q' is left as it was. Callers must not rely on the letter when the number is 0.
    TZonaUTM zona(17, 'Q');
    v.Get_Zona(zona);
    EXPECT_EQ(zona.huso, 0);
    EXPECT_EQ(zona.banda, 'Q');
    EXPECT_FALSE(v.Usable_Coordenadas());
    EXPECT_FALSE(v.Admite_Uso(0));
    EXPECT_FALSE(v.Admite_Uso(1));
    EXPECT_FALSE(v.Tiene_Zona());
    EXPECT_FALSE(v.Tiene_Hemisferio());
    TPuntoCoord sitio;
    sitio.longitud = 2;
    sitio.latitud = 41;
    double kx = 0, ky = 0;
    // A false answer still fills both factors with 1, so a caller that ignores the result
    // multiplies by 1 and not by whatever was there before.
    EXPECT_FALSE(v.Factor_Escala(sitio, kx, ky));
    EXPECT_EQ(kx, 1);
    EXPECT_EQ(ky, 1);
    TRectCoord r(sitio, sitio);
    v.Recorta_Rect(r);
    EXPECT_EQ(r.p1.x, 2);
    EXPECT_EQ(r.p2.y, 41);
    v.Set_Zona_Auto(sitio);
    v.Get_Zona(zona);
    EXPECT_EQ(zona.huso, 0);
}

TEST(ProyeccionVirtualTest, TheGridReferenceFormCopiesTheCoordinates)
{
    TProyeccionPrueba p(3);
    TPuntoProyZona ref;
    ref.z = 7;
    ref.zona = "30T";
    ref.norte = true;
    // The third coordinate is not copied in this direction: the vector has 99 and the reference
    // keeps 7. The way back does copy it, from ref.z to v.z. Zone text and hemisphere are left
    // alone.
    EXPECT_TRUE(p.Proy_a_Referencia(vector3D(1.5, -2.5, 99), ref));
    EXPECT_EQ(ref.x, 1.5);
    EXPECT_EQ(ref.y, -2.5);
    EXPECT_EQ(ref.z, 7);
    EXPECT_STREQ(ref.zona.c_str(), "30T");
    EXPECT_TRUE(ref.norte);

    vector3D v;
    ref.z = 12.25;
    EXPECT_TRUE(p.Referencia_a_Proy(ref, v));
    EXPECT_EQ(v.x, 1.5);
    EXPECT_EQ(v.y, -2.5);
    EXPECT_EQ(v.z, 12.25);
}

TEST(ProyeccionVirtualTest, DescripcionIsTheLongNameAndTheUnit)
{
    TProyeccionPrueba p(3, "TM", "Transversal Mercator");
    DString out("old text");
    // The argument itself is returned, so calls can be chained as below. Its old text is replaced,
    // unlike Parametros_a_Texto, which appends.
    EXPECT_EQ(&p.Descripcion(out), &out);
    EXPECT_STREQ(out.c_str(), "Transversal Mercator degrees");
    p.metrico = true;
    EXPECT_STREQ(p.Descripcion(out).c_str(), "Transversal Mercator meters");
}

TEST(ProyeccionVirtualTest, APointOfAnySystemIsProjectedThroughLatitudeLongitude)
{
    TProyeccionPrueba p(3);
    // With meridian 3 and scale 2, longitude 4.5 gives (4.5 - 3) * 2 = 3 and latitude 40 gives 80.
    p.meridiano = 3;
    p.escala = 2;

    TPuntoProy geo;
    geo.x = 4.5;
    geo.y = 40;
    geo.altitud = 120.5f;
    vector3D out(0, 0, -1);
    ASSERT_TRUE(p.PuntoProy_a_Proy(geo, out, 0));
    EXPECT_EQ(out.x, 3);
    EXPECT_EQ(out.y, 80);
    // The altitude bypasses the formula. It is a float in the point and a double in the vector,
    // and 120.5 is exact in both.
    EXPECT_EQ(out.z, 120.5);
    EXPECT_EQ(p.ultimo_datum, 0);

    // A UTM point goes through the UTM inverse on the datum given.
    TPuntoProy utm;
    utm.tipo = 0;
    utm.x = 431000;
    utm.y = 4582000;
    utm.zona = TZonaUTM(31, 'T');
    utm.altitud = 5;
    TPuntoUTM u;
    u.x = utm.x;
    u.y = utm.y;
    u.zona = utm.zona;
    TPuntoGrados g;
    DString error;
    // The expected degrees come from the same inverse on the same datum, so what remains to be
    // tested is the order of the steps: first UTM to degrees, then the projection's own formula.
    ASSERT_TRUE(UTM_a_Grados(u, g, 0, 0, error)) << error.c_str();
    ASSERT_TRUE(p.PuntoProy_a_Proy(utm, out, 0));
    EXPECT_DOUBLE_EQ(out.x, (g.x - 3) * 2);
    EXPECT_DOUBLE_EQ(out.y, g.y * 2);
    EXPECT_EQ(out.z, 5);

    // A point that does not convert, a failing forward step and one that throws: false.
    utm.zona = TZonaUTM(0, 'T');
    EXPECT_FALSE(p.PuntoProy_a_Proy(utm, out, 0));
    p.fallar = true;
    EXPECT_FALSE(p.PuntoProy_a_Proy(geo, out, 0));
    p.fallar = false;
    p.lanzar = true;
    // The exception must not leave PuntoProy_a_Proy; callers see an ordinary false.
    EXPECT_FALSE(p.PuntoProy_a_Proy(geo, out, 0));
}

TEST(ProyeccionVirtualTest, AProjectedPointBecomesALatitudeLongitudePoint)
{
    TProyeccionPrueba p(3);
    p.meridiano = -3;
    TPuntoProy out;
    // The result starts out as a UTM point, so the test shows that the type is rewritten to 1 and
    // not just left at a suitable default.
    out.tipo = 0;
    out.zona = TZonaUTM(30, 'T');
    ASSERT_TRUE(p.Proy_a_PuntoProy(vector3D(2, 41, 250.25), out, 5));
    EXPECT_EQ(out.tipo, 1);
    // The inverse adds the meridian back: 2 + (-3) = -1.
    EXPECT_EQ(out.x, -1);
    EXPECT_EQ(out.y, 41);
    EXPECT_EQ(out.altitud, 250.25f);
    EXPECT_EQ(p.ultimo_datum, 5);

    // Coordinates of 1e18 pass; beyond, and what is not a number, do not reach the inverse.
    EXPECT_TRUE(p.Proy_a_PuntoProy(vector3D(1e18, -1e18, 0), out, 0));
    // NaN needs care, because a check written as "greater than the limit" is false for it and
    // would let it through. The first two values lie just past the limit and well past it on the
    // negative side.
    const double casos[] = {1.0000001e18, -2e18, kNaN, kInf, -kInf};
    for (double c : casos) {
        SCOPED_TRACE(c);
        // A datum no call here passes serves as a marker: if it is still 99 afterwards, the
        // inverse was not entered.
        p.ultimo_datum = 99;
        TPuntoProy sin_tocar;
        EXPECT_FALSE(p.Proy_a_PuntoProy(vector3D(c, 0, 0), sin_tocar, 0));
        EXPECT_FALSE(p.Proy_a_PuntoProy(vector3D(0, c, 0), sin_tocar, 0));
        EXPECT_EQ(p.ultimo_datum, 99);
        // 200 is the x of a newly made point, outside the range of longitudes, so a refused
        // conversion leaves the target untouched.
        EXPECT_EQ(sin_tocar.x, 200);
    }
    p.fallar = true;
    EXPECT_FALSE(p.Proy_a_PuntoProy(vector3D(2, 41, 0), out, 0));
}

TEST(TParamProyTest, TheAddersFillTypedEntries)
{
    const TParamProy nueva;
    EXPECT_EQ(nueva.tipo, 0);
    EXPECT_EQ(nueva.real, nullptr);
    EXPECT_EQ(nueva.entero, nullptr);
    EXPECT_EQ(nueva.booleano, nullptr);
    EXPECT_EQ(nueva.byte, nullptr);
    // -9999 in both limits means that the entry sets none. The real entry further down keeps it,
    // as its adder takes no range.
    EXPECT_EQ(nueva.limite_inf, -9999);
    EXPECT_EQ(nueva.limite_sup, -9999);
    EXPECT_TRUE(nueva.nombre.IsEmpty());

    double lon = 0;
    int8_t zona = 31;
    bool norte = true;
    VectorP<TParamProy> v(5, 5, true);
    // Each adder returns the index of the entry it appended, which lets the caller find it again.
    // The entries keep the addresses of lon, zona and norte, not their values.
    EXPECT_EQ(Anyade_Param_Real(v, &lon, "Lon Origin", 3), 0);
    EXPECT_EQ(Anyade_Param_Byte(v, &zona, "Zone", 1, 60), 1);
    EXPECT_EQ(Anyade_Param_Bool(v, &norte, "North"), 2);
    ASSERT_EQ(v.Num(), 3);
    EXPECT_EQ(v[0].tipo, kParamRealFlag);
    EXPECT_EQ(v[0].real, &lon);
    EXPECT_EQ(v[0].flag, 3);
    EXPECT_STREQ(v[0].nombre.c_str(), "Lon Origin");
    EXPECT_EQ(v[0].limite_inf, -9999);
    EXPECT_EQ(v[1].tipo, kParamByte);
    EXPECT_EQ(v[1].byte, &zona);
    EXPECT_EQ(v[1].limite_inf, 1);
    EXPECT_EQ(v[1].limite_sup, 60);
    EXPECT_EQ(v[2].tipo, kParamBool);
    EXPECT_EQ(v[2].booleano, &norte);
    EXPECT_EQ(v[2].real, nullptr);
}

TEST(TParamProyTest, IgualComparesTheTargetsOfOneKind)
{
    // r1 and r2 differ by 5e-7 and must count as equal; r3 and r4 differ by 1e-5 and must not. The
    // tolerance has to stay between those two distances.
    double r1 = 1.0000005, r2 = 1.0000010, r3 = 1.0, r4 = 1.00001;
    int32_t e1 = 7, e2 = 7, e3 = 8;
    bool b1 = true, b2 = true, b3 = false;
    int8_t y1 = 30, y2 = 30, y3 = 31;
    // An entry of a kind on one target.
    auto Real = [](int32_t tipo, double* real, uint8_t flag = 0) {
        TParamProy e;
        e.tipo = tipo;
        e.real = real;
        e.flag = flag;
        return e;
    };
    auto Entero = [](int32_t* entero) {
        TParamProy e;
        e.tipo = kParamEntero;
        e.entero = entero;
        return e;
    };
    auto Bool = [](bool* booleano) {
        TParamProy e;
        e.tipo = kParamBool;
        e.booleano = booleano;
        return e;
    };
    auto Byte = [](int8_t* byte) {
        TParamProy e;
        e.tipo = kParamByte;
        e.byte = byte;
        return e;
    };
    // Every target is filled in, so the false expected for kinds 0 and 6 can only be due to the
    // kind and not to a null pointer.
    auto Todo = [&](int32_t tipo) {
        TParamProy e = Real(tipo, &r1);
        e.entero = &e1;
        e.booleano = &b1;
        e.byte = &y1;
        return e;
    };
    struct Caso {
        const char* que;
        TParamProy a, b;
        bool igual;
    };
    const Caso casos[] = {
        {"reals 5e-7 apart", Real(2, &r1), Real(2, &r2), true},
        {"reals 1e-5 apart", Real(2, &r3), Real(2, &r4), false},
        {"flagged reals", Real(1, &r1, 4), Real(1, &r2, 4), true},
        {"flags differ", Real(1, &r1, 4), Real(1, &r1, 5), false},
        {"kinds differ", Real(1, &r1), Real(2, &r1), false},
        {"kind 0", Todo(0), Todo(0), false},
        {"real target null", Real(2, &r1), Real(2, nullptr), false},
        {"integers equal", Entero(&e1), Entero(&e2), true},
        {"integers differ", Entero(&e1), Entero(&e3), false},
        {"integer target null", Entero(nullptr), Entero(&e2), false},
        {"booleans equal", Bool(&b1), Bool(&b2), true},
        {"booleans differ", Bool(&b1), Bool(&b3), false},
        {"boolean target null", Bool(&b1), Bool(nullptr), false},
        {"bytes equal", Byte(&y1), Byte(&y2), true},
        {"bytes differ", Byte(&y1), Byte(&y3), false},
        {"byte target null", Byte(nullptr), Byte(&y3), false},
        {"unknown kind", Todo(6), Todo(6), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(TParamProy::Igual(c.a, c.b), c.igual);
        // The swapped call matters for the null cases, which the table lists with the null on one
        // side only.
        EXPECT_EQ(TParamProy::Igual(c.b, c.a), c.igual);
    }
}

TEST(ProyeccionVirtualTest, MismosParametrosComparesTypeEntriesAndParameterText)
{
    // Latitude/longitude lists its metres option (in mode 0).
    TProyeccionPrueba grados(1, "Lat/Long", "Lat/Long", TProyeccionPrueba::kMetros);
    TProyeccionPrueba metros(1, "Lat/Long", "Lat/Long", TProyeccionPrueba::kMetros);
    EXPECT_TRUE(TProyeccionVirtual::Mismos_Parametros(grados, metros));
    metros.metrico = true;
    EXPECT_FALSE(TProyeccionVirtual::Mismos_Parametros(grados, metros));

    // UTM lists its zone and hemisphere.
    TProyeccionPrueba utm30(0, "UTM", "UTM", TProyeccionPrueba::kZona);
    TProyeccionPrueba utm31(0, "UTM", "UTM", TProyeccionPrueba::kZona);
    utm30.zona = TZonaUTM(30, 'T');
    EXPECT_FALSE(TProyeccionVirtual::Mismos_Parametros(utm30, utm31));
    // Only the number is changed. Equality now shows that the comparison reads the current values
    // through the entries' pointers.
    utm30.zona.huso = 31;
    EXPECT_TRUE(TProyeccionVirtual::Mismos_Parametros(utm30, utm31));
    utm31.norte = false;
    EXPECT_FALSE(TProyeccionVirtual::Mismos_Parametros(utm30, utm31));

    // Transverse Mercator lists nothing: its central meridian still tells two grids apart.
    TProyeccionPrueba tm_a(3);
    TProyeccionPrueba tm_b(3);
    tm_a.meridiano = -3;
    tm_b.meridiano = 9;
    EXPECT_FALSE(TProyeccionVirtual::Mismos_Parametros(tm_a, tm_b));
    tm_b.meridiano = -3;
    EXPECT_TRUE(TProyeccionVirtual::Mismos_Parametros(tm_a, tm_b));
    // Comparing an object with itself must work too, without special treatment by the caller.
    EXPECT_TRUE(TProyeccionVirtual::Mismos_Parametros(tm_a, tm_a));

    // Other type identifiers, or a different number of entries.
    TProyeccionPrueba mercator(2);
    // The meridian matches tm_a, so the type alone makes the difference.
    mercator.meridiano = -3;
    EXPECT_FALSE(TProyeccionVirtual::Mismos_Parametros(tm_a, mercator));
    TProyeccionPrueba sin_lista(0, "UTM", "UTM");
    // Both are type 0, but one lists zone and hemisphere and the other nothing. The counts must be
    // compared before entries are matched by index.
    EXPECT_FALSE(TProyeccionVirtual::Mismos_Parametros(utm30, sin_lista));
}

TEST(ProyeccionVirtualTest, GradosAEnteroTruncatesAndSaturates)
{
    struct Caso {
        double grados;
        int entero;
    };
    // The unit is a hundred-thousandth of a degree, cut towards zero: 2.123456789 gives 212345,
    // and 0.0000099 is 0.99 units, so 0. 21474.83648 would be 2147483648, one more than INT_MAX,
    // and is clamped; its negative is exactly INT_MIN. Converting an out-of-range double or a NaN
    // to int is undefined in C++, so those cases must be handled before the cast.
    const Caso casos[] = {
        {2.123456789, 212345},
        {-2.123456789, -212345},
        {0.0000099, 0},
        {-0.0000099, 0},
        {180, 18000000},
        {21474.83648, INT_MAX},
        {-21474.83648, INT_MIN},
        {-21474.83649, INT_MIN},
        {1e300, INT_MAX},
        {-1e300, INT_MIN},
        {kInf, INT_MAX},
        {-kInf, INT_MIN},
        {kNaN, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.grados);
        EXPECT_EQ(Grados_a_Entero(c.grados), c.entero);
    }
}

}  // namespace
