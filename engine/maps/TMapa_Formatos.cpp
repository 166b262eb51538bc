// Opening a map file by its extension, and the calibration formats beside the own text: the
// binary record the map index keeps for each map (with its submaps), the OziExplorer ".MAP"
// file, the packed map container, the calibration inside the engine's tiled raster, and vector
// map files. Reading only calibrates a map; its image and vector map open later.
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/LineasIdioma.h"
#include "base/TFicheroOLM.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TConfig.h"
#include "geodesy/TDatum.h"
#include "geodesy/TProyeccionVirtual.h"
#include "graphics/TProveedorRasters.h"
#include "graphics/TVisorGrandesBitmaps.h"
#include "maps/TListaMapasPlugIn.h"
#include "maps/TMapa.h"

namespace {

// The only version of the binary record that is read.
constexpr int32_t kVersionIMPBinario = 9;
// Most calibration points a binary record may hold.
constexpr int32_t kMaxPuntosIMPBinario = 1000;
// How deep binary records may hold submaps.
constexpr int kMaxAnidamientoIMPBinario = 8;
// The fewest bytes a binary record takes: nine ints, four empty strings and two bools.
constexpr int64_t kMinBytesIMPBinario = 9 * 4 + 4 * 3 + 2;
// The bytes of a calibration point: geographic two doubles, UTM two doubles and an int.
constexpr int64_t kBytesPuntoGrados = 16;
constexpr int64_t kBytesPuntoUTM = 20;

constexpr char kErrorMatriz[] = "Error creating transformation matrix for this map";
constexpr char kOziNoEncontrado[] = "Map file not found.";
constexpr char kOziNoEs[] = "This .MAP seems not to be an OziExplorer map file";
constexpr char kOziDosPuntos[] = "Error: Could not read 2 calibration points.";

// Little-endian tokens of the binary record; each false when the bytes did not all arrive.
bool Lee_Entero(TFicheroOLM& f, int32_t& v)
{
    unsigned char b[4];
    if (!f.LeeBytes(b, 4)) return false;
    // The file bytes are copied as they stand, so the value is right on a little-endian host, and
    // memcpy avoids reading an int through an unaligned pointer. When LeeBytes fails, v keeps its
    // old value.
    std::memcpy(&v, b, 4);
    return true;
}

bool Lee_Doble(TFicheroOLM& f, double& v)
{
    unsigned char b[8];
    if (!f.LeeBytes(b, 8)) return false;
    std::memcpy(&v, b, 8);
    return true;
}

bool Lee_Logico(TFicheroOLM& f, bool& v)
{
    unsigned char b = 0;
    if (!f.LeeBytes(&b, 1)) return false;
    // Any nonzero byte reads as true, while Graba_Logico writes just 0 or 1.
    v = b != 0;
    return true;
}

bool Graba_Entero(TFicheroOLM& f, int32_t v)
{
    unsigned char b[4];
    std::memcpy(b, &v, 4);
    return f.GuardaBytes(b, 4);
}

bool Graba_Doble(TFicheroOLM& f, double v)
{
    unsigned char b[8];
    std::memcpy(b, &v, 8);
    return f.GuardaBytes(b, 8);
}

bool Graba_Logico(TFicheroOLM& f, bool v)
{
    const unsigned char b = v ? 1 : 0;
    return f.GuardaBytes(&b, 1);
}

// A binary string token: a 16-bit length, the bytes and their NUL.
bool Graba_Texto(TFicheroOLM& f, const char* s)
{
    // The length leaves out the NUL, though the NUL is written too: "ED50" becomes 04 00, the four
    // letters and 00, seven bytes in all. An empty text takes three bytes, the figure
    // kMinBytesIMPBinario counts for each of its strings. A text over 65535 bytes does not fit the
    // length and fails before anything is written.
    const size_t n = std::strlen(s);
    if (n > 0xFFFF) return false;
    const unsigned char largo[2] = {static_cast<unsigned char>(n & 0xFF), static_cast<unsigned char>(n >> 8)};
    return f.GuardaBytes(largo, 2) && f.GuardaBytes(s, int32_t(n + 1));
}

// The bytes left to read.
int64_t Quedan(TFicheroOLM& f)
{
    const int64_t q = f.FileSize64() - f.PosActual64();
    // A position past the end counts as nothing left, so the limits that divide this value do not
    // work with a negative number.
    return q < 0 ? 0 : q;
}

// A text without its leading and trailing blanks.
std::string Recorta(const char* s)
{
    std::string t(s);
    const size_t a = t.find_first_not_of(" \t");
    // A text of blanks alone becomes empty, which is how Lee_Punto_Ozi recognises a field left
    // blank.
    if (a == std::string::npos) return std::string();
    const size_t b = t.find_last_not_of(" \t");
    return t.substr(a, b - a + 1);
}

// A decimal number of a field; 0 when it does not parse or is not finite.
double Numero(const DString& field)
{
    // from_chars takes a point as the decimal separator whatever the locale, but accepts neither
    // leading blanks nor a plus sign, so both are removed first. It stops at the first character
    // that is not part of the number: "12.5m" gives 12.5. An empty field gives 0, so a caller that
    // must tell blank from zero has to test the text itself.
    const std::string t = Recorta(field.c_str());
    const char* p = t.c_str();
    if (*p == '+') ++p;
    double v = 0;
    const std::from_chars_result r = std::from_chars(p, t.c_str() + t.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v)) return 0.0;
    return v;
}

