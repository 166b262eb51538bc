/*
 * Keeps an INI text whole in memory and answers lookups and edits through an index of offsets into
 * it, so comments, blank lines and lines it does not index survive a save. Lee reads the text and
 * indexes it line by line; a lookup goes from section to key line to the characters after the "=".
 * An edit changes the text in place, moves the offsets that lie behind it and lets Modificado
 * decide whether to save. Text and index must agree whenever the lock is released, so both change
 * under it.
 */
#include "base/TSymbianIniManager.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "base/RegistraComun.h"
#include "base/TStringNomFitx.h"
#include "base/TFicheroOLM.h"
#include "platform/clock/Clock.h"

namespace {

// Monotonic milliseconds of the moment.
int64_t Ahora()
{
    // Monotonic time keeps the save interval right when the system clock is set forward or back.
    return plat::CurrentClock().MonotonicMilliseconds();
}

bool Es_Fin_Linea(char c)
{
    return c == '\r' || c == '\n';
}

// A key that can stand in the text as a key line the index finds again: not empty, no line
// end, no "=".
bool Clave_Valida(const char* clave)
{
    return clave != nullptr && *clave != 0 && std::strpbrk(clave, "\r\n=") == nullptr;
}

}  // namespace

TSymbianIniManager::TSymbianIniManager()
    : secciones(30, 30, true), modificado(false), ultima_grabacion(Ahora())
{
}

TSymbianIniManager::~TSymbianIniManager()
{
    try {
        Graba();
    } catch (...) {
        // A destructor must not throw; only a failed allocation can throw here.
    }
}

bool TSymbianIniManager::Lee(const char* nombre)
{
    TLock bloqueo(&lock, true);
    nombre_fichero = nombre;
    texto = "";
    secciones.Vacia(true);
    TFicheroOLM fichero;
    if (!fichero.Abre(TStringNomFitx(nombre), kFichLee | kFichTexto)) return true;
    // Read whole; a NUL byte becomes a blank so that the text after it is kept.
    const int64_t tamanyo = fichero.FileSize64();
    if (!fichero.Lee_Todo_Str(texto)) {
        DString linea("TSymbianIniManager: cannot read ");
        linea << nombre_fichero;
        RegistraComun(linea.c_str(), true);
    } else if (tamanyo > 0) {
        char* t = const_cast<char*>(texto.c_str());
        std::replace(t, t + tamanyo, '\0', ' ');
    }
    fichero.Cierra();

    // The last line must end like every other one to be indexed and to have lines appended
    // after it; the file itself gets the line end with the next save.
    if (!texto.IsEmpty() && !Es_Fin_Linea(texto.Ultimo_Caracter())) texto += "\r\n";

    const char* t = texto.c_str();
    const int32_t largo = texto.strlen();
    int32_t inicio = 0;
    for (int32_t i = 0; i < largo; ++i) {
        if (!Es_Fin_Linea(t[i])) continue;
        // The LF of a CR LF pair, like a blank line, arrives here with i equal to inicio and is
        // not indexed.
        if (i > inicio) Indexa_Linea(inicio, i - inicio);
        inicio = i + 1;
    }
    modificado = false;
    return true;
}

// Sorts a line into header, key line or neither; a line that is neither stays in the text but gets
// no index entry. Key lines attach to the last section indexed, so those before the first header
// cannot be found.
void TSymbianIniManager::Indexa_Linea(int32_t inicio, int32_t n)
{
    const char* linea = texto.c_str() + inicio;
    if (linea[0] == ';') return;
    if (linea[0] == '[') {
        const void* cierre = std::memchr(linea, ']', static_cast<size_t>(n));
        if (cierre == nullptr) return;
        TSeccionIni& seccion = Nueva_Seccion();
        seccion.nombre.strncpy(linea + 1, static_cast<int>(static_cast<const char*>(cierre) - linea - 1));
        seccion.offset = inicio;
        return;
    }
    // The search starts at the second character because a key needs at least one: "=5" is not a
    // key line, "a=" is one with an empty value.
    if (n < 2 || std::memchr(linea + 1, '=', static_cast<size_t>(n - 1)) == nullptr) return;
    if (secciones.Num() == 0) return;
    secciones.Ultimo().claves.Insert(inicio);
}

