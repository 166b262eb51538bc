// The plug-in host: loading and binding the plug-in libraries, their declared file types and the
// waypoint reading through them.
#include "maps/TListaMapasPlugIn.h"

#include <cerrno>
#include <cstdlib>

#include "base/CodePage.h"
#include "base/TConfig.h"
#include "platform/error/LastError.h"
#include "platform/library/Library.h"

TListaMapasPlugIn* Lista_PlugIns = nullptr;

namespace {

// The interface version the host speaks.
constexpr int kVersionInterfaz = 4;
// The file names of the plug-ins in the program folder.
constexpr char kPatronPlugIns[] = "OrvexPlugIn_*.dll";

// The handle of a plug-in's library.
plat::LibraryHandle Handle(void* library)
{
    return static_cast<plat::LibraryHandle>(library);
}

// The entry point of that name cast to its type; null when the library does not export it.
template <class F>
F Funcion(void* library, const char* name)
{
    return plat::GetProcAddressAs<F>(Handle(library), name);
}

// The code of a declared type; false when the word is no 32-bit number.
bool Lee_Codigo(const DString& word, int& code)
{
    const char* s = word.c_str();
    char* fin = nullptr;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would otherwise refuse a
    // good number.
    errno = 0;
    const long v = std::strtol(s, &fin, 10);
    // No digits leaves fin at s. The explicit 32-bit limits matter where long has 64 bits. Text
    // after the digits is accepted, so "9x" reads as 9.
    if (fin == s || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    code = int(v);
    return true;
}

// The extension of a file name, without the dot.
DString Extension(const char* name)
{
    return TStringNomFitx(name ? name : "").extension();
}

}  // namespace

void Copia_Texto_PlugIn(TPlugInTexto* record, const char* text)
{
    if (record && record->destino) *record->destino = text ? text : "";
}

// The position here is the index into tipos: PLUGIN_MAPA comes first, so its types are in
// tipos[0]. A new kind needs an entry here and a larger kNumFamilias, or Vector_Tipo will not find
// it.
const int TFormatMapaPlugIn::kFamilias[kNumFamilias] = {PLUGIN_MAPA,  PLUGIN_RASTER, PLUGIN_DEM,  PLUGIN_VECTORIAL,
                                                        PLUGIN_KIND_7, PLUGIN_TRACK,  PLUGIN_WPTS, PLUGIN_GPS};

TFormatMapaPlugIn::TFormatMapaPlugIn() : TElementoGPS(TOG_GENERICO, nullptr)
{
    // Array members are default-constructed, so each vector gets its constructor settings by
    // swapping with a temporary.
    for (VectorP<TTipotFitxPlugIn>& v : tipos) {
        VectorP<TTipotFitxPlugIn> nuevo(5, 5, true);
        v.Intercambia_Todo(nuevo);
    }
}

TFormatMapaPlugIn::~TFormatMapaPlugIn()
{
    Descarga();
}

void TFormatMapaPlugIn::Descarga()
{
    if (libreria == nullptr) return;
    // Close runs only after an accepted Init, and before the unload because its code lives in the
    // library. Clearing the handle makes a further call do nothing.
    if (iniciado && close) close();
    plat::FreeLibrary(Handle(libreria));
    libreria = nullptr;
    iniciado = false;
}

VectorP<TTipotFitxPlugIn>* TFormatMapaPlugIn::Vector_Tipo(int kind)
{
    for (int i = 0; i < kNumFamilias; ++i)
        if (kFamilias[i] == kind) return &tipos[i];
    return nullptr;
}

const VectorP<TTipotFitxPlugIn>* TFormatMapaPlugIn::Tipos(int kind) const
{
    return const_cast<TFormatMapaPlugIn*>(this)->Vector_Tipo(kind);
}

bool TFormatMapaPlugIn::Declara(int kind, const char* extension, bool flagged_only) const
{
    const VectorP<TTipotFitxPlugIn>* v = Tipos(kind);
    // An empty extension never matches, so a file name without one finds no plug-in.
    if (v == nullptr || extension == nullptr || *extension == 0) return false;
    for (int i = 0; i < v->Num(); ++i) {
        const TTipotFitxPlugIn& t = (*v)[i];
        if ((!flagged_only || t.flag) && Dstrcmpi(t.extension.c_str(), extension) == 0) return true;
    }
    return false;
}

void TFormatMapaPlugIn::Lee_Tipos(const char* list)
{
    Vector<DString> palabras;
    DString(list).Separa_En_Palabras("|", palabras, -1, true);
    // The integer division drops an incomplete last triple: 7 words give 2 triples.
    const int triples = palabras.Num() / 3;
    for (int i = 0; i < triples; ++i) {
        int codigo = 0;
        if (!Lee_Codigo(palabras[3 * i], codigo)) continue;
        // Code 1009 is kind 9 with the flag, since 1009 / 1000 is 1; 9 and 2009 are kind 9 without
        // it. A negative code leaves a negative remainder, or 0, and matches no kind.
        VectorP<TTipotFitxPlugIn>* v = Vector_Tipo(codigo % 1000);
        if (v == nullptr) continue;
        auto* t = new TTipotFitxPlugIn;
        t->tipo = codigo % 1000;
        t->descripcion = palabras[3 * i + 1];
        t->extension = palabras[3 * i + 2];
        t->flag = codigo / 1000 == 1;
        v->Inserta_En(t);
    }
}

// A failed step returns without unloading. The library stays in libreria and the destructor
// releases it, so an object whose Carga failed should be deleted and not used.
bool TFormatMapaPlugIn::Carga(const TStringNomFitx& path, DString& error)
{
    // Stored before anything can fail, because Init_PlugIns names the plug-in in its error text
    // even when the library does not load.
    fichero = path.nom_fitx_ext();
    libreria = plat::LoadLibrary(Ancho(path.c_str()).c_str());
    if (libreria == nullptr) {
        error = "Error in LoadLibrary ";
        error << int(plat::GetLastError());
        return false;
    }
    const auto version = Funcion<FnVersion>(libreria, "OrvexPlugIn_Version");
    if (version == nullptr) {
        error = "Error: Function OrvexPlugIn_Version not found.";
        return false;
    }
    // The version is checked before any other entry point is called, since the signatures they are
    // cast to belong to this interface version.
    if (version() != kVersionInterfaz) {
        error = "Error: This PlugIn is compatible with an older version of Velantis.";
        return false;
    }
    // These three entry points are optional: a library without them still loads. The temporary
    // folder is handed over before Init runs.
    if (const auto str = Funcion<FnVersionStr>(libreria, "OrvexPlugIn_VersionStr")) version_str = str();
    if (const auto priv = Funcion<FnVersion>(libreria, "OrvexPlugIn_VersionPriv")) version_priv = priv();
    if (const auto temp = Funcion<FnSetTempFolder>(libreria, "OrvexPlugIn_SetTempFolder"))
        temp(TListaMapasPlugIn::Carpeta_Temporal().c_str());
    const auto init = Funcion<FnInit>(libreria, "OrvexPlugIn_Init");
    if (init == nullptr) {
        error = "Error: Function Ptr_OrvexPlugIn_Init not found.";
        return false;
    }
    close = Funcion<FnClose>(libreria, "OrvexPlugIn_Close");
    valor_init = 0;
    // The plug-in receives the address of a member, which stays valid as long as this object, not
    // that of a local.
    if (!init(&valor_init)) {
        error = "Error Initializing.";
        return false;
    }
    // From here on a failure makes the destructor call Close; a refused Init does not.
    iniciado = true;
    const auto tipos_archivos = Funcion<FnGetTipoArchivos>(libreria, "OrvexPlugIn_GetTipoArchivos");
    if (tipos_archivos == nullptr) {
        error = "Error: Function Ptr_OrvexPlugIn_GetTipoArchivos not found.";
        return false;
    }
    const char* lista = tipos_archivos();
    if (lista == nullptr) {
        error = "Error in function Ptr_OrvexPlugIn_GetTipoArchivos.";
        return false;
    }
    // The types must be read before Enlaza_Raster, which demands the raster entry points only when
    // kind-1 types are declared.
    Lee_Tipos(lista);
    if (!Enlaza_Raster(error)) return false;
    Enlaza_Sin_Uso();
    read_data = Funcion<FnReadObjeto>(libreria, "OrvexPlugIn_Read_Data");
    read_wpts2 = Funcion<FnReadObjeto>(libreria, "OrvexPlugIn_Read_Wpts2");
    read_wpts = Funcion<FnReadWpts>(libreria, "OrvexPlugIn_Read_Wpts");
    Enlaza_GPS();
    return true;
}

bool TFormatMapaPlugIn::Lee_Wpts(const char* name, DString& text, DString& error, TPeticionPlugIn& request) const
{
    // The results go to locals first, so the caller's text changes only on success and its error
    // only on failure.
    DString error_plugin, resultado;
    TPlugInTexto receptor_error{Copia_Texto_PlugIn, &error_plugin};
    TPlugInTexto receptor_texto{Copia_Texto_PlugIn, &resultado};
    bool ok;
    // The choice depends on what is exported, not on the outcome: when read_data fails, the others
    // are not tried. Only read_wpts is given the text receiver; with the first two the waypoints
    // go through the request, and text ends up empty on success.
    if (read_data) ok = read_data(name, &request, &receptor_error);
    else if (read_wpts2) ok = read_wpts2(name, &request, &receptor_error);
    else if (read_wpts) ok = read_wpts(name, &receptor_texto, &receptor_error);
    else {
        error = "OrvexPlugIn_Read_Wpts not present";
        return false;
    }
    if (ok) text = resultado;
    else error = error_plugin;
    return ok;
}

TListaMapasPlugIn::TListaMapasPlugIn() : TElementoGPS(TOG_GENERICO, nullptr), plugins(10, 10, true) {}

TListaMapasPlugIn::~TListaMapasPlugIn()
{
    Cierra_Todos();
}

bool TListaMapasPlugIn::Init_PlugIns(DString& error)
{
    error.Deletea();
    TStringNomFitx patron(kPatronPlugIns);
    patron.Set_Path_Exe();
    bool todos = true;
    for (const std::u16string& nombre : plat::ListLibraries(Ancho(patron.c_str()).c_str())) {
        TStringNomFitx fichero(DString(nombre.c_str()).c_str());
        bool cargado = false;
        // Skipping names already in the list lets this run again and load only what is new. The
        // comparison comes before Set_Path_Exe puts the program folder on the name. A refused
        // library is not in the list, so a later call tries it again.
        for (int i = 0; i < plugins.Num() && !cargado; ++i)
            cargado = Dstrcmpi(plugins[i].Nombre_Fichero().c_str(), fichero.c_str()) == 0;
        if (cargado) continue;
        fichero.Set_Path_Exe();
        auto* plugin = new TFormatMapaPlugIn;
        DString texto;
        if (plugin->Carga(fichero, texto)) {
            plugins.Inserta_En(plugin);
            continue;
        }
        error << "Error reading plugin: " << plugin->Nombre_Fichero() << " " << texto << "\r\n";
        // The name is used in the text above before this delete, which also closes and unloads
        // what Carga had got hold of.
        delete plugin;
        todos = false;
    }
    return todos;
}

const TFormatMapaPlugIn* TListaMapasPlugIn::Busca_PlugIn(int kind, const char* name, bool flagged_only) const
{
    const DString extension = Extension(name);
    // List order is load order, so of two plug-ins declaring the same extension the one loaded
    // first serves it.
    for (int i = 0; i < plugins.Num(); ++i)
        if (plugins[i].Declara(kind, extension.c_str(), flagged_only)) return &plugins[i];
    return nullptr;
}

bool TListaMapasPlugIn::Puede_Leer(int kind, const char* name, bool flagged_only) const
{
    return Busca_PlugIn(kind, name, flagged_only) != nullptr;
}

bool TListaMapasPlugIn::Lee_Tipo(const char* name) const
{
    return Puede_Leer(PLUGIN_RASTER, name);
}

void TListaMapasPlugIn::Cierra_Todos()
{
    // Pointers obtained from Busca_PlugIn or Tipos_Declarados must not be used after this.
    plugins.Vacia(true);
}

void TListaMapasPlugIn::Tipos_Declarados(int kind, VectorP<TTipotFitxPlugIn>& out)
{
    // The pointers appended refer to the plug-ins' own records. A kind without a vector gives null
    // and adds nothing.
    for (int i = 0; i < plugins.Num(); ++i)
        if (const VectorP<TTipotFitxPlugIn>* v = plugins[i].Tipos(kind))
            for (int j = 0; j < v->Num(); ++j) out.Inserta_En(&(*v)[j]);
}

bool TListaMapasPlugIn::Can_Read_Wpts(const char* name)
{
    return Puede_Leer(PLUGIN_WPTS, name);
}

bool TListaMapasPlugIn::PlugIn_Lee_Wpts(const char* name, DString& text, DString& error, TPeticionPlugIn& request)
{
    // This is the same search that Can_Read_Wpts makes, so a name accepted there finds its plug-in
    // here while the list is unchanged.
    const TFormatMapaPlugIn* plugin = Busca_PlugIn(PLUGIN_WPTS, name);
    if (plugin == nullptr) {
        error = "There is No plugIn for this extension";
        return false;
    }
    return plugin->Lee_Wpts(name, text, error, request);
}
