#include "data/Object_Type_From_Extension.h"

#include "base/DString.h"
#include "base/TStringNomFitx.h"
#include "data/PlugInInterfaz.h"

namespace {

// One family of extensions and its element type, in the order the families are tried.
struct TFamiliaExtensiones {
    int32_t tipo;
    const char* const* extensiones;
    int familias_plugin[2];  // the plug-in families (host numbering) tried after the fixed ones; 0 ends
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

// Plug-in families as the host numbers them: 2 maps through a calibration, 6 vector maps, 9
// waypoint files, 8 tracks, 3 elevation models.
constexpr TFamiliaExtensiones kFamilias[] = {
    {8, kMapas, {2, 6}},  {3, kBalizas, {9, 0}}, {1, kRutas, {0, 0}},  {19, kConjuntos, {0, 0}},
    {0, kTracks, {8, 0}}, {10, kZonas, {0, 0}},  {6, kRelieves, {3, 0}}, {36, kFotos, {0, 0}},
    {37, kVideos, {0, 0}}, {35, kGruposCampos, {0, 0}}, {13, kPolares, {0, 0}}, {45, kEscenas3D, {0, 0}},
};

}  // namespace

int32_t Object_Type_From_Extension(const TStringNomFitx& file)
{
    DString ext = file.extension();
    if (ext.IsEmpty()) return -1;
    ext.A_Mayusculas(false);
    const TServidorPlugIns* plugins = Servidor_PlugIns();
    for (const TFamiliaExtensiones& f : kFamilias) {
        for (const char* const* e = f.extensiones; *e != nullptr; ++e)
            if (ext == *e) return f.tipo;
        if (plugins == nullptr) continue;
        for (int familia : f.familias_plugin)
            if (familia != 0 && plugins->Puede_Leer(familia, file.c_str())) return f.tipo;
    }
    return -1;
}
