// The field-group page (TElementoSubCampos): a group of fields of an element shown as a page of
// its own. The fields' values, lists and changes are the element's; the page only holds which
// fields it shows. One engine-wide instance, bound by Get_Manager just before the page is shown;
// the caller then fills its fields.
#pragma once

#include "data/TCampos.h"
#include "data/TManagerUnico.h"

class TElementoSubCampos : public TManagerUnico {
public:
    // Empty name, no owner, no fields.
    TElementoSubCampos();
    TElementoSubCampos(const TElementoSubCampos&) = delete;
    TElementoSubCampos& operator=(const TElementoSubCampos&) = delete;

    // Binds the instance to element, titled with the display name of field; the instance (its
    // fields as the last page left them), null before the library is loaded.
    static TElementoSubCampos* Get_Manager(TElementoGPS* element, TEnumCampo field);

    // Unbinds the page when the owner dies: no owner, no fields.
    void Suelta(const TElementoGPS& dying) override;

    // Appends the page's fields.
    void Obten_Campos_Props(TCampos& fields) override;
    // The owner's answers; false without an owner.
    bool Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units, bool with_unit) override;
    bool Campo_Global_Editable(TEnumCampo field) const override;
    bool Modifica_Campo_Global2(TEnumCampo field, TValCampo& value, DString& error) override;
    bool Get_Lista_Campo(IDCcoord* view, TEnumCampo field, VectorP<TValCampo>& list) override;

    // The fields shown, filled by the caller after Get_Manager.
    TCampos campos;
};

// The field-group page: created at library load, deleted at unload.
extern TElementoSubCampos* SubCampos_Manager;
