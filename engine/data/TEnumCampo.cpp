/*
 * Answers what the engine needs to know about a field number from constant tables: name,
 * abbreviation, magnitude, unit and IGC code. Nombre_Campo tries the fixed names first, then a few
 * groups with a rule of their own, then the language tables, and last the fields registered at run
 * time. Magnitud_Campo reads an array filled from kMagnitudes on first use, and both unit
 * functions build on its result. A new built-in number has to be in kConocidos before a language
 * line or a table magnitude is found for it, and kLimiteConocidos must stay above it.
 */
#include "data/TEnumCampo.h"

#include <algorithm>
#include <cstring>

#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "data/TCampoRegistrado.h"

namespace {

// A range of field numbers, both ends included; from > to ends a list.
struct TRangoCampos {
    // The defaults form an inverted range, 1 to 0, so the places that an initializer leaves out of
    // a rangos array end the list by themselves.
    int32_t desde = 1;
    int32_t hasta = 0;
};

// A field with a name of its own.
struct TNombreFijo {
    TEnumCampo campo;
    const char* nombre;
};

// The fields of one magnitude.
struct TMagnitudCampos {
    int32_t magnitud;
    // Magnitude 20 is the fullest row with 37 of the 40 places in use, so there is little room
    // before this size has to grow.
    TRangoCampos rangos[40];
};

// A fixed abbreviation: a text, or a line of the language tables.
struct TAbreviacion {
    TEnumCampo campo;
    const char* texto;
    // Read when texto is null, so a row must set one of the two pointers.
    const TLineaIdioma* linea;
};

// A three-letter IGC extension code and its field; the first code of a field is the one written.
struct TCodigoIGC {
    const char* codigo;
    TEnumCampo campo;
};

// The numbers named "Error" although the engine knows them.
constexpr TRangoCampos kSinNombre[] = {
    {401, 402}, {405, 411}, {1801, 1801}, {1804, 1804}, {1901, 1902}, {2601, 2609},
};

// The known numbers, as ranges.
constexpr TRangoCampos kConocidos[] = {
    {0, 27}, {29, 39}, {41, 52}, {56, 119}, {121, 133}, {137, 145}, {147, 149}, {152, 183},
    {185, 186}, {188, 197}, {200, 217}, {300, 318}, {330, 335}, {337, 339}, {401, 402}, {404, 411},
    {415, 422}, {424, 424}, {506, 506}, {514, 514}, {519, 519}, {601, 612}, {701, 726}, {801, 836},
    {838, 839}, {841, 845}, {901, 907}, {1001, 1010}, {1101, 1112}, {1114, 1121}, {1123, 1125}, {1128, 1128},
    {1201, 1216}, {1301, 1307}, {1401, 1403}, {1502, 1503}, {1601, 1604}, {1701, 1704}, {1706, 1707}, {1801, 1801},
    {1803, 1804}, {1901, 1902}, {2001, 2001}, {2101, 2101}, {2103, 2103}, {2207, 2207}, {2501, 2509}, {2514, 2515},
    {2601, 2609}, {2851, 2861}, {2901, 2901}, {2911, 2914}, {2921, 2923}, {3001, 3004},
};

// The fixed names, in ascending field order.
constexpr TNombreFijo kNombresFijos[] = {
    {19, "Coord. GPS"},
    {26, "Radio de Giro Track"},
    {38, "Valid XY point"},
    {42, "Vision 3D MovingMap"},
    {48, "Barra de Navegaci\363n"},
    {61, "Potencia"},
    {70, "Sentido giro th"},
    {73, "T.Proceso"},
    {77, "GPS Battery"},
    {81, "Send Status"},
    {82, "Stress"},
    {93, "Atm. Preasure"},
    {94, "RPM"},
    {95, "Via actual"},
    {96, "PK  actual"},
    {101, "Id"},
    {132, "N\372mero de vuelo en el aparato:"},
    {144, "Email"},
    {145, "Distancia media entre puntos"},
    {147, "Date of last point"},
    {152, "HDOP"},
    {163, "CAMPOVOL_tiempo_subiendo"},
    {170, "3D Icon"},
    {179, "CAMPOVOL_K_Aire"},
    {192, "GPS"},
    {196, "IGC"},
    {309, "Dist Made"},
    {310, "Posicion Ruta DEBUG"},
    {311, "Porcentaje Ruta"},
    {314, "Next Wpt Icon"},
    {318, "SignPost"},
    {330, "GPS stat"},
    {332, "CAMPOPV_Icon_Big"},
    {333, "Max. Permited Speed"},
    {337, "Ascent to next (AscN)|AscN"},
    {338, "Ascent to destination (AscD)|AscD"},
    {601, "Time without paquets (global)"},
    {602, "Selected Moving"},
    {603, "Not Treated Messages"},
    {604, "Last Messages"},
    {605, "Id"},
    {606, "APRS Message"},
    {610, "Usuarios Con:"},
    {611, "Canal"},
    {612, "Flota"},
    {704, "Icon Name"},
    {712, "Viewing mode"},
    {714, "LON"},
    {715, "LAT"},
    {722, "Link"},
    {723, "View URL"},
    {724, "Draw Radius"},
    {803, "!!!!"},
    {804, "!!!!"},
    {808, "Thread status"},
    {809, "Actual Zoom"},
    {818, "VECT Transparente"},
    {820, "Carta Registrada a"},
    {823, "Memory used for RMAP and RDEM"},
    {824, "Map's cache Memory"},
    {825, "CAMPOMAP_Orientacion_Y"},
    {826, "Map Folder"},
    {829, "Max Memory for ECW driver"},
    {831, "Memory used for the map list"},
    {838, "MPVF Map's cache Memory"},
    {839, "CAMPOMAP_idcrypt"},
    {842, "CAMPOMAP_zip_icons"},
    {843, "Proyecci\363n Display"},
    {844, "CAMPOMAP_copyright_info"},
    {845, "CAMPOMAP_orientacion"},
    {901, "ID APRS"},
    {902, "excluido"},
    {905, "Matricula"},
    {907, "Email"},
    {1117, "CAMPOCAPA_tipo_global"},
    {1119, "CAMPOCAPA_ocultarsubcapas"},
    {1120, "CAMPOCAPA_opciones_relleno_poligono"},
    {1207, "CAMPORUTA_fai_record"},
    {1208, "CAMPORUTA_fai_distance"},
    {1209, "timecalc_total"},
    {1210, " timecalc_red1"},
    {1211, " timecalc_red0"},
    {1212, "calc_retrys"},
    {1213, "  timecalc_red0 search"},
    {1214, "  timecalc_red0 ints"},
    {1215, "  timecalc_red0 wpts"},
    {1216, "  timecalc_red0 polys"},
    {1304, "WPT number"},
    {1306, "Speed"},
    {1502, "Scale %"},
    {1503, "Scale m/pix"},
    {2103, "CAMPOMAPAS_porcentaje_descarga"},
    {2207, "Alloc Memory"},
    {2508, "LAT"},
    {2509, "LON"},
    {2921, "CAMPOCONFIG_Volume_Adjust"},
    {3003, "Login"},
    {3004, "Password"},
};

// The fields of each non-zero magnitude.
constexpr TMagnitudCampos kMagnitudes[] = {
    {1, {{14, 14}, {18, 18}, {30, 30}, {63, 65}, {78, 78}, {107, 107}, {112, 112}, {143, 143}, {145, 145}, {148, 148}, {153, 153}, {301, 301}, {309, 309}, {335, 335}, {404, 404}, {415, 415}, {424, 424}, {1008, 1008}, {1202, 1202}, {1208, 1208}, {1301, 1301}, {1302, 1302}, {1704, 1704}}},
    {2, {{6, 6}, {12, 12}, {23, 23}, {36, 36}, {37, 37}, {41, 41}, {43, 43}, {44, 44}, {57, 57}, {71, 71}, {91, 91}, {92, 92}, {119, 119}, {121, 125}, {137, 137}, {138, 138}, {186, 186}, {312, 312}, {337, 337}, {338, 338}, {707, 707}, {726, 726}, {1002, 1002}, {1010, 1010}, {1125, 1125}, {1703, 1703}, {2514, 2514}, {2603, 2603}}},
    {3, {{3, 3}, {4, 4}, {8, 8}, {21, 21}, {32, 32}, {33, 33}, {68, 68}, {72, 72}, {75, 75}, {76, 76}, {88, 88}, {99, 99}, {126, 126}, {127, 127}, {165, 165}, {206, 206}, {306, 306}, {333, 333}, {416, 416}, {1007, 1007}, {1009, 1009}, {1116, 1116}, {1306, 1306}, {2601, 2601}, {2604, 2604}, {2607, 2607}}},
    {4, {{10, 10}, {62, 62}, {104, 104}, {105, 105}, {200, 200}, {215, 215}, {216, 216}, {1003, 1003}, {1004, 1004}}},
    {5, {{11, 11}, {74, 74}, {2602, 2602}}},
    {6, {{9, 9}, {16, 16}, {20, 20}, {22, 22}, {69, 69}, {205, 205}, {207, 207}, {212, 212}, {307, 307}, {313, 313}, {334, 334}, {714, 714}, {715, 715}, {836, 836}, {845, 845}, {1124, 1124}, {1303, 1303}, {1701, 1701}, {1702, 1702}, {2605, 2605}, {2608, 2608}, {2609, 2609}}},
    {7, {{17, 17}, {39, 39}, {50, 52}}},
    {8, {{25, 25}, {26, 26}, {152, 152}, {166, 166}, {172, 172}, {204, 204}, {300, 300}, {317, 317}, {713, 713}, {1108, 1108}, {1121, 1121}, {1206, 1206}, {1401, 1401}, {1602, 1602}, {1706, 1706}, {1707, 1707}}},
    {9, {{27, 27}, {61, 61}, {176, 176}, {177, 177}, {213, 213}}},
    {10, {{2, 2}, {35, 35}, {86, 86}, {608, 608}, {609, 609}}},
    {11, {{31, 31}, {58, 58}, {208, 208}, {209, 209}, {315, 315}, {316, 316}, {1307, 1307}}},
    {12, {{59, 59}, {60, 60}, {158, 158}, {159, 159}, {214, 214}}},
    {13, {{706, 706}, {805, 805}, {809, 809}, {833, 833}, {834, 834}, {1106, 1106}, {1112, 1112}}},
    {14, {{169, 169}, {708, 708}, {709, 709}, {827, 827}, {906, 906}, {1103, 1103}, {1104, 1104}, {1204, 1204}}},
    {15, {{83, 85}, {601, 601}, {607, 607}, {828, 828}, {1005, 1005}, {1006, 1006}, {1209, 1211}}},
    {17, {{164, 164}, {1203, 1203}}},
    {18, {{0, 0}, {24, 24}, {418, 418}, {705, 705}}},
    {19, {{149, 149}, {170, 170}, {211, 211}, {331, 331}, {332, 332}, {703, 703}, {903, 903}, {1403, 1403}}},
    {20, {{13, 13}, {15, 15}, {79, 79}, {90, 90}, {116, 116}, {160, 160}, {175, 175}, {185, 185}, {330, 330}, {417, 417}, {514, 514}, {519, 519}, {711, 711}, {817, 817}, {821, 821}, {822, 822}, {830, 830}, {841, 841}, {1001, 1001}, {1107, 1107}, {1110, 1110}, {1111, 1111}, {1114, 1114}, {1115, 1115}, {1120, 1120}, {1123, 1123}, {1128, 1128}, {1205, 1205}, {1207, 1207}, {1212, 1212}, {1603, 1603}, {1604, 1604}, {1803, 1803}, {1901, 1901}, {1902, 1902}, {2001, 2001}, {2101, 2101}}},
    {21, {{179, 183}, {1109, 1109}, {2502, 2502}, {2503, 2503}}},
    {22, {{5, 5}, {38, 38}, {718, 721}, {723, 723}, {724, 724}, {806, 806}, {818, 818}, {819, 819}, {835, 835}, {1105, 1105}, {1118, 1118}, {1119, 1119}, {1801, 1801}, {1804, 1804}}},
    {23, {{174, 174}}},
    {24, {{178, 178}}},
    {25, {{717, 717}}},
    {26, {{2901, 2901}, {2921, 2921}}},
    {27, {{188, 197}}},
    {28, {{2911, 2914}}},
    {29, {{2851, 2861}}},
};

constexpr TAbreviacion kAbreviaciones[] = {
    {0, " ", nullptr},
    {11, nullptr, &kIdiAbrevTemperatura},
    {19, "Pgps", nullptr},
    {21, "V", nullptr},
    {101, nullptr, &kIdiAbrevPiloto},
    {102, nullptr, &kIdiAbrevDespegue},
    {133, nullptr, &kIdiAbrevArchivo},
    {149, nullptr, &kIdiAbrevIconoTrack},
    {333, "Perm.Sp", nullptr},
    {404, "Dist", nullptr},
    {1304, "#", nullptr},
};

constexpr TCodigoIGC kCodigosIGC[] = {
    {"VAR", 10}, {"IAS", 4}, {"TAS", 4}, {"HDT", 16}, {"HDM", 16}, {"GSP", 3}, {"SIU", 13}, {"SIV", 13},
    {"WDI", 9}, {"WVE", 8}, {"TMP", 11}, {"ACX", 50}, {"ACY", 51}, {"ACZ", 52}, {"PUL", 56}, {"DST", 14},
    {"RPM", 94},
};

// The numbered fields 1 to 11.
constexpr TEnumCampo kPrimerNumerado = 2851;
// The same two ends appear as {2851, 2861} in kConocidos and in the row of magnitude 29, so the
// three places have to change together.
constexpr TEnumCampo kUltimoNumerado = 2861;
// The configuration fields named by line 11 of "Opciones" and their number.
constexpr TEnumCampo kPrimerPuerto = 2911;
// The range {2911, 2914} is repeated in kConocidos and in the row of magnitude 28; keep them in
// step with these constants.
constexpr TEnumCampo kUltimoPuerto = 2914;
// The field of the track's end, named in flight or track wording.
constexpr TEnumCampo kCampoFinTrack = 111;
// The field shown in minutes.
constexpr TEnumCampo kCampoMinutos = 828;
// One above the highest known number.
constexpr TEnumCampo kLimiteConocidos = 3005;

// Linear search that takes the array size from the argument, so it serves lists with an end mark
// and lists that fill their whole array. For example, 28 lies between {0, 27} and {29, 39} of
// kConocidos and gives false.
template <size_t N>
bool En_Rangos(const TRangoCampos (&rangos)[N], TEnumCampo field)
{
    for (const TRangoCampos& r : rangos) {
        // Nothing after an inverted range is looked at, so such a range in the middle of a list
        // would hide the ones behind it.
        if (r.desde > r.hasta) break;
        if (field >= r.desde && field <= r.hasta) return true;
    }
    return false;
}

// Binary search, which works only while kNombresFijos stays in ascending field order; an entry out
// of place could make its own or other names unfindable. Null tells Nombre_Campo to go on to its
// next source.
const char* Nombre_Fijo(TEnumCampo field)
{
    const TNombreFijo* fin = kNombresFijos + sizeof(kNombresFijos) / sizeof(kNombresFijos[0]);
    const TNombreFijo* p =
        std::lower_bound(kNombresFijos, fin, field, [](const TNombreFijo& f, TEnumCampo c) { return f.campo < c; });
    // lower_bound gives the first entry not below the field, which may belong to another one: 20
    // lands on the entry of 26 and has no fixed name. Above 3004 it gives the end, which must not
    // be read.
    return p != fin && p->campo == field ? p->nombre : nullptr;
}

// The text of a line of the language tables.
const char* Texto_Idioma(char seccion, int32_t linea)
{
    // A name can be asked for while no language tables are set; the caller then gets this
    // substitute text.
    if (!Idioma_GPS) return kLineaInexistente;
    return Idioma_GPS->Texto(TLineaIdioma{seccion, linea, ""});
}

// The section whose line 1000 + the number names a field of that number's block.
char Seccion_Campo(TEnumCampo field)
{
    // A block is given by its last number alone and begins after the end of the previous one, so
    // the rows must stay in ascending order.
    struct TBloque {
        TEnumCampo hasta;
        char seccion;
    };
    static constexpr TBloque kBloques[] = {
        {399, 'R'},   // live moving-map data and track statistics: "MovingMap"
        {599, 'O'},   // race tasks: "Race"
        {699, 'Q'},   // fleet and live-tracking status: "TrackServer"
        {799, 'L'},   // waypoint: "Balizas"
        {899, 'K'},   // map: "Mapas"
        {999, 'Q'},   // mobile of the fleet: "TrackServer"
        {1099, 'I'},  // glide polar: "Vuelos"
        {1199, 'U'},  // layer: "Layers"
        {1399, 'J'},  // route and route point: "Rutas"
        {1499, 'L'},  // waypoint radius and alarm: "Balizas"
        {1599, 'K'},  // scale: "Mapas"
        {1699, 'N'},  // relief: "Relieves"
        {1799, 'V'},  // 3D view: "3D"
        {1899, 'L'},  // waypoint file: "Balizas"
        {1999, 'I'},  // track list: "Vuelos"
        {2099, 'N'},  // relief list: "Relieves"
        {2199, 'K'},  // set of maps: "Mapas"
        {2599, 'W'},  // photos: "Fotos"
        {2999, 'G'},  // configuration: "Opciones"
    };
    // The first block that reaches the field wins: 1205 passes 1199, stops at 1399 and gives 'J'.
    // Gaps between known numbers also get a letter, which is why Nombre_Campo checks
    // Campo_Conocido before it calls this.
    for (const TBloque& b : kBloques)
        if (field <= b.hasta) return b.seccion;
    return 'Q';       // server login: "TrackServer"
}

// The magnitude of every known number, from the table.
const int8_t* Tabla_Magnitudes()
{
    // Being a local static, the table is filled once, on the first call, and its address stays
    // valid until the program ends. Numbers that no row of kMagnitudes lists keep the initial 0.
    static const struct TTabla {
        int8_t m[kLimiteConocidos] = {};
        TTabla()
        {
            for (const TMagnitudCampos& fila : kMagnitudes)
                for (const TRangoCampos& r : fila.rangos) {
                    if (r.desde > r.hasta) break;
                    // The write has no bounds check, so each range in kMagnitudes must end below
                    // kLimiteConocidos. A number listed under two magnitudes would keep the later
                    // one.
                    for (TEnumCampo c = r.desde; c <= r.hasta; ++c) m[c] = static_cast<int8_t>(fila.magnitud);
                }
        }
    } tabla;
    return tabla.m;
}

}  // namespace

