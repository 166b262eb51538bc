// The settings pages: reading options.cxml into the page tree, the visibility conditions and the
// element operations of a page.
#include "gps/options.h"

#include <new>

#include "base/TIdiomaDefGPS.h"
#include "base/TItemXML.h"
#include "base/TParserXML.h"
#include "base/TStringNomFitx.h"
#include "data/TCampoRegistrado.h"
#include "data/TCampos.h"

namespace {

// The order entries of the sub-pages start here.
constexpr int kOrdenPaginas = 1000;
// The magnitude a sub-page is registered with.
constexpr int32_t kMagnitudPagina = 27;
// The platform and product bits an element must have, when it names any.
constexpr int32_t kBitPlataforma = 2;
// Both bits are tested as masks: a prodvers of 6 passes because 6 & 4 is 4, while 3 does not.
constexpr int32_t kBitProducto = 4;

// The number an attribute holds; 0 when it is missing.
int32_t Numero(const TItemXML& item, const char* name) { return item.Valor_Hijo(name).atoi(); }

// The text with its first language reference replaced.
DString Traducido(DString text)
{
    // Without language tables the text comes back as it was read.
    if (Idioma_GPS) Idioma_GPS->Sustituye_Id_Idioma(text);
    return text;
}

// Reads a decimal number at text + *i, advancing past its digits; the value is held at the
// first one past the int32 range. False when no digit stands there.
bool Lee_Numero(const char* text, int& i, int64_t& n)
{
    // Here i and n stay untouched, so the caller must not use n after a false.
    if (text[i] < '0' || text[i] > '9') return false;
    n = 0;
    // Once n has passed INT32_MAX further digits are skipped, not added, so n cannot overflow; i
    // still moves on, and the caller finds whatever follows the number at text[i].
    for (; text[i] >= '0' && text[i] <= '9'; ++i)
        if (n <= INT32_MAX) n = n * 10 + (text[i] - '0');
    return true;
}

}  // namespace

// ---- TConfigManager

TConfigManager::TConfigManager(TElementoGPS* parent)
    : TElementoGPS(TOG_GENERICO, parent),
      campos(10, 10, true),
      paginas(0, 10, true),
      orden(10, 10),
      campo_pagina(-1),
      subir_ok(true)
{
    // A placeholder until Lee sets the name from the element.
    nombre = "Config";
}

// The members end in reverse order: the order, the sub-pages, the fields.
TConfigManager::~TConfigManager() = default;

// A missing attribute reads as 0 and so does not restrict. Both tests must pass, and the same
// filter serves fields, sub-pages and the single choices of a field.
bool TConfigManager::Pasa_Filtro(const TItemXML& item)
{
    const int32_t plataforma = Numero(item, "platform");
    const int32_t producto = Numero(item, "prodvers");
    return (plataforma == 0 || (plataforma & kBitPlataforma) != 0) && (producto == 0 || (producto & kBitProducto) != 0);
}

// The field is built with id -1 because its run-time name comes from its own members; the real id
// is put in once the object exists. A non-zero "extype" selects the special kind, and "type",
// "c1", "c2" and the choices are then not read.
std::unique_ptr<TCampoConfigBase> TConfigManager::Crea_Campo(const TItemXML& item)
{
    const DString etiqueta = item.Valor_Hijo("name");
    const int32_t especial = Numero(item, "extype");
    if (especial != 0) {
        std::unique_ptr<TCampoConfigRaro> raro(
            Verifica_Ptr(new (std::nothrow) TCampoConfigRaro(-1, especial, Numero(item, "aux"))));
        // A non-zero "campo" is used as the id directly and nothing is registered.
        const int32_t fijo = Numero(item, "campo");
        raro->campo = fijo != 0 ? fijo
                                : TCampoRegistrado::Registra(raro->Nombre_Registro().c_str(), etiqueta.c_str(),
                                                             raro->Magnitud_Registro());
        return raro;
    }
    const DString seccion = item.Valor_Hijo("c1");
    const DString clave = item.Valor_Hijo("c2");
    std::unique_ptr<TCampoConfigAdv> adv(Verifica_Ptr(new (std::nothrow) TCampoConfigAdv(
        -1, Numero(item, "type"), seccion.c_str(), clave.c_str(), Numero(item, "mag"))));
    for (int i = 0; i < item.Num_Hijos(); ++i) {
        // A child slot can be empty, so it is tested before item[i] makes a reference of it.
        if (!item.Hijo(i)) continue;
        const TItemXML& valor = item[i];
        // Choices are filtered one by one, so the same field can offer different values per
        // platform or product.
        if (valor.nombre != "Value" || !Pasa_Filtro(valor)) continue;
        const DString id = valor.Valor_Hijo("id");
        const DString texto = Traducido(valor.Valor_Hijo("Text"));
        // The emptiness test looks at the text as written in the file, before translation.
        if (id.IsEmpty() || valor.Valor_Hijo("Text").IsEmpty()) continue;
        adv->valores.Inserta_En(Verifica_Ptr(new (std::nothrow) TValCampo(Datof(id.c_str(), false), texto.c_str(), nullptr)));
    }
    // Registered with the resolved magnitude, not the attribute: a type 1 field without "mag" is
    // registered with 20.
    adv->campo = TCampoRegistrado::Registra(adv->Nombre_Registro().c_str(), etiqueta.c_str(), adv->magnitud);
    return adv;
}

