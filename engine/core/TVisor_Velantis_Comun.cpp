// The viewer base: altitude queries, the context menu of the map, closing and saving through the
// continuation stack, and the view set-up after the document changed.
#include "core/TVisor_Velantis_Comun.h"

#include <algorithm>
#include <cmath>

#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/TColoresIG.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TMatriz.h"
#include "base/RegistraComun.h"
#include "base/TRegistra.h"
#include "core/Elige_Fichero.h"
#include "core/TCargador.h"
#include "core/TControlFlota.h"
#include "core/TCruzCursor.h"
#include "core/TDatos_Velantis.h"
#include "core/TOpenFileNameOrvex.h"
#include "core/TParamsColorv.h"
#include "data/TElementoGPS.h"
#include "data/TVecBalizas.h"
#include "geodesy/TProyeccion.h"
#include "graphics/DibIG.h"
#include "graphics/IDC_Velantis.h"
#include "maps/TCjtoCharts.h"
#include "maps/TColorVariableParams.h"
#include "maps/TMapa.h"
#include "maps/TRelieves.h"
#include "platform/clock/Clock.h"
#include "tracks/TVecRutas.h"
#include "tracks/TVecVuelos.h"
#include "tracks/TVolGPS.h"

TOpcionesRepintado* OpcionesVisor = nullptr;

namespace {

// Element flag bit 1: the element was read from a file of its own.
constexpr uint32_t kFlagDeFichero = 2;
// The grid altitude that stands for no data.
constexpr double kSinDato = -32767.0;
// Below this an altitude is unknown.
constexpr double kAlturaDesconocida = -9999.0;
// When to ask again for an image or a grid that had gaps.
constexpr uint32_t kReintentoImagen = 3000;
constexpr uint32_t kReintentoMalla = 1000;
// The largest side of an altitude image, in cells.
constexpr int kMaxLadoImagen = 4096;
// The view size an empty map is calibrated to when the view has none.
constexpr int kLadoVistaDefecto = 500;

// An altitude as a grid value, rounded and kept within 16 bits.
int16_t A_Int16(double a) { return static_cast<int16_t>(std::lround(std::clamp(a, -32767.0, 32767.0))); }

// The element has a file it can be saved to: read from its own file and not marked unsaved.
bool Tiene_Fichero_Propio(const TElementoGPS& e)
{
    // Both conditions must hold: an element read from a file but later marked unsaved has to go
    // through the question and, if needed, the file dialog.
    const uint32_t f = e.Get_Flags();
    return (f & kFlagDeFichero) != 0 && (f & TElementoGPS::kFlagNoGuardado) == 0;
}

// The element has a file name and is not marked unsaved.
bool Tiene_Nombre(const TElementoGPS& e)
{
    return e.Get_Nombre().strlen() > 0 && (e.Get_Flags() & TElementoGPS::kFlagNoGuardado) == 0;
}

}  // namespace

TVisor_Velantis_Comun::TVisor_Velantis_Comun(IDC_Velantis* dc)
    : dc(dc),
      tracks_recibidos(1, 1, true),
      cruz_centro(new TCruzCursor()),
      params_colorv(new TParamsColorv()),
      params_color_variable(new TColorVariableParams()),
      pila(10, 10, true)
{
    // Without a configuration the colouring is read with -1.
    params_colorv->Lee(Config ? static_cast<int>(Config->Campos.Colorear) : -1);
}

TVisor_Velantis_Comun::~TVisor_Velantis_Comun() = default;

// ---- Documents' parts ----

namespace {

// The first elevation model of the document, or null.
TRelieve* Primer_Modelo(TDatos_Velantis_Pocket* datos)
{
    if (datos == nullptr) return nullptr;
    TRelieves& r = datos->Relieves();
    if (!r.Existe(0)) return nullptr;
    TRelieve* m = r.Get_Dem(0);
    return m != nullptr && !m->Es_Vacio() ? m : nullptr;
}

// The projection of a registry index, or null for an index the registry does not hold.
std::unique_ptr<TProyeccion> Proyeccion_Registrada(uint16_t id)
{
    // Index 0 is refused along with those past the end, so callers must handle a null result.
    if (Registro_Proyecciones == nullptr || id == 0 || id >= Registro_Proyecciones->Num()) return nullptr;
    return std::unique_ptr<TProyeccion>(new TProyeccionStock(id));
}

}  // namespace

// ---- Altitude server ----

bool TVisor_Velantis_Comun::Hay_Relieve()
{
    if (datos == nullptr) return false;
    TRelieves& r = datos->Relieves();
    for (int i = 0; i < r.Num_Dems(); ++i)
        if (r.Existe(i) && !r.Get_Dem(i)->Es_Vacio()) return true;
    return false;
}

