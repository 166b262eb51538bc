// Protocols of GPS devices and services, and the protocol list: one instance of every protocol,
// in the order of the protocol choice; a port record picks its protocol from it by name.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"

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

// The engine's protocol list (owning, capacity 5, growth 5): created empty at library load,
// filled at start-up, ended by the facade.
extern VectorP<TProtocolo>* Lista_Protocolos;
