// An open serial port over termios: raw 8N1 without flow control, opened for exclusive use
// (TIOCEXCL and an exclusive flock, which binds root too), with DTR and RTS raised, a line speed
// from 1,200 to 230,400 bit/s, reads that wait at most one second per call, writes, purge and
// close.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// The longest a read waits, so that a reader checking a stop request sees it within a second.
constexpr uint32_t kSerialReadMaxWaitMs = 1000;
// The longest a write takes before it gives up, however slowly the peer reads.
constexpr uint32_t kSerialWriteMaxMs = 1000;

// One open port; not copyable; closed by Close or by the destructor.
class SerialPort {
public:
    SerialPort() = default;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;
    ~SerialPort() { Close(); }

    // Opens the device at path, takes it for exclusive use, sets raw 8N1 at speed (bit/s) and
    // raises DTR and RTS (a line without modem lines, such as a pseudo-terminal, is logged once);
    // false, with errno set and nothing held, when it is open already, held by another, or any
    // step fails.
    bool Open(const char* path, int32_t speed);
    // Sets the line speed (a standard one from 1,200 to 230,400 bit/s); false otherwise.
    bool SetSpeed(int32_t speed);
    // Waits up to timeoutMs (at most kSerialReadMaxWaitMs) for bytes and reads up to max of
    // them into buffer: the count, 0 when none came in time, -1 on an error or a closed port.
    int Read(char* buffer, size_t max, uint32_t timeoutMs);
    // Writes all n bytes within kSerialWriteMaxMs; false on an error, a closed port or when the
    // time runs out (errno ETIMEDOUT). Nothing to write succeeds.
    bool Write(const char* data, size_t n);
    // Drops what was received and not read yet and what was not sent yet.
    void Purge();
    // Closes the port; nothing when it is closed.
    void Close();
    // Whether the port is open.
    bool IsOpen() const { return fd >= 0; }

private:
    int fd = -1;  // the open device, -1 when closed
};

}  // namespace plat
