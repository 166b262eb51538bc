// The serial devices of the host as the engine's port numbers: one table from port number to
// device, used to list the ports and to open one. /dev/ttyS<k> is port k, listed only where sysfs
// reports a UART behind it (its type is not 0); /dev/ttyUSB<k> is port 100 + k, /dev/ttyACM<k>
// 200 + k, /dev/rfcomm<k> 300 + k (k below 100 in each block); the i-th host path of the extra
// list (";"-separated, empty parts skipped, i from 0, below 100) is port 400 + i. Negative port
// numbers name no device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Ports in each block of the table.
constexpr int32_t kSerialBlock = 100;
// First port of each kind of device.
constexpr int32_t kSerialFirstUart = 0;
constexpr int32_t kSerialFirstUsb = 100;
constexpr int32_t kSerialFirstAcm = 200;
constexpr int32_t kSerialFirstRfcomm = 300;
constexpr int32_t kSerialFirstExtra = 400;

// One serial device that is present.
struct SerialDevice {
    int32_t port;                // its port number
    std::string path;            // the host path of the device
    std::u16string description;  // the path, then " (" its /dev/serial/by-id name ")" when it has one
};

// Reads devices below dev and sysfs below sys instead of "/dev" and "/sys" (tests).
void SetSerialRoots(const std::string& dev, const std::string& sys);
// Back to "/dev" and "/sys".
void ResetSerialRoots();
// Every device present, in port-number order; extra is the ";"-separated list of further host
// paths (null for none); a path that does not exist or is a folder is not listed.
std::vector<SerialDevice> ListSerialDevices(const char16_t* extra);
// The device present with that port number, with the same extra list; false when none.
bool FindSerialDevice(int32_t port, const char16_t* extra, SerialDevice& device);

}  // namespace plat
