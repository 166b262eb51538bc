// The viewer's device transfers: the moving map stopped around each, and what the receiver gave
// taken into the document.
#include "core/TVisor_Velantis_Comun.h"

#include <algorithm>

#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TStringNomFitx.h"
#include "base/TIdiomaDefGPS.h"
#include "core/TDatos_Velantis.h"
#include "core/TEventoGPS.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "data/TComandasVelantis.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// The colour of the track a download fills, light red (0x00BBGGRR).
constexpr int32_t kColorTrackRecibido = 0x8080FF;

// The highest counter after the date in the name of a received track.
constexpr int kMaxContadorNombre = 99;
// The name of a received track without a date.
constexpr char kNombreTrackRecibido[] = "Track_%d.trk";

// The number of the next waypoint list received in this run.
int siguiente_lista_recibida = 1;

}  // namespace

// The result tells whether the command is one of the device transfers, not whether the transfer
// worked. It is false only for a command outside the first switch, so a missing document, receiver
// or element still answers true and the caller looks no further.
bool TVisor_Velantis_Comun::Transfiere_GPS(int comanda, TElementoGPS* elemento)
{
    switch (comanda) {
    case Command_GPS_Recibir_Tracks:
    case Command_GPS_Recibir_Balizas:
    case Command_GPS_Recibir_Rutas:
    case Command_GPS_Enviar_Balizas:
    case Command_GPS_Enviar_Rutas:
    case Command_GPS_Identifica:
    case Command_GPS_Apagar:
    case Command_GPS_Poner_Hora:
    case Command_GPS_Enviar_Tracks:
    case Command_Waypoints_454:
    case Command_Rutas_855:
        break;
    default:
        return false;
    }
    if (datos == nullptr) return true;
    // Switching the receiver off is handled before the moving map is stopped, so this command
    // neither stops nor restarts it.
    if (comanda == Command_GPS_Apagar) {
        if (TEventoGPShWin* poster = datos->Evento_Dispositivo()) poster->Apaga_GPS();
        return true;
    }
    // Both refusals come before Para_Moving_Map, so a command that will do nothing leaves the
    // moving map as it was.
    if (comanda == Command_GPS_Recibir_Rutas && !Puede_Recibir_Rutas()) return true;
    if ((comanda == Command_Waypoints_454 || comanda == Command_Rutas_855) && elemento == nullptr) return true;
    const bool corria = Para_Moving_Map();
    switch (comanda) {
    case Command_GPS_Recibir_Tracks:
        Recibe_Tracks_GPS();
        break;
    case Command_GPS_Recibir_Balizas:
        Recibe_Balizas_GPS();
        break;
    case Command_GPS_Recibir_Rutas:
        Recibe_Rutas_GPS();
        break;
    case Command_GPS_Enviar_Balizas:
        datos->Envia_Balizas_GPS();
        break;
    case Command_GPS_Enviar_Rutas:
        datos->Envia_Rutas_GPS();
        break;
    case Command_GPS_Identifica:
        datos->Identifica_GPS();
        break;
    case Command_GPS_Poner_Hora:
        if (TEventoGPShWin* poster = datos->Evento_Dispositivo()) poster->Pon_Hora();
        break;
    case Command_GPS_Enviar_Tracks:
        datos->Envia_Tracks_GPS();
        break;
    case Command_Waypoints_454:
        Envia_Elemento_GPS(elemento);
        break;
    case Command_Rutas_855:
        // The route sent is the one Busca_Ruta returns, so an element the document does not find
        // as its route ends here without a message.
        if (elemento->Tipo_Obj() == TOG_RUTA)
            if (TRuta* ruta = datos->Busca_Ruta(dynamic_cast<TRuta*>(elemento))) datos->Envia_Ruta_GPS(*ruta);
        break;
    default:
        break;
    }
    // Every case above leaves by break to reach this line; a return from inside the switch would
    // leave a stopped moving map stopped.
    if (corria) Reenvia_Activa_Moving_Map(0, 0);
    return true;
}

// Transfiere_GPS asks this before it receives routes; a false answer would end the command as
// handled, with nothing received.
bool TVisor_Velantis_Comun::Puede_Recibir_Rutas() { return true; }

