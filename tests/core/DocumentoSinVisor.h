// A document for tests: no viewer, its view requests counted; and the empty map the tests of
// the view's scale put in a document.
#pragma once

#include <gtest/gtest.h>

#include "core/TDatos_Velantis.h"
#include "geodesy/TRectCoord.h"
#include "maps/TCjtoCharts.h"
#include "maps/TMapa.h"

class DocumentoSinVisor : public TDatos_Velantis {
public:
    void Ajusta_Vista(bool, TElementoGPS*) override { ++ajustes; }
    void Pide_Repintado() override { ++repintados; }
    void Pide_Repintado2() override { ++repintados; }
    int ajustes = 0;
    int repintados = 0;
};

// Adds to doc's map set an empty map 1,000 pixels square calibrated over 0.1 degrees from the
// equator and the prime meridian: about 11.13 m per pixel. Its pixels per metre, as the map set
// gives them.
inline double Anyade_Mapa_Vacio(TDatos_Velantis& doc)
{
    auto* mapa = new TMapa(&doc.Charts());
    TPuntoCoord a, b;
    a.longitud = 0;
    a.latitud = 0;
    b.longitud = 0.1;
    b.latitud = 0.1;
    EXPECT_TRUE(mapa->Calibra_Punto_Escala(TRectCoord(a, b), 1000, 1000, nullptr));
    DString mensaje;
    bool cancelado = false;
    if (!doc.Charts().Anyade_Mapa(mapa, 0, mensaje, cancelado)) {
        ADD_FAILURE() << mensaje.c_str();
        delete mapa;
        return 0;
    }
    const double ppm = doc.Charts().Escala_Ultimo_Mapa();
    EXPECT_NEAR(1 / ppm, 11.13, 0.05);
    return ppm;
}
