/*
 * Provides settings as typed objects that load their stored text on first use and write themselves
 * back when assigned a different value. A bound TvarConfig registers with a TConfiguracion, which
 * finds settings by section and key and owns the loaded ini file. Reads go through ReadVal3 to the
 * store, which uses the registry until Init has loaded the ini; writes go to both. Secret settings
 * are protected on the way out and unprotected on the way in. Because a loaded value is kept, Init
 * has to run before the first read for values to come from the ini.
 */
#include "base/TConfiguracion.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/CodePage.h"
#include "base/RegistraComun.h"
#include "base/TStringNomFitx.h"
#include "base/TSymbianIniManager.h"
#include "platform/protect/Protect.h"
#include "platform/registry/Registry.h"

namespace {

// The registry key below HKEY_LOCAL_MACHINE whose subkeys mirror the sections of gps.ini.
constexpr char kClaveRegistro[] = "SOFTWARE\\Velantis\\";
// Units read beyond the size the registry reports, so that a value is always terminated.
constexpr uint32_t kMargenRegistro = 8;

// The write hook; none unless a test installs one.
std::atomic<TConfiguracion::FuncEscritura> Hook_Escritura{nullptr};

// The path of a section's registry key.
DString Ruta_Registro(const char* seccion)
{
    DString ruta(kClaveRegistro);
    ruta += seccion;
    return ruta;
}

// The value named clave of the section's registry key, converted to 8-bit text.
bool Lee_Registro(DString& valor, const char* seccion, const char* clave)
{
    const DUString ruta = Ancho(Ruta_Registro(seccion).c_str());
    const DUString nombre = Ancho(clave);
    plat::RegKey key = plat::RegOpenKey(ruta.c_str());
    if (!key) return false;
    uint32_t bytes = 0;
    bool ok = plat::RegQueryValueSize(key, nombre.c_str(), bytes);
    if (ok) {
        // The reported size is in bytes and the buffer in 16-bit units: 10 bytes give 5 + 8 = 13
        // units, all zero at first.
        std::vector<char16_t> texto(bytes / sizeof(char16_t) + kMargenRegistro, u'\0');
        ok = plat::RegQueryValue(key, nombre.c_str(), texto.data(),
                                 static_cast<uint32_t>(texto.size() * sizeof(char16_t)), bytes);
        if (ok) {
            // Registry text may be stored without a terminator, so the last unit is forced to zero
            // before the conversion, which is given no explicit length.
            texto.back() = u'\0';
            valor.Lee_Unicode(texto.data(), -1);
        }
    }
    plat::RegCloseKey(key);
    return ok;
}

// Sets the value named clave of the section's registry key; failures are ignored.
void Escribe_Registro(const char* seccion, const char* clave, const char* valor)
{
    const DUString ruta = Ancho(Ruta_Registro(seccion).c_str());
    plat::RegKey key = plat::RegCreateKey(ruta.c_str());
    if (!key) return;
    const DUString nombre = Ancho(clave);
    const DUString texto = Ancho(valor);
    plat::RegSetValue(key, nombre.c_str(), texto.c_str());
    plat::RegCloseKey(key);
}

// One log line about a setting, naming its section and key and never its value.
void Registra_Ajuste(const char* inicio, const char* seccion, const char* clave, const char* fin)
{
    DString linea(inicio);
    linea << seccion << "\\" << clave << fin;
    RegistraComun(linea.c_str(), true);
}

// v as the "%lf" conversion prints it in the C locale, whatever the host's locale.
DString Texto_Real(double v)
{
    // The longest finite double needs 317 characters here: a sign, 309 digits, the point and 6
    // decimals. The buffer therefore holds any result, and the size passed leaves one byte for the
    // terminator. For example, 1.5 gives "1.500000".
    char buf[400];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::fixed, 6);
    *r.ptr = 0;
    return DString(buf);
}

}  // namespace

// ---- TConfiguracion

TConfiguracion::TConfiguracion(const char* nombre, int) : nombre(nombre), ini(nullptr), variables(100, 100, false)
{
}

// Settings registered here must already be destroyed, because their destructors lock this store
// and take themselves off its list. TConfig meets this by having the store as its first base,
// which is destroyed last.
TConfiguracion::~TConfiguracion()
{
    delete ini;
}

