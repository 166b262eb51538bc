// The map calibration file (IMP): the tagged text "Velantis MAP File" with its sections, read from
// a file or from memory and written back, and the older untagged list of lines, read only. Map
// files may name other map files (a "File" key, hypermap layers): a file already being read, or
// nesting deeper than kMaxAnidamientoMapas, is refused instead of recursing without end.
#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/CodePage.h"
#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/TFicheroOLM.h"
#include "base/TFicheroOLMdatos.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TConfig.h"
#include "base/TParserXML.h"
#include "base/VersionPrograma.h"
#include "data/Object_Type_From_Extension.h"
#include "data/TBalizas.h"
#include "geodesy/TDatum.h"
#include "geodesy/TProyeccionVirtual.h"
#include "maps/TListaMapasPlugIn.h"
#include "maps/TMapa.h"
#include "maps/TRelieves.h"
#include "platform/files/Mounts.h"
#include "tracks/TVolGPS.h"

namespace {

constexpr char kCabeceraIMP[] = "Velantis MAP File";
constexpr char kSinImagen[] = "Map does not specify a image file name.";
constexpr char kErrorSubmapa[] = "Error reading submap: ";
// How deep map files may name one another.
constexpr int kMaxAnidamientoMapas = 8;

// The host paths of the map files being read on this thread, outermost first.
thread_local std::vector<std::string> Pila_Lectura;

// The host path of an engine path, or the path itself when no mount holds it.
std::string Ruta_Host(const TStringNomFitx& name)
{
    // One file can be reached through different engine names, so the nesting test compares host
    // paths, not spellings.
    plat::HostEntry entry;
    if (plat::ResolvePath(Ancho(name.c_str()).c_str(), plat::Access::Read, entry)) return entry.path;
    return name.c_str();
}

// Marks a map file as being read for as long as it lives.
class TLecturaEnCurso {
public:
    // The constructor pushes and the destructor pops, so the stack is right on each return path of
    // the reader, errors included. Objects must end in the reverse of the order they began in, as
    // locals do. A copy would pop twice, hence the deleted copy operations.
    explicit TLecturaEnCurso(const TStringNomFitx& name) { Pila_Lectura.push_back(Ruta_Host(name)); }
    ~TLecturaEnCurso() { Pila_Lectura.pop_back(); }
    TLecturaEnCurso(const TLecturaEnCurso&) = delete;
    TLecturaEnCurso& operator=(const TLecturaEnCurso&) = delete;
};

// Whether a map file may be read from inside the ones being read; error set when not.
bool Anidamiento_Admitido(const TStringNomFitx& name, DString& error)
{
    // Tests without adding: the file goes on the stack later, when Lee_IMP has opened it. If A
    // names B and B names A, the stack holds both when A comes up again, and it is refused. With
    // eight files being read, a ninth is refused whatever its name.
    const std::string host = Ruta_Host(name);
    if (int(Pila_Lectura.size()) < kMaxAnidamientoMapas &&
        std::find(Pila_Lectura.begin(), Pila_Lectura.end(), host) == Pila_Lectura.end())
        return true;
    error = kErrorSubmapa;
    error << "map files nest too deeply: " << name.c_str();
    return false;
}

// The next line up to its LF, every CR and LF removed; false at the end with nothing read.
bool Lee_Linea(TFicheroOLM& file, DString& line)
{
    line = "";
    std::string texto;
    bool algo = false;
    for (;;) {
        const int c = file.fgetc();
        // The end shows as a negative value or as a 0 with eof set. A 0 without eof is a byte of
        // the file and is dropped below, since it would cut the text short.
        if (c < 0 || (c == 0 && file.eof())) break;
        // Tells a blank line, which returns true with an empty text, from the end of the file,
        // which returns false. The tagged reader stops at either; the untagged one takes a blank
        // line as an empty value.
        algo = true;
        if (c == '\n') break;
        if (c == '\r' || c == 0) continue;
        texto.push_back(char(c));
    }
    line = texto.c_str();
    return algo;
}

// A decimal number as the C library reads one (an exponent included, other programs write
// them); 0 when it does not parse or is not finite.
double Numero(const DString& text)
{
    // from_chars ignores the locale, so the decimal separator is a point, but it accepts neither
    // leading blanks nor a plus sign, and both are passed over first. Text after the number is
    // ignored: "1e3 m" gives 1000. A value beyond the range of a double gives 0.
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '+') ++p;
    double v = 0;
    const std::from_chars_result r = std::from_chars(p, p + std::strlen(p), v);
    if (r.ec != std::errc() || !std::isfinite(v)) return 0.0;
    return v;
}

