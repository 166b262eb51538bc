/*
 * Builds the list of device protocols, finds the one a port is configured for, and gives the base
 * behaviour that the concrete protocols replace. Crea_Lista_Protocolos fills the list from the
 * fixed table, the plug-in sources and the live-tracking services, and the lookups then work on
 * Lista_Protocolos by position or by name. ConectaP runs the retry loop around a protocol's own
 * Identifica, and Verifica_Balizas checks a transfer through its Recibe_Balizas. Pregunta_Usuario
 * lets a protocol wait for an answer given elsewhere, sharing one counted object with Responde or
 * Descarta.
 */
#include "gps/TProtocolo.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TConfig.h"
#include "core/TEventoGPS.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "base/TConfigPuertos.h"
#include "gps/TErrorPr.h"
#include "gps/TProtocoloGalileo.h"
#include "gps/TProtocoloGarmin.h"
#include "gps/TProtocoloGlobal.h"
#include "gps/TProtocoloGraviter.h"
#include "gps/TProtocoloMLR.h"
#include "gps/TProtocoloMagellan.h"
#include "gps/TProtocoloNMEA.h"
#include "gps/TProtocoloTOP.h"
#include "gps/TProtocolo_APRS.h"
#include "gps/TProtocolo_Externo.h"
#include "gps/TProtocolo_Sirf.h"
#include "gps/TProtocolo_ZPL.h"

// Stays null until a list is assigned, so the lookups below test it first.
VectorP<TProtocolo>* Lista_Protocolos = nullptr;
// This pointer and the next refer to elements of the list and do not own them; the destructor of
// TProtocolo clears them.
TProtocolo* Protocolo_Seguimiento_Amigos = nullptr;
TProtocolo* Protocolo_Seguimiento_Difusion = nullptr;

