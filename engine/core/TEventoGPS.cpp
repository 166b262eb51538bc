#include "core/TEventoGPS.h"

#include "platform/messages/Messages.h"

int TEventoGPShWin::Envia_Mensaje(uint32_t mensaje, uintptr_t wParam, intptr_t lParam)
{
    return plat::PostMessageW(hWnd, mensaje, wParam, lParam) ? 1 : 0;
}

int TEventoGPShWin::Envia_Mensaje_Unico(uint32_t mensaje, uintptr_t wParam, intptr_t lParam)
{
    return plat::PostMessageUnlessQueued(hWnd, mensaje, wParam, lParam) ? 1 : 0;
}

int TEventoGPShWin::Envia_Mensaje_Unico_Param(uint32_t mensaje, uintptr_t wParam, intptr_t lParam)
{
    return plat::PostMessageUnlessQueuedParam(hWnd, mensaje, wParam, lParam) ? 1 : 0;
}

// ---- Device operations ----

bool TEventoGPShWin::Envia_Balizas(TBalizas& /*lista*/) { return false; }
bool TEventoGPShWin::Envia_Tracks(VectorP<TVolGPS>& /*tracks*/) { return false; }
bool TEventoGPShWin::Envia_Rutas(VectorP<TRuta>& /*rutas*/) { return false; }
bool TEventoGPShWin::Recibe_Balizas(TBalizas& /*lista*/) { return false; }
bool TEventoGPShWin::Recibe_Tracks(VectorP<TVolGPS>& /*tracks*/) { return false; }
bool TEventoGPShWin::Recibe_Rutas(VectorP<TRuta>& /*rutas*/) { return false; }
bool TEventoGPShWin::Identifica(TIdentificacionGPS& /*identificacion*/) { return false; }
bool TEventoGPShWin::Pon_Hora() { return false; }
bool TEventoGPShWin::Apaga_GPS() { return false; }
bool TEventoGPShWin::Lee_Posicion(TDatosGPSActual& /*posicion*/) { return false; }
bool TEventoGPShWin::AutoDetecta_Puerto(DString& /*resultado*/) { return false; }
