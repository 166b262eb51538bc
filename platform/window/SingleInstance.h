// One running program per window class and user, across processes. The process that claims a
// class holds flock on "<class>.lock" in the user's socket folder (ipc/Ipc.h's UserSocketFolder)
// and listens on "<class>.sock" there; FindWindowW of another process then finds a stand-in
// handle of that window, and SetForegroundWindow of the stand-in sends a raise record over the
// socket (the listener lets in only peers of the same user, by SO_PEERCRED), which the holder's
// window takes as WM_RAISE_PEER and answers by coming forward.
#pragma once

#include "platform/gdi/GdiTypes.h"

namespace plat {

// Posted to the claiming window when another start asks it forward; the default window
// procedure shows it restored and on top.
constexpr uint32_t WM_RAISE_PEER = 0x03A0;

// Claims the class (ASCII case ignored) for this process with window as the one to raise; false
// when another process holds it, or when the lock or the socket cannot be had (one log line).
// True when this process holds it already.
bool ClaimWindowClass(const char16_t* className, HWND window);
// Gives the claim up: the socket closed and removed, the lock released. Nothing when not held.
void ReleaseWindowClass(const char16_t* className);
// The stand-in handle of another process's window of the class; null when no other process
// holds the class. Not a window of this process: only SetForegroundWindow takes it.
HWND FindForeignWindow(const char16_t* className);
// Brings the window forward, with its lowest bit set or not (the handheld's way of naming its
// owned windows too): a window of this
// process is shown restored; a stand-in of another process's window gets the raise record. False
// for a dead window or when the record cannot be sent.
bool SetForegroundWindow(HWND window);

}  // namespace plat
