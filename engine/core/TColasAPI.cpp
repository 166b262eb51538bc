/*
 * Carries requests in and replies out by two routes: a pair of message queues opened by number, or
 * a pair of files in the program folder with an event as signal. The queues must be opened with
 * Abre before they are read or written, while the file route needs no opening call. A separate
 * listener turns client notices into window messages. Nothing here interprets the text carried.
 */
#include "core/TColasAPI.h"

#include <string>

#include "base/CodePage.h"
#include "base/TStringNomFitx.h"
#include "core/TEventoGPS.h"
#include "platform/error/LastError.h"
#include "platform/files/Stream.h"

TColasAPI* ColasAPI = nullptr;

namespace {

// The file of the program folder of that name.
TStringNomFitx Fichero_Programa(const char* nombre)
{
    TStringNomFitx f(nombre);
    f.Set_Path_Exe();
    return f;
}

}  // namespace

DString TColasAPI::Nombre_Cola(uint32_t n, bool de_peticiones)
{
    const std::string nombre = kPrefijoCola + std::to_string(n) + (de_peticiones ? "_tx" : "_rx");
    return DString(nombre.c_str());
}

bool TColasAPI::Abre(uint32_t n, uint32_t& error)
{
    Cierra();
    // The reply queue is tried only when the request queue has opened; the Cierra calls cover
    // either case.
    if (peticiones.Open(Nombre_Cola(n, true).c_str(), true) && respuestas.Open(Nombre_Cola(n, false).c_str(), false))
        return true;
    // Taken before Cierra, since closing may change the last system error.
    error = plat::GetLastError();
    Cierra();
    return false;
}

void TColasAPI::Cierra()
{
    peticiones.Close();
    respuestas.Close();
}

int TColasAPI::Lee_Cola(char* texto, uint32_t& error)
{
    // Up to 200 bytes arrive and no zero is added here, so texto must have room for them and the
    // caller must go by the count.
    const int n = peticiones.Read(texto, kMaxPeticion, kEsperaCola);
    if (n < 0) error = plat::GetLastError();
    return n;
}

bool TColasAPI::Escribe_Cola(const DString& respuesta)
{
    return respuestas.Write(respuesta.c_str(), static_cast<size_t>(respuesta.strlen()), kEsperaCola);
}

int TColasAPI::Lee_Fichero(char* texto)
{
    const TStringNomFitx nombre = Fichero_Programa(kFicheroPeticion);
    DUString ancho(nombre.c_str(), -1, 0);
    plat::FileHandle f = plat::CreateFile(ancho.c_str(), plat::kAccessRead | plat::kAccessWrite, plat::kShareRead,
                                          plat::Disposition::OpenExisting);
    // No request file is an ordinary case and gives 0, as an empty file does; only a failed read
    // gives -1.
    if (f == nullptr) return 0;
    uint32_t leidos = 0;
    const bool bien = plat::ReadFile(f, texto, static_cast<uint32_t>(kMaxPeticion), leidos);
    plat::CloseHandle(f);
    return bien ? static_cast<int>(leidos) : -1;
}

bool TColasAPI::Escribe_Fichero(const DString& respuesta, DString& ruta)
{
    const TStringNomFitx nombre = Fichero_Programa(kFicheroRespuesta);
    ruta = nombre;
    DUString ancho(nombre.c_str(), -1, 0);
    // Made anew, never through a link left in its place; mode 0600 in the program folder.
    plat::FileHandle f = plat::CreateFile(ancho.c_str(), plat::kAccessRead | plat::kAccessWrite, plat::kShareRead,
                                          plat::Disposition::CreateAlways, true);
    if (f == nullptr) return false;
    uint32_t escritos = 0;
    plat::WriteFile(f, respuesta.c_str(), static_cast<uint32_t>(respuesta.strlen()), escritos);
    plat::CloseHandle(f);
    // Set after the file is closed, so a client that wakes does not find it still being written.
    // The event stays open for later replies, and failing to open it does not change the result.
    if (evento.IsOpen() || evento.Open(kEvento)) evento.Set();
    return true;
}

bool TColasAPI::Escucha(plat::HWND ventana)
{
    // The old listener is stopped first, as the new one uses the same socket name; if Start then
    // fails, no window gets notices.
    avisos.Stop();
    return avisos.Start(kSocketAvisos, ventana, WM_VELANTIS_API);
}

void TColasAPI::Deja_De_Escuchar() { avisos.Stop(); }
