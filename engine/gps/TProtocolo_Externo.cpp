/*
 * Lets a plug-in act as a GPS protocol. The constructor finds the plug-in by its source name,
 * ConectaP opens a connection record that is kept in the port, and later calls fetch that record
 * through Conexion. Control also runs back: the plug-in reads and writes the port through static
 * functions that look up a handle, and delivers points, waypoints and track entries through an
 * element callback that fills the caller's list. What the source can do is asked once and cached.
 * Data calls need a connection and fail by exception, while connecting and real-time reading
 * report failure with false.
 */
#include "gps/TProtocolo_Externo.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "base/TMonitorProc.h"
#include "base/TStringNomFitx.h"
#include "base/TTemps.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "geodesy/TDatum.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TProtocoloNMEA.h"
#include "gps/TPuertoCom.h"
#include "platform/threads/Thread.h"
#include "tracks/TPuntVol.h"
#include "tracks/TVolGPS.h"

namespace {

constexpr char kNombreDefecto[] = "Extern Source";
constexpr int32_t kVelocidadDefecto = 9600;

// The ports the connections' handles stand for.
std::mutex m_puertos;
// The pointers are not owned, and the map is only touched with m_puertos held. A plug-in gets a
// number instead of a port address, so a forgotten connection is found to be unknown.
std::map<uint64_t, TPuertoCom*> puertos;
// Starts at 1, so the 0 of a zero-filled record matches no port. Numbers are not reused: an old
// handle does not lead to a port registered later.
uint64_t siguiente_asa = 1;

uint64_t Registra_Puerto(TPuertoCom* puerto)
{
    std::lock_guard<std::mutex> g(m_puertos);
    const uint64_t asa = siguiente_asa++;
    puertos[asa] = puerto;
    return asa;
}

void Olvida_Puerto(uint64_t asa)
{
    std::lock_guard<std::mutex> g(m_puertos);
    puertos.erase(asa);
}

// The port of a connection; null for none or an unknown handle.
TPuertoCom* Puerto_De(const TConexionFuente* conexion)
{
    if (!conexion) return nullptr;
    // The lock covers the lookup, not the use of the pointer, so the port must outlive the call
    // that asked for it.
    std::lock_guard<std::mutex> g(m_puertos);
    const auto i = puertos.find(conexion->puerto);
    return i == puertos.end() ? nullptr : i->second;
}

// A connection record that forgets its port when it goes.
std::shared_ptr<void> Nueva_Conexion(TPuertoCom& puerto)
{
    auto* c = new TConexionFuente{};
    c->tamanyo = sizeof(TConexionFuente);
    c->puerto = Registra_Puerto(&puerto);
    c->numero = puerto.Puerto;
    // The plug-in is given a usable speed even when the port's record holds 0 or less.
    c->velocidad = puerto.Velocidad > 0 ? puerto.Velocidad : kVelocidadDefecto;
    c->escribe = TProtocolo_Externo::Escribe_Puerto;
    c->lee = TProtocolo_Externo::Lee_Puerto;
    // A shared_ptr<void> cannot know the type, so this deleter restores it. The handle is
    // forgotten before the delete because it is read from the record itself.
    return std::shared_ptr<void>(c, [](void* p) {
        auto* conexion = static_cast<TConexionFuente*>(p);
        Olvida_Puerto(conexion->puerto);
        delete conexion;
    });
}

// Builds the request a plug-in hands back with each record. contexto is an untyped pointer that
// elemento casts without a check, so the two must be chosen together: a TBalizas with
// Anyade_Baliza, a track list with Anyade_Punto.
TPeticionFuente Peticion(int32_t tipo, void* contexto, bool (*elemento)(TPeticionFuente*, const void*))
{
    TPeticionFuente p{};
    p.tamanyo = sizeof(TPeticionFuente);
    p.contexto = contexto;
    p.elemento = elemento;
    p.tipo = tipo;
    return p;
}

[[noreturn]] void Lanza_NOP() { Lanza_ErrorPr(0, "NOP", ""); }

// The failure of a data call: the plug-in's text (code 0).
void Comprueba(bool ok, const DString& error)
{
    if (!ok) Lanza_ErrorPr(0, error.c_str(), "");
}

std::string Recorta(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// A finite time within what a date holds; false otherwise.
bool Tiempo_Valido(double t) { return std::isfinite(t) && t > -1e10 && t < 1e11; }

}  // namespace

// Takes "name|source", with anything after a second bar left out: "Logger|src1|x" gives the name
// "Logger" and the source "src1". Text without a bar keeps the default name and looks for no
// plug-in.
TProtocolo_Externo::TProtocolo_Externo(const char* texto) : TProtocolo(kNombreDefecto)
{
    const std::string t(texto ? texto : "");
    const size_t barra = t.find('|');
    if (barra == std::string::npos) return;
    const size_t fin = t.find('|', barra + 1);
    Nombre_Protocolo = t.substr(0, barra).c_str();
    Fuente = t.substr(barra + 1, fin == std::string::npos ? std::string::npos : fin - barra - 1).c_str();
    if (TServidorPlugIns* host = Servidor_PlugIns()) PlugIn = host->Busca_Fuente_GPS(Fuente.c_str());
}

TProtocolo_Externo::~TProtocolo_Externo() = default;

// Null without a plug-in. Otherwise the plug-in is asked on the first call and the answer is kept
// for the object's life, so later changes in the plug-in are not seen. The structure starts
// zero-filled: what the plug-in leaves out reads as not supported. The pointer belongs to this
// object.
const TCapacidadesFuente* TProtocolo_Externo::Capacidades() const
{
    if (!PlugIn) return nullptr;
    if (!capacidades) {
        capacidades.reset(new TCapacidadesFuente{});
        capacidades->tamanyo = sizeof(TCapacidadesFuente);
        PlugIn->GPS_GetProtocolData(Fuente.c_str(), capacidades.get());
        // Set again because the plug-in was free to write over the size field.
        capacidades->tamanyo = sizeof(TCapacidadesFuente);
    }
    return capacidades.get();
}

// The way to the connection for the data calls. The cast holds because ConectaP stores a record
// made by Nueva_Conexion; before a connection, or after Desconecta, it throws "NOP".
TConexionFuente& TProtocolo_Externo::Conexion(TPuertoCom& puerto) const
{
    if (!PlugIn || !puerto.PlugIn) Lanza_ErrorPr(0, "NOP", "");
    return *static_cast<TConexionFuente*>(puerto.PlugIn.get());
}

int32_t TProtocolo_Externo::Escribe_Puerto(TConexionFuente* conexion, const char* bytes, int32_t count)
{
    TPuertoCom* puerto = Puerto_De(conexion);
    if (!puerto || !bytes || count < 0) return -1;
    // Called from the plug-in, so no exception may leave this function; a port failure becomes -1.
    // Success means the whole count, with no partial writes reported.
    try {
        return puerto->Envia(bytes, count, false) ? count : -1;
    } catch (...) {
        return -1;
    }
}

int32_t TProtocolo_Externo::Lee_Puerto(TConexionFuente* conexion, int32_t timeout_ms, char* buffer, int32_t maximo)
{
    TPuertoCom* puerto = Puerto_De(conexion);
    if (!puerto || !buffer) return -1;
    if (maximo <= 0) return 0;
    // Asks for at most kMaxLectura bytes a call; a plug-in that wants more has to call again.
    const int32_t n = maximo < kMaxLectura ? maximo : kMaxLectura;
    try {
        std::string leido;
        // Bytes left from earlier reads go first, to keep their order. They are returned at once,
        // even when fewer than n, without waiting on the port.
        if (!puerto->Recibido.empty()) {
            leido = puerto->Recibido.substr(0, static_cast<size_t>(n));
            puerto->Recibido.erase(0, leido.size());
        } else if (puerto->Lee(timeout_ms, leido, n, false) < 0) {
            return -1;
        }
        // Bytes beyond the request return to the front of Recibido for the next call. With maximo
        // 4 and 6 bytes read, 4 are copied and 2 wait. Without the cut, memcpy would run past the
        // plug-in's buffer.
        if (leido.size() > static_cast<size_t>(n)) {
            puerto->Recibido.insert(0, leido.substr(static_cast<size_t>(n)));
            leido.resize(static_cast<size_t>(n));
        }
        std::memcpy(buffer, leido.data(), leido.size());
        return static_cast<int32_t>(leido.size());
    } catch (...) {
        return -1;
    }
}

bool TProtocolo_Externo::ConectaP(TEventoGPS* poster, TPuertoCom& puerto, DString& producto,
                                  const std::atomic<bool>* parar, int /*operacion*/, bool /*insistir*/,
                                  TErrorPr& error)
{
    if (!PlugIn) return false;
    // Held locally until the open succeeds. On failure it goes out of scope, which forgets the
    // handle and frees the record.
    std::shared_ptr<void> conexion = Nueva_Conexion(puerto);
    DString texto;
    if (!PlugIn->GPS_Open(Fuente.c_str(), conexion.get(), texto)) {
        error = TErrorPr(0, texto.c_str(), "");
        return false;
    }
    // Must come before Identifica, which finds the connection through puerto.PlugIn.
    puerto.PlugIn = conexion;
    const TCapacidadesFuente* c = Capacidades();
    if (c && c->identifica) {
        Identifica(poster, producto, puerto, parar, false);
    } else {
        producto = Nombre_Protocolo;
    }
    return true;
}

void TProtocolo_Externo::Desconecta(TPuertoCom& puerto)
{
    // The plug-in closes first, while the record and its handle still exist; the reset then lets
    // go of them. A second call finds no connection and does nothing.
    if (PlugIn && puerto.PlugIn) PlugIn->GPS_Close(puerto.PlugIn.get());
    puerto.PlugIn.reset();
}

// Reads "key=value" lines from the plug-in's version text. "version=2.1\r\nSN=77" gives the
// product "2.1", Texto_Id1 "77" and an empty Texto_Id2. A failed call throws the plug-in's text.
void TProtocolo_Externo::Identifica(TEventoGPS*, DString& producto, TPuertoCom& puerto, const std::atomic<bool>*, bool)
{
    TConexionFuente& c = Conexion(puerto);
    DString version, error;
    Comprueba(PlugIn->GPS_GetVersion(&c, version, error), error);
    std::string texto(version.c_str());
    std::string valores[3];
    const char* claves[3] = {"version", "SN", "user"};
    size_t inicio = 0;
    // After the last line inicio becomes size + 2 and the loop ends. A text that ends in a line
    // break gives one more empty line, skipped for want of "=".
    while (inicio <= texto.size()) {
        size_t fin = texto.find("\r\n", inicio);
        if (fin == std::string::npos) fin = texto.size();
        const std::string linea = texto.substr(inicio, fin - inicio);
        inicio = fin + 2;
        const size_t igual = linea.find('=');
        if (igual == std::string::npos) continue;
        const std::string clave = Recorta(linea.substr(0, igual));
        if (clave.empty()) continue;
        // Keys are compared with case and without outer blanks, while the value is kept exactly as
        // sent. A repeated key keeps its last value.
        for (int i = 0; i < 3; ++i)
            if (clave == claves[i]) valores[i] = linea.substr(igual + 1);
    }
    producto = valores[0].c_str();
    Texto_Id1 = valores[1].c_str();
    Texto_Id2 = valores[2].c_str();
}

bool TProtocolo_Externo::Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& lista, TPuertoCom& puerto,
                                               TMonitorProc* monitor, bool /*espera*/, TErrorPr& error,
                                               TEventoGPS* /*poster*/)
{
    // Tested here so that a missing connection returns false with an error; Conexion would throw.
    if (!PlugIn || !puerto.PlugIn) {
        error = TErrorPr(0, "NOP", "");
        return false;
    }
    TConexionFuente& c = Conexion(puerto);
    if (lista.Num() == 0) lista.Inserta_En(Verifica_Ptr(new (std::nothrow) TDatosGPSActual()));
    // The position comes in the sentence, so any record the plug-in delivers through this request
    // is refused.
    TPeticionFuente p = Peticion(TPeticionFuente::kTracks, nullptr, Ninguno);
    for (;;) {
        DString sentencia, texto;
        const int r = PlugIn->GPS_GetRealTimeData(&c, sentencia, &p, texto);
        // A stop wins over whatever the call returned, and leaves error as it was. It is looked at
        // again after the pause, so a cancel during the wait does not start another call.
        if (monitor && monitor->HayStop()) return false;
        if (r == 2) {
            // No data yet: asked again after a pause, not at full speed.
            plat::Sleep(kPausaSinDatos);
            if (monitor && monitor->HayStop()) return false;
            continue;
        }
        // 0 is a failure explained by the plug-in's text and 2 means no data yet; any other value
        // goes on to the sentence.
        if (r == 0) {
            error = TErrorPr(0, texto.c_str(), "");
            return false;
        }
        if (sentencia.IsEmpty()) {
            error = TErrorPr(0, "nmea-string = NULL. (OrvexPlugIn_GPS_GetRealTimeData only works with nmea string...)",
                             "");
            return false;
        }
        // A new reader for each sentence, so nothing is carried over from the one before. One
        // sentence decides the call: if it gives no position, the result is false rather than
        // another read.
        TProtocoloNMEA nmea;
        int sin_posicion = 0;
        DString anterior;
        TErrorPr fallo;
        TDatosGPSActual& record = lista.Ultimo();
        if (nmea.Trata_Sentencia_NMEA(sentencia.c_str(), record, sin_posicion, anterior, &puerto.Config_Puerto,
                                      puerto.Conexion, fallo)) {
            record.Id_Origen = Id_Datos(puerto);
            return true;
        }
        // The reader can fail without a message; the general text then makes sure the caller has
        // one to show.
        error = fallo.Mensaje.IsEmpty() ? TErrorPr(1, "Error en Prot.Trata_Sentencia_NMEA", "") : fallo;
        return false;
    }
}