bool TVisor_Velantis_Comun::Altura_En_Punto(TPuntoCoord& p, uint16_t /*id_proyeccion*/)
{
    TRelieve* m = Primer_Modelo(datos);
    if (m == nullptr) return false;
    const double a = m->Altura(p, kAlturaDesconocida);
    // Written as a negated comparison so that a NaN altitude is refused too. On failure p keeps
    // the altitude it had.
    if (!(a > kAlturaDesconocida)) return false;
    p.altitud = static_cast<float>(a);
    return true;
}

// x and y are taken in the view's own projection; id_proyeccion is merely passed along. z is
// written on success alone.
bool TVisor_Velantis_Comun::Altura_En_Coords(vector3D& p, uint16_t id_proyeccion)
{
    const TProyeccion* proy = dc ? dc->Proyeccion() : nullptr;
    if (proy == nullptr) return false;
    TPuntoCoord c;
    if (!proy->Proy2D_a_Coord(vector2D(p.x, p.y), c, -1)) return false;
    if (!Altura_En_Punto(c, id_proyeccion)) return false;
    p.z = c.altitud;
    return true;
}

bool TVisor_Velantis_Comun::Crea_Imagen_Alturas(TDibIG& imagen, const TMatriz3& transformacion, int ancho, int alto,
                                               int nivel, uint32_t& validez, double& resolucion)
{
    validez = 0;
    resolucion = 0;
    // The size limit comes before the image is created, so an oversized request allocates nothing.
    if (ancho <= 0 || alto <= 0 || ancho > kMaxLadoImagen || alto > kMaxLadoImagen) return false;
    const TProyeccion* proy = dc ? dc->Proyeccion() : nullptr;
    TRelieve* m = Primer_Modelo(datos);
    // One more cell in each direction than asked for, because the loops below visit both edges:
    // 256 by 256 gives 257 by 257 cells.
    if (!imagen.Crea(ancho + 1, -(alto + 1), 16, 0, nullptr)) return false;
    // The resolution is the smallest step doubled once per level: a step of 30 at level 3 gives
    // 240. With no model or a level outside 0 to 31 it stays 0.
    if (m != nullptr && nivel >= 0 && nivel < 32) resolucion = std::ldexp(datos->Relieves().Min_Paso(), nivel);
    int sin_dato = 0;
    for (int j = 0; j <= alto; ++j) {
        for (int i = 0; i <= ancho; ++i) {
            double a = kSinDato;
            TPuntoCoord c;
            if (m != nullptr && proy != nullptr && proy->Proy2D_a_Coord(transformacion * vector2D(i, j), c, -1))
                a = m->Altura(c, kSinDato);
            // A cell without data is stored as 0 but counted, so the caller can be told to ask
            // again later.
            if (a <= kSinDato) {
                ++sin_dato;
                a = 0;
            }
            // Altitudes below zero are stored as their 16-bit pattern: -5 is written as 65531 and
            // has to be read back as a signed value.
            imagen.SetPixelIndex(i, j, static_cast<uint16_t>(A_Int16(a)));
        }
    }
    // validez is the tick from which the image should be asked for again; 0 means there were no
    // gaps. The result is true even if no cell had data.
    if (sin_dato > 0) validez = plat::CurrentClock().TickCount() + kReintentoImagen;
    return true;
}

