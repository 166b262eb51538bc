/*
 * Runs test tasks through Ejecuta_Proceso_Lento, which puts a task on a worker thread while the
 * caller shows a display or sleeps under the wait cursor. A Tarea and its two events let a test
 * hold the worker at a known point, and a Guion plays the part of the display. Worker, caller and
 * display meet in a TMonitorProc, which carries the stop request and the finished flag. A run uses
 * either a private slot or the shared Slot_Procesos_Lentos, and many tests go through both.
 * Workers that were given up stay counted until a later run or the end of the shared slot collects
 * them. The tasks live on the test's stack, so each test must see its workers finished before it
 * returns.
 */
#include "base/ProcesosLentos.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/Globals.h"
#include "base/LineasIdioma.h"
#include "base/RecordingLog.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TStringNomFitx.h"
#include "base/Ventanas.h"
#include "platform/MountFixture.h"
#include "platform/threads/SleepFake.h"
#include "platform/files/FaultSwitchFake.h"
#include "platform/ui/MessageBoxFake.h"

namespace {

// How a test task ends once it is released.
enum class Fin {
    Verdadero,      // true, with the text "done"
    Falso,          // false, no text
    FalsoConTexto,  // false, with the text "own reason"
    EsperaStop,     // polls its monitor until stopped (it does not wait for the release), false
    LanzaTexto,     // throws the character string "boom"
    LanzaDString,   // throws the DString "dboom"
    LanzaEntero,    // throws 42
};

// A test task: records where and how it ran, waits for its release, then ends as told.
struct Tarea {
    Fin fin = Fin::Verdadero;
    // Must be false wherever the task runs on the calling thread, since nobody could then set
    // suelta and the test would hang.
    bool espera = true;
    // Set by the task after it has recorded its start. A test that waits for it can read the
    // recorded fields.
    TEvent empezada;
    TEvent suelta;
    // This and the other recorded fields are atomic because the worker writes them while the test
    // thread may read them.
    std::atomic<TMonitorProc*> monitor{nullptr};
    std::atomic<uint32_t> hilo{0};
    std::atomic<int> llamadas{0};
    std::atomic<bool> ocupado_visto{false};
    // Starts as true, as does the next flag, so that a false read later proves the task ran and
    // found a clean monitor.
    std::atomic<bool> stop_al_empezar{true};
    std::atomic<bool> finalizado_al_empezar{true};
    std::atomic<bool> terminada{false};
};

// Records the start, sets empezada, then blocks on suelta when espera is true, and only then
// returns or throws as fin says. A null monitor is accepted except with Fin::EsperaStop, which
// polls it.
bool Ejecuta_Tarea(void* p, DString& error, TMonitorProc* monitor)
{
    Tarea& t = *static_cast<Tarea*>(p);
    // The destructor sets terminada on a return and on a throw alike, so the flag holds for every
    // value of fin.
    struct Marca {
        Tarea& t;
        ~Marca() { t.terminada = true; }
    } marca{t};
    ++t.llamadas;
    t.hilo = plat::CurrentThreadId();
    t.monitor = monitor;
    t.stop_al_empezar = monitor != nullptr && monitor->HayStop();
    t.finalizado_al_empezar = monitor != nullptr && monitor->Get_Finalizado();
    t.ocupado_visto = Hay_Proceso_Lento();
    t.empezada.Set();
    // Leaves before the wait for suelta, so only a cancel ends this kind of task.
    if (t.fin == Fin::EsperaStop) {
        while (!monitor->HayStop()) std::this_thread::yield();
        return false;
    }
    if (t.espera) t.suelta.Wait(plat::kWaitInfinite);
    switch (t.fin) {
    case Fin::Verdadero: error = "done"; return true;
    case Fin::FalsoConTexto: error = "own reason"; return false;
    // The literal is thrown as a const char*, the type that the EXPECT_THROW of the first test
    // names.
    case Fin::LanzaTexto: throw "boom";
    case Fin::LanzaDString: throw DString("dboom");
    case Fin::LanzaEntero: throw 42;
    default: return false;
    }
}

// Waits, as a display does, until the monitor says that its task has returned.
void Espera_Fin(const TMonitorProc& m)
{
    while (!m.Get_Finalizado()) std::this_thread::yield();
}

// One call of the display, as it was made.
struct LlamadaDisplay {
    // The tests only compare this address after the run; they do not read through it.
    TMonitorProc* monitor;
    std::string titulo;
    std::string texto;
    EModoProcesosLentos modo;
};

// Two distinct window handles.
int ventana_a, ventana_b;

// Installs itself as the display for each test and keeps the window handles of before, which
// TearDown puts back. Tests steer a run through guion and read what happened from llamadas, error,
// ui and log.
class ProcesosLentosTest : public MountFixture {
protected:
    using Guion = std::function<bool(TMonitorProc& monitor, bool& no_responde)>;

