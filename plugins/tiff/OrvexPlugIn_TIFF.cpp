#include "OrvexPlugIn_TIFF.h"

#include <tiffio.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/TFicheroOLM.h"
#include "base/TStringNomFitx.h"
#include "maps/TGeometriaZonaPlugIn.h"

namespace {

constexpr int kVersionInterfaz = 4;
constexpr char kTipos[] = "1|TIFF image|tif|1|TIFF image|tiff|";
constexpr char kPrefijo[] = "TIFF: ";
// An image below this side is small: read whole by the host.
constexpr int64_t kLadoPequena = 1100;
// The largest strip or tile decoded, and the most that one row of them may hold.
constexpr int64_t kBloqueMaximo = 256LL * 1024 * 1024;
constexpr int64_t kFilaBloquesMaxima = 512LL * 1024 * 1024;
constexpr size_t kLongitudMensaje = 300;

// How the samples of an image become the zone's pixels.
enum class TipoTIFF { Gris, GrisInvertido, Paleta, RGB };

// What Abre_Raster keeps of an image: its name and first directory.
struct TDatosTIFF {
    std::string nombre;
    int32_t ancho = 0;
    int32_t alto = 0;  // rows (positive)
    TipoTIFF tipo = TipoTIFF::Gris;
};

// One open file: the engine's file under libtiff's handle and the first error libtiff reported.
struct TLecturaTIFF {
    TLecturaTIFF() = default;
    TLecturaTIFF(const TLecturaTIFF&) = delete;
    TLecturaTIFF& operator=(const TLecturaTIFF&) = delete;
    ~TLecturaTIFF()
    {
        if (tif != nullptr) TIFFClose(tif);
        fichero.Cierra();
    }

