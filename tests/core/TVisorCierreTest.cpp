// Closing and saving every element of the document through the viewer's continuation stack.
#include <gtest/gtest.h>

#include "VisorFixture.h"

using Pila = TVisor_Velantis_Comun;

namespace {

// The viewer's default repaint options while a test runs.
TOpcionesRepintado opciones_prueba{1, 0, 0};

}  // namespace

class TVisorCierre : public VisorFixture {};

TEST_F(TVisorCierre, NothingModifiedClosesAtOnceAndEmptiesTheDocument)
{
    Track("a.trk", false);
    Track("b.trk", false);
    visor->elemento_select = &doc->vuelos.elementos[0];
    EXPECT_TRUE(visor->Cierra_Todo(false));
    EXPECT_EQ(Num_Tracks(), 0);
    EXPECT_TRUE(preguntas.empty());
    EXPECT_TRUE(Cadena_Terminada());
    EXPECT_EQ(visor->elemento_select, nullptr);
    // A pending command on an element is cancelled first.
    ASSERT_EQ(visor->comandas_elemento.size(), 1u);
    EXPECT_EQ(visor->comandas_elemento[0], -1);
    EXPECT_EQ(salidas, 0);
}

TEST_F(TVisorCierre, OneModifiedWithItsOwnFileIsSavedAndClosedWithoutAQuestion)
{
    Track("a.trk", true, true);
    Track("b.trk", false);
    EXPECT_TRUE(visor->Cierra_Todo(false));
    EXPECT_EQ(guardados["a.trk"], 1);
    EXPECT_TRUE(preguntas.empty());
    EXPECT_EQ(Num_Tracks(), 0);
    EXPECT_TRUE(Cadena_Terminada());
}

TEST_F(TVisorCierre, TwoModifiedAreAskedOneAtATimeAndTheDocumentEmptiesAfterTheLast)
{
    Track("a.trk", true);
    Track("b.trk", true);
    Track("c.trk", false);
    EXPECT_FALSE(visor->Cierra_Todo(true));
    // The unmodified one went at once; the first question waits.
    EXPECT_EQ(Num_Tracks(), 2);
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(preguntas[0], "The file a.trk has been modified. Do you want to save the changes?");
    EXPECT_EQ(estilos[0], 4131);
    EXPECT_EQ(visor->tipo_dialogo, Pila::kPilaPreguntarGuardar);

    visor->Fin_Pregunta_Guardar(Pila::kRespuestaNo, 0);
    ASSERT_EQ(preguntas.size(), 2u);
    EXPECT_NE(preguntas[1].find("b.trk"), std::string::npos);
    EXPECT_EQ(Num_Tracks(), 1);
    EXPECT_EQ(salidas, 0);

    visor->Fin_Pregunta_Guardar(Pila::kRespuestaNo, 0);
    EXPECT_EQ(Num_Tracks(), 0);
    EXPECT_EQ(salidas, 1);
    EXPECT_TRUE(Cadena_Terminada());
    EXPECT_EQ(preguntas.size(), 2u);
}

TEST_F(TVisorCierre, AnAnswerGivenAtOnceRunsTheWholeChain)
{
    respuesta = Pila::kRespuestaNo;
    Track("a.trk", true);
    Track("b.trk", true);
    EXPECT_FALSE(visor->Cierra_Todo(false));
    EXPECT_EQ(preguntas.size(), 2u);
    EXPECT_EQ(Num_Tracks(), 0);
    EXPECT_TRUE(Cadena_Terminada());
}

TEST_F(TVisorCierre, YesSavesToTheElementsFileAndGoesOn)
{
    Track("a.trk", true);
    Track("b.trk", true);
    visor->Cierra_Todo(false);
    visor->Fin_Pregunta_Guardar(Pila::kRespuestaSi, 0);
    EXPECT_EQ(guardados["a.trk"], 1);
    EXPECT_EQ(preguntas.size(), 2u);
    EXPECT_EQ(Num_Tracks(), 1);
}

TEST_F(TVisorCierre, CancelEmptiesTheStackAndClosesNothing)
{
    Track("a.trk", true);
    Track("b.trk", true);
    visor->Cierra_Todo(true);
    visor->Fin_Pregunta_Guardar(Pila::kRespuestaCancelar, 0);
    EXPECT_TRUE(Cadena_Terminada());
    EXPECT_EQ(Num_Tracks(), 2);
    EXPECT_EQ(salidas, 0);
    // An answer with no question pending changes nothing more.
    visor->Fin_Pregunta_Guardar(Pila::kRespuestaNo, 0);
    EXPECT_EQ(Num_Tracks(), 2);
}

// A failed save ends the chain as cancel does: nothing is left on the stack for a later save to
// resume, so a later successful save neither empties the document nor quits.
TEST_F(TVisorCierre, AFailedSaveEmptiesTheStackAndClearsThePendingKind)
{
    TrackPrueba* a = Track("a.trk", true);
    Track("b.trk", true);
    a->guarda_bien = false;
    visor->Cierra_Todo(true);
    visor->Fin_Pregunta_Guardar(Pila::kRespuestaSi, 0);
    EXPECT_EQ(guardados["a.trk"], 1);
    EXPECT_TRUE(Cadena_Terminada());
    EXPECT_EQ(Num_Tracks(), 2);

    a->guarda_bien = true;
    visor->Guarda_Modificados();
    EXPECT_EQ(guardados["a.trk"], 2);
    EXPECT_EQ(guardados["b.trk"], 1);
    EXPECT_EQ(Num_Tracks(), 2);
    EXPECT_EQ(salidas, 0);
    EXPECT_TRUE(Cadena_Terminada());
}

