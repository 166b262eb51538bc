// The registry stand-in over files: the folder "registry" of the data directory (mode 0700) holds
// one file per key path, named after the path with ASCII letters in lower case and every unit
// outside [a-z0-9 _-] written as %XX (ASCII) or %uXXXX, then ".reg". A file is the version line,
// then one line per value: name "=" text, in UTF-8, with "\" "=" CR LF written as \\ \= \r \n and
// an unpaired surrogate as \uXXXX. Lines that do not read back so are skipped. A handle keeps the
// values as they were at its open plus its own sets; its close reads the file again under the
// key's lock, applies the sets and puts the new file in place by rename (mode 0600, no fsync).
#include "platform/registry/Registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/codepage/Utf8.h"
#include "platform/files/FaultHook.h"
#include "platform/files/HostCreate.h"
#include "platform/files/Mounts.h"
#include "platform/files/Names.h"

namespace plat {

namespace {

// First line of every key file.
constexpr char kVersionLine[] = "OrvexRegistry 1";
// Longest encoded key path, in bytes, that makes a file name.
constexpr size_t kMaxEncodedPath = 240;
// Bytes read from a key file per piece.
constexpr size_t kReadPiece = 16384;

struct Value {
    std::u16string name;
    std::u16string text;
};

// Hash and equality of value names ignoring ASCII case.
struct HashName {
    size_t operator()(const std::u16string& name) const
    {
        size_t h = 14695981039346656037u;
        for (char16_t c : name) h = (h ^ FoldName(c)) * 1099511628211u;
        return h;
    }
};
struct EqualName {
    bool operator()(const std::u16string& a, const std::u16string& b) const { return SameName(a, b); }
};

// The values of a key in file order, indexed by their names ignoring ASCII case.
class Values {
public:
    // The value named name, ignoring ASCII case; null when absent.
    Value* Find(const std::u16string& name)
    {
        const auto at = index.find(name);
        return at == index.end() ? nullptr : &list[at->second];
    }
    // Appends the value unless one of its name is there already; true when appended.
    bool Add(Value&& value)
    {
        if (!index.emplace(value.name, list.size()).second) return false;
        list.push_back(std::move(value));
        return true;
    }
    void clear()
    {
        list.clear();
        index.clear();
    }
    const std::vector<Value>& All() const { return list; }

private:
    std::vector<Value> list;
    std::unordered_map<std::u16string, size_t, HashName, EqualName> index;
};

bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void AppendHex(std::string& out, unsigned value, int digits)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

// Value of a hex digit; -1 for any other character.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The file name of a key path; false when the path is empty or too long.
bool KeyFileName(const char16_t* path, std::string& name)
{
    if (path == nullptr || *path == 0) return false;
    name.clear();
    for (const char16_t* p = path; *p != 0; ++p) {
        const char16_t c = FoldName(*p);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' || c == '-') {
            name += char(c);
        } else if (c < 0x80) {
            name += '%';
            AppendHex(name, c, 2);
        } else {
            name += "%u";
            AppendHex(name, c, 4);
        }
        if (name.size() > kMaxEncodedPath) return false;
    }
    name += ".reg";
    return true;
}

// The host folder of the key files; false when the program folder cannot be mapped.
bool RegistryFolder(std::string& folder)
{
    HostEntry entry;
    if (!ResolvePath(kProgramFolder, Access::Write, entry)) return false;
    folder = entry.path + "/registry";
    return true;
}

// The lock of one key file, made on first use and kept for the life of the process.
std::mutex& KeyLock(const std::string& file)
{
    static std::mutex tableLock;
    static auto* locks = new std::map<std::string, std::unique_ptr<std::mutex>>();
    std::lock_guard<std::mutex> hold(tableLock);
    std::unique_ptr<std::mutex>& lock = (*locks)[file];
    if (!lock) lock = std::make_unique<std::mutex>();
    return *lock;
}

// Appends text escaped for a line of a key file.
void Escape(const std::u16string& text, std::string& out)
{
    std::u16string plain;
    auto flush = [&] {
        out += Utf16ToUtf8(plain);
        plain.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const char* escape = c == '\\' ? "\\\\" : c == '=' ? "\\=" : c == '\r' ? "\\r" : c == '\n' ? "\\n" : nullptr;
        if (escape != nullptr) {
            flush();
            out += escape;
        } else if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            plain += c;
            plain += text[++i];
        } else if (IsSurrogate(c)) {
            flush();
            out += "\\u";
            AppendHex(out, c, 4);
        } else {
            plain += c;
        }
    }
    flush();
}

// Reads one value line; false when it is garbled (bad UTF-8, a bad escape, a raw CR, no "=" or
// a second one).
bool ParseLine(std::string_view line, Value& value)
{
    std::u16string parts[2];
    int part = 0;
    size_t run = 0;  // start of the plain bytes not yet converted
    auto flush = [&](size_t end) {
        bool valid = true;
        if (end > run) parts[part] += Utf8ToUtf16(line.substr(run, end - run), &valid);
        return valid;
    };
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\r') return false;
        if (c == '=') {
            if (part == 1 || !flush(i)) return false;
            part = 1;
            run = i + 1;
        } else if (c == '\\') {
            if (!flush(i) || ++i >= line.size()) return false;
            const char e = line[i];
            if (e == '\\' || e == '=') {
                parts[part] += char16_t(e);
            } else if (e == 'r') {
                parts[part] += u'\r';
            } else if (e == 'n') {
                parts[part] += u'\n';
            } else if (e == 'u' && i + 4 < line.size()) {
                unsigned unit = 0;
                for (int k = 1; k <= 4; ++k) {
                    const int d = HexDigit(line[i + k]);
                    if (d < 0) return false;
                    unit = unit * 16 + unsigned(d);
                }
                if (!IsSurrogate(char16_t(unit))) return false;
                parts[part] += char16_t(unit);
                i += 4;
            } else {
                return false;
            }
            run = i + 1;
        }
    }
    if (!flush(line.size()) || part != 1) return false;
    value.name = std::move(parts[0]);
    value.text = std::move(parts[1]);
    return true;
}