namespace {

// How far a waypoint read back from the device may lie from the one sent (m).
constexpr double kDistanciaMaxBaliza = 10.0;

// One position of the protocol list: its name and short id.
struct TProtocoloLista {
    const char* nombre;
    const char* id;
};

// The built-in protocols in the order of the protocol choice. The sources that plug-ins declare
// follow them, then the two live-tracking services.
constexpr TProtocoloLista kProtocolos[] = {
    {"Auto-Detect", "Auto"},
    {"Garmin", "GAR"},
    {"MLR", "MLR"},
    {"Magellan", "MAG"},
    {"NMEA", "NMEA"},
    {"Sirf", "Sirf"},
    {"Muzzy Logger", "MLR"},
    {"GPS Tracklogger", "MLR"},
    {"Aircotec TOP Navigator TNCOM", "ATN"},
    {"Aircotec Top Navigator PWC", "ATN"},
    {"Aircotec XC Trainer MXP", "ATN"},
    {"Log_It", "MLR"},
    {"Renschler SOL", "MLR"},
    {"Brauniger IQ-Compeo", "BRA"},
    {"Flytech 5030", "BRA"},
    {"Digifly", "DGR"},
    {"APRS", "XXX"},
    {"MLR nmea mode", "MLR"},
    {"Kenwood nmea", "NMEA"},
};

// The live-tracking services, after the plug-in sources.
constexpr TProtocoloLista kProtocolosSeguimiento[] = {
    {"Orvex-Friends", "Friends"},
    {"Orvex-Broadcast", "Brod"},
};

// A new protocol of that position of the list: "Auto-Detect" tries its candidates, the receivers
// and instruments built so far speak their own protocol, the live-tracking clients keep their
// channel, the others are the base so far.
TProtocolo* Nuevo_Protocolo(const TProtocoloLista& p)
{
    // Some entries are recognised by name and others by their address in the table. The numbers 8,
    // 9, 10 and 15 are therefore tied to the order of kProtocolos, and inserting or moving an
    // entry before them means changing them here. The address tests also need p to be a reference
    // into the table itself, not a copy. Allocation does not throw, so the result can be null.
    if (std::string_view(p.nombre) == "Garmin") return new (std::nothrow) TProtocoloGarmin();
    if (std::string_view(p.nombre) == "Auto-Detect") return new (std::nothrow) TProtocoloGlobal();
    if (std::string_view(p.nombre) == "NMEA") return new (std::nothrow) TProtocoloNMEA();
    if (std::string_view(p.nombre) == "Sirf") return new (std::nothrow) TProtocolo_Sirf();
    if (std::string_view(p.nombre) == "Kenwood nmea") return new (std::nothrow) TProtocolo_Kenwood_Nmea();
    if (std::string_view(p.nombre) == "APRS") return new (std::nothrow) TProtocolo_APRS();
    if (&p == &kProtocolos[8]) return new (std::nothrow) TProtocoloTOP();
    if (&p == &kProtocolos[9]) return new (std::nothrow) TProtocoloTOP_Rapido();
    if (&p == &kProtocolos[10]) return new (std::nothrow) TProtocoloAircotec_XC_MXP();
    if (&p == &kProtocolos[15]) return new (std::nothrow) TProtocoloGraviter();
    if (std::string_view(p.nombre) == "Magellan") return new (std::nothrow) TProtocoloMagellan();
    if (std::string_view(p.nombre) == "Brauniger IQ-Compeo") return new (std::nothrow) TProtocoloGalileo();
    if (std::string_view(p.nombre) == "Flytech 5030") return new (std::nothrow) TProtocoloFlytech5030();
    if (std::string_view(p.nombre) == "MLR") return new (std::nothrow) TProtocoloMLR();
    if (std::string_view(p.nombre) == "MLR nmea mode") return new (std::nothrow) TProtocolo_MLR_Nmea();
    if (std::string_view(p.nombre) == "Log_It") return new (std::nothrow) TProtocolo_Log_It();
    if (std::string_view(p.nombre) == "Muzzy Logger") return new (std::nothrow) TProtocolo_MuzzyLogger();
    if (std::string_view(p.nombre) == "GPS Tracklogger") return new (std::nothrow) TProtocolo_Tracklogger();
    if (std::string_view(p.nombre) == "Renschler SOL") return new (std::nothrow) TProtocolo_Renschler();
    if (&p == &kProtocolosSeguimiento[0]) return new (std::nothrow) TProtocolo_ZPL();
    if (&p == &kProtocolosSeguimiento[1]) return new (std::nothrow) TProtocolo_ZPL_Broadcast();
    return new (std::nothrow) TProtocolo(p.nombre, p.id);
}

// Appends a new protocol of that position to the list; the protocol appended.
TProtocolo* Anyade(VectorP<TProtocolo>& lista, const TProtocoloLista& p)
{
    // The unique_ptr holds the protocol until the insertion has returned, so an exception from it
    // does not leak the object. Only then is it released to the list.
    std::unique_ptr<TProtocolo> protocolo(Verifica_Ptr(Nuevo_Protocolo(p)));
    lista.Inserta_En(protocolo.get());
    return protocolo.release();
}

}  // namespace

TProtocolo::TProtocolo(const char* nombre, const char* id)
    : Nombre_Protocolo(nombre), Id_Protocolo(id ? id : kIdProtocoloDefecto)
{
}

TProtocolo::~TProtocolo()
{
    // The live-tracking pointers would otherwise dangle once the list that holds this protocol is
    // destroyed.
    if (Protocolo_Seguimiento_Amigos == this) Protocolo_Seguimiento_Amigos = nullptr;
    if (Protocolo_Seguimiento_Difusion == this) Protocolo_Seguimiento_Difusion = nullptr;
}

bool TProtocolo::Es_Seleccionable() const { return true; }

void TProtocolo::Velocidades(Vector<int32_t>& /*lista*/, int32_t& defecto, DString& /*nota*/) const
{
    defecto = 0;
}

