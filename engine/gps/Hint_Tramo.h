// The hint of one leg of a route: its distance, its distance counting the climb, and its bearing.
#pragma once

#include "base/DString.h"
#include "geodesy/TPuntoCoord.h"

// Appends the leg's three lines (distance, distance with altitude, bearing) to text, behind what
// it already holds, in the user's distance unit. Never throws: on a failure text keeps the
// pieces appended so far.
void Hint_Tramo(const TPuntoCoord& inicio, const TPuntoCoord& fin, DString& text);
