/*
 * Keeps the list of files attached to an element, with a description, a kind and a use code per
 * file, and a queue of distance notices. Attachment lines from the text formats pass through one
 * comma parser, which adds an entry and then tries to find its file on disk; the writers emit the
 * same comma form, so lines can be read back. Searches go by stored kind, by extension or by name
 * and return pointers to entries still held in the list. Entries take the container's owner as
 * parent, and the owner's path also serves to find files that have moved.
 */
#include "data/Contenedor.h"

#include <cmath>

#include "base/TFicheroOLM.h"
#include "data/IconCache.h"
#include "data/TCampos.h"
#include "data/TValCampo.h"
#include "data/TVectorComandas.h"

namespace {

// The extension group of a kind for the searches by extension; null when the kind has none.
const char* Grupo_Extensiones(int32_t kind)
{
    // The order inside a group is a priority, because Busca_Extensiones tries the extensions from
    // left to right.
    switch (kind) {
    case 1: return "wav;ogg";
    case 2: return "jpg;bmp;gif;png";
    case 4: return "exe";
    case 5: return "3di;3ds";
    case 6: return "htm;html;doc;psw;pxl;mp3;pdf";
    case 7: return "avi;wmv;mpg;mpeg;asf;vob";
    default: return nullptr;
    }
}

// The file name as a text.
DString Nombre(const TFitxCont* f)
{
    // Null is accepted so that the result of a failed search can be passed straight in and gives
    // an empty text.
    return f ? DString(f->Get_Nombre().c_str()) : DString();
}

// The 12-character prefixes of the IGC L records of attachments.
constexpr const char* kPrefijosIGC[] = {"LVELANTISTRA", "LXKR     TRA", "LXKR     TTA"};

}  // namespace

TFitxCont::TFitxCont(TContenedor* container, TElementoGPS* parent)
    : TElementoGPS(TOG_GENERICO, parent), valor_a(-1), valor_b(0), uso(0), tipo_fichero(0),
      contenedor(container)
{
}

// The copy still points to the source's container, so a copy meant for another container must be
// rebound, as TContenedor::Copia does.
TFitxCont::TFitxCont(const TFitxCont& other)
    : TElementoGPS(other), valor_a(other.valor_a), valor_b(other.valor_b), uso(other.uso),
      tipo_fichero(other.tipo_fichero), descripcion(other.descripcion), contenedor(other.contenedor)
{
}

TFitxCont& TFitxCont::operator=(const TFitxCont& other)
{
    if (this == &other) return *this;
    TElementoGPS::operator=(other);
    valor_a = other.valor_a;
    valor_b = other.valor_b;
    uso = other.uso;
    tipo_fichero = other.tipo_fichero;
    descripcion = other.descripcion;
    contenedor = other.contenedor;
    return *this;
}

TFitxCont::~TFitxCont() = default;

// Writes the form Lee_Linea reads: "foto.jpg,0" for a bare file, "foto.jpg,1,2,0,Summit" for one
// of kind 2 with a description. The second word tells the reader whether more words follow. The
// description goes last because it may itself contain commas.
void TFitxCont::Texto_Linea(DString& out) const
{
    out = nombre.c_str();
    if (descripcion.IsEmpty() && tipo_fichero == 0) {
        out << ",0";
        return;
    }
    out << ",1," << static_cast<int>(tipo_fichero) << "," << static_cast<int>(uso) << "," << descripcion;
}

bool TFitxCont::Es_Tipo(int32_t kind) const
{
    switch (kind) {
    case 3: return nombre.es_extension("WAV") || nombre.es_extension("OGG");
    case 5: return true;
    case 10: return nombre.es_extension("BMP") || nombre.es_extension("PNG");
    default: return false;
    }
}

void TFitxCont::Nom__Elemento(DString& text)
{
    // The description has precedence; without one the file name is shown without its folder.
    text = descripcion.IsEmpty() ? nombre.nom_fitx_ext() : descripcion;
}

bool TFitxCont::Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool, bool)
{
    switch (field) {
    case 2701: value.SetString(nombre.c_str()); return true;
    case 2702: value.SetString(descripcion.c_str()); return true;
    case 2801: value.SetString("!!!!!!"); return true;
    default: return false;
    }
}

TDibIGyMask* TFitxCont::GetIcon(int&, TStringNomFitx&)
{
    return nullptr;
}

