// GPX and KML files through Lee_GPX_KML. The first byte chooses the format (bit 0: KML, else
// GPX); the rest is the file. What reads is written again (Guarda_GPX or Guarda_KML) and must
// read again; a GPX file must read back to as many elements.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "base/DString.h"
#include "base/TParserXML.h"
#include "data/TElementoGPS.h"
#include "tracks/GPX_KML.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kDatums);
    if (size < 1 || size > 1000000) return 0;
    const bool kml = data[0] & 1;
    TParserXML parser;
    VectorP<TElementoGPS> lista(0, 10, true);
    DString error;
    if (Lee_GPX_KML(parser, fuzz::Escribe(kml ? "in.kml" : "in.gpx", data + 1, size - 1), lista, error, nullptr)) {
        const TStringNomFitx salida = fuzz::Nombre(kml ? "out.kml" : "out.gpx");
        if (!(kml ? Guarda_KML(parser, salida, lista, error, nullptr) : Guarda_GPX(parser, salida, lista, error)))
            __builtin_trap();
        VectorP<TElementoGPS> otra(0, 10, true);
        if (!Lee_GPX_KML(parser, salida, otra, error, nullptr)) __builtin_trap();
        if (!kml && otra.Num() != lista.Num()) __builtin_trap();
    }
    fuzz::Vacia();
    return 0;
}