bool TProtocolo_Externo::Ninguno(TPeticionFuente*, const void*) { return false; }

// Element callback for a track download: contexto is the track list, and all points go into its
// first track, made when the list is empty. False means the record was refused.
bool TProtocolo_Externo::Anyade_Punto(TPeticionFuente* peticion, const void* registro)
{
    if (!peticion || !registro || !peticion->contexto) return false;
    const auto* r = static_cast<const TPuntoFuente*>(registro);
    // A record shorter than this program's structure is refused, since reading its last fields
    // would run past its end. A longer one is accepted and its extra part ignored.
    if (r->tamanyo < sizeof(TPuntoFuente)) return false;
    auto& tracks = *static_cast<VectorP<TVolGPS>*>(peticion->contexto);
    if (tracks.Num() == 0) tracks.Inserta_En(Verifica_Ptr(new (std::nothrow) TVolGPS(nullptr)));
    TVolGPS& track = tracks[tracks.First_Index()];
    TPuntVol p;
    TPuntoGrados g;
    g.x = r->longitud;
    g.y = r->latitud;
    g.altitud = r->altitud;
    DString error;
    // A NaN coordinate fails these comparisons and takes the other branch. Such a point is still
    // added, with bit 0 of its flags clear, so its time and altitudes are not lost.
    if (std::fabs(r->latitud) <= 90 && std::fabs(r->longitud) <= 180 && Transforma_Grados_Datum(g, 0, -1, error)) {
        p.posicion.Set_Grados(g);
        p.flags |= 1;
    } else {
        p.flags &= static_cast<uint8_t>(~1u);
    }
    if (std::isfinite(r->altitud)) {
        p.posicion.altitud = static_cast<float>(r->altitud);
        p.altitud_gps = static_cast<float>(r->altitud);
    }
    if (std::isfinite(r->altitud_baro)) p.altitud_baro = static_cast<float>(r->altitud_baro);
    if (Tiempo_Valido(r->tiempo)) p.tiempo.Set_Seconds(r->tiempo);
    track.Add_Point(p, false);
    return true;
}