// A double in single precision; beyond the range of a float, the infinity of its sign.
float Flotante(double v)
{
    // Converting a double beyond the range of a float is undefined in C++, so these cases are
    // settled by comparison: 1e39 becomes INFINITY and -1e39 becomes -INFINITY.
    if (std::isnan(v)) return NAN;
    if (v > FLT_MAX) return INFINITY;
    if (v < -FLT_MAX) return -INFINITY;
    return float(v);
}

// The comma-separated fields of a value, empty fields kept.
void Campos(const DString& value, int max, Vector<DString>& campos)
{
    value.Separa_En_Palabras(",", campos, max, true);
}

// A name relative to the folder of the map file, as a path.
TStringNomFitx Relativo_A(const TStringNomFitx& map_file, const DString& name)
{
    TStringNomFitx r;
    r = name.c_str();
    // An absolute name is kept unchanged.
    if (!r.Path_Absoluto()) r.Set_Path_del_Fitx(map_file);
    return r;
}

// A number with exactly `decimals` digits after the point, cut rather than rounded.
DString Decimal(double v, int decimals)
{
    // Infinity and NaN would print as words, which Numero could not read back as a finite value,
    // so they are written as 0.
    if (!std::isfinite(v)) v = 0;
    // glibc prints the exact binary value, so cutting its long expansion cuts the number.
    char texto[400];
    // The largest double has 309 digits before the point; with sign, point, 40 decimals and the
    // NUL that makes 352 characters, which fit. The 40 decimals are also the upper limit for
    // `decimals`.
    std::snprintf(texto, sizeof texto, "%.40f", v);
    char* punto = std::strchr(texto, '.');
    // Puts the NUL after the wanted digits, or on the point itself when none are wanted: 2.789
    // with two decimals gives "2.78", and with 0 gives "2".
    if (punto != nullptr) punto[decimals > 0 ? decimals + 1 : 0] = 0;
    return DString(texto);
}

// Writes one line ending in CR LF.
void Linea(TFicheroOLM& file, const DString& text)
{
    // The results of these writes are not passed on; GravateComo judges the file by the result of
    // closing it.
    file.GuardaBytes(text.c_str(), int32_t(std::strlen(text.c_str())));
    file.GuardaBytes("\r\n", 2);
}

// A UTM point from the zone text, easting and northing of a calibration line.
TPuntoUTM Punto_UTM(const DString& zone, double easting, double northing)
{
    TPuntoUTM u;
    TZonaUTM z;
    z.Set(zone.c_str());
    // A negative northing counts metres south of the equator, so the false northing of the
    // southern hemisphere is added: -500000 becomes 9500000. The zone text is not changed by this.
    if (northing < 0) northing += 10000000.0;
    u.x = easting;
    u.y = northing;
    u.zona = z;
    return u;
}

}  // namespace

// The tagged reader's state over one text.
class TMapa::LectorIMP {
public:
    // Holds references, so the map, the name, the file and both results must outlive the reader.
    // Lee does not reset the section, the point counter or the datum, so one reader serves for one
    // text; Lee_IMP2 makes a local one for each call.
    LectorIMP(TMapa& map, const TStringNomFitx& name, TFicheroOLM& file, DString& error, bool& usable)
        : mapa(map), nombre(name), fichero(file), error(error), usable(usable)
    {
    }

    bool Lee();

private:
    bool Linea_Seccion(const DString& line, bool& end);
    bool Clave(const DString& key, const DString& value);
    bool Clave_Cabecera(const DString& key, const DString& value);
    void Clave_Mapa(const DString& key, const DString& value);
    bool Clave_Calibracion(const DString& key, const DString& value);
    void Clave_Poligono(const DString& key, const DString& value);
    bool Lee_Fichero_Anidado(const DString& value);
    bool Lee_Capas_Hipermapa(const DString& line);
    bool Lee_Capa(const TItemXML& layer);

    TMapa& mapa;
    // Relative names in the text are resolved against the folder of this file, even after a nested
    // file has changed the map's own name.
    const TStringNomFitx& nombre;
    TFicheroOLM& fichero;
    DString& error;
    // Turns false when the projection or the datum is not understood. Reading goes on, so the
    // other fields are still filled, but Lee then skips the calibration.
    bool& usable;
    // -1 means raw projected values, 0 UTM, and any other value longitude and latitude. It applies
    // to the point lines that follow, so the header has to come before the calibration.
    int coordenadas = 0;      // the coordinate kind in force
    int datum_leido = -1;     // -1: the configured datum
    // 1 is the header, 2 the map, 3 the calibration, 4 the polygon in pixels, 6 the polygon in
    // coordinates, and 0 anything outside them.
    int seccion = 0;
    // Points are numbered by the order of their lines; the number in a key such as P7 is not used.
    int num_punto = 0;
    // True once a polygon corner in coordinates has been read. The corners themselves go to the
    // map's field of the same name.
    bool poligono_coords = false;
};

