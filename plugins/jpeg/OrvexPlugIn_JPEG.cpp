#include "OrvexPlugIn_JPEG.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "base/TFicheroOLM.h"
#include "base/TStringNomFitx.h"
#include "maps/TGeometriaZonaPlugIn.h"

namespace {

#define ORVEX_TEXTO(x) #x
#define ORVEX_VERSION(x) ORVEX_TEXTO(x)

constexpr int kVersionInterfaz = 4;
constexpr char kTipos[] = "1|JPEG image|jpg|1|JPEG image|jpeg|";
constexpr char kVersionStr[] = "Orvex JPEG reader, libjpeg-turbo " ORVEX_VERSION(LIBJPEG_TURBO_VERSION);
constexpr char kPrefijo[] = "JPEG: ";
// An image below this side is small: read whole by the host.
constexpr int64_t kLadoPequena = 1100;
// Bytes read from the file at a time.
constexpr size_t kBufferFuente = 32768;
// What libjpeg may hold at once: a progressive image larger than this (its coefficients are kept
// whole) fails with the library's text instead of exhausting memory.
constexpr long kMemoriaMaxima = 512L * 1024 * 1024;

// What Abre_Raster keeps of an image: its name and header.
struct TDatosJPEG {
    std::string nombre;
    int32_t ancho = 0;
    int32_t alto = 0;  // rows (positive)
    bool gris = false;
};

// The error manager: libjpeg's, the jump back and the failure's text.
struct TErrorJPEG {
    jpeg_error_mgr base;
    std::jmp_buf salto;
    char mensaje[JMSG_LENGTH_MAX];
};

// The data source over the engine's file.
struct TFuenteJPEG {
    jpeg_source_mgr base;
    TFicheroOLM* fichero;
    JOCTET* buffer;
};

// One pass over a file: libjpeg's decompressor, its error manager and source, the open file and
// the buffers a decode uses. It lives in the frame of the export that calls the decoding
// functions, so that a libjpeg error (a jump back into those functions) leaves it for the normal
// return to release.
struct TLecturaJPEG {
    TLecturaJPEG() = default;
    TLecturaJPEG(const TLecturaJPEG&) = delete;
    TLecturaJPEG& operator=(const TLecturaJPEG&) = delete;
    ~TLecturaJPEG()
    {
        if (creado) jpeg_destroy_decompress(&cinfo);
        std::free(fuente.buffer);
        std::free(fila);
        std::free(columnas);
        fichero.Cierra();
    }

    jpeg_decompress_struct cinfo;
    TErrorJPEG error;
    TFuenteJPEG fuente{};
    TFicheroOLM fichero;
    bool creado = false;         // cinfo holds libjpeg's structures
    uint8_t* fila = nullptr;     // one decoded row
    int32_t* columnas = nullptr;  // the decoded column of each zone column
};

[[noreturn]] void Salta(j_common_ptr cinfo)
{
    auto* error = reinterpret_cast<TErrorJPEG*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, error->mensaje);
    std::longjmp(error->salto, 1);
}

void Error_JPEG(j_common_ptr cinfo) { Salta(cinfo); }

// Warnings that leave every pixel decoded pass; the others (corrupt or missing data) fail.
void Mensaje_JPEG(j_common_ptr cinfo, int nivel)
{
    if (nivel != -1) return;
    const int codigo = cinfo->err->msg_code;
    if (codigo == JWRN_JFIF_MAJOR || codigo == JWRN_ADOBE_XFORM || codigo == JWRN_BOGUS_ICC ||
        codigo == JWRN_EXTRANEOUS_DATA)
        return;
    Salta(cinfo);
}

void Inicia_Fuente(j_decompress_ptr) {}

boolean Llena_Fuente(j_decompress_ptr cinfo)
{
    auto* fuente = reinterpret_cast<TFuenteJPEG*>(cinfo->src);
    const int64_t quedan = fuente->fichero->FileSize64() - fuente->fichero->PosActual64();
    const int32_t n = int32_t(std::min<int64_t>(quedan, int64_t(kBufferFuente)));
    if (n <= 0 || !fuente->fichero->LeeTokenBin(fuente->buffer, n)) {
        auto* error = reinterpret_cast<TErrorJPEG*>(cinfo->err);
        std::snprintf(error->mensaje, sizeof error->mensaje, "%s", "Premature end of JPEG file");
        std::longjmp(error->salto, 1);
    }
    fuente->base.next_input_byte = fuente->buffer;
    fuente->base.bytes_in_buffer = size_t(n);
    return TRUE;
}

