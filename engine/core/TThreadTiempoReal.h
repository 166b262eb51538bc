// TThreadTiempoReal: the real-time thread of one position source, as the fleet starts and stops it.
#pragma once

class TControlFlota;
class TDatosGPSActual;

// One source's thread: it reads position records and hands each to the fleet (Nuevo_Punto,
// Recibe_Datos). The concrete threads are made through the installed maker.
class TThreadTiempoReal {
public:
    // Makes the thread of source for fleet, not started; null when it cannot be made.
    using Fabrica = TThreadTiempoReal* (*)(int source, TControlFlota* fleet);

    TThreadTiempoReal(int source, TControlFlota* fleet) : fuente(source), flota(fleet) {}
    TThreadTiempoReal(const TThreadTiempoReal&) = delete;
    TThreadTiempoReal& operator=(const TThreadTiempoReal&) = delete;
    // Only after Para.
    virtual ~TThreadTiempoReal() = default;

    // Starts the thread with parameter (the main window); false when it does not start.
    virtual bool Arranca(void* parameter) = 0;
    // Asks the thread to stop and waits until it has ended; nothing when it never started.
    virtual void Para() = 0;
    // Copies the thread's current record (its link state and connection flag) into out; may be
    // called from any thread, the fleet's lock held, so the thread never calls into the fleet
    // while it holds what guards this record.
    virtual void Registro_Actual(TDatosGPSActual& out) const = 0;

    // Installs the maker of real-time threads (null: none; the previous one is returned).
    static Fabrica Set_Fabrica(Fabrica maker);
    // A new thread from the installed maker, or null when there is none or it fails.
    static TThreadTiempoReal* Crea(int source, TControlFlota* fleet);

    const int fuente;            // the source number
    TControlFlota* const flota;  // the fleet it feeds, not owned
};
