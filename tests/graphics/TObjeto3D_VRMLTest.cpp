// The VRML subset of 3D objects: node lines and bodies, point lists, shapes, the entry point and
// textures, over small hand-written files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/TFicheroOLMdatos.h"
#include "graphics/ImagenesPrueba.h"
#include "graphics/TObjeto3D.h"

namespace {

// Reads text with the node reader from memory.
struct Memoria {
    // strlen leaves out the terminating zero, so the reader meets the end of its data right after
    // the last character of text.
    explicit Memoria(const char* text) : f(kFichLee | kFichTexto, text, static_cast<int32_t>(std::strlen(text))) {}
    TFicheroOLMdatos f;
};

// Each row runs the node reader once on a fresh stream. The name and the second word are checked
// on failing rows too: with "Shape {\n} x\n" the name is already out when the bracket's line turns
// out wrong.
TEST(VrmlPiecesTest, NodeLinesSplitHeadAndBracketedBody)
{
    struct Caso {
        const char* texto;
        bool ok;
        const char* nombre;
        const char* segundo;
        // Compared only where ok is true; on the failing rows the empty string is just a filler.
        const char* cuerpo;
        // The text expected after "old". An empty one on a failing row means that the error text
        // itself must come back empty.
        const char* error;
    };
    const Caso casos[] = {
        {"convex TRUE\n", true, "convex", "TRUE", "", ""},
        {"Shape {\n geometry IndexedFaceSet {\n }\n}\n", true, "Shape", "", "geometry IndexedFaceSet {\r\n}\r\n", ""},
        // The text after the bracket is read again as the next line.
        {"texture ImageTexture { url \"a.bmp\" }\n", true, "texture", "ImageTexture", "url \"a.bmp\" ", ""},
        {"point [ 1 2 3,\n 4 5 6 ]\n", true, "point", "", "1 2 3,\r\n4 5 6 ", ""},
        {"coordIndex [ 0, 1, 2 ]\n", true, "coordIndex", "", "0, 1, 2 ", ""},
        {"Shape {\n geometry Box {\n", false, "Shape", "", "", "Syntax error VRML 5"},
        {"Shape {\n} x\n", false, "Shape", "", "", "Syntax error VRML 4"},
        {"\n   \n", false, "", "", "", ""},
    };
    for (const Caso& c : casos) {
        Memoria m(c.texto);
        // Starting from "old" keeps three outcomes apart: left alone on success, extended by a
        // syntax message, or emptied at the end of the data.
        DString nombre, segundo, cuerpo, error("old");
        EXPECT_EQ(Lee_Nodo_VRML(m.f, nombre, segundo, cuerpo, error), c.ok) << c.texto;
        EXPECT_STREQ(nombre.c_str(), c.nombre) << c.texto;
        EXPECT_STREQ(segundo.c_str(), c.segundo) << c.texto;
        // The end of the data empties the text; a syntax fault adds its message.
        const std::string esperado = c.ok ? "old" : *c.error ? std::string("old") + c.error : "";
        // So "Shape {\n} x\n" must give "oldSyntax error VRML 4", while the row of blank lines
        // must give "".
        EXPECT_STREQ(error.c_str(), esperado.c_str()) << c.texto;
        if (c.ok) {
            EXPECT_STREQ(cuerpo.c_str(), c.cuerpo) << c.texto;
        }
    }
}

// The readers take the whole "point [...]" text, keyword included, and return a new array with its
// count in n. The numbers must fill whole points: five of them are refused in 3D, three in 2D.
TEST(VrmlPiecesTest, PointListsAndVectors)
{
    struct Caso {
        const char* texto;
        int puntos;  // -1: refused
        const char* error;
    };
    const Caso tres[] = {
        {"point [ 0 0 0, 1 0 0, 1 1 0 ]", 3, ""},
        {"point [\r\n0 0 0,\r\n1 0 0\r\n]\r\n", 2, ""},
        {"point [ ]", 0, ""},
        {"point [ 0 0 0, 1 0 ]", -1, "Error 2 in Point [...] "},
        {"pointx [ 0 0 0 ]", -1, "Error 1 in Point [...]"},
        {"point 0 0 0", -1, "syntax error 1 in data ["},
        {" point [ 0 0 0 ]", -1, "syntax error 1 in data ["},
        {"point [ 0 0 0", -1, "syntax error 2 in data ["},
    };
    for (const Caso& c : tres) {
        // No row expects -2, so a reader that left n untouched would be noticed; a refusal has to
        // set it to 0.
        int n = -2;
        DString error;
        vector3D* p = Lee_Puntos3D(c.texto, n, error);
        // Null means refused, not empty: "point [ ]" gives an array that is not null, with n = 0.
        EXPECT_EQ(p != nullptr, c.puntos >= 0) << c.texto;
        EXPECT_EQ(n, c.puntos < 0 ? 0 : c.puntos) << c.texto;
        EXPECT_STREQ(error.c_str(), c.error) << c.texto;
        // The array belongs to the caller. On refused rows p is null, which delete[] accepts.
        delete[] p;
    }
    int n = 0;
    DString error;
    // Blanks and commas both separate, so the six numbers make two points, (1.5, -2, 30) and (4,
    // 5, 6), although commas stand inside the second one. Exponents and a leading plus sign are
    // read as well.
    vector3D* p = Lee_Puntos3D("point [ 1.5 -2 3e1, 4, 5 +6 ]", n, error);
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p[0].x, 1.5);
    EXPECT_DOUBLE_EQ(p[0].y, -2);
    EXPECT_DOUBLE_EQ(p[0].z, 30);
    EXPECT_DOUBLE_EQ(p[1].x, 4);  // the comma after a number is not part of it
    EXPECT_DOUBLE_EQ(p[1].z, 6);
    delete[] p;