// Element callback for a waypoint download: contexto is the TBalizas being filled. Unlike a track
// point, a waypoint without a valid position is refused.
bool TProtocolo_Externo::Anyade_Baliza(TPeticionFuente* peticion, const void* registro)
{
    if (!peticion || !registro || !peticion->contexto) return false;
    const auto* r = static_cast<const TBalizaFuente*>(registro);
    if (r->tamanyo < sizeof(TBalizaFuente)) return false;
    auto& lista = *static_cast<TBalizas*>(peticion->contexto);
    // A copy, because the text pointers are replaced below and the plug-in's record is const.
    TRegistroBalizaExterno b = r->baliza;
    // Texts from the plug-in are taken up to 4,096 bytes.
    std::string textos[3];
    const char* const* campos[3] = {&b.nombre, &b.comentario, &b.simbolo};
    for (int i = 0; i < 3; ++i) {
        if (*campos[i]) textos[i].assign(*campos[i], strnlen(*campos[i], 4096));
    }
    // The pointers lead into textos, which lives until this function returns. A null text arrives
    // as an empty string, so the waypoint is not handed a null.
    b.nombre = textos[0].c_str();
    b.comentario = textos[1].c_str();
    b.simbolo = textos[2].c_str();
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(std::fabs(b.latitud) <= 90 && std::fabs(b.longitud) <= 180)) return false;
    std::unique_ptr<TBaliza> nueva(Verifica_Ptr(new (std::nothrow) TBaliza(nullptr)));
    if (!nueva->Asigna_Coords_Grados(b)) return false;
    // The list takes the waypoint over; until this point the unique_ptr frees it on an early
    // return.
    lista.Anyade_Baliza(nueva.release());
    return true;
}

