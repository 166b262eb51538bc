// The polyline as an element: construction and copying, the caches (bounding box, projected
// points, distances, length), editing, parts, the binary block and the element overrides.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/TFicheroOLM.h"
#include "base/TUnidades.h"
#include "geodesy/TProyeccion.h"
#include "geodesy/TRectCoordProy.h"
#include "tracks/TPolilineaCoords.h"
#include "tracks/TRuta.h"

namespace {

// Bytes of one position in the binary block: the degrees form (three doubles) and the UTM form
// (two doubles, a float, zone and band bytes).
constexpr int64_t kBytesGrados = 24;
constexpr int64_t kBytesUTM = 22;
// The file version from which the point extra format 2 puts an int after every point.
constexpr int32_t kVersionExtra = 21;
// Most points a densified polyline may reach (one block of the point vector); a segment that
// would need more is left alone.
constexpr double kMaxPuntosDensifica = double(kVectorQ_Bloque_Max / int64_t(sizeof(TPuntoCoord)));

// The four bytes are taken as they lie in memory, so the value has the machine's own byte order.
// When the read fails, v keeps what it held.
bool Lee_Int(TFicheroOLM& file, int32_t& v)
{
    unsigned char b[4];
    if (!file.LeeBytes(b, 4)) return false;
    std::memcpy(&v, b, 4);
    return true;
}

// Mirror of Lee_Int: the same four bytes in the same order, so a value written here reads back
// unchanged on a machine of the same byte order.
bool Guarda_Int(TFicheroOLM& file, int32_t v)
{
    unsigned char b[4];
    std::memcpy(b, &v, 4);
    return file.GuardaBytes(b, 4);
}

// Looks at the two coordinates only; a non-finite altitude does not count.
bool Finito(const TPuntoCoord& p) { return std::isfinite(p.longitud) && std::isfinite(p.latitud); }

}  // namespace

// ---- TPartesPolilinea

TPartesPolilinea::TPartesPolilinea(int32_t mode) : num(0), tamanyos(nullptr), propio(1), modo(mode) {}

TPartesPolilinea::~TPartesPolilinea()
{
    if (propio) std::free(tamanyos);
}

// Grows by one into a new array, so each call copies the sizes already held. A borrowed array
// (propio 0) is copied but not freed, and from then on the object owns its own.
void TPartesPolilinea::Anyade(int32_t size)
{
    int32_t* nuevos = static_cast<int32_t*>(Verifica_Ptr(std::malloc(sizeof(int32_t) * (size_t(num) + 1))));
    if (num > 0) std::memcpy(nuevos, tamanyos, sizeof(int32_t) * size_t(num));
    if (propio) std::free(tamanyos);
    nuevos[num] = size;
    tamanyos = nuevos;
    propio = 1;
    ++num;
}

// The result is a deep copy that this object owns, even when other only borrowed its array. The
// new array is filled before the old one goes.
void TPartesPolilinea::Copia(const TPartesPolilinea& other)
{
    if (&other == this) return;
    int32_t* nuevos = nullptr;
    if (other.num > 0) {
        nuevos = static_cast<int32_t*>(Verifica_Ptr(std::malloc(sizeof(int32_t) * size_t(other.num))));
        std::memcpy(nuevos, other.tamanyos, sizeof(int32_t) * size_t(other.num));
    }
    if (propio) std::free(tamanyos);
    tamanyos = nuevos;
    propio = 1;
    // A count below 1 is stored as 0, which matches the null array left above.
    num = other.num > 0 ? other.num : 0;
    modo = other.modo;
}

// Added up in 64 bits, so that many large 32-bit sizes cannot overflow the sum.
int64_t TPartesPolilinea::Suma() const
{
    int64_t s = 0;
    for (int i = 0; i < num; ++i) s += tamanyos[i];
    return s;
}

