// The registry stand-in: keys below HKEY_LOCAL_MACHINE holding string values (REG_SZ), kept as
// one file per key path in the folder "registry" of the data directory. Key paths and value names
// match ignoring ASCII case. A key's changes are written when it is closed.
#pragma once

#include <cstdint>

namespace plat {

// An open key; null is the invalid handle.
class RegistryKey;
using RegKey = RegistryKey*;

// Opens the existing key at path below HKEY_LOCAL_MACHINE (e.g. u"SOFTWARE\\Velantis\\General");
// null when it does not exist or the path is empty, too long or unusable.
RegKey RegOpenKey(const char16_t* path);
// Opens the key at path, which is created at close when it does not exist yet; null as RegOpenKey.
RegKey RegCreateKey(const char16_t* path);
// Size in bytes of the value named name, as UTF-16 with its terminator; false when there is none.
bool RegQueryValueSize(RegKey key, const char16_t* name, uint32_t& bytes);
// Copies the value named name with its terminator into out (capacity bytes); bytes gets its size.
// False when there is none or it does not fit (bytes then still gets the size).
bool RegQueryValue(RegKey key, const char16_t* name, char16_t* out, uint32_t capacity, uint32_t& bytes);
// Sets the value named name to text (a string value, its size counting the terminator); false
// for a null key, name or text.
bool RegSetValue(RegKey key, const char16_t* name, const char16_t* text);
// Closes the key, writing it first when it changed (atomic replace, mode 0600); false when that
// write failed, the key file then keeping its previous content. Null is ignored (true).
bool RegCloseKey(RegKey key);

}  // namespace plat