void TFitxCont::Obten_Campos_Props(TCampos& fields)
{
    fields.Anyade(2701);
    fields.Anyade(2702);
}

bool TFitxCont::Campo_Global_Editable(TEnumCampo field) const
{
    return field == 2702;
}

bool TFitxCont::Modifica_Campo_Global2(TEnumCampo field, TValCampo& value, DString&)
{
    // Must accept the same field as Campo_Global_Editable; the file name, 2701, can be read but
    // not changed here.
    if (field != 2702) return false;
    descripcion = value.texto;
    TeModifique();
    return true;
}

bool TFitxCont::SetMenuPopup(TVectorComandas& menu, bool, bool, int)
{
    menu.Anyade_Comanda(Command_Vistas_151, false);
    menu.Anyade_Comanda(Command_Lista_2000, false);
    menu.Anyade_Comanda(Command_Lista_Quitar, false);
    return true;
}

TContenedor::TContenedor(TElementoGPS* owner) : ficheros(10, 10, true), avisos(10, 10, true), propietario(owner) {}

void TContenedor::Anyade_Fichero(const char* name, const char* description, int32_t kind)
{
    TFitxCont* f = new TFitxCont(this, propietario);
    f->Set_Fichero(name);
    f->descripcion = description;
    f->tipo_fichero = kind;
    ficheros.Inserta_En(f);
}

// Appends to the entries already present instead of replacing them. Each copy is rebound to this
// container and its owner before insertion, since the copy constructor leaves both pointing at the
// source.
void TContenedor::Copia(const TContenedor& other)
{
    for (int i = 0; i < other.ficheros.Num(); ++i) {
        TFitxCont* f = new TFitxCont(other.ficheros[i]);
        f->contenedor = this;
        f->SetPadre(propietario);
        ficheros.Inserta_En(f);
    }
}

TFitxCont* TContenedor::Busca_Fichero(const char* name) const
{
    for (int i = 0; i < ficheros.Num(); ++i)
        if (ficheros[i].Get_Nombre() == (name ? name : "")) return &ficheros[i];
    return nullptr;
}

DString TContenedor::Busca_Nombre_Tipo(int32_t kind) const
{
    for (int i = 0; i < ficheros.Num(); ++i)
        if (ficheros[i].Es_Tipo(kind)) return Nombre(&ficheros[i]);
    return DString();
}

DString TContenedor::Obten_Ficheros_Tipo(int32_t kind) const
{
    const char* grupo = Grupo_Extensiones(kind);
    return grupo ? Nombre_Extensiones(grupo) : DString();
}

// A stored kind wins over an extension: with "a.jpg" of kind 0 followed by "b.png" of kind 2, a
// search for kind 2 returns "b.png".
TFitxCont* TContenedor::Busca_Tipo(int32_t kind) const
{
    for (int i = 0; i < ficheros.Num(); ++i)
        if (ficheros[i].tipo_fichero == kind) return &ficheros[i];
    // Kind 8 has no extension group; it falls back to the first bmp whose stored kind is not 3.
    if (kind == 8) {
        for (int i = 0; i < ficheros.Num(); ++i)
            if (ficheros[i].tipo_fichero != 3 && ficheros[i].Get_Nombre().es_extension("bmp")) return &ficheros[i];
        return nullptr;
    }
    // Kind 6 is found by its stored kind alone here, although Obten_Ficheros_Tipo does search its
    // extensions.
    const char* grupo = kind == 6 ? nullptr : Grupo_Extensiones(kind);
    return grupo ? Busca_Extensiones(grupo) : nullptr;
}

// The extension loop is the outer one, so extension order beats list order: for "jpg;bmp;gif;png",
// "b.jpg" is returned even when "a.png" stands before it.
TFitxCont* TContenedor::Busca_Extensiones(const char* extensions) const
{
    Vector<DString> lista(0, 10);
    DString(extensions).Separa_En_Palabras(";", lista, 100, false);
    for (int e = 0; e < lista.Num(); ++e)
        for (int i = 0; i < ficheros.Num(); ++i)
            if (ficheros[i].Get_Nombre().es_extension(lista[e].c_str())) return &ficheros[i];
    return nullptr;
}

DString TContenedor::Nombre_Extensiones(const char* extensions) const
{
    return Nombre(Busca_Extensiones(extensions));
}