void TConfiguracion::Init()
{
    TLock cierre(&lock, true);
    // A second call returns here, so the loaded file and its changes are not replaced.
    if (ini) return;
    TStringNomFitx ruta(nombre.c_str());
    ruta.Set_Path_AppData();
    nombre = ruta;
    // The member is set after the file has been read. If reading throws, the manager is freed and
    // ini stays null, so reads go on using the registry.
    auto nuevo = std::make_unique<TSymbianIniManager>();
    nuevo->Lee(nombre.c_str());
    ini = nuevo.release();
}

bool TConfiguracion::GetPrivateProfileString2(DString& valor, const char* seccion, const char* clave)
{
    TLock cierre(&lock, true);
    // Once an ini is loaded its answer is final: a key missing there is not looked up in the
    // registry.
    if (ini) return ini->GetPrivateProfileString(valor, seccion, clave);
    return Lee_Registro(valor, seccion, clave);
}

void TConfiguracion::WritePrivateProfileString2(const char* seccion, const char* clave, const char* valor)
{
    TLock cierre(&lock, true);
    if (ini) ini->WritePrivateProfileString(seccion, clave, valor);
    Escribe_Registro(seccion, clave, valor);
    // The hook receives the text as it is stored, so a non-empty secret written through its
    // setting arrives already protected.
    if (FuncEscritura hook = Hook_Escritura.load()) hook(seccion, clave, valor, nombre.c_str());
}

void TConfiguracion::Retira_Copia_Clara()
{
    TLock cierre(&lock, true);
    if (ini && !ini->Graba_Sin_Copia())
        RegistraComun("Settings: the backup of the settings file could not be replaced", true);
}

bool TConfiguracion::Flush()
{
    TLock cierre(&lock, true);
    // Without a loaded ini there is nothing to save, which counts as success.
    return ini ? ini->Graba() : true;
}

bool TConfiguracion::SetValorStr(const char* seccion, const char* clave, const char* valor)
{
    TLock cierre(&lock, true);
    // The lock covers both the lookup and the call, so the setting cannot leave the list in
    // between. Writing the value ends in WritePrivateProfileString2, which takes the same lock
    // again, so the lock must allow nesting within one thread.
    TvarConfig* v = Busca(seccion, clave);
    if (!v) return false;
    v->SetValorStr(valor, true);
    return true;
}

bool TConfiguracion::GetValorStr(const char* seccion, const char* clave, DString& valor)
{
    TLock cierre(&lock, true);
    TvarConfig* v = Busca(seccion, clave);
    // For an unknown setting valor is left as it was.
    if (!v) return false;
    v->GetValorStr(valor);
    return true;
}

bool TConfiguracion::Es_Secreto(const char* seccion, const char* clave)
{
    TLock cierre(&lock, true);
    const TvarConfig* v = Busca(seccion, clave);
    // An unknown setting is reported as not secret.
    return v && v->Es_Secreto();
}

void TConfiguracion::Set_Hook_Escritura(FuncEscritura hook)
{
    Hook_Escritura.store(hook);
}

// Compares section and key with case significant and returns the first match in the list, or null.
// The caller must hold the lock, both for the walk and for as long as it uses the result.
TvarConfig* TConfiguracion::Busca(const char* seccion, const char* clave) const
{
    if (!seccion || !clave) return nullptr;
    for (int i = 0; i < variables.Num(); ++i) {
        TvarConfig& v = variables[i];
        if (std::strcmp(v.Get_Seccion(), seccion) == 0 && std::strcmp(v.GetClau(), clave) == 0) return &v;
    }
    return nullptr;
}

// ---- TvarConfig

TvarConfig::TvarConfig()
    : seccion(nullptr), clave(nullptr), leido(false), store(nullptr), secreto(false), leyendo(false),
      lista(nullptr)
{
}

// Without ligar the setting stays unbound and lives in memory. The section and key are kept as
// pointers, not copied, so their texts must outlive the setting.
TvarConfig::TvarConfig(bool ligar, const char* seccion, const char* clave, TConfiguracion* store) : TvarConfig()
{
    if (!ligar) return;
    this->seccion = seccion;
    this->clave = clave;
    this->store = store;
    if (store && seccion && clave) {
        TLock cierre(&store->lock, true);
        store->variables.Inserta_En(this);
        // lista records the registration apart from store, because a copy shares the store without
        // being on its list.
        lista = store;
    }
}

