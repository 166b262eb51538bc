// The storage cards of the handheld: the folders of the root that carry the card attribute and
// whose volume "<card>\Vol:" opens.
#pragma once

#include "platform/files/Files.h"

// Starts the walk over the root's entries; the first card's entry goes to data (its name is the
// card's folder name). The search handle, or null when there is no card.
plat::FindHandle Primera_Tarjeta(plat::FindData& data);
// The next card of the same walk into data; false when there is none. The caller ends the search
// with plat::FindClose.
bool Siguiente_Tarjeta(plat::FindHandle search, plat::FindData& data);
