/*
 * Checks what TElementoGPS gives every element by way of TNodo, a small subclass with a name and a
 * list of children. The tests build little trees in which Hijo creates a child, links it to its
 * parent and lists it there. Calls that climb the tree follow the parent link, while sibling
 * navigation also depends on the parent listing the element. Files written under docs/ appear to
 * the elements under \My Documents\. The auto-numbering tests share one process-wide counter, so
 * they read its current value first and count from there.
 */
#include "data/TElementoGPS.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DatosFixture.h"
#include "data/TCampos.h"
#include "data/TThreadBlockElem.h"
#include "data/TValCampo.h"
#include "geodesy/TRectCoordProy.h"

namespace {

using TElementoGPSTest = DatosFixture;

// An element with a name, owning children that it lists, and a rectangle extent.
class TNodo : public TElementoGPS {
public:
    // The name is assigned in the body because nombre is inherited and cannot appear in this
    // initializer list.
    explicit TNodo(const char* name, TElementoGPS* parent = nullptr, TTipoObjetoGPS type = TOG_GENERICO)
        : TElementoGPS(type, parent), hijos(10, 10, true)
    {
        nombre = name;
    }
    // Sets both halves of the relation: passing this gives the child its parent, and Inserta_En
    // makes the parent list it. With the first half alone the child would find no siblings. The
    // returned reference is valid for as long as the list holds the child.
    TNodo& Hijo(const char* name)
    {
        TNodo* h = new TNodo(name, this);
        hijos.Inserta_En(h);
        return *h;
    }
    // Adds pointers to the same children that hijos owns, so the receiving list must be a
    // non-owning one or each child would be deleted twice.
    void ObtenHijos(VectorP<TElementoGPS>& list) override
    {
        for (int i = 0; i < hijos.Num(); ++i) list.Inserta_En(&hijos[i]);
    }
    bool Incre_Extremos(TRectCoord&) override { return extremos; }
    // Offers three outcomes for the field line: 2002 has no value, 21 is formatted by the base
    // class, and any other field answers with the text "secret", which makes a password that is
    // not masked show up in the result.
    bool Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool, bool with_unit) override
    {
        if (field == 2002) return false;
        value.SetDouble(field == 21 ? 5.0 : 1.0);
        value.texto = "secret";
        if (field == 21) TElementoGPS::Prepara_String_Campo(field, value, false, with_unit);
        return true;
    }
    // The cast is unchecked; it holds because hijos is filled only through Hijo, which creates
    // TNodo objects.
    TNodo& operator[](int i) { return static_cast<TNodo&>(hijos[i]); }

    VectorP<TElementoGPS> hijos;
    bool extremos = true;
};

}  // namespace

TEST_F(TElementoGPSTest, NewElementAndDefaults)
{
    TNodo e("\\My Documents\\a.wpt", nullptr, TOG_BALIZAS);
    EXPECT_EQ(e.Tipo_Obj(), TOG_BALIZAS);
    EXPECT_EQ(e.Get_Flags(), TElementoGPS::kFlagVisible);
    EXPECT_FALSE(e.Blockeado());
    EXPECT_FALSE(e.Modificado());
    DString t("x");
    e.Nom__Elemento(t);
    EXPECT_STREQ(t.c_str(), "a.wpt");
    e.Hint_Elemento(t, 0, nullptr);
    EXPECT_TRUE(t.IsEmpty());
    DString error;
    EXPECT_FALSE(e.GravateI(error, nullptr));
    EXPECT_STREQ(error.c_str(), "Save: Command not implemented");
    EXPECT_FALSE(e.LeeEx("b", error, nullptr, true, "x"));
    EXPECT_STREQ(error.c_str(), "Load: Command not implemented");
    EXPECT_EQ(e.Tipo_Obj_Hijo(), 255);
    // Both outputs start with other values to prove that GetIcon overwrites them even when it has
    // no icon to return.
    int indice = 5;
    TStringNomFitx fichero("f");
    EXPECT_EQ(e.GetIcon(indice, fichero), nullptr);
    EXPECT_EQ(indice, -1);
    EXPECT_TRUE(fichero.IsEmpty());
    EXPECT_EQ(e.Magnitud_Campo(21), 3);
    EXPECT_EQ(e.GetComandaCampo(21), 1);
    EXPECT_STREQ(e.Get_Nom_Guardar_Como().c_str(), "\\My Documents\\a.wpt");
    TRectCoordProy r;
    // Incre_Extremos2 passes on the answer of the overridden Incre_Extremos, so switching extremos
    // switches its result.
    EXPECT_TRUE(e.Incre_Extremos2(r));
    e.extremos = false;
    EXPECT_FALSE(e.Incre_Extremos2(r));
    e.Vacia();
    EXPECT_EQ(e.Get_Flags(), TElementoGPS::kFlagVisible | TElementoGPS::kFlagNoGuardado);
}