// A copy uses the same key and store but is not registered, so Busca does not find it and its
// destructor has nothing to remove. It also copies the read mark: a copy of an unread setting
// loads its value by itself later.
TvarConfig::TvarConfig(const TvarConfig& o)
    : seccion(o.seccion), clave(o.clave), leido(o.leido.load()), store(o.store), secreto(o.secreto),
      leyendo(false), lista(nullptr)
{
}

TvarConfig& TvarConfig::operator=(const TvarConfig& o)
{
    if (this == &o) return *this;
    TLock cierre(Lock(), true);
    // The target takes over the source's key and store but keeps its own lista, which tells where
    // this object is registered.
    seccion = o.seccion;
    clave = o.clave;
    leido.store(o.leido.load());
    store = o.store;
    secreto = o.secreto;
    return *this;
}

TvarConfig::~TvarConfig()
{
    if (!lista) return;
    TLock cierre(&lista->lock, true);
    lista->variables.Remove(this);
}

void TvarConfig::SetValorStr(const char*, bool) {}

void TvarConfig::GetValorStr(DString&) {}

void TvarConfig::ResetValor() {}

// Loads the stored text into the setting. When the store has no value the default stands, and the
// setting still counts as read, so the lookup is not repeated.
void TvarConfig::ReadVal3() const
{
    // Slot 1 fills only what is mutable.
    TvarConfig* self = const_cast<TvarConfig*>(this);
    TLock cierre(Lock(), true);
    // The mark is checked again under the lock, because another thread may have finished the load
    // while this one waited. leyendo stops the nested read that arises when SetValorStr of a
    // string setting asks for its current text.
    if (leido.load(std::memory_order_relaxed) || leyendo) return;
    leyendo = true;
    DString texto;
    if (GetPrivateProfileString(texto)) {
        if (!secreto) {
            // The false flag keeps a value that has just been read from being written back.
            self->SetValorStr(texto.c_str(), false);
        } else if (plat::IsProtected(texto.c_str())) {
            std::string claro;
            if (plat::Unprotect(seccion, clave, texto.c_str(), claro)) {
                self->SetValorStr(claro.c_str(), false);
            } else {
                Registra_Ajuste("Settings: the protected value of ", seccion, clave,
                                " cannot be read; it reads as empty");
                // Just the value in memory becomes empty; the protected text in the store is left
                // as it is.
                self->SetValorStr("", false);
            }
        } else {
            // A secret found in clear text is read, and stored protected at once.
            self->SetValorStr(texto.c_str(), false);
            // An empty text needs no protection. For any other, the write protects the value
            // before the backup is dealt with. store is not null here, since the read above
            // succeeded through it.
            if (!texto.IsEmpty()) {
                WritePrivateProfileString(texto.c_str());
                store->Retira_Copia_Clara();
            }
        }
    }
    // The mark is set after the value is in place, with release order, so that a thread that sees
    // it through an acquire load, as in Readed, also sees the value.
    leido.store(true, std::memory_order_release);
    leyendo = false;
}

bool TvarConfig::GetPrivateProfileString(DString& valor) const
{
    return store && store->GetPrivateProfileString2(valor, seccion, clave);
}

void TvarConfig::WritePrivateProfileString(const char* valor) const
{
    if (!store) return;
    // An empty or null text is passed on unchanged even for a secret, so clearing a secret does
    // not depend on protection.
    if (!secreto || !valor || !*valor) {
        store->WritePrivateProfileString2(seccion, clave, valor);
        return;
    }
    std::string protegido;
    // Section and key go in with the value, and ReadVal3 gives the same pair to Unprotect, so the
    // two calls must stay in step. On failure the store keeps its earlier text while the member
    // holds the new value.
    if (!plat::Protect(seccion, clave, valor, protegido)) {
        Registra_Ajuste("Settings: the value of ", seccion, clave, " cannot be protected and is not saved");
        return;
    }
    store->WritePrivateProfileString2(seccion, clave, protegido.c_str());
}

// ---- TintConfig

TintConfig::TintConfig(int32_t defecto) : valor(defecto) {}

TintConfig::TintConfig(bool ligar, const char* seccion, const char* clave, TConfiguracion* store, int32_t defecto)
    : TvarConfig(ligar, seccion, clave, store), valor(defecto)
{
}

TintConfig::TintConfig(const TintConfig& o) : TvarConfig(o), valor(o.valor.load()) {}

