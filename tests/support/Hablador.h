// A scripted receiver on the master side of a pseudo-terminal: a thread that runs its steps in
// order (bytes at a baud rate's pace, silences, floods, a cut line) and, all along, answers the
// patterns the engine writes with their scripted answers. The bytes of a receiver at b baud take
// 10 bits each (8N1), so b / 10 bytes a second; a rate of 0 writes at once.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/PseudoTerminal.h"

class Hablador {
public:
    using Reloj = std::chrono::steady_clock;

    // Talks on pty at baudios (0: no pace).
    explicit Hablador(PseudoTerminal& pty, int baudios = 0) : pty(pty), baudios(baudios)
    {
        // A peer that does not read never blocks the talker.
        if (pty.Maestro() >= 0) fcntl(pty.Maestro(), F_SETFL, fcntl(pty.Maestro(), F_GETFL) | O_NONBLOCK);
    }
    Hablador(const Hablador&) = delete;
    Hablador& operator=(const Hablador&) = delete;
    ~Hablador() { Para(); }

    // Writes the bytes at the pace.
    Hablador& Envia(std::string bytes) { return Paso({Tipo::Envia, std::move(bytes), 0}); }
    // Writes nothing for ms (still answering).
    Hablador& Silencio(int ms) { return Paso({Tipo::Silencio, "", ms}); }
    // Writes n bytes of relleno over and over at por_segundo bytes a second, whatever the pace.
    Hablador& Inunda(size_t n, size_t por_segundo, std::string relleno = "$GPGGA,FLOOD*00\r\n")
    {
        return Paso({Tipo::Inunda, std::move(relleno), static_cast<int64_t>(n), por_segundo});
    }
    // Hangs the line up, as a receiver that is unplugged; later steps write nothing.
    Hablador& Corta() { return Paso({Tipo::Corta, "", 0}); }
    // Whenever the engine has written patron, writes respuesta at the pace.
    Hablador& Responde(std::string patron, std::string respuesta)
    {
        respuestas.emplace_back(std::move(patron), std::move(respuesta));
        return *this;
    }

    // Starts the steps on a thread of their own.
    void Empieza()
    {
        hilo = std::thread([this] { Corre(); });
    }
    // Waits at most ms for the steps to end; whether they did.
    bool Espera_Fin(int ms) const
    {
        const Reloj::time_point fin = Reloj::now() + std::chrono::milliseconds(ms);
        while (!terminado.load()) {
            if (Reloj::now() >= fin) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Stops answering and ends the thread.
    void Para()
    {
        parar = true;
        if (hilo.joinable()) hilo.join();
    }
    // When the last byte of each Envia step was written, in step order.
    std::vector<Reloj::time_point> Fines() const
    {
        std::lock_guard<std::mutex> g(m);
        return fines;
    }
    // What the engine wrote so far.
    std::string Oido() const
    {
        std::lock_guard<std::mutex> g(m);
        return oido;
    }

private:
    enum class Tipo { Envia, Silencio, Inunda, Corta };
    struct Accion {
        Tipo tipo;
        std::string bytes;
        int64_t valor;          // ms of a silence, bytes of a flood
        size_t por_segundo = 0; // a flood's rate
    };

    Hablador& Paso(Accion a)
    {
        pasos.push_back(std::move(a));
        return *this;
    }

    void Corre()
    {
        for (const Accion& a : pasos) {
            if (parar) break;
            switch (a.tipo) {
            case Tipo::Envia:
                Escribe(a.bytes, baudios > 0 ? static_cast<size_t>(baudios) / 10 : 0);
                {
                    std::lock_guard<std::mutex> g(m);
                    fines.push_back(Reloj::now());
                }
                break;
            case Tipo::Silencio: Escucha(Reloj::now() + std::chrono::milliseconds(a.valor)); break;
            case Tipo::Inunda: {
                std::string todo;
                while (todo.size() < static_cast<size_t>(a.valor)) todo += a.bytes;
                todo.resize(static_cast<size_t>(a.valor));
                Escribe(todo, a.por_segundo);
                break;
            }
            case Tipo::Corta:
                cortado = true;
                pty.Cuelga();
                break;
            }
        }
        terminado = true;
        while (!parar && !cortado) Escucha(Reloj::now() + std::chrono::milliseconds(10));
    }

    // Writes bytes at por_segundo bytes a second (0: at once), answering between chunks.
    void Escribe(const std::string& bytes, size_t por_segundo)
    {
        if (cortado) return;
        const Reloj::time_point inicio = Reloj::now();
        size_t hecho = 0;
        while (hecho < bytes.size() && !parar) {
            size_t debidos = bytes.size();
            if (por_segundo > 0) {
                const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Reloj::now() - inicio).count();
                debidos = std::min(bytes.size(), static_cast<size_t>(us * static_cast<int64_t>(por_segundo) / 1000000) + 1);
            }
            if (debidos > hecho) {
                const ssize_t n = ::write(pty.Maestro(), bytes.data() + hecho, debidos - hecho);
                if (n > 0) {
                    hecho += static_cast<size_t>(n);
                } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                    struct pollfd p = {pty.Maestro(), POLLOUT, 0};
                    ::poll(&p, 1, 10);
                    continue;
                } else {
                    return;
                }
            }
            if (hecho >= bytes.size()) break;
            // The next byte is due at hecho / por_segundo seconds from the start.
            const Reloj::time_point siguiente =
                por_segundo > 0 ? inicio + std::chrono::microseconds(static_cast<int64_t>(hecho) * 1000000 /
                                                                     static_cast<int64_t>(por_segundo))
                                : Reloj::now() + std::chrono::milliseconds(1);
            Escucha(std::max(siguiente, Reloj::now()));
        }
    }

    // Reads what the engine writes until hasta, answering every pattern it completes.
    void Escucha(Reloj::time_point hasta)
    {
        for (;;) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(hasta - Reloj::now()).count();
            if (cortado || parar) {
                if (ms > 0) std::this_thread::sleep_until(std::min(hasta, Reloj::now() + std::chrono::milliseconds(10)));
                return;
            }
            struct pollfd p = {pty.Maestro(), POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(std::max<int64_t>(ms, 0))) > 0 && (p.revents & POLLIN)) {
                char buf[512];
                const ssize_t n = ::read(pty.Maestro(), buf, sizeof buf);
                if (n > 0) Oye(std::string(buf, static_cast<size_t>(n)));
            }
            if (Reloj::now() >= hasta) return;
        }
    }

    void Oye(const std::string& bytes)
    {
        std::string pendientes;
        {
            std::lock_guard<std::mutex> g(m);
            oido += bytes;
            por_responder += bytes;
            for (const auto& r : respuestas) {
                const size_t i = por_responder.find(r.first);
                if (i == std::string::npos) continue;
                por_responder.erase(0, i + r.first.size());
                pendientes += r.second;
            }
        }
        if (!pendientes.empty()) Escribe(pendientes, baudios > 0 ? static_cast<size_t>(baudios) / 10 : 0);
    }

    PseudoTerminal& pty;
    const int baudios;
    std::vector<Accion> pasos;
    std::vector<std::pair<std::string, std::string>> respuestas;
    std::thread hilo;
    std::atomic<bool> parar{false};
    std::atomic<bool> terminado{false};
    std::atomic<bool> cortado{false};
    mutable std::mutex m;
    std::string oido;           // everything the engine wrote
    std::string por_responder;  // what the engine wrote after the last pattern answered
    std::vector<Reloj::time_point> fines;
};
