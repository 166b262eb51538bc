#include "graphics/DibIGformat.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <string>

#include "base/CodePage.h"
#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/TFicheroOLM.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TStringNomFitx.h"
#include "base/TZipTempFile.h"
#include "graphics/DecodificadorGIF.h"
#include "base/ClienteHTTP.h"
#include "graphics/TParamsSubTDib.h"
#include "graphics/TProveedorRasters.h"
#include "graphics/TVisorGrandesBitmaps.h"
#include "platform/files/DownloadFolder.h"
#include "platform/files/Stream.h"
#include "platform/files/TempFile.h"

namespace {

constexpr int kFlagsLecturaBin = 17;
constexpr int32_t kResolucionLeida = 7874;  // pixels per metre given to a raster read whole
constexpr int kMaxExtensionDescarga = 8;
constexpr char kSoloCabecera[] = "/OnlyHeader";
constexpr char kPrefijoHttp[] = "http://";
constexpr char kExtensionDesconocida[] = "Velantis Pocket cannot open files with this extension: ";
constexpr char kNoEncontrado[] = "Error: %s File not found";
constexpr char16_t kPrefijoDescarga[] = u"download";

// The extension a downloaded file keeps: after the last "." of the address's last path element,
// query and fragment cut, letters and digits only, at most kMaxExtensionDescarga. Empty when there
// is none, or no last element.
std::string Extension_Descarga(const char* url)
{
    std::string resto(url + std::strlen(kPrefijoHttp));
    resto = resto.substr(0, resto.find_first_of("?#"));
    const size_t barra = resto.find_last_of("/\\");
    if (barra == std::string::npos) return std::string();  // the host alone
    const std::string elemento = resto.substr(barra + 1);
    const size_t punto = elemento.find_last_of('.');
    if (punto == std::string::npos) return std::string();
    const std::string ext = elemento.substr(punto + 1);
    if (ext.empty() || ext.size() > size_t(kMaxExtensionDescarga)) return std::string();
    for (const char c : ext)
        if (!std::isalnum(static_cast<unsigned char>(c))) return std::string();
    return ext;
}

// An engine path in the default code page.
TStringNomFitx Nombre_De(const std::u16string& ruta)
{
    // The first call has no buffer and only gives the length, which sizes the string the second
    // call fills.
    const int n = Unicode_A_CodePage(Lista_CodePages, CodePage_Defecto, ruta.c_str(), -1, nullptr, 0);
    if (n <= 0) return TStringNomFitx("");
    std::string texto(size_t(n), '\0');
    Unicode_A_CodePage(Lista_CodePages, CodePage_Defecto, ruta.c_str(), -1, texto.data(), n);
    return TStringNomFitx(texto.c_str());
}

// A downloaded file, deleted when the read ends.
class TDescargaTemporal {
public:
    ~TDescargaTemporal()
    {
        // The name stays empty until Crea has made its file, so a failed creation deletes nothing
        // here.
        if (!nombre.IsEmpty()) TStringNomFitx(nombre.c_str()).Borrate();
    }
    // Makes the empty file with extension ext in the private download folder; false when it
    // cannot be made.
    bool Crea(const std::string& ext)
    {
        const std::u16string carpeta = plat::DownloadFolder();
        if (carpeta.empty()) return false;
        // Widening char by char is enough, since Extension_Descarga lets through only letters and
        // digits.
        const std::u16string ext16(ext.begin(), ext.end());
        std::u16string ruta;
        FILE* f = plat::CreateUniqueFile(carpeta.c_str(), kPrefijoDescarga, ext16.c_str(), ruta);
        if (f == nullptr) return false;
        // Only the name is wanted: the stream is closed and the empty file stays to hold the name
        // until the download writes to it.
        plat::CloseStream(f);
        nombre = Nombre_De(ruta);
        return !nombre.IsEmpty();
    }
    TStringNomFitx nombre{""};
};

bool Extension_Desconocida(const DString& ext, DString& error)
{
    error = kExtensionDesconocida;
    error << ext;
    return false;
}

}  // namespace