bool TVisor_Velantis_Comun::Malla_Alturas(int n, const uint8_t* puntos, size_t bytes_puntos, int16_t* alturas,
                                         size_t num_alturas, const TMatriz3& region, uint16_t id_proyeccion, int nivel,
                                         uint32_t& reintento)
{
    reintento = 0;
    if (n <= 0 || puntos == nullptr || alturas == nullptr) return false;
    // Dividing the byte count avoids an overflow that multiplying n by 3 could cause. With 10
    // bytes, at most 3 points are accepted.
    if (static_cast<size_t>(n) > bytes_puntos / 3 || static_cast<size_t>(n) > num_alturas) return false;
    if (nivel < 0 || nivel >= 32) return false;
    TRelieve* m = Primer_Modelo(datos);
    if (m == nullptr) return false;
    const double paso = std::ldexp(datos->Relieves().Min_Paso(), nivel);
    if (!(paso > 0)) return false;
    std::unique_ptr<TProyeccion> proy = Proyeccion_Registrada(id_proyeccion);
    if (!proy) return false;
    int sin_dato = 0;
    for (int k = 0; k < n; ++k) {
        // Entries that are not 0 are kept as filled by an earlier call. Since gaps are stored as
        // 0, repeating the call with the same array retries them; a point whose altitude really is
        // 0 is looked up again too.
        if (alturas[k] != 0) continue;
        const uint8_t* p = puntos + 3 * k;
        // Three bytes hold two 12-bit numbers, with the middle byte split between them. For 0x34,
        // 0x52, 0x12, x is 0x34 + 2 * 256 = 564 and y is 0x12 * 16 + 5 = 293. Both are then scaled
        // by paso and carried through region into the projection.
        const int x = p[0] + (p[1] & 0x0F) * 256;
        const int y = p[2] * 16 + (p[1] >> 4);
        TPuntoCoord c;
        double a = kSinDato;
        if (proy->Proy2D_a_Coord(region * vector2D(x * paso, y * paso), c, -1)) a = m->Altura(c, kSinDato);
        if (a <= kSinDato) {
            ++sin_dato;
            a = 0;
        }
        alturas[k] = A_Int16(a);
    }
    // Set when at least one point looked up in this call had no data.
    if (sin_dato > 0) reintento = plat::CurrentClock().TickCount() + kReintentoMalla;
    return true;
}

// ---- Slots with the base's own behaviour ----

void TVisor_Velantis_Comun::Reservado11() {}
void TVisor_Velantis_Comun::Desconecta_GPS_Parado() {}
void TVisor_Velantis_Comun::Muestra_Foto(TContenedor* /*contenedor*/, const char* /*fichero*/, bool /*flag*/,
                                         const char* /*nombre*/)
{
}
void TVisor_Velantis_Comun::Cierra_Foto() {}
bool TVisor_Velantis_Comun::Muestra_Propiedades(TElementoGPS* /*elemento*/, int /*modo*/) { return false; }
bool TVisor_Velantis_Comun::Reservado17(bool& flag)
{
    flag = false;
    return false;
}
void TVisor_Velantis_Comun::Reservado18() {}
bool TVisor_Velantis_Comun::Reservado19() { return false; }
bool TVisor_Velantis_Comun::Inicia_Timer_Animacion() { return false; }
void TVisor_Velantis_Comun::Activa_Moving_Map() {}
bool TVisor_Velantis_Comun::Reservado22() { return false; }
bool TVisor_Velantis_Comun::Click_Campo(TElementoGPS* /*elemento*/, TEnumCampo /*campo*/) { return false; }
int TVisor_Velantis_Comun::Estado_Moving_Map() { return 0; }
void TVisor_Velantis_Comun::Muestra_Lista_Balizas() {}
void TVisor_Velantis_Comun::Muestra_Lista_Rutas() {}
void TVisor_Velantis_Comun::Muestra_Lista_Tracks() {}
bool TVisor_Velantis_Comun::Es_Estado_4() { return false; }
void TVisor_Velantis_Comun::Reenvia_Activa_Moving_Map(uintptr_t /*a*/, uintptr_t /*b*/) {}
void TVisor_Velantis_Comun::Reservado31() {}
TElementoGPS* TVisor_Velantis_Comun::Elemento_En_Punto(const TPointIG& /*punto*/, int64_t& /*sub_indice*/,
                                                       bool /*flag*/)
{
    // The base finds no element and leaves sub_indice as the caller set it, so callers should
    // start it at -1.
    sub_hover = 0;
    return nullptr;
}
void TVisor_Velantis_Comun::Reservado33() {}
void TVisor_Velantis_Comun::Reservado34() {}
void TVisor_Velantis_Comun::Reservado35() {}
void TVisor_Velantis_Comun::Reservado36() {}
void TVisor_Velantis_Comun::Reservado37() {}
void TVisor_Velantis_Comun::Reservado38() {}
void TVisor_Velantis_Comun::Notifica_Datos_Modificados(TElementoGPS* /*elemento*/, uintptr_t /*valor*/) {}
bool TVisor_Velantis_Comun::Es_Ventana_Activa() { return true; }
void TVisor_Velantis_Comun::Reservado43() {}
bool TVisor_Velantis_Comun::Es_Estado_5() { return false; }
void TVisor_Velantis_Comun::Simula_Ruta_Ahora(TRuta* /*ruta*/) {}
bool TVisor_Velantis_Comun::Reservado46() { return false; }

// ---- Context menu ----

