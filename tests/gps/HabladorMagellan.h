// A scripted Magellan receiver on the master side of a pseudo-terminal: it answers our PMGNCMD
// commands with the lines scripted for each command word, ending each download with
// PMGNCMD,END. While handshaking is on (HANDON, until HANDOFF) it holds each PMGN line after the
// first until our PMGNCSM carries the checksum characters of the line before it, giving up after
// a time-out, and counts which lines were acknowledged.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "gps/TMensajeNMEA.h"
#include "support/PseudoTerminal.h"

class HabladorMagellan {
public:
    // How long a line waits for its acknowledgement before the next one goes (ms).
    static constexpr int kEsperaAcuse = 1500;

    explicit HabladorMagellan(PseudoTerminal& pty) : pty(pty) {}
    ~HabladorMagellan() { Para(); }

    // A whole sentence of the text between "$" and "*", with its checksum and CR LF.
    static std::string Sentencia(const std::string& cuerpo)
    {
        char cs[8];
        std::snprintf(cs, sizeof cs, "*%02X\r\n", static_cast<unsigned>(TMensajeNMEA::Checksum(cuerpo.c_str(), -1)));
        return "$" + cuerpo + cs;
    }

    // The lines sent for the command word (WAYPOINT, ROUTE, TRACK, VERSION), before END.
    void Guion(const std::string& comando, std::vector<std::string> lineas) { guiones[comando] = std::move(lineas); }
    // Whether a download ends with PMGNCMD,END (true by default).
    bool Con_Fin = true;

    void Empieza()
    {
        hilo = std::thread([this] { Corre(); });
    }
    void Para()
    {
        parar = true;
        if (hilo.joinable()) hilo.join();
    }
    // What the engine wrote so far.
    std::string Oido() const
    {
        std::lock_guard<std::mutex> g(m);
        return oido;
    }
    // The lines that our PMGNCSM acknowledged, by their text.
    std::set<std::string> Acusados() const
    {
        std::lock_guard<std::mutex> g(m);
        return acusados;
    }

private:
    void Corre()
    {
        std::string pendiente;
        while (!parar) {
            std::string linea;
            if (!Linea(pendiente, linea, 20)) continue;
            for (const auto& g : guiones) {
                if (linea.find("PMGNCMD," + g.first) == std::string::npos) continue;
                Juega(g.second, pendiente, g.first != "VERSION");
            }
            if (linea.find("PMGNCMD,HANDOFF") != std::string::npos) handshake = false;
            if (linea.find("PMGNCMD,HANDON") != std::string::npos) handshake = true;
        }
    }

    // Sends the lines; each PMGN line under handshaking waits for its acknowledgement.
    void Juega(const std::vector<std::string>& lineas, std::string& pendiente, bool descarga)
    {
        std::vector<std::string> todas = lineas;
        if (Con_Fin && descarga) todas.push_back(Sentencia("PMGNCMD,END"));
        for (const std::string& l : todas) {
            if (parar) return;
            pty.Escribe(l);
            const size_t estrella = l.find('*');
            if (!handshake || l.rfind("$PMGN", 0) != 0 || estrella == std::string::npos) continue;
            const std::string acuse = "PMGNCSM," + l.substr(estrella + 1, 2);
            const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEsperaAcuse);
            while (!parar && std::chrono::steady_clock::now() < fin) {
                std::string oida;
                if (!Linea(pendiente, oida, 10)) continue;
                if (oida.find(acuse) != std::string::npos) {
                    std::lock_guard<std::mutex> g(m);
                    acusados.insert(l);
                    break;
                }
            }
        }
    }

    // One line the engine wrote, waiting at most ms for bytes.
    bool Linea(std::string& pendiente, std::string& linea, int ms)
    {
        const size_t fin = pendiente.find('\n');
        if (fin != std::string::npos) {
            linea = pendiente.substr(0, fin + 1);
            pendiente.erase(0, fin + 1);
            return true;
        }
        struct pollfd p = {pty.Maestro(), POLLIN, 0};
        if (::poll(&p, 1, ms) > 0 && (p.revents & POLLIN)) {
            char buf[512];
            const ssize_t n = ::read(pty.Maestro(), buf, sizeof buf);
            if (n > 0) {
                std::lock_guard<std::mutex> g(m);
                oido.append(buf, static_cast<size_t>(n));
                pendiente.append(buf, static_cast<size_t>(n));
            }
        }
        return false;
    }

    PseudoTerminal& pty;
    std::map<std::string, std::vector<std::string>> guiones;
    std::atomic<bool> parar{false};
    bool handshake = false;
    std::thread hilo;
    mutable std::mutex m;
    std::string oido;
    std::set<std::string> acusados;
};
