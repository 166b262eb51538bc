// Posted window messages: one queue per thread, and a window's messages go to the queue of the
// thread that created it. Any thread may post; a thread reads only its own queue. A destroyed
// window takes its queued messages with it, and posting to it answers false. Dispatch to window
// procedures belongs to the user-interface loop, not here.
#pragma once

#include <cstdint>

#include "platform/gdi/GdiTypes.h"

namespace plat {

// A posted message: the window, its number and its two pointer-sized parameters.
struct MSG {
    HWND hwnd;         // the window it was posted to; null for the quit message
    uint32_t message;  // the message number
    uintptr_t wParam;  // first parameter
    intptr_t lParam;   // second parameter
};

// The message that ends a thread's message loop; its wParam is the exit code.
constexpr uint32_t WM_QUIT = 0x0012;
// PeekMessageW: leave the message queued, or take it out.
constexpr unsigned PM_NOREMOVE = 0;
constexpr unsigned PM_REMOVE = 1;

// Appends a message to the queue of the window's thread; false (nothing queued) for a null or
// destroyed window, or when that thread has ended.
bool PostMessageW(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Appends a message as PostMessageW does unless one of that number is already queued for the
// window, both under the queue's lock, so that any number of threads leave at most one waiting.
// True when one of that number is queued once it returns (this one or the earlier), false as
// PostMessageW fails.
bool PostMessageUnlessQueued(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// As PostMessageUnlessQueued, but only a queued message of that number with the same wParam
// counts, so that a waiting notice of one kind does not hold back one of another kind.
bool PostMessageUnlessQueuedParam(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Queues a message ahead of every message queued for the window's thread, so that its next read
// takes it (the characters of TranslateMessage); false as PostMessageW fails.
bool PostMessageNext(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Copies the oldest message of the calling thread's queue that matches into *out (removing it
// with PM_REMOVE); false when none matches. A message matches when window is null or its window,
// and when first and last are both 0 or first <= number <= last. After PostQuitMessage, with no
// matching message left, the quit message matches whatever the filter. When nothing posted
// matches, the window layer's messages come: WM_PAINT of a window of the thread with a region
// pending (until it is painted), then WM_TIMER of the thread's due timers.
bool PeekMessageW(MSG* out, HWND window, uint32_t first, uint32_t last, unsigned remove);
// Waits until a message matches as for PeekMessageW and takes it into *out: 1 for a message,
// 0 for the quit message, -1 for a null out. It waits until the next timer is due, in the window
// back end (window/WindowBackend.h) on the thread of its first top-level window.
int GetMessageW(MSG* out, HWND window, uint32_t first, uint32_t last);
// Asks the calling thread's message loop to end: GetMessageW answers the quit message, with
// wParam exitCode, once no posted message matches before it.
void PostQuitMessage(int exitCode);
// Records the calling thread as the window's owner, whose queue its messages go to; the drawing
// service calls it as it creates a window.
void AttachWindowQueue(HWND window);
// Forgets the window and drops every message queued for it; the drawing service calls it as it
// destroys the window.
void DetachWindowQueue(HWND window);
// The id (threads/Thread.h) of the thread whose queue the window's messages go to; 0 for a window
// without queue.
uint32_t WindowThreadId(HWND window);
// Has the window's thread read its queue again (a paint or a timer came for it), from any thread.
void WakeWindowQueue(HWND window);

}  // namespace plat
