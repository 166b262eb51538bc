/*
 * Supplies the base behaviour of tree elements: identity, parent links, change flags and neutral
 * answers for operations a derived class leaves alone. Calls such as TeModifique, SaveElement and
 * GetPathIcons climb the parent pointers, while sibling navigation goes up one step and asks the
 * parent's ObtenHijos for its list. Storing a parent does not add the element to that list, so
 * callers keep the two in step. The naming counter and the deletion listeners are shared by the
 * whole process.
 */
#include "data/TElementoGPS.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "base/FormatoIdioma.h"
#include "data/TCampos.h"
#include "data/TValCampo.h"
#include "geodesy/TRectCoordProy.h"

namespace {

// The counter of SetNewNameAutoNumeric, shared by every element of the process.
std::atomic<int32_t> Contador_Nombres{1};
// Names SetNewNameAutoNumeric tries before it gives up.
constexpr int kIntentosNombre = 100;
// The number of listeners, which lets a destructor skip the lock while there are none; -1 once
// the list itself is gone at unload, so that elements dying later reach nothing.
std::atomic<int32_t> Num_Avisos{0};
// The listeners every element's destructor calls, under their lock (recursive: a listener may
// delete elements).
struct TAvisos {
    // The body runs before the members are destroyed, so the count already reads -1 when the lock
    // and the list go away.
    ~TAvisos() { Num_Avisos.store(-1); }
    std::recursive_mutex cerrojo;
    std::vector<std::pair<TElementoGPS::TAvisoBorrado, void*>> lista;
};
TAvisos& Avisos()
{
    // Built on the first call, so listeners can register even while other statics are being
    // initialised. Callers test for a negative count first, because this object must not be
    // touched after its destruction.
    static TAvisos avisos;
    return avisos;
}

// The siblings of e as its parent lists them (not owned); false for a root.
bool Hermanos(TElementoGPS& e, VectorP<TElementoGPS>& list)
{
    TElementoGPS* padre = e.GetPadre();
    if (!padre) return false;
    padre->ObtenHijos(list);
    return true;
}

}  // namespace

TElementoGPS::TElementoGPS(TTipoObjetoGPS type, TElementoGPS* parent)
    : tipo(type), num_block_w(0), num_block_r(0), flags(kFlagVisible), padre(parent)
{
}

// The copy points to the same parent but is not in that parent's child list, so Siguiente_Elem
// returns null for it until it is inserted there.
TElementoGPS::TElementoGPS(const TElementoGPS& other)
    : nombre(other.nombre), tipo(other.tipo), num_block_w(0), num_block_r(0), flags(other.flags), padre(other.padre)
{
}

TElementoGPS& TElementoGPS::operator=(const TElementoGPS& other)
{
    if (this == &other) return *this;
    nombre = other.nombre;
    tipo = other.tipo;
    flags = other.flags;
    padre = other.padre;
    return *this;
}

void TElementoGPS::Anyade_Aviso_Borrado(TAvisoBorrado hook, void* contexto)
{
    if (hook == nullptr || Num_Avisos.load() < 0) return;
    TAvisos& a = Avisos();
    std::lock_guard<std::recursive_mutex> l(a.cerrojo);
    a.lista.emplace_back(hook, contexto);
    Num_Avisos.store(int32_t(a.lista.size()));
}

void TElementoGPS::Quita_Aviso_Borrado(TAvisoBorrado hook, void* contexto)
{
    if (Num_Avisos.load() < 0) return;
    TAvisos& a = Avisos();
    std::lock_guard<std::recursive_mutex> l(a.cerrojo);
    const auto it = std::find(a.lista.begin(), a.lista.end(), std::make_pair(hook, contexto));
    if (it != a.lista.end()) a.lista.erase(it);
    Num_Avisos.store(int32_t(a.lista.size()));
}

TElementoGPS::~TElementoGPS()
{
    // Covers both cases without calls: 0 for no listeners, -1 for a list already destroyed.
    if (Num_Avisos.load() <= 0) return;
    TAvisos& a = Avisos();
    std::lock_guard<std::recursive_mutex> l(a.cerrojo);
    // By index: a listener may remove itself or others while it runs.
    for (size_t i = 0; i < a.lista.size(); ++i) {
        // A copy, because the listener may add or remove entries and so move or free the storage
        // behind a reference.
        const auto aviso = a.lista[i];
        aviso.first(aviso.second, *this);
        // A different entry at i means the list shifted down, so the index steps back to meet the
        // newcomer. If B of A, B, C removes itself at i = 1, C moves to 1; i drops to 0 and the
        // loop raises it to 1 again. At i = 0 the unsigned decrement wraps and the increment
        // restores 0.
        if (i < a.lista.size() && a.lista[i] != aviso) --i;
    }
}

