// Opening what a calibrated map shows: its submaps, its image (through the format-dispatching
// image object and the slow-process runner) and its vector map; the path of the image; the
// calibration a map makes up from three point pairs; and the display image painting uses.
#include <cmath>
#include <cstring>
#include <memory>

#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/ProcesosLentos.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "geodesy/Angulos.h"
#include "geodesy/TDatum.h"
#include "geodesy/TRectCoord.h"
#include "graphics/DibIGformat.h"
#include "graphics/TParamsSubTDib.h"
#include "maps/TListaMapasPlugIn.h"
#include "maps/TMapa.h"
#include "vector/TMapaVectorialBase.h"

namespace {

constexpr char kPrefijoHttp[] = "http://";
constexpr char kPrefijoEcwp[] = "ecwp://";
constexpr char kPrefijoRk[] = "rkfile:";
// Below this view rotation (radians) the image itself is the display image.
constexpr double kRotacionRecta = 0.0005;
// How far a rotated display image may be from the view's rotation (radians).
constexpr double kToleranciaRotacion = 0.001;

bool Empieza(const TStringNomFitx& name, const char* prefix)
{
    return Dstrncmpi(name.c_str(), prefix, int(std::strlen(prefix))) == 0;
}

// What the image task reads and where it leaves the image.
struct TLecturaImagen {
    // Borrowed: Abre_Imagen keeps ownership while the task runs, so a failed read frees the image
    // there and not here.
    TDibIGformat* imagen;
    TStringNomFitx ruta;
    const char* opciones;
};

bool Lee_Imagen(void* contexto, DString& error, TMonitorProc* monitor)
{
    auto* l = static_cast<TLecturaImagen*>(contexto);
    return l->imagen->Lee(l->ruta, error, monitor, l->opciones);
}

// The vector map the load task loads.
struct TCargaVectorial {
    TMapa* mapa;
    bool informa_vacio;
};

bool Carga_Vectorial_Tarea(void* contexto, DString& error, TMonitorProc*)
{
    auto* c = static_cast<TCargaVectorial*>(contexto);
    return c->mapa->Carga_Vectorial(error, c->informa_vacio);
}

}  // namespace

bool TMapa::Lee_y_Abre(const TStringNomFitx& name, DString& error, int flags)
{
    // The short circuit matters: a failed read leaves its text in error and Abre is not tried on a
    // half-read map.
    return Lee(name, error, nullptr) && Abre(flags, error);
}

bool TMapa::OpenBits(DString& error, TMonitorProc*, const char*)
{
    return Abre(1, error);
}

bool TMapa::Abre(int flags, DString& error, bool* not_found, bool background, TParamsSubTDib* zone, const char* extra)
{
    // Stamped before anything is opened, so a failed attempt also counts as the last load.
    ultima_carga.Set_Ahora();
    bool falta = false;
    if (submapas != nullptr && submapas->mapas.Num() > 0) {
        bool todos = true;
        TRectCoord rect;
        for (int i = 0; i < submapas->mapas.Num(); ++i) {
            TMapa& m = submapas->mapas[i];
            // The listener is copied at each opening, so one set on this map later does not reach
            // the submaps until Abre runs again.
            m.oyente_carga = oyente_carga;
            m.oyente_funcion = oyente_funcion;
            // A failing submap does not stop the loop: the others are still opened, and its area
            // still joins the extent.
            if (!m.Abre(flags, error, nullptr, background, zone, extra)) todos = false;
            m.Incre_Extremos(rect);
        }
        if (not_found != nullptr) *not_found = false;
        if (!todos) return false;
        // The map takes its calibration from the joint extent, in the first submap's projection.
        // An extent 20 km wide, for example, spread over 10000 pixels gives about 2 m per pixel.
        const bool ok = Calibra_Punto_Escala(rect, 10000, 10000, &submapas->mapas[0].Proyeccion());
        // Cleared after the call so that a map with submaps does not pass for one calibrated from
        // a bare rectangle.
        sintetico = 0;
        return ok;
    }
    if (!nombre_imagen.IsEmpty()) {
        const bool ok = Abre_Imagen(flags, error, background, falta, zone, extra);
        // Written before the failure return, so the caller can tell a missing file from an
        // unreadable one. A map naming only a vector map leaves the flag untouched, so callers
        // should initialise it.
        if (not_found != nullptr) *not_found = falta;
        if (!ok) return false;
    }
    if (!nombre_vectorial.IsEmpty() && !Abre_Vectorial(flags, error, background, nullptr, true)) return false;
    if (flags & 4) abierto_flag4 = 1;
    return true;
}

