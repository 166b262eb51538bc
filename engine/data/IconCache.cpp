#include "data/IconCache.h"

#include "base/Archivos.h"
#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TFicheroOLMdatos.h"
#include "base/TIdiomaDefGPS.h"
#include "data/TValCampo.h"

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

// A setting's text, or its default before the settings exist.
const char* Ajuste(TstringConfig TConfig_Directorios::*member, const char* defecto)
{
    return Config ? (Config->Directorios.*member).c_str() : defecto;
}

// Hands each member of an archive to the cache.
void Miembro_En_Memoria(void* context, const char* archive, const char* name, uint32_t size, const uint8_t* data)
{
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
    for (int i = 0; i < entradas.Num(); ++i)
        if (entradas[i].clave == key) return &entradas[i].dib;
    return nullptr;
}

TDibIGyMask* TIconCache::Busca_Icono(const char* name)
{
    if (name == nullptr || *name == '\0') return nullptr;
    TLock lock(&cs, true);
    const TStringNomFitx nombre(name);
    TStringNomFitx clave(nombre);
    clave.Elimina_Ultima_Extension();
    if (TDibIGyMask* d = Busca_Clave(clave)) return d;
    if (nombre.extension().IsEmpty()) {
        const DString base(name);
        if (TDibIGyMask* d = Busca_Icono((base + ".png").c_str())) return d;
        return Busca_Icono((base + ".bmp").c_str());
    }
    TElemDibCache* e = new TElemDibCache;
    DString error;
    if (!e->dib.Lee(nombre, error)) {
        delete e;
        return nullptr;
    }
    e->clave = clave;
    e->nombre = nombre.nom_fitx_sinext();
    entradas.Inserta_En(e);
    return &e->dib;
}

TDibIGyMask* TIconCache::Carga_Icono(const char* name)
{
    if (name == nullptr || *name == '\0') return nullptr;
    TLock lock(&cs, true);
    const TStringNomFitx nombre(name);
    if (nombre.Path_Absoluto())
        if (TDibIGyMask* d = Busca_Icono(name)) return d;
    if (!indexado) Indexa_Simbolos();
    const DString icono = Mayusculas(nombre.nom_fitx_sinext());
    const DString preferido =
        Mayusculas(Ruta_Zip_Simbolos(Ajuste(&TConfig_Directorios::IconosBalizas_Combo_2, "garmin.zip")).nom_fitx_ext());
    const TIndexBMP* hallado = nullptr;
    for (int i = 0; i < indice.Num() && hallado == nullptr; ++i)
        if (indice[i].icono == icono && indice[i].archivo == preferido) hallado = &indice[i];
    for (int i = 0; i < indice.Num() && hallado == nullptr; ++i)
        if (indice[i].icono == icono) hallado = &indice[i];
    return hallado ? Carga_Icono_Zip(hallado->archivo.c_str(), hallado->icono.c_str()) : nullptr;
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
    n.Set_Path_y_Fitx(n.c_str(), icon);
    return Busca_Icono(n.c_str());
}

void TIconCache::Indexa_Simbolos()
{
    TLock lock(&cs, true);
    indice.Vacia(true);
    TStringNomFitx patron;
    patron.Set_Path_y_Fitx(Carpeta_Simbolos().c_str(), "*.*");
    TIteradorFitx it(patron);
    while (it.Siguiente())
        if (!it.Es_Carpeta && it.Actual.es_extension("zip")) Indexa_Zip(it.Actual);
    indexado = true;
}

void TIconCache::Indexa_Zip(const TStringNomFitx& archive)
{
    Vector<DString> nombres(0, 100);
    if (!ZipListFiles(archive, nombres)) return;
    TLock lock(&cs, true);
    const DString archivo = Mayusculas(archive.nom_fitx_ext());
    for (int i = 0; i < nombres.Num(); ++i) {
        TIndexBMP* e = new TIndexBMP;
        e->icono = Mayusculas(TStringNomFitx(nombres[i].c_str()).nom_fitx_sinext());
        e->archivo = archivo;
        indice.Inserta_En(e);
    }
}

void TIconCache::Lee_Zip_Simbolos(const char* name)
{
    TStringNomFitx archivo(name ? name : "");
    if (archivo.Path_Absoluto()) archivo.Cambia_Ext("zip");
    else archivo = Ruta_Zip_Simbolos(name);
    const DString carpeta = archivo.nom_fitx_ext();
    TLock lock(&cs, true);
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
    if (Busca_Clave(clave)) return true;
    TFicheroOLMdatos f(kFichLee | kFichBinario, data, static_cast<int32_t>(size));
    TElemDibCache* e = new TElemDibCache;
    if (!e->dib.Lee_BMP(f)) {
        delete e;
        return false;
    }
    e->dib.nombre = completo;
    e->clave = clave;
    e->nombre = completo.nom_fitx_sinext();
    entradas.Inserta_En(e);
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
