// The token file's text and binary reads. The input is a header and the file's bytes:
//   byte 0  bit 0 binary tokens (else text), bit 1 the read cache, bit 2 the handle path, bit 3 a
//           window (bytes 1 and 2 cut from the front and the back; handle path only), bit 4 the
//           version read at open, bits 5-6 the width of a binary string's length (1, 2, 4, 2),
//           bit 7 the byte-order mark read first
//   byte 3  the number k (up to 32) of operation bytes that follow; the operations run in turn,
//           again and again, until the file's end (each at least once, 4,000 at most)
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "base/DString.h"
#include "base/TFicheroOLM.h"
#include "base/TTemps.h"

namespace {

constexpr size_t kCabecera = 4;
constexpr int kMaxOperaciones = 4000;
constexpr int32_t kAnchos[] = {1, 2, 4, 2};

// One read of the kind the operation byte asks for.
void Opera(TFicheroOLM& f, uint8_t op, int64_t size)
{
    char c;
    unsigned char uc;
    short s;
    unsigned short us;
    int32_t i32;
    uint32_t u32;
    int64_t i64;
    float fl;
    double d;
    bool b;
    DString texto;
    TTemps t;
    TDifTemps dt;
    uint8_t buffer[64];
    const int arg = op >> 5;
    switch (op % 28) {
    case 0: f >> c; break;
    case 1: f >> uc; break;
    case 2: f >> s; break;
    case 3: f >> us; break;
    case 4: f >> i32; break;
    case 5: f >> u32; break;
    case 6: f >> i64; break;
    case 7: f >> fl; break;
    case 8: f >> d; break;
    case 9: f >> b; break;
    case 10: f >> texto; break;
    case 11: f >> t; break;
    case 12: f >> dt; break;
    case 13: f.get_linea(texto, arg == 0 ? -1 : arg * 3); break;
    case 14: f.get_linea_CR(texto); break;
    case 15: f.Lee_Str_Hasta(texto, arg == 0 ? '\n' : static_cast<char>(' ' + arg)); break;
    case 16: f.Lee_Str_Hasta_alguno(texto, ",;=", c); break;
    case 17: f.Skip(" \t\r\n"); break;
    case 18: f.Unget(arg & 1 ? "12 x\n" : "; y"); break;
    case 19: f.fgetc(); break;
    case 20: f.Posicionate64(size > 0 ? (op * 37) % (size + 8) : 0); break;
    case 21: f.Skip(arg - 4); break;
    case 22: f.LeeBytes(buffer, op % 64); break;
    case 23: f.LeeBytesPos(size > 0 ? (op * 11) % (size + 4) : 0, buffer, arg * 9); break;
    case 24: f.SetCache(arg & 1); break;
    case 25: f.Lee_Todo_Str(texto); break;
    case 26: f.Lee3BytesCodepageTexto(); break;
    default: f.PosActual64(); f.FileSize64(); f.eof(); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    if (size < kCabecera || size > 2000000) return 0;
    const uint8_t modo = data[0];
    const size_t k = data[3] & 31;
    if (size < kCabecera + k) return 0;
    const uint8_t* operaciones = data + kCabecera;
    const size_t resto = size - kCabecera - k;
    const TStringNomFitx nombre = fuzz::Escribe("in.dat", data + kCabecera + k, resto);

    int flags = kFichLee | ((modo & 0x1) ? kFichBinario : kFichTexto);
    if (modo & 0x2) flags |= kFichCache;
    if (modo & 0x4) flags |= kFichHandle;
    if (modo & 0x10) flags |= kFichVersion;
    try {
        TFicheroOLM f;
        if (f.Abre(nombre, flags)) {
            f.Set_Long_Str_Bin(kAnchos[(modo >> 5) & 3]);
            if ((modo & 0x8) && (modo & 0x6) && data[1] + data[2] <= static_cast<int>(resto))
                f.SetOffsets(data[1], static_cast<int64_t>(resto) - data[1] - data[2]);
            if (modo & 0x80) f.Lee3BytesCodepageTexto();
            const int64_t largo = f.FileSize64();
            for (int n = 0; k > 0 && n < kMaxOperaciones && (n < static_cast<int>(k) || !f.eof()); ++n) {
                try {
                    Opera(f, operaciones[static_cast<size_t>(n) % k], largo);
                } catch (const DString&) {
                } catch (const char*) {
                }
            }
        }
    } catch (const DString&) {
    } catch (const char*) {
    }
    fuzz::Vacia();
    return 0;
}
