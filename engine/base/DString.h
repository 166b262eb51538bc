// The engine's 8-bit strings: CDString, the read-only view over a character pointer, and
// DString, the owning string with a 16-byte header in front of its characters.
#pragma once

#include <cstdint>

class BMString;
class DString;
template <class T> class Vector;

// The process default code page: 0 at load; the language tables set it while they are read.
extern int32_t CodePage_Defecto;

// Read-only view over NUL-terminated characters; a null view reads as the empty text.
class CDString {
public:
    CDString() : str(nullptr) {}
    CDString(const char* s) : str(const_cast<char*>(s)) {}
    CDString(const CDString& o) = default;
    CDString& operator=(const CDString& o) = default;

    // The shared empty string every reader of a null view receives.
    static const char* Get_str_null();
    const char* c_str() const { return str ? str : Get_str_null(); }
    operator const char*() const { return c_str(); }
    // Moves the view on by one character.
    CDString& operator++() { ++str; return *this; }

    int strlen() const;
    bool is_null() const;
    int strchr(char c) const;
    int strchr(int from, char c) const;
    int strchr_single(int from, char c) const;
    int strchr_inv(char c) const;
    int strchrs(int from, const char* set) const;
    int strstr(const char* s) const;
    int Cuenta_Caracter(char c) const;
    char operator[](int n) const;
    bool is_numeric() const;
    int Obten_Siguiente_Palabra(const char* seps) const;
    bool Busca_Parentesis_Internos(int& open, int& close) const;
    DString SubString(int start, int end) const;
    bool Separa_en_Dos_Por(DString& left, DString& right, char c) const;
    bool Separa_Por_Asignacion(DString& key, DString& value) const;
    bool Separa_En_Palabras(const char* seps, Vector<DString>& words, int max, bool keep_empty) const;
    bool Separa_En_Palabras_SinEspacios(const char* seps, Vector<DString>& words, int max) const;
    int atoi() const;
    int ahextoi() const;
    double atof(bool comma) const;
    double atof_formula() const;
    int strncmp(const char* s, int n) const;
    bool operator==(const char* s) const;

protected:
    char* str;
};

class DString : public CDString {
public:
    DString() = default;
    DString(const char* s);
    DString(const unsigned char* s);
    DString(const DString& o);
    DString(const CDString& o);
    DString(const char16_t* w);
    ~DString();
    void Deletea();

    // Header.
    int clentot() const;
    int f_codepageC() const;
    void SetCodepage(int cp);
    int GetCodepage() const;
    void SetPrecision_Floats(int p);
    bool is_NULL() const;
    bool IsEmpty() const;
    char Ultimo_Caracter() const;
    char& Ultimo_Caracter();
    char operator[](int n) const;
    char& operator[](int n);

    // Assignment.
    DString& operator=(const char* s);
    DString& operator=(const DString& o);
    DString& operator=(const CDString& o);
    DString& operator=(const char16_t* w);
    DString& strncpy(const char* s, int n);
    DString& itoa(int v);
    DString& rellena(char c, int n);

    // Concatenation.
    DString& operator+=(const char* s);
    DString& operator+=(const DString& o);
    DString& operator+=(char c);
    DString& operator+=(const char16_t* w);
    DString& operator<<(const char* s);
    DString& operator<<(const unsigned char* s);
    DString& operator<<(const DString& o);
    DString& operator<<(char c);
    DString& operator<<(unsigned char c);
    DString& operator<<(short v);
    DString& operator<<(int v);
    DString& operator<<(long v);
    DString& operator<<(bool v);
    DString& operator<<(unsigned int v);
    DString& operator<<(unsigned long v);
    DString& operator<<(double v);
    DString& operator<<(float v);
    DString& strcatnum(int v);
    DString& memcat(int pos, const char* data, int n);
    DString operator+(const DString& o) const;
    DString operator+(const char* s) const;
    DString operator+(char c) const;

    // Formatting.
    int Dsprintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    DString& Print_Float_Cifras(double x, int digits);

    // Extraction of space-separated words.
    DString& operator>>(short& v);
    DString& operator>>(int& v);
    DString& operator>>(unsigned long& v);
    DString& operator>>(float& v);
    DString& operator>>(double& v);
    DString& operator>>(bool& v);
    DString& operator>>(DString& s);
    DString& operator>>(char& c);

    // Binary record: 16-bit length, characters, LF.
    bool Grava(void* stream) const;
    int Lee(void* stream, int max);

    // Wide text.
    DString& Lee_Unicode(const char16_t* text, int n);
    int CompareNoCase(const char16_t* w) const;
    void ChangeCodepage(int cp);

