/*
 * Exercises the containers of base/Vector.h (owning, borrowing, sorted and block-storing vectors)
 * and the error and log functions they report through. Counted keeps a shared tally of live
 * instances, which the VectorTest fixture zeroes before each test, so ownership can be read from a
 * number. ContainerError runs a failing call and ties the thrown text to the logged one, while
 * Values flattens a vector for comparison. An error text reads VDGerr, code, a text between
 * dashes, then two numbers, usually the count and the slot asked for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/DString.h"
#include "base/RecordingLog.h"
#include "base/RegistraComun.h"
#include "base/Vector.h"

namespace {

// Counts the live instances, so tests see which elements a vector deleted.
struct Counted {
    static int alive;
    int value;
    // Neither comparison looks at the tag, so it tells apart two elements that a sorted vector
    // treats as equal.
    int tag;
    Counted(int v = 0, int t = 0) : value(v), tag(t) { ++alive; }
    Counted(const Counted& o) : value(o.value), tag(o.tag) { ++alive; }
    // Assignment makes no new instance, so the tally must stay as it is; the copy constructor has
    // to add one because the destructor will take one away.
    Counted& operator=(const Counted&) = default;
    ~Counted() { --alive; }
    bool operator<(const Counted& o) const { return value < o.value; }
    bool operator==(const Counted& o) const { return value == o.value; }
};
int Counted::alive = 0;

struct Point {
    double x = 0, y = 0, z = 0;
};

// Runs f, which must raise a container error, and returns the thrown text; the same text must be
// the one line written to the log, with the time.
template <class F>
std::string ContainerError(F f)
{
    // The log registers itself as the global one when constructed, so it must exist before f runs.
    RecordingLog log;
    // This text stays if f raises nothing, and the caller's comparison then fails with a readable
    // reason.
    std::string thrown = "(nothing thrown)";
    try {
        f();
    } catch (const char* text) {
        // Copying into a string here makes the result independent of how long the thrown pointer
        // stays valid.
        thrown = text;
    }
    // An ASSERT cannot be used in a function that returns a value, so the emptiness check below
    // guards entries[0].
    EXPECT_EQ(log.entries.size(), 1u);
    if (!log.entries.empty()) {
        EXPECT_EQ(log.entries[0].text, thrown);
        EXPECT_TRUE(log.entries[0].with_time);
    }
    return thrown;
}

// Lists the values from the first index on, with -1 for an empty slot. A vector of 2 elements
// whose first index is 1 is read at 1 and 2. An element whose value is -1 would look like an empty
// slot.
std::vector<int> Values(const VectorI<Counted>& v)
{
    std::vector<int> out;
    for (int i = v.First_Index(); i < v.First_Index() + v.Num(); ++i) out.push_back(v.Existe(i) ? v[i].value : -1);
    return out;
}

class VectorTest : public ::testing::Test {
protected:
    void SetUp() override { Counted::alive = 0; }
};

TEST_F(VectorTest, InsertaEnPastTheCountLeavesEmptySlotsThatRaiseErrors)
{
    // The arguments are the initial capacity, the growth step and whether the vector deletes its
    // elements.
    VectorP<Counted> v(0, 10, true);
    Counted* p = new Counted(7);
    EXPECT_EQ(v.Inserta_En(p, 5), 5);
    EXPECT_EQ(v.Num(), 6);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(v.Existe(i)) << i;
    EXPECT_TRUE(v.Existe(5));
    EXPECT_EQ(&v[5], p);
    EXPECT_EQ(&v.Ultimo(), p);
    // operator[] raises 8 for an empty slot and 7 for an index outside the count; Elem raises 10
    // and 9 for the same two cases. The numbers after the dashes are the count, 6, and the slot.
    EXPECT_EQ(ContainerError([&] { v[3]; }), "VDGerr:8--6,3");
    EXPECT_EQ(ContainerError([&] { v[6]; }), "VDGerr:7--6,6");
    EXPECT_EQ(ContainerError([&] { v[-1]; }), "VDGerr:7--6,-1");
    EXPECT_EQ(ContainerError([&] { v.Elem(3); }), "VDGerr:10--6,3");
    EXPECT_EQ(ContainerError([&] { v.Elem(6); }), "VDGerr:9--6,6");
}

TEST_F(VectorTest, InsertaEnFillsAnEmptySlotAndShiftsAnOccupiedOne)
{
    VectorP<Counted> v(0, 10, true);
    // Inserting at 2 in an empty vector makes the count 3 and leaves slots 0 and 1 empty.
    v.Inserta_En(new Counted(3), 2);
    v.Inserta_En(new Counted(1), 0);  // empty slot: no growth
    EXPECT_EQ(Values(v), (std::vector<int>{1, -1, 3}));
    v.Inserta_En(new Counted(0), 0);  // occupied: later slots move up
    EXPECT_EQ(Values(v), (std::vector<int>{0, 1, -1, 3}));
    // Without an index the element is appended, and the slot it took, 4, is returned.
    EXPECT_EQ(v.Inserta_En(new Counted(9)), 4);
    EXPECT_EQ(Values(v), (std::vector<int>{0, 1, -1, 3, 9}));
}

TEST_F(VectorTest, GrowthFollowsTheStepPlusTwoAndAFixedVectorRaises6)
{
    VectorP<Counted> v(10, 10, true);
    for (int i = 0; i < 10; ++i) v.Inserta_En(new Counted(i));
    EXPECT_EQ(v.Capacity(), 10);
    v.Inserta_En(new Counted(10));
    // The new capacity is the count needed plus the step plus 2: 11 + 10 + 2 = 23.
    EXPECT_EQ(v.Capacity(), 23);
    EXPECT_EQ(v.Num(), 11);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(v[i].value, i);

    // A step of 0 forbids growth beyond the initial two slots.
    VectorP<Counted> fixed(2, 0, true);
    fixed.Inserta_En(new Counted(1));
    fixed.Inserta_En(new Counted(2));
    EXPECT_EQ(ContainerError([&] { fixed.Grow(1); }), "VDGerr:6--2,1");
    EXPECT_EQ(fixed.Num(), 2);
    Counted* extra = new Counted(3);
    // In error 6 the second number is the growth asked for, not a slot. The failed insertion does
    // not take the pointer, so the test still has to delete it.
    EXPECT_EQ(ContainerError([&] { fixed.Inserta_En(extra); }), "VDGerr:6--2,1");
    delete extra;
    EXPECT_EQ(Values(fixed), (std::vector<int>{1, 2}));
}

TEST_F(VectorTest, ReservaMakesRoomOnceAndIntercambiaSwapsSlots)
{
    VectorP<Counted> v(0, 10, true);
    v.Inserta_En(new Counted(0));
    // Reserva counts from the present elements and adds no spare: 1 + 100 = 101. The hundred
    // insertions that follow therefore cause no reallocation.
    v.Reserva(100);
    EXPECT_EQ(v.Num(), 1);
    EXPECT_EQ(v.Capacity(), 101);
    for (int i = 1; i <= 100; ++i) v.Inserta_En(new Counted(i));
    EXPECT_EQ(v.Capacity(), 101);
    v.Reserva(0);
    v.Reserva(-5);
    EXPECT_EQ(v.Capacity(), 101);

    VectorP<Counted> w(4, 10, true);
    for (int i = 0; i < 3; ++i) w.Inserta_En(new Counted(i));
    w.Intercambia(0, 2);
    w.Intercambia(1, 1);
    EXPECT_EQ(Values(w), (std::vector<int>{2, 1, 0}));
    // Both indexes are checked before anything moves, whichever one is wrong, so the order is
    // still 2, 1, 0 afterwards.
    EXPECT_EQ(ContainerError([&] { w.Intercambia(0, 3); }), "VDGerr:7--3,3");
    EXPECT_EQ(ContainerError([&] { w.Intercambia(-1, 0); }), "VDGerr:7--3,-1");
    EXPECT_EQ(Values(w), (std::vector<int>{2, 1, 0}));
}

TEST_F(VectorTest, OwnershipDecidesWhatIsDeleted)
{
    // These raw pointers keep the elements reachable after the vector has let go of them.
    Counted* kept[3];
    {
        VectorP<Counted> v(0, 4, true);
        for (int i = 0; i < 3; ++i) v.Inserta_En(kept[i] = new Counted(i));
        const int capacity = v.Capacity();
        // The argument decides about deletion even though the vector was built as owner: the
        // elements are forgotten but live on, and the slots stay allocated.
        v.Vacia(false);
        EXPECT_EQ(v.Num(), 0);
        EXPECT_EQ(v.Capacity(), capacity);
        EXPECT_EQ(Counted::alive, 3);
        EXPECT_FALSE(v.Existe(0));
        v.Inserta_En(kept[0]);
        v.Inserta_En(kept[1]);
        // Deletes kept[0] and kept[1], which takes the tally from 3 to 1; kept[2] is left for the
        // destructor.
        v.Vacia(true);
        EXPECT_EQ(Counted::alive, 1);
        v.Inserta_En(kept[2]);
    }
    EXPECT_EQ(Counted::alive, 0);  // the destructor deleted the last one

    // These two live on the stack, so a vector that deleted them would corrupt memory; the false
    // flag below prevents it.
    Counted a(1), b(2);
    {
        VectorP<Counted> borrowed(0, 4, false);
        borrowed.Inserta_En(&a);
        borrowed.Inserta_En(&b);
        borrowed.Elimina(0);
        EXPECT_EQ(borrowed.Num(), 1);
    }
    EXPECT_EQ(Counted::alive, 2);
}

TEST_F(VectorTest, BuscaRemoveAndEliminaOutsideTheCountChangeNothing)
{
    VectorP<Counted> v(0, 4, true);
    Counted* a = new Counted(1);
    Counted* b = new Counted(2);
    v.Inserta_En(a);
    v.Inserta_En(b);
    Counted stranger(9);
    EXPECT_EQ(v.Busca(&stranger), -1);
    EXPECT_FALSE(v.Remove(&stranger));
    // Indexes below zero or at and past the count of 2 are ignored here, unlike in operator[],
    // which raises an error.
    for (int i : {-1, -100, 2, 50}) v.Elimina(i);
    for (int i : {-1, 2}) v.Delete_At(i);
    EXPECT_EQ(Values(v), (std::vector<int>{1, 2}));
    EXPECT_EQ(v.Busca(b), 1);
    // Remove deletes the element it takes out: stranger, a and b are alive before, two after.
    EXPECT_TRUE(v.Remove(a));
    EXPECT_EQ(Values(v), (std::vector<int>{2}));
    EXPECT_EQ(Counted::alive, 2);  // stranger and b
    v.RemoveAt(0);                 // the element is not deleted
    EXPECT_EQ(v.Num(), 0);
    EXPECT_EQ(Counted::alive, 2);
    // RemoveAt left b to the test, and the vector no longer holds it, so this is its one deletion.
    delete b;
}

TEST_F(VectorTest, IndexesAreTakenRelativeToTheFirstIndex)
{
    VectorP<Counted> v(0, 4, true);
    v.Set_First_Index(10);
    // Inserta_En takes an index counted from the first index but returns the plain slot: 10 gives
    // 0 and 12 gives 2. Busca below returns the shifted index, 12.
    EXPECT_EQ(v.Inserta_En(new Counted(1), 10), 0);
    EXPECT_EQ(v.Inserta_En(new Counted(2), 12), 2);
    EXPECT_EQ(v[10].value, 1);
    EXPECT_EQ(v[12].value, 2);
    EXPECT_FALSE(v.Existe(11));
    EXPECT_FALSE(v.Existe(0));
    EXPECT_EQ(v.Busca(&v[12]), 12);
    EXPECT_EQ(v.Ultimo().value, 2);
    // Errors report the slot after the first index is subtracted: 0 - 10 = -10.
    EXPECT_EQ(ContainerError([&] { v[0]; }), "VDGerr:7--3,-10");
    Counted* p = new Counted(3);
    EXPECT_EQ(ContainerError([&] { v.Inserta_En(p, 9); }), "VDGerr:14--3,-1");
    EXPECT_EQ(v.Num(), 3);
    delete p;
    v.Elimina(9);  // below the first index: nothing
    // Removing slot 0 moves the later slots down, so the empty one goes from 11 to 10 and the
    // value 2 from 12 to 11.
    v.Elimina(10);
    EXPECT_EQ(v.Num(), 2);
    EXPECT_EQ(v[11].value, 2);
}

TEST_F(VectorTest, InsertCopiesAndPlacesAtTheIndex)
{
    Vector<Counted> v(0, 2);
    Counted c(5);
    EXPECT_EQ(v.Insert(c), 0);
    EXPECT_EQ(v.Insert(Counted(7)), 1);
    // An insertion at an occupied index moves the rest up: 5, 7 becomes 5, 6, 7, and then 4, 5, 6,
    // 7.
    EXPECT_EQ(v.Insert(Counted(6), 1), 1);
    EXPECT_EQ(v.Insert(Counted(4), 0), 0);
    EXPECT_EQ(v.Insert(Counted(8), 4), 4);  // one past the last slot appends
    EXPECT_EQ(Values(v), (std::vector<int>{4, 5, 6, 7, 8}));
    EXPECT_NE(&v[1], &c);
    // Insert_New puts a default element at the index and returns a reference to it, so the caller
    // fills it in place.
    v.Insert_New(2).value = 42;
    EXPECT_EQ(Values(v), (std::vector<int>{4, 5, 42, 6, 7, 8}));
    EXPECT_EQ(v.Insert_New().value, 0);
    EXPECT_EQ(v.Num(), 7);
}

TEST_F(VectorTest, FailingInsertionsLeaveTheVectorUnchanged)
{
    Vector<Counted> v(0, 2);
    v.Insert(Counted(1));
    v.Insert(Counted(2));
    v.Set_First_Index(1);
    // Both figures are taken before the failing calls, so an early reallocation or a leaked copy
    // would show up.
    const int capacity = v.Capacity();
    const int alive = Counted::alive;
    struct Case {
        int code;
        int index;
        const char* text;
    };
    // With the first index at 1 and two elements, the indexes accepted are 1 to 3, and 3 appends.
    // Index 4 becomes slot 3, which is past the count of 2.
    const Case cases[] = {
        {12, 0, "VDGerr:12--2,-1"},   // below the first index
        {12, 4, "VDGerr:12--2,3"},    // more than one past the last slot
        {12, 1000, "VDGerr:12--2,999"},
        {13, 0, "VDGerr:13--2,-1"},
        {13, 4, "VDGerr:13--2,3"},
    };
    for (const Case& c : cases) {
        // The code selects the method: 12 belongs to Insert and 13 to Insert_New.
        const std::string text = c.code == 12 ? ContainerError([&] { v.Insert(Counted(9), c.index); })
                                               : ContainerError([&] { v.Insert_New(c.index); });
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(v.Num(), 2);
        EXPECT_EQ(v.Capacity(), capacity);
        EXPECT_EQ(Counted::alive, alive);
    }
    EXPECT_EQ(ContainerError([&] { v.Insert(static_cast<const Counted*>(nullptr)); }), "VDGerr:16--2,-1");
    VectorP<Counted> p(0, 2, true);
    // The null is refused before any slot is made, so the count stays 0 although index 3 would
    // have made it 4.
    EXPECT_EQ(ContainerError([&] { p.Inserta_En(nullptr, 3); }), "VDGerr:16--0,3");
    EXPECT_EQ(p.Num(), 0);
    EXPECT_EQ(Values(v), (std::vector<int>{1, 2}));

    Vector<Counted> fixed(1, 0);
    fixed.Insert(Counted(1));
    EXPECT_EQ(ContainerError([&] { fixed.Insert(Counted(2)); }), "VDGerr:6--1,1");
    // The one extra instance is the element that fixed already held.
    EXPECT_EQ(Counted::alive, alive + 1);  // the copy made for the failed insertion is gone
}

TEST_F(VectorTest, UltimoOfAnEmptyVectorRaises7)
{
    Vector<Counted> v;
    // The last slot is the count minus one, which is -1 for an empty vector.
    EXPECT_EQ(ContainerError([&] { v.Ultimo(); }), "VDGerr:7--0,-1");
}

TEST_F(VectorTest, BorraExceptoPrimeroKeepsTheFirstElement)
{
    Vector<Counted> v;
    for (int i = 0; i < 5; ++i) v.Insert(Counted(i));
    v.Borra_Excepto_Primero();
    EXPECT_EQ(Values(v), (std::vector<int>{0}));
    EXPECT_EQ(Counted::alive, 1);
}

TEST_F(VectorTest, VectorOPlacesANewValueBeforeItsEquals)
{
    VectorO<Counted> v;
    int tag = 0;
    // The pairs of value and tag go in as 5/1, 3/2, 5/3 and 1/4, so the tags show which 5 came
    // first.
    for (int value : {5, 3, 5, 1}) v.Insert(Counted(value, ++tag));
    EXPECT_EQ(Values(v), (std::vector<int>{1, 3, 5, 5}));
    EXPECT_EQ(v[2].tag, 3);  // the second 5
    EXPECT_EQ(v[3].tag, 1);
    EXPECT_EQ(v.Insert(Counted(9), 0), 4);  // the index is not used
    EXPECT_EQ(ContainerError([&] { v.Insert(static_cast<const Counted*>(nullptr)); }), "VDGerr:16--5,-1");
}

// The position x takes must keep the order on both sides.
template <class V>
void ExpectOrderKept(const V& v, const std::vector<int>& a, int x)
{
    // A position p is right when a[p - 1] <= x <= a[p], and p equal to the size means append.
    // Among duplicates several positions qualify. The two ASSERTs keep the indexing below inside
    // the array.
    const int p = v.Busca_Posicion(Counted(x));
    ASSERT_GE(p, 0);
    ASSERT_LE(p, static_cast<int>(a.size()));
    if (p > 0) {
        EXPECT_LE(a[p - 1], x);
    }
    if (p < static_cast<int>(a.size())) {
        EXPECT_LE(x, a[p]);
    }
}

TEST_F(VectorTest, BuscaPosicionKeepsTheOrderAndStopsAtTheFirstEqualMet)
{
    struct Case {
        std::vector<int> a;
        int x;
        int pos;
    };
    // For 8 among the odd numbers the answer is 4, because slots 0 to 3 hold 1, 3, 5 and 7. A
    // position equal to the size, as for 16, lies past the last element.
    const Case cases[] = {
        {{}, 5, 0},
        {{3}, 2, 0}, {{3}, 3, 0}, {{3}, 4, 1},
        {{1, 3}, 2, 1}, {{1, 3}, 3, 1}, {{1, 3}, 4, 2}, {{1, 3}, 0, 0},
        {{1, 2, 2, 2, 2, 2, 3}, 2, 3},  // the halving meets slot 3 first, not the leftmost 2
        {{1, 3, 5, 7, 9, 11, 13, 15}, 8, 4},
        {{1, 3, 5, 7, 9, 11, 13, 15}, 15, 7},
        {{1, 3, 5, 7, 9, 11, 13, 15}, 16, 8},
        {{5, 5, 5, 5}, 5, 0},
    };
    for (const Case& c : cases) {
        VectorO<Counted> o;
        VectorPO<Counted> po(0, 4, true);
        // The lists are ascending already, so both vectors hold the same sequence and must give
        // the same position.
        for (int value : c.a) {
            o.Insert(Counted(value));
            po.Inserta_En(new Counted(value));
        }
        EXPECT_EQ(o.Busca_Posicion(Counted(c.x)), c.pos) << c.x;
        EXPECT_EQ(po.Busca_Posicion(Counted(c.x)), c.pos) << c.x;
    }

    // The fixed seed makes each run test the same data. Up to 39 values drawn from 0 to 19 give
    // many duplicates, and x from -1 to 21 reaches below and above all of them.
    std::mt19937 rng(12345);
    for (int round = 0; round < 200; ++round) {
        std::vector<int> a(rng() % 40);
        for (int& value : a) value = static_cast<int>(rng() % 20);
        std::sort(a.begin(), a.end());
        VectorPO<Counted> po(0, 8, true);
        for (int value : a) po.Inserta_En(new Counted(value));
        for (int x = -1; x <= 21; ++x) ExpectOrderKept(po, a, x);
    }
}

TEST_F(VectorTest, DeleteAtRemovesAnOwnedString)
{
    Vector<DString> v;
    for (const char* s : {"uno", "dos", "tres"}) v.Insert(DString(s));
    v.Delete_At(1);
    ASSERT_EQ(v.Num(), 2);
    EXPECT_STREQ(v[1].c_str(), "tres");
    // After the first deletion the valid indexes are 0 and 1, so neither 2 nor -1 changes
    // anything.
    v.Delete_At(2);
    v.Delete_At(-1);
    EXPECT_EQ(v.Num(), 2);
    EXPECT_STREQ(v[0].c_str(), "uno");
}

TEST(VectorQTest, DimensionaMakesABlockThatAnyadeFillsBeforeUnpacking)
{
    VectorQ<Point> q;
    // The second argument asks for one contiguous block. It sets the capacity and leaves the count
    // at 0; Anyade then hands out the places in order.
    q.Dimensiona(3, true);
    EXPECT_TRUE(q.Es_Bloque());
    EXPECT_EQ(q.Num(), 0);
    EXPECT_EQ(q.Capacity(), 3);
    Point* first = &q.Anyade();
    first->x = 1;
    q.Anyade().x = 2;
    q.Anyade().x = 3;
    EXPECT_EQ(&q[0] + 2, &q[2]);  // inline in the block
    EXPECT_TRUE(q.Es_Bloque());
    q.Anyade().x = 4;  // the block is full: individual elements from here on
    EXPECT_FALSE(q.Es_Bloque());
    EXPECT_EQ(q.Num(), 4);
    // The fourth element needs 4 places, to which a spare of 1000 and 2 more are added.
    EXPECT_EQ(q.Capacity(), 4 + 1000 + 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(q[i].x, i + 1);
}

TEST(VectorQTest, InsertAndDeleteUnpackABlock)
{
    VectorQ<Point> q(true);
    q.Dimensiona(4, true);
    for (int i = 0; i < 3; ++i) q.Anyade().x = i;
    Point* p = new Point;
    p->x = 10;
    // The vector stores the pointer itself instead of a copy, which a block cannot do, so the
    // values are unpacked first and become 0, 10, 1, 2.
    EXPECT_EQ(q.Insert(p, 1), 1);
    EXPECT_FALSE(q.Es_Bloque());
    EXPECT_EQ(&q[1], p);
    // Leaves 10, 1, 2; the next two calls fall outside the count of 3 and do nothing.
    q.Delete(0);
    q.Delete(-1);
    q.Delete(3);
    ASSERT_EQ(q.Num(), 3);
    EXPECT_EQ(q[0].x, 10);
    EXPECT_EQ(q[1].x, 1);
    EXPECT_EQ(q[2].x, 2);
    EXPECT_EQ(q.Insert(new Point, 5), 5);  // past the count: empty slots between
    EXPECT_FALSE(q.Existe(4));
    EXPECT_EQ(ContainerError([&] { q[4]; }), "VDGerr:8--6,4");
    // The const operator[] raises 10 and 9 where the other one raises 8 and 7.
    const VectorQ<Point>& cq = q;
    EXPECT_EQ(ContainerError([&] { cq[4]; }), "VDGerr:10--6,4");
    EXPECT_EQ(ContainerError([&] { cq[6]; }), "VDGerr:9--6,6");
    EXPECT_EQ(ContainerError([&] { q[-1]; }), "VDGerr:7--6,-1");
    EXPECT_EQ(ContainerError([&] { q.Insert(nullptr); }), "VDGerr:16--6,-1");
    // Closing the empty slot 4 brings the element at 5 down to 4.
    q.Remove_Slot(4);
    EXPECT_EQ(q.Num(), 5);
    EXPECT_TRUE(q.Existe(4));
}

TEST(VectorQTest, BlockAccessChecksTheCount)
{
    VectorQ<Point> q;
    q.Dimensiona(10, true);
    q.Anyade();
    EXPECT_TRUE(q.Existe(0));
    EXPECT_FALSE(q.Existe(1));
    // Places allocated in the block but not yet handed out lie outside the count, so this is error
    // 7 and not the empty-slot error 8.
    EXPECT_EQ(ContainerError([&] { q[1]; }), "VDGerr:7--1,1");
    // Here the storage goes too and the capacity falls to 0, whereas VectorP keeps its slots after
    // Vacia.
    q.Vacia();
    EXPECT_EQ(q.Num(), 0);
    EXPECT_EQ(q.Capacity(), 0);
}

TEST(VectorQTest, DimensionaFallsBackToSlotsBeyondTheBlockLimit)
{
    struct Big {
        // Thirty of these take 300,000,000 bytes and thirty-one take 310,000,000, one on each side
        // of the limit.
        char bytes[10000000];
    };
    {
        VectorQ<Big> q;
        q.Dimensiona(30, true);  // exactly the limit
        EXPECT_TRUE(q.Es_Bloque());
        EXPECT_EQ(q.Capacity(), 30);
        q.Dimensiona(31, true);  // beyond it, with the block still empty
        EXPECT_FALSE(q.Es_Bloque());
        EXPECT_EQ(q.Num(), 0);
        EXPECT_EQ(q.Capacity(), 31 + 1 + 2);
    }
    VectorQ<Point> q;
    q.Dimensiona(3, false);  // no block asked: slots for 3, count unchanged
    EXPECT_FALSE(q.Es_Bloque());
    EXPECT_EQ(q.Capacity(), 3 + 1 + 2);
    EXPECT_EQ(q.Num(), 0);
    q.Anyade();
    q.Dimensiona(5, true);  // not empty and not block-stored: slots only
    EXPECT_FALSE(q.Es_Bloque());
    EXPECT_EQ(q.Num(), 1);
    EXPECT_EQ(q.Capacity(), 3 + 1 + 2);  // room enough already
}

TEST(VectorQTest, TheBlockSizeIsComputedIn64Bits)
{
    // 4097 elements of 1 MiB: 2^32 + 1 MiB, which 32-bit arithmetic would take for 1 MiB.
    struct Mega {
        char bytes[1 << 20];
    };
    VectorQ<Mega> q;
    q.Dimensiona(4097, true);
    // A size cut to 1 MiB would pass the block limit; the full 4,296,015,872 bytes do not.
    EXPECT_FALSE(q.Es_Bloque());
    EXPECT_EQ(q.Capacity(), 4097 + 1 + 2);
}

TEST(VectorQTest, IncreNumTakesTheDefaultSpareWhenNegative)
{
    VectorQ<Point> q;
    // Incre_Num raises the count itself, and the new slots are empty until something is put in
    // them.
    q.Incre_Num(5, -1);
    EXPECT_EQ(q.Num(), 5);
    EXPECT_EQ(q.Capacity(), 5 + kVectorQ_Spare + 2);
    EXPECT_FALSE(q.Existe(2));
    q.Incre_Num(1, 7);  // room left: no reallocation
    EXPECT_EQ(q.Capacity(), 5 + kVectorQ_Spare + 2);
}

TEST(VectorIntTest, IndexOutsideTheCountRaises1)
{
    VectorInt parts;
    parts.Anyade(5);
    parts.Anyade(4);
    EXPECT_EQ(parts.Num(), 2);
    EXPECT_EQ(parts[1], 4);
    parts[0] = 6;
    EXPECT_EQ(parts[0], 6);
    EXPECT_EQ(ContainerError([&] { parts[2]; }), "VDGerr:1--2,2");
    EXPECT_EQ(ContainerError([&] { parts[-1]; }), "VDGerr:1--2,-1");
    parts.Vacia();
    EXPECT_EQ(parts.Num(), 0);
}

TEST(VectorErrorsTest, VerificaPtrPassesAPointerAndRaises15ForNull)
{
    int x = 0;
    EXPECT_EQ(Verifica_Ptr(&x), &x);
    // No vector is involved, so both numbers are -1; the third dash in a row is a minus sign.
    EXPECT_EQ(ContainerError([] { Verifica_Ptr(static_cast<void*>(nullptr)); }), "VDGerr:15---1,-1");
}

TEST(VectorErrorsTest, TheThrownTextBelongsToTheThrowingThread)
{
    const char* mine = nullptr;
    try {
        Error_Vectores_DG_x(7, "T", 3, 4);
    } catch (const char* text) {
        mine = text;
        // The second thread raises its own error while mine is still in use. It must catch it
        // itself, since an exception leaving a thread function ends the program, and the join
        // makes sure it has happened before mine is compared.
        std::thread other([] {
            try {
                Error_Vectores_DG_x(9, "", 1, 2);
            } catch (const char* text) {
                EXPECT_STREQ(text, "VDGerr:9--1,2");
            }
        });
        other.join();
        EXPECT_STREQ(mine, "VDGerr:7-T-3,4");
    }
    // Fails if the first call raised nothing, in which case the checks in the handler never ran.
    EXPECT_NE(mine, nullptr);
}

TEST(RegistraComunTest, DropsTextsWhileNoLogIsRegistered)
{
    // The log registered before the test is put back at the end, so other tests find it unchanged.
    TRegistraBase* before = Get_Registro_Global();
    Set_Registro_Global(nullptr);
    RegistraComun("lost", true);
    {
        RecordingLog log;
        EXPECT_EQ(Get_Registro_Global(), &log);
        RegistraComun("kept", false);
        RegistraComun("timed", true);
        ASSERT_EQ(log.entries.size(), 2u);
        EXPECT_EQ(log.entries[0].text, "kept");
        EXPECT_FALSE(log.entries[0].with_time);
        EXPECT_EQ(log.entries[1].text, "timed");
        EXPECT_TRUE(log.entries[1].with_time);

        RecordingLog second;  // a later log is registered only when none is
        Set_Registro_Global(nullptr);
        // With the registration cleared, log takes it and second is refused, so "first" becomes
        // the third entry of log.
        EXPECT_TRUE(Set_Registro_Global_Si_Vacio(&log));
        EXPECT_FALSE(Set_Registro_Global_Si_Vacio(&second));
        RegistraComun("first", false);
        EXPECT_EQ(log.entries.size(), 3u);
        EXPECT_TRUE(second.entries.empty());
    }
    // The logs have been destroyed by now, and none may remain registered as a dangling pointer.
    EXPECT_EQ(Get_Registro_Global(), nullptr);
    Set_Registro_Global(before);
}

}  // namespace