void TVisor_Velantis_Comun::Construye_Menu_Contexto(TVectorComandas& menu, bool sin_punto, bool solo_elemento,
                                                    TElementoGPS* elemento)
{
    menu.Vacia(true);
    // With an empty view there is no map menu, but the entries of a given element can still be
    // asked for with solo_elemento.
    if (Vista_Vacia() && !solo_elemento) return;
    if (!solo_elemento) {
        const int t = elemento ? elemento->Tipo_Obj() : -1;
        // The type of a single waypoint (2) is what makes the waypoint-list menu.
        const bool lista_balizas = elemento != nullptr && t == 2;
        const bool como_mapa = elemento == nullptr || t == 2 || t == 6 || t == 8;
        if (como_mapa) {
            TVectorComandas* nuevo = new TVectorComandas();
            if (!lista_balizas) nuevo->Anyade_Comanda(Command_Waypoints_450, false);
            if (!sin_punto || lista_balizas) nuevo->Anyade_Comanda(Command_Rutas_868, false);
            nuevo->Anyade_Comanda(Command_Popup_Vuelos_2214, false);
            const DString titulo = DString(Texto_Idioma_GPS(kIdiBotonNuevo)) + "..";
            menu.Anyade_Popup(titulo.c_str(), nuevo);
            menu.Anyade_Comanda(Command_General_10, false);
            menu.Anyade_Comanda(Command_Rutas_805, false);
            menu.Anyade_Comanda(Command_MovingMap_235, false);
            menu.Anyade_Comanda(Command_General_10, false);
        } else {
            menu.Anyade_Comanda(Command_Rutas_805, false);
        }
    }
    // The selected point applies to the selected element alone; for another element the index
    // would name a point of the wrong object, so -1 is passed.
    if (elemento != nullptr)
        elemento->SetMenuPopup(menu, sin_punto, solo_elemento,
                               elemento == elemento_select ? static_cast<int>(sub_select) : -1);
    else if (!sin_punto)
        menu.Anyade_Comanda(Command_Mapas_329, false);
}

// ---- Closing and saving through the continuation stack ----

void TVisor_Velantis_Comun::Apila(int32_t tipo, TElementoGPS* elemento, const char* texto)
{
    // The last entry pushed is the first to run, so steps are pushed in the reverse of the order
    // in which they should happen.
    pila.Inserta_En(new TElemPilaDlgStats(tipo, elemento, texto));
}

void TVisor_Velantis_Comun::Cancela_Pila()
{
    // Emptying the whole stack drops the steps that were waiting as well. Cancelling one save
    // therefore also cancels the closing or leaving that lay beneath it.
    pila.Vacia(true);
    tipo_dialogo = kPilaNada;
    elemento_dialogo = nullptr;
    texto_dialogo.Deletea();
}

// Maps are not gathered here, so the closing and saving steps below ask about waypoints, tracks
// and routes.
void TVisor_Velantis_Comun::Elementos_Documento(VectorP<TElementoGPS>& lista)
{
    if (datos == nullptr) return;
    datos->balizas.ObtenHijos(lista);
    datos->vuelos.ObtenHijos(lista);
    datos->rutas.ObtenHijos(lista);
}

// True means everything was closed within this call. False means that the chain was started or
// cancelled; if questions are still open, the answers carry it on through Ejecuta_Pila.
bool TVisor_Velantis_Comun::Cierra_Todo(bool saliendo)
{
    if (datos != nullptr && datos->flota.EsActivo()) {
        datos->flota.Reset_Moviles(-1, false);
        alimentacion_externa = 0;
    }
    Ejecuta_Comanda_Elemento(-1, nullptr, 0);
    // Both pointers are dropped before elements are closed, so they cannot be left pointing at one
    // that is gone.
    elemento_select = nullptr;
    elemento_hover = nullptr;
    // Pushed before the elements' questions, so it lies beneath them and runs once they have been
    // dealt with.
    Apila(saliendo ? kPilaCerrarTodoYSalir : kPilaCerrarTodo, nullptr);
    VectorP<TElementoGPS> lista;
    Elementos_Documento(lista);
    if (!Paso_Cierre(lista)) return false;
    // Nothing had to be asked, so the final step is done right here. Its entry must go first, or a
    // later run of the stack would empty the document again.
    pila.Elimina(pila.Num() - 1);
    tipo_dialogo = kPilaNada;
    elemento_dialogo = nullptr;
    Vacia_Todo(saliendo);
    return true;
}