    void SetUp() override
    {
        MountFixture::SetUp();
        principal = hWndPrincipal;
        padre = hWndPadreDialogos;
        // With both handles null the installed display counts as usable. Tests that need another
        // state set the handles themselves.
        hWndPrincipal = nullptr;
        hWndPadreDialogos = nullptr;
        SetCallbackProcesosLentos(Display, this);
        ASSERT_NE(Slot_Procesos_Lentos, nullptr);
        ASSERT_FALSE(Hay_Proceso_Lento());
    }
    void TearDown() override
    {
        // The callback holds a pointer to this fixture, so it is removed before the fixture is
        // destroyed.
        SetCallbackProcesosLentos(nullptr, nullptr);
        hWndPrincipal = principal;
        hWndPadreDialogos = padre;
        EXPECT_FALSE(Hay_Proceso_Lento());
        MountFixture::TearDown();
    }

    // The installed display: records the call and follows the script (none: waits for the end).
    static bool Display(void* p, TMonitorProc& monitor, const char* titulo, const char* texto, bool& no_responde,
                        EModoProcesosLentos modo)
    {
        ProcesosLentosTest& f = *static_cast<ProcesosLentosTest*>(p);
        f.llamadas.push_back({&monitor, titulo ? titulo : "", texto ? texto : "", modo});
        f.ocupado_en_display = Hay_Proceso_Lento();
        // A script decides the outcome by its return value and no_responde. Without one the
        // display stays until the task has finished, the ordinary successful case.
        if (f.guion) return f.guion(monitor, no_responde);
        Espera_Fin(monitor);
        return true;
    }

    // A run on a worker with this fixture's title and text.
    bool Corre(Tarea& t, bool slot_propio, bool sin_espera_rapida = false)
    {
        // A run has to replace this text. A task that fails without a text must leave "" here, not
        // "stale".
        error = "stale";
        return Ejecuta_Proceso_Lento(Ejecuta_Tarea, &t, error, "Title", "Reading", true, nullptr, slot_propio,
                                     sin_espera_rapida);
    }