TEST_F(TVisorCierre, AFailedSaveOfTheOnlyModifiedElementLeavesItOpen)
{
    TrackPrueba* a = Track("a.trk", true, true);
    a->guarda_bien = false;
    EXPECT_FALSE(visor->Cierra_Todo(false));
    EXPECT_EQ(Num_Tracks(), 1);
    EXPECT_TRUE(Cadena_Terminada());
}

// Saving an empty element writes nothing: it is closed unsaved and the chain goes on.
TEST_F(TVisorCierre, TheSaveStepOnAnEmptyElementClosesItAndRunsTheDispatcher)
{
    TrackPrueba* a = Track("a.trk", true);
    Track("b.trk", true);
    a->vacio = true;
    visor->Cierra_Todo(false);
    visor->Fin_Pregunta_Guardar(Pila::kRespuestaSi, 0);
    EXPECT_EQ(guardados["a.trk"], 0);
    ASSERT_EQ(visor->cerrados.size(), 1u);
    EXPECT_EQ(visor->cerrados[0], "a.trk");
    ASSERT_EQ(preguntas.size(), 2u);
    EXPECT_EQ(visor->tipo_dialogo, Pila::kPilaPreguntarGuardar);
}

TEST_F(TVisorCierre, AnElementWithoutAFileNameGoesToTheSaveDialog)
{
    visor->Set_Callback_Abre_Fichero(Fichero, this);
    TrackPrueba* a = Track("", true);
    Track("b.trk", true);
    visor->Cierra_Todo(false);
    visor->Fin_Pregunta_Guardar(Pila::kRespuestaSi, 0);
    ASSERT_EQ(modos.size(), 1u);
    EXPECT_EQ(modos[0], TOpenFileNameOrvex::kModoGuardar);
    // The request offers the track save kind's types; its filter is the dialog's text, from which
    // a name chosen without an extension takes one.
    ASSERT_EQ(filtros.size(), 1u);
    EXPECT_NE(filtros[0].find("*.TRK"), std::string::npos) << filtros[0];
    EXPECT_STREQ(visor->texto_dialogo.c_str(), filtros[0].c_str());
    EXPECT_EQ(visor->tipo_dialogo, Pila::kPilaGuardarComoYCerrar);
    EXPECT_EQ(visor->elemento_dialogo, a);
    EXPECT_EQ(guardados["a.trk"], 0);
    // The rest of the chain waits under the dialog.
    EXPECT_EQ(visor->pila.Num(), 2);
}

TEST_F(TVisorCierre, WithoutAFileDialogTheSaveAsStepEndsTheChain)
{
    Track("", true);
    Track("b.trk", true);
    visor->Cierra_Todo(false);
    visor->Fin_Pregunta_Guardar(Pila::kRespuestaSi, 0);
    EXPECT_TRUE(Cadena_Terminada());
    EXPECT_EQ(Num_Tracks(), 2);
}

TEST_F(TVisorCierre, SavingEveryElementSavesThoseWithAFileInOrderAndAsksForTheOthers)
{
    visor->Set_Callback_Abre_Fichero(Fichero, this);
    Track("a.trk", true);
    TrackPrueba* b = Track("", false);
    Track("c.trk", false);
    visor->Guarda_Modificados();
    EXPECT_EQ(guardados["a.trk"], 1);
    EXPECT_EQ(guardados["c.trk"], 0);
    EXPECT_EQ(visor->tipo_dialogo, Pila::kPilaGuardar);
    EXPECT_EQ(visor->elemento_dialogo, b);
    EXPECT_EQ(visor->pila.Num(), 1);
    EXPECT_EQ(Num_Tracks(), 3);
}

TEST_F(TVisorCierre, TheDispatcherOnAnEmptyStackLeavesNothingPending)
{
    visor->tipo_dialogo = Pila::kPilaPreguntarGuardar;
    visor->Ejecuta_Pila();
    EXPECT_EQ(visor->tipo_dialogo, Pila::kPilaNada);
    EXPECT_EQ(visor->elemento_dialogo, nullptr);
}

TEST_F(TVisorCierre, EmptyingTheDocumentClearsTheEditLockAndRepaintsWithTheViewersOptions)
{
    TOpcionesRepintado* antes = OpcionesVisor;
    OpcionesVisor = &opciones_prueba;
    Track("a.trk", false);
    visor->bloqueo_edicion = 1;
    visor->Vacia_Todo(false);
    EXPECT_EQ(visor->bloqueo_edicion, 0);
    EXPECT_EQ(Num_Tracks(), 0);
    EXPECT_EQ(dc->ultimas_opciones, &opciones_prueba);
    EXPECT_EQ(dc->Proyeccion(), nullptr);
    OpcionesVisor = antes;
}
