// Open files: buffered streams (always binary) and handle files with 64-bit positions. Paths are
// engine paths resolved through the mount table (Mounts.h): reading falls back on the shipped
// folder, every opening that may write uses the writable side. Files created in the program
// folder get mode 0600.
#pragma once

#include <cstdint>
#include <cstdio>

namespace plat {

// An open handle file; null is the invalid handle.
class HandleFile;
using FileHandle = HandleFile*;

// Access bits of a handle file.
constexpr uint32_t kAccessRead = 0x80000000;
constexpr uint32_t kAccessWrite = 0x40000000;

// Share bits of a handle file: accepted and not enforced.
constexpr uint32_t kShareRead = 0x1;
constexpr uint32_t kShareWrite = 0x2;

// What opening a handle file does with an existing or missing file.
enum class Disposition {
    OpenExisting,  // opens an existing file; fails when it is missing
    CreateAlways,  // creates the file, truncating an existing one
    OpenAlways,    // opens an existing file, else creates it
};

// Opens path as a binary stream in fopen's mode ("r", "w" or "a", each with an optional "+";
// "b" is accepted and changes nothing). fresh: a file or link of that name is removed first and
// the file is created anew without following a link (for temporary and backup files). Null when
// it cannot be opened.
FILE* OpenStream(const char16_t* path, const char* mode, bool fresh = false);
// The next byte of a stream, 0-255, or -1 at its end or on a failed read.
inline int StreamGetc(FILE* stream) { return getc_unlocked(stream); }
// Puts back the byte just read from the stream, so that it is read again.
inline void StreamUngetc(FILE* stream, int c) { ungetc(c, stream); }
// Reads up to n bytes; the bytes read.
size_t StreamRead(FILE* stream, void* data, size_t n);
// Writes n bytes; the bytes written (fewer on failure).
size_t StreamWrite(FILE* stream, const void* data, size_t n);
// Moves the stream as fseeko does (origin SEEK_SET, SEEK_CUR or SEEK_END); true on success.
bool StreamSeek(FILE* stream, int64_t offset, int origin);
// The stream's position; -1 on failure.
int64_t StreamTell(FILE* stream);
// True once a read has hit the end of the stream.
bool StreamEof(FILE* stream);
// Hands the stream's buffered bytes to the system; true on success.
bool StreamFlush(FILE* stream);
// Flushes the stream and makes its bytes durable (fsync); true on success.
bool StreamSync(FILE* stream);
// Closes the stream; false when its last bytes could not be written or the close failed.
bool CloseStream(FILE* stream);

// Opens path as a handle file with the access and share bits and the disposition; fresh as for
// OpenStream. Null when it cannot be opened. A last part "Vol:" names a volume: it opens (with
// any access, nothing to read or write) only in the folder of a storage card mount.
FileHandle CreateFile(const char16_t* path, uint32_t access, uint32_t share, Disposition disposition,
                      bool fresh = false);
// Reads up to n bytes into data; read gets the bytes read; false on a failed read (the end of
// the file is not a failure).
bool ReadFile(FileHandle file, void* data, uint32_t n, uint32_t& read);
// Writes n bytes; written gets the bytes written; false unless all were written.
bool WriteFile(FileHandle file, const void* data, uint32_t n, uint32_t& written);
// Moves the file pointer to offset from origin (SEEK_SET, SEEK_CUR or SEEK_END); true on success.
bool SetFilePointer64(FileHandle file, int64_t offset, int origin);
// The file pointer; -1 on failure.
int64_t GetFilePointer64(FileHandle file);
// The size of the file in bytes; -1 on failure.
int64_t GetFileSize64(FileHandle file);
// Makes the file's bytes durable (fsync); true on success.
bool FlushFileBuffers(FileHandle file);
// Closes the file; false when the close failed. Null is ignored (true).
bool CloseHandle(FileHandle file);

}  // namespace plat