bool TVisor_Velantis_Comun::Paso_Cierre(VectorP<TElementoGPS>& lista)
{
    // Walking backwards keeps the lower indices valid when RemoveAt closes the gap. What remains
    // are the modified elements.
    for (int i = lista.Num() - 1; i >= 0; --i) {
        TElementoGPS& e = lista[i];
        if (e.Modificado()) continue;
        Cierra_Elemento(&e);
        lista.RemoveAt(i);
    }
    if (lista.Num() == 0) return true;
    // A single element with a file of its own is saved without a question; with two or more, each
    // one is asked about.
    if (lista.Num() == 1) return Cierre_Elemento(&lista[0]);
    // Asked in the list's order: the first element ends on top.
    for (int i = lista.Num() - 1; i >= 0; --i) Apila(kPilaPreguntarGuardar, &lista[i]);
    // Even if the answers come at once, false is returned: the chain itself reaches the closing
    // entry and empties the document, and the caller must not do it again.
    Ejecuta_Pila();
    return false;
}

bool TVisor_Velantis_Comun::Cierre_Elemento(TElementoGPS* elemento)
{
    if (!elemento->Modificado()) {
        Cierra_Elemento(elemento);
        return true;
    }
    if (!Tiene_Fichero_Propio(*elemento)) {
        Pregunta_Guardar(elemento);
        return false;
    }
    DString error;
    // A failed save stops the whole chain, so the element stays open with its changes.
    if (!elemento->GravateI(error, nullptr)) {
        Cancela_Pila();
        return false;
    }
    Cierra_Elemento(elemento);
    return true;
}

void TVisor_Velantis_Comun::Pregunta_Guardar(TElementoGPS* elemento)
{
    DString texto =
        Formatea_Idioma(Texto_Idioma_GPS(kIdiFicheroModificado), {elemento->Get_Nombre().nom_fitx_ext().c_str()});
    texto += " ";
    texto += Texto_Idioma_GPS(kIdiGuardarCambios);
    // The state is recorded before the box is shown, because Fin_Pregunta_Guardar checks it and
    // refuses an answer that does not belong to a pending question.
    tipo_dialogo = kPilaPreguntarGuardar;
    elemento_dialogo = elemento;
    const int respuesta =
        datos->MessageBox(texto.c_str(), Texto_Idioma_GPS(kIdiNombreProducto), static_cast<int>(kEstiloPregunta), 0);
    // An answer given at once continues the chain now; 0 means it comes later.
    if (respuesta != 0) Fin_Pregunta_Guardar(respuesta, 0);
}

// One saving step of the chain. Each successful path ends in Ejecuta_Pila to start the next step;
// a failed write empties the stack, and an element without a usable name goes on to the file
// dialog.
void TVisor_Velantis_Comun::Paso_Guardar(TElementoGPS* elemento, bool cerrar)
{
    if (elemento->Es_Vacio()) {
        // Nothing to write: the element goes unsaved when the step closes it, and the chain goes on.
        if (cerrar) Cierra_Elemento(elemento);
        Ejecuta_Pila();
        return;
    }
    if (Tiene_Nombre(*elemento)) {
        DString error;
        if (!elemento->GravateI(error, nullptr)) {
            Cancela_Pila();
            return;
        }
        if (cerrar) Cierra_Elemento(elemento);
        else Ajusta_Vista(false, elemento);
        Ejecuta_Pila();
        return;
    }
    Dialogo_Guardar_Como(elemento, cerrar);
}

void TVisor_Velantis_Comun::Dialogo_Guardar_Como(TElementoGPS* elemento, bool cerrar)
{
    if (callback_abre_fichero == nullptr) {
        // No file dialog can answer: the chain ends as on cancel.
        Cancela_Pila();
        return;
    }
    // The types of the element's save kind; the dialog's text is the filter, which gives the
    // extension of a name chosen without one.
    TOpenFileNameOrvex peticion;
    Rellena_Peticion(peticion, TCargador::Tipo_Dialogo_Guardar(*elemento), elemento->Get_Nom_Guardar_Como().c_str(),
                     TOpenFileNameOrvex::kModoGuardar, nullptr, nullptr, -1);
    // The answer comes later through EndFileOpen: the chooser must not wait for the record.
    peticion.peticion_motor = 0;
    // The step is noted before the callback runs, since the answer is matched to the element
    // through these fields.
    tipo_dialogo = cerrar ? kPilaGuardarComoYCerrar : kPilaGuardar;
    elemento_dialogo = elemento;
    texto_dialogo = peticion.filtro;
    callback_abre_fichero(contexto_abre_fichero, peticion);
}

