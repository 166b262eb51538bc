// The live-tracking exchange: the first input byte chooses the reader. 0: a poll reply cut into
// words and read by TProtocolo_ZPL::Lee_Respuesta_Datos into a list holding the placeholder; 1:
// the client's login answer (Lee_Respuesta_Login); 2: the sender's login answer (Lee_Login_MLP);
// 3: a message record's text (Lee_Mensaje_PRMLP). What a reader takes stays within the remote
// words' limits: at most 1,000 records, names of 64 bytes and texts of 255 without control
// characters, positions on the globe, alarms of the two known codes, a poll interval of at most
// an hour, a plain cursor file name.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "base/TextoURL.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TProtocolo_ZPL.h"
#include "gps/TThreadEnvioPuntosMLP.h"

namespace {

bool Texto_Limpio(const DString& t, int max)
{
    if (t.strlen() > max) return false;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(t.c_str()); *p; ++p)
        if (*p < 0x20 || *p == 0x7F) return false;
    return true;
}

void Respuesta(const std::string& texto)
{
    TProtocolo_ZPL cliente;
    VectorDatosGPSActual lista;
    Vector<DString> palabras;
    Corta_Palabras(texto.c_str(), "&\r\n", palabras);
    DString error;
    const bool ok = cliente.Lee_Respuesta_Datos(palabras, lista, error);
    if (!ok && error.IsEmpty()) __builtin_trap();
    if (lista.Num() > kMaxRegistrosRespuesta) __builtin_trap();
    if (cliente.intervalo > kMaxIntervaloPoll && cliente.intervalo > cliente.intervalo_config) __builtin_trap();
    for (int i = 0; i < lista.Num(); ++i) {
        const TDatosGPSActual& r = lista[i];
        if (!Texto_Limpio(r.Nombre_Movil, kMaxNombreRemoto) || !Texto_Limpio(r.Texto_Mensaje, kMaxTextoRemoto) ||
            !Texto_Limpio(r.Texto_Extra1, kMaxTextoRemoto))
            __builtin_trap();
        // A position record (not a message and not the placeholder) lies on the globe.
        if (r.Propio && !r.Hora.is_NULL() &&
            (std::fabs(r.Posicion.latitud) > 90.0 || std::fabs(r.Posicion.longitud) > 180.0))
            __builtin_trap();
        if (!r.Hora.is_NULL() && !r.Hora.Is_Valid()) __builtin_trap();
        if (!r.Texto_Alarma.IsEmpty() && std::strncmp(r.Texto_Alarma.c_str(), kAlarmaPanico, sizeof kAlarmaPanico - 1) != 0 &&
            std::strncmp(r.Texto_Alarma.c_str(), kAlarmaPuerta, sizeof kAlarmaPuerta - 1) != 0)
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    if (size == 0 || size > 1100000) return 0;
    const std::string texto(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        Respuesta(texto);
        break;
    case 1: {
        TProtocolo_ZPL cliente;
        DString error;
        const bool ok = cliente.Lee_Respuesta_Login(texto.c_str(), error);
        if (ok == cliente.sesion.IsEmpty() || (!ok && error.IsEmpty()) || cliente.hora_servidor != 0) __builtin_trap();
        break;
    }
    case 2: {
        uint32_t id = 7;
        DString error;
        const bool ok = Lee_Login_MLP(texto.c_str(), id, error);
        if ((!ok && (id != 0 || error.IsEmpty())) || !Texto_Limpio(error, 255)) __builtin_trap();
        break;
    }
    default: {
        int numero = -1;
        DString valor;
        if (!TProtocolo_ZPL::Lee_Mensaje_PRMLP(texto.c_str(), numero, valor)) break;
        if (numero < 0) __builtin_trap();
        if (numero == 903 && (valor.IsEmpty() || std::strchr(valor.c_str(), '/') || std::strchr(valor.c_str(), '\\') ||
                              std::strstr(valor.c_str(), "..")))
            __builtin_trap();
        break;
    }
    }
    return 0;
}
