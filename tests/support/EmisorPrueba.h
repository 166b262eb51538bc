// The live position sender with its status and error texts open to a test, which sets them as
// the sending thread would.
#pragma once

#include "gps/TThreadEnvioPuntosMLP.h"

class EmisorPrueba : public TThreadEnvioPuntosMLP {
public:
    using TThreadEnvioPuntosMLP::error;
    using TThreadEnvioPuntosMLP::estado;
    using TThreadEnvioPuntosMLP::ultimo_envio;
};
