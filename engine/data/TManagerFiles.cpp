/*
 * Turns a folder on the device into child nodes the first time its children are asked for, and
 * loads or unloads documents when a file node is ticked. ObtenHijos calls Lista, which reads the
 * folder once and may hand the flat result to Agrupa_Fecha; that method moves the nodes into date
 * groups and calls itself on large groups. The listado flag is the shared state that stops a
 * second reading, and date groups are created with it already set. Loading goes through the top
 * element, with cargado remembering the result.
 */
#include "data/TManagerFiles.h"

#include <new>
#include <vector>

#include "base/TStringNomFitx.h"
#include "data/Object_Type_From_Extension.h"

namespace {

// Where the date number of each level lies in a display name, and its width.
struct TPosicionFecha {
    int inicio;
    int ancho;
};
constexpr TPosicionFecha kPosicionesFecha[] = {{0, 4}, {5, 2}, {8, 2}};

}  // namespace

TManagerFiles::TManagerFiles(TElementoGPS* owner, int32_t wanted_type)
    : TElementoGPS(TOG_GENERICO, owner),
      es_carpeta(false),
      hijos(50, 50, true),
      cargado(nullptr),
      tipo_buscado(wanted_type),
      listado(false),
      valor_fecha(0),
      nivel_fecha(-1)
{
    flags &= ~kFlagVisible;
}

int32_t TManagerFiles::Numero_Fecha(const DString& name, int32_t level)
{
    // The level indexes kPosicionesFecha, so it is checked first. For "2024-05-17.gpx" level 1
    // reads two characters from position 5 and gives 5; the separators themselves are not checked.
    if (level < kNivelAnyo || level > kNivelDia) return 0;
    const TPosicionFecha& pos = kPosicionesFecha[level];
    if (name.strlen() < pos.inicio + pos.ancho) return 0;
    int32_t n = 0;
    for (int i = pos.inicio; i < pos.inicio + pos.ancho; ++i) {
        const char c = name.c_str()[i];
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

void TManagerFiles::Lista()
{
    if (listado) return;
    // Set before the folder test, so a file node is also marked and later calls return at once.
    listado = true;
    if (!es_carpeta) return;
    TStringNomFitx patron;
    patron.Set_Path_y_Fitx(nombre.c_str(), "*.*");
    TIteradorFitx it(patron);
    int ficheros = 0;
    int carpetas = 0;
    while (it.Siguiente()) {
        const DString nombre_ext = it.Actual.nom_fitx_ext();
        if (nombre_ext.c_str()[0] == '.') continue;
        // Folders pass whatever their name; only files are matched by extension against the wanted
        // type.
        if (!it.Es_Carpeta && Object_Type_From_Extension(it.Actual) != tipo_buscado) continue;
        TManagerFiles* hijo = new (std::nothrow) TManagerFiles(this, tipo_buscado);
        if (!hijo) continue;
        hijo->nombre = it.Actual;
        hijo->nombre_mostrado = nombre_ext;
        hijo->es_carpeta = it.Es_Carpeta;
        hijos.Inserta_En(hijo);
        ++(it.Es_Carpeta ? carpetas : ficheros);
    }
    if (ficheros > kMaxPlano && carpetas == 0) Agrupa_Fecha(kNivelAnyo);
}

void TManagerFiles::Agrupa_Fecha(int32_t level)
{
    std::vector<TManagerFiles*> grupos;
    std::vector<TManagerFiles*> sueltos;
    for (int i = 0; i < hijos.Num(); ++i) {
        TManagerFiles* hijo = &hijos[i];
        const int32_t n = Numero_Fecha(hijo->nombre_mostrado, level);
        // Zero stands both for characters that are not digits and for a number such as "00";
        // either way the child stays outside the groups.
        if (n <= 0) {
            sueltos.push_back(hijo);
            continue;
        }
        // Only the latest group is compared, so a group is a run of neighbours: numbers 5, 5, 6, 5
        // give three groups.
        if (grupos.empty() || grupos.back()->valor_fecha != n) {
            TManagerFiles* g = new (std::nothrow) TManagerFiles(this, tipo_buscado);
            if (!g) {
                sueltos.push_back(hijo);
                continue;
            }
            g->nombre = nombre;
            g->es_carpeta = true;
            // The group carries the real folder's path, so without this mark Lista would read that
            // whole folder into it again.
            g->listado = true;
            g->nivel_fecha = level;
            g->valor_fecha = n;
            if (level > kNivelAnyo) g->nombre_mostrado << nombre_mostrado << "-";
            DString numero;
            // Padded to the field's width: month 5 under the group "2024" is named "2024-05".
            numero.Dsprintf("%0*d", kPosicionesFecha[level].ancho, static_cast<int>(n));
            g->nombre_mostrado << numero;
            grupos.push_back(g);
        }
        hijo->SetPadre(grupos.back());
        grupos.back()->hijos.Inserta_En(hijo);
    }
    // The nodes now belong to the groups or wait in sueltos, so the list lets them go without
    // deleting them.
    hijos.Vacia(false);
    for (TManagerFiles* g : grupos) hijos.Inserta_En(g);
    for (TManagerFiles* s : sueltos) hijos.Inserta_En(s);
    if (level >= kNivelDia) return;
    for (TManagerFiles* g : grupos)
        if (g->hijos.Num() > kMaxPlano) g->Agrupa_Fecha(level + 1);
}

void TManagerFiles::ObtenHijos(VectorP<TElementoGPS>& list)
{
    Lista();
    for (int i = 0; i < hijos.Num(); ++i) list.Inserta_En(&hijos[i]);
}

int TManagerFiles::TieneHijos() const
{
    // The folder is not read here, so an empty one reports 1 until it is listed and 0 afterwards.
    if (es_carpeta && !listado) return 1;
    return hijos.Num();
}

TDibIGyMask* TManagerFiles::GetIcon(int& index, TStringNomFitx& file)
{
    index = es_carpeta ? kIconoCarpeta : kIconoFichero;
    file.Deletea();
    return nullptr;
}

bool TManagerFiles::Visible_Modificable()
{
    return !es_carpeta;
}

void TManagerFiles::Visible_Modificado()
{
    TElementoGPS* main = GetMain();
    if (main == this) return;
    if (cargado) {
        // If the delete is refused, cargado is kept and the tick stays on.
        if (main->DeleteElement(cargado)) cargado = nullptr;
    } else {
        TStringNomFitx path(nombre);
        cargado = main->LoadElement(path);
    }
    if (cargado) flags |= kFlagVisible;
    else flags &= ~kFlagVisible;
}

void TManagerFiles::Nom__Elemento(DString& text)
{
    text = nombre_mostrado;
}