    plat::MessageBoxFake ui;  // the user interface while the fixture lives
    RecordingLog log;
    Guion guion;
    std::vector<LlamadaDisplay> llamadas;
    bool ocupado_en_display = false;
    DString error;

private:
    void* principal = nullptr;
    void* padre = nullptr;
};

TEST_F(ProcesosLentosTest, NotOnAWorkerTheTaskRunsHereWithAMonitorOfItsOwn)
{
    Tarea t;
    t.espera = false;
    // Counts the sleeps of the caller while it lives. A callback, where given, receives the number
    // of the sleep, starting at 1, and its length.
    plat::SleepFake sueno;
    EXPECT_TRUE(Ejecuta_Proceso_Lento(Ejecuta_Tarea, &t, error, "T", "X", false, nullptr, true, false));
    EXPECT_STREQ(error.c_str(), "done");
    EXPECT_EQ(t.hilo.load(), plat::CurrentThreadId());
    EXPECT_NE(t.monitor.load(), Slot_Procesos_Lentos->monitor);
    EXPECT_FALSE(t.ocupado_visto.load());
    EXPECT_TRUE(llamadas.empty());
    EXPECT_EQ(sueno.Calls(), 0);

    Tarea lanza;
    lanza.espera = false;
    lanza.fin = Fin::LanzaTexto;
    // On the calling thread the thrown value reaches the caller. On a worker it becomes an error
    // text, as ThrownValuesBecomeTheWorkersTexts shows.
    EXPECT_THROW(Ejecuta_Proceso_Lento(Ejecuta_Tarea, &lanza, error, "T", "X", false, nullptr, true, false),
                 const char*);

    error = "";
    // A null task is refused with a text even when a worker is asked for. The text was emptied
    // first so that it can only come from this call.
    EXPECT_FALSE(Ejecuta_Proceso_Lento(nullptr, nullptr, error, "T", "X", true, nullptr, true, false));
    EXPECT_FALSE(error.IsEmpty());
}

TEST_F(ProcesosLentosTest, WithoutAUsableDisplayTheCallerWaitsUnderTheWaitCursor)
{
    struct Caso {
        const char* nombre;
        bool display;
        void* principal;
        void* padre;
    };
    const Caso casos[] = {
        {"no display installed", false, nullptr, nullptr},
        {"an engine dialog open", true, &ventana_a, &ventana_b},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        SetCallbackProcesosLentos(c.display ? Display : nullptr, this);
        hWndPrincipal = c.principal;
        hWndPadreDialogos = c.padre;
        llamadas.clear();
        ui.Clear();
        Tarea t;
        plat::SleepFake sueno([&t](int call, uint32_t) {
            // Releasing at the fifth sleep keeps the task running past the quick wait, so the
            // second wait, the one for the end, must happen too.
            if (call == 5) t.suelta.Set();
        });
        EXPECT_TRUE(Corre(t, true));
        EXPECT_STREQ(error.c_str(), "done");
        EXPECT_TRUE(llamadas.empty());
        EXPECT_NE(t.hilo.load(), plat::CurrentThreadId());
        EXPECT_TRUE(t.ocupado_visto.load());
        // The worker needs some time to finish after its release, so the caller may sleep more
        // than five times. The next check scales with the count: 5 sleeps make 500 ms.
        EXPECT_GE(sueno.Calls(), 5);
        EXPECT_EQ(sueno.TotalMilliseconds(), 100u * sueno.Calls());
        EXPECT_EQ(ui.WaitCursorCalls(), 4) << "quick wait and the wait for the end, each shown and restored";
        EXPECT_FALSE(ui.WaitCursorShown());
        EXPECT_FALSE(Hay_Proceso_Lento());
    }
}

TEST_F(ProcesosLentosTest, AUsableDisplayShowsTheSlotsMonitorAfterOneQuickRound)
{
    struct Caso {
        void* principal;
        void* padre;
    };
    // The display is usable when either handle is null or both are the same window. Only two
    // different, non-null handles, the engine dialog case of the test above, rule it out.
    const Caso casos[] = {{nullptr, nullptr}, {&ventana_a, nullptr}, {nullptr, &ventana_b}, {&ventana_a, &ventana_a}};
    for (const Caso& c : casos) {
        hWndPrincipal = c.principal;
        hWndPadreDialogos = c.padre;
        llamadas.clear();
        Tarea t;
        // The task is released only from inside the display, so it cannot end during the quick
        // wait and the display is sure to be called.
        guion = [&t](TMonitorProc& m, bool&) {
            t.suelta.Set();
            Espera_Fin(m);
            return true;
        };
        plat::SleepFake sueno;
        EXPECT_TRUE(Corre(t, true));
        EXPECT_STREQ(error.c_str(), "done");
        EXPECT_EQ(sueno.Calls(), 1);
        ASSERT_EQ(llamadas.size(), 1u);
        EXPECT_EQ(llamadas[0].monitor, t.monitor.load());
        EXPECT_NE(llamadas[0].monitor, Slot_Procesos_Lentos->monitor);
        EXPECT_EQ(llamadas[0].titulo, "Title");
        EXPECT_EQ(llamadas[0].texto, "Reading");
        EXPECT_EQ(llamadas[0].modo, PL_Modal);
        EXPECT_TRUE(ocupado_en_display);
    }
}

TEST_F(ProcesosLentosTest, ATaskEndingWithinTheQuickWaitGetsNoDisplay)
{
    Tarea t;
    // Holds the first sleep until the task has finished. It waits for empezada first, because
    // t.monitor is null until the task has begun.
    plat::SleepFake sueno([&t](int call, uint32_t) {
        if (call != 1) return;
        t.empezada.Wait(plat::kWaitInfinite);
        t.suelta.Set();
        Espera_Fin(*t.monitor.load());
    });
    EXPECT_TRUE(Corre(t, true));
    EXPECT_STREQ(error.c_str(), "done");
    EXPECT_EQ(sueno.Calls(), 1);
    EXPECT_TRUE(llamadas.empty());
}

TEST_F(ProcesosLentosTest, TheQuickWaitTakesThreeRoundsWithoutADisplayAndNoneWhenSkipped)
{
    SetCallbackProcesosLentos(nullptr, nullptr);
    Tarea t;
    std::vector<int> cursor;
    // Notes the cursor calls made so far at each sleep. The quick wait shows the cursor (1) and
    // restores it (2), and the wait for the end shows it again (3). Three quick rounds therefore
    // read 1, 1, 1 and the next sleep reads 3, which is also when the task is released.
    plat::SleepFake sueno([&](int, uint32_t) {
        cursor.push_back(ui.WaitCursorCalls());
        if (ui.WaitCursorCalls() == 3) t.suelta.Set();
    });
    EXPECT_TRUE(Corre(t, true));
    ASSERT_GE(cursor.size(), 4u);
    EXPECT_EQ(std::vector<int>(cursor.begin(), cursor.begin() + 4), (std::vector<int>{1, 1, 1, 3}));

    SetCallbackProcesosLentos(Display, this);
    Tarea sin_espera;
    // A value that no count can have, so the comparison below also proves that the script ran.
    int sueno_en_display = -1;
    guion = [&](TMonitorProc& m, bool&) {
        sueno_en_display = sueno.Calls();
        sin_espera.suelta.Set();
        Espera_Fin(m);
        return true;
    };
    // The same SleepFake goes on counting from the first run, so the count on entering the display
    // is compared with the count before the second run.
    const int antes = sueno.Calls();
    EXPECT_TRUE(Corre(sin_espera, true, true));
    EXPECT_EQ(sueno_en_display, antes);
    EXPECT_EQ(llamadas.size(), 1u);
}

TEST_F(ProcesosLentosTest, ADisplayThatThrowsLeavesTheCallerWaitingForTheWorker)
{
    for (bool propio : {true, false}) {
        SCOPED_TRACE(propio ? "private slot" : "shared slot");
        Tarea t;
        // Sets no_responde before throwing to show that the flag does not count then: the worker
        // is waited for and not given up. The return type is written out because a body that only
        // throws would deduce void.
        guion = [](TMonitorProc&, bool& no_responde) -> bool {
            no_responde = true;
            throw "display gone";
        };
        plat::SleepFake sueno([&t](int call, uint32_t) {
            // The quick wait is skipped in this run, so the first sleep already belongs to the
            // wait for the end.
            if (call == 1) t.suelta.Set();
        });
        EXPECT_TRUE(Corre(t, propio, true));
        EXPECT_STREQ(error.c_str(), "done");
        // The task is on this stack frame, so the run must not return before the worker is done
        // with it.
        EXPECT_TRUE(t.terminada.load());
        EXPECT_FALSE(Hay_Proceso_Lento());
        EXPECT_EQ(Num_Procesos_Abandonados(), 0);
    }
}

TEST_F(ProcesosLentosTest, ADisplayThatGivesUpAtOnceLeavesTheCallerWaiting)
{
    Tarea t;
    // Returning false without setting no_responde means that there is no display, not that the
    // task hangs. The caller then waits for the worker itself.
    guion = [](TMonitorProc&, bool&) { return false; };
    plat::SleepFake sueno([&t](int call, uint32_t) {
        if (call == 1) t.suelta.Set();
    });
    EXPECT_TRUE(Corre(t, true, true));
    EXPECT_STREQ(error.c_str(), "done");
    EXPECT_EQ(llamadas.size(), 1u);
    EXPECT_GE(sueno.Calls(), 1);
    // One show and one restore, as only the wait for the end took place.
    EXPECT_EQ(ui.WaitCursorCalls(), 2);
}

// Counts the calls of a cancel callback.
void Cuenta(void* n)
{
    ++*static_cast<int*>(n);
}

TEST_F(ProcesosLentosTest, TheSharedSlotAlwaysCallsTheDisplayStartsCleanAndTakesOneRun)
{
    // What an earlier run left on the shared monitor.
    TMonitorProc* compartido = Slot_Procesos_Lentos->monitor;
    int canceladas = 0;
    // Leaves a callback, a stop request and a finished flag on the shared monitor. The run below
    // must clear all three before its task starts.
    compartido->Set_FuncCancel(Cuenta, &canceladas);
    compartido->Cancelar();
    compartido->Set_Finalizado(true);
    ASSERT_EQ(canceladas, 1);

    Tarea t;
    t.espera = false;
    Tarea segunda;
    segunda.espera = false;
    bool segunda_resultado = true;
    DString segunda_error;
    guion = [&](TMonitorProc& m, bool&) {
        // The first task has returned by now, but its run still holds the shared slot until the
        // display returns. The second run is therefore refused and its task is not called.
        Espera_Fin(m);
        segunda_resultado = Ejecuta_Proceso_Lento(Ejecuta_Tarea, &segunda, segunda_error, "T", "X", true,
                                                   nullptr, false, false);
        return true;
    };
    plat::SleepFake sueno;
    EXPECT_TRUE(Corre(t, false));
    EXPECT_STREQ(error.c_str(), "done");
    ASSERT_EQ(llamadas.size(), 1u) << "called although the task may have ended already";
    EXPECT_EQ(llamadas[0].monitor, compartido);
    EXPECT_EQ(t.monitor.load(), compartido);
    EXPECT_FALSE(t.stop_al_empezar.load());
    EXPECT_FALSE(t.finalizado_al_empezar.load());
    EXPECT_TRUE(ocupado_en_display);
    EXPECT_FALSE(segunda_resultado);
    EXPECT_STREQ(segunda_error.c_str(), "Cannot start a new process because there is an other one on.");
    EXPECT_EQ(segunda.llamadas.load(), 0);
    EXPECT_EQ(sueno.Calls(), 0) << "no quick wait with the shared slot";

    // The old cancel callback was cleared: a cancel now reaches no one.
    compartido->Cancelar();
    EXPECT_EQ(canceladas, 1);
}

TEST_F(ProcesosLentosTest, ThrownValuesBecomeTheWorkersTexts)
{
    struct Caso {
        Fin fin;
        const char* texto;
    };
    const Caso casos[] = {
        {Fin::LanzaTexto, "Exception TTareaProcesosLentos::Execute boom"},
        {Fin::LanzaDString, "Exception TTareaProcesosLentos::Execute dboom"},
        {Fin::LanzaEntero, "Undefined error in TTareaProcesosLentos::Execute"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        for (bool propio : {true, false}) {
            Tarea t;
            t.fin = c.fin;
            // Releases the task from the display, so the throw happens on the worker while the
            // caller is inside the display.
            guion = [&t](TMonitorProc& m, bool&) {
                t.suelta.Set();
                Espera_Fin(m);
                return true;
            };
            plat::SleepFake sueno;
            EXPECT_FALSE(Corre(t, propio));
            EXPECT_STREQ(error.c_str(), c.texto);
        }

        // On this thread: the exit code and both finished flags.
        Tarea t;
        t.fin = c.fin;
        t.espera = false;
        TMonitorProc m;
        // Run is called directly, without Start, so the task runs on this thread and its results
        // can be read at once. It returns 0 when the task threw and 1 for the task below that
        // returned true.
        TTareaProcesosLentos tarea(Ejecuta_Tarea, &t, &m);
        EXPECT_EQ(tarea.Run(), 0);
        EXPECT_TRUE(tarea.Get_Finalizado());
        EXPECT_TRUE(m.Get_Finalizado());
        EXPECT_FALSE(tarea.Get_Resultado());
        EXPECT_STREQ(tarea.Get_Error().c_str(), c.texto);
    }
    Tarea t;
    t.espera = false;
    // A task object also works without a monitor; Run then has no second finished flag to set.
    TTareaProcesosLentos tarea(Ejecuta_Tarea, &t, nullptr);
    EXPECT_EQ(tarea.Run(), 1);
    EXPECT_TRUE(tarea.Get_Resultado());
    EXPECT_STREQ(tarea.Get_Name().c_str(), "TTareaProcesosLentos");
}

TEST_F(ProcesosLentosTest, WhenNoThreadCanBeMadeTheTaskRunsHereWithTheSlotsMonitor)
{
    for (bool propio : {true, false}) {
        llamadas.clear();
        Tarea t;
        t.espera = false;
        plat::SleepFake sueno;
        // Armed anew in each round, so that the thread creation of this run fails. The task then
        // runs on this thread, which is why espera is false.
        plat::ArmThreadCreationFault();
        EXPECT_TRUE(Corre(t, propio));
        EXPECT_STREQ(error.c_str(), "done");
        EXPECT_EQ(t.hilo.load(), plat::CurrentThreadId());
        // Only the shared slot's monitor can be named from here. For a private slot the test can
        // ask no more than that there is one.
        if (!propio) {
            EXPECT_EQ(t.monitor.load(), Slot_Procesos_Lentos->monitor);
        }
        EXPECT_TRUE(t.monitor.load() != nullptr);
        EXPECT_TRUE(llamadas.empty());
        EXPECT_EQ(sueno.Calls(), 0);
    }
}

TEST_F(ProcesosLentosTest, AGivenUpWorkerRunsOnAndIsEndedOnceFinished)
{
    for (bool propio : {true, false}) {
        SCOPED_TRACE(propio ? "private slot" : "shared slot");
        log.entries.clear();
        Tarea t;
        // Returning true with no_responde set gives the worker up: the run fails at once and the
        // worker is counted as abandoned.
        guion = [](TMonitorProc&, bool& no_responde) {
            no_responde = true;
            return true;
        };
        plat::SleepFake sueno;
        // Kept before the run, because giving up a worker on the shared slot replaces the slot's
        // monitor.
        TMonitorProc* compartido = Slot_Procesos_Lentos->monitor;
        EXPECT_FALSE(Corre(t, propio));
        // The display gave the task up at once, so the run may return before the worker has even
        // begun it: what the task records is read only once it has said it started.
        EXPECT_EQ(t.empezada.Wait(plat::kWaitInfinite), plat::kWaitSignalled);
        EXPECT_STREQ(error.c_str(), "The thread does not respond");
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].text, "The thread does not respond");
        EXPECT_FALSE(Hay_Proceso_Lento());
        EXPECT_EQ(Num_Procesos_Abandonados(), 1);
        // The task still waits for suelta, so it cannot have ended.
        EXPECT_FALSE(t.terminada.load());
        if (propio) {
            EXPECT_NE(t.monitor.load(), compartido) << "a private slot's run has a monitor of its own";
        } else {
            EXPECT_EQ(t.monitor.load(), compartido);
            EXPECT_NE(Slot_Procesos_Lentos->monitor, compartido) << "the shared slot takes a fresh monitor";
        }

        // A new run starts at once and leaves the unfinished worker alone.
        guion = nullptr;
        Tarea otra;
        otra.espera = false;
        EXPECT_TRUE(Corre(otra, propio));
        EXPECT_EQ(Num_Procesos_Abandonados(), 1);

        // Once it has finished, the next run ends it with its monitor.
        t.suelta.Set();
        // The monitor stays alive with the abandoned worker, so it can still be polled after the
        // run that made it has returned.
        Espera_Fin(*t.monitor.load());
        // Finishing does not lower the count by itself; the next run does that when it collects
        // the worker.
        EXPECT_EQ(Num_Procesos_Abandonados(), 1);
        Tarea tercera;
        tercera.espera = false;
        // A private run collects a finished worker in both rounds, also the one that began on the
        // shared slot.
        EXPECT_TRUE(Corre(tercera, true));
        EXPECT_EQ(Num_Procesos_Abandonados(), 0);
        EXPECT_TRUE(t.terminada.load());
    }
}

