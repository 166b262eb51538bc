// The handheld viewer's dialog answers: each acts only on the pending kind it answers and clears
// any other; the save question resumes from the message-box answer.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/Baliza.h"
#include "VisorFixture.h"
#include "data/DatosFixture.h"
#include "data/TGeoCode.h"
#include "platform/clock/ClockFake.h"
#include "tracks/TVolGPS.h"

namespace {

class TVisorDialogos : public DatosDatumsFixture {
protected:
    void SetUp() override
    {
        DatosDatumsFixture::SetUp();
        Config->Windows.Cargar_Ultimos_Objetos = false;
        visor = std::make_unique<TVisor_VelantisPocket>();
        doc = std::make_unique<TDatos_Velantis_Pocket>(visor.get());
        visor->Set_Documento(doc.get());
        doc->visor = visor.get();
        doc->Pon_Callback_MessageBox(Caja, this);
    }
    void TearDown() override
    {
        doc.reset();
        visor.reset();
        DatosDatumsFixture::TearDown();
    }
    // A modified track without a file of its own: closing everything asks whether to save it,
    // and the answer comes later.
    void Pregunta_Pendiente()
    {
        auto* t = new TrackPrueba(&doc->vuelos, "t1", false, guardados);
        t->Modifica();
        doc->vuelos.elementos.Inserta_En(t);
        ASSERT_FALSE(visor->Cierra_Todo(false));
        ASSERT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kPilaPreguntarGuardar);
        ASSERT_EQ(preguntas, 1);
    }
    static int Caja(void* ctx, const char*, const char*, int, int)
    {
        ++static_cast<TVisorDialogos*>(ctx)->preguntas;
        return 0;
    }

    plat::ClockFake reloj;
    std::unique_ptr<TVisor_VelantisPocket> visor;
    std::unique_ptr<TDatos_Velantis_Pocket> doc;
    int preguntas = 0;
    std::map<std::string, int> guardados;
};

// The save question answered "no" closes the element and the chain goes on (the document is
// emptied); the same answer again, with nothing pending, does nothing.
TEST_F(TVisorDialogos, TheSaveQuestionResumesFromTheMessageBoxAnswer)
{
    Pregunta_Pendiente();
    visor->EndMessageBox(TVisor_Velantis_Comun::kRespuestaNo);
    EXPECT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kPilaNada);
    EXPECT_EQ(visor->pila.Num(), 0);
    EXPECT_EQ(doc->vuelos.elementos.Num(), 0);
    visor->EndMessageBox(TVisor_Velantis_Comun::kRespuestaNo);
    EXPECT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kPilaNada);
    EXPECT_EQ(preguntas, 1);
}

// Every other answer while the save question is pending only clears it: a later message-box
// answer then finds nothing pending and the element stays.
TEST_F(TVisorDialogos, AnAnswerOfTheWrongKindOnlyClearsThePendingDialog)
{
    TGeoCode geocode;
    TBaliza baliza(nullptr);
    const std::pair<const char*, std::function<void(TVisor_VelantisPocket&)>> respuestas[] = {
        {"properties", [](TVisor_VelantisPocket& v) { v.EndProperties(nullptr, 1); }},
        {"lists", [&](TVisor_VelantisPocket& v) { v.EndLists(nullptr, 1, &baliza); }},
        {"input text", [](TVisor_VelantisPocket& v) { v.EndInputText(1, "x"); }},
        {"ask radio", [](TVisor_VelantisPocket& v) { v.EndAskRadio(1, 0); }},
        {"ask address", [&](TVisor_VelantisPocket& v) { v.EndAskGeoCode(1, geocode); }},
    };
    for (const auto& [nombre, responde] : respuestas) {
        SCOPED_TRACE(nombre);
        visor->Vacia_Todo(false);
        visor->pila.Vacia(true);
        preguntas = 0;
        Pregunta_Pendiente();
        responde(*visor);
        EXPECT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kPilaNada);
        visor->EndMessageBox(TVisor_Velantis_Comun::kRespuestaNo);
        EXPECT_EQ(doc->vuelos.elementos.Num(), 1);
        EXPECT_EQ(visor->pila.Num(), 0);
        // Twice: still nothing.
        responde(*visor);
        EXPECT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kPilaNada);
    }
}

// A list question keeps waiting while the choice is not of its kind; the demonstration
// questions are cleared by the message-box answer.
TEST_F(TVisorDialogos, AListQuestionWaitsForAUsableChoice)
{
    TBaliza baliza(nullptr);
    TVolGPS track(nullptr);
    struct Caso {
        const char* nombre;
        int32_t tipo;
        TElementoGPS* elegido;
        int32_t despues;
    };
    const Caso casos[] = {
        {"waypoint list, nothing chosen", 1, nullptr, 1},
        {"waypoint list, a track chosen", 1, &track, 1},
        {"waypoint list, a waypoint chosen", 1, &baliza, 0},
        {"route or track list, a waypoint chosen", 5, &baliza, 5},
        {"route or track list, a track chosen", 5, &track, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        visor->tipo_dialogo = c.tipo;
        visor->EndLists(nullptr, 1, c.elegido);
        EXPECT_EQ(visor->tipo_dialogo, c.despues);
    }
    for (int32_t demo : {26, 33}) {
        visor->tipo_dialogo = demo;
        visor->EndMessageBox(1);
        EXPECT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kPilaNada);
    }
}

}  // namespace
