// A pseudo-terminal that stands in for a serial receiver: the test writes the receiver's bytes to
// the master side, and the engine opens the slave as the extra serial device of the settings
// (Com/Serial_Devices_Extra), port 400 + i. The slave is held open in raw mode, so that bytes
// written before the engine opens it keep their form and the line never hangs up in between.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

class PseudoTerminal {
public:
    PseudoTerminal()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        const char* nombre = ptsname(master);
        if (!nombre) return;
        ruta = nombre;
        esclavo = ::open(ruta.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (esclavo < 0) return;
        struct termios t;
        if (tcgetattr(esclavo, &t) != 0) return;
        cfmakeraw(&t);
        tcsetattr(esclavo, TCSANOW, &t);
    }
    ~PseudoTerminal()
    {
        if (esclavo >= 0) ::close(esclavo);
        if (master >= 0) ::close(master);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Whether both sides are open.
    bool Abierto() const { return master >= 0 && esclavo >= 0 && !ruta.empty(); }
    // The slave's path, to pass as an extra serial device.
    const std::string& Ruta() const { return ruta; }
    // Hangs the line up: closes the master side, as a receiver that is unplugged.
    void Cuelga()
    {
        if (master >= 0) ::close(master);
        master = -1;
    }
    // The master side; its terminal settings are the slave's (what stty shows of the line).
    int Maestro() const { return master; }
    // Writes all the bytes to the master side (what the engine reads); false on an error.
    bool Escribe(const std::string& bytes) const
    {
        size_t hecho = 0;
        while (hecho < bytes.size()) {
            const ssize_t n = ::write(master, bytes.data() + hecho, bytes.size() - hecho);
            if (n < 0) {
                struct pollfd p = {master, POLLOUT, 0};
                if (::poll(&p, 1, 1000) <= 0) return false;
                continue;
            }
            hecho += static_cast<size_t>(n);
        }
        return true;
    }
    // Reads what the engine wrote to the slave, waiting at most ms for the first bytes.
    std::string Lee(int ms) const
    {
        std::string out;
        struct pollfd p = {master, POLLIN, 0};
        while (::poll(&p, 1, ms) > 0) {
            char buf[512];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, static_cast<size_t>(n));
            ms = 20;
        }
        return out;
    }

private:
    int master = -1;
    int esclavo = -1;
    std::string ruta;
};