void TContenedor::Lista_Nombres(DString& out) const
{
    out = "";
    for (int i = 0; i < ficheros.Num(); ++i) {
        if (i > 0) out << ", ";
        out << ficheros[i].Get_Nombre().nom_fitx_ext();
    }
}

// The first description that is not empty stands for the whole container; when there is none, the
// file names are listed.
void TContenedor::Texto_Descripcion(DString& out) const
{
    for (int i = 0; i < ficheros.Num(); ++i) {
        if (!ficheros[i].descripcion.IsEmpty()) {
            out = ficheros[i].descripcion;
            return;
        }
    }
    Lista_Nombres(out);
}

bool TContenedor::Lee_Linea(const char* text)
{
    // Up to four words at the first four commas; the description is the rest of the line.
    const DString linea(text ? text : "");
    DString palabras[5];
    int n = 0;
    int inicio = 0;
    const int len = linea.strlen();
    // Running i up to len closes the last word without a trailing comma. "a.wav,1,1,0,Left, then
    // right" gives four words and the description "Left, then right", its comma kept.
    for (int i = 0; i <= len && n < 4; ++i) {
        if (i == len || linea[i] == ',') {
            palabras[n++] = linea.Mid(inicio, i - inicio);
            inicio = i + 1;
        }
    }
    // After a line that ends at the fourth word, inicio is len + 1, so no description is taken.
    if (n == 4 && inicio <= len) palabras[n++] = linea.Mid2(inicio, len);
    TFitxCont* f = new TFitxCont(this, propietario);
    palabras[0].Saca_Espacios_AntesDespues();
    f->Set_Fichero(palabras[0].c_str());
    ficheros.Inserta_En(f);
    // Runs after the name is set because it may replace that name with the path where the file was
    // found.
    Localiza(*f);
    // The remaining words count only when the second is 1 or more; after ",0" the kind, use and
    // description keep their initial values.
    if (n >= 2 && palabras[1].atoi() >= 1) {
        if (n > 2) f->tipo_fichero = palabras[2].atoi();
        if (n > 3) f->uso = palabras[3].atoi();
        if (n > 4) f->descripcion = palabras[4];
    }
    return true;
}

bool TContenedor::Lee_Linea_a(const char* text)
{
    if (text == nullptr || text[0] != 'a') return false;
    // Skips the letter and the one character after it. A lone "a" is stepped over by one only,
    // which stays on the terminator and reads as an empty line.
    return Lee_Linea(text[1] ? text + 2 : text + 1);
}

bool TContenedor::Lee_IGC_L(const char* text)
{
    if (text == nullptr) return false;
    const DString linea(text);
    int prefijo = 0;
    for (const char* p : kPrefijosIGC)
        if (linea.strncmp(p, 12) == 0) prefijo = 12;
    if (prefijo == 0 && (linea.strncmp("A ", 2) == 0 || linea.strncmp("a ", 2) == 0)) prefijo = 2;
    if (prefijo == 0) return false;
    DString resto = linea.Mid2(prefijo, linea.strlen());
    // Line ends must go before parsing, or they would become part of the description, which takes
    // the rest of the line.
    resto.Elimina_Caracter_Todos('\r');
    resto.Elimina_Caracter_Todos('\n');
    return Lee_Linea(resto.c_str());
}

bool TContenedor::Lee_Campos(const Vector<DString>& fields)
{
    struct {
        int campo;
        bool localiza;
        int32_t uso;
    } const orden[] = {{23, true, 0}, {22, false, 0}, {21, false, 5}};
    // Entries are added in the order 23, 22, 21, and fields absent or empty are skipped. Only the
    // file of field 23 is looked for on disk, and only that of field 21 gets use 5.
    for (const auto& o : orden) {
        if (o.campo >= fields.Num() || fields[o.campo].IsEmpty()) continue;
        TFitxCont* f = new TFitxCont(this, propietario);
        f->Set_Fichero(fields[o.campo].c_str());
        f->uso = o.uso;
        ficheros.Inserta_En(f);
        if (o.localiza) Localiza(*f);
    }
    // True also when the entries were there before the call.
    return ficheros.Num() > 0;
}

void TContenedor::Graba_WPT(TFicheroOLM& file) const
{
    DString linea;
    for (int i = 0; i < ficheros.Num(); ++i) {
        DString texto("a ");
        ficheros[i].Texto_Linea(linea);
        texto << linea << "\r\n";
        file.PonTokenBin(texto.c_str(), texto.strlen());
    }
}