// Repeats Identifica until it yields a product name, is cancelled or fails for good. With insistir
// false a single call that does not throw is enough, even if the product is still empty. On false,
// error holds the reason.
bool TProtocolo::ConectaP(TEventoGPS* poster, TPuertoCom& puerto, DString& producto, const std::atomic<bool>* parar,
                          int /*operacion*/, bool insistir, TErrorPr& error)
{
    int fallos = 0;
    for (;;) {
        try {
            Identifica(poster, producto, puerto, parar, insistir);
            // Only consecutive failures count: an attempt that returns normally, even without a
            // product, starts the count again.
            fallos = 0;
            if (!producto.IsEmpty() || (parar && parar->load()) || !insistir) break;
        } catch (const TErrorPr& e) {
            ++fallos;
            // Up to four failures in a row are retried and the fifth is reported. An error of code
            // 0 is final at once, and so is any error once parar is set.
            if (fallos <= 4 && e.Codigo != 0 && !(parar && parar->load())) continue;
            error = e;
            return false;
        }
    }
    // A stop request wins over a product that was just identified: the connection still counts as
    // cancelled.
    if (parar && parar->load()) {
        error = TErrorPr(0, Texto_Idioma_GPS(kIdiConexionCancelada), "");
        return false;
    }
    return true;
}

void TProtocolo::Desconecta(TPuertoCom& /*puerto*/) {}

void TProtocolo::Identifica(TEventoGPS* /*poster*/, DString& producto, TPuertoCom& /*puerto*/,
                            const std::atomic<bool>* /*parar*/, bool /*insistir*/)
{
    // A product text that is not empty, so that ConectaP ends after one round for a protocol
    // without an identification of its own.
    producto = "!!!!";
}

bool TProtocolo::Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& /*lista*/, TPuertoCom& /*puerto*/,
                                       TMonitorProc* /*monitor*/, bool /*espera*/, TErrorPr& /*error*/,
                                       TEventoGPS* /*poster*/)
{
    return false;
}

void TProtocolo::Recibe_Tracks(TEventoGPS* /*poster*/, VectorP<TVolGPS>& /*tracks*/, TPuertoCom& /*puerto*/,
                               const std::atomic<bool>* /*parar*/, bool /*peticion*/, int /*indice*/)
{
    // The exception is a character pointer, not a TErrorPr, so a handler for TErrorPr does not
    // catch it. Envia_Baliza does the same.
    throw "NOP";
}

// These operations do nothing and report nothing in the base. A caller learns whether they have an
// effect from the Admite functions below, which answer false for them here.
void TProtocolo::Envia_Balizas(TEventoGPS*, TBalizas&, TPuertoCom&, const std::atomic<bool>*) {}
void TProtocolo::Envia_Tracks(TEventoGPS*, VectorP<TVolGPS>&, TPuertoCom&, const std::atomic<bool>*) {}
void TProtocolo::Recibe_Balizas(TEventoGPS*, TBalizas&, TPuertoCom&, const std::atomic<bool>*) {}
void TProtocolo::Envia_Rutas(TEventoGPS*, VectorP<TRuta>&, TPuertoCom&, const std::atomic<bool>*) {}
void TProtocolo::Recibe_Rutas(TEventoGPS*, VectorP<TRuta>&, TPuertoCom&, const std::atomic<bool>*) {}
void TProtocolo::Apaga_GPS(TPuertoCom&) {}
void TProtocolo::Envia_Identificador(const DString&, TPuertoCom&) {}
void TProtocolo::Borra_Tracks(TPuertoCom&) {}
void TProtocolo::Borra_Balizas(TPuertoCom&) {}
void TProtocolo::Borra_Rutas(TPuertoCom&) {}

void TProtocolo::Envia_Baliza(TPuertoCom& /*puerto*/, TBaliza& /*baliza*/)
{
    throw "NOP";
}

bool TProtocolo::Envia_Punto(TPuertoCom&, const TDatosGPSActual&, int) { return false; }

void TProtocolo::Lista_Tracks(TPuertoCom& /*puerto*/, TVectorTracksDisp& lista)
{
    lista.Vacia(true);
}

