// What the field selector pages' tests share: settings of the test's own, the program's message
// boxes answered, and the rows of a selector read back as the list shows them.
#pragma once

#include <string>
#include <vector>

#include "PaginasFixture.h"
#include "support/ConfigPropia.h"
#include "ui/app/TPageSelectorCampos.h"
#include "ui/app/TPageSelectorFilas.h"
#include "ui/framework/TPDAUIEngineElementButton.h"

class SelectoresFixture : public PaginasFixture {
protected:
    // One row as shown: the field (by the row's tag), its name, ticked, the command, the buttons shown, the tags of
    // the check box and the buttons (equal, or -2 when not).
    struct Fila {
        TEnumCampo campo = -1;
        std::string nombre;
        bool marcada = false;
        std::string comando;
        bool arriba = false, abajo = false;
        int32_t etiqueta = -1;
        TPDAUIEngineElementCheckBox* chk = nullptr;
        TPDAUIEngineElement* btnArriba = nullptr;
        TPDAUIEngineElement* btnAbajo = nullptr;
    };

    void SetUp() override
    {
        PaginasFixture::SetUp();
        config.Pon();
        App().respuestaCaja = 1;
    }
    void TearDown() override
    {
        motor->hooks.translate = nullptr;
        App().dataPanelsChanged = false;
        Solo_Fondo();
        fondo->comandos.clear();
        config.Quita();
        PaginasFixture::TearDown();
    }
    // The rows of the page's list, in order.
    static std::vector<Fila> Filas(TPageSelectorFilas& p)
    {
        std::vector<Fila> v;
        for (int i = 0; p.boxElements && i < p.boxElements->children.Num(); ++i) {
            auto* fila = dynamic_cast<TPDAUIEngineElementBox*>(&p.boxElements->children[i]);
            if (!fila) continue;
            Fila f;
            f.chk = dynamic_cast<TPDAUIEngineElementCheckBox*>(fila->FindElement("chkElement"));
            f.btnArriba = fila->FindElement("btnMoveUp");
            f.btnAbajo = fila->FindElement("btnMoveDown");
            if (!f.chk || !f.btnArriba || !f.btnAbajo) continue;
            f.nombre = f.chk->label.c_str();
            f.marcada = f.chk->checked;
            f.comando = f.chk->onCommand.c_str();
            f.arriba = f.btnArriba->visible;
            f.abajo = f.btnAbajo->visible;
            f.etiqueta = p.Etiqueta(f.chk);
            if (p.Etiqueta(f.btnArriba) != f.etiqueta || p.Etiqueta(f.btnAbajo) != f.etiqueta) f.etiqueta = -2;
            f.campo = f.etiqueta;
            if (auto* c = dynamic_cast<TPageSelectorCampos*>(&p)) {
                const TCampos& lista = f.marcada ? c->selected : c->available;
                f.campo = 0 <= f.etiqueta && f.etiqueta < lista.Num() ? lista[f.etiqueta].campo : -1;
            }
            v.push_back(f);
        }
        return v;
    }
    // The field's long name.
    static std::string Nombre(TEnumCampo campo)
    {
        DString n;
        Nombre_Campo(campo, n, false);
        return n.c_str();
    }
    // The fields of the ticked rows, in order, joined by ",".
    static std::string Marcadas(TPageSelectorFilas& p)
    {
        std::string s;
        for (const Fila& f : Filas(p))
            if (f.marcada) s += (s.empty() ? "" : ",") + std::to_string(f.campo);
        return s;
    }
    // The row of the field; null when not shown.
    static const Fila* Busca(const std::vector<Fila>& filas, TEnumCampo campo)
    {
        for (const Fila& f : filas)
            if (f.campo == campo) return &f;
        return nullptr;
    }
    // The command raised by the element, as a tap on it raises it.
    static void Manda(TPageSelectorFilas& p, TPDAUIEngineElement* sender, const char* nombre)
    {
        TPDAUIEngineCommand c(sender, nombre);
        p.OnCommand(c);
    }
    // The element scrolled into view and tapped through the window.
    void Pulsa(TPDAUIEngineElement* e)
    {
        ASSERT_NE(e, nullptr);
        e->EnsureVisible();
        Toca(*e);
    }
    // The page on top of the engine's stack.
    TPDAUIEngineElementPage* Cima() { return motor->pageStack.Num() ? &motor->pageStack[motor->pageStack.Num() - 1] : nullptr; }

    ConfigPropia config;
};
