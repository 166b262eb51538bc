// The main page's panel setting of gps.ini: the bytes as one text, read into panels, written
// back and read again to the same panels; removing the first field leaves no occurrence of it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/app/PanelesDatos.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string texto(reinterpret_cast<const char*>(data), size);
    const std::string limpio = texto.substr(0, texto.find('\0'));
    const auto paneles = Lee_Paneles(limpio.c_str());
    const std::string escrito = Escribe_Paneles(paneles);
    const auto releidos = Lee_Paneles(escrito.c_str());
    if (releidos.size() != paneles.size()) __builtin_trap();
    for (size_t i = 0; i < paneles.size(); ++i)
        if (releidos[i].campos != paneles[i].campos || releidos[i].conLista != paneles[i].conLista) __builtin_trap();
    for (const TPanelDatos& p : paneles) {
        if (p.campos.empty()) continue;
        const int32_t campo = p.campos[0];
        for (const TPanelDatos& q : Lee_Paneles(Quita_Campo(limpio.c_str(), campo).c_str()))
            if (std::find(q.campos.begin(), q.campos.end(), campo) != q.campos.end()) __builtin_trap();
        const int32_t panel = Panel_De_Campo(paneles, campo);
        if (panel < 0 || size_t(panel) >= paneles.size()) __builtin_trap();
        break;
    }
    return 0;
}