// With no parent to ask, the requests end in false or null and the text passed in stays as it was,
// while GetMain answers with the element itself.
TEST_F(TElementoGPSTest, RootAnswersFalseAndNull)
{
    TNodo raiz("r");
    EXPECT_FALSE(raiz.SaveElement(&raiz));
    EXPECT_FALSE(raiz.DeleteElement(&raiz));
    EXPECT_EQ(raiz.GetPathIcons(), nullptr);
    EXPECT_EQ(raiz.GetMain(), &raiz);
    EXPECT_EQ(raiz.Siguiente_Elem(1), nullptr);
    DString t("k");
    bool a = false, b = false;
    EXPECT_FALSE(raiz.Siguientes_Info(t, a, b));
    EXPECT_STREQ(t.c_str(), "k");
}

// TeModifique marks the element and each ancestor, but TeGuarde clears only the element it is
// called on: after the middle node is saved, its parent and its child both remain modified.
TEST_F(TElementoGPSTest, ModifiedStateGoesUpTheTree)
{
    TNodo raiz("r", nullptr, TOG_VISOR);
    TNodo& hijo = raiz.Hijo("c");
    TNodo& nieto = hijo.Hijo("g");
    nieto.TeModifique();
    EXPECT_TRUE(nieto.Modificado());
    EXPECT_TRUE(hijo.Modificado());
    EXPECT_TRUE(raiz.Modificado());
    // Vacia sets the not-saved flag, so the later check for kFlagVisible alone proves that
    // TeGuarde removes that flag along with the modified state.
    hijo.Vacia();
    hijo.TeModifique();
    hijo.TeGuarde();
    EXPECT_FALSE(hijo.Modificado());
    EXPECT_EQ(hijo.Get_Flags(), TElementoGPS::kFlagVisible);
    EXPECT_TRUE(raiz.Modificado());
    EXPECT_TRUE(nieto.Modificado());
    EXPECT_EQ(nieto.GetMain(), &raiz);
    // The search starts at the element itself, so a matching type returns nieto before any
    // ancestor is considered, and a type found nowhere on the way up gives null.
    EXPECT_EQ(nieto.GetPadreTipo(TOG_GENERICO), &nieto);
    EXPECT_EQ(nieto.GetPadreTipo(TOG_VISOR), &raiz);
    EXPECT_EQ(nieto.GetPadreTipo(TOG_RUTA), nullptr);
}

