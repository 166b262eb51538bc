/*
 * Tests progress monitors linked in a chain, where a child stands for a share of its parent's
 * steps while it lives. Percentage and text are gathered from a monitor down through its child, a
 * refresh is passed up, and a cancel runs down. When a child is destroyed it adds its whole share
 * to the parent and hands over its stop flag, so the tests use inner blocks to end children at a
 * chosen moment. The last test reads and cancels a chain that a worker thread is running.
 */
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/TMonitorProc.h"
#include "base/TThreadOLM.h"

namespace {

// A monitor that counts its refresh calls.
class CountingMonitor : public TMonitorProc {
public:
    void ActualizaBarras() override { ++refreshes; }
    int refreshes = 0;
};

// Records the name of each cancel callback in the order they are called.
struct CancelLog {
    std::vector<std::string> calls;
    static void Record(void* context) {
        // The context must point to exactly this pair type and outlive the monitor's use of it. It
        // carries both the log and the name, so one function can serve several monitors.
        auto* entry = static_cast<std::pair<CancelLog*, std::string>*>(context);
        entry->first->calls.push_back(entry->second);
    }
};

TEST(TMonitorProc, FreshAndResetMonitorsReportNothing) {
    ASSERT_NE(CS_Monitores, nullptr) << "the monitors' lock exists from library load";
    TMonitorProc m;
    EXPECT_EQ(m.Porcentaje(), 0.0);
    EXPECT_FALSE(m.HayStop());
    // Before Start the step is -1 of 10, yet the percentage above is 0 and not -10.
    EXPECT_EQ(m.Get_Paso(), -1);
    EXPECT_EQ(m.Get_NumPasos(), 10);
    EXPECT_EQ(m.VersionFuncCancel(), 1);
    EXPECT_TRUE(m.Texto_Proceso().IsEmpty());

    m.Start(4);
    m.Incre(3);
    m.Set_Texto("busy");
    m.Set_TextoDetalle("detail");
    m.Set_Finalizado(true);
    m.Cancelar();
    m.Reset();
    EXPECT_EQ(m.Porcentaje(), 0.0);
    EXPECT_FALSE(m.HayStop());
    EXPECT_FALSE(m.Get_Finalizado());
    EXPECT_EQ(m.Get_NumPasos(), 10);
    // Reset empties the main text, but the two blanks that come before a detail text remain.
    EXPECT_STREQ(m.Texto_Proceso().c_str(), "  detail") << "Reset keeps the detail text";
    m.DeleteStr();
    EXPECT_TRUE(m.Texto_Proceso().IsEmpty());
}

TEST(TMonitorProc, PercentageOfSteps) {
    struct Case {
        int steps;
        int step;
        double expected;
    };
    const Case cases[] = {
        {0, 5, 0.0},  {-3, 5, 0.0}, {4, 2, 50.0}, {4, 3, 75.0},
        {4, -2, 0.0}, {4, 6, 150.0},  // no upper bound
        {3, 1, 100.0 / 3.0},
    };
    // Zero or negative step counts give 0 instead of a division, and a negative step is held at 0.
    // A step past the end is not held: 6 of 4 gives 150.
    for (const Case& c : cases) {
        TMonitorProc m;
        m.Start(c.steps);
        m.Incre(c.step);
        EXPECT_DOUBLE_EQ(m.Porcentaje(), c.expected) << c.step << " of " << c.steps;
    }
}

TEST(TMonitorProc, IncreAndSetNpasosRefreshOnlyOnSetNpasos) {
    CountingMonitor m;
    m.Start(4);
    m.Incre(1);
    m.Incre(1);
    EXPECT_DOUBLE_EQ(m.Porcentaje(), 50.0);
    EXPECT_EQ(m.refreshes, 0);
    // SetNpasos sets the step itself and does not add to it: the step goes from 2 to 3, giving 75
    // percent, and this call asks for the refresh that Incre leaves out.
    m.SetNpasos(3);
    EXPECT_DOUBLE_EQ(m.Porcentaje(), 75.0);
    EXPECT_EQ(m.refreshes, 1);
}

TEST(TMonitorProc, ChildCountsForItsShareOfTheParent) {
    CountingMonitor parent;
    parent.Start(10);
    parent.Incre(2);
    {
        // The child stands for 4 of the parent's 10 steps. Once it is half done the parent shows
        // (2 + 0.5 * 4) / 10, which is 40 percent.
        TMonitorProcHijo child(&parent, 4);
        EXPECT_DOUBLE_EQ(parent.Porcentaje(), 20.0) << "a child before Start adds nothing";
        child.Start(2);
        child.SetNpasos(1);
        EXPECT_EQ(parent.refreshes, 1) << "the child passes the refresh on";
        EXPECT_DOUBLE_EQ(child.Porcentaje(), 50.0);
        EXPECT_DOUBLE_EQ(parent.Porcentaje(), 40.0);
        {
            TMonitorProcHijo grandchild(&child, 1);
            grandchild.Start(2);
            grandchild.Incre(1);
            EXPECT_DOUBLE_EQ(parent.Porcentaje(), 50.0);  // (2 + (1 + 0.5) / 2 * 4) / 10
        }
    }
    // The grandchild ended half done but still gave the child its full step. The child's own end
    // then adds all 4 steps to the parent's 2, whatever progress it had reached.
    EXPECT_EQ(parent.Get_Paso(), 6) << "a finished or abandoned child counts in full";
    EXPECT_DOUBLE_EQ(parent.Porcentaje(), 60.0);
}

TEST(TMonitorProc, TextOfTheChain) {
    TMonitorProc parent;
    parent.Set_Texto("P");
    EXPECT_STREQ(parent.Texto_Proceso().c_str(), "P");
    TMonitorProcHijo child(&parent, 1);
    EXPECT_STREQ(parent.Texto_Proceso().c_str(), "P") << "an empty child adds no blank";
    child.Set_Texto("Q");
    child.Set_TextoDetalle("R");
    // One blank separates a monitor from its child and two blanks come before a detail text. The
    // parent's own detail, added next, goes before the child's text.
    EXPECT_STREQ(parent.Texto_Proceso().c_str(), "P Q  R");
    parent.Set_TextoDetalle("D");
    EXPECT_STREQ(parent.Texto_Proceso().c_str(), "P  D Q  R");
}

TEST(TMonitorProc, CancelRunsDownTheChainWithItsCallbacks) {
    CancelLog log;
    std::pair<CancelLog*, std::string> names[] = {{&log, "top"}, {&log, "child"}, {&log, "leaf"}};
    TMonitorProc top;
    top.Set_FuncCancel(CancelLog::Record, &names[0]);
    TMonitorProcHijo child(&top, 5);
    child.Set_FuncCancel(CancelLog::Record, &names[1]);
    TMonitorProcHijo leaf(&child, 1);
    leaf.Set_FuncCancel(CancelLog::Record, &names[2]);

    leaf.Cancelar();
    EXPECT_TRUE(leaf.HayStop());
    EXPECT_FALSE(child.HayStop()) << "a cancel does not climb the chain";
    EXPECT_EQ(log.calls, (std::vector<std::string>{"leaf"}));

    log.calls.clear();
    // The cancel stops each monitor below and calls the callbacks from the top down. The leaf was
    // already stopped, yet its callback runs again, so a callback must cope with being called more
    // than once.
    top.Cancelar();
    EXPECT_TRUE(top.HayStop());
    EXPECT_TRUE(child.HayStop());
    EXPECT_TRUE(leaf.HayStop());
    EXPECT_EQ(log.calls, (std::vector<std::string>{"top", "child", "leaf"}));

    // A child built on a stopped parent starts stopped.
    TMonitorProc other;
    other.Cancelar();
    TMonitorProcHijo late(&other, 1);
    // Start clears the parent's stop, so the child's stop below can only be the one it took over
    // when it was built.
    other.Start(1);
    EXPECT_TRUE(late.HayStop());
}

TEST(TMonitorProc, StopOfAChildReachesTheParentWhenTheChildEnds) {
    TMonitorProc parent;
    {
        TMonitorProcHijo child(&parent, 1);
        child.Cancelar();
        EXPECT_FALSE(parent.HayStop());
        EXPECT_TRUE(child.HayStop());
    }
    EXPECT_TRUE(parent.HayStop());
    {
        // A child restarted after the stop clears it on the parent when it ends.
        TMonitorProcHijo child(&parent, 1);
        // The child takes over the parent's stop when built and Start clears its own flag. Its end
        // writes that flag to the parent, so a child can remove a stop as well as set one.
        child.Start(3);
    }
    EXPECT_FALSE(parent.HayStop());
}

TEST(TMonitorProc, ResetChildAndDeadParentLeaveNoLinks) {
    TMonitorProc parent;
    parent.Start(10);
    {
        TMonitorProcHijo child(&parent, 4);
        child.Start(1);
        child.Incre(1);
        EXPECT_DOUBLE_EQ(parent.Porcentaje(), 40.0);
        // Reset also cuts the link to the parent. The 4 steps already shown disappear from the
        // parent, and neither the share nor the later cancel reaches it when the child ends.
        child.Reset();
        EXPECT_DOUBLE_EQ(parent.Porcentaje(), 0.0) << "the parent no longer sees the child";
        child.Cancelar();
    }
    EXPECT_EQ(parent.Get_Paso(), 0) << "a reset child adds nothing to its old parent";
    EXPECT_FALSE(parent.HayStop());

    // The parent dies first: the child keeps working without it.
    auto doomed = std::make_unique<CountingMonitor>();
    TMonitorProcHijo orphan(doomed.get(), 2);
    TMonitorProcHijo grandchild(&orphan, 1);
    doomed->Cancelar();
    // Destroying the parent must clear the child's link to it; otherwise the HayStop and SetNpasos
    // calls below would reach freed memory.
    doomed.reset();
    EXPECT_TRUE(orphan.HayStop());
    EXPECT_TRUE(grandchild.HayStop());
    orphan.Start(2);
    grandchild.Start(2);
    EXPECT_FALSE(orphan.HayStop()) << "the dead parent is not consulted";
    EXPECT_FALSE(grandchild.HayStop());
    orphan.SetNpasos(1);
    grandchild.SetNpasos(1);
    // The orphan still sees its own child: (1 + 0.5 * 1) / 2 is 75 percent.
    EXPECT_DOUBLE_EQ(orphan.Porcentaje(), 75.0);
}

TEST(TMonitorProc, CopiesShareLinksWithoutBreakingThem) {
    TMonitorProc parent;
    parent.Start(10);
    parent.Set_Texto("P");
    TMonitorProcHijo child(&parent, 2);
    child.Start(1);
    child.Incre(1);
    {
        // The copy links to the child, while the child still belongs to the original. The copy's
        // end must therefore leave that link alone.
        TMonitorProc copy(parent);
        EXPECT_DOUBLE_EQ(copy.Porcentaje(), 20.0) << "a copy points to the same child";
        EXPECT_STREQ(copy.Texto_Proceso().c_str(), "P");
        EXPECT_EQ(copy.VersionFuncCancel(), 1);
    }
    EXPECT_DOUBLE_EQ(parent.Porcentaje(), 20.0) << "the copy's end left the original linked";
    {
        // Copying into a plain TMonitorProc keeps the link up to the parent but leaves out the
        // part that belongs to TMonitorProcHijo. Its HayStop still looks at the parent.
        TMonitorProc copy(child);
        EXPECT_FALSE(copy.HayStop());
        parent.Cancelar();
        EXPECT_TRUE(copy.HayStop()) << "a copy reports into the same parent";
        parent.Start(10);
    }
    EXPECT_DOUBLE_EQ(parent.Porcentaje(), 20.0) << "the child's copy left the parent's link";
}

TEST(TMonitorProc, AssignedParentNoLongerTakesItsOldChildsSteps) {
    TMonitorProc parent;
    parent.Start(10);
    {
        TMonitorProcHijo child(&parent, 3);
        child.Cancelar();
        TMonitorProc fresh;
        fresh.Start(10);
        fresh.Set_Texto("fresh");
        // The assignment replaces the parent's state while a stopped child is still attached. The
        // child must lose its link here, or its end would add 3 steps and a stop to the new state.
        parent = fresh;
        EXPECT_STREQ(parent.Texto_Proceso().c_str(), "fresh");
    }
    EXPECT_EQ(parent.Get_Paso(), 0);
    EXPECT_FALSE(parent.HayStop());
}

// A worker runs a chain of child monitors, renaming their texts all the time, while this thread
// displays the chain. In its 21st piece the worker blocks as on a network read until the child's
// cancel callback wakes it; the display cancels when it sees that piece.
TEST(TMonitorProc, DisplayThreadReadsAndCancelsAWorkersChain) {
    ASSERT_NE(CS_Monitores, nullptr);
    // Declared before the worker, so it is destroyed after it. The counters are atomic because the
    // callbacks run on the thread that calls Cancelar while the worker updates its own.
    struct Shared {
        TMonitorProc top;
        TEvent abort;
        std::atomic<int> topCancels{0};
        std::atomic<int> childCancels{0};
        std::atomic<int> pieces{0};
        std::atomic<bool> abortTimedOut{false};
    } shared;
    shared.top.Set_FuncCancel([](void* c) { ++static_cast<Shared*>(c)->topCancels; }, &shared);

    class Worker : public TThreadOLM {
    public:
        explicit Worker(Shared* s) : TThreadOLM("Worker"), s(s) {}
        int Run() override {
            s->top.Start(100);
            s->top.Set_Texto("Reading");
            for (int piece = 0; piece < 100 && !s->top.HayStop(); ++piece) {
                // Each piece is a child worth 1 of the 100 steps, so a block moves the total by a
                // twentieth of one percent. The child ends with the loop body, which adds the
                // whole step.
                TMonitorProcHijo child(&s->top, 1);
                child.Set_FuncCancel(
                    [](void* c) {
                        ++static_cast<Shared*>(c)->childCancels;
                        // This wakes the worker from its wait inside the piece. Without it the
                        // wait would run its full 5000 and set abortTimedOut.
                        static_cast<Shared*>(c)->abort.Set();
                    },
                    s);
                child.Start(20);
                for (int i = 0; i < 20 && !child.HayStop(); ++i) {
                    // The dots grow from none to 133, so the text keeps changing length while the
                    // other thread reads it.
                    const std::string text = "piece " + std::to_string(piece) + " block " +
                                             std::to_string(i) + std::string(i * 7, '.');
                    child.Set_Texto(text.c_str());
                    child.Set_TextoDetalle(i % 2 ? "odd" : "");
                    child.SetNpasos(i + 1);
                    plat::Sleep(0);
                    // Pieces count from 0, so piece 20 is the 21st. The text is set before the
                    // wait and stays the same during it, which gives the display time to see this
                    // block.
                    if (piece == 20 && i == 5 && s->abort.Wait(5000) != plat::kWaitSignalled)
                        s->abortTimedOut = true;
                }
                ++s->pieces;
            }
            // Set after the last child has ended, because the display loop stops reading the chain
            // when it sees this flag.
            s->top.Set_Finalizado(true);
            return 1;
        }

    private:
        Shared* s;
    } worker(&shared);

    ASSERT_TRUE(worker.Start());
    double last = 0.0;
    bool cancelled = false;
    while (!shared.top.Get_Finalizado()) {
        const double p = shared.top.Porcentaje();
        const std::string text = shared.top.Texto_Proceso().c_str();
        // When a child ends, its fraction is replaced by one whole step; 1e-9 allows for rounding
        // in that change.
        EXPECT_GE(p, last - 1e-9) << "progress never goes back";
        EXPECT_LE(p, 100.0);
        // The text may still be empty, since the display can look before the worker has set
        // "Reading".
        EXPECT_TRUE(text.empty() || text.rfind("Reading", 0) == 0) << text;
        last = p;
        // The same text can be seen on several rounds of this loop. The flag keeps the cancel to
        // one call, as each further one would run the callbacks again.
        if (!cancelled && text.find("piece 20 block 5") != std::string::npos) {
            shared.top.Cancelar();
            cancelled = true;
        }
    }
    while (worker.Get_Running() != 0) plat::Sleep(1);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(shared.abortTimedOut);
    EXPECT_TRUE(shared.top.HayStop());
    EXPECT_EQ(shared.topCancels, 1);
    EXPECT_EQ(shared.childCancels, 1);
    // Pieces 0 to 20 ran. The cancelled one still counts, and the stop on the top monitor ends the
    // worker's loop before piece 21.
    EXPECT_EQ(shared.pieces, 21);
    EXPECT_EQ(shared.top.Get_Paso(), 21) << "every child counted once";
}

}  // namespace