// The lines of a text file, each without its line end (CR, LF or CR LF).
std::vector<DString> Lineas(const DString& text)
{
    std::vector<DString> lineas;
    const char* p = text.c_str();
    std::string linea;
    // Set while the current line holds characters not yet stored. A last line without a line end
    // is therefore kept, while a text that ends in a line end gets no extra empty line. Empty
    // lines in between must stay, because Lee_OziExplorer finds the image and the datum by line
    // position and stops its searches at the first empty line.
    bool pendiente = false;
    for (; *p; ++p) {
        if (*p == '\r' || *p == '\n') {
            lineas.emplace_back(linea.c_str());
            linea.clear();
            pendiente = false;
            // Skips the LF of a CR LF pair, which would otherwise count as a second line end and
            // add an empty line.
            if (*p == '\r' && p[1] == '\n') ++p;
            continue;
        }
        linea.push_back(*p);
        pendiente = true;
    }
    if (pendiente) lineas.emplace_back(linea.c_str());
    return lineas;
}

// Whether a line begins with the text.
bool Empieza(const DString& line, const char* prefix)
{
    return std::strncmp(line.c_str(), prefix, std::strlen(prefix)) == 0;
}

// The comma fields of a line, empty fields kept.
void Campos_Ozi(const DString& line, Vector<DString>& fields)
{
    fields.Vacia(true);
    line.Separa_En_Palabras(",", fields, -1, true);
}

// Projection types whose OziExplorer points are grid references rather than UTM.
bool Es_Rejilla(int type)
{
    // Lee_Punto_Ozi hands the points of these types to the projection as a zone text and two
    // numbers; for the other types it reads a UTM zone number, easting and northing.
    return type == 3 || (type >= 6 && type <= 11) || type == 14;
}

// The datum index of a name in the datum table; -1 when unknown.
int Busca_Datum(const char* name)
{
    // A datum table that is not loaded gives the same -1 as an unknown name, and both readers that
    // call this then report the datum as not found.
    return Lista_Datums != nullptr ? Lista_Datums->Busca_Nombre(name) : -1;
}

// Whether a raster plug-in declares the file's extension for the kind.
bool PlugIn_Declara(int kind, const TStringNomFitx& name)
{
    return Lista_PlugIns != nullptr && Lista_PlugIns->Puede_Leer(kind, name.c_str());
}

}  // namespace

// ---- Opening by extension ----

