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
class TMonitorProc;
template <class T>
class Vector;

// One read request handed to a file plug-in.
struct TPeticionPlugIn {
    int32_t codigo;          // what is read: 20 a waypoint file
    TBalizas* balizas;       // the waypoint file the waypoints go to
    // Called by the plug-in once per waypoint; false when the record was refused.
    bool (*registro)(TPeticionPlugIn& request, const TRegistroBalizaExterno& record);
};

// A loaded plug-in's GPS entry points, as the external GPS sources call them. The records are the
// GPS protocol's own (opaque here); each call that can fail copies the plug-in's failure text into
// error (at most 4,096 bytes). A missing entry point makes its call fail (false, 0).
class TFuenteGPSPlugIn {
public:
    // OrvexPlugIn_GPS_GetProtocolData (source, capability record).
    virtual bool GPS_GetProtocolData(const char* fuente, void* capacidades) const = 0;
    // OrvexPlugIn_GPS_Open (connection, source, error).
    virtual bool GPS_Open(const char* fuente, void* conexion, DString& error) const = 0;
    // OrvexPlugIn_GPS_Close (connection, connection); nothing without it.
    virtual void GPS_Close(void* conexion) const = 0;
    // OrvexPlugIn_GPS_GetVersion (connection, version, error): the version text on success.
    virtual bool GPS_GetVersion(void* conexion, DString& version, DString& error) const = 0;
    // OrvexPlugIn_GPS_GetTrackList (connection, request, progress, error).
    virtual bool GPS_GetTrackList(void* conexion, void* peticion, TMonitorProc* monitor, DString& error) const = 0;
    // OrvexPlugIn_GPS_Download_Data (connection, index, request, progress, error).
    virtual bool GPS_Download_Data(void* conexion, int indice, void* peticion, TMonitorProc* monitor,
                                   DString& error) const = 0;
    // OrvexPlugIn_GPS_Save_Data_Open (connection, name, request, error).
    virtual bool GPS_Save_Data_Open(void* conexion, const char* nombre, void* peticion, DString& error) const = 0;
    // OrvexPlugIn_GPS_Save_Data_NewPoint (connection, request, waypoint, second record, error).
    virtual bool GPS_Save_Data_NewPoint(void* conexion, void* peticion, void* baliza, void* segundo,
                                        DString& error) const = 0;
    // OrvexPlugIn_GPS_Save_Data_Close (connection, request, request).
    virtual bool GPS_Save_Data_Close(void* conexion, void* peticion) const = 0;
    // OrvexPlugIn_GPS_Delete_Data (connection, index or -1, request, error).
    virtual bool GPS_Delete_Data(void* conexion, int indice, void* peticion, DString& error) const = 0;
    // OrvexPlugIn_GPS_GetRealTimeData (connection, sentence, request, error): 0 failure (error
    // copied), 2 no data yet, anything else success; the sentence is always copied.
    virtual int GPS_GetRealTimeData(void* conexion, DString& sentencia, void* peticion, DString& error) const = 0;

protected:
    ~TFuenteGPSPlugIn() = default;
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
    // The loaded plug-in that declares a GPS source of that name (kind 10); none by default.
    virtual const TFuenteGPSPlugIn* Busca_Fuente_GPS(const char* /*fuente*/) const { return nullptr; }
    // Appends "display name|source name" for every GPS source a loaded plug-in declares.
    virtual void Lista_Fuentes_GPS(Vector<DString>& /*lista*/) const {}
};

// The installed host, or null.
TServidorPlugIns* Servidor_PlugIns();
// Installs a host (null: none); returns the one installed before.
TServidorPlugIns* Instala_Servidor_PlugIns(TServidorPlugIns* host);