void Salta_Fuente(j_decompress_ptr cinfo, long n)
{
    if (n <= 0) return;
    auto* fuente = reinterpret_cast<TFuenteJPEG*>(cinfo->src);
    if (size_t(n) <= fuente->base.bytes_in_buffer) {
        fuente->base.next_input_byte += n;
        fuente->base.bytes_in_buffer -= size_t(n);
        return;
    }
    const int64_t destino = std::min(fuente->fichero->PosActual64() + (int64_t(n) - int64_t(fuente->base.bytes_in_buffer)),
                                     fuente->fichero->FileSize64());
    fuente->fichero->Posicionate64(destino);
    fuente->base.bytes_in_buffer = 0;
}

void Termina_Fuente(j_decompress_ptr) {}

// Opens the file; false with the text in error.
bool Abre_Lectura(TLecturaJPEG& lectura, const char* nombre, TPlugInTexto* error)
{
    if (!lectura.fichero.Abre(TStringNomFitx(nombre), kFichLee | kFichBinario)) {
        Texto_PlugIn(error, "JPEG: cannot open ", nombre);
        return false;
    }
    lectura.fuente.buffer = static_cast<JOCTET*>(std::malloc(kBufferFuente));
    if (lectura.fuente.buffer == nullptr) throw std::bad_alloc();
    lectura.fuente.fichero = &lectura.fichero;
    lectura.fuente.base.init_source = Inicia_Fuente;
    lectura.fuente.base.fill_input_buffer = Llena_Fuente;
    lectura.fuente.base.skip_input_data = Salta_Fuente;
    lectura.fuente.base.resync_to_restart = jpeg_resync_to_restart;
    lectura.fuente.base.term_source = Termina_Fuente;
    lectura.cinfo.err = jpeg_std_error(&lectura.error.base);
    lectura.error.base.error_exit = Error_JPEG;
    lectura.error.base.emit_message = Mensaje_JPEG;
    lectura.error.mensaje[0] = '\0';
    return true;
}

// Makes the decompressor and reads the header; false with libjpeg's message in the reading.
// Only trivially destructible locals: libjpeg's errors jump back here.
bool Lee_Cabecera(TLecturaJPEG& lectura, TDatosJPEG& datos)
{
    j_decompress_ptr cinfo = &lectura.cinfo;
    if (setjmp(lectura.error.salto)) return false;
    if (!lectura.creado) {
        jpeg_create_decompress(cinfo);
        lectura.creado = true;
        cinfo->mem->max_memory_to_use = kMemoriaMaxima;
        cinfo->src = &lectura.fuente.base;
    }
    jpeg_read_header(cinfo, TRUE);
    switch (cinfo->jpeg_color_space) {
    case JCS_GRAYSCALE:
        datos.gris = true;
        break;
    case JCS_RGB:
    case JCS_YCbCr:
        datos.gris = false;
        break;
    default:
        std::snprintf(lectura.error.mensaje, sizeof lectura.error.mensaje, "%s",
                      "only grey and colour (RGB or YCbCr) images are read, not CMYK or YCCK");
        return false;
    }
    // libjpeg keeps both sides within JPEG_MAX_DIMENSION (65,500).
    datos.ancho = int32_t(cinfo->image_width);
    datos.alto = int32_t(cinfo->image_height);
    return true;
}

// The coarsest scale in eighths at which the source rectangle still has at least the output's
// pixels.
int Escala(const TGeometriaZonaPlugIn& g)
{
    for (int m = 1; m < 8; ++m)
        if (g.ancho_fuente * m >= 8 * int64_t(g.ancho) && g.alto_fuente * m >= 8 * int64_t(g.alto)) return m;
    return 8;
}

