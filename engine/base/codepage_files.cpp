#include "base/codepage_files.h"

#include <cstdint>

#include "base/Vector.h"
#include "base/TFicheroOLM.h"

namespace {

constexpr char kMagia[] = "Velantis-codepage table file";
constexpr int32_t kVersion = 1;
// Bytes from 128 on, and the code units stored (one more than the bytes, never used).
constexpr int32_t kBytesAltos = 128;
constexpr int32_t kUnidades = 129;
static_assert(sizeof(TCodePageOrvex::unicode) / sizeof(char16_t) == kUnidades, "a table holds 129 units");
// The one table the program asks for.
constexpr int32_t kCodePageCargado = 1256;

// An int token; false when its four bytes are not all there.
bool Lee_Entero(TFicheroOLM& f, int32_t& v)
{
    uint8_t b[4];
    if (!f.LeeBytes(b, 4)) return false;
    v = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

}  // namespace

bool Lee_Tabla_CodePage(TCodePageOrvex& table, const TStringNomFitx& name)
{
    TFicheroOLM f;
    if (!f.Abre(name, kFichLee | kFichBinario)) return false;
    DString magia;
    f >> magia;
    int32_t version = 0, codepage = 0, bytes = 0, cuenta = 0;
    if (magia != kMagia || !Lee_Entero(f, version) || version != kVersion || !Lee_Entero(f, codepage) ||
        !Lee_Entero(f, bytes) || bytes != kBytesAltos || !Lee_Entero(f, cuenta) || cuenta != kBytesAltos)
        return false;
    table.codepage = codepage;
    for (char16_t& unidad : table.unicode) {
        int32_t v;
        if (!Lee_Entero(f, v)) return false;
        unidad = static_cast<char16_t>(v);
    }
    return true;
}

bool Carga_Tablas_CodePage(Vector<TCodePageOrvex>* list)
{
    if (!list) return false;
    TStringNomFitx name("codepage");
    name << kCodePageCargado << ".dat";
    name.Set_Path_Exe();
    if (!name.Verifica_Existencia_Archivo()) return false;
    if (Lee_Tabla_CodePage(list->Insert_New(), name)) return true;
    list->Vacia(true);
    return false;
}
