// The property-page tests: the settings and language tables of DatosFixture with the shipped
// datum table and a projection list of their own.
#pragma once

#include <memory>

#include "DatosFixture.h"
#include "base/DString.h"
#include "geodesy/TListaProyecciones.h"

class PaginasFixture : public DatosDatumsFixture {
protected:
    void SetUp() override
    {
        DatosFixture::SetUp();
        proyecciones_motor = Lista_Proyecciones;
        proyecciones = std::make_unique<TListaProyecciones>();
        proyecciones->Inicializa(
            TFabricasProyecciones{Fabricas_Proyecciones.clases, Fabricas_Proyecciones.num_clases, nullptr});
        Lista_Proyecciones = proyecciones.get();
    }
    void TearDown() override
    {
        Lista_Proyecciones = proyecciones_motor;
        proyecciones.reset();
        DatosFixture::TearDown();
    }

    // The engine's projection list while a test runs: every built-in projection.
    std::unique_ptr<TListaProyecciones> proyecciones;
    TListaProyecciones* proyecciones_motor = nullptr;
};