void TProtocolo::Get_Flags(bool& flag1, bool& flag2)
{
    flag1 = false;
    flag2 = false;
}

// Here -1 stands for no particular speed, whereas Velocidades gives 0 as its default.
int32_t TProtocolo::Velocidad(TPuertoCom& /*puerto*/, int /*operacion*/) const { return -1; }

bool TProtocolo::Usa_Puerto() const { return true; }
bool TProtocolo::Admite_Identifica() const { return false; }
bool TProtocolo::Admite_Tiempo_Real() const { return false; }
bool TProtocolo::Admite_Recibir_Tracks() const { return false; }
bool TProtocolo::Admite_Enviar_Tracks() const { return false; }
bool TProtocolo::Admite_Enviar_Balizas() const { return false; }
bool TProtocolo::Admite_Recibir_Balizas(TPuertoCom*) const { return false; }
bool TProtocolo::Admite_Borrar_Tracks() const { return false; }
bool TProtocolo::Admite_Borrar_Balizas() const { return false; }
bool TProtocolo::Admite_Borrar_Rutas() const { return false; }
bool TProtocolo::Admite_Lista_Tracks() const { return false; }
bool TProtocolo::Admite_Apagar(TPuertoCom*) const { return false; }
bool TProtocolo::Admite_Enviar_Rutas() const { return false; }
bool TProtocolo::Admite_Recibir_Rutas() const { return false; }
bool TProtocolo::Admite_Enviar_Baliza() const { return false; }
bool TProtocolo::Admite_Opcion_1020() const { return false; }
// Follows Admite_Tiempo_Real, so a protocol that overrides that one changes this answer too.
bool TProtocolo::Admite_Poner_Hora() const { return Admite_Tiempo_Real(); }
bool TProtocolo::Admite_Posicion(TPuertoCom&) const { return true; }
bool TProtocolo::Tracks_Con_Balizas() const { return false; }
bool TProtocolo::Texto_Preparacion(TPuertoCom&, int, DString&) const { return false; }
bool TProtocolo::Texto_Aviso(TPuertoCom&, int, DString&) const { return false; }
DString TProtocolo::Nombre(TPuertoCom&) const { return Nombre_Protocolo; }
DString TProtocolo::Id(TPuertoCom&) const { return Id_Protocolo; }
bool TProtocolo::Admite_USB() const { return false; }
DString TProtocolo::Id_Datos(TPuertoCom&) const { return Id_Protocolo; }
bool TProtocolo::Consulta_Envio_Rutas(TPuertoCom&) const { return true; }

