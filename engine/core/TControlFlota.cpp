/*
 * Keeps the list of mobiles followed on the moving map, the real-time threads, the selection, and
 * the lists of destinations and recent targets. Records come in through Recibe_Datos, which finds
 * or makes the mobile by sender name and adds the record to it; an empty name marks a mobile that
 * is not remote. The lock cs guards the mobiles, the indices and the thread slots, and must be
 * re-entrant, since methods that hold it call others that take it. It must not be held while
 * stopping a thread, whose last records need it.
 */
#include "core/TControlFlota.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/RegistraComun.h"
#include "base/TConfig.h"
#include "base/TStringNomFitx.h"
#include "core/PalabrasPeticion.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TDatos_Velantis.h"
#include "core/TThreadTiempoReal.h"
#include "data/TGeoCode.h"
#include "data/TListaGeoCodes.h"
#include "data/TThreadBlockElem.h"
#include "data/TValCampo.h"
#include "geodesy/TListaProyecciones.h"
#include "geodesy/TProyeccionVirtual.h"
#include "geodesy/TRectCoord.h"
#include "graphics/IDC_ZedazuDEV.h"
#include "graphics/IDCcoord.h"
#include "gps/TThreadEnvioPuntosMLP.h"
#include "platform/ui/UiHooks.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// The data fields the fleet answers itself.
constexpr TEnumCampo kCampoEstadoTextos = 49;
constexpr TEnumCampo kCampoHoraLocal = 86;
constexpr TEnumCampo kCampoContador = 90;
constexpr TEnumCampo kCampoEstadoFlota = 330;
constexpr TEnumCampo kCampoTiempoDatos = 601;
constexpr TEnumCampo kCampoNombreSelect = 602;
// The fleet's icon number.
constexpr int kIconoFlota = 7;
// The port number of the pseudo-port without a serial device.
constexpr int32_t kPuertoSinDispositivo = -104;
// Below this size both ways the extent of the mobiles grows by kAmpliaExtremos on every side.
constexpr double kMinExtremos = 50;
constexpr double kAmpliaExtremos = 500;

// Whether the setting AskMovingMapTrackName is on.
bool Pregunta_Nombre_Track()
{
    return Config && static_cast<bool>(Config->TiempoReal.AskMovingMapTrackName);
}

}  // namespace

TControlFlota::TControlFlota(TDatos_Velantis* document)
    : TElementoGPS(TOG_FLOTA, nullptr), oculto(0), moviles(10, 10, true), documento(document), indice_select(-1),
      indice_propio(-1), historicos(nullptr), destinos(nullptr), baliza_destino(nullptr), ultimo_parametro(nullptr),
      ultima_fuente(-1), hilos{}, aviso_limite_remotos(false), fallo_guardar_historicos(false)
{
    Asegura_Movil();
}

TControlFlota::~TControlFlota()
{
    // The threads stop first: until then they can still deliver records to the mobiles deleted
    // below.
    Para_Servicio(-1);
    delete historicos;
    delete destinos;
    TLock l(&cs, true);
    Borra_Moviles();
}

void TControlFlota::Borra_Moviles()
{
    moviles.Vacia(true);
    indice_select = -1;
    indice_propio = -1;
}

void TControlFlota::Vacia()
{
    TLock l(&cs, true);
    Borra_Moviles();
    // Unlike Vacia_Moviles, this leaves the threads running and one fresh mobile in the list.
    Asegura_Movil();
}

void TControlFlota::Asegura_Movil()
{
    TLock l(&cs, true);
    if (moviles.Num() > 0) return;
    auto* m = new TDatosMovilMovingMap(documento, this);
    moviles.Inserta_En(m, 0);
    if (Config == nullptr) return;
    TPuntoCoord ultima;
    const DString texto = Config->TiempoReal.LastGPSPosition;
    // LastGPSPosition is text with a comma between its parts, read as latitude and longitude; if
    // it does not parse or is not valid, the mobile simply starts without a position.
    if (!ultima.Set_Texto(texto.c_str(), ",", kProyLatLon) || !ultima.Valido()) return;
    m->Ultimo_Punto()->posicion = ultima;
    // The restored position gets the present time, not the time at which it was received.
    m->Ultimo_Punto()->tiempo.Set_Ahora();
}

TDatosMovilMovingMap* TControlFlota::Movil(int i)
{
    TLock l(&cs, true);
    // i is not checked here. The lock ends with the call, so the pointer holds only while no one
    // removes the mobile.
    return &moviles[i];
}

int TControlFlota::Num_Moviles() const
{
    TLock l(&cs, true);
    return moviles.Num();
}

