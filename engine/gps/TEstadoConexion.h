// TEstadoConexion: what the protocol of a connection keeps from one call to the next (flags
// learnt from the device, last values that later records take, counters). It lives in the port
// of the connection (TPuertoCom::Conexion), not in the protocol object: the protocol list holds one
// object of each protocol, which two port records naming the same protocol share between two
// threads. Every field has its start value here, and TPuertoCom::Abre puts the whole record back
// to them, so each connection starts afresh.
//
// A protocol that keeps per-connection state adds its fields here, each with its start value
// and a comment naming the protocol that uses it.
#pragma once

struct TEstadoConexion {
    // Puts every field back to its start value.
    void Reinicia() { *this = TEstadoConexion(); }
};
