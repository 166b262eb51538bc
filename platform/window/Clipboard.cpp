// The clipboard: held open by one thread at a time, its text kept by the window back end.
#include "platform/window/Clipboard.h"

#include <cstring>
#include <mutex>

#include "platform/threads/Thread.h"
#include "platform/window/WindowBackend.h"

namespace plat {
namespace {

std::mutex mutex;
uint32_t holder = 0;  // the thread holding it open, 0 for none

// Locks for the check alone, so the back end is called with the mutex free. A true answer stays
// true, since only the holding thread can clear holder.
bool Mine()
{
    std::lock_guard<std::mutex> lock(mutex);
    return holder != 0 && holder == CurrentThreadId();
}

}  // namespace

bool OpenClipboard(HWND)
{
    std::lock_guard<std::mutex> lock(mutex);
    // The holding thread may open it again; openings are not counted, so one CloseClipboard
    // releases it.
    if (holder != 0 && holder != CurrentThreadId()) return false;
    holder = CurrentThreadId();
    return true;
}

bool CloseClipboard()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (holder == 0 || holder != CurrentThreadId()) return false;
    holder = 0;
    return true;
}

bool EmptyClipboard()
{
    if (!Mine()) return false;
    CurrentWindowBackend().SetClipboardText(std::string());
    return true;
}

bool SetClipboardData(uint32_t format, const char* text)
{
    if (format != CF_TEXT || text == nullptr || !Mine()) return false;
    CurrentWindowBackend().SetClipboardText(std::string(text, std::strlen(text)));
    return true;
}

bool GetClipboardData(uint32_t format, std::string* out)
{
    if (format != CF_TEXT || out == nullptr || !Mine()) return false;
    // EmptyClipboard stores an empty string, so this test tells an emptied clipboard from a filled
    // one.
    return CurrentWindowBackend().GetClipboardText(out) && !out->empty();
}

bool IsClipboardFormatAvailable(uint32_t format)
{
    // Asks the back end without looking at holder, so the clipboard need not be open.
    std::string text;
    return format == CF_TEXT && CurrentWindowBackend().GetClipboardText(&text) && !text.empty();
}

}  // namespace plat
