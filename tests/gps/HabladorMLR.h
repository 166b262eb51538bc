// A scripted MLR device on the master side of a pseudo-terminal: it answers the text commands
// we write with their scripted lines, and a binary download command with its packet bytes, sent
// only once the line is set to the speed the command names (it reads the pair's terminal
// settings, which the master shares with the slave the engine opened).
#pragma once

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "support/PseudoTerminal.h"

class HabladorMLR {
public:
    explicit HabladorMLR(PseudoTerminal& pty) : pty(pty) {}
    ~HabladorMLR() { Para(); }

    // Whenever we write a line beginning with prefijo, writes respuesta.
    void Responde(const std::string& prefijo, const std::string& respuesta) { textos[prefijo] = respuesta; }
    // Whenever we write a line beginning with prefijo, waits until the line runs at baudios
    // (a termios speed constant), then writes bytes.
    void Binario(const std::string& prefijo, speed_t baudios, const std::string& bytes)
    {
        binarios[prefijo] = {baudios, bytes};
    }
    void Empieza()
    {
        hilo = std::thread([this] { Corre(); });
    }
    void Para()
    {
        parar = true;
        if (hilo.joinable()) hilo.join();
    }
    // What we wrote so far.
    std::string Oido() const
    {
        std::lock_guard<std::mutex> g(m);
        return oido;
    }
    // Whether a binary answer went out at its speed.
    bool Binario_Enviado() const { return enviado.load(); }

private:
    struct Binaria {
        speed_t baudios;
        std::string bytes;
    };

    void Corre()
    {
        std::string pendiente;
        while (!parar) {
            struct pollfd p = {pty.Maestro(), POLLIN, 0};
            if (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
                char buf[512];
                const ssize_t n = ::read(pty.Maestro(), buf, sizeof buf);
                if (n > 0) {
                    std::lock_guard<std::mutex> g(m);
                    oido.append(buf, static_cast<size_t>(n));
                    pendiente.append(buf, static_cast<size_t>(n));
                }
            }
            size_t fin;
            while ((fin = pendiente.find('\n')) != std::string::npos) {
                const std::string linea = pendiente.substr(0, fin + 1);
                pendiente.erase(0, fin + 1);
                for (const auto& t : textos)
                    if (linea.rfind(t.first, 0) == 0) pty.Escribe(t.second);
                for (const auto& b : binarios)
                    if (linea.rfind(b.first, 0) == 0) Envia_A_Su_Velocidad(b.second);
            }
        }
    }

    // Waits up to 3 s for the line's speed, then writes the bytes; nothing at another speed.
    void Envia_A_Su_Velocidad(const Binaria& b)
    {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!parar && std::chrono::steady_clock::now() < fin) {
            struct termios t;
            if (tcgetattr(pty.Maestro(), &t) == 0 && cfgetospeed(&t) == b.baudios) {
                // The engine purges its input after the speed change: give it that moment.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                pty.Escribe(b.bytes);
                enviado = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    PseudoTerminal& pty;
    std::map<std::string, std::string> textos;
    std::map<std::string, Binaria> binarios;
    std::atomic<bool> parar{false};
    std::atomic<bool> enviado{false};
    std::thread hilo;
    mutable std::mutex m;
    std::string oido;
};