TDibIGformat::TDibIGformat() : visor(nullptr), visor_propio(true) {}

TDibIGformat::~TDibIGformat() { Deletea(); }

// The reader's sides are passed on as they are, so the height may be negative; Lee_GranBitmap
// removes the sign before it builds rectangles.
int TDibIGformat::Width() const { return visor ? visor->ancho : TDibIG::Width(); }

int TDibIGformat::Height() const { return visor ? visor->alto : TDibIG::Height(); }

int TDibIGformat::Bits_Per_Pixel() const { return visor ? visor->Bits_Per_Pixel() : TDibIG::Bits_Per_Pixel(); }

bool TDibIGformat::EsDinamico() const { return visor != nullptr; }

void TDibIGformat::Aplica_Filtro(TFiltroDib* filtro)
{
    if (visor) visor->Aplica_Filtro(filtro);
}

void TDibIGformat::Deletea()
{
    // A reader that is not owned is only forgotten. The flag then returns to true, so the next
    // reader attached is owned unless someone clears it again.
    if (visor && visor_propio) delete visor;
    visor = nullptr;
    visor_propio = true;
    TDibIG::Deletea();
}

bool TDibIGformat::Genera_SubTdib2(TRectIG& zona, TRectIG& destino, TParamsSubTDib& params)
{
    // An attached reader counts only once Lee_GranBitmap has set en_uso, after its final open.
    if (visor == nullptr || visor->en_uso == 0) return false;
    const int zw = zona.right - zona.left, zh = zona.bottom - zona.top;
    const int dw = destino.right - destino.left, dh = destino.bottom - destino.top;
    if (zw < 1 || zh < 1 || dw < 1 || dh < 1) return false;
    // A ratio above 1 means that at least one side has to shrink, and the output takes destino's
    // size; otherwise it keeps the zone's own. A 1000x500 zone for 200x100 gives s = 5 and a
    // 200x100 output; a 100x50 zone for 200x100 gives s = 0.5 and stays 100x50.
    const double s = std::max(double(zw) / dw, double(zh) / dh);
    const int ow = s > 1.0 ? dw : zw, oh = s > 1.0 ? dh : zh;
    TRectIG salida(0, 0, ow, oh);
    // Exceptions from the reader end here as a plain false, and destino is changed only after a
    // successful read.
    try {
        if (!visor->Lee_Zona(zona, salida, params)) return false;
    } catch (...) {
        return false;
    }
    destino = TRectIG(0, 0, ow, oh);
    return true;
}

bool TDibIGformat::Lee(const TStringNomFitx& nombre_pedido, DString& error, TMonitorProc* monitor, const char* opciones)
{
    // The copy is taken before Deletea, so the rest of the read does not depend on what the
    // caller's reference points into.
    const TStringNomFitx nombre(nombre_pedido.c_str());
    Deletea();
    // The comparison is case-sensitive and covers this one scheme; any other name is treated as a
    // local file.
    if (std::strncmp(nombre.c_str(), kPrefijoHttp, std::strlen(kPrefijoHttp)) != 0)
        return Lee_Local(nombre, error, monitor, opciones);
    // A download goes to a new file of its own in the private folder, deleted afterwards.
    const std::string ext = Extension_Descarga(nombre.c_str());
    // The extension is what later selects the reader, so an address without a usable one is
    // refused before anything is downloaded.
    if (ext.empty()) return Extension_Desconocida(DString(""), error);
    TDescargaTemporal local;
    if (!local.Crea(ext)) {
        error = "Error opening the local file for HTTP download:  \"\"";
        return false;
    }
    TClienteHTTP cliente(nullptr);
    if (!cliente.Get_Fichero(nombre.c_str(), local.nombre, error, monitor, nullptr, nullptr)) return false;
    return Lee_Local(local.nombre, error, monitor, opciones);
}

