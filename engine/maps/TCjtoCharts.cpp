// The map set: its two lists, the queries over them and the changes that keep them in step.
#include "maps/TCjtoCharts.h"

#include "base/TConfig.h"
#include "data/TCampos.h"
#include "data/TValCampo.h"
#include "geodesy/TRectCoord.h"
#include "maps/TCacheCeldas_GENERAL.h"
#include "maps/TRelieves.h"

namespace {

// Fields of the map set.
constexpr TEnumCampo kCampoMemoriaMapas = 807;
constexpr TEnumCampo kCampoProyeccion = 812;
constexpr TEnumCampo kCampoMemoria823 = 823;
constexpr TEnumCampo kCampoMemoriaCache = 824;
constexpr TEnumCampo kCampo829 = 829;
constexpr TEnumCampo kCampoPadre831 = 831;
constexpr TEnumCampo kCampoMaxCache = 832;
constexpr TEnumCampo kCampoMemoriaVectorial = 838;
constexpr TEnumCampo kCampoNumMapas = 2101;

// The map set's icon number.
constexpr int kIconoCharts = 2;
// The clipboard operations the set allows: paste.
constexpr int kSoloPegar = 4;

// Whether an element is shown on the map.
bool Visible(const TElementoGPS& e)
{
    return (e.Get_Flags() & TElementoGPS::kFlagVisible) != 0;
}

// The setting Mapa/MapsMaxNumber.
int Max_Mapas()
{
    // Without a configuration the limit is two maps. Anyade_Mapa makes room only when this is at
    // least 1, so a setting of 0 or less means no limit.
    return Config ? int(Config->Mapa.MapsMaxNumber) : 2;
}

}  // namespace

// Both lists hold pointers to the same maps, so only the first one is created as owner; a second
// owner would delete each map twice.
TCjtoCharts::TCjtoCharts(TElementoGPS* parent)
    : TElementoGPS(TOG_CJTO_MAPAS, parent), mapas(5, 5, true), orden(5, 5, false), mapa_base(this)
{
    nombre = "Charts";
}

// Members go in reverse order of declaration: the drawing order, which owns nothing, is gone
// before the loaded list deletes the maps.
TCjtoCharts::~TCjtoCharts() = default;

bool TCjtoCharts::Solo_Mapa_Vacio() const
{
    return mapas.Num() == 0 || (mapas.Num() == 1 && mapas[0].Es_Vacio());
}

TMapa* TCjtoCharts::Get_Last_Map() const
{
    return mapas.Num() > 0 ? &mapas.Ultimo() : nullptr;
}

TMapa* TCjtoCharts::Get_First_Map() const
{
    // The loaded list is tested as well because Actualiza_Orden can leave relief maps in the order
    // when no map is loaded; the answer is null then.
    return mapas.Num() > 0 && orden.Num() > 0 ? &orden[0] : nullptr;
}

double TCjtoCharts::Escala_Ultimo_Mapa() const
{
    const TMapa* ultimo = Get_Last_Map();
    if (ultimo == nullptr) return 1.0;
    const double ppm = ultimo->Get_Pixeles_Metro();
    // A zero, tiny or negative scale also yields 1.0, so a caller can divide by the result.
    return ppm < 1e-7 ? 1.0 : ppm;
}

TMapa* TCjtoCharts::Busca_Mapa(const TStringNomFitx& name) const
{
    for (int i = 0; i < mapas.Num(); ++i)
        if (mapas[i].Get_Nombre() == name) return &mapas[i];
    return nullptr;
}

TMapa* TCjtoCharts::Busca_Mapa_Punto(const TPuntoCoord& position, int option) const
{
    // Pass 0 looks at vector maps only and pass 1 at every shown map. With a raster map at index 0
    // and a vector map at index 3, both shown and covering the point, the vector map is returned.
    // Within a pass the lower index wins.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < orden.Num(); ++i) {
            TMapa& m = orden[i];
            if (!Visible(m) || (pass == 0 && !m.Es_Vectorial())) continue;
            if (m.Contains(position, option)) return &m;
        }
    return nullptr;
}

// Relief maps that Actualiza_Orden put into the order are counted too.
int TCjtoCharts::Num_Mapas_Visibles() const
{
    int n = 0;
    for (int i = 0; i < orden.Num(); ++i)
        if (Visible(orden[i])) ++n;
    return n;
}

bool TCjtoCharts::Sin_Mapas_Marcados() const
{
    for (int i = 0; i < mapas.Num(); ++i)
        if (mapas[i].Marcado()) return false;
    return true;
}

bool TCjtoCharts::Calcula_Ruta(TRouteRequest& peticion)
{
    // The reason travels in the request itself, since the result only says yes or no.
    if (calculador_ruta == nullptr) {
        peticion.error = "No road network loaded";
        return false;
    }
    return calculador_ruta->Calcula_Ruta(peticion);
}