bool TMapa::Lee(const TStringNomFitx& name, DString& error, TMonitorProc*)
{
    // Polygon and size are reset before a reader runs, since the same object may be read again: a
    // "File" key in a calibration calls this method on its own map. The size stays -1 when the
    // reader sets none.
    poligono_coords.Vacia();
    poligono_coords.puntos.Vacia();
    ancho = alto = -1;
    bool ok = false;
    // The order of the tests matters: after IMP, a plug-in that declares the extension for kind 2
    // takes the file ahead of the MAP, HMAP and RMAP readers.
    if (name.es_extension("IMP")) {
        ok = Lee_IMP(name, error);
    } else if (PlugIn_Declara(2, name)) {
        // The plug-in reader can return true and still clear usable, when the projection or the
        // datum was not understood. Here that counts as a failure.
        bool usable = true;
        ok = Lee_Calibracion_PlugIn(name, error, usable) && usable;
    } else if (name.es_extension("MAP")) {
        ok = Lee_OziExplorer(name, error);
    } else if (name.es_extension("HMAP")) {
        ok = Lee_HMAP(name, error);
    } else if (name.es_extension("RMAP")) {
        // The calibration of this raster travels inside it as extra data, in the tagged IMP text.
        // The viewer is opened to fetch that text and is closed whether or not the steps succeed.
        // The raster then serves as the map's own image, so its name replaces the one a Bitmap key
        // gave.
        TProveedorRasters* proveedor = Proveedor_Rasters();
        std::unique_ptr<TVisorGrandesBitmaps> visor(proveedor != nullptr ? proveedor->Nuevo_Visor_Velantis() : nullptr);
        if (visor == nullptr) {
            error = Texto_Idioma_GPS(kIdiFormatoMapaDesconocido);
            error << "\r\n" << name.c_str();
            return false;
        }
        DString datos;
        bool usable = true;
        ok = visor->Abre(name.c_str(), error, 1, nullptr) && visor->Lee_Datos_Extra(datos, error) &&
             Lee_IMP_Texto(name, datos.c_str(), error, usable) && usable;
        visor->Cierra();
        if (ok) nombre_imagen = name;
    } else if (PlugIn_Declara(6, name)) {
        // A calibration file of the same name wins: for "zona.xyz", an existing "zona.imp" is read
        // instead, and the file is opened as a vector map just when there is none.
        TStringNomFitx imp = name;
        imp.Cambia_Ext("imp");
        ok = imp.Verifica_Existencia_Archivo() ? Lee_IMP(imp, error) : Lee_Vectorial(name, error);
    } else if (name.es_extension("MPV") || name.es_extension("DBX") || name.es_extension("TXT") ||
               name.es_extension("GML") || name.es_extension("MPVF") || name.es_extension("VMAP")) {
        ok = Lee_Vectorial(name, error);
        // Bit 0 of the flags ends cleared for MPV and set for the other extensions of this branch;
        // the other bits keep their values.
        if (ok) Set_Flags(name.es_extension("MPV") ? (Get_Flags() & ~1) : (Get_Flags() | 1));
    } else {
        error = Texto_Idioma_GPS(kIdiFormatoMapaDesconocido);
        error << "\r\n" << name.c_str();
        return false;
    }
    if (!ok) return false;
    // A map of submaps is calibrated over them when it opens.
    const bool con_submapas = submapas != nullptr && submapas->mapas.Num() > 0;
    // Calcula_Matriz stands first in the condition so that it runs for each map that gets here.
    // Its failure is an error just for a map that has an image and no submaps.
    if (!Calcula_Matriz() && !nombre_imagen.IsEmpty() && !con_submapas) {
        error = kErrorMatriz;
        return false;
    }
    // Without a polygon from the reader, the corners of the image serve as one: 800 by 600 gives
    // (0,0), (800,0), (800,600) and (0,600). poligono_dado is 0 when the polygon was made here and
    // 1 when there was one already.
    if (poligono_coords.puntos.Num() == 0 && poligono_bitmap.Num() == 0) {
        const double w = ancho, h = alto;
        for (const vector2D& v : {vector2D(0, 0), vector2D(w, 0), vector2D(w, h), vector2D(0, h)})
            poligono_bitmap.Inserta_En(new vector2D(v));
        poligono_dado = 0;
    } else {
        poligono_dado = 1;
    }
    // A map that names a vector file skips this step and keeps the coordinate polygon it was read
    // with.
    if (nombre_vectorial.IsEmpty() && poligono_bitmap.Num() > 0) Poligono_a_Coords();
    Calcula_Mundo_Entero();
    Calcula_Tipo();
    return true;
}