// Each part needs at least one point and together they may not pass n; points left over after the
// last part are accepted. Sizes 4 and 5 fit in n = 9 or 10 but not in 8.
bool TPartesPolilinea::Cabe_En(int n) const
{
    if (num < 1 || tamanyos == nullptr) return false;
    int64_t s = 0;
    for (int i = 0; i < num; ++i) {
        if (tamanyos[i] < 1) return false;
        s += tamanyos[i];
    }
    return s <= n;
}

// ---- TFuentePolilinea

TFuentePolilinea::~TFuentePolilinea() { std::free(nombre); }

// The copy is made before the old name is freed, so face may point into the current name. Null
// clears the name.
void TFuentePolilinea::Set_Nombre(const char* face)
{
    char* copia = nullptr;
    if (face != nullptr) {
        const size_t n = std::strlen(face) + 1;
        copia = static_cast<char*>(Verifica_Ptr(std::malloc(n)));
        std::memcpy(copia, face, n);
    }
    std::free(nombre);
    nombre = copia;
}

// ---- TAtributosPolilinea

TAtributosPolilinea::TAtributosPolilinea()
    : color(-1),
      color2(-1),
      estilo_relleno(-1),
      estilo_pen(-1),
      alpha(-1),
      ancho_min(-1),
      ancho(-1.0f),
      icono(nullptr),
      escala_max(0),
      altitud(kSinAltitud),
      reserva(kSinAltitud)
{
}

// ---- TPolilineaCoords: construction and copying

TPolilineaCoords::TPolilineaCoords(TElementoGPS* parent)
    : TElementoGPS(TOG_POLILINEA, parent),
      puntos(true),
      tipo(TPL_LINEA),
      asociado(nullptr),
      capa(nullptr),
      byte_a(255),
      byte_b(0),
      partes(nullptr),
      fuente(nullptr),
      atributos(nullptr),
      formato_extra(0),
      proy_cache(0),
      cache_fallida(0),
      puntos_proy(true),
      distancias(nullptr),
      longitud(0)
{
}

// The four objects deleted here are the owned ones; asociado and capa are plain references that
// Copia_Atributos shares between polylines, so they must not be deleted.
TPolilineaCoords::~TPolilineaCoords()
{
    delete partes;
    delete fuente;
    delete atributos;
    delete distancias;
}

// Does nothing when the attributes exist, so callers can ask for them without losing values
// already set.
void TPolilineaCoords::Crea_Atributos()
{
    if (atributos == nullptr) atributos = new TAtributosPolilinea();
}

void TPolilineaCoords::Copia_Atributos(const TPolilineaCoords& other)
{
    tipo = other.tipo;
    if (other.atributos != nullptr) {
        Crea_Atributos();
        *atributos = *other.atributos;
    }
    extremos = other.extremos;
    longitud = other.longitud;
    asociado = other.asociado;
    capa = other.capa;
    byte_a = other.byte_a;
    byte_b = other.byte_b;
    nombre = other.nombre;
    // Only the visible bit comes from other; the remaining flags describe this element and stay.
    flags = (flags & ~kFlagVisible) | (other.flags & kFlagVisible);
}

// Copies the points first to last, both included: 2 and 5 give four points. A negative first means
// the start and a negative last means the final point, so 0 and -1 copy everything. A last below
// first gives an empty line.
void TPolilineaCoords::Copia(const TPolilineaCoords& other, int first, int last)
{
    if (first < 0) first = 0;
    if (last < 0) last = other.puntos.Num() - 1;
    // Copied out first: a bad range throws before anything changes, and other may be this one.
    std::vector<TPuntoCoord> copia;
    if (last >= first) copia.reserve(size_t(last - first + 1));
    for (int i = first; i <= last; ++i) copia.push_back(other.puntos[i]);
    // When a line is copied onto itself its parts are already the right ones, so they are left as
    // they are.
    if (&other != this) {
        if (other.partes != nullptr) {
            if (partes == nullptr) partes = new TPartesPolilinea(other.partes->modo);
            partes->Copia(*other.partes);
        } else {
            delete partes;
            partes = nullptr;
        }
    }
    puntos.Vacia();
    puntos.Dimensiona(int(copia.size()), true);
    for (const TPuntoCoord& p : copia) puntos.Anyade() = p;
    Olvida_Proyeccion();
    Borra_Distancias();
    Copia_Atributos(other);
}