bool TCjtoCharts::Anyade_Mapa(TMapa* map, int flags, DString& message, bool& cancelled)
{
    // Each map may be in the loaded list only once, since the list owns it. This refusal leaves
    // message and cancelled untouched.
    if (map == nullptr || mapas.Busca(map) >= 0) return false;
    // The open comes before any map makes room, so that a refused map leaves the lists as they
    // were.
    cancelled = false;
    if (!map->Tiene_Imagen() && (flags & 3) == 1 && !map->Abre(flags, message)) return false;
    // Room: the first loaded map sharing a type bit with the new one goes first, else the oldest.
    const int maximo = Max_Mapas();
    // Each turn removes one map from the loaded list, so the loop ends with a free place. With a
    // limit of 2, loaded maps A (type bit 1) and B (type bit 2) and a new map with type bit 2, B
    // goes although A is older.
    while (maximo >= 1 && mapas.Num() >= maximo) {
        TMapa* quitar = &mapas[0];
        for (int i = 0; i < mapas.Num(); ++i)
            if (mapas[i].Tipo_Bits() & map->Tipo_Bits()) {
                quitar = &mapas[i];
                break;
            }
        if (!Quita_Mapa(quitar)) return false;
    }
    // This must come before the new map is appended, because Vacia deletes whatever the loaded
    // list holds.
    if (mapas.Num() > 0 && mapas.Ultimo().Es_Vacio()) Vacia();
    mapas.Inserta_En(map);
    const double escala = map->Get_Pixeles_Metro();
    // Starts at the end, which stays the place when no entry has a smaller scale. The comparison
    // is strict, so a map goes behind those of equal scale: with scales 4, 2, 1 a new 2 lands at
    // index 2.
    int donde = orden.Num();
    for (int i = 0; i < orden.Num(); ++i)
        if (orden[i].Get_Pixeles_Metro() < escala) {
            donde = i;
            break;
        }
    orden.Inserta_En(map, donde);
    Actualiza_Orden();
    return true;
}

bool TCjtoCharts::Quita_Mapa(TMapa* map)
{
    // The drawing order drops its pointer first, because the loaded list owns the map and deletes
    // it on removal. The pointer must not be used after this call.
    orden.Remove(map);
    mapas.Remove(map);
    Actualiza_Orden();
    return true;
}

void TCjtoCharts::Pasa_Al_Final(TMapa* map)
{
    const int i = mapas.Busca(map);
    if (i < 0) return;
    // This relies on RemoveAt detaching the map without deleting it, even from the owning list;
    // the same pointer goes straight back in.
    mapas.RemoveAt(i);
    mapas.Inserta_En(map);
}

// The target index counts after the removal, so the map ends exactly at to: moving 0 to 2 in A, B,
// C, D gives B, C, A, D. Both indexes must exist; the callers check them.
void TCjtoCharts::Mueve_En_Orden(int from, int to)
{
    TMapa* m = &orden[from];
    orden.RemoveAt(from);
    orden.Inserta_En(m, to);
}

void TCjtoCharts::Mueve_Al_Principio(TMapa* map)
{
    const int i = orden.Busca(map);
    // The test covers both a map that is not in the order (negative index) and one already in
    // front.
    if (i > 0) Mueve_En_Orden(i, 0);
}

void TCjtoCharts::Mueve_Al_Final(TMapa* map)
{
    const int i = orden.Busca(map);
    if (i >= 0 && i < orden.Num() - 1) Mueve_En_Orden(i, orden.Num() - 1);
}

void TCjtoCharts::Cambia_Orden()
{
    if (orden.Num() >= 2) Mueve_En_Orden(0, orden.Num() - 1);
}

void TCjtoCharts::Actualiza_Orden()
{
    // Without a relief set, or with relief maps switched off as maps, the order stays as it is.
    // With no configuration they count as maps.
    if (relieves == nullptr || (Config && !Config->Mapa.Dems_as_Maps)) return;
    // Drops the relief maps added by an earlier call, since they are not in the loaded list. Going
    // backwards keeps the indexes still to visit valid after a RemoveAt.
    for (int i = orden.Num() - 1; i >= 0; --i)
        if (mapas.Busca(&orden[i]) < 0) orden.RemoveAt(i);
    relieves->Relieves_Mapas().Vacia(false);
    relieves->Recalcula();
    // Relief maps go behind all loaded maps whatever their scale. Because each call drops and adds
    // them again, they don't pile up.
    for (int i = 0; i < relieves->Num_Dems(); ++i) orden.Inserta_En(relieves->Get_Dem(i));
}

// The non-owning list is emptied first so that it never points to deleted maps. Afterwards the
// order may still hold relief maps, put back by Actualiza_Orden.
void TCjtoCharts::Vacia()
{
    orden.Vacia(false);
    mapas.Vacia(true);
    Actualiza_Orden();
}

void TCjtoCharts::Cambia_Datums_Todo(int from, int to)
{
    for (int i = 0; i < mapas.Num(); ++i) mapas[i].Cambia_Datums_Todo(from, to);
}

