// An open serial port over termios: raw 8N1 without flow control, opened for exclusive use
// (TIOCEXCL and an exclusive flock, which binds root too), with DTR and RTS raised, a line speed
// from 1,200 to 230,400 bit/s, the handheld driver's time-outs for reads and writes, the escape
// functions of the modem lines, purge and close. Times are counted on the installed clock
// (platform/clock), and every wait is one poll, so a clock that stands still never holds a call.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// The longest one read waits, whatever its time-outs, so that a reader checking a stop request
// sees it within a second.
constexpr uint32_t kSerialReadMaxWaitMs = 1000;
// The write total of a port whose write time-outs are both 0.
constexpr uint32_t kSerialWriteMaxMs = 1000;

// The time-outs of a port, in milliseconds, as the handheld's serial driver takes them.
struct SerialTimeouts {
    uint32_t readInterval = 0;                       // longest gap after a byte before a read returns; 0 none
    uint32_t readTotalMultiplier = 0;                // per byte asked, part of a read's total
    uint32_t readTotalConstant = 0;                  // the rest of a read's total (both 0: kSerialReadMaxWaitMs)
    uint32_t writeTotalMultiplier = 0;               // per byte written, part of a write's total
    uint32_t writeTotalConstant = kSerialWriteMaxMs; // the rest of a write's total (both 0: kSerialWriteMaxMs)
};

// The queues a purge empties.
enum class SerialQueue { Input, Output };

// The handheld's escape functions of a line (EscapeCommFunction's codes).
constexpr int kSerialSetXoff = 1;   // stop sending, as if XOFF came
constexpr int kSerialSetXon = 2;    // send again, as if XON came
constexpr int kSerialSetRts = 3;    // raise RTS
constexpr int kSerialClrRts = 4;    // drop RTS
constexpr int kSerialSetDtr = 5;    // raise DTR
constexpr int kSerialClrDtr = 6;    // drop DTR
constexpr int kSerialSetBreak = 8;  // hold the line in break
constexpr int kSerialClrBreak = 9;  // end the break

// One open port; not copyable; closed by Close or by the destructor.
class SerialPort {
public:
    SerialPort() = default;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;
    ~SerialPort() { Close(); }

    // Opens the device at path, takes it for exclusive use, sets raw 8N1 at speed (bit/s) and
    // raises DTR and RTS (a line without modem lines, such as a pseudo-terminal, is logged once);
    // the time-outs start as SerialTimeouts's defaults. False, with errno set and nothing held,
    // when it is open already, held by another, or any step fails.
    bool Open(const char* path, int32_t speed);
    // Sets the line speed (a standard one from 1,200 to 230,400 bit/s); false otherwise.
    bool SetSpeed(int32_t speed);
    // The port's time-outs into out; false (EBADF) when closed.
    bool GetTimeouts(SerialTimeouts& out) const;
    // Makes t the port's time-outs; false when closed or the setting fails.
    bool SetTimeouts(const SerialTimeouts& t);
    // Reads up to max bytes into buffer: returns when max are in, when the read's total
    // (multiplier times max plus constant, at most kSerialReadMaxWaitMs and at most limitMs) has
    // passed, or when no byte followed the last one within the read interval. The count, 0 when
    // none came (success); -1 on an error, a hung-up line with nothing read, or a closed port.
    int Read(char* buffer, size_t max, uint32_t limitMs);
    // Writes all n bytes within the write total (multiplier times n plus constant); false on an
    // error, a closed port or when the time runs out (errno ETIMEDOUT). Nothing to write succeeds.
    bool Write(const char* data, size_t n);
    // Runs one of the escape functions kSerialSetXoff..kSerialClrBreak; false (errno) when the
    // line refuses it (ENOTTY: a line without modem lines), the code is unknown or it is closed.
    bool Escape(int code);
    // Drops what was received and not read yet (Input) or what was not sent yet (Output); false
    // when closed or the driver refuses.
    bool Purge(SerialQueue queue);
    // Closes the port; nothing when it is closed.
    void Close();
    // Whether the port is open.
    bool IsOpen() const { return fd >= 0; }

private:
    int fd = -1;               // the open device, -1 when closed
    SerialTimeouts timeouts;   // what reads and writes wait
};

}  // namespace plat