// Element callback for the track list: builds the row the user sees, the start time followed by
// the duration, and keeps the plug-in's id with it.
bool TProtocolo_Externo::Anyade_Track_Disp(TPeticionFuente* peticion, const void* registro)
{
    if (!peticion || !registro || !peticion->contexto) return false;
    const auto* r = static_cast<const TTrackFuente*>(registro);
    if (r->tamanyo < sizeof(TTrackFuente)) return false;
    auto& lista = *static_cast<TVectorTracksDisp*>(peticion->contexto);
    TTempsUTC inicio;
    if (Tiempo_Valido(r->inicio)) inicio.Set_Seconds(r->inicio);
    DString texto;
    inicio.Format_DateTime_ISO(texto);
    // A duration that is not finite, not positive or 1e9 and over is left out, and the row then
    // shows the start alone.
    if (std::isfinite(r->duracion) && r->duracion > 0 && r->duracion < 1e9) {
        DString duracion;
        TDifTemps(r->duracion).Format(duracion, true, true, true, false);
        texto << "     " << duracion.c_str();
    }
    lista.Inserta_En(Verifica_Ptr(new (std::nothrow) TTracksDisp(texto.c_str(), r->id)));
    return true;
}

void TProtocolo_Externo::Recibe_Tracks(TEventoGPS*, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                                       const std::atomic<bool>*, bool, int indice)
{
    TConexionFuente& c = Conexion(puerto);
    TPeticionFuente p = Peticion(TPeticionFuente::kTracks, &tracks, Anyade_Punto);
    TMonitorProc monitor;
    DString error;
    Comprueba(PlugIn->GPS_Download_Data(&c, indice, &p, &monitor, error), error);
    // Points are added one by one without this step, so each track is recalculated once, after a
    // download that did not fail. First_Index need not be 0, and Existe skips gaps in the list.
    for (int i = tracks.First_Index(); i < tracks.First_Index() + tracks.Num(); ++i)
        if (tracks.Existe(i)) tracks[i].Recalculate(0, true);
}

