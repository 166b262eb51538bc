// The record in which elements and the interface engine hand a named command upward.
#pragma once

#include <cstdint>

#include "base/DString.h"

class TPDAUIEngineElement;

class TPDAUIEngineCommand {
public:
    // No sender, no name.
    TPDAUIEngineCommand() = default;
    // A command of that name raised by sender.
    TPDAUIEngineCommand(TPDAUIEngineElement* sender, const char* name) : sender(sender), name(name) {}
    // With the two parameters (for an element's command the x and the y of a point).
    TPDAUIEngineCommand(TPDAUIEngineElement* sender, const char* name, int32_t lParam, int32_t wParam)
        : sender(sender), name(name), wParam(wParam), lParam(lParam) {}
    // With a pointer the receiver knows how to read.
    TPDAUIEngineCommand(TPDAUIEngineElement* sender, const char* name, void* data)
        : sender(sender), name(name), data(data) {}

    // The element that raised it; none for the engine's own commands.
    TPDAUIEngineElement* sender = nullptr;
    // The command's name, as the skin writes it.
    DString name;
    // The y of the point (or a window message's wParam).
    int32_t wParam = 0;
    // The x of the point (or a window message's lParam).
    int32_t lParam = 0;
    // Extra data of the sender; none unless given.
    void* data = nullptr;
    // The receiver's answer, returned by RaiseCommand (a closed page's result code for its end
    // command).
    uint8_t answer = 0;
    // Cleared by a receiver that does not handle the command.
    uint8_t handled = 1;
    // Milliseconds since the sender's previous command while its timer runs, else 0.
    int32_t elapsed = 0;
};
