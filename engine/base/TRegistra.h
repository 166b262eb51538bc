// The engine's text log (TRegistra, and TRegistraGPS, which also keeps the communication errors),
// the wait-cursor guard TRelojTierra and the message box on 8-bit texts.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/DString.h"
#include "base/RegistraComun.h"
#include "base/TStringNomFitx.h"
#include "base/TFicheroOLM.h"

class TCriticalSection;

// The size in bytes at which the log file becomes the .OLD file and a new one begins.
constexpr int32_t kTamanyoRollover = 499998;
// COMM error entries written per run at most.
constexpr int32_t kMaxErroresComm = 19;
// The engine's log file, in the program folder.
inline constexpr char kNombreRegistroGPS[] = "velantis_log.txt";

// A text log file. Nothing is written until Inicia; any thread may write, one entry at a time.
// Logging never throws: an entry that cannot be written is dropped.
class TRegistra : public TRegistraBase {
public:
    // Stores the name; closed, not prepared, not started. Becomes the global log when there is
    // none.
    explicit TRegistra(const TStringNomFitx& name);
    TRegistra(const TRegistra&) = delete;
    TRegistra& operator=(const TRegistra&) = delete;
    // Stops being the global log, writes "fin" with the time when the file is open, closes it.
    virtual ~TRegistra();

    // Starts the log: the name put into the program folder, then the start record.
    void Inicia();
    // Writes one entry: CR LF, with with_time the local date and time and two blanks, then the
    // text. The file is closed after a text that holds a LF and at the roll-over size.
    TRegistra& Registra(const char* text, bool with_time) override;
    // The current local date and time, "YYYY-MM-DD HH:MM:SS".
    static DString Texto_Hora();

    // For tests: the roll-over size in place of kTamanyoRollover (only a lower one is taken).
    void Set_Tamanyo_Rollover_Pruebas(int32_t bytes);
    // True while the log file is held open between entries.
    bool Fichero_Abierto() const;

protected:
    // Fields, in order.
    std::atomic<bool> habilitado;  // started: entries are written
    TFicheroOLM fichero;           // the open log file, or closed
    bool preparado;                // the names are complete (program folder, .OLD name)
    TStringNomFitx nombre;         // the log file
    TStringNomFitx nombre_old;     // the same name with the extension .OLD
    TCriticalSection* lock;        // made by the constructor, freed by the destructor
    int32_t tamanyo_rollover;      // kTamanyoRollover unless a test lowered it
    bool escribiendo;              // an entry is being written (a re-entry from its thread drops)
    bool aviso_rollover_dado;      // the failed roll-over was reported on standard error

private:
    // The steps of one entry, with the lock held.
    void Escribe(const char* text, bool with_time);
    // Opens the existing file for update, else creates it; marks a new, empty file and moves
    // to the end. False when neither open succeeded.
    bool Abre_Fichero();
    // Moves the full file to the .OLD name and begins a new one; on failure the log stays
    // closed and the next entry tries again.
    void Rollover();
};

// The engine's log: a TRegistra that also writes the communication errors, at most
// kMaxErroresComm of them per run and a repeated one once.
class TRegistraGPS : public TRegistra {
public:
    // As TRegistra, and always becomes the global log.
    explicit TRegistraGPS(const TStringNomFitx& name);
    ~TRegistraGPS() override;

    // Writes "COMM Error: " kind, a blank and detail with the time, unless kind is empty, the
    // line repeats the last one, or kMaxErroresComm calls came before.
    void Registra_Error_Comm(const char* kind, const char* detail);

protected:
    DString ultimo_error_comm;  // the last COMM line written
    int32_t num_errores_comm;   // calls with a kind, counted up to kMaxErroresComm + 1
};

// The engine's log: created at library load, ended by the facade's end.
extern TRegistraGPS* Registro_GPS;

// Shows the wait cursor while it lives.
class TRelojTierra {
public:
    // Shows the wait cursor when show is set; changes nothing otherwise.
    explicit TRelojTierra(bool show = true);
    TRelojTierra(const TRelojTierra&) = delete;
    TRelojTierra& operator=(const TRelojTierra&) = delete;
    // Sets the normal cursor, whether or not the wait cursor was shown.
    ~TRelojTierra();
    // Shows the wait cursor.
    void Activa();
    // Sets the normal cursor.
    void Desactiva();
};

// Logs the box, then shows it through the user-interface hooks with text and caption converted
// to wide text; returns the answer (the default button when there is no user interface).
int MessageBox_Ansi(void* window, const char* text, const char* caption, uint32_t flags);
