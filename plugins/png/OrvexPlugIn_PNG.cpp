#include "OrvexPlugIn_PNG.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "base/TFicheroOLM.h"
#include "base/TStringNomFitx.h"
#include "maps/TGeometriaZonaPlugIn.h"

namespace {

constexpr int kVersionInterfaz = 4;
constexpr char kTipos[] = "1|PNG image|png|";
constexpr char kVersionStr[] = "Orvex PNG reader, libpng " PNG_LIBPNG_VER_STRING;
// An image below this side is small: read whole by the host.
constexpr int64_t kLadoPequena = 1100;
constexpr size_t kLongitudMensaje = 200;

// What Abre_Raster keeps of an image: its name and header.
struct TDatosPNG {
    std::string nombre;
    int32_t ancho = 0;
    int32_t alto = 0;         // rows (positive)
    bool entrelazada = false;
    bool alpha = false;       // zones carry straight alpha
};

// One pass over a file: the open file, libpng's structures and the buffers a decode uses. It
// lives in the frame of the export that calls the decoding functions, so that a libpng error
// (a longjmp back into those functions) leaves it for the normal return to release.
struct TLecturaPNG {
    TLecturaPNG() = default;
    TLecturaPNG(const TLecturaPNG&) = delete;
    TLecturaPNG& operator=(const TLecturaPNG&) = delete;
    ~TLecturaPNG()
    {
        if (png != nullptr) png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
        std::free(fila);
        std::free(imagen);
        std::free(filas);
        std::free(columnas);
        fichero.Cierra();
    }

    TFicheroOLM fichero;
    png_structp png = nullptr;
    png_infop info = nullptr;
    char mensaje[kLongitudMensaje] = "";  // libpng's message of the failure
    size_t bytes_fila = 0;                // bytes of a decoded row
    int canales = 0;                      // 3 (B, G, R) or 4 (B, G, R, A)
    uint8_t* fila = nullptr;              // one decoded row
    uint8_t* imagen = nullptr;            // the whole decoded image of an interlaced file
    png_bytep* filas = nullptr;           // the row pointers into imagen
    int32_t* columnas = nullptr;          // the source column of each zone column
};

[[noreturn]] void Error_PNG(png_structp png, png_const_charp mensaje)
{
    auto* lectura = static_cast<TLecturaPNG*>(png_get_error_ptr(png));
    std::snprintf(lectura->mensaje, sizeof lectura->mensaje, "%s", mensaje != nullptr ? mensaje : "");
    png_longjmp(png, 1);
}

void Aviso_PNG(png_structp, png_const_charp) {}

void Lee_Datos(png_structp png, png_bytep datos, size_t n)
{
    auto* lectura = static_cast<TLecturaPNG*>(png_get_io_ptr(png));
    if (n > size_t(INT32_MAX) || !lectura->fichero.LeeTokenBin(datos, int32_t(n))) png_error(png, "file cut short");
}

// Opens the file and libpng's structures; false with the text in error.
bool Abre_Lectura(TLecturaPNG& lectura, const char* nombre, TPlugInTexto* error)
{
    if (!lectura.fichero.Abre(TStringNomFitx(nombre), kFichLee | kFichBinario)) {
        Texto_PlugIn(error, "PNG: cannot open ", nombre);
        return false;
    }
    lectura.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &lectura, Error_PNG, Aviso_PNG);
    if (lectura.png != nullptr) lectura.info = png_create_info_struct(lectura.png);
    if (lectura.info == nullptr) {
        Texto_PlugIn(error, "PNG: out of memory");
        return false;
    }
    png_set_read_fn(lectura.png, &lectura, Lee_Datos);
    return true;
}

