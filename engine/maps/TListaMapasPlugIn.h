// The plug-in host: the libraries named "OrvexPlugIn_*.dll" in the program folder, each with the
// file types it declares and the entry points it exports, loaded at start-up and closed at
// shutdown. The host serves the waypoint files' plug-in requests (TServidorPlugIns) once
// installed, and opens rasters, reads their zones and gets map calibrations through the plug-ins
// behind guarded wrappers.
#pragma once

#include <cstdint>
#include <string>

#include "base/DString.h"
#include "base/TStringNomFitx.h"
#include "base/Vector.h"
#include "data/PlugInInterfaz.h"
#include "data/TElementoGPS.h"
#include "maps/TPlugInPeticion.h"

class TParamsRasterPlugIn;
class TPuntoCoord;
struct TParamsSubTDib;
struct TRectIG;

// The host's side of a text a plug-in hands back (the function of a TPlugInTexto): the text, up
// to its zero, into the record's string; null as the empty text.
void Copia_Texto_PlugIn(TPlugInTexto* record, const char* text);

// The families of declared file types, by their kind number.
enum TFamiliaPlugIn : int {
    PLUGIN_RASTER = 1,     // raster images
    PLUGIN_MAPA = 2,       // maps opened through the plug-in's calibration
    PLUGIN_DEM = 3,        // elevation models
    PLUGIN_VECTORIAL = 6,  // vector maps
    PLUGIN_KIND_7 = 7,     // stored, used by nothing
    PLUGIN_TRACK = 8,      // tracks
    PLUGIN_WPTS = 9,       // waypoint files
    PLUGIN_GPS = 10,       // GPS device protocols (the extension is the protocol identifier)
};

// One declared file type.
struct TTipotFitxPlugIn {
    int tipo = 0;          // the kind (a TFamiliaPlugIn)
    DString descripcion;   // the description shown in file choosers
    DString extension;     // without the dot; for kind 10 the protocol identifier
    bool flag = false;     // declared with a code from 1000 to 1999
};

// One loaded plug-in library.
class TFormatMapaPlugIn : public TElementoGPS, public TFuenteGPSPlugIn {
public:
    // The entry points bound by name; null when the library does not export them.
    using FnVersion = int (*)();
    using FnVersionStr = const char* (*)();
    using FnSetTempFolder = void (*)(const char* folder);
    using FnInit = bool (*)(int* host_value);
    using FnClose = void (*)();
    using FnGetTipoArchivos = const char* (*)();
    using FnReadWpts = bool (*)(const char* file, TPlugInTexto* waypoints, TPlugInTexto* error);
    using FnReadObjeto = bool (*)(const char* file, void* caller, TPlugInTexto* error);

    // The number of kinds, and the kind of each type vector in order.
    static constexpr int kNumFamilias = 8;
    static const int kFamilias[kNumFamilias];

    TFormatMapaPlugIn();
    // Closes the plug-in (OrvexPlugIn_Close when bound) and unloads its library.
    ~TFormatMapaPlugIn() override;

    // Loads the library of path, checks its version, initialises it and reads its declared
    // types; false with the failing step's text in error.
    bool Carga(const TStringNomFitx& path, DString& error);
    // Adds the types of a type list "code|description|extension|...": whole triples only; kind
    // = code modulo 1000, flagged for codes 1000 to 1999. The text comes from the plug-in: codes
    // that are no 32-bit number and kinds the host keeps no vector for are ignored.
    void Lee_Tipos(const char* list);
    // The declared types of a kind; null for a kind the host keeps no vector for.
    const VectorP<TTipotFitxPlugIn>* Tipos(int kind) const;
    // True when a type of the kind declares the extension (ASCII case ignored); flagged_only
    // restricts the search to flagged types.
    bool Declara(int kind, const char* extension, bool flagged_only = false) const;
    // The file name with its extension.
    const DString& Nombre_Fichero() const { return fichero; }
    // The version text and the private version value the plug-in gave; empty and 0 when none.
    const DString& Version_Str() const { return version_str; }
    int Version_Priv() const { return version_priv; }
    // Reads a waypoint file through OrvexPlugIn_Read_Data, else _Read_Wpts2 (both with the
    // request as the caller's object), else _Read_Wpts (the waypoints as text); false with
    // "OrvexPlugIn_Read_Wpts not present" when it exports none of them.
    bool Lee_Wpts(const char* name, DString& text, DString& error, TPeticionPlugIn& request) const;