    // Texture coordinates: commas separate as well; an even count is needed.
    vector2D* uv = Lee_Puntos2D("point [ 0 0,1 0, 1 1 ]", n, error);
    ASSERT_NE(uv, nullptr);
    EXPECT_EQ(n, 3);
    EXPECT_DOUBLE_EQ(uv[1].x, 1);
    delete[] uv;
    // Nothing to delete here, since a refusal returns null.
    EXPECT_EQ(Lee_Puntos2D("point [ 0 0 1 ]", n, error), nullptr);
    EXPECT_STREQ(error.c_str(), "Error 2 in Point [...] ");

    // The 9s show that the 1 in y was really read. The first call leaves (0, 1, 0); the next two,
    // one with two numbers and one with a wrong keyword, would each put 1 in x if they wrote
    // anything.
    vector3D v(9, 9, 9);
    Lee_Vector("vector [ 0 1 0 ]", v);
    EXPECT_DOUBLE_EQ(v.y, 1);
    Lee_Vector("vector [ 1 2 ]", v);
    Lee_Vector("vectorx [ 1 2 3 ]", v);
    EXPECT_DOUBLE_EQ(v.x, 0);  // unchanged by both
}

// One object serves all the readings of a test, so a test can also see what a second reading does
// with the elements of the first.
class VrmlFiles : public ImagenesFixture {
protected:
    // Writes data/<name> and reads it as an object.
    bool Lee(const std::string& name, const std::string& text, DString& error)
    {
        Write("data/" + name, text);
        std::string ruta = Ruta(name);
        // The object is given a path with backslashes, so "models/m.wrl" ends in "models\m.wrl".
        for (char& c : ruta) c = c == '/' ? '\\' : c;
        return objeto.Lee(TStringNomFitx(ruta.c_str()), error);
    }
    // The polygons read (the elements between the axis turn and the closing pop).
    int Poligonos() const
    {
        int n = 0;
        for (int i = 0; i < objeto.Num(); ++i) n += dynamic_cast<TElementoPolygon3D*>(&objeto[i]) != nullptr;
        return n;
    }
    // k counts polygons from 0, not elements: in an object of turn, polygon and pop, Poligono(0)
    // is element 1.
    TElementoPolygon3D& Poligono(int k) const
    {
        for (int i = 0; i < objeto.Num(); ++i) {
            if (auto* p = dynamic_cast<TElementoPolygon3D*>(&objeto[i])) {
                if (k-- == 0) return *p;
            }
        }
        // A reference needs an object to refer to, so a missing polygon throws, and gtest reports
        // the exception as a failure of the test.
        throw "no such polygon";
    }
    TObjeto3D objeto;
};

// The light must add no element, and the red material must not reach the polygon, which is
// expected in light grey.
const char kTriangulo[] =
    "#VRML V2.0 utf8\n"
    "DirectionalLight { direction 0 0 -1 }\n"
    "Shape {\n"
    "  appearance Appearance {\n"
    "    material Material { diffuseColor 1 0 0 }\n"
    "  }\n"
    "  geometry IndexedFaceSet {\n"
    "    coord Coordinate {\n"
    "      point [ 0 0 0, 1 0 0, 1 1 0 ]\n"
    "    }\n"
    "    coordIndex [ 0, 1, 2, -1 ]\n"
    "    normal Normal { vector [ 0 0 1 ] }\n"
    "    texCoord TextureCoordinate { point [ 0 0, 1 0, 1 1 ] }\n"
    "    convex TRUE\n"
    "  }\n"
    "}\n";

