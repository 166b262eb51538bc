/*
 * Sends every display power call to one process-wide source, held in an atomic pointer; while that
 * is null, a host source that refuses everything answers.
 */
#include <atomic>

#include "platform/power/DisplayPower.h"

namespace plat {
namespace {

// The host: no display power control.
class HostDisplayPower final : public DisplayPowerSource {
public:
    bool Supported() override { return false; }
    bool Query(bool&) override { return false; }
    bool Set(bool) override { return false; }
};

HostDisplayPower host;
std::atomic<DisplayPowerSource*> installed{nullptr};

DisplayPowerSource& Source()
{
    // Loaded once, so the null test and the use see the same pointer.
    DisplayPowerSource* s = installed.load();
    return s != nullptr ? *s : host;
}

}  // namespace

bool DisplayPowerSupported() { return Source().Supported(); }

bool GetDisplayPower(bool* on) { return on != nullptr && Source().Query(*on); }

bool SetDisplayPower(bool on) { return Source().Set(on); }

// A null result means the host was in force, and passing it back restores that.
DisplayPowerSource* InstallDisplayPowerSource(DisplayPowerSource* source) { return installed.exchange(source); }

}  // namespace plat
