// The single layout's field selector over the default skin: the chosen fields in order, then the
// moving map's other fields by name; the pen and the arrow keys add, remove and move them; "ok"
// stores the layout and "cancel" drops the edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SelectoresFixture.h"
#include "base/TConfig.h"
#include "data/TCampos.h"
#include "platform/window/VirtualKeys.h"
#include "ui/app/TPageSelectorCampos.h"

namespace {

class SelectorCampos : public SelectoresFixture {
protected:
    // The layout's fields as the facade reads them now.
    static std::vector<TEnumCampo> Disposicion()
    {
        TCampos c;
        App().engine.GetCamposData(c, 2);
        std::vector<TEnumCampo> v;
        for (int i = 0; i < c.Num(); ++i) v.push_back(c[i].campo);
        return v;
    }
    // The page's chosen fields, in order.
    static std::vector<TEnumCampo> Elegidos(TPageSelectorCampos& p)
    {
        std::vector<TEnumCampo> v;
        for (int i = 0; i < p.selected.Num(); ++i) v.push_back(p.selected[i].campo);
        return v;
    }
    void Pon_Disposicion(const char* texto) { config->TiempoReal.Campos_Status_MovingMap2_Land = texto; }
};

// The chosen rows come first, ticked, with the buttons between the ends and their index as tag;
// then every other field of the moving map, unticked, sorted by name, tagged by its place in the
// sorted set. The first check box has the focus.
TEST_F(SelectorCampos, TheListShowsTheLayoutThenTheOtherFieldsByName)
{
    Pon_Disposicion("21,41,22");
    TPageSelectorCampos p(&App(), 2);
    Muestra(p);
    EXPECT_FALSE(p.boxElementTemplate->visible);
    const std::vector<Fila> filas = Filas(p);
    ASSERT_EQ(int(filas.size()), p.available.Num());
    const TEnumCampo elegidos[] = {21, 41, 22};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(filas[i].campo, elegidos[i]);
        EXPECT_EQ(filas[i].nombre, Nombre(elegidos[i]));
        EXPECT_TRUE(filas[i].marcada);
        EXPECT_EQ(filas[i].comando, "fieldUnchecked");
        EXPECT_EQ(filas[i].arriba, i > 0);
        EXPECT_EQ(filas[i].abajo, i < 2);
        EXPECT_EQ(filas[i].etiqueta, i);
    }
    for (size_t i = 3; i < filas.size(); ++i) {
        SCOPED_TRACE(filas[i].nombre);
        EXPECT_FALSE(filas[i].marcada);
        EXPECT_EQ(filas[i].comando, "fieldChecked");
        EXPECT_FALSE(filas[i].arriba || filas[i].abajo);
        if (i > 3) {
            EXPECT_LE(filas[i - 1].nombre, filas[i].nombre);
        }
        ASSERT_GE(filas[i].etiqueta, 0);
        ASSERT_LT(filas[i].etiqueta, p.available.Num());
        EXPECT_EQ(Nombre(p.available[filas[i].etiqueta].campo), filas[i].nombre);
    }
    EXPECT_EQ(p.focusedElement, filas[0].chk);
    // An empty layout reads as the single field 3.
    Solo_Fondo();
    Pon_Disposicion("");
    TPageSelectorCampos vacia(&App(), 2);
    Muestra(vacia);
    EXPECT_EQ(Marcadas(vacia), "3");
}

// Taps on the check boxes and the buttons edit the chosen fields; moving the first row up or the
// last down, and tags outside their list (or none), change nothing.
TEST_F(SelectorCampos, ThePenEditsTheChosenFields)
{
    Pon_Disposicion("21,41,22");
    TPageSelectorCampos p(&App(), 2);
    Muestra(p);
    // The first available row is added at the end and takes the focus.
    const Fila primera = Filas(p)[3];
    Pulsa(primera.chk);
    std::vector<Fila> filas = Filas(p);
    EXPECT_EQ(Marcadas(p), "21,41,22," + std::to_string(primera.campo));
    EXPECT_EQ(p.focusedElement, filas[3].chk);
    EXPECT_TRUE(filas[2].abajo);
    // Down on 41, up on the new last one, a tick off the first.
    Pulsa(filas[1].btnAbajo);
    EXPECT_EQ(Marcadas(p), "21,22,41," + std::to_string(primera.campo));
    EXPECT_EQ(p.focusedElement, Filas(p)[2].chk);
    Pulsa(Filas(p)[3].btnArriba);
    EXPECT_EQ(Marcadas(p), "21,22," + std::to_string(primera.campo) + ",41");
    Pulsa(Filas(p)[0].chk);
    EXPECT_EQ(Marcadas(p), "22," + std::to_string(primera.campo) + ",41");
    ASSERT_NE(Busca(Filas(p), 21), nullptr);
    EXPECT_FALSE(Busca(Filas(p), 21)->marcada);

    const std::vector<TEnumCampo> antes = Elegidos(p);
    filas = Filas(p);
    struct Caso {
        const char* orden;
        TPDAUIEngineElement* sender;
        int32_t etiqueta;   // given to the sender first; -1 keeps its own
    } casos[] = {
        {"moveUp", filas[0].btnArriba, -1},
        {"moveDown", filas[2].btnAbajo, -1},
        {"moveUp", filas[1].btnArriba, 99},
        {"moveDown", filas[1].btnAbajo, -5},
        {"fieldChecked", filas[5].chk, 99999},
        {"fieldChecked", filas[5].chk, p.available.Num()},
        {"fieldUnchecked", filas[0].chk, 3},
        {"fieldUnchecked", filas[5].chk, 0},
        {"moveDown", filas[5].chk, 0},
        {"fieldChecked", filas[0].chk, 7},
        {"fieldUnchecked", &p, -1},
        {"fieldChecked", nullptr, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.orden) + " " + std::to_string(c.etiqueta));
        if (c.etiqueta != -1) p.Pon_Etiqueta(c.sender, c.etiqueta);
        Manda(p, c.sender, c.orden);
        EXPECT_EQ(Elegidos(p), antes);
    }
}

