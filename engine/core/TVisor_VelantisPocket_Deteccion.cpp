// The handheld viewer's automatic detection of the GPS port, run from its field.
#include "base/DString.h"
#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "core/TDatos_Velantis.h"
#include "core/TEventoGPS.h"
#include "core/TVisor_VelantisPocket.h"

bool TVisor_VelantisPocket::Click_Campo(TElementoGPS* /*elemento*/, TEnumCampo campo)
{
    if (campo != kCampoAutodeteccion) return false;
    TEventoGPShWin* poster = datos ? datos->Evento_Dispositivo() : nullptr;
    if (!poster) return true;
    DString texto;
    poster->AutoDetecta_Puerto(0, texto);
    datos->MessageBox(texto.c_str(), Texto_Idioma_GPS(kIdiNombreProducto), 0, 0);
    return true;
}
