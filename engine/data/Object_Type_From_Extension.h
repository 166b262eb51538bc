// The element type of a file by its extension, the way the track list and the document decide
// which files they list and how they open one.
#pragma once

#include <cstdint>

class TStringNomFitx;

// The element type code of the file's extension (compared in upper case): 8 map, 3 waypoint
// list, 1 route, 19 file set, 0 track, 10 zones, 6 relief, 36 photo, 37 video, 35 field group,
// 13 glide polar, 45 3D scene; -1 for any other extension or none. The extensions that loaded
// plug-ins declare for maps, waypoints, tracks and elevation models join their family after
// its fixed ones.
int32_t Object_Type_From_Extension(const TStringNomFitx& file);
