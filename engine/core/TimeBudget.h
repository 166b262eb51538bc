// The time budget of optional drawing work within one frame: the raster and vector painters run
// a step only while no more than kTimeBudgetMs have been spent on such steps in the frame, and add
// the time each step took. The budget is the viewer's (its start tick and spent milliseconds),
// which the painter clears at every frame; the painters reach the viewer through the drawing
// context's back pointer.
#pragma once

#include <cstdint>

class TVisor_Velantis_Comun;

// Milliseconds of optional drawing work allowed in one frame.
constexpr uint32_t kTimeBudgetMs = 100;

// False once more than kTimeBudgetMs are spent; otherwise stores the current tick and answers true.
bool TimeBudget_Begin(TVisor_Velantis_Comun& visor);
// Adds the ticks elapsed since the matching begin to the spent time (a tick-count wrap included).
void TimeBudget_End(TVisor_Velantis_Comun& visor);
