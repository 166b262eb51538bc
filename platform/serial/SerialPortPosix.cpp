/*
 * Runs one tty through a non-blocking descriptor: termios and ioctl calls shape the line, while
 * reads and writes wait in poll until a deadline taken from the installed clock. Open takes the
 * device, puts it in raw mode, stores the descriptor and only then sets the speed and the modem
 * lines, since those steps work on the stored one. Read and Write work out a new deadline at each
 * call from the time-outs last stored. Where TakeFault returns true, a call fails before it
 * touches the device.
 */
#include "platform/serial/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/clock/Clock.h"
#include "platform/files/FaultHook.h"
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

// Raises (TIOCMBIS) or drops (TIOCMBIC) the modem lines; a line without modem lines (ENOTTY, a
// pseudo-terminal) is logged once.
bool ModemLines(int fd, unsigned long request, int lines)
{
    if (ioctl(fd, request, &lines) == 0) return true;
    const int e = errno;
    // One flag for the whole process, so a second port without modem lines adds no further log
    // line.
    static std::atomic<bool> logged{false};
    if (e == ENOTTY && !logged.exchange(true)) LogLine("serial: the line has no modem lines; DTR and RTS are left alone");
    // Logging may change errno, by which callers of Escape tell ENOTTY.
    errno = e;
    return false;
}

int64_t Now() { return CurrentClock().MonotonicMilliseconds(); }

// Milliseconds from now to end, 0 when it has passed, at most max.
uint32_t Left(int64_t end, uint32_t max)
{
    const int64_t left = end - Now();
    // A passed deadline becomes 0 before the cast, as a negative value would wrap to a huge wait.
    // With 300 ms left and max 250 the result is 250.
    return left <= 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(left, max));
}

}  // namespace

bool SerialPort::Open(const char* path, int32_t speed)
{
    if (fd >= 0) {
        errno = EBUSY;
        return false;
    }
    if (TakeFault(Fault::SerialOpen)) return false;
    // O_NONBLOCK keeps the open from waiting for a carrier and makes a full output queue answer
    // EAGAIN, on which Write's time-out rests; O_NOCTTY keeps the device from becoming the
    // controlling terminal.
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
    // cfmakeraw leaves CSTOPB and CRTSCTS as an earlier user of the line set them. CSIZE covers
    // several bits, so it is cleared before CS8 goes in.
    t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS | CSIZE);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // With both at 0 the driver adds no waiting of its own; poll does the timing.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (tcsetattr(d, TCSANOW, &t) != 0) {
        const int e = errno;
        ::close(d);
        errno = e;
        return false;
    }
    // SetSpeed and Close work on the member, so it is stored before the speed is known to be
    // accepted; on failure Close releases it again.
    fd = d;
    timeouts = SerialTimeouts();
    if (!SetSpeed(speed)) {
        const int e = errno;
        Close();
        errno = e;
        return false;
    }
    ModemLines(fd, TIOCMBIS, TIOCM_DTR | TIOCM_RTS);
    return true;
}