void TVisor_Velantis_Comun::Fin_Pregunta_Guardar(int respuesta, uintptr_t /*parametro*/)
{
    TElementoGPS* e = elemento_dialogo;
    // An answer with no matching question ends the chain instead of acting on an unknown element.
    if (tipo_dialogo != kPilaPreguntarGuardar || e == nullptr) {
        Cancela_Pila();
        return;
    }
    // No closes the element with its changes dropped; the dialog fields are cleared first so they
    // do not keep pointing at it.
    if (respuesta == kRespuestaNo) {
        tipo_dialogo = kPilaNada;
        elemento_dialogo = nullptr;
        Cierra_Elemento(e);
        Ejecuta_Pila();
    } else if (respuesta == kRespuestaSi) {
        tipo_dialogo = kPilaNada;
        // Yes saves and then closes; the chain goes on from inside Paso_Guardar.
        Paso_Guardar(e, true);
    } else {
        // Any other answer counts as cancel and keeps the element open.
        Cancela_Pila();
    }
}

int TVisor_Velantis_Comun::Guarda_Modificados()
{
    VectorP<TElementoGPS> lista;
    Elementos_Documento(lista);
    // Pushed from last to first so that saving follows the list: for W, T, R the stack receives R,
    // T, W and W is saved first.
    for (int i = lista.Num() - 1; i >= 0; --i) Apila(kPilaGuardar, &lista[i]);
    Ejecuta_Pila();
    return 0;
}

// Runs the top entry. Steps that finish at once call this method again, so one call can work
// through several entries; a step that waits for an answer returns and leaves the rest on the
// stack.
void TVisor_Velantis_Comun::Ejecuta_Pila()
{
    tipo_dialogo = kPilaNada;
    elemento_dialogo = nullptr;
    texto_dialogo.Deletea();
    if (pila.Num() == 0) return;
    TElemPilaDlgStats* entrada = &pila.Ultimo();
    // The entry leaves the stack before its step runs, because that step may run or empty the
    // stack itself. guarda keeps it alive until the switch is done, as the text of a file to open
    // is still read there.
    pila.RemoveAt(pila.Num() - 1);
    std::unique_ptr<TElemPilaDlgStats> guarda(entrada);
    tipo_dialogo = entrada->tipo;
    elemento_dialogo = entrada->elemento;
    texto_dialogo = entrada->texto;
    switch (entrada->tipo) {
    case kPilaGuardar:
        Paso_Guardar(entrada->elemento, false);
        break;
    case kPilaPreguntarGuardar:
        Pregunta_Guardar(entrada->elemento);
        break;
    case kPilaCerrarTodoYSalir:
        tipo_dialogo = kPilaNada;
        Vacia_Todo(true);
        // Called last, after the document has been emptied.
        if (callback_salir) callback_salir(contexto_salir);
        break;
    case kPilaCerrarTodo:
        tipo_dialogo = kPilaNada;
        Vacia_Todo(false);
        // What waited for the close (a file set to open) runs now.
        Ejecuta_Pila();
        break;
    case kPilaAbrirFichero:
        tipo_dialogo = kPilaNada;
        texto_dialogo.Deletea();
        // The name is read from the entry, since texto_dialogo has just been cleared.
        Abre_Archivo(TStringNomFitx(entrada->texto.c_str()), true);
        break;
    default:
        break;
    }
}

void TVisor_Velantis_Comun::Vacia_Todo(bool saliendo)
{
    if (datos == nullptr) return;
    datos->flota.Vacia();
    datos->vuelos.Elimina_Marcados();
    // Saving the workspace has to come before the containers are emptied below, or there would be
    // nothing left to write. Without a configuration it is saved as well.
    if (saliendo && (Config == nullptr || Config->Windows.Cargar_Ultimos_Objetos)) {
        // The program is ending: a workspace that cannot be written is told in the log.
        DString error;
        if (!Guarda_Conjunto(nombre_conjunto, error) && !error.IsEmpty()) RegistraComun(error.c_str(), true);
    }
    // Proyeccion_Ultimo_Mapa hands the view the address of a map's projection, so the view lets go
    // of it before the maps are emptied.
    dc->Libera_Proyeccion();
    {
        TRelojTierra reloj;
        datos->Charts().Vacia();
        datos->balizas.Vacia();
        datos->rutas.Vacia();
        datos->vuelos.Vacia();
        datos->Relieves().Vacia();
        datos->Charts().Actualiza_Orden();
    }
    bloqueo_edicion = 0;
    Ajusta_Vista(false, nullptr);
    dc->Set_Escala(-1.0);
    dc->Reset_Scrollbars(TZoomScrolls::kScrollH | TZoomScrolls::kScrollV);
    Pide_Repintado(OpcionesVisor);
}

// ---- The view ----

