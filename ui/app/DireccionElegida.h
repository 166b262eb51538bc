// The address that a closed location page chose, read by the page that opened it when the
// closed page's end command reaches it (the command's sender).
#pragma once

class TGeoCode;
class TPDAUIEngineElement;

// The chosen address of the sender when it is one of the program's location pages (the map
// chooser, the location chooser, the points of interest, the recent and the saved
// destinations); null for anything else.
const TGeoCode* Direccion_Elegida(TPDAUIEngineElement* sender);