TEST_F(VrmlFiles, ShapeBecomesOnePolygonBetweenTheAxisTurnAndItsPop)
{
    DString error;
    ASSERT_TRUE(Lee("tri.wrl", kTriangulo, error)) << error.c_str();
    EXPECT_STREQ(error.c_str(), "");
    ASSERT_EQ(objeto.Num(), 3);
    // y up becomes z up: the turn takes (0, 1, 0) to (0, 0, 1).
    auto* giro = dynamic_cast<TElementoPushTurn*>(&objeto[0]);
    ASSERT_NE(giro, nullptr);
    // The matrix is stored by columns, so index 6 = 4 * 1 + 2 is the z that a unit y turns into,
    // and index 5 is the y left of it.
    EXPECT_NEAR(giro->matriz[6], 1.0f, 1e-6);
    EXPECT_NEAR(giro->matriz[5], 0.0f, 1e-6);
    EXPECT_NE(dynamic_cast<TElementoPop*>(&objeto[2]), nullptr);
    // Depth 0 means that the pop closes the push of the axis turn.
    EXPECT_EQ(objeto.profundidad, 0);
    const TElementoPolygon3D& p = Poligono(0);
    ASSERT_EQ(p.num_puntos, 3);
    // The third point is still (1, 1, 0) as in the file: the axis turn lives in the matrix and
    // does not touch the stored points.
    EXPECT_DOUBLE_EQ(p.puntos[2].y, 1);
    EXPECT_EQ(p.color.color, TColoresIG::F_LtGray().color);
    EXPECT_DOUBLE_EQ(p.normal.z, 1);
    // Texture coordinates are kept even though this file names no texture.
    EXPECT_EQ(p.num_coords_textura, 3);
    EXPECT_EQ(p.textura, nullptr);
}

TEST_F(VrmlFiles, FaultsGiveTheirMessagesAndKeepWhatWasRead)
{
    // A complete shape that gives one polygon. Placed before a wrong one, it shows that polygons
    // already read survive the message.
    const std::string forma = "Shape {\n geometry IndexedFaceSet {\n  coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0 ] }\n }\n}\n";
    struct Caso {
        const char* nombre;
        std::string cuerpo;
        bool ok;
        const char* error;
        int poligonos;
        // The polygons plus two, on failing rows as well: the axis turn and its pop are there
        // however the reading ends.
        int elementos;
    };
    const Caso casos[] = {
        {"five numbers", "Shape {\n geometry G {\n  coord C { point [ 0 0 0, 1 0 ] }\n }\n}\n", false,
         "Error 2 in Point [...] ", 0, 2},
        {"pointx", "Shape {\n geometry G {\n  coord C { pointx [ 0 0 0 ] }\n }\n}\n", false, "Error 1 in Point [...]", 0, 2},
        {"ends inside a shape", forma + "Shape {\n geometry G {\n", false, "Syntax error VRML 5", 1, 3},
        {"unknown shape field", forma + "Shape {\n appearancex A { }\n}\n", false, "unknown shape appearancex", 1, 3},
        {"unknown appearance field", "Shape {\n appearance A {\n  materialx M { }\n }\n}\n", false,
         "unknown appearance materialx", 0, 2},
        {"unknown geometry field", "Shape {\n geometry G {\n  color C { }\n }\n}\n", false, "unknown geometry color", 0, 2},
        {"texture without url", "Shape {\n appearance A {\n  texture T { repeatS TRUE }\n }\n}\n", false,
         "Texture string not found", 0, 2},
        // A Box is read as a polygon of its coord points: none without a coord field.
        {"box without coord", "Shape {\n geometry Box { }\n}\n", true, "", 1, 3},
        {"sphere with coord", "Shape {\n geometry Sphere {\n  coord C { point [ 1 2 3 ] }\n }\n}\n", true, "", 1, 3},
        {"other top-level nodes", "Transform { children [ ] }\nViewpoint { position 0 0 10 }\n" + forma, true, "", 1, 3},
        {"header only", "", true, "", 0, 2},
    };
    for (const Caso& c : casos) {
        DString error;
        EXPECT_EQ(Lee("f.wrl", "#VRML V2.0 utf8\n" + c.cuerpo, error), c.ok) << c.nombre;
        EXPECT_STREQ(error.c_str(), c.error) << c.nombre;
        EXPECT_EQ(Poligonos(), c.poligonos) << c.nombre;
        EXPECT_EQ(objeto.Num(), c.elementos) << c.nombre;
        // The pop is added after a failed reading too, so whatever was read can be drawn with its
        // pushes balanced.
        EXPECT_EQ(objeto.profundidad, 0) << c.nombre;
    }
    // Reading again starts from an empty object.
    DString error;
    ASSERT_TRUE(Lee("g.wrl", kTriangulo, error));
    // Three and not five: the turn and pop left by the last row above are gone.
    EXPECT_EQ(objeto.Num(), 3);
    EXPECT_FALSE(objeto.Lee(TStringNomFitx(Ruta("missing.wrl").c_str()), error));
    EXPECT_STREQ(error.c_str(), ("Error, File " + Ruta("missing.wrl") + " not found").c_str());
}