// Only steps of 1 and -1 are accepted, and they wrap at both ends; 0 and 2 give null even though
// the list has seven entries.
TEST_F(TElementoGPSTest, SiblingNavigationWraps)
{
    TNodo raiz("r");
    for (const char* n : {"a", "b", "c", "d", "e", "f", "g"}) raiz.Hijo(n);
    EXPECT_EQ(raiz[6].Siguiente_Elem(1), &raiz[0]);
    EXPECT_EQ(raiz[0].Siguiente_Elem(-1), &raiz[6]);
    EXPECT_EQ(raiz[2].Siguiente_Elem(1), &raiz[3]);
    EXPECT_EQ(raiz[2].Siguiente_Elem(-1), &raiz[1]);
    EXPECT_EQ(raiz[2].Siguiente_Elem(2), nullptr);
    EXPECT_EQ(raiz[2].Siguiente_Elem(0), nullptr);
    DString t("at ");
    bool a = false, b = false;
    // The position is appended to the text and counted from one, so index 2 of seven children
    // turns "at " into "at 3/7".
    EXPECT_TRUE(raiz[2].Siguientes_Info(t, a, b));
    EXPECT_STREQ(t.c_str(), "at 3/7");
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);

    TNodo solo("s");
    TNodo& unico = solo.Hijo("u");
    t = "x";
    a = b = false;
    // An only child has nothing to move to, so the text and flags are left alone, yet a step of 1
    // wraps round to the child itself rather than to null.
    EXPECT_FALSE(unico.Siguientes_Info(t, a, b));
    EXPECT_STREQ(t.c_str(), "x");
    EXPECT_FALSE(a);
    EXPECT_EQ(unico.Siguiente_Elem(1), &unico);

    // An element its parent does not list.
    TNodo fuera("o", &raiz);
    EXPECT_EQ(fuera.Siguiente_Elem(1), nullptr);
    EXPECT_EQ(fuera.Siguiente_Elem(-1), nullptr);
    EXPECT_FALSE(fuera.Siguientes_Info(t, a, b));
    TNodo vacio("v");
    TNodo huerfano("h", &vacio);
    EXPECT_EQ(huerfano.Siguiente_Elem(1), nullptr);
}

// Names compare as unsigned bytes: the empty name comes first, capitals (0x41, 0x42) precede small
// letters (0x61, 0x62), and 0xE9 comes last, where a signed comparison would put it ahead of the
// letters.
TEST_F(TElementoGPSTest, SortByNameInByteOrder)
{
    TNodo raiz("r");
    for (const char* n : {"a", "B", "", "b", "\xE9", "A", "a"}) raiz.Hijo(n);
    // The list does not own its entries, since raiz already does; the same holds for uno, whose
    // entry lives on the stack.
    VectorP<TElementoGPS> l(10, 10, false);
    raiz.ObtenHijos(l);
    TElementoGPS::Ordena_Por_Nombre(l);
    std::vector<std::string> nombres;
    for (int i = 0; i < l.Num(); ++i) nombres.push_back(l[i].Get_Nombre().c_str());
    EXPECT_EQ(nombres, (std::vector<std::string>{"", "A", "B", "a", "a", "b", "\xE9"}));
    VectorP<TElementoGPS> uno(1, 1, false);
    uno.Inserta_En(&raiz);
    TElementoGPS::Ordena_Por_Nombre(uno);
    EXPECT_EQ(&uno[0], &raiz);
    VectorP<TElementoGPS> nada(1, 1, false);
    TElementoGPS::Ordena_Por_Nombre(nada);
}

// Lock counts belong to the object and not to its value. Assignment copies name, type and modified
// state but leaves the target's own counts, so lee can still release its read lock when its block
// ends; a copy starts with no locks.
TEST_F(TElementoGPSTest, AssignmentKeepsTheTargetsCounts)
{
    TNodo origen("o", nullptr, TOG_RUTA);
    origen.TeModifique();
    TNodo padre("p");
    TNodo destino("d", &padre);
    const TThreadBlockElem escribe(&origen, true);
    {
        const TThreadBlockElem lee(&destino, false);
        // The cast selects the base class assignment, so hijos and extremos take no part.
        static_cast<TElementoGPS&>(destino) = origen;
        EXPECT_EQ(destino.Num_Block_W(), 0);
        EXPECT_EQ(destino.Num_Block_R(), 1);
    }
    EXPECT_FALSE(destino.Blockeado());
    EXPECT_STREQ(destino.Get_Nombre().c_str(), "o");
    EXPECT_EQ(destino.Tipo_Obj(), TOG_RUTA);
    EXPECT_TRUE(destino.Modificado());
    EXPECT_EQ(destino.GetPadre(), nullptr);
    const TElementoGPS copia(origen);
    EXPECT_FALSE(copia.Blockeado());
    EXPECT_EQ(origen.Num_Block_W(), 1);
}

