/*
 * Runs one blocking TCP connection, from connecting through sending and receiving to closing.
 * Conecta must succeed first, because the transfer methods refuse to work while conectado is
 * false. The owner thread alone uses conectado; socket_ is shared with Interrumpe, so it is
 * changed only under cerrojo. A failed send closes the connection, whereas a failed receive leaves
 * that to the owner.
 */
#include "base/TSocketTCP.h"

#include <cerrno>
#include <string>
#include <vector>

#include "platform/error/LastError.h"
#include "platform/net/Net.h"
#include "platform/threads/Thread.h"

namespace {

// The pause after a connect and after each piece of RecibeTodo.
constexpr uint32_t kPausaMs = 100;
// The most bytes one receive of RecibeTodo asks for.
constexpr int kPiezaRecibeTodo = 65535;
// Room Recibe leaves after the bytes asked for.
constexpr int kHolguraRecibe = 11;

// text, and " timeout" behind it when the operation failed because its deadline passed.
DString Texto_Fallo(const char* texto)
{
    DString r(texto);
    if (plat::GetLastError() == ETIMEDOUT) r << " timeout";
    return r;
}

}  // namespace

TSocketTCP::TSocketTCP() : puerto(0), socket_(plat::kNoTcpSocket), conectado(false) {}

TSocketTCP::~TSocketTCP() { Cierra(); }

bool TSocketTCP::Conecta(DString& error)
{
    if (conectado) {
        error = "Socket Already oppened!";
        return false;
    }
    plat::TcpConnectFailure fallo = plat::TcpConnectFailure::None;
    const plat::TcpSocket s = plat::TcpConnect(host.c_str(), puerto, &fallo);
    if (s == plat::kNoTcpSocket) {
        if (fallo == plat::TcpConnectFailure::Resolve) {
            error = "Error: Host not found er=";
            error << plat::GetLastError();
        } else {
            error = Texto_Fallo("Error connect: SOCKET_ERROR");
        }
        return false;
    }
    {
        // The connect ran outside the lock, so Interrumpe never waits for it; only the store needs
        // guarding.
        const std::lock_guard<std::mutex> lock(cerrojo);
        socket_ = s;
    }
    plat::Sleep(kPausaMs);
    conectado = true;
    return true;
}

bool TSocketTCP::Envia(const char* datos, int n, DString& error)
{
    if (!conectado) {
        error = "Socket Closed in send!";
        return false;
    }
    // With n of 0 or less nothing is sent and the call succeeds.
    if (n > 0 && !plat::TcpSend(socket_, datos, size_t(n))) {
        // The text is made before Cierra, whose platform calls could replace the last error that
        // Texto_Fallo reads.
        error = Texto_Fallo("Error send: SOCKET_ERROR");
        Cierra();
        return false;
    }
    return true;
}

bool TSocketTCP::Recibe(DString& buffer, int& n, DString& error)
{
    if (!conectado) {
        error = "Socket Closed in recv!";
        return false;
    }
    // A negative n would turn into a huge size_t in the receive call.
    if (n < 0) n = 0;
    buffer.rellena(0, n + kHolguraRecibe);
    const long r = plat::TcpReceive(socket_, &buffer[0], size_t(n));
    if (r < 0) {
        error = Texto_Fallo("Error recv: SOCKET_ERROR");
        return false;
    }
    n = int(r);
    return true;
}

bool TSocketTCP::RecibeTodo(DString& texto, int& total, DString& error)
{
    total = 0;
    if (!conectado) {
        error = "Socket Closed in RecibeTodo!";
        return false;
    }
    // The extra byte holds the terminator when a piece fills all 65535 bytes.
    std::vector<char> pieza(kPiezaRecibeTodo + 1);
    long r;
    while ((r = plat::TcpReceive(socket_, pieza.data(), kPiezaRecibeTodo)) > 0) {
        // Tested before appending, so total stays within 1048576. After this error texto keeps the
        // earlier pieces and the connection remains open.
        if (total + r > kMaxRecibeTodo) {
            error = "Error recv: SOCKET_ERROR too large";
            return false;
        }
        pieza[size_t(r)] = 0;
        plat::Sleep(kPausaMs);
        texto << pieza.data();
        total += int(r);
    }
    // The loop ends on 0 when the peer closed, or on a negative value for an error.
    if (r < 0) {
        error = Texto_Fallo("Error recv: SOCKET_ERROR");
        return false;
    }
    if (total == 0) {
        error = "socket error: buf=0";
        return false;
    }
    return true;
}

void TSocketTCP::Cierra()
{
    if (conectado) {
        // Closing and resetting happen under one lock, so Interrumpe cannot act on a socket number
        // that is already closed.
        const std::lock_guard<std::mutex> lock(cerrojo);
        plat::TcpShutdown(socket_);
        plat::TcpClose(socket_);
        socket_ = plat::kNoTcpSocket;
    }
    conectado = false;
}

void TSocketTCP::Interrumpe()
{
    const std::lock_guard<std::mutex> lock(cerrojo);
    // Only shuts down: socket_ and conectado stay as they are until the owner's Cierra releases
    // the socket.
    plat::TcpShutdown(socket_);
}