// The row of a step of the load table.
const TPasoGlobal& Paso(int paso)
{
    // Rows are found by their step number, which need not be their index.
    for (int i = 0; i < Num_Pasos_Globales; ++i)
        if (Tabla_Globales[i].paso == paso) return Tabla_Globales[i];
    ADD_FAILURE() << "no step " << paso;
    // ADD_FAILURE does not leave the function, so a valid row is still returned to the caller.
    return Tabla_Globales[0];
}

TEST_F(ProcesosLentosTest, EndingTheSharedSlotCancelsAndJoinsEveryLiveWorker)
{
    // The row that makes and ends the shared slot. Its work at the end is in salida, not in fin.
    const TPasoGlobal& fila = Paso(26);
    EXPECT_EQ(fila.fin, nullptr);
    ASSERT_NE(fila.salida, nullptr);

    guion = [](TMonitorProc&, bool& no_responde) {
        no_responde = true;
        return true;
    };
    plat::SleepFake sueno;
    Tarea propia, compartida;
    // These tasks return only after a stop request, so salida would not come back if it joined the
    // workers without cancelling them first.
    propia.fin = compartida.fin = Fin::EsperaStop;
    EXPECT_FALSE(Corre(propia, true));
    EXPECT_FALSE(Corre(compartida, false));
    EXPECT_EQ(Num_Procesos_Abandonados(), 2);

    // Ends both workers, also the one that was started from a private slot, before the tasks on
    // this stack go away.
    fila.salida();
    EXPECT_EQ(Slot_Procesos_Lentos, nullptr);
    EXPECT_EQ(Num_Procesos_Abandonados(), 0);
    EXPECT_TRUE(propia.terminada.load());
    EXPECT_TRUE(compartida.terminada.load());

    // The slot is made again because the tests after this one expect it to exist. Its new monitor
    // carries no stop request from the old one.
    fila.crea();
    ASSERT_NE(Slot_Procesos_Lentos, nullptr);
    EXPECT_EQ(Slot_Procesos_Lentos->tarea.load(), nullptr);
    ASSERT_NE(Slot_Procesos_Lentos->monitor, nullptr);
    EXPECT_FALSE(Slot_Procesos_Lentos->monitor->HayStop());
}

