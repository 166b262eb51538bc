/*
 * Runs blocking-style TCP calls over sockets that never block by themselves. Each operation fixes
 * an end time from the shared deadlines, tries its system call, and on "not ready yet" waits in
 * poll until the socket is ready or that time passes. Failures travel in errno up to the public
 * functions, which copy it into the thread's last error, so errno has to survive any cleanup in
 * between.
 */
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>

#include "platform/error/LastError.h"
#include "platform/files/FaultHook.h"
#include "platform/net/Net.h"

namespace plat {

namespace {

// Guards Deadlines, which is copied whole in and out, so an operation never sees a mix of old and
// new values.
std::mutex DeadlinesLock;
TcpDeadlines Deadlines;

using Clock = std::chrono::steady_clock;

// Milliseconds left until end, at least 0.
int Remaining(Clock::time_point end)
{
    // Whole milliseconds, rounded down. A passed end gives 0 and not a negative number, which poll
    // would take as "wait forever".
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Waits until socket is ready for events or end passes: true when ready (or in error, which the
// next call tells), false with errno ETIMEDOUT when the time ran out.
bool WaitFor(int socket, short events, Clock::time_point end)
{
    for (;;) {
        pollfd p{socket, events, 0};
        // The time left is worked out anew on each pass, so a wait interrupted by signals still
        // ends at the same moment.
        const int n = poll(&p, 1, Remaining(end));
        if (n > 0) return true;
        if (n == 0) {
            errno = ETIMEDOUT;
            return false;
        }
        if (errno != EINTR) return false;
    }
}

// Sets the last error from errno and answers failure.
template <class T>
T Fail(T value)
{
    SetLastError(uint32_t(errno));
    return value;
}

// Connects a new socket to one address within the deadline; the socket or -1 with errno set.
int ConnectOne(const addrinfo& a, uint32_t deadlineMs)
{
    // Non-blocking from the start, so connect returns EINPROGRESS at once and the wait is ours to
    // limit.
    const int s = socket(a.ai_family, a.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a.ai_protocol);
    if (s < 0) return -1;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(deadlineMs);
    int error = 0;
    if (connect(s, a.ai_addr, a.ai_addrlen) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            if (WaitFor(s, POLLOUT, end)) {
                socklen_t len = sizeof error;
                // Writable only means the attempt is over. SO_ERROR holds its outcome: 0 when
                // connected, otherwise a code such as ECONNREFUSED, which lands in error.
                if (getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &len) != 0) error = errno;
            } else {
                error = errno;
            }
        }
    }
    if (error != 0) {
        close(s);
        // close may change errno, so the cause is put back after it.
        errno = error;
        return -1;
    }
    return s;
}

}  // namespace

void SetTcpDeadlines(const TcpDeadlines& deadlines)
{
    const std::lock_guard<std::mutex> lock(DeadlinesLock);
    Deadlines = deadlines;
}

TcpDeadlines GetTcpDeadlines()
{
    const std::lock_guard<std::mutex> lock(DeadlinesLock);
    return Deadlines;
}

TcpSocket TcpConnect(const char* host, int port, TcpConnectFailure* failure)
{
    TcpConnectFailure ignored;
    TcpConnectFailure& why = failure ? *failure : ignored;
    why = TcpConnectFailure::Resolve;
    if (host == nullptr || *host == 0 || port <= 0 || port > 65535 || TakeFault(Fault::NetResolve)) {
        SetLastError(kTcpErrorHostNotFound);
        return kNoTcpSocket;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    char service[8];
    std::snprintf(service, sizeof service, "%d", port);
    addrinfo* list = nullptr;
    const int resolved = getaddrinfo(host, service, &hints, &list);
    if (resolved != 0) {
        // Only EAI_SYSTEM leaves its reason in errno; the other getaddrinfo codes are numbers of
        // their own and become "host not found".
        SetLastError(resolved == EAI_SYSTEM && errno != 0 ? uint32_t(errno) : kTcpErrorHostNotFound);
        return kNoTcpSocket;
    }
    why = TcpConnectFailure::Connect;
    if (TakeFault(Fault::NetConnect)) {
        freeaddrinfo(list);
        return Fail(kNoTcpSocket);
    }
    const uint32_t deadlineMs = GetTcpDeadlines().connectMs;
    int s = -1;
    // Gives errno a definite value before the loop; each failed attempt then replaces it, so the
    // last address tried decides the error.
    errno = ECONNREFUSED;
    // Each address gets the full deadline: with 20000 ms, three silent addresses can take about a
    // minute.
    for (const addrinfo* a = list; a != nullptr && s < 0; a = a->ai_next) s = ConnectOne(*a, deadlineMs);
    // Saved because freeaddrinfo may overwrite errno.
    const int error = errno;
    freeaddrinfo(list);
    if (s < 0) {
        errno = error;
        return Fail(kNoTcpSocket);
    }
    why = TcpConnectFailure::None;
    return s;
}

bool TcpSend(TcpSocket socket, const void* data, size_t n)
{
    if (TakeFault(Fault::NetSend)) return Fail(false);
    // One end time for the whole call, shared by every wait however many pieces the data goes out
    // in.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(GetTcpDeadlines().sendMs);
    const char* at = static_cast<const char*>(data);
    while (n > 0) {
        // May take only part of the data: if 1000 of 3000 bytes go, the next pass sends from byte
        // 1000 with 2000 left. With MSG_NOSIGNAL a closed peer shows as an error and raises no
        // signal.
        const ssize_t sent = send(socket, at, n, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            at += sent;
            n -= size_t(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(socket, POLLOUT, end)) return Fail(false);
            continue;
        }
        return Fail(false);
    }
    return true;
}

long TcpReceive(TcpSocket socket, void* buffer, size_t n)
{
    if (TakeFault(Fault::NetReceive)) return Fail(-1L);
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(GetTcpDeadlines().receiveMs);
    for (;;) {
        // Tried before any wait, so bytes that have already arrived are returned without polling.
        const ssize_t got = recv(socket, buffer, n, MSG_DONTWAIT);
        if (got >= 0) return long(got);
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return Fail(-1L);
        if (!WaitFor(socket, POLLIN, end)) return Fail(-1L);
    }
}

void TcpShutdown(TcpSocket socket)
{
    if (socket != kNoTcpSocket) shutdown(socket, SHUT_RDWR);
}

void TcpClose(TcpSocket socket)
{
    if (socket != kNoTcpSocket) close(socket);
}

}  // namespace plat