// Run-time fields start at 10000, beyond the last range, so they give false here and the callers
// go on to ask TCampoRegistrado.
bool Campo_Conocido(TEnumCampo field)
{
    return En_Rangos(kConocidos, field);
}

void Nombre_Campo(TEnumCampo field, DString& text, bool abbreviated)
{
    // The branch for the numbered fields only appends, so what the caller left in the text has to
    // go first.
    text.Deletea();
    // The order of the branches matters. Fixed names come before the language tables, so a known
    // field such as 61 never reaches them, and the numbered fields, the ports and 111 are known
    // numbers too, so their branches must stand before the general one.
    if (const char* fijo = Nombre_Fijo(field)) {
        text = fijo;
    } else if (field >= kPrimerNumerado && field <= kUltimoNumerado) {
        // Counts from 1: field 2855 is named "5", since 2855 - 2851 + 1 = 5.
        text << static_cast<int>(field - kPrimerNumerado + 1);
    } else if (field >= kPrimerPuerto && field <= kUltimoPuerto) {
        text = Texto_Idioma(kIdiPuertoConfig.seccion, kIdiPuertoConfig.linea);
        // The fields share one language line and differ in the number behind it: 2912 gets that
        // line followed by " 2".
        text << ' ' << static_cast<int>(field - kPrimerPuerto + 1);
    } else if (field == kCampoFinTrack) {
        // Without a configuration the flight wording is used.
        const bool vuelo = !Config || static_cast<bool>(Config->Tracks.Use_Flight_for_Track);
        const TLineaIdioma& linea = vuelo ? kIdiCampoFinVuelo : kIdiCampoFinTrack;
        text = Texto_Idioma(linea.seccion, linea.linea);
    } else if (Campo_Conocido(field) && !En_Rangos(kSinNombre, field)) {
        text = Texto_Idioma(Seccion_Campo(field), 1000 + field);
        if (field == 1 || field == 2) text << " (UTC)";
    } else if (const TCampoRegistrado* r = TCampoRegistrado::Del_Numero(field)) {
        // Reached by unknown numbers and by those in kSinNombre that have no fixed name, such as
        // 2603. They end as "Error" unless a registered field has the number.
        text = r->Get_Nombre();
    } else {
        text = "Error";
    }
    // The ampersands go before the bar is searched, since removing them later would shift the
    // position found.
    text.Elimina_Umpersand();
    const int barra = text.strchr('|');
    // A name may hold both forms as "long|short". "Ascent to next (AscN)|AscN" has its bar at 21
    // and a length of 26, so the short form is the 4 characters from 22 and the long one the first
    // 21. A name without a bar serves for both.
    if (barra >= 0) text = abbreviated ? text.Mid(barra + 1, text.strlen() - barra - 1) : text.Mid(0, barra);
}