// ---- Caches

void TPolilineaCoords::Olvida_Proyeccion()
{
    // Zero matches no projection: Proyecta refuses id 0 unless raw is asked for, so its next
    // projecting call has to compute again.
    puntos_proy.Vacia();
    proy_cache = 0;
    cache_fallida = 0;
}

void TPolilineaCoords::Borra_Distancias()
{
    delete distancias;
    distancias = nullptr;
}

// Starts from a fresh rectangle, so points that have moved or gone no longer hold the box open.
// Empty slots are skipped.
void TPolilineaCoords::Calcula_Extremos()
{
    extremos = TRectCoordf();
    for (int i = 0; i < puntos.Num(); ++i)
        if (puntos.Existe(i)) extremos.Incluye(puntos[i]);
}

void TPolilineaCoords::Calcula_Longitud()
{
    // A segment counts only when both its ends exist, so an empty slot breaks the line: with slot
    // 2 empty among 0 to 4, only 0-1 and 3-4 are added.
    float l = 0;
    for (int i = 1; i < puntos.Num(); ++i)
        if (puntos.Existe(i - 1) && puntos.Existe(i)) l = static_cast<float>(l + puntos[i - 1].Distancia(puntos[i], 1));
    longitud = l;
}

// Entry i is the distance along the line from point 0 to point i: legs of 100 and 50 give 0, 100,
// 150. An existing table is kept while its size equals the point count, so an edit that moves
// points without changing their number must call Borra_Distancias.
void TPolilineaCoords::Calcula_Distancias(uint16_t id)
{
    const int n = puntos.Num();
    if (distancias != nullptr && distancias->Num() != n) Borra_Distancias();
    if (distancias != nullptr) return;
    distancias = new VectorQ<float>(true);
    distancias->Dimensiona(n, true);
    for (int i = 0; i < n; ++i) distancias->Anyade() = 0;
    // With a projection id, Proyecta fills the table in its own pass. Clearing proy_cache keeps it
    // from returning early on cached points, which would leave the zeros just added. If the
    // projection fails, the zeros stay.
    if (id != 0) {
        proy_cache = 0;
        Proyecta(id, false);
        return;
    }
    if (n == 0) return;
    double suma = 0;
    (*distancias)[0] = 0;
    for (int i = 1; i < n; ++i) {
        suma += puntos[i - 1].Distancia(puntos[i], 1);
        (*distancias)[i] = static_cast<float>(suma);
    }
}

// Signed difference of two table entries: with 0, 100, 150 it gives 50 from 1 to 2 and -50 from 2
// to 1. It gives 0 when Calcula_Distancias has not built the table or an index has no entry.
double TPolilineaCoords::Distancia_Entre(int i, int j) const
{
    if (distancias == nullptr || !distancias->Existe(i) || !distancias->Existe(j)) return 0;
    return static_cast<float>((*distancias)[j] - (*distancias)[i]);
}

