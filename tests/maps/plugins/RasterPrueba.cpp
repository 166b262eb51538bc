// A raster plug-in for the tests of the plug-in host's raster wrappers. It declares
// "1|Test raster|trs|2|Test map|tmap|1001|Flagged raster|trf|" and answers by the case its input
// names, so that one module covers every wrapper row:
//   Abre_Raster    by the file name: "...ok..." opens a 40 x -30 24-bit small raster and hands
//                  back the parameters "cache_it=1", "cache_dx=256", "concurrent=3",
//                  "layer_scales=1.5,3"; "...throw..." throws; "...closethrow..." opens a raster
//                  whose close throws; any other name fails with "cannot open" (and parameters
//                  that must not be kept from an earlier open).
//   Abre_Zona      by the zone's left edge (Caso below); cases that name a file take it from the
//                  handle's option text when there is one.
//   GetLocalizacion  "Place LON LAT" when the host's int is 10; a negative longitude fails with
//                  "no place", a longitude above 100 throws.
//   Lee_Calibracion  "cal:NAME", or for a name holding "env" the text of the environment's
//                  ORVEX_PRUEBA_CALIBRACION; a name holding "err" fails with "bad map", "silent"
//                  fails without a text, "throw" throws.
// The host's records are the engine's own (maps/TPlugInPeticion.h), as a plug-in of this build
// is compiled against them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "maps/TPlugInPeticion.h"

#define EXPORTA extern "C" __attribute__((visibility("default")))

namespace {

// The temporary folder the host gave.
std::string carpeta;

// The zone cases, by the zone's left edge.
enum Caso {
    kImagen = 0,        // a 24-bit image of the requested size, pixel (x, y) = (x, y, 7); scale 0.5
    kSinDatos = 1,      // result 2; scale 0.25
    kFichero = 2,       // a 4 x 3 BMP zone file in the temporary folder, height field -1; scale 2
    kFicheroOpcion = 3, // the zone file named by the option text (written there when it is absent)
    kNombreLargo = 4,   // a 512-byte name without its zero whose first 511 bytes name a BMP
    kAnchoNegativo = 5, // width -5: the creation fails, result 0 with "creation failed"
    kAltoEnorme = 6,    // height 2^31: the creation fails, result 0 with "creation failed"
    kCreacionFallida = 7,  // depth 7: the creation fails and the plug-in still answers 1
    kResultado7 = 8,    // result 7
    kExcepcion = 9,     // throws
    kHtml = 10,         // an HTML error page as the zone file
    kError = 11,        // result 0 with "zone failed"
};

// Writes a 4 x 3 24-bit bottom-up BMP whose pixel (x, y) is (10 x, 20 y, 99).
bool Escribe_BMP(const std::string& path)
{
    const int w = 4, h = 3, fila = 12;
    unsigned char cab[54] = {'B', 'M'};
    const auto pon = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) cab[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    pon(2, 54 + fila * h);
    pon(10, 54);
    pon(14, 40);
    pon(18, w);
    pon(22, h);
    cab[26] = 1;
    cab[28] = 24;
    pon(34, fila * h);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    std::fwrite(cab, 1, sizeof cab, f);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const unsigned char bgr[3] = {99, static_cast<unsigned char>(20 * y), static_cast<unsigned char>(10 * x)};
            std::fwrite(bgr, 1, 3, f);
        }
    std::fclose(f);
    return true;
}

void Nombra(TPlugInZona* z, const std::string& nombre)
{
    std::snprintf(z->fichero, sizeof z->fichero, "%s", nombre.c_str());
}

// The name of a case's zone file: the option text, else NAME in the temporary folder.
std::string Fichero_De(const TPlugInRaster* raster, const char* nombre)
{
    if (raster->opciones != nullptr && raster->opciones[0] != 0) return raster->opciones;
    return carpeta + "/" + nombre;
}

// The raster's own data.
struct Datos {
    bool cierre_lanza;
};

}  // namespace

EXPORTA int OrvexPlugIn_Version() { return 4; }

EXPORTA void OrvexPlugIn_SetTempFolder(const char* folder) { carpeta = folder ? folder : ""; }

EXPORTA bool OrvexPlugIn_Init(int* value) { return value != nullptr && *value == 0; }

EXPORTA const char* OrvexPlugIn_GetTipoArchivos() { return "1|Test raster|trs|2|Test map|tmap|1001|Flagged raster|trf|"; }

EXPORTA bool OrvexPlugIn_Abre_Raster(const char* file, TPlugInRaster* raster, TPlugInTexto* error)
{
    const std::string nombre = file ? file : "";
    if (raster == nullptr || raster->tamanyo != int32_t(sizeof(TPlugInRaster)) || raster->parametros == nullptr) {
        error->funcion(error, "bad handle");
        return false;
    }
    if (nombre.find("closethrow") == std::string::npos && nombre.find("throw") != std::string::npos)
        throw std::runtime_error("open");
    if (nombre.find("ok") == std::string::npos && nombre.find("closethrow") == std::string::npos) {
        raster->parametros->funcion(raster->parametros, "cache_it=1");
        error->funcion(error, "cannot open");
        return false;
    }
    raster->datos = new Datos{nombre.find("closethrow") != std::string::npos};
    raster->ancho = 40;
    raster->alto = -30;
    raster->pequena = 1;
    raster->bits = 24;
    raster->parametros->funcion(raster->parametros, "cache_it=1\r\ncache_dx=256\r\nconcurrent=3\r\nlayer_scales=1.5,3");
    return true;
}

