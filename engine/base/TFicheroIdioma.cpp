/*
 * Reads entries of quoted texts from a UTF-16 file. Abre_Idioma has to succeed first, as it
 * consumes the two mark bytes and leaves the position on the first code unit. Lee_Textos then
 * pulls tokens through Lee_Linea, which gathers units from Lee_Caracter in the shared line buffer
 * and converts them to 8-bit text.
 */
#include "base/TFicheroIdioma.h"

namespace {

constexpr char16_t kArroba = u'@';

bool Es_Blanco(int c) { return c == '\t' || c == '\n' || c == ' ' || c == '\r'; }

bool Termina_Linea(int c) { return c == '\n' || c == ';' || c == 0 || c == '\r'; }

}  // namespace

TFicheroIdioma::TFicheroIdioma() : unicode(false), linea(new char16_t[kLineaIdioma])
{
    Set_Separadores("");
    Set_Separador(0);
}

TFicheroIdioma::~TFicheroIdioma() { delete[] linea; }

bool TFicheroIdioma::Abre_Idioma(const TStringNomFitx& name, DString& error)
{
    if (!Abre(name, kFichLee | kFichBinario)) {
        error = "File Idioma.DEF not found!";
        return false;
    }
    const int primero = fgetc_dir();
    const int segundo = fgetc_dir();
    if (primero != 0xFF || segundo != 0xFE) {
        Cierra();
        error = "File Idioma.DEF should be in unicode format";
        return false;
    }
    unicode = true;
    return true;
}

int TFicheroIdioma::Lee_Caracter()
{
    unsigned char b[2];
    // The 0 of a failed read counts as a line end in Termina_Linea, so it closes a token.
    if (!LeeTokenBin(b, 2)) return 0;
    return b[0] | (b[1] << 8);
}

void TFicheroIdioma::Lee_Linea(DString& out)
{
    if (lectura_unget) {
        out = lectura_unget;
        Vacia_Unget();
        ++num_linea;
        return;
    }
    // A token begins after blanks; one at sign where a unit is read there is dropped.
    auto lee = [this]() {
        // Only one at sign goes: "@@x" yields "@x".
        const int c = Lee_Caracter();
        return c == kArroba ? Lee_Caracter() : c;
    };
    int n = 0;
    int c = 0;
    do {
        c = lee();
        while (Es_Blanco(c) && !eof()) c = lee();
        n = 0;
        while (!eof() && !Termina_Linea(c)) {
            // Units past the buffer are still read, so the next call starts after this line.
            if (n < kLineaIdioma - 1) linea[n++] = static_cast<char16_t>(c);
            c = Lee_Caracter();
        }
        linea[n] = 0;
        if (c == ';') {
            // With CR LF this stops at the CR; the LF is skipped later as a blank.
            do c = Lee_Caracter();
            while (c != '\n' && c != '\r' && !eof());
        }
    } while (n == 0 && !eof());

    if (n == 0) {
        out = "";
    } else {
        out = "";
        out.Lee_Unicode(linea, -1);
        // A closing quote the code page could not give back still closes the text.
        if (linea[n - 1] == u'"' && !out.IsEmpty() && out.Ultimo_Caracter() != '"') out.Ultimo_Caracter() = '"';
    }
    int largo = out.strlen();
    while (largo > 1 && (out[largo - 1] == ' ' || out[largo - 1] == '\t')) out[--largo] = 0;
    if (out == "VOID") out = "";
    // Counts tokens, not physical lines: skipped blank and comment lines add nothing.
    ++num_linea;
}

void TFicheroIdioma::Lee_Textos(DString& out, int language)
{
    out = "";
    DString token;
    Lee_Linea(token);
    const DString reserva(token);
    for (int k = 0; k <= kMaxTextosIdioma; ++k) {
        if (token == "FINIDIOMA") {
            // The fallback still has its quotes, removed just below: with texts "A" and "B",
            // language 2 gives A.
            if (out.IsEmpty()) out = reserva;
            out.Saca_Comillas('"');
            return;
        }
        DString texto(token);
        // An empty token, such as one read from VOID, passes without quotes.
        if (!texto.Saca_Comillas('"') && !token.IsEmpty()) {
            DString error("Error en IDIOMA.DEF: L\xEDnea ");
            error << static_cast<int>(num_linea) << " '" << token
                  << "' deber\xED" "a tenercomillas. \xBF" "Falta el FINIDIOMA?\r\n\r\n";
            for (int i = 0; i < 7; ++i) {
                DString siguiente;
                Lee_Linea(siguiente);
                if (i > 0) error << "\r\n";
                error << siguiente;
            }
            throw error;
        }
        // Reading goes on to FINIDIOMA after a match, which leaves the file at the next entry.
        if (k == language) out = texto;
        Lee_Linea(token);
    }
    throw "Error en IDIOMA: No hay FINIDIOMA";
}
