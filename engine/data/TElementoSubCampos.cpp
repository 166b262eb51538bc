/*
 * Presents a chosen group of an element's fields as a separate page that stores no values itself.
 * Get_Manager binds the single shared instance, the caller fills campos, and value requests then
 * go to the bound element through padre.
 */
#include "data/TElementoSubCampos.h"

TElementoSubCampos* SubCampos_Manager = nullptr;

TElementoSubCampos::TElementoSubCampos() = default;

void TElementoSubCampos::Suelta(const TElementoGPS& dying)
{
    // Deaths of other elements are ignored; the check uses the address alone, as the derived parts
    // are already gone.
    if (padre != &dying) return;
    padre = nullptr;
    campos.Vacia();
}

TElementoSubCampos* TElementoSubCampos::Get_Manager(TElementoGPS* element, TEnumCampo field)
{
    TElementoSubCampos* m = SubCampos_Manager;
    if (!m) return nullptr;
    // Rebinding redirects the one shared page, and campos keeps its old entries until the caller
    // replaces them.
    m->padre = element;
    DString titulo;
    Nombre_Campo(field, titulo, false);
    m->nombre = titulo.c_str();
    return m;
}

void TElementoSubCampos::Obten_Campos_Props(TCampos& fields)
{
    for (int i = 0; i < campos.Num(); ++i) fields.Anyade(campos[i].campo);
}

bool TElementoSubCampos::Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units,
                                                  bool with_unit)
{
    return padre && padre->Retorna_Val_Campo_Global(field, value, keep_internal_units, with_unit);
}

bool TElementoSubCampos::Campo_Global_Editable(TEnumCampo field) const
{
    return padre && padre->Campo_Global_Editable(field);
}

bool TElementoSubCampos::Modifica_Campo_Global2(TEnumCampo field, TValCampo& value, DString& error)
{
    // Without an owner this returns false and leaves error untouched.
    return padre && padre->Modifica_Campo_Global2(field, value, error);
}

bool TElementoSubCampos::Get_Lista_Campo(IDCcoord* view, TEnumCampo field, VectorP<TValCampo>& list)
{
    return padre && padre->Get_Lista_Campo(view, field, list);
}