bool TMapa::LectorIMP::Lee()
{
    usable = true;
    mapa.poligono_bitmap.Vacia(true);
    DString linea;
    // An empty line ends the text just as the end of the file does, so what follows it is not
    // read.
    while (Lee_Linea(fichero, linea) && !linea.IsEmpty()) {
        if (linea[0] == '<') {
            bool fin = false;
            if (!Linea_Seccion(linea, fin)) return false;
            if (fin) break;
            continue;
        }
        DString clave, valor;
        const int igual = linea.strchr('=');
        // The line is split at its first '=', so a value may contain others. The key is trimmed
        // and the value is not. A line without '=' is passed over.
        if (igual < 0) continue;
        clave = linea.Mid(0, igual);
        valor = linea.Mid(igual + 1, int(std::strlen(linea.c_str())) - igual - 1);
        clave.Saca_Espacios_AntesDespues();
        if (!Clave(clave, valor)) return false;
    }
    // Checked after the whole text, because the image, the vector file or the submaps may come
    // from different sections or from a nested file.
    if (mapa.nombre_imagen.IsEmpty() && mapa.nombre_vectorial.IsEmpty() && mapa.submapas == nullptr) {
        error = kSinImagen;
        return false;
    }
    mapa.datum = datum_leido;
    mapa.calibracion_raw = coordenadas == -1 ? 1 : 0;
    // An unusable calibration still returns true, and the caller has to look at usable; Lee_IMP
    // and TMapa::Lee turn it into a failure.
    if (!usable) return true;
    if (!mapa.Calibra(error)) {
        // For a map with a vector file and no image, a failed calibration is not a failure. error
        // is set although the result is true, so callers must go by the return value.
        if (!mapa.nombre_vectorial.IsEmpty() && mapa.nombre_imagen.IsEmpty()) {
            error = kSinImagen;
            return true;
        }
        return false;
    }
    if (poligono_coords) {
        // The pixel polygon is derived last, once the extent of the corners and the matrix are up
        // to date.
        mapa.poligono_coords.Calcula_Extremos();
        mapa.Calcula_Matriz();
        mapa.Poligono_a_Pixeles();
    }
    return true;
}

bool TMapa::LectorIMP::Linea_Seccion(const DString& line, bool& end)
{
    end = false;
    // A tag must match the whole line. Closing tags such as </Header> fall to the last branch and
    // return to section 0, and so does an unknown tag, whose keys are then ignored except for
    // "File".
    if (line == "<Header>") seccion = 1;
    else if (line == "<Map>") seccion = 2;
    else if (line == "<Calibration>") seccion = 3;
    else if (line == "<MainPolygonBitmap>") seccion = 4;
    else if (line == "<MainPolygonCoords>") seccion = 6;
    else if (line == "<Layers>") return false;  // the layers belong to a vector map, which none holds
    else if (line == "<HiperMapLayers>") return Lee_Capas_Hipermapa(line);
    else if (line == "<ContextMenu>") {
        error = "Err: <ContextMenu>";
        return false;
    } else {
        seccion = 0;
    }
    return true;
}

bool TMapa::LectorIMP::Clave(const DString& key, const DString& value)
{
    // A false result ends the whole read, whereas a key that its section does not know is ignored.
    switch (seccion) {
    case 0:
        if (key == "File") return Lee_Fichero_Anidado(value);
        return true;
    case 1: return Clave_Cabecera(key, value);
    case 2: Clave_Mapa(key, value); return true;
    case 3: return Clave_Calibracion(key, value);
    case 4:
    case 6: Clave_Poligono(key, value); return true;
    default: return true;
    }
}

