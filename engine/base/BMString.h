// BMString: a search pattern prepared for the Boyer-Moore search of DString::search.
#pragma once

#include <cstdint>
#include <vector>

// A prepared pattern: the pattern pointer (not copied: the text must outlive this object), its
// length, a good-suffix shift per pattern position and the last position of each byte.
// The pattern is given already upper-cased and without accents; DString::search compares it with
// the text folded and upper-cased on the fly.
class BMString {
public:
    // Prepares the tables for pattern; a null pattern has length 0 and matches nothing.
    explicit BMString(const char* pattern);
    BMString(const BMString&) = delete;
    BMString& operator=(const BMString&) = delete;

    // The pattern text, null when built from null.
    const char* Patron() const { return patron; }
    // The pattern length.
    int Longitud() const { return longitud; }
    // The shift after a mismatch at pattern position j with the suffix after j matched.
    int Salto_Sufijo(int j) const { return salto_sufijo[j]; }
    // The last position of byte c among the pattern's first length - 1 characters, -1 if absent.
    int Ultima_Aparicion(unsigned char c) const { return ultima_aparicion[c]; }

private:
    const char* patron;
    int32_t longitud;
    std::vector<int32_t> salto_sufijo;
    int32_t ultima_aparicion[256];
};