TElementoGPS* TElementoGPS::GetPadreTipo(TTipoObjetoGPS t)
{
    for (TElementoGPS* e = this; e; e = e->padre)
        if (e->tipo == t) return e;
    return nullptr;
}

TElementoGPS* TElementoGPS::GetMain()
{
    TElementoGPS* e = this;
    while (e->padre) e = e->padre;
    return e;
}

bool TElementoGPS::SetNewNameAutoNumeric(const TStringNomFitx& pattern)
{
    if (pattern.strstr("%d") < 0) return false;
    // Each try uses up a number, even when the name is taken, and concurrent callers get different
    // numbers. With the counter at 5 and files for 5 and 6 present, the element takes 7 and the
    // next call starts at 8. After a failed call the counter stays a hundred further on.
    for (int intento = 0; intento < kIntentosNombre; ++intento) {
        const int32_t n = Contador_Nombres.fetch_add(1);
        const TStringNomFitx nombre_nuevo(Formatea_Idioma(pattern.c_str(), {n}).c_str());
        if (!nombre_nuevo.Verifica_Existencia_Archivo()) {
            nombre = nombre_nuevo;
            return true;
        }
    }
    return false;
}

TElementoGPS* TElementoGPS::Siguiente_Elem(int step)
{
    if (step != -1 && step != 1) return nullptr;
    VectorP<TElementoGPS> lista(100, 100, false);
    if (!Hermanos(*this, lista) || lista.Num() == 0) return nullptr;
    const int i = lista.Busca(this);
    if (i < 0) return nullptr;
    const int pos = i + step;
    if (pos >= 0 && pos < lista.Num()) return &lista[pos];
    // Only -1 or the count itself gets here. With three siblings, stepping back from 0 gives -1
    // and returns index 2; stepping on from 2 gives 3 and returns index 0. An only child gets
    // itself back.
    return pos == -1 ? &lista[lista.Num() - 1] : &lista[0];
}

bool TElementoGPS::Siguientes_Info(DString& text, bool& previous, bool& next)
{
    VectorP<TElementoGPS> lista(100, 100, false);
    if (!Hermanos(*this, lista) || lista.Num() < 2) return false;
    const int i = lista.Busca(this);
    if (i < 0) return false;
    text << (i + 1) << '/' << lista.Num();
    // Both directions are open because Siguiente_Elem wraps round. The third of five appends "3/5"
    // to what text already holds.
    previous = true;
    next = true;
    return true;
}

void TElementoGPS::Ordena_Por_Nombre(VectorP<TElementoGPS>& list)
{
    // An empty list passes hi = -1, so the sort loop does not run. Elements of equal name may
    // change their relative order.
    Quicksort(list, 0, list.Num() - 1,
              [](const TElementoGPS& a, const TElementoGPS& b) { return a.nombre.Strcmp(b.nombre.c_str()) < 0; });
}

void TElementoGPS::Obten_String_Campos(DString& text, const TCampos& fields, bool abbreviated)
{
    text.Deletea();
    for (int i = 0; i < fields.Num(); ++i) {
        const TEnumCampo campo = fields[i].campo;
        DString nombre_campo;
        if (abbreviated) Abreviacion_Campo(campo, nombre_campo);
        else Nombre_Campo(campo, nombre_campo, false);
        TValCampo valor;
        // The virtual call lets the derived class supply the value, here not in internal units and
        // with its unit. A field without a value still gets its name and colon.
        const bool hay = Retorna_Val_Campo_Global(campo, valor, false, true);
        text << nombre_campo << ": ";
        if (hay) text << (campo == kCampoPassword ? "****" : valor.texto.c_str());
        text << "  ";
    }
}

void TElementoGPS::Pinta_Elemento(IDCcoord&, int, int64_t, TParamsSubTDib*) {}

void TElementoGPS::Hint_Elemento(DString& text, int64_t, TPuntoCoord*)
{
    text.Deletea();
}

void TElementoGPS::Nom__Elemento(DString& text)
{
    text = nombre.nom_fitx_ext();
}