void TPreguntaUsuario::Suelta()
{
    // The holder that brings the count to zero deletes the object, so neither side may touch it
    // after its own Suelta. The acquire-release order makes the other side's writes visible before
    // the deletion.
    if (referencias.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

// Runs the question on the receiving side of the message and gives up the message's share at the
// end. wParam is the pointer that Pregunta_Usuario sent, and it may not be used again afterwards.
void TPreguntaUsuario::Responde(uintptr_t wParam, plat::HWND ventana)
{
    auto* p = reinterpret_cast<TPreguntaUsuario*>(wParam);
    if (!p) return;
    int pendiente = kPendiente;
    // Only one side can move the state out of kPendiente. If the asker has already abandoned the
    // question, the function is not called, so it never runs with a contexto whose owner has
    // stopped waiting.
    if (p->estado.compare_exchange_strong(pendiente, kEnCurso)) {
        // An exception is swallowed here so that the state still reaches kHecha; otherwise the
        // asker, which waits without a limit once the function has begun, would never wake.
        try {
            if (p->funcion) p->funcion(p->contexto, ventana, 1, kMensajePregunta);
        } catch (...) {
        }
        {
            // The state changes under the mutex because the asker tests it under the same one.
            // Without the lock the change and the notification could fall between its test and its
            // sleep, and the wake-up would be lost.
            std::lock_guard<std::mutex> g(p->m);
            p->estado.store(kHecha);
        }
        p->hecha.notify_all();
    }
    p->Suelta();
}

// Gives up the message's share without answering. The state stays kPendiente, so an asker still
// waiting runs into its time limit and gets false.
void TPreguntaUsuario::Descarta(uintptr_t wParam)
{
    auto* p = reinterpret_cast<TPreguntaUsuario*>(wParam);
    if (p) p->Suelta();
}

// Sends the question as a message and blocks until it is answered or espera_ms has passed. True
// means that the function was run to its end or left by an exception, not that the user agreed;
// any result has to travel through contexto. Do not call it from the thread that must handle the
// message, which would be blocked here.
bool TProtocolo::Pregunta_Usuario(TEventoGPS* poster, TFuncionPregunta funcion, void* contexto, uint32_t espera_ms)
{
    if (!poster) return false;
    auto* p = Verifica_Ptr(new (std::nothrow) TPreguntaUsuario(funcion, contexto));
    if (poster->Envia_Mensaje(kMensajePregunta, reinterpret_cast<uintptr_t>(p), 0) == 0) {
        // Nobody holds the message's share.
        p->Suelta();
        // The second release is for the message's share, which no receiver will take, and the
        // first for the asker's own.
        p->Suelta();
        return false;
    }
    bool contestada = true;
    {
        std::unique_lock<std::mutex> g(p->m);
        if (!p->hecha.wait_for(g, std::chrono::milliseconds(espera_ms),
                               [p] { return p->estado.load() == TPreguntaUsuario::kHecha; })) {
            // The time limit applies to the start of the answer, not to its length. With a limit
            // of 5000 ms and a function running from 4900 to 8000, the exchange fails at 5000
            // because the state is kEnCurso, and the second wait lasts until 8000 and gives true.
            int pendiente = TPreguntaUsuario::kPendiente;
            if (p->estado.compare_exchange_strong(pendiente, TPreguntaUsuario::kAbandonada))
                contestada = false;
            else
                p->hecha.wait(g, [p] { return p->estado.load() == TPreguntaUsuario::kHecha; });
        }
    }
    p->Suelta();
    return contestada;
}

// Reads all waypoints back from the device and throws at the first one sent that is absent or too
// far away. Waypoints that exist only on the device are ignored.
void TProtocolo::Verifica_Balizas(TEventoGPS* poster, TBalizas& enviadas, TPuertoCom& puerto,
                                  const std::atomic<bool>* parar)
{
    TBalizas leidas(nullptr);
    Recibe_Balizas(poster, leidas, puerto, parar);
    for (int i = 0; i < enviadas.Num_Balizas(); ++i) {
        const TBaliza& b = enviadas[i];
        const TBaliza* copia = nullptr;
        // Names must match exactly, including case. If several read back share a name, the first
        // is the one compared.
        for (int j = 0; j < leidas.Num_Balizas() && !copia; ++j)
            if (std::strcmp(leidas[j].Get_Nombre().c_str(), b.Get_Nombre().c_str()) == 0)
                copia = &leidas[j];
        if (!copia) {
            const DString texto = Formatea_Idioma(Texto_Idioma_GPS(kIdiBalizaNoEnGPS),
                                                  {b.Get_Nombre().c_str(), b.Get_Nombre().c_str()});
            Lanza_ErrorPr(0, texto.c_str(), "");
        }
        // Exactly 10 m still passes. At 12.34 m the message ends in "err=12.3m)".
        const double d = b.posicion.Distancia(copia->posicion, 1);
        // A position that does not convert (-1, or not a number) cannot be checked: it fails too.
        if (!(d >= 0 && d <= kDistanciaMaxBaliza)) {
            DString texto(Texto_Idioma_GPS(kIdiBalizaDesplazada));
            texto << "\r\n(" << b.Get_Nombre().c_str() << ":" << "err=";
            char distancia[32];
            std::snprintf(distancia, sizeof distancia, "%.1f", d);
            texto << distancia << "m)";
            // Code 0 marks a final error, the kind that ConectaP does not retry.
            Lanza_ErrorPr(0, texto.c_str(), "");
        }
    }
}

TProtocolo* Protocolo_Puerto(int indice)
{
    if (!Lista_Protocolos) return nullptr;
    int buscado = 0;
    // A port outside the range or without a configuration keeps position 0, the automatic
    // detection in the built-in order.
    if (Config && indice >= 0 && indice < kMaxPuertos && Config->Puertos.Existe(indice)) {
        const TConfigPuerto& registro = Config->Puertos.Get_Puerto(indice);
        // The stored name goes before the stored index, because positions after the fixed table
        // shift with the number of plug-in sources.
        buscado = registro.Nombre_Protocolo.IsEmpty()
                      ? registro.Indice_Protocolo
                      : Busca_Protocolo(*Lista_Protocolos, registro.Nombre_Protocolo.c_str());
    }
    // A name that is no longer in the list gives -1 and, like a stale index, falls back to
    // position 0. Null is left for a missing or empty list.
    if (Lista_Protocolos->Existe(buscado)) return &(*Lista_Protocolos)[buscado];
    return Lista_Protocolos->Existe(0) ? &(*Lista_Protocolos)[0] : nullptr;
}

TProtocolo* Protocolo_Activo()
{
    return Protocolo_Puerto(0);
}

// Creates a protocol outside any list, so the caller owns it and has to check for null. The name
// is compared exactly and must not be null. Only the fixed table is searched: the name of a
// live-tracking service or a plug-in source gives a plain base protocol.
TProtocolo* Nuevo_Protocolo_Nombre(const char* nombre, const char* id)
{
    for (const TProtocoloLista& p : kProtocolos)
        if (std::string_view(p.nombre) == nombre) return Nuevo_Protocolo(p);
    return new (std::nothrow) TProtocolo(nombre, id);
}

void Crea_Lista_Protocolos(VectorP<TProtocolo>& lista)
{
    // A list that already has entries is left alone, so a repeated call adds no duplicates.
    if (lista.Num() > 0) return;
    for (const TProtocoloLista& p : kProtocolos) Anyade(lista, p);
    // One protocol for every GPS source a loaded plug-in declares.
    if (TServidorPlugIns* host = Servidor_PlugIns()) {
        Vector<DString> fuentes;
        host->Lista_Fuentes_GPS(fuentes);
        for (int i = 0; i < fuentes.Num(); ++i)
            lista.Inserta_En(Verifica_Ptr(new (std::nothrow) TProtocolo_Externo(fuentes[i].c_str())));
    }
    // The services come last: with 19 fixed entries and two plug-in sources they stand at
    // positions 21 and 22.
    TProtocolo* amigos = Anyade(lista, kProtocolosSeguimiento[0]);
    TProtocolo* difusion = Anyade(lista, kProtocolosSeguimiento[1]);
    // Each live-tracking command keeps its own service.
    if (&lista == Lista_Protocolos) {
        Protocolo_Seguimiento_Amigos = amigos;
        Protocolo_Seguimiento_Difusion = difusion;
    }
}

DString Nombre_Protocolo_Lista(int indice)
{
    if (!Lista_Protocolos || !Lista_Protocolos->Existe(indice)) return DString();
    return (*Lista_Protocolos)[indice].Nombre_Protocolo;
}

// Gives the position of the first protocol with that name, or -1. A null name is searched as an
// empty one.
int Busca_Protocolo(const VectorP<TProtocolo>& lista, const char* nombre)
{
    // The scan starts at the list's own first index and skips positions without an element, so the
    // result can be used directly as an index.
    for (int i = lista.First_Index(); i < lista.First_Index() + lista.Num(); ++i)
        if (lista.Existe(i) && Dstrcmpi(lista[i].Nombre_Protocolo.c_str(), nombre ? nombre : "") == 0) return i;
    return -1;
}
