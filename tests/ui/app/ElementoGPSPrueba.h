// A data element of the pages' tests: a name, children it owns, list fields with fixed texts,
// an icon, a context menu and a switchable visibility, each set by the test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/TCampos.h"
#include "data/TElementoGPS.h"
#include "data/TValCampo.h"
#include "data/TVectorComandas.h"

class ElementoGPSPrueba : public TElementoGPS {
public:
    // The list fields are numbered from here.
    static constexpr TEnumCampo kCampoLista = 90000;

    explicit ElementoGPSPrueba(const char* nombre, TElementoGPS* padre = nullptr) : TElementoGPS(TOG_GENERICO, padre)
    {
        Set_Nombre(TStringNomFitx(nombre));
    }
    // A new child with that name.
    ElementoGPSPrueba& Hijo(const char* nombre)
    {
        hijos.push_back(std::make_unique<ElementoGPSPrueba>(nombre, this));
        return *hijos.back();
    }
    // Deletes child i (its deletion notice goes out).
    void Borra_Hijo(size_t i) { hijos.erase(hijos.begin() + long(i)); }

    void ObtenHijos(VectorP<TElementoGPS>& list) override
    {
        for (auto& h : hijos) list.Inserta_En(h.get());
    }
    void Obten_Campos_Listas(TCampos& fields) override
    {
        for (size_t i = 0; i < textos.size(); ++i) fields.Anyade(kCampoLista + TEnumCampo(i));
    }
    bool Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool, bool) override
    {
        const size_t i = size_t(field - kCampoLista);
        if (field < kCampoLista || i >= textos.size()) return false;
        value.SetString(textos[i].c_str());
        return true;
    }
    TDibIGyMask* GetIcon(int& index, TStringNomFitx& file) override
    {
        index = icono;
        file = ficheroIcono.c_str();
        return nullptr;
    }
    bool SetMenuPopup(TVectorComandas& m, bool, bool, int) override
    {
        for (TComandasVelantis c : menu) m.Anyade_Comanda(c, false);
        return !menu.empty();
    }
    bool Visible_Modificable() override { return visibleModificable; }

    std::vector<std::unique_ptr<ElementoGPSPrueba>> hijos;
    std::vector<std::string> textos;              // the list fields' texts
    int icono = -1;                               // GetIcon's index
    std::string ficheroIcono;                     // and file
    std::vector<TComandasVelantis> menu;          // the context menu's commands
    bool visibleModificable = false;
};
