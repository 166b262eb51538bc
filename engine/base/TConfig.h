// The engine's settings object: the store over gps.ini in the program folder with every setting
// of the engine as a member (one member object per section of gps.ini), the start-up step that
// loads the file, the default folders, and the few plain fields beside the settings.
#pragma once

#include <atomic>

#include "base/DString.h"
#include "base/TConfigPuertos.h"
#include "base/TConfigRecent.h"
#include "base/TListaCarpetasMapas.h"
#include "base/TConfiguracion.h"
#include "base/tconfig_members.h"

// Host of the live-position and live-tracking services when none is configured. No server
// exists for them, so it is empty, and their requests fail with "No host configured".
inline constexpr char kServidorBroadcast[] = "";
// The environment variables that name the hosts at start-up: the live position sender's
// (Servidor_Broadcast) and the live-tracking clients' (Servidor_Broadcast2). "https://" is kept,
// a bare host (":port" allowed) is reached by "http://".
inline constexpr char kVariableServidorBroadcast[] = "ORVEX_BROADCAST_HOST";
inline constexpr char kVariableServidorSeguimiento[] = "ORVEX_TRACKING_HOST";

// How Carpeta_Defecto builds a default folder from a name.
enum TModoCarpeta {
    kCarpetaEnPrograma = 0,  // the program folder, the name, a backslash
    kCarpetaTalCual = 1,     // the name unchanged
    kCarpetaVacia = 2,       // no folder (the setting becomes empty)
};

class TConfig : public TConfiguracion, public TConfigMiembros {
public:
    // The store over "gps.ini", then every member with its default, nothing read yet.
    TConfig();
    TConfig(const TConfig&) = delete;
    TConfig& operator=(const TConfig&) = delete;
    // The members in reverse order, then the store, which saves gps.ini.
    ~TConfig() override;

    // The start-up step: loads gps.ini, sets the plain fields (the service hosts from the
    // environment), reads the map folders and the
    // port records, sets the default colour cycle, starts the route algorithm and the UTM
    // precision afresh, and saves.
    void Inicializa();
    // Completes the default folders: the symbols folder, an empty map-folder list (the storage
    // cards and "\My Documents\maps"), the data folders, the relief folder (the first map
    // folder) and the temporary folder, and makes the moving-map track, waypoint and route
    // folders stand for the flights folder. A failure stops it after a message box that names
    // the step reached.
    void CreaCarpetaPuntos();
    // Only when the setting's text begins with '.': the folder built by modo from nombre when it
    // exists or can be created, else the empty text.
    void Carpeta_Defecto(TstringConfig& ajuste, const char* nombre, int modo);

    // Every waypoint is shown whatever its own zoom threshold; false at start.
    std::atomic<bool> Mostrar_Todas_Balizas;
    // The NMEA reader logs every block it receives; false at start.
    std::atomic<bool> Log_NMEA;
    // Host of the live-position service (the sender's login, frames and web sends), from
    // ORVEX_BROADCAST_HOST at start-up.
    DString Servidor_Broadcast;
    // Host of the live-tracking service (every request of the live-tracking clients), from
    // ORVEX_TRACKING_HOST at start-up.
    DString Servidor_Broadcast2;

    // The serial-port records of section Com and the settings of the set.
    TConfigPuertos Puertos;
    // Recent places (Files/Recent_Cities).
    TConfigRecent Recent_Cities;
    // Recent data files (Files/Recent) and the last one opened of each kind.
    TConfigRecentGPS Recent;
    // The folders searched for maps (Directorios/Maps2).
    TListaCarpetasMapas Carpetas_Mapas;
};

// The engine's settings: created at library load with every default, ended by the facade.
extern TConfig* Config;
