#include "geodesy/TListaProyecciones.h"

#include "base/RegistraComun.h"
#include "base/TConfig.h"
#include "geodesy/DescripcionProy.h"
#include "geodesy/TProyeccionAlbers.h"
#include "geodesy/TProyeccionECEF.h"
#include "geodesy/TProyeccionGeografica.h"
#include "geodesy/TProyeccionLambert.h"
#include "geodesy/TProyeccionMercator.h"
#include "geodesy/TProyeccionPolyconic.h"
#include "geodesy/TProyeccionSuiza.h"
#include "geodesy/TProyeccionTransversalMercator.h"
#include "geodesy/TProyeccionUTM.h"
#include "geodesy/TProyeccion_TM_File.h"

TListaProyecciones* Lista_Proyecciones = nullptr;

namespace {

TProyeccionVirtual* Crea_LatLon_Grados() { return new TProyeccionLatLonGrados; }
TProyeccionVirtual* Crea_ECEF() { return new TProyeccionECEF(false); }
TProyeccionVirtual* Crea_ECEF_Esfera() { return new TProyeccionECEF(true); }

}  // namespace

// The list places are the order of the settings pages' lists.
constexpr TClaseProyeccion Clases_Proyecciones[] = {
    {kProyUTM, TProyeccionUTM::Crea, 1, true},  // zone 0, northern hemisphere
    {kProyLatLon, TProyeccionLatLon::Crea, 2, true},
    {kProyMercator, TProyeccionMercator::Crea, 3, true},
    {kProyTransversalMercator, TProyeccionTransversalMercator::Crea, 4, true},
    {kProyLambert_2SP, Crea_Lambert_2SP, 5, true},
    {kProyLambert_1SP, Crea_Lambert_1SP, 6, true},
    {kProyTM_BNG, TProyeccion_TM_BNG::Crea, 7, true},
    {kProyTM_Irish, TProyeccion_TM_Irish::Crea, 8, true},
    {kProyLambert_I, Crea_Lambert_I, 9, true},
    {kProyLambert_II, Crea_Lambert_II, 10, true},
    {kProyLambert_III, Crea_Lambert_III, 11, true},
    {kProyLambert_IV, Crea_Lambert_IV, 12, true},
    {kProyLambert_II_etendu, Crea_Lambert_II_etendu, 13, true},
    {kProySuiza, TProyeccionSuiza::Crea, 14, true},
    {kProyLatLonGrados, Crea_LatLon_Grados, -1, true},  // reports type 1
    {kProyPolyconic, TProyeccionPolyconic::Crea, 16, true},
    {kProyDefault, TProyeccionDefault::Crea, 0, true},
    {kProyLambert_Alps, Crea_Lambert_Alps, 15, false},
    {kProyECEF, Crea_ECEF, -1, true},
    {kProyECEF_Esfera, Crea_ECEF_Esfera, -1, true},
    {kProyAlbers, Crea_Albers, 17, false},
};

const int32_t Num_Clases_Proyecciones = sizeof(Clases_Proyecciones) / sizeof(Clases_Proyecciones[0]);

namespace {

// Classes the list holds.
constexpr int32_t Cuenta_Listadas()
{
    int32_t n = 0;
    for (const TClaseProyeccion& c : Clases_Proyecciones)
        if (c.lista >= 0) ++n;
    return n;
}
constexpr int32_t kNumListadas = Cuenta_Listadas();

// The creators of the listed classes, in list order.
struct TCreadoresLista {
    TCreaProyeccion crea[kNumListadas];
};

constexpr TCreadoresLista Creadores_Lista()
{
    TCreadoresLista r{};
    for (const TClaseProyeccion& c : Clases_Proyecciones)
        if (c.lista >= 0) r.crea[c.lista] = c.crea;
    return r;
}
constexpr TCreadoresLista kCreadoresLista = Creadores_Lista();

// Every place of the list is taken by exactly one class.
constexpr bool Lista_Completa()
{
    for (int32_t i = 0; i < kNumListadas; ++i) {
        int32_t n = 0;
        for (const TClaseProyeccion& c : Clases_Proyecciones)
            if (c.lista == i) ++n;
        if (n != 1) return false;
    }
    return true;
}
static_assert(Lista_Completa(), "each place of the projection list holds one class");

}  // namespace