void TContenedor::Graba_IGC_L(DString& out, bool flag) const
{
    DString linea;
    for (int i = 0; i < ficheros.Num(); ++i) {
        ficheros[i].Texto_Linea(linea);
        out << (flag ? "A " : "a ") << linea << "\r\n";
    }
}

// Line breaks go between records only, so the text ends without one, unlike Graba_IGC_L, which
// ends each line with one.
void TContenedor::Graba_IGC_L2(DString& out, bool flag) const
{
    DString linea;
    for (int i = 0; i < ficheros.Num(); ++i) {
        ficheros[i].Texto_Linea(linea);
        if (i > 0) out << "\r\n";
        out << (flag ? "LXKR     TTA" : "LXKR     TRA") << linea;
    }
}

// Only the front of the queue is tested, so notices must be stored from largest to smallest
// distance. Notices reached are removed, so each is reported at most once, and code receives that
// of the last one removed.
bool TContenedor::Calcula_Avisos(double& distance, uint8_t& code, double tolerance)
{
    // Written as a negated comparison so that a NaN distance is rejected along with negative ones.
    if (avisos.Num() == 0 || !(distance >= 0) || std::isnan(tolerance)) return false;
    if (tolerance >= 0) {
        // The margin is half the tolerance but at least 5: tolerance 4 gives 5, tolerance 20 gives
        // 10.
        const double margen = std::fmax(tolerance / 2, 5.0);
        bool quitado = false;
        double ultima = 0;
        while (avisos.Num() > 0 && avisos[0].distancia + margen > distance) {
            code = avisos[0].codigo;
            ultima = avisos[0].distancia;
            avisos.Elimina(0);
            quitado = true;
        }
        // With margin 10 and distance 100, a notice at 105 is removed and reported, and distance
        // becomes 105. One at 120 is removed too, but 110 is beyond 100, so it is dropped as
        // already passed and the result is false.
        if (quitado && ultima - margen <= distance) {
            distance = ultima;
            return true;
        }
        return false;
    }
    // A negative tolerance means no margin: notices farther than distance are removed, and
    // distance itself is left unchanged.
    bool quitado = false;
    while (avisos.Num() > 0 && avisos[0].distancia > distance) {
        code = avisos[0].codigo;
        avisos.Elimina(0);
        quitado = true;
    }
    return quitado;
}

// Tries the name as it stands, then the folder of the owner's file, then the icon cache. The name
// changes only on success, so a file not found keeps the one it was given.
void TContenedor::Localiza(TFitxCont& entry) const
{
    if (entry.Get_Nombre().Verifica_Existencia_Archivo()) return;
    const TElementoGPS* ref = propietario;
    // An owner without a file name borrows its parent's, one level up only.
    if (ref && ref->Get_Nombre().IsEmpty() && ref->GetPadre() && !ref->GetPadre()->Get_Nombre().IsEmpty())
        ref = ref->GetPadre();
    if (ref && ref->Get_Nombre().Path_Absoluto()) {
        TStringNomFitx candidato;
        // An absolute name is cut to its file name, while a relative one keeps its subfolders
        // under the reference folder.
        const DString nombre = entry.Get_Nombre().Path_Absoluto() ? entry.Get_Nombre().nom_fitx_ext()
                                                                  : DString(entry.Get_Nombre().c_str());
        candidato.Set_Path_y_Fitx(ref->Get_Nombre().npath().c_str(), nombre.c_str());
        if (candidato.Verifica_Existencia_Archivo()) {
            entry.Set_Fichero(candidato.c_str());
            return;
        }
    }
    if (Icon_Cache == nullptr || entry.Get_Nombre().IsEmpty()) return;
    if (const TDibIGyMask* simbolo = Icon_Cache->Carga_Icono(entry.Get_Nombre().c_str()))
        entry.Set_Fichero(simbolo->nombre.c_str());
}

bool TContenedor::Anyade_Linea_a(TContenedor*& container, TElementoGPS* owner, const char* text)
{
    const bool nuevo = container == nullptr;
    if (nuevo) container = new TContenedor(owner);
    const bool ok = container->Lee_Linea_a(text);
    // Only a container created by this call is deleted, so a rejected line leaves the caller's
    // pointer null as before and an existing container untouched.
    if (!ok && nuevo) {
        delete container;
        container = nullptr;
    }
    return ok;
}
