// A document for tests: no viewer, its view requests counted.
#pragma once

#include "core/TDatos_Velantis.h"

class DocumentoPrueba : public TDatos_Velantis {
public:
    void Ajusta_Vista(bool, TElementoGPS*) override { ++ajustes; }
    void Pide_Repintado() override { ++repintados; }
    void Pide_Repintado2() override { ++repintados; }
    int ajustes = 0;
    int repintados = 0;
};
