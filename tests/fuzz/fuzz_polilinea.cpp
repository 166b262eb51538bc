// The binary block of a polyline (TPolilineaCoords::Lee_Binario). The input is a byte of options
// and the file's bytes:
//   byte 0  bit 0 the degrees form (else UTM), bit 1 the point extra format 2, bit 2 the file
//           begins with its version (read at open)
// A block that reads holds exactly its count of points; written back in the degrees form it
// reads back to the same points, bit for bit. A negative count leaves no point.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "base/TFicheroOLM.h"
#include "tracks/TPolilineaCoords.h"

namespace {

// The same position bit for bit; the float altitude goes through a double in the degrees form,
// which may quiet a signalling NaN, so any two NaN altitudes count as equal.
bool Iguales(const TPuntoCoord& a, const TPuntoCoord& b)
{
    const bool altitud = std::memcmp(&a.altitud, &b.altitud, sizeof a.altitud) == 0 ||
                         (std::isnan(a.altitud) && std::isnan(b.altitud));
    return std::memcmp(&a.longitud, &b.longitud, sizeof a.longitud) == 0 &&
           std::memcmp(&a.latitud, &b.latitud, sizeof a.latitud) == 0 && altitud;
}

// Writes p in the degrees form and reads it back: the same points, bit for bit.
void Relee(const TPolilineaCoords& p)
{
    const TStringNomFitx copia = fuzz::Nombre("q.bin");
    {
        TFicheroOLM f;
        if (!f.Abre(copia, kFichEscribe | kFichBinario) || !p.Guarda_Binario(f, true) || !f.Cierra()) __builtin_trap();
    }
    TPolilineaCoords q;
    TFicheroOLM f;
    if (!f.Abre(copia, kFichLee | kFichBinario) || !q.Lee_Binario(f, true)) __builtin_trap();
    if (q.puntos.Num() != p.puntos.Num() || q.tipo != p.tipo) __builtin_trap();
    for (int i = 0; i < q.puntos.Num(); ++i)
        if (!Iguales(q.puntos[i], p.puntos[i])) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    fuzz::Inicia(fuzz::kDatums);
    const uint8_t opciones = data[0];
    const TStringNomFitx nombre = fuzz::Escribe("p.bin", data + 1, size - 1);
    TPolilineaCoords p;
    p.formato_extra = (opciones & 2) ? 2 : 0;
    // The count stands after the version (when there is one) and the kind.
    int32_t n = -1;
    const size_t en = (opciones & 4) ? 8 : 4;
    if (size - 1 >= en + 4) std::memcpy(&n, data + 1 + en, 4);
    bool leido;
    {
        TFicheroOLM f;
        if (!f.Abre(nombre, kFichLee | kFichBinario | ((opciones & 4) ? kFichVersion : 0))) __builtin_trap();
        leido = p.Lee_Binario(f, opciones & 1);
    }
    if (leido && p.puntos.Num() != n) __builtin_trap();
    if (n < 0 && p.puntos.Num() != 0) __builtin_trap();
    // The caches and the parts over whatever was read.
    p.Calcula_Extremos();
    p.Calcula_Longitud();
    p.Calcula_Distancias(0);
    p.Proyecta(1, true);
    TRectCoord r;
    p.Incre_Extremos(r);
    if (leido) Relee(p);
    p.tipo = TPL_AREA;
    p.Calcula_Partes();
    if (p.partes != nullptr && p.partes->Suma() != p.puntos.Num()) __builtin_trap();
    fuzz::Vacia();
    return 0;
}
