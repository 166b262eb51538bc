/*
 * Finds which receiver protocol answers on a serial port, then passes later operations to it.
 * ConectaP has Pon_Candidatos fill the port's connection record with fresh protocol objects, walks
 * them by index until one yields a product text, and leaves that index in the record. The
 * forwarding methods look the object up again through Candidato on each call, so they depend on
 * ConectaP having run on the same port. Nothing is kept in the object itself, but the index to
 * start from is a setting common to all ports.
 */
#include "gps/TProtocoloGlobal.h"

#include <new>

#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "core/TEventoGPS.h"
#include "gps/TErrorPr.h"
#include "gps/TProtocoloNMEA.h"
#include "gps/TProtocolo_Sirf.h"
#include "gps/TPuertoCom.h"

namespace {

// The operation code a candidate's speed is asked for.
constexpr int kOperacionVelocidad = 0;
// The speed of a candidate without a preference.
constexpr int32_t kVelocidadSinPreferencia = 4800;

// Appends a new protocol to the candidates.
void Anyade(TEstadoConexion& conexion, TProtocolo* protocolo)
{
    // new (std::nothrow) gives null when memory runs out, so each pointer goes through
    // Verifica_Ptr before the list takes it over.
    conexion.Candidatos.emplace_back(Verifica_Ptr(protocolo));
}

// The number is a position, not a protocol, and both lists of Pon_Candidatos share it: a 1 saved
// when Sirf answered a position read starts the next track download at MLR. Reordering either list
// changes what a saved number means.
int Last_Autodetect_Protocol() { return Config ? static_cast<int>(Config->Com.Last_Autodetect_Protocol) : 0; }

}  // namespace

TProtocoloGlobal::TProtocoloGlobal() : TProtocolo("Auto-Detect", "Auto") {}

void TProtocoloGlobal::Pon_Candidatos(TPuertoCom& puerto, int operacion)
{
    TEstadoConexion& c = puerto.Conexion;
    // Destroys the previous candidates, so a pointer obtained earlier from Candidato must not be
    // used after this call.
    c.Candidatos.clear();
    if (operacion == 14) {
        Anyade(c, new (std::nothrow) TProtocoloNMEA());
        Anyade(c, new (std::nothrow) TProtocolo_Sirf());
        if (puerto.Puerto == 0) Anyade(c, Nuevo_Protocolo_Nombre("Garmin"));
        return;
    }
    // The list names the Graviter protocol (TProtocoloGraviter) "Digifly".
    for (const char* nombre : {"Garmin", "MLR", "Magellan", "Brauniger IQ-Compeo", "Digifly"})
        Anyade(c, Nuevo_Protocolo_Nombre(nombre));
}

// The connection record keeps ownership of the result, which lasts until the next Pon_Candidatos
// on this port. An empty list, as before the first connection, fails the range test and gives
// null.
TProtocolo* TProtocoloGlobal::Candidato(TPuertoCom& puerto)
{
    const TEstadoConexion& c = puerto.Conexion;
    if (c.Indice_Detectado < 0 || static_cast<size_t>(c.Indice_Detectado) >= c.Candidatos.size()) return nullptr;
    return c.Candidatos[static_cast<size_t>(c.Indice_Detectado)].get();
}

