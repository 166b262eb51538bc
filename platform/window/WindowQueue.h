// What the message queue and the drawing service ask of the window layer (inside the platform
// layer only).
#pragma once

#include <cstdint>

#include "platform/messages/Messages.h"

namespace plat::window {

// A message the window layer has for the calling thread when nothing posted matches the filter
// (PeekMessageW's): WM_PAINT of a window with a region pending, else WM_TIMER of a due timer.
bool TakeLayerMessage(MSG* out, HWND window, uint32_t first, uint32_t last, bool remove);
// Milliseconds until the layer may have a message for the calling thread under that filter: 0
// for one now, -1 for none coming of itself.
int64_t MillisecondsToLayerMessage(HWND window, uint32_t first, uint32_t last);
// Waits in the back end when the calling thread is the thread of its first top-level window and
// the back end has input of its own; false, at once, otherwise.
bool WaitForBackendEvents(int64_t timeout);
// Wakes the back end's wait when thread is the one waiting in it.
void WakeBackend(uint32_t thread);
// The drawing service's DestroyWindow calls it first: WM_DESTROY to the procedure, the window's
// timers, capture and back-end window ended, its record forgotten.
void BeforeDestroy(HWND window);

}  // namespace plat::window