// Reads the header and sets the transforms to 8-bit B, G, R (and A when the image has alpha or
// a transparent colour). Every local is trivially destructible: libpng's errors jump back here.
bool Lee_Cabecera(TLecturaPNG& lectura, TDatosPNG& datos)
{
    png_structp png = lectura.png;
    png_infop info = lectura.info;
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    const png_uint_32 ancho = png_get_image_width(png, info);
    const png_uint_32 alto = png_get_image_height(png, info);
    const int tipo = png_get_color_type(png, info);
    const int profundidad = png_get_bit_depth(png, info);
    const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (tipo == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (tipo == PNG_COLOR_TYPE_GRAY && profundidad < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (trns) png_set_tRNS_to_alpha(png);
    if (profundidad == 16) png_set_scale_16(png);
    if (tipo == PNG_COLOR_TYPE_GRAY || tipo == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    datos.entrelazada = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (datos.entrelazada) png_set_interlace_handling(png);
    png_read_update_info(png, info);
    lectura.canales = png_get_channels(png, info);
    lectura.bytes_fila = png_get_rowbytes(png, info);
    if (png_get_bit_depth(png, info) != 8 || (lectura.canales != 3 && lectura.canales != 4) ||
        lectura.bytes_fila != size_t(ancho) * size_t(lectura.canales))
        png_error(png, "unexpected pixel layout");
    // libpng keeps both sides within its limits (a million pixels by default), below 2^31.
    datos.ancho = int32_t(ancho);
    datos.alto = int32_t(alto);
    datos.alpha = lectura.canales == 4;
    return true;
}

// One output row from a decoded source row.
void Copia_Fila(const TLecturaPNG& lectura, const TGeometriaZonaPlugIn& g, const uint8_t* fuente, uint8_t* destino)
{
    const int c = lectura.canales;
    if (g.ancho == g.ancho_fuente) {
        std::memcpy(destino, fuente + size_t(g.izquierda) * size_t(c), size_t(g.ancho) * size_t(c));
        return;
    }
    for (int32_t i = 0; i < g.ancho; ++i) std::memcpy(destino + size_t(i) * size_t(c), fuente + size_t(lectura.columnas[i]) * size_t(c), size_t(c));
}

// Decodes the rows of the zone into pixels (rows of bytes_fila bytes, top-down); false with
// libpng's message, or with parado set when the monitor asked to stop. Only trivially
// destructible locals: libpng's errors jump back here.
bool Lee_Filas(TLecturaPNG& lectura, const TGeometriaZonaPlugIn& g, uint8_t* pixeles, int64_t bytes_fila,
               TMonitorProcessPlugIn* progreso, bool& parado)
{
    png_structp png = lectura.png;
    if (setjmp(png_jmpbuf(png))) return false;
    if (lectura.filas != nullptr) png_read_image(png, lectura.filas);
    int64_t leidas = 0;  // source rows decoded so far (streamed files)
    for (int64_t j = 0; j < g.alto; ++j) {
        if (progreso != nullptr && progreso->HayStop()) {
            parado = true;
            return false;
        }
        const int64_t r = g.Fila_Fuente(j);
        const uint8_t* fuente;
        if (lectura.filas != nullptr) {
            fuente = lectura.filas[r];
        } else {
            while (leidas <= r) {
                png_read_row(png, lectura.fila, nullptr);
                ++leidas;
            }
            fuente = lectura.fila;
        }
        Copia_Fila(lectura, g, fuente, pixeles + j * bytes_fila);
    }
    return true;
}

bool Abre_Raster(const char* nombre, TPlugInRaster* raster, TPlugInTexto* error)
{
    if (!Registro_Raster_Correcto(raster, "PNG: ", error)) return false;
    if (nombre == nullptr) nombre = "";
    TLecturaPNG lectura;
    if (!Abre_Lectura(lectura, nombre, error)) return false;
    TDatosPNG* datos = new TDatosPNG();
    if (!Lee_Cabecera(lectura, *datos)) {
        delete datos;
        Texto_PlugIn(error, "PNG: ", lectura.mensaje);
        return false;
    }
    const bool pequena = datos->ancho < kLadoPequena && datos->alto < kLadoPequena;
    if (datos->entrelazada && !pequena) {
        const std::string texto = std::to_string(datos->ancho) + " x " + std::to_string(datos->alto);
        delete datos;
        Texto_PlugIn(error, "PNG: an interlaced image is read only below 1100 pixels a side: ", texto.c_str());
        return false;
    }
    datos->nombre = nombre;
    delete static_cast<TDatosPNG*>(raster->datos);
    raster->datos = datos;
    raster->ancho = datos->ancho;
    raster->alto = -datos->alto;
    raster->pequena = pequena ? 1 : 0;
    raster->bits = datos->alpha ? 32 : 24;
    return true;
}

int Abre_Zona(TPlugInRaster* raster, int izquierda, int derecha, int arriba, int abajo, int* ancho, int* alto,
              TPlugInZona* zona, TPlugInTexto* error, TMonitorProcessPlugIn* progreso)
{
    if (!Llamada_Zona_Correcta(raster, zona, ancho, alto, "PNG: ", error)) return 0;
    const TDatosPNG* datos = static_cast<const TDatosPNG*>(raster->datos);
    TGeometriaZonaPlugIn g;
    if (!g.Calcula(izquierda, derecha, arriba, abajo, *ancho, *alto, datos->ancho, datos->alto)) return 2;

    TLecturaPNG lectura;
    if (!Abre_Lectura(lectura, datos->nombre.c_str(), error)) return 0;
    TDatosPNG actual;
    if (!Lee_Cabecera(lectura, actual)) {
        Texto_PlugIn(error, "PNG: ", lectura.mensaje);
        return 0;
    }
    if (actual.ancho != datos->ancho || actual.alto != datos->alto || actual.alpha != datos->alpha ||
        actual.entrelazada != datos->entrelazada) {
        Texto_PlugIn(error, "PNG: the file changed since it was opened: ", datos->nombre.c_str());
        return 0;
    }
    if (!g.Crea_Imagen(zona, lectura.canales * 8, 0, nullptr, "PNG: ", error)) return 0;
    if (g.ancho != g.ancho_fuente) {
        lectura.columnas = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * size_t(g.ancho)));
        if (lectura.columnas == nullptr) throw std::bad_alloc();
        for (int64_t i = 0; i < g.ancho; ++i) lectura.columnas[i] = int32_t(g.Columna_Fuente(i));
    }
    if (actual.entrelazada) {
        // Small by Abre_Raster's rule: the whole image fits.
        lectura.imagen = static_cast<uint8_t*>(std::malloc(lectura.bytes_fila * size_t(actual.alto)));
        lectura.filas = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * size_t(actual.alto)));
        if (lectura.imagen == nullptr || lectura.filas == nullptr) throw std::bad_alloc();
        for (int32_t i = 0; i < actual.alto; ++i) lectura.filas[i] = lectura.imagen + size_t(i) * lectura.bytes_fila;
    } else {
        lectura.fila = static_cast<uint8_t*>(std::malloc(lectura.bytes_fila));
        if (lectura.fila == nullptr) throw std::bad_alloc();
    }
    bool parado = false;
    if (!Lee_Filas(lectura, g, zona->pixeles, zona->bytes_fila, progreso, parado)) {
        if (parado)
            Texto_PlugIn(error, "PNG: stopped");
        else
            Texto_PlugIn(error, "PNG: ", lectura.mensaje);
        return 0;
    }
    *ancho = g.ancho;
    *alto = g.alto;
    return 1;
}

}  // namespace

int OrvexPlugIn_Version() { return kVersionInterfaz; }

const char* OrvexPlugIn_VersionStr() { return kVersionStr; }

bool OrvexPlugIn_Init(int* /*valor*/) { return true; }

void OrvexPlugIn_Close() {}

const char* OrvexPlugIn_GetTipoArchivos() { return kTipos; }

bool OrvexPlugIn_Abre_Raster(const char* nombre, TPlugInRaster* raster, TPlugInTexto* error)
{
    return Llamada_Protegida_PlugIn(false, "PNG: ", error, [&] { return Abre_Raster(nombre, raster, error); });
}

int OrvexPlugIn_Abre_Zona(TPlugInRaster* raster, int izquierda, int derecha, int arriba, int abajo, int* ancho,
                          int* alto, TPlugInZona* zona, TPlugInTexto* error, TMonitorProcessPlugIn* progreso)
{
    return Llamada_Protegida_PlugIn(0, "PNG: ", error, [&] {
        return Abre_Zona(raster, izquierda, derecha, arriba, abajo, ancho, alto, zona, error, progreso);
    });
}

void OrvexPlugIn_Cierra_Raster(TPlugInRaster* raster) { Cierra_Datos_PlugIn<TDatosPNG>(raster); }