int TControlFlota::Busca_Track(const TVolGPS* track) const
{
    TLock l(&cs, true);
    for (int i = 0; i < moviles.Num(); ++i)
        if (moviles[i].track == track) return i;
    return -1;
}

TDatosMovilMovingMap* TControlFlota::Movil_GPS()
{
    TLock l(&cs, true);
    for (int i = 0; i < moviles.Num(); ++i)
        if (moviles[i].nombre.IsEmpty()) return &moviles[i];
    return nullptr;
}

int TControlFlota::Nuevo_Movil(int source, const DString& name)
{
    TLock l(&cs, true);
    auto* m = new TDatosMovilMovingMap(documento, this);
    m->fuente = source;
    m->nombre = name;
    Empieza_Track(source, *m);
    const int i = moviles.Inserta_En(m);
    if (moviles.Num() == 1) indice_select = i;
    return i;
}

int TControlFlota::Busca_Movil(int source, const DString& name, bool& created)
{
    TLock l(&cs, true);
    // Unnamed records are matched by source as well, so two sources do not share an unnamed
    // mobile; named ones are matched by name alone, whatever source they come from.
    if (name.IsEmpty()) {
        created = true;
        for (int i = 0; i < moviles.Num(); ++i) {
            TDatosMovilMovingMap& m = moviles[i];
            if (m.fuente != source || !m.nombre.IsEmpty()) continue;
            if (m.track == nullptr) Empieza_Track(source, m);
            return i;
        }
        return Nuevo_Movil(source, name);
    }
    int remotos = 0;
    for (int i = 0; i < moviles.Num(); ++i) {
        TDatosMovilMovingMap& m = moviles[i];
        if (m.nombre.IsEmpty()) continue;
        ++remotos;
        if (m.nombre != name) continue;
        if (m.track != nullptr) return i;
        // A named mobile that lost its track is replaced by a new one at the end of the list, so
        // its former data do not carry over.
        moviles.Elimina(i);
        return Nuevo_Movil(source, name);
    }
    // Reached only for an unknown name, so remotos counts all the named mobiles, and a sender
    // already in the list is still served when the fleet is full. The warning is logged once until
    // Vacia_Moviles rearms it.
    if (remotos >= kMaxMovilesRemotos) {
        if (!aviso_limite_remotos) {
            DString aviso;
            aviso.Dsprintf("Fleet full: %d remote mobiles; records of new senders are refused", kMaxMovilesRemotos);
            RegistraComun(aviso.c_str(), true);
            aviso_limite_remotos = true;
        }
        return -1;
    }
    created = true;
    return Nuevo_Movil(source, name);
}

void TControlFlota::Empieza_Track(int source, TDatosMovilMovingMap& mobile)
{
    TVolGPS* track = nullptr;
    if (!Pregunta_Nombre_Track() && documento) {
        TStringNomFitx nombre;
        mobile.Nombre_Track(nombre);
        track = documento->Busca_o_Crea_Track(nombre);
    }
    mobile.Set_Track(source, track);
}

void TControlFlota::Vacia_Moviles(bool flag)
{
    {
        // A block of its own, so that cs is free while Para_Servicio waits. The mobiles are
        // deleted after the threads have ended, or a late record could add one again.
        TLock l(&cs, true);
        for (int i = 0; i < moviles.Num(); ++i) moviles[i].Clear_Fix(flag);
    }
    Para_Servicio(-1);
    TLock l(&cs, true);
    Borra_Moviles();
    aviso_limite_remotos = false;
}

void TControlFlota::Reset_Moviles(int source, bool flag)
{
    Para_Servicio(source);
    TLock l(&cs, true);
    for (int i = moviles.Num() - 1; i >= 0; --i)
        if (source < 0 || moviles[i].fuente == source) moviles[i].Clear_Fix(flag);
    ultima_fuente = -1;
    Selecciona_Con_Fix();
    if (!EsActivo_Servicio(indice_propio)) indice_propio = -1;
}

void TControlFlota::Reset_Moviles_Id(TElementoGPS* element)
{
    // Detaches the mobiles from element, be it their target, route or track, so that they keep no
    // pointer to it.
    TLock l(&cs, true);
    for (int i = 0; i < moviles.Num(); ++i) {
        TDatosMovilMovingMap& m = moviles[i];
        TThreadBlockElem guarda(&m, true);
        // A target or previous target that is the element or one of its route points.
        const auto* lista = dynamic_cast<const TTrackRutaBase*>(element);
        const auto es_del_elemento = [&](const TBaliza* b) {
            return b != nullptr && (b == element || (lista && lista->route_points_owner->Balizas().Busca(b) >= 0));
        };
        if (es_del_elemento(m.destino) || es_del_elemento(m.destino_previo)) {
            m.Set_Destino(nullptr);
            m.Reset_Statistics();
        }
        if (element == m.ruta) {
            m.Set_Ruta(nullptr, 0);
            m.Reset_Statistics();
        }
        if (element == m.track) m.track = nullptr;
    }
}

