// What the checks against PROJ's command-line tools share: the numbers as the tools are given
// and read them, a fixed point sequence, and the forward run with the inverse of its output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/Azar.h"
#include "support/RunTool.h"

// A number with every digit a double holds.
inline std::string Num(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// A value as the tools read it: printed with 12 decimals and read back.
inline double Redondeado(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.12f", v);
    return std::strtod(b, nullptr);
}

// Reads the first two numbers of a tool's output line.
inline bool Lee_Par(const std::string& linea, double& a, double& b)
{
    std::istringstream in(linea);
    return static_cast<bool>(in >> a >> b);
}

// The number of points each class is checked on.
constexpr int kPuntos = 500;

// One band of points and its tolerances, metres.
struct Banda {
    const char* nombre;
    double directa, inversa;
};

// A point to check, degrees and metres of height, and its band.
struct Punto {
    double lon, lat, h;
    int banda;
};

// kPuntos points in the box, all in band 0, at height 0.
inline std::vector<Punto> Caja(uint64_t semilla, double lon1, double lon2, double lat1, double lat2)
{
    Azar azar(semilla);
    std::vector<Punto> v;
    for (int i = 0; i < kPuntos; ++i)
        v.push_back({Redondeado(lon1 + (lon2 - lon1) * azar()), Redondeado(lat1 + (lat2 - lat1) * azar()), 0, 0});
    return v;
}

// kPuntos points of a Transverse Mercator system around meridian lon0, latitudes lat1..lat2:
// band 0 within 3 degrees of it, band 1 3 to 6 degrees from it.
inline std::vector<Punto> Bandas_TM(uint64_t semilla, double lon0, double lat1, double lat2)
{
    Azar azar(semilla);
    std::vector<Punto> v;
    for (int i = 0; i < kPuntos; ++i) {
        const int banda = i % 2;
        const double dl = banda == 0 ? 3 * azar() : 3 + 3 * azar();
        const double lon = lon0 + (i % 4 < 2 ? dl : -dl);
        v.push_back({Redondeado(lon), Redondeado(lat1 + (lat2 - lat1) * azar()), 0, banda});
    }
    return v;
}

// The output lines of a tool's forward run on the input lines and of its inverse run on them.
struct IdaVuelta {
    std::vector<std::string> directa, inversa;
};

// Runs `directa` on entrada, then `inversa` on the forward output.
inline IdaVuelta Ida_Y_Vuelta(const std::string& directa, const std::string& inversa, const std::string& entrada)
{
    IdaVuelta r;
    r.directa = RunTool(directa, entrada);
    std::string vuelta;
    for (const std::string& l : r.directa) vuelta += l + "\n";
    r.inversa = RunTool(inversa, vuelta);
    return r;
}

// Prints the worst forward and inverse error of each band of a check.
inline void Imprime_Peores(const char* nombre, const std::vector<Banda>& bandas, const std::vector<double>& peor_directa,
                    const std::vector<double>& peor_inversa)
{
    for (size_t k = 0; k < bandas.size(); ++k)
        std::printf("[ errors   ] %s, %s: forward %.2g m, inverse %.2g m\n", nombre, bandas[k].nombre,
                    peor_directa[k], peor_inversa[k]);
}
