// Records that cross the plug-in and device interface and that the data model fills itself, and
// the plug-in host through which waypoint files are read by plug-ins. The records are plain
// structures; their texts are zero-terminated 8-bit texts in the engine's code page.
#pragma once

#include <cstdint>

// One waypoint as plug-ins and devices exchange it.
struct TRegistroBalizaExterno {
    double longitud;         // WGS 84 degrees
    double latitud;          // WGS 84 degrees
    double altitud;          // metres
    uint8_t reservado[8];    // zeroed by the engine
    const char* nombre;      // the name
    const char* comentario;  // the comment
    const char* simbolo;     // the symbol name
};

class DString;
class TBalizas;

// One read request handed to a file plug-in.
struct TPeticionPlugIn {
    int32_t codigo;          // what is read: 20 a waypoint file
    TBalizas* balizas;       // the waypoint file the waypoints go to
    // Called by the plug-in once per waypoint; false when the record was refused.
    bool (*registro)(TPeticionPlugIn& request, const TRegistroBalizaExterno& record);
};

// The plug-in host of the raster maps, as the waypoint files use it. The raster maps install it;
// until then no plug-in serves any file.
class TServidorPlugIns {
public:
    virtual ~TServidorPlugIns() = default;
    // True when a loaded plug-in declared the file's extension for waypoint files.
    virtual bool Can_Read_Wpts(const char* name) = 0;
    // Reads a waypoint file through the plug-in of its extension: the plug-in calls the request's
    // callback once per waypoint, or hands the file back as text of the own waypoint format;
    // false, with the error text set, when no plug-in serves it or the plug-in failed.
    virtual bool PlugIn_Lee_Wpts(const char* name, DString& text, DString& error, TPeticionPlugIn& request) = 0;
    // True when a loaded plug-in declared the file's extension in the family of that number (2
    // maps, 3 elevation models, 6 vector maps, 8 tracks, 9 waypoint files); none by default.
    virtual bool Puede_Leer(int /*kind*/, const char* /*name*/, bool /*flagged_only*/ = false) const { return false; }
};

// The installed host, or null.
TServidorPlugIns* Servidor_PlugIns();
// Installs a host (null: none); returns the one installed before.
TServidorPlugIns* Instala_Servidor_PlugIns(TServidorPlugIns* host);