// Refused when there is already an own mobile, when the first port is the pseudo-port, or when
// nothing is active.
bool TControlFlota::Puede_Propio()
{
    {
        TLock l(&cs, true);
        if (indice_propio >= 0) return false;
    }
    if (Config && Config->Puertos.Existe(0) && Config->Puertos.Get_Puerto(0).Puerto == kPuertoSinDispositivo)
        return false;
    return EsActivo();
}

bool TControlFlota::Hay_Propio()
{
    TLock l(&cs, true);
    return indice_propio >= 0 && EsActivo();
}

int TControlFlota::Crea_Propio()
{
    TLock l(&cs, true);
    // The own mobile is the first of the list, whatever it holds; an empty list gets one so that
    // index 0 exists.
    indice_propio = 0;
    if (moviles.Num() == 0) moviles.Inserta_En(new TDatosMovilMovingMap(documento, this), 0);
    moviles[0].activo = 1;
    indice_select = 0;
    return 0;
}

void TControlFlota::Quita_Propio()
{
    TLock l(&cs, true);
    if (moviles.Existe(indice_propio)) moviles[indice_propio].activo = 0;
    indice_propio = -1;
    Selecciona_Con_Fix();
}

bool TControlFlota::EsActivo()
{
    TLock l(&cs, true);
    for (int i = 0; i < moviles.Num(); ++i)
        if (moviles[i].Has_Fix()) return true;
    // A running thread is enough, even before the first fix; and an old fix is enough after the
    // threads have stopped.
    for (TThreadTiempoReal* h : hilos)
        if (h) return true;
    return false;
}

bool TControlFlota::EsActivo_Servicio(int source)
{
    if (source < 0) return EsActivo();
    if (source >= kNumServicios) return false;
    TLock l(&cs, true);
    return hilos[source] != nullptr;
}

bool TControlFlota::EsActivo_Servicio2()
{
    // Slot 2 is shared by every source other than 0 and 1; see Slot.
    return EsActivo_Servicio(2);
}

bool TControlFlota::Hay_Moviles_Visibles()
{
    TLock l(&cs, true);
    for (int i = 0; i < moviles.Num(); ++i)
        if (moviles[i].Has_Fix() && moviles[i].mostrado) return true;
    return false;
}

bool TControlFlota::Opcion_Config()
{
    return Config && static_cast<bool>(Config->TiempoReal.GravarTrack_MovingMap);
}

int TControlFlota::Slot(int source)
{
    // 0 gives 0, 1 gives 1, and 5 or -1 gives 2.
    return source == 0 || source == 1 ? source : 2;
}

void TControlFlota::Arranca_Servicio(int source, void* parameter)
{
    {
        TLock l(&cs, true);
        ultima_fuente = source;
        ultimo_parametro = parameter;
    }
    // Whatever runs in the slot ends first, even for another source: source 3 and source 5 both
    // use slot 2 and cannot run together.
    Para_Servicio(Slot(source));
    TThreadTiempoReal* hilo = TThreadTiempoReal::Crea(source, this);
    if (hilo == nullptr) {
        RegistraComun("No real-time thread could be made for the moving map", true);
        return;
    }
    {
        TLock l(&cs, true);
        // Entered in its slot before it starts, so that Para_Servicio can find it: that call is
        // what stops and deletes it if the start fails.
        hilos[Slot(source)] = hilo;
    }
    if (hilo->Arranca(parameter)) return;
    RegistraComun("The real-time thread of the moving map did not start", true);
    Para_Servicio(Slot(source));
}

void TControlFlota::Inicia_Moving_Map(int source, void* parameter)
{
    // A negative source starts nothing but still drops the selection, which is then chosen anew
    // when next asked for.
    if (source >= 0) Arranca_Servicio(source, parameter);
    TLock l(&cs, true);
    indice_select = -1;
}

void TControlFlota::Para_Servicio(int source)
{
    if (source < 0) {
        for (int s = 0; s < kNumServicios; ++s) Para_Servicio(s);
        return;
    }
    if (source >= kNumServicios) return;
    TThreadTiempoReal* hilo;
    {
        TLock l(&cs, true);
        // Taking the pointer and clearing the slot under one lock gives the thread to a single
        // caller; a second call finds null and returns, so the thread is not deleted twice.
        hilo = hilos[source];
        hilos[source] = nullptr;
    }
    if (hilo == nullptr) return;
    // The thread's last records need the fleet's lock, so it is waited for without it.
    plat::SetWaitCursor(true);
    hilo->Para();
    delete hilo;
    plat::SetWaitCursor(false);
}