// ---- The binary record ----

bool TMapa::Lee_IMP_Binario(TFicheroOLM& file, DString& error)
{
    // The outer record is level 0, and each submap inside is read one level deeper.
    return Lee_IMP_Binario_Nivel(file, error, 0);
}

// Reads the fields in the order Graba_IMP_Binario writes them. No field carries a tag, so the two
// methods must change together. Values go into the map as they arrive, so a false return leaves it
// partly filled, and a short read returns false without setting error.
bool TMapa::Lee_IMP_Binario_Nivel(TFicheroOLM& file, DString& error, int level)
{
    int32_t version = 0;
    // An earlier version, or a record too short to hold one, fails without a message, while a
    // later version reports one.
    if (!Lee_Entero(file, version) || version < kVersionIMPBinario) return false;
    if (version > kVersionIMPBinario) {
        error = "Version Error";
        return false;
    }
    int32_t w = 0, h = 0, kind = 0, poligono = 0;
    DString nombre_datum, texto_proyeccion;
    bool marca = false;
    if (!Lee_Entero(file, w) || !Lee_Entero(file, h) || !file.Lee_Str_Bin(nombre_datum) ||
        !file.Lee_Str_Bin(texto_proyeccion) || !Lee_Entero(file, kind) || !Lee_Logico(file, marca) ||
        !Lee_Entero(file, poligono))
        return false;
    ancho = w;
    alto = h;
    const int d = Busca_Datum(nombre_datum.c_str());
    if (d < 0) {
        error = Texto_Idioma_GPS(kIdiDatumNoEncontrado);
        error << nombre_datum;
        return false;
    }
    datum = d;
    if (!proyeccion.Lee_IMP(texto_proyeccion, error)) return false;
    marcado = marca;
    // Zero means UTM and any other value degrees. The kind governs the polygon below as well as
    // the points at the end of the record.
    const bool grados = kind != 0;
    if (poligono == 1) {
        poligono_coords.puntos.Vacia();
        if (!poligono_coords.Lee_Binario(file, grados)) return false;
    } else if (poligono != 0) {
        error = "Error in Lee_IMP_Binario zona_util";
        return false;
    }
    int32_t bits = 0, tipo = 0, n_submapas = 0;
    DString imagen_leida, vectorial_leido;
    bool es_remoto = false;
    if (!Lee_Entero(file, bits) || !file.Lee_Str_Bin(imagen_leida) || !file.Lee_Str_Bin(vectorial_leido) ||
        !Lee_Logico(file, es_remoto) || !Lee_Entero(file, tipo) || !Lee_Entero(file, n_submapas))
        return false;
    bits_pixel = bits;
    nombre_imagen = imagen_leida.c_str();
    nombre_vectorial = vectorial_leido.c_str();
    remoto = es_remoto;
    tipo_bits = tipo;
    // Counts are bounded by the bytes left and nesting by its depth, so a damaged record fails
    // instead of asking for memory or stack without end.
    if (n_submapas < 0 || int64_t(n_submapas) > Quedan(file) / kMinBytesIMPBinario) return false;
    // A record at level 8 is still accepted, provided it holds no submaps of its own.
    if (n_submapas > 0 && level >= kMaxAnidamientoIMPBinario) return false;
    for (int32_t i = 0; i < n_submapas; ++i) {
        // The unique_ptr owns the submap until it has been read whole: a failure destroys it, and
        // a success hands it to the list. The submap container is thus created when there is
        // something to store.
        std::unique_ptr<TMapa> submapa(new TMapa(TOG_MAPA, this));
        if (!submapa->Lee_IMP_Binario_Nivel(file, error, level + 1)) return false;
        Crea_SubMapas().mapas.Inserta_En(submapa.release());
    }
    int32_t n = 0;
    if (!Lee_Entero(file, n) || n < 0 || n > kMaxPuntosIMPBinario) return false;
    if (int64_t(n) > Quedan(file) / (grados ? kBytesPuntoGrados : kBytesPuntoUTM)) return false;
    puntos.Vacia(true);
    for (int32_t i = 0; i < n; ++i) {
        double px = 0, py = 0, x = 0, y = 0;
        if (!Lee_Doble(file, px) || !Lee_Doble(file, py) || !Lee_Doble(file, x) || !Lee_Doble(file, y)) return false;
        auto p = std::make_unique<TPuntoUnion>();
        p->pixel = vector2D(px, py);
        if (grados) {
            TPuntoGrados g;
            g.x = x;
            g.y = y;
            p->coordenadas.Set_Grados(g);
        } else {
            int32_t huso = 0;
            if (!Lee_Entero(file, huso)) return false;
            TPuntoUTM u;
            u.x = x;
            u.y = y;
            // The record stores the zone number without its letter, so the letter follows the
            // northing: 4400000 gives 'T', while 0 or a negative value gives 'C'.
            u.zona = TZonaUTM(huso, y > 0 ? 'T' : 'C');
            p->coordenadas.Set_UTM(u);
        }
        puntos.Inserta_En(p.release());
    }
    // A calibration that fails does not fail the record: its message goes into this local text and
    // is dropped. With fewer than two points none is tried.
    DString e;
    if (puntos.Num() >= 2 && Prepara_Calibracion(e)) Calcula_Matriz();
    return true;
}