// The decoded index at scale m of output index i of n over the source run [inicio, inicio + fuente)
// (the pixel under the centre of the output pixel), below limite.
int64_t Indice_Escalado(int64_t inicio, int64_t fuente, int64_t i, int64_t n, int m, int64_t limite)
{
    const int64_t k = ((2 * inicio * n + (2 * i + 1) * fuente) * m) / (16 * n);
    return std::min(k, limite - 1);
}

// Decodes the rows of the zone at scale m into pixels (rows of bytes_fila bytes, top-down);
// false with libjpeg's message, or with parado set when the monitor asked to stop. Only
// trivially destructible locals: libjpeg's errors jump back here.
bool Lee_Filas(TLecturaJPEG& lectura, const TGeometriaZonaPlugIn& g, int m, int canales, uint8_t* pixeles,
               int64_t bytes_fila, TMonitorProcessPlugIn* progreso, bool& parado)
{
    j_decompress_ptr cinfo = &lectura.cinfo;
    if (setjmp(lectura.error.salto)) return false;
    cinfo->scale_num = unsigned(m);
    cinfo->scale_denom = 8;
    cinfo->out_color_space = canales == 1 ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_start_decompress(cinfo);
    const int64_t ancho_escalado = cinfo->output_width, alto_escalado = cinfo->output_height;
    const int64_t primera = Indice_Escalado(g.izquierda, g.ancho_fuente, 0, g.ancho, m, ancho_escalado);
    const int64_t ultima = Indice_Escalado(g.izquierda, g.ancho_fuente, g.ancho - 1, g.ancho, m, ancho_escalado);
    // Only the columns of the zone and one block column more on each side (the smoothing of
    // subsampled colour at a cut edge differs from the whole image's), widened by libjpeg to
    // whole blocks.
    const int64_t margen = int64_t(cinfo->max_h_samp_factor) * cinfo->min_DCT_scaled_size;
    const int64_t desde_pedida = std::max<int64_t>(0, primera - margen);
    const int64_t hasta_pedida = std::min<int64_t>(ancho_escalado - 1, ultima + margen);
    JDIMENSION desde = JDIMENSION(desde_pedida), columnas = JDIMENSION(hasta_pedida - desde_pedida + 1);
    if (desde > 0 || columnas < cinfo->output_width) jpeg_crop_scanline(cinfo, &desde, &columnas);
    // One decoded row per zone row, column for column: rows are decoded straight into the zone.
    const bool directa = cinfo->output_width == JDIMENSION(g.ancho) && desde == JDIMENSION(primera) &&
                         ultima - primera + 1 == g.ancho;
    lectura.fila = static_cast<uint8_t*>(std::malloc(size_t(cinfo->output_width) * size_t(canales)));
    lectura.columnas = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * size_t(g.ancho)));
    if (lectura.fila == nullptr || lectura.columnas == nullptr) {
        std::snprintf(lectura.error.mensaje, sizeof lectura.error.mensaje, "%s", "out of memory");
        return false;
    }
    for (int64_t i = 0; i < g.ancho; ++i)
        lectura.columnas[i] = int32_t(Indice_Escalado(g.izquierda, g.ancho_fuente, i, g.ancho, m, ancho_escalado) - desde);
    int64_t anterior = -1;  // the decoded row in fila
    for (int64_t j = 0; j < g.alto; ++j) {
        if (progreso != nullptr && progreso->HayStop()) {
            parado = true;
            return false;
        }
        const int64_t r = Indice_Escalado(g.arriba, g.alto_fuente, j, g.alto, m, alto_escalado);
        uint8_t* destino = pixeles + j * bytes_fila;
        if (r != anterior) {
            if (r > int64_t(cinfo->output_scanline)) jpeg_skip_scanlines(cinfo, JDIMENSION(r - int64_t(cinfo->output_scanline)));
            JSAMPROW fila = directa ? destino : lectura.fila;
            if (jpeg_read_scanlines(cinfo, &fila, 1) != 1) {
                std::snprintf(lectura.error.mensaje, sizeof lectura.error.mensaje, "%s", "a row could not be read");
                return false;
            }
            anterior = r;
            if (directa) continue;
        } else if (directa) {
            std::memcpy(destino, destino - bytes_fila, size_t(g.ancho) * size_t(canales));
            continue;
        }
        if (canales == 1) {
            for (int32_t i = 0; i < g.ancho; ++i) destino[i] = lectura.fila[lectura.columnas[i]];
        } else {
            for (int32_t i = 0; i < g.ancho; ++i) std::memcpy(destino + size_t(i) * 3, lectura.fila + size_t(lectura.columnas[i]) * 3, 3);
        }
    }
    jpeg_abort_decompress(cinfo);
    return true;
}