    // Comparisons (null and empty are the same here).
    int Strcmp(const char* s) const;
    int Strcmpi(const char* s) const;
    bool operator==(const DString& o) const { return Strcmp(o.c_str()) == 0; }
    bool operator==(const char* s) const { return Strcmp(s) == 0; }
    bool operator!=(const DString& o) const { return Strcmp(o.c_str()) != 0; }
    bool operator!=(const char* s) const { return Strcmp(s) != 0; }
    bool operator<(const DString& o) const { return Strcmp(o.c_str()) < 0; }
    bool operator<(const char* s) const { return Strcmp(s) < 0; }
    bool operator>(const DString& o) const { return Strcmp(o.c_str()) > 0; }
    bool operator>(const char* s) const { return Strcmp(s) > 0; }

    // Case, accents and search.
    unsigned char ToUpper(unsigned char c, bool accents) const;
    unsigned char ToLower(unsigned char c, bool accents) const;
    bool SimplificaAcentosEnyesEtc();
    void Elimina_Caracteres_128();
    int search(const BMString& p) const;
    int search(const char* p) const;
    int strstrpos(const char* s, int from, bool whole_word, bool upper, bool fold) const;
    int memchr(int c, int n) const;

    // Editing.
    void Saca_Espacios_AntesDespues();
    void Saca_EspaciosTabs_AntesDespues();
    void Saca_Returns_AntesDespues();
    void TrimLeft();
    bool Saca_Corchetes();
    bool Saca_Parententesis();
    bool Es_String_Corchetes() const;
    bool Saca_Comillas(char q);
    bool Saca_Comillas_MayorMenor();
    bool Elimina_Caracter(char c);
    bool Elimina_Caracter_Todos(char c);
    bool Elimina_Caracteres_Todos(const char* set);
    const char* Elimina_Umpersand();
    int Sustituye(char a, char b);
    int Sustituye(const char* from, const char* to, bool whole_word);
    void Inserta(const char* s, int pos);
    void Elimina(int start, int n);
    void SkipFirsts(int n);
    DString Mid(int start, int n) const;
    DString Mid2(int start, int end) const;
    void A_Mayusculas(bool accents);
    void A_Minusculas(bool from_first);
    void Primera_Letra_Mayusculas();
    void ProperCase();
    void PasaHex(int n);
    DString PasaHexL(int n) const;
    bool SacaHex(int& n);
    void Codifica_String_url();
    bool Select_Body_url();

protected:
    friend class VecDString;
    // Size of the header in front of the characters.
    static constexpr int kHeader = 16;
    void Incre_A(int n, bool spare);
    int32_t& lentot() const;
    int32_t& lentotini() const;
    int32_t& prec_float() const;
    int32_t& f_codepage();
    void Ini_leototini(int n);
    void Lee_Palabra_Space(DString& word);
    // Grows the buffer for n more bytes after the text, puts the terminator after them and
    // returns where they go; a length beyond the 32-bit range raises the allocation error.
    char* Amplia_Final(int64_t n);
    // Appends n bytes of data (which may lie in this string's own buffer) and the terminator.
    void Anyade(const char* data, int n);
    // True when p points into this string's own buffer.
    bool Apunta_Dentro(const char* p) const;
};

static_assert(sizeof(DString) == sizeof(void*), "a DString is one pointer wide");

// Fixed-size array of strings with a parallel array of character pointers.
class VecDString {
public:
    explicit VecDString(int n);
    VecDString(int n, int capacity);
    VecDString(const VecDString&) = delete;
    ~VecDString();
    DString& operator[](int i);
    const DString& operator[](int i) const;
    const char** c_str();
    void reset();
    VecDString& operator=(const VecDString& o);
    int Num() const { return count; }

private:
    DString* strings;
    const char** ptrs;
    int32_t count;
};

// Free functions on plain character arrays.
int Dstrcmpi(const char* a, const char* b);
int Dstrncmpi(const char* a, const char* b, int n);
bool Disdigit(char c);
void Dsetmem(void* p, int n, char c);
void DZeroMemory(void* p, int n);
double Datof(const char* s, bool comma);
// The first position at or after from where s occurs in the n bytes of text, with the options of
// DString::strstrpos; codepage selects the folding table (Turkish or the others). -1 when none.
int Busca_Texto(const char* text, int n, const char* s, int from, bool whole_word, bool upper, bool fold, int codepage);
// DString::search over the n bytes of text in codepage: the first position of the prepared
// pattern; -1 when none.
int Busca_BM(const BMString& p, const char* text, int n, int codepage);
