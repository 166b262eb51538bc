// What the GPX and KML tests share: the data-model fixture with the shipped datums, a parser and
// an owning output list of the elements read.
#pragma once

#include <string>

#include "base/TParserXML.h"
#include "data/DatosFixture.h"
#include "data/TElementoGPS.h"

class GPX_KMLFixture : public DatosDatumsFixture {
protected:
    // The object types of out, joined by commas.
    std::string Tipos() const
    {
        std::string s;
        for (int i = 0; i < out.Num(); ++i) s += (i ? "," : "") + std::to_string(int(out[i].Tipo_Obj()));
        return s;
    }

    TParserXML parser;
    VectorP<TElementoGPS> out{0, 10, true};
};
