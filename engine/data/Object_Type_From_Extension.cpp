#include "data/Object_Type_From_Extension.h"

#include "base/DString.h"
#include "base/TStringNomFitx.h"

namespace {

// One family of extensions and its element type, in the order the families are tried.
struct TFamiliaExtensiones {
    int32_t tipo;
    const char* const* extensiones;
};

constexpr const char* kMapas[] = {"IMP", "MAP", "TIF",  "ECW",  "MPV", "MPR",  "SID", "KAP",
                                  "GEO", "DBX", "MPVF", "RMAP", "JP2", "HMAP", "GML", "VMAP", nullptr};
constexpr const char* kBalizas[] = {"WPT", "MRK", "UPT", "LOC", nullptr};
constexpr const char* kRutas[] = {"RTE", nullptr};
constexpr const char* kConjuntos[] = {"PRF", "CJT", "GPX", "KMZ", "KML", nullptr};
constexpr const char* kTracks[] = {"TRK", "IGC", "PLT", "CMP", "FLG", "FPT", "HRM", "NMEA", "LOG", "IGZ", "APRS", nullptr};
constexpr const char* kZonas[] = {"ZNA", nullptr};
constexpr const char* kRelieves[] = {"3DR", "HDR", "DAT", "RDEM", nullptr};
constexpr const char* kFotos[] = {"JPG", nullptr};
constexpr const char* kVideos[] = {"AVI", "WMV", "MPG", "MPEG", "ASF", "VOB", nullptr};
constexpr const char* kGruposCampos[] = {"FGRP", nullptr};
constexpr const char* kPolares[] = {"POL", nullptr};
constexpr const char* kEscenas3D[] = {"WRL", nullptr};

constexpr TFamiliaExtensiones kFamilias[] = {
    {8, kMapas},  {3, kBalizas}, {1, kRutas},  {19, kConjuntos},    {0, kTracks},   {10, kZonas},
    {6, kRelieves}, {36, kFotos}, {37, kVideos}, {35, kGruposCampos}, {13, kPolares}, {45, kEscenas3D},
};

}  // namespace

int32_t Object_Type_From_Extension(const TStringNomFitx& file)
{
    DString ext = file.extension();
    if (ext.IsEmpty()) return -1;
    ext.A_Mayusculas(false);
    for (const TFamiliaExtensiones& f : kFamilias)
        for (const char* const* e = f.extensiones; *e != nullptr; ++e)
            if (ext == *e) return f.tipo;
    return -1;
}
