/*
 * Serves an element's attached files as numbered property fields, finding each file by subtracting
 * the first field number. Get_Manager points the shared instance at one owner's list, and reading,
 * editing and removal then work on that list until the next binding or Suelta. An edit can also
 * create the list and hand it back through the owner's slot.
 */
#include "data/TContenedorManager.h"

#include "data/Contenedor.h"
#include "data/TCampos.h"
#include "data/TValCampo.h"

TContenedorManager* Contenedor_Manager = nullptr;

TContenedorManager::TContenedorManager() : lista(nullptr), hueco(nullptr) {}

TContenedorManager* TContenedorManager::Get_Manager(TContenedor** slot, TElementoGPS* owner)
{
    TContenedorManager* m = Contenedor_Manager;
    if (!m) return nullptr;
    m->padre = owner;
    m->hueco = slot;
    m->lista = slot ? *slot : nullptr;
    return m;
}

void TContenedorManager::Suelta(const TElementoGPS& dying)
{
    if (padre != &dying) return;
    padre = nullptr;
    lista = nullptr;
    hueco = nullptr;
}

TFitxCont* TContenedorManager::Fichero(TEnumCampo field) const
{
    const int i = field - kPrimerCampo;
    if (!lista || i < 0 || i >= lista->ficheros.Num()) return nullptr;
    return &lista->ficheros[i];
}

// With 3 files n is 3, giving 2851 to 2854 with the last one empty; with 10 files n is 9 and no
// empty field remains.
void TContenedorManager::Obten_Campos_Props(TCampos& fields)
{
    const int num = lista ? lista->ficheros.Num() : 0;
    const int n = (num + 1 < 10 ? num + 1 : 10) - 1;
    for (int i = 0; i <= n; ++i) fields.Anyade(kPrimerCampo + i);
}

bool TContenedorManager::Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool, bool)
{
    value.texto = "";
    value.numero = 0;
    if (field < kPrimerCampo || field > kUltimoCampo) return false;
    if (const TFitxCont* f = Fichero(field)) value.texto = f->Get_Nombre().nom_fitx_ext();
    return true;
}

bool TContenedorManager::Modifica_Campo_Global2(TEnumCampo field, TValCampo& value, DString&)
{
    if (field < kPrimerCampo || field > kUltimoCampo) return false;
    if (!lista) {
        if (!hueco) return false;
        lista = new TContenedor(padre);
        *hueco = lista;
    }
    // Null for a field past the end: text typed in 2855 while 3 files exist goes to Anyade_Fichero
    // as a new file.
    TFitxCont* f = Fichero(field);
    if (!value.texto.IsEmpty()) {
        if (f) f->Set_Fichero(value.texto.c_str());
        else lista->Anyade_Fichero(value.texto.c_str(), "", 0);
    } else if (f) {
        lista->ficheros.Elimina(field - kPrimerCampo);
    }
    return true;
}

bool TContenedorManager::Campo_Global_Editable(TEnumCampo) const
{
    return true;
}

bool TContenedorManager::PropiedadDeleteable(TEnumCampo field)
{
    return Fichero(field) != nullptr;
}

bool TContenedorManager::PropsGotoParentOk()
{
    return padre != nullptr;
}
