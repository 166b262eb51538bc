// The raster side of the plug-in host: binding the raster entry points, opening a raster, reading
// its zones (into the image the host creates for the plug-in, or from a file the plug-in names),
// closing it, the calibration texts and place names plug-ins give, and the file chooser filters
// of the declared types.
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/CodePage.h"
#include "base/TConfig.h"
#include "geodesy/TPuntoCoord.h"
#include "graphics/DibIG.h"
#include "graphics/DibIGformat.h"
#include "graphics/TParamsSubTDib.h"
#include "maps/TListaMapasPlugIn.h"
#include "maps/TParamsRasterPlugIn.h"
#include "platform/files/DownloadFolder.h"
#include "platform/files/FileOps.h"
#include "platform/files/Mounts.h"
#include "platform/library/Library.h"

namespace {

constexpr char kSinPlugIn[] = "There is No plugIn for this extension";
constexpr char kFueraTemporal[] = "Error: zone file outside the temporary folder";
// The colour of a zone without data.
constexpr TColorIG kGrisSinDatos(192, 192, 192);
// The side of the image of a zone without data.
constexpr int kLadoSinDatos = 16;
// The bytes of a zone file looked at for an HTML page, those skipped after them and those shown.
constexpr int kCabeceraHtml = 6, kSaltoHtml = 8, kTextoHtml = 40;
// The place-name buffer and the most the plug-in may write into it.
constexpr int kBufferLocalizacion = 1010, kMaxLocalizacion = 1000;

// The host callback of the handle: answers 0.
int32_t Callback_Raster(TPlugInRaster*, int32_t, int32_t) { return 0; }

// The create-image callback of a zone record: the output image at the record's size, depth,
// format (colour count up to 8 bits) and palette.
bool Crea_Imagen_Zona(TPlugInZona* zona)
{
    if (zona == nullptr) return false;
    // Cleared before anything can fail, so that a plug-in that ignores the result finds a null
    // pointer and not the pixels of an earlier image.
    zona->pixeles = nullptr;
    zona->bytes_fila = 0;
    TDibIG* dib = static_cast<TDibIG*>(zona->dib);
    if (dib == nullptr) return false;
    // formato has two uses. Up to 8 bits it comes in as the number of colours, for example 256; at
    // greater depths it is not a count, and 0 is passed to Crea instead.
    const int colores = zona->bits <= 8 ? zona->formato : 0;
    if (!dib->Crea(zona->ancho, zona->alto, zona->bits, colores, zona->paleta) || dib->GetBits() == nullptr) {
        // Crea may have succeeded without giving pixels, so the image is emptied before reporting
        // failure.
        dib->Deletea();
        return false;
    }
    zona->pixeles = static_cast<uint8_t*>(dib->GetBits());
    zona->bytes_fila = dib->LineSizeBytes();
    // Here formato goes the other way: at 16 bits it tells the plug-in the pixel layout to write,
    // 5 bits of red, 6 of green and 5 of blue.
    if (zona->bits == 16) zona->formato = 565;
    return true;
}

// The host path of an engine path (as written); empty when no mount holds it.
std::string Ruta_Host(const std::u16string& engine)
{
    plat::HostEntry e;
    if (engine.empty() || !plat::ResolvePath(engine.c_str(), plat::Access::Write, e)) return std::string();
    return e.path;
}

// The path with every link resolved; empty when it does not exist.
std::string Real(const std::string& path)
{
    // With a null second argument realpath allocates the result itself, hence the free below once
    // it has been copied.
    char* r = realpath(path.c_str(), nullptr);
    if (r == nullptr) return std::string();
    std::string s(r);
    std::free(r);
    return s;
}

// Whether the host path lies inside the folder (both resolved, links followed): a file that
// exists, or one whose folder does. The resolved path of the file into resuelto.
bool Dentro_De(const std::string& path, const std::string& carpeta, std::string& resuelto)
{
    const std::string base = Real(carpeta);
    if (base.empty() || path.empty()) return false;
    resuelto = Real(path);
    // The file does not exist yet, so realpath cannot resolve it whole. Its folder is resolved
    // instead and the last name is put back: for "/a/link/z.png", with link leading to /b, the
    // result is "/b/z.png".
    if (resuelto.empty()) {
        const size_t barra = path.find_last_of('/');
        // A name without a slash belongs to the current folder. A slash at position 0 must keep
        // that one character, since for "/z.png" the folder is "/" and not an empty string.
        const std::string dir = Real(barra == std::string::npos ? "." : path.substr(0, barra == 0 ? 1 : barra));
        const std::string nombre = barra == std::string::npos ? path : path.substr(barra + 1);
        // The last name is joined as plain text without being resolved, so "." and ".." are
        // refused: "base/.." would pass the prefix test below while naming the parent folder.
        if (dir.empty() || nombre.empty() || nombre == "." || nombre == "..") return false;
        resuelto = dir + "/" + nombre;
    }
    // The closing slash keeps sibling folders apart: without it "/tmp/ab/z.png" would count as
    // inside "/tmp/a". The root already ends in one, and a second would match nothing.
    const std::string prefijo = base == "/" ? base : base + "/";
    // The size must be strictly greater, so the folder itself does not count as a file inside it.
    return resuelto.size() > prefijo.size() && resuelto.compare(0, prefijo.size(), prefijo) == 0;
}

// The engine path of a host path, as an engine file name.
TStringNomFitx Nombre_Motor(const std::string& host)
{
    const std::u16string e = plat::HostToEnginePath(host);
    return TStringNomFitx(DString(e.c_str()).c_str());
}

// The error of a zone file that is no image: "html error: " and 40 bytes after the first 6 and
// 8 more, when its first 6 bytes look like an HTML page; bytes outside printable ASCII as "?".
// False when the file is no HTML page.
bool Error_Html(const std::string& host, DString& error)
{
    FILE* f = std::fopen(host.c_str(), "rb");
    if (f == nullptr) return false;
    // One byte more than is read, all zero, so that strstr and strcmp find an end even when the
    // file fills the six bytes.
    char cabecera[kCabeceraHtml + 1] = {};
    const size_t n = std::fread(cabecera, 1, kCabeceraHtml, f);
    // A first byte "<" is enough, so other markup such as XML is reported as an HTML error too. An
    // empty file is not.
    const bool html = n > 0 && (cabecera[0] == '<' || std::strstr(cabecera, "<h") != nullptr ||
                                std::strcmp(cabecera, "<HTML>") == 0);
    if (!html) {
        std::fclose(f);
        return false;
    }
    char salto[kSaltoHtml];
    const size_t saltados = std::fread(salto, 1, kSaltoHtml, f);
    char texto[kTextoHtml + 1] = {};
    // In a page that starts with "<html>", bytes 0 to 5 are the header, 6 to 13 are skipped and 14
    // to 53 are shown. A file shorter than 14 bytes gives "html error: " with nothing after it.
    const size_t leidos = saltados == size_t(kSaltoHtml) ? std::fread(texto, 1, kTextoHtml, f) : 0;
    std::fclose(f);
    for (size_t i = 0; i < leidos; ++i) {
        const unsigned char c = static_cast<unsigned char>(texto[i]);
        if (c < 0x20 || c > 0x7E) texto[i] = '?';
    }
    texto[leidos] = '\0';
    error = "html error: ";
    error += texto;
    return true;
}

}  // namespace