    // ---- Rasters (TListaMapasPlugIn_Raster.cpp): the entry points bound at Carga ----
    using FnAbreRaster = bool (*)(const char* file, TPlugInRaster* raster, TPlugInTexto* error);
    using FnAbreZona = int (*)(TPlugInRaster* raster, int left, int right, int top, int bottom, int* width,
                               int* height, TPlugInZona* zone, TPlugInTexto* error, TMonitorProcessPlugIn* progress);
    using FnCierraRaster = void (*)(TPlugInRaster* raster);
    using FnGetLocalizacion = bool (*)(TPlugInRaster* raster, double longitude, double latitude, void* a, void* b,
                                       char* buffer, int size, TPlugInTexto* error);
    using FnLeeCalibracion = bool (*)(const char* file, TPlugInTexto* calibration, TPlugInTexto* error);
    // The names of the entry points bound and stored but never called by this host.
    static constexpr int kNumSinUso = 16;
    static const char* const kNombresSinUso[kNumSinUso];
    // Binds the raster entry points; false with "Error: Raster functions not found." when
    // kind-1 types are declared and Abre_Raster, Abre_Zona or Cierra_Raster is missing.
    bool Enlaza_Raster(DString& error);
    // Binds the entry points this host never calls (kNombresSinUso).
    void Enlaza_Sin_Uso();
    // Whether the library exports the entry point of that name among those bound at Carga.
    bool Exporta(const char* name) const;
    // The bound raster entry points; null when not exported.
    FnAbreRaster Fn_Abre_Raster() const { return abre_raster; }
    FnAbreZona Fn_Abre_Zona() const { return abre_zona; }
    FnCierraRaster Fn_Cierra_Raster() const { return cierra_raster; }
    FnGetLocalizacion Fn_GetLocalizacion() const { return get_localizacion; }
    FnLeeCalibracion Fn_Lee_Calibracion() const { return lee_calibracion; }

    // ---- GPS sources (TListaMapasPlugIn_GPS.cpp): the entry points bound at Carga ----
    // Binds the GPS entry points the library exports.
    void Enlaza_GPS();
    bool GPS_GetProtocolData(const char* fuente, void* capacidades) const override;
    bool GPS_Open(const char* fuente, void* conexion, DString& error) const override;
    void GPS_Close(void* conexion) const override;
    bool GPS_GetVersion(void* conexion, DString& version, DString& error) const override;
    bool GPS_GetTrackList(void* conexion, void* peticion, TMonitorProc* monitor, DString& error) const override;
    bool GPS_Download_Data(void* conexion, int indice, void* peticion, TMonitorProc* monitor,
                           DString& error) const override;
    bool GPS_Save_Data_Open(void* conexion, const char* nombre, void* peticion, DString& error) const override;
    bool GPS_Save_Data_NewPoint(void* conexion, void* peticion, void* baliza, void* segundo,
                                DString& error) const override;
    bool GPS_Save_Data_Close(void* conexion, void* peticion) const override;
    bool GPS_Delete_Data(void* conexion, int indice, void* peticion, DString& error) const override;
    int GPS_GetRealTimeData(void* conexion, DString& sentencia, void* peticion, DString& error) const override;

private:
    // The vector of a kind; null for others.
    VectorP<TTipotFitxPlugIn>* Vector_Tipo(int kind);
    // Unloads the library after OrvexPlugIn_Close when bound.
    void Descarga();