// Fills puntos_proy for projection id and returns whether it can be used. On success the non-raw
// path also renews longitud, and the distance table if one exists; one point that cannot be
// projected fails the whole line.
bool TPolilineaCoords::Proyecta(uint16_t id, bool raw)
{
    const int n = puntos.Num();
    if (n == 0) return false;
    // Raw mode stores longitude and latitude unprojected as x and y. Empty slots are skipped, so
    // the result can hold fewer entries than there are points.
    if (raw) {
        puntos_proy.Vacia();
        puntos_proy.Dimensiona(n, true);
        for (int i = 0; i < n; ++i) {
            if (!puntos.Existe(i)) continue;
            const TPuntoCoord& p = puntos[i];
            puntos_proy.Anyade() = vector2D(p.longitud, p.latitud);
        }
        proy_cache = id;
        return true;
    }
    if (id == 0) return false;
    // A failure is remembered too, so a line that cannot be projected is not tried again on each
    // call. A remembered success counts only while there is one projected point for each point of
    // the line.
    if (proy_cache == id) {
        if (cache_fallida) return false;
        if (puntos_proy.Num() == n) {
            cache_fallida = 0;
            return true;
        }
    }
    TProyeccionStock proyeccion(id);
    if (puntos_proy.Num() != n) {
        puntos_proy.Vacia();
        puntos_proy.Dimensiona(n, true);
    }
    // The table is emptied and refilled in step with the points below, one entry per point, so its
    // size ends equal to n.
    if (distancias != nullptr) {
        distancias->Vacia();
        distancias->Dimensiona(n, true);
    }
    bool todo_ok = true;
    for (int i = 0; i < n; ++i) {
        // If the vector already has n entries they are overwritten in place; this is what happens
        // after Invierte, which resets only proy_cache.
        if (i >= puntos_proy.Num()) puntos_proy.Anyade();
        const TPuntoCoord& p = puntos[i];
        vector2D& v = puntos_proy[i];
        // The loop goes on after a bad point, so that the distance table still gets its n entries.
        if (!(p.Valido() && proyeccion.Coord_a_Proy2D(p, v, -1) && std::isfinite(v.x) && std::isfinite(v.y)))
            todo_ok = false;
        if (distancias != nullptr) distancias->Anyade() = 0;
    }
    proy_cache = id;
    // The bounding box is computed here only if it is not valid yet. On a failed projection the
    // box and longitud keep their values.
    if (!extremos.Valido()) {
        if (!todo_ok) {
            puntos_proy.Vacia();
            cache_fallida = 1;
            return false;
        }
        Calcula_Extremos();
        todo_ok = extremos.Valido();
    }
    if (todo_ok) {
        // The length comes from the geographic points, not from the projected ones. The running
        // sum is rounded to float at each step, so the last table entry equals longitud.
        float l = 0;
        if (distancias != nullptr) (*distancias)[0] = 0;
        for (int i = 1; i < n; ++i) {
            l = static_cast<float>(l + puntos[i - 1].Distancia(puntos[i], 2));
            if (distancias != nullptr) (*distancias)[i] = l;
        }
        longitud = l;
    } else {
        // Points projected before the bad one are dropped, so that a partial line cannot be drawn.
        puntos_proy.Vacia();
    }
    cache_fallida = todo_ok ? 0 : 1;
    return todo_ok;
}

// ---- Editing

void TPolilineaCoords::Anyade_Polilinea(const TPolilineaCoords& other)
{
    // Copied first because other may be this same line, which grows in the loop below. Empty slots
    // are left out.
    std::vector<TPuntoCoord> copia;
    copia.reserve(size_t(other.puntos.Num()));
    for (int i = 0; i < other.puntos.Num(); ++i)
        if (other.puntos.Existe(i)) copia.push_back(other.puntos[i]);
    size_t desde = 0;
    const int n = puntos.Num();
    // A junction point shared by both lines is kept once: A, B followed by B, C gives A, B, C.
    // Only the first point of other is compared.
    if (n > 0 && !copia.empty() && puntos.Existe(n - 1) && copia[0] == puntos[n - 1]) desde = 1;
    for (size_t k = desde; k < copia.size(); ++k) puntos.Anyade() = copia[k];
    Olvida_Proyeccion();
    Borra_Distancias();
    Calcula_Extremos();
    Calcula_Longitud();
}

void TPolilineaCoords::Inserta_Polilinea(const TPolilineaCoords& other)
{
    std::vector<TPuntoCoord> copia;
    copia.reserve(size_t(other.puntos.Num()));
    for (int i = 0; i < other.puntos.Num(); ++i)
        if (other.puntos.Existe(i)) copia.push_back(other.puntos[i]);
    // Point k goes in at index k, which keeps the order: P, Q put before A, B gives P, Q, A, B. An
    // equal point at the junction is kept here; Une_Polilineas removes it afterwards, relying on
    // the inserted points coming first.
    for (size_t k = 0; k < copia.size(); ++k) puntos.Insert(new TPuntoCoord(copia[k]), int(k));
    Olvida_Proyeccion();
    Borra_Distancias();
    Calcula_Extremos();
    Calcula_Longitud();
}

