// Data protection for secret settings: authenticated encryption (XChaCha20-Poly1305) under a
// per-installation key kept in the file "protect.key" of the data directory (32 random bytes,
// made with mode 0600 on first use). The setting's "section\key" is bound to each protected text,
// so a text moved to another setting does not open. It keeps the secret from a reader of the
// settings files who lacks the key file, not from code running as the same user.
#pragma once

#include <string>

namespace plat {

// The mark in front of every protected text.
constexpr char kProtectMark[] = "{prot1}";

// True when text carries the protection mark.
bool IsProtected(const char* text);
// The protected form of clear for the setting section\key: the mark, then URL-safe unpadded
// base64 of a random nonce and the ciphertext. Makes the key file when it does not exist. False,
// protectedText untouched, when the key file cannot be read or made.
bool Protect(const char* section, const char* key, const char* clear, std::string& protectedText);
// The clear text of a protected text of section\key. False, clear untouched, when the text is not
// a well-formed protected text, was made for another setting or key, or the key file is missing.
bool Unprotect(const char* section, const char* key, const char* protectedText, std::string& clear);

}  // namespace plat
