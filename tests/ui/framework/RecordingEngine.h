// An interface engine for tests: every platform operation is recorded as one line of text, the
// tick count is set by the test, and message boxes answer a fixed value.
#pragma once

#include <string>
#include <vector>

#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineElement.h"
#include "ui/framework/TPDAUIEngineFont.h"

// Stands in for the platform beneath the interface code, so that a test can run elements without a
// window and then read what they asked for. Operations that act go through Record, which appends
// to calls, so the order of the lines is the order of the requests. Queries leave no line and
// answer from fixed values or from fields the test sets beforehand, such as tick and answer. Text
// measuring is arithmetic on the string, which makes layouts repeatable. The clipboard and the
// translate hook do work, within memory.
class RecordingEngine : public TPDAUIEngine {
public:
    // The lines of the operations called, in order ("Log <text>", "MessageBox <caption>: <text>",
    // "SetTimer <number> <ms>", ...).
    std::vector<std::string> calls;
    // What GetTickCount answers.
    uint32_t tick = 0;
    // What MessageBox answers.
    bool answer = false;
    // The MeasureText calls, and the width limit of the last one.
    int measures = 0;
    int32_t lastMaxWidth = 0;

    // The recorded lines that begin with prefix.
    std::vector<std::string> Calls(const std::string& prefix) const
    {
        // An empty prefix returns every line. The match stops at the prefix's end, so "SetTimer 1"
        // also finds "SetTimer 12 1000"; end the prefix with a blank to pin a number.
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
        return out;
    }

    // The factory over a table of the test's own.
    TPDAUIEngineElement* CreateFrom(const TPDAUIEngineFactoryRow* rows, int n, const char* tag)
    {
        return Crea_Elemento(rows, n, tag);
    }

    // The comma operator records first and then yields 0, as Record itself returns nothing.
    int32_t ShowPage(TPDAUIEngineElementPage*) override { return Record("ShowPage"), 0; }
    int32_t ShowModalPage(TPDAUIEngineElementPage*) override { return Record("ShowModalPage"), 0; }
    bool MessageBox(DString text, DString caption) override
    {
        Record("MessageBox " + std::string(caption.c_str()) + ": " + text.c_str());
        return answer;
    }
    // Answers true without touching the page, so a caller goes on as after a successful close.
    bool ClosePage(TPDAUIEngineElementPage*, bool) override { return Record("ClosePage"), true; }
    void Repaint(int32_t mode) override { Record("Repaint " + std::to_string(mode)); }
    void InvalidateElement(TPDAUIEngineElement* e) override { Record("InvalidateElement " + Id(e)); }
    void SetTimer(TPDAUIEngineElement* e, int32_t ms) override
    {
        // Reads the element's number directly, so e must not be null here, unlike in the
        // operations that name it through Id.
        Record("SetTimer " + std::to_string(e->number) + " " + std::to_string(ms));
    }
    void KillTimer(TPDAUIEngineElement* e) override { Record("KillTimer " + std::to_string(e->number)); }
    // Time stands still until the test changes tick.
    uint32_t GetTickCount() override { return tick; }
    void Quit() override
    {
        // Recorded before the base class runs, so this line precedes any that the base's Quit
        // causes.
        Record("Quit");
        TPDAUIEngine::Quit();
    }
    int32_t GetSoundVolume() override { return 0; }
    void SetSoundVolume(int32_t v) override { Record("SetSoundVolume " + std::to_string(v)); }
    bool GetSoundMute() override { return false; }
    void SetSoundMute(bool m) override { Record(m ? "SetSoundMute 1" : "SetSoundMute 0"); }
    void PlaySound(const char* file) override { Record("PlaySound " + std::string(file)); }
    void AddNativeMessageCommand(uint32_t m, const char* c, TPDAUIEngineElement*) override
    {
        Record("AddNativeMessageCommand " + std::to_string(m) + " " + c);
    }
    void RemoveNativeMessageCommand(uint32_t m, TPDAUIEngineElement*) override
    {
        Record("RemoveNativeMessageCommand " + std::to_string(m));
    }
    void AddNativeTimerCommand(int32_t t, const char* c, TPDAUIEngineElement*) override
    {
        Record("AddNativeTimerCommand " + std::to_string(t) + " " + c);
    }
    void RemoveNativeTimerCommand(int32_t t) override { Record("RemoveNativeTimerCommand " + std::to_string(t)); }
    void Log(const char* text, int32_t indent) override
    {
        // The indent shows only when it is not zero: "x" with -1 gives "Log x (-1)", with 0 just
        // "Log x".
        Record("Log " + std::string(text) + (indent ? " (" + std::to_string(indent) + ")" : ""));
    }
    // Eight pixels a character, one line of the font's size; counted, the width limit kept.
    void MeasureText(const TPDAUIEngineFont& font, const char* text, int32_t maxWidth, int32_t& w, int32_t& h) override
    {
        ++measures;
        lastMaxWidth = maxWidth;
        // Counts bytes, so "abc" is 24 wide and a multi-byte UTF-8 character counts more than
        // once. maxWidth neither wraps nor cuts the text.
        w = 8 * int32_t(std::string(text).size());
        h = font.size;
    }
    void PrepareFont(TPDAUIEngineFont& font, TPDAUIEngineElement* e) override
    {
        Record("PrepareFont " + Id(e) + " " + font.name.c_str());
    }
    void LoadFont(const char* file) override { Record("LoadFont " + std::string(file)); }
    void UnloadFont(const char* file) override { Record("UnloadFont " + std::string(file)); }
    void ShowVirtualKeyboard() override { Record("ShowVirtualKeyboard"); }
    void HideVirtualKeyboard() override { Record("HideVirtualKeyboard"); }
    bool IsVirtualKeyboardVisible() override { return false; }
    bool IsKeyDown(int32_t) override { return false; }
    bool IsSquareScreen() override { return screenWidth == screenHeight; }
    bool IsHandheld() override { return false; }
    bool UseLargeScrollButtons() override { return false; }
    void CopyToClipboard(const char* text) override { clipboard = text; }
    DString PasteFromClipboard() override { return DString(clipboard.c_str()); }
    DString Translate(DString text) override
    {
        // text is this function's own parameter, which the hook may change in place; without a
        // hook it returns as it came.
        CallTranslateHook(text);
        return text;
    }
    void CallTranslateHook(DString& text) override
    {
        if (hooks.translate) hooks.translate(hooks.context, text);
    }
    void SetScreenMode(int32_t mode) override { screenMode = mode; }

private:
    void Record(const std::string& line) { calls.push_back(line); }
    static std::string Id(const TPDAUIEngineElement* e) { return e ? e->id.c_str() : "<none>"; }

    std::string clipboard;
};
