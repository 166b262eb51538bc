// The handheld viewer's requests of other programs: reading a request at its protocol level from
// the queues or the packet file, its checks, running it and writing the reply the same way.
#include <climits>
#include <cstring>
#include <string>

#include "base/RegistraComun.h"
#include "base/TStringNomFitx.h"
#include "core/PalabrasPeticion.h"
#include "core/PeticionAPI.h"
#include "core/TColasAPI.h"
#include "core/TDatos_Velantis.h"
#include "core/TEventoGPS.h"
#include "core/TVisor_VelantisPocket.h"
#include "core/Tipos_Fichero.h"
#include "platform/gdi/Gdi.h"

namespace {

// The answers of the function codes the viewer gives itself, and the start of the answer to an
// unknown code.
constexpr char kHolaMundo[] = "hello world!";
constexpr char kNoImplementada[] = "Comanda NO Implementada!";
constexpr char kFuncionDesconocida[] = "Error: command unknown:";
// The reply forms.
constexpr char kHecho[] = "A|";
constexpr char kRechazo[] = "B|";
constexpr char kRespuesta[] = "G|";
// The title of the message box of a reply file that cannot be made.
constexpr char kTituloFallo[] = "Falla abriendo...";

// A log line of the text followed by a number.
void Registra(const char* texto, uint32_t numero)
{
    const std::string linea = texto + std::to_string(numero);
    RegistraComun(linea.c_str(), true);
}

// The place-request code of a place letter; 0 for another letter.
int Codigo_Lugar(char letra)
{
    switch (letra) {
    case 'M': return 12;
    case 'N': return 13;
    case 'P': return 16;
    case 'S': return 17;
    case 'T': return 18;
    case 'V': return 19;
    case 'W': return 20;
    default: return 0;
    }
}

}  // namespace

void TVisor_VelantisPocket::Ejec_Velantis_API(uint32_t wParam, uint32_t lParam)
{
    if (wParam == kVelantisAPI_Conecta) {
        alimentacion_externa = 1;
        return;
    }
    if (wParam != kVelantisAPI_Peticion || ColasAPI == nullptr || datos == nullptr) return;
    char texto[TColasAPI::kMaxPeticion];
    const int n = Lee_Peticion_Nivel(lParam, texto);
    if (n < 0) return;
    TPeticionAPI peticion;
    DString motivo;
    if (!Lee_Peticion_API(texto, static_cast<size_t>(n), peticion, motivo)) {
        RegistraComun(motivo.c_str(), true);
        return;
    }
    if (peticion.letra == 'R') {
        // Answered first: the program may be gone once everything is closed. While a save
        // question is pending, the end of the chain quits through the quit callback, and a
        // cancel keeps the program running.
        Escribe_Respuesta_Nivel(lParam, DString(kHecho));
        if (Cierra_Todo(true)) {
            const plat::HWND principal = Ventana_Principal();
            if (principal != nullptr) plat::DestroyWindow(principal);
        }
        return;
    }
    DString respuesta;
    if (Ejecuta_Peticion_API(peticion, respuesta)) Escribe_Respuesta_Nivel(lParam, respuesta);
}

bool TVisor_VelantisPocket::Ejecuta_Peticion_API(const TPeticionAPI& peticion, DString& respuesta)
{
    respuesta = kHecho;
    switch (peticion.letra) {
    case 'F':
        Funcion_API(peticion.parametro, respuesta);
        return true;
    case 'D': {
        // A program or library named by another program is never started or loaded.
        const TStringNomFitx fichero(peticion.parametro.c_str());
        if (Es_Programa_O_Libreria(fichero.c_str())) {
            DString linea("API request refused, program or library: ");
            linea += peticion.parametro;
            RegistraComun(linea.c_str(), true);
        } else {
            Abre_Archivo(fichero, true, -1, nullptr, kAperturaOtros);
            Actualiza_Checks(0, 0);
        }
        return true;
    }
    case 'E':
        if (!alimentacion_externa) {
            respuesta = kRechazo;
            respuesta.strcatnum(kErrorAPISinAlimentacion);
            return true;
        }
        LeeNuevoPunto_NMEA(peticion.parametro.c_str());
        return true;
    case 'I':
        Ejecuta_Comanda(Lee_Indice(peticion.parametro.c_str(), INT_MAX), 0, nullptr, 0xFFFFFFFFu);
        return true;
    case 'M':
    case 'N':
    case 'P':
    case 'S':
    case 'T':
        Peticion_Lugar(Codigo_Lugar(peticion.letra), peticion.parametro.c_str());
        return true;
    case 'V':
    case 'W':
        if (!Peticion_Lugar(Codigo_Lugar(peticion.letra), peticion.parametro.c_str())) {
            respuesta = kRechazo;
            respuesta.strcatnum(kErrorAPILugarNoEncontrado);
        }
        return true;
    default:
        // H, X, Y and R (answered by the caller): no reply here.
        return false;
    }
}

void TVisor_VelantisPocket::Funcion_API(const DString& parametro, DString& respuesta)
{
    DString respuesta_funcion;
    const int codigo = Codigo_Funcion_API(parametro);
    // The request the fleet and the document read: the code as plain decimal, its arguments.
    DString peticion;
    peticion.strcatnum(codigo);
    if (const char* coma = std::strchr(parametro.c_str(), ',')) peticion += coma;
    switch (codigo) {
    case 0: respuesta_funcion = kHolaMundo; break;
    case 1: respuesta_funcion = kNoImplementada; break;
    case 2:
    case 3: datos->flota.Ejecuta_Comando(peticion, respuesta_funcion); break;
    case 4:
    case 5: datos->Procesa_Peticion_API(peticion, respuesta_funcion); break;
    case 6:
    case 7:
        datos->Procesa_Peticion_API(peticion, respuesta_funcion);
        Pide_Repintado(OpcionesVisor);
        break;
    default:
        respuesta_funcion = kFuncionDesconocida;
        respuesta_funcion += parametro;
        break;
    }
    respuesta = kRespuesta;
    respuesta += respuesta_funcion;
}

int TVisor_VelantisPocket::Lee_Peticion_Nivel(uint32_t nivel, char* texto)
{
    if (nivel < kNivelAPIColas) {
        const int n = TColasAPI::Lee_Fichero(texto);
        if (n < 0) Registra("Cannot read file tx API lp=", nivel);
        return n;
    }
    uint32_t error = 0;
    if (nivel > kNivelAPIColas && !ColasAPI->Abre(nivel - kNivelAPIColas, error)) {
        Registra("Error CreateMsgQueue ", error);
        return -1;
    }
    int n = ColasAPI->Lee_Cola(texto, error);
    if (n < 0 && error == plat::kErrorInvalidHandle && nivel >= kNivelAPIReabre) {
        if (!ColasAPI->Abre(nivel - kNivelAPIColas, error)) {
            Registra("Error CreateMsgQueue ", error);
            return -1;
        }
        n = ColasAPI->Lee_Cola(texto, error);
    }
    if (n < 0) Registra("Err ReadMsgQueue ", error);
    return n;
}

void TVisor_VelantisPocket::Escribe_Respuesta_Nivel(uint32_t nivel, const DString& respuesta)
{
    if (nivel >= kNivelAPIColas) {
        ColasAPI->Escribe_Cola(respuesta);
        return;
    }
    DString ruta;
    if (!ColasAPI->Escribe_Fichero(respuesta, ruta)) datos->MessageBox(ruta.c_str(), kTituloFallo, kEstiloError, 0);
}