// sin_uso runs parallel to this table: Enlaza_Sin_Uso stores the address of name i in sin_uso[i]
// and Exporta reads it back by the same index. Keep kNumSinUso equal to the number of names; if it
// were larger, the tail would be null pointers, which Exporta would pass to strcmp.
const char* const TFormatMapaPlugIn::kNombresSinUso[kNumSinUso] = {
    "OrvexPlugIn_Lee_DEM",
    "OrvexPlugIn_Read_Track",
    "OrvexPlugIn_Read_Track2",
    "OrvexPlugIn_Read_Vector_Map3",
    "OrvexPlugIn_Open_Vector_Map",
    "OrvexPlugIn_Add_Layer",
    "OrvexPlugIn_Add_Poliline_Vector_Map",
    "OrvexPlugIn_Delete_Poliline_Vector_Map",
    "OrvexPlugIn_Close_Vector_Map",
    "OrvexPlugIn_Save_Raster_Create",
    "OrvexPlugIn_Save_Raster_AddLines",
    "OrvexPlugIn_Save_Raster_Close",
    "OrvexPlugIn_Configure_Task",
    "OrvexPlugIn_Validate_Track",
    "OrvexPlugIn_Download_Map",
    "OrvexPlugIn_GetJoystickState",
};

// The declared types must be known before this runs, because they decide whether a missing
// function is an error.
bool TFormatMapaPlugIn::Enlaza_Raster(DString& error)
{
    const auto lib = static_cast<plat::LibraryHandle>(libreria);
    abre_raster = plat::GetProcAddressAs<FnAbreRaster>(lib, "OrvexPlugIn_Abre_Raster");
    abre_zona = plat::GetProcAddressAs<FnAbreZona>(lib, "OrvexPlugIn_Abre_Zona");
    cierra_raster = plat::GetProcAddressAs<FnCierraRaster>(lib, "OrvexPlugIn_Cierra_Raster");
    get_localizacion = plat::GetProcAddressAs<FnGetLocalizacion>(lib, "OrvexPlugIn_GetLocalizacion");
    get_coords_localizacion = plat::GetProcAddress(lib, "OrvexPlugIn_GetCoordsLocalizacion");
    // Opening a raster, reading a zone and closing are required together, but only from a plug-in
    // that declares at least one raster type. The two place-name functions may be missing in
    // either case; Coords_a_Geocode tests for the one it uses.
    if (Tipos(PLUGIN_RASTER)->Num() > 0 && (!abre_raster || !abre_zona || !cierra_raster)) {
        error = "Error: Raster functions not found.";
        return false;
    }
    return true;
}

