// What the widget tests share: widgets loaded from XML on a page of the recording engine, which
// records the commands that bubble up to it, and small images of one colour.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "PaginaPrueba.h"
#include "RecordingEngine.h"
#include "graphics/DibIG.h"
#include "ui/framework/TPDAUIEngineXml.h"

class WidgetPrueba : public ::testing::Test {
protected:
    WidgetPrueba()
    {
        engine.soundButton = "button.wav";
        engine.soundClick = "click.wav";
    }
    // A widget of class T loaded from the XML of one node as a child of the page; the page owns it.
    template <class T>
    T* Carga(const std::string& xml)
    {
        TPDAUIEngineXml node;
        EXPECT_TRUE(node.Parse(xml.c_str())) << xml;
        T* e = new T;
        page.AddElement(e, &node, nullptr);
        return e;
    }
    // The sounds played, in order.
    std::vector<std::string> Sonidos() const { return engine.Calls("PlaySound"); }

    RecordingEngine engine;
    PaginaPrueba page{&engine, "p"};
};

// A 24-bit image of w by h pixels of one colour (0xRRGGBB), or of two colours in its left and right
// halves.
inline void Imagen_De(TDibIG& image, int w, int h, uint32_t left, uint32_t right)
{
    ASSERT_TRUE(image.Crea(w, h, 24, 0, nullptr));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = x < w / 2 ? left : right;
            image.SetPixel(x, y, TColorIG(int(c >> 16), int((c >> 8) & 255), int(c & 255)), -1);
        }
}