EXPORTA int OrvexPlugIn_Abre_Zona(TPlugInRaster* raster, int left, int right, int top, int bottom, int* width,
                                  int* height, TPlugInZona* z, TPlugInTexto* error, TMonitorProcessPlugIn* progress)
{
    (void)right;
    (void)top;
    (void)bottom;
    if (progress == nullptr || z->tamanyo != int32_t(sizeof(TPlugInZona)) || z->escala != -1.0f || z->fichero[0] != 0) {
        error->funcion(error, "bad zone record");
        return 0;
    }
    switch (left) {
    case kImagen:
        z->ancho = *width;
        z->alto = *height;
        z->bits = 24;
        if (!z->crea(z)) {
            error->funcion(error, "creation failed");
            return 0;
        }
        for (int y = 0; y < (z->alto < 0 ? -z->alto : z->alto); ++y)
            for (int x = 0; x < z->ancho; ++x) {
                uint8_t* p = z->pixeles + y * z->bytes_fila + 3 * x;
                p[0] = 7;
                p[1] = static_cast<uint8_t>(y);
                p[2] = static_cast<uint8_t>(x);
            }
        z->escala = 0.5f;
        return 1;
    case kSinDatos:
        z->escala = 0.25f;
        return 2;
    case kFichero:
        if (!Escribe_BMP(carpeta + "/zona.bmp")) return 0;
        Nombra(z, carpeta + "/zona.bmp");
        z->alto = -1;
        z->escala = 2.0f;
        *width = 4;
        *height = 3;
        return 1;
    case kFicheroOpcion: {
        const std::string f = Fichero_De(raster, "opcion.bmp");
        FILE* existe = std::fopen(f.c_str(), "rb");
        if (existe) std::fclose(existe);
        else Escribe_BMP(f);
        Nombra(z, f);
        return 1;
    }
    case kNombreLargo: {
        // folder + "/" + "./" ... + "z.bmp" filling 511 bytes, then one more byte and no zero.
        std::string n = carpeta + "/";
        const size_t largo = TPlugInZona::kLongitudFichero - 1;
        while (n.size() + 5 + 2 <= largo) n += "./";
        if (n.size() + 5 < largo) n += "/";
        n += "z.bmp";
        if (!Escribe_BMP(carpeta + "/z.bmp")) return 0;
        std::memcpy(z->fichero, n.data(), n.size());
        z->fichero[TPlugInZona::kLongitudFichero - 1] = 'X';
        return 1;
    }
    case kAnchoNegativo:
    case kAltoEnorme:
        z->ancho = left == kAnchoNegativo ? -5 : 16;
        z->alto = left == kAnchoNegativo ? 16 : int32_t(INT32_MIN);
        z->bits = 24;
        if (!z->crea(z)) {
            error->funcion(error, z->pixeles == nullptr ? "creation failed" : "pixels without an image");
            return 0;
        }
        return 1;
    case kCreacionFallida:
        z->ancho = 8;
        z->alto = 8;
        z->bits = 7;
        z->crea(z);
        return 1;
    case kResultado7:
        error->funcion(error, "seven");
        return 7;
    case kExcepcion:
        throw std::runtime_error("zone");
    case kHtml: {
        const std::string f = carpeta + "/page.png";
        FILE* out = std::fopen(f.c_str(), "wb");
        if (out == nullptr) return 0;
        std::fputs("<HTML>\n<body>Error 404: the tile \x01\xff is not here, sorry my friend</body></HTML>", out);
        std::fclose(out);
        Nombra(z, f);
        return 1;
    }
    default:
        error->funcion(error, "zone failed");
        return 0;
    }
}

EXPORTA void OrvexPlugIn_Cierra_Raster(TPlugInRaster* raster)
{
    Datos* d = static_cast<Datos*>(raster->datos);
    raster->datos = nullptr;
    const bool lanza = d != nullptr && d->cierre_lanza;
    delete d;
    if (lanza) throw std::runtime_error("close");
}

EXPORTA bool OrvexPlugIn_GetLocalizacion(TPlugInRaster* raster, double lon, double lat, void* a, void* b, char* buffer,
                                         int size, TPlugInTexto* error)
{
    if (raster->localizacion == nullptr || *raster->localizacion != 10 || a != nullptr || b != nullptr || size != 1000) {
        error->funcion(error, "bad call");
        return false;
    }
    if (lon > 100) throw std::runtime_error("place");
    if (lon < 0) {
        error->funcion(error, "no place");
        return false;
    }
    std::snprintf(buffer, size_t(size), "Place %.3f %.3f", lon, lat);
    return true;
}

EXPORTA bool OrvexPlugIn_Lee_Calibracion(const char* file, TPlugInTexto* calibration, TPlugInTexto* error)
{
    const std::string nombre = file ? file : "";
    if (nombre.find("throw") != std::string::npos) throw std::runtime_error("calibration");
    if (nombre.find("silent") != std::string::npos) return false;
    if (nombre.find("err") != std::string::npos) {
        error->funcion(error, "bad map");
        return false;
    }
    // A name holding "env" gets the text of the environment's ORVEX_PRUEBA_CALIBRACION.
    const char* env = std::getenv("ORVEX_PRUEBA_CALIBRACION");
    if (nombre.find("env") != std::string::npos && env != nullptr) calibration->funcion(calibration, env);
    else calibration->funcion(calibration, ("cal:" + nombre).c_str());
    return true;
}

EXPORTA bool OrvexPlugIn_Read_Track() { return false; }
