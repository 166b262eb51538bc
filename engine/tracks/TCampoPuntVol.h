// The extra instrument columns of a flight's points (TCampoPuntVol), as an IGC "I" record
// declares them: which field a column holds and where it lies in a B record.
#pragma once

#include <cstdint>

#include "base/Vector.h"
#include "data/TEnumCampo.h"

class TCampoPuntVol {
public:
    // Reads one 7-character block of an I record: first byte, last byte (two digits each, 1-based)
    // and the three-letter code; false, the column unchanged, when the block is not of that form.
    bool Parse_Block(const char* block);

    TEnumCampo campo = -1;     // the field; -1 a code not recognised
    int32_t primer_byte = -1;  // first byte of the column in the B record (1-based)
    int32_t ultimo_byte = -1;  // last byte, inclusive
};

// A flight's list of extra columns (capacity 10, growth 10, owning).
class TCamposPuntVol : public Vector<TCampoPuntVol> {
public:
    TCamposPuntVol() : Vector<TCampoPuntVol>(10, 10) {}
    // Empties the list and reads the record "Inn" followed by nn blocks: a block that is cut or
    // malformed ends the reading there. False when the text is no I record (the list stays empty).
    bool Parse_I_Record(const char* record);
};
