// The waypoint-file tests: the data-model settings and language tables, the shipped datum table
// with WGS 84 current, and files in "\My Documents" (the host folder docs).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "DatosFixture.h"
#include "base/TStringNomFitx.h"
#include "data/TBalizas.h"

class BalizasFixture : public DatosDatumsFixture {
public:
    // A waypoint at longitude, latitude with a name, not yet in a list.
    static TBaliza* Nueva(const char* name, double lon, double lat)
    {
        auto* b = new TBaliza(nullptr);
        b->nombre_baliza = name;
        b->posicion.longitud = lon;
        b->posicion.latitud = lat;
        return b;
    }

protected:
    void SetUp() override
    {
        DatosFixture::SetUp();
        Config->Coordenadas.Datum = 0;
        MakeDir("docs");
    }
    // The engine name of a file in "\My Documents".
    static TStringNomFitx Doc(const std::string& name)
    {
        return TStringNomFitx(("\\My Documents\\" + name).c_str());
    }
};
