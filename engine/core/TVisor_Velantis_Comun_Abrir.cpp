// Opening files into the view: names with parameters, programs and libraries named as files.
#include <cstring>

#include "base/CodePage.h"
#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "maps/TCjtoCharts.h"
#include "maps/TMapa.h"
#include "maps/TRelieves.h"
#include "core/TConjuntoFicheros.h"
#include "core/TDatos_Velantis.h"
#include "core/Tipos_Fichero.h"
#include "core/TVisor_Velantis_Comun.h"
#include "platform/library/Library.h"
#include "platform/shell/Shell.h"

namespace {

// The message-box style of an error: the error icon.
constexpr int kEstiloError = 16;
// The function a library named as a file offers: one zero-terminated 8-bit text.
extern "C" {
using TFuncionLibreria = void (*)(const char*);
}

}  // namespace

void TVisor_Velantis_Comun::Separa_Funcion(const DString& parametros, DString& funcion, DString& argumento)
{
    const int blanco = parametros.strchr(' ');
    if (blanco > 0) {
        funcion = parametros.SubString(0, blanco);
        argumento = parametros.SubString(blanco + 1, parametros.strlen());
    } else {
        funcion = parametros;
        argumento = "";
    }
}

void TVisor_Velantis_Comun::Muestra_Error(const DString& texto)
{
    if (datos) datos->MessageBox(texto.c_str(), Texto_Idioma_GPS(kIdiNombreProducto), kEstiloError, 0);
}

bool TVisor_Velantis_Comun::Llama_Libreria(const TStringNomFitx& nombre, const DString& parametros)
{
    const plat::LibraryHandle libreria = plat::LoadLibrary(Ancho(nombre.c_str()).c_str());
    if (libreria == nullptr) {
        Muestra_Error(DString("Cannot Load DLL: ") + nombre.c_str());
        return false;
    }
    DString funcion, argumento;
    Separa_Funcion(parametros, funcion, argumento);
    const auto f = plat::GetProcAddressAs<TFuncionLibreria>(libreria, funcion.c_str());
    if (f == nullptr) Muestra_Error(DString("Cannot Load DLL function: ") + funcion.c_str());
    else f(argumento.c_str());
    plat::FreeLibrary(libreria);
    return false;
}

bool TVisor_Velantis_Comun::Abre_Archivo(const TStringNomFitx& fichero, int /*modo*/)
{
    TStringNomFitx nombre;
    DString parametros;
    Separa_Parametros(fichero.c_str(), nombre, parametros);
    if (nombre.es_extension("EXE")) {
        plat::StartProgram(Ancho(nombre.c_str()).c_str(), parametros.c_str());
        return false;
    }
    if (nombre.es_extension("DLL")) return Llama_Libreria(nombre, parametros);
    return false;
}

namespace {

// The names of the elements of a list that have a file of their own.
template <class T>
void Anyade_Con_Fichero(const VectorP<T>& elementos, VectorP<TStringNomFitx>& nombres)
{
    for (int i = 0; i < elementos.Num(); ++i)
        if (!(elementos[i].Get_Flags() & TElementoGPS::kFlagNoGuardado))
            nombres.Inserta_En(new TStringNomFitx(elementos[i].Get_Nombre()));
}

}  // namespace

bool TVisor_Velantis_Comun::Guarda_Conjunto(const TStringNomFitx& fichero, DString& error)
{
    TEstadoVista estado;
    if (datos == nullptr || !Estado_Vista(estado)) return false;
    TConjuntoFicheros conjunto;
    conjunto.rect_vista = estado.rect;
    conjunto.estado_vista = true;
    if (estado.modo_vista == 2) {
        conjunto.modo_3d = 2;
        conjunto.camara1 = estado.camara;
        conjunto.camara2 = estado.objetivo;
        conjunto.camara_a = estado.rotacion;
        conjunto.camara_b = estado.inclinacion;
    }
    const VectorP<TMapa>& mapas = datos->Charts().Mapas();
    for (int i = 0; i < mapas.Num(); ++i)
        if (!mapas[i].Es_Vacio()) conjunto.mapas.Inserta_En(new TFitxPerfil(mapas[i].Get_Nombre().c_str()));
    Anyade_Con_Fichero(datos->vuelos.elementos, conjunto.tracks);
    const VectorP<TBalizas>& balizas = datos->balizas.elementos;
    for (int i = 0; i < balizas.Num(); ++i)
        if (!balizas[i].Modificado()) conjunto.balizas.Inserta_En(new TStringNomFitx(balizas[i].Get_Nombre()));
    TRelieves& relieves = datos->Relieves();
    for (int i = 0; i < relieves.Num_Dems(); ++i) {
        const TRelieve* r = relieves.Get_Dem(i);
        if (r && !(r->Get_Flags() & TElementoGPS::kFlagNoGuardado))
            conjunto.relieves.Inserta_En(new TStringNomFitx(r->Get_Nombre()));
    }
    Anyade_Con_Fichero(datos->rutas.elementos, conjunto.rutas);
    return conjunto.Guarda(fichero, error);
}
