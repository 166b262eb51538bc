// The display's power as the engine keeps it: whether the display power control was asked for
// and is missing, the last user activity, and whether the engine switched the display off. One
// global object, plain data; each field is a single word or byte, read and written whole.
#pragma once

#include <atomic>
#include <cstdint>

struct TPantallaEnergia {
    // The last activity before any was seen: the first inactivity check takes its own tick.
    static constexpr uint32_t kSinActividad = 0xFFFFFFFFu;

    std::atomic<bool> consultado{false};           // the control's support has been asked for
    std::atomic<bool> no_soportado{false};         // the display has no power control
    std::atomic<uint32_t> ultima_actividad{kSinActividad};  // tick of the last user action
    std::atomic<bool> pantalla_apagada{false};     // the display was switched off by the engine
    std::atomic<uintptr_t> requisito_backlight{0};  // the backlight requirement held, 0 for none

    // True when the display is on: at once when ask_driver is false and the display was not
    // switched off; else the display's own answer (screen off takes its opposite). Without power
    // control the display is reported on.
    bool Pantalla_Encendida(bool ask_driver);
    // Switch the display on or off when it has power control (else nothing), remembering it.
    void Enciende_Pantalla();
    void Apaga_Pantalla();
    // Records a user action now; when the engine had switched the display off and the display
    // says it is off, switches it on and answers true; else false.
    bool Actividad_Usuario();
    // The battery screen saver: once more than segundos have passed since the last activity
    // (an unsigned difference of ticks, so a wrap counts right), on battery the display goes
    // off and the wait starts again; on external power, or with no power status, as a user
    // action. The first check without any activity seen only starts the wait.
    void Comprueba_Inactividad(int segundos);
    // On with none held: takes the requirement that the backlight "BKL1:" stay fully on. Off
    // with one held: releases it. Otherwise nothing.
    void Requiere_Backlight(bool on);

private:
    // Asks once whether the display has power control; one log line when it has none.
    void Consulta_Soporte();
    // Sets the display on or off after the support query, when it is supported.
    void Pon_Pantalla(bool on);
};

// The display power of the engine.
extern TPantallaEnergia Energia_Pantalla;
