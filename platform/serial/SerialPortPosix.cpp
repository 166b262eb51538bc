#include "platform/serial/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>

#include "platform/log/PlatformLog.h"

namespace plat {

namespace {

// The termios constant of a line speed; B0 for one the line does not offer.
speed_t SpeedConstant(int32_t speed)
{
    struct Entry {
        int32_t bits;
        speed_t constant;
    };
    static constexpr Entry kSpeeds[] = {
        {1200, B1200},   {1800, B1800},     {2400, B2400},     {4800, B4800},   {9600, B9600},
        {19200, B19200}, {38400, B38400},   {57600, B57600},   {115200, B115200}, {230400, B230400},
    };
    for (const Entry& e : kSpeeds)
        if (e.bits == speed) return e.constant;
    return B0;
}

// Raises DTR and RTS; a line without modem lines (ENOTTY, a pseudo-terminal) is logged once.
void RaiseModemLines(int fd)
{
    int lines = TIOCM_DTR | TIOCM_RTS;
    if (ioctl(fd, TIOCMBIS, &lines) == 0) return;
    static std::atomic<bool> logged{false};
    if (errno == ENOTTY && !logged.exchange(true))
        LogLine("serial: the line has no modem lines; DTR and RTS are not raised");
}

}  // namespace

bool SerialPort::Open(const char* path, int32_t speed)
{
    if (fd >= 0) {
        errno = EBUSY;
        return false;
    }
    const int d = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (d < 0) return false;
    struct termios t;
    if (ioctl(d, TIOCEXCL) != 0 || flock(d, LOCK_EX | LOCK_NB) != 0 || tcgetattr(d, &t) != 0) {
        const int e = errno;
        ::close(d);
        errno = e;
        return false;
    }
    cfmakeraw(&t);
    t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS | CSIZE);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (tcsetattr(d, TCSANOW, &t) != 0) {
        const int e = errno;
        ::close(d);
        errno = e;
        return false;
    }
    fd = d;
    if (!SetSpeed(speed)) {
        const int e = errno;
        Close();
        errno = e;
        return false;
    }
    RaiseModemLines(fd);
    return true;
}

bool SerialPort::SetSpeed(int32_t speed)
{
    const speed_t c = SpeedConstant(speed);
    if (fd < 0 || c == B0) {
        errno = EINVAL;
        return false;
    }
    struct termios t;
    if (tcgetattr(fd, &t) != 0) return false;
    cfsetispeed(&t, c);
    cfsetospeed(&t, c);
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

int SerialPort::Read(char* buffer, size_t max, uint32_t timeoutMs)
{
    if (fd < 0) {
        errno = EBADF;
        return -1;
    }
    if (max == 0) return 0;
    if (timeoutMs > kSerialReadMaxWaitMs) timeoutMs = kSerialReadMaxWaitMs;
    struct pollfd p = {fd, POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, static_cast<int>(timeoutMs));
    } while (r < 0 && errno == EINTR);
    if (r < 0) return -1;
    if (r == 0) return 0;
    // A hung-up or failed line with nothing left to read: the device is gone.
    if ((p.revents & POLLIN) == 0) return -1;
    ssize_t n;
    do {
        n = ::read(fd, buffer, max);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    // A hung-up line reads as the end of the file.
    if (n == 0 && (p.revents & (POLLHUP | POLLERR)) != 0) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(n);
}

bool SerialPort::Write(const char* data, size_t n)
{
    if (fd < 0) {
        errno = EBADF;
        return false;
    }
    // However the peer drains the line, the whole write ends within kSerialWriteMaxMs.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSerialWriteMaxMs);
    size_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(fd, data + done, n - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
                struct pollfd p = {fd, POLLOUT, 0};
                if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) {
                    errno = ETIMEDOUT;
                    return false;
                }
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(w);
    }
    return true;
}

void SerialPort::Purge()
{
    if (fd >= 0) tcflush(fd, TCIOFLUSH);
}

void SerialPort::Close()
{
    if (fd < 0) return;
    ioctl(fd, TIOCNXCL);
    flock(fd, LOCK_UN);
    ::close(fd);
    fd = -1;
}

}  // namespace plat
