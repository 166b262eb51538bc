#include "data/TVectorComandas.h"

#include <cstring>

TVectorComandas* Menu_Comandas2 = nullptr;
TVectorComandas* Menu_Comandas = nullptr;
TVectorComandas* Teclas_Comandas = nullptr;

TItemComanda::~TItemComanda()
{
    delete submenu;
}

TVectorComandas::TVectorComandas(const char* name, bool keep_name) : TVectorComandas()
{
    if (!name) return;
    fichero = name;
    if (keep_name) return;
    const char* punto = std::strrchr(name, '.');
    fichero.Inserta("L", punto ? int(punto - name) : int(std::strlen(name)));
}

void TVectorComandas::Anyade_Comanda(TComandasVelantis command, bool is_default, const char* name, const char* param,
                                     const char* icon)
{
    if (is_default)
        for (int i = 0; i < Num(); ++i) (*this)[i].defecto = false;
    TItemComanda* item = new TItemComanda(command);
    item->defecto = is_default;
    if (name) item->nombre = name;
    if (param) item->param = param;
    if (icon) item->icono = icon;
    Inserta_En(item);
}

void TVectorComandas::Anyade_Popup(const char* caption, TVectorComandas* submenu)
{
    TItemComanda* item = new TItemComanda();
    if (caption) item->nombre = caption;
    item->submenu = submenu;
    Inserta_En(item);
}

int TVectorComandas::Busca(TComandasVelantis command) const
{
    for (int i = 0; i < Num(); ++i)
        if ((*this)[i].comanda == command) return i;
    return -1;
}

TComandasVelantis TVectorComandas::GetComandaDefault() const
{
    for (int i = 0; i < Num(); ++i)
        if ((*this)[i].defecto) return (*this)[i].comanda;
    return Command_Ninguna;
}
