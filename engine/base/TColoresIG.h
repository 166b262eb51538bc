// Colours: TColorIG, one 32-bit word in the platform's colour-reference layout, and TColoresIG,
// the stock colours and the cycle of default colours handed to new elements.
#pragma once

#include <cstdint>

struct TColorIG {
    // Black.
    constexpr TColorIG() : color(0) {}
    // The word unchanged: red in bits 0-7, green in 8-15, blue in 16-23.
    constexpr explicit TColorIG(int word) : color(static_cast<uint32_t>(word)) {}
    // Red, green and blue, each masked to its low byte; top byte 0.
    constexpr TColorIG(int red, int green, int blue)
        : color(static_cast<uint32_t>(red & 255) | static_cast<uint32_t>(green & 255) << 8 |
                static_cast<uint32_t>(blue & 255) << 16)
    {
    }

    // The red byte.
    constexpr int Red() const { return static_cast<int>(color & 255); }
    // The green byte.
    constexpr int Green() const { return static_cast<int>((color >> 8) & 255); }
    // The blue byte.
    constexpr int Blue() const { return static_cast<int>((color >> 16) & 255); }

    // The colour as RGB565: (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3.
    uint16_t Col16bits_565() const;
    // Col16bits_565 under its exported name.
    uint16_t Col16bits() const;
    // The colour as RGB555: (red >> 3) << 10 | (green >> 3) << 5 | blue >> 3.
    uint16_t Col16bits_555() const;
    // Becomes the RGB565 word v; the low bits of each component stay 0, top byte 0.
    void Lee16bits_565(uint16_t v);
    // Lee16bits_565 under its exported name.
    void Lee16bits(uint16_t v);
    // Becomes the RGB555 word v; the low bits of each component stay 0, top byte 0.
    void Lee16bits_555(uint16_t v);

    // Becomes the colour of a text "RRGGBB" or "AARRGGBB" ("#" read as a blank, blanks trimmed):
    // eight characters give the alpha through alpha (when given) and the colour from the rest,
    // any other length is read as RRGGBB from its start, missing pairs 0; unreadable digits count
    // as 0; top byte 0. A null text gives the button-face colour.
    void DecodeFromString(const char* text, int* alpha = nullptr);
    // Exchanges red and blue; top byte 0.
    void Invierte_Rojo_Azul();
    // Red, green, then blue from three calls of rand, each modulo 255; top byte 0.
    void SetRandom();
    // Each component times f, truncated and kept within 0..255; the top byte stays.
    void MultiplicaPor(double f);
    // The integer mean of the three components.
    int MediaGris() const;
    // The word XOR 0xFFFFFF (top byte kept).
    TColorIG Negative() const;
    // Negative, except that a result of exactly 0 or 0xFFFFFF becomes the grey 0x777777.
    TColorIG Negative2() const;

    // The colour word.
    uint32_t color;
};

class TColoresIG {
public:
    // Slots of the default colour cycle.
    static constexpr int kMaxPredeterminados = 128;
    // Most colours the cycle takes from a list.
    static constexpr int kMaxColoresLeidos = 16;

    // Stock colours; the words are stored BBGGRR.
    static constexpr TColorIG F_Black() { return TColorIG(0x000000); }
    static constexpr TColorIG F_White() { return TColorIG(0xFFFFFF); }
    static constexpr TColorIG F_Gray() { return TColorIG(0x777777); }
    static constexpr TColorIG F_LtGray() { return TColorIG(0x999999); }
    static constexpr TColorIG F_LtRed() { return TColorIG(0x0000FF); }
    static constexpr TColorIG F_LtBlue() { return TColorIG(0xFF0000); }
    static constexpr TColorIG F_LtGreen() { return TColorIG(0x00FF00); }
    static constexpr TColorIG F_DarkGreen() { return TColorIG(0x007700); }
    static constexpr TColorIG F_DarkRed() { return TColorIG(0x000077); }
    static constexpr TColorIG F_DarkBlue() { return TColorIG(0x770000); }
    static constexpr TColorIG F_LtCyan() { return TColorIG(0xFFFF00); }
    static constexpr TColorIG F_DarkCyan() { return TColorIG(0x777700); }
    static constexpr TColorIG F_Brown() { return TColorIG(0x004080); }
    static constexpr TColorIG F_Yellow() { return TColorIG(0x00FFFF); }
    static constexpr TColorIG F_DarkYellow() { return TColorIG(0x007777); }
    static constexpr TColorIG F_Magenta() { return TColorIG(0xFF00FF); }
    static constexpr TColorIG F_DarkMagenta() { return TColorIG(0x770077); }
    // The platform's system colours, read each time: button face, highlight, highlighted text
    // and menu text.
    static TColorIG F_clBtnFace();
    static TColorIG F_clHighlight();
    static TColorIG F_clHightlightText();
    static TColorIG F_clMenuText();

    // Makes the cycle the list's colours: the text split at commas (empty parts dropped), at
    // most the first 16 parts, each read as a hexadecimal colour word (BBGGRR). The position of
    // the next colour handed out is kept.
    static void Lee_Predeterminados(const char* texto);
    // The next colour of the cycle, going round; with an empty cycle a random colour (blue,
    // green, then red from rand, each modulo 255) and the cycle untouched.
    static TColorIG Siguiente_Color_Predeterminado();
    // As Siguiente_Color_Predeterminado, asking once more when it hands out pure white.
    static TColorIG Siguiente_Color_Predeterminado_NoW();

    // The default colour cycle; 0 at load.
    static TColorIG predeterminados[kMaxPredeterminados];
    // How many colours of the cycle are in use; 0 at load.
    static int num_colores_predeterminados;
    // Index of the next colour of the cycle to hand out; 0 at load.
    static int num_predeterminado_select;
};
