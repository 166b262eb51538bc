// TCP connections: a blocking client socket with deadlines. A host is resolved through
// getaddrinfo and each of its addresses tried in turn; every wait (connect, send, receive) ends at
// its deadline; sends loop until every byte is out and never raise SIGPIPE. A failure sets the
// calling thread's last error to the host's errno (ETIMEDOUT for a passed deadline).
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// A connected socket; kNoTcpSocket when there is none.
using TcpSocket = int;
constexpr TcpSocket kNoTcpSocket = -1;

// The last error of a host name that does not resolve (the handheld's WSAHOST_NOT_FOUND).
constexpr uint32_t kTcpErrorHostNotFound = 11001;

// How long each operation may wait, in milliseconds.
struct TcpDeadlines {
    uint32_t connectMs = 20000;  // to connect to one address
    uint32_t sendMs = 20000;     // for a whole send to go out
    uint32_t receiveMs = 30000;  // for a receive to bring its first byte
};

// The deadlines of every operation from now on (process-wide; tests shorten them).
void SetTcpDeadlines(const TcpDeadlines& deadlines);
// The deadlines in force.
TcpDeadlines GetTcpDeadlines();

// Why TcpConnect failed.
enum class TcpConnectFailure {
    None,     // connected
    Resolve,  // the host has no address (last error kTcpErrorHostNotFound, or errno)
    Connect,  // no address took the connection (last error errno, ETIMEDOUT past the deadline)
};

// Connects to host (a name or a numeric address) on port, trying each address in turn; the
// socket, or kNoTcpSocket with failure (may be null) telling why.
TcpSocket TcpConnect(const char* host, int port, TcpConnectFailure* failure);
// Sends all n bytes; false when the peer is gone or the send deadline passed (some bytes may have
// gone out).
bool TcpSend(TcpSocket socket, const void* data, size_t n);
// Receives at most n bytes once they arrive: their count, 0 when the peer has closed, -1 on an
// error or when the receive deadline passed.
long TcpReceive(TcpSocket socket, void* buffer, size_t n);
// Shuts both directions down, waking a send or receive of another thread; the socket stays open.
void TcpShutdown(TcpSocket socket);
// Closes the socket (kNoTcpSocket is ignored).
void TcpClose(TcpSocket socket);

}  // namespace plat
