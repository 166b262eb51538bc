// GPSBabel's reading of a file: the rows of its unicsv output, to compare with ours.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "support/RunCommand.h"

// The comma-separated rows of `gpsbabel OPCIONES -i FORMATO -f FICHERO FILTROS -o unicsv -F -`
// after its header, each field without its quotes.
inline std::vector<std::vector<std::string>> Filas_Gpsbabel(const std::string& opciones, const std::string& fichero,
                                                            const char* formato = "nmea",
                                                            const std::string& filtros = "")
{
    std::istringstream in(RunCommand("gpsbabel " + opciones + " -i " + formato + " -f '" + fichero + "' " + filtros +
                                     " -o unicsv -F -"));
    std::vector<std::vector<std::string>> out;
    std::string l;
    std::getline(in, l);
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        std::vector<std::string> campos;
        std::stringstream ss(l);
        for (std::string c; std::getline(ss, c, ',');) {
            if (c.size() >= 2 && c.front() == '"') c = c.substr(1, c.size() - 2);
            campos.push_back(c);
        }
        out.push_back(campos);
    }
    return out;
}
