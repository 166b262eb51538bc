// The state of a command's menu item or button: what kind of button shows it, whether it is
// checked, visible and enabled, from the settings, the viewer, the document, the fleet and the
// active GPS protocol. The main program asks it for every item and button it builds or
// refreshes.
#pragma once

#include "data/TComandasVelantis.h"

class TDatos_Velantis_Pocket;
class TVisor_VelantisPocket;

// The state of command id: kind 1, unchecked, visible and enabled to start, then the rule of the
// command's family (the rule table in Obten_Estado_Boton.cpp). A value no rule knows, and every
// value while the settings are not loaded, ends with kind 0 and the other three as they started.
// kind is 0 for zoom and view actions, device transfers, list and moving-map actions, 2 only for
// Command_Vistas_Zoom_Center. param is the menu item's text parameter; only command 566 reads it
// ("section|key"). Changes nothing but the viewer's selection: more than 100 ms after the last
// check (one tick shared by every caller), a selected element the document no longer shows is
// cleared.
void Obten_Estado_Boton(TComandasVelantis id, int& kind, bool& checked, bool& visible, bool& enabled,
                        TVisor_VelantisPocket& viewer, TDatos_Velantis_Pocket& document, const char* param);
