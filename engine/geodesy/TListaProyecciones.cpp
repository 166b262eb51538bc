#include "geodesy/TListaProyecciones.h"

#include "base/RegistraComun.h"
#include "base/TConfig.h"
#include "geodesy/DescripcionProy.h"
#include "geodesy/TProyeccionAlbers.h"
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

// The built-in classes in list order; the order is the order of the settings pages' lists.
constexpr TCreaProyeccion kClasesProyecciones[] = {
    TProyeccionDefault::Crea,              // automatic (19)
    TProyeccionUTM::Crea,                  // UTM (0), zone 0, northern hemisphere
    TProyeccionLatLon::Crea,               // latitude/longitude (1)
    TProyeccionMercator::Crea,             // Mercator (2)
    TProyeccionTransversalMercator::Crea,  // Transverse Mercator (3)
    Crea_Lambert_2SP,                      // Lambert 2SP (4)
    Crea_Lambert_1SP,                      // Lambert 1SP (5)
    TProyeccion_TM_BNG::Crea,              // British National Grid (6)
    TProyeccion_TM_Irish::Crea,            // Irish Grid (7)
    Crea_Lambert_I,                        // France Lambert I (8)
    Crea_Lambert_II,                       // France Lambert II (9)
    Crea_Lambert_III,                      // France Lambert III (10)
    Crea_Lambert_IV,                       // France Lambert IV (11)
    Crea_Lambert_II_etendu,                // France Lambert II etendu (12)
    TProyeccionSuiza::Crea,                // Swiss grid (14)
    Crea_Lambert_Alps,                     // Lambert ALPS (21)
    TProyeccionPolyconic::Crea,            // polyconic (18)
    Crea_Albers,                           // Albers (25)
};

}  // namespace

// The projection classes enter the engine here: the built-in ones in list order and the reader
// of the user Transverse Mercator files.
const TFabricasProyecciones Fabricas_Proyecciones = {
    kClasesProyecciones, static_cast<int32_t>(sizeof(kClasesProyecciones) / sizeof(kClasesProyecciones[0])),
    TProyeccion_TM_File::Crea_De_Fichero};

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
