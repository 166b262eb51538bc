// A layer of a vector map (TCapaPolilineas, element type 18): the style in which the features of
// one type are drawn, and whether its points of interest show their names.
#pragma once

#include <cstdint>

#include "base/Vector.h"
#include "data/TElementoGPS.h"
#include "tracks/TPolilineaCoords.h"

class TCapaPolilineas : public TElementoGPS {
public:
    // A layer of parent: no colours, fill style unset, solid line of minimum width 1 and width 0,
    // no icon; names shown.
    explicit TCapaPolilineas(TElementoGPS* parent = nullptr);
    TCapaPolilineas(const TCapaPolilineas&) = delete;
    TCapaPolilineas& operator=(const TCapaPolilineas&) = delete;
    ~TCapaPolilineas() override;

    // The sub-layers, as the data tree lists them.
    void ObtenHijos(VectorP<TElementoGPS>& list) override;
    int TieneHijos() const override;

    TAtributosPolilinea estilo;  // the style of the layer's features
    int8_t mostrar_nombre;       // 0 hides the names of the layer's features when drawn normally
    int32_t tipo = 0;            // the type code of the layer's features
    VectorP<TCapaPolilineas> subcapas{0, 10, true};  // the layer's own layer set (owning)
};
