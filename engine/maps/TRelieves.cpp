// The relief set: its lists and the queries that walk the active one.
#include "maps/TRelieves.h"

#include "base/TConfig.h"
#include "data/TCampos.h"
#include "data/TValCampo.h"

namespace {

// The number of own reliefs.
constexpr TEnumCampo kCampoNumRelieves = 2001;
// The relief set's icon number.
constexpr int kIconoRelieves = 1;

}  // namespace

TRelieve::TRelieve(TElementoGPS* parent) : TMapa(TOG_RELIEVE, parent) {}

double TRelieve::Altura(const TPuntoCoord&, double default_value) const
{
    return default_value;
}

TRelieves::TRelieves(TElementoGPS* parent)
    : TElementoGPS(TOG_RELIEVES, parent), propios(10, 10, true), de_mapas(10, 10, false), todos(10, 10, false)
{
    nombre = "Relleus";
}

TRelieves::~TRelieves()
{
    // This list only borrows its reliefs, so it is emptied without deleting them; propios deletes
    // the own ones.
    todos.Vacia(false);
}

const VectorP<TRelieve>& TRelieves::Activos() const
{
    // Without a Config the list of all reliefs is used, as when the option is on.
    return Config && !Config->Mapa.Dems_as_Maps ? propios : todos;
}

int TRelieves::Num_Dems() const
{
    return Activos().Num();
}

bool TRelieves::Existe(int i) const
{
    return Activos().Existe(i);
}

TRelieve* TRelieves::Get_Dem(int i) const
{
    return &Activos()[i];
}

TRelieve* TRelieves::Busca_Fichero(const TStringNomFitx& name) const
{
    const VectorP<TRelieve>& activos = Activos();
    for (int i = 0; i < activos.Num(); ++i)
        if (activos[i].Get_Nombre() == name) return &activos[i];
    return nullptr;
}

double TRelieves::Min_Paso() const
{
    // A negative value marks that no step has been found yet, so the first relief that is not
    // empty sets the minimum.
    double minimo = -1.0;
    const VectorP<TRelieve>& activos = Activos();
    for (int i = 0; i < activos.Num(); ++i) {
        if (activos[i].Es_Vacio()) continue;
        const double paso = activos[i].Paso_Metros();
        if (minimo < 0 || paso < minimo) minimo = paso;
    }
    return minimo;
}

double TRelieves::Altura(const TPuntoCoord& position, double default_value) const
{
    const VectorP<TRelieve>& activos = Activos();
    // A lone relief is asked directly, without the tests for emptiness and coverage; its own
    // Altura falls back to the default.
    if (activos.Num() == 1) return activos[0].Altura(position, default_value);
    // The first relief that covers the position answers, so list order is priority: own reliefs
    // come before those from maps, even finer ones.
    for (int i = 0; i < activos.Num(); ++i)
        if (!activos[i].Es_Vacio() && activos[i].Contains(position)) return activos[i].Altura(position, default_value);
    return default_value;
}

void TRelieves::Anyade_Relieve(TRelieve* relief)
{
    if (!relief) return;
    // With <= a relief goes after those of equal step. While Paso_Metros answers 0 for each, new
    // ones are simply appended.
    int i = 0;
    while (i < propios.Num() && propios[i].Paso_Metros() <= relief->Paso_Metros()) ++i;
    relief->SetPadre(this);
    propios.Inserta_En(relief, i);
    Recalcula();
}

bool TRelieves::Quita_Relieve(TRelieve* relief)
{
    // Null and reliefs that are not own ones, such as those from maps, end as -1 and change
    // nothing.
    const int i = relief ? propios.Busca(relief) : -1;
    if (i < 0) return false;
    propios.RemoveAt(i - propios.First_Index());
    Recalcula();
    return true;
}

void TRelieves::Recalcula()
{
    todos.Vacia(false);
    for (int i = 0; i < propios.Num(); ++i) todos.Inserta_En(&propios[i]);
    for (int i = 0; i < de_mapas.Num(); ++i) todos.Inserta_En(&de_mapas[i]);
}

void TRelieves::Vacia()
{
    // Emptied first so that it never points at reliefs deleted on the next line. The reliefs from
    // maps are kept, and the rebuild lists them again.
    todos.Vacia(false);
    propios.Vacia(true);
    Recalcula();
}

int TRelieves::TieneHijos() const
{
    return propios.Num() > 0;
}

bool TRelieves::Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units, bool with_unit)
{
    if (field != kCampoNumRelieves) return false;
    value.texto.Deletea();
    // Counts the own reliefs only, whatever the option says, unlike Num_Dems.
    value.numero = propios.Num();
    Prepara_String_Campo(field, value, keep_internal_units, with_unit);
    return true;
}

void TRelieves::Obten_Campos_Props(TCampos& fields)
{
    fields.Anyade(kCampoNumRelieves);
}

TDibIGyMask* TRelieves::GetIcon(int& index, TStringNomFitx& file)
{
    index = kIconoRelieves;
    file.Vacia();
    return nullptr;
}
