/*
 * Builds, copies, searches and reads menus, which are trees: a vector owns its items and an item
 * owns at most one sub-menu, itself a vector. Reading therefore recurses between the two classes,
 * in one pair of methods for binary files and another for XML. The binary readers report trouble
 * by throwing, and the file-level Lee turns that into false with an error text; the XML readers
 * return false all the way up. Binary reading replaces the items of a vector, whereas XML reading
 * appends to them.
 */
#include "data/TVectorComandas.h"

#include <cstring>
#include <memory>

#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TFicheroOLM.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TItemXML.h"
#include "base/TParserXML.h"

TVectorComandas* Menu_Comandas2 = nullptr;
TVectorComandas* Menu_Comandas = nullptr;
TVectorComandas* Teclas_Comandas = nullptr;

namespace {

// The binary reads of a menu file: each one checked, a short one thrown.
int32_t Lee_Entero(TFicheroOLM& f)
{
    uint8_t b[4];
    if (!f.LeeTokenBin(b, 4)) throw kErrorLeeItem;
    // The lowest byte comes first: 2C 01 00 00 gives 0x12C, or 300. Each byte is widened to
    // unsigned before the shift, so a top byte of 80 or more does not overflow a signed int.
    return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

bool Lee_Booleano(TFicheroOLM& f)
{
    uint8_t b;
    if (!f.LeeTokenBin(&b, 1)) throw kErrorLeeItem;
    return b != 0;
}

void Lee_Texto(TFicheroOLM& f, DString& s)
{
    if (!f.Lee_Str_Bin(s)) throw kErrorLeeItem;
}

// True for a key that a key file may not bind: a digit, a letter, a numeric-pad digit or F1.
bool Tecla_Reservada(int32_t tecla)
{
    // The modifier bit is dropped first, so a reserved key stays reserved in combination: 0x2041
    // becomes 0x41, or 65, a letter.
    const int32_t k = tecla & ~0x2000;
    return (k >= 48 && k <= 57) || (k >= 65 && k <= 90) || (k >= 96 && k <= 105) || k == 112;
}

}  // namespace

// ---- TItemComanda

TItemComanda::~TItemComanda()
{
    // Recursive: the sub-menu deletes the items it owns, and each of them deletes its own
    // sub-menu.
    delete submenu;
}

TItemComanda& TItemComanda::operator=(const TItemComanda& other)
{
    if (this == &other) return *this;
    comanda = other.comanda;
    tecla = other.tecla;
    nombre = other.nombre;
    param = other.param;
    defecto = other.defecto;
    extra = other.extra;
    icono = other.icono;
    TVectorComandas* copia = nullptr;
    if (other.submenu) {
        // The copy goes into a new vector because vector assignment appends. The holder frees it
        // if copying throws, and this item then still has its old sub-menu.
        std::unique_ptr<TVectorComandas> nuevo(new TVectorComandas());
        *nuevo = *other.submenu;
        copia = nuevo.release();
    }
    // Deleted after the copy is complete, since other may itself be an item inside this sub-menu.
    delete submenu;
    submenu = copia;
    return *this;
}

DString TItemComanda::Nombre() const
{
    if (!nombre.IsEmpty()) return nombre;
    DString texto;
    NomComanda(comanda, texto);
    return texto;
}

void TItemComanda::Lee(TFicheroOLM& f, int depth)
{
    // The version decides which fields are present, and they must be read in file order. A version
    // 2 item is command, key, param, sub-menu flag, name, then the sub-menu; version 3 adds the
    // default mark, 4 the extra value and 6 the icon. Fields missing from an older file keep the
    // values they had.
    const int32_t version = f.Get_Version();
    comanda = static_cast<TComandasVelantis>(Lee_Entero(f));
    tecla = Lee_Entero(f);
    Lee_Texto(f, param);
    const bool con_submenu = Lee_Booleano(f);
    if (version >= 2) Lee_Texto(f, nombre);
    if (con_submenu) {
        if (!submenu) submenu = new TVectorComandas();
        submenu->Lee_Vector(f, depth + 1);
    }
    if (version >= 3) defecto = Lee_Booleano(f);
    if (version >= 4) extra = Lee_Entero(f);
    if (version >= 6) Lee_Texto(f, icono);
}

bool TItemComanda::Lee_XML(const TItemXML& node, DString& error)
{
    for (int i = 0; i < node.Num_Hijos(); ++i) {
        if (!node.Hijo(i)) continue;
        const TItemXML& hijo = node[i];
        if (hijo.nombre == "name") {
            nombre = hijo.texto;
        } else if (hijo.nombre == "command") {
            comanda = static_cast<TComandasVelantis>(hijo.texto.atoi());
        } else if (hijo.nombre == "param") {
            param = hijo.texto;
        } else if (hijo.nombre == "icon") {
            icono = hijo.texto;
        } else if (hijo.nombre == "Submenu") {
            // A second "Submenu" node reuses the vector made for the first, so its items are added
            // after the earlier ones.
            if (!submenu) submenu = new TVectorComandas();
            if (!submenu->Lee_Vector_XML(hijo, error)) return false;
        }
    }
    return true;
}

// ---- TVectorComandas: building

TVectorComandas::TVectorComandas(const char* name, bool keep_name) : TVectorComandas()
{
    conserva_nombre = keep_name;
    if (!name) return;
    fichero = name;
    if (keep_name) return;
    const char* punto = std::strrchr(name, '.');
    // The last dot marks the place, so "a.b.rkd" becomes "a.bL.rkd"; a name without a dot gets the
    // L at its end.
    fichero.Inserta("L", punto ? int(punto - name) : int(std::strlen(name)));
}

TVectorComandas& TVectorComandas::operator=(const TVectorComandas& other)
{
    fichero = other.fichero;
    conserva_nombre = other.conserva_nombre;
    modificado = other.modificado;
    valor_cabecera = other.valor_cabecera;
    Anyade_Vector_Copia(other);
    return *this;
}

void TVectorComandas::Anyade_Comanda(TComandasVelantis command, bool is_default, const char* name, const char* param,
                                     const char* icon)
{
    // Older marks are cleared because GetComandaDefault returns the first marked item, which would
    // otherwise hide the new one. Sub-menus keep theirs.
    if (is_default)
        for (int i = 0; i < Num(); ++i) (*this)[i].defecto = false;
    TItemComanda* item = new TItemComanda(command);
    item->defecto = is_default;
    if (name) item->nombre = name;
    if (param) item->param = param;
    if (icon) item->icono = icon;
    Inserta_En(item);
}

void TVectorComandas::Anyade_Comanda_norep(TComandasVelantis command)
{
    // Looks at this level alone; the same command inside a sub-menu does not prevent the addition.
    if (Busca(command) < 0) Inserta_En(new TItemComanda(command));
}

void TVectorComandas::Anyade_Popup(const char* caption, TVectorComandas* submenu)
{
    TItemComanda* item = new TItemComanda();
    if (caption) item->nombre = caption;
    // Ownership passes here: the item's destructor deletes the sub-menu, so it must come from new
    // and belong to no other item.
    item->submenu = submenu;
    Inserta_En(item);
}

void TVectorComandas::Anyade_Vector_Copia(const TVectorComandas& other)
{
    // Counted first: a vector copied onto its own end copies its items once.
    const int n = other.Num();
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<TItemComanda> copia(new TItemComanda());
        *copia = other[i];
        Inserta_En(copia.release());
    }
}