bool TMapa::LectorIMP::Clave_Cabecera(const DString& key, const DString& value)
{
    if (key == "Projection") {
        DString e;
        // The value is first read as written. Failing that, the text after its first comma is
        // tried as a name: "7,Mercator" is tried again as "Mercator". The first message waits in
        // e, so it reaches error just when both attempts fail.
        if (mapa.proyeccion.Lee_IMP(value, e)) return true;
        const int coma = value.strchr(',');
        if (coma >= 0) {
            DString resto = value.Mid(coma + 1, int(std::strlen(value.c_str())) - coma - 1);
            if (mapa.proyeccion.Set_Por_Nombre(resto)) return true;
        }
        usable = false;
        if (!e.IsEmpty()) error = e;
    } else if (key == "ProjectionToView") {
        // A repeated key reuses the object. If the value does not parse, the object is deleted and
        // the pointer cleared, so the map keeps neither a half-read projection nor a dangling
        // pointer. Unlike a bad main projection, this ends the read.
        if (mapa.proyeccion_vista == nullptr) mapa.proyeccion_vista = new TProyeccion;
        if (!mapa.proyeccion_vista->Lee_IMP(value, error)) {
            delete mapa.proyeccion_vista;
            mapa.proyeccion_vista = nullptr;
            return false;
        }
    } else if (key == "Coordinates") {
        coordenadas = value.atoi();
    } else if (key == "Datum") {
        const int d = Lista_Datums != nullptr ? Lista_Datums->Busca_Nombre(value.c_str()) : -1;
        if (d < 0) {
            error = Texto_Idioma_GPS(kIdiDatumNoEncontrado);
            error << " " << value;
            usable = false;
        } else {
            // Polygon corners in coordinates are converted from this datum as they are read, so
            // the datum has to come before them in the text.
            datum_leido = d;
        }
    } else if (key == "MaxZoomLevel") {
        mapa.zoom_max = Flotante(Numero(value));
    } else if (key == "MinZoomLevel") {
        mapa.zoom_min = Flotante(Numero(value));
    } else if (key == "ReqVersion") {
        // Compared as a double: no required version overflows an integer.
        const double requerida = std::floor((Numero(value) + 0.0001) * 100);
        if (requerida > Get_Version_Number()) {
            error << "m2 " << Texto_Idioma_GPS(kIdiVersionDesconocida);
            return false;
        }
    } else if (key == "Type") {
        mapa.tipo_bits = value.atoi();
    } else if (key == "Name") {
        mapa.nombre_visible = value;
    }
    return true;
}

void TMapa::LectorIMP::Clave_Mapa(const DString& key, const DString& value)
{
    // File names are stored as written, without adding the folder of the map file. Angles come in
    // degrees and are kept in radians, and the range is halved first: OrientationRange=90 is kept
    // as 45 degrees, about 0.785.
    if (key == "Bitmap") mapa.nombre_imagen = value.c_str();
    else if (key == "BitmapWidth") mapa.ancho = value.atoi();
    else if (key == "BitmapHeight") mapa.alto = value.atoi();
    else if (key == "BitsPerPixel") mapa.bits_pixel = value.atoi();
    else if (key == "MemoryUse") mapa.memoria = value.atoi();
    else if (key == "Remote") mapa.remoto = value.atoi() != 0;
    else if (key == "VectorMap") mapa.nombre_vectorial = value.c_str();
    else if (key == "TransparentColor") mapa.color_transparente = value.atoi();
    else if (key == "TolTransparentColor") mapa.tol_transparente = uint8_t(value.atoi());
    else if (key == "ReloadTime") mapa.recarga = value.atoi();
    else if (key == "Orientation") mapa.orientacion = Flotante(Numero(value) * M_PI / 180.0);
    else if (key == "OrientationRange")
        mapa.rango_orientacion = Flotante(double(Flotante(Numero(value) * 0.5)) * M_PI / 180.0);
}

bool TMapa::LectorIMP::Clave_Calibracion(const DString& key, const DString& value)
{
    if (key == "Offset") {
        Vector<DString> f;
    Campos(value, 3, f);
        // A value with fewer than two fields leaves the offset as it was.
        if (f.Num() >= 2) mapa.offset = vector2D(Numero(f[0]), Numero(f[1]));
        return true;
    }
    if (key.IsEmpty() || key[0] != 'P') return true;
    Vector<DString> f;
    Campos(value, 6, f);
    // The fields are pixel x, pixel y, zone and two coordinates. With Coordinates=1,
    // "P0=10,20,A,-3.7,40.4" places pixel (10, 20) at longitude -3.7 and latitude 40.4. A line
    // with a field missing ends the read instead of being skipped.
    if (f.Num() < 5) {
        error = "Error reading calibration point IMP2";
        return false;
    }
    // Room doubles, so that a file of many points reads in linear time.
    if (mapa.puntos.Num() == mapa.puntos.Capacity()) mapa.puntos.Reserva(mapa.puntos.Num());
    while (mapa.puntos.Num() <= num_punto) mapa.puntos.Inserta_En(new TPuntoUnion);
    // Points the map already holds are filled first, and new ones are added when the list is too
    // short.
    TPuntoUnion& p = mapa.puntos[num_punto++];
    p.pixel = vector2D(Numero(f[0]), Numero(f[1]));
    const double a = Numero(f[3]), b = Numero(f[4]);
    if (coordenadas == -1) {
        // Raw values have a field of their own, and neither the zone nor coordenadas is touched.
        p.proyectado_raw = vector2D(a, b);
    } else if (coordenadas == 0) {
        p.coordenadas.Set_UTM(Punto_UTM(f[2], a, b));
    } else {
        TPuntoCoord c;
        c.longitud = a;
        c.latitud = b;
        p.coordenadas.Set_Coord(c);
    }
    return true;
}

