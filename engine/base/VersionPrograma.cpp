/*
 * Derives the comparable integer version from the version text.
 */
#include "base/VersionPrograma.h"

#include "base/DString.h"

// Adding 0.5 rounds to nearest: a product just under 272 would otherwise truncate to 271.
int Get_Version_Number() { return int(Datof(kVersionPrograma, false) * 100 + 0.5); }