// Writes the record that Lee_IMP_Binario reads, with the submaps by recursion. Each step runs
// while ok holds, so the first failed write stops the rest and leaves an incomplete record in the
// file.
bool TMapa::Graba_IMP_Binario(TFicheroOLM& file, DString& error)
{
    DString nombre_datum, texto_proyeccion;
    // A negative datum stands for the configured one. The reader looks the datum up by name, so
    // the name of the configured datum is written in its place.
    if (Lista_Datums != nullptr) Lista_Datums->GetNombre(nombre_datum, datum >= 0 ? datum : int(Config->Coordenadas.Datum));
    proyeccion.Graba_Parametros(texto_proyeccion);
    // The first point decides the kind for the whole record, and points of another kind are
    // converted below. A map without points writes 1, degrees.
    const int32_t kind = puntos.Num() > 0 && puntos[0].coordenadas.tipo == 0 ? 0 : 1;
    const bool grados = kind != 0;
    const bool con_poligono = poligono_coords.puntos.Num() > 0;
    bool ok = Graba_Entero(file, kVersionIMPBinario) && Graba_Entero(file, ancho) && Graba_Entero(file, alto) &&
              Graba_Texto(file, nombre_datum.c_str()) && Graba_Texto(file, texto_proyeccion.c_str()) &&
              Graba_Entero(file, kind) && Graba_Logico(file, marcado) && Graba_Entero(file, con_poligono ? 1 : 0);
    if (ok && con_poligono) ok = poligono_coords.Guarda_Binario(file, grados);
    const int32_t n_submapas = submapas != nullptr ? submapas->mapas.Num() : 0;
    ok = ok && Graba_Entero(file, bits_pixel) && Graba_Texto(file, nombre_imagen.c_str()) &&
         Graba_Texto(file, nombre_vectorial.c_str()) && Graba_Logico(file, remoto) &&
         Graba_Entero(file, Calcula_Tipo()) && Graba_Entero(file, n_submapas);
    for (int32_t i = 0; ok && i < n_submapas; ++i) ok = submapas->mapas[i].Graba_IMP_Binario(file, error);
    ok = ok && Graba_Entero(file, puntos.Num());
    for (int i = 0; ok && i < puntos.Num(); ++i) {
        const TPuntoUnion& p = puntos[i];
        ok = Graba_Doble(file, p.pixel.x) && Graba_Doble(file, p.pixel.y);
        if (!ok) break;
        if (grados) {
            TPuntoGrados g;
            // Points already in degrees are copied; the rest are converted with the map's datum.
            // One that cannot be converted is written as a default TPuntoGrados, so that the count
            // written above still matches the points that follow.
            if (p.coordenadas.tipo == 1) {
                g.x = p.coordenadas.x;
                g.y = p.coordenadas.y;
            } else if (!p.coordenadas.A_Grados(g, datum)) {
                g = TPuntoGrados();
            }
            ok = Graba_Doble(file, g.x) && Graba_Doble(file, g.y);
        } else {
            TPuntoUTM u;
            // A point that is UTM already, or cannot be converted, is written with the values it
            // holds.
            if (p.coordenadas.tipo == 0 || !p.coordenadas.A_UTM(u, datum)) {
                u.x = p.coordenadas.x;
                u.y = p.coordenadas.y;
                u.zona = p.coordenadas.zona;
            }
            ok = Graba_Doble(file, u.x) && Graba_Doble(file, u.y) && Graba_Entero(file, u.zona.huso);
        }
    }
    if (!ok && error.IsEmpty()) error = "Error writing the map record";
    return ok;
}