// Sets name to text in values; a value of that name keeps its first spelling.
void Put(Values& values, const std::u16string& name, const std::u16string& text)
{
    if (Value* v = values.Find(name))
        v->text = text;
    else
        values.Add(Value{name, text});
}

// What reading a key file found.
enum class Read { Done, Missing, Failed };

// The values of a key file. Garbled lines, and every line of a file without the version line,
// are skipped; of two values of one name the first counts.
Read ReadKeyFile(const std::string& file, Values& values)
{
    values.clear();
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return errno == ENOENT ? Read::Missing : Read::Failed;
    std::string content;
    char piece[kReadPiece];
    for (;;) {
        const ssize_t got = read(fd, piece, sizeof piece);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            close(fd);
            return Read::Failed;
        }
        if (got == 0) break;
        content.append(piece, size_t(got));
    }
    close(fd);
    size_t start = content.find('\n');
    if (start == std::string::npos || content.compare(0, start, kVersionLine) != 0) return Read::Done;
    for (++start; start < content.size();) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        Value value;
        if (end > start && ParseLine(std::string_view(content).substr(start, end - start), value))
            values.Add(std::move(value));
        start = end + 1;
    }
    return Read::Done;
}

// Puts a new key file with the values in place of the old one; false, the old file unchanged,
// on failure.
bool WriteKeyFile(const std::string& folder, const std::string& file, const Values& values)
{
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    std::string content = kVersionLine;
    content += '\n';
    for (const Value& v : values.All()) {
        Escape(v.name, content);
        content += '=';
        Escape(v.text, content);
        content += '\n';
    }
    const std::string temporary = file + ".$$$";
    const int fd = OpenHost(temporary, O_WRONLY | O_CREAT | O_TRUNC, true);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, content.data(), content.size());
    ok = close(fd) == 0 && ok;
    ok = ok && !TakeFault(Fault::Rename) && rename(temporary.c_str(), file.c_str()) == 0;
    if (!ok) unlink(temporary.c_str());
    return ok;
}

}  // namespace

class RegistryKey {
public:
    std::string folder;  // host folder of the key files
    std::string file;    // host path of this key's file
    Values values;       // the values at the open, with this handle's sets
    std::vector<Value> sets; // the sets made through this handle, in order
    bool create = false; // opened by RegCreateKey: the file is made at close when missing
};

namespace {

RegKey OpenKey(const char16_t* path, bool create)
{
    std::string name;
    std::string folder;
    if (!KeyFileName(path, name) || !RegistryFolder(folder)) return nullptr;
    auto key = std::make_unique<RegistryKey>();
    key->folder = folder;
    key->file = folder + "/" + name;
    key->create = create;
    std::lock_guard<std::mutex> hold(KeyLock(key->file));
    const Read found = ReadKeyFile(key->file, key->values);
    if (found == Read::Failed || (found == Read::Missing && !create)) return nullptr;
    return key.release();
}

}  // namespace

RegKey RegOpenKey(const char16_t* path)
{
    return OpenKey(path, false);
}

RegKey RegCreateKey(const char16_t* path)
{
    return OpenKey(path, true);
}

bool RegQueryValueSize(RegKey key, const char16_t* name, uint32_t& bytes)
{
    if (key == nullptr || name == nullptr) return false;
    const Value* v = key->values.Find(name);
    if (v == nullptr) return false;
    bytes = uint32_t((v->text.size() + 1) * sizeof(char16_t));
    return true;
}

bool RegQueryValue(RegKey key, const char16_t* name, char16_t* out, uint32_t capacity, uint32_t& bytes)
{
    if (!RegQueryValueSize(key, name, bytes)) return false;
    if (out == nullptr || capacity < bytes) return false;
    const std::u16string& text = key->values.Find(name)->text;
    text.copy(out, text.size());
    out[text.size()] = 0;
    return true;
}

bool RegSetValue(RegKey key, const char16_t* name, const char16_t* text)
{
    if (key == nullptr || name == nullptr || text == nullptr) return false;
    Put(key->values, name, text);
    key->sets.push_back(Value{name, text});
    return true;
}

bool RegCloseKey(RegKey key)
{
    if (key == nullptr) return true;
    std::unique_ptr<RegistryKey> owned(key);
    std::lock_guard<std::mutex> hold(KeyLock(key->file));
    if (key->sets.empty()) {
        // Nothing to apply: only a created key whose file is missing is written (empty).
        struct stat st;
        if (!key->create || stat(key->file.c_str(), &st) == 0) return true;
        if (errno != ENOENT) return false;
    }
    Values current;
    const Read found = ReadKeyFile(key->file, current);
    // A file that cannot be read is never replaced: its values would be lost.
    if (found == Read::Failed) return false;
    if (key->sets.empty() && (found == Read::Done || !key->create)) return true;
    for (const Value& v : key->sets) Put(current, v.name, v.text);
    return WriteKeyFile(key->folder, key->file, current);
}

}  // namespace plat