// Despite the name this also binds lee_calibracion, which Lee_Calibracion calls. Without this step
// that method would report the function as not present.
void TFormatMapaPlugIn::Enlaza_Sin_Uso()
{
    const auto lib = static_cast<plat::LibraryHandle>(libreria);
    for (int i = 0; i < kNumSinUso; ++i) sin_uso[i] = plat::GetProcAddress(lib, kNombresSinUso[i]);
    lee_calibracion = plat::GetProcAddressAs<FnLeeCalibracion>(lib, "OrvexPlugIn_Lee_Calibracion");
}

// Answers from the pointers bound so far, not by asking the library, so it is meaningful only
// after the binding methods have run. A name in neither table gives false even if it is bound, as
// with "OrvexPlugIn_GPS_Open".
bool TFormatMapaPlugIn::Exporta(const char* name) const
{
    if (name == nullptr) return false;
    struct {
        const char* nombre;
        const void* f;
    } const ligadas[] = {
        {"OrvexPlugIn_Abre_Raster", reinterpret_cast<const void*>(abre_raster)},
        {"OrvexPlugIn_Abre_Zona", reinterpret_cast<const void*>(abre_zona)},
        {"OrvexPlugIn_Cierra_Raster", reinterpret_cast<const void*>(cierra_raster)},
        {"OrvexPlugIn_GetLocalizacion", reinterpret_cast<const void*>(get_localizacion)},
        {"OrvexPlugIn_GetCoordsLocalizacion", reinterpret_cast<const void*>(get_coords_localizacion)},
        {"OrvexPlugIn_Lee_Calibracion", reinterpret_cast<const void*>(lee_calibracion)},
        {"OrvexPlugIn_GPS_GetProtocolData", reinterpret_cast<const void*>(gps_protocol_data)},
        {"OrvexPlugIn_Read_Data", reinterpret_cast<const void*>(read_data)},
        {"OrvexPlugIn_Read_Wpts2", reinterpret_cast<const void*>(read_wpts2)},
        {"OrvexPlugIn_Read_Wpts", reinterpret_cast<const void*>(read_wpts)},
        {"OrvexPlugIn_Close", reinterpret_cast<const void*>(close)},
    };
    for (const auto& l : ligadas)
        if (std::strcmp(l.nombre, name) == 0) return l.f != nullptr;
    for (int i = 0; i < kNumSinUso; ++i)
        if (std::strcmp(kNombresSinUso[i], name) == 0) return sin_uso[i] != nullptr;
    return false;
}

// ---- The list's raster wrappers ----

void TListaMapasPlugIn::Inicia_Raster(TPlugInRaster& raster)
{
    raster = TPlugInRaster{};
    raster.tamanyo = int32_t(sizeof(TPlugInRaster));
    // The zeroed record would have index 0, which is the first plug-in of the list. -1 is what
    // PlugIn_De takes as not open.
    raster.indice = -1;
}

// The way from a raster back to its plug-in. The index is a position in plugins, so the list must
// not be reordered or shortened while a raster is open; otherwise the calls would go to another
// plug-in.
const TFormatMapaPlugIn* TListaMapasPlugIn::PlugIn_De(const TPlugInRaster& raster) const
{
    return raster.indice >= 0 && raster.indice < plugins.Num() ? &plugins[raster.indice] : nullptr;
}

