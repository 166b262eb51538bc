// The display's power as the engine keeps it: whether the display power control was asked for
// and is missing, the last user activity, and whether the engine switched the display off. One
// global object, plain data; each field is a single word or byte, read and written whole.
#pragma once

#include <atomic>
#include <cstdint>

struct TPantallaEnergia {
    std::atomic<bool> consultado{false};           // the control's support has been asked for
    std::atomic<bool> no_soportado{false};         // the display has no power control
    std::atomic<uint32_t> ultima_actividad{0xFFFFFFFFu};  // tick of the last user action
    std::atomic<bool> pantalla_apagada{false};     // the display was switched off by the engine
    std::atomic<uintptr_t> requisito_backlight{0};  // the backlight requirement held, 0 for none

    // True when the display is on: at once when ask_driver is false and the display was not
    // switched off; else the display's own answer (screen off takes its opposite). Without power
    // control the display is reported on.
    bool Pantalla_Encendida(bool ask_driver);
    // On with none held: takes the requirement that the backlight "BKL1:" stay fully on. Off
    // with one held: releases it. Otherwise nothing.
    void Requiere_Backlight(bool on);

private:
    // Asks once whether the display has power control; one log line when it has none.
    void Consulta_Soporte();
};

// The display power of the engine.
extern TPantallaEnergia Energia_Pantalla;
