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

// Two independent tables drive the answers: textos holds the list fields, numbered by position,
// and props holds the property fields, found by their number. Retorna_Val_Campo_Global serves
// both, so one element can fill a list page and a properties page. A test fills the public members
// first; an accepted edit is written back into its Prop, where the test can read it.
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
        // The child is held through a pointer, so the returned reference stays good when hijos
        // grows, until Borra_Hijo erases that child.
        hijos.push_back(std::make_unique<ElementoGPSPrueba>(nombre, this));
        return *hijos.back();
    }
    // Deletes child i (its deletion notice goes out).
    void Borra_Hijo(size_t i) { hijos.erase(hijos.begin() + long(i)); }

    void ObtenHijos(VectorP<TElementoGPS>& list) override
    {
        // Ownership stays with hijos; an entry of the list dangles once its child is erased.
        for (auto& h : hijos) list.Inserta_En(h.get());
    }
    void Obten_Campos_Listas(TCampos& fields) override
    {
        // The number carries the index: the third text is field 90002, and
        // Retorna_Val_Campo_Global subtracts the base again.
        for (size_t i = 0; i < textos.size(); ++i) fields.Anyade(kCampoLista + TEnumCampo(i));
    }
    bool Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool, bool) override
    {
        // Properties are looked up first, so a Prop numbered 90000 or above hides the list text of
        // the same number.
        if (Prop* p = Busca(field)) {
            value.SetDouble(p->numero);
            value.texto = p->texto.c_str();
            return true;
        }
        const size_t i = size_t(field - kCampoLista);
        // With two texts, 90001 gives index 1 and 90002 is refused; a field below the base is
        // refused before i is used.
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
        // An empty menu answers false.
        return !menu.empty();
    }
    bool Visible_Modificable() override { return visibleModificable; }

    // ---- The property fields ----
    struct Prop {
        TEnumCampo campo;
        int magnitud = 0;
        bool editable = true;
        bool borrable = false;
        double numero = 0;
        std::string texto;
        std::vector<std::string> lista;   // the field's value list (Hay_Lista_Campo when set)
        bool conLista = false;
        bool rechaza = false;             // Modifica_Campo_Global2 refuses
        TElementoGPS* abre = nullptr;     // Retorna_Val_Campo_Elemento
        int comanda = 1;                  // GetComandaCampo
    };
    // The first match wins, and the pointer lasts only until props is resized.
    Prop* Busca(TEnumCampo f)
    {
        for (Prop& p : props)
            if (p.campo == f) return &p;
        return nullptr;
    }
    void Obten_Campos_Props(TCampos& fields) override
    {
        for (const Prop& p : props) fields.Anyade(p.campo);
    }
    bool Campo_Global_Editable(TEnumCampo f) const override
    {
        // Busca is not const, so this const method repeats its search.
        for (const Prop& p : props)
            if (p.campo == f) return p.editable;
        return false;
    }
    bool PropiedadDeleteable(TEnumCampo f) override { return Busca(f) && Busca(f)->borrable; }
    TEnumTipoMagnitudes Magnitud_Campo(TEnumCampo f) override
    {
        return Busca(f) ? TEnumTipoMagnitudes(Busca(f)->magnitud) : TM_NADA;
    }
    bool Hay_Lista_Campo(TEnumCampo f) override { return Busca(f) && Busca(f)->conLista; }
    bool Get_Lista_Campo(IDCcoord*, TEnumCampo f, VectorP<TValCampo>& list) override
    {
        Prop* p = Busca(f);
        if (!p || !p->conLista) return false;
        // The numbers go in tens, so the third entry has the number 20 and not its index 2.
        for (size_t i = 0; i < p->lista.size(); ++i) list.Inserta_En(new TValCampo(double(i) * 10, p->lista[i].c_str(), nullptr));
        return true;
    }
    bool Modifica_Campo_Global2(TEnumCampo f, TValCampo& v, DString& error) override
    {
        Prop* p = Busca(f);
        // A refusal leaves the Prop and escrituras as they were. The editable flag is not
        // consulted here.
        if (!p || p->rechaza) {
            error = "refused";
            return false;
        }
        p->numero = v.numero;
        p->texto = v.texto.c_str();
        ++escrituras;
        return true;
    }
    TElementoGPS* Retorna_Val_Campo_Elemento(TEnumCampo f) override { return Busca(f) ? Busca(f)->abre : nullptr; }
    int GetComandaCampo(TEnumCampo f) override { return Busca(f) ? Busca(f)->comanda : -1; }
    bool PropsGotoParentOk() override { return padreOk; }

    std::vector<Prop> props;
    bool padreOk = false;
    // Accepted writes, counted over all the properties together.
    int escrituras = 0;

    std::vector<std::unique_ptr<ElementoGPSPrueba>> hijos;
    std::vector<std::string> textos;              // the list fields' texts
    int icono = -1;                               // GetIcon's index
    std::string ficheroIcono;                     // and file
    std::vector<TComandasVelantis> menu;          // the context menu's commands
    bool visibleModificable = false;
};