    DString fichero;
    VectorP<TTipotFitxPlugIn> tipos[kNumFamilias];
    void* libreria = nullptr;       // the loaded library, a plat::LibraryHandle
    DString version_str;
    int version_priv = 0;
    int valor_init = 0;             // the int handed to OrvexPlugIn_Init
    bool iniciado = false;          // OrvexPlugIn_Init accepted: Close is called before unloading
    FnClose close = nullptr;
    FnReadObjeto read_data = nullptr;
    FnReadObjeto read_wpts2 = nullptr;
    FnReadWpts read_wpts = nullptr;
    // The raster entry points, and those bound but never called; null when not exported.
    FnAbreRaster abre_raster = nullptr;
    FnAbreZona abre_zona = nullptr;
    FnCierraRaster cierra_raster = nullptr;
    FnGetLocalizacion get_localizacion = nullptr;
    void (*get_coords_localizacion)() = nullptr;
    FnLeeCalibracion lee_calibracion = nullptr;
    void (*sin_uso[kNumSinUso])() = {};
    // The GPS entry points; null when not exported.
    bool (*gps_protocol_data)(const char*, void*) = nullptr;
    bool (*gps_open)(void*, const char*, TPlugInTexto*) = nullptr;
    void (*gps_close)(void*, void*) = nullptr;
    bool (*gps_version)(void*, TPlugInTexto*, TPlugInTexto*) = nullptr;
    bool (*gps_track_list)(void*, void*, TMonitorProcessPlugIn*, TPlugInTexto*) = nullptr;
    bool (*gps_download)(void*, int, void*, TMonitorProcessPlugIn*, TPlugInTexto*) = nullptr;
    bool (*gps_save_open)(void*, const char*, void*, TPlugInTexto*) = nullptr;
    bool (*gps_save_point)(void*, void*, void*, void*, TPlugInTexto*) = nullptr;
    bool (*gps_save_close)(void*, void*, void*) = nullptr;
    bool (*gps_delete)(void*, int, void*, TPlugInTexto*) = nullptr;
    int (*gps_real_time)(void*, TPlugInTexto*, void*, TPlugInTexto*) = nullptr;
};

// The list of loaded plug-ins.
class TListaMapasPlugIn : public TElementoGPS, public TServidorPlugIns {
public:
    TListaMapasPlugIn();
    // Closes every plug-in.
    ~TListaMapasPlugIn() override;

    // Loads every "OrvexPlugIn_*.dll" of the program folder in the order the listing gives that
    // is not loaded yet (file names compared ignoring case); every refused library adds
    // "Error reading plugin: " + name + " " + its text + CR LF to error. True when no library
    // was refused (error is emptied first).
    bool Init_PlugIns(DString& error);
    // Whether a loaded plug-in reads the file as an image (kind 1): "a.png" asks for a PNG reader.
    bool Lee_Tipo(const char* name) const;
    // Closes every plug-in (OrvexPlugIn_Close, then the library unloaded) and empties the list.
    void Cierra_Todos();

    // The number of loaded plug-ins, and one of them.
    int Num_PlugIns() const { return plugins.Num(); }
    const TFormatMapaPlugIn& PlugIn(int i) const { return plugins[i]; }
    // The first plug-in that declares the file's extension in the kind (flagged types only when
    // asked); null when none.
    const TFormatMapaPlugIn* Busca_PlugIn(int kind, const char* name, bool flagged_only = false) const;
    // Whether a plug-in declares the file's extension in the kind.
    bool Puede_Leer(int kind, const char* name, bool flagged_only = false) const override;
    // Appends every declared type of a kind, of every plug-in in list order (not owned).
    void Tipos_Declarados(int kind, VectorP<TTipotFitxPlugIn>& out);

    // Waypoint files (TServidorPlugIns): whether a plug-in declares the extension in kind 9.
    bool Can_Read_Wpts(const char* name) override;
    // Reads a waypoint file through the first plug-in that declares its extension in kind 9;
    // false with "There is No plugIn for this extension" when none does.
    bool PlugIn_Lee_Wpts(const char* name, DString& text, DString& error, TPeticionPlugIn& request) override;
    // GPS sources (TServidorPlugIns): the first plug-in that declares the source in kind 10.
    const TFuenteGPSPlugIn* Busca_Fuente_GPS(const char* fuente) const override;
    // "description|source" of every kind-10 type of every plug-in in list order.
    void Lista_Fuentes_GPS(Vector<DString>& lista) const override;

