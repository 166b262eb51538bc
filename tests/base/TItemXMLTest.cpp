/*
 * Builds small trees of named nodes and checks that children keep their order of insertion, are
 * looked up by exact name, raise an error on a bad index and disappear when the node is emptied.
 */
#include "base/TItemXML.h"

#include <gtest/gtest.h>

#include "base/RecordingLog.h"

namespace {

TEST(TItemXMLTest, ChildrenAreAddedInOrderAndFoundByExactName)
{
    TItemXML wpt("wpt");
    EXPECT_TRUE(wpt.es_atributo);
    EXPECT_EQ(wpt.Num_Hijos(), 0);
    EXPECT_FALSE(wpt.Hijo(0));
    // The return value is the index of the new child.
    EXPECT_EQ(wpt.Inserta_Hijo("lat", "41.5", true), 0);
    EXPECT_EQ(wpt.Inserta_Hijo("name", "A", false), 1);
    TItemXML* ele = wpt.Nuevo_Hijo("ele");
    ele->texto = "12";
    wpt.Anyade_Hijo(new TItemXML("name"));
    ASSERT_EQ(wpt.Num_Hijos(), 4);
    EXPECT_TRUE(wpt.Hijo(3));
    EXPECT_FALSE(wpt.Hijo(4));
    EXPECT_FALSE(wpt.Hijo(-1));
    EXPECT_EQ(&wpt[2], ele);
    EXPECT_FALSE(wpt[1].es_atributo);
    // The first child of that name, compared exactly.
    EXPECT_STREQ(wpt.Valor_Hijo("name").c_str(), "A");
    EXPECT_STREQ(wpt.Valor_Hijo("ele").c_str(), "12");
    EXPECT_STREQ(wpt.Valor_Hijo("NAME").c_str(), "");
    EXPECT_STREQ(wpt.Valor_Hijo("lon").c_str(), "");
}

TEST(TItemXMLTest, AMissingChildRaisesTheContainerError)
{
    RecordingLog log;
    TItemXML sin_lista("a");
    // No child exists yet, so even index 0 fails; after one insertion it is the only valid one.
    EXPECT_ANY_THROW(sin_lista[0]);
    sin_lista.Inserta_Hijo("b", "", true);
    EXPECT_ANY_THROW(sin_lista[1]);
    EXPECT_NO_THROW(sin_lista[0]);
}

TEST(TItemXMLTest, VaciaLeavesAFreshNode)
{
    TItemXML n("x");
    n.texto = "t";
    // Set away from the value of a new node, where es_atributo is true, so that the reset shows.
    n.es_atributo = 0;
    n.es_declaracion = 1;
    n.handle = 7;
    n.Nuevo_Hijo("c")->Nuevo_Hijo("d");
    n.Vacia();
    EXPECT_STREQ(n.nombre.c_str(), "");
    EXPECT_STREQ(n.texto.c_str(), "");
    EXPECT_TRUE(n.es_atributo);
    EXPECT_FALSE(n.es_declaracion);
    EXPECT_EQ(n.handle, 0);
    EXPECT_EQ(n.Num_Hijos(), 0);
    EXPECT_EQ(n.hijos, nullptr);
}

}  // namespace