// While the download runs, the same track object sits in both tracks_recibidos and the document's
// list. The first is what the receiver fills and what Anyadir_Vuelo_GPS then takes over.
void TVisor_Velantis_Comun::Recibe_Tracks_GPS()
{
    TEventoGPShWin* poster = datos->Evento_Dispositivo();
    if (poster == nullptr) return;
    // The empty track the download fills is shown in the track list while it runs.
    tracks_recibidos.Vacia(true);
    auto* nuevo = new TVolGPS(&datos->vuelos);
    nuevo->color_linea = kColorTrackRecibido;
    tracks_recibidos.Inserta_En(nuevo);
    datos->vuelos.elementos.Inserta_En(nuevo);
    Pide_Repintado(OpcionesVisor);
    const bool bien = poster->Recibe_Tracks(tracks_recibidos);
    // The document's list must let go of the track before Anyadir_Vuelo_GPS, which either drops it
    // or inserts it again. Left in, it would be a dangling entry or be listed twice.
    const int i = datos->vuelos.elementos.Busca(nuevo);
    if (i >= 0) datos->vuelos.elementos.RemoveAt(i);
    // A failed download passes false here, so points received before the failure are discarded
    // too.
    Anyadir_Vuelo_GPS(tracks_recibidos, bien);
}

// Filters the tracks, offers to split and trim them, names them and moves the survivors into the
// document. Whatever the path, tracks comes back empty, its contents either dropped or owned by
// the document.
void TVisor_Velantis_Comun::Anyadir_Vuelo_GPS(VectorP<TVolGPS>& tracks, bool guarda)
{
    // Tracks without points are dropped, and every track when none is to be kept.
    for (int i = tracks.Num() - 1; i >= 0; --i)
        if (!guarda || !tracks.Existe(i) || tracks[i].Num_Points() == 0) tracks.Elimina(i);
    if (tracks.Num() == 0 || datos == nullptr) {
        tracks.Vacia(true);
        Pide_Repintado(OpcionesVisor);
        return;
    }
    // The flags are gathered over the whole batch, so each message is shown at most once and not
    // once per track.
    bool invalidos = false, varios_dias = false;
    for (int i = 0; i < tracks.Num(); ++i) {
        TVolGPS& t = tracks[i];
        invalidos |= t.Times_Invalid();
        t.Marca_No_Guardado();
        varios_dias |= t.Spans_Days();
    }
    const char* titulo = Texto_Idioma_GPS(kIdiNombreProducto);
    if (invalidos) datos->MessageBox(Texto_Idioma_GPS(kIdiTiemposInvalidosRecibidos), titulo, kEstiloInformacion, 0);
    if (varios_dias && datos->MessageBox(Texto_Idioma_GPS(kIdiDividirPorDias), titulo, kEstiloSiNo, 0) == kRespuestaSi) {
        // Each track that spans days gives way to its days, in its place.
        VectorP<TVolGPS> dias(0, 10, false);
        for (int i = 0; i < tracks.Num(); ++i) {
            // This vector ends with each turn while its tracks live on in dias, so it must not own
            // them.
            VectorP<TVolGPS> piezas(0, 10, false);
            // A track that does not split goes into dias as the same object; one that does is
            // deleted below once its pieces are in dias.
            if (!tracks[i].Split_By_Day(piezas)) {
                dias.Inserta_En(&tracks[i]);
                continue;
            }
            for (int k = 0; k < piezas.Num(); ++k) {
                piezas[k].Marca_No_Guardado();
                dias.Inserta_En(&piezas[k]);
            }
            delete &tracks[i];
        }
        // The entries are forgotten without deleting: by now each points to a track already
        // deleted or to one that dias holds.
        tracks.Vacia(false);
        for (int i = 0; i < dias.Num(); ++i) tracks.Inserta_En(&dias[i]);
    }
    // Naming follows the split so that each day's piece is named from its own date.
    Nombra_Por_Fecha(tracks);
    bool recortables = false;
    for (int i = 0; i < tracks.Num() && !recortables; ++i) recortables = tracks[i].Can_Trim_Ground();
    // Any answer but No trims, whereas the split above needs an explicit Yes.
    if (recortables && datos->MessageBox(Texto_Idioma_GPS(kIdiRecortarSuelo), titulo, kEstiloSiNo, 0) != kRespuestaNo)
        for (int i = 0; i < tracks.Num(); ++i) tracks[i].Trim_Ground_Points(false);
    int tomados = 0;
    for (int i = 0; i < tracks.Num(); ++i) {
        TVolGPS* t = &tracks[i];
        // The first filter removed only empty tracks, so a track with a single point, or one
        // trimmed down to that, is dropped here.
        if (t->Num_Points() < 2) {
            delete t;
            continue;
        }
        // Nombra_Por_Fecha skips tracks without a date, so a name can still be empty at this
        // point.
        if (t->Get_Nombre().IsEmpty()) t->SetNewNameAutoNumeric(TStringNomFitx(kNombreTrackRecibido));
        t->SetPadre(&datos->vuelos);
        datos->vuelos.elementos.Inserta_En(t);
        ++tomados;
    }
    const bool hay = tomados > 0;
    // The document owns them now.
    tracks.Vacia(false);
    if (hay) Ajusta_Vista(false, nullptr);
    Pide_Repintado(OpcionesVisor);
}

