// TThreadEnvioPuntosMLP: the live position sender, so far its status and error texts.
#pragma once
#include "base/DString.h"

// The sender of the device's own positions to a live-position service; at most one per process.
class TThreadEnvioPuntosMLP {
public:
    TThreadEnvioPuntosMLP() = default;
    TThreadEnvioPuntosMLP(const TThreadEnvioPuntosMLP&) = delete;
    TThreadEnvioPuntosMLP& operator=(const TThreadEnvioPuntosMLP&) = delete;
    virtual ~TThreadEnvioPuntosMLP() = default;

    // Fills out with the sender's status text.
    void Texto_Estado(DString& out) const { out = estado; }

    DString estado;  // status text shown in the fleet's status box
    DString error;   // the last error text, empty when none
};

// The process's one sender, null while none exists.
extern TThreadEnvioPuntosMLP* g_ThreadEnvioPuntosMLP;