// Swaps from both ends towards the middle; with 5 points, 0 and 4 then 1 and 3, and point 2 stays.
// The box does not depend on the order, so it is kept, but projected points and distances do.
void TPolilineaCoords::Invierte()
{
    const int n = puntos.Num();
    for (int i = 0; i < n / 2; ++i) {
        TPuntoCoord t = puntos[i];
        puntos[i] = puntos[n - 1 - i];
        puntos[n - 1 - i] = t;
    }
    proy_cache = 0;
    Borra_Distancias();
}

void TPolilineaCoords::Densifica(double max)
{
    const int n = puntos.Num();
    // Written as a negated comparison so that a NaN max is refused as well.
    if (!(max >= 1.0) || n < 2) return;
    std::vector<TPuntoCoord> nuevos;
    bool inserta = false;
    nuevos.push_back(puntos[0]);
    for (int i = 1; i < n; ++i) {
        const TPuntoCoord& a = puntos[i - 1];
        const TPuntoCoord& b = puntos[i];
        const double s = a.Distancia(b, 5);
        // m in double: a segment between non-finite points, or one that would need more points
        // than a polyline can hold, is left alone.
        const double m = std::floor(s / max);
        // A segment longer than max gets m = floor(s / max) new points, making m + 1 equal steps
        // in degrees. With max 100, a length of 250 gives 2 points and steps of about 83; a length
        // of exactly 100 is left whole.
        if (Finito(a) && Finito(b) && std::isfinite(s) && s > max && m >= 1 &&
            m + double(n) + double(nuevos.size()) <= kMaxPuntosDensifica) {
            TPuntoGrados ga, gb;
            a.A_Grados(ga);
            b.A_Grados(gb);
            const double dx = (gb.x - ga.x) / (m + 1);
            const double dy = (gb.y - ga.y) / (m + 1);
            const int64_t cuantos = static_cast<int64_t>(m);
            for (int64_t k = 1; k <= cuantos; ++k) {
                TPuntoCoord p;
                p.longitud = ga.x + double(k) * dx;
                p.latitud = ga.y + double(k) * dy;
                p.altitud = 0;
                nuevos.push_back(p);
            }
            inserta = true;
        }
        nuevos.push_back(b);
    }
    // With nothing inserted, the points and the caches are still right and stay.
    if (!inserta) return;
    puntos.Vacia();
    puntos.Dimensiona(int(nuevos.size()), true);
    for (const TPuntoCoord& p : nuevos) puntos.Anyade() = p;
    Olvida_Proyeccion();
    Borra_Distancias();
}

void TPolilineaCoords::Set_Puntos_Ruta(const TRuta& route)
{
    puntos.Vacia();
    // When the route has a route_points_owner, the points come from that list; otherwise the
    // route's own list is used.
    const TBalizasBase& lista =
        route.route_points_owner != nullptr ? *route.route_points_owner : static_cast<const TBalizasBase&>(route);
    for (int i = 0; i < lista.Num_Balizas(); ++i) {
        const TPuntoCoord& w = lista[i].posicion;
        TPuntoCoord& p = puntos.Anyade();
        p.altitud = w.altitud;
        p.longitud = w.longitud;
        p.latitud = w.latitud;
    }
    Olvida_Proyeccion();
    Borra_Distancias();
}

// Makes one part of the points not yet covered: with parts adding up to 4 and 9 points, it adds a
// part of 5. With nothing left over it adds nothing, so a second call in a row has no effect.
void TPolilineaCoords::Cierra_Parte()
{
    if (partes == nullptr) partes = new TPartesPolilinea(TPartesPolilinea::kModoCerradas);
    const int64_t resto = int64_t(puntos.Num()) - partes->Suma();
    if (resto > 0) partes->Anyade(static_cast<int32_t>(resto));
}