void TVisor_Velantis_Comun::Nombra_Por_Fecha(VectorP<TVolGPS>& tracks)
{
    const char* carpeta = Config ? Config->Directorios.Vuelos.c_str() : ".";
    DString fecha_anterior;
    int contador = 0;
    for (int i = 0; i < tracks.Num(); ++i) {
        TVolGPS& t = tracks[i];
        DString fecha;
        // Counter 0 serves as the test for a date; an undated track keeps its name and leaves the
        // running counter alone.
        if (!t.Date_Name(0, fecha)) continue;
        // The previous track of this batch is not in the document yet, so the checks below could
        // miss its name; the same date therefore starts one further on. Two tracks of one day get
        // counters 0 and 1, or 0 and 2 when a file with counter 1 exists.
        contador = fecha == fecha_anterior ? contador + 1 : 0;
        fecha_anterior = fecha;
        TStringNomFitx nombre;
        for (; contador <= kMaxContadorNombre; ++contador) {
            DString base;
            t.Date_Name(contador, base);
            nombre.Set_Path_y_Fitx(carpeta, (base + ".trk").c_str());
            // A name is free only if no track in the document bears it and no such file is in the
            // folder, so a later save does not meet an existing file.
            if (!datos->Hay_Track_Nombre(nombre) && !nombre.Verifica_Existencia_Archivo()) break;
        }
        // Past the last counter the name stays the last one tried.
        contador = std::min(contador, kMaxContadorNombre);
        t.Set_Nombre(nombre);
    }
}

void TVisor_Velantis_Comun::Recibe_Balizas_GPS()
{
    TEventoGPShWin* poster = datos->Evento_Dispositivo();
    if (poster == nullptr) return;
    TBalizas* lista = datos->Get_Balizas_Usuario();
    lista->Vacia();
    if (!poster->Recibe_Balizas(*lista)) return;
    DString nombre;
    // The number advances only after a successful download, since a failure has already returned:
    // the first list received in a run gets 1, the next 2.
    nombre.Dsprintf("%s %d", Texto_Idioma_GPS(kIdiBalizasRecibidas), siguiente_lista_recibida++);
    lista->Set_Nombre(TStringNomFitx(nombre.c_str()));
    lista->TeModifique();
    Notifica_Datos_Modificados(lista, 0);
    Pide_Repintado(OpcionesVisor);
}

void TVisor_Velantis_Comun::Recibe_Rutas_GPS()
{
    TEventoGPShWin* poster = datos->Evento_Dispositivo();
    if (poster == nullptr) return;
    // The vector owns the routes until they are handed over, so a failed download frees whatever
    // it had received on return.
    VectorP<TRuta> recibidas(1, 1, true);
    if (poster->Recibe_Rutas(recibidas)) {
        for (int i = 0; i < recibidas.Num(); ++i) {
            if (!recibidas.Existe(i)) continue;
            TRuta* r = &recibidas[i];
            r->SetPadre(&datos->rutas);
            r->TeModifique();
            datos->rutas.Anyade(r);
        }
        // The document holds these routes now; without this the vector's destructor would delete
        // them as well.
        recibidas.Vacia(false);
    }
    Pide_Repintado(OpcionesVisor);
}

// A waypoint list is sent whole, a waypoint of a route sends its entire route, and any other
// waypoint goes alone. The element must not be null, which Transfiere_GPS checks.
void TVisor_Velantis_Comun::Envia_Elemento_GPS(TElementoGPS* elemento)
{
    if (elemento->Tipo_Obj() == TOG_BALIZAS) {
        if (auto* lista = dynamic_cast<TBalizas*>(elemento)) {
            if (TEventoGPShWin* poster = datos->Evento_Dispositivo()) poster->Envia_Balizas(*lista);
        }
        return;
    }
    if (elemento->Tipo_Obj() != TOG_BALIZA) return;
    auto* baliza = dynamic_cast<TBaliza*>(elemento);
    if (baliza == nullptr) return;
    TElementoGPS* padre = baliza->GetPadre();
    if (padre != nullptr && padre->Tipo_Obj() == TOG_RUTA) {
        if (auto* ruta = dynamic_cast<TRuta*>(padre)) datos->Envia_Ruta_GPS(*ruta);
        return;
    }
    TEventoGPShWin* poster = datos->Evento_Dispositivo();
    if (poster == nullptr) return;
    // The receiver takes a list, so a lone waypoint travels in a temporary one. It is filled with
    // copies, which leaves the original with its own parent, and sola does not own the original it
    // points to.
    TBalizas una(nullptr);
    VectorP<TBaliza> sola(1, 1, false);
    sola.Inserta_En(baliza);
    una.Anyade_Copias(sola);
    poster->Envia_Balizas(una);
}
