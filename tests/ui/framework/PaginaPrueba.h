// A page of the application for tests, benchmarks and fuzz targets: its Load opens the page file
// of its name; its OnCommand records the commands, answers a fixed byte and refuses them when
// told; its OnFocusChanged records the ids of the elements that got the focus.
#pragma once

#include <string>
#include <vector>

#include "ui/framework/TPDAUIEngineElementPage.h"

class PaginaPrueba : public TPDAUIEngineElementPage {
public:
    PaginaPrueba(TPDAUIEngine* engine, const char* name) : TPDAUIEngineElementPage(engine), nombre(name) {}
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent, TPDAUIEngineXml* node,
              TFicheroOLM* stream) override
    {
        if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
        OpenPage(e, this, nullptr, nombre.c_str());
    }
    void OnCommand(TPDAUIEngineCommand& c) override
    {
        comandos.push_back(c.name.c_str());
        c.answer = respuesta;
        if (rechaza) c.handled = 0;
    }
    void OnFocusChanged(TPDAUIEngineElement* e) override { cambios.push_back(e ? e->id.c_str() : "<none>"); }

    std::string nombre;                  // the page file's name
    std::vector<std::string> comandos;   // the commands that reached the page
    std::vector<std::string> cambios;    // the ids of the elements focused
    uint8_t respuesta = 0;               // the answer byte of every command
    bool rechaza = false;                // clears the handled byte of every command
};