TintConfig& TintConfig::operator=(const TintConfig& o)
{
    TvarConfig::operator=(o);
    valor.store(o.valor.load());
    return *this;
}

TintConfig& TintConfig::operator=(int v)
{
    TLock cierre(Lock(), true);
    // The stored value must be loaded before the comparison in Asigna. With default 1 and stored
    // 5, assigning 1 without this read would look like no change, and the next read would bring
    // back 5.
    ReadVal();
    Asigna(v);
    return *this;
}

int TintConfig::operator++()
{
    TLock cierre(Lock(), true);
    ReadVal();
    // The unsigned addition avoids signed overflow: 2147483647 wraps to -2147483648.
    Asigna(static_cast<int32_t>(static_cast<uint32_t>(valor.load()) + 1u));
    return valor.load();
}

int TintConfig::operator--()
{
    TLock cierre(Lock(), true);
    ReadVal();
    Asigna(static_cast<int32_t>(static_cast<uint32_t>(valor.load()) - 1u));
    return valor.load();
}

DString TintConfig::Str_Inf() const
{
    DString texto(clave);
    texto << " = " << GetValor();
    return texto;
}

void TintConfig::SetValorStr(const char* texto, bool escribe)
{
    const int v = CDString(texto).atoi();
    if (escribe)
        *this = v;
    else
        valor.store(v, std::memory_order_relaxed);
}

void TintConfig::GetValorStr(DString& texto)
{
    texto.itoa(GetValor());
}

// Stores and writes v when it differs from the current value, so repeated equal assignments cost
// no write. The caller must hold the lock and have read the setting first.
void TintConfig::Asigna(int32_t v)
{
    if (v == valor.load(std::memory_order_relaxed)) return;
    valor.store(v, std::memory_order_relaxed);
    DString texto;
    texto.itoa(v);
    WritePrivateProfileString(texto.c_str());
}

// ---- TfloatConfig

TfloatConfig::TfloatConfig(double defecto) : valor(defecto) {}

TfloatConfig::TfloatConfig(bool ligar, const char* seccion, const char* clave, TConfiguracion* store, double defecto)
    : TvarConfig(ligar, seccion, clave, store), valor(defecto)
{
}

TfloatConfig::TfloatConfig(const TfloatConfig& o) : TvarConfig(o), valor(o.valor.load()) {}

TfloatConfig& TfloatConfig::operator=(const TfloatConfig& o)
{
    TvarConfig::operator=(o);
    valor.store(o.valor.load());
    return *this;
}

TfloatConfig& TfloatConfig::operator=(double v)
{
    TLock cierre(Lock(), true);
    ReadVal();
    if (v != valor.load(std::memory_order_relaxed)) {
        valor.store(v, std::memory_order_relaxed);
        // Memory keeps v in full while the stored text has six decimals: 0.1234567 is saved as
        // "0.123457".
        WritePrivateProfileString(Texto_Real(v).c_str());
    }
    return *this;
}

DString TfloatConfig::Str_Inf() const
{
    DString texto(clave);
    texto << " = " << static_cast<double>(*this);
    return texto;
}

void TfloatConfig::SetValorStr(const char* texto, bool escribe)
{
    const double v = CDString(texto).atof(false);
    if (escribe)
        *this = v;
    else
        valor.store(v, std::memory_order_relaxed);
}

void TfloatConfig::GetValorStr(DString& texto)
{
    const double v = *this;
    // The text is cleared first because the stream operator appends. The precision set here is
    // separate from the six fixed decimals of the stored form.
    texto = "";
    texto.SetPrecision_Floats(8);
    texto << v;
}

// ---- TboolConfig

TboolConfig::TboolConfig(bool defecto) : valor(defecto) {}

TboolConfig::TboolConfig(bool ligar, const char* seccion, const char* clave, TConfiguracion* store, bool defecto)
    : TvarConfig(ligar, seccion, clave, store), valor(defecto)
{
}

TboolConfig::TboolConfig(const TboolConfig& o) : TvarConfig(o), valor(o.valor.load()) {}

TboolConfig& TboolConfig::operator=(const TboolConfig& o)
{
    TvarConfig::operator=(o);
    valor.store(o.valor.load());
    return *this;
}

TboolConfig& TboolConfig::operator=(bool v)
{
    TLock cierre(Lock(), true);
    ReadVal();
    if (v != valor.load(std::memory_order_relaxed)) {
        valor.store(v, std::memory_order_relaxed);
        WritePrivateProfileString(v ? "1" : "0");
    }
    return *this;
}

