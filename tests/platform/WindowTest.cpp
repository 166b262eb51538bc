/*
 * Pins down how headless windows repaint and how the display power calls answer with and without a
 * fake. An invalidation leaves a pending mark, and UpdateWindow turns that mark into one run of
 * the handler. The handler receives a Pintor through its context pointer, so the tests read the
 * count and the inner state from their own object.
 */
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include "platform/gdi/Gdi.h"
#include "platform/power/DisplayPower.h"
#include "platform/power/DisplayPowerFake.h"

namespace {

using namespace plat;

// A paint handler that counts its runs and, when asked, invalidates and updates its window again.
struct Pintor {
    int veces = 0;
    bool reentra = false;
    bool pendiente_dentro = false;
    static void Pinta(HWND w, void* contexto)
    {
        auto* p = static_cast<Pintor*>(contexto);
        ++p->veces;
        // Read before the nested InvalidateRect sets the mark again; after it, the value would say
        // nothing about the request being served.
        p->pendiente_dentro = PaintPending(w);
        if (p->reentra) {
            InvalidateRect(w, nullptr, false);
            UpdateWindow(w);  // a paint in progress: not run again
        }
    }
};

TEST(Window, UpdateRunsThePaintHandlerOncePerInvalidation)
{
    HWND w = CreateHeadlessWindow(40, 30);
    ASSERT_NE(w, nullptr);
    Pintor p;
    ASSERT_TRUE(SetPaintHandler(w, &Pintor::Pinta, &p));
    EXPECT_TRUE(UpdateWindow(w));  // nothing pending
    EXPECT_EQ(p.veces, 0);
    EXPECT_TRUE(InvalidateRect(w, nullptr, false));
    // A second request before the update merges with the first, so the count below is 1, not 2.
    EXPECT_TRUE(InvalidateRect(w, nullptr, true));
    EXPECT_TRUE(PaintPending(w));
    EXPECT_TRUE(UpdateWindow(w));
    EXPECT_EQ(p.veces, 1);
    EXPECT_FALSE(p.pendiente_dentro);  // the mark is cleared before the handler runs
    EXPECT_FALSE(PaintPending(w));
    UpdateWindow(w);
    EXPECT_EQ(p.veces, 1);

    // A handler that asks for another paint while painting is not entered again; the request stays.
    p.reentra = true;
    InvalidateRect(w, nullptr, false);
    UpdateWindow(w);
    EXPECT_EQ(p.veces, 2);
    EXPECT_TRUE(PaintPending(w));
    // With re-entry off, the request left by the handler is served by one more update: veces goes
    // from 2 to 3.
    p.reentra = false;
    UpdateWindow(w);
    EXPECT_EQ(p.veces, 3);
    EXPECT_TRUE(DestroyWindow(w));
}

TEST(Window, DeadWindowsAnswerFalse)
{
    HWND w = CreateHeadlessWindow(10, 10);
    Pintor p;
    SetPaintHandler(w, &Pintor::Pinta, &p);
    InvalidateRect(w, nullptr, false);
    ASSERT_TRUE(DestroyWindow(w));
    EXPECT_FALSE(InvalidateRect(w, nullptr, false));
    EXPECT_FALSE(UpdateWindow(w));
    EXPECT_FALSE(PaintPending(w));
    EXPECT_FALSE(SetPaintHandler(w, &Pintor::Pinta, &p));
    // The request pending at destruction was dropped, not painted.
    EXPECT_EQ(p.veces, 0);
    EXPECT_FALSE(InvalidateRect(nullptr, nullptr, false));
}

TEST(DisplayPower, TheHostHasNoControlAndTheFakeReportsItsState)
{
    bool on = false;
    EXPECT_FALSE(DisplayPowerSupported());
    EXPECT_FALSE(GetDisplayPower(&on));
    EXPECT_FALSE(SetDisplayPower(true));
    {
        // The inner block bounds the fake's life: once it is destroyed, the calls answer as on the
        // bare host again.
        DisplayPowerFake fake;
        EXPECT_TRUE(DisplayPowerSupported());
        ASSERT_TRUE(GetDisplayPower(&on));
        EXPECT_TRUE(on);
        fake.SetOn(false);
        ASSERT_TRUE(GetDisplayPower(&on));
        EXPECT_FALSE(on);
        EXPECT_TRUE(SetDisplayPower(true));
        ASSERT_TRUE(GetDisplayPower(&on));
        EXPECT_TRUE(on);
        // Counts the three successful reads made since the fake was built; the failed read before
        // it and the calls to SetDisplayPower are not in it.
        EXPECT_EQ(fake.Queries(), 3);
        EXPECT_FALSE(GetDisplayPower(nullptr));
    }
    EXPECT_FALSE(DisplayPowerSupported());
}

}  // namespace
