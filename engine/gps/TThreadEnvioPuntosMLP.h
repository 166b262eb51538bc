// TThreadEnvioPuntosMLP: the live position sender, so far its status and error texts, its state
// flags and the hand-over of positions.
#pragma once
#include <cstdint>
#include <vector>
#include "base/DString.h"

// One position handed to the sender.
struct TEntradaPosicion {
    int32_t segundos;  // seconds since 2000-01-01 00:00:00 UTC
    int32_t longitud;  // degrees x 100,000, truncated
    int32_t latitud;   // degrees x 100,000, truncated
    int32_t altitud;   // whole metres
};

// The sender of the device's own positions to a live-position service; at most one per process.
class TThreadEnvioPuntosMLP {
public:
    TThreadEnvioPuntosMLP() = default;
    TThreadEnvioPuntosMLP(const TThreadEnvioPuntosMLP&) = delete;
    TThreadEnvioPuntosMLP& operator=(const TThreadEnvioPuntosMLP&) = delete;
    virtual ~TThreadEnvioPuntosMLP() = default;

    // Fills out with the sender's status text.
    void Texto_Estado(DString& out) const { out = estado; }

    // True while it sends a hand-over.
    virtual bool Ocupado() const { return ocupado; }
    // True when it can take positions.
    virtual bool Listo() const { return listo; }
    // Takes count entries to send (kept in pendientes until the connection sends them).
    virtual void Entrega(const TEntradaPosicion* entries, int count)
    {
        pendientes.assign(entries, entries + count);
    }

    DString estado;  // status text shown in the fleet's status box
    DString error;   // the last error text, empty when none
    bool ocupado = false;    // a hand-over is being sent
    bool listo = false;      // logged in and able to take positions
    bool terminado = false;  // its thread has ended
    bool con_error = false;  // it ended with an error
    std::vector<TEntradaPosicion> pendientes;  // the last hand-over
};

// The process's one sender, null while none exists.
extern TThreadEnvioPuntosMLP* g_ThreadEnvioPuntosMLP;
