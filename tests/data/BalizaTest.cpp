// The waypoint: construction defaults, style bits, copies, the field table, the hint, and the
// GPX item written and read (checked with xmllint and GPSBabel).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "DatosFixture.h"
#include "base/LineasIdioma.h"
#include "base/TFontIG.h"
#include "base/TItemXML.h"
#include "base/TParserXML.h"
#include "data/Baliza.h"
#include "data/IconCache.h"
#include "data/PlugInInterfaz.h"
#include "data/TValCampo.h"
#include "data/TVectorComandas.h"
#include "support/RunCommand.h"
#include "support/RunTool.h"

namespace {

using BalizaTest = DatosFixture;

// A waypoint file, for the hint and the parent's container.
class Fichero : public TElementoGPS {
public:
    // The type passed is the waypoint list's, so a TBaliza built on it has a real parent; name is
    // a full device path, of which the hint shows only the last part.
    explicit Fichero(const char* name) : TElementoGPS(TOG_BALIZAS, nullptr) { nombre = name; }
};

// Returns the text even when the lookup fails, since a refused field may still leave a message
// there; a caller that cares about success must pass ok.
std::string Lee(TBaliza& b, TEnumCampo campo, bool* ok = nullptr)
{
    TValCampo v;
    const bool r = b.Retorna_Val_Campo_Global(campo, v, false, false);
    if (ok) *ok = r;
    return v.texto.c_str();
}

// Drops the success result, so use it only for fields whose reading is already checked elsewhere.
double Numero(TBaliza& b, TEnumCampo campo)
{
    TValCampo v;
    b.Retorna_Val_Campo_Global(campo, v, false, false);
    return v.numero;
}

// Checks on each call that the change is reported as done. This covers input the waypoint ignores
// too: an unknown text position or a null pointer must still return true.
void Pon(TBaliza& b, TEnumCampo campo, const char* texto, double numero = 0, void* objeto = nullptr)
{
    TValCampo v;
    v.texto = texto;
    v.numero = numero;
    v.objeto = objeto;
    DString error;
    EXPECT_TRUE(b.Modifica_Campo_Global2(campo, v, error));
}

// Looks the text up in the table the waypoint itself uses, so expectations hold whatever language
// is loaded.
std::string Idioma(const TLineaIdioma& l)
{
    return Idioma_GPS->Texto(l);
}

}  // namespace

TEST_F(BalizaTest, FreshWaypoint)
{
    TBaliza b(nullptr);
    EXPECT_EQ(b.Tipo_Obj(), TOG_BALIZA);
    // The mask 0x3E keeps bits 1 to 5 only, so the other flag bits may differ without failing the
    // test.
    EXPECT_EQ(b.Get_Flags() & 0x3E, TElementoGPS::kFlagVisible);
    EXPECT_STREQ(b.simbolo.c_str(), "Waypoint");
    EXPECT_TRUE(b.texto_transparente);
    EXPECT_EQ(b.color_fondo, 0xFFFFFFu);
    EXPECT_EQ(b.color_texto, 255u);
    EXPECT_EQ(b.estilo, 39u);
    EXPECT_EQ(b.limite_simbolo, 18);
    EXPECT_FALSE(b.posicion.Definido());
    EXPECT_FALSE(b.Estilo_Modificado());
    // 38 is the default 39 without bit 0, which counts as a changed style. Below, 39 with 0x100
    // added does not count, so the comparison must leave that bit out.
    b.estilo = 38;
    EXPECT_TRUE(b.Estilo_Modificado());
    b.estilo = 39 | 0x100;
    EXPECT_FALSE(b.Estilo_Modificado());
    DString error;
    // A new waypoint has no position yet, so validation has to refuse it until coordinates are
    // set.
    EXPECT_FALSE(b.Valida(error));
    EXPECT_STREQ(error.c_str(), "Error in Coordinates");
    config->Balizas.PresentationMode = 3;
    // Starting from all nine low bits set shows what is replaced and what is kept: 0x1FF becomes
    // 0x103, so bit 0x100 survives while the low byte comes down to the 3 configured above.
    uint32_t s = 0x1FF;
    TBaliza::Estilo_Defecto(s);
    EXPECT_EQ(s, 0x103u);
    // Emptying is not the same as constructing again: the symbol becomes empty instead of
    // "Waypoint", and the limit -1 instead of 18.
    b.Vacia();
    EXPECT_TRUE(b.simbolo.IsEmpty());
    EXPECT_EQ(b.limite_simbolo, -1);
}

