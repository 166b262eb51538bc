// The INI store: the input is gps.ini. It is loaded, every section and key its lines seem to name
// (16 at most) is looked up, values are set that grow and shrink, a new section is added, and the
// text is saved and loaded again. What a set stores must read back, before the save and after it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "base/DString.h"
#include "base/TSymbianIniManager.h"

namespace {

constexpr size_t kMaxPares = 16;

using Pares = std::vector<std::pair<std::string, std::string>>;

// The section and key names the lines of text seem to give: "[" name "]" starts a section,
// name "=" names a key of the last one.
Pares Nombres(const uint8_t* data, size_t size)
{
    Pares out;
    std::string seccion;
    size_t i = 0;
    while (i < size && out.size() < kMaxPares) {
        size_t fin = i;
        while (fin < size && data[fin] != '\r' && data[fin] != '\n') ++fin;
        const std::string linea(reinterpret_cast<const char*>(data + i), fin - i);
        if (linea.find('\0') == std::string::npos) {
            if (!linea.empty() && linea[0] == '[') {
                seccion = linea.substr(1, linea.find(']') == std::string::npos ? std::string::npos : linea.find(']') - 1);
            } else if (const size_t igual = linea.find('='); igual != std::string::npos) {
                out.emplace_back(seccion, linea.substr(0, igual));
            }
        }
        i = fin + 1;
    }
    return out;
}

// The text a set of value stores: CR and LF become 0xFE and 0xFF.
std::string Guardado(const std::string& value)
{
    std::string out = value;
    for (char& c : out) {
        if (c == '\r') c = '\xFE';
        if (c == '\n') c = '\xFF';
    }
    return out;
}

// Aborts unless the key reads value.
void Comprueba(TSymbianIniManager& ini, const std::string& seccion, const std::string& clave, const std::string& value)
{
    DString leido;
    if (!ini.GetPrivateProfileString(leido, seccion.c_str(), clave.c_str()) || Guardado(value) != leido.c_str()) {
        std::fprintf(stderr, "[%s] %s: set \"%s\", read \"%s\"\n", seccion.c_str(), clave.c_str(), value.c_str(),
                     leido.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    if (size > 1000000) return 0;
    const TStringNomFitx nombre = fuzz::Escribe("gps.ini", data, size);
    const Pares pares = Nombres(data, size);
    std::map<std::pair<std::string, std::string>, std::string> puestos;  // the last value set of each key
    {
        TSymbianIniManager ini;
        ini.Lee(nombre.c_str());
        DString valor;
        for (const auto& [seccion, clave] : pares) ini.GetPrivateProfileString(valor, seccion.c_str(), clave.c_str());
        const auto pon = [&](const std::string& seccion, const std::string& clave, const std::string& nuevo) {
            if (!ini.WritePrivateProfileString(seccion.c_str(), clave.c_str(), nuevo.c_str())) return;
            Comprueba(ini, seccion, clave, nuevo);
            puestos[{seccion, clave}] = nuevo;
        };
        for (size_t i = 0; i < pares.size(); ++i)
            pon(pares[i].first, pares[i].second,
                i % 3 == 0 ? std::string(300 + 40 * i, 'x') : i % 3 == 1 ? std::string() : std::string("a\r\nb"));
        if (!pares.empty()) pon(pares[0].first, "fuzz_nueva", "1");
        pon("Fuzz Nueva", "clave", "valor");
        // A set never disturbs another key's value.
        for (const auto& [clave, valor_puesto] : puestos) Comprueba(ini, clave.first, clave.second, valor_puesto);
        ini.Graba();
    }
    TSymbianIniManager otro;
    otro.Lee(nombre.c_str());
    for (const auto& [clave, valor_puesto] : puestos) Comprueba(otro, clave.first, clave.second, valor_puesto);
    fuzz::Vacia();
    return 0;
}
