// A poster that records the real-time notices ("WM_POSTIEMPOREAL") that threads post, from any
// thread, in order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "core/TEventoGPS.h"

// The real-time notices posted (wParam, lParam), in order; other messages are taken and dropped.
class PosterRegistro : public TEventoGPS {
public:
    int Envia_Mensaje(uint32_t mensaje, uintptr_t wParam, intptr_t lParam) override
    {
        std::lock_guard<std::mutex> g(m);
        if (mensaje == WM_POSTIEMPOREAL) avisos.emplace_back(wParam, lParam);
        return 1;
    }
    int Envia_Mensaje_Unico(uint32_t mensaje, uintptr_t wParam, intptr_t lParam) override
    {
        return Envia_Mensaje(mensaje, wParam, lParam);
    }
    int Envia_Mensaje_Unico_Param(uint32_t mensaje, uintptr_t wParam, intptr_t lParam) override
    {
        return Envia_Mensaje(mensaje, wParam, lParam);
    }
    std::vector<std::pair<uintptr_t, intptr_t>> Avisos() const
    {
        std::lock_guard<std::mutex> g(m);
        return avisos;
    }
    // The notices of kind wParam so far.
    int Cuenta(uintptr_t wParam) const
    {
        std::lock_guard<std::mutex> g(m);
        return static_cast<int>(std::count_if(avisos.begin(), avisos.end(), [&](const auto& a) { return a.first == wParam; }));
    }

private:
    mutable std::mutex m;
    std::vector<std::pair<uintptr_t, intptr_t>> avisos;
};
