// The headless back end: windows shown nowhere (tests read their client surfaces), no input of
// its own, the clipboard kept in process.
#include <atomic>
#include <mutex>

#include "platform/window/WindowBackend.h"

namespace plat {
namespace {

class Headless final : public WindowBackend {
public:
    void Opened(HWND, const char16_t*, const RECT&) override {}
    void Closed(HWND) override {}
    void Moved(HWND, const RECT&) override {}
    void Shown(HWND, int) override {}
    void ScreenMode(HWND, int) override {}
    void Present(HWND, const WindowSurface&, const RECT&) override {}
    void Capture(HWND) override {}
    bool Wait(int64_t) override { return false; }
    void Wake() override {}
    void SetClipboardText(const std::string& t) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        text = t;
        held = true;
    }
    bool GetClipboardText(std::string* t) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (held && t) *t = text;
        return held;
    }

private:
    std::mutex mutex;
    std::string text;   // the clipboard's text
    bool held = false;  // the clipboard holds text
};

Headless& TheHeadless()
{
    static Headless* headless = new Headless;
    return *headless;
}

std::atomic<WindowBackend*> installed{nullptr};

}  // namespace

WindowBackend* InstallWindowBackend(WindowBackend* backend) { return installed.exchange(backend); }

WindowBackend& CurrentWindowBackend()
{
    WindowBackend* b = installed.load();
    return b ? *b : TheHeadless();
}

bool ShowsWindows() { return installed.load() != nullptr; }

}  // namespace plat