TEST_F(BalizaTest, FieldTable)
{
    TBaliza b(nullptr);
    b.nombre_baliza = "Peak";
    b.comentario = "North";
    b.link = "http://x/";
    b.posicion.altitud = 1200;
    b.color_texto = 0x123456;
    // One row per field with the expected result, text and number. An empty texto or a NAN numero
    // means that value is not compared. A false ok can still come with a text, as for 706 and the
    // unknown field 9999.
    struct {
        TEnumCampo campo;
        bool ok;
        std::string texto;
        double numero;
    } const casos[] = {
        {701, true, "Peak", 0},
        {702, true, "North", 0},
        {703, true, Idioma(kIdiSinSimbolo), 0},
        {704, true, "Waypoint", 0},
        {706, false, Idioma(kIdiSinEscala), 0},
        {707, true, "", 1200},
        {708, true, "", 0x123456},
        {709, true, Idioma(kIdiTransparente), 0},
        {711, true, Idioma(kIdiPosTextoDefecto), 0},
        {713, true, "", 0},
        {718, true, "", 1},
        {719, true, "", 1},
        {720, true, "", 0},
        {721, true, "", 1},
        {722, true, "http://x/", 0},
        {723, true, "", 0},
        {724, true, "", 1},
        {1306, true, "", NAN},  // a speed: shown in the user's unit
        {1401, true, "", 0},
        {9999, false, "Internal Error", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        bool ok = false;
        TValCampo v;
        // The value is filled with leftovers first, so a reader that forgets to set a member is
        // caught: field 701 must bring numero from 77 to 0, and its text must replace "stale".
        v.texto = "stale";
        v.numero = 77;
        ok = b.Retorna_Val_Campo_Global(c.campo, v, false, false);
        EXPECT_EQ(ok, c.ok);
        if (!c.texto.empty()) {
            EXPECT_EQ(std::string(v.texto.c_str()), c.texto);
        }
        if (!std::isnan(c.numero)) {
            EXPECT_DOUBLE_EQ(v.numero, c.numero);
        }
    }
    // Starts as true so that the false expected below can only come from the call.
    bool ok = true;
    Lee(b, 714, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Lee(b, 717), "");  // no attachments

    // Setting.
    Pon(b, 703, Idioma(kIdiSinSimbolo).c_str());
    EXPECT_TRUE(b.simbolo.IsEmpty());
    // Only the bare symbol name is kept: the folders, the archive and the extension are dropped,
    // leaving "Flag".
    Pon(b, 703, "\\OrvexSkyrel\\symbols\\garmin.zip\\Flag.bmp");
    EXPECT_STREQ(b.simbolo.c_str(), "Flag");
    // The limit is stored at a hundred times the value the user types: "25" becomes 2500 and reads
    // back as 25.
    Pon(b, 706, "25");
    EXPECT_FLOAT_EQ(b.limite_zoom, 2500);
    EXPECT_DOUBLE_EQ(Numero(b, 706), 25);
    // Text that is not a number does not keep the old limit; it sets 0, and the change still
    // counts as done.
    Pon(b, 706, "abc");
    EXPECT_FLOAT_EQ(b.limite_zoom, 0);
    Pon(b, 707, "300");
    EXPECT_FLOAT_EQ(b.posicion.altitud, 300);
    // With an empty text the number is taken as a background colour and transparency goes off.
    // Only the language's own word for transparent, as set next, turns it on again.
    Pon(b, 709, "", 0xABCDEF);
    EXPECT_FALSE(b.texto_transparente);
    EXPECT_DOUBLE_EQ(Numero(b, 709), 0xABCDEF);
    Pon(b, 709, Idioma(kIdiTransparente).c_str());
    EXPECT_TRUE(b.texto_transparente);
    Pon(b, 711, Idioma(kIdiPosTextoDerecha).c_str());
    EXPECT_EQ(b.pos_texto, 4);
    EXPECT_EQ(Lee(b, 711), Idioma(kIdiPosTextoDerecha));
    // An unknown position name leaves the former value, 4, in place.
    Pon(b, 711, "nonsense");
    EXPECT_EQ(b.pos_texto, 4);
    // Field 718 set to 0 clears bit 0, and 720 set to 3 adds 8. The 3 works as a plain yes, not as
    // bits to merge, so 39 becomes 39 - 1 + 8 = 46.
    Pon(b, 718, "", 0);
    Pon(b, 720, "", 3);
    EXPECT_EQ(b.estilo, 39u - 1 + 8);
    Pon(b, 1401, "", 150);
    EXPECT_FLOAT_EQ(b.radio, 150);
    Pon(b, 701, "New");
    EXPECT_STREQ(b.nombre_baliza.c_str(), "New");
    EXPECT_TRUE(b.Get_Flags() & TElementoGPS::kFlagModificado);
    // Null pointers for the font and the attachments change nothing.
    Pon(b, 716, "", 0, nullptr);
    Pon(b, 717, "", 0, nullptr);
    EXPECT_EQ(b.fuente, nullptr);
    EXPECT_EQ(b.contenedor, nullptr);
    TFontIG f;
    f.Create("Arial", 14, 1, true, 1.0);
    // Field 716 takes the address of the lf record, not of the TFontIG around it.
    Pon(b, 716, "", 0, &f.lf);
    ASSERT_NE(b.fuente, nullptr);
    EXPECT_EQ(b.fuente->lf.lfHeight, f.lf.lfHeight);
}

// Field 717 hands a container over by pointer: the waypoint becomes its owner, and the parent of
// the files inside has to follow.
TEST_F(BalizaTest, AttachmentContainerChangesOwner)
{
    TBaliza b(nullptr);
    TBaliza otra(nullptr);
    // Built with another waypoint as owner, so the checks below prove that the setter changes both
    // propietario and the parent of the file already attached.
    auto* c = new TContenedor(&otra);
    c->Anyade_Fichero("a.jpg", "Tower", 2);
    Pon(b, 717, "", 0, c);
    EXPECT_EQ(b.contenedor, c);
    EXPECT_EQ(c->propietario, &b);
    EXPECT_EQ(c->ficheros[0].GetPadre(), &b);
    // A setter that deleted the old container before comparing pointers would free the very object
    // it is being given.
    Pon(b, 717, "", 0, c);  // the same pointer: nothing
    EXPECT_EQ(b.contenedor, c);
    // The field reads as the attachment's description, "Tower", not its file name.
    EXPECT_EQ(Lee(b, 717), "Tower");
    auto* d = new TContenedor(nullptr);
    Pon(b, 717, "", 0, d);  // the old one is deleted (ASan checks)
    EXPECT_EQ(b.contenedor, d);
    EXPECT_EQ(b.GetContenedor(0), d);
    Fichero padre("\\x.wpt");
    TBaliza hija(&padre);
    EXPECT_EQ(hija.GetContenedor(0), nullptr);
    // The text is a letter, a blank, the file name, a comma and a number. The next call differs
    // only in its first letter and is refused, so the count stays at 1.
    EXPECT_TRUE(hija.Anyade_Fichero("a photo.jpg,0"));
    EXPECT_FALSE(hija.Anyade_Fichero("b photo.jpg,0"));
    ASSERT_NE(hija.contenedor, nullptr);
    EXPECT_EQ(hija.contenedor->ficheros.Num(), 1);
    TBaliza sin(nullptr);
    EXPECT_FALSE(sin.Anyade_Fichero("x"));
    EXPECT_EQ(sin.contenedor, nullptr);  // refused: the new container goes again
}

TEST_F(BalizaTest, CopiesAndProximity)
{
    TBaliza a(nullptr), b(nullptr);
    b.CreateContenedor();
    b.fuente = new TFontIG();
    b.link = "keep";
    a.nombre_baliza = "A";
    a.radio = 50;
    // Cloning onto b copies the name and drops b's own container and font, but leaves its link
    // alone. Asking for another type, as with TOG_RUTA below, is refused.
    a.Clonate(TOG_BALIZA, &b);
    EXPECT_STREQ(b.nombre_baliza.c_str(), "A");
    EXPECT_EQ(b.contenedor, nullptr);
    EXPECT_EQ(b.fuente, nullptr);
    EXPECT_STREQ(b.link.c_str(), "keep");
    EXPECT_FALSE(a.Clonate(TOG_RUTA, &b));
    // The waypoint's own radius wins when it is set. With radius 0 the result is 0, unless there
    // is a container, even an empty one, which gives 400; clearing kZonaProximidad brings that
    // back to 0.
    EXPECT_DOUBLE_EQ(a.Radio_Proximidad(), 50);
    a.radio = 0;
    EXPECT_DOUBLE_EQ(a.Radio_Proximidad(), 0);
    a.CreateContenedor();
    EXPECT_DOUBLE_EQ(a.Radio_Proximidad(), 400);
    a.estilo &= ~TBaliza::kZonaProximidad;
    EXPECT_DOUBLE_EQ(a.Radio_Proximidad(), 0);
    a.contenedor->Anyade_Fichero("s.wav", "", 0);
    TBaliza c(nullptr);
    c.comentario = "own";
    // Copying the style brings the attachments along, while the target's own comment stays.
    c.Copia_Estilo(a);
    EXPECT_STREQ(c.comentario.c_str(), "own");
    ASSERT_NE(c.contenedor, nullptr);
    EXPECT_EQ(c.contenedor->ficheros.Num(), 1);
    // The accented letter is two bytes in UTF-8 and is left out of the capitals, while the blank
    // stays: "CAF X".
    a.nombre_baliza = "caf\xc3\xa9 x";
    EXPECT_STREQ(a.Nombre_Mayusculas().c_str(), "CAF X");
}

TEST_F(BalizaTest, AltitudeTextAndDragging)
{
    TBaliza b(nullptr);
    // Up to 10 the text has one decimal, cut towards zero and not rounded: 8.37 gives "8.3" and
    // -3.37 gives "-3.3". Above 10 it is a rounded whole number: 120.95 gives "121". The pair 10
    // and 10.05 marks the border, "10.0" against "10".
    struct {
        double metros;
        const char* texto;
    } const casos[] = {{8.37, "8.3"}, {120.95, "121"}, {10, "10.0"}, {-3.37, "-3.3"}, {10.05, "10"}, {0, "0.0"}};
    for (const auto& c : casos) {
        b.posicion.altitud = static_cast<float>(c.metros);
        DString t;
        b.Texto_Altura(t);
        EXPECT_STREQ(t.c_str(), c.texto) << c.metros;
    }
    TPuntoCoord destino;
    destino.longitud = 2;
    destino.latitud = 41;
    destino.altitud = 300;
    // A waypoint that already has an altitude keeps it when moved and takes only the new place.
    // With -9999, which stands for no altitude, it takes the destination's 300.
    b.posicion.altitud = 120;
    b.Desplaza_a(destino, 0);
    EXPECT_FLOAT_EQ(b.posicion.altitud, 120);
    EXPECT_DOUBLE_EQ(b.posicion.longitud, 2);
    b.posicion.altitud = -9999;
    b.Desplaza_a(destino, 0);
    EXPECT_FLOAT_EQ(b.posicion.altitud, 300);
    Fichero f("\\Storage Card\\img.jpg");
    f.SetPadre(nullptr);
    TElementoGPS archivo(TOG_FICHERO, nullptr);
    EXPECT_TRUE(b.Aceptas_Drag(archivo, true));
    EXPECT_FALSE(b.Aceptas_Drag(archivo, false));
    DString error;
    // The result is false although the file has been attached, so the container, not the return
    // value, tells whether the drop took effect.
    EXPECT_FALSE(b.Inserta_Hijo(archivo, nullptr, error));
    ASSERT_NE(b.contenedor, nullptr);
    EXPECT_EQ(b.contenedor->ficheros.Num(), 1);
}

TEST_F(BalizaTest, HintOrder)
{
    Fichero padre("\\Storage Card\\trip.wpt");
    TBaliza b(&padre);
    b.nombre_baliza = "Peak";
    b.comentario = "North face";
    b.posicion.longitud = 2;
    b.posicion.latitud = 41;
    b.posicion.altitud = 0.5;
    // The position text is made by the same call the hint can use, so the expectation does not fix
    // a coordinate format.
    DString posicion;
    b.posicion.Texto(posicion, false);
    DString h;
    b.Hint_Elemento(h, 0, nullptr);
    EXPECT_EQ(std::string(h.c_str()), std::string(posicion.c_str()) + "  \r\ntrip.wpt");  // name and comment on the map
    // Once the map no longer shows the name and the comment, the hint has to give them: name,
    // altitude and position on the first line, then the comment, then the file.
    b.estilo &= ~(TBaliza::kVerNombre | TBaliza::kVerComentario);
    b.posicion.altitud = 120;
    b.Hint_Elemento(h, 0, nullptr);
    EXPECT_EQ(std::string(h.c_str()), "Peak  120  " + std::string(posicion.c_str()) + "  \r\nNorth face\r\ntrip.wpt");
    // With a single waypoint file its name tells the user nothing, so the last line goes.
    config->Balizas.Multiples_WaypointFiles = false;
    b.Hint_Elemento(h, 0, nullptr);
    EXPECT_EQ(std::string(h.c_str()), "Peak  120  " + std::string(posicion.c_str()) + "  \r\nNorth face");
}

TEST_F(BalizaTest, GpxItemReadBack)
{
    TItemXML gpx("gpx");
    // The third argument makes the child an attribute. Attributes share the index with elements,
    // so these three take 0 to 2 and the first waypoint is gpx[3].
    gpx.Inserta_Hijo("version", "1.1", true);
    gpx.Inserta_Hijo("creator", "test", true);
    gpx.Inserta_Hijo("xmlns", "http://www.topografix.com/GPX/1/1", true);
    TBaliza a(nullptr), b(nullptr);
    // The control character may not appear in XML 1.0, so it is written as a blank and reads back
    // as "Peak One".
    a.nombre_baliza = "Peak\x01One";
    a.comentario = "North, face";
    a.simbolo = "Closed Box";
    a.link = "http://example.org/a?b=1&c=2";
    a.posicion.longitud = 2.1234567;
    a.posicion.latitud = 41.7654321;
    a.posicion.altitud = 1234.5;
    a.fecha = TTempsUTC(2024, 5, 1, 10, 20, 30);
    b.nombre_baliza = "NoAlt";
    b.posicion.longitud = -3.5;
    b.posicion.latitud = -40.25;
    // No altitude: the item must have no ele at all, rather than one holding -9999.
    b.posicion.altitud = -9999;
    DString error;
    EXPECT_TRUE(a.Graba_GPX(gpx, "wpt", error));
    EXPECT_TRUE(b.Graba_GPX(gpx, "wpt", error));
    EXPECT_STREQ(a.nombre_baliza.c_str(), "Peak\x01One");  // the waypoint keeps its text
    // GPX 1.1 order of the children.
    TItemXML& w = gpx[3];
    std::string orden;
    for (int i = 0; i < w.Num_Hijos(); ++i) orden += std::string(w[i].nombre.c_str()) + " ";
    EXPECT_EQ(orden, "lat lon ele time name cmt link sym ");
    EXPECT_EQ(gpx[4].Valor_Hijo("ele").IsEmpty(), true);

    TParserXML xml;
    ASSERT_TRUE(xml.Guarda_Fichero("\\OrvexSkyrel\\out.gpx", gpx, error)) << error.c_str();
    // Read back by the item reader.
    TItemXML leido("");
    ASSERT_TRUE(xml.Lee_Fichero("\\OrvexSkyrel\\out.gpx", leido, error)) << error.c_str();
    TBaliza c(nullptr);
    int found = 0;
    // The root holds the document element, or is it.
    const TItemXML* raiz = leido.nombre == "gpx" ? &leido : nullptr;
    // Both this search and the one for wpt stop at the first match, because the pointer being set
    // ends the loop; c is therefore filled from the first waypoint, a.
    for (int i = 0; raiz == nullptr && i < leido.Num_Hijos(); ++i)
        if (leido[i].nombre == "gpx") raiz = &leido[i];
    ASSERT_NE(raiz, nullptr);
    const TItemXML* wpt = nullptr;
    for (int i = 0; wpt == nullptr && i < raiz->Num_Hijos(); ++i)
        if ((*raiz)[i].nombre == "wpt") wpt = &(*raiz)[i];
    ASSERT_NE(wpt, nullptr);
    for (int i = 0; i < wpt->Num_Hijos(); ++i) c.Lee_Item_GPX((*wpt)[i], found, 0);
    // The item was written with eight children, yet the count reaches 7, so found is not simply
    // the number of children read.
    EXPECT_EQ(found, 7);
    EXPECT_STREQ(c.nombre_baliza.c_str(), "Peak One");
    EXPECT_STREQ(c.simbolo.c_str(), "Closed Box");
    EXPECT_STREQ(c.link.c_str(), "http://example.org/a?b=1&c=2");
    EXPECT_NEAR(c.posicion.latitud, 41.765432, 1e-6);
    EXPECT_FLOAT_EQ(c.posicion.altitud, 1234.5f);
    EXPECT_EQ(c.fecha.hour, 10);
    EXPECT_EQ(c.fecha.day, 1);

    const std::string host = Host("data/out.gpx");
    // A missing tool fails the test instead of skipping it, and GTEST_FAIL returns at once, so the
    // steps after it do not run.
    if (!ToolExists("xmllint")) GTEST_FAIL() << "xmllint not found: install the Debian package libxml2-utils";
    EXPECT_EQ(std::system(("xmllint --noout " + host).c_str()), 0);
    if (!ToolExists("gpsbabel")) GTEST_FAIL() << "gpsbabel not found: install the Debian package gpsbabel";
    // Error output is joined to the result so that each failed check below prints what the tool
    // complained about.
    const std::string salida = RunCommand("gpsbabel -i gpx -f " + host + " -o unicsv -F - 2>&1");
    EXPECT_NE(salida.find("41.765432"), std::string::npos) << salida;
    EXPECT_NE(salida.find("2.123457"), std::string::npos) << salida;
    EXPECT_NE(salida.find("Peak One"), std::string::npos) << salida;
    // The quotes come from the CSV output, which needs them because the comment holds a comma.
    EXPECT_NE(salida.find("\"North, face\""), std::string::npos) << salida;
    // The symbol under its display name, as GPX files name it.
    EXPECT_NE(salida.find("\"Geocache\""), std::string::npos) << salida;
    EXPECT_NE(salida.find("1234.5"), std::string::npos) << salida;
    EXPECT_NE(salida.find("2024/05/01"), std::string::npos) << salida;
    EXPECT_NE(salida.find("-40.250000"), std::string::npos) << salida;
    EXPECT_EQ(salida.find("-9999"), std::string::npos) << salida;
}

TEST_F(BalizaTest, GpxBadItems)
{
    TBaliza b(nullptr);
    int found = 0;
    // Each call feeds the same waypoint and the same counter, so the expected values of found
    // below add up over the whole test.
    auto item = [&](const char* name, const char* text) {
        TItemXML i(name);
        i.texto = text;
        b.Lee_Item_GPX(i, found, 0);
    };
    item("lat", "abc");
    item("lon", "");
    EXPECT_EQ(found, 0);
    // A symbol name missing from the table is kept as it stands; one that is known is translated,
    // here regardless of capitals, to the program's own name.
    item("sym", "Not In Table");
    EXPECT_STREQ(b.simbolo.c_str(), "Not In Table");
    item("sym", "geocache found");
    EXPECT_STREQ(b.simbolo.c_str(), "Open Box");
    // The link has a text child but no address, so nothing may be stored.
    TItemXML link("link");
    link.Inserta_Hijo("text", "t", false);
    b.Lee_Item_GPX(link, found, 0);
    EXPECT_TRUE(b.link.IsEmpty());
    // The order is longitude, latitude, altitude. Blanks around the numbers are accepted and a
    // fourth value is ignored. The unreadable "x,y" comes after the good entry on purpose: it must
    // not disturb the 1.5, 2.5 and 100 already read.
    for (const char* coords : {"5", "", " 1.5 , 2.5 , 100 , 7", "x,y"}) {
        TItemXML punto("Point");
        punto.Inserta_Hijo("coordinates", coords, false);
        b.Lee_Item_GPX(punto, found, 0);
    }
    EXPECT_EQ(found, 6);
    EXPECT_DOUBLE_EQ(b.posicion.longitud, 1.5);
    EXPECT_DOUBLE_EQ(b.posicion.latitud, 2.5);
    EXPECT_FLOAT_EQ(b.posicion.altitud, 100);
    item("time", "garbage");
    EXPECT_TRUE(b.fecha.is_NULL());
    item("name", "N");
    EXPECT_EQ(found, 7);
}

TEST_F(BalizaTest, SymbolPictures)
{
    MakeDir("data/temp");
    std::filesystem::copy(std::string(ORVEX_SHIPPED_DATA_DIR) + "/symbols", Host("data/symbols"),
                          std::filesystem::copy_options::recursive);
    TIconCache cache;
    // The engine's cache is set aside and put back at the end, since the local one lives only as
    // long as this test.
    TIconCache* motor = Icon_Cache;
    Icon_Cache = &cache;
    TBaliza b(nullptr);
    TValCampo v;
    EXPECT_TRUE(b.Retorna_Val_Campo_Global(703, v, false, false));
    ASSERT_NE(v.imagen, nullptr);
    // Comparing pointers shows that the field hands out the cache's own picture and not a copy.
    EXPECT_EQ(v.imagen, cache.Carga_Icono("Waypoint"));
    EXPECT_STREQ(v.texto.c_str(), v.imagen->nombre.c_str());
    int indice = 0;
    TStringNomFitx fichero;
    EXPECT_EQ(b.GetIcon(indice, fichero), v.imagen);
    EXPECT_EQ(indice, -1);
    VectorP<TValCampo> lista(0, 10, true);
    EXPECT_TRUE(b.Get_Lista_Campo(nullptr, 703, lista));
    ASSERT_GT(lista.Num(), 2);
    Pon(b, 703, lista[2].texto.c_str());  // a member's full path inside the archive
    EXPECT_STREQ(b.simbolo.c_str(), "Flag");
    EXPECT_NE(b.icono, nullptr);
    // A symbol found nowhere is not looked for again until it changes; one beside the file is.
    MakeDir("card/trip");
    std::filesystem::copy_file(Host("data/symbols/internal/shortcut.bmp"), Host("card/trip/Own.bmp"));
    Fichero padre("\\Storage Card\\trip\\trip.wpt");
    TBaliza c(&padre);
    // Assigning simbolo directly goes round the setter, so sin_icono stays on and even "Own",
    // which exists beside the file, is not found. Only the change through field 704 lets the
    // search run again.
    c.simbolo = "Nowhere";
    EXPECT_FALSE(c.Carga_Icono());
    EXPECT_TRUE(c.sin_icono);
    c.simbolo = "Own";
    EXPECT_FALSE(c.Carga_Icono());
    Pon(c, 704, "Own");
    EXPECT_NE(c.icono, nullptr);
    // An attached file found nowhere else is looked for among the symbols.
    EXPECT_TRUE(c.Anyade_Fichero("a Marina.bmp,0"));
    EXPECT_STREQ(c.contenedor->ficheros[0].Get_Nombre().c_str(), cache.Carga_Icono("Marina")->nombre.c_str());
    Icon_Cache = motor;
}

TEST_F(BalizaTest, PlugInRecord)
{
    TBaliza a(nullptr), b(nullptr);
    a.nombre_baliza = "Peak";
    a.comentario = "c";
    a.simbolo = "Flag";
    a.posicion.longitud = 2.5;
    a.posicion.latitud = 41.25;
    a.posicion.altitud = 321.5;
    TRegistroBalizaExterno r;
    // Filling the record with 0xFF first proves that the reserved bytes are really written as
    // zero.
    std::memset(&r, 0xFF, sizeof r);
    EXPECT_TRUE(a.Obten_Coords_Grados(r));
    for (uint8_t x : r.reservado) EXPECT_EQ(x, 0);
    EXPECT_STREQ(r.nombre, "Peak");
    EXPECT_TRUE(b.Asigna_Coords_Grados(r));
    EXPECT_NEAR(b.posicion.longitud, 2.5, 1e-9);
    EXPECT_NEAR(b.posicion.latitud, 41.25, 1e-9);
    EXPECT_FLOAT_EQ(b.posicion.altitud, 321.5f);
    EXPECT_STREQ(b.simbolo.c_str(), "Flag");
    // Not a number, and then a latitude beyond 90, are both refused. The record still says "Peak",
    // so the name staying "kept" shows that the check comes before anything is copied.
    r.latitud = NAN;
    b.nombre_baliza = "kept";
    EXPECT_FALSE(b.Asigna_Coords_Grados(r));
    r.latitud = 150;
    EXPECT_FALSE(b.Asigna_Coords_Grados(r));
    EXPECT_STREQ(b.nombre_baliza.c_str(), "kept");
}

TEST_F(BalizaTest, MenuOrder)
{
    // Writes a menu as one line: each command number, an asterisk after the default one, and the
    // first command of a submenu in brackets after the entry that opens it.
    auto orden = [](const TVectorComandas& m) {
        std::string s;
        for (int i = 0; i < m.Num(); ++i) {
            s += std::to_string(m[i].comanda) + (m[i].defecto ? "*" : "") + " ";
            if (m[i].submenu) s += "[" + std::to_string((*m[i].submenu)[0].comanda) + "] ";
        }
        return s;
    };
    TBaliza b(nullptr);
    TVectorComandas m1;
    EXPECT_TRUE(b.SetMenuPopup(m1, false, true, 0));
    EXPECT_EQ(orden(m1), "451* 452 10 123 10 -1 [454] 453 ");
    EXPECT_STREQ(m1[5].nombre.c_str(), Idioma_GPS->Texto(kIdiEnviarA));
    b.link = "http://x/";
    b.CreateContenedor();
    // This one name tests three rules of the label: the folder is dropped, the control character
    // becomes a blank, and the rest is cut at 64 characters, "tool name" being 9 and leaving room
    // for 55 of the x's.
    b.contenedor->Anyade_Fichero(("\\a\\tool\x07name" + std::string(100, 'x') + ".exe").c_str(), "", 4);
    TVectorComandas m2;
    b.SetMenuPopup(m2, true, false, 0);
    // The default moves from 451 to 150 now that there is an attachment to open.
    EXPECT_EQ(orden(m2), "451 452 583 150* 10 455 10 ");
    EXPECT_EQ(m2.GetComandaDefault(), Command_Vistas_150);
    const std::string etiqueta = m2[3].nombre.c_str();
    EXPECT_EQ(etiqueta, std::string(Idioma_GPS->Texto(kIdiAbrirAdjunto)) + " tool name" + std::string(55, 'x'));
    // With two attachments no single name fits the entry, so the label ends in dots instead.
    b.contenedor->Anyade_Fichero("b.jpg", "", 0);
    TVectorComandas m3;
    b.SetMenuPopup(m3, true, false, 0);
    EXPECT_EQ(std::string(m3[3].nombre.c_str()), std::string(Idioma_GPS->Texto(kIdiAbrirAdjunto)) + "...");
    TVectorComandas m4;
    EXPECT_TRUE(b.contenedor->ficheros[0].SetMenuPopup(m4, false, false, 0));
    EXPECT_EQ(orden(m4), "151 2000 2001 ");
}
