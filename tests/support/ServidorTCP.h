// A scripted TCP server on 127.0.0.1 (any free port) for the network client tests: connection i
// follows script i (connections past the scripts are closed at once), and everything each
// connection brings is recorded. The server runs on threads of its own and ends with the object.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ServidorTCP {
public:
    // One step of a connection's script.
    struct Paso {
        enum Tipo {
            Envia,      // sends datos after ms of reading what comes
            Espera,     // reads what comes for ms (a silent peer)
            LeeHasta,   // reads until what came ends with datos, at most ms
            NoLee,      // neither reads nor sends for ms (the client's sends fill the buffers)
        } tipo;
        std::string datos;
        int ms = 0;
    };
    using Guion = std::vector<Paso>;

    // Sends datos after ms.
    static Paso Enviar(const std::string& datos, int ms = 0) { return {Paso::Envia, datos, ms}; }
    // Stays silent, reading, for ms.
    static Paso Callar(int ms) { return {Paso::Espera, "", ms}; }
    // Reads until the bytes received end with fin, at most ms.
    static Paso Leer_Hasta(const std::string& fin, int ms = 2000) { return {Paso::LeeHasta, fin, ms}; }
    // Reads nothing for ms.
    static Paso No_Leer(int ms) { return {Paso::NoLee, "", ms}; }

    // Listens on 127.0.0.1; with recepcion_pequenya the connections take few bytes before they
    // stop reading. Puerto() is 0 when it could not listen. Each connection closes after its
    // script.
    explicit ServidorTCP(std::vector<Guion> guiones, bool recepcion_pequenya = false) : guiones(std::move(guiones))
    {
        escucha = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (escucha < 0) return;
        if (recepcion_pequenya) {
            const int poco = 4096;
            setsockopt(escucha, SOL_SOCKET, SO_RCVBUF, &poco, sizeof poco);
        }
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t largo = sizeof a;
        if (bind(escucha, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(escucha, 8) != 0 ||
            getsockname(escucha, reinterpret_cast<sockaddr*>(&a), &largo) != 0)
            return;
        puerto = ntohs(a.sin_port);
        aceptador = std::thread([this] { Acepta(); });
    }
    ~ServidorTCP()
    {
        parar = true;
        if (aceptador.joinable()) aceptador.join();
        for (std::thread& t : conexiones) t.join();
        if (escucha >= 0) close(escucha);
    }
    ServidorTCP(const ServidorTCP&) = delete;
    ServidorTCP& operator=(const ServidorTCP&) = delete;

    int Puerto() const { return puerto; }
    // The connections taken so far.
    int Conexiones() const { return aceptadas.load(); }
    // What connection i has brought so far.
    std::string Recibido(int i) const
    {
        const std::lock_guard<std::mutex> lock(cerrojo);
        return i >= 0 && i < int(recibido.size()) ? recibido[size_t(i)] : std::string();
    }

private:
    using Reloj = std::chrono::steady_clock;

    void Acepta()
    {
        while (!parar) {
            pollfd p{escucha, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            const int s = accept4(escucha, nullptr, nullptr, SOCK_CLOEXEC);
            if (s < 0) continue;
            const int i = aceptadas.load();
            {
                const std::lock_guard<std::mutex> lock(cerrojo);
                recibido.emplace_back();
            }
            aceptadas = i + 1;
            conexiones.emplace_back([this, s, i] { Atiende(s, i); });
        }
    }
    // Reads what comes on s for connection i until fin (may be empty) ends it or ms pass.
    void Lee(int s, int i, int ms, const std::string& fin)
    {
        const Reloj::time_point hasta = Reloj::now() + std::chrono::milliseconds(ms);
        char buf[4096];
        while (!parar) {
            if (!fin.empty()) {
                const std::lock_guard<std::mutex> lock(cerrojo);
                const std::string& r = recibido[size_t(i)];
                if (r.size() >= fin.size() && r.compare(r.size() - fin.size(), fin.size(), fin) == 0) return;
            }
            const auto queda = std::chrono::duration_cast<std::chrono::milliseconds>(hasta - Reloj::now()).count();
            if (queda <= 0) return;
            pollfd p{s, POLLIN, 0};
            if (poll(&p, 1, int(std::min<long long>(queda, 20))) <= 0) continue;
            const ssize_t n = recv(s, buf, sizeof buf, 0);
            if (n <= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(queda, 20)));
                continue;
            }
            const std::lock_guard<std::mutex> lock(cerrojo);
            recibido[size_t(i)].append(buf, size_t(n));
        }
    }
    void Atiende(int s, int i)
    {
        if (i < int(guiones.size())) {
            for (const Paso& paso : guiones[size_t(i)]) {
                if (parar) break;
                switch (paso.tipo) {
                case Paso::Envia:
                    Lee(s, i, paso.ms, "");
                    for (size_t at = 0; at < paso.datos.size();) {
                        const ssize_t n = send(s, paso.datos.data() + at, paso.datos.size() - at, MSG_NOSIGNAL);
                        if (n <= 0) break;
                        at += size_t(n);
                    }
                    break;
                case Paso::Espera: Lee(s, i, paso.ms, ""); break;
                case Paso::LeeHasta: Lee(s, i, paso.ms, paso.datos); break;
                case Paso::NoLee: {
                    const Reloj::time_point hasta = Reloj::now() + std::chrono::milliseconds(paso.ms);
                    while (!parar && Reloj::now() < hasta) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    break;
                }
                }
            }
        }
        shutdown(s, SHUT_RDWR);
        close(s);
    }

    std::vector<Guion> guiones;
    int escucha = -1;
    int puerto = 0;
    std::atomic<bool> parar{false};
    std::atomic<int> aceptadas{0};
    mutable std::mutex cerrojo;
    std::vector<std::string> recibido;
    std::thread aceptador;
    std::vector<std::thread> conexiones;  // touched by the accepting thread, then by the destructor
};
