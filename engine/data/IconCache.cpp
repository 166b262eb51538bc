/*
 * Finds symbol pictures by name, decodes each on first need and keeps it for later calls. A symbol
 * name passes from Carga_Icono through the archive index to a member's path, which Busca_Icono
 * turns into a cached entry; Lee_Zip_Simbolos instead has Recorre_Zip feed the members to
 * Carga_Icono_Memoria, which ends in the same entradas. The hash indexes hold positions in indice
 * and pointers into entradas, so entries are only appended, and indice is emptied together with
 * por_icono. Methods that take the lock call one another, so one thread must be able to take it
 * again while holding it.
 */
#include "data/IconCache.h"

#include <cstring>

#include "base/Archivos.h"
#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TFicheroOLMdatos.h"
#include "base/TIdiomaDefGPS.h"
#include "data/TValCampo.h"
#include "platform/crt/Crt.h"

TIconCache* Icon_Cache = nullptr;

namespace {

// The program's "symbols" folder.
TStringNomFitx Carpeta_Simbolos()
{
    TStringNomFitx r("symbols");
    r.Set_Path_Exe();
    return r;
}

DString Mayusculas(const DString& s)
{
    DString r(s);
    r.A_Mayusculas(false);
    return r;
}

// A key of por_clave: the text folded as Dstrcmpi compares it.
std::string Clave_Plegada(const char* s)
{
    std::string r(s);
    for (char& c : r) c = static_cast<char>(plat::AsciiLower(static_cast<unsigned char>(c)));
    return r;
}

// Into out, Mayusculas(TStringNomFitx(name).nom_fitx_sinext()) without making paths of it: the
// name after the last backslash or slash, up to its last dot unless that opens it, upper case.
void Icono_De_Nombre(const char* name, std::string& out)
{
    const char* inicio = name;
    const char* punto = nullptr;
    const char* p = name;
    for (; *p; ++p) {
        if (*p == '\\' || *p == '/') {
            inicio = p + 1;
            // Forgets a dot that belonged to a folder: "dir.x/Pin" gives "PIN", not a name cut at
            // "dir".
            punto = nullptr;
        } else if (*p == '.') {
            punto = p;
        }
    }
    // "a\Flag.v2.bmp" gives "FLAG.V2", as only the last dot counts; ".png" gives ".PNG", because
    // its dot opens the name.
    out.assign(inicio, punto && punto > inicio ? punto : p);
    for (char& c : out) c = static_cast<char>(plat::AsciiUpper(static_cast<unsigned char>(c)));
}

// A setting's text, or its default before the settings exist.
const char* Ajuste(TstringConfig TConfig_Directorios::*member, const char* defecto)
{
    // The pointer is borrowed from the setting, so it must be used before that setting can change.
    return Config ? (Config->Directorios.*member).c_str() : defecto;
}

// Hands each member of an archive to the cache.
void Miembro_En_Memoria(void* context, const char* archive, const char* name, uint32_t size, const uint8_t* data)
{
    // The result is dropped, so a member that cannot be decoded is just left out and the others
    // still load.
    static_cast<TIconCache*>(context)->Carga_Icono_Memoria(archive, name, size, data);
}

}  // namespace

TIconCache::TIconCache() : entradas(0, 100, true), indice(0, 300, true), indexado(false) {}

TIconCache::~TIconCache() = default;

int TIconCache::Num_Entradas() const
{
    TLock lock(&cs, true);
    return entradas.Num();
}

TDibIGyMask* TIconCache::Busca_Clave(const TStringNomFitx& key) const
{
    const auto it = por_clave.find(Clave_Plegada(key.c_str()));
    return it == por_clave.end() ? nullptr : &it->second->dib;
}

void TIconCache::Anyade_Entrada(TElemDibCache* e)
{
    entradas.Inserta_En(e);
    // emplace leaves an existing key alone, so the first entry keeps answering. The map only
    // borrows the pointer; entradas owns the entry.
    por_clave.emplace(Clave_Plegada(e->clave.c_str()), e);
}

void TIconCache::Indexa_Entrada(int i)
{
    const TIndexBMP& e = indice[i];
    TIconoIndexado& s = por_icono[e.icono.c_str()];
    if (s.primero < 0) s.primero = i;
    // Before the first Revisa_Preferido there is no preferred archive to compare with, and that
    // pass fills preferido for every entry already indexed.
    if (preferido_revisado && s.preferido < 0 && e.archivo == archivo_preferido) s.preferido = i;
    // The new entry may change which archive answers for this icon, so the remembered picture is
    // dropped and Carga_Icono chooses again.
    s.dib = nullptr;
}