bool TProtocoloGlobal::ConectaP(TEventoGPS* poster, TPuertoCom& puerto, DString& producto,
                                const std::atomic<bool>* parar, int operacion, bool insistir, TErrorPr& error)
{
    TEstadoConexion& c = puerto.Conexion;
    Pon_Candidatos(puerto, operacion);
    const int n = static_cast<int>(c.Candidatos.size());
    // A stored index that this operation's list does not reach starts at the first candidate.
    int inicio = Last_Autodetect_Protocol();
    // For example, a 4 saved from the five-name list falls outside the three candidates of a
    // position read on port 0 and becomes 0.
    if (inicio < 0 || inicio >= n) inicio = 0;
    c.Indice_Detectado = inicio;
    // Cleared so that Id_Datos gives this protocol's own id while the search runs, not that of an
    // earlier receiver.
    c.Id_Datos_Detectado = "";
    // A null parar means that the search cannot be stopped from outside.
    const auto parado = [parar] { return parar && parar->load(); };
    bool primero = true;
    bool seguir = true;
    int errores = 0;
    producto = "";
    do {
        TProtocolo& candidato = *c.Candidatos[static_cast<size_t>(c.Indice_Detectado)];
        try {
            // Asks with the fixed code, not with the caller's operacion; -1 is the answer of a
            // protocol without a preferred speed.
            int32_t velocidad = candidato.Velocidad(puerto, kOperacionVelocidad);
            if (velocidad == -1) velocidad = kVelocidadSinPreferencia;
            // The port is reopened only when the speed changes, so neighbouring candidates with
            // the same speed share one opening.
            if (velocidad != puerto.Velocidad) puerto.Reabre(velocidad, true);
            DString nombre;
            if (!insistir) {
                nombre = "COM";
                // Puerto counts from 0: port 0 is shown as "COM1 Garmin", or just "Garmin" when
                // insistir is set.
                nombre.strcatnum(puerto.Puerto + 1);
                nombre += " ";
            }
            nombre += candidato.Nombre_Protocolo;
            if (poster) {
                auto* texto = new (std::nothrow)
                    DString(Formatea_Idioma(Texto_Idioma_GPS(kIdiProbandoPuerto), {nombre.c_str()}));
                // The message carries the heap string as an integer, and the receiver owns it once
                // the message is accepted; a result of 0 means nobody took it, so it is freed
                // here.
                if (texto && poster->Envia_Mensaje(kMensajeTextoEstado, reinterpret_cast<uintptr_t>(texto), 0) == 0)
                    delete texto;
            }
            // Passes false even when insistir is set, because repeating is this loop's job and the
            // other candidates must get their turn.
            candidato.Identifica(poster, producto, puerto, parar, false);
            // Silence without an exception also comes here and restarts the count, so only
            // consecutive errors add up.
            errores = 0;
        } catch (const TXErrorRScom& e) {
            // A port fault ends the search at once, since the other candidates would use the same
            // port.
            DString texto;
            e.Texto_Error(texto);
            error = TErrorPr(0, texto.c_str(), "");
            return false;
        } catch (const TErrorPr& e) {
            // Five candidates make at most six attempts in a single pass, which does not exceed
            // the limit of 6; only a search with insistir can get to the seventh error.
            if (++errores > kMaxErroresSeguidos) {
                error = e;
                return false;
            }
        }
        if (producto.IsEmpty()) {
            // The first failure does not advance, which gives the starting candidate its second
            // try. With five candidates and inicio 2 the order is 2, 2, 3, 4, 0, 1; the next step
            // returns to 2 and closes the pass.
            if (!primero) c.Indice_Detectado = (c.Indice_Detectado + 1) % n;
            // A pass ends when every candidate was tried, the one it started with twice.
            if (!primero && c.Indice_Detectado == inicio) {
                seguir = insistir;
                // Runs at the end of every fruitless pass, so with insistir the state is zeroed
                // and the message sent once per round.
                if (puerto.Estado_Registro) {
                    *puerto.Estado_Registro = 0;
                    if (poster) poster->Envia_Mensaje(WM_POSTIEMPOREAL, kTiempoReal_Datos, 0);
                }
            }
        }
        primero = false;
    } while (producto.IsEmpty() && !parado() && seguir);
    // Tested before the result is stored: a stop raised while a candidate was answering still
    // cancels the connection and leaves the setting as it was.
    if (parado()) {
        error = TErrorPr(0, Texto_Idioma_GPS(kIdiConexionCancelada), "");
        return false;
    }
    // A single pass without an answer also gets here and returns true, with producto empty and the
    // index back at inicio; callers tell the two cases apart by producto.
    c.Id_Datos_Detectado = Candidato(puerto)->Id_Protocolo;
    if (Config) Config->Com.Last_Autodetect_Protocol = c.Indice_Detectado;
    return true;
}

