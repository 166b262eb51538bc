// The request of another program as it arrives (a letter, "|", a parameter): the text cut and
// split, and the checks every request passes before anything runs, so that a letter outside the
// table or a command number nobody names is refused without a reply.
#pragma once

#include <cstddef>

#include "base/DString.h"

// One request read: its letter and its parameter text.
struct TPeticionAPI {
    char letra = 0;        // the request letter
    DString parametro;     // the text after the first "|"
};

// The letters of the table: those that act, then those that do nothing (H, X, Y).
inline constexpr char kLetrasAPI[] = "FDEIMNPSTVWRHXY";

// The request in the first n bytes of bytes, cut at the first 200 bytes, at the first line feed
// and at the first zero byte, split at the first "|". False, with the log text in motivo, when it
// has no "|" ("Error in TX format"), its letter is not one letter of the table, or an I names no
// command (a whole decimal that the command table names).
bool Lee_Peticion_API(const char* bytes, size_t n, TPeticionAPI& peticion, DString& motivo);

// The function code of an F request: the whole decimal before the first ","; -1 when it is none.
int Codigo_Funcion_API(const DString& parametro);