void TboolConfig::SetValorStr(const char* texto, bool escribe)
{
    // Any nonzero number counts as true, so a stored "2" loads as true, while a write gives "1" or
    // "0".
    const bool v = CDString(texto).atoi() != 0;
    if (escribe)
        *this = v;
    else
        valor.store(v, std::memory_order_relaxed);
}

void TboolConfig::GetValorStr(DString& texto)
{
    texto = *this ? "1" : "0";
}

// ---- TstringConfig

TstringConfig::TstringConfig(const char* defecto) : actual_defecto(defecto), defecto(defecto), alias(nullptr) {}

TstringConfig::TstringConfig(bool ligar, const char* seccion, const char* clave, TConfiguracion* store,
                             const char* defecto)
    : TvarConfig(ligar, seccion, clave, store), actual_defecto(defecto), defecto(defecto), alias(nullptr)
{
}

TstringConfig::TstringConfig(const TstringConfig& o)
    : TvarConfig(o), actual_defecto(nullptr), defecto(o.defecto), alias(o.alias.load())
{
    // The text and the default mark are copied here rather than in the initialisers, so that both
    // are taken under the source's lock and belong together.
    TLock cierre(o.Lock(), true);
    valor = o.valor;
    actual_defecto = o.actual_defecto;
}

TstringConfig& TstringConfig::operator=(const TstringConfig& o)
{
    if (this == &o) return *this;
    TvarConfig::operator=(o);
    // The source is copied under its own lock, which is released before the target's is taken.
    // This function thus does not hold both at once, and two opposite assignments cannot block
    // each other here.
    DString copia;
    const char* copia_defecto;
    {
        TLock cierre(o.Lock(), true);
        copia = o.valor;
        copia_defecto = o.actual_defecto;
    }
    TLock cierre(Lock(), true);
    valor = copia;
    actual_defecto = copia_defecto;
    defecto = o.defecto;
    alias.store(o.alias.load());
    return *this;
}

// The returned pointer leads into the setting and is used after the lock is released, so it holds
// until the text next changes. The DString conversion makes its copy under the lock instead.
const char* TstringConfig::c_str() const
{
    TstringConfig& r = Real();
    TLock cierre(r.Lock(), true);
    return r.Texto_Actual();
}

TstringConfig::operator DString() const
{
    TstringConfig& r = Real();
    TLock cierre(r.Lock(), true);
    return DString(r.Texto_Actual());
}

bool TstringConfig::operator==(const char* texto) const
{
    TstringConfig& r = Real();
    TLock cierre(r.Lock(), true);
    return std::strcmp(r.Texto_Actual(), texto ? texto : "") == 0;
}

bool TstringConfig::Readed() const
{
    return Real().leido.load(std::memory_order_acquire);
}

TstringConfig& TstringConfig::operator=(const char* texto)
{
    SetValorStr(texto, true);
    return *this;
}

TstringConfig& TstringConfig::operator=(const DString& texto)
{
    SetValorStr(texto.c_str(), true);
    return *this;
}

// Makes this setting stand for another one: reads and writes then go to the target. The target is
// resolved first, so aliases lead straight to the real setting, and one that leads back here is
// ignored, which prevents a loop. The pointer is set last, with release order, after the section
// and key have been changed.
void TstringConfig::Alias_De(TstringConfig& destino)
{
    TstringConfig* t = &destino.Real();
    if (t == this) return;
    TLock cierre(Lock(), true);
    seccion = t->seccion;
    clave = t->clave;
    alias.store(t, std::memory_order_release);
}

void TstringConfig::SetValorStr(const char* texto, bool escribe)
{
    TstringConfig& r = Real();
    if (&r != this) {
        r.SetValorStr(texto, escribe);
        return;
    }
    TLock cierre(Lock(), true);
    const char* nuevo = texto ? texto : "";
    // Texto_Actual loads the stored text first, so the comparison is with the stored value. During
    // that load itself the nested read returns at once and the comparison is with the default.
    if (std::strcmp(nuevo, Texto_Actual()) == 0) return;
    valor = nuevo;
    // Clearing the mark makes valor the current text from here on.
    actual_defecto = nullptr;
    if (escribe) Grava();
}

