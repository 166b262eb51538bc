// The plug-in host over real plug-in modules (built beside the tests from tests/maps/plugins),
// copied into a library folder of the test's own, with a temporary folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/TConfig.h"
#include "maps/TListaMapasPlugIn.h"
#include "platform/library/LibrarySwitchFake.h"

class TListaMapasPlugInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char templ[] = "/tmp/orvex-plugins-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        top = templ;
        std::filesystem::create_directory(top + "/lib");
        std::filesystem::create_directory(top + "/temp");
        plat::SetLibraryFolder(top + "/lib");
        temporal_antes = Config->Directorios.Temporal.c_str();
        Config->Directorios.Temporal = (top + "/temp").c_str();
    }
    void TearDown() override
    {
        lista.Cierra_Todos();
        Config->Directorios.Temporal = temporal_antes.c_str();
        plat::SetLibraryFolder("");
        std::filesystem::remove_all(top);
    }
    // Copies the test module OrvexPlugIn_NAME.so into the library folder, as file when given.
    void Instala(const char* name, const char* file = nullptr)
    {
        const std::string origen = std::string(ORVEX_TEST_PLUGINS_DIR) + "/OrvexPlugIn_" + name + ".so";
        std::filesystem::copy_file(origen, top + "/lib/" + (file ? std::string(file) : "OrvexPlugIn_" + std::string(name) + ".so"));
    }
    // The calls the modules wrote, one line each ("NAME what").
    std::vector<std::string> Llamadas() const
    {
        std::vector<std::string> lineas;
        std::ifstream f(top + "/temp/plugin_calls.txt");
        for (std::string l; std::getline(f, l);) lineas.push_back(l);
        return lineas;
    }
    // The error line of a refused module.
    static std::string Linea(const char* name, const char* text)
    {
        return std::string("Error reading plugin: OrvexPlugIn_") + name + ".dll " + text + "\r\n";
    }

    std::string top;
    std::string temporal_antes;
    TListaMapasPlugIn lista;
};