TSeccionIni& TSymbianIniManager::Nueva_Seccion()
{
    // The unique_ptr frees the section if the insertion throws; it lets go only once the index
    // holds the pointer.
    std::unique_ptr<TSeccionIni> seccion(Verifica_Ptr(new (std::nothrow) TSeccionIni()));
    secciones.Inserta_En(seccion.get());
    return *seccion.release();
}

int TSymbianIniManager::Busca_Seccion(const char* nombre) const
{
    for (int i = 0; i < secciones.Num(); ++i)
        if (secciones[i].nombre == nombre) return i;
    return -1;
}

// Compares the key at each indexed offset and then requires "=" right behind it, so "Vol" does not
// match the line "Volume=3". For "Vol=3" at offset 20 the value starts at 20 + 3 + 1 = 24.
int TSymbianIniManager::Busca_Clave(int seccion, const char* clave, int32_t& inicio_valor) const
{
    const char* t = texto.c_str();
    const size_t largo = std::strlen(clave);
    const Vector<int32_t>& claves = secciones[seccion].claves;
    for (int k = 0; k < claves.Num(); ++k) {
        const int32_t offset = claves[k];
        // A match covers only characters of the line, so the one after it is still in the text.
        if (std::strncmp(t + offset, clave, largo) == 0 && t[offset + largo] == '=') {
            inicio_valor = offset + static_cast<int32_t>(largo) + 1;
            return k;
        }
    }
    return -1;
}

bool TSymbianIniManager::GetPrivateProfileString(DString& valor, const char* seccion, const char* clave)
{
    if (!Clave_Valida(clave)) return false;
    TLock bloqueo(&lock, true);
    const int s = Busca_Seccion(seccion);
    if (s < 0) return false;
    int32_t inicio = 0;
    if (Busca_Clave(s, clave, inicio) < 0) return false;
    const char* t = texto.c_str() + inicio;
    // The value is copied as stored: the bytes 0xFE and 0xFF that replaced CR and LF are not
    // turned back here.
    valor.strncpy(t, static_cast<int>(std::strcspn(t, "\r\n")));
    return true;
}

// Three cases: a new section goes to the end of the text, a new key to the end of its section, and
// an existing key has its value replaced in place.
bool TSymbianIniManager::WritePrivateProfileString(const char* seccion, const char* clave, const char* valor)
{
    if (seccion == nullptr || std::strpbrk(seccion, "\r\n]") != nullptr) return false;
    // A key line that begins with ";" or "[" would read back as a comment or a header.
    if (!Clave_Valida(clave) || clave[0] == ';' || clave[0] == '[') return false;
    DString nuevo(valor);
    // A raw line end inside the value would split the key line in two when the text is read again.
    nuevo.Sustituye('\r', '\xFE');
    nuevo.Sustituye('\n', '\xFF');

    TLock bloqueo(&lock, true);
    const int s = Busca_Seccion(seccion);
    DString linea(clave);
    linea << '=' << nuevo << "\r\n";
    if (s < 0) {
        TSeccionIni& seccion_nueva = Nueva_Seccion();
        seccion_nueva.nombre = seccion;
        // Each offset is taken just before its piece is appended: the section's before the header,
        // the key's after it. The text ends in a line end or is empty, so the header starts a
        // line.
        seccion_nueva.offset = texto.strlen();
        texto << '[' << seccion << "]\r\n";
        seccion_nueva.claves.Insert(texto.strlen());
        texto << linea;
        Modificado();
        return true;
    }

    int32_t inicio = 0;
    const int k = Busca_Clave(s, clave, inicio);
    if (k < 0) {
        if (s + 1 < secciones.Num()) {
            // Directly before the next section's header line.
            const int32_t offset = secciones[s + 1].offset;
            // Opens the gap and moves the next section and all later ones; the copy below then
            // fills exactly that gap. The new offset lies behind the section's other keys, so its
            // list stays in text order.
            Inserta_Texto(offset, linea.strlen(), s + 1, -1);
            texto.memcat(offset, linea.c_str(), linea.strlen());
            secciones[s].claves.Insert(offset);
        } else {
            secciones[s].claves.Insert(texto.strlen());
            texto << linea;
        }
        Modificado();
        return true;
    }

    const char* t = texto.c_str();
    const int32_t fin = inicio + static_cast<int32_t>(std::strcspn(t + inicio, "\r\n"));
    const int32_t largo_nuevo = nuevo.strlen();
    // Writing the value already stored does not mark the text changed and so causes no save.
    if (fin - inicio == largo_nuevo && std::memcmp(t + inicio, nuevo.c_str(), static_cast<size_t>(largo_nuevo)) == 0)
        return true;
    // The size changes at the end of the value, and only what follows moves: later keys of this
    // section and later sections. For "A=12" at offset 0 the value spans 2 to 4; "345" opens one
    // character at 4, "7" removes the one at 3. The pointer t is not used after this, as the
    // buffer may have moved.
    if (largo_nuevo != fin - inicio) Inserta_Texto(fin, largo_nuevo - (fin - inicio), s, k + 1);
    texto.memcat(inicio, nuevo.c_str(), largo_nuevo);
    Modificado();
    return true;
}

