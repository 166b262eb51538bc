// The settings store (TConfiguracion) and the typed settings bound to it: integers, reals,
// booleans, texts, and the fonts, dates and time differences kept in text form. A setting reads
// its stored value once, on first use (from the registry mirror before Init, from gps.ini after
// it), and writes every change through to gps.ini, the registry mirror and the write hook.
//
// Threads: one re-entrant store lock covers lookups, assignments, SetValorStr/GetValorStr and the
// conversion of text settings to DString; numeric values are read without it. A c_str() pointer
// is valid only until the next assignment of its setting, so other threads take a DString copy.
// Lock order: store, INI manager, registry.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/DString.h"
#include "base/TFontIG.h"
#include "base/TTemps.h"
#include "base/TThreadOLM.h"
#include "base/Vector.h"

class TSymbianIniManager;
class TvarConfig;

// The store: the INI manager over the settings file and the list of the settings bound to it.
class TConfiguracion {
public:
    // The write hook: section, key, the value as stored, and the store's file name.
    using FuncEscritura = void (*)(const char* seccion, const char* clave, const char* valor,
                                   const char* fichero);

    // Stores the file name (the option is not used); no INI manager yet, no settings.
    TConfiguracion(const char* nombre, int opcion);
    TConfiguracion(const TConfiguracion&) = delete;
    TConfiguracion& operator=(const TConfiguracion&) = delete;
    // Deletes the INI manager, which saves pending changes; the settings are not deleted.
    virtual ~TConfiguracion();

    // Puts the program folder in front of the file name and loads the file; from now on the
    // settings read gps.ini only. Runs once.
    void Init();
    // The stored text of section and key: from the INI manager after Init, else from the
    // registry mirror; false when it is not there.
    bool GetPrivateProfileString2(DString& valor, const char* seccion, const char* clave);
    // Writes the text to the INI manager (after Init), the registry mirror and the write hook.
    void WritePrivateProfileString2(const char* seccion, const char* clave, const char* valor);
    // Saves the INI text now; true when the file holds it (also before Init).
    bool Flush();
    // Saves the INI text now and drops the backup of the previous save; used once a secret found in
    // clear has been stored protected, so no file keeps the clear text.
    void Retira_Copia_Clara();
    // Sets the first bound setting of that section and key (case-sensitive) from text and
    // writes it; false when no bound setting has them.
    bool SetValorStr(const char* seccion, const char* clave, const char* valor);
    // The text of the first bound setting of that section and key; false when there is none.
    bool GetValorStr(const char* seccion, const char* clave, DString& valor);
    // True when the first bound setting of that section and key is a secret.
    bool Es_Secreto(const char* seccion, const char* clave);

    // Number of settings in the list.
    int Num_Variables() const { return variables.Num(); }
    // The i-th setting of the list, in construction order.
    TvarConfig* Variable(int i) const { return &variables[i]; }
    // Installs the write hook (null removes it); for tests only.
    static void Set_Hook_Escritura(FuncEscritura hook);

private:
    friend class TvarConfig;

    // The first bound setting of that section and key; null when none. Under the lock.
    TvarConfig* Busca(const char* seccion, const char* clave) const;

    DString nombre;                  // the file name; a full path after Init
    TSymbianIniManager* ini;         // null until Init
    VectorP<TvarConfig> variables;   // the bound settings in construction order, not owned
    TCriticalSection lock;           // the store lock
};

// Base of the typed settings. Slots 1 to 3 do nothing here.
class TvarConfig {
public:
    // Copies section, key, read flag, store and secret flag; the copy is not in the store's list.
    TvarConfig(const TvarConfig& o);
    TvarConfig& operator=(const TvarConfig& o);
    // A setting in the store's list leaves it.
    virtual ~TvarConfig();

    // Slot 1: sets the value from text; with escribe the change is written through the store.
    virtual void SetValorStr(const char* texto, bool escribe);
    // Slot 2: the value as text (after the lookup).
    virtual void GetValorStr(DString& texto);
    // Slot 3: back to the default.
    virtual void ResetValor();

