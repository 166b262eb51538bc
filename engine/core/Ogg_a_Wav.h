// Ogg_a_Wav: one OGG Vorbis file decoded into a WAVE file of 16-bit PCM samples.
#pragma once

// Bytes of the canonical RIFF/WAVE header that Ogg_a_Wav writes.
constexpr int kCabeceraWav = 44;

// Decodes the OGG Vorbis file src (an engine path) into the WAVE file dst: a canonical 44-byte
// header with the stream's channels and rate, then the samples as 16-bit signed little-endian
// words. True when the whole stream was decoded and written; false when src cannot be read or is
// no Vorbis stream, dst cannot be written, or a decode error or a failed write cut the samples
// short (dst then holds what was written before, with its sizes filled in when possible).
bool Ogg_a_Wav(const char* src, const char* dst);
