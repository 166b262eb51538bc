// The style sheet of the current skin.
#pragma once

#include "base/DString.h"

// Holds the text of the skin's sheet as the skin set-up read it. The rules that style the nodes
// of a page file are built from this text with the page styling.
class TPDAUIEngineStyleSheet {
public:
    // Replaces the sheet by the whole text of a sheet file.
    void Parse(const char* text) { this->text = text; }
    // The text last parsed; empty until a skin names a sheet that opens.
    const DString& Text() const { return text; }

private:
    DString text;
};
