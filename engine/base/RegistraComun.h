// The engine's log entry point: every part of the engine and the main program hands its texts to
// the log through RegistraComun, which exists from library load and drops texts while no log is
// registered.
#pragma once

// What a log offers the entry point: one entry per call.
class TRegistraBase {
public:
    // Writes text as one entry, with the local date and time in front when with_time is set.
    virtual TRegistraBase& Registra(const char* text, bool with_time) = 0;

protected:
    ~TRegistraBase() = default;
};

// Hands text and the flag to the registered log; does nothing while none is registered.
void RegistraComun(const char* text, bool with_time);
// The registered log, or null.
TRegistraBase* Get_Registro_Global();
// Registers log as the global log (null: none).
void Set_Registro_Global(TRegistraBase* log);
// Registers log only when none is registered; true when it became the global log.
bool Set_Registro_Global_Si_Vacio(TRegistraBase* log);
// Unregisters log when it is the global log; true when it was.
bool Quita_Registro_Global_Si(TRegistraBase* log);