void TConfigManager::Anyade_Campo(std::unique_ptr<TCampoConfigBase> field)
{
    // Taken before the insertion, so it is the position the new field is about to get.
    const int indice = campos.Num();
    campos.Inserta_En(field.get());
    // Ownership is given up only after the list holds the pointer; if the insertion threw, the
    // field would still be freed.
    field.release();
    orden.Insert(indice);
}

void TConfigManager::Anyade_Pagina(const TItemXML& item)
{
    std::unique_ptr<TConfigManager> pagina(Verifica_Ptr(new (std::nothrow) TConfigManager(this)));
    // Reads the whole subtree below this sub-page, recursively, before the page is attached here.
    pagina->Lee(item);
    // Without "upok" the constructor's true stands; only a value read as 0 blocks going up.
    if (!item.Valor_Hijo("upok").IsEmpty()) pagina->subir_ok = Numero(item, "upok") != 0;
    // Needs Lee to have run, since the name comes from there. It is the translated name, so the
    // registered key follows the language in use.
    const DString nombre_pagina(pagina->nombre.c_str());
    DString clave("CnfR::");
    clave << nombre_pagina;
    pagina->campo_pagina = TCampoRegistrado::Registra(clave.c_str(), nombre_pagina.c_str(), kMagnitudPagina);
    const int indice = paginas.Num();
    paginas.Inserta_En(pagina.get());
    pagina.release();
    // The offset tells pages from fields in one list: the third sub-page is stored as 1002. It
    // holds only while a page has fewer than 1000 fields.
    orden.Insert(kOrdenPaginas + indice);
}

void TConfigManager::Lee(const TItemXML& item)
{
    // Nothing is cleared first, so a second call on the same page would append to its fields and
    // sub-pages.
    nombre = Traducido(item.Valor_Hijo("name")).c_str();
    for (int i = 0; i < item.Num_Hijos(); ++i) {
        if (!item.Hijo(i)) continue;
        const TItemXML& hijo = item[i];
        if (hijo.Num_Hijos() == 0 && hijo.es_atributo) continue;  // an attribute
        if (hijo.nombre == "Property") {
            if (!Pasa_Filtro(hijo)) continue;
            std::unique_ptr<TCampoConfigBase> campo = Crea_Campo(hijo);
            // The condition is kept as text and evaluated at each listing, because it depends on
            // the current value of other fields.
            campo->visible = hijo.Valor_Hijo("visible");
            const DString comanda = hijo.Valor_Hijo("command");
            // The test keeps a missing command at -1, apart from an explicit "0".
            if (!comanda.IsEmpty()) campo->comanda = comanda.atoi();
            Anyade_Campo(std::move(campo));
        } else if (hijo.nombre == "TConfigManager") {
            // Elements of any other name are passed over without an error.
            if (Pasa_Filtro(hijo)) Anyade_Pagina(hijo);
        }
    }
}

// "0...": never. "i" or "s" and a field number n (1-based among the page's fields; a number
// beyond them: always), then nothing: the field's number is not 0, or its text not empty; then
// "==" and a rest: the number cut to an integer equals the rest read as an integer, or the text
// equals the rest. Anything else: always.
bool TConfigManager::Condicion_Visible(const DString& condition)
{
    const char* c = condition.c_str();
    if (c[0] == '0') return false;
    if (c[0] != 'i' && c[0] != 's') return true;
    int i = 1;
    int64_t n = 0;
    if (!Lee_Numero(c, i, n)) return true;
    // The count covers only fields that passed the filter: "i3" means the third field kept, not
    // the third "Property" of the file. Sub-pages do not count.
    if (n < 1 || n > campos.Num()) return true;
    TValCampo valor;
    // The result is not needed: the field classes clear number and text before reading, so a
    // failed read compares as 0 and empty.
    campos[static_cast<int>(n - 1)].Lee_Valor(valor);
    const bool entero = c[0] == 'i';
    // Lee_Numero left i just past the digits, so the end of the text here means a bare "i2" or
    // "s2".
    if (c[i] == '\0') return entero ? valor.numero != 0 : !valor.texto.IsEmpty();
    if (c[i] != '=' || c[i + 1] != '=') return true;
    // For "s3==abc" i is 2, so the rest starts at index 4 and is "abc", taken verbatim with any
    // spaces.
    const char* resto = c + i + 2;
    return entero ? valor.AsInteger() == DString(resto).atoi() : valor.texto == resto;
}

TCampoConfigBase* TConfigManager::Busca_Campo(TEnumCampo field) const
{
    // A linear search in file order; the protocol methods below use it to tell whether an id
    // belongs to this page.
    for (int i = 0; i < campos.Num(); ++i)
        if (campos[i].campo == field) return &campos[i];
    return nullptr;
}