void TControlFlota::Nuevo_Punto(const TDatosGPSActual& record)
{
    TLock l(&cs, true);
    ultimo_registro = record;
    // With several mobiles the record's owner is not looked up here, so only ultimo_registro keeps
    // it.
    if (moviles.Num() == 1) moviles[0].ultimo = record;
}

bool TControlFlota::Recibe_Datos(int source, const TDatosGPSActual& record)
{
    TLock l(&cs, true);
    hora_ultimos_datos.Set_Ahora();
    bool creado = false;
    const int i = Busca_Movil(source, record.Nombre_Movil, creado);
    if (!moviles.Existe(i)) return false;
    return moviles[i].Anyade(1, record);
}

void TControlFlota::Marca_Hora_Datos()
{
    TLock l(&cs, true);
    hora_ultimos_datos.Set_Ahora();
}

TDatosGPSActual TControlFlota::Ultimo_Registro()
{
    TLock l(&cs, true);
    return ultimo_registro;
}

int TControlFlota::Indice_Select()
{
    TLock l(&cs, true);
    if (moviles.Num() == 0) return -1;
    // This can still give -1, when no mobile has a record with a usable time.
    if (!moviles.Existe(indice_select)) indice_select = Indice_Mas_Reciente();
    return indice_select;
}

TDatosMovilMovingMap* TControlFlota::Movil_Seleccion_Valida()
{
    if (moviles.Num() == 0) return nullptr;
    // The caller holds cs. A lone mobile is chosen even without any record; Indice_Select would
    // give -1 for it if nothing was selected before.
    if (moviles.Num() == 1) indice_select = 0;
    if (!moviles.Existe(indice_select)) indice_select = Indice_Mas_Reciente();
    return moviles.Existe(indice_select) ? &moviles[indice_select] : nullptr;
}

TDatosMovilMovingMap* TControlFlota::Movil_Select()
{
    TLock l(&cs, true);
    TDatosMovilMovingMap* m = Movil_Seleccion_Valida();
    // A track the document no longer holds is forgotten here, before a caller can use the pointer.
    if (m && m->track && documento && !documento->Contiene_Track(m->track)) m->track = nullptr;
    return m;
}

int TControlFlota::Indice_Mas_Reciente()
{
    TLock l(&cs, true);
    TTempsUTC ahora;
    ahora.Set_Ahora();
    int mejor = -1;
    for (int i = 0; i < moviles.Num(); ++i) {
        const TTempsUTC& t = moviles[i].ultimo.Hora;
        // Mobiles without a time and those ahead of the clock are passed over, or a sender with a
        // wrong clock would keep winning. With 10:00, 10:05, 10:05 and 10:30 at 10:10, the answer
        // is 1: the strict comparison keeps the first of equals.
        if (t.is_NULL() || t > ahora) continue;
        if (mejor < 0 || t > moviles[mejor].ultimo.Hora) mejor = i;
    }
    return mejor;
}

void TControlFlota::Selecciona(const TDatosMovilMovingMap* mobile)
{
    TLock l(&cs, true);
    const int i = moviles.Busca(mobile);
    if (i >= 0) indice_select = i;
}

void TControlFlota::Selecciona_Con_Fix()
{
    TLock l(&cs, true);
    indice_select = -1;
    for (int i = 0; i < moviles.Num(); ++i)
        if (moviles[i].Has_Fix()) {
            indice_select = i;
            return;
        }
}

TDatosMovilMovingMap* TControlFlota::Movil_Posicion()
{
    // The caller holds cs. Falls back to the first mobile with a fix, then to the first of all,
    // where Movil_Select goes by the latest record time.
    if (!moviles.Existe(indice_select)) Selecciona_Con_Fix();
    if (!moviles.Existe(indice_select) && moviles.Num() > 0) indice_select = 0;
    return moviles.Existe(indice_select) ? &moviles[indice_select] : nullptr;
}

bool TControlFlota::Posicion_Select(TPuntoCoord& out)
{
    TLock l(&cs, true);
    out = TPuntoCoord();
    TDatosMovilMovingMap* m = Movil_Posicion();
    return m && m->Get_Current_Position(out);
}

bool TControlFlota::Posicion_Select2(TPuntoCoord& out)
{
    TLock l(&cs, true);
    out = TPuntoCoord();
    TDatosMovilMovingMap* m = Movil_Posicion();
    return m && m->Posicion_Destino(out);
}