TEST_F(ProcesosLentosTest, ASlotEndsTheWorkerItStillHolds)
{
    Tarea t;
    t.fin = Fin::EsperaStop;
    auto* slot = new TSlotProcesosLentos;
    slot->tarea = new TTareaProcesosLentos(Ejecuta_Tarea, &t, slot->monitor);
    ASSERT_TRUE(slot->tarea.load()->Start());
    // Makes sure that the slot is deleted while its task is running, not before it began.
    t.empezada.Wait(plat::kWaitInfinite);
    // The slot owns the worker stored in tarea: its destructor requests the stop and waits for the
    // thread.
    delete slot;
    EXPECT_TRUE(t.terminada.load());
}

// The language tables read from the shipped idioma.def, in English.
class ProcesosLentosIdiomaTest : public ProcesosLentosTest {
protected:
    void SetUp() override
    {
        ProcesosLentosTest::SetUp();
        // Set after the base SetUp, so that these mounts are the ones in force when the language
        // file is read.
        plat::SetMounts({
            {u"\\OrvexSkyrel", Host("data"), ORVEX_SHIPPED_DATA_DIR, false},
            {u"\\", Host("root"), "", false},
        });
        TStringNomFitx::DeleteGlobals();
        DString e;
        ASSERT_TRUE(idioma.Init2(0, e, -1)) << e.c_str();
        motor = Idioma_GPS;
        Idioma_GPS = &idioma;
    }
    void TearDown() override
    {
        // The global must stop pointing at idioma before this fixture and its member are
        // destroyed.
        Idioma_GPS = motor;
        TStringNomFitx::DeleteGlobals();
        ProcesosLentosTest::TearDown();
    }

