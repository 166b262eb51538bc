// The receiver captures of the shared test data (gpsd's .log files): a header of "#" lines, then
// the bytes the receiver sent, which a test plays through a Hablador. A test that reads one
// skips through SALTA_SIN_DATOS_PRUEBA when the folder is absent.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "support/DatosPrueba.h"

// The bytes of the capture at sub (below ORVEX_TESTDATA_DIR) after its header, exactly as the
// receiver sent them; empty when the file cannot be read.
inline std::string Cuerpo_Captura(const std::string& sub)
{
    std::ifstream f(std::string(ORVEX_TESTDATA_DIR "/") + sub, std::ios::binary);
    const std::string todo((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    size_t i = 0;
    while (i < todo.size() && todo[i] == '#') {
        const size_t fin = todo.find('\n', i);
        i = fin == std::string::npos ? todo.size() : fin + 1;
    }
    return todo.substr(i);
}
