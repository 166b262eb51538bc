// The property-page tests: the settings and language tables of DatosFixture with the shipped
// datum table and a projection list of their own, and what the tests ask of an element: its
// listed fields, a field's value as the page shows it, and a change of a field.
#pragma once

#include <memory>
#include <vector>

#include "DatosFixture.h"
#include "base/DString.h"
#include "data/TCampos.h"
#include "data/TElementoGPS.h"
#include "data/TValCampo.h"
#include "geodesy/TListaProyecciones.h"
#include "support/DatumsEnviados.h"

class PaginasFixture : public DatosFixture {
protected:
    static void SetUpTestSuite()
    {
        DString error;
        ASSERT_TRUE(Carga_Datums_Enviados(error)) << error.c_str();
    }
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

// The fields the element lists, in order.
inline std::vector<TEnumCampo> Campos(TElementoGPS& e)
{
    TCampos c;
    e.Obten_Campos_Props(c);
    std::vector<TEnumCampo> r;
    for (int i = 0; i < c.Num(); ++i) r.push_back(c[i].campo);
    return r;
}

// The value of a field in the user's units with its unit; ok, when given, gets the answer.
inline TValCampo Lee(TElementoGPS& e, TEnumCampo campo, bool* ok = nullptr)
{
    TValCampo v;
    const bool r = e.Retorna_Val_Campo_Global(campo, v, false, true);
    if (ok) *ok = r;
    return v;
}

// Changes a field to the text and number given.
inline bool Pon(TElementoGPS& e, TEnumCampo campo, const char* texto, double numero = 0)
{
    TValCampo v;
    v.texto = texto;
    v.numero = numero;
    DString error;
    return e.Modifica_Campo_Global2(campo, v, error);
}
