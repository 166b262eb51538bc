// The language file and its cache. The input is a header and idioma.def:
//   byte 0  bits 0-3 the language number; bit 4: the cache idioma.fst that the first load
//           writes is damaged (bytes 1-6: two pairs of a 16-bit position and a value it is
//           xor-ed with; bit 5: cut at the first position instead) and read alone, as when
//           idioma.def is missing
// The tables are read from idioma.def (which writes the cache), then again by a second set of
// tables from the cache.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "base/DString.h"
#include "base/TIdiomaDef.h"
#include "base/TIdiomaDefGPS.h"

namespace {

constexpr size_t kCabecera = 7;

// Reads the tables the way the engine does at start-up, and every text of a few sections.
size_t Carga(int language)
{
    TIdiomaDefGPS tablas;
    DString error;
    if (!tablas.Init2(language, error, -1)) return 0;
    size_t suma = 0;
    for (int n = 0; n < tablas.Numero_Idiomas(); ++n) suma += std::string(tablas.Nombre_Idioma(n)).size();
    const TIdiomaSeccion* const secciones[] = {&tablas.Windows, &tablas.Macros, &tablas.GPS};
    for (const TIdiomaSeccion* s : secciones)
        for (int n = 0; n < s->Num_Lineas(); ++n) suma += std::string((*s)[n]).size();
    DString texto("{B1} {#}");
    tablas.Sustituye_Id_Idioma(texto);
    return suma + static_cast<size_t>(texto.strlen());
}

// Damages the cache file as the header asks.
void Dana(const std::string& host, const uint8_t* cabecera)
{
    std::ifstream in(host, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    if (bytes.empty()) return;
    const size_t p1 = (cabecera[1] | cabecera[2] << 8) % bytes.size();
    const size_t p2 = (cabecera[4] | cabecera[5] << 8) % bytes.size();
    if (cabecera[0] & 0x20) {
        bytes.resize(p1);
    } else {
        bytes[p1] = static_cast<char>(bytes[p1] ^ cabecera[3]);
        bytes[p2] = static_cast<char>(bytes[p2] ^ cabecera[6]);
    }
    std::ofstream(host, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    if (size < kCabecera || size > 1000000) return 0;
    const int32_t previa = CodePage_Defecto;
    const int language = data[0] & 0xF;
    fuzz::Escribe("idioma.def", data + kCabecera, size - kCabecera);
    Carga(language);
    if (data[0] & 0x10) Dana(fuzz::Carpeta_Host() + "/" + kNombreCacheIdioma, data);
    Carga(language);
    CodePage_Defecto = previa;
    fuzz::Vacia();
    return 0;
}
