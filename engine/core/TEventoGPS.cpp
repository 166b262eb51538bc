/*
 * Hands each posting call to the platform's message queue for hWnd and turns the answer into 1 or
 * 0; the three methods differ in which waiting messages hold a new one back.
 */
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
