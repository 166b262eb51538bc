// What the tests of the location pages share: the pages' fixture with settings of the test's
// own, a document bound to the viewer over an empty map of the test's area (so that the view
// has a projection and the key cursor a position), a road calculator standing for the road
// network, and the properties callback answered by the application's properties page.
#pragma once

#include <memory>

#include "PaginasFixture.h"
#include "core/TDatos_Velantis.h"
#include "core/TDatosMovilMovingMap.h"
#include "data/TBalizas.h"
#include "geodesy/TRectCoord.h"
#include "maps/TCjtoCharts.h"
#include "support/ConfigPropia.h"
#include "support/DatumsEnviados.h"
#include "tracks/TRuta.h"
#include "vector/TRouteRequest.h"

// A position of the test area.
inline TPuntoCoord Punto(double lon, double lat)
{
    TPuntoCoord p;
    p.longitud = lon;
    p.latitud = lat;
    return p;
}

// A road calculator: a route of the two end points, or a failure.
class CalculadorLugares : public TCalculadorRuta {
public:
    bool Calcula_Ruta(TRouteRequest& p) override
    {
        ++llamadas;
        if (fallar) {
            p.error = "No route found";
            return false;
        }
        for (TPuntoCoord* q : {&p.inicio, &p.destino}) {
            auto* b = new TBaliza(p.ruta);
            b->posicion = *q;
            p.ruta->Anyade_Baliza(b);
        }
        return true;
    }
    int llamadas = 0;
    bool fallar = false;
};

class LugaresFixture : public PaginasFixture {
protected:
    // The view's projection needs the datum table.
    static void SetUpTestSuite()
    {
        DString error;
        ASSERT_TRUE(Carga_Datums_Enviados(error)) << error.c_str();
    }
    void SetUp() override
    {
        PaginasFixture::SetUp();
        config.Pon();
        config->Windows.Cargar_Ultimos_Objetos = false;
        doc = std::make_unique<TDatos_Velantis_Pocket>(visor.get());
        doc->visor = visor.get();
        visor->Set_Documento(doc.get());
        App().engine.datos = doc.get();
        visor->dc_vista.usa_rect_fijo = true;
        visor->dc_vista.rect_fijo = TRectIG(0, 0, 240, 240);
        visor->Mapa_Vacio_Extension(TRectCoord(Punto(2.0, 41.3), Punto(2.3, 41.5)), nullptr);
        visor->Set_Callback_Propiedades(
            [](void* c, TElementoGPS* e, int m) { return static_cast<TSkyrelApp*>(c)->ShowProperties(e, m); },
            &App());
        App().ejecutadas.clear();
        App().textos.clear();
    }
    void TearDown() override
    {
        Solo_Fondo();
        doc->Charts().Set_Calculador_Ruta(nullptr);
        App().responde = nullptr;
        App().ejecutadas.clear();
        App().engine.datos = nullptr;
        visor->Set_Callback_Propiedades(nullptr, nullptr);
        visor->Set_Documento(nullptr);
        doc.reset();
        config.Quita();
        PaginasFixture::TearDown();
    }
    // The road network stands in from here on.
    void Con_Carreteras() { doc->Charts().Set_Calculador_Ruta(&calculador); }
    // The selected mobile at the position, with a fix.
    void Posicion(const TPuntoCoord& p)
    {
        TDatosGPSActual r;
        r.Posicion = p;
        r.Fix = true;
        r.Estado = 1;
        r.Hora.Set_Seconds(1700000000.0);
        ASSERT_TRUE(doc->flota.Recibe_Datos(0, r));
    }
    // The top page of the stack, or null.
    TPDAUIEngineElementPage* Cima() const
    {
        return motor->pageStack.Num() > 0 ? &motor->pageStack[motor->pageStack.Num() - 1] : nullptr;
    }
    // The top page of the stack as a P (null when it is another page).
    template <class P>
    P* Arriba() const
    {
        return dynamic_cast<P*>(Cima());
    }
    // Closes the pages on top whose closing flag is set, as the message loop does; each is
    // deleted but the test's own page.
    void Cierra_Pendientes(const TPDAUIEngineElementPage* propia = nullptr)
    {
        for (int i = 0; i < 8; ++i) {
            TPDAUIEngineElementPage* top = Cima();
            if (top == nullptr || top == fondo.get() || !top->closing) return;
            motor->ClosePage(top, top != propia);
        }
    }

    ConfigPropia config;
    std::unique_ptr<TDatos_Velantis_Pocket> doc;
    CalculadorLugares calculador;
};
