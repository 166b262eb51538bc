// A program of the same user that drives the engine as other programs do, through raw POSIX
// calls of its own: it writes requests into the request queue "OrvexApiMsgQ<n>_tx" and reads
// replies from "_rx", writes and reads the packet files of a folder and waits on the named event,
// and sends the notice records (wParam, lParam) through the notice socket.
#pragma once

#include <fcntl.h>
#include <mqueue.h>
#include <semaphore.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

class ClienteAPI {
public:
    // The client of queue number n (nothing opened yet).
    explicit ClienteAPI(uint32_t n) : numero(n) {}
    ~ClienteAPI()
    {
        Cierra();
        mq_unlink(Nombre("_tx").c_str());
        mq_unlink(Nombre("_rx").c_str());
        if (socket_avisos >= 0) close(socket_avisos);
        if (evento != SEM_FAILED) sem_close(evento);
    }
    ClienteAPI(const ClienteAPI&) = delete;
    ClienteAPI& operator=(const ClienteAPI&) = delete;

    // The host name of a queue of this client's number with the suffix ("_tx" or "_rx").
    std::string Nombre(const char* sufijo) const
    {
        return "/OrvexApiMsgQ" + std::to_string(numero) + sufijo + "." + std::to_string(geteuid());
    }
    // Opens (creating) the request queue for writing and the reply queue for reading.
    bool Abre()
    {
        mq_attr a{};
        a.mq_maxmsg = 10;
        a.mq_msgsize = 1024;
        tx = mq_open(Nombre("_tx").c_str(), O_WRONLY | O_CREAT, 0600, &a);
        rx = mq_open(Nombre("_rx").c_str(), O_RDONLY | O_CREAT, 0600, &a);
        return tx != static_cast<mqd_t>(-1) && rx != static_cast<mqd_t>(-1);
    }
    void Cierra()
    {
        if (tx != static_cast<mqd_t>(-1)) mq_close(tx);
        if (rx != static_cast<mqd_t>(-1)) mq_close(rx);
        tx = rx = static_cast<mqd_t>(-1);
    }
    // Puts the bytes as one message into the request queue.
    bool Envia(const std::string& bytes) { return mq_send(tx, bytes.data(), bytes.size(), 0) == 0; }
    // The next reply, waiting up to ms; false when none came.
    bool Recibe(std::string& respuesta, int ms = 200)
    {
        char b[1024];
        const timespec t = Plazo(ms);
        const ssize_t n = mq_timedreceive(rx, b, sizeof b, nullptr, &t);
        if (n < 0) return false;
        respuesta.assign(b, static_cast<size_t>(n));
        return true;
    }
    // Connects to the notice socket at path.
    bool Conecta_Avisos(const std::string& path)
    {
        socket_avisos = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        if (path.size() >= sizeof a.sun_path) return false;
        std::memcpy(a.sun_path, path.c_str(), path.size());
        return connect(socket_avisos, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    // Sends one notice record: wParam, then lParam, 32-bit little-endian.
    bool Aviso(uint32_t w, uint32_t l)
    {
        unsigned char r[8];
        for (int i = 0; i < 4; ++i) {
            r[i] = static_cast<unsigned char>(w >> (8 * i));
            r[4 + i] = static_cast<unsigned char>(l >> (8 * i));
        }
        return write(socket_avisos, r, sizeof r) == static_cast<ssize_t>(sizeof r);
    }
    // The packet files: the request written into folder, the reply read from it.
    static void Escribe_Paquete(const std::string& carpeta, const std::string& bytes)
    {
        std::ofstream(carpeta + "/PACKETTX.DAT", std::ios::binary) << bytes;
    }
    static std::string Lee_Respuesta(const std::string& carpeta)
    {
        std::ifstream f(carpeta + "/PACKETRX.DAT", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    // Waits up to ms for the named event of this user and takes it.
    bool Espera_Evento(int ms)
    {
        if (evento == SEM_FAILED)
            evento = sem_open(("/EventOrvexAPI." + std::to_string(geteuid())).c_str(), O_CREAT, 0600, 0);
        if (evento == SEM_FAILED) return false;
        const timespec t = Plazo(ms);
        return sem_timedwait(evento, &t) == 0;
    }

private:
    static timespec Plazo(int ms)
    {
        timespec t{};
        clock_gettime(CLOCK_REALTIME, &t);
        t.tv_sec += ms / 1000;
        t.tv_nsec += (ms % 1000) * 1000000L;
        if (t.tv_nsec >= 1000000000L) {
            t.tv_sec += 1;
            t.tv_nsec -= 1000000000L;
        }
        return t;
    }

    uint32_t numero;
    mqd_t tx = static_cast<mqd_t>(-1);
    mqd_t rx = static_cast<mqd_t>(-1);
    int socket_avisos = -1;
    sem_t* evento = SEM_FAILED;
};
