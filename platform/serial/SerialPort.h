// An open serial port over termios: raw 8N1 without flow control, opened for exclusive use
// (TIOCEXCL), with a line speed, reads that wait at most one second per call, writes and close.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// The longest a read waits, so that a reader checking a stop request sees it within a second.
constexpr uint32_t kSerialReadMaxWaitMs = 1000;

// One open port; not copyable; closed by Close or by the destructor.
class SerialPort {
public:
    SerialPort() = default;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;
    ~SerialPort() { Close(); }

    // Opens the device at path, takes it for exclusive use and sets raw 8N1 at speed (bit/s);
    // false, with errno set and nothing held, when it is open already or any step fails.
    bool Open(const char* path, int32_t speed);
    // Sets the line speed (one of the standard ones from 50 to 921,600 bit/s); false otherwise.
    bool SetSpeed(int32_t speed);
    // Waits up to timeoutMs (at most kSerialReadMaxWaitMs) for bytes and reads up to max of
    // them into buffer: the count, 0 when none came in time, -1 on an error or a closed port.
    int Read(char* buffer, size_t max, uint32_t timeoutMs);
    // Writes all n bytes; false on an error or a closed port. Nothing to write succeeds.
    bool Write(const char* data, size_t n);
    // Drops what was received and not read yet.
    void DiscardInput();
    // Closes the port; nothing when it is closed.
    void Close();
    // Whether the port is open.
    bool IsOpen() const { return fd >= 0; }

private:
    int fd = -1;  // the open device, -1 when closed
};

}  // namespace plat