bool SerialPort::SetSpeed(int32_t speed)
{
    const speed_t c = SpeedConstant(speed);
    // B0 must not reach cfsetospeed, where it means hang up.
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

bool SerialPort::GetTimeouts(SerialTimeouts& out) const
{
    if (fd < 0) {
        errno = EBADF;
        return false;
    }
    out = timeouts;
    return true;
}

bool SerialPort::SetTimeouts(const SerialTimeouts& t)
{
    if (fd < 0) {
        errno = EBADF;
        return false;
    }
    if (TakeFault(Fault::SerialTimeouts)) return false;
    timeouts = t;
    return true;
}

int SerialPort::Read(char* buffer, size_t max, uint32_t limitMs)
{
    if (fd < 0) {
        errno = EBADF;
        return -1;
    }
    if (TakeFault(Fault::SerialRead)) return -1;
    if (max == 0) return 0;
    // A multiplier of 10, max 20 and a constant of 50 give 250 ms, which a limitMs of 100 cuts to
    // 100.
    uint64_t total = uint64_t(timeouts.readTotalMultiplier) * max + timeouts.readTotalConstant;
    if (total == 0) total = kSerialReadMaxWaitMs;
    total = std::min<uint64_t>({total, kSerialReadMaxWaitMs, limitMs});
    const int64_t end = Now() + static_cast<int64_t>(total);
    size_t got = 0;
    // The first pass polls even with no time left, so a limitMs of 0 still collects bytes already
    // queued.
    for (;;) {
        uint32_t wait = Left(end, kSerialReadMaxWaitMs);
        if (got > 0) {
            if (wait == 0) break;
            // The gap is counted anew after each chunk: with 150 ms of the total left and an
            // interval of 20, the wait is 20.
            if (timeouts.readInterval > 0) wait = std::min(wait, timeouts.readInterval);
        }
        struct pollfd p = {fd, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(wait));
        if (r < 0 && errno == EINTR) continue;
        // Bytes already in the buffer are returned rather than lost to the error.
        if (r < 0) return got > 0 ? static_cast<int>(got) : -1;
        // The wait passed: the total, or the gap after the last byte.
        if (r == 0) break;
        // A hung-up or failed line with nothing left to read: the device is gone.
        if ((p.revents & POLLIN) == 0) {
            errno = EIO;
            return got > 0 ? static_cast<int>(got) : -1;
        }
        // A hang-up reported together with POLLIN also comes here, so bytes queued before it are
        // still delivered.
        const ssize_t n = ::read(fd, buffer + got, max - got);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return got > 0 ? static_cast<int>(got) : -1;
        }
        // A hung-up line reads as the end of the file.
        if (n == 0) {
            errno = EIO;
            return got > 0 ? static_cast<int>(got) : -1;
        }
        got += static_cast<size_t>(n);
        if (got == max) break;
    }
    return static_cast<int>(got);
}

bool SerialPort::Write(const char* data, size_t n)
{
    if (fd < 0) {
        errno = EBADF;
        return false;
    }
    if (n == 0) return true;
    if (TakeFault(Fault::SerialWrite)) return false;
    uint64_t total = uint64_t(timeouts.writeTotalMultiplier) * n + timeouts.writeTotalConstant;
    if (total == 0) total = kSerialWriteMaxMs;
    // However the peer drains the line, the whole write ends within its total.
    const int64_t end = Now() + static_cast<int64_t>(std::min<uint64_t>(total, INT32_MAX));
    // The driver may take only part of the data, so done marks where the next piece starts.
    // Success means the driver has accepted every byte, not that the line has sent them; an output
    // purge can still drop some.
    size_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(fd, data + done, n - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                const uint32_t left = Left(end, INT32_MAX);
                struct pollfd p = {fd, POLLOUT, 0};
                if (left == 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) {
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

bool SerialPort::Escape(int code)
{
    if (fd < 0) {
        errno = EBADF;
        return false;
    }
    switch (code) {
    // TCOOFF and TCOON stop and restart this side's output and send no character to the peer.
    case kSerialSetXoff: return tcflow(fd, TCOOFF) == 0;
    case kSerialSetXon: return tcflow(fd, TCOON) == 0;
    case kSerialSetRts: return ModemLines(fd, TIOCMBIS, TIOCM_RTS);
    case kSerialClrRts: return ModemLines(fd, TIOCMBIC, TIOCM_RTS);
    case kSerialSetDtr: return ModemLines(fd, TIOCMBIS, TIOCM_DTR);
    case kSerialClrDtr: return ModemLines(fd, TIOCMBIC, TIOCM_DTR);
    case kSerialSetBreak: return ioctl(fd, TIOCSBRK) == 0;
    case kSerialClrBreak: return ioctl(fd, TIOCCBRK) == 0;
    default: errno = EINVAL; return false;
    }
}

bool SerialPort::Purge(SerialQueue queue)
{
    if (fd < 0) {
        errno = EBADF;
        return false;
    }
    if (TakeFault(Fault::SerialPurge)) return false;
    return tcflush(fd, queue == SerialQueue::Input ? TCIFLUSH : TCOFLUSH) == 0;
}

void SerialPort::Close()
{
    if (fd < 0) return;
    // The exclusive mark belongs to the terminal and the lock to the open file description, so a
    // duplicate descriptor could keep both alive past the close; they are released by hand first.
    ioctl(fd, TIOCNXCL);
    flock(fd, LOCK_UN);
    ::close(fd);
    fd = -1;
}

}  // namespace plat
