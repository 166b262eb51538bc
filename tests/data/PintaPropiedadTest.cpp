// The painting of colour and symbol values into a property list's rectangle, on a 16-bit back
// buffer with its rasteriser and on the platform's device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/TElementoGPS.h"
#include "data/TValCampo.h"
#include "graphics/DibIGyMask.h"
#include "graphics/IDCPrueba.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiRecordFake.h"

namespace {

constexpr TEnumCampo kCampoColor = 169;
constexpr TEnumCampo kCampoSimbolo = 703;
constexpr TEnumCampo kCampoVelocidad = 21;
constexpr int kLado = 48;

// A white canvas of kLado x kLado painted through its rasteriser (or the platform's device).
struct Lienzo : LienzoPrueba {
    explicit Lienzo(bool con_rasterizador = true) : LienzoPrueba(con_rasterizador, kLado, kLado) {}
};

// The colour c as the 16-bit image stores it and gives it back.
uint32_t Almacenado(uint32_t c)
{
    Lienzo l;
    plat::SetPixel(l.imagen.RetornaHDC(), 0, 0, c);
    return l.Pixel(0, 0);
}

// An element that answers its fields with one value, or with none.
class TElementoValor : public TElementoGPS {
public:
    TElementoValor(double number, const char* text, bool answers = true)
        : TElementoGPS(TOG_GENERICO, nullptr), valor(number, text, nullptr), responde(answers)
    {
    }
    bool Retorna_Val_Campo_Global(TEnumCampo, TValCampo& value, bool, bool) override
    {
        if (responde) value = valor;
        return responde;
    }
    TValCampo valor;
    bool responde;
};

// A picture of 6 x 4 pixels, blue, with its bottom-right pixel magenta and so transparent.
struct Simbolo {
    Simbolo()
    {
        m.imagen.Crea(6, -4, 24, 0, nullptr);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) m.imagen.SetPixel(x, y, TColorIG(0, 0, 255), -1);
        m.imagen.SetPixel(5, 3, TColorIG(255, 0, 255), -1);
        m.Prepara_Transparencia();
    }
    TDibIGyMask m;
};

// The symbol lookup installed for one test: it hands out one picture and remembers the names
// asked for.
TDibIGyMask* imagen_simbolo = nullptr;
std::vector<std::string> pedidos;
struct BuscaInstalada {
    explicit BuscaInstalada(TDibIGyMask* imagen)
    {
        imagen_simbolo = imagen;
        pedidos.clear();
        anterior = Set_Busca_Icono_Simbolo([](const char* name) {
            pedidos.push_back(name);
            return imagen_simbolo;
        });
    }
    ~BuscaInstalada() { Set_Busca_Icono_Simbolo(anterior); }
    TBuscaIconoSimbolo anterior;
};

// The pixels of a canvas on which only text was written into box with the format of property
// lists, over a background of fondo filling r.
std::vector<uint32_t> Referencia_Texto(const TRectIG& r, uint32_t fondo, const char* text, TRectIG box)
{
    Lienzo l;
    const plat::RECT rr = r;
    plat::HBRUSH b = plat::CreateSolidBrush(fondo);
    plat::FillRect(l.imagen.RetornaHDC(), &rr, b);
    plat::DeleteObject(b);
    l.dc.DrawTextW(text, -1, box, 8);
    return l.Pixeles();
}

}  // namespace

// Colour values fill the rectangle, given or asked from the element; other fields paint nothing.
TEST(PintaPropiedad, ColourSwatches)
{
    const TRectIG r(4, 6, 20, 14);
    TColorIG fondo(0x00FF00);
    struct Caso {
        const char* nombre;
        TEnumCampo campo;
        bool dado;          // the value is handed in, else asked from the element
        bool responde;      // the element answers
        double numero;
        bool pinta;
    };
    const Caso casos[] = {
        {"red given", kCampoColor, true, true, 0x0000FF, true},
        {"blue from the element", kCampoColor, false, true, 0xFF0000, true},
        {"element without the value", kCampoColor, false, false, 0xFF0000, false},
        {"not a colour or symbol field", kCampoVelocidad, true, true, 0x0000FF, false},
        {"not a colour field, from the element", kCampoVelocidad, false, true, 0x0000FF, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Lienzo l;
        TElementoValor e(c.numero, "", c.responde);
        TValCampo v(c.numero, "", nullptr);
        TRectIG rect = r;
        EXPECT_EQ(e.PintaPropiedad(l.dc, rect, fondo, c.campo, c.dado ? &v : nullptr), c.pinta);
        const uint32_t blanco = Almacenado(0xFFFFFF);
        if (c.pinta) {
            EXPECT_EQ(l.Distintos(r, Almacenado(static_cast<uint32_t>(c.numero))), 0);
            EXPECT_EQ(l.Distintos(TRectIG(0, 0, kLado, r.top), blanco), 0);
            EXPECT_EQ(l.Distintos(TRectIG(0, r.bottom, kLado, kLado), blanco), 0);
            EXPECT_EQ(l.Distintos(TRectIG(0, r.top, r.left, r.bottom), blanco), 0);
            EXPECT_EQ(l.Distintos(TRectIG(r.right, r.top, kLado, r.bottom), blanco), 0);
        } else {
            EXPECT_EQ(l.Distintos(TRectIG(0, 0, kLado, kLado), blanco), 0);
        }
    }
}

// On the platform's device the swatch is one rectangle in a brush of the value's colour.
TEST(PintaPropiedad, ColourSwatchOnTheDevice)
{
    Lienzo l(false);
    plat::GdiRecordFake grabacion;
    TElementoValor e(0, "");
    TValCampo v(0x123456, "", nullptr);
    TRectIG rect(2, 3, 30, 9);
    TColorIG fondo;
    ASSERT_TRUE(e.PintaPropiedad(l.dc, rect, fondo, kCampoColor, &v));
    const auto rects = grabacion.Of(plat::DrawnCall::Kind::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].brushColour, 0x123456u);
    ASSERT_EQ(rects[0].points.size(), 2u);
    EXPECT_EQ(rects[0].points[0].x, 2);
    EXPECT_EQ(rects[0].points[0].y, 3);
    EXPECT_EQ(rects[0].points[1].x, 30);
    EXPECT_EQ(rects[0].points[1].y, 9);
}

