/*
 * Stands in as the installed source while it lives, then restores its predecessor, so nested fakes
 * must end in reverse order.
 */
#include "platform/power/DisplayPowerFake.h"

namespace plat {

DisplayPowerFake::DisplayPowerFake() : previous(InstallDisplayPowerSource(this)) {}

DisplayPowerFake::~DisplayPowerFake() { InstallDisplayPowerSource(previous); }

bool DisplayPowerFake::Query(bool& on)
{
    ++consultas;
    on = encendida;
    return true;
}

bool DisplayPowerFake::Set(bool on)
{
    encendida = on;
    return true;
}

}  // namespace plat
