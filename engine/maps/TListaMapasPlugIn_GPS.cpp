// The GPS entry points of the plug-ins and the GPS sources of the plug-in list.
#include <cstring>
#include <string>

#include "maps/TListaMapasPlugIn.h"
#include "platform/library/Library.h"

namespace {

// The most a GPS text sink takes from a plug-in (bytes).
constexpr size_t kMaxTextoGPS = 4096;

// The host's side of a GPS text: at most kMaxTextoGPS bytes, so that a text without its zero
// cannot run the copy past it.
void Copia_Texto_GPS(TPlugInTexto* record, const char* text)
{
    // A null record or destino drops the text silently. A null text is different: it is copied as
    // an empty string, so it still overwrites what destino held.
    if (!record || !record->destino) return;
    const std::string t(text ? text : "", text ? strnlen(text, kMaxTextoGPS) : 0);
    *record->destino = t.c_str();
}

// F is deduced from the member passed in, so the pointer type comes from the member's declaration
// and nothing checks it against the function the library really exports. A wrong name shows up
// only as a null pointer at run time.
template <class F>
void Enlaza(void* library, const char* name, F& f)
{
    f = plat::GetProcAddressAs<F>(static_cast<plat::LibraryHandle>(library), name);
}

}  // namespace

// Needs libreria to be loaded already. A missing export is not reported here: its pointer stays
// null and the matching GPS_ wrapper tests it before calling, so a plug-in may offer just part of
// the GPS functions.
void TFormatMapaPlugIn::Enlaza_GPS()
{
    Enlaza(libreria, "OrvexPlugIn_GPS_GetProtocolData", gps_protocol_data);
    Enlaza(libreria, "OrvexPlugIn_GPS_Open", gps_open);
    Enlaza(libreria, "OrvexPlugIn_GPS_Close", gps_close);
    Enlaza(libreria, "OrvexPlugIn_GPS_GetVersion", gps_version);
    Enlaza(libreria, "OrvexPlugIn_GPS_GetTrackList", gps_track_list);
    Enlaza(libreria, "OrvexPlugIn_GPS_Download_Data", gps_download);
    Enlaza(libreria, "OrvexPlugIn_GPS_Save_Data_Open", gps_save_open);
    Enlaza(libreria, "OrvexPlugIn_GPS_Save_Data_NewPoint", gps_save_point);
    Enlaza(libreria, "OrvexPlugIn_GPS_Save_Data_Close", gps_save_close);
    Enlaza(libreria, "OrvexPlugIn_GPS_Delete_Data", gps_delete);
    Enlaza(libreria, "OrvexPlugIn_GPS_GetRealTimeData", gps_real_time);
}

// False means either that the plug-in lacks the function or that it refused the source; the caller
// cannot tell which.
bool TFormatMapaPlugIn::GPS_GetProtocolData(const char* fuente, void* capacidades) const
{
    return gps_protocol_data && gps_protocol_data(fuente, capacidades);
}

// When the entry point is missing, error keeps its former content, so a caller that shows it
// should clear it first. The other wrappers with an error text behave the same way.
bool TFormatMapaPlugIn::GPS_Open(const char* fuente, void* conexion, DString& error) const
{
    if (!gps_open) return false;
    DString texto;
    // The sink points at a local string, so the plug-in may use it only during the call. The text
    // reaches error afterwards, and only on failure; what a successful call writes there is
    // dropped.
    TPlugInTexto sink{Copia_Texto_GPS, &texto};
    // The plug-in takes the connection first and the source second, the reverse of this method's
    // parameters.
    const bool ok = gps_open(conexion, fuente, &sink);
    if (!ok) error = texto;
    return ok;
}

void TFormatMapaPlugIn::GPS_Close(void* conexion) const
{
    if (gps_close) gps_close(conexion, conexion);
}

bool TFormatMapaPlugIn::GPS_GetVersion(void* conexion, DString& version, DString& error) const
{
    if (!gps_version) return false;
    // Two separate strings, so that a failed call leaves version alone and a successful one leaves
    // error alone, whatever the plug-in wrote into both sinks.
    DString v, e;
    TPlugInTexto sink_v{Copia_Texto_GPS, &v};
    TPlugInTexto sink_e{Copia_Texto_GPS, &e};
    const bool ok = gps_version(conexion, &sink_v, &sink_e);
    if (ok) {
        version = v;
    } else {
        error = e;
    }
    return ok;
}

