// A poster over the transfer dialog's window that records what the communications thread and
// the protocols post, taking over the texts handed to it as the dialog does, and runs a test's
// action on each message.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "base/DString.h"
#include "core/TEventoGPS.h"
#include "gps/TProtocolo.h"

class PosterGrabador : public TEventoGPShWin {
public:
    struct Mensaje {
        uint32_t numero;
        uintptr_t wParam;
        intptr_t lParam;
        std::string texto;  // the DString the message carried, empty when none
    };

    PosterGrabador() : TEventoGPShWin(nullptr) {}

    int Envia_Mensaje(uint32_t numero, uintptr_t wParam, intptr_t lParam) override
    {
        Mensaje m{numero, wParam, lParam, ""};
        DString* texto = nullptr;
        switch (numero) {
        case kMensajeConectado:
        case kMensajeFalloConexion:
        case kMensajeTextoEspera:
        case kMensajeTextoEstado:
        case kMensajeSatelites: texto = reinterpret_cast<DString*>(wParam); break;
        case kMensajeFin: texto = reinterpret_cast<DString*>(lParam); break;
        default: break;
        }
        if (texto) {
            m.texto = texto->c_str();
            delete texto;
        }
        std::function<void(const Mensaje&)> a;
        {
            std::lock_guard<std::mutex> g(mutex);
            mensajes.push_back(m);
            a = accion;
        }
        if (a) a(m);
        cambio.notify_all();
        return 1;
    }
    int Envia_Mensaje_Unico(uint32_t numero, uintptr_t wParam, intptr_t lParam) override
    {
        return Envia_Mensaje(numero, wParam, lParam);
    }

    // Runs on the posting thread after each message is recorded.
    void Pon_Accion(std::function<void(const Mensaje&)> a)
    {
        std::lock_guard<std::mutex> g(mutex);
        accion = std::move(a);
    }
    // Waits at most ms until cuantos messages of that number came; whether they did.
    bool Espera(uint32_t numero, size_t cuantos, int ms)
    {
        std::unique_lock<std::mutex> g(mutex);
        return cambio.wait_for(g, std::chrono::milliseconds(ms), [&] { return Cuenta_Sin_Lock(numero) >= cuantos; });
    }
    // Waits at most ms for the end message (kMensajeFin or kMensajeFalloConexion).
    bool Espera_Fin(int ms)
    {
        std::unique_lock<std::mutex> g(mutex);
        return cambio.wait_for(g, std::chrono::milliseconds(ms), [&] {
            return Cuenta_Sin_Lock(kMensajeFin) + Cuenta_Sin_Lock(kMensajeFalloConexion) > 0;
        });
    }
    // Forgets the messages recorded so far.
    void Vacia()
    {
        std::lock_guard<std::mutex> g(mutex);
        mensajes.clear();
    }
    std::vector<Mensaje> Mensajes() const
    {
        std::lock_guard<std::mutex> g(mutex);
        return mensajes;
    }
    size_t Cuenta(uint32_t numero) const
    {
        std::lock_guard<std::mutex> g(mutex);
        return Cuenta_Sin_Lock(numero);
    }
    // The first message of that number; numero 0 when none came.
    Mensaje Primero(uint32_t numero) const
    {
        std::lock_guard<std::mutex> g(mutex);
        for (const Mensaje& m : mensajes)
            if (m.numero == numero) return m;
        return Mensaje{0, 0, 0, ""};
    }

private:
    size_t Cuenta_Sin_Lock(uint32_t numero) const
    {
        size_t n = 0;
        for (const Mensaje& m : mensajes) n += m.numero == numero;
        return n;
    }

    mutable std::mutex mutex;
    std::condition_variable cambio;
    std::vector<Mensaje> mensajes;
    std::function<void(const Mensaje&)> accion;
};
