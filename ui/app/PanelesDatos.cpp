/*
 * Turns the panel setting from text into structures and back. Lee_Paneles splits the text with
 * Trozos and hands each list to Lee_Campos; the Escribe functions join the parsed numbers, not the
 * stored list text, so a round trip drops empty pieces and entries that are not numbers.
 * Quita_Campo is such a round trip with a removal in the middle.
 */
#include "ui/app/PanelesDatos.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {

// The non-empty pieces of the text between separators.
std::vector<std::string> Trozos(const std::string& texto, char separador)
{
    std::vector<std::string> trozos;
    size_t inicio = 0;
    // At inicio == size() the last pass finds an empty piece and ends the loop. ",21,,305" gives
    // "21" and "305".
    while (inicio <= texto.size()) {
        size_t fin = texto.find(separador, inicio);
        if (fin == std::string::npos) fin = texto.size();
        if (fin > inicio) trozos.push_back(texto.substr(inicio, fin - inicio));
        inicio = fin + 1;
    }
    return trozos;
}

}  // namespace

std::vector<int32_t> Lee_Campos(const char* lista)
{
    std::vector<int32_t> campos;
    for (const std::string& t : Trozos(lista ? lista : "", ',')) {
        errno = 0;
        char* fin = nullptr;
        const long long n = std::strtoll(t.c_str(), &fin, 10);
        // "21x" is dropped, while " 21" passes because strtoll skips leading blanks. The range is
        // tested on the wide number, before the cast could change it.
        if (fin == t.c_str() || *fin != 0 || errno == ERANGE || n < std::numeric_limits<int32_t>::min() ||
            n > std::numeric_limits<int32_t>::max())
            continue;
        campos.push_back(int32_t(n));
    }
    return campos;
}

std::vector<TPanelDatos> Lee_Paneles(const char* texto)
{
    std::vector<TPanelDatos> paneles;
    for (const std::string& t : Trozos(texto ? texto : "", ';')) {
        TPanelDatos p;
        const size_t dos = t.find(':');
        p.conLista = dos != std::string::npos;
        p.nombre = t.substr(0, dos);
        if (p.conLista) {
            p.lista = t.substr(dos + 1);
            p.campos = Lee_Campos(p.lista.c_str());
        }
        paneles.push_back(std::move(p));
    }
    return paneles;
}

std::string Escribe_Campos(const std::vector<int32_t>& campos)
{
    std::string s;
    for (size_t i = 0; i < campos.size(); ++i) {
        if (i) s += ',';
        s += std::to_string(campos[i]);
    }
    return s;
}

std::string Escribe_Paneles(const std::vector<TPanelDatos>& paneles)
{
    std::string s;
    for (size_t i = 0; i < paneles.size(); ++i) {
        if (i) s += ';';
        s += paneles[i].nombre;
        // A panel whose list is empty still writes its ":", so it reads back with conLista set.
        if (paneles[i].conLista) s += ':' + Escribe_Campos(paneles[i].campos);
    }
    return s;
}

std::string Quita_Campo(const char* texto, int32_t campo)
{
    std::vector<TPanelDatos> paneles = Lee_Paneles(texto);
    for (TPanelDatos& p : paneles) p.campos.erase(std::remove(p.campos.begin(), p.campos.end(), campo), p.campos.end());
    return Escribe_Paneles(paneles);
}

int32_t Panel_De_Campo(const std::vector<TPanelDatos>& paneles, int32_t campo)
{
    // The search goes on after a hit, so a later panel wins. A result of 0 may mean the first
    // panel or no panel.
    int32_t panel = 0;
    for (size_t i = 0; i < paneles.size(); ++i)
        if (std::find(paneles[i].campos.begin(), paneles[i].campos.end(), campo) != paneles[i].campos.end())
            panel = int32_t(i);
    return panel;
}