    TFicheroOLM fichero;
    TIFF* tif = nullptr;
    char mensaje[kLongitudMensaje] = "";
    // The image's layout as read by Lee_Cabecera.
    uint16_t muestras = 1;          // samples per pixel
    bool separadas = false;         // one plane per sample
    bool teselas = false;           // tiles, else strips
    uint32_t ancho_bloque = 0;      // pixels of a strip or tile row
    uint32_t alto_bloque = 0;       // rows of a strip or tile
    std::array<uint8_t, 768> paleta{};  // R, G, B of each palette index
};

// libtiff's own format of its message, with its arguments.
__attribute__((format(printf, 4, 0))) int Error_TIFF(TIFF*, void* usuario, const char* modulo, const char* formato,
                                                      va_list args)
{
    auto* lectura = static_cast<TLecturaTIFF*>(usuario);
    if (lectura->mensaje[0] != '\0') return 1;
    // Called from libtiff's C code: nothing here may throw.
    char texto[200];
    std::vsnprintf(texto, sizeof texto, formato, args);
    if (modulo != nullptr && modulo[0] != '\0')
        std::snprintf(lectura->mensaje, sizeof lectura->mensaje, "%.80s: %s", modulo, texto);
    else
        std::snprintf(lectura->mensaje, sizeof lectura->mensaje, "%s", texto);
    return 1;
}

int Aviso_TIFF(TIFF*, void*, const char*, const char*, va_list) { return 1; }

tmsize_t Lee_TIFF(thandle_t h, void* datos, tmsize_t n)
{
    auto* f = static_cast<TFicheroOLM*>(h);
    const int64_t quedan = f->FileSize64() - f->PosActual64();
    const int64_t leer = std::min<int64_t>({int64_t(n), quedan, int64_t(INT32_MAX)});
    if (leer <= 0) return 0;
    return f->LeeTokenBin(datos, int32_t(leer)) ? tmsize_t(leer) : 0;
}

tmsize_t Escribe_TIFF(thandle_t, void*, tmsize_t) { return 0; }

toff_t Busca_TIFF(thandle_t h, toff_t desplazamiento, int desde)
{
    auto* f = static_cast<TFicheroOLM*>(h);
    int64_t base = 0;
    if (desde == SEEK_CUR) base = f->PosActual64();
    if (desde == SEEK_END) base = f->FileSize64();
    const int64_t pos = base + int64_t(desplazamiento);
    if (pos < 0) return toff_t(-1);
    f->Posicionate64(pos);
    return toff_t(pos);
}

int Cierra_TIFF(thandle_t) { return 0; }

toff_t Tamanyo_TIFF(thandle_t h) { return toff_t(static_cast<TFicheroOLM*>(h)->FileSize64()); }

int Proyecta_TIFF(thandle_t, void**, toff_t*) { return 0; }

void Libera_TIFF(thandle_t, void*, toff_t) {}

void Texto_Mensaje(TPlugInTexto* error, const TLecturaTIFF& lectura, const char* otro)
{
    Texto_PlugIn(error, kPrefijo, lectura.mensaje[0] != '\0' ? lectura.mensaje : otro);
}

// Opens the file under libtiff; false with the text in error.
bool Abre_Lectura(TLecturaTIFF& lectura, const char* nombre, TPlugInTexto* error)
{
    if (!lectura.fichero.Abre(TStringNomFitx(nombre), kFichLee | kFichBinario)) {
        Texto_PlugIn(error, "TIFF: cannot open ", nombre);
        return false;
    }
    TIFFOpenOptions* opciones = TIFFOpenOptionsAlloc();
    if (opciones == nullptr) {
        Texto_PlugIn(error, "TIFF: out of memory");
        return false;
    }
    TIFFOpenOptionsSetErrorHandlerExtR(opciones, Error_TIFF, &lectura);
    TIFFOpenOptionsSetWarningHandlerExtR(opciones, Aviso_TIFF, &lectura);
    TIFFOpenOptionsSetMaxSingleMemAlloc(opciones, tmsize_t(kBloqueMaximo));
    // "m": no mapping; the file is read through the engine's file.
    lectura.tif = TIFFClientOpenExt(nombre, "rm", &lectura.fichero, Lee_TIFF, Escribe_TIFF, Busca_TIFF, Cierra_TIFF,
                                    Tamanyo_TIFF, Proyecta_TIFF, Libera_TIFF, opciones);
    TIFFOpenOptionsFree(opciones);
    if (lectura.tif == nullptr) {
        Texto_Mensaje(error, lectura, "not a TIFF file");
        return false;
    }
    return true;
}

// A description of a refused layout.
std::string Descripcion(uint16_t bits, uint16_t muestras, uint16_t fotometrica, uint16_t formato)
{
    return std::to_string(bits) + "-bit samples, " + std::to_string(muestras) + " per pixel, photometric " +
           std::to_string(fotometrica) + ", sample format " + std::to_string(formato);
}

// Reads the first directory into datos and the layout into the reading; false with a text.
bool Lee_Cabecera(TLecturaTIFF& lectura, TDatosTIFF& datos, TPlugInTexto* error)
{
    TIFF* tif = lectura.tif;
    uint32_t ancho = 0, alto = 0;
    uint16_t bits = 1, muestras = 1, fotometrica = 0, plano = PLANARCONFIG_CONTIG, formato = SAMPLEFORMAT_UINT;
    uint16_t compresion = COMPRESSION_NONE;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &ancho) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &alto)) {
        Texto_Mensaje(error, lectura, "the image has no width or height");
        return false;
    }
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &muestras);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &plano);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &formato);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compresion);
    const bool con_fotometrica = TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &fotometrica) != 0;
    if (ancho < 1 || alto < 1 || ancho > uint32_t(INT32_MAX) || alto > uint32_t(INT32_MAX)) {
        const std::string texto = "an image of " + std::to_string(ancho) + " x " + std::to_string(alto) + " pixels is not read";
        Texto_PlugIn(error, kPrefijo, texto.c_str());
        return false;
    }
    bool valida = con_fotometrica && bits == 8 && formato == SAMPLEFORMAT_UINT;
    if (valida && muestras == 1 && fotometrica == PHOTOMETRIC_MINISBLACK) {
        datos.tipo = TipoTIFF::Gris;
    } else if (valida && muestras == 1 && fotometrica == PHOTOMETRIC_MINISWHITE) {
        datos.tipo = TipoTIFF::GrisInvertido;
    } else if (valida && muestras == 1 && fotometrica == PHOTOMETRIC_PALETTE) {
        uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b) || r == nullptr || g == nullptr || b == nullptr) {
            Texto_Mensaje(error, lectura, "a palette image without its colour map");
            return false;
        }
        // Colour maps hold 16-bit values; some writers put 8-bit ones.
        bool ocho = true;
        for (int i = 0; i < 256; ++i) ocho = ocho && r[i] < 256 && g[i] < 256 && b[i] < 256;
        for (int i = 0; i < 256; ++i) {
            lectura.paleta[size_t(i) * 3] = uint8_t(ocho ? r[i] : r[i] >> 8);
            lectura.paleta[size_t(i) * 3 + 1] = uint8_t(ocho ? g[i] : g[i] >> 8);
            lectura.paleta[size_t(i) * 3 + 2] = uint8_t(ocho ? b[i] : b[i] >> 8);
        }
        datos.tipo = TipoTIFF::Paleta;
    } else if (valida && (muestras == 3 || muestras == 4) &&
               (fotometrica == PHOTOMETRIC_RGB || (fotometrica == PHOTOMETRIC_YCBCR && compresion == COMPRESSION_JPEG &&
                                                   plano == PLANARCONFIG_CONTIG))) {
        // libtiff's JPEG codec gives RGB from YCbCr when asked.
        if (fotometrica == PHOTOMETRIC_YCBCR) TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        datos.tipo = TipoTIFF::RGB;
    } else {
        const std::string texto = "only 8-bit grey, palette or RGB(A) images are read, not " +
                                  Descripcion(bits, muestras, con_fotometrica ? fotometrica : uint16_t(65535), formato);
        Texto_PlugIn(error, kPrefijo, texto.c_str());
        return false;
    }
    lectura.muestras = muestras;
    lectura.separadas = plano == PLANARCONFIG_SEPARATE && muestras > 1;
    lectura.teselas = TIFFIsTiled(tif) != 0;
    if (lectura.teselas) {
        uint32_t tw = 0, th = 0;
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &th);
        lectura.ancho_bloque = tw;
        lectura.alto_bloque = th;
    } else {
        uint32_t filas = alto;
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &filas);
        lectura.ancho_bloque = ancho;
        lectura.alto_bloque = std::min(filas, alto);
    }
    const int64_t bytes = int64_t(lectura.ancho_bloque) * lectura.alto_bloque * (lectura.separadas ? 1 : muestras);
    if (lectura.ancho_bloque < 1 || lectura.alto_bloque < 1 || bytes > kBloqueMaximo) {
        const std::string texto = "a strip or tile of " + std::to_string(lectura.ancho_bloque) + " x " +
                                  std::to_string(lectura.alto_bloque) + " pixels is not read";
        Texto_PlugIn(error, kPrefijo, texto.c_str());
        return false;
    }
    datos.ancho = int32_t(ancho);
    datos.alto = int32_t(alto);
    return true;
}

