// The records of the download service that the engine lends to raster plug-ins: the progress
// object handed across the plug-in interface, one download request as a plug-in fills it, and
// the service itself (the download function with its context).
#pragma once

#include <cstdint>

#include "base/TMonitorProc.h"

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
