// What the fuzz drivers of the program's pages share: an application whose engine never starts,
// a window engine that counts its message boxes and never quits, a page at the bottom of the
// stack so that the page under test needs no loop of its own, and the check that an element the
// page works with is one of the page's.
#pragma once

#include "../ui/framework/MotorVentanaPrueba.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

namespace fuzz {

// The pages' application, once per process; its engine never starts.
class AppPaginas : public TSkyrelApp {
public:
    AppPaginas() : TSkyrelApp(nullptr, u"") {}
    void OnQuit() override {}
    bool InitEngine() override { return true; }
};

// The window engine with its message boxes counted, not shown, and no quit.
class MotorPaginas : public MotorVentanaPrueba {
public:
    bool MessageBox(DString, DString) override { return ++cajas, true; }
    void Quit() override {}
    int cajas = 0;  // message boxes asked for
};

// A page at the bottom of the stack.
class PaginaFondo : public TPDAUIEngineElementPage {
public:
    explicit PaginaFondo(TPDAUIEngine* e) : TPDAUIEngineElementPage(e) { id = "fondo"; }
    void Load(TPDAUIEngine*, TPDAUIEngineElementPage*, TPDAUIEngineElement*, TPDAUIEngineXml*,
              TFicheroOLM*) override
    {
    }
};

// Traps unless the element is one of the page's: its parent chain ends at the page.
inline void En_Pagina(const TPDAUIEngineElement* e, const TPDAUIEngineElementPage& page)
{
    if (e == nullptr) __builtin_trap();
    while (e->parent) e = e->parent;
    if (e != &page) __builtin_trap();
}

}  // namespace fuzz
