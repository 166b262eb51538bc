// The 3D objects without a GL context: reading command files (settings, elements, definitions,
// messages and their accumulation, the bounds), the pure geometry (boxes, rims, the pitch limit,
// view positions), textures beside the model, and what the drawing asks of the driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/TFicheroOLMdatos.h"
#include "graphics/IDCOpenGL.h"
#include "graphics/TElementoObj3D.h"
#include "graphics/TObjeto3D.h"
#include "platform/MountFixture.h"
#include "support/EscribeBMP.h"

namespace {

// A driver that records what the elements ask of it.
class DriverObjetos : public IDCOpenGL {
public:
    void PushMatrix() override { llamadas.push_back("Push"); }
    void PushMatrix(const TMatriz4&) override { llamadas.push_back("Push(m)"); }
    void PopMatrix() override { llamadas.push_back("Pop"); }
    void SetColor(const TColorIG& c) override { color = c; }
    void SetLineWidth(double w) override { ancho = w; }
    void Fan3D(const vector3D*, int n) override { llamadas.push_back("Fan" + std::to_string(n)); }
    void Polyline3D(const vector3D*, int n) override
    {
        llamadas.push_back("Strip" + std::to_string(n) + (color.color == 0 ? " black" : "") + " w" +
                           std::to_string(int(ancho)));
    }
    void Line3D(const vector3D&, const vector3D&) override { llamadas.push_back("Line"); }
    int Cuenta(const std::string& s) const
    {
        int n = 0;
        for (const std::string& l : llamadas) n += l == s;
        return n;
    }
    std::vector<std::string> llamadas;
    TColorIG color;
    double ancho = 1;
};

class Objeto3D : public MountFixture {
protected:
    // Writes data/<name> and reads it into o; the result of the reading.
    bool Lee(TObjeto3D& o, const std::string& name, const std::string& text, DString& error)
    {
        Write("data/" + name, text);
        std::string ruta = "\\OrvexSkyrel\\" + name;
        std::replace(ruta.begin(), ruta.end(), '/', '\\');
        return o.Lee(TStringNomFitx(ruta.c_str()), error);
    }
    // Reads a command text as the file m.3di.
    bool Lee(TObjeto3D& o, const std::string& text, DString& error) { return Lee(o, "m.3di", text, error); }
    static const TElementoEsfera3D* Esfera(const TObjeto3D& o, int i)
    {
        return dynamic_cast<const TElementoEsfera3D*>(&o[i]);
    }
};

// The command-file cases: the text, the result, the error text expected (exactly), the elements
// read and a check of what was read.
struct CasoComandos {
    const char* nombre;
    std::string texto;
    bool ok;
    std::string error;
    int elementos;
    std::function<void(const TObjeto3D&)> comprueba;
};

TEST_F(Objeto3D, CommandFileCases)
{
    const std::vector<CasoComandos> casos = {
        {"keywords ignore case", "color=(255,0,0)\nSPHERE=[0,0,0]:1\nCOLOR=(0,0,255)\nsphere=[0,0,0]:1\n", true, "", 2,
         [](const TObjeto3D& o) {
             EXPECT_EQ(o[0].color.color, TColorIG(255, 0, 0).color);
             EXPECT_EQ(o[1].color.color, TColorIG(0, 0, 255).color);
         }},
        {"definitions replace in later lines, the first one wins",
         "#define W=2\nSPHERE=[0,0,0]:W\n#define W=3\nSPHERE=[0,0,0]:W\n", true, "", 2,
         [](const TObjeto3D& o) {
             EXPECT_EQ(Esfera(o, 0)->a, 2);
             EXPECT_EQ(Esfera(o, 1)->a, 2);
             EXPECT_EQ(o.defines.Num(), 2);
         }},
        {"a definition's value takes the earlier ones", "#define A=1.5\n#define B=[A,0,0]\nSPHERE=B:A\n", true, "",
         1, [](const TObjeto3D& o) { EXPECT_EQ(o[0].puntos[0].x, 1.5); }},
        {"a quad of three points ends the reading, what came before stays",
         "SPHERE=[0,0,0]:1\nQUAD=[0,0,0]:[1,0,0]:[1,1,0]\nSPHERE=[0,0,0]:1\n", false, "2: Error reading Quad\r\n", 1,
         nullptr},
        {"a missing '=' is reported and the reading goes on", "SPHERE [0,0,0]:1\nSPHERE=[0,0,0]:1\n", false,
         "1: '=' needed in line SPHERE [0,0,0]:1\r\n", 1, nullptr},
        {"an unbalanced push", "PUSHTRANS=[1,2,3]\nSPHERE=[0,0,0]:1\n", false, "POPs needed!", 2, nullptr},
        {"a pop before any push", "POP\nSPHERE=[0,0,0]:1\n", false, "1: Error invalid POP command\r\n", 0, nullptr},
        {"comments and blank lines", "; a model\n\n  SPHERE=[0,0,0]:4 ; radius 4\n", true, "", 1,
         [](const TObjeto3D& o) {
             EXPECT_EQ(Esfera(o, 0)->a, 4);
             EXPECT_EQ(o[0].linea, 3);
         }},
        {"an unknown keyword", "FOO=1\nSPHERE=[0,0,0]:1\n", false, "1: Undefined command:FOO\r\n", 1, nullptr},
        {"colour components modulo 256", "COLOR=(-1,256,513)\nLINE=[0,0,0]:[1,0,0]\n", true, "", 1,
         [](const TObjeto3D& o) { EXPECT_EQ(o[0].color.color, TColorIG(255, 0, 1).color); }},
        {"a malformed colour", "COLOR=(1,2)\n", false, "1: Error reading color\r\n", 0, nullptr},
        {"a point without brackets", "LINE=[0,0,0]:1,0,0\n", false, "1: Error reading coord\r\n", 0, nullptr},
        {"a point of two components", "CENTER=[1,2]\n", false, "1: Error reading coord\r\n", 0, nullptr},
        {"a triangle of two points", "TRIANGLE=[0,0,0]:[1,0,0]\n", false, "1: More parameter needed in Triangle\r\n",
         0, nullptr},
        {"a radius that is no number", "SPHERE=[0,0,0]:big\n", false, "1: Error reading Sphere\r\n", 0, nullptr},
        {"a turn about no axis", "PUSHTURN=[0,0,0]|90\nPOP\n", false, "1: Error PUSHTURN command\r\n", 0, nullptr},
        {"the third field of a prism is required", "PRISM=[0,0,0]:[2,2,2]\n", false, "1: Error reading Prism\r\n", 0,
         nullptr},
        {"settings", "VERSION=3\nCENTER=[1,2,3]\nSCALE=2.5\nRENDER=0\nXORIENTATIONVIEW=1\nLINEWIDTH=3.9\nLINE=[0,0,0]:[1,0,0]\n",
         true, "", 1,
         [](const TObjeto3D& o) {
             EXPECT_EQ(o.centro.z, 3);
             EXPECT_EQ(o.escala, 2.5);
             EXPECT_FALSE(o.render);
             EXPECT_TRUE(o.vista_x);
             EXPECT_EQ(o[0].ancho_linea, 3);
         }},
        {"every element command",
         "TRIANGLE=[0,0,0]:[1,0,0]:[0,1,0]\nQUAD=[0,0,0]:[1,0,0]:[1,1,0]:[0,1,0]\nCONE=[0,0,0]:[0,0,1]:1:0\n"
         "CYLINDER=[0,0,0]:[0,0,1]:1\nSPHERE=[0,0,0]:1\nDISK=[0,0,0]:[0,0,1]:1\nELIPSOID=[0,0,0]:[1,0,0]:[0,1,0]:1:2:3\n"
         "PRISM=[0,0,0]:[1,2,3]:0\nCUBE=[0,0,0]:2:0\nLINE=[0,0,0]:[1,0,0]\nCIRCLE=[0,0,0]:[0,0,1]:1\nPUSHSCALE=2\n"
         "PUSHTRANS=[1,0,0]\nPUSHTURN=[0,0,2]|90\nPOP\nPOP\nPOP\n",
         true, "", 17,
         [](const TObjeto3D& o) {
             EXPECT_NE(dynamic_cast<const TElementoCylinder3D*>(&o[3]), nullptr);
             EXPECT_TRUE(dynamic_cast<const TElementoDisco&>(o[5]).relleno);
             EXPECT_FALSE(dynamic_cast<const TElementoCircle&>(o[10]).relleno);
             EXPECT_EQ(dynamic_cast<const TElementoCubo3D&>(o[8]).puntos[6].y, 1);
             // The turn's axis is normalised: 90 degrees about z takes x to y.
             const float* m = dynamic_cast<const TElementoPushTurn&>(o[13]).matriz;
             EXPECT_NEAR(m[1], 1.0, 1e-6);
             EXPECT_EQ(dynamic_cast<const TElementoPushScale&>(o[11]).matriz[0], 2.0f);
             EXPECT_EQ(o.profundidad, 0);
         }},
    };
    for (const CasoComandos& c : casos) {
        SCOPED_TRACE(c.nombre);
        TObjeto3D o;
        DString error;
        EXPECT_EQ(Lee(o, c.texto, error), c.ok);
        EXPECT_EQ(std::string(error.c_str()), c.error);
        ASSERT_EQ(o.Num(), c.elementos);
        if (c.comprueba) c.comprueba(o);
    }
}

// Messages of lines in error accumulate, one line each, and "POPs needed!" is appended to them.
TEST_F(Objeto3D, MessagesAccumulate)
{
    TObjeto3D o;
    DString error;
    EXPECT_FALSE(Lee(o, "NOPE=1\nSPHERE=[0,0,0]:1\nSPHERE 1\nPUSHTRANS=[0,0,1]\nLINE=[0,0,0]:[0,0,1]\n", error));
    EXPECT_STREQ(error.c_str(), "1: Undefined command:NOPE\r\n3: '=' needed in line SPHERE 1\r\nPOPs needed!");
    EXPECT_EQ(o.Num(), 3);
}

// Lines grown by definitions and quoted in messages: the gathered messages stop at about 1 MB
// with one "..." line, and the message that ends the reading still comes last.
TEST_F(Objeto3D, ManyLongFaultyLinesKeepTheMessagesBounded)
{
    std::string texto = "#define a0=" + std::string(32, 'x') + "\n";
    for (int i = 1; i <= 10; ++i)
        texto += "#define a" + std::to_string(i) + "=a" + std::to_string(i - 1) + ":a" + std::to_string(i - 1) + "\n";
    for (int i = 0; i < 1000; ++i) texto += "a10\n";  // each a line of 32 KiB without '='
    texto += "POP\n";
    TObjeto3D o;
    DString error;
    EXPECT_FALSE(Lee(o, texto, error));
    const std::string e = error.c_str();
    EXPECT_LT(e.size(), size_t(1 << 20) + 70000);
    EXPECT_EQ(e.compare(0, 40, "12: '=' needed in line " + std::string(17, 'x')), 0);
    const std::string fin = "...\r\n1012: Error invalid POP command\r\n";
    ASSERT_GT(e.size(), fin.size());
    EXPECT_EQ(e.substr(e.size() - fin.size()), fin);
}

// Reading again starts from an empty object.
TEST_F(Objeto3D, ReadingAgainEmptiesTheObject)
{
    TObjeto3D o;
    DString error;
    ASSERT_TRUE(Lee(o, "#define R=1\nSCALE=3\nSPHERE=[0,0,0]:R\nSPHERE=[0,0,0]:R\n", error));
    ASSERT_EQ(o.Num(), 2);
    // The definition of R is gone with the first reading's elements and scale.
    EXPECT_FALSE(Lee(o, "SPHERE=[0,0,0]:R\n", error));
    EXPECT_STREQ(error.c_str(), "1: Error reading Sphere\r\n");
    EXPECT_EQ(o.defines.Num(), 0);
    EXPECT_EQ(o.escala, 1.0);
    EXPECT_EQ(o.Num(), 0);
}

// A definition value or a substituted line beyond 64 KiB ends the reading; chained definitions
// that would double at every step stop at the bound instead of growing.
TEST_F(Objeto3D, DefinitionsAreBounded)
{
    struct Caso {
        const char* nombre;
        std::string texto;
        int linea;
    };
    std::string doble = "#define A0=xxxxxxxxxxxxxxxx\n";
    for (int i = 1; i <= 30; ++i)
        doble += "#define A" + std::to_string(i) + "=A" + std::to_string(i - 1) + " A" + std::to_string(i - 1) + "\n";
    std::string largo = "#define L=" + std::string(15000, 'y') + "\nSPHERE=[0,0,0]:L L L L L\n";
    const std::vector<Caso> casos = {
        {"doubling definitions", doble, 13},
        {"a long line after substitution", largo, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TObjeto3D o;
        DString error;
        EXPECT_FALSE(Lee(o, c.texto, error));
        EXPECT_EQ(std::string(error.c_str()), std::to_string(c.linea) + ": Line too long after #define\r\n");
    }
    // Just below the bound is fine.
    TObjeto3D o;
    DString error;
    EXPECT_TRUE(Lee(o, "#define L=" + std::string(15000, 'y') + "\nVERSION=L L L L\n", error)) << error.c_str();
}

// Each processed line goes to the echo file with "\r\n"; the definitions are substituted.
TEST_F(Objeto3D, EchoFile)
{
    const std::string texto = "#define R=2 ; radius\nSPHERE=[0,0,0]:R\n\nPOP\n";
    TFicheroOLMdatos entrada(kFichLee | kFichTexto, texto.data(), int32_t(texto.size()));
    TFicheroOLMdatos eco(kFichEscribe | kFichBinario, 1000);
    TObjeto3D o;
    DString error;
    EXPECT_FALSE(o.Lee_Comandos(entrada, &eco, error));
    EXPECT_STREQ(error.c_str(), "4: Error invalid POP command\r\n");
    EXPECT_EQ(std::string(eco.cPtr() - eco.PosActual(), size_t(eco.Len())), "#define R=2\r\nSPHERE=[0,0,0]:2\r\nPOP\r\n");
}

TEST_F(Objeto3D, ReadsByExtension)
{
    TObjeto3D o;
    DString error;
    EXPECT_FALSE(Lee(o, "m.obj", "SPHERE=[0,0,0]:1\n", error));
    EXPECT_STREQ(error.c_str(), "Format unknown: \\OrvexSkyrel\\m.obj");
    EXPECT_FALSE(o.Lee(TStringNomFitx("\\OrvexSkyrel\\none.3di"), error));
    EXPECT_STREQ(error.c_str(), "Error, File \\OrvexSkyrel\\none.3di not found");
    EXPECT_TRUE(Lee(o, "upper.3DI", "SPHERE=[0,0,0]:1\n", error)) << error.c_str();
}

// The moving-map cursor the program ships reads without a message: an arrow along +x, 20 long,
// centred on the origin, in two colours.
TEST_F(Objeto3D, ShippedCursorReads)
{
    plat::SetMounts({{u"\\OrvexSkyrel", Host("data"), ORVEX_SHIPPED_DATA_DIR, false}});
    TObjeto3D o;
    DString error;
    ASSERT_TRUE(o.Lee(TStringNomFitx("\\OrvexSkyrel\\symbols\\3D\\triangulodnp.3di"), error)) << error.c_str();
    ASSERT_GT(o.Num(), 2);
    double xmin = 1e9, xmax = -1e9;
    std::vector<uint32_t> colores;
    for (int i = 0; i < o.Num(); ++i) {
        for (int k = 0; k < o[i].num_puntos; ++k) {
            xmin = std::min(xmin, o[i].puntos[k].x);
            xmax = std::max(xmax, o[i].puntos[k].x);
        }
        if (std::find(colores.begin(), colores.end(), o[i].color.color) == colores.end())
            colores.push_back(o[i].color.color);
    }
    EXPECT_EQ(xmin, -10);
    EXPECT_EQ(xmax, 10);
    EXPECT_EQ(colores.size(), 2u);
    EXPECT_EQ(o.centro.x, 0);
}

TEST(Objeto3DGeometria, PitchIsLimitedTo60Degrees)
{
    EXPECT_DOUBLE_EQ(Limita_Cabeceo(-80 * M_PI / 180), -60);
    EXPECT_DOUBLE_EQ(Limita_Cabeceo(75 * M_PI / 180), 60);
    EXPECT_NEAR(Limita_Cabeceo(30 * M_PI / 180), 30, 1e-12);
}

TEST(Objeto3DGeometria, BoxCorners)
{
    vector3D c[8], n[6];
    Construye_Caja(vector3D(1, 2, 3), vector3D(2, 4, 6), c, n);
    const double esperado[8][3] = {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {0, 4, 0}, {0, 0, 6}, {2, 0, 6}, {2, 4, 6}, {0, 4, 6}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(c[i].x, esperado[i][0]) << i;
        EXPECT_EQ(c[i].y, esperado[i][1]) << i;
        EXPECT_EQ(c[i].z, esperado[i][2]) << i;
    }
    EXPECT_EQ(n[0].z, -1);
    EXPECT_EQ(n[3].x, 1);
    EXPECT_EQ(n[5].y, 1);
}

// The rim: 16 points at the radius in the plane of the normal, turning evenly, point 16 = point 0;
// texture coordinates around (h, h).
TEST(Objeto3DGeometria, CircleRim)
{
    vector3D rim[17];
    vector2D uv[17];
    const vector3D centro(1, 1, 1), normal(0, 0, 3);
    Construye_Circulo(centro, normal, 2, rim, uv, 64);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(vector3D::Distance(rim[i], centro), 2, 1e-12) << i;
        EXPECT_NEAR(rim[i].z, 1, 1e-12) << i;
        EXPECT_NEAR(vector3D::Distance(rim[i], rim[i + 1]), 2 * 2 * std::sin(M_PI / 16), 1e-9) << i;
    }
    EXPECT_EQ(rim[16].x, rim[0].x);
    EXPECT_EQ(uv[0].x, 128);
    EXPECT_EQ(uv[0].y, 64);
    EXPECT_NEAR(uv[4].x, 64, 1e-9);
    EXPECT_NEAR(uv[4].y, 128, 1e-9);
}

// A vertex is found within |dx| + |dy| < 8 of its view position (y down), under the matrices
// recorded at its drawing.
TEST(Objeto3DGeometria, FindsVerticesNearAViewPosition)
{
    TObjeto3D o;
    TElementoTriang3D t(&o);
    DString error;
    t.Lee(DString("[0,0,0]:[0.5,0.5,0]:[0,0.5,0]"), error);
    int indice = -1;
    EXPECT_FALSE(t.Busca_Vertice(vector2D(50, 50), indice)) << "never drawn";
    t.vista.valida = true;
    t.vista.viewport[2] = 100;
    t.vista.viewport[3] = 100;
    EXPECT_TRUE(t.Busca_Vertice(vector2D(52, 53), indice));
    EXPECT_EQ(indice, 0);
    EXPECT_FALSE(t.Busca_Vertice(vector2D(55, 54), indice));
    // (0.5, 0.5) lies at (75, 25) with y down.
    EXPECT_TRUE(t.Busca_Vertice(vector2D(74, 27), indice));
    EXPECT_EQ(indice, 1);
    // Elements without vertices to search.
    TElementoPop pop(&o);
    EXPECT_FALSE(pop.Busca_Vertice(vector2D(50, 50), indice));
}

// Drawing: one push of its own, every push popped however the file ends, and the element of the
// selected line outlined in black at width + 3.
TEST_F(Objeto3D, DrawingBalancesPushesAndOutlinesTheSelectedLine)
{
    TObjeto3D o;
    DString error;
    EXPECT_FALSE(Lee(o, "PUSHTRANS=[1,0,0]\nPUSHTRANS=[0,1,0]\nPOP\nPUSHTRANS=[0,0,1]\nTRIANGLE=[0,0,0]:[1,0,0]:[0,1,0]\n",
                     error));
    DriverObjetos d;
    o.Pinta(vector3D(), d, 0, 1, 0, 1, 0);
    EXPECT_EQ(d.Cuenta("Push") + d.Cuenta("Push(m)"), 4);
    EXPECT_EQ(d.Cuenta("Pop"), 4);
    EXPECT_EQ(d.llamadas.back(), "Pop");
    EXPECT_EQ(d.Cuenta("Strip4 black w4"), 0);
    o.linea_seleccionada = 5;
    o.Pinta(vector3D(), d, 0, 1, 0, 1, 0);
    EXPECT_EQ(d.Cuenta("Strip4 black w4"), 1);
    EXPECT_EQ(o.profundidad, 0);
}

// Pushes deeper than the model-view stack takes are left out with their pops.
TEST_F(Objeto3D, PushesBeyondTheStackAreSkipped)
{
    std::string texto;
    for (int i = 0; i < 20; ++i) texto += "PUSHTRANS=[1,0,0]\n";
    texto += "LINE=[0,0,0]:[1,0,0]\n";
    for (int i = 0; i < 20; ++i) texto += "POP\n";
    TObjeto3D o;
    DString error;
    ASSERT_TRUE(Lee(o, texto, error)) << error.c_str();
    DriverObjetos d;
    o.Pinta_Elementos(d);
    // Without a context the 16 levels OpenGL ES guarantees count, one of them taken.
    EXPECT_EQ(d.Cuenta("Push(m)"), 15);
    EXPECT_EQ(d.Cuenta("Pop"), 15);
    EXPECT_TRUE(o.aviso_desbordamiento);
}

// Disks: the face from the rim, or with the element selected the rim and its 16 spokes.
TEST_F(Objeto3D, DisksDrawTheirFaceOrTheirSpokes)
{
    TObjeto3D o;
    DString error;
    ASSERT_TRUE(Lee(o, "DISK=[0,0,0]:[0,0,1]:2\nCIRCLE=[0,0,0]:[1,0,0]:2\n", error)) << error.c_str();
    DriverObjetos d;
    o.Pinta_Elementos(d);
    EXPECT_EQ(d.Cuenta("Fan17"), 1);
    EXPECT_EQ(d.Cuenta("Strip17 w1"), 1) << "the circle's rim only";
    o.linea_seleccionada = 1;
    d.llamadas.clear();
    o.Pinta_Elementos(d);
    EXPECT_EQ(d.Cuenta("Fan17"), 0);
    EXPECT_EQ(d.Cuenta("Line"), 16);
    EXPECT_EQ(d.Cuenta("Strip17 w1"), 2);
}

// Textures lie beside the model or below its folder, measure 32 to 1024 per side (powers of
// two), and a failed one ends the reading with its message.
TEST_F(Objeto3D, TexturesAreConfinedAndMeasured)
{
    auto bmp = [](int w, int h) { return EscribeBMP(w, h, 24, {}, [](int x, int) { return x < 8 ? 0xFF0000u : 0xFFu; }); };
    MakeDir("data/models/tex");
    Write("data/models/tex/a.bmp", bmp(64, 32));
    Write("data/models/b.bmp", bmp(100, 100));
    Write("data/models/c.bmp", bmp(16, 16));
    Write("data/outside.bmp", bmp(32, 32));
    Write("data/models/d.bmp", bmp(1024, 32));
    Write("data/models/e.bmp", bmp(2048, 32));
    struct Caso {
        const char* textura;
        bool ok;
        std::string error;
    };
    const std::string medida = "Texture images must measure 2^n x 2^m:  example 128x128, 256x1024, etc..\r\n";
    const std::vector<Caso> casos = {
        {"tex\\a.bmp", true, ""},
        {"\"tex/a.bmp\",1,0,0", true, ""},
        {"tex\\..\\tex\\a.bmp", true, ""},
        {"b.bmp", false, medida},
        {"c.bmp", false, medida},
        {"d.bmp", true, ""},
        {"e.bmp", false, medida},
        {"..\\outside.bmp", false, "Error: File not found: ..\\outside.bmp\r\n"},
        {"\\OrvexSkyrel\\outside.bmp", false, "Error: File not found: \\OrvexSkyrel\\outside.bmp\r\n"},
        {"http://example.org/a.bmp", false, "Error: File not found: http://example.org/a.bmp\r\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.textura);
        TObjeto3D o;
        DString error;
        const std::string texto = std::string("TEXTURET=") + c.textura + "\nQUAD=[0,0,0]:[1,0,0]:[1,1,0]:[0,1,0]\n";
        EXPECT_EQ(Lee(o, "models/m.3di", texto, error), c.ok);
        EXPECT_EQ(std::string(error.c_str()), c.error);
        if (!c.ok) continue;
        ASSERT_EQ(o.Num(), 1);
        ASSERT_NE(o[0].textura, nullptr);
        EXPECT_EQ(o[0].textura->Semi_Lado(), c.textura[0] == 'd' ? 512 : 32);
    }
    // The same picture named twice is one texture.
    TObjeto3D o;
    DString error;
    ASSERT_TRUE(Lee(o, "models/m.3di", "TEXTURET=tex\\a.bmp\nTEXTURET=tex\\A.BMP\nDISK=[0,0,0]:[0,0,1]:1\n", error))
        << error.c_str();
    EXPECT_EQ(o.texturas.Num(), 1);
    EXPECT_EQ(dynamic_cast<const TElementoDisco&>(o[0]).coords_textura[0].x, 64);
}

}  // namespace
