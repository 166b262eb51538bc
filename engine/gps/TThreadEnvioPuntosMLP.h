// TThreadEnvioPuntosMLP: the live position sender: the hand-over of the device's own positions,
// its readiness, busy, finished and error state, and its status and error texts.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "base/DString.h"
#include "base/TTemps.h"

// One position as the moving-map data hands it over.
struct TPuntoMLP {
    uint32_t tiempo;   // seconds since 2000-01-01 00:00:00 UTC
    int32_t longitud;  // degrees times 100,000, truncated; east positive
    int32_t latitud;   // degrees times 100,000, truncated; north positive
    int16_t altitud;   // metres
};

// The sender of the device's own positions to a live-position service; at most one per process.
class TThreadEnvioPuntosMLP {
public:
    // Points the buffer holds; a hand-over that would pass it drops the unsent ones first.
    static constexpr int kMaxPuntos = 999;

    TThreadEnvioPuntosMLP() = default;
    TThreadEnvioPuntosMLP(const TThreadEnvioPuntosMLP&) = delete;
    TThreadEnvioPuntosMLP& operator=(const TThreadEnvioPuntosMLP&) = delete;
    virtual ~TThreadEnvioPuntosMLP() = default;

    // Fills out with the sender's status text.
    void Texto_Estado(DString& out) const { out = estado; }
    // Whether a new batch may be handed over: always before the sending thread has started;
    // afterwards only while it waits, is not busy, and GPRS/GPRS_Sending_Timing seconds have
    // passed since the last send.
    virtual bool Listo_Para_Enviar();
    // Takes n points behind the ones buffered (the buffer is emptied first when they would not
    // fit); a negative or zero n takes nothing.
    virtual void Envia(const TPuntoMLP* puntos, int n);
    // The points buffered and not yet sent.
    const std::vector<TPuntoMLP>& Pendientes() const { return pendientes; }

    DString estado;                       // status text shown in the fleet's status box
    DString error;                        // the last error text, empty when none
    std::atomic<bool> hay_error{false};   // a sending error stopped the sender for good
    std::atomic<bool> en_marcha{false};   // the sending thread has started
    std::atomic<bool> esperando{false};   // the sending thread waits for points
    std::atomic<bool> ocupado{false};     // the sending thread handles a batch
    std::atomic<bool> terminado{false};   // the sending thread has ended
    TTempsUTC ultimo_envio;               // the time of the last send attempt

protected:
    std::vector<TPuntoMLP> pendientes;    // the buffer handed over
};

// The process's one sender, null while none exists.
extern TThreadEnvioPuntosMLP* g_ThreadEnvioPuntosMLP;
