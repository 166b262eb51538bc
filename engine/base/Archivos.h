// Compressed data: members of zip archives, tar archives (plain or gzip-compressed) and raw zlib
// buffers. Every function answers false (or a count of 0) on failure and writes no message. Zip
// entry names are UTF-8 when the entry says so, else in the OEM page; they come out in the
// engine's default code page. Nothing is ever written outside the destination, and a file is
// written under a temporary name and renamed over its target only once it is whole.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TStringNomFitx.h"

template <class T> class Vector;

// Members of this many bytes or more are not handed to a Recorre_Zip callback.
constexpr uint32_t kMaxMiembroRecorreZip = 1000000;
// Bytes moved per read when a zip member is written to a file.
constexpr int32_t kBufferExtraeZip = 256000;

// What Recorre_Zip hands over: the context, the archive path, the member's name, its size and its
// bytes (valid only during the call).
using FuncRecorreZip = void (*)(void* context, const char* archive, const char* name, uint32_t size,
                                const uint8_t* data);

// Writes the member whose stored name equals the file-name part of member (ASCII letter case
// ignored) to destination, replacing it only when the member's size and CRC check.
bool Extrae_Zip(const TStringNomFitx& archive, const TStringNomFitx& member, const TStringNomFitx& destination);
// Hands every member under kMaxMiembroRecorreZip bytes whose CRC checks to the callback, in the
// archive's order; the members handed over.
int Recorre_Zip(const TStringNomFitx& archive, void* context, FuncRecorreZip callback);
// Appends the names of all members to names; false for an archive that cannot be read or has none.
bool ZipListFiles(const TStringNomFitx& archive, Vector<DString>& names);
// Writes every regular file of a tar archive, plain or gzip-compressed, into folder under the
// file-name part of its stored name (folders are flattened; a later file replaces an earlier one
// of the same name). False at a damaged header, a short block or a file that cannot be written.
bool Extrae_Tgz(const TStringNomFitx& archive, const TStringNomFitx& folder);

// zlib decompression of a whole buffer into destination, of capacity length bytes; on success
// length gets the bytes produced. False, length unchanged, for a damaged stream, a destination
// too short or a missing zlib.
bool UncompressBuffer(const uint8_t* source, uint32_t source_length, uint8_t* destination, uint32_t& length);
// The same; the first argument is not used.
bool UncompressBuffer(void* unused, const uint8_t* source, uint32_t source_length, uint8_t* destination,
                      uint32_t& length);
// The packing method of CompressBuffer: zlib.
constexpr int kMetodoZlib = 1;
// A new buffer (freed with delete[]) holding source packed as one zlib stream, its length in
// packed_size; null for another method or when zlib fails or cannot be bound.
uint8_t* CompressBuffer(int method, const uint8_t* source, uint32_t size, uint32_t& packed_size);
// Binds zlibce.dll and its uncompress, once: a failed binding is not tried again.
bool Carga_zlibce();
// zlib's uncompress through the binding; Z_STREAM_ERROR (-2) when zlib cannot be bound.
int uncompress_zlibce(unsigned char* destination, unsigned long* destination_length, const unsigned char* source,
                      unsigned long source_length);
// For tests: forgets the binding, as unloading the engine does.
void Reinicia_zlibce_Pruebas();