bool TControlFlota::Ultimo_Punto_Track(TPuntoCoord& out)
{
    out = TPuntoCoord();
    TVolGPS* track = nullptr;
    {
        TLock l(&cs, true);
        TDatosMovilMovingMap* m = Movil_Select();
        // Only the pointer is taken under cs; the points are read under the track's own lock, with
        // the fleet free for the threads.
        if (m) track = m->track;
    }
    if (track == nullptr) return false;
    TThreadBlockElem guarda(track, false);
    if (track->puntos.Num() == 0) return false;
    out = track->puntos[track->puntos.Num() - 1].posicion;
    return true;
}

bool TControlFlota::Destino_Select(TGeoCode& out)
{
    TLock l(&cs, true);
    TDatosMovilMovingMap* m = Movil_Select();
    if (m == nullptr) return false;
    const TBaliza* punto = m->destino;
    if (m->ruta) {
        // On a route the destination is its last point, not m->destino: with 5 points,
        // Punto_Ruta(4).
        punto = m->ruta->Punto_Ruta(m->ruta->route_points_owner ? m->ruta->route_points_owner->Num_Balizas() - 1 : -1);
        if (punto == nullptr) return false;
    }
    if (punto == nullptr) return false;
    out.label = punto->nombre_baliza;
    out.posicion = punto->posicion;
    return true;
}

void TControlFlota::Texto_Posicion(DString& projection, DString& label1, DString& label2, DString& value1,
                                   DString& value2)
{
    const int sistema = Config ? static_cast<int>(Config->Coordenadas.Sistema) : kProyLatLon;
    const TProyeccionVirtual* proy = Lista_Proyecciones ? Lista_Proyecciones->Busca_Tipo(sistema) : nullptr;
    projection = proy ? proy->Nombre_Largo() : "";
    label1 = sistema == kProyLatLon ? "LAT" : "X";
    label2 = sistema == kProyLatLon ? "LON" : "Y";
    value1 = "";
    value2 = "";
    TPuntoCoord pos;
    {
        TLock l(&cs, true);
        TDatosMovilMovingMap* m = Movil_GPS();
        // The position is that of the unnamed mobile, not of the selected one. Without it both
        // values stay empty, while the name and the labels are already filled in.
        if (m == nullptr || !m->Get_Current_Position(pos)) return;
    }
    DString texto;
    pos.Texto_Sistema(sistema, texto, true);
    std::string t = texto.c_str();
    if (sistema == kProyUTM) {
        const size_t tab = t.find('\t');
        // In UTM the first tab becomes a space, so the split below falls on the second: parts a, b
        // and c end as "a b" and "c".
        if (tab != std::string::npos) t[tab] = ' ';
    }
    const size_t tab = t.find('\t');
    value1 = t.substr(0, tab).c_str();
    if (tab != std::string::npos) value2 = t.substr(tab + 1).c_str();
}

int TControlFlota::Localiza(IDCcoord& dc, int tolerance, const TPointIG& point)
{
    TLock l(&cs, true);
    for (int i = 0; i < moviles.Num(); ++i) {
        TDatosMovilMovingMap& m = moviles[i];
        TPuntoCoord pos;
        TPointIG p;
        if (!m.mostrado || !m.Get_Current_Position(pos) || !dc.cvar_Punto(pos, p)) continue;
        // Horizontal plus vertical distance, in 64 bits so that far-off points do not overflow.
        // With a tolerance of 10, offsets 6 and 3 hit, 6 and 4 do not. The first hit in list order
        // is returned, not the nearest.
        if (std::abs(int64_t(p.x) - point.x) + std::abs(int64_t(p.y) - point.y) < tolerance) return i;
    }
    return -1;
}

TDatosMovilMovingMap* TControlFlota::Seleccionado()
{
    // The caller holds cs. No substitute is looked for, so an action on the selection does nothing
    // when there is none.
    return moviles.Existe(indice_select) ? &moviles[indice_select] : nullptr;
}

void TControlFlota::Con_Seleccionado(void (*operation)(TDatosMovilMovingMap&))
{
    TLock l(&cs, true);
    // The operation runs with cs held, so the mobile cannot be removed under it.
    if (TDatosMovilMovingMap* m = Seleccionado()) operation(*m);
}

void TControlFlota::Select_Corta_Track()
{
    Con_Seleccionado([](TDatosMovilMovingMap& m) { m.Corta_Tramo(); });
}

void TControlFlota::Select_Borra_Tramo()
{
    Con_Seleccionado([](TDatosMovilMovingMap& m) { m.Borra_Ultimo_Tramo(); });
}

