// The main page's data panels as the setting "TiempoReal"/"Campos_Status_MovingMap_OnOffRoad"
// keeps them: panels separated by ";", each a name, ":" and field numbers separated by ",".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One panel of the setting.
struct TPanelDatos {
    std::string nombre;            // as stored ("!" for a trailing blank kept)
    bool conLista = false;         // the piece held a ":" (a piece without one builds no card)
    std::string lista;             // the list's text as stored, after the first ":"
    std::vector<int32_t> campos;   // the field numbers, in order
};

// The setting's default: the value strip, the data bar and the data page.
inline constexpr char kPanelesPorDefecto[] = "Navigation panel:21,301,305;Data bar:41,303,65,86;Data Page:64,65,59,47,339";

// The panels of the text: split at ";" with empty pieces skipped; the name is the text before the
// first ":", the list the text after it split at "," with empty pieces skipped. A piece of the list
// that is not a whole number within 32 bits is skipped.
std::vector<TPanelDatos> Lee_Paneles(const char* texto);
// The field numbers of a list text ("21,301,305"), as Lee_Paneles reads them.
std::vector<int32_t> Lee_Campos(const char* lista);
// The list text of the fields, joined by ",".
std::string Escribe_Campos(const std::vector<int32_t>& campos);
// The setting's text of the panels: each name, ":" and its list (a piece without ":" as its
// name alone), joined by ";", nothing trailing.
std::string Escribe_Paneles(const std::vector<TPanelDatos>& paneles);
// The text with every occurrence of field n removed from every panel.
std::string Quita_Campo(const char* texto, int32_t campo);
// The last panel that lists the field; 0 when none does.
int32_t Panel_De_Campo(const std::vector<TPanelDatos>& paneles, int32_t campo);
