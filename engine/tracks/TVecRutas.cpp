/*
 * Keeps the document's routes and singles out the navigated one, which is recognised by its flag
 * or by its file name; both ways of deleting end in Borra_Ruta.
 */
#include "tracks/TVecRutas.h"

#include <cstring>

#include "data/TThreadBlockElem.h"
#include "data/TVectorComandas.h"

TVecRutas::TVecRutas()
    : TVecElementos(TOG_VEC_RUTAS, nullptr, "Rutas", TOG_RUTA, 5, 10), nombre_ruta_navegacion("NavigationRoute.rte")
{
}

TRuta* TVecRutas::Ruta_Navegacion()
{
    for (int i = 0; i < elementos.Num(); ++i)
        if (elementos.Existe(i) && elementos[i].ruta_navegacion != 0) return &elementos[i];
    return nullptr;
}

void TVecRutas::Elimina_Ruta_Navegacion()
{
    // Counting down keeps the indices not yet visited valid even if a removal closes the gap.
    for (int i = elementos.Num() - 1; i >= 0; --i) {
        if (!elementos.Existe(i)) continue;
        const TRuta& r = elementos[i];
        // The file name is compared exactly, letter case included.
        if (r.ruta_navegacion != 0 || std::strcmp(r.Get_Nombre().nom_fitx_ext().c_str(), nombre_ruta_navegacion.c_str()) == 0)
            Borra_Ruta(i);
    }
}

void TVecRutas::Borra_Ruta(int i)
{
    if (i < 0 || i >= elementos.Num() || !elementos.Existe(i)) return;
    TRuta* ruta = &elementos[i];
    if (antes_de_borrar) antes_de_borrar(ruta);
    { TThreadBlockElem guarda(ruta, true); }
    // The guard's block has already closed here: the guard refers to the route, so it must be gone
    // before the route is destroyed.
    elementos.Elimina(i);
}

bool TVecRutas::SetMenuPopup(TVectorComandas& menu, bool, bool, int)
{
    menu.Anyade_Comanda(Command_Vistas_151, false);
    menu.Anyade_Comanda(Command_Rutas_806, false);
    return true;
}

bool TVecRutas::Aceptas_Drag(TElementoGPS& dragged, bool drop)
{
    if (dragged.Tipo_Obj() == TOG_BALIZA) return elementos.Num() < 2;
    if (dragged.Tipo_Obj() == TOG_TRACK) return drop;
    return false;
}
