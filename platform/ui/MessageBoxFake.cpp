/*
 * Installs on construction and restores on destruction, so lifetimes must nest.
 */
#include "platform/ui/MessageBoxFake.h"

namespace plat {

MessageBoxFake::MessageBoxFake() : previous(InstallUiHooks(this)) {}

MessageBoxFake::~MessageBoxFake() { InstallUiHooks(previous); }

}  // namespace plat