void TControlFlota::Select_Reset_Datos()
{
    Con_Seleccionado([](TDatosMovilMovingMap& m) { m.Reset_Statistics(); });
}

void TControlFlota::Select_Color_Tramo()
{
    Con_Seleccionado([](TDatosMovilMovingMap& m) { m.Nuevo_Tramo(); });
}

void TControlFlota::Select_Estilo_Tramo()
{
    Con_Seleccionado([](TDatosMovilMovingMap& m) { m.Cierra_Tramo(); });
}

void TControlFlota::Select_Reset_Contador1()
{
    Con_Seleccionado([](TDatosMovilMovingMap& m) { m.Reset_Contador(0); });
}

void TControlFlota::Select_Reset_Contador2()
{
    Con_Seleccionado([](TDatosMovilMovingMap& m) { m.Reset_Contador(1); });
}

void TControlFlota::Select_Reset_Contador3()
{
    Con_Seleccionado([](TDatosMovilMovingMap& m) { m.Reset_Contador(2); });
}

bool TControlFlota::Select_Alarma(int& slot, float& value, bool& on)
{
    TLock l(&cs, true);
    TDatosMovilMovingMap* m = Seleccionado();
    return m && m->Get_Alarma(slot, value, on);
}

void TControlFlota::Select_Set_Alarma(int slot, float value, bool on)
{
    TLock l(&cs, true);
    if (TDatosMovilMovingMap* m = Seleccionado()) m->Set_Alarma(slot, value, on);
}

void TControlFlota::Select_Accion1()
{
    // Sets the recorded maximum altitude back to 0; Select_Accion2 does the same for speed.
    Con_Seleccionado([](TDatosMovilMovingMap& m) { m.altitud_max = 0; });
}

void TControlFlota::Select_Accion2()
{
    Con_Seleccionado([](TDatosMovilMovingMap& m) { m.velocidad_max = 0; });
}

TDatosMovilMovingMap* TControlFlota::Movil_Destino()
{
    // The caller holds cs. The unnamed mobile has precedence over the selected one as receiver of
    // targets and routes.
    TDatosMovilMovingMap* m = Movil_GPS();
    return m ? m : Movil_Select();
}

void TControlFlota::Fija_Objetivo(TBaliza* waypoint)
{
    TLock l(&cs, true);
    TDatosMovilMovingMap* m = Movil_Destino();
    if (m != nullptr) m->Set_Destino(waypoint);
}

void TControlFlota::Anyade_Historico(TBaliza* waypoint)
{
    {
        TLock l(&cs, true);
        if (Movil_Destino() == nullptr) return;
        Fija_Objetivo(waypoint);
    }
    // A null waypoint has gone to the mobile as its target but adds nothing to the history. The
    // list is updated and saved after cs is released, so the file write does not hold up incoming
    // records.
    if (waypoint == nullptr) return;
    TGeoCode lugar;
    lugar.label = waypoint->nombre_baliza;
    lugar.posicion = waypoint->posicion;
    Historicos_Anyade(lugar);
}

void TControlFlota::Consulta_Movil(TElementoGPS* element, int point, bool flag)
{
    auto* route = dynamic_cast<TRuta*>(element);
    // dynamic_cast gives null both for a null element and for one that is no route. Null goes on
    // and takes the route away; another kind of element is ignored.
    if (element != nullptr && route == nullptr) return;
    TLock l(&cs, true);
    TDatosMovilMovingMap* m = Movil_Destino();
    if (m == nullptr) return;
    TThreadBlockElem guarda(m, true);
    m->fuera_ruta = flag ? 1 : 0;
    m->Set_Ruta(route, point);
}

TListaGeoCodes* TControlFlota::Lee_Lista_GeoCodes(const char* file)
{
    auto* lista = new TListaGeoCodes();
    TStringNomFitx nombre(file);
    nombre.Set_Path_Exe();
    lista->Set_Nombre(nombre);
    DString error;
    // A missing file gives an empty list, which already has its name and can be saved later. The
    // caller owns the list.
    if (nombre.Verifica_Existencia_Archivo()) lista->Lee(nombre, error, nullptr);
    return lista;
}

TListaGeoCodes* TControlFlota::GetMyDestinations()
{
    if (destinos == nullptr) {
        destinos = Lee_Lista_GeoCodes(kFicheroDestinos);
        destinos->SortBy(0);
    }
    return destinos;
}

bool TControlFlota::SaveMyDestinations(DString& error)
{
    if (destinos == nullptr) return false;
    return destinos->GravateI(error, nullptr);
}

TGeoCode* TControlFlota::GetHome()
{
    return GetMyDestinations()->GetHome();
}