// The decoded strips or tiles of one row of them that a zone meets.
class TFilaBloques {
public:
    TFilaBloques(TLecturaTIFF& lectura, const TGeometriaZonaPlugIn& g) : lectura(lectura)
    {
        const uint32_t bw = lectura.ancho_bloque;
        planos = lectura.separadas ? lectura.muestras : 1;
        paso = lectura.separadas ? 1 : lectura.muestras;
        bytes_bloque = size_t(bw) * lectura.alto_bloque * paso;
        primera = uint32_t(g.izquierda) / bw;
        const uint32_t ultima = uint32_t(g.izquierda + g.ancho_fuente - 1) / bw;
        usada.assign(ultima - primera + 1, false);
        columna.resize(size_t(g.ancho));
        desplazamiento.resize(size_t(g.ancho));
        for (int64_t i = 0; i < g.ancho; ++i) {
            const uint32_t x = uint32_t(g.Columna_Fuente(i));
            columna[size_t(i)] = x / bw - primera;
            desplazamiento[size_t(i)] = size_t(x % bw) * paso;
            usada[x / bw - primera] = true;
        }
        seguida = planos == 1 && usada.size() == 1 && g.ancho == g.ancho_fuente;
    }

    // The first sampled pixel of row y when the zone takes the row's pixels one to one from one
    // block column in one plane; null otherwise.
    const uint8_t* Fila_Seguida(uint32_t y) const { return seguida ? Muestras(0, y) : nullptr; }
    // Bytes from one pixel to the next in a block.
    uint16_t Paso() const { return paso; }

    // The bytes wanted of the row first: the used blocks of one row of them.
    int64_t Bytes() const { return int64_t(std::count(usada.begin(), usada.end(), true)) * int64_t(bytes_bloque) * planos; }

