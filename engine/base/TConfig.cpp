/*
 * Brings up the program's settings and settles the folders it works with. Inicializa loads the
 * settings and forces some of them to fixed start values; CreaCarpetaPuntos then replaces folder
 * settings that are still placeholders and creates missing folders. Inicializa comes first,
 * because CreaCarpetaPuntos adds default map folders whenever it finds Carpetas_Mapas empty.
 */
#include "base/TConfig.h"

#include "base/TStringNomFitx.h"
#include "base/TRegistra.h"
#include "base/wrappers_ansi.h"
#include "base/TColoresIG.h"
#include "platform/crt/Crt.h"
#include "platform/ui/UiHooks.h"

namespace {

// The documents folder of the handheld.
constexpr char kCarpetaDocumentos[] = "\\My Documents";
// The data folder's name in the documents folder.
constexpr char kSubcarpetaDatos[] = "\\orvex-data";
// The maps folder's name in the documents folder.
constexpr char kSubcarpetaMapas[] = "\\maps";

// A service host from the environment variable, else kServidorBroadcast.
const char* Host_Configurado(const char* variable)
{
    const char* host = plat::GetEnvironment(variable);
    return host != nullptr ? host : kServidorBroadcast;
}

}  // namespace

TConfig* Config = nullptr;

TConfig::TConfig()
    : TConfiguracion("gps.ini", 0), TConfigMiembros(this), Mostrar_Todas_Balizas(false), Log_NMEA(false),
      Puertos(this), Recent_Cities(true, "Recent_Cities", this), Recent(this), Carpetas_Mapas(this)
{
}

TConfig::~TConfig() = default;

void TConfig::Inicializa()
{
    Init();
    // These assignments follow Init, so they win over whatever values it set.
    Servidor_Broadcast = Host_Configurado(kVariableServidorBroadcast);
    Servidor_Broadcast2 = Host_Configurado(kVariableServidorSeguimiento);
    Mostrar_Todas_Balizas = false;
    Log_NMEA = false;
    Carpetas_Mapas.Lee();
    Puertos.Lee();
    TColoresIG::Lee_Predeterminados(DString(Colores.Basic__Colors).c_str());
    Rutas.Algoritmo_Rutas = 1;
    Coordenadas.Precision_Display = 0;
    Flush();
}

// A leading dot marks a setting as not chosen yet; any other value, an empty one included, is left
// alone. If the folder neither exists nor can be created, the setting becomes empty, and later
// calls then skip it.
void TConfig::Carpeta_Defecto(TstringConfig& ajuste, const char* nombre, int modo)
{
    if (DString(ajuste).c_str()[0] != '.') return;
    DString carpeta;
    if (modo == kCarpetaEnPrograma) {
        TStringNomFitx ruta(nombre);
        ruta.Set_Path_Exe();
        carpeta = ruta;
        carpeta += "\\";
    } else if (modo == kCarpetaTalCual) {
        carpeta = nombre;
    }
    if (TStringNomFitx(carpeta.c_str()).Verifica_Existencia_Carpeta(false) ||
        CreateDirectory_Ansi(carpeta.c_str(), nullptr) != 0)
        ajuste = carpeta;
    else
        ajuste = "";
}

void TConfig::CreaCarpetaPuntos()
{
    // Records the stage reached, so that the message in the catch block can tell where an
    // exception came from.
    int paso = 0;
    try {
        paso = 1;
        Carpeta_Defecto(Directorios.IconosBalizas_Tot_2, "symbols", kCarpetaEnPrograma);

        paso = 2;
        // Defaults go in only when the list is empty, so a list the user already has is kept;
        // Guarda stores the result.
        if (Carpetas_Mapas.Num() == 0) {
            Carpetas_Mapas.Anyade_Tarjetas();
            DString mapas(kCarpetaDocumentos);
            mapas += kSubcarpetaMapas;
            Carpetas_Mapas.Insert(mapas);
            Carpetas_Mapas.Guarda();
        }
        DString datos(kCarpetaDocumentos);
        datos += kSubcarpetaDatos;
        Carpeta_Defecto(Directorios.Vuelos, datos.c_str(), kCarpetaTalCual);
        Carpeta_Defecto(Directorios.Balizas, datos.c_str(), kCarpetaTalCual);
        Carpeta_Defecto(Directorios.Rutas, datos.c_str(), kCarpetaTalCual);

        paso = 3;
        // Index 0 is read only after Existe confirms it.
        if (Carpetas_Mapas.Existe(0)) Directorios.Relieves = Carpetas_Mapas[0];
        // Vuelos has to be settled before this point, since the other three settings are tied to
        // it.
        Directorios.Vuelos_moving_map.Alias_De(Directorios.Vuelos);
        Directorios.Balizas.Alias_De(Directorios.Vuelos);
        Directorios.Rutas.Alias_De(Directorios.Vuelos);

        paso = 5;
        Carpeta_Defecto(Directorios.Temporal, "temp", kCarpetaEnPrograma);
        paso = 6;
        const TStringNomFitx temporal(DString(Directorios.Temporal).c_str());
        if (!temporal.Verifica_Existencia_Carpeta(true)) {
            paso = 7;
            // The dot makes Carpeta_Defecto treat the setting as not chosen, so an unusable
            // folder, or the empty value left by a failed creation, is replaced by "temp" under
            // the program.
            Directorios.Temporal = ".";
            paso = 8;
            Carpeta_Defecto(Directorios.Temporal, "temp", kCarpetaEnPrograma);
        }
    } catch (...) {
        // An exception ends the remaining steps but does not leave this method; settings already
        // assigned stay as they are.
        DString texto("CreaCarpetaPuntos tr=");
        texto << paso;
        MessageBox_Ansi(nullptr, texto.c_str(), "catch(...) ", plat::MB_OK);
    }
}
