#include "gps/TProtocolo_ZPL.h"

TProtocolo_ZPL::TProtocolo_ZPL() : TProtocolo_ZPL("Orvex-Friends", "Friends") {}

TProtocolo_ZPL::TProtocolo_ZPL(const char* nombre, const char* id) : TProtocolo(nombre, id) {}

void TProtocolo_ZPL::Set_X611(const char* texto)
{
    if (texto == nullptr || *texto == 0) {
        canal = "";
        return;
    }
    canal = "X611=";
    canal << texto;
}

TProtocolo_ZPL_Broadcast::TProtocolo_ZPL_Broadcast() : TProtocolo_ZPL("Orvex-Broadcast", "Brod") {}