void TProtocoloGlobal::Identifica(TEventoGPS* poster, DString& producto, TPuertoCom& puerto,
                                  const std::atomic<bool>* parar, bool insistir)
{
    if (TProtocolo* p = Candidato(puerto)) return p->Identifica(poster, producto, puerto, parar, insistir);
    // The qualified name calls the base version directly; an unqualified call would come back to
    // this override and recurse.
    TProtocolo::Identifica(poster, producto, puerto, parar, insistir);
}

void TProtocoloGlobal::Recibe_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                                     const std::atomic<bool>* parar, bool peticion, int indice)
{
    if (TProtocolo* p = Candidato(puerto)) return p->Recibe_Tracks(poster, tracks, puerto, parar, peticion, indice);
    TProtocolo::Recibe_Tracks(poster, tracks, puerto, parar, peticion, indice);
}

void TProtocoloGlobal::Envia_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                                     const std::atomic<bool>* parar)
{
    // Without a candidate nothing is sent and no error is raised. The other transfers of
    // waypoints, tracks and routes written this way, Apaga_GPS, Envia_Identificador and
    // Borra_Tracks do the same, whereas Recibe_Tracks falls back to the base.
    if (TProtocolo* p = Candidato(puerto)) p->Envia_Balizas(poster, lista, puerto, parar);
}

void TProtocoloGlobal::Envia_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                                    const std::atomic<bool>* parar)
{
    if (TProtocolo* p = Candidato(puerto)) p->Envia_Tracks(poster, tracks, puerto, parar);
}

void TProtocoloGlobal::Recibe_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto,
                                      const std::atomic<bool>* parar)
{
    if (TProtocolo* p = Candidato(puerto)) p->Recibe_Balizas(poster, lista, puerto, parar);
}

void TProtocoloGlobal::Envia_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                                   const std::atomic<bool>* parar)
{
    if (TProtocolo* p = Candidato(puerto)) p->Envia_Rutas(poster, rutas, puerto, parar);
}

void TProtocoloGlobal::Recibe_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                                    const std::atomic<bool>* parar)
{
    if (TProtocolo* p = Candidato(puerto)) p->Recibe_Rutas(poster, rutas, puerto, parar);
}

bool TProtocoloGlobal::Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& lista, TPuertoCom& puerto,
                                             TMonitorProc* monitor, bool espera, TErrorPr& error, TEventoGPS* poster)
{
    if (TProtocolo* p = Candidato(puerto)) return p->Pregunta_Datos_Actual(lista, puerto, monitor, espera, error, poster);
    return TProtocolo::Pregunta_Datos_Actual(lista, puerto, monitor, espera, error, poster);
}

void TProtocoloGlobal::Apaga_GPS(TPuertoCom& puerto)
{
    if (TProtocolo* p = Candidato(puerto)) p->Apaga_GPS(puerto);
}

void TProtocoloGlobal::Envia_Identificador(const DString& identificador, TPuertoCom& puerto)
{
    if (TProtocolo* p = Candidato(puerto)) p->Envia_Identificador(identificador, puerto);
}

void TProtocoloGlobal::Borra_Tracks(TPuertoCom& puerto)
{
    if (TProtocolo* p = Candidato(puerto)) p->Borra_Tracks(puerto);
}

void TProtocoloGlobal::Envia_Baliza(TPuertoCom& puerto, TBaliza& baliza)
{
    if (TProtocolo* p = Candidato(puerto)) return p->Envia_Baliza(puerto, baliza);
    TProtocolo::Envia_Baliza(puerto, baliza);
}