TStringNomFitx TMapa::Resuelve_Ruta(const TStringNomFitx& name) const
{
    TStringNomFitx r = name;
    if (r.Path_Absoluto()) {
        // An absolute path is kept while its file exists. Otherwise the same file name is taken
        // beside the map file, unchecked: if D:\old\a.ecw is gone and the map is C:\maps\a.imp,
        // the result is C:\maps\a.ecw.
        if (r.Verifica_Existencia_Archivo()) return r;
        TStringNomFitx junto;
        junto.Set_Path_y_Fitx(nombre.npath().c_str(), r.nom_fitx_ext().c_str());
        return junto;
    }
    r.Set_Path_del_Fitx(nombre);
    return r;
}

bool TMapa::Ruta_Imagen(TStringNomFitx& path) const
{
    if (nombre_imagen.IsEmpty()) return false;
    // These names go through verbatim, because resolving them against the map's folder would spoil
    // an address.
    if (Empieza(nombre_imagen, kPrefijoEcwp) || Empieza(nombre_imagen, kPrefijoHttp) || nombre_imagen.es_extension("top50"))
        path = nombre_imagen;
    else
        path = Resuelve_Ruta(nombre_imagen);
    return true;
}

bool TMapa::Abre_Imagen(int, DString& error, bool background, bool& not_found, TParamsSubTDib* zone, const char* extra)
{
    not_found = false;
    TStringNomFitx ruta;
    if (!Ruta_Imagen(ruta)) return false;
    // imagen_vista may be the same object as imagen, so the comparison must come before imagen is
    // deleted; otherwise one object would be freed twice. The old image goes before the new file
    // is checked, so a failed opening leaves the map without one.
    if (imagen_vista != imagen) delete imagen_vista;
    imagen_vista = nullptr;
    delete imagen;
    imagen = nullptr;
    error = "";
    const bool presente = ruta.Verifica_Existencia_Archivo() || ruta.es_extension("top50") ||
                          (ruta.es_extension("ecw") && Empieza(ruta, kPrefijoEcwp)) || Empieza(ruta, kPrefijoHttp) ||
                          Empieza(ruta, kPrefijoRk) || TStringNomFitx(ruta.npath().c_str()).Verifica_Existencia_Carpeta(false);
    if (!presente) {
        not_found = true;
        error = Formatea_Idioma(Texto_Idioma_GPS(kIdiNoSeAbreFichero), {nombre_imagen.c_str()});
        return false;
    }
    // Decided by extension alone, before any image object is made. Other extensions need a plug-in
    // that accepts the path, and a null plug-in list leaves just the built-in ones.
    const bool legible = ruta.es_extension("ecw") || ruta.es_extension("bmp") || ruta.es_extension("RMAP") ||
                         ruta.es_extension("rdem") || ruta.es_extension("GIF") ||
                         (Lista_PlugIns != nullptr && Lista_PlugIns->Puede_Leer(1, ruta.c_str()));
    if (!legible) {
        error = Texto_Idioma_GPS(kIdiFormatoImagenNoSoportado);
        return false;
    }
    auto nueva = std::make_unique<TDibIGformat>();
    const DString titulo = Formatea_Idioma(Texto_Idioma_GPS(kIdiLeyendoFichero), {ruta.nom_fitx_ext().c_str()});
    // With a zone, the read runs directly under the zone's monitor, and both members already point
    // to the new image during it. On failure both must therefore be cleared along with the delete.
    if (zone != nullptr) {
        TDibIGformat* im = nueva.release();
        imagen = im;
        imagen_vista = im;
        angulo_vista = 0;
        DString e;
        if (!im->Lee(ruta, e, zone->monitor, extra)) {
            error = e;
            delete im;
            imagen = nullptr;
            imagen_vista = nullptr;
            return false;
        }
        return true;
    }
    // The task data lives on this stack frame, so the runner must be done with it before
    // returning.
    TLecturaImagen lectura{nueva.get(), ruta, extra};
    DString e;
    if (!Ejecuta_Proceso_Lento(Lee_Imagen, &lectura, e, titulo.c_str(), Texto_Idioma_GPS(kIdiNombreProducto),
                               background, nullptr, false, false)) {
        if (nombre_imagen.es_extension("jpg")) {
            error = Texto_Idioma_GPS(kIdiFormatoImagenNoSoportado);
        } else {
            error = Formatea_Idioma(Texto_Idioma_GPS(kIdiErrorLeyendoImagenMapa), {ruta.c_str()});
            error << " " << e;
        }
        return false;
    }
    // Ownership passes to the map only after a successful read. imagen_vista stays null until
    // Imagen_Vista is asked for an upright view.
    imagen = nueva.release();
    // A dynamic image starts just above zero instead of 1.0, the value for complete; Progreso_Zona
    // then updates it.
    if (imagen->EsDinamico()) fraccion_carga = 0.01;
    return imagen != nullptr;
}

