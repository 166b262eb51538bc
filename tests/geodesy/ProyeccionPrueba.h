// A small projection class for the tests, of any type identifier and names: the plane grid
// x = (longitude - meridiano) * escala, y = latitude * escala. Its parameter text is the central
// meridian; the parameters it lists are chosen per object, as the real classes list theirs.
#pragma once

#include <cmath>
#include <cstdio>

#include "base/DString.h"
#include "geodesy/TParamProy.h"
#include "geodesy/TProyeccionVirtual.h"

class TProyeccionPrueba : public TProyeccionVirtual {
public:
    // What Obten_Parametros lists.
    enum Listado {
        kNada,    // nothing, as the Transverse Mercator grid
        kMetros,  // a boolean "Meters" on the metric flag in mode 0, as latitude/longitude
        kZona,    // the zone as a byte (1 to 60) and a boolean north, as UTM
    };

    explicit TProyeccionPrueba(int32_t id, const char* nombre = "Prueba", const char* largo = "Test grid",
                               Listado listado = kNada)
        : nombre(nombre), largo(largo), listado(listado)
    {
        tipo = id;
    }

    bool Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int datum) override
    {
        ultimo_datum = datum;
        if (lanzar) throw "test projection failure";
        if (fallar || !std::isfinite(in.x) || !std::isfinite(in.y)) return false;
        out.x = (in.x - meridiano) * escala;
        out.y = in.y * escala;
        return true;
    }
    bool Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int datum) override
    {
        ultimo_datum = datum;
        if (fallar) return false;
        out.x = in.x / escala + meridiano;
        out.y = in.y / escala;
        return true;
    }
    TProyeccionVirtual* Clona() const override { return new TProyeccionPrueba(*this); }
    const char* Nombre() const override { return nombre; }
    const char* Nombre_Largo() const override { return largo; }
    void Parametros_a_Texto(DString& out) const override
    {
        char texto[64];
        std::snprintf(texto, sizeof texto, "%.9f,", meridiano);
        out << texto;
    }
    void Obten_Parametros(VectorP<TParamProy>& out, int mode) override
    {
        if (listado == kMetros && mode == 0) Anyade_Param_Bool(out, &metrico, "Meters");
        if (listado == kZona) {
            Anyade_Param_Byte(out, &zona.huso, "Zone", 1, 60);
            Anyade_Param_Bool(out, &norte, "North");
        }
    }

    const char* nombre;
    const char* largo;
    Listado listado;
    double meridiano = 0;
    double escala = 1;
    TZonaUTM zona{31, 'T'};
    bool norte = true;
    bool fallar = false;   // forward and inverse answer false
    bool lanzar = false;   // the forward operation throws
    int ultimo_datum = 99;  // the datum of the last forward or inverse call
};
