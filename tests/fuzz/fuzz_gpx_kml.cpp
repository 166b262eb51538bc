// GPX and KML files through Lee_GPX_KML. The first byte chooses the format (bit 0: KML, else
// GPX); the rest is the file. What reads is written again (Guarda_GPX or Guarda_KML) and must
// read again; a GPX file must read back to as many elements. The track read of the file takes
// exactly the first track's points, which then go through the edits, the reduction and the
// track to route conversion.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "base/DString.h"
#include "base/TParserXML.h"
#include "data/TElementoGPS.h"
#include "tracks/GPX_KML.h"
#include "tracks/TReduccion.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kDatums);
    if (size < 1 || size > 1000000) return 0;
    const bool kml = data[0] & 1;
    TParserXML parser;
    VectorP<TElementoGPS> lista(0, 10, true);
    DString error;
    const TStringNomFitx entrada = fuzz::Escribe(kml ? "in.kml" : "in.gpx", data + 1, size - 1);
    if (Lee_GPX_KML(parser, entrada, lista, error, nullptr)) {
        const TVolGPS* primero = nullptr;
        for (int i = 0; i < lista.Num() && primero == nullptr; ++i)
            if (lista.Existe(i) && lista[i].Tipo_Obj() == TOG_TRACK) primero = static_cast<const TVolGPS*>(&lista[i]);
        TVolGPS track(nullptr);
        if (track.Lee(entrada, error, nullptr) != (primero != nullptr)) __builtin_trap();
        if (primero != nullptr && track.Num_Points() != primero->Num_Points()) __builtin_trap();
        TRuta ruta(nullptr);
        Track_To_Route(track, ruta, 5, 5, nullptr);
        if (track.Num_Points() > 0 && ruta.Num_Balizas() < 2) __builtin_trap();
        track.Delete_Error_Points();
        track.Trim_Ground_Points(false);
        TReduccion(track).Reduce(3);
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