bool TMapa::Crea_Vectorial(const TStringNomFitx& name, DString& error)
{
    // The vector map readers are not part of this build: no file makes a vector map object.
    error = "Format not supported: ";
    error << name.nom_fitx_ext();
    return false;
}

bool TMapa::Abre_Vectorial(int, DString& error, bool background, TMonitorProc* monitor, bool report_empty)
{
    const int display = Config ? int(Config->Coordenadas.Datum) : 0;
    // A datum of -1 means the configured one and passes. With display datum 0, a map on datum 3 is
    // refused.
    if (datum >= 0 && datum != display) {
        error = Texto_Idioma_GPS(kIdiDatumVectorialDistinto);
        if (Lista_Datums != nullptr && datum < Lista_Datums->Num()) {
            DString nombre_datum;
            Lista_Datums->GetNombre(nombre_datum, datum);
            error << ": " << nombre_datum;
        }
        return false;
    }
    if (vectorial == nullptr && !Crea_Vectorial(nombre_vectorial, error)) return false;
    const DString titulo = Formatea_Idioma(Texto_Idioma_GPS(kIdiLeyendoFichero), {nombre_vectorial.nom_fitx_ext().c_str()});
    if (monitor != nullptr) {
        monitor->Set_Texto(titulo.c_str());
        return Carga_Vectorial(error, report_empty);
    }
    TCargaVectorial carga{this, report_empty};
    return Ejecuta_Proceso_Lento(Carga_Vectorial_Tarea, &carga, error, titulo.c_str(), Texto_Idioma_GPS(kIdiNombreProducto),
                                 background, nullptr, false, false);
}

// Overwrites the first three points and adds any that are lacking; a new map has two, so one is
// added. Prepara_Calibracion must precede Calcula_Matriz, which fits the projected values it fills
// in. Pixels below -0.5 make a point unusable for the fit.
bool TMapa::Calibra_Tres_Puntos(const TPuntoCoord& p1, const TPointIG& x1, const TPuntoCoord& p2, const TPointIG& x2,
                                const TPuntoCoord& p3, const TPointIG& x3, const TProyeccion& projection)
{
    nombre.Vacia();
    ajuste_ejes = 1;
    datum = Config ? int(Config->Coordenadas.Datum) : 0;
    proyeccion.Copia(&projection);
    while (puntos.Num() < 3) puntos.Inserta_En(new TPuntoUnion);
    const TPuntoCoord* posiciones[3] = {&p1, &p2, &p3};
    const TPointIG* pixeles[3] = {&x1, &x2, &x3};
    for (int i = 0; i < 3; ++i) {
        puntos[i].coordenadas.Set_Coord(*posiciones[i]);
        puntos[i].pixel = vector2D(pixeles[i]->x, pixeles[i]->y);
    }
    DString error;
    if (!Prepara_Calibracion(error)) return false;
    Set_Tamanyo(299, 299);
    nombre_imagen.Vacia();
    return Calcula_Matriz();
}

TDibIG* TMapa::Imagen_Vista(double rotation)
{
    if (std::fabs(rotation) < kRotacionRecta) {
        // Returning to an upright view frees the rotated copy, so a pointer obtained earlier for a
        // rotated view is no longer valid.
        if (imagen_vista != imagen) delete imagen_vista;
        imagen_vista = imagen;
        angulo_vista = 0;
        return imagen_vista;
    }
    if (imagen_vista == nullptr || imagen_vista == imagen) return nullptr;
    // A copy made for 0.5 rad still serves a view at 0.5005, but at 0.502 the answer is null and a
    // new copy is needed.
    return std::fabs(AngleDiff_PI(angulo_vista, rotation)) <= kToleranciaRotacion ? imagen_vista : nullptr;
}

// Takes ownership and frees the image held before, so image must not be the one the map already
// holds. Null leaves the map without an image.
void TMapa::Set_Imagen(TDibIGformat* image)
{
    if (imagen_vista != imagen) delete imagen_vista;
    delete imagen;
    imagen = image;
    imagen_vista = image;
    angulo_vista = 0;
}

void TMapa::Set_Oyente_Carga(void (*listener)(void*, int, double), void* context)
{
    // The context is stored but not owned; it must stay valid while the listener is set.
    oyente_funcion = listener;
    oyente_carga = context;
}

void TMapa::Progreso_Zona(double fraction)
{
    // Without a listener the fraction is not stored either.
    if (oyente_funcion == nullptr) return;
    // A negative fraction reaches the listener but leaves the stored one alone: after 0.4, a call
    // with -1 keeps fraccion_carga at 0.4.
    if (fraction >= 0) fraccion_carga = fraction;
    oyente_funcion(oyente_carga, 4, fraction);
}
