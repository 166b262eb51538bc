#include "base/TPalabrasStr.h"

#include <cstring>
#include <new>

#include "base/Vector.h"

TPalabrasStr::TPalabrasStr() : num(-1), palabras{}, palabras_heap(nullptr) {}

TPalabrasStr::TPalabrasStr(DString& text, const char* seps, int max, bool keep_empty)
    : TPalabrasStr() {
    Lee(text, seps, max, keep_empty);
}

TPalabrasStr::~TPalabrasStr() { delete[] palabras_heap; }

void TPalabrasStr::Vacia() {
    delete[] palabras_heap;
    palabras_heap = nullptr;
    num = 0;
}

int TPalabrasStr::Lee(DString& text, const char* seps, int max, bool keep_empty) {
    Vacia();
    // The words point into the text's own buffer. A string without buffer reads as the shared
    // empty string, which holds no separator and so is never written.
    char* s = const_cast<char*>(text.c_str());
    const int n = text.strlen();

    // Overwrite the separators and count the words they start.
    int cuenta = 1;
    bool previo_separador = false;
    for (int i = 0; i < n && !(max > 0 && cuenta >= max); ++i) {
        const bool separador = seps && std::strchr(seps, s[i]);
        if (separador) {
            s[i] = 0;
            if (keep_empty || (i > 0 && !previo_separador)) ++cuenta;
        }
        previo_separador = separador;
    }

    char** w = palabras;
    if (cuenta > kPalabrasFijas) {
        palabras_heap = new (std::nothrow) char*[static_cast<size_t>(cuenta)];
        Verifica_Ptr(palabras_heap);
        w = palabras_heap;
    }

    int i = 0;
    if (!keep_empty) {
        while (i < n && s[i] == 0) ++i;
    }
    int colocadas = 0;
    w[colocadas++] = s + i;
    if (i < n) {
        // A word starts after each NUL; the terminator itself starts only an empty kept word.
        for (int k = i + 1; k <= n && colocadas < cuenta; ++k) {
            if (s[k - 1] == 0 && (keep_empty || s[k] != 0)) w[colocadas++] = s + k;
        }
    }
    num = colocadas;
    return num;
}

CDString TPalabrasStr::operator[](int i) const {
    if (i < 0 || i >= num) Error_Vectores_DG_x(7, "", num, i);
    return CDString(palabras_heap ? palabras_heap[i] : palabras[i]);
}