// The projection classes enter the engine here: the built-in ones in list order and the reader
// of the user Transverse Mercator files.
const TFabricasProyecciones Fabricas_Proyecciones = {
    kCreadoresLista.crea, kNumListadas, TProyeccion_TM_File::Crea_De_Fichero};

namespace {

// Folder of the user projection files in the program folder, and their names.
constexpr char kCarpetaProyecciones[] = "projections";
constexpr char kPatronProyecciones[] = "OrvexTMProy_*.dat";
// The coordinate system shown when there are no settings: latitude/longitude.
constexpr int kSistemaDefecto = kProyLatLon;

}  // namespace

TListaProyecciones::TListaProyecciones() : VectorP<TProyeccionVirtual>(20, 20, true) {}

void TListaProyecciones::Inicializa() { Inicializa(Fabricas_Proyecciones); }

void TListaProyecciones::Inicializa(const TFabricasProyecciones& f)
{
    for (int i = 0; i < f.num_clases; ++i) {
        // A class whose object cannot be had is left out.
        if (TProyeccionVirtual* p = f.clases[i]()) Inserta_En(p);
    }
    if (f.lector == nullptr) return;

    TStringNomFitx carpeta(kCarpetaProyecciones);
    carpeta.Set_Path_Exe();
    TStringNomFitx patron;
    patron.Set_Path_y_Fitx(carpeta.c_str(), kPatronProyecciones);
    TIteradorFitx ficheros(patron);
    int32_t id = kProyPrimerFichero;
    while (ficheros.Siguiente()) {
        if (ficheros.Es_Carpeta) continue;
        TProyeccionVirtual* p = f.lector(ficheros.Actual, id);
        if (p == nullptr) {
            DString linea(kErrorFicheroProy);
            linea << ' ' << ficheros.Actual << "\r\n";
            RegistraComun(linea.c_str(), false);
            continue;
        }
        Inserta_En(p);
        ++id;
    }
    Avisa_Nombres_Capturados(*this);
}

int TListaProyecciones::Tipo(int position) const { return (*this)[position].tipo; }

const char* TListaProyecciones::Nombre_Largo(int position) const { return (*this)[position].Nombre_Largo(); }

bool TListaProyecciones::Usable_Coordenadas(int position) const { return (*this)[position].Usable_Coordenadas(); }

TProyeccionVirtual* TListaProyecciones::Busca_Tipo(int id) const
{
    const int i = Indice_Tipo(id);
    return i < 0 ? nullptr : &(*this)[i];
}

int TListaProyecciones::Indice_Tipo(int id) const
{
    for (int k = 0; k < Num(); ++k) {
        const int i = First_Index() + k;
        if (Existe(i) && (*this)[i].tipo == id) return i;
    }
    return -1;
}

TProyeccionVirtual* TListaProyecciones::Actual() const
{
    return Busca_Tipo(Config ? static_cast<int>(Config->Coordenadas.Sistema) : kSistemaDefecto);
}

TProyeccionVirtual* TListaProyecciones::Busca_Nombre(const DString& name) const
{
    // The empty text is a part of every alias list.
    if (name.IsEmpty()) return nullptr;
    // The search folds each alias byte and then upper-cases it; the name is made the same way.
    DString buscado(name);
    buscado.SimplificaAcentosEnyesEtc();
    buscado.A_Mayusculas(false);
    for (int k = 0; k < Num(); ++k) {
        const int i = First_Index() + k;
        if (!Existe(i)) continue;
        TProyeccionVirtual& p = (*this)[i];
        if (Dstrcmpi(p.Nombre(), name.c_str()) == 0 || Dstrcmpi(p.Nombre_Largo(), name.c_str()) == 0) return &p;
        if (!p.alias.IsEmpty() && p.alias.strstrpos(buscado.c_str(), 0, false, true, true) >= 0) return &p;
    }
    return nullptr;
}
