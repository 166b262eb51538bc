// Colours: TColorIG, one 32-bit word in the platform's colour-reference layout, and TColoresIG,
// the stock colours and the cycle of default colours handed to new elements.
#pragma once

#include <cstdint>

struct TColorIG {
    // Black.
    constexpr TColorIG() : color(0) {}
    // The word unchanged: red in bits 0-7, green in 8-15, blue in 16-23.
    constexpr explicit TColorIG(int word) : color(static_cast<uint32_t>(word)) {}

    // The colour word.
    uint32_t color;
};

class TColoresIG {
public:
    // Slots of the default colour cycle.
    static constexpr int kMaxPredeterminados = 128;
    // Most colours the cycle takes from a list.
    static constexpr int kMaxColoresLeidos = 16;

    // The stock grey, 0x777777.
    static constexpr TColorIG F_Gray() { return TColorIG(0x777777); }

    // Makes the cycle the list's colours: the text split at commas (empty parts dropped), at
    // most the first 16 parts, each read as a hexadecimal colour word (BBGGRR). The position of
    // the next colour handed out is kept.
    static void Lee_Predeterminados(const char* texto);

    // The default colour cycle; 0 at load.
    static TColorIG predeterminados[kMaxPredeterminados];
    // How many colours of the cycle are in use; 0 at load.
    static int num_colores_predeterminados;
    // Index of the next colour of the cycle to hand out; 0 at load.
    static int num_predeterminado_select;
};
