/*
 * Reads the column declarations of an IGC "I" record, whose two-digit count is followed by
 * 7-character blocks, into a list of fields with their byte ranges.
 */
#include "tracks/TCampoPuntVol.h"

#include <cctype>
#include <cstring>

namespace {

// The two decimal digits at p; -1 unless both are digits.
int Dos_Digitos(const char* p)
{
    if (!std::isdigit(static_cast<unsigned char>(p[0])) || !std::isdigit(static_cast<unsigned char>(p[1]))) return -1;
    return (p[0] - '0') * 10 + (p[1] - '0');
}

}  // namespace

bool TCampoPuntVol::Parse_Block(const char* block)
{
    if (!block || std::strlen(block) < 7) return false;
    const int primero = Dos_Digitos(block);
    const int ultimo = Dos_Digitos(block + 2);
    // Also catches the -1 of a non-digit pair. "3638FXA" passes with bytes 36 to 38 and code FXA.
    if (primero < 1 || ultimo < primero) return false;
    primer_byte = primero;
    ultimo_byte = ultimo;
    char codigo[4] = {block[4], block[5], block[6], 0};
    campo = Campo_IGC_desde_Codigo(DString(codigo));
    return true;
}

bool TCamposPuntVol::Parse_I_Record(const char* record)
{
    Vacia(true);
    if (!record || record[0] != 'I' || std::strlen(record) < 3) return false;
    const int n = Dos_Digitos(record + 1);
    if (n < 0) return false;
    const char* p = record + 3;
    for (int i = 0; i < n; ++i, p += 7) {
        TCampoPuntVol columna;
        // Stopping at a short block also keeps p from stepping past the terminator.
        if (!columna.Parse_Block(p)) break;
        Insert(columna);
    }
    return true;
}
