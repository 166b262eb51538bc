// One entry of the index of a packed container file: a member's name and where its record lies.
#pragma once

#include <cstdint>

#include "base/DString.h"

class TMIndexFile {
public:
    TMIndexFile(const DString& name, int64_t offset, int64_t size) : name(name), offset(offset), size(size) {}

    // Fields, in order.
    DString name;    // the member's file name with its extension
    int64_t offset;  // offset of the member's record in the container
    int64_t size;    // bytes of the member's data
};
