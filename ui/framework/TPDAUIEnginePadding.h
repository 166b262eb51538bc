// TPDAUIEngineMargin and TPDAUIEnginePadding: the space around and inside an element, in scaled
// pixels; the padding adds the space between consecutive children of a box.
#pragma once

#include <cstdint>

class TFicheroOLM;

class TPDAUIEngineMargin {
public:
    // The compiled record: left, top, right and bottom, one byte each divided by the screen
    // scale; a value that does not fit is refused (BytesCompilados.h).
    void SaveCompiled(TFicheroOLM& f, const char* owner) const;
    // Reads the record, each byte times the scale.
    void LoadCompiled(TFicheroOLM& f);

    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

protected:
    // Writes the four sides, naming a refused one "record side" in the log.
    void Guarda_Lados(TFicheroOLM& f, const char* owner, const char* record) const;
};

class TPDAUIEnginePadding : public TPDAUIEngineMargin {
public:
    // The margin's record followed by the inner space, written alike.
    void SaveCompiled(TFicheroOLM& f, const char* owner) const;
    void LoadCompiled(TFicheroOLM& f);

    int32_t inner = 0;  // between consecutive children of a box
};
