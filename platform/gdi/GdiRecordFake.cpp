/*
 * Ties a recorder's installation to its lifetime and copies out calls by kind.
 */
#include "platform/gdi/GdiRecordFake.h"

namespace plat {

GdiRecordFake::GdiRecordFake() : previous_(InstallDrawObserver(this)) {}

// Nested recorders must end newest first, or a destroyed one gets reinstalled.
GdiRecordFake::~GdiRecordFake() { InstallDrawObserver(previous_); }

std::vector<DrawnCall> GdiRecordFake::Of(DrawnCall::Kind kind) const
{
    std::vector<DrawnCall> out;
    for (const DrawnCall& c : calls)
        if (c.kind == kind) out.push_back(c);
    return out;
}

}  // namespace plat
