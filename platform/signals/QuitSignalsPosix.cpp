/*
 * Turns SIGINT and SIGTERM into window messages by way of a pipe, since a handler may call only
 * async-signal-safe functions such as write. A thread polls that pipe beside a second one that
 * tells it to stop, and posts one message per byte read. Starting makes the pipes and the thread
 * before the handlers; stopping restores the handlers first and closes the pipes last.
 */
#include "platform/signals/QuitSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/messages/Messages.h"

namespace plat {

namespace {

// The write end the handlers use; -1 while the service is stopped.
volatile sig_atomic_t Pipe_Escritura = -1;

void Manejador(int senyal)
{
    // The handler can interrupt code that has yet to check errno.
    const int guardado = errno;
    const unsigned char n = static_cast<unsigned char>(senyal);
    const int fd = Pipe_Escritura;
    if (fd >= 0 && write(fd, &n, 1) < 0) {
        // A full pipe already holds a request to quit.
    }
    errno = guardado;
}

struct Servicio {
    int pipe[2] = {-1, -1};
    int parada[2] = {-1, -1};
    struct sigaction antes_int {};
    struct sigaction antes_term {};
    std::thread hilo;
};

// Not locked: StartQuitSignals and StopQuitSignals must not overlap.
Servicio* Activo = nullptr;

void Cierra(int (&fds)[2])
{
    for (int& fd : fds)
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
}

}  // namespace

bool StartQuitSignals(HWND window, uint32_t message)
{
    if (Activo) return false;
    auto* s = new Servicio;
    // Non-blocking at both ends, the signal pipe neither holds up the handler when full nor the
    // thread's read loop when empty.
    if (pipe2(s->pipe, O_CLOEXEC | O_NONBLOCK) != 0 || pipe2(s->parada, O_CLOEXEC) != 0) {
        Cierra(s->pipe);
        Cierra(s->parada);
        delete s;
        return false;
    }
    const int lectura = s->pipe[0], parada = s->parada[0];
    s->hilo = std::thread([lectura, parada, window, message] {
        for (;;) {
            pollfd fds[2] = {{lectura, POLLIN, 0}, {parada, POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents) return;
            unsigned char n;
            while (read(lectura, &n, 1) == 1) PostMessageW(window, message, n, 0);
        }
    });
    // Set before the handlers go in, so the first signal already finds the pipe.
    Pipe_Escritura = s->pipe[1];
    struct sigaction accion {};
    accion.sa_handler = &Manejador;
    sigemptyset(&accion.sa_mask);
    accion.sa_flags = SA_RESTART;
    sigaction(SIGINT, &accion, &s->antes_int);
    sigaction(SIGTERM, &accion, &s->antes_term);
    Activo = s;
    return true;
}

void StopQuitSignals()
{
    Servicio* s = Activo;
    if (!s) return;
    sigaction(SIGINT, &s->antes_int, nullptr);
    sigaction(SIGTERM, &s->antes_term, nullptr);
    Pipe_Escritura = -1;
    const char fin = 1;
    if (write(s->parada[1], &fin, 1) != 1) {
        // The thread ends with the pipe's close below as well.
    }
    // The thread must be gone before its descriptors close, as their numbers could be reused.
    if (s->hilo.joinable()) s->hilo.join();
    Cierra(s->pipe);
    Cierra(s->parada);
    delete s;
    Activo = nullptr;
}

}  // namespace plat