    // Decodes the blocks of source row y unless they are loaded; false with libtiff's message.
    bool Carga(uint32_t y)
    {
        const uint32_t fila = y / lectura.alto_bloque;
        if (fila == cargada) return true;
        cargada = UINT32_MAX;
        bloques.resize(usada.size() * planos);
        for (size_t c = 0; c < usada.size(); ++c) {
            if (!usada[c]) continue;
            for (uint16_t p = 0; p < planos; ++p) {
                // Rows past a short last strip are never read: the buffer is not cleared.
                std::vector<uint8_t>& b = bloques[c * planos + p];
                b.resize(bytes_bloque);
                const uint32_t x = (primera + uint32_t(c)) * lectura.ancho_bloque;
                tmsize_t n;
                if (lectura.teselas)
                    n = TIFFReadEncodedTile(lectura.tif, TIFFComputeTile(lectura.tif, x, y, 0, p), b.data(),
                                            tmsize_t(bytes_bloque));
                else
                    n = TIFFReadEncodedStrip(lectura.tif, TIFFComputeStrip(lectura.tif, y, p), b.data(),
                                             tmsize_t(bytes_bloque));
                if (n < 0) return false;
            }
        }
        cargada = fila;
        return true;
    }

    // The samples of output column i in row y of the loaded blocks (one plane).
    const uint8_t* Muestras(int32_t i, uint32_t y) const
    {
        const size_t fila = size_t(y % lectura.alto_bloque) * lectura.ancho_bloque * paso;
        return bloques[size_t(columna[size_t(i)]) * planos].data() + fila + desplazamiento[size_t(i)];
    }
    // Sample s of output column i in row y, for images in separate planes.
    uint8_t Muestra_Plano(int32_t i, uint32_t y, uint16_t s) const
    {
        const size_t fila = size_t(y % lectura.alto_bloque) * lectura.ancho_bloque;
        return bloques[size_t(columna[size_t(i)]) * planos + s][fila + desplazamiento[size_t(i)]];
    }
    bool separadas() const { return planos > 1; }

private:
    TLecturaTIFF& lectura;
    uint16_t planos = 1;               // buffers per block
    uint16_t paso = 1;                 // bytes from one pixel to the next in a buffer
    size_t bytes_bloque = 0;           // of one buffer
    uint32_t primera = 0;              // first block column met
    uint32_t cargada = UINT32_MAX;     // the block row loaded
    std::vector<bool> usada;           // block columns that hold a sampled column
    std::vector<uint32_t> columna;     // block column (from the first) of each output column
    std::vector<size_t> desplazamiento;  // byte of each output column inside its block row
    std::vector<std::vector<uint8_t>> bloques;  // per block column and plane
    bool seguida = false;              // see Fila_Seguida
};

// 256 grey levels from white, for images with white as zero.
const int32_t* Paleta_Invertida()
{
    static const struct Tabla {
        Tabla()
        {
            for (int32_t i = 0; i < 256; ++i) e[i] = (255 - i) * 0x010101;
        }
        int32_t e[256];
    } tabla;
    return tabla.e;
}

// Writes output row j from the loaded blocks.
void Escribe_Fila(const TFilaBloques& bloques, const TLecturaTIFF& lectura, TipoTIFF tipo, int32_t ancho, uint32_t y,
                  uint8_t* destino)
{
    if (tipo == TipoTIFF::Gris || tipo == TipoTIFF::GrisInvertido) {
        if (const uint8_t* p = bloques.Fila_Seguida(y)) {
            std::memcpy(destino, p, size_t(ancho));
            return;
        }
        for (int32_t i = 0; i < ancho; ++i) destino[i] = *bloques.Muestras(i, y);
    } else if (tipo == TipoTIFF::Paleta) {
        for (int32_t i = 0; i < ancho; ++i) {
            const uint8_t* c = &lectura.paleta[size_t(*bloques.Muestras(i, y)) * 3];
            destino[size_t(i) * 3] = c[2];
            destino[size_t(i) * 3 + 1] = c[1];
            destino[size_t(i) * 3 + 2] = c[0];
        }
    } else if (const uint8_t* p = bloques.Fila_Seguida(y)) {
        const size_t paso = bloques.Paso();
        for (int32_t i = 0; i < ancho; ++i, p += paso, destino += 3) {
            destino[0] = p[2];
            destino[1] = p[1];
            destino[2] = p[0];
        }
    } else if (bloques.separadas()) {
        for (int32_t i = 0; i < ancho; ++i) {
            destino[size_t(i) * 3] = bloques.Muestra_Plano(i, y, 2);
            destino[size_t(i) * 3 + 1] = bloques.Muestra_Plano(i, y, 1);
            destino[size_t(i) * 3 + 2] = bloques.Muestra_Plano(i, y, 0);
        }
    } else {
        for (int32_t i = 0; i < ancho; ++i) {
            const uint8_t* p = bloques.Muestras(i, y);
            destino[size_t(i) * 3] = p[2];
            destino[size_t(i) * 3 + 1] = p[1];
            destino[size_t(i) * 3 + 2] = p[0];
        }
    }
}