// ---- OziExplorer ----

bool TMapa::Lee_Punto_Ozi(const Vector<DString>& f, double magnification, TPuntoUnion& point) const
{
    // Counting fields from 0, the pixel is in 2 and 3, the latitude in 6 to 8, the longitude in 9
    // to 11, the zone, easting and northing in 13 to 15, and the hemisphere in 16.
    if (f.Num() < 16) return false;
    // Tested as text because Numero turns a blank into 0, which is a valid pixel.
    if (Recorta(f[2].c_str()).empty() || Recorta(f[3].c_str()).empty()) return false;
    // The magnification must not be 0; Lee_OziExplorer passes 0.01 or more. With a factor of 2,
    // pixel 1000 in the file becomes 500.
    point.pixel = vector2D(Numero(f[2]) / magnification, Numero(f[3]) / magnification);
    // Degrees win when the grid fields are filled too. Minutes are added before the sign is
    // applied: 40, 30, N and 3, 45, W give latitude 40.5 and longitude -3.75.
    if (!Recorta(f[6].c_str()).empty()) {
        TPuntoGrados g;
        g.y = Numero(f[6]) + Numero(f[7]) / 60.0;
        if (Recorta(f[8].c_str()) == "S") g.y = -g.y;
        g.x = Numero(f[9]) + Numero(f[10]) / 60.0;
        if (Recorta(f[11].c_str()) == "W") g.x = -g.x;
        point.coordenadas.Set_Grados(g);
        return true;
    }
    // A missing field 16 (a line of 16 fields) is a northern grid.
    const bool sur = f.Num() > 16 && Recorta(f[16].c_str()).rfind('S', 0) == 0;
    const int tipo = proyeccion.Get_Tipo();
    // Outside the grid types a point needs 16 or 17 fields, an easting at least 0.5 away from zero
    // and a zone from 1 to 60. Blank fields read as 0 and so fail the last two tests.
    if (!Es_Rejilla(tipo)) {
        if (f.Num() > 17) return false;
        const double este = Numero(f[14]), norte = Numero(f[15]);
        const int huso = int(Numero(f[13]));
        if (std::fabs(este) < 0.5 || huso < 1 || huso > 60) return false;
        TPuntoUTM u;
        u.x = este;
        u.y = norte;
        // The letter carries just the hemisphere, 'C' for south and 'T' for north, not the point's
        // real latitude band.
        u.zona = TZonaUTM(huso, sur ? 'C' : 'T');
        point.coordenadas.Set_UTM(u);
        return true;
    }
    // The projection and the datum of the map are used here, so Lee_OziExplorer settles both
    // before it reads the first point.
    TPuntoProyZona ref;
    ref.x = Numero(f[14]);
    ref.y = Numero(f[15]);
    ref.zona = Recorta(f[13].c_str()).c_str();
    ref.norte = !sur;
    TPuntoCoord c;
    if (!proyeccion.Texto_a_Coord(ref, c, datum)) return false;
    point.coordenadas.Set_Coord(c);
    return true;
}

