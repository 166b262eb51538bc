#include "ui/framework/TPDAUIEngineElementSliderBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetPrueba.h"
#include "graphics/IDCPrueba.h"
#include "ui/framework/TPDAUIEngineElementSliderLabel.h"

namespace {

using Slider = TPDAUIEngineElementSliderBox;
using Lines = std::vector<std::string>;

// A card that notes where it is painted: "<id> x,y".
class Carta : public TPDAUIEngineElement {
public:
    explicit Carta(Lines* out) : out(out) {}
    void Paint(IDC&, int32_t x, int32_t y) override
    {
        out->push_back(std::string(id.c_str()) + " " + std::to_string(x + left) + "," + std::to_string(y + top));
    }
    Lines* out;
};

class SliderBoxTest : public WidgetPrueba {
protected:
    // A slider box of 200 by 100 at (10, 20) with three cards, the hidden ones as asked.
    Slider* Caja(const std::string& attributes, std::vector<bool> visibles = {true, true, true})
    {
        Slider* s = Carga<Slider>("<sliderbox " + attributes + " />");
        for (size_t i = 0; i < visibles.size(); ++i) {
            auto* c = new Carta(&pintado);
            s->AddElement(c, nullptr, nullptr);
            c->id = ("c" + std::to_string(i)).c_str();
            c->visible = visibles[i];
        }
        s->SetBounds(10, 20, 200, 100);
        return s;
    }
    Lines Pinta(Slider& s)
    {
        pintado.clear();
        LienzoPrueba lienzo(false, 8, 8);
        s.Paint(lienzo.dc, 0, 0);
        return pintado;
    }
    Lines pintado;
};

// A slide of 200 pixels at 100 per second ends after 2 seconds; the cards' places follow the time
// since its start alone, whatever the number of ticks, for each kind.
TEST_F(SliderBoxTest, TheSlideFollowsTheElapsedTime)
{
    struct Caso {
        const char* kind;
        int32_t ms;
        Lines cards;
    };
    const Caso casos[] = {
        {"Horizontal", 500, {"c0 -40,20", "c1 160,20"}},
        {"Horizontal", 1990, {"c0 -189,20", "c1 11,20"}},
        {"Vertical", 500, {"c0 10,-30", "c1 10,70"}},  // the content height is 100
        {"VerticalInverted", 500, {"c0 10,70", "c1 10,-30"}},
    };
    for (const Caso& c : casos) {
        engine.tick = 1000;
        Slider* s = Caja(std::string("sliderKind=\"") + c.kind + "\"");
        EXPECT_EQ(s->layout, std::string(c.kind) == "Horizontal" ? Slider::kCardHorizontal : Slider::kCardVertical);
        s->previousCard = -1;
        EXPECT_EQ(Pinta(*s), (Lines{"c0 10,20"}));
        s->ShowNextCard();
        EXPECT_TRUE(s->timerRunning);
        EXPECT_EQ(s->previousCard, 0);
        EXPECT_EQ(s->cardIndex, 1);
        engine.tick = 1000 + uint32_t(c.ms);
        for (int i = 0; i < 3; ++i) s->OnTimer();
        EXPECT_EQ(Pinta(*s), c.cards) << c.kind << " " << c.ms;
        EXPECT_EQ(Pinta(*s), c.cards) << c.kind;
        EXPECT_TRUE(s->timerRunning);
    }
    engine.tick = 1000;
    Slider* s = Caja("");
    s->previousCard = -1;
    s->ShowNextCard();
    engine.tick = 3000;
    EXPECT_EQ(Pinta(*s), (Lines{"c0 -190,20", "c1 10,20"}));
    EXPECT_FALSE(s->timerRunning);
    EXPECT_EQ(s->previousCard, -1);
    EXPECT_EQ(Pinta(*s), (Lines{"c1 10,20"}));
}

// ShowNextCard skips hidden cards and wraps; with no other visible card, no card at all, or a
// slide running it does nothing.
TEST_F(SliderBoxTest, ShowNextCardFindsTheNextVisibleCard)
{
    engine.tick = 500;
    Slider* s = Caja("", {true, false, true});
    s->previousCard = -1;
    s->ShowNextCard();
    EXPECT_EQ(s->cardIndex, 2);
    const size_t timers = engine.Calls("SetTimer").size();
    s->ShowNextCard();  // running: nothing
    EXPECT_EQ(s->cardIndex, 2);
    EXPECT_EQ(engine.Calls("SetTimer").size(), timers);
    s->StopSlide();
    s->ShowNextCard();
    EXPECT_EQ(s->cardIndex, 0);  // wrapped past the last
    EXPECT_EQ(s->previousCard, 2);

    for (const std::vector<bool>& visibles : {std::vector<bool>{true, false, false}, std::vector<bool>{false, false, false},
                                              std::vector<bool>{}}) {
        Slider* t = Caja("", visibles);
        t->previousCard = -1;
        t->ShowNextCard();
        EXPECT_EQ(t->cardIndex, 0);
        EXPECT_FALSE(t->timerRunning);
        EXPECT_EQ(t->previousCard, -1);
        EXPECT_EQ(t->HitTest(15, 20), visibles.empty() || !visibles[0] ? nullptr : &t->children[0]);
        Pinta(*t);
    }
}

// A velocity of 0 or less ends the slide at its first paint, with the new card in its place, so
// that later cards can follow; an unknown kind keeps the horizontal one.
TEST_F(SliderBoxTest, AStillVelocityEndsTheSlideAtOnce)
{
    for (const char* v : {"0", "-5"}) {
        engine.tick = 100;
        Slider* s = Caja(std::string("sliderVelocity=\"") + v + "\" sliderKind=\"Diagonal\"");
        EXPECT_EQ(s->kind, Slider::kSlideHorizontal);
        s->previousCard = -1;
        s->ShowNextCard();
        EXPECT_EQ(Pinta(*s), (Lines{"c0 -190,20", "c1 10,20"})) << v;
        EXPECT_FALSE(s->timerRunning);
        s->ShowNextCard();
        EXPECT_EQ(s->cardIndex, 2);
    }
    // Without a running timer the time counts from 0: a new box, whose previous card is the
    // first, shows it in its place and the same card waiting beyond the right edge.
    engine.tick = 5000;
    Slider* s = Caja("");
    EXPECT_EQ(Pinta(*s), (Lines{"c0 10,20", "c0 210,20"}));
    EXPECT_EQ(s->previousCard, 0);
}

class SliderLabelTest : public WidgetPrueba {};

// A text that fits is never moved; an overflowing one runs to its end at 50 pixels per second,
// then back to its start, each run from the time the last one ended.
TEST_F(SliderLabelTest, AnOverflowingTextRunsToItsEndAndBack)
{
    engine.tick = 1000;
    auto* corto = Carga<TPDAUIEngineElementSliderLabel>("<sliderlabel label=\"ab\" wordEllipsis=\"false\" />");
    EXPECT_TRUE(corto->wordEllipsis);
    corto->SetBounds(0, 0, 100, 20);
    LienzoPrueba lienzo(false, 120, 30);
    corto->Paint(lienzo.dc, 0, 0);
    EXPECT_EQ(engine.Calls("SetTimer"), (Lines{"SetTimer " + std::to_string(corto->number) + " 25"}));
    engine.tick = 60000;
    corto->Paint(lienzo.dc, 0, 0);
    EXPECT_EQ(corto->offset, 0);
    EXPECT_EQ(corto->state, TPDAUIEngineElementSliderLabel::kForward);

    engine.tick = 1000;
    auto* largo = Carga<TPDAUIEngineElementSliderLabel>(
        "<sliderlabel label=\"A text far too long for the sixty pixels of its label\" />");
    largo->SetBounds(0, 0, 60, 20);
    largo->Paint(lienzo.dc, 0, 0);
    EXPECT_EQ(largo->offset, 0);
    engine.tick = 1200;
    largo->Paint(lienzo.dc, 0, 0);
    EXPECT_EQ(largo->offset, 10);
    engine.tick = 100000;
    largo->Paint(lienzo.dc, 0, 0);
    const int32_t desborde = largo->offset;
    EXPECT_GT(desborde, 100);
    EXPECT_EQ(largo->state, TPDAUIEngineElementSliderLabel::kBack);
    engine.tick = 100400;
    largo->Paint(lienzo.dc, 0, 0);
    EXPECT_EQ(largo->offset, desborde - 20);
    engine.tick = 200000;
    largo->Paint(lienzo.dc, 0, 0);
    EXPECT_EQ(largo->offset, 0);
    EXPECT_EQ(largo->state, TPDAUIEngineElementSliderLabel::kForward);

    // Hidden, its timer stops at the next tick.
    largo->visible = false;
    largo->OnTimer();
    EXPECT_FALSE(largo->timerRunning);
}

}  // namespace
