// The spoken guidance: the voice-prompt files of a manoeuvre code and of a distance, as WAVE files
// of the installed voice pack (symbols\sounds\current in the program folder). Each function
// appends whole file names to the list of files that the sound thread plays in order.
#pragma once

#include "base/TStringNomFitx.h"
#include "base/Vector.h"

// The manoeuvre code of the "then" connector between two prompts (voice only).
constexpr int kManiobraEntonces = 600;

// The folder of the installed voice pack, ending in a backslash.
TStringNomFitx Carpeta_Voz();
// The prompt name of a code ("TurnRight" for 201, "then" for 600); false when it has none.
bool Sonido_Maniobra(int codigo, DString& nombre);
// Appends the prompt of a code: for 505 to 512 "RbCross.wav" and "RbExit<n>.wav", else its single
// prompt; false, nothing appended, for a code without a prompt. The entries are new: the list
// should own them.
bool Sonidos_Maniobra(int codigo, VectorP<TStringNomFitx>& ficheros);
// Appends "after.wav", the distance file and, below 1,000 m, "meters.wav". A distance that is
// not a number or is negative is announced as 0 m.
void Sonidos_Distancia(double metros, VectorP<TStringNomFitx>& ficheros);
