// The map index. Its entries come from the catalogue file and the folder scan; the searches walk
// whatever entries it holds.
#include "maps/TIndiceMapas.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "base/TConfig.h"
#include "base/TMonitorProc.h"

namespace {

// The folder scanned when the settings list no map folder.
constexpr char kCarpetaMapasDefecto[] = "\\My Documents\\maps";
// One scan at a time in the process.
std::atomic<bool> escaneando{false};

bool Parado(const TMonitorProc* monitor) { return monitor != nullptr && monitor->HayStop(); }

}  // namespace

TIndiceMapas::TIndiceMapas() : mapas(300, 300, true) {}

int TIndiceMapas::Carga_Indice(TMonitorProc* monitor, bool /*forzar*/)
{
    // The exchange sets the flag and reads its old value in one step, so two threads cannot both
    // start a scan. The flag is shared by all indexes, and it is cleared only at the end: a return
    // added in between would make every later call answer 0.
    if (escaneando.exchange(true)) return 0;
    Vector<DString> carpetas;
    if (Config) {
        for (int i = 0; i < Config->Carpetas_Mapas.Num(); ++i) carpetas.Insert(Config->Carpetas_Mapas[i]);
    }
    if (carpetas.Num() == 0) carpetas.Insert(DString(kCarpetaMapasDefecto));
    int contados = 0;
    bool sigue = true;
    for (int i = 0; sigue && i < carpetas.Num(); ++i)
        if (carpetas[i].strlen() > 1) sigue = Escanea_Carpeta(TStringNomFitx(carpetas[i].c_str()), monitor, contados);
    const DString relieves = Config ? DString(Config->Directorios.Relieves.c_str()) : DString();
    bool listada = false;
    // The names are compared exactly, letter case included.
    for (int i = 0; i < carpetas.Num(); ++i) listada = listada || std::strcmp(carpetas[i].c_str(), relieves.c_str()) == 0;
    // After a stop the relief folder is left out too, and the count returned is that of the
    // entries walked so far.
    if (sigue && !listada && !relieves.IsEmpty() && relieves.c_str()[0] != '.')
        Escanea_Carpeta(TStringNomFitx(relieves.c_str()), monitor, contados);
    escaneando = false;
    return contados;
}

bool TIndiceMapas::Escanea_Carpeta(const TStringNomFitx& carpeta, TMonitorProc* monitor, int& contados)
{
    if (Parado(monitor)) return false;
    // The test is on the folder being entered, so it also applies to the folders listed in the
    // settings. Returning true skips only this tree; the walk goes on with its siblings.
    if (carpeta.nom_fitx_ext().c_str()[0] == '0') return true;
    TStringNomFitx patron;
    patron.Set_Path_y_Fitx(carpeta.c_str(), "*.*");
    TIteradorFitx it(patron);
    while (it.Siguiente()) {
        if (Parado(monitor)) return false;
        ++contados;
        // Refusing names that begin with '.' also keeps out "." and "..", which would make the
        // recursion endless. A false from a sub-folder is passed up through every level, which
        // ends the whole walk.
        if (it.Es_Carpeta && it.Actual.nom_fitx_ext().c_str()[0] != '.' && !Escanea_Carpeta(it.Actual, monitor, contados))
            return false;
    }
    return true;
}

TIndiceMapas::~TIndiceMapas() = default;

int TIndiceMapas::Busca_Mejor_Mapa(const TPuntoCoord& position, int mode, int kind_mask, bool, double scale) const
{
    // The comparisons below are strict, so among equal candidates the entry with the lowest index
    // wins.
    int mejor = -1;
    double mejor_valor = 0.0;
    for (int i = 0; i < mapas.Num(); ++i) {
        TMapa& m = mapas[i];
        if ((m.Tipo_Bits() & kind_mask) == 0 || m.Get_Tipo_Origen() != 0 || !m.Contains(position)) continue;
        const double s = m.Get_Pixeles_Metro();
        double valor;
        bool toma;
        switch (mode) {
        case 1:  // the most detailed
            valor = s;
            // The best value starts at 0, so an entry whose scale is not positive is never taken
            // in this mode.
            toma = s > mejor_valor;
            break;
        case 2:  // the nearest to the reference
            valor = std::fabs(scale - s);
            // The first candidate has to be taken unconditionally: no distance is below the
            // initial 0.
            toma = mejor < 0 || valor < mejor_valor;
            break;
        case 3:  // the most detailed of those more detailed than the reference
            // The 0.0001 margin keeps out maps of the reference scale itself. For a reference of
            // 0.5, a map of 0.5 gives -0.0001 and is refused, 0.6 gives 0.0999, and 1.0 gives
            // 0.4999 and replaces it.
            valor = s - scale - 0.0001;
            toma = valor > 0 && (mejor < 0 || valor > mejor_valor);
            break;
        case 4:  // the nearest of those less detailed than the reference
            // The same margin on the other side: for a reference of 0.5, maps of 0.2 and 0.4 give
            // 0.2999 and 0.0999, so 0.4 wins.
            valor = scale - s - 0.0001;
            toma = valor > 0 && (mejor < 0 || valor < mejor_valor);
            break;
        default:
            // An unknown mode ends the search at the first entry that passes the filters.
            return -1;
        }
        if (toma) {
            mejor = i;
            mejor_valor = valor;
        }
    }
    return mejor;
}

int TIndiceMapas::Busca_Mejor_Mapa_Dos_Puntos(const TPuntoCoord& a, const TPuntoCoord& b, bool) const
{
    int mejor = -1;
    double mejor_escala = 0.0;
    for (int i = 0; i < mapas.Num(); ++i) {
        TMapa& m = mapas[i];
        if (m.Get_Tipo_Origen() != 0 || !m.Contains(a) || !m.Contains(b)) continue;
        const double s = m.Get_Pixeles_Metro();
        if (mejor < 0 || s > mejor_escala) {
            mejor = i;
            mejor_escala = s;
        }
    }
    return mejor;
}

void TIndiceMapas::Lista_Mapas_Punto(const TPuntoCoord& position, VectorP<TMapa>& list, bool, bool any_position) const
{
    // Unlike the two searches above, this does not filter by origin. The pointers refer to the
    // index's own entries, so they must not be used once Quita has removed them.
    for (int i = 0; i < mapas.Num(); ++i)
        if (any_position || mapas[i].Contains(position)) list.Inserta_En(&mapas[i]);
}

TMapa* TIndiceMapas::Busca_Mapa_Indice(const TStringNomFitx& name) const
{
    for (int i = 0; i < mapas.Num(); ++i)
        if (mapas[i].Get_Nombre() == name) return &mapas[i];
    return nullptr;
}

void TIndiceMapas::Quita(int i)
{
    mapas.Elimina(i);
}

bool TIndiceMapas::Es_Del_Indice(const TElementoGPS* element) const
{
    // Identity is decided by address, not by content: a copy of an entry is not one of the index.
    // The element itself is never dereferenced.
    for (int i = 0; i < mapas.Num(); ++i)
        if (static_cast<const TElementoGPS*>(&mapas[i]) == element) return true;
    return false;
}