bool TFormatMapaPlugIn::GPS_GetTrackList(void* conexion, void* peticion, TMonitorProc* monitor, DString& error) const
{
    if (!gps_track_list) return false;
    DString e;
    TPlugInTexto sink{Copia_Texto_GPS, &e};
    // The plug-in gets this wrapper instead of the host's monitor. It lives on the stack, so it is
    // gone once the call returns.
    TMonitorProcessPlugInPriv progreso(monitor);
    const bool ok = gps_track_list(conexion, peticion, &progreso, &sink);
    if (!ok) error = e;
    return ok;
}

// indice goes to the plug-in unchecked; its range is a matter between the caller and the plug-in.
bool TFormatMapaPlugIn::GPS_Download_Data(void* conexion, int indice, void* peticion, TMonitorProc* monitor,
                                          DString& error) const
{
    if (!gps_download) return false;
    DString e;
    TPlugInTexto sink{Copia_Texto_GPS, &e};
    TMonitorProcessPlugInPriv progreso(monitor);
    const bool ok = gps_download(conexion, indice, peticion, &progreso, &sink);
    if (!ok) error = e;
    return ok;
}

bool TFormatMapaPlugIn::GPS_Save_Data_Open(void* conexion, const char* nombre, void* peticion, DString& error) const
{
    if (!gps_save_open) return false;
    DString e;
    TPlugInTexto sink{Copia_Texto_GPS, &e};
    const bool ok = gps_save_open(conexion, nombre, peticion, &sink);
    if (!ok) error = e;
    return ok;
}

bool TFormatMapaPlugIn::GPS_Save_Data_NewPoint(void* conexion, void* peticion, void* baliza, void* segundo,
                                               DString& error) const
{
    if (!gps_save_point) return false;
    DString e;
    TPlugInTexto sink{Copia_Texto_GPS, &e};
    const bool ok = gps_save_point(conexion, peticion, baliza, segundo, &sink);
    if (!ok) error = e;
    return ok;
}

bool TFormatMapaPlugIn::GPS_Save_Data_Close(void* conexion, void* peticion) const
{
    return gps_save_close && gps_save_close(conexion, peticion, peticion);
}

bool TFormatMapaPlugIn::GPS_Delete_Data(void* conexion, int indice, void* peticion, DString& error) const
{
    if (!gps_delete) return false;
    DString e;
    TPlugInTexto sink{Copia_Texto_GPS, &e};
    const bool ok = gps_delete(conexion, indice, peticion, &sink);
    if (!ok) error = e;
    return ok;
}

int TFormatMapaPlugIn::GPS_GetRealTimeData(void* conexion, DString& sentencia, void* peticion, DString& error) const
{
    // A missing function gives the same 0 as a failed read, but here neither sentencia nor error
    // is touched.
    if (!gps_real_time) return 0;
    DString s, e;
    TPlugInTexto sink_s{Copia_Texto_GPS, &s};
    TPlugInTexto sink_e{Copia_Texto_GPS, &e};
    const int r = gps_real_time(conexion, &sink_s, peticion, &sink_e);
    // Unlike the error text, the sentence is handed over whatever the result, so on a 0 it is
    // replaced too, possibly by an empty one. Test the return value before using it.
    sentencia = s;
    if (r == 0) error = e;
    return r;
}

// The first plug-in in list order that declares the source wins. The result points into plugins,
// so it must not be kept across changes to that list.
const TFuenteGPSPlugIn* TListaMapasPlugIn::Busca_Fuente_GPS(const char* fuente) const
{
    for (int i = 0; i < plugins.Num(); ++i)
        if (plugins[i].Declara(PLUGIN_GPS, fuente)) return &plugins[i];
    return nullptr;
}

// Adds to lista without clearing it or dropping duplicates. An entry is the description, a bar and
// the extension: "Receiver" with "abc" gives "Receiver|abc". The part after the bar is what
// Busca_Fuente_GPS compares against, through Declara.
void TListaMapasPlugIn::Lista_Fuentes_GPS(Vector<DString>& lista) const
{
    for (int i = 0; i < plugins.Num(); ++i) {
        // Tipos can give null, which the inner loop's condition treats as an empty list.
        const VectorP<TTipotFitxPlugIn>* tipos = plugins[i].Tipos(PLUGIN_GPS);
        for (int k = 0; tipos && k < tipos->Num(); ++k)
            lista.Insert(DString((*tipos)[k].descripcion) + "|" + (*tipos)[k].extension.c_str());
    }
}