// The plug-in is chosen by the extension of nombre alone, and the first one that declares it is
// used; if it fails to open the file, no other is tried.
bool TListaMapasPlugIn::Abre_Raster(const char* nombre, TPlugInRaster& raster, TParamsRasterPlugIn& params,
                                    DString& error, const char* opciones)
{
    int indice = -1;
    const DString extension = TStringNomFitx(nombre ? nombre : "").extension();
    for (int i = 0; i < plugins.Num() && indice < 0; ++i)
        if (plugins[i].Declara(PLUGIN_RASTER, extension.c_str())) indice = i;
    if (indice < 0) {
        error = kSinPlugIn;
        return false;
    }
    const TFormatMapaPlugIn::FnAbreRaster abre = plugins[indice].Fn_Abre_Raster();
    if (abre == nullptr) {
        error = "OrvexPlugIn_Abre_Raster not present";
        return false;
    }
    DString texto_error, texto_params;
    TPlugInTexto receptor_error{Copia_Texto_PlugIn, &texto_error};
    TPlugInTexto receptor_params{Copia_Texto_PlugIn, &texto_params};
    // Set before the call and left as it is on failure, so a later Cierra_Raster still reaches the
    // plug-in for a raster that did not open.
    raster.indice = indice;
    raster.callback = Callback_Raster;
    raster.opciones = opciones;
    raster.lista = this;
    raster.parametros = &receptor_params;
    bool ok = false;
    try {
        ok = abre(nombre, &raster, &receptor_error);
    } catch (...) {
        // parametros points at a local sink, so it is reset on the exception path as well as on
        // the normal one; otherwise the record would keep a dangling pointer after the return.
        raster.parametros = nullptr;
        error = "Exception in OrvexPlugIn_Abre_Raster";
        return false;
    }
    raster.parametros = nullptr;
    // The text is passed on even when the plug-in reports success, so a filled error does not mean
    // failure. A failure without text leaves error as it was.
    if (!texto_error.IsEmpty()) error = texto_error;
    // The parameters arrive as one text through the sink and are parsed here, whatever the result
    // of the opening.
    params.Lee(texto_params.c_str());
    return ok;
}