void TSymbianIniManager::Inserta_Texto(int32_t offset, int32_t n, int primera_seccion, int primera_clave)
{
    if (n > 0) {
        DString hueco;
        hueco.rellena(' ', n);
        texto.Inserta(hueco.c_str(), offset);
    } else if (n < 0) {
        texto.Elimina(offset + n, -n);
    }
    for (int i = primera_seccion; i < secciones.Num(); ++i) {
        TSeccionIni& seccion = secciones[i];
        const bool primera = i == primera_seccion;
        // A replaced value lies behind its own header, so that section's offset stays; a negative
        // primera_clave means the text changed before the header.
        if (!primera || primera_clave < 0) seccion.offset += n;
        for (int k = primera && primera_clave > 0 ? primera_clave : 0; k < seccion.claves.Num(); ++k)
            seccion.claves[k] += n;
    }
}

// A change within the interval stays in memory until a later change, a call to Graba or the
// destructor. With the last save at 50000, a change at 60000 waits and one at 60001 saves. Callers
// already hold the lock that Graba takes again, so the lock must be re-enterable by its thread.
void TSymbianIniManager::Modificado()
{
    modificado = true;
    if (Ahora() - ultima_grabacion > kIntervaloGrabacion) Graba();
}

bool TSymbianIniManager::Graba()
{
    TLock bloqueo(&lock, true);
    if (!modificado) return true;
    // One line tells of a failed save: this one, with the token file's reason in it.
    TFicheroOLM fichero;
    fichero.Set_Fallo_Callado(true);
    bool ok = fichero.Abre(TStringNomFitx(nombre_fichero.c_str()), kFichEscribe | kFichTexto | kFichTemporal);
    if (ok) {
        const int32_t largo = texto.strlen();
        ok = largo == 0 || fichero.PonTokenBin(texto.c_str(), largo);
        // Cierra stands first so that the file is closed even when the write failed.
        ok = fichero.Cierra() && ok;
    }
    if (!ok) {
        DString linea("TSymbianIniManager: the settings stay in memory, not saved to ");
        linea << nombre_fichero;
        if (!fichero.Fallo_Cierre().IsEmpty()) linea << ": " << fichero.Fallo_Cierre();
        RegistraComun(linea.c_str(), true);
        return false;
    }
    // Reached only after a successful save; a failed one leaves both fields alone, so the next
    // change past the interval tries again.
    modificado = false;
    ultima_grabacion = Ahora();
    return true;
}

bool TSymbianIniManager::Graba_Sin_Copia()
{
    TLock bloqueo(&lock, true);
    // The save comes first, so the backup is not deleted while the file still lacks the changes.
    if (!Graba()) return false;
    DString copia(nombre_fichero);
    copia << ".BAK";
    const TStringNomFitx nombre(copia.c_str());
    // A backup that does not exist counts as deleted.
    return !nombre.Verifica_Existencia_Archivo() || nombre.Borrate();
}