void TProtocolo_Externo::Recibe_Balizas(TEventoGPS*, TBalizas& lista, TPuertoCom& puerto, const std::atomic<bool>*)
{
    TConexionFuente& c = Conexion(puerto);
    TPeticionFuente p = Peticion(TPeticionFuente::kBalizas, &lista, Anyade_Baliza);
    TMonitorProc monitor;
    DString error;
    // -1 stands where Recibe_Tracks passes the index of a track. Waypoints accepted before a
    // failure stay in lista.
    Comprueba(PlugIn->GPS_Download_Data(&c, -1, &p, &monitor, error), error);
}

void TProtocolo_Externo::Recibe_Rutas(TEventoGPS*, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                                      const std::atomic<bool>*)
{
    TConexionFuente& c = Conexion(puerto);
    TPeticionFuente p = Peticion(TPeticionFuente::kRutas, &rutas, Ninguno);
    TMonitorProc monitor;
    DString error;
    Comprueba(PlugIn->GPS_Download_Data(&c, -1, &p, &monitor, error), error);
}

// Sends waypoints in three stages: open a save named after the list, pass the points one at a
// time, close. The first failure throws and ends the loop, with the points before it already
// handed over.
void TProtocolo_Externo::Envia_Balizas(TEventoGPS*, TBalizas& lista, TPuertoCom& puerto, const std::atomic<bool>*)
{
    TConexionFuente& c = Conexion(puerto);
    TPeticionFuente p = Peticion(TPeticionFuente::kBalizas, nullptr, Ninguno);
    TStringNomFitx nombre(lista.Get_Nombre());
    DString error;
    Comprueba(PlugIn->GPS_Save_Data_Open(&c, nombre.nom_fitx_sinext().c_str(), &p, error), error);
    // Once open, the save is closed whatever happens to the waypoints.
    struct Cierre {
        const TFuenteGPSPlugIn* plugin;
        TConexionFuente* c;
        TPeticionFuente* p;
        // Runs on normal exit and while an exception unwinds. The object is made after the open
        // was checked, so a failed open is not closed.
        ~Cierre() { plugin->GPS_Save_Data_Close(c, p); }
    } cierre{PlugIn, &c, &p};
    for (int i = 0; i < lista.Num_Balizas(); ++i) {
        TBalizaFuente b{};
        b.tamanyo = sizeof(TBalizaFuente);
        // The list's waypoint writes its data into a zero-filled record; both size fields are set
        // so the plug-in can tell the layout.
        lista[i].Obten_Coords_Grados(b.baliza);
        TExtraFuente extra{};
        extra.tamanyo = sizeof(TExtraFuente);
        Comprueba(PlugIn->GPS_Save_Data_NewPoint(&c, &p, &b, &extra, error), error);
    }
}