// The table comes first because its entries replace what Nombre_Campo would give: 333 becomes
// "Perm.Sp" and not its full fixed name. These texts are taken as they stand, with no ampersand
// removed and no cut at a bar.
void Abreviacion_Campo(TEnumCampo field, DString& text)
{
    for (const TAbreviacion& a : kAbreviaciones) {
        if (a.campo != field) continue;
        text = a.texto ? a.texto : Texto_Idioma(a.linea->seccion, a.linea->linea);
        return;
    }
    // Many fields end here; 337, for instance, gets "AscN" from the part of its name after the
    // bar.
    Nombre_Campo(field, text, true);
}

// A known field that no row of kMagnitudes lists, such as 1, gives 0 straight from the table; the
// registered fields are not asked about it.
TEnumTipoMagnitudes Magnitud_Campo(TEnumCampo field)
{
    // The two comparisons keep the index inside the array even if kConocidos is extended past
    // kLimiteConocidos.
    if (field >= 0 && field < kLimiteConocidos && Campo_Conocido(field))
        return static_cast<TEnumTipoMagnitudes>(Tabla_Magnitudes()[field]);
    if (const TCampoRegistrado* r = TCampoRegistrado::Del_Numero(field))
        return static_cast<TEnumTipoMagnitudes>(r->Get_Magnitud());
    return TM_NADA;
}

