// TConexionDatos: the device's data connection, shared by every HTTP client of the engine. It is
// opened through the connection manager ("cellcore.dll", bound by name once); where that library
// or one of its two functions is missing, a client goes on without a connection. The count of
// users and the connection change only under the lock.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TThreadOLM.h"
#include "platform/library/Library.h"

class TConexionDatos {
public:
    // The connection manager's connection handle.
    using HCONEXION = void*;
    // The connection-information record the manager takes (its published 32-bit layout).
    struct TInfoConexion {
        uint32_t cbSize;          // 64
        uint32_t dwParams;        // which fields below are set: the destination network (1)
        uint32_t dwFlags;         // 0
        uint32_t dwPriority;      // user-interactive, 0x8000
        int32_t bExclusive;       // no
        int32_t bDisabled;        // no
        uint8_t guidDestNet[16];  // the Internet destination network
        uint32_t hWnd;            // no notification window
        uint32_t uMsg;            // no message
        uint32_t lParam;          // no parameter
        uint32_t ulMaxCost;       // 0
        uint32_t ulMinRcvBw;      // 0
        uint32_t ulMaxConnLatency;  // 0
    };
    static_assert(sizeof(TInfoConexion) == 64, "the manager's record is 64 bytes");
    // ConnMgrEstablishConnectionSync(record, handle out, time-out ms, status out).
    using FuncEstablece = int32_t (*)(TInfoConexion*, HCONEXION*, uint32_t, uint32_t*);
    // ConnMgrReleaseConnection(handle, cache).
    using FuncLibera = int32_t (*)(HCONEXION, int32_t);

    // How long the manager may take to establish the connection.
    static constexpr uint32_t kEsperaMs = 20000;
    // No connection held.
    static HCONEXION Ninguna() { return reinterpret_cast<HCONEXION>(~uintptr_t(0)); }

    // No users, no connection, nothing bound.
    TConexionDatos();
    TConexionDatos(const TConexionDatos&) = delete;
    TConexionDatos& operator=(const TConexionDatos&) = delete;
    // Releases the held connection and the library.
    ~TConexionDatos();

    // Binds the manager's library and functions, once; false now and later when any is missing.
    bool Enlaza();
    // Takes a reference: true without a connection where there is no manager; the first user
    // establishes it ("Error In Establish Connection" in error when that fails).
    bool Abre(DString& error);
    // Gives one reference back; the last one releases the connection.
    void Libera();
    // Releases the held connection (kept in the manager's cache) and forgets every user.
    void Cierra();
    // The references taken (tests).
    int Usuarios() const;
    // Whether a connection is held (tests).
    bool Conectada() const;

private:
    mutable TCriticalSection cs;
    int usuarios = 0;
    HCONEXION conexion;
    plat::LibraryHandle biblioteca = nullptr;
    bool enlazada = false;      // Enlaza has run
    bool no_disponible = false;  // the manager is missing for this run
    FuncEstablece establece = nullptr;
    FuncLibera libera = nullptr;
};

// The engine's one data connection, created at library load and deleted at unload.
extern TConexionDatos* Conexion_Datos;