void TMapa::LectorIMP::Clave_Poligono(const DString& key, const DString& value)
{
    // Corners follow the order of their lines, whatever number comes after the M. A line with
    // fewer than two fields is skipped without an error.
    if (key.IsEmpty() || key[0] != 'M') return;
    Vector<DString> f;
    Campos(value, 3, f);
    if (f.Num() < 2) return;
    const double x = Numero(f[0]), y = Numero(f[1]);
    if (seccion == 4) {
        mapa.poligono_bitmap.Inserta_En(new vector2D(x, y));
        return;
    }
    TPuntoCoord c;
    c.longitud = x;
    c.latitud = y;
    const int display = Config ? int(Config->Coordenadas.Datum) : 0;
    // The map keeps this polygon in the configured datum. When the text has given no known datum,
    // the corners are taken as being in it already.
    if (datum_leido >= 0 && datum_leido != display) c.Cambia_Datum(datum_leido, display);
    mapa.poligono_coords.puntos.Anyade() = c;
    poligono_coords = true;
}

bool TMapa::LectorIMP::Lee_Fichero_Anidado(const DString& value)
{
    // The nested file is read into this same map, not into a submap, by a full call of TMapa::Lee,
    // which first resets the size and the coordinate polygon. Its message is collected apart so
    // that the prefix can go before it.
    const TStringNomFitx otro = Relativo_A(nombre, value);
    if (!Anidamiento_Admitido(otro, error)) return false;
    DString interno;
    if (mapa.Lee(otro, interno, nullptr)) return true;
    error = kErrorSubmapa;
    error << interno;
    return false;
}

bool TMapa::LectorIMP::Lee_Capas_Hipermapa(const DString& line)
{
    // The parser needs the opening tag, which Lee_Linea has already taken from the file, so the
    // line is pushed back with the LF it lost.
    DString devuelta = line;
    devuelta << "\n";
    fichero.Unget(devuelta.c_str());
    TParserXML parser;
    TItemXML capas(nullptr);
    if (!parser.Lee_Item(fichero, capas, error, 0)) return false;
    // What follows the closing tag on its line is no line of its own.
    DString resto;
    // Left in place, the rest of that line would reach Lee as an empty line and end the read
    // there.
    fichero.Lee_Str_Hasta(resto, '\n');
    for (int i = 0; i < capas.Num_Hijos(); ++i) {
        const TItemXML& capa = capas[i];
        if (capa.nombre == "HLayer" && !Lee_Capa(capa)) return false;
    }
    return true;
}

bool TMapa::LectorIMP::Lee_Capa(const TItemXML& layer)
{
    // The last map read from this layer, to which the zoom keys after it apply; before the first
    // map they are ignored. The submap list owns the object.
    TMapa* ultimo = nullptr;
    for (int j = 0; j < layer.Num_Hijos(); ++j) {
        const TItemXML& hijo = layer[j];
        if (hijo.nombre == "MaxZoomLevel" || hijo.nombre == "MinZoomLevel") {
            if (ultimo == nullptr) continue;
            // Set after the layer's own file has been read, so these limits replace the ones it
            // gave.
            const float z = Flotante(Numero(hijo.texto));
            if (hijo.nombre == "MaxZoomLevel") ultimo->zoom_max = z;
            else ultimo->zoom_min = z;
            continue;
        }
        if (hijo.nombre != "File") continue;
        const TStringNomFitx fichero_capa = Relativo_A(nombre, hijo.texto);
        // Owns the new element until it has been read, so an error deletes it. como_mapa points to
        // the same object when it is a map or a relief, which go into the list of maps instead of
        // the list of elements.
        std::unique_ptr<TElementoGPS> elemento;
        TMapa* como_mapa = nullptr;
        switch (Object_Type_From_Extension(fichero_capa)) {
        case TOG_TRACK: elemento.reset(new TVolGPS(&mapa)); break;
        case TOG_BALIZAS: elemento.reset(new TBalizas(&mapa)); break;
        case TOG_RELIEVE: elemento.reset(como_mapa = new TRelieve(&mapa)); break;
        case TOG_MAPA: {
            // Tested before the map is created, because a map file can name further map files,
            // even one that is being read now.
            if (!Anidamiento_Admitido(fichero_capa, error)) return false;
            auto* m = new TMapa(TOG_MAPA, &mapa);
            elemento.reset(como_mapa = m);
            break;
        }
        default:
            error = "Hipermap layer cannot be created: ";
            error << mapa.nombre.c_str() << " unknown file type: " << fichero_capa.c_str();
            return false;
        }
        DString e;
        if (!elemento->Lee(fichero_capa, e, nullptr)) {
            error = e;
            return false;
        }
        elemento->Set_Flags(elemento->Get_Flags() | 16);
        // Called once a layer has loaded, so a map whose layers name no file keeps submapas null,
        // and Lee can still report that the image is missing.
        TSubMapas& holder = mapa.Crea_SubMapas();
        if (como_mapa != nullptr) {
            // The list takes ownership, so the unique_ptr has to let go first or the element would
            // be deleted twice.
            elemento.release();
            holder.mapas.Inserta_En(como_mapa);
            ultimo = como_mapa;
        } else {
            holder.elementos.Inserta_En(elemento.release());
        }
    }
    return true;
}

