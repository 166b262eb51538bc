/*
 * Converts whole GPX and KML files to and from waypoint files, tracks and routes. A GPX read is
 * driven by the XML reader: the start callback creates an object and returns its handle, the child
 * callback fills the object behind a handle, and the end of the element checks it. One
 * TContextoGPX carries the found flags and the pending segment break between these calls. KML is
 * loaded as a tree first and then walked folder by folder. The writers build a tree in memory and
 * save it in their last step, so an early false return leaves the file unwritten.
 */
#include "tracks/GPX_KML.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "base/TColoresIG.h"
#include "base/TItemXML.h"
#include "base/TMonitorProc.h"
#include "base/TParserXML.h"
#include "base/TStringNomFitx.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "geodesy/TPuntoCoord.h"
#include "tracks/TPuntVol.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

const char kKML_Namespace[] = "http://www.opengis.net/kml/2.2";

namespace {

constexpr char kSinDatos[] = "Velantis could not read any usefull data from ";
// The trailing blank matters: the file name is appended directly to this text.
constexpr char kErrorCoordenadas[] = "Error in <coordinates> tag";
// A GPX file stores no altitude as this.
constexpr float kSinAltitud = -9999.0f;
// The handle of a track point is its address with this bit set (elements have it clear), so
// that a handle tells by itself which kind of object it stands for.
constexpr intptr_t kMarcaPunto = 1;
// Room reserved per point in a KML coordinates text.
constexpr int kCaracteresPorPunto = 45;
// The KML point list grows by this many points.
constexpr int kBloquePuntosKML = 1000;

bool Es(const DString& name, const char* local)
{
    return std::strcmp(Nombre_Sin_Prefijo(name.c_str()), local) == 0;
}

// Strips the namespace prefixes of a node and of its subtree, so that item readers see the plain
// names.
void Quita_Prefijos(TItemXML& node)
{
    const char* local = Nombre_Sin_Prefijo(node.nombre.c_str());
    // local points into the buffer of nombre itself, so equal pointers mean that there was no
    // prefix. The new text is built as a separate DString before it replaces the buffer it is
    // copied from.
    if (local != node.nombre.c_str()) node.nombre = DString(local);
    for (int i = 0; i < node.Num_Hijos(); ++i)
        if (node.Hijo(i)) Quita_Prefijos(node[i]);
}

// Gives null for a track point's handle as well as for handle 0, so one null test covers both.
TElementoGPS* Elemento(intptr_t handle)
{
    return (handle & kMarcaPunto) ? nullptr : reinterpret_cast<TElementoGPS*>(handle);
}

TPuntVol* Punto(intptr_t handle)
{
    // Clearing the mark gives the address back. This relies on the objects being aligned to at
    // least two bytes, which leaves the lowest address bit free.
    return (handle & kMarcaPunto) ? reinterpret_cast<TPuntVol*>(handle & ~kMarcaPunto) : nullptr;
}

// A null element gives false, so callers may static_cast straight after a true result.
bool Es_Tipo(const TElementoGPS* e, TTipoObjetoGPS t)
{
    return e && e->Tipo_Obj() == t;
}

// A waypoint read with its latitude and longitude (found flags 2 and 4 of the waypoint's item
// reader) at a correct place.
bool Baliza_Completa(const TBaliza& b, uint32_t found)
{
    return (found & 6u) == 6u && Grados_En_Rango(b.posicion.longitud, b.posicion.latitud);
}

// Takes the waypoint out of its list and deletes it.
void Descarta_Baliza(TBalizasBase& list, TBaliza* b)
{
    // Deletes only what the list has really given up; otherwise the list would keep a pointer to
    // freed memory.
    if (list.Saca_Hijo(*b)) delete b;
}

// The end of an object's element: the track point is checked and forgotten, a waypoint checked
// and moved into the current datum, a track or route moved into the current datum (a track's
// statistics recomputed). owner is the object of the enclosing element (null under the root).
void Termina_Objeto(TContextoGPX& c, intptr_t handle, TElementoGPS* owner)
{
    if (TPuntVol* p = Punto(handle)) {
        if (p == c.punto) c.punto = nullptr;
        TVolGPS* track = Es_Tipo(owner, TOG_TRACK) ? static_cast<TVolGPS*>(owner) : nullptr;
        // Both flags are required because the range test alone cannot tell a coordinate that was
        // read from one still at its initial value.
        const bool completo = (c.encontrados & (TPuntVol::kLatitudLeida | TPuntVol::kLongitudLeida)) ==
                                  (TPuntVol::kLatitudLeida | TPuntVol::kLongitudLeida) &&
                              Grados_En_Rango(p->posicion.longitud, p->posicion.latitud);
        // An incomplete point is removed only while it is the last one of its track, which is
        // where the start callback appended it.
        if (!completo && track && track->puntos.Num() > 0 && &track->puntos[track->puntos.Num() - 1] == p) {
            // The segment that this point would have started begins at the next one instead.
            if (p->tramo && !p->continua_tramo) c.nuevo_tramo = 1;
            // Comes after the test of tramo, because p refers to the very element deleted here and
            // must not be read afterwards.
            track->puntos.Delete(track->puntos.Num() - 1);
        }
        c.encontrados = 0;
        return;
    }
    TElementoGPS* e = Elemento(handle);
    if (!e) return;
    switch (e->Tipo_Obj()) {
        case TOG_BALIZA: {
            TBaliza* b = static_cast<TBaliza*>(e);
            TElementoGPS* list = b->GetPadre();
            // Tested while the flags still belong to this waypoint and the position is still in
            // the file's WGS 84 degrees; clearing the flags and changing the datum both come
            // later.
            const bool completo = Baliza_Completa(*b, c.encontrados);
            c.encontrados = 0;
            if (!completo) {
                if (list) Descarta_Baliza(*static_cast<TBalizasBase*>(list), b);
                return;
            }
            b->posicion.Cambia_Datum(0, -1);
            break;
        }
        case TOG_TRACK:
            e->Cambia_Datums_Todo(0, -1);
            // Runs after the datum change, so that the statistics are computed from the converted
            // positions.
            static_cast<TVolGPS*>(e)->Recalculate(1, 0);
            break;
        case TOG_RUTA:
            e->Cambia_Datums_Todo(0, -1);
            break;
        default:
            break;
    }
}

// The text with a blank for each character below 0x20 but tab, CR and LF.
void Inserta_Texto(TItemXML& parent, const char* name, const DString& text)
{
    parent.Inserta_Hijo(name, Texto_XML(text).c_str(), false);
}

// The KML colour text of a 24-bit colour (red in the low byte): ff, then blue, green, red.
DString Color_KML(uint32_t colour)
{
    DString s;
    // Pure red, 0x0000FF in memory, becomes "ff0000ff". The mask keeps the text at eight digits:
    // bits above the 24 of the colour would otherwise lengthen it.
    s.Dsprintf("ff%06x", static_cast<unsigned>(colour & 0xFFFFFFu));
    return s;
}

// Appends Style / LineStyle / color of the colour.
void Guarda_Estilo_KML(TItemXML& placemark, uint32_t colour)
{
    TItemXML* estilo = placemark.Nuevo_Hijo("Style");
    TItemXML* linea = estilo->Nuevo_Hijo("LineStyle");
    linea->Inserta_Hijo("color", Color_KML(colour).c_str(), false);
}

// Appends LineString with tessellate 1 and the coordinates text.
void Guarda_Linea_KML(TItemXML& placemark, const DString& coordinates)
{
    TItemXML* linea = placemark.Nuevo_Hijo("LineString");
    linea->Inserta_Hijo("tessellate", "1", false);
    linea->Inserta_Hijo("coordinates", coordinates.c_str(), false);
}

// A track's Placemark; false when the monitor stops the write.
bool Guarda_Track_KML(TItemXML& doc, TVolGPS& track, TMonitorProc* monitor)
{
    const int n = track.puntos.Num();
    if (monitor) monitor->Start(n);
    std::string texto;
    // Reserving up front keeps the appends from reallocating again and again: 10000 points reserve
    // 450000 characters. It is only an estimate, and a longer text still grows as needed.
    texto.reserve(static_cast<size_t>(n) * kCaracteresPorPunto);
    for (int i = 0; i < n; ++i) {
        if (!track.puntos.Existe(i)) continue;
        texto += Coordenadas_KML(track.puntos[i].posicion).c_str();
        texto += ' ';
        if (monitor) {
            monitor->Incre(1);
            // Leaves before the Placemark is added to the tree; Guarda_KML passes the false on
            // without saving.
            if (monitor->HayStop()) return false;
        }
    }
    TItemXML* pm = doc.Nuevo_Hijo("Placemark");
    Inserta_Texto(*pm, "name", track.Get_Nombre().nom_fitx_sinext());
    Inserta_Texto(*pm, "description", track.descripcion);
    Guarda_Estilo_KML(*pm, static_cast<uint32_t>(track.color_linea));
    Guarda_Linea_KML(*pm, DString(texto.c_str()));
    return true;
}

// A waypoint file's Folder.
void Guarda_Balizas_KML(TItemXML& doc, const TBalizas& file)
{
    TItemXML* carpeta = doc.Nuevo_Hijo("Folder");
    Inserta_Texto(*carpeta, "name", file.Get_Nombre().nom_fitx_ext());
    for (int i = 0; i < file.Num_Balizas(); ++i) Guarda_Baliza_KML(*carpeta, file[i]);
}

// A route's Folder: one Placemark per route point, then its line.
void Guarda_Ruta_KML(TItemXML& doc, const TRuta& route)
{
    TItemXML* carpeta = doc.Nuevo_Hijo("Folder");
    Inserta_Texto(*carpeta, "name", route.Get_Nombre().nom_fitx_ext());
    const int n = route.Num_Balizas();
    std::string texto;
    texto.reserve(static_cast<size_t>(n) * kCaracteresPorPunto);
    // One pass serves both outputs: each route point gets its own Placemark at once, while its
    // tuple is collected for the line that closes the Folder.
    for (int i = 0; i < n; ++i) {
        Guarda_Baliza_KML(*carpeta, route[i]);
        texto += Coordenadas_KML(route[i].posicion).c_str();
        texto += ' ';
    }
    TItemXML* pm = carpeta->Nuevo_Hijo("Placemark");
    Inserta_Texto(*pm, "name", route.Get_Nombre().nom_fitx_sinext());
    Guarda_Estilo_KML(*pm, static_cast<uint32_t>(route.colour));
    Guarda_Linea_KML(*pm, DString(texto.c_str()));
}

// A finite number that is the whole of the text; false otherwise.
bool Numero_KML(const char* s, size_t n, double& out)
{
    // 64 characters plus the terminator fill buf exactly. The part is copied because it ends at a
    // comma or blank inside a longer text, and the test below needs a terminator right after it.
    if (n == 0 || n > 64) return false;
    char buf[65];
    std::memcpy(buf, s, n);
    buf[n] = '\0';
    char* fin = nullptr;
    const double v = std::strtod(buf, &fin);
    // "12abc" fails because fin stops at the a. strtod also accepts words such as "nan" and "inf"
    // and returns infinity for "1e999", hence the finite test. On failure out keeps its old value.
    if (fin == buf || *fin != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// The hexadecimal colour text of KML (alpha, blue, green, red); false when it is none.
bool Lee_Color_KML(const DString& text, uint32_t& colour)
{
    DString t(text);
    t.Saca_EspaciosTabs_AntesDespues();
    const char* s = t.c_str();
    if (*s == '#') ++s;
    char* fin = nullptr;
    // "ff0000ff" gives 0xFF0000FF: the red ends up in the low byte, as the track colour has it,
    // with the alpha in the top byte for the caller to mask off.
    const unsigned long v = std::strtoul(s, &fin, 16);
    if (fin == s || *fin != '\0') return false;
    colour = static_cast<uint32_t>(v);
    return true;
}

// The points of the text into the track (created at the first text), each moved from WGS 84
// into the current datum.
bool Anyade_Coordenadas_KML(const TItemXML& coordinates, std::unique_ptr<TVolGPS>& track, DString& error)
{
    Vector<TPuntoGrados> puntos(kBloquePuntosKML, kBloquePuntosKML);
    // The tuples go to a local list first, so a bad tuple anywhere in the text leaves the track
    // without any point of that text.
    if (!Lee_Coordenadas_KML(coordinates.texto.c_str(), puntos, error)) return false;
    if (!track) track.reset(Verifica_Ptr(new (std::nothrow) TVolGPS(nullptr)));
    for (int i = 0; i < puntos.Num(); ++i) {
        TPuntVol& p = track->puntos.Anyade();
        p.posicion.longitud = puntos[i].x;
        p.posicion.latitud = puntos[i].y;
        p.posicion.altitud = static_cast<float>(puntos[i].altitud);
        p.Change_Datum(0, -1);
    }
    return true;
}

bool Lee_Linea_KML(const TItemXML& line, std::unique_ptr<TVolGPS>& track, DString& error)
{
    // Every coordinates child runs on into the same track, and the first bad text stops the
    // reading.
    for (int i = 0; i < line.Num_Hijos(); ++i)
        if (line.Hijo(i) && Es(line[i].nombre, "coordinates") && !Anyade_Coordenadas_KML(line[i], track, error))
            return false;
    return true;
}

}  // namespace

// ---- GPX reading

intptr_t GPX_Inicio_Elemento(void* context, intptr_t parent, const char* name)
{
    // The result is the handle under which the children of this element are reported. With 0 the
    // element has no object of its own, and at its end the child callback takes it as plain data
    // of the object around it.
    TContextoGPX& c = *static_cast<TContextoGPX*>(context);
    // Nothing inside a waypoint or a track point makes an object: such nesting is no GPX, and
    // the found flags belong to the point being read.
    if (Punto(parent)) return 0;
    TElementoGPS* padre = Elemento(parent);
    if (Es_Tipo(padre, TOG_BALIZA)) return 0;
    const char* n = Nombre_Sin_Prefijo(name);
    if (std::strcmp(n, "wpt") == 0) {
        // All wpt elements of the document share one waypoint file, created at the first of them,
        // so a document without any adds no waypoint file to the output.
        if (!c.balizas) {
            c.balizas = Verifica_Ptr(new (std::nothrow) TBalizas(nullptr));
            c.salida->Inserta_En(c.balizas);
        }
        TBaliza* b = Verifica_Ptr(new (std::nothrow) TBaliza(c.balizas));
        // Set before the children are read, so the mark remains when the file gives no altitude.
        b->posicion.altitud = kSinAltitud;
        c.balizas->Anyade_Baliza(b, -1, true);
        // Starts from zero so that a latitude or longitude found for an earlier point cannot make
        // this one look complete.
        c.encontrados = 0;
        // The cast to the base comes first because Elemento turns the number back into a
        // TElementoGPS pointer; with another base offset the address would differ.
        return reinterpret_cast<intptr_t>(static_cast<TElementoGPS*>(b));
    }
    if (std::strcmp(n, "trk") == 0) {
        TVolGPS* t = Verifica_Ptr(new (std::nothrow) TVolGPS(nullptr));
        c.salida->Inserta_En(t);
        return reinterpret_cast<intptr_t>(static_cast<TElementoGPS*>(t));
    }
    if (std::strcmp(n, "rte") == 0) {
        TRuta* r = Verifica_Ptr(new (std::nothrow) TRuta(nullptr));
        c.salida->Inserta_En(r);
        return reinterpret_cast<intptr_t>(static_cast<TElementoGPS*>(r));
    }
    if (std::strcmp(n, "trkseg") == 0 && Es_Tipo(padre, TOG_TRACK)) {
        // With two segments of three points, the first trkseg finds an empty track and leaves 0,
        // and the second finds three points and sets 1, so the fourth point starts a new segment.
        // An empty trkseg in between just sets the flag again.
        c.nuevo_tramo = static_cast<TVolGPS*>(padre)->puntos.Num() > 0 ? 1 : 0;
        // Handing on the track's own handle makes the trkpt elements see the track as their
        // parent, as if the segment were not there.
        return parent;
    }
    if (std::strcmp(n, "trkpt") == 0 && Es_Tipo(padre, TOG_TRACK)) {
        TPuntVol& p = static_cast<TVolGPS*>(padre)->puntos.Anyade();
        p.posicion.altitud = kSinAltitud;
        // Only the first point after a segment break gets segment data, with the next default
        // colour; the points after it belong to the same segment until another break.
        if (c.nuevo_tramo) {
            p.tramo = Verifica_Ptr(new (std::nothrow)
                                       TDatosTramoTrack(static_cast<int32_t>(TColoresIG::Siguiente_Color_Predeterminado_NoW().color)));
            p.continua_tramo = 0;
        }
        c.nuevo_tramo = 0;
        c.encontrados = 0;
        c.punto = &p;
        // The handle is the point's address inside the track's list, so it serves only while that
        // list is left alone. That holds because nothing within a trkpt creates an object, and the
        // next trkpt starts after this one has ended.
        return reinterpret_cast<intptr_t>(&p) | kMarcaPunto;
    }
    if (std::strcmp(n, "rtept") == 0 && Es_Tipo(padre, TOG_RUTA)) {
        TRuta* r = static_cast<TRuta*>(padre);
        TBaliza* b = Verifica_Ptr(new (std::nothrow) TBaliza(r));
        b->posicion.altitud = kSinAltitud;
        r->Anyade_Baliza(b, -1, true);
        c.encontrados = 0;
        return reinterpret_cast<intptr_t>(static_cast<TElementoGPS*>(b));
    }
    return 0;
}

void GPX_Hijo_Leido(void* context, intptr_t object, TItemXML& node)
{
    TContextoGPX& c = *static_cast<TContextoGPX*>(context);
    // Must precede the readers below, which are handed the names and know them without a prefix.
    Quita_Prefijos(node);
    // A trkseg carries the handle of its track, so at its end both handles are equal and the track
    // is not finished too early.
    if (node.handle && node.handle != object) {
        // A child element that stood for an object of its own has ended.
        Termina_Objeto(c, node.handle, Elemento(object));
        return;
    }
    if (TPuntVol* p = Punto(object)) {
        p->Read_GPX_Attribute(node.nombre.c_str(), node.texto, c.encontrados);
        return;
    }
    TElementoGPS* e = Elemento(object);
    if (!e) return;
    switch (e->Tipo_Obj()) {
        case TOG_BALIZA: {
            // The flags pass through an int and back because the context keeps them unsigned;
            // storing them afterwards lets them add up over the children of one waypoint.
            int found = static_cast<int>(c.encontrados);
            TBaliza* b = static_cast<TBaliza*>(e);
            b->Lee_Item_GPX(node, found, 0);
            c.encontrados = static_cast<uint32_t>(found);
            break;
        }
        case TOG_TRACK:
            static_cast<TVolGPS*>(e)->GPX_Metadata(node.nombre.c_str(), node);
            break;
        case TOG_RUTA:
            static_cast<TRuta*>(e)->Lee_Nombre_GPX(node.nombre.c_str(), node.texto);
            break;
        default:
            break;
    }
}

void GPX_Fin_Elemento(void* context, intptr_t object)
{
    Termina_Objeto(*static_cast<TContextoGPX*>(context), object, nullptr);
}

namespace {

bool Lee_GPX(TParserXML& parser, const TStringNomFitx& name, VectorP<TElementoGPS>& out, DString& error,
             TMonitorProc* monitor)
{
    // Remembered because out may already hold elements from before, so an empty list is no test of
    // whether this read gave something.
    const int antes = out.Num();
    TContextoGPX c(out);
    parser.contexto = &c;
    parser.Func_Elemento = GPX_Inicio_Elemento;
    parser.Func_Hijo = GPX_Hijo_Leido;
    parser.Func_Fin = GPX_Fin_Elemento;
    TItemXML raiz("gpx");
    const bool ok = parser.Lee_Fichero(name, raiz, error, monitor);
    // A document whose root element is itself a wpt, trk or rte: its end has no enclosing
    // element to report it.
    if (ok && raiz.handle) Termina_Objeto(c, raiz.handle, nullptr);
    // The context ends with this function while the parser belongs to the caller, so neither the
    // pointer nor the callbacks may stay behind in it.
    parser.contexto = nullptr;
    parser.Func_Elemento = nullptr;
    parser.Func_Hijo = nullptr;
    parser.Func_Fin = nullptr;
    // A waypoint file whose every waypoint was dropped is no result.
    if (c.balizas && c.balizas->Num_Balizas() == 0) {
        const int i = out.Busca(c.balizas);
        // The subtraction turns the index found into one counted from the first element. The file
        // has to leave the list before it is deleted, or the list would hold a dangling pointer.
        if (i >= 0) out.RemoveAt(i - out.First_Index());
        delete c.balizas;
    }
    if (!ok) return false;
    // Counted after the empty waypoint file has gone, so a document with nothing but incomplete
    // waypoints also ends here with the message.
    if (out.Num() == antes) {
        error = kSinDatos;
        error << name.c_str();
        return false;
    }
    return true;
}

bool Lee_KML(TParserXML& parser, const TStringNomFitx& name, VectorP<TElementoGPS>& out, DString& error,
             TMonitorProc* monitor)
{
    TItemXML raiz("gpx");
    if (!parser.Lee_Fichero(name, raiz, error, monitor)) return false;
    // The first Document child is read; without one, the Placemarks and Folders directly under the
    // root are taken.
    const TItemXML* doc = &raiz;
    for (int i = 0; i < raiz.Num_Hijos(); ++i)
        if (raiz.Hijo(i) && Es(raiz[i].nombre, "Document")) {
            doc = &raiz[i];
            break;
        }
    return Lee_Carpeta_KML(parser, *doc, out, name.c_str(), error);
}

}  // namespace

bool Lee_GPX_KML(TParserXML& parser, const TStringNomFitx& name, VectorP<TElementoGPS>& out, DString& error,
                 TMonitorProc* monitor)
{
    const DString ext = name.extension();
    if (ext.Strcmpi("kmz") == 0) return false;
    if (ext.Strcmpi("kml") == 0) return Lee_KML(parser, name, out, error, monitor);
    // Whatever is neither kmz nor kml is read as GPX, even a name without an extension. The
    // writer, in contrast, insists on a known extension.
    return Lee_GPX(parser, name, out, error, monitor);
}

// ---- KML reading

bool Lee_Coordenadas_KML(const char* text, Vector<TPuntoGrados>& points, DString& error)
{
    // A null text counts as empty, which is a success with no points.
    const char* p = text ? text : "";
    for (;;) {
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
        if (*p == '\0') return true;
        const char* fin = p;
        while (*fin && *fin != ' ' && *fin != '\t' && *fin != '\r' && *fin != '\n') ++fin;
        // The parts of the tuple between commas.
        const char* partes[3] = {};
        size_t largos[3] = {};
        int n = 0;
        // "7.5,46.25,1200" gives three parts of lengths 3, 5 and 4. For "7.5,46.25," the last part
        // starts at fin and has length 0, which the test below accepts with altitude 0. Parts
        // after the third are ignored.
        for (const char* a = p; a <= fin && n < 3;) {
            const char* b = a;
            while (b < fin && *b != ',') ++b;
            partes[n] = a;
            largos[n] = static_cast<size_t>(b - a);
            ++n;
            if (b >= fin) break;
            a = b + 1;
        }
        // Blanks separate tuples, so "7.5, 46.25" is two of them: "7.5," has an empty second part
        // and is dropped, then "46.25" has a single part and fails the text. Points inserted
        // before the failure stay in the list, so the caller must look at the result.
        if (n < 2) {
            error = kErrorCoordenadas;
            return false;
        }
        double lon = 0, lat = 0, alt = 0;
        // A tuple whose numbers are none, or lie off the globe, is dropped.
        if (Numero_KML(partes[0], largos[0], lon) && Numero_KML(partes[1], largos[1], lat) &&
            Grados_En_Rango(lon, lat) && (n < 3 || Numero_KML(partes[2], largos[2], alt) || largos[2] == 0)) {
            TPuntoGrados g;
            g.x = lon;
            g.y = lat;
            g.altitud = alt;
            points.Insert(g);
        }
        p = fin;
    }
}

bool Lee_Placemark_KML(TParserXML& parser, const TItemXML& node, TBaliza*& waypoint, TVolGPS*& track, DString& error)
{
    // Cleared first, so both are null on every false return and the caller has nothing to free.
    waypoint = nullptr;
    track = nullptr;
    DString nombre;
    bool hay_punto = false;
    TPuntoCoord punto;
    bool hay_color = false;
    uint32_t color = 0;
    // Owns the track until the end of the function, so the early returns for a bad LineString free
    // it.
    std::unique_ptr<TVolGPS> t;
    for (int i = 0; i < node.Num_Hijos(); ++i) {
        if (!node.Hijo(i)) continue;
        const TItemXML& h = node[i];
        if (Es(h.nombre, "name")) {
            nombre = h.texto;
        } else if (Es(h.nombre, "Point")) {
            if (h.Num_Hijos() == 0 || !h.Hijo(0) || !Es(h[0].nombre, "coordinates")) continue;
            Vector<TPuntoGrados> p(1, 1);
            DString ignorado;
            // A bad Point text is tolerated: its message goes to ignorado and the Placemark simply
            // has no point, whereas a bad LineString fails the whole read.
            if (Lee_Coordenadas_KML(h[0].texto.c_str(), p, ignorado) && p.Num() > 0) {
                hay_punto = true;
                punto.longitud = p[0].x;
                punto.latitud = p[0].y;
                punto.altitud = static_cast<float>(p[0].altitud);
            }
        } else if (Es(h.nombre, "Style")) {
            for (int j = 0; j < h.Num_Hijos(); ++j) {
                if (!h.Hijo(j) || !Es(h[j].nombre, "LineStyle")) continue;
                const TItemXML& ls = h[j];
                for (int k = 0; k < ls.Num_Hijos(); ++k)
                    if (ls.Hijo(k) && Es(ls[k].nombre, "color") && Lee_Color_KML(ls[k].texto, color)) hay_color = true;
            }
        } else if (Es(h.nombre, "LineString")) {
            if (!Lee_Linea_KML(h, t, error)) return false;
        } else if (Es(h.nombre, "MultiGeometry")) {
            // All lines of a MultiGeometry join the one track of this Placemark, in document
            // order.
            for (int j = 0; j < h.Num_Hijos(); ++j)
                if (h.Hijo(j) && Es(h[j].nombre, "LineString") && !Lee_Linea_KML(h[j], t, error)) return false;
        }
    }
    (void)parser;
    // A line wins over a point in the same Placemark. Name and colour are applied only now because
    // those elements may come before or after the geometry.
    if (t) {
        t->Set_Nombre(TStringNomFitx(nombre.c_str()));
        if (hay_color) t->color_linea = static_cast<int32_t>(color & 0xFFFFFFu);
        t->Recalculate(1, 0);
        track = t.release();
        return true;
    }
    if (hay_punto) {
        TBaliza* b = Verifica_Ptr(new (std::nothrow) TBaliza(nullptr));
        b->posicion = punto;
        b->posicion.Cambia_Datum(0, -1);
        b->nombre_baliza = nombre;
        waypoint = b;
    }
    return true;
}

bool Lee_Carpeta_KML(TParserXML& parser, const TItemXML& node, VectorP<TElementoGPS>& out, const char* name,
                     DString& error)
{
    // Created before it is known whether there are point placemarks; if none turns up, it is never
    // released and goes away with the pointer.
    std::unique_ptr<TBalizas> file(Verifica_Ptr(new (std::nothrow) TBalizas(nullptr)));
    file->Set_Nombre(TStringNomFitx(name));
    for (int i = 0; i < node.Num_Hijos(); ++i) {
        if (!node.Hijo(i) || !Es(node[i].nombre, "Placemark")) continue;
        TBaliza* b = nullptr;
        TVolGPS* t = nullptr;
        if (!Lee_Placemark_KML(parser, node[i], b, t, error)) return false;
        if (b) file->Anyade_Baliza(b, -1, true);
        if (t) {
            t->Marca_No_Guardado();
            // Tracks are appended as they are met, so they precede the waypoint file of the same
            // folder in out. On a later error they stay there.
            out.Inserta_En(t);
        }
    }
    if (file->Num_Balizas() > 0) {
        TRectCoord r;
        file->Incre_Extremos(r);
        file->TeGuarde();
        file->Marca_No_Guardado();
        out.Inserta_En(file.release());
    }
    // A second pass, so that everything directly in this folder is in out before the contents of
    // its subfolders.
    for (int i = 0; i < node.Num_Hijos(); ++i) {
        if (!node.Hijo(i) || !Es(node[i].nombre, "Folder")) continue;
        const TItemXML& f = node[i];
        DString nombre;
        for (int j = 0; j < f.Num_Hijos(); ++j)
            if (f.Hijo(j) && Es(f[j].nombre, "name")) nombre = f[j].texto;
        // The folder's name becomes the name of its waypoint file, just as the top level passes
        // the name of the file read.
        if (!Lee_Carpeta_KML(parser, f, out, nombre.c_str(), error)) return false;
    }
    return true;
}

// ---- Writing

DString Coordenadas_KML(const TPuntoCoord& position)
{
    // Works on a copy because the datum change alters the position in place, and the caller's
    // point must stay in the current datum.
    TPuntoCoord p = position;
    p.Cambia_Datum(-1, 0);
    DString s;
    // A WGS 84 position of 7.5, 46.25 at 1234.9 gives "7.500000000000000,46.250000000000000,1234":
    // the altitude is cut towards zero, not rounded.
    s.Dsprintf("%.15f,%.15f,%lld", p.longitud, p.latitud, static_cast<long long>(std::trunc(p.altitud)));
    return s;
}

void Guarda_Baliza_KML(TItemXML& parent, const TBaliza& waypoint)
{
    TItemXML* pm = parent.Nuevo_Hijo("Placemark");
    Inserta_Texto(*pm, "name", waypoint.nombre_baliza);
    Inserta_Texto(*pm, "description", waypoint.comentario);
    TItemXML* punto = pm->Nuevo_Hijo("Point");
    punto->Inserta_Hijo("coordinates", Coordenadas_KML(waypoint.posicion).c_str(), false);
}

bool Guarda_GPX(TParserXML& parser, const TStringNomFitx& name, VectorP<TElementoGPS>& list, DString& error)
{
    TItemXML raiz("gpx");
    Pon_Atributos_GPX(raiz);
    // The schema's order: every waypoint, then every route, then every track.
    for (int i = 0; i < list.Num(); ++i) {
        if (!list.Existe(i) || list[i].Tipo_Obj() != TOG_BALIZAS) continue;
        if (!static_cast<TBalizasBase&>(list[i]).Graba_GPX(raiz, "wpt", error)) return false;
    }
    for (int i = 0; i < list.Num(); ++i) {
        if (!list.Existe(i) || list[i].Tipo_Obj() != TOG_RUTA) continue;
        // The node joins the tree before it is filled; if filling fails, the whole tree is dropped
        // with raiz and nothing is saved.
        TItemXML* rte = raiz.Nuevo_Hijo("rte");
        if (!static_cast<TRuta&>(list[i]).Graba_GPX(*rte, error)) return false;
    }
    for (int i = 0; i < list.Num(); ++i) {
        if (!list.Existe(i) || list[i].Tipo_Obj() != TOG_TRACK) continue;
        static_cast<TVolGPS&>(list[i]).Write_GPX_Track(*raiz.Nuevo_Hijo("trk"));
    }
    return parser.Guarda_Fichero(name, raiz, error);
}

bool Guarda_KML(TParserXML& parser, const TStringNomFitx& name, VectorP<TElementoGPS>& list, DString& error,
                TMonitorProc* monitor)
{
    TItemXML raiz("kml");
    raiz.Inserta_Hijo("xmlns", kKML_Namespace, true);
    TItemXML* doc = raiz.Nuevo_Hijo("Document");
    Inserta_Texto(*doc, "name", name.nom_fitx_ext());
    // One pass keeps the order of the list, unlike the grouping by kind in GPX. Elements of other
    // kinds are skipped without an error.
    for (int i = 0; i < list.Num(); ++i) {
        if (!list.Existe(i)) continue;
        TElementoGPS& e = list[i];
        switch (e.Tipo_Obj()) {
            case TOG_BALIZAS:
                Guarda_Balizas_KML(*doc, static_cast<TBalizas&>(e));
                break;
            case TOG_TRACK:
                if (!Guarda_Track_KML(*doc, static_cast<TVolGPS&>(e), monitor)) return false;
                break;
            case TOG_RUTA:
                Guarda_Ruta_KML(*doc, static_cast<TRuta&>(e));
                break;
            default:
                break;
        }
    }
    return parser.Guarda_Fichero(name, raiz, error);
}

bool Guarda_GPX_KML(TParserXML& parser, const TStringNomFitx& name, VectorP<TElementoGPS>& list, DString& error)
{
    const DString ext = name.extension();
    if (ext.Strcmpi("gpx") == 0) return Guarda_GPX(parser, name, list, error);
    // With a null monitor a write that comes through here cannot be stopped halfway.
    if (ext.Strcmpi("kml") == 0) return Guarda_KML(parser, name, list, error, nullptr);
    return false;
}