void TPolilineaCoords::Calcula_Partes()
{
    // Parts closed explicitly are not searched for again; only the points after the last one are
    // closed.
    if (partes != nullptr && partes->modo == TPartesPolilinea::kModoCerradas) {
        Cierra_Parte();
        return;
    }
    // Looks for rings: a run of points ends where its first coordinates come back exactly. A, B,
    // C, A, D, E, F, G, D gives parts of 4 and 5.
    if (tipo != TPL_AREA) return;
    const int n = puntos.Num();
    std::vector<int32_t> anillos;
    int inicio = 0;
    TPuntoCoord r;
    for (int i = 0; i < n; ++i) {
        if (!puntos.Existe(i)) continue;
        const TPuntoCoord& p = puntos[i];
        if (i == inicio) {
            r = p;
        } else if (p.longitud == r.longitud && p.latitud == r.latitud) {
            const int largo = i - inicio + 1;
            // Four points are the smallest ring, a triangle and its closing point. A ring ending
            // at the last point is left to the tail step below, so a plain closed polygon yields
            // no parts.
            if (i != n - 1 && largo >= 4) {
                anillos.push_back(largo);
                inicio = i + 1;
            }
        }
    }
    // The tail has at least one point here, and adding it makes the sizes sum to n. After a single
    // ring, a tail of one or two points is too short to be a second ring.
    if (!anillos.empty() && (n - inicio >= 3 || anillos.size() >= 2)) anillos.push_back(n - inicio);
    if (anillos.size() >= 2) {
        if (partes == nullptr) partes = new TPartesPolilinea(TPartesPolilinea::kModoAnillos);
        TPartesPolilinea nuevas(TPartesPolilinea::kModoAnillos);
        for (int32_t s : anillos) nuevas.Anyade(s);
        partes->Copia(nuevas);
    } else {
        delete partes;
        partes = nullptr;
    }
}

// Must test the same cases as Altitud: the first point for lines and areas, otherwise the
// attributes.
bool TPolilineaCoords::Tiene_Altitud() const
{
    if ((tipo == TPL_LINEA || tipo == TPL_AREA) && puntos.Existe(0)) return true;
    return atributos != nullptr;
}

double TPolilineaCoords::Altitud() const
{
    if ((tipo == TPL_LINEA || tipo == TPL_AREA) && puntos.Existe(0)) return puntos[0].altitud;
    return atributos != nullptr ? atributos->altitud : 0;
}

// ---- Binary block

bool TPolilineaCoords::Lee_Binario(TFicheroOLM& file, bool degrees)
{
    int32_t kind = 0;
    int32_t n = 0;
    if (!Lee_Int(file, kind)) return false;
    tipo = static_cast<int8_t>(kind);
    if (!Lee_Int(file, n) || n < 0) return false;
    const bool extra = formato_extra == 2 && file.Get_Version() >= kVersionExtra;
    const int64_t por_punto = (degrees ? kBytesGrados : kBytesUTM) + (extra ? 4 : 0);
    const int64_t quedan = file.FileSize64() - file.PosActual64();
    // Dividing the bytes left by the size of a point rejects an impossible count before memory is
    // reserved for it. With 100 bytes left and 28 per point, at most 3 points are accepted.
    if (quedan < 0 || int64_t(n) > quedan / por_punto) return false;
    if (n == 0) return true;
    // The points read are added after those already held. If a read fails midway, the ones read so
    // far remain.
    if (puntos.Num() == 0)
        puntos.Dimensiona(n, true);
    else
        puntos.Dimensiona(puntos.Num() + n, false);
    Olvida_Proyeccion();
    Borra_Distancias();
    for (int32_t i = 0; i < n; ++i) {
        TPuntoCoord p;
        if (!p.Lee(file, degrees)) return false;
        puntos.Anyade() = p;
        int32_t descartado;
        if (extra && !Lee_Int(file, descartado)) return false;
    }
    return true;
}

