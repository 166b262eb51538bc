// TDistanceCounter: one of a mobile's three distance counters (the trip counter and the two
// odometers that survive restarts through their settings).
#pragma once
#include <cstdint>
#include "base/TTemps.h"

// Counters a mobile keeps: 0 the trip counter, 1 and 2 the odometers.
constexpr int kNumContadores = 3;

class TDistanceCounter {
public:
    // Counter 0, cleared (Inicializa sets it up).
    TDistanceCounter();

    // Counter i: value, accumulated distance and count-down cleared, no start time; counter 1
    // takes its value from the setting Total_Odometer, counter 2 from Total_Odometro_B; the
    // saved value equals the value.
    void Inicializa(int i);
    // Value and accumulated distance cleared, no start time; the count-down flag stays.
    void Reset();
    // The value becomes the saved value; counters 1 and 2 write it to their setting.
    void Guarda();

    int32_t indice;        // 0, 1 or 2
    float valor;           // current value, metres (the distance still to go while counting down)
    float valor_guardado;  // the value last saved
    float acumulado;       // distance added since the last reset, metres
    uint8_t cuenta_atras;  // counting down from a set value
    TTempsUTC inicio;      // when the first distance was added; null before
};
