/*
 * Builds and searches a tree in which each node owns its children through a list created by Lista
 * on the first insertion. Deleting a node therefore frees its whole subtree. Read methods treat a
 * null list as having no children.
 */
#include "base/TItemXML.h"

#include <cstring>
#include <memory>

TItemXML::TItemXML(const char* name)
    : nombre(name ? name : ""), es_atributo(1), es_declaracion(0), hijos(nullptr), handle(0)
{
}

TItemXML::~TItemXML() { delete hijos; }

void TItemXML::Vacia()
{
    delete hijos;
    // Reset at once, because Num_Hijos, Lista and the destructor all go by this pointer.
    hijos = nullptr;
    nombre = "";
    texto = "";
    es_atributo = 1;
    es_declaracion = 0;
    handle = 0;
}

int TItemXML::Num_Hijos() const { return hijos ? hijos->Num() : 0; }

bool TItemXML::Hijo(int i) const { return hijos && hijos->Existe(i); }

TItemXML& TItemXML::operator[](int i) const
{
    // A null list is reported here, before the dereference below.
    if (!hijos) Error_Vectores_DG_x(7, "", 0, i);
    return (*hijos)[i];
}

TItemsGPX& TItemXML::Lista()
{
    if (!hijos) hijos = Verifica_Ptr(new (std::nothrow) TItemsGPX());
    return *hijos;
}

int TItemXML::Inserta_Hijo(const char* name, const char* text, bool attribute)
{
    std::unique_ptr<TItemXML> hijo(Verifica_Ptr(new (std::nothrow) TItemXML(name)));
    hijo->texto = text ? text : "";
    hijo->es_atributo = attribute ? 1 : 0;
    const int i = Lista().Inserta_En(hijo.get());
    // Released only once the list holds the child; an exception during insertion still frees it.
    hijo.release();
    return i;
}

void TItemXML::Anyade_Hijo(TItemXML* node)
{
    // Ownership passes on entry: if the append throws, node is deleted, so the caller must not
    // delete it.
    std::unique_ptr<TItemXML> hijo(node);
    Lista().Inserta_En(node);
    hijo.release();
}

TItemXML* TItemXML::Nuevo_Hijo(const char* name)
{
    TItemXML* hijo = Verifica_Ptr(new (std::nothrow) TItemXML(name));
    Anyade_Hijo(hijo);
    return hijo;
}

DString TItemXML::Valor_Hijo(const char* name) const
{
    const int n = Num_Hijos();
    for (int i = 0; i < n; ++i)
        if (hijos->Existe(i) && (*hijos)[i].nombre.Strcmp(name) == 0) return (*hijos)[i].texto;
    return DString("");
}

const char* Nombre_Sin_Prefijo(const char* name)
{
    // The last colon counts: "a:b:c" gives "c", and "gpx:" gives an empty name.
    const char* dos_puntos = std::strrchr(name, ':');
    return dos_puntos ? dos_puntos + 1 : name;
}