TContenedor* TElementoGPS::GetContenedor(int) { return nullptr; }

bool TElementoGPS::CreateContenedor() { return false; }

void TElementoGPS::Vacia()
{
    // A visible, modified element has flags 4 + 32 = 36; setting bit 0 gives 37 and clearing bit 5
    // leaves 5. The name is kept, and releasing content is left to the derived class.
    flags = (flags | kFlagNoGuardado) & ~kFlagModificado;
}

bool TElementoGPS::GravateI(DString& error, TMonitorProc* monitor)
{
    return GravateComo(nombre, error, monitor);
}

bool TElementoGPS::GravateComo(const TStringNomFitx&, DString& error, TMonitorProc*)
{
    error = "Save: Command not implemented";
    return false;
}

bool TElementoGPS::Lee(const TStringNomFitx&, DString& error, TMonitorProc*)
{
    error = "Load: Command not implemented";
    return false;
}

// A class that chooses its reader by the hint has to override this one, since the last three
// arguments are dropped here.
bool TElementoGPS::LeeEx(const TStringNomFitx& name, DString& error, TMonitorProc* monitor, bool, const char*, int)
{
    return Lee(name, error, monitor);
}

bool TElementoGPS::GravaStream(TFicheroOLM&, const char*, DString&, TMonitorProc*, const char*) { return false; }

bool TElementoGPS::LeeStream(TFicheroOLM&, const char*, DString&, TMonitorProc*) { return false; }

bool TElementoGPS::Es_Vacio() const { return false; }

bool TElementoGPS::Valida(DString&) { return true; }

TStringNomFitx TElementoGPS::Get_Nom_Guardar_Como() { return nombre; }

void TElementoGPS::Cambia_Datums_Todo(int, int) {}

bool TElementoGPS::Retorna_Val_Campo_Global(TEnumCampo, TValCampo&, bool, bool) { return false; }

bool TElementoGPS::Retorna_Val_Campo_Punto(TEnumCampo, int, TValCampo&, bool, bool) { return false; }

TElementoGPS* TElementoGPS::Retorna_Val_Campo_Elemento(TEnumCampo) { return nullptr; }

bool TElementoGPS::PropsGotoParentOk() { return false; }

bool TElementoGPS::Incre_Extremos(TRectCoord&) { return false; }

bool TElementoGPS::Incre_Extremos2(TRectCoordProy& rect)
{
    return Incre_Extremos(rect.rect);
}

int TElementoGPS::BuscaPosHijo(const TElementoGPS*) const { return -1; }

bool TElementoGPS::Clonate(TTipoObjetoGPS, void*) const { return false; }

// Hermanos relies on this: a parent that does not override it lists nobody, so its children get
// null from Siguiente_Elem and false from Siguientes_Info.
void TElementoGPS::ObtenHijos(VectorP<TElementoGPS>&) {}

void TElementoGPS::ObtenHijos_Adv(VectorP<TElementoGPS>& list, bool)
{
    ObtenHijos(list);
}

void TElementoGPS::ObtenHijos_Export(VectorP<TElementoGPS>& list)
{
    ObtenHijos(list);
}

TElementoGPS* TElementoGPS::ObtenHijoSelect() { return nullptr; }

int TElementoGPS::TieneHijos() const { return 0; }

TDibIGyMask* TElementoGPS::GetIcon(int& index, TStringNomFitx& file)
{
    index = -1;
    file.Deletea();
    return nullptr;
}

bool TElementoGPS::NombreElemNatural() const { return true; }

bool TElementoGPS::RequierePreguntarProy(const TStringNomFitx&) const { return false; }

void TElementoGPS::Obten_Campos_Props(TCampos&) {}

void TElementoGPS::Obten_Campos_Listas(TCampos& fields)
{
    Obten_Campos_Props(fields);
}

bool TElementoGPS::Campo_Global_Editable(TEnumCampo) const { return false; }

bool TElementoGPS::Modifica_Campo_Global2(TEnumCampo, TValCampo&, DString&) { return false; }

int TElementoGPS::Tipo_Firma() const { return 0; }

bool TElementoGPS::Cancela_Firma(int) { return true; }

bool TElementoGPS::Desplaza_Orden_hijo(TElementoGPS*, int) { return false; }