bool TMapa::Lee_OziExplorer(const TStringNomFitx& name, DString& error)
{
    TFicheroOLM fichero;
    DString texto;
    if (!fichero.Abre(name, kFichLee | kFichBinario) || !fichero.Lee_Todo_Str(texto)) {
        nombre_imagen.Vacia();
        error = kOziNoEncontrado;
        return false;
    }
    fichero.Cierra();
    nombre = name;
    const std::vector<DString> lineas = Lineas(texto);
    // Past the last line this gives an empty text, so a short file fails the tests below instead
    // of reading out of range.
    const auto linea = [&](size_t i) { return i < lineas.size() ? lineas[i] : DString(); };
    if (std::strstr(linea(0).c_str(), "OziExplorer") == nullptr) {
        error = kOziNoEs;
        return false;
    }
    // The image file: kept when it exists, else looked for beside the map file.
    TStringNomFitx imagen_ozi;
    imagen_ozi = Recorta(linea(2).c_str()).c_str();
    TStringNomFitx junto;
    junto.Set_Path_y_Fitx(name.npath().c_str(), imagen_ozi.nom_fitx_ext().c_str());
    if (imagen_ozi.Path_Absoluto()) {
        // Compares the first character of both paths, the drive letter. An image path on another
        // drive gives way to a file of the same name beside the map, even when the path exists. If
        // there is none beside the map, the path from the file stays.
        const bool misma_unidad = Dstrncmpi(imagen_ozi.c_str(), name.c_str(), 1) == 0;
        if (!(misma_unidad && imagen_ozi.Verifica_Existencia_Archivo()) && junto.Verifica_Existencia_Archivo())
            imagen_ozi = junto;
    } else {
        imagen_ozi.Set_Path_del_Fitx(name);
    }
    nombre_imagen = imagen_ozi;
    // Datum (line 5).
    Vector<DString> campos;
    Campos_Ozi(linea(4), campos);
    const std::string nombre_datum = campos.Num() > 0 ? Recorta(campos[0].c_str()) : std::string();
    const int datum_fichero = Busca_Datum(nombre_datum.c_str());
    if (datum_fichero < 0) {
        error = Texto_Idioma_GPS(kIdiDatumNoEncontrado);
        error << nombre_datum.c_str();
        return false;
    }
    double msf = 1.0;
    if (Empieza(linea(5), "MSF,")) {
        // Skips the four characters of "MSF,". A factor that does not parse reads as 0 and, like
        // any below 0.01, is replaced by 1, which keeps the divisions by msf defined.
        msf = Numero(DString(linea(5).c_str() + 4));
        if (!(msf >= 0.01) || !std::isfinite(msf)) msf = 1.0;
    }
    // The lines of any place, up to the first empty one.
    size_t fin = 0;
    while (fin < lineas.size() && !lineas[fin].IsEmpty()) ++fin;
    // If a prefix appears more than once, the last line wins. Without a "Map Projection," line the
    // projection already in the map stays.
    DString linea_proyeccion, linea_parametros;
    for (size_t i = 0; i < fin; ++i) {
        if (Empieza(lineas[i], "Map Projection,")) linea_proyeccion = lineas[i];
        if (Empieza(lineas[i], "Projection Setup,")) linea_parametros = lineas[i];
    }
    if (!linea_proyeccion.IsEmpty() && !proyeccion.Lee_MAP(linea_proyeccion, linea_parametros, error)) return false;
    datum = datum_fichero;
    puntos.Vacia(true);
    for (size_t i = 0; i < fin; ++i) {
        if (!Empieza(lineas[i], "Point")) continue;
        Campos_Ozi(lineas[i], campos);
        auto p = std::make_unique<TPuntoUnion>();
        // A line without a usable point is skipped with no error; what counts is the total,
        // checked below.
        if (Lee_Punto_Ozi(campos, msf, *p)) puntos.Inserta_En(p.release());
    }
    if (puntos.Num() < 2) {
        error = kOziDosPuntos;
        return false;
    }
    // Size and polygons.
    ancho = alto = -1;
    bool tamanyo = false;
    poligono_bitmap.Vacia(true);
    std::vector<TPuntoCoord> esquinas;
    const int display = Config ? int(Config->Coordenadas.Datum) : 0;
    for (size_t i = 0; i < fin; ++i) {
        // The three kinds carry their values in fields 2 and 3. IWH and MMPXY are in pixels and
        // are divided by msf like the points: "MMPXY,3,1200,900" with a factor of 2 gives (600,
        // 450). MMPLL holds a longitude and a latitude.
        const bool iwh = Empieza(lineas[i], "IWH"), mmpxy = Empieza(lineas[i], "MMPXY"), mmpll = Empieza(lineas[i], "MMPLL");
        if (!iwh && !mmpxy && !mmpll) continue;
        Campos_Ozi(lineas[i], campos);
        if (campos.Num() < 4) continue;
        if (mmpll) {
            TPuntoCoord c;
            c.longitud = Numero(campos[2]);
            c.latitud = Numero(campos[3]);
            // The coordinate polygon is kept in the configured datum rather than the map's;
            // Graba_IMP2 converts it back when writing.
            if (datum_fichero != display) c.Cambia_Datum(datum_fichero, display);
            esquinas.push_back(c);
            continue;
        }
        const double x = Numero(campos[2]) / msf, y = Numero(campos[3]) / msf;
        // Converting a double outside the range of int is undefined, so such a value becomes -1,
        // which cannot raise the size.
        const int xi = x < 2147483647.0 && x > -2147483648.0 ? int(x) : -1;
        const int yi = y < 2147483647.0 && y > -2147483648.0 ? int(y) : -1;
        if (xi > ancho) ancho = xi;
        if (yi > alto) alto = yi;
        tamanyo = true;
        if (mmpxy) poligono_bitmap.Inserta_En(new vector2D(x, y));
    }
    // Fewer than four corners are not taken as a polygon.
    if (esquinas.size() > 3) {
        poligono_coords.puntos.Vacia();
        for (const TPuntoCoord& c : esquinas) poligono_coords.puntos.Anyade() = c;
    }
    if (!tamanyo) {
        // With no IWH or MMPXY line, the size comes from the furthest calibration pixels: points
        // at (100, 80) and (900, 700) give 900 by 700.
        for (int i = 0; i < puntos.Num(); ++i) {
            const vector2D& px = puntos[i].pixel;
            if (px.x < 2147483647.0 && int(px.x) > ancho) ancho = int(px.x);
            if (px.y < 2147483647.0 && int(px.y) > alto) alto = int(px.y);
        }
    }
    const int tipo = proyeccion.Get_Tipo();
    Set_Ajuste_Ejes(tipo == kProyLatLon || tipo == kProyMercator);
    const auto calibra = [&]() {
        if (!Prepara_Calibracion(error)) return false;
        Calcula_Matriz();
        Calcula_Mundo_Entero();
        return Calcula_Residuo(error);
    };
    if (!calibra()) return false;
    // A latitude/longitude map whose residuo exceeds 0.05 (0.06 gives 6, above 5) is switched to
    // UTM and calibrated again from the same points. The second result stands without another
    // comparison.
    if (residuo * 100 > 5.0 && proyeccion.Get_Tipo() == kProyLatLon) {
        proyeccion.Set_Tipo(kProyUTM);
        return calibra();
    }
    return true;
}

// ---- Containers and vector maps ----

bool TMapa::Lee_HMAP(const TStringNomFitx& name, DString& error)
{
    // The container is addressed like a folder: "ruta.hmap" leads to "ruta.hmap\mainfile.imp". Its
    // extension sends the second call of Lee to the IMP reader, and relative names in that file
    // resolve inside the container.
    DString miembro = name;
    miembro << "\\mainfile.imp";
    const TStringNomFitx principal(miembro.c_str());
    return Lee(principal, error, nullptr);
}