void TIconCache::Revisa_Preferido()
{
    // Works from ajuste_preferido, which the caller must have updated first. Both sides of the
    // comparison below are upper case, as Indexa_Zip stores them.
    archivo_preferido = Mayusculas(Ruta_Zip_Simbolos(ajuste_preferido.c_str()).nom_fitx_ext());
    for (auto& par : por_icono) {
        par.second.preferido = -1;
        par.second.dib = nullptr;
    }
    for (int i = 0; i < indice.Num(); ++i) {
        if (indice[i].archivo != archivo_preferido) continue;
        TIconoIndexado& s = por_icono[indice[i].icono.c_str()];
        if (s.preferido < 0) s.preferido = i;
    }
    preferido_revisado = true;
}

TDibIGyMask* TIconCache::Busca_Icono(const char* name)
{
    if (name == nullptr || *name == '\0') return nullptr;
    TLock lock(&cs, true);
    const TStringNomFitx nombre(name);
    TStringNomFitx clave(nombre);
    clave.Elimina_Ultima_Extension();
    // The key has no extension, so "flag.png" and "flag.bmp" in one folder share an entry:
    // whichever was loaded first answers for both.
    if (TDibIGyMask* d = Busca_Clave(clave)) return d;
    if (nombre.extension().IsEmpty()) {
        const DString base(name);
        if (TDibIGyMask* d = Busca_Icono((base + ".png").c_str())) return d;
        return Busca_Icono((base + ".bmp").c_str());
    }
    TElemDibCache* e = new TElemDibCache;
    DString error;
    // A failed read leaves nothing in the cache, so a later call for the same name tries the file
    // again.
    if (!e->dib.Lee(nombre, error)) {
        delete e;
        return nullptr;
    }
    e->clave = clave;
    e->nombre = nombre.nom_fitx_sinext();
    Anyade_Entrada(e);
    return &e->dib;
}

TDibIGyMask* TIconCache::Carga_Icono(const char* name)
{
    if (name == nullptr || *name == '\0') return nullptr;
    TLock lock(&cs, true);
    // An absolute name that cannot be read as a file still goes on to the index, by its bare name.
    if (TStringNomFitx::Path_Absoluto(name))
        if (TDibIGyMask* d = Busca_Icono(name)) return d;
    if (!indexado) Indexa_Simbolos();
    // The answers hold while the preferred archive and the program folder (where the pictures'
    // keys start) stay as they were found for.
    const char* ajuste = Ajuste(&TConfig_Directorios::IconosBalizas_Combo_2, "garmin.zip");
    const auto carpeta = [] { return TStringNomFitx::Path_Exe ? TStringNomFitx::Path_Exe->c_str() : ""; };
    if (!preferido_revisado || std::strcmp(ajuste_preferido.c_str(), ajuste) != 0 ||
        std::strcmp(carpeta_programa.c_str(), carpeta()) != 0) {
        ajuste_preferido = ajuste;
        Revisa_Preferido();
        carpeta_programa = carpeta();
    }
    Icono_De_Nombre(name, icono_buscado);
    const auto it = por_icono.find(icono_buscado);
    if (it == por_icono.end()) return nullptr;
    TIconoIndexado& s = it->second;
    if (s.dib == nullptr) {
        // If FLAG is entry 0 in A.ZIP and entry 5 in the preferred GARMIN.ZIP, primero is 0 and
        // preferido 5, so entry 5 is loaded. When that load fails, dib stays null and the next
        // call tries again.
        const TIndexBMP& hallado = indice[s.preferido >= 0 ? s.preferido : s.primero];
        s.dib = Carga_Icono_Zip(hallado.archivo.c_str(), hallado.icono.c_str());
    }
    return s.dib;
}

TDibIGyMask* TIconCache::Carga_Icono_Wide(const char16_t* name)
{
    if (name == nullptr) return nullptr;
    const DString n(name);
    return Carga_Icono(n.c_str());
}

TDibIGyMask* TIconCache::Icono_Acceso_Directo()
{
    TStringNomFitx n;
    n.Set_Path_y_Fitx(Carpeta_Simbolos().c_str(), "internal\\shortcut.bmp");
    return Busca_Icono(n.c_str());
}

TStringNomFitx TIconCache::Ruta_Zip_Simbolos(const char* name)
{
    // Any folder in the name is dropped and its extension replaced: "x\garmin.bmp" leads to
    // "garmin.zip" in the symbols folder.
    TStringNomFitx n(TStringNomFitx(name ? name : "").nom_fitx_ext().c_str());
    n.Cambia_Ext("zip");
    TStringNomFitx r;
    r.Set_Path_y_Fitx(Carpeta_Simbolos().c_str(), n.c_str());
    return r;
}

TDibIGyMask* TIconCache::Carga_Icono_Zip(const char* archive, const char* icon)
{
    TStringNomFitx n;
    n.Set_Path_y_Fitx(Carpeta_Simbolos().c_str(), archive);
    // The archive's path serves as the folder of the icon. Index names carry no extension, so
    // Busca_Icono then tries ".png" and ".bmp".
    n.Set_Path_y_Fitx(n.c_str(), icon);
    return Busca_Icono(n.c_str());
}