void TConfigManager::Obten_Campos_Props(TCampos& fields)
{
    // Following the order list, not the two vectors, keeps fields and sub-pages mixed as in the
    // file.
    for (int k = 0; k < orden.Num(); ++k) {
        const int o = orden[k];
        // Entry 1001 gives paginas[1]. Sub-pages have no condition and are listed unconditionally.
        if (o >= kOrdenPaginas) {
            fields.Anyade(paginas[o - kOrdenPaginas].campo_pagina);
            continue;
        }
        TCampoConfigBase& campo = campos[o];
        // Evaluated afresh on each call, so a changed setting shows or hides its dependants at the
        // next listing.
        if (campo.Es_Disponible() && (campo.visible.IsEmpty() || Condicion_Visible(campo.visible)))
            fields.Anyade(campo.campo);
    }
}

bool TConfigManager::Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units,
                                              bool with_unit)
{
    TCampoConfigBase* campo = Busca_Campo(field);
    if (!campo || !campo->Lee_Valor(value)) return false;
    // Fields that deliver only a number leave the text empty, and it is formatted here; a text
    // already set is left alone.
    if (value.texto.IsEmpty()) Prepara_String_Campo(field, value, keep_internal_units, with_unit);
    return true;
}

bool TConfigManager::Campo_Global_Editable(TEnumCampo field) const
{
    const TCampoConfigBase* campo = Busca_Campo(field);
    // An id that is not on this page counts as editable.
    return !campo || campo->Es_Editable();
}

bool TConfigManager::Modifica_Campo_Global2(TEnumCampo field, TValCampo& value, DString& /*error*/)
{
    TCampoConfigBase* campo = Busca_Campo(field);
    // False covers both an unknown id and a value the field refused; the error text is not filled.
    return campo && campo->Guarda_Valor(value);
}

bool TConfigManager::Get_Lista_Campo(IDCcoord* view, TEnumCampo field, VectorP<TValCampo>& list)
{
    TCampoConfigBase* campo = Busca_Campo(field);
    if (!campo) return false;
    // A field without choices of its own falls back to the list the base element offers for the
    // id.
    return campo->Lista_Valores(list) || TElementoGPS::Get_Lista_Campo(view, field, list);
}

TEnumTipoMagnitudes TConfigManager::Magnitud_Campo(TEnumCampo field)
{
    const TCampoConfigBase* campo = Busca_Campo(field);
    // The :: is required, since the member of the same name hides the free function.
    return campo ? campo->Magnitud() : ::Magnitud_Campo(field);
}

int TConfigManager::GetComandaCampo(TEnumCampo field)
{
    const TCampoConfigBase* campo = Busca_Campo(field);
    return campo ? campo->Comanda() : -1;
}

bool TConfigManager::PropiedadDeleteable(TEnumCampo field)
{
    const TCampoConfigBase* campo = Busca_Campo(field);
    return campo && campo->Es_Borrable();
}

TElementoGPS* TConfigManager::Retorna_Val_Campo_Elemento(TEnumCampo field)
{
    // Only ids of sub-pages match; an ordinary field gives null. The page returned stays owned by
    // this one.
    for (int i = 0; i < paginas.Num(); ++i)
        if (paginas[i].campo_pagina == field) return &paginas[i];
    return nullptr;
}

void TConfigManager::ObtenHijos(VectorP<TElementoGPS>& list)
{
    // The pointers stay owned by paginas, so the receiving list must not delete them.
    for (int i = 0; i < paginas.Num(); ++i) list.Inserta_En(&paginas[i]);
}

int TConfigManager::TieneHijos() const { return paginas.Num(); }

// The top page is built with a null parent, so there is nothing to go up to.
bool TConfigManager::PropsGotoParentOk() { return subir_ok && padre != nullptr; }

bool TConfigManager::Busca_Elemento_GPS(const TElementoGPS& element) const
{
    // Compared by address, then depth first through the sub-pages.
    if (&element == this) return true;
    for (int i = 0; i < paginas.Num(); ++i)
        if (paginas[i].Busca_Elemento_GPS(element)) return true;
    return false;
}

// ---- TConfigManagerMain

TConfigManagerMain::TConfigManagerMain() : TConfigManager(nullptr) {}

// ---- building the tree

bool Crea_Arbol_Opciones(std::unique_ptr<TConfigManagerMain>& tree, DString& error, const char* file)
{
    // Destroys the former tree first, so pointers to its pages are invalid from here on, even if
    // the reading then fails.
    tree.reset();
    std::unique_ptr<TConfigManagerMain> raiz(Verifica_Ptr(new (std::nothrow) TConfigManagerMain()));
    TStringNomFitx nombre(file ? file : kFicheroOpciones);
    // Only the default name is placed in the program folder; a name given by the caller is used as
    // it is.
    if (!file) nombre.Set_Path_Exe();
    TItemXML documento("");
    TParserXML parser;
    if (!parser.Lee_Fichero(nombre, documento, error)) return false;
    raiz->Lee(documento);
    // Handed over only once fully read, so the caller does not see a half-built tree.
    tree = std::move(raiz);
    return true;
}
