// A recording double of the drawing service for tests: while it lives, every primitive that
// reaches a DC is kept, in order, with its pen and brush; drawing still happens.
#pragma once

#include <vector>

#include "platform/gdi/GdiObserver.h"

namespace plat {

class GdiRecordFake final : public DrawObserver {
public:
    // Installs itself as the observer.
    GdiRecordFake();
    // Puts back the observer installed before.
    ~GdiRecordFake();
    GdiRecordFake(const GdiRecordFake&) = delete;
    GdiRecordFake& operator=(const GdiRecordFake&) = delete;

    void Drawn(const DrawnCall& call) override { calls.push_back(call); }
    // The calls of one kind, in order.
    std::vector<DrawnCall> Of(DrawnCall::Kind kind) const;

    std::vector<DrawnCall> calls;  // every call heard, in order

private:
    DrawObserver* previous_;
};

}  // namespace plat