void TIconCache::Indexa_Simbolos()
{
    TLock lock(&cs, true);
    indice.Vacia(true);
    // por_icono holds positions in indice and must go with it. The pictures in entradas stay, so
    // pointers already handed out remain valid.
    por_icono.clear();
    TStringNomFitx patron;
    patron.Set_Path_y_Fitx(Carpeta_Simbolos().c_str(), "*.*");
    TIteradorFitx it(patron);
    while (it.Siguiente())
        if (!it.Es_Carpeta && it.Actual.es_extension("zip")) Indexa_Zip(it.Actual);
    // Set even when no archive was found, so an empty folder is not scanned again at each look-up.
    indexado = true;
}

void TIconCache::Indexa_Zip(const TStringNomFitx& archive)
{
    Vector<DString> nombres(0, 100);
    // An archive that cannot be listed adds no entries, and indexing goes on with the next one.
    if (!ZipListFiles(archive, nombres)) return;
    TLock lock(&cs, true);
    const DString archivo = Mayusculas(archive.nom_fitx_ext());
    for (int i = 0; i < nombres.Num(); ++i) {
        TIndexBMP* e = new TIndexBMP;
        e->icono = Mayusculas(TStringNomFitx(nombres[i].c_str()).nom_fitx_sinext());
        e->archivo = archivo;
        indice.Inserta_En(e);
        Indexa_Entrada(indice.Num() - 1);
    }
}

void TIconCache::Lee_Zip_Simbolos(const char* name)
{
    TStringNomFitx archivo(name ? name : "");
    if (archivo.Path_Absoluto()) archivo.Cambia_Ext("zip");
    else archivo = Ruta_Zip_Simbolos(name);
    const DString carpeta = archivo.nom_fitx_ext();
    TLock lock(&cs, true);
    // The folder part of each key ends in its archive's name, so a single picture of this archive,
    // even one loaded alone by Carga_Icono, is enough to skip the bulk load.
    for (int i = 0; i < entradas.Num(); ++i)
        if (Dstrcmpi(TStringNomFitx(entradas[i].clave.npath().c_str()).nom_fitx_ext().c_str(), carpeta.c_str()) == 0) return;
    Recorre_Zip(archivo, this, Miembro_En_Memoria);
}

bool TIconCache::Carga_Icono_Memoria(const char* folder, const char* name, uint32_t size, const uint8_t* data)
{
    if (data == nullptr || name == nullptr || size > kMaxMiembroRecorreZip) return false;
    TStringNomFitx completo;
    completo.Set_Path_y_Fitx(folder ? folder : "", name);
    TStringNomFitx clave(completo);
    clave.Elimina_Ultima_Extension();
    TLock lock(&cs, true);
    // A picture already cached under this key counts as success and is kept; the new data is not
    // decoded.
    if (Busca_Clave(clave)) return true;
    TFicheroOLMdatos f(kFichLee | kFichBinario, data, static_cast<int32_t>(size));
    TElemDibCache* e = new TElemDibCache;
    if (!e->dib.Lee_BMP(f)) {
        delete e;
        return false;
    }
    // The picture was decoded from memory, so its file name is set here by hand.
    e->dib.nombre = completo;
    e->clave = clave;
    e->nombre = completo.nom_fitx_sinext();
    Anyade_Entrada(e);
    return true;
}

int TIconCache::Lista_Iconos(const char* archive_setting, VectorP<TValCampo>& list, bool full)
{
    const TStringNomFitx archivo = Ruta_Zip_Simbolos(archive_setting);
    Vector<DString> nombres(0, 100);
    if (!ZipListFiles(archivo, nombres)) return 0;
    for (int i = 0; i < nombres.Num(); ++i) {
        DString texto;
        if (full) {
            TStringNomFitx n;
            n.Set_Path_y_Fitx(archivo.c_str(), nombres[i].c_str());
            texto = n.c_str();
        } else {
            texto = TStringNomFitx(nombres[i].c_str()).nom_fitx_sinext();
        }
        list.Inserta_En(new TValCampo(i + 1, texto.c_str(), nullptr));
    }
    return nombres.Num();
}

int TIconCache::Lista_Iconos_Balizas(VectorP<TValCampo>& list, bool full)
{
    list.Inserta_En(new TValCampo(0, Texto_Idioma_GPS(kIdiSinSimbolo), nullptr));
    // The "no symbol" row is already in the list, so an archive of 3 members gives values 0 to 3
    // and returns 4, and an unreadable one returns 1.
    return Lista_Iconos(Ajuste(&TConfig_Directorios::IconosBalizas_Combo_2, "garmin.zip"), list, full) + 1;
}

int TIconCache::Carga_Icono_Config(VectorP<TValCampo>& list, bool full)
{
    return Lista_Iconos(Ajuste(&TConfig_Directorios::dir_icons_movingmap_3, "movingmap.zip"), list, full);
}

int TIconCache::Carga_Icono_Config2(VectorP<TValCampo>& list, bool full)
{
    return Lista_Iconos(Ajuste(&TConfig_Directorios::CouseTrackIcons_3, "garmin_edge.zip"), list, full);
}
