// The calibrated map's vector map: reading its file, loading it with its layer file, and the
// calibration over its extent.
#include <cmath>

#include "maps/TMapa.h"
#include "vector/TMapaVectorialBase.h"

namespace {

// The smallest side of the rectangle a vector map calibrates over, metres.
constexpr double kLadoMinimo = 50.0;

}  // namespace

// The map takes ownership of the vector map: the one held before is deleted, and null just drops
// it. Passing the one already held must do nothing, as deleting it would leave a dangling pointer.
void TMapa::Set_Mapa_Vectorial(TMapaVectorialBase* map)
{
    if (map == vectorial) return;
    delete vectorial;
    vectorial = map;
}

bool TMapa::Lee_Vectorial(const TStringNomFitx& name, DString& error)
{
    if (vectorial == nullptr) {
        nombre_vectorial = name;
        if (!Crea_Vectorial(name, error)) return false;
    }
    if (!vectorial->Lee_Mapa_Vectorial(name, error, nullptr, false)) {
        // Dropping the half-read map makes the next call create a fresh one.
        Set_Mapa_Vectorial(nullptr);
        return false;
    }
    tipo_bits = vectorial->Tipo_Mapa();
    Calcula_Tipo();
    marcado = vectorial->Marcado();
    if (!Calibra_Desde_Vectorial()) {
        error = "Error 1 opening the MPV file";
        return false;
    }
    nombre = name;
    nombre_vectorial = name;
    return true;
}

// A vector map must already be held, as vectorial is used without a test.
bool TMapa::Carga_Vectorial(DString& error, bool report_empty)
{
    TStringNomFitx capas = nombre;
    capas.Cambia_Ext("rlay");
    if (!capas.Verifica_Existencia_Archivo()) {
        capas.Set_Path_y_Fitx(nombre.npath().c_str(), "default.rlay");
        if (!capas.Verifica_Existencia_Archivo()) capas.Set_Path_Exe();
    }
    // The first file found wins: the map's own name with rlay, then default.rlay beside the map,
    // then the Set_Path_Exe form. Finding none is no failure.
    if (capas.Verifica_Existencia_Archivo()) vectorial->Lee_Capas_Fichero(capas);
    if (vectorial->Calibra_Desde_Extension() && !Calibra_Desde_Vectorial() && report_empty) {
        error = "Error, the vector map has no elements";
        return false;
    }
    vectorial->Set_Nombre(nombre_vectorial);
    return true;
}

bool TMapa::Calibra_Desde_Vectorial()
{
    if (vectorial == nullptr) return false;
    TRectCoord rect;
    if (!vectorial->Incre_Extremos(rect)) return false;
    const double s = vectorial->Get_Factor_Detalle();
    if (rect.Ancho() < kLadoMinimo || rect.Alto() < kLadoMinimo) rect.Amplia(kLadoMinimo);
    int ancho_px = 1000, alto_px = 1000;
    // Pixel sizes are the sides divided by the detail factor: 2000 m at factor 4 gives 500. A
    // factor near zero keeps 1000 x 1000, avoiding a division by zero.
    if (s > 1e-6) {
        ancho_px = int(rect.Ancho() / s);
        alto_px = int(rect.Alto() / s);
    }
    const TProyeccion* proyeccion_mapa = proyeccion_vista != nullptr ? proyeccion_vista : vectorial->Get_Proyeccion();
    // The name is kept aside and put back, so calibrating cannot change it.
    const TStringNomFitx fichero = nombre;
    const bool ok = Calibra_Punto_Escala(rect, ancho_px, alto_px, proyeccion_mapa);
    nombre = fichero;
    sintetico = 0;
    return ok;
}