void TProtocoloGlobal::Lista_Tracks(TPuertoCom& puerto, TVectorTracksDisp& lista)
{
    if (TProtocolo* p = Candidato(puerto)) return p->Lista_Tracks(puerto, lista);
    TProtocolo::Lista_Tracks(puerto, lista);
}

int32_t TProtocoloGlobal::Velocidad(TPuertoCom& puerto, int operacion) const
{
    if (TProtocolo* p = Candidato(puerto)) return p->Velocidad(puerto, operacion);
    return TProtocolo::Velocidad(puerto, operacion);
}

bool TProtocoloGlobal::Texto_Preparacion(TPuertoCom& puerto, int operacion, DString& texto) const
{
    TProtocolo* p = Candidato(puerto);
    // Without a candidate the result is false and texto stays as the caller passed it.
    return p && p->Texto_Preparacion(puerto, operacion, texto);
}

DString TProtocoloGlobal::Nombre(TPuertoCom& puerto) const
{
    if (TProtocolo* p = Candidato(puerto)) return p->Nombre(puerto);
    return TProtocolo::Nombre(puerto);
}

DString TProtocoloGlobal::Id(TPuertoCom& puerto) const
{
    if (TProtocolo* p = Candidato(puerto)) return p->Id(puerto);
    return TProtocolo::Id(puerto);
}

bool TProtocoloGlobal::Admite_Recibir_Balizas(TPuertoCom* puerto) const
{
    // The port may be null here, so it is tested before Candidato, which needs a reference.
    TProtocolo* p = puerto ? Candidato(*puerto) : nullptr;
    return !p || p->Admite_Recibir_Balizas(puerto);
}

bool TProtocoloGlobal::Admite_Apagar(TPuertoCom* puerto) const
{
    TProtocolo* p = puerto ? Candidato(*puerto) : nullptr;
    return !p || p->Admite_Apagar(puerto);
}

bool TProtocoloGlobal::Envia_Punto(TPuertoCom& puerto, const TDatosGPSActual& punto, int valor)
{
    // Uses a temporary NMEA object whichever candidate answered, so no connection has to be made
    // first and the object keeps nothing between calls.
    TProtocoloNMEA nmea;
    return nmea.Envia_Punto(puerto, punto, valor);
}

void TProtocoloGlobal::Get_Flags(bool& flag1, bool& flag2)
{
    flag1 = false;
    flag2 = true;
}

void TProtocoloGlobal::Velocidades(Vector<int32_t>& /*lista*/, int32_t& defecto, DString& nota) const
{
    // lista is neither filled nor cleared, so the caller has to pass it empty to see no speeds.
    defecto = 0;
    nota = Texto_Idioma_GPS(kIdiNotaAutoDetecta);
}

DString TProtocoloGlobal::Id_Datos(TPuertoCom& puerto) const
{
    // Reads the stored id rather than asking Candidato, which already returns the protocol being
    // tried while the search is still running.
    return puerto.Conexion.Id_Datos_Detectado.IsEmpty() ? Id_Protocolo : puerto.Conexion.Id_Datos_Detectado;
}

// These queries receive no port, so they cannot look up a candidate and answer true for whichever
// receiver may be connected.
bool TProtocoloGlobal::Admite_Identifica() const { return true; }
bool TProtocoloGlobal::Admite_Tiempo_Real() const { return true; }
bool TProtocoloGlobal::Admite_Recibir_Tracks() const { return true; }
bool TProtocoloGlobal::Admite_Enviar_Tracks() const { return true; }
bool TProtocoloGlobal::Admite_Enviar_Balizas() const { return true; }
bool TProtocoloGlobal::Admite_Enviar_Rutas() const { return true; }
bool TProtocoloGlobal::Admite_Recibir_Rutas() const { return true; }
bool TProtocoloGlobal::Tracks_Con_Balizas() const { return true; }