void TProtocolo_Externo::Borra_Tracks(TPuertoCom& puerto)
{
    TConexionFuente& c = Conexion(puerto);
    TPeticionFuente p = Peticion(TPeticionFuente::kTracks, nullptr, Ninguno);
    DString error;
    Comprueba(PlugIn->GPS_Delete_Data(&c, -1, &p, error), error);
}

// Rows are added to lista by Anyade_Track_Disp during the call. The result is not turned into an
// exception, so lista ends up with the rows delivered, possibly none.
void TProtocolo_Externo::Lista_Tracks(TPuertoCom& puerto, TVectorTracksDisp& lista)
{
    TConexionFuente& c = Conexion(puerto);
    TPeticionFuente p = Peticion(TPeticionFuente::kTracks, &lista, Anyade_Track_Disp);
    TMonitorProc monitor;
    DString error;
    PlugIn->GPS_GetTrackList(&c, &p, &monitor, error);
}

void TProtocolo_Externo::Envia_Rutas(TEventoGPS*, VectorP<TRuta>&, TPuertoCom&, const std::atomic<bool>*) { Lanza_NOP(); }
void TProtocolo_Externo::Apaga_GPS(TPuertoCom&) { Lanza_NOP(); }
void TProtocolo_Externo::Envia_Tracks(TEventoGPS*, VectorP<TVolGPS>&, TPuertoCom&, const std::atomic<bool>*) {}

int32_t TProtocolo_Externo::Velocidad(TPuertoCom&, int) const { return -1; }

void TProtocolo_Externo::Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString& nota) const
{
    const TCapacidadesFuente* c = Capacidades();
    // Without a speed list none of the three outputs is touched, so the caller's own values stand.
    if (!c || !c->velocidades || !*c->velocidades) return;
    const std::string texto(c->velocidades, strnlen(c->velocidades, 4096));
    size_t inicio = 0;
    while (inicio <= texto.size()) {
        size_t fin = texto.find(',', inicio);
        if (fin == std::string::npos) fin = texto.size();
        const std::string parte = texto.substr(inicio, fin - inicio);
        inicio = fin + 1;
        char* final = nullptr;
        // "4800,9600x, 19200" gives 4800 and 19200: strtol skips a leading blank, and the "x" left
        // over refuses its part. An empty part converts nothing, and a number too large for long
        // comes back as a limit value that the range refuses.
        const long v = std::strtol(parte.c_str(), &final, 10);
        // Only whole positive numbers a line can take.
        if (final != parte.c_str() && *final == 0 && v > 0 && v <= 4000000) lista.Insert(static_cast<int32_t>(v));
    }
    defecto = c->velocidad_defecto;
    if (c->nota) nota = std::string(c->nota, strnlen(c->nota, 4096)).c_str();
}

bool TProtocolo_Externo::Usa_Puerto() const
{
    // As in the queries that follow, a null answer from Capacidades reads as no, so a protocol
    // without its plug-in offers none of these functions.
    const TCapacidadesFuente* c = Capacidades();
    return c && c->usa_puerto;
}
bool TProtocolo_Externo::Admite_Identifica() const { const auto* c = Capacidades(); return c && c->identifica; }
bool TProtocolo_Externo::Admite_Tiempo_Real() const { const auto* c = Capacidades(); return c && c->tiempo_real; }
bool TProtocolo_Externo::Admite_Recibir_Tracks() const { const auto* c = Capacidades(); return c && c->recibir_tracks; }
bool TProtocolo_Externo::Admite_Enviar_Tracks() const { const auto* c = Capacidades(); return c && c->enviar_tracks; }
bool TProtocolo_Externo::Admite_Enviar_Balizas() const { const auto* c = Capacidades(); return c && c->enviar_balizas; }
bool TProtocolo_Externo::Admite_Recibir_Balizas(TPuertoCom*) const
{
    const auto* c = Capacidades();
    return c && c->recibir_balizas;
}
bool TProtocolo_Externo::Admite_Borrar_Tracks() const { const auto* c = Capacidades(); return c && c->borrar_tracks; }
bool TProtocolo_Externo::Admite_Poner_Hora() const { return false; }
bool TProtocolo_Externo::Tracks_Con_Balizas() const { return true; }
