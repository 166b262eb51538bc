// The settings of a temporary folder, and a projection list of its own in place of the engine's
// holding one test grid of type kTipoPrueba (x = (longitude - 2) * 1000, y = latitude * 1000).
#pragma once

#include <memory>

#include "DatumActualFixture.h"
#include "ProyeccionPrueba.h"
#include "geodesy/TListaProyecciones.h"

// The type id of the test grid.
constexpr int kTipoPrueba = 3;

class ListaPruebaFixture : public DatumActualFixture {
protected:
    void SetUp() override
    {
        DatumActualFixture::SetUp();
        previa = Lista_Proyecciones;
        lista = std::make_unique<TListaProyecciones>();
        prueba = new TProyeccionPrueba(kTipoPrueba);
        prueba->meridiano = 2;
        prueba->escala = 1000;
        lista->Inserta_En(prueba);
        Lista_Proyecciones = lista.get();
    }
    void TearDown() override
    {
        Lista_Proyecciones = previa;
        lista.reset();
        DatumActualFixture::TearDown();
    }

    TListaProyecciones* previa = nullptr;
    std::unique_ptr<TListaProyecciones> lista;
    TProyeccionPrueba* prueba = nullptr;  // owned by lista
};
