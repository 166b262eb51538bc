// TVisor_VelantisPocket: the map viewer of the handheld build, which the facade creates once at
// start-up. Here is what start-up needs of it: its drawing context bound to the view window, the
// main window, the element part that parents the document's lists, and the workspace file name.
// Painting, stylus input, dialogs, lists and commands come with the rest of the handheld viewer.
#pragma once

#include <cstdint>

#include "core/TVisor_Velantis_Comun.h"
#include "data/TElementoGPS.h"
#include "graphics/IDC_ZedazuDEV.h"
#include "platform/gdi/GdiTypes.h"

// The workspace file written when the document is emptied on exit, in the data folder.
inline constexpr char kFicheroConjuntoDefecto[] = "default.cjt";

class TVisor_VelantisPocket : public TVisor_Velantis_Comun, public TElementoGPS {
public:
    // Over its own drawing context (no window yet); an element of type 24 shown on the map; the
    // workspace file "default.cjt" in the data folder.
    TVisor_VelantisPocket();
    ~TVisor_VelantisPocket() override;

    // Binds the drawing context to the view window.
    void Set_hWnd_Vista(plat::HWND ventana);
    // Slot 10: elements leave the document through the handheld viewer's element operations,
    // which are not here yet; false.
    bool Cierra_Elemento(TElementoGPS* elemento) override;
    // Slot 40: no check-states callback is installed yet; nothing.
    void Actualiza_Checks(uintptr_t a, uintptr_t b) override;
    // Slot 41: painting comes with the handheld viewer's painter; nothing.
    void Pinta_Vista() override;

    // The drawing context of the view window.
    IDC_ZedazuDEV dc_vista;
    // The main window, which receives the viewer's posted messages; null until start-up gives it.
    plat::HWND hWnd_principal = nullptr;
};
