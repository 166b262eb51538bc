// What the tests of the window engine share: an engine on a headless window whose log lines are
// kept, pages built in code on an absolute layout, and elements that record the events they get.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/messages/Messages.h"
#include "platform/window/Window.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementPage.h"
#include "ui/framework/TPDAUIEngineWinCE.h"

// The engine with its log kept; each one registers a class of its own name, since a class stays
// recorded for the whole process.
class MotorVentanaPrueba : public TPDAUIEngineWinCE {
public:
    explicit MotorVentanaPrueba(int32_t mode = 1, int32_t forcedScale = 0, int32_t forcedWidth = 0,
                                int32_t forcedHeight = 0)
        : TPDAUIEngineWinCE(nullptr, Clase().c_str(), "Skyrel", mode, false, forcedScale, forcedWidth, forcedHeight)
    {
    }
    // Takes the quit message the window's destruction leaves, so that the next loop runs.
    ~MotorVentanaPrueba() override
    {
        if (mainWindow) plat::DestroyWindow(mainWindow);
        mainWindow = nullptr;
        plat::MSG m;
        while (plat::PeekMessageW(&m, nullptr, plat::WM_QUIT, plat::WM_QUIT, plat::PM_REMOVE)) {
        }
    }

    void Log(const char* text, int32_t indent) override
    {
        lines.push_back(std::string(text) + (indent > 0 ? " (+1)" : indent < 0 ? " (-1)" : ""));
    }
    // The log lines that begin with prefix.
    std::vector<std::string> Lines(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
        return out;
    }
    // Hands a message to the window procedure as the system would.
    intptr_t Send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0)
    {
        return plat::SendMessageW(mainWindow, message, wParam, lParam);
    }
    // A pen message at the client point.
    intptr_t Pen(uint32_t message, int x, int y, uintptr_t buttons = 0)
    {
        return Send(message, buttons, plat::MakePointLParam(x, y));
    }

    std::vector<std::string> lines;

private:
    static std::string Clase()
    {
        static int n = 0;
        return "OrvexPrueba" + std::to_string(++n);
    }
};

// The 565 word of a colour.
inline uint16_t Palabra(uint8_t r, uint8_t g, uint8_t b)
{
    return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// The word of the window's client surface at (x, y); 0xDEAD outside it.
inline uint16_t Pixel(plat::HWND w, int x, int y)
{
    plat::WindowSurface s{};
    if (!plat::GetWindowSurface(w, &s) || x < 0 || y < 0 || x >= s.width || y >= s.height) return 0xDEAD;
    return s.pixels[size_t(y) * size_t(s.strideBytes / 2) + size_t(x)];
}

// An element that records its events into a shared list as "<id> <event> <args>".
class ElementoPrueba : public TPDAUIEngineElement {
public:
    ElementoPrueba(std::vector<std::string>* events, const char* tagName) : events(events) { tag = tagName; }

    void OnMouseDown(int32_t x, int32_t y, int32_t flags) override { Note("down", {x, y, flags}); }
    void OnMouseMove(int32_t x, int32_t y, int32_t flags) override { Note("move", {x, y, flags}); }
    void OnMouseUp(int32_t x, int32_t y, int32_t flags, bool& handled) override
    {
        Note("up", {x, y, flags});
        handled = handlesUp;
    }
    void OnMouseWheel(int32_t x, int32_t y, int32_t delta) override { Note("wheel", {x, y, delta}); }
    void OnContextMenu(int32_t x, int32_t y) override { Note("context", {x, y}); }
    // "<id> files x y name|name...".
    void OpenFilesAt(int32_t x, int32_t y, Vector<DString>& files) override
    {
        std::string s = std::string(id.c_str()) + " files " + std::to_string(x) + " " + std::to_string(y) + " ";
        for (int i = 0; i < files.Num(); ++i) s += (i ? "|" : "") + std::string(files[i].c_str());
        events->push_back(s);
    }
    void OnKeyDown(int32_t key, bool& handled) override
    {
        Note("keydown", {key});
        if (handlesKeys) handled = true;
        else TPDAUIEngineElement::OnKeyDown(key, handled);
    }
    void OnKeyUp(int32_t key, bool& handled) override
    {
        Note("keyup", {key});
        if (handlesKeys) handled = true;
        else TPDAUIEngineElement::OnKeyUp(key, handled);
    }
    void OnChar(int32_t c, bool& handled) override
    {
        Note("char", {c});
        handled = true;
    }
    void OnTimer() override { Note("timer"); }
    void Press() override
    {
        Note("press");
        TPDAUIEngineElement::Press();
    }
    void Release() override
    {
        Note("release");
        TPDAUIEngineElement::Release();
    }
    void OnCommand(TPDAUIEngineCommand& c) override
    {
        Note(("command " + std::string(c.name.c_str())).c_str());
        TPDAUIEngineElement::OnCommand(c);
    }

    bool handlesUp = true;
    bool handlesKeys = false;

private:
    // "<id> <what>" and the numbers.
    void Note(const char* what, std::initializer_list<int> numbers = {})
    {
        std::string s = std::string(id.c_str()) + " " + what;
        for (int v : numbers) s += " " + std::to_string(v);
        events->push_back(s);
    }

    std::vector<std::string>* events;
};

// A page built in code: after each Load it takes the absolute layout and build adds its children.
// The commands it receives are recorded as "<page id> command <name>".
class PaginaMotorPrueba : public TPDAUIEngineElementPage {
public:
    PaginaMotorPrueba(TPDAUIEngine* engine, const char* pageId, std::vector<std::string>* events)
        : TPDAUIEngineElementPage(engine), events(events)
    {
        id = pageId;
    }

    // As an application page's Load through OpenPage: the page is its own page.
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage*, TPDAUIEngineElement* parent, TPDAUIEngineXml* node,
              TFicheroOLM* stream) override
    {
        TPDAUIEngineElementPage::Load(e, this, parent, node, stream);
        layout = kAbsolute;
        ++loads;
        if (build) build(*this);
    }
    void OnCommand(TPDAUIEngineCommand& c) override
    {
        events->push_back(std::string(id.c_str()) + " command " + c.name.c_str());
        if (onCommand) onCommand(c);
    }
    void OnMouseDown(int32_t x, int32_t y, int32_t flags) override { Note("down", x, y, flags); }
    void OnMouseUp(int32_t x, int32_t y, int32_t flags, bool&) override { Note("up", x, y, flags); }
    void OnMouseWheel(int32_t x, int32_t y, int32_t delta) override { Note("wheel", x, y, delta); }
    void OpenFilesAt(int32_t x, int32_t y, Vector<DString>& files) override
    {
        Note("files", x, y, files.Num());
    }

    // A recording child of that tag at the rectangle.
    ElementoPrueba* Add(const char* childId, const char* tagName, int x, int y, int w, int h)
    {
        auto* c = new ElementoPrueba(events, tagName);
        AddElement(c, nullptr, nullptr);
        c->id = childId;
        c->SetBounds(x, y, w, h);
        return c;
    }

    std::function<void(PaginaMotorPrueba&)> build;
    std::function<void(TPDAUIEngineCommand&)> onCommand;
    int loads = 0;

private:
    void Note(const char* what, int a, int b, int c)
    {
        events->push_back(std::string(id.c_str()) + " " + what + " " + std::to_string(a) + " " + std::to_string(b) +
                          " " + std::to_string(c));
    }
    std::vector<std::string>* events;
};
