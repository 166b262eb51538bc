// Counts the copies between device contexts while it lives (one recorder at a time).
#pragma once

#include "platform/gdi/GdiCopyHook.h"

namespace plat {

class GdiCopyRecorder {
public:
    // Installs itself.
    GdiCopyRecorder();
    // Uninstalls itself.
    ~GdiCopyRecorder();
    GdiCopyRecorder(const GdiCopyRecorder&) = delete;
    GdiCopyRecorder& operator=(const GdiCopyRecorder&) = delete;

    // Copies of a kind since the last Clear.
    int Count(GdiCopy copy) const { return counts[int(copy)]; }
    // Copies of any kind since the last Clear.
    int Total() const { return counts[0] + counts[1] + counts[2]; }
    // Forgets the counts.
    void Clear() { counts[0] = counts[1] = counts[2] = 0; }

private:
    static void Record(GdiCopy copy);
    int counts[3] = {0, 0, 0};
    GdiCopyHook previous;
};

}  // namespace plat