// Without a lookup there is no picture: the background, and the name without its extension
// written from the rectangle's left, one pixel inside top and bottom.
TEST(PintaPropiedad, SymbolNameWithoutAPicture)
{
    const TRectIG r(2, 10, 46, 30);
    TColorIG fondo(0xCCCCCC);
    for (bool dado : {true, false}) {
        SCOPED_TRACE(dado ? "value given" : "value from the element");
        Lienzo l;
        TElementoValor e(0, "Flag.bmp");
        TValCampo v(0, "Flag.bmp", nullptr);
        TRectIG rect = r;
        ASSERT_TRUE(e.PintaPropiedad(l.dc, rect, fondo, kCampoSimbolo, dado ? &v : nullptr));
        const std::vector<uint32_t> pintado = l.Pixeles();
        EXPECT_EQ(pintado, Referencia_Texto(r, 0xCCCCCC, "Flag", TRectIG(r.left, r.top + 1, r.right, r.bottom - 1)));
        // The name was written: the rectangle is not all background.
        EXPECT_GT(l.Distintos(r, Almacenado(0xCCCCCC)), 0);
    }
}

// With a picture: at its size one pixel inside the corner when the rectangle is high enough,
// else scaled to the rectangle's height at its corner; transparent where the mask says; the
// name follows 3 pixels right of the picture.
TEST(PintaPropiedad, SymbolPictureAndName)
{
    Simbolo s;
    BuscaInstalada busca(&s.m);
    const uint32_t azul = Almacenado(0xFF0000), fondo_c = Almacenado(0xCCCCCC);
    TColorIG fondo(0xCCCCCC);
    TElementoValor e(0, "");
    {
        SCOPED_TRACE("high enough");
        Lienzo l;
        TValCampo v(0, "Flag.bmp", nullptr);
        TRectIG rect(2, 10, 46, 30);
        ASSERT_TRUE(e.PintaPropiedad(l.dc, rect, fondo, kCampoSimbolo, &v));
        EXPECT_EQ(pedidos, (std::vector<std::string>{"Flag.bmp"}));
        EXPECT_EQ(l.Pixel(2, 10), fondo_c);                        // the rectangle's own corner
        EXPECT_EQ(l.Distintos(TRectIG(3, 11, 9, 14), azul), 0);    // three rows of six
        EXPECT_EQ(l.Distintos(TRectIG(3, 14, 8, 15), azul), 0);    // the last row but its end
        EXPECT_EQ(l.Pixel(8, 14), fondo_c);                        // transparent
        EXPECT_EQ(l.Pixel(9, 11), fondo_c);
        // The text region equals the name written alone from 3 pixels right of the picture.
        const TRectIG texto(12, 10, 46, 30);
        const std::vector<uint32_t> ref = Referencia_Texto(rect, 0xCCCCCC, "Flag", TRectIG(12, 11, 46, 29));
        for (int y = texto.top; y < texto.bottom; ++y)
            for (int x = texto.left; x < texto.right; ++x) ASSERT_EQ(l.Pixel(x, y), ref[y * kLado + x]) << x << "," << y;
        EXPECT_GT(l.Distintos(texto, fondo_c), 0);
    }
    {
        SCOPED_TRACE("scaled to a rectangle of 2 rows");
        Lienzo l;
        TValCampo v(0, "Flag", nullptr);
        TRectIG rect(2, 10, 46, 12);
        ASSERT_TRUE(e.PintaPropiedad(l.dc, rect, fondo, kCampoSimbolo, &v));
        // 6 x 2 / 4 = 3 columns at the corner (a pixel may take the transparent one's place);
        // the name starts 3 pixels right of them and has no row to be written in.
        EXPECT_LE(l.Distintos(TRectIG(2, 10, 5, 12), azul), 1);
        EXPECT_EQ(l.Distintos(TRectIG(5, 10, 46, 12), fondo_c), 0);
    }
    {
        SCOPED_TRACE("an empty rectangle");
        Lienzo l;
        TValCampo v(0, "Flag", nullptr);
        TRectIG rect(2, 10, 46, 10);
        EXPECT_TRUE(e.PintaPropiedad(l.dc, rect, fondo, kCampoSimbolo, &v));
        EXPECT_EQ(l.Distintos(TRectIG(0, 0, kLado, kLado), Almacenado(0xFFFFFF)), 0);
    }
}

// A picture without pixels is painted as none: the name starts at the rectangle's left.
TEST(PintaPropiedad, EmptyPictureCountsAsNone)
{
    TDibIGyMask vacia;
    BuscaInstalada busca(&vacia);
    Lienzo l;
    TElementoValor e(0, "");
    TValCampo v(0, "Flag.bmp", nullptr);
    const TRectIG r(2, 10, 46, 30);
    TRectIG rect = r;
    TColorIG fondo(0xCCCCCC);
    ASSERT_TRUE(e.PintaPropiedad(l.dc, rect, fondo, kCampoSimbolo, &v));
    EXPECT_EQ(l.Pixeles(), Referencia_Texto(r, 0xCCCCCC, "Flag", TRectIG(r.left, r.top + 1, r.right, r.bottom - 1)));
}
