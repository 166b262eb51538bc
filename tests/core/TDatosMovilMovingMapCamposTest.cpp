// The mobile's data fields: the field table with its unknown values, the times against the
// system's date tool, the property list and edits, and the field texts of remote mobiles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "core/FlotaFixture.h"
#include "core/TDatosMovilMovingMap.h"
#include "data/Baliza.h"
#include "data/TCampos.h"
#include "data/TValCampo.h"
#include "support/ScopedTimeZone.h"
#include "tracks/TRuta.h"

namespace {

// This is 2023-11-14 22:13:20 UTC. Fixes and expected ages are counted from it, so a time of kT0 -
// 3600 reads as exactly one hour old.
constexpr int64_t kT0 = 1700000000;  // the fake clock's time

// Each test gets a fresh mobile built on the document and fleet that the base fixture provides.
// Campo() and Texto() read fields through the same call, so a test sets members directly and then
// looks only at the field's answer.
class CamposMovilTest : public FlotaFixture {
protected:
    void SetUp() override
    {
        FlotaFixture::SetUp();
        movil = std::make_unique<TDatosMovilMovingMap>(&documento, flota.get());
    }
    void TearDown() override
    {
        // The mobile was built with pointers to the document and the fleet, so it goes before the
        // base fixture takes those down.
        movil.reset();
        FlotaFixture::TearDown();
    }
    // An active mobile with one fix at (2, 41) now.
    void Activo()
    {
        // The ASSERT macros return from this helper only; a test that calls it goes on running,
        // with the failure recorded.
        ASSERT_TRUE(movil->Anyade(1, Registro("", 2, 41, kT0)));
        ASSERT_TRUE(movil->Has_Fix());
    }
    // The field's answer; the text in text.
    bool Campo(TEnumCampo f, std::string& text, double* value = nullptr)
    {
        // A fresh value for every call, so nothing from an earlier field can show through when the
        // field sets nothing. Text and number are both read out even when the answer is false;
        // callers that care must check the result.
        TValCampo v;
        const bool r = movil->Retorna_Val_Campo_Global(f, v, true, false);
        text = v.texto.c_str();
        if (value) *value = v.AsDouble();
        return r;
    }
    // For fields that must answer: a false result is recorded as a failure with the field number,
    // and the text is still returned so that the caller's own comparison also reports.
    std::string Texto(TEnumCampo f)
    {
        std::string t;
        EXPECT_TRUE(Campo(f, t)) << f;
        return t;
    }
    std::unique_ptr<TDatosMovilMovingMap> movil;
};

TEST_F(CamposMovilTest, CountersAnswerBeforeTheMobileIsActiveOthersDoNot)
{
    std::string t;
    // Field 64 is read from the second counter, and this works without any fix. The speed and
    // position fields below refuse, because Activo() has not been called.
    movil->contadores[1].valor = 1234;
    double v = 0;
    EXPECT_TRUE(Campo(64, t, &v));
    EXPECT_DOUBLE_EQ(v, 1234);
    EXPECT_FALSE(Campo(21, t));
    EXPECT_FALSE(Campo(19, t));
}

// The table's rows with a state each: the text shown, or the value when text is null.
TEST_F(CamposMovilTest, FieldTableValuesAndUnknownRules)
{
    Activo();
    // A reference into the mobile's own last point, so changes made by a row are seen by the next
    // field read. Add no fixes while it is in use, or it may no longer be the last point.
    TPuntVol& p = *movil->Ultimo_Punto();
    struct Caso {
        TEnumCampo campo;
        // Puts the mobile and its last point into the row's state just before the field is read. A
        // row with an empty function tests the state Activo() leaves.
        std::function<void(TDatosMovilMovingMap&, TPuntVol&)> estado;
        const char* texto;  // null: the value is checked and the text is not "--"
        double valor;
    };
    // Fills the value column of rows that compare text. If a row without text used it by mistake,
    // EXPECT_NEAR would fail, since no number is near NaN.
    const double n = NAN;
    // Some rows hold a worked result. Field 58 divides speed by sink rate, 10 / 2 = 5, and gives 0
    // for a vario as small as 0.005. Field 2605 is the instrument value less the heading, 3 - 1 =
    // 2. Field 607 shows 30 hours as a clock time, but 50 hours as whole days. Altitude -250 is
    // unknown for field 41 yet a plain value for field 91.
    const Caso casos[] = {
        {41, [](auto&, auto& q) { q.Set_Altitudes(-250); }, "--", n},
        {91, [](auto&, auto& q) { q.altitud_gps = -250; }, nullptr, -250},
        {92, [](auto&, auto& q) { q.altitud_baro = -301; }, "--", n},
        {41, [](auto&, auto& q) { q.Set_Altitudes(120); }, nullptr, 120},
        {21, [](auto& m, auto&) { m.velocidad = -3; }, nullptr, 0},
        {21, [](auto& m, auto&) { m.ultimo.Fix = false; }, "--", n},
        {19, [](auto& m, auto&) { m.ultimo.Fix = false; }, "--", n},
        {22, [](auto& m, auto&) { m.ultimo.Estado = 0; }, "--", n},
        {334, [](auto& m, auto&) { m.ultimo.Rumbo_Corregido = -1; }, "--", n},
        {334, [](auto& m, auto&) { m.ultimo.Rumbo_Corregido = 1.5f; }, nullptr, 1.5},
        {2609, [](auto&, auto&) {}, "--", n},
        {2609, [](auto& m, auto&) { m.ultimo.Hay_Rumbo_Verdadero = true; m.ultimo.Rumbo_Verdadero = 2; }, nullptr, 2},
        {57, [](auto&, auto&) {}, "--", n},  // no elevation model
        {37, [](auto&, auto&) {}, "--", n},
        {90, [](auto&, auto& q) { q.satelites = -1; }, nullptr, -1},  // a signed byte
        {89, [](auto& m, auto&) { m.ultimo.DGPS = true; }, "YES", n},
        {89, [](auto&, auto&) {}, "NO", n},
        {330, [](auto& m, auto&) { m.ultimo.Estado = 0; }, "3", n},
        {330, [](auto& m, auto&) { m.ultimo.Estado = 2; }, "2", n},
        {330, [](auto&, auto&) {}, "5", n},
        {330, [](auto& m, auto&) { m.ultimo.Fix = false; }, "4", n},
        {2606, [](auto&, auto&) {}, "!!!!", n},
        {2608, [](auto&, auto&) {}, "!!!!", n},
        {70, [](auto& m, auto&) { m.sentido_giro = 1; }, " +", n},
        {70, [](auto& m, auto&) { m.sentido_giro = -1; }, " -", n},
        {70, [](auto&, auto&) {}, " ", n},
        {73, [](auto&, auto&) {}, nullptr, 0},
        {77, [](auto&, auto&) {}, "3.2v", n},
        {93, [](auto&, auto&) {}, "", n},
        {81, [](auto&, auto&) {}, "Off", n},
        {49, [](auto& m, auto&) { m.ultimo.Texto_Satelites = "$GSV"; m.ultimo.Texto_GSA = "$GSA"; }, "$GSV$GSA", n},
        {606, [](auto& m, auto&) { m.texto_remoto = "hello"; }, "hello", n},
        {605, [](auto& m, auto&) { m.nombre = "van"; }, "van", n},
        {607, [](auto&, auto& q) { q.tiempo.Set_Seconds(kT0 - 30 * 3600.0); }, "30:00:00", n},
        {607, [](auto&, auto& q) { q.tiempo.Set_Seconds(kT0 - 50 * 3600.0); }, "2 days", n},
        {607, [](auto&, auto& q) { q.tiempo = TTempsUTC(); }, "--:--:--", n},
        {608, [](auto&, auto& q) { q.tiempo = TTempsUTC(); }, "--:--:--", n},
        {58, [](auto& m, auto& q) { m.velocidad = 10; q.vario = -2; }, nullptr, 5},
        {58, [](auto& m, auto& q) { m.velocidad = 10; q.vario = 0.005f; }, nullptr, 0},
        {2605, [](auto& m, auto&) { m.ultimo.Hay_Instrumento5 = true; m.ultimo.Valor_Instrumento5 = 3; m.rumbo = 1; }, nullptr, 2},
        {306, [](auto& m, auto&) { m.contadores[0].acumulado = 5; }, nullptr, 0},
    };
    for (const Caso& c : casos) {
        // The state is saved per row and put back at the end of the loop, so that rows do not
        // build on each other.
        const TDatosGPSActual guardado = movil->ultimo;
        const TPuntVol punto = p;
        const double velocidad = movil->velocidad;
        c.estado(*movil, p);
        std::string t;
        double v = 0;
        EXPECT_TRUE(Campo(c.campo, t, &v)) << c.campo;
        if (c.texto)
            EXPECT_EQ(t, c.texto) << c.campo;
        else {
            EXPECT_NE(t, "--") << c.campo;
            EXPECT_NEAR(v, c.valor, 1e-6) << c.campo;
        }
        // Only these members are put back. The heading, the remote text and the counters keep what
        // a row wrote, so a new row that depends on them must set them itself or come before the
        // rows that change them.
        movil->ultimo = guardado;
        p = punto;
        movil->velocidad = velocidad;
        movil->sentido_giro = 0;
        movil->nombre = "";
    }
    // Field 21 stores a negative speed back as 0.
    movil->velocidad = -1;
    // Called for its side effect; the text is not needed.
    Texto(21);
    EXPECT_EQ(movil->velocidad, 0);
}

TEST_F(CamposMovilTest, ReferencePositionFieldsArePassedOnToTheTrack)
{
    Activo();
    // Without a track nothing answers them: true, nothing set.
    for (TEnumCampo f : {0, 18, 20}) EXPECT_EQ(Texto(f), "") << f;
    // With one, the track's answer.
    TVolGPS* t = documento.Busca_o_Crea_Track(Doc("p.trk"));
    // From here the mobile must give the same text as the track asked directly. The track's answer
    // is the reference, so no coordinate format is fixed in this test.
    movil->track = t;
    for (TEnumCampo f : {0, 18, 20}) {
        TValCampo de_track, del_movil;
        t->Retorna_Val_Campo_Global(f, de_track, true, false);
        EXPECT_TRUE(movil->Retorna_Val_Campo_Global(f, del_movil, true, false));
        EXPECT_STREQ(del_movil.texto.c_str(), de_track.texto.c_str()) << f;
    }
}

// The output of the system's date for a moment, under the current TZ; empty without the tool.
std::string Fecha(int64_t s, const char* format)
{
    // The format is quoted because "%F %T" contains a space. Error output is discarded, so a
    // missing tool leaves an empty result, which the callers take as the sign to skip.
    const std::string orden = "date -d @" + std::to_string(s) + " '+" + format + "' 2>/dev/null";
    FILE* f = popen(orden.c_str(), "r");
    if (f == nullptr) return "";
    char linea[64] = {0};
    // The line has to be read before pclose ends the stream.
    const bool ok = std::fgets(linea, sizeof linea, f) != nullptr;
    pclose(f);
    std::string r = ok ? linea : "";
    while (!r.empty() && (r.back() == '\n' || r.back() == '\r')) r.pop_back();
    return r;
}

TEST_F(CamposMovilTest, PointTimesMatchTheDateToolInTwoZones)
{
    Activo();
    TPuntVol& p = *movil->Ultimo_Punto();
    for (const char* zona : {"UTC", "Europe/Madrid"}) {
        ScopedTimeZone tz(zona);
        // An hour old: the time of day; two days old: the date and time.
        for (const int64_t s : {kT0 - 3600, kT0 - 2 * 86400}) {
            p.tiempo.Set_Seconds(static_cast<double>(s));
            // 3600 seconds is under a day and gives only the time; 172800 is over and gives the
            // date as well. The same switch picks the format for the tool.
            const bool dia = kT0 - s < 86400;
            const std::string local = Fecha(s, dia ? "%H:%M:%S" : "%F %T");
            // GTEST_SKIP returns from the whole test, so the checks after the loops do not run
            // either.
            if (local.empty()) GTEST_SKIP() << "no date tool";
            EXPECT_EQ(Texto(609), local) << zona;
            double v = 0;
            std::string utc;
            // Field 608 is read while the outer zone is still set, which shows that its text stays
            // in UTC whatever the local zone is.
            ASSERT_TRUE(Campo(608, utc, &v));
            EXPECT_DOUBLE_EQ(v, static_cast<double>(s));
            // Only the expected text needs UTC. This inner zone ends with the loop body, so the
            // next moment is again read in the outer zone.
            ScopedTimeZone u("UTC");
            EXPECT_EQ(utc, Fecha(s, dia ? "%H:%M:%S" : "%F %T")) << zona;
        }
    }
    // Python's datetime gives the ISO text of 1699913600 (two days before the clock) in UTC.
    p.tiempo.Set_Seconds(1699913600.0 - 86400.0);
    // The moment is 1699827200, which is kT0 less 172800 seconds, so the long form with the date
    // is expected.
    EXPECT_EQ(Texto(608), "2023-11-12 22:13:20");
}

TEST_F(CamposMovilTest, TurnFieldsSwitchTheAccelerationOnAndThreeRadiiSetTheDirection)
{
    Activo();
    EXPECT_EQ(movil->aceleracion_pedida, 0);
    // Asking for the field is what matters here: the read itself raises the request that the next
    // line checks.
    Texto(25);
    EXPECT_EQ(movil->aceleracion_pedida, 1);
    // Round a circle of 100 m at 10 m/s, one fix a second: three radii of one sign.
    const double r = 100, lat0 = 41, mlat = 111194.92664455874, mlon = mlat * std::cos(lat0 * M_PI / 180);
    for (int i = 1; i <= 6; ++i) {
        // A step of 0.1 radians on a 100 m radius is 10 m of arc, hence 10 m/s. At a = 0 the
        // formula below gives (2, 41), the fix Activo() already added, so the circle starts there
        // heading east and bends north.
        const double a = i * 0.1;
        ASSERT_TRUE(movil->Anyade(1, Registro("", 2 + r * std::sin(a) / mlon, lat0 + r * (1 - std::cos(a)) / mlat, kT0 + i)));
    }
    // The radii come from positions on a sphere and from short chords, so the size is only held
    // between 50 and 200 m.
    for (double radio : movil->radios_giro) {
        EXPECT_GT(std::fabs(radio), 0.5 * r);
        EXPECT_LT(std::fabs(radio), 2 * r);
    }
    EXPECT_NE(movil->sentido_giro, 0);
    // The direction has the opposite sign to the radius: a positive radius gives -1, a negative
    // one 1.
    EXPECT_EQ(movil->sentido_giro, movil->radios_giro[0] > 0 ? -1 : 1);
    // Straight on: radii above 2 km give 0.
    const double x6 = 2 + r * std::sin(0.6) / mlon, y6 = lat0 + r * (1 - std::cos(0.6)) / mlat;
    // The line starts at the sixth fix of the circle and goes 10 m east each second. The first
    // steps still contain a bend, from about 0.55 radians to due east, so several more fixes
    // follow before the direction is checked.
    for (int i = 7; i <= 14; ++i)
        ASSERT_TRUE(movil->Anyade(1, Registro("", x6 + (i - 6) * 10 / mlon, y6, kT0 + i)));
    EXPECT_EQ(movil->sentido_giro, 0);
}

TEST_F(CamposMovilTest, PropertiesAndEditableFields)
{
    TCampos own;
    movil->Obten_Campos_Props(own);
    // Without a name the age field is left out of the list; a negative index means not found.
    EXPECT_LT(own.Busca(607), 0);
    EXPECT_EQ(own[0].campo, 605);
    EXPECT_EQ(own[own.Num() - 1].campo, 87);
    movil->nombre = "van";
    TCampos named;
    movil->Obten_Campos_Props(named);
    // Naming the mobile brings the age field in, directly after field 79.
    EXPECT_EQ(named.Busca(607), named.Busca(79) + 1);
    EXPECT_TRUE(movil->Campo_Global_Editable(170));
    EXPECT_FALSE(movil->Campo_Global_Editable(903));  // a named mobile outside developer mode
    Config->General.Modo_Proto = 7;
    EXPECT_TRUE(movil->Campo_Global_Editable(903));
    TCampos dev;
    movil->Obten_Campos_Props(dev);
    EXPECT_EQ(dev[dev.Num() - 1].campo, 611);
    // Put back before the next checks, which are about an unnamed mobile outside developer mode.
    Config->General.Modo_Proto = 0;
    movil->nombre = "";
    EXPECT_TRUE(movil->Campo_Global_Editable(905));
    EXPECT_FALSE(movil->Campo_Global_Editable(611));
    // Edits: display name onto the track's description; colour truncated; a missing picture.
    TVolGPS* t = documento.Busca_o_Crea_Track(Doc("m.trk"));
    // Ties the mobile to the track; the description and colour edits below are then checked on the
    // track itself.
    movil->Inicia(0, t);
    TValCampo v;
    DString e;
    v.SetString("Van 3");
    EXPECT_TRUE(movil->Modifica_Campo_Global2(904, v, e));
    EXPECT_STREQ(movil->nombre_mostrado.c_str(), "Van 3");
    EXPECT_STREQ(t->descripcion.c_str(), "Van 3");
    // Truncation gives 255, where rounding would give 256.
    v.SetDouble(255.9);
    EXPECT_TRUE(movil->Modifica_Campo_Global2(906, v, e));
    EXPECT_EQ(t->color_linea, 255);
    v.SetString("\\My Documents\\none.bmp");
    // The edit succeeds although no picture can be loaded: the path is kept and the image stays
    // null.
    EXPECT_TRUE(movil->Modifica_Campo_Global2(87, v, e));
    EXPECT_EQ(movil->imagen, nullptr);
    EXPECT_STREQ(movil->fichero_imagen.c_str(), "\\My Documents\\none.bmp");
}

// Remote field texts: seven characters, a number, "=" and the value. Paths, bad numbers and
// bad values change nothing; the two file fields log one line each.
TEST_F(CamposMovilTest, RemoteFieldTexts)
{
    RegistroPrueba registro;
    TVolGPS* t = documento.Busca_o_Crea_Track(Doc("r.trk"));
    movil->nombre = "van";
    movil->Inicia(0, t);
    t->color_linea = 7;
    const std::string largo = "1234567905=" + std::string(10000, 'x');
    // The rows share one mobile and run in order, so each states the result after all rows before
    // it. Colour 255 is therefore still expected in the last row. In "1234567906=255" the first
    // seven characters are skipped, 906 is the field and 255 the value.
    const struct {
        std::string texto;
        const char* cursor;
        const char* imagen;
        int32_t color;
        int lineas;
    } casos[] = {
        {"1234567903=../../x", "", "", 7, 1},
        {"1234567903=sub/x", "", "", 7, 1},
        {"1234567903=C:x", "", "", 7, 1},
        {"1234567903=a\tb", "", "", 7, 1},
        {"1234567087=/etc/passwd", "", "", 7, 1},
        {"1234567087=..", "", "", 7, 1},
        {"1234567906=zzz", "", "", 7, 0},
        {"1234567906=99999999999999", "", "", 7, 0},
        {"1234567=5", "", "", 7, 0},
        {"12345679999999999=1", "", "", 7, 0},
        {"123", "", "", 7, 0},
        {"1234567x903=Car", "", "", 7, 0},
        {largo, "", "", 7, 0},
        {"1234567906=255", "", "", 255, 0},
        {"1234567903=Car", "Car", "", 255, 0},
    };
    for (const auto& c : casos) {
        // The log keeps growing, so each row counts only the lines it added itself.
        const int antes = registro.Cuenta("ignored");
        movil->Aplica_Campo_Texto(DString(c.texto.c_str()));
        EXPECT_STREQ(movil->fichero_cursor.c_str(), c.cursor) << c.texto.substr(0, 40);
        EXPECT_STREQ(movil->fichero_imagen.c_str(), c.imagen) << c.texto.substr(0, 40);
        EXPECT_EQ(t->color_linea, c.color) << c.texto.substr(0, 40);
        EXPECT_EQ(registro.Cuenta("ignored") - antes, c.lineas) << c.texto.substr(0, 40);
    }
    // The long row was accepted: field 905 stores all 10000 characters without cutting them.
    EXPECT_EQ(movil->texto_mostrado2.strlen(), 10000);
    // A bare picture name is taken inside the symbols folder.
    movil->Aplica_Campo_Texto("1234567087=pic.bmp");
    const std::string imagen = movil->fichero_imagen.c_str();
    EXPECT_NE(imagen.find("symbols"), std::string::npos);
    // The name has seven characters, so the eighth from the end must be a separator. Either slash
    // is accepted, and position 0 in a one-character string means it matched.
    EXPECT_EQ(imagen.substr(imagen.size() - 8, 1).find_first_of("\\/"), 0u);
    EXPECT_EQ(imagen.substr(imagen.size() - 7), "pic.bmp");
    // Through a record (step 5), with the remote text beside it.
    TDatosGPSActual r = Registro("van", 2, 41, kT0);
    // The same kind of field text, now carried by a record: adding the record applies it to the
    // mobile and its track.
    r.Texto_Campo = "1234567904=Truck";
    r.Texto_Mensaje = "on my way";
    movil->Anyade(1, r);
    EXPECT_STREQ(movil->nombre_mostrado.c_str(), "Truck");
    EXPECT_STREQ(t->descripcion.c_str(), "Truck");
    EXPECT_STREQ(movil->texto_remoto.c_str(), "on my way");
}

// The navigation fields read what the route progress leaves in the mobile.
TEST_F(CamposMovilTest, NavigationFieldsGlideRatiosPercentageAndBearing)
{
    Activo();
    // The mobile's height for all the glide rows; each row sets the target's altitude relative to
    // it.
    movil->Ultimo_Punto()->Set_Altitudes(500);
    std::unique_ptr<TBaliza> destino(Nueva("T", 2.01, 41));
    std::string t;
    double v = 0;
    // Without a target: "--" and -100 for the relative bearing.
    for (TEnumCampo f : {312, 315, 316, 337, 338, 300, 302, 304, 307, 311, 317}) {
        EXPECT_EQ(Texto(f), "--") << f;
    }
    ASSERT_TRUE(Campo(313, t, &v));
    // The value is in radians, so -100 lies far outside any real relative bearing and can stand
    // for unknown.
    EXPECT_DOUBLE_EQ(v, -100);
    movil->destino = destino.get();
    const struct {
        double encima, distancia, planeo;
    } planeos[] = {{0.5, 1000, 100}, {-0.5, 1000, 100}, {100, 1000, 10}, {-200, 1000, -5}};
    // The glide ratio is distance over height above the target: 1000 / 100 = 10, and 1000 / -200 =
    // -5 when the target is higher. At half a metre above or below, the answer is 100 with no
    // sign, not 2000 or -2000. Field 337 is the target's altitude less the mobile's, hence the
    // reversed sign.
    for (const auto& c : planeos) {
        destino->posicion.altitud = static_cast<float>(500 - c.encima);
        movil->distancia_siguiente = c.distancia;
        movil->distancia_destino = c.distancia;
        ASSERT_TRUE(Campo(315, t, &v));
        EXPECT_NEAR(v, c.planeo, 1e-4) << c.encima;
        ASSERT_TRUE(Campo(316, t, &v));
        EXPECT_NEAR(v, c.planeo, 1e-4) << c.encima;
        ASSERT_TRUE(Campo(337, t, &v));
        EXPECT_NEAR(v, -c.encima, 1e-3);
    }
    // Bearing to next 350.7 degrees, heading 10: the target lies 19.3 degrees to the left.
    movil->rumbo_siguiente = 350.7 * M_PI / 180;
    // The plain difference is 340.7 degrees, which has to be wrapped by a full turn to -19.3.
    movil->rumbo = 10 * M_PI / 180;
    ASSERT_TRUE(Campo(313, t, &v));
    EXPECT_NEAR(v, -19.3 * M_PI / 180, 1e-9);
    ASSERT_TRUE(Campo(307, t, &v));
    EXPECT_DOUBLE_EQ(v, 350.7 * M_PI / 180);
    EXPECT_EQ(t, std::string("350") + Texto_Idioma_GPS(kIdiMarcaGrados));  // whole degrees, not rounded
    // The tiny addition keeps the conversion from radians from landing just under 5, which would
    // be cut to 004.
    movil->rumbo_siguiente = 5 * M_PI / 180 + 1e-9;
    ASSERT_TRUE(Campo(307, t, &v));
    EXPECT_EQ(t.substr(0, 3), "005");
    // A 20 km route after 5 km: 25%; a route of no length: "--".
    TRuta ruta(nullptr);
    for (double km : {0.0, 10.0, 20.0}) {
        auto* b = new TBaliza(&ruta);
        // Turns kilometres east into degrees of longitude; at latitude 41 a degree is shorter by
        // the cosine.
        b->posicion.longitud = 2 + km * 1000 / (111194.92664455874 * std::cos(41 * M_PI / 180));
        b->posicion.latitud = 41;
        ruta.Anyade_Baliza(b);
    }
    movil->ruta = &ruta;
    // A quarter of the route plus half a metre, about 25.0025%, so a rounding error cannot pull
    // the whole percentage down to 24.
    movil->distancia_en_ruta = 0.25 * ruta.Distance_To_End(0) + 0.5;
    EXPECT_EQ(Texto(311), "25%");
    movil->distancia_fuera_ruta = 12;
    ASSERT_TRUE(Campo(317, t, &v));
    EXPECT_DOUBLE_EQ(v, 12);
    // 316 and 338 take the route's last point.
    ruta.Balizas()[2].posicion.altitud = 300;
    ASSERT_TRUE(Campo(338, t, &v));
    EXPECT_NEAR(v, -200, 1e-3);
    // Unlinks the local route before it goes out of scope, and shows that the distance off the
    // route is unknown without one, although the member still holds 12.
    movil->ruta = nullptr;
    EXPECT_EQ(Texto(317), "--");
}

TEST_F(CamposMovilTest, ArrivalTimesMatchTheDateToolInTwoZones)
{
    Activo();
    movil->tiempo_siguiente = 3000;
    // 25 hours, so the arrival falls on the next day; the field still shows only hours and
    // minutes.
    movil->tiempo_destino = 90000;
    for (const char* zona : {"UTC", "Europe/Madrid"}) {
        ScopedTimeZone tz(zona);
        const std::string a = Fecha(kT0 + 3000, "%H:%M"), b = Fecha(kT0 + 90000, "%H:%M");
        if (a.empty()) GTEST_SKIP() << "no date tool";
        EXPECT_EQ(Texto(304), a) << zona;
        EXPECT_EQ(Texto(305), b) << zona;
    }
    // 3000 seconds are 50 minutes: this field is a duration, so the time zone plays no part.
    EXPECT_EQ(Texto(302), "00:50");
    // Zero means no estimate, so both the arrival time and the duration turn unknown.
    movil->tiempo_siguiente = 0;
    EXPECT_EQ(Texto(304), "--");
    EXPECT_EQ(Texto(302), "--");
}

}  // namespace