void TstringConfig::GetValorStr(DString& texto)
{
    TstringConfig& r = Real();
    TLock cierre(r.Lock(), true);
    texto = r.Texto_Actual();
}

void TstringConfig::ResetValor()
{
    TstringConfig& r = Real();
    // The default is stored as an ordinary value, and nothing is written when it is already the
    // current text. A null default resets to the empty text.
    r.SetValorStr(r.defecto, true);
}

void TstringConfig::Grava()
{
    // An unbound setting, or one with an empty section, is kept in memory and not written.
    if (!store || !seccion || !*seccion) return;
    // A stored value has to stay on one line, so line breaks are replaced: "a", a line feed and
    // "b" are saved as "a", 0xFF and "b". Working on a copy leaves the text in memory unchanged.
    DString copia(Texto_Actual());
    copia.Sustituye('\r', static_cast<char>(0xFE));
    copia.Sustituye('\n', static_cast<char>(0xFF));
    WritePrivateProfileString(copia.c_str());
}

// Returns the default or valor, whichever is current, after making sure the stored text has been
// read. The caller must hold the lock, because the pointer can lead into valor.
const char* TstringConfig::Texto_Actual() const
{
    ReadVal();
    return actual_defecto ? actual_defecto : valor.c_str();
}

// ---- TFontConfig

TFontConfig::TFontConfig(bool ligar, const char* seccion, const char* clave, TConfiguracion* store)
    : TstringConfig(ligar, seccion, clave, store, "@"), fuente(nullptr), fuente_leida(false)
{
}

TFontConfig::~TFontConfig()
{
    delete fuente;
}

plat::LOGFONTW TFontConfig::f() const
{
    TLock cierre(Lock(), true);
    ReadFont();
    return fuente->lf;
}

// Gives access to the font object itself, created and loaded on first use. Changes made through
// the reference are not saved; assigning a LOGFONTW stores the font.
TFontIG& TFontConfig::f2()
{
    TLock cierre(Lock(), true);
    ReadFont();
    return *fuente;
}

TFontConfig::operator plat::LOGFONTW&()
{
    return f2().lf;
}

TFontConfig& TFontConfig::operator=(const plat::LOGFONTW& lf)
{
    TLock cierre(Lock(), true);
    AllocFont();
    fuente->lf = lf;
    // The font counts as read from here, so a later ReadFont does not parse the stored text over
    // the one just assigned.
    fuente_leida = true;
    fuente->Recreate();
    Grava_Fuente();
    return *this;
}

void TFontConfig::AllocFont() const
{
    if (!fuente) fuente = new TFontIG;
}

// Parses the stored text into the font once. The structure is reset first, so a text that is empty
// or ends early leaves the remaining fields at their initial values.
void TFontConfig::ReadFont() const
{
    AllocFont();
    if (fuente_leida) return;
    const char* texto = Texto_Actual();
    plat::LOGFONTW& lf = fuente->lf;
    lf = plat::LOGFONTW{};
    fuente_leida = true;
    // "@" is the default text of the setting and cannot be confused with a saved font, whose text
    // begins with a double quote.
    if (texto[0] == '@') {
        // The built-in font.
        const char16_t arial[] = u"Arial";
        std::memcpy(lf.lfFaceName, arial, sizeof arial);
        lf.lfHeight = 11;
        return;
    }
    if (texto[0] == 0) return;
    // The face: from the second character up to the next double quote, at most 31 units.
    const char* cara = texto + 1;
    const char* comilla = std::strchr(cara, '"');
    const int largo = comilla ? static_cast<int>(comilla - cara) : static_cast<int>(std::strlen(cara));
    if (largo > 0) {
        const DUString ancho(cara, largo, 0);
        const int n = std::min(ancho.strlen(), plat::kLfFaceSize - 1);
        std::memcpy(lf.lfFaceName, ancho.c_str(), static_cast<size_t>(n) * sizeof(char16_t));
        lf.lfFaceName[n] = 0;
    }
    if (!comilla) return;
    // The numbers: the height right after the quote, each further one after the next blank.
    const char* p = comilla + 1;
    lf.lfHeight = CDString(p).atoi();
    // The null entry stands for lfWeight, which is wider than a byte and is set apart. After the
    // face, "-12 700 1 0 0 34 0" gives height -12, weight 700, italic 1, underline 0, strikeout 0,
    // pitch and family 34 and character set 0.
    uint8_t* const bytes[] = {nullptr, &lf.lfItalic, &lf.lfUnderline, &lf.lfStrikeOut, &lf.lfPitchAndFamily,
                              &lf.lfCharSet};
    for (uint8_t* campo : bytes) {
        p = std::strchr(p, ' ');
        if (!p) return;
        ++p;
        const int v = CDString(p).atoi();
        if (campo)
            *campo = static_cast<uint8_t>(v);
        else
            lf.lfWeight = v;
    }
}