bool Abre_Raster(const char* nombre, TPlugInRaster* raster, TPlugInTexto* error)
{
    if (!Registro_Raster_Correcto(raster, kPrefijo, error)) return false;
    if (nombre == nullptr) nombre = "";
    TLecturaJPEG lectura;
    if (!Abre_Lectura(lectura, nombre, error)) return false;
    TDatosJPEG* datos = new TDatosJPEG();
    if (!Lee_Cabecera(lectura, *datos)) {
        delete datos;
        Texto_PlugIn(error, kPrefijo, lectura.error.mensaje);
        return false;
    }
    datos->nombre = nombre;
    delete static_cast<TDatosJPEG*>(raster->datos);
    raster->datos = datos;
    raster->ancho = datos->ancho;
    raster->alto = -datos->alto;
    raster->pequena = datos->ancho < kLadoPequena && datos->alto < kLadoPequena ? 1 : 0;
    raster->bits = datos->gris ? 8 : 24;
    return true;
}

int Abre_Zona(TPlugInRaster* raster, int izquierda, int derecha, int arriba, int abajo, int* ancho, int* alto,
              TPlugInZona* zona, TPlugInTexto* error, TMonitorProcessPlugIn* progreso)
{
    if (!Llamada_Zona_Correcta(raster, zona, ancho, alto, kPrefijo, error)) return 0;
    const TDatosJPEG* datos = static_cast<const TDatosJPEG*>(raster->datos);
    TGeometriaZonaPlugIn g;
    if (!g.Calcula(izquierda, derecha, arriba, abajo, *ancho, *alto, datos->ancho, datos->alto)) return 2;

    TLecturaJPEG lectura;
    if (!Abre_Lectura(lectura, datos->nombre.c_str(), error)) return 0;
    TDatosJPEG actual;
    if (!Lee_Cabecera(lectura, actual)) {
        Texto_PlugIn(error, kPrefijo, lectura.error.mensaje);
        return 0;
    }
    if (actual.ancho != datos->ancho || actual.alto != datos->alto || actual.gris != datos->gris) {
        Texto_PlugIn(error, "JPEG: the file changed since it was opened: ", datos->nombre.c_str());
        return 0;
    }
    const int canales = actual.gris ? 1 : 3;
    if (!g.Crea_Imagen(zona, canales * 8, actual.gris ? 256 : 0, actual.gris ? Paleta_Grises_PlugIn() : nullptr,
                       kPrefijo, error))
        return 0;
    bool parado = false;
    if (!Lee_Filas(lectura, g, Escala(g), canales, zona->pixeles, zona->bytes_fila, progreso, parado)) {
        Texto_PlugIn(error, kPrefijo, parado ? "stopped" : lectura.error.mensaje);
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
    return Llamada_Protegida_PlugIn(false, kPrefijo, error, [&] { return Abre_Raster(nombre, raster, error); });
}

int OrvexPlugIn_Abre_Zona(TPlugInRaster* raster, int izquierda, int derecha, int arriba, int abajo, int* ancho,
                          int* alto, TPlugInZona* zona, TPlugInTexto* error, TMonitorProcessPlugIn* progreso)
{
    return Llamada_Protegida_PlugIn(0, kPrefijo, error, [&] {
        return Abre_Zona(raster, izquierda, derecha, arriba, abajo, ancho, alto, zona, error, progreso);
    });
}

void OrvexPlugIn_Cierra_Raster(TPlugInRaster* raster) { Cierra_Datos_PlugIn<TDatosJPEG>(raster); }