TEnumTipoMagnitudes TElementoGPS::Magnitud_Campo(TEnumCampo field)
{
    // The leading :: selects the global function; without it the name would find this method and
    // recurse without end.
    return ::Magnitud_Campo(field);
}

int TElementoGPS::GetComandaCampo(TEnumCampo) { return 1; }

bool TElementoGPS::Mantiene_Archivos_Abiertos(const TStringNomFitx&) const { return false; }

bool TElementoGPS::Visible_Modificable() { return false; }

void TElementoGPS::Visible_Modificado() {}

void TElementoGPS::Set_Default_New_Name() {}

bool TElementoGPS::Busca_Elemento_GPS(const TElementoGPS&) const { return false; }

bool TElementoGPS::SaveElement(TElementoGPS* child)
{
    // The child travels up unchanged until an ancestor's override handles it; if none does, the
    // root ends the climb with false. DeleteElement works the same way.
    return padre ? padre->SaveElement(child) : false;
}

bool TElementoGPS::DeleteElement(TElementoGPS* child)
{
    return padre ? padre->DeleteElement(child) : false;
}

TElementoGPS* TElementoGPS::LoadElement(TStringNomFitx&) { return nullptr; }

void TElementoGPS::TeModifique()
{
    flags |= kFlagModificado;
    // The climb goes on even if the parent is already marked, and being virtual it lets an
    // ancestor override react or stop it.
    if (padre) padre->TeModifique();
}

bool TElementoGPS::Modificado() const { return (flags & kFlagModificado) != 0; }

void TElementoGPS::TeGuarde()
{
    // Only this element is cleared: ancestors marked by TeModifique stay modified until their own
    // TeGuarde. Flags 37 become 4, so the visible bit survives.
    flags &= ~(kFlagNoGuardado | kFlagModificado);
}

void TElementoGPS::Deselecciona() {}

int TElementoGPS::Dragable(int) const { return 0; }

bool TElementoGPS::Aceptas_Drag(TElementoGPS&, bool) { return false; }

void TElementoGPS::Desplaza_a(TPuntoCoord&, int) {}

void TElementoGPS::Pinta_Drag(IDCcoord&, const TPointIG&, int) {}

bool TElementoGPS::Click_Edit(TPuntoCoord&, int64_t&, TElementoGPS*, DString& text, uint16_t)
{
    text.Deletea();
    return false;
}

bool TElementoGPS::Inserta_Hijo(TElementoGPS&, TElementoGPS*, DString&) { return false; }

bool TElementoGPS::Saca_Hijo(TElementoGPS&) { return false; }

bool TElementoGPS::Color_Campo_en_Lista(TEnumCampo, TColorIG&, TColorIG&) { return false; }

TElementoGPS* TElementoGPS::CreaElementoToCopy(const char*) { return nullptr; }

// This value equals TOG_GENERICO (both 255), so a caller cannot tell "no child type" from the
// generic type.
TTipoObjetoGPS TElementoGPS::Tipo_Obj_Hijo() { return kSinTipoHijo; }

int TElementoGPS::PuedeCopiarCortarPegarBorrar() { return 0; }

bool TElementoGPS::PuedePredeterminar() const { return false; }

void TElementoGPS::Predeterminar() {}

bool TElementoGPS::LeeImagen(TMonitorProc*) { return true; }

bool TElementoGPS::GetProyeccion(TProyeccion&) { return false; }

TPuntoCoord* TElementoGPS::CoordPtr(int) { return nullptr; }

bool TElementoGPS::SetMenuPopup(TVectorComandas&, bool, bool, int) { return false; }

bool TElementoGPS::Localiza_SubObjeto(const TPointIG&, IDCcoord&, int&) { return false; }

bool TElementoGPS::Elimina_SubObjeto(int) { return false; }

int TElementoGPS::Indice_Subobjeto(const TElementoGPS*) const { return -1; }

const char* TElementoGPS::GetPathIcons()
{
    return padre ? padre->GetPathIcons() : nullptr;
}

bool TElementoGPS::PropiedadDeleteable(TEnumCampo) { return false; }

bool TElementoGPS::BitsLoaded() { return true; }

bool TElementoGPS::OpenBits(DString&, TMonitorProc*, const char*) { return false; }

void TElementoGPS::CloseBits() {}

void TElementoGPS::ApoyaSuelo(TAltServer&) {}

void TElementoGPS::Modifica_Campo_Global(TEnumCampo, int, const char*, double) {}