    // The key; null when unbound.
    const char* GetClau() const { return clave; }
    // The section; null when unbound.
    const char* Get_Seccion() const { return seccion; }
    // Marks the setting as a secret: stored only in protected form, read back in clear.
    void Set_Secreto() { secreto = true; }
    bool Es_Secreto() const { return secreto; }

protected:
    // A setting without store.
    TvarConfig();
    // Bound (with ligar set): keeps section, key and store and joins the store's list;
    // otherwise in memory only.
    TvarConfig(bool ligar, const char* seccion, const char* clave, TConfiguracion* store);

    // Looks the stored value up unless that has been done. The read accesses are const; what
    // the lookup fills is mutable.
    void ReadVal() const
    {
        if (!leido.load(std::memory_order_acquire)) ReadVal3();
    }
    // The same lookup, for the settings that name it: at most once, ending in ReadVal3.
    void ReadVal2() const { ReadVal(); }
    // The lookup: at most once, under the store lock; a value found goes to slot 1 unwritten.
    void ReadVal3() const;
    // The stored text through the store; false without store.
    bool GetPrivateProfileString(DString& valor) const;
    // Writes the text through the store (protected for a secret); nothing without store.
    void WritePrivateProfileString(const char* valor) const;
    // The store lock; null without store.
    TCriticalSection* Lock() const { return store ? &store->lock : nullptr; }

    const char* seccion;
    const char* clave;
    mutable std::atomic<bool> leido;
    TConfiguracion* store;

private:
    bool secreto;              // stored protected
    mutable bool leyendo;      // the lookup is running (under the store lock)
    TConfiguracion* lista;     // the store whose list holds this setting; null for copies
};

class TintConfig : public TvarConfig {
public:
    // Store-less.
    explicit TintConfig(int32_t defecto);
    TintConfig(bool ligar, const char* seccion, const char* clave, TConfiguracion* store, int32_t defecto);
    TintConfig(const TintConfig& o);
    TintConfig& operator=(const TintConfig& o);

    operator int() const { return GetValor(); }
    int GetValor() const
    {
        ReadVal();
        return valor.load(std::memory_order_relaxed);
    }
    // Writes the decimal text when v differs from the stored value.
    TintConfig& operator=(int v);
    // Assign the value plus or minus one and answer the new value.
    int operator++();
    int operator--();
    // Key, " = ", value.
    DString Str_Inf() const;

    void SetValorStr(const char* texto, bool escribe) override;
    void GetValorStr(DString& texto) override;

private:
    void Asigna(int32_t v);

    mutable std::atomic<int32_t> valor;
};

class TfloatConfig : public TvarConfig {
public:
    explicit TfloatConfig(double defecto);
    TfloatConfig(bool ligar, const char* seccion, const char* clave, TConfiguracion* store, double defecto);
    TfloatConfig(const TfloatConfig& o);
    TfloatConfig& operator=(const TfloatConfig& o);

    operator double() const
    {
        ReadVal();
        return valor.load(std::memory_order_relaxed);
    }
    // Writes the value as "%lf" prints it when v differs from the stored value.
    TfloatConfig& operator=(double v);
    // Key, " = ", value in the float precision of a new string.
    DString Str_Inf() const;

    void SetValorStr(const char* texto, bool escribe) override;
    // The value with float precision 8.
    void GetValorStr(DString& texto) override;

private:
    mutable std::atomic<double> valor;
};

class TboolConfig : public TvarConfig {
public:
    explicit TboolConfig(bool defecto);
    TboolConfig(bool ligar, const char* seccion, const char* clave, TConfiguracion* store, bool defecto);
    TboolConfig(const TboolConfig& o);
    TboolConfig& operator=(const TboolConfig& o);

    operator bool() const
    {
        ReadVal();
        return valor.load(std::memory_order_relaxed);
    }
    // Writes "1" or "0" when v differs from the stored value.
    TboolConfig& operator=(bool v);

    // Any number but 0 is true.
    void SetValorStr(const char* texto, bool escribe) override;
    // "1" or "0".
    void GetValorStr(DString& texto) override;

private:
    mutable std::atomic<bool> valor;
};