// ---- Reading ----

bool TMapa::Lee_IMP(const TStringNomFitx& name, DString& error)
{
    TFicheroOLM fichero;
    if (!fichero.Abre(name, kFichLee | kFichTexto)) {
        nombre_imagen.Vacia();
        error = Formatea_Idioma(Texto_Idioma_GPS(kIdiNoSeAbreFichero), {name.c_str()});
        return false;
    }
    // Stays on the stack until this method returns, so that the files named inside are tested
    // against this one. A file that does not open is not added.
    TLecturaEnCurso en_curso(name);
    nombre = name;
    DString primera;
    // The first line decides the format. The untagged list has no heading and begins with the
    // image name, so the file is rewound below for that line to be read again.
    Lee_Linea(fichero, primera);
    if (primera == kCabeceraIMP) {
        bool usable = true;
        return Lee_IMP2(name, fichero, error, usable) && usable;
    }
    fichero.Posicionate(0);
    return Lee_IMP_Antiguo(name, fichero, error);
}

bool TMapa::Lee_IMP2(const TStringNomFitx& name, TFicheroOLM& file, DString& error, bool& usable)
{
    LectorIMP lector(*this, name, file, error, usable);
    return lector.Lee();
}

bool TMapa::Lee_IMP_Texto(const TStringNomFitx& name, const char* text, DString& error, bool& usable)
{
    // The heading line is not needed here; if present, it has no '=' and the reader passes over
    // it. The name serves to resolve relative names and becomes the map's name on success. Nothing
    // goes on the stack of files being read.
    TFicheroOLMdatos fichero(kFichLee | kFichTexto, text, int32_t(std::strlen(text)));
    if (!Lee_IMP2(name, fichero, error, usable)) return false;
    nombre = name;
    return true;
}

bool TMapa::Lee_Calibracion_PlugIn(const TStringNomFitx& name, DString& error, bool& usable)
{
    if (Lista_PlugIns == nullptr) {
        error = "There is No plugIn for this extension";
        return false;
    }
    DString texto;
    if (!Lista_PlugIns->Lee_Calibracion(name.c_str(), texto, error)) return false;
    // The plug-in's text counts up to its 2,010th character.
    constexpr size_t kMaxCalibracion = 2010;
    // A longer text is cut at that point, even in the middle of a line.
    const std::string calibracion(texto.c_str(), std::min(std::strlen(texto.c_str()), kMaxCalibracion));
    return Lee_IMP_Texto(name, calibracion.c_str(), error, usable);
}

bool TMapa::Lee_IMP_Antiguo(const TStringNomFitx& name, TFicheroOLM& file, DString& error)
{
    DString l[10];
    // The lines are the image name, then pixel x, pixel y, easting and northing of the first
    // point, the same four for the second, and one whose value is not used. Missing lines stay
    // empty, and of the ten just the image name is required.
    for (DString& linea : l) Lee_Linea(file, linea);
    if (l[0].IsEmpty()) {
        error = kSinImagen;
        return false;
    }
    nombre_imagen = Relativo_A(name, l[0]);
    // The map must already hold two points when it gets here; they are filled in place.
    TPuntoUnion& p0 = puntos[0];
    TPuntoUnion& p1 = puntos[1];
    p0.pixel = vector2D(l[1].atoi(), l[2].atoi());
    p1.pixel = vector2D(l[5].atoi(), l[6].atoi());
    DString linea;
    // After the ten lines come the width, the height, the zone of the first point, the datum
    // index, the projection, the zone of the second point and the subversion. A missing width or
    // height leaves the map's value as it was.
    if (Lee_Linea(file, linea)) ancho = linea.atoi();
    if (Lee_Linea(file, linea)) alto = linea.atoi();
    DString zona0;
    Lee_Linea(file, zona0);
    p0.coordenadas.Set_UTM(Punto_UTM(zona0, l[3].atoi(), l[4].atoi()));
    if (!Lee_Linea(file, linea)) {
        error = Texto_Idioma_GPS(kIdiDatumNoEncontrado);
        return false;
    }
    const int d = linea.atoi();
    // The datum is given as a position in the table, not as a name, so it is checked against the
    // table's size before it is kept.
    if (Lista_Datums == nullptr || d < 0 || d >= Lista_Datums->Num()) {
        error = Texto_Idioma_GPS(kIdiDatumNoEncontrado);
        error << " " << d;
        return false;
    }
    datum = d;
    if (Lee_Linea(file, linea)) {
        if (!proyeccion.Lee_IMP(linea, error)) return false;
    } else {
        // A file that ends before the projection line is UTM.
        proyeccion.Set_Tipo(kProyUTM);
    }
    // The second point shares the zone of the first unless the next line gives its own.
    DString zona1 = zona0;
    if (Lee_Linea(file, linea)) zona1 = linea;
    p1.coordenadas.Set_UTM(Punto_UTM(zona1, l[7].atoi(), l[8].atoi()));
    TZonaUTM z;
    z.Set(zona0.c_str());
    // The projection takes the zone of the first point, after its type has been settled above.
    proyeccion.Set_Zona(z);
    if (Lee_Linea(file, linea)) {
        const int subversion = linea.atoi();
        if (subversion > 2) {
            error = "m1 ";
            error << Texto_Idioma_GPS(kIdiVersionDesconocida);
            return false;
        }
        // These subversions carry a list of points that starts again at index 0, so it replaces
        // the two read above: a count of 3 overwrites both and adds one. Each point takes five
        // lines: pixel x, pixel y, easting, northing and zone.
        if ((subversion == 1 || subversion == 2) && Lee_Linea(file, linea)) {
            const int n = linea.atoi();
            for (int i = 0; i < n; ++i) {
                DString c[5];
                bool completo = true;
                // Lee_Linea stands first so that it is called for each of the five lines even
                // after one is missing. An incomplete point ends the list, which also stops a
                // count larger than the file.
                for (DString& campo : c) completo = Lee_Linea(file, campo) && completo;
                if (!completo) break;
                while (puntos.Num() <= i) puntos.Inserta_En(new TPuntoUnion);
                TPuntoUnion& p = puntos[i];
                p.pixel = vector2D(c[0].atoi(), c[1].atoi());
                p.coordenadas.Set_UTM(Punto_UTM(c[4], c[2].atoi(), c[3].atoi()));
            }
            if (subversion == 2 && Lee_Linea(file, linea)) bits_pixel = linea.atoi();
        }
    }
    return Calibra(error);
}

