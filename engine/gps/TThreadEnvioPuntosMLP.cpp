#include "gps/TThreadEnvioPuntosMLP.h"

TThreadEnvioPuntosMLP* g_ThreadEnvioPuntosMLP = nullptr;
