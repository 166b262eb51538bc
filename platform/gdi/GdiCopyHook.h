// The hook through which a test sees which copies between device contexts were asked for. It is
// empty in the program; the copy recorder of the test library (GdiCopyRecorderFake.h) installs
// itself into it.
#pragma once

#include <atomic>

namespace plat {

// The copies the hook is told of.
enum class GdiCopy { BitBlt, StretchBlt, TransparentImage };

// Called at the start of each copy.
using GdiCopyHook = void (*)(GdiCopy copy);

// The installed hook; null in the program.
extern std::atomic<GdiCopyHook> Installed_Gdi_Copy_Hook;

// Installs hook (null: none); returns the hook installed before.
GdiCopyHook InstallGdiCopyHook(GdiCopyHook hook);

}  // namespace plat
