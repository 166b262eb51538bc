// The records that cross the plug-in interface: the text receiver, the progress object, one
// download request as a plug-in fills it and the download service (the function with its
// context), the handle of an open plug-in raster and the record of one zone read. They are plain
// structures of int32_t and pointer-sized fields at natural alignment; the first field of each is
// its size, which a plug-in checks against its own sizeof before it touches the rest (this ABI's
// sizes are not the handheld's 52, 560 and 328).
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/TMonitorProc.h"

class DString;

// How a plug-in hands a text back: it calls funcion(record, text), and the host copies the text
// into its target; the last call wins.
struct TPlugInTexto {
    void (*funcion)(TPlugInTexto* record, const char* text);  // the host's copy
    DString* destino;                                          // the host's string
};

// The progress object of long plug-in operations; its operations are called through its table.
class TMonitorProcessPlugIn {
public:
    // Step 0 of steps.
    virtual void Start(int steps) = 0;
    // Advances by steps.
    virtual void Incre(int steps) = 0;
    // Nothing.
    virtual void Reservado() {}
    // Whether the operation is to stop.
    virtual bool HayStop() = 0;

protected:
    ~TMonitorProcessPlugIn() = default;
};

// The host's progress object: both words are the host's monitor, or null.
class TMonitorProcessPlugInPriv final : public TMonitorProcessPlugIn {
public:
    explicit TMonitorProcessPlugInPriv(TMonitorProc* m) : monitor(m), monitor2(m) {}
    void Start(int steps) override
    {
        if (monitor) monitor->Start(steps);
    }
    void Incre(int steps) override
    {
        if (monitor) monitor->Incre(steps);
    }
    // Whether the monitor (or a parent) was cancelled; false without one.
    bool HayStop() override { return monitor != nullptr && monitor->HayStop(); }

    TMonitorProc* monitor;   // the host monitor, or null
    TMonitorProc* monitor2;  // the same
};

// One download request, made by the plug-in.
struct TPlugInPeticion {
    // Room of each text field, bytes.
    static constexpr int kLongitudTexto = 100;
    // Characters copied at most into a result text and into the error text.
    static constexpr int kMaxResultado = 98;
    static constexpr int kMaxError = 90;

    int32_t tamanyo;                  // record size
    int32_t modo;                     // 0: into the buffer; otherwise into the file
    const char* url;                  // the address
    TMonitorProcessPlugIn* progreso;  // the host's progress object, or null
    const char* fichero;              // file mode: the file to write
    char* buffer;                     // buffer mode: where the text goes
    int32_t tamanyo_buffer;           // buffer mode: its size in bytes
    char resultado1[kLongitudTexto];  // file mode, out: the client's first text
    char resultado2[kLongitudTexto];  // file mode, out: its second text
    char error[kLongitudTexto];       // out on failure: the error text
};

// The download service handed to a plug-in: the function and the context it is called with.
struct TPlugInDescarga {
    int32_t tamanyo;                                         // record size
    bool (*descarga)(void* contexto, TPlugInPeticion* peticion);  // the download
    void* contexto;                                          // the host's HTTP client
};

struct TPlugInRaster;
struct TPlugInZona;

// The handle of one open plug-in raster, made by the host's raster reader.
struct TPlugInRaster {
    int32_t tamanyo;                 // record size: sizeof(TPlugInRaster)
    void* datos;                     // the plug-in's own data; null until Abre_Raster
    int32_t ancho;                   // by the plug-in: width in pixels
    int32_t alto;                    // by the plug-in: height, positive bottom-up, negative top-down
    uint8_t pequena;                 // by the plug-in: 1 when small enough to be read whole
    int32_t indice;                  // index of the serving plug-in in the host's list; -1 none
    int32_t bits;                    // by the plug-in: bits per pixel; 0 before Abre_Raster
    TPlugInTexto* parametros;        // during Abre_Raster only: receiver of the parameters text
    int32_t* localizacion;           // during GetLocalizacion only: an int holding 10
    TPlugInDescarga* descarga;       // the download service of this raster
    void* lista;                     // the host's plug-in list
    int32_t (*callback)(TPlugInRaster* record, int32_t a, int32_t b);  // answers 0
    const char* opciones;            // the option text given to the image reader, or null
};

