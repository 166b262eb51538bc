#include "core/TVisor_VelantisPocket.h"

TVisor_VelantisPocket::TVisor_VelantisPocket()
    : TVisor_Velantis_Comun(&dc_vista), TElementoGPS(TOG_VISOR, nullptr)
{
    nombre_conjunto = TStringNomFitx(kFicheroConjuntoDefecto);
    nombre_conjunto.Set_Path_AppData();
}

TVisor_VelantisPocket::~TVisor_VelantisPocket() = default;

void TVisor_VelantisPocket::Set_hWnd_Vista(plat::HWND ventana) { dc_vista.Set_hWnd(ventana, 0); }

bool TVisor_VelantisPocket::Cierra_Elemento(TElementoGPS*) { return false; }

void TVisor_VelantisPocket::Actualiza_Checks(uintptr_t, uintptr_t) {}

void TVisor_VelantisPocket::Pinta_Vista() {}