bool TVectorComandas::Anyade_Cjto_Comandas(const TVectorComandas& set)
{
    bool todas = true;
    // Stops at the first command not found. An empty set leaves todas true, so nothing is added,
    // not even a separator.
    for (int i = 0; i < set.Num() && todas; ++i) todas = Busca(set[i].comanda) >= 0;
    if (todas) return false;
    // Runs backwards so that a removal does not shift the items still to be visited. With 402,
    // 413, 151 here and a set of 413, 414, item 413 goes and the result is 402, 151, 10, 413, 414.
    for (int i = Num() - 1; i >= 0; --i)
        if (set.Busca((*this)[i].comanda) >= 0) Elimina(i);
    Inserta_En(new TItemComanda(Command_General_10));
    for (int i = 0; i < set.Num(); ++i) Inserta_En(new TItemComanda(set[i].comanda));
    return true;
}

void TVectorComandas::Asigna(const TVectorComandas& other)
{
    // Emptying the vector would destroy the source if both were the same. For the same reason
    // other must not be a sub-menu held by this vector.
    if (this == &other) return;
    Vacia(true);
    for (int i = 0; i < other.Num(); ++i) {
        const TItemComanda& de = other[i];
        std::unique_ptr<TItemComanda> item(new TItemComanda(de.comanda));
        item->tecla = de.tecla;
        item->nombre = de.nombre;
        item->param = de.param;
        item->defecto = de.defecto;
        if (de.submenu) {
            item->submenu = new TVectorComandas();
            item->submenu->Asigna(*de.submenu);
        }
        Inserta_En(item.release());
    }
}

// ---- TVectorComandas: look-ups

int TVectorComandas::Busca(TComandasVelantis command) const
{
    for (int i = 0; i < Num(); ++i)
        if ((*this)[i].comanda == command) return i;
    return -1;
}

int32_t TVectorComandas::Busca_Tecla_Comm(TComandasVelantis command) const
{
    const int i = Busca(command);
    return i < 0 ? 0 : (*this)[i].tecla;
}

