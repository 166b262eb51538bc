// The address index of a vector map (TBuscadorCalles): the bytes are the map file, the index
// starting at byte 0. An index that reads is searched as the destination pages do: cities by a
// letter, exactly and with positions, the first cities' streets with and without house numbers,
// a postcode, the keyboard, and again after the street cache is released; then the street block
// of the first records (at most kBloquesProbados), from the last of them back, and one past
// either end.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "base/TFicheroOLM.h"
#include "vector/TBuscadorCalles.h"
#include "vector/TFicheroThreaded.h"

namespace {

// Records whose street blocks are read one by one: each may declare up to 16 MiB.
constexpr int32_t kBloquesProbados = 64;

void Busca(TBuscadorCalles& index, TGeoCode& q, int flags)
{
    VectorP<TGeoCode> r(0, 10, true);
    DString next;
    index.Busca(q, r, flags, 5, next);
    for (int i = 0; i < r.Num(); ++i) {
        DString texto;
        r[i].A_StrTot(texto, true);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    const TStringNomFitx nombre = fuzz::Escribe("index.bin", data, size);
    {
        TFicheroThreaded f;
        if (f.Abre(nombre, kFichLee | kFichBinario)) {
            TBuscadorCalles index(nullptr, 1252);
            if (index.Lee(f)) {
                TGeoCode q;
                for (const char* city : {"a", "B", "ba"}) {
                    q = TGeoCode();
                    q.city = city;
                    Busca(index, q, 0);
                    Busca(index, q, kBuscaConPosicion);
                }
                q.city_index = 1;
                Busca(index, q, kBuscaExacta);
                for (int city = 0; city < 4; ++city) {
                    for (const char* street : {"M", "MA", "A"}) {
                        q = TGeoCode();
                        q.city_index = city;
                        q.street = street;
                        q.streetnum = 15;
                        Busca(index, q, 0);
                        Busca(index, q, kBuscaNumero);
                    }
                    index.Libera_Cache();
                }
                q = TGeoCode();
                q.street = "MA";
                q.postcode = "08001";
                Busca(index, q, 0);
                index.Teclado();
                index.Memoria();
                const uint8_t* bloque = nullptr;
                int32_t tam = 0;
                const int32_t n = index.Num_Registros() < kBloquesProbados ? index.Num_Registros() : kBloquesProbados;
                index.Bloque_Calles(index.Num_Registros(), bloque, tam);
                for (int32_t r = n - 1; r >= -1; --r) index.Bloque_Calles(r, bloque, tam);
            }
        }
    }
    fuzz::Vacia();
    return 0;
}