// A text setting. Its current text is the default text until another value is set.
class TstringConfig : public TvarConfig {
public:
    explicit TstringConfig(const char* defecto);
    TstringConfig(bool ligar, const char* seccion, const char* clave, TConfiguracion* store,
                  const char* defecto);
    TstringConfig(const TstringConfig& o);
    TstringConfig& operator=(const TstringConfig& o);

    // The current text; valid until the next assignment of this setting.
    const char* c_str() const;
    // A copy of the current text, taken under the store lock.
    operator DString() const;
    bool operator==(const char* texto) const;
    // True once the stored value has been looked up.
    bool Readed() const;
    TstringConfig& operator=(const char* texto);
    TstringConfig& operator=(const DString& texto);

    // Makes this setting stand for destino: from now on it reads and writes destino's value
    // and key, and the store's search no longer finds it by its own key.
    void Alias_De(TstringConfig& destino);

    // A changed text replaces the value and, with escribe, is written (Grava).
    void SetValorStr(const char* texto, bool escribe) override;
    void GetValorStr(DString& texto) override;
    // The default text, written.
    void ResetValor() override;

protected:
    // Writes the current text with CR and LF as the bytes 0xFE and 0xFF; nothing without store
    // or section. Under the store lock.
    void Grava();
    // The current text after the lookup. Under the store lock.
    const char* Texto_Actual() const;

private:
    // The setting that holds the value: the alias's target, else this one.
    TstringConfig& Real() const
    {
        TstringConfig* a = alias.load(std::memory_order_acquire);
        return a ? *a : const_cast<TstringConfig&>(*this);
    }

    mutable DString valor;
    mutable const char* actual_defecto;  // the default text while no other value has been set
    const char* defecto;
    std::atomic<TstringConfig*> alias;  // the setting this one stands for; null for none
};

// A font kept as its text form; the font object is made on first use.
class TFontConfig : public TstringConfig {
public:
    // Default text "@", the built-in font (Arial, height 11).
    TFontConfig(bool ligar, const char* seccion, const char* clave, TConfiguracion* store);
    TFontConfig(const TFontConfig&) = delete;
    TFontConfig& operator=(const TFontConfig&) = delete;
    ~TFontConfig() override;

    // A copy of the font's LOGFONTW.
    plat::LOGFONTW f() const;
    // The font object itself.
    TFontIG& f2();
    operator plat::LOGFONTW&();
    // Copies lf into the font, re-creates a system font made from it and writes the text.
    TFontConfig& operator=(const plat::LOGFONTW& lf);

private:
    // Makes the font object when missing.
    void AllocFont() const;
    // Makes the font object and fills it from the text on first use.
    void ReadFont() const;
    // Writes the font's text form.
    void Grava_Fuente();

    mutable TFontIG* fuente;
    mutable bool fuente_leida;  // the font has been filled from the text or assigned
};

// A date and time kept as its text form (01-JAN-2000 00:00:00).
class TTempsConfig : public TstringConfig {
public:
    // Default text "@": the time given here stays until another is stored.
    TTempsConfig(bool ligar, const char* seccion, const char* clave, TConfiguracion* store,
                 const TTemps& defecto);

    operator TTemps() const;
    // Copies the fields of t and writes t's text form.
    TTempsConfig& operator=(const TTemps& t);

protected:
    // Fills the time from the text on first use; a text that is no valid date keeps it.
    void ReadValT() const;

private:
    mutable TTemps tiempo;
    mutable bool tiempo_leido;
};

// A time difference kept as its text form ([-]HH:MM:SS).
class TDifTempsConfig : public TstringConfig {
public:
    // Default text "@": the difference given here stays until another is stored.
    TDifTempsConfig(bool ligar, const char* seccion, const char* clave, TConfiguracion* store,
                    const TDifTemps& defecto);
    // Store-less.
    explicit TDifTempsConfig(const TDifTemps& defecto);

    operator TDifTemps() const;
    // Takes d and writes its text form.
    TDifTempsConfig& operator=(const TDifTemps& d);

protected:
    // Fills the difference from the text on first use; a text that is not H:M:S keeps it.
    void ReadValT() const;

private:
    mutable TDifTemps diferencia;
    mutable bool diferencia_leida;
};
