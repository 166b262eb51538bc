// The document's list of routes (TVecRutas, element type 28, named "Rutas"): an element of the
// data tree that owns the loaded routes and knows the file name of the route being navigated.
#pragma once

#include <functional>

#include "base/DString.h"
#include "data/TVecElementos.h"
#include "tracks/TRuta.h"

class TVecRutas : public TVecElementos<TRuta> {
public:
    // An empty list with no parent: icon 5, children of type 1.
    TVecRutas();

    // Inserts the route at position (-1, or a position past the end: at the end); the route's
    // parent is not changed. Nothing for a null route.
    void Anyade(TRuta* route, int position = -1) { Inserta(route, position); }
    // The first route whose navigation-route flag is set; null when none.
    TRuta* Ruta_Navegacion();
    // Deletes, from the last route to the first, every route whose navigation-route flag is set
    // and every route whose file name with extension equals the navigation route's file name
    // (letter case included).
    void Elimina_Ruta_Navegacion();
    // Deletes route i: antes_de_borrar first, then the route's write guard is taken, so that a
    // reader still inside the route finishes, and the route is deleted. Nothing outside the list.
    void Borra_Ruta(int i);

    // Commands 151 and 806; true.
    bool SetMenuPopup(TVectorComandas& menu, bool flag_a, bool flag_b, int kind) override;
    // A waypoint while the list holds fewer than two routes; a track when drop is set.
    bool Aceptas_Drag(TElementoGPS& dragged, bool drop) override;

    // The file name of the navigation route.
    DString nombre_ruta_navegacion;
    // Called with each route Borra_Ruta deletes before anything else, so that whoever follows
    // it lets it go (the document's fleet); none when empty.
    std::function<void(TElementoGPS*)> antes_de_borrar;
};
