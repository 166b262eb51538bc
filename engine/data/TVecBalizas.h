// The document's list of waypoint files (TVecBalizas, element type 27, named "Balizas"): an
// element of the data tree that owns the loaded waypoint files, so that the viewer's lists, pages
// and menus treat it like any other element; it also asks the files for proximity alerts.
#pragma once

#include "data/TBalizas.h"
#include "data/TVecElementos.h"

class TVecBalizas : public TVecElementos<TBalizas> {
public:
    // An empty list with no parent: icon 4, children of type 3.
    TVecBalizas();

    // The waypoint of the first file whose proximity zone holds position; null when none.
    TBaliza* Calcula_Proximidades(const TPuntoCoord& position);

    // 0 when empty or when the only file is the unnamed default one; 1 otherwise.
    int TieneHijos() const override;
    // Commands 402, 413, 414 and 151; true.
    bool SetMenuPopup(TVectorComandas& menu, bool flag_a, bool flag_b, int kind) override;
    // Field 1801, several waypoint files.
    void Obten_Campos_Props(TCampos& fields) override;
    // Field 1801 from the setting Balizas/Multiples_WaypointFiles (1 or 0, formatted); any other
    // field: empty text, number 0, false.
    bool Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units, bool with_unit) override;
    // Every field may be edited.
    bool Campo_Global_Editable(TEnumCampo field) const override;
    // Field 1801 stores whether the number is not 0 in the setting; true. False for any other
    // field, or without settings.
    bool Modifica_Campo_Global2(TEnumCampo field, TValCampo& value, DString& error) override;
    // Takes the file out of the list without deleting it; true when it was there.
    bool Saca_Hijo(TElementoGPS& child) override;
};