TComandasVelantis TVectorComandas::GetComandaDefault() const
{
    for (int i = 0; i < Num(); ++i)
        if ((*this)[i].defecto) return (*this)[i].comanda;
    return Command_Ninguna;
}

bool TVectorComandas::Verifica_Teclas_Ok(DString& error) const
{
    const TItemComanda* mala = nullptr;
    // The loop does not stop at a match, so the last refused item is the one reported. An unbound
    // key, 0, passes.
    for (int i = 0; i < Num(); ++i)
        if (Tecla_Reservada((*this)[i].tecla)) mala = &(*this)[i];
    if (!mala) return true;
    DString texto;
    NomComanda(mala->comanda, texto);
    error = kErrorTeclas;
    error += texto;
    return false;
}

// ---- TVectorComandas: menu files

bool TVectorComandas::Lee(DString& error)
{
    // Must come first, as the paths below are all copies of this one.
    fichero.Set_Path_Exe();
    TStringNomFitx en_skin(fichero);
    en_skin.cd("symbols\\skins");
    // Config must exist by now, because the skin's folder name comes from it.
    en_skin.cd(Config->Windows.UISkin_Name.c_str());
    TStringNomFitx xml(fichero);
    xml.Cambia_Ext("cxml");
    TStringNomFitx rkm(fichero);
    rkm.Cambia_Ext("rkm");
    // For "SkMenuPPCL.rkd" the order is that name in the skin's folder, then "SkMenuPPCL.cxml",
    // "SkMenuPPCL.rkd" and "SkMenuPPCL.rkm" in the program folder.
    for (const TStringNomFitx* intento : {&en_skin, &xml, &fichero, &rkm}) {
        if (Lee(*intento, error)) return true;
    }
    return false;
}

bool TVectorComandas::Lee(const TStringNomFitx& file, DString& error)
{
    const bool es_xml = file.es_extension("cxml");
    TFicheroOLM f;
    // A binary file's first int is its version.
    if (!f.Abre(file, kFichLee | kFichBinario | (es_xml ? 0 : kFichVersion))) {
        error = Mensaje_Fichero(kIdiNoSeAbreFichero, file.c_str());
        return false;
    }
    try {
        if (es_xml) {
            if (!Lee_Vector_XML(f, error)) return false;
        } else {
            // The version read at the open: a shorter file left it unread.
            if (f.FileSize64() < 4) throw kErrorLeeItem;
            // Tested before Lee_Vector, which would empty the vector.
            if (f.Get_Version() > kVersionMenuMax) {
                error = file;
                error += " v1 ";
                error += Texto_Idioma_GPS(kIdiVersionDesconocida);
                return false;
            }
            // This value lies between the version and the item count; left unread, it would be
            // taken for the count.
            if (f.Get_Version() == 5 || f.Get_Version() == 6) valor_cabecera = Lee_Entero(f);
            Lee_Vector(f);
        }
    } catch (...) {
        error = kErrorLeeMenu;
        return false;
    }
    modificado = false;
    return true;
}

void TVectorComandas::Lee_Vector(TFicheroOLM& f, int depth)
{
    Vacia(true);
    // Bounds the recursion: level 32 is still read, level 33 throws. The vector has been emptied
    // by then, as it has when the count is refused.
    if (depth > kProfundidadMaxMenu) throw kErrorLeeVector;
    const int32_t n = Lee_Entero(f);
    if (n < 0 || n > kMaxItemsMenu) throw kErrorLeeVector;
    for (int32_t i = 0; i < n; ++i) {
        // Appended once whole: a short item does not join the menu.
        std::unique_ptr<TItemComanda> item(new TItemComanda());
        // The depth is passed on unchanged; the item adds one when it reads its sub-menu.
        item->Lee(f, depth);
        Inserta_En(item.release());
    }
}

bool TVectorComandas::Lee_Vector_XML(const TItemXML& node, DString& error)
{
    for (int i = 0; i < node.Num_Hijos(); ++i) {
        if (!node.Hijo(i) || node[i].nombre != "Item") continue;
        TItemComanda* item = new TItemComanda();
        // The vector owns the item from here, so the failure return below leaks nothing and leaves
        // the partly read item in the menu.
        Inserta_En(item);
        if (!item->Lee_XML(node[i], error)) return false;
    }
    return true;
}

bool TVectorComandas::Lee_Vector_XML(TFicheroOLM& f, DString& error)
{
    TItemXML raiz(kRaizMenuXML);
    TParserXML parser;
    f.Lee3BytesCodepageTexto();
    if (!parser.Lee_Documento(f, raiz, error, nullptr)) return false;
    if (raiz.nombre != kRaizMenuXML) {
        error = "The root element is not ";
        error += kRaizMenuXML;
        error += ": ";
        error += raiz.nombre;
        return false;
    }
    return Lee_Vector_XML(raiz, error);
}
