// TThreadPitidos: the sound thread. Requests from any thread replace a queue of WAV files that
// one background thread plays in order, so that no caller waits for a sound to end.
#pragma once

#include <atomic>

#include "base/TStringNomFitx.h"
#include "base/TTemps.h"
#include "base/TThreadOLM.h"
#include "base/Vector.h"

// The kinds of GPS status sound.
enum ESonidoEstadoGPS {
    SONIDO_GPS_POSICION = 1,     // a position was found: "posokgps"
    SONIDO_GPS_CONECTADO = 2,    // the receiver connected: "conngps"
    SONIDO_GPS_DESCONECTADO = 3,  // the receiver disconnected: "discgps"
    SONIDO_GPS_SIN_POSICION = 4,  // the position was lost: "noposgps"
    SONIDO_GPS_ERROR = 5,        // the source failed: "errorgps"
};

// The sound thread; one global instance lives from library load to unload. Its thread starts on
// the first request and runs until the object is destroyed.
class TThreadPitidos : public TThreadOLM {
public:
    // Empty queue, not started; the wake event not signalled.
    TThreadPitidos();
    // When started: asks the thread to quit, cuts the sound playing, waits up to 10 s for the
    // thread to finish and joins it; then empties the queue and closes the event.
    ~TThreadPitidos() override;

    // Waits for a wake, then plays the queue (again and again while the repeat flag is set)
    // until asked to quit; sets the finished flag at the end.
    int Run() override;

    // Logs the file and, unless sounds are muted, makes it the whole queue with the repeat flag,
    // starts the thread when needed and wakes it.
    void Ejecuta_WAV(const TStringNomFitx& file, bool repeat);
    // The same with a list of files, played in order.
    void Ejecuta_WAVs(const VectorP<TStringNomFitx>& files, bool repeat);
    // Queues the GPS status sound of kind (ESonidoEstadoGPS) in the language's variant when its
    // file exists in symbols\sounds of the program folder; stamps the request time in any case.
    void Sonido_Estado_GPS(int kind);
    // Stores the vario values and starts the thread when needed; plays nothing.
    void PlayVarioStart(double value, int a, int b);
    // Sets the stored vario value to 0 and clears the repeat flag.
    void PlayVarioStop();

    // The file of a GPS status sound: symbols\sounds\<base>_es.wav (language 1 or 8) or _en.wav
    // in the program folder; empty for an unknown kind.
    static TStringNomFitx Fichero_Estado_GPS(int kind);

    // The time of the last GPS status sound request (unset before the first).
    TTempsUTC Get_Ultimo_Sonido_Estado() const;
    // Appends copies of the queued files to out (which should own them).
    void Copia_Cola(VectorP<TStringNomFitx>& out) const;
    // The repeat flag.
    bool Get_Repetir() const { return repetir.load(); }
    // The stored vario value and its two parameters.
    double Get_Vario() const;
    void Get_Vario_Params(int& a, int& b) const;
    // True once the thread has been started.
    bool Get_Iniciado() const { return iniciado.load(); }
    // True once Run has ended.
    bool Get_Finalizado() const { return finalizado.load(); }

private:
    // Replaces the queue under the lock, keeps the repeat flag, starts and wakes the thread.
    void Encola(const VectorP<TStringNomFitx>& files, bool repeat);
    // Starts the thread once.
    void Arranca();
    // Plays one copy of the queue; false when asked to quit meanwhile.
    bool Reproduce_Cola();

    // Guards the queue, the vario values and the status time.
    mutable TCriticalSection cs;
    // The files the next wake plays; owned.
    VectorP<TStringNomFitx> cola;
    std::atomic<bool> repetir;
    std::atomic<bool> iniciado;
    std::atomic<bool> salir;
    double vario;
    int vario_a;
    int vario_b;
    std::atomic<bool> finalizado;
    TTempsUTC ultimo_sonido_estado;
    TEvent despertar;
};

// The folder of the sounds: symbols\sounds in the program folder.
TStringNomFitx Carpeta_Sonidos();

// The engine's sound thread; null when it could not be made.
extern TThreadPitidos* Thread_Pitidos;
