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

#include <cstdint>
#include <memory>
#include <vector>

#include "base/DString.h"
#include "gps/TProtocolo.h"

#include "gps/TProtCaps.h"

struct TEstadoConexion {
    // Puts every field back to its start value.
    void Reinicia() { *this = TEstadoConexion(); }

    // ---- The line protocols (TProtocolo_Terminal) ----
    // GLL may complete a position record: cleared when GGA, RMC or GGAM completed one, set again
    // when a position request gives up.
    bool GLL_Permitido = true;
    // The last DBT depth in metres, -1 none; while it is 0 or more and recent (see
    // Hora_Profundidad) it replaces the altitude of the positions read.
    double Profundidad_Actual = -1;
    // The engine's monotonic clock (ms) when the DBT that gave Profundidad_Actual was read.
    int64_t Hora_Profundidad = 0;
    // Line reads that had to read the port.
    int32_t Lecturas = 0;
    // Those of them that ended with the end character.
    int32_t Lineas_Completas = 0;

    // ---- The Garmin protocol (TProtocoloGarmin) ----
    // What the receiver identified on this port speaks; the defaults until it is identified.
    TProtCaps Caps;
    // The command that starts PVT output was sent since the last identification.
    bool PVT_Activo = false;
    // The packet id that the next answer of a fast track download acknowledges: 34 before any
    // packet has come, then the id of the last packet received.
    uint16_t Id_Respuesta_Track = 34;
    // ---- "Auto-Detect" (TProtocoloGlobal) ----
    // The candidate protocols of this connection, refilled by each connection, owned: two ports
    // on one "Auto-Detect" object never touch each other's.
    std::vector<std::unique_ptr<TProtocolo>> Candidatos;
    // The candidate tried now, and after the connection the one that answered.
    int32_t Indice_Detectado = 0;
    // The source id of the records made on this connection: the answering candidate's short id,
    // empty before one answered.
    DString Id_Datos_Detectado;
};