bool Abre_Raster(const char* nombre, TPlugInRaster* raster, TPlugInTexto* error)
{
    if (!Registro_Raster_Correcto(raster, kPrefijo, error)) return false;
    if (nombre == nullptr) nombre = "";
    TLecturaTIFF lectura;
    if (!Abre_Lectura(lectura, nombre, error)) return false;
    TDatosTIFF* datos = new TDatosTIFF();
    if (!Lee_Cabecera(lectura, *datos, error)) {
        delete datos;
        return false;
    }
    datos->nombre = nombre;
    delete static_cast<TDatosTIFF*>(raster->datos);
    raster->datos = datos;
    raster->ancho = datos->ancho;
    raster->alto = -datos->alto;
    raster->pequena = datos->ancho < kLadoPequena && datos->alto < kLadoPequena ? 1 : 0;
    raster->bits = datos->tipo == TipoTIFF::Gris || datos->tipo == TipoTIFF::GrisInvertido ? 8 : 24;
    return true;
}

int Abre_Zona(TPlugInRaster* raster, int izquierda, int derecha, int arriba, int abajo, int* ancho, int* alto,
              TPlugInZona* zona, TPlugInTexto* error, TMonitorProcessPlugIn* progreso)
{
    if (!Llamada_Zona_Correcta(raster, zona, ancho, alto, kPrefijo, error)) return 0;
    const TDatosTIFF* datos = static_cast<const TDatosTIFF*>(raster->datos);
    TGeometriaZonaPlugIn g;
    if (!g.Calcula(izquierda, derecha, arriba, abajo, *ancho, *alto, datos->ancho, datos->alto)) return 2;

    TLecturaTIFF lectura;
    if (!Abre_Lectura(lectura, datos->nombre.c_str(), error)) return 0;
    TDatosTIFF actual;
    if (!Lee_Cabecera(lectura, actual, error)) return 0;
    if (actual.ancho != datos->ancho || actual.alto != datos->alto || actual.tipo != datos->tipo) {
        Texto_PlugIn(error, "TIFF: the file changed since it was opened: ", datos->nombre.c_str());
        return 0;
    }
    TFilaBloques bloques(lectura, g);
    if (bloques.Bytes() > kFilaBloquesMaxima) {
        Texto_PlugIn(error, kPrefijo, "the strips or tiles of one row of the zone are too large");
        return 0;
    }
    const bool gris = actual.tipo == TipoTIFF::Gris || actual.tipo == TipoTIFF::GrisInvertido;
    const int32_t* paleta = actual.tipo == TipoTIFF::Gris ? Paleta_Grises_PlugIn() : Paleta_Invertida();
    if (!g.Crea_Imagen(zona, gris ? 8 : 24, gris ? 256 : 0, gris ? paleta : nullptr, kPrefijo, error)) return 0;
    for (int64_t j = 0; j < g.alto; ++j) {
        if (progreso != nullptr && progreso->HayStop()) {
            Texto_PlugIn(error, "TIFF: stopped");
            return 0;
        }
        const uint32_t y = uint32_t(g.Fila_Fuente(j));
        if (!bloques.Carga(y)) {
            Texto_Mensaje(error, lectura, "a strip or tile could not be read");
            return 0;
        }
        Escribe_Fila(bloques, lectura, actual.tipo, g.ancho, y, zona->pixeles + j * int64_t(zona->bytes_fila));
    }
    *ancho = g.ancho;
    *alto = g.alto;
    return 1;
}

}  // namespace

int OrvexPlugIn_Version() { return kVersionInterfaz; }

const char* OrvexPlugIn_VersionStr()
{
    static const std::string texto = std::string("Orvex TIFF reader, ") + TIFFGetVersion();
    return texto.c_str();
}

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

void OrvexPlugIn_Cierra_Raster(TPlugInRaster* raster) { Cierra_Datos_PlugIn<TDatosTIFF>(raster); }
