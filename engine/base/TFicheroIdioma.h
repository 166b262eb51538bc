// The reader of the language file idioma.def (TFicheroIdioma): UTF-16 little-endian text after
// the byte-order mark FF FE, one token per line, comments after ";" and blank lines skipped,
// each token converted to the engine's 8-bit text through the current code page.
#pragma once

#include "base/DString.h"
#include "base/TStringNomFitx.h"
#include "base/TFicheroOLM.h"

// Code units of the line buffer; a token keeps at most one less, the rest of its line is dropped.
constexpr int kLineaIdioma = 2000;
// Texts an entry holds at most; one more token (FINIDIOMA) closes it.
constexpr int kMaxTextosIdioma = 33;

// A token file over idioma.def. One thread at a time.
class TFicheroIdioma : public TFicheroOLM {
public:
    // A closed reader: empty separator set (a word is a whole line), no written separator.
    TFicheroIdioma();
    // Frees the line buffer; the base then closes the file.
    ~TFicheroIdioma() override;

    // Opens name for binary reading and checks the mark FF FE. False, with error set, when the
    // file cannot be opened ("File Idioma.DEF not found!") or holds no such mark ("File
    // Idioma.DEF should be in unicode format"; the file is closed).
    bool Abre_Idioma(const TStringNomFitx& name, DString& error);
    // The next UTF-16 code unit; 0 when it cannot be read.
    int Lee_Caracter();
    // The next token: a pushed-back text first, else the next non-blank line up to its end, a
    // ";" or a code unit 0; trailing blanks and tabs removed, "VOID" read as empty. Counts it.
    void Lee_Linea(DString& out);
    // The next word; this reader's separator set is empty, so a word is a whole token.
    void Lee_Palabra(DString& out) { Lee_Linea(out); }
    // Reads one entry's texts up to FINIDIOMA and gives the text of the language number, or the
    // entry's first text when that one is missing or empty. Throws a DString naming the line
    // for a token that is not quoted, and "Error en IDIOMA: No hay FINIDIOMA" when 34 tokens
    // hold no FINIDIOMA.
    void Lee_Textos(DString& out, int language);

    // True once Abre_Idioma has found the byte-order mark.
    bool Es_Unicode() const { return unicode; }

private:
    bool unicode;       // the open found the byte-order mark
    char16_t* linea;    // the line being read: kLineaIdioma units
};
