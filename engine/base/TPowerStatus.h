// Whether the device runs on external power and how full its battery is, asked of the system at
// most once every two seconds.
#pragma once

#include <cstdint>

class TPowerStatus {
public:
    // The battery level when the system knows none: a display tests for it and shows no
    // percentage.
    static constexpr uint32_t kNivelDesconocido = 255;
    // How long an answer is kept, in milliseconds of the tick count.
    static constexpr uint32_t kValidezMs = 2000;

    // Never asked: tick 0, not on external power, result true, level 0.
    TPowerStatus();

    // The power status: asks the system when never asked or when the last query is kValidezMs
    // or more ago (an unsigned difference of tick counts, so a wrap counts right), else gives the
    // kept answer and result. A failed query gives false, false and 0, and keeps the answer before.
    bool Get(bool& con_corriente, uint32_t& nivel_bateria);

private:
    uint32_t ultima_consulta;  // tick count of the last query
    bool con_corriente;        // on external power, the last answer
    bool resultado;            // whether the last query succeeded
    uint32_t nivel_bateria;    // percent or kNivelDesconocido, the last answer
    bool consultado;           // the system has been asked at least once
};