// The plug-in answers 2 for a zone without data, 1 for a zone delivered and something else for a
// failure. A delivered zone comes in one of two ways: drawn into params.dib through the
// create-image callback, or as a file in the temporary folder, which is read here and then moved
// or removed.
bool TListaMapasPlugIn::Abre_Zona(TPlugInRaster& raster, const TRectIG& zona, int& ancho, int& alto,
                                  TParamsSubTDib& params)
{
    const TFormatMapaPlugIn* plugin = PlugIn_De(raster);
    if (plugin == nullptr || plugin->Fn_Abre_Zona() == nullptr || params.dib == nullptr) return false;
    try {
        TPlugInZona z{};
        z.tamanyo = int32_t(sizeof(TPlugInZona));
        z.dib = params.dib;
        z.crea = Crea_Imagen_Zona;
        // If the plug-in leaves the field alone, -1 is what params.escala_fuente receives.
        z.escala = -1.0f;
        DString texto_error;
        TPlugInTexto receptor{Copia_Texto_PlugIn, &texto_error};
        TMonitorProcessPlugInPriv progreso(params.monitor);
        params.error.Deletea();
        params.guardado = 0;
        // The order is left, right, top, bottom, not the left, top, right, bottom usual for
        // rectangles. ancho and alto are passed by address, so the plug-in can change the caller's
        // values even when it then fails.
        const int resultado = plugin->Fn_Abre_Zona()(&raster, zona.left, zona.right, zona.top, zona.bottom, &ancho,
                                                      &alto, &z, &receptor, &progreso);
        // No data counts as success: the caller gets a plain grey image of 16 by 16, with the
        // height reported as -16 to agree with the one given to Crea.
        if (resultado == 2) {
            if (!params.dib->Crea(kLadoSinDatos, -kLadoSinDatos, 16, 0, nullptr)) {
                params.error = "Error creating the image of a zone without data";
                return false;
            }
            params.dib->SetAllPixels(kGrisSinDatos);
            ancho = kLadoSinDatos;
            alto = -kLadoSinDatos;
            params.escala_fuente = z.escala;
            return true;
        }
        if (resultado != 1) {
            // params.error was emptied before the call, so it holds something only if it was
            // written during it; that text has priority over the plug-in's.
            if (params.error.IsEmpty()) params.error = texto_error;
            return false;
        }
        // The name is the plug-in's: at most 511 bytes of it count, with or without its zero.
        const std::string fichero(z.fichero, strnlen(z.fichero, TPlugInZona::kLongitudFichero - 1));
        // Without a file name the pixels are expected in params.dib itself, so there is nothing to
        // read, move or delete.
        if (fichero.empty()) {
            if (params.dib->GetBits() == nullptr) {
                params.error = "Error: the plug-in delivered no image";
                return false;
            }
            params.escala_fuente = z.escala;
            return true;
        }
        std::string host;
        // The steps below read the file and then move or delete it, so a name outside the
        // temporary folder is refused before it is touched. From here on the resolved path in host
        // is used, not the name the plug-in gave.
        if (!Dentro_De(fichero, Carpeta_Temporal(), host)) {
            params.error = kFueraTemporal;
            return false;
        }
        const TStringNomFitx nombre = Nombre_Motor(host);
        // Read into a separate image and swapped in only on success, so a failed read leaves
        // params.dib as it was.
        TDibIGformat leida;
        DString error_lectura;
        const bool ok = leida.Lee(nombre, error_lectura, params.monitor, nullptr) &&
                        leida.GetBits() != nullptr;
        if (ok) {
            params.dib->Swap(leida);
            if (z.alto == -1) params.dib->SetYDirection(false);
        } else if (!Error_Html(host, params.error)) {
            params.error = error_lectura;
        }
        bool guardado = false;
        if (ok && params.guardar_como != nullptr && !params.guardar_como->IsEmpty()) {
            TStringNomFitx destino(params.guardar_como->c_str());
            // The destination takes the extension of the delivered file, since the contents are
            // moved and not converted: "zone.png" becomes "zone.jpg" for a JPG file. The new name
            // is written back to guardar_como before the move, so read params.guardado to know
            // whether the file is there.
            destino.Cambia_Ext(nombre.extension().c_str());
            *params.guardar_como = destino;
            guardado = plat::MoveFile(plat::HostToEnginePath(host).c_str(), Ancho(destino.c_str()).c_str());
        }
        // Reached also after a failed read or a failed move, so that zone files do not pile up in
        // the temporary folder. A failed move does not fail the zone: the image is already loaded,
        // and only params.guardado stays 0.
        if (!guardado) std::remove(host.c_str());
        params.guardado = guardado ? 1 : 0;
        if (ok) params.escala_fuente = z.escala;
        return ok;
    } catch (...) {
        // The try covers the whole method, so an exception from the host's own image reading ends
        // here too, not just one from the plug-in.
        params.error = "Exception in AbreZona";
        return false;
    }
}

void TListaMapasPlugIn::Cierra_Raster(TPlugInRaster& raster)
{
    const TFormatMapaPlugIn* plugin = PlugIn_De(raster);
    if (plugin == nullptr) return;
    try {
        // Exceptions are swallowed so that the index below is reset in any case; the caller gets
        // no sign that closing failed.
        if (plugin->Fn_Cierra_Raster()) plugin->Fn_Cierra_Raster()(&raster);
    } catch (...) {
    }
    // Makes a second close of the same record do nothing, and makes Abre_Zona and Coords_a_Geocode
    // return false for it.
    raster.indice = -1;
}

// Map plug-ins are asked before raster ones, so one that declares the file as a map has priority.
// If the plug-in found lacks the function, the search does not go on to another.
bool TListaMapasPlugIn::Lee_Calibracion(const char* nombre, DString& calibracion, DString& error)
{
    const TFormatMapaPlugIn* plugin = Busca_PlugIn(PLUGIN_MAPA, nombre);
    if (plugin == nullptr) plugin = Busca_PlugIn(PLUGIN_RASTER, nombre);
    if (plugin == nullptr) {
        error = kSinPlugIn;
        return false;
    }
    if (plugin->Fn_Lee_Calibracion() == nullptr) {
        error = "OrvexPlugIn_Lee_Calibracion not present";
        return false;
    }
    DString texto, texto_error;
    TPlugInTexto receptor_texto{Copia_Texto_PlugIn, &texto};
    TPlugInTexto receptor_error{Copia_Texto_PlugIn, &texto_error};
    bool ok = false;
    try {
        ok = plugin->Fn_Lee_Calibracion()(nombre, &receptor_texto, &receptor_error);
    } catch (...) {
        error = "Exception in OrvexPlugIn_Lee_Calibracion";
        return false;
    }
    // calibracion is replaced only by a text that is not empty, and that happens even when the
    // plug-in reports failure; use it only when the result is true.
    if (!texto.IsEmpty()) calibracion = texto;
    if (!texto_error.IsEmpty()) error = texto_error;
    else if (!ok) error = "Error in OrvexPlugIn_Lee_Calibracion";
    return ok;
}

