// NMEA sentences: the first byte gives the size of the pieces in which the rest arrives at the
// receiver's buffer (TProtocolo_Terminal::Corta_Linea takes the lines out); each line is read by
// TMensajeNMEA::Lee and handed to the short dispatcher with the previous type, as a receiver
// does, then to the reader of its type (GLL, WPL, the instrument and marine sentences), and to
// the receiver's full dispatcher (Trata_Sentencia_NMEA) with its count, previous type and
// connection state. Every position taken is finite, and a GGA or GGAM built from a fix reads back
// with a valid checksum.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "base/TConfigPuertos.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TEstadoConexion.h"
#include "gps/TMensajeNMEA.h"
#include "gps/TProtocoloNMEA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kDatums);
    if (size > 100000) return 0;
    if (size == 0) return 0;
    const size_t pieza = 1 + data[0] % 64;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    TConfigPuerto puerto(nullptr);
    puerto.Activo = size % 2 == 0;
    TDatosGPSActual record, completo;
    DString anterior, anterior_nmea;
    std::string buffer, linea;
    // The receiver with WPL taken, as the Kenwood one, on every other input.
    TProtocoloNMEA receptor;
    receptor.Acepta_WPL = size % 4 < 2;
    TEstadoConexion conexion;
    int sin_posicion = 0;
    for (size_t inicio = 0; inicio < bytes.size(); inicio += pieza) {
        buffer.append(bytes, inicio, pieza);
        // Only a piece with a line end can complete a line.
        if (!std::memchr(bytes.data() + inicio, '\n', std::min(pieza, bytes.size() - inicio))) continue;
        while (TProtocolo_Terminal::Corta_Linea(buffer, linea, '\n')) {
            TMensajeNMEA m;
            TErrorPr error;
            if (receptor.Trata_Sentencia_NMEA(linea.c_str(), completo, sin_posicion, anterior_nmea, &puerto, conexion,
                                              error)) {
                if (completo.Estado != 1 || !std::isfinite(completo.Posicion.latitud)) __builtin_trap();
                sin_posicion = 0;
                anterior_nmea = "";
            }
            if (!m.Lee(linea.c_str(), error)) continue;
            double profundidad = 0;
            if (m.Tipo == "GLL") m.Lee_GLL(record, &puerto);
            if (m.Tipo == "WPL") m.Lee_WPL_Dato(record, &puerto);
            if (m.Tipo == "VTG") m.Lee_VTG(record);
            if (m.Tipo == "HDT") m.Lee_HDT(record);
            if (m.Tipo == "VWR" || m.Tipo == "VWT") m.Lee_Viento(record);
            if (m.Tipo == "MTW") m.Lee_MTW(record);
            if (m.Tipo == "VHW") m.Lee_VHW(record);
            if (m.Tipo == "DBT" && m.Lee_DBT(profundidad)) record.Profundidad = static_cast<float>(profundidad);
            if (m.Tipo == "D") m.Lee_D(record);
            if (m.Tipo == "d") m.Lee_D_Vario(record);
            if (m.Tipo == "VABD") m.Lee_VABD(record);
            if (m.Trata_Sentencia(record, &puerto, anterior.c_str()) && record.Fix) {
                const double lat = record.Posicion.latitud, lon = record.Posicion.longitud;
                if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 1000 || std::fabs(lon) > 1000)
                    __builtin_trap();
                if (!std::isfinite(record.Posicion.altitud)) __builtin_trap();
                TMensajeNMEA gga;
                gga.Genera_GGA(size % 3 == 0 ? "GGAM" : "GGA", record, static_cast<int>(size % 11) - 1);
                DString texto;
                gga.Genera_Sentencia(texto);
                TMensajeNMEA leida;
                if (!leida.Lee(texto.c_str(), error) || !leida.Checksum_Valido) __builtin_trap();
            }
            anterior = m.Tipo;
        }
    }
    return 0;
}
