// gpsd's reading of the plain-NMEA receiver captures of the shared test data: each capture's
// sentences and, for each one gpsd reported on, the first TPV report it gave after it (the .chk
// beside the capture echoes the sentences in order, each followed by its reports), and the
// comparison of a position record with such a report. A test that reads them skips through
// SALTA_SIN_DATOS_PRUEBA when the folder is absent.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gps/TDatosGPSActual.h"
#include "support/DatosPrueba.h"

// The folder of gpsd's captures.
inline const std::string kCapturasGpsd = ORVEX_TESTDATA_DIR "/gpsd";

// The lines of a file without their CR and LF.
inline std::vector<std::string> Lineas_Fichero(const std::string& fichero)
{
    std::ifstream in(fichero, std::ios::binary);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) {
        while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back();
        out.push_back(l);
    }
    return out;
}

// The capture's sentences when it is plain NMEA: every line past the "#" header begins with "$"
// and is printable; empty otherwise.
inline std::vector<std::string> Sentencias_Captura(const std::string& fichero)
{
    std::vector<std::string> out;
    for (const std::string& l : Lineas_Fichero(fichero)) {
        if (l.empty() || (out.empty() && l[0] == '#')) continue;
        if (l[0] != '$') return {};
        for (unsigned char c : l)
            if (c < 32 || c > 126) return {};
        out.push_back(l);
    }
    return out;
}

// The plain-NMEA captures that have a gpsd report, sorted.
inline std::vector<std::string> Capturas_Gpsd()
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(kCapturasGpsd)) {
        const std::string p = e.path().string();
        if (e.path().extension() == ".log" && std::filesystem::exists(p + ".chk") && !Sentencias_Captura(p).empty())
            out.push_back(p);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The number of key in a JSON report line; false when it has none.
inline bool Numero_Json(const std::string& l, const char* key, double& v)
{
    const std::string k = std::string("\"") + key + "\":";
    const size_t i = l.find(k);
    if (i == std::string::npos) return false;
    v = std::strtod(l.c_str() + i + k.size(), nullptr);
    return true;
}

// The time of a report: "2022-10-18T11:32:58.000Z".
inline bool Hora_Json(const std::string& l, int& y, int& mo, int& d, int& h, int& mi, double& s)
{
    const size_t i = l.find("\"time\":\"");
    return i != std::string::npos && std::sscanf(l.c_str() + i + 8, "%d-%d-%dT%d:%d:%lfZ", &y, &mo, &d, &h, &mi, &s) == 6;
}

// One capture as gpsd read it.
struct LecturaGpsd {
    std::vector<std::string> sentencias;  // the capture's sentences, in order
    std::vector<std::string> tpv;         // per sentence, the first TPV after gpsd's echo of it; empty when none
};

// The capture's sentences with gpsd's reports of them.
inline LecturaGpsd Lee_Lectura_Gpsd(const std::string& captura)
{
    LecturaGpsd out;
    out.sentencias = Sentencias_Captura(captura);
    const std::vector<std::string> informe = Lineas_Fichero(captura + ".chk");
    size_t siguiente = 0;  // the first report line not yet matched
    for (const std::string& linea : out.sentencias) {
        size_t eco = siguiente;
        while (eco < informe.size() && (informe[eco].empty() || informe[eco][0] != '$')) ++eco;
        std::string tpv;
        if (eco < informe.size() && informe[eco] == linea) {
            siguiente = eco + 1;
            for (size_t i = eco + 1; i < informe.size() && (informe[i].empty() || informe[i][0] != '$'); ++i)
                if (informe[i].find("\"class\":\"TPV\"") != std::string::npos) {
                    tpv = informe[i];
                    break;
                }
        }
        out.tpv.push_back(tpv);
    }
    return out;
}

// Compares the record that the sentence of type tipo completed with gpsd's report, where this
// system's rules agree with gpsd's (con_fecha: an RMC gave the record its date); whether the
// report had a fix to compare (mode 2 or 3).
inline bool Compara_Con_TPV(const TDatosGPSActual& r, const std::string& tipo, const std::string& tpv, bool con_fecha)
{
    double modo = 0, v = 0;
    Numero_Json(tpv, "mode", modo);
    if (modo == 1) {
        // gpsd takes a GGA that claims a fix with no satellite in use for none; the fix of a GGA
        // is its quality field alone.
        EXPECT_TRUE(!r.Fix || (tipo == "GGA" && r.Satelites == 0));
        return false;
    }
    if (r.Fix && Numero_Json(tpv, "lat", v)) {
        EXPECT_NEAR(r.Posicion.latitud, v, 1e-7);
        EXPECT_TRUE(Numero_Json(tpv, "lon", v));
        EXPECT_NEAR(r.Posicion.longitud, v, 1e-7);
    }
    int y, mo, d, h, mi;
    double s;
    if (Hora_Json(tpv, y, mo, d, h, mi, s)) {
        EXPECT_EQ(r.Hora.hour, h);
        EXPECT_EQ(r.Hora.minute, mi);
        EXPECT_NEAR(r.Hora.seconds, s, 0.0005);
        if (con_fecha) {
            EXPECT_EQ(r.Hora.year, y);
            EXPECT_EQ(r.Hora.month, mo);
            EXPECT_EQ(r.Hora.day, d);
        }
    }
    if (tipo == "RMC") {
        // RMC carries speed and course; its altitude is none (-9999), where gpsd keeps the last
        // GGA's.
        if (Numero_Json(tpv, "speed", v)) {
            EXPECT_NEAR(r.Velocidad, v, 0.001);
        }
        if (Numero_Json(tpv, "track", v)) {
            EXPECT_NEAR(r.Rumbo * 180 / M_PI, v, 0.01);
        }
    }
    // With the geoid flag off the altitude is the sentence's, above mean sea level.
    if (tipo == "GGA" && r.Fix && r.Posicion.altitud != -9999 && Numero_Json(tpv, "altMSL", v)) {
        EXPECT_NEAR(r.Posicion.altitud, v, 0.001 + std::fabs(v) * 1e-7);
    }
    return true;
}