bool TPolilineaCoords::Guarda_Binario(TFicheroOLM& file, bool degrees) const
{
    const bool extra = formato_extra == 2 && file.Get_Version() >= kVersionExtra;
    // The count goes before the points in the block, so it is taken first, leaving out empty slots
    // just as the writing loop does.
    int32_t n = 0;
    for (int i = 0; i < puntos.Num(); ++i)
        if (puntos.Existe(i)) ++n;
    bool ok = Guarda_Int(file, static_cast<int8_t>(tipo)) && Guarda_Int(file, n);
    for (int i = 0; ok && i < puntos.Num(); ++i) {
        if (!puntos.Existe(i)) continue;
        ok = puntos[i].Guarda(file, degrees) && (!extra || Guarda_Int(file, 0));
    }
    return ok;
}

// ---- Overrides of the element

void TPolilineaCoords::Hint_Elemento(DString& out, int64_t, TPuntoCoord*)
{
    out = nombre;
    if (!Tiene_Altitud()) return;
    const double a = Altitud();
    // Altitudes of -0.5 or less, and NaN, show the name alone. Others are cut to whole units, not
    // rounded: 1234.7 without Unidades shows as "1234 m".
    if (!(a > -0.5)) return;
    if (!out.IsEmpty()) out << "  ";
    const double v = Unidades ? Unidades->Convierte_a_Usuario(a, TM_ALTURA) : a;
    DString texto;
    texto.Dsprintf("%lld %s", static_cast<long long>(std::trunc(v)), Unidades ? Unidades->Nombre_Unidad_Mag(TM_ALTURA) : "m");
    out << texto;
}

void TPolilineaCoords::Nom__Elemento(DString& out) { out = nombre; }

void TPolilineaCoords::Vacia()
{
    puntos.Vacia();
    Olvida_Proyeccion();
    Borra_Distancias();
    extremos = TRectCoordf();
    longitud = 0;
}

void TPolilineaCoords::Cambia_Datums_Todo(int from, int to)
{
    for (int i = 0; i < puntos.Num(); ++i)
        if (puntos.Existe(i)) puntos[i].Cambia_Datum(from, to);
    // The number of points has not changed, so Calcula_Distancias would go on using the old table
    // if it were not dropped here.
    Olvida_Proyeccion();
    Borra_Distancias();
    Calcula_Extremos();
}

// Computes the box on demand if it is not valid. On false, r has not been touched.
bool TPolilineaCoords::Incre_Extremos(TRectCoord& r)
{
    if (!extremos.Valido()) {
        if (puntos.Num() == 0) return false;
        Calcula_Extremos();
        if (!extremos.Valido()) return false;
    }
    r.Incluye(extremos.Esquina_Min(), 0, false);
    r.Incluye(extremos.Esquina_Max(), 0, false);
    return true;
}

bool TPolilineaCoords::Incre_Extremos2(TRectCoordProy& r)
{
    if (!Incre_Extremos(r.rect)) return false;
    // The projected box needs each point, since the corners of a geographic box need not be the
    // extremes once projected. Points that fail to project are skipped, so the result can be true
    // with proy_definido still false.
    for (int i = 0; i < puntos.Num(); ++i) {
        if (!puntos.Existe(i)) continue;
        vector3D v;
        if (!r.proyeccion.Coord_a_Proy(puntos[i], v, -1) || !std::isfinite(v.x) || !std::isfinite(v.y)) continue;
        if (!r.proy_definido) {
            r.rect_proy = TRectIGd::TRectIGd_Puntos(vector2D(v.x, v.y), vector2D(v.x, v.y));
            r.proy_definido = true;
        } else {
            r.rect_proy.Crece_Incluyendo(v.x, v.y);
        }
    }
    return true;
}

void TPolilineaCoords::TeModifique()
{
    Olvida_Proyeccion();
    Borra_Distancias();
    Calcula_Extremos();
    // Only a line that already has parts gets them recomputed, and that can end in partes being
    // deleted.
    if (partes != nullptr && partes->num >= 1) Calcula_Partes();
    // If the parent takes care of saving the element, the base class is not told.
    if (padre != nullptr && padre->SaveElement(this)) return;
    TElementoGPS::TeModifique();
}
