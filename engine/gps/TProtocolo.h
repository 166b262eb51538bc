// Protocols of GPS devices and services, and the protocol list: one instance of every protocol,
// in the order of the protocol choice; a port record picks its protocol from it by name.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"

class TDatosGPSActual;
class TErrorPr;
class TEventoGPS;
class TMonitorProc;
class TPuertoCom;

// Short id of a protocol whose constructor gets none.
inline constexpr char kIdProtocoloDefecto[] = "XXX";

class TProtocolo {
public:
    // The display name and the short id ("XXX" when null); the received texts empty.
    explicit TProtocolo(const char* nombre, const char* id = nullptr);
    TProtocolo(const TProtocolo&) = delete;
    TProtocolo& operator=(const TProtocolo&) = delete;
    virtual ~TProtocolo();

    // Whether the protocol is offered in the protocol choice of the port settings; true here.
    virtual bool Es_Seleccionable() const;
    // Appends the line speeds the protocol offers to lista (bit/s) and sets defecto to the one
    // it uses by default and nota to a remark for the user; nothing here (lista and nota
    // untouched, defecto 0).
    virtual void Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString& nota) const;

    // Connects to the device on puerto: Identifica until it gives a product text (once when
    // insistir is false), retrying an error worth retrying up to four times; a raised *parar
    // ends it. False with error filled on failure.
    virtual bool ConectaP(TEventoGPS* poster, TPuertoCom& puerto, DString& producto, const std::atomic<bool>* parar,
                          int operacion, bool insistir, TErrorPr& error);
    // Ends the connection on puerto; nothing here.
    virtual void Desconecta(TPuertoCom& puerto);
    // Asks the device for its product text into producto, throwing TErrorPr on failure; "!!!!"
    // here.
    virtual void Identifica(TEventoGPS* poster, DString& producto, TPuertoCom& puerto, const std::atomic<bool>* parar,
                            bool insistir);
    // Fills the last record of lista (and may append more) with the device's current data. True
    // when records were filled; false, or a thrown TErrorPr, with error filled on failure. False
    // here.
    virtual bool Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& lista, TPuertoCom& puerto, TMonitorProc* monitor,
                                       bool espera, TErrorPr& error, TEventoGPS* poster);
    // The line speed the protocol needs for an operation; -1 when it has no preference.
    virtual int32_t Velocidad(TPuertoCom& puerto, int operacion) const;
    // Whether the protocol talks over a serial port; true here.
    virtual bool Usa_Puerto() const;
    // Whether the protocol may run over the USB pseudo-port; false here.
    virtual bool Admite_USB() const;
    // Whether the protocol delivers positions continuously (a moving-map source); false here.
    virtual bool Admite_Tiempo_Real() const;
    // What the protocol can ask of its device; each false here, a protocol answers for itself.
    // Identify the receiver.
    virtual bool Puede_Identificar() const;
    // Receive tracks from the device.
    virtual bool Puede_Recibir_Tracks() const;
    // Send tracks to the device.
    virtual bool Puede_Enviar_Tracks() const;
    // Send waypoints to the device.
    virtual bool Puede_Enviar_Balizas() const;
    // Receive waypoints from the device.
    virtual bool Puede_Recibir_Balizas() const;
    // Delete the device's tracks.
    virtual bool Puede_Borrar_Tracks() const;
    // Delete the device's waypoints.
    virtual bool Puede_Borrar_Balizas() const;
    // Delete the device's routes.
    virtual bool Puede_Borrar_Rutas() const;
    // List the device's tracks.
    virtual bool Puede_Listar_Tracks() const;
    // Switch the device off.
    virtual bool Puede_Apagar() const;
    // Send routes to the device.
    virtual bool Puede_Enviar_Rutas() const;
    // Receive routes from the device.
    virtual bool Puede_Recibir_Rutas() const;
    // The two further capabilities of the protocol interface (the second shows command 1020).
    virtual bool Capacidad_Extra() const;
    virtual bool Capacidad_Extra2() const;
    // Set the device's clock.
    virtual bool Puede_Poner_Hora() const;
    // The source id stamped into the records the protocol makes: Id_Protocolo here.
    virtual DString Id_Datos() const;

    // Display name, shown in the protocol choice and used to find the protocol by name.
    DString Nombre_Protocolo;
    // Short id (three or four letters).
    DString Id_Protocolo;
    // Last line received.
    DString Ultimo_Texto;
    // Last received line that the protocol failed to read.
    DString Ultimo_Texto_Erroneo;
};

// Fills the list with every protocol in the order of the protocol choice; a list that holds
// any protocol is left as it is.
void Crea_Lista_Protocolos(VectorP<TProtocolo>& lista);
// Index of the first protocol whose name equals nombre ignoring case; -1 when none.
int Busca_Protocolo(const VectorP<TProtocolo>& lista, const char* nombre);

// The name of the protocol at index of the engine's protocol list; empty when the list has none
// there.
DString Nombre_Protocolo_Lista(int indice);

// The protocol of port record indice of the engine's settings: by its protocol name, else by its
// protocol index, else the list's first entry ("Auto-Detect"); null only while the list is
// empty. A record that does not exist asks for index 0.
TProtocolo* Protocolo_Puerto(int indice);
// The protocol of port record 0.
TProtocolo* Protocolo_Activo();

// The engine's protocol list (owning, capacity 5, growth 5): created empty at library load,
// filled at start-up, ended by the facade.
extern VectorP<TProtocolo>* Lista_Protocolos;