    // ---- Rasters, calibrations and place names (TListaMapasPlugIn_Raster.cpp) ----
    // Every call into a plug-in is guarded: an exception it throws becomes the text given below.
    // A handle as the raster reader makes it: its size, no plug-in data, index -1, nothing else.
    static void Inicia_Raster(TPlugInRaster& raster);
    // Opens a raster through the first plug-in that declares its extension in kind 1: the handle
    // gets the plug-in's index, the host callback, the option text, the parameters receiver
    // (during the call only) and this list; the parameters text the plug-in gives is read into
    // params. False with "There is No plugIn for this extension", "OrvexPlugIn_Abre_Raster not
    // present", the plug-in's error text or "Exception in OrvexPlugIn_Abre_Raster".
    bool Abre_Raster(const char* nombre, TPlugInRaster& raster, TParamsRasterPlugIn& params, DString& error,
                     const char* opciones);
    // Reads the source rectangle zona (edges included) of an open raster at ancho x alto into
    // params.dib (false without one); ancho and alto become the size the plug-in delivered.
    // Result 1 delivers the created image, or a zone file read as an image and then kept under
    // params.guardar_como (params.guardado) or deleted; result 2 (no data) a 16 x -16 light grey
    // 565 image; both give params.escala_fuente. A zone file is touched only inside
    // Carpeta_Temporal(), else "Error: zone file outside the temporary folder"; an HTML page in
    // its place gives "html error: " and 40 of its bytes, those outside printable ASCII as "?".
    // Result 1 without a file nor an image gives "Error: the plug-in delivered no image". Other
    // results fail with the plug-in's error text; an exception gives "Exception in AbreZona".
    // False for a handle without a valid index.
    bool Abre_Zona(TPlugInRaster& raster, const TRectIG& zona, int& ancho, int& alto, TParamsSubTDib& params);
    // Closes an open raster (OrvexPlugIn_Cierra_Raster) and sets its index to -1; an exception
    // of the plug-in is swallowed. Nothing for a handle without a valid index.
    void Cierra_Raster(TPlugInRaster& raster);
    // The calibration text in the engine's own map format that a plug-in makes of a map file:
    // the first plug-in declaring its extension in kind 2, else in kind 1. False with "There is
    // No plugIn for this extension", "OrvexPlugIn_Lee_Calibracion not present", the plug-in's
    // text, "Error in OrvexPlugIn_Lee_Calibracion" or "Exception in OrvexPlugIn_Lee_Calibracion".
    bool Lee_Calibracion(const char* nombre, DString& calibracion, DString& error);
    // The name of the place at a position (OrvexPlugIn_GetLocalizacion), into texto; on failure
    // texto is "Err1 " + the plug-in's error text, after an exception "Err2
    // T-PlugIn::Coords_a_Geocode". False without a valid index or the entry point.
    bool Coords_a_Geocode(TPlugInRaster& raster, const TPuntoCoord& posicion, DString& texto);
    // The host path of the temporary folder given to the plug-ins: Directorios/Temporal, its
    // default "." (or an empty value) meaning the private download folder; empty when it cannot
    // be resolved (then no zone file is ever accepted).
    static std::string Carpeta_Temporal();

    // ---- File chooser filters (TListaMapasPlugIn_Raster.cpp) ----
    // The type id of every file type a plug-in declares, in file choosers.
    static constexpr int32_t kIdTipoPlugIn = 20000;
    // One filter entry of a declared type: description + " (*." + extension + ")|*." + extension.
    static DString Entrada_Filtro(const TTipotFitxPlugIn& tipo);
    // The filter of every declared type of a kind (2, 1, 8 or 9; for kind 1 only flagged types
    // when asked), entries joined by "|"; empty when none.
    DString Filtro(int kind, bool flagged_only = false) const;
    // The start folder of the chooser types of a kind: the first map folder of the settings for
    // kind 2, else empty.
    static DString Carpeta_Tipos(int kind);

private:
    // The loaded plug-in at a raster handle's index; null when the index is not valid.
    const TFormatMapaPlugIn* PlugIn_De(const TPlugInRaster& raster) const;

    VectorP<TFormatMapaPlugIn> plugins;
};

// The process-wide plug-in list, made when the engine library loads; null before and after.
extern TListaMapasPlugIn* Lista_PlugIns;