    TIdiomaDefGPS idioma;
    TIdiomaDefGPS* motor = nullptr;
};

TEST_F(ProcesosLentosIdiomaTest, ACancelledTaskWithoutATextGetsTheCancelledLine)
{
    ASSERT_STREQ(idioma.Texto(kIdiOperacionCancelada), "Operation cancelled");
    struct Caso {
        Fin fin;
        bool cancela;
        const char* texto;
    };
    const Caso casos[] = {
        {Fin::EsperaStop, true, "Operation cancelled"},
        {Fin::FalsoConTexto, true, "own reason"},
        {Fin::Falso, false, ""},
    };
    // A cancelled task without a text gets the language line, and a text of its own wins over that
    // line. A failure without a cancel leaves an empty text, so an empty error does not mean
    // success.
    for (const Caso& c : casos) {
        for (bool propio : {true, false}) {
            SCOPED_TRACE(std::string(c.texto) + (propio ? " private" : " shared"));
            Tarea t;
            t.fin = c.fin;
            guion = [&](TMonitorProc& m, bool&) {
                // Cancels before the release, so the task is sure to end with the stop request
                // already made.
                if (c.cancela) m.Cancelar();
                t.suelta.Set();
                Espera_Fin(m);
                return true;
            };
            plat::SleepFake sueno;
            EXPECT_FALSE(Corre(t, propio));
            EXPECT_STREQ(error.c_str(), c.texto);
        }
    }
}

}  // namespace