bool TDibIGformat::Lee_Local(const TStringNomFitx& nombre, DString& error, TMonitorProc* monitor, const char* opciones)
{
    TProveedorRasters* proveedor = Proveedor_Rasters();
    // The order sets the priority: the built-in formats are tested before the plug-ins, so a
    // plug-in cannot take over BMP, RBMP or GIF. Without a provider, the tiled extensions fall
    // through to the unknown-extension error.
    if (nombre.es_extension("BMP")) return Lee_BMP(nombre, error, monitor);
    if (nombre.es_extension("RBMP")) return Lee_RBMP(nombre, error);
    if (proveedor && (nombre.es_extension("RMAP") || nombre.es_extension("RDEM") || nombre.es_extension("RMAPF")))
        return Lee_Velantis_Format(nombre, error, monitor, opciones);
    if (nombre.es_extension("GIF")) return Lee_GIF(nombre, error);
    if (proveedor && proveedor->Hay_PlugIn(nombre.c_str())) return Lee_PlugIn(nombre, error, monitor, opciones);
    return Extension_Desconocida(nombre.extension(), error);
}

bool TDibIGformat::Lee_BMP(const TStringNomFitx& nombre, DString& error, TMonitorProc* monitor)
{
    // Any failure leads to the archive attempt, not just a missing file. The second read writes
    // its text to a separate string, so error keeps the first failure's text even when the archive
    // copy loads; the return value tells the outcome.
    if (ReadFile_BMP(nombre.c_str(), error, monitor)) return true;
    // A picture missing from its folder may lie in the archive named like the folder.
    TZipTempFile zip(nombre, true);
    if (!zip.Extraido) return false;
    DString otro;
    return ReadFile_BMP(zip.Nombre_Temporal.c_str(), otro, monitor);
}

bool TDibIGformat::Lee_RBMP(const TStringNomFitx& nombre, DString& error)
{
    TFicheroOLM f;
    if (!f.Abre(nombre, kFlagsLecturaBin)) {
        // The translated line is used only if a language is loaded and has that line; otherwise
        // the built-in English text is formatted with the name.
        const char* linea = Idioma_GPS ? Idioma_GPS->Texto(kIdiNoSeAbreFichero) : nullptr;
        const bool cargada = linea != nullptr && std::strcmp(linea, kLineaInexistente) != 0;
        error = Formatea_Idioma(cargada ? linea : kNoEncontrado, {nombre.c_str()});
        return false;
    }
    return TDibIG::Lee_RBMP(f, error);
}

bool TDibIGformat::Lee_GIF(const TStringNomFitx& nombre, DString& error)
{
    std::unique_ptr<TDecodificadorGIF> decodificador(new TDecodificadorGIF());
    return Lee_GIF_Fichero(*decodificador, nombre.c_str(), this, error);
}

bool TDibIGformat::Lee_Velantis_Format(const TStringNomFitx& nombre, DString& error, TMonitorProc* monitor,
                                       const char* opciones)
{
    // Not tested for null: Lee_Local comes here only when a provider exists.
    TProveedorRasters* proveedor = Proveedor_Rasters();
    const bool solo_cabecera = opciones != nullptr && std::strcmp(opciones, kSoloCabecera) == 0;
    Deletea();
    std::unique_ptr<TVisorGrandesBitmaps> v(proveedor->Nuevo_Visor_Velantis());
    if (!v) return Extension_Desconocida(nombre.extension(), error);  // no reader of the format yet
    // This first open serves to learn whether the raster is small and, if not, its cell size. The
    // reader is closed again because Lee_GranBitmap does the lasting open.
    if (!v->Abre(nombre.c_str(), error, 1, nullptr)) return false;
    if (v->Es_Pequena() || solo_cabecera) {
        v->Cierra();
        visor = v.release();
    } else {
        TParamsCacheRaster cache;
        // The cell size is asked for while the reader is still open, and the cache viewer is then
        // built with it. After release the reader belongs to the call that receives it.
        proveedor->Celdas_Visor_Velantis(v.get(), cache.ancho_celda, cache.alto_celda);
        v->Cierra();
        proveedor->Limpia_Flag_Velantis(v.get());
        visor = proveedor->Nuevo_Visor_Cache(v.release(), cache);
        if (visor == nullptr) return false;
    }
    return Lee_GranBitmap(nombre, error, monitor);
}

