// What the tests of the program's pages share: one application object for the whole test
// program (its facade may exist once in a process), an interface engine on a headless window
// over the shipped default skin that records its message boxes, timers and quit and keeps the
// sound volume, and a viewer that says whether an answer reached the engine.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/TRectIG.h"
#include "core/TVisor_VelantisPocket.h"
#include "platform/MountFixture.h"
#include "platform/clock/ClockFake.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/MotorVentanaPrueba.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"

// A 24-bit BMP of w x h grey pixels, as a skin or splash picture.
inline std::string Bmp_Gris(int w, int h)
{
    const int fila = (w * 3 + 3) / 4 * 4;
    std::string b(54 + size_t(fila) * h, '\x80');
    auto pon = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b[at + i] = char(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    pon(2, uint32_t(b.size()), 4);
    pon(6, 0, 4);
    pon(10, 54, 4);
    pon(14, 40, 4);
    pon(18, uint32_t(w), 4);
    pon(22, uint32_t(h), 4);
    pon(26, 1, 2);
    pon(28, 24, 2);
    pon(30, 0, 4);
    pon(34, uint32_t(fila * h), 4);
    for (int at : {38, 42, 46, 50}) pon(size_t(at), 0, 4);
    return b;
}

// The application of the tests: its engine start-up and splash picture are the test's.
class AppPrueba : public TSkyrelApp {
public:
    AppPrueba() : TSkyrelApp(nullptr, u"") {}
    void OnQuit() override {}
    bool InitEngine() override
    {
        ++inicios;
        return arranca;
    }
    // With an answer set, the engine commands are recorded and answered by it instead.
    int ExecuteCommand(int command, TPDAUIEngineCommand* source, int integer = -1, const char* text = nullptr) override
    {
        if (!responde) return TSkyrelApp::ExecuteCommand(command, source, integer, text);
        ejecutadas.push_back(command);
        textos.push_back(text ? text : "");
        const int r = responde(command);
        if (respondeOrigen) Responde(source, r);
        return r;
    }
    // While respuestaCaja is 0 or more, the program's own message boxes are recorded
    // ("title: text") and answered with it instead of shown.
    int ShowMessageBox(const char* text, const char* title, int flags, int timeout) override
    {
        if (respuestaCaja < 0) return TSkyrelApp::ShowMessageBox(text, title, flags, timeout);
        preguntas.push_back(std::string(title ? title : "") + ": " + (text ? text : ""));
        return respuestaCaja;
    }
    DString& FindSplashImage(DString& out) override
    {
        ++busquedas;
        out = splash;
        return out;
    }

    bool arranca = true;   // what InitEngine answers
    int inicios = 0;       // InitEngine calls
    DString splash;        // what FindSplashImage gives
    int busquedas = 0;     // FindSplashImage calls
    std::function<int(int)> responde;  // the answer of each engine command; none: the engine's
    std::vector<int> ejecutadas;       // the engine commands answered by responde
    bool respondeOrigen = false;       // whether responde's answer also goes to the source command
    std::vector<std::string> textos;   // their texts ("" for none)
    int respuestaCaja = -1;              // see ShowMessageBox
    std::vector<std::string> preguntas;  // the boxes answered so
};

// The one application of the test program, never destroyed.
inline AppPrueba& App()
{
    static AppPrueba* app = new AppPrueba();
    return *app;
}

// The window engine with its message boxes ("caption: text"), timers ("set <id> <ms>", "kill
// <id>") and quits recorded, and a volume and mute of its own.
class MotorPaginas : public MotorVentanaPrueba {
public:
    using MotorVentanaPrueba::MotorVentanaPrueba;
    bool MessageBox(DString text, DString caption) override
    {
        cajas.push_back(std::string(caption.c_str()) + ": " + text.c_str());
        return true;
    }
    void SetTimer(TPDAUIEngineElement* e, int32_t ms) override
    {
        timers.push_back("set " + std::string(e->id.c_str()) + " " + std::to_string(ms));
        TPDAUIEngineWinCE::SetTimer(e, ms);
    }
    void KillTimer(TPDAUIEngineElement* e) override
    {
        timers.push_back("kill " + std::string(e->id.c_str()));
        TPDAUIEngineWinCE::KillTimer(e);
    }
    void Quit() override { ++salidas; }
    void InvalidateElement(TPDAUIEngineElement* e) override
    {
        ++repintados;
        TPDAUIEngineWinCE::InvalidateElement(e);
    }
    int32_t GetSoundVolume() override { return volumen; }
    void SetSoundVolume(int32_t v) override { volumen = v; }
    bool GetSoundMute() override { return mudo; }
    void SetSoundMute(bool m) override { mudo = m; }

    std::vector<std::string> cajas;
    std::vector<std::string> timers;
    int salidas = 0;
    int repintados = 0;   // InvalidateElement calls
    int32_t volumen = 50;
    bool mudo = false;
};

// A page at the bottom of the stack, so that the pages under test are shown over it without a
// loop of their own.
class PaginaFondo : public TPDAUIEngineElementPage {
public:
    explicit PaginaFondo(TPDAUIEngine* e) : TPDAUIEngineElementPage(e) { id = "fondo"; }
    void Load(TPDAUIEngine*, TPDAUIEngineElementPage*, TPDAUIEngineElement*, TPDAUIEngineXml*,
              TFicheroOLM*) override
    {
    }
    void OnCommand(TPDAUIEngineCommand& c) override { comandos.push_back(c.name.c_str()); }
    std::vector<std::string> comandos;
};

class PaginasFixture : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        std::filesystem::create_directories(Host("root/skins"));
        std::filesystem::copy(ORVEX_SOURCE_DIR "/data/symbols/skins/default", Host("root/skins/default"));
        motor = std::make_unique<MotorPaginas>(1, escala, 240 * std::max(1, escala), 320 * std::max(1, escala));
        // The forced scale takes effect with the window's size.
        if (escala != 0) motor->Send(plat::WM_SIZE, 0, 0);
        motor->skinsFolder = "\\skins";
        DString nombre("default");
        ASSERT_TRUE(motor->SetSkin(nombre, 0));
        App().uiEngine = motor.get();
        fondo = std::make_unique<PaginaFondo>(motor.get());
        motor->pageStack.Inserta_En(fondo.get());
        visor = std::make_unique<TVisor_VelantisPocket>();
        App().engine.visor = visor.get();
    }
    void TearDown() override
    {
        App().engine.visor = nullptr;
        App().uiEngine = nullptr;
        App().respuestaCaja = -1;
        App().respondeOrigen = false;
        App().preguntas.clear();
        motor->pageStack.Vacia(false);
        fondo.reset();
        visor.reset();
        motor.reset();
        MountFixture::TearDown();
    }

    // Shows the page over the bottom page: loaded, "load" delivered, laid out and painted.
    template <class P>
    P& Muestra(P& page)
    {
        motor->ShowPage(&page);
        return page;
    }
    // The stack back to the bottom page alone, for the next page of a table.
    void Solo_Fondo()
    {
        motor->pageStack.Vacia(false);
        motor->pageStack.Inserta_En(fondo.get());
    }
    // A skin "prueba" holding the page file given, which the engine takes from then on; its
    // other files come from the default skin.
    void Skin_Con(const std::string& page, const std::string& xml)
    {
        std::filesystem::create_directories(Host("root/skins/prueba"));
        std::filesystem::copy_file(Host("root/skins/default/skin.xml"), Host("root/skins/prueba/skin.xml"),
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream(Host("root/skins/prueba/" + page + ".xml")) << xml;
        DString nombre("prueba");
        ASSERT_TRUE(motor->SetSkin(nombre, 0));
    }
    // A pending dialog that any answer of the facade clears: the viewer's state tells whether
    // an answer reached the engine.
    // (Kind 26, the on-road demonstration's notice, which needs no document.)
    void Pendiente() { visor->tipo_dialogo = 26; }
    bool Respondido() const { return visor->tipo_dialogo == TVisor_Velantis_Comun::kPilaNada; }
    // The element of the page with that id.
    template <class T>
    T* Elemento(TPDAUIEngineElementPage& page, const char* id)
    {
        return dynamic_cast<T*>(page.FindElement(id));
    }
    // The window's pixels of that 565 word within the rectangle, as painted last.
    int Cuenta_Color(const TRectIG& r, uint16_t color) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += Pixel(motor->mainWindow, x, y) == color;
        return n;
    }
    // The rectangle of row i of a list box as it shows now, the list's own place included.
    static TRectIG Rect_Fila(TPDAUIEngineElementListBox& l, int i)
    {
        TRectIG r;
        l.GetAbsoluteRect(r);
        const int top = r.top + l.padding.top - l.scrollBar.position + i * l.Row();
        return TRectIG(r.left, top, r.right, top + l.Row());
    }
    // Taps the centre of a rectangle of the window.
    void Toca(const TRectIG& r)
    {
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        motor->Pen(plat::WM_LBUTTONDOWN, x, y, 1);
        motor->Pen(plat::WM_LBUTTONUP, x, y, 0);
    }
    // Taps the centre of an element through the window.
    void Toca(TPDAUIEngineElement& e)
    {
        TRectIG r;
        e.GetAbsoluteRect(r);
        Toca(r);
    }
    // The same for an element looked up, which must exist.
    void Toca(TPDAUIEngineElement* e)
    {
        ASSERT_NE(e, nullptr);
        Toca(*e);
    }
    // A key pressed and released through the window.
    void Tecla(int key)
    {
        motor->Send(plat::WM_KEYDOWN, uintptr_t(key));
        motor->Send(plat::WM_KEYUP, uintptr_t(key));
    }
    // The time passes by ms and the timers due are delivered.
    void Pasa(uint32_t ms)
    {
        reloj.Advance(ms);
        plat::MSG m;
        while (plat::PeekMessageW(&m, nullptr, plat::WM_TIMER, plat::WM_TIMER, plat::PM_REMOVE))
            plat::DispatchMessageW(&m);
    }

    plat::ClockFake reloj;
    int escala = 0;   // the screen scale the engine is forced to, set before SetUp; 0 its own
    std::unique_ptr<MotorPaginas> motor;
    std::unique_ptr<PaginaFondo> fondo;
    std::unique_ptr<TVisor_VelantisPocket> visor;
};