// ---- Writing ----

bool TMapa::Graba_IMP2(TFicheroOLM& file, DString& error)
{
    (void)error;
    // The header goes first because the reader needs the coordinate kind and the datum before it
    // meets points and polygon corners.
    Linea(file, kCabeceraIMP);
    Linea(file, "<Header>");
    Linea(file, "Version=2");
    Linea(file, "VerVelantis=6.71");
    DString l = "Projection=";
    proyeccion.Graba_Parametros(l);
    Linea(file, l);
    if (proyeccion_vista != nullptr) {
        l = "ProjectionToView=";
        proyeccion_vista->Graba_Parametros(l);
        Linea(file, l);
    }
    // Point lines are UTM or degrees: raw projected values are written as the positions they
    // stand for, so the kind written is the kind of those lines.
    const bool utm = puntos.Num() > 0 && puntos[0].coordenadas.tipo == 0;
    l = "Coordinates=";
    // A map without points writes 1, as in the binary record.
    l << (utm ? 0 : 1);
    Linea(file, l);
    l = "Datum=";
    DString nombre_datum;
    if (Lista_Datums != nullptr) Lista_Datums->GetNombre(nombre_datum, datum);
    l << nombre_datum;
    Linea(file, l);
    // A level of -0.5 or less counts as not set. When either one is set both are written, the
    // other with the value it has.
    if (zoom_max > -0.5f || zoom_min > -0.5f) {
        Linea(file, DString("MaxZoomLevel=") + Decimal(zoom_max, 3));
        Linea(file, DString("MinZoomLevel=") + Decimal(zoom_min, 3));
    }
    Linea(file, "</Header>");
    if (submapas != nullptr && submapas->mapas.Num() > 0) {
        TeGuarde();
        return true;
    }
    Linea(file, "<Map>");
    if (!nombre_imagen.IsEmpty()) {
        // Works on a copy, so the map keeps its own name for the image. The path is shortened
        // against nombre, which must already be the file being written.
        TStringNomFitx relativo = nombre_imagen;
        relativo.Quita_Path_ifposible(nombre);
        Linea(file, DString("Bitmap=") + relativo.c_str());
        l = "BitsPerPixel=";
        l << bits_pixel;
        Linea(file, l);
    }
    if (!nombre_vectorial.IsEmpty()) {
        TStringNomFitx relativo = nombre_vectorial;
        relativo.Quita_Path_ifposible(nombre);
        Linea(file, DString("VectorMap=") + relativo.c_str());
    }
    l = "BitmapWidth=";
    l << ancho;
    Linea(file, l);
    l = "BitmapHeight=";
    l << alto;
    Linea(file, l);
    // -1 means no transparent colour, and then the tolerance is left out as well.
    if (color_transparente != -1) {
        l = "TransparentColor=";
        l << color_transparente;
        Linea(file, l);
        l = "TolTransparentColor=";
        l << int(tol_transparente);
        Linea(file, l);
    }
    if (recarga > 1.0) Linea(file, DString("ReloadTime=") + Decimal(recarga, 1));
    l = "Type=";
    // The type is computed again here instead of writing the tipo_bits that were read.
    l << Calcula_Tipo();
    Linea(file, l);
    Linea(file, "</Map>");
    if (!nombre_imagen.IsEmpty() || !nombre_vectorial.IsEmpty()) {
        Linea(file, "<Calibration>");
        for (int i = 0; i < puntos.Num(); ++i) {
            const TPuntoUnion& p = puntos[i];
            l = "P";
            l << i << "=" << Decimal(p.pixel.x, 8) << "," << Decimal(p.pixel.y, 8) << ",";
            if (utm) {
                TPuntoUTM u;
                // A point that is UTM already, or cannot be converted, is written with the values
                // it holds.
                if (p.coordenadas.tipo == 0 || !p.coordenadas.A_UTM(u, datum)) {
                    u.x = p.coordenadas.x;
                    u.y = p.coordenadas.y;
                    u.zona = p.coordenadas.zona;
                }
                l << u.zona.Texto() << "," << Decimal(u.x, 8) << "," << Decimal(u.y, 8);
            } else {
                TPuntoGrados g;
                // A position that cannot be converted becomes a default TPuntoGrados, so no point
                // line is left out. The "A" fills the zone field, which the reader does not use
                // for degrees.
                if (!p.coordenadas.A_Grados(g, datum)) g = TPuntoGrados();
                l << "A," << Decimal(g.x, 8) << "," << Decimal(g.y, 8);
            }
            Linea(file, l);
        }
        if (std::fabs(offset.x) > 1e-6 || std::fabs(offset.y) > 1e-6)
            Linea(file, DString("Offset=") + Decimal(offset.x, 8) + "," + Decimal(offset.y, 8));
        Linea(file, "</Calibration>");
    }
    const int display = Config ? int(Config->Coordenadas.Datum) : 0;
    // At most one polygon is written: the one in coordinates when there is no pixel polygon or the
    // map has a vector file, else the one in pixels.
    if ((poligono_bitmap.Num() == 0 || !nombre_vectorial.IsEmpty()) && poligono_coords.puntos.Num() > 0) {
        Linea(file, "<MainPolygonCoords>");
        for (int i = 0; i < poligono_coords.puntos.Num(); ++i) {
            // A copy is converted from the configured datum to the map's, the reverse of what
            // Clave_Poligono does, so the polygon in memory stays as it is.
            TPuntoCoord c = poligono_coords.puntos[i];
            if (datum >= 0 && datum != display) c.Cambia_Datum(display, datum);
            l = "M";
            l << i << "=" << Decimal(c.longitud, 7) << "," << Decimal(c.latitud, 7);
            Linea(file, l);
        }
        Linea(file, "</MainPolygonCoords>");
    } else if (poligono_bitmap.Num() > 0) {
        Linea(file, "<MainPolygonBitmap>");
        for (int i = 0; i < poligono_bitmap.Num(); ++i) {
            l = "M";
            // Pixel corners keep one decimal, cut and not rounded: 12.37 is written as 12.3.
            l << i << "=" << Decimal(poligono_bitmap[i].x, 1) << "," << Decimal(poligono_bitmap[i].y, 1);
            Linea(file, l);
        }
        Linea(file, "</MainPolygonBitmap>");
    }
    TeGuarde();
    return true;
}

bool TMapa::GravateComo(const TStringNomFitx& name, DString& error, TMonitorProc*)
{
    // A vector map is refused without a message in error.
    if (Es_Vectorial()) return false;
    if (!name.es_extension("IMP")) {
        error = Texto_Idioma_GPS(kIdiMapaSoloIMP);
        return false;
    }
    Calcula_Matriz();
    Calcula_Mundo_Entero();
    TFicheroOLM fichero;
    if (!fichero.Abre(name, kFichEscribe | kFichTexto | kFichTemporal)) {
        error = Formatea_Idioma(Texto_Idioma_GPS(kIdiNoSeCreaFichero), {name.c_str()});
        return false;
    }
    // The name changes before writing because Graba_IMP2 shortens the image and vector paths
    // against it. It is put back when closing fails, so a failed save leaves the map under its
    // former name.
    const TStringNomFitx anterior = nombre;
    nombre = name;
    // The result is not looked at, since Graba_IMP2 returns true on both of its paths.
    Graba_IMP2(fichero, error);
    if (!fichero.Cierra()) {
        nombre = anterior;
        error = Formatea_Idioma(Texto_Idioma_GPS(kIdiNoSeCreaFichero), {name.c_str()});
        return false;
    }
    return true;
}