void TVisor_Velantis_Comun::Pide_Repintado(const TOpcionesRepintado* opciones)
{
    // Before the first paint there is no earlier picture to mark as out of date, so just the
    // repaint is asked for.
    if (pintado_una_vez) dc->mapa_cambiado = 1;
    dc->Invalida(opciones);
}

bool TVisor_Velantis_Comun::Documento_Vacio() { return datos == nullptr || datos->Vacio(); }

bool TVisor_Velantis_Comun::Vista_Vacia()
{
    if (dc->Proyeccion() == nullptr) return true;
    if (datos == nullptr) return true;
    // An active fleet counts as content, so the view is not empty even with no map loaded; a
    // projection is needed in both cases.
    if (datos->flota.EsActivo()) return false;
    return !datos->Charts().HayMapas();
}

double TVisor_Velantis_Comun::Escala_Relativa()
{
    if (Vista_Vacia()) return 0;
    const TMapa* m = datos->Charts().Get_Last_Map();
    const double ppm = m ? m->Get_Pixeles_Metro() : 0;
    // The ratio of the view's scale to that of the last map: 0.5 against 0.25 gives 2, meaning the
    // map is shown at twice its own size. A missing map or a scale of 0 gives 0, which avoids the
    // division.
    return ppm > 0 ? dc->Escala() / ppm : 0;
}

bool TVisor_Velantis_Comun::Posicion_Centro(TPuntoCoord& posicion)
{
    if (Vista_Vacia()) return false;
    double s;
    return dc->Centro(posicion, s);
}

bool TVisor_Velantis_Comun::Para_Moving_Map()
{
    if (datos == nullptr || !datos->flota.EsActivo()) return false;
    datos->flota.Reset_Moviles(0, false);
    Actualiza_Checks(0, 0);
    return true;
}

void TVisor_Velantis_Comun::Sigue_Elemento(TElementoGPS* elemento)
{
    if (datos == nullptr) return;
    // Following needs the moving map, so it is started first if the fleet is not active yet.
    if (!datos->flota.EsActivo()) Activa_Moving_Map();
    datos->flota.Consulta_Movil(elemento, 0, false);
}

bool TVisor_Velantis_Comun::Pide_Texto(const char* prompt, int32_t tipo, const char* inicial, bool& pendiente)
{
    if (callback_pide_texto == nullptr) return false;
    tipo_dialogo = tipo;
    // Set before the callback, so an answer given during the call already finds the request marked
    // as pending.
    pendiente = true;
    callback_pide_texto(contexto_pide_texto, prompt, Texto_Idioma_GPS(kIdiNombreProducto), inicial);
    return true;
}

void TVisor_Velantis_Comun::Borra_Fondo()
{
    uint32_t color = kColorFondoDefecto;
    // Night vision overrides the configured background with 0, which is black.
    if (Config) color = Config->Windows.Vision_Nocturna ? 0 : static_cast<uint32_t>(int(Config->Colores.Color_Fondo_Mapa_tn));
    dc->Borra_Fondo(TColorIG(color));
}

bool TVisor_Velantis_Comun::Estado_Vista(TEstadoVista& estado)
{
    // The visible rectangle has to be computed before rect_geo is read below. On failure estado
    // may be partly filled, so the result must be checked.
    if (dc->Proyeccion() == nullptr || !dc->Calcula_Rect_Visible()) return false;
    estado.rect.Vacia();
    if (!estado.rect.Incluye_Rectf(dc->rect_geo)) return false;
    estado.modo_vista = dc->modo;
    // The camera and its target are stored for mode 2 alone; in other modes estado keeps the
    // values it came with.
    if (dc->modo == 2) {
        const TProyeccion* p = dc->Proyeccion();
        p->Proy_a_Coord(dc->ojo, estado.camara, -1);
        p->Proy_a_Coord(dc->objetivo, estado.objetivo, -1);
    }
    estado.rotacion = dc->rotacion;
    estado.inclinacion = static_cast<float>(dc->inclinacion);
    return true;
}

bool TVisor_Velantis_Comun::Aplica_Estado_Vista(const TEstadoVista& estado)
{
    if (dc->Proyeccion() == nullptr || !estado.rect.valido) return false;
    if (estado.modo_vista == 2) {
        dc->Situa_Camara(2, estado.camara, estado.objetivo, estado.rotacion, estado.inclinacion);
    } else {
        // The rotation is set before the fit, so the rectangle is fitted with the saved rotation
        // in place. The inclination is applied in mode 2 alone.
        dc->SetEstado(estado.rotacion);
        dc->Ajusta_A_Rectangulo(estado.rect, false);
    }
    return true;
}

