// The document's loading of files: reliefs, routes and tracks by file name, and the POI and
// speed-camera folders.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/DString.h"
#include "base/TConfig.h"
#include "base/TRegistra.h"
#include "base/TStringNomFitx.h"
#include "core/TCargador.h"
#include "core/TDatos_Velantis.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "maps/TCjtoCharts.h"
#include "maps/TRelieves.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// The look every speed camera gets.
constexpr float kRangoRadar = 5000;        // its second range value
constexpr int32_t kSimboloRadar = 1326;    // its symbol number
constexpr double kRadioRadarDefecto = 300;

// A name's letters in lower case, for the grouping of a folder's files by name.
std::string Minusculas(const char* s)
{
    std::string r;
    for (; *s; ++s) r += char(*s >= 'A' && *s <= 'Z' ? *s - 'A' + 'a' : *s);
    return r;
}

// The files of a folder (never a sub-folder), in the order the listing gives them.
std::vector<TStringNomFitx> Ficheros(const TStringNomFitx& carpeta)
{
    std::vector<TStringNomFitx> r;
    TStringNomFitx patron;
    patron.Set_Path_y_Fitx(carpeta.c_str(), "*.*");
    TIteradorFitx it(patron);
    while (it.Siguiente())
        if (!it.Es_Carpeta) r.push_back(it.Actual);
    return r;
}

// The folder of a setting when it names one that exists, else the folder under the program's.
TStringNomFitx Carpeta(const DString& ajuste, const char* defecto)
{
    if (!ajuste.IsEmpty()) {
        const uint32_t a = GetFileAttributes_Ansi(ajuste.c_str());
        if (a != 0xFFFFFFFFu && (a & 0x10u)) return TStringNomFitx(ajuste.c_str());
    }
    TStringNomFitx c;
    c.Set_Path_y_Fitx(TStringNomFitx::Ret_Path_Exe().c_str(), defecto);
    return c;
}

// The size of a file for the memory limit; -1 (unknown) when it cannot be read.
int64_t Tamanyo(const TStringNomFitx& file)
{
    return file.Verifica_Existencia_Archivo() ? file.Tamanyo_Archivo_b() : -1;
}

// A waypoint list read quietly from file; null when it does not read.
TBalizas* Lee_Lista(TElementoGPS* padre, const TStringNomFitx& file, int64_t size, bool inline_read)
{
    auto* lista = new TBalizas(padre);
    DString error;
    if (!Cargador_Activo().Lee_Fichero(*lista, file, error, size, !inline_read, "", inline_read)) {
        delete lista;
        return nullptr;
    }
    return lista;
}

}  // namespace

TRelieve* TDatos_Velantis::Busca_o_Crea_Relieve(const TStringNomFitx& file, DString& error, bool con_mensaje,
                                                 const char* options, bool inline_read)
{
    if (TRelieve* r = relieves->Busca_Fichero(file)) return r;
    TRelojTierra reloj;
    auto* relieve = new TRelieve(relieves.get());
    const char* opciones = options ? options : "";
    // Read in the background unless asked not to, or while the fleet reads positions.
    const bool en_hilo = std::strstr(opciones, "/nothread") == nullptr && !inline_read && !flota.EsActivo();
    TCargador& cargador = Cargador_Activo();
    const bool leido = con_mensaje
                           ? cargador.Lee_Fichero_Con_Mensaje(*relieve, file, Tamanyo(file), en_hilo, opciones)
                           : cargador.Lee_Fichero(*relieve, file, error, Tamanyo(file), en_hilo, opciones, inline_read);
    if (!leido) {
        delete relieve;
        return nullptr;
    }
    relieves->Anyade_Relieve(relieve);
    charts->Actualiza_Orden();
    Ajusta_Vista(true, relieve);
    return relieve;
}

TRuta* TDatos_Velantis::Busca_o_Crea_Ruta(const TStringNomFitx& file, DString* error)
{
    for (int i = 0; i < rutas.elementos.Num(); ++i)
        if (rutas.elementos.Existe(i) && rutas.elementos[i].Get_Nombre() == file) return &rutas.elementos[i];
    auto* ruta = new TRuta(&rutas);
    DString texto;
    if (!Cargador_Activo().Lee_Fichero(*ruta, file, texto, Tamanyo(file), !flota.EsActivo(), "", false)) {
        delete ruta;
        if (error) *error = texto;
        return nullptr;
    }
    rutas.Anyade(ruta);
    Ajusta_Vista(true, ruta);
    return ruta;
}

void TDatos_Velantis::Carga_POIs_Radares(bool inline_read)
{
    const DString ajuste_pois = Config ? DString(Config->Directorios.POIs.c_str()) : DString();
    for (const TStringNomFitx& f : Ficheros(Carpeta(ajuste_pois, "POI"))) {
        TBalizas* lista = Lee_Lista(&balizas_poi, f, -1, inline_read);
        if (!lista) continue;
        lista->TeModifique();
        balizas_poi.elementos.Inserta_En(lista, -1);
    }

    const DString ajuste_radares = Config ? DString(Config->Directorios.SpeedCams.c_str()) : DString();
    const std::vector<TStringNomFitx> radares = Ficheros(Carpeta(ajuste_radares, "SpeedCameras"));
    // The folder's files by name without extension, listed once for every list.
    std::map<std::string, std::vector<const TStringNomFitx*>> por_nombre;
    for (const TStringNomFitx& f : radares) por_nombre[Minusculas(f.nom_fitx_sinext().c_str())].push_back(&f);
    const float radio = Config ? float(double(Config->TiempoReal.DefaultRADAR_radius)) : float(kRadioRadarDefecto);

    for (const TStringNomFitx& f : radares) {
        TBalizas* lista = Lee_Lista(&balizas_poi, f, -1, inline_read);
        if (!lista) continue;
        DString icono;
        bool con_sonido = false;
        for (const TStringNomFitx* g : por_nombre[Minusculas(f.nom_fitx_sinext().c_str())]) {
            if (g->es_extension("bmp")) {
                icono = g->nom_fitx_sinext();
            } else if (g->es_extension("wav") || g->es_extension("ogg") || g->es_extension("mp3")) {
                lista->Anyade_Fichero((DString("a ") + g->c_str() + ",0").c_str());
                con_sonido = true;
            }
        }
        if (icono.IsEmpty()) {
            icono = "radar1";
            const DString nombre = f.nom_fitx_ext();
            for (int v = 30; v <= 130; v += 10) {
                const std::string numero = std::to_string(v);
                if (std::string(nombre.c_str()).find(numero) != std::string::npos) icono = numero.c_str();
            }
        }
        for (int i = 0; i < lista->Num_Balizas(); ++i) {
            TBaliza& b = (*lista)[i];
            b.Set_Flags(b.Get_Flags() & ~(uint32_t(1) | uint32_t(32)));
            b.radio = radio;
            b.limite_zoom = kRangoRadar;
            b.simbolo = icono;
            b.limite_simbolo = kSimboloRadar;
        }
        if (!con_sonido) lista->Anyade_Fichero("a red_alert.wav,0");
        lista->Anyade_Fichero("a radar3.png,0");
        lista->TeModifique();
        balizas_poi.elementos.Inserta_En(lista, -1);
    }
}