bool TDibIGformat::Lee_PlugIn(const TStringNomFitx& nombre, DString& error, TMonitorProc* monitor, const char* opciones)
{
    TProveedorRasters* proveedor = Proveedor_Rasters();
    Deletea();
    std::unique_ptr<TVisorGrandesBitmaps> v(proveedor->Nuevo_Visor_PlugIn());
    if (!v) return Extension_Desconocida(nombre.extension(), error);  // no plug-in reader yet
    // The options reach the plug-in reader in this open only; Lee_GranBitmap opens with null
    // options.
    if (!v->Abre(nombre.c_str(), error, 1, opciones)) return false;
    TParamsCacheRaster cache;
    // The provider decides whether this reader gets a cache and fills in its parameters; otherwise
    // the reader is attached directly.
    if (proveedor->Cache_PlugIn(v.get(), cache)) {
        visor = proveedor->Nuevo_Visor_Cache(v.release(), cache);
        if (visor == nullptr) return false;
    } else {
        visor = v.release();
    }
    return Lee_GranBitmap(nombre, error, monitor);
}

bool TDibIGformat::Lee_GranBitmap(const TStringNomFitx& nombre, DString& error, TMonitorProc* monitor)
{
    // Expects visor to be set and owned, which holds because both callers run Deletea first. On
    // failure the reader is deleted and the pointer cleared, so the image does not stay dynamic.
    if (!visor->Abre(nombre.c_str(), error, 1, nullptr)) {
        delete visor;
        visor = nullptr;
        return false;
    }
    if (!visor->Es_Pequena()) {
        visor->en_uso = 1;
        return true;
    }
    // The reader is detached before the pixels are read into this same object. Size queries then
    // answer for the image itself, and a Deletea during the read cannot destroy the reader at
    // work.
    std::unique_ptr<TVisorGrandesBitmaps> v(visor);
    visor = nullptr;
    const int w = v->ancho, h = v->alto < 0 ? -v->alto : v->alto;
    TParamsSubTDib params;
    params.dib = this;
    params.monitor = monitor;
    // For a 640x480 raster the zone is (0, 0, 639, 479), ending on the last pixel, while the
    // destination is (0, 0, 640, 480).
    TRectIG zona(0, 0, w - 1, h - 1), destino(0, 0, w, h);
    bool ok = false;
    try {
        ok = v->Lee_Zona(zona, destino, params);
    } catch (...) {
        ok = false;
    }
    if (ok && info != nullptr) {
        // Replaces any resolution the read left in the header; 7874 per metre is about 200 pixels
        // per inch.
        info->biXPelsPerMeter = kResolucionLeida;
        info->biYPelsPerMeter = kResolucionLeida;
    } else if (!ok && !params.error.IsEmpty()) {
        // The reader's text is copied only when there is one, so a failure without text leaves
        // error as it was.
        error = params.error;
    }
    return ok;
}

bool TDibIGformat::Lee_Cabecera_File(const TStringNomFitx& nombre, int& width, int& height, int& bits_pixel)
{
    // The values are the header's own, without the side limits a full read applies, and the height
    // is negative when the header stores it so. On false the three outputs are left untouched.
    return nombre.es_extension("BMP") && TDibIG::Lee_Cabecera_File_BMP(nombre.c_str(), width, height, bits_pixel);
}

bool TDibIGformat::Guarda(const TStringNomFitx& /*nombre*/, DString& /*error*/, TMonitorProc* /*monitor*/) { return false; }
