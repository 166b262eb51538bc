// TColasAPI: the transport of the requests of other programs, one for the whole engine, made with
// the engine's globals: the request queue (read) and the reply queue (written) of a queue number,
// the packet files and the named event of the oldest protocol levels, and the listener through
// which a client's notice reaches the main window as the message "WM_VELANTIS_API". Every object
// is this user's alone (platform/ipc).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/DString.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/ipc/Ipc.h"

class TColasAPI {
public:
    // The longest request read, in bytes, and the time-out of a queue read or write, ms.
    static constexpr size_t kMaxPeticion = 200;
    static constexpr uint32_t kEsperaCola = 50;
    // The names: the queues are kPrefijoCola, the number, then "_tx" (requests) or "_rx"
    // (replies); the packet files are in the program folder.
    static constexpr char kPrefijoCola[] = "OrvexApiMsgQ";
    static constexpr char kFicheroPeticion[] = "PACKETTX.DAT";
    static constexpr char kFicheroRespuesta[] = "PACKETRX.DAT";
    static constexpr char kEvento[] = "EventOrvexAPI";
    // The notice socket's name in this user's socket folder.
    static constexpr char kSocketAvisos[] = "OrvexAPI.sock";

    // The queue names of number n: the request queue's ("OrvexApiMsgQ2_tx") and the reply's.
    static DString Nombre_Cola(uint32_t n, bool peticiones);

    // Closes both queues and opens those of number n, the request queue for reading and the
    // reply queue for writing; false, both closed and the system error in error, when either
    // cannot be opened.
    bool Abre(uint32_t n, uint32_t& error);
    // Closes both queues; nothing when they are closed.
    void Cierra();
    // Reads one request of at most kMaxPeticion bytes, waiting kEsperaCola ms: the bytes read, or
    // -1 with the system error in error.
    int Lee_Cola(char* texto, uint32_t& error);
    // Writes the reply as one message, waiting kEsperaCola ms; false when it cannot.
    bool Escribe_Cola(const DString& respuesta);
    // Reads the request file of the program folder (at most kMaxPeticion bytes), when it
    // exists: the bytes read, 0 when it does not open, -1 when the read failed.
    static int Lee_Fichero(char* texto);
    // Writes the reply file of the program folder anew and sets the named event; false when the
    // file cannot be created (the event is then not set). ruta takes the file's path.
    bool Escribe_Fichero(const DString& respuesta, DString& ruta);

    // The client's notices go to the window as "WM_VELANTIS_API" from now on; false when the
    // socket cannot be had. A second call moves them to the new window.
    bool Escucha(plat::HWND ventana);
    // No more notices.
    void Deja_De_Escuchar();
    // The notice socket's path while listening, else empty.
    const std::string& Ruta_Avisos() const { return avisos.Path(); }

private:
    plat::MessageQueue peticiones;   // the request queue, opened for reading
    plat::MessageQueue respuestas;   // the reply queue, opened for writing
    plat::NamedEvent evento;         // the reply signal of the packet files, opened on first use
    plat::NoticeListener avisos;     // the notices of the clients
};

// The engine's transport (load step 36, closed by its exit handler).
extern TColasAPI* ColasAPI;