TEST_F(TElementoGPSTest, AutoNumberedNames)
{
    for (int i = 1; i <= 3; ++i) Write("docs/Track" + std::to_string(i) + ".trk");
    TNodo e("keep");
    // A pattern without %d has no place for the number, so the call fails and the name stays.
    EXPECT_FALSE(e.SetNewNameAutoNumeric("\\My Documents\\Track.trk"));
    EXPECT_STREQ(e.Get_Nombre().c_str(), "keep");
    // The counter is process-wide; a folder holding every name up to it and a few beyond shows
    // the skipping.
    TNodo sonda("s");
    ASSERT_TRUE(sonda.SetNewNameAutoNumeric("\\My Documents\\Probe%d.x"));
    // The number follows the fixed prefix, and stoi stops at the ".x" after it. Everything below
    // is relative to n, because earlier tests in the same process may have advanced the counter.
    const int n = std::stoi(std::string(sonda.Get_Nombre().c_str()).substr(std::string("\\My Documents\\Probe").size()));
    for (int i = n + 1; i <= n + 3; ++i) Write("docs/Track" + std::to_string(i) + ".trk");
    ASSERT_TRUE(e.SetNewNameAutoNumeric("\\My Documents\\Track%d.trk"));
    EXPECT_EQ(std::string(e.Get_Nombre().c_str()), "\\My Documents\\Track" + std::to_string(n + 4) + ".trk");
    ASSERT_TRUE(e.SetNewNameAutoNumeric("\\My Documents\\Track%d.trk"));
    EXPECT_EQ(std::string(e.Get_Nombre().c_str()), "\\My Documents\\Track" + std::to_string(n + 5) + ".trk");
    // A "%" elsewhere in the folder or name is not a directive.
    std::filesystem::create_directory(Host("docs/50%s off"));
    ASSERT_TRUE(e.SetNewNameAutoNumeric("\\My Documents\\50%s off\\T%d.trk"));
    EXPECT_EQ(std::string(e.Get_Nombre().c_str()), "\\My Documents\\50%s off\\T" + std::to_string(n + 6) + ".trk");
}

// One call tries a hundred numbers. With n = 6 the files are F7 to F107: the first call tries F7
// to F106 and fails, and the second skips F107 and takes F108.
TEST_F(TElementoGPSTest, AutoNumberingGivesUpWithoutTakingAnExistingName)
{
    TNodo sonda("s");
    ASSERT_TRUE(sonda.SetNewNameAutoNumeric("\\My Documents\\Probe%d.x"));
    const int n = std::stoi(std::string(sonda.Get_Nombre().c_str()).substr(std::string("\\My Documents\\Probe").size()));
    for (int i = n + 1; i <= n + 101; ++i) Write("docs/F" + std::to_string(i) + ".trk");
    TNodo e("mine.trk");
    EXPECT_FALSE(e.SetNewNameAutoNumeric("\\My Documents\\F%d.trk"));
    EXPECT_STREQ(e.Get_Nombre().c_str(), "mine.trk");
    // The counter moved on: the next call continues after the hundred names tried, skipping the
    // last existing one.
    ASSERT_TRUE(e.SetNewNameAutoNumeric("\\My Documents\\F%d.trk"));
    EXPECT_EQ(std::string(e.Get_Nombre().c_str()), "\\My Documents\\F" + std::to_string(n + 102) + ".trk");
}

// Each field is written as name, colon, value and two spaces. The speed 5.0 appears as 18 km/h (5
// × 3.6), 3004 shows asterisks in place of its text, and 2002, which has neither a name nor a
// value, leaves "Error: " followed by the two spaces.
TEST_F(TElementoGPSTest, FieldLineHidesThePassword)
{
    TNodo e("e");
    TCampos c;
    c << "21,3004,2002";
    DString t("old");
    e.Obten_String_Campos(t, c, false);
    EXPECT_STREQ(t.c_str(), "Speed: 18 km/h  Password: ****  Error:   ");
    e.Obten_String_Campos(t, c, true);
    EXPECT_STREQ(t.c_str(), "V: 18 km/h  Password: ****  Error:   ");
}
