// The facade tests' frame: each case in a child process of its own (every facade ends the
// engine's globals), a program folder over temporary directories with the resource module, and a
// facade started up to Inicializa over a headless window with the message boxes recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/EngineInterface.h"
#include "platform/files/Mounts.h"
#include "platform/gdi/Gdi.h"
#include "platform/library/Library.h"
#include "platform/library/LibrarySwitchFake.h"
#include "platform/ui/MessageBoxFake.h"

namespace fs = std::filesystem;

// Every facade ends the engine's globals, so each case runs in a child process of its own, which
// answers 0 when every check held; a failed check names itself on standard error.
#define EXIGE(cond)                                                                         \
    do {                                                                                    \
        if (!(cond)) {                                                                      \
            std::fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #cond);         \
            std::_Exit(1);                                                                  \
        }                                                                                   \
    } while (0)

// Runs the case in a child process; it passes when the child answers 0.
#define EN_HIJO(...)                                                                   \
    do {                                                                               \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                \
        EXPECT_EXIT({ __VA_ARGS__ std::_Exit(0); }, ::testing::ExitedWithCode(0), "");  \
    } while (0)

// A program folder over a temporary data directory with the shipped data behind it, a documents
// folder and the root, and a library folder of its own holding the resource module.
class Entorno {
public:
    explicit Entorno(bool recursos = true, bool datos_enviados = true)
    {
        char plantilla[] = "/tmp/orvex-facade-XXXXXX";
        if (!mkdtemp(plantilla)) std::_Exit(3);
        top = plantilla;
        for (const char* d : {"data", "docs", "root", "lib", "empty"}) fs::create_directory(top + "/" + d);
        plat::SetMounts({
            {u"\\OrvexSkyrel", top + "/data", datos_enviados ? ORVEX_SHIPPED_DATA_DIR : top + "/empty", false},
            {u"\\My Documents", top + "/docs", "", false},
            {u"\\", top + "/root", "", false},
        });
        const std::string motor = plat::LibraryFolder();
        if (recursos) fs::copy_file(motor + "/OrvexResources.so", top + "/lib/OrvexResources.so");
        plat::SetLibraryFolder(top + "/lib");
    }
    ~Entorno()
    {
        std::error_code ec;
        fs::remove_all(top, ec);
    }

    // Puts a module of the engine's own folder into the library folder.
    void Pon_Modulo(const std::string& ruta) const
    {
        fs::copy_file(ruta, top + "/lib/" + fs::path(ruta).filename().string());
    }
    // The lines of the engine's log file, without the blank lines between entries.
    std::vector<std::string> Lineas_Log() const
    {
        std::ifstream in(top + "/data/velantis_log.txt", std::ios::binary);
        std::vector<std::string> lineas;
        std::string l;
        while (std::getline(in, l)) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            if (!l.empty()) lineas.push_back(l);
        }
        return lineas;
    }

    std::string top;
};

// A facade started up to Inicializa as the main program calls it, over a new headless window,
// with the message boxes recorded.
struct Arranque {
    // Inicializa0, the window binding and Inicializa; Inicializa's result.
    bool Inicia()
    {
        ventana = plat::CreateHeadlessWindow(240, 320);
        motor.Inicializa0();
        motor.Inicializa2_hWnd(ventana, reinterpret_cast<void*>(0x400000), ventana);
        return motor.Inicializa(error);
    }

    plat::MessageBoxFake cajas;
    TVelantisEngineInterface motor;
    DString error;
    plat::HWND ventana = nullptr;
};