void TControlFlota::SetHome(const TGeoCode& home)
{
    GetMyDestinations()->Anyade_Home(*new TGeoCode(home));
}

TListaGeoCodes* TControlFlota::GetListaBalizasHistorics()
{
    if (historicos == nullptr) historicos = Lee_Lista_GeoCodes(kFicheroHistoricos);
    return historicos;
}

void TControlFlota::Historicos_Anyade(const TGeoCode& place)
{
    VectorP<TGeoCode>& lista = GetListaBalizasHistorics()->lista;
    int cerca = -1;
    for (int i = 0; i < lista.Num(); ++i) {
        const double d = lista[i].posicion.Distancia(place.posicion, 1);
        // A negative Distancia never matches. The loop goes on to the end, so of several near
        // entries the last, and so the oldest, is taken.
        if (d >= 0 && d < kDistanciaHistorico) cerca = i;
    }
    if (cerca < 0) {
        lista.Inserta_En(new TGeoCode(place), 0);
        // The list runs from newest to oldest, so what falls off the end is the oldest place.
        if (lista.Num() > kMaxHistoricos) lista.Elimina(lista.Num() - 1);
    } else {
        TGeoCode* entrada = &lista[cerca];
        *entrada = place;
        // RemoveAt takes the entry out without deleting it, because the same object goes back in
        // front: for a place near B, the list A, B, C becomes B, A, C.
        lista.RemoveAt(cerca);
        lista.Inserta_En(entrada, 0);
    }
    Guarda_Historicos();
}

void TControlFlota::Guarda_Historicos()
{
    DString error;
    // A run of failures is logged once; a successful save rearms the message. historicos must be
    // loaded, which Historicos_Anyade has seen to.
    if (historicos->GravateI(error, nullptr)) {
        fallo_guardar_historicos = false;
        return;
    }
    if (fallo_guardar_historicos) return;
    fallo_guardar_historicos = true;
    DString aviso("The destination history could not be saved: ");
    aviso += error;
    RegistraComun(aviso.c_str(), true);
}

TBaliza* TControlFlota::Historicos_Ultimo()
{
    TListaGeoCodes* lista = GetListaBalizasHistorics();
    if (lista->lista.Num() == 0) return nullptr;
    const TGeoCode& ultimo = lista->lista[0];
    // The result is the fleet's own waypoint, filled afresh: it must not be deleted, and the next
    // call overwrites it.
    baliza_destino.nombre_baliza = ultimo.label;
    baliza_destino.posicion = ultimo.posicion;
    return &baliza_destino;
}

void TControlFlota::Ejecuta_Comando(const DString& command, DString& result)
{
    const char* texto = command.c_str();
    const char* coma = std::strchr(texto, ',');
    // "3,0" splits into command "3" and argument "0"; without a comma the whole text is the
    // command and the argument is empty.
    const DString orden = coma ? DString(command.SubString(0, static_cast<int>(coma - texto))) : command;
    const char* argumento = coma ? coma + 1 : "";
    TLock l(&cs, true);
    if (orden == DString("2")) {
        result = DString();
        result.strcatnum(moviles.Num());
    } else if (orden == DString("3")) {
        const int i = Lee_Indice(argumento, moviles.Num());
        if (i < 0) {
            result = kErrorNoMovil;
            return;
        }
        TDatosMovilMovingMap& m = moviles[i];
        TPuntoCoord pos;
        m.Get_Current_Position(pos);
        DString numeros;
        // This answer is appended, so result should come in empty. Longitude precedes latitude,
        // and the text fields go through Anyade_Campo.
        numeros.Dsprintf("%.8f,%.8f,%.1f,", pos.longitud, pos.latitud, static_cast<double>(pos.altitud));
        result += numeros;
        Anyade_Campo(result, m.nombre);
        result += ',';
        Anyade_Campo(result, m.estado);
    } else if (orden == DString("8")) {
        result.strcatnum(Estado_Flota());
    } else {
        result = kErrorComando;
        result += command;
    }
}

int TControlFlota::Estado_Flota()
{
    TLock l(&cs, true);
    // The states are tested in order and the first that applies wins. A thread in slot 0 is asked
    // for its record; otherwise ultimo_registro decides. For instance, no own mobile, an active
    // fleet, Estado 1 and a fix give 5.
    if (indice_propio >= 0) return 6;
    if (!EsActivo()) return 0;
    TDatosGPSActual registro;
    if (hilos[0])
        hilos[0]->Registro_Actual(registro);
    else
        registro = ultimo_registro;
    if (registro.Estado == 0) return 3;
    if (registro.Estado == 2) return 2;
    return registro.Fix ? 5 : 4;
}