// Unidades is used without a null test here and in Unidad_Por_Defecto_Campo, so it must be set
// before either is called.
const char* Nombre_Unidad_Campo(TEnumCampo field)
{
    return Unidades->Nombre_Unidad_Mag(Magnitud_Campo(field));
}

TEnumUnidades Unidad_Por_Defecto_Campo(TEnumCampo field)
{
    // Field 828 has magnitude 15 like 601 and others, so its unit can't be derived from the
    // magnitude and is settled before the lookup.
    if (field == kCampoMinutos) return UNI_MINUTO;
    return Unidades->Unidad_Por_Defecto(Magnitud_Campo(field));
}

// Two codes may give the same field, as IAS and TAS both give 4, so turning a code into a field
// and back need not return the same code.
TEnumCampo Campo_IGC_desde_Codigo(const DString& code)
{
    for (const TCodigoIGC& c : kCodigosIGC)
        if (code == c.codigo) return c.campo;
    // 0 is a field of its own, so a missing code needs a value outside the known numbers.
    return -1;
}

void Codigo_IGC_Campo(TEnumCampo field, DString& code)
{
    // The search stops at the first match, which makes the row order matter: field 4 gives "IAS",
    // 13 gives "SIU" and 16 gives "HDT". Moving rows changes the codes returned.
    for (const TCodigoIGC& c : kCodigosIGC) {
        if (c.campo != field) continue;
        code = c.codigo;
        return;
    }
    code = "XXX";
}