void TVisor_Velantis_Comun::Proyeccion_Ultimo_Mapa()
{
    const TMapa* m = datos ? datos->Charts().Get_Last_Map() : nullptr;
    if (m == nullptr) return;
    dc->Set_Proyeccion(&m->Proyeccion());
    dc->SetEstado(0);
    dc->Set_Escala(1.0);
}

void TVisor_Velantis_Comun::Mapa_Vacio_Extension(const TRectCoord& extension, const TProyeccion* proyeccion)
{
    if (datos == nullptr) return;
    // The map belongs to this pointer until the set has accepted it; if calibration or adding
    // fails, it is freed on return.
    std::unique_ptr<TMapa> mapa(new TMapa(&datos->Charts()));
    int ancho = 0, alto = 0;
    dc->Obten_Tamany_View(ancho, alto);
    // A view with no size yet would make the calibration impossible, so a square of 500 by 500 is
    // used.
    if (ancho <= 0 || alto <= 0) ancho = alto = kLadoVistaDefecto;
    DString mensaje;
    bool cancelado = false;
    if (mapa->Calibra_Punto_Escala(extension, ancho, alto, proyeccion) &&
        datos->Charts().Anyade_Mapa(mapa.get(), 0, mensaje, cancelado)) {
        mapa.release();
        dc->Set_Escala(1.0);
        Proyeccion_Ultimo_Mapa();
        return;
    }
    // Without a map the view is left with no projection, which Vista_Vacia reports as empty.
    dc->Libera_Proyeccion();
}

// Brings the view in line with the document after a change. The present centre and scale are kept
// where they can be; otherwise, or when fit is set, the view is fitted to the extent of the data.
void TVisor_Velantis_Comun::Ajusta_Vista(bool fit, TElementoGPS* elemento)
{
    if (datos == nullptr) return;
    TRectCoord extension;
    datos->Rect_Datos(extension, true);
    dc->extension_datos = extension;
    bool forzar = fit;
    TPuntoCoord centro;
    // Centre and scale are read before the projection can be replaced below, and they are put back
    // at the end when no fit is forced.
    double escala = 0;
    if (Vista_Vacia()) forzar = true;
    else if (!dc->Centro(centro, escala)) forzar = true;
    dc->mapa_cambiado = 1;
    vista_ajustada = 1;
    dc->Update_Scrollbars(0);
    Pide_Repintado(nullptr);

    // The view's projection: Mercator, unless the elevation model brings one in metres.
    TProyeccion proyeccion;
    proyeccion.Set_Tipo(2);
    if (TRelieve* m = Primer_Modelo(datos)) {
        TProyeccion del_modelo;
        if (m->GetProyeccion(del_modelo) && del_modelo.En_Metros()) proyeccion.Copia(&del_modelo);
    }

    TCjtoCharts& charts = datos->Charts();
    if (charts.HayMapas()) {
        const VectorP<TMapa>& mapas = charts.Mapas();
        // A lone empty map stands in for real ones and carries the projection chosen earlier. If
        // the elevation model now calls for another, the view may not be kept as it is and the map
        // is rebuilt.
        const bool distinta = mapas.Num() == 1 && mapas.Existe(0) && mapas[0].Es_Vacio() &&
                              !TProyeccion::Igual(proyeccion, mapas[0].Proyeccion());
        const TMapa* ultimo = charts.Get_Last_Map();
        if (((ultimo && ultimo->Marcado()) || !forzar) && !distinta && dc->Calcula_Rect_Visible()) {
            TRectCoord vista;
            // The present view is kept if it still meets the data, or if no fit was asked for;
            // listeners are told before leaving.
            if (vista.Incluye_Rectf(dc->rect_geo) && (vista.Intersecta(extension) || !forzar)) {
                Notifica_Datos_Modificados(elemento, 0);
                return;
            }
        }
    }
    const TMapa* ultimo = charts.Get_Last_Map();
    // An empty last map was made to fit an earlier extent. It is dropped, with the projection
    // released first, and made anew from the present data just below.
    if (ultimo && ultimo->Es_Vacio()) {
        dc->Libera_Proyeccion();
        charts.Vacia();
        bloqueo_edicion = 0;
    }
    if (!charts.HayMapas() && extension.valido) Mapa_Vacio_Extension(extension, &proyeccion);
    Notifica_Datos_Modificados(elemento, 0);
    if (!forzar) {
        // A scale of practically 0 cannot be restored, so the centre is then left alone.
        if (escala > 1e-8) dc->Centra(centro, escala);
    } else if (extension.valido) {
        dc->Ajusta_A_Rectangulo(extension, false);
    }
}