void TControlFlota::Pinta(IDCcoord& dc)
{
    TLock l(&cs, true);
    if (oculto) return;
    const bool varios = moviles.Num() > 1;
    for (int i = 0; i < moviles.Num(); ++i) moviles[i].Pinta(dc, i == indice_select, varios);
}

void TControlFlota::Pinta_Estado(IDC& dc, const TRectIG& rect)
{
    TThreadEnvioPuntosMLP* emisor = g_ThreadEnvioPuntosMLP;
    if (emisor == nullptr || !EsActivo()) return;
    const bool enviando = Config && static_cast<bool>(Config->GPRS.GPRS_Sending_Enabled);
    const DString error = emisor->Texto_Error();
    // With sending switched off the box is still painted while there is an error to show.
    if (!enviando && error.IsEmpty()) return;
    DString estado;
    emisor->Texto_Estado(estado);
    IDC_ZedazuDEV::Pinta_Caja_Estado(dc, rect, estado.c_str(), error.c_str());
}

bool TControlFlota::Incre_Extremos(TRectCoord& rect)
{
    TLock l(&cs, true);
    for (int i = 0; i < moviles.Num(); ++i) moviles[i].Incre_Extremos(rect);
    // Grown only if both sides are short: 30 by 20 is grown, 30 by 80 stays as it is.
    if (!rect.valido || rect.Ancho() >= kMinExtremos || rect.Alto() >= kMinExtremos) return true;
    // Grown in metres of the grid: a latitude/longitude rectangle grown by an angle would come
    // out narrower east to west away from the equator.
    TPuntoCoord esquinas[4];
    rect.Esquinas(esquinas);
    rect.Incluye(esquinas[0], kAmpliaExtremos, true);
    rect.Incluye(esquinas[2], kAmpliaExtremos, true);
    return true;
}

void TControlFlota::ObtenHijos(VectorP<TElementoGPS>& list)
{
    TLock l(&cs, true);
    for (int i = 0; i < moviles.Num(); ++i) list.Inserta_En(&moviles[i]);
}

TElementoGPS* TControlFlota::ObtenHijoSelect()
{
    return Movil_Select();
}

int TControlFlota::TieneHijos() const
{
    return Num_Moviles();
}

TDibIGyMask* TControlFlota::GetIcon(int& index, TStringNomFitx& file)
{
    index = kIconoFlota;
    file = TStringNomFitx();
    return nullptr;
}

bool TControlFlota::Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units,
                                             bool with_unit)
{
    TLock l(&cs, true);
    DString texto;
    switch (field) {
    case kCampoTiempoDatos:
        if (hora_ultimos_datos.is_NULL()) {
            texto = "--:--:--";
        } else {
            TTempsUTC ahora;
            ahora.Set_Ahora();
            const long long s = static_cast<long long>((ahora - hora_ultimos_datos).seconds);
            // The sign is set apart because / and % on a negative number give negative parts: 3725
            // gives 01:02:05 and -5 gives -00:00:05. Hours are not folded into days, so 100000
            // gives 27:46:40.
            const long long a = s < 0 ? -s : s;
            texto.Dsprintf("%s%02lld:%02lld:%02lld", s < 0 ? "-" : "", a / 3600, a / 60 % 60, a % 60);
        }
        value.SetString(texto.c_str());
        return true;
    case kCampoHoraLocal: {
        TTemps local;
        local.Set_Ahora();
        texto.Dsprintf("%02d:%02d", static_cast<int>(local.hour), static_cast<int>(local.minute));
        value.SetString(texto.c_str());
        return true;
    }
    case kCampoNombreSelect:
        if (moviles.Existe(indice_select)) texto = moviles[indice_select].nombre;
        value.SetString(texto.c_str());
        return true;
    case kCampoEstadoTextos:
        texto = ultimo_registro.Texto_Extra1;
        texto += ultimo_registro.Texto_Extra2;
        value.SetString(texto.c_str());
        return true;
    case kCampoContador: {
        const int n = ultimo_registro.Estado != 0 ? ultimo_registro.Satelites : 0;
        value.SetDouble(n);
        texto.strcatnum(n);
        value.texto = texto;
        return true;
    }
    case kCampoEstadoFlota: {
        const int e = Estado_Flota();
        value.SetDouble(e);
        texto.strcatnum(e);
        value.texto = texto;
        return true;
    }
    default:
        // Any other field is passed to the mobile at indice_select as it stands; no other mobile
        // is chosen in its place here.
        if (!moviles.Existe(indice_select)) return false;
        return moviles[indice_select].Retorna_Val_Campo_Global(field, value, keep_internal_units, with_unit);
    }
}