// The first number goes to x and the second to y, and each needs its "deg": the row without them
// leaves (0, 0). A missing or unreadable entry point does not make the reading fail.
TEST_F(VrmlFiles, WorldInfoGivesTheEntryPoint)
{
    struct Caso {
        const char* info;
        double x, y;
    };
    const Caso casos[] = {
        {"WorldInfo {\n info [ entrypoint(WGS84): 2.15 deg 41.38 deg ]\n}\n", 2.15, 41.38},
        {"WorldInfo {\n info [ entrypoint(WGS84): -3.5 deg 40 deg\n other ]\n}\n", -3.5, 40},
        {"WorldInfo {\n info [ entrypoint(WGS84): 2.15 41.38 ]\n}\n", 0, 0},
        {"WorldInfo {\n title \"no point\"\n}\n", 0, 0},
    };
    for (const Caso& c : casos) {
        DString error;
        EXPECT_TRUE(Lee("w.wrl", std::string("#VRML V2.0 utf8\n") + c.info, error)) << c.info;
        EXPECT_DOUBLE_EQ(objeto.punto_entrada.x, c.x) << c.info;
        EXPECT_DOUBLE_EQ(objeto.punto_entrada.y, c.y) << c.info;
        // Put back to (0, 0) so that the rows expecting no point do not depend on what an earlier
        // row read.
        objeto.punto_entrada = vector2D();
    }
}

TEST_F(VrmlFiles, TextureUrlsStayInsideTheModelsFolder)
{
    MakeDir("data/models/pics");
    MakeDir("data/other");
    // A 32 x 32 picture has an accepted size, so the copy in data/other can be refused only for
    // where it lies.
    const char* pic = R"({"width":32,"height":32,"bpp":24,"pixels":[]})";
    Escribe("bmp", "models/pics/wall.bmp", pic);
    Escribe("bmp", "other/secret.bmp", pic);
    // 16 is a power of two but below the smallest side accepted, 32.
    Escribe("bmp", "models/small.bmp", R"({"width":16,"height":16,"bpp":24,"pixels":[]})");
    // The url goes between the quotes as it is, with single backslashes in the file.
    auto con_textura = [](const std::string& url) {
        return "#VRML V2.0 utf8\nShape {\n appearance Appearance {\n  texture ImageTexture { url \"" + url +
               "\" }\n }\n geometry G {\n  coord C { point [ 0 0 0, 1 0 0, 1 1 0 ] }\n }\n}\n";
    };
    DString error;
    ASSERT_TRUE(Lee("models/m.wrl", con_textura("pics\\wall.bmp"), error)) << error.c_str();
    ASSERT_NE(Poligono(0).textura, nullptr);
    // The polygon points at the texture held in the object's list, here the current one.
    EXPECT_EQ(Poligono(0).textura, objeto.texturas.Actual());
    EXPECT_NE(Poligono(0).textura->imagen, nullptr);

    // Names that leave the model's folder fail like a missing picture; so does a wrong size.
    for (const std::string url : {"..\\other\\secret.bmp", "pics\\..\\..\\other\\secret.bmp",
                                  "\\OrvexSkyrel\\other\\secret.bmp", "pics\\none.bmp", "small.bmp"}) {
        EXPECT_FALSE(Lee("models/m.wrl", con_textura(url), error)) << url;
        EXPECT_FALSE(error.IsEmpty()) << url;
        // The appearance comes before the geometry in this file, so a texture that fails ends the
        // reading before the polygon is made.
        EXPECT_EQ(Poligonos(), 0) << url;
    }
    // This is the message of the last url in the list, so "small.bmp" has to stay last. The exact
    // match also shows that the messages of the earlier readings do not pile up in error.
    EXPECT_STREQ(error.c_str(), "Texture images must measure 2^n x 2^m:  example 128x128, 256x1024, etc..");

    // Without texture loading only the name is kept.
    objeto.carga_texturas = false;
    ASSERT_TRUE(Lee("models/m.wrl", con_textura("pics\\wall.bmp"), error)) << error.c_str();
    ASSERT_NE(Poligono(0).textura, nullptr);
    // The texture object exists but holds no picture, so code that uses a polygon's texture must
    // check imagen as well as textura.
    EXPECT_EQ(Poligono(0).textura->imagen, nullptr);
}

}  // namespace
