/*
 * Presents the loaded waypoint files to the viewer as one node of the data tree. Position queries
 * go to the files in list order, while the node's single field, 1801, has no storage here: reading
 * and writing it both go to the global Config.
 */
#include "data/TVecBalizas.h"

#include "base/TConfig.h"
#include "data/TCampos.h"
#include "data/TValCampo.h"
#include "data/TVectorComandas.h"

namespace {

// The field of the list: several waypoint files at once.
constexpr TEnumCampo kCampoMultiples = 1801;

}  // namespace

TVecBalizas::TVecBalizas() : TVecElementos(TOG_VEC_BALIZAS, nullptr, "Balizas", TOG_BALIZAS, 4, 10) {}

TBaliza* TVecBalizas::Calcula_Proximidades(const TPuntoCoord& position)
{
    for (int i = 0; i < elementos.Num(); ++i) {
        // Checked before indexing, because the index operator yields a reference and cannot
        // express an absent element.
        if (!elementos.Existe(i)) continue;
        if (TBaliza* b = elementos[i].Busca_Proximidad(position)) return b;
    }
    return nullptr;
}

int TVecBalizas::TieneHijos() const
{
    if (elementos.Num() == 0) return 0;
    // One unnamed file does not count as a child: a list of one with an empty name gives 0, the
    // same list with a named file gives 1, and two files give 1 whatever their names.
    if (elementos.Num() == 1 && elementos.Existe(0) && elementos[0].Get_Nombre().IsEmpty()) return 0;
    return 1;
}

bool TVecBalizas::SetMenuPopup(TVectorComandas& menu, bool, bool, int)
{
    for (TComandasVelantis c : {Command_Waypoints_402, Command_Waypoints_413, Command_Waypoints_414, Command_Vistas_151})
        menu.Anyade_Comanda(c, false);
    return true;
}

void TVecBalizas::Obten_Campos_Props(TCampos& fields)
{
    fields.Anyade(kCampoMultiples);
}

bool TVecBalizas::Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units, bool with_unit)
{
    value.texto = "";
    value.numero = 0;
    if (field != kCampoMultiples) return false;
    // Without settings the field still reads as 1, although Modifica_Campo_Global2 then refuses to
    // change it.
    const bool multiples = Config ? static_cast<bool>(Config->Balizas.Multiples_WaypointFiles) : true;
    value.SetDouble(multiples ? 1 : 0);
    // Runs after SetDouble, since the text is formatted from the number already in value.
    Prepara_String_Campo(field, value, keep_internal_units, with_unit);
    return true;
}

bool TVecBalizas::Campo_Global_Editable(TEnumCampo) const
{
    return true;
}

bool TVecBalizas::Modifica_Campo_Global2(TEnumCampo field, TValCampo& value, DString&)
{
    if (field != kCampoMultiples || !Config) return false;
    Config->Balizas.Multiples_WaypointFiles = value.AsDouble() != 0;
    return true;
}

bool TVecBalizas::Saca_Hijo(TElementoGPS& child)
{
    for (int i = 0; i < elementos.Num(); ++i) {
        // The match is by address, so a different file with the same name is left alone.
        if (elementos.Existe(i) && &elementos[i] == &child) {
            elementos.RemoveAt(i);
            return true;
        }
    }
    return false;
}
