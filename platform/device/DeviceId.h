// The device identifier a live-position service knows this device by: HMAC-SHA-256 (libsodium)
// of a fixed text of ours keyed by the host's machine id (/etc/machine-id, else
// /var/lib/dbus/machine-id, else a random id made once and kept with mode 0600 in the data
// directory), its first 16 bytes in lower-case hexadecimal. The machine id itself never leaves
// the process; the identifier is stable for one host and says nothing of its machine id.
#pragma once

#include <string>
#include <vector>

namespace plat {

// The identifier of this host (32 hexadecimal digits); false when no key could be had.
bool DeviceIdentifier(std::string& id);
// The identifier keyed by the first of machineIdFiles that holds a non-empty first line, else by
// the random id kept in keptFile (made first, mode 0600, when missing); false when none serves.
bool DeviceIdentifierFrom(const std::vector<std::string>& machineIdFiles, const std::string& keptFile,
                          std::string& id);

}  // namespace plat