// The record of one OrvexPlugIn_Abre_Zona call, made by the host's zone wrapper.
struct TPlugInZona {
    // Room of the zone file name, bytes with its zero.
    static constexpr int kLongitudFichero = 512;
    // The host level the WMS plug-in requires: the size word must be above it.
    static constexpr int kNivelMinimo = 555;

    int32_t tamanyo;                         // record size: sizeof(TPlugInZona)
    void* dib;                               // the output image (host object, passed back only)
    bool (*crea)(TPlugInZona* record);       // makes the output image from the fields below
    int32_t ancho;                           // by the plug-in: width of the image to make
    int32_t alto;                            // by the plug-in: its height (sign as the raster's)
    int32_t bits;                            // by the plug-in: bits per pixel
    int32_t formato;                         // pixel format or colour count; host 0, 565 for 16 bits
    const int32_t* paleta;                   // by the plug-in: 32-bit colours, or null
    uint8_t* pixeles;                        // by crea: the image's pixel bytes; null on failure
    float escala;                            // by the plug-in: scale reported back; host -1.0
    int32_t bytes_fila;                      // by crea: bytes of one pixel row
    char fichero[kLongitudFichero];          // by the plug-in: a file holding the zone's image
    int32_t reservado;                       // host 0
};

// The layouts a plug-in is built against (64-bit pointers).
static_assert(sizeof(void*) == 8, "the plug-in records are laid out for 64-bit pointers");
static_assert(offsetof(TPlugInTexto, destino) == 8 && sizeof(TPlugInTexto) == 16, "TPlugInTexto layout");
static_assert(offsetof(TPlugInPeticion, modo) == 4 && offsetof(TPlugInPeticion, url) == 8 &&
                  offsetof(TPlugInPeticion, progreso) == 16 && offsetof(TPlugInPeticion, fichero) == 24 &&
                  offsetof(TPlugInPeticion, buffer) == 32 && offsetof(TPlugInPeticion, tamanyo_buffer) == 40 &&
                  offsetof(TPlugInPeticion, resultado1) == 44 && offsetof(TPlugInPeticion, resultado2) == 144 &&
                  offsetof(TPlugInPeticion, error) == 244 && sizeof(TPlugInPeticion) == 344,
              "TPlugInPeticion layout");
static_assert(offsetof(TPlugInDescarga, descarga) == 8 && offsetof(TPlugInDescarga, contexto) == 16 &&
                  sizeof(TPlugInDescarga) == 24,
              "TPlugInDescarga layout");
static_assert(offsetof(TPlugInRaster, datos) == 8 && offsetof(TPlugInRaster, ancho) == 16 &&
                  offsetof(TPlugInRaster, alto) == 20 && offsetof(TPlugInRaster, pequena) == 24 &&
                  offsetof(TPlugInRaster, indice) == 28 && offsetof(TPlugInRaster, bits) == 32 &&
                  offsetof(TPlugInRaster, parametros) == 40 && offsetof(TPlugInRaster, localizacion) == 48 &&
                  offsetof(TPlugInRaster, descarga) == 56 && offsetof(TPlugInRaster, lista) == 64 &&
                  offsetof(TPlugInRaster, callback) == 72 && offsetof(TPlugInRaster, opciones) == 80 &&
                  sizeof(TPlugInRaster) == 88,
              "TPlugInRaster layout");
static_assert(offsetof(TPlugInZona, dib) == 8 && offsetof(TPlugInZona, crea) == 16 && offsetof(TPlugInZona, ancho) == 24 &&
                  offsetof(TPlugInZona, alto) == 28 && offsetof(TPlugInZona, bits) == 32 &&
                  offsetof(TPlugInZona, formato) == 36 && offsetof(TPlugInZona, paleta) == 40 &&
                  offsetof(TPlugInZona, pixeles) == 48 && offsetof(TPlugInZona, escala) == 56 &&
                  offsetof(TPlugInZona, bytes_fila) == 60 && offsetof(TPlugInZona, fichero) == 64 &&
                  offsetof(TPlugInZona, reservado) == 576 && sizeof(TPlugInZona) == 584,
              "TPlugInZona layout");
static_assert(sizeof(TPlugInZona) > size_t(TPlugInZona::kNivelMinimo), "the zone record's size word is the host level");
