// The GPS state of field 330 as the pages show it.
#pragma once

#include <cstdint>

// The state the demonstration's replay reports; its text is "Simulating" as it stands.
constexpr int32_t kEstadoGPSSimulando = 6;

// The brace text of states 0 to 5, to be translated; empty for any other state.
const char* Texto_Estado_GPS(int32_t estado);