// Left and right move the focused row's field up and down; on a focused button they do nothing
// and the focus stays where it was.
TEST_F(SelectorCampos, ArrowKeysMoveTheFocusedRow)
{
    Pon_Disposicion("21,41,22");
    TPageSelectorCampos p(&App(), 2);
    Muestra(p);
    p.SetFocus(Filas(p)[2].chk);
    Tecla(plat::VK_LEFT);
    EXPECT_EQ(Marcadas(p), "21,22,41");
    EXPECT_EQ(p.focusedElement, Filas(p)[1].chk);
    Tecla(plat::VK_LEFT);
    Tecla(plat::VK_LEFT);
    EXPECT_EQ(Marcadas(p), "22,21,41");
    Tecla(plat::VK_RIGHT);
    EXPECT_EQ(Marcadas(p), "21,22,41");
    EXPECT_EQ(p.focusedElement, Filas(p)[1].chk);
    // An available row's check box: nothing to move (its tag is its place among the available
    // fields, never a chosen one's).
    p.SetFocus(Filas(p)[4].chk);
    Tecla(plat::VK_LEFT);
    EXPECT_EQ(Marcadas(p), "21,22,41");
    TPDAUIEngineElement* boton = Filas(p)[1].btnAbajo;
    p.SetFocus(boton);
    for (int tecla : {plat::VK_LEFT, plat::VK_RIGHT}) {
        Tecla(tecla);
        EXPECT_EQ(Marcadas(p), "21,22,41");
        EXPECT_EQ(p.focusedElement, boton);
    }
}

// "ok" stores the layout, sets the panels' flag and closes with 1; "cancel" and Escape close
// with 0 and leave the layout as it was.
TEST_F(SelectorCampos, OkStoresTheLayoutCancelDropsTheEdits)
{
    struct Caso {
        int tecla;           // 0: the button
        const char* boton;
        const char* guardado;
        uint8_t resultado;
    } casos[] = {{0, "btnOk", "41,21,22", 1}, {0, "btnCancel", "21,41,22", 0}, {plat::VK_ESCAPE, "", "21,41,22", 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.boton);
        Pon_Disposicion("21,41,22");
        App().dataPanelsChanged = false;
        fondo->comandos.clear();
        TPageSelectorCampos p(&App(), 2);
        Muestra(p);
        p.endCommand = TPDAUIEngineCommand(nullptr, "fin");
        Pulsa(Filas(p)[1].btnArriba);
        if (c.tecla) {
            Tecla(c.tecla);
        } else {
            Toca(Elemento<TPDAUIEngineElement>(p, c.boton));
        }
        EXPECT_EQ(p.closing, 1);
        EXPECT_EQ(p.resultCode, c.resultado);
        std::vector<TEnumCampo> esperado;
        TCampos leidos;
        leidos << c.guardado;
        for (int i = 0; i < leidos.Num(); ++i) esperado.push_back(leidos[i].campo);
        EXPECT_EQ(Disposicion(), esperado);
        EXPECT_EQ(App().dataPanelsChanged, c.resultado == 1);
        ASSERT_TRUE(motor->ClosePage(&p, false));
        EXPECT_EQ(std::count(fondo->comandos.begin(), fondo->comandos.end(), "fin"), 1);
        Solo_Fondo();
    }
}

// A skin whose page lacks the list and its template reports both and still opens.
TEST_F(SelectorCampos, MissingElementsAreReported)
{
    Skin_Con("pageSelectorCampos", "<page id=\"pageSelectorCampos\" layout=\"Vertical\"><label id=\"x\" /></page>");
    motor->cajas.clear();
    TPageSelectorCampos p(&App(), 2);
    Muestra(p);
    EXPECT_EQ(motor->cajas, (std::vector<std::string>{": Element 'boxElements' not found in xml",
                                                      ": Element 'boxElementTemplate' not found in xml"}));
    EXPECT_TRUE(Filas(p).empty());
    TPDAUIEngineCommand ok(nullptr, "ok");
    p.OnCommand(ok);
    EXPECT_EQ(p.closing, 1);
}

}  // namespace