bool TCjtoCharts::Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units, bool with_unit)
{
    // Cleared before the field is known, so an unknown field also leaves an empty value behind.
    value.texto.Deletea();
    value.numero = 0;
    switch (field) {
    case kCampoMemoriaMapas: {
        int64_t bytes = 0;
        for (int i = 0; i < mapas.Num(); ++i) bytes += mapas[i].Memoria_Total(false);
        // Decimal megabytes with a fraction: 2,500,000 bytes give 2.5.
        value.texto << double(bytes) * 0.000001 << " MB";
        break;
    }
    case kCampoProyeccion:
        // With no loaded map the text stays empty, yet the field still counts as answered.
        if (const TMapa* ultimo = Get_Last_Map()) ultimo->Proyeccion().Descripcion(value.texto, 0);
        break;
    case kCampoMemoria823:
        value.texto = "0 MB";
        break;
    case kCampoMemoriaCache:
        // Binary megabytes cut to a whole number, unlike the map memory above: 3,000,000 bytes
        // give 2.
        value.texto << int(Cache_Celdas ? Cache_Celdas->Memoria_Total() >> 20 : 0) << " MB";
        break;
    case kCampo829:
        break;
    case kCampoPadre831:
        // The parent's answer is returned directly, so the formatting step at the end is not
        // applied a second time here.
        return padre != nullptr && padre->Retorna_Val_Campo_Global(field, value, keep_internal_units, with_unit);
    case kCampoMaxCache:
        value.texto << int(Config ? int(Config->Mapa.Maximum_MegaRAM_Cache_Maps_v25) : 3) << " MB";
        break;
    case kCampoMemoriaVectorial:
        value.texto = "0 MB";
        break;
    case kCampoNumMapas:
        value.numero = mapas.Num();
        break;
    default:
        return false;
    }
    Prepara_String_Campo(field, value, keep_internal_units, with_unit);
    return true;
}

bool TCjtoCharts::Incre_Extremos(TRectCoord& rect)
{
    bool alguno = false;
    // The loop doesn't stop at the first success, because every shown map has to widen the
    // rectangle. Hidden maps are skipped before they can touch it.
    for (int i = 0; i < mapas.Num(); ++i)
        if (Visible(mapas[i]) && mapas[i].Incre_Extremos(rect)) alguno = true;
    return alguno;
}

void TCjtoCharts::ObtenHijos(VectorP<TElementoGPS>& list)
{
    for (int i = 0; i < orden.Num(); ++i) list.Inserta_En(&orden[i]);
}

int TCjtoCharts::TieneHijos() const
{
    return mapas.Num() > 0;
}

TDibIGyMask* TCjtoCharts::GetIcon(int& index, TStringNomFitx& file)
{
    index = kIconoCharts;
    file.Vacia();
    return nullptr;
}

void TCjtoCharts::Obten_Campos_Props(TCampos& fields)
{
    // Fields 807 and 823 are answered by Retorna_Val_Campo_Global but are not listed here.
    for (TEnumCampo f : {kCampoNumMapas, kCampoProyeccion, kCampoPadre831, kCampoMemoriaCache, kCampoMemoriaVectorial,
                         kCampo829, kCampoMaxCache})
        fields.Anyade(f);
}

bool TCjtoCharts::Campo_Global_Editable(TEnumCampo field) const
{
    // Keep this in step with Modifica_Campo_Global2, which accepts just these two fields.
    return field == kCampo829 || field == kCampoMaxCache;
}

bool TCjtoCharts::Modifica_Campo_Global2(TEnumCampo field, TValCampo& value, DString&)
{
    if (field == kCampo829) return true;
    if (field != kCampoMaxCache) return false;
    if (Config) Config->Mapa.Maximum_MegaRAM_Cache_Maps_v25 = value.AsInteger();
    return true;
}

bool TCjtoCharts::Desplaza_Orden_hijo(TElementoGPS* child, int step)
{
    if (step == 0) return orden.Num() >= 2;
    int i = orden.Num() - 1;
    while (i >= 0 && static_cast<TElementoGPS*>(&orden[i]) != child) --i;
    if (i < 0) return false;
    // The sum is formed in 64 bits because a large step would overflow an int, such as index 1
    // plus 2147483647, before the range test could reject it.
    const int64_t destino = int64_t(i) + step;
    if (destino < 0 || destino >= orden.Num()) return false;
    Mueve_En_Orden(i, int(destino));
    return true;
}

bool TCjtoCharts::Busca_Elemento_GPS(const TElementoGPS& element) const
{
    // Each loaded map is asked in turn, so the element may lie inside a map rather than be one.
    for (int i = 0; i < mapas.Num(); ++i)
        if (mapas[i].Busca_Elemento_GPS(element)) return true;
    return false;
}

int TCjtoCharts::PuedeCopiarCortarPegarBorrar()
{
    return kSoloPegar;
}
