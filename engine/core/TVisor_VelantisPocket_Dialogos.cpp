// The handheld viewer's pending-dialog handler: the answers that the facade hands on. Each acts
// only when the pending kind is one it answers; any other kind is cleared. The save question of
// the base (kind 18) resumes from the message-box answer.
#include "core/TVisor_VelantisPocket.h"

#include "data/Baliza.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// Pending kinds the handheld viewer opens.
constexpr int32_t kDialogoListaBalizas = 1;       // the waypoint list: go to the waypoint chosen
constexpr int32_t kDialogoListaRutasTracks = 5;   // the route or track list: follow the one chosen
constexpr int32_t kDialogoDemoCarretera = 26;     // the on-road demonstration's question
constexpr int32_t kDialogoDemoCampo = 33;         // the off-road demonstration's question

}  // namespace

void TVisor_VelantisPocket::EndMessageBox(int respuesta)
{
    if (tipo_dialogo == kDialogoDemoCarretera || tipo_dialogo == kDialogoDemoCampo) {
        // The demonstrations are started by the animation part, which this build lacks.
        tipo_dialogo = kPilaNada;
        return;
    }
    Fin_Pregunta_Guardar(respuesta, 0);
}

void TVisor_VelantisPocket::EndProperties(TElementoGPS* /*elemento*/, int /*respuesta*/)
{
    tipo_dialogo = kPilaNada;
    elemento_dialogo = nullptr;
}

void TVisor_VelantisPocket::EndLists(TElementoGPS* /*lista*/, int /*respuesta*/, TElementoGPS* elegido)
{
    // A list question without a usable choice stays pending.
    if (tipo_dialogo == kDialogoListaBalizas && dynamic_cast<TBaliza*>(elegido) == nullptr) return;
    if (tipo_dialogo == kDialogoListaRutasTracks && dynamic_cast<TRuta*>(elegido) == nullptr &&
        dynamic_cast<TVolGPS*>(elegido) == nullptr)
        return;
    tipo_dialogo = kPilaNada;
}

void TVisor_VelantisPocket::EndInputText(int /*respuesta*/, const char* /*texto*/)
{
    tipo_dialogo = kPilaNada;
    elemento_dialogo = nullptr;
}

void TVisor_VelantisPocket::EndAskRadio(int /*respuesta*/, int /*indice*/) { tipo_dialogo = kPilaNada; }

void TVisor_VelantisPocket::EndAskGeoCode(int /*respuesta*/, TGeoCode& /*geocode*/) { tipo_dialogo = kPilaNada; }
