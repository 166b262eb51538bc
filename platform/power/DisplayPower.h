// The display's power state. The host offers no display power control to this program, so its
// source answers that the control is unsupported; tests install a source that reports the
// display on or off and counts the questions.
#pragma once

namespace plat {

// Where the display's power state comes from.
class DisplayPowerSource {
public:
    // True when the display can be asked for and set to a power state.
    virtual bool Supported() = 0;
    // Fills on with the display's state; false when it cannot be asked.
    virtual bool Query(bool& on) = 0;
    // Switches the display on or off; false when it cannot.
    virtual bool Set(bool on) = 0;

protected:
    ~DisplayPowerSource() = default;
};

// True when the installed source supports display power control (the host's never does).
bool DisplayPowerSupported();
// The display's state from the installed source; false when it cannot be asked or on is null.
bool GetDisplayPower(bool* on);
// Switches the display through the installed source; false when it cannot.
bool SetDisplayPower(bool on);
// Installs source (null: the host's again); returns the one installed before.
DisplayPowerSource* InstallDisplayPowerSource(DisplayPowerSource* source);

}  // namespace plat