// Writes the face and numbers in the order that ReadFont expects, so the two must be changed
// together. The closing line feed is replaced by 0xFF when Grava stores the text.
void TFontConfig::Grava_Fuente()
{
    const plat::LOGFONTW& lf = fuente->lf;
    char16_t cara[plat::kLfFaceSize];
    std::memcpy(cara, lf.lfFaceName, sizeof cara);
    // A face name that fills all its units has no terminator, so one is forced on the copy before
    // it is converted.
    cara[plat::kLfFaceSize - 1] = 0;
    DString texto("\"");
    texto += DString(cara);
    texto << "\"" << static_cast<int>(lf.lfHeight) << " " << static_cast<int>(lf.lfWeight) << " "
          << static_cast<int>(lf.lfItalic) << " " << static_cast<int>(lf.lfUnderline) << " "
          << static_cast<int>(lf.lfStrikeOut) << " " << static_cast<int>(lf.lfPitchAndFamily) << " "
          << static_cast<int>(lf.lfCharSet) << "\n";
    SetValorStr(texto.c_str(), true);
}

// ---- TTempsConfig

TTempsConfig::TTempsConfig(bool ligar, const char* seccion, const char* clave, TConfiguracion* store,
                           const TTemps& defecto)
    : TstringConfig(ligar, seccion, clave, store, "@"), tiempo(defecto), tiempo_leido(false)
{
}

TTempsConfig::operator TTemps() const
{
    TLock cierre(Lock(), true);
    ReadValT();
    return tiempo;
}

TTempsConfig& TTempsConfig::operator=(const TTemps& t)
{
    TLock cierre(Lock(), true);
    tiempo = t;
    // Marking the time as read keeps the exact t in memory, instead of what parsing its formatted
    // text would give back.
    tiempo_leido = true;
    DString texto;
    t.Format_DateTime_MonthName(texto);
    SetValorStr(texto.c_str(), true);
    return *this;
}

void TTempsConfig::ReadValT() const
{
    if (tiempo_leido) return;
    const char* texto = Texto_Actual();
    // The mark is set before parsing, so a text that cannot be read is tried once and the default
    // then stays.
    tiempo_leido = true;
    if (texto[0] == '@') return;
    // Parsing goes into a local, so a failed or invalid result cannot leave tiempo half changed.
    TTemps leido;
    if (leido.Parse_DateTime_MonthName(texto) && leido.Is_Valid()) tiempo = leido;
}

// ---- TDifTempsConfig

TDifTempsConfig::TDifTempsConfig(bool ligar, const char* seccion, const char* clave, TConfiguracion* store,
                                 const TDifTemps& defecto)
    : TstringConfig(ligar, seccion, clave, store, "@"), diferencia(defecto), diferencia_leida(false)
{
}

// This form has no section, key or store, so the difference lives in memory and assignments to it
// are not saved.
TDifTempsConfig::TDifTempsConfig(const TDifTemps& defecto)
    : TstringConfig("@"), diferencia(defecto), diferencia_leida(false)
{
}

TDifTempsConfig::operator TDifTemps() const
{
    TLock cierre(Lock(), true);
    ReadValT();
    return diferencia;
}

TDifTempsConfig& TDifTempsConfig::operator=(const TDifTemps& d)
{
    TLock cierre(Lock(), true);
    diferencia = d;
    // As with the times, the mark keeps ReadValT from parsing the formatted text over the value
    // just assigned.
    diferencia_leida = true;
    DString texto;
    d.Format(texto, true, true, true, false);
    SetValorStr(texto.c_str(), true);
    return *this;
}

void TDifTempsConfig::ReadValT() const
{
    if (diferencia_leida) return;
    const char* texto = Texto_Actual();
    // Set before parsing, so the text is parsed once whatever the outcome.
    diferencia_leida = true;
    // "@" and any text that is not [-]H:M:S keep the difference.
    if (texto[0] != '@') diferencia.Parse(texto);
}
