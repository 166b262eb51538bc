// gpsd's own decoder as the peer of the NMEA benchmarks: the seconds gpsdecode takes over a file.
#pragma once

#include <chrono>
#include <cstdlib>
#include <string>

// Seconds gpsdecode takes over the file; negative when it cannot run.
inline double Gpsdecode(const std::string& fichero)
{
    const std::string orden = "gpsdecode < '" + fichero + "' > /dev/null 2>&1";
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = std::system(orden.c_str());
    const auto t1 = std::chrono::steady_clock::now();
    if (rc != 0) return -1;
    return std::chrono::duration<double>(t1 - t0).count();
}