// texto carries the error as well as the place name: a refusal with the text "no data" gives "Err1
// no data", and an exception gives the Err2 text. Only the return value tells them apart. Without
// a plug-in or its function, texto is left untouched.
bool TListaMapasPlugIn::Coords_a_Geocode(TPlugInRaster& raster, const TPuntoCoord& posicion, DString& texto)
{
    const TFormatMapaPlugIn* plugin = PlugIn_De(raster);
    if (plugin == nullptr || plugin->Fn_GetLocalizacion() == nullptr) return false;
    int32_t diez = 10;
    try {
        // Points at a local variable, so both ways out of the call must set it back to null.
        raster.localizacion = &diez;
        TPuntoGrados g;
        posicion.A_Grados(g);
        // Ten bytes larger than the limit told to the plug-in, and zeroed, so a name that fills
        // all 1000 bytes without its zero still ends inside the buffer. The last byte is set to
        // zero again after the call.
        char buffer[kBufferLocalizacion] = {};
        DString texto_error;
        TPlugInTexto receptor{Copia_Texto_PlugIn, &texto_error};
        const bool ok = plugin->Fn_GetLocalizacion()(&raster, g.x, g.y, nullptr, nullptr, buffer, kMaxLocalizacion,
                                                       &receptor);
        raster.localizacion = nullptr;
        buffer[kBufferLocalizacion - 1] = '\0';
        if (ok) texto = buffer;
        else {
            texto = "Err1 ";
            texto += texto_error;
        }
        return ok;
    } catch (...) {
        raster.localizacion = nullptr;
        texto = "Err2 T-PlugIn::Coords_a_Geocode";
        return false;
    }
}

// The folder that zone files must lie in. With no configuration, or a setting that is empty or
// ".", it is the download folder. If the path cannot be resolved the result is empty, and
// Dentro_De then refuses every file.
std::string TListaMapasPlugIn::Carpeta_Temporal()
{
    const DString ajuste = Config ? Config->Directorios.Temporal : DString(".");
    if (ajuste.IsEmpty() || ajuste == ".") return Ruta_Host(plat::DownloadFolder());
    return Ruta_Host(std::u16string(Ancho(ajuste.c_str()).c_str()));
}

// ---- File chooser filters ----

DString TListaMapasPlugIn::Entrada_Filtro(const TTipotFitxPlugIn& tipo)
{
    // A description "Scan" with the extension "abc" gives "Scan (*.abc)|*.abc": the text shown, a
    // bar and the pattern.
    DString e = tipo.descripcion;
    e << " (*." << tipo.extension << ")|*." << tipo.extension;
    return e;
}

// Joins the entries in list order, as in "A (*.a)|*.a|B (*.b)|*.b". Two plug-ins that declare the
// same type give two entries. The result is empty when no type matches, so a caller that adds
// filters of its own must not add a bar blindly.
DString TListaMapasPlugIn::Filtro(int kind, bool flagged_only) const
{
    DString filtro;
    for (int i = 0; i < plugins.Num(); ++i) {
        const VectorP<TTipotFitxPlugIn>* v = plugins[i].Tipos(kind);
        if (v == nullptr) continue;
        for (int j = 0; j < v->Num(); ++j) {
            if (flagged_only && !(*v)[j].flag) continue;
            // The bar goes before an entry and only if one is already there, so the filter neither
            // starts nor ends with an empty part.
            if (!filtro.IsEmpty()) filtro += "|";
            filtro += Entrada_Filtro((*v)[j]);
        }
    }
    return filtro;
}

// Only map types have a folder of their own, the first one configured. For other kinds, or without
// configured folders, the result is empty and the caller has to choose the starting folder.
DString TListaMapasPlugIn::Carpeta_Tipos(int kind)
{
    if (kind != PLUGIN_MAPA || Config == nullptr || Config->Carpetas_Mapas.Num() == 0) return DString("");
    return Config->Carpetas_Mapas[0];
}
