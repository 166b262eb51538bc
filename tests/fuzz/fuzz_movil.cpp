// The moving-map mobile's input: the bytes are position records as a receiver or a remote
// mobile delivers them (every value taken raw from the bytes, NaN, infinities and any date
// included), each handed to TDatosMovilMovingMap::Anyade with a recorded TRK track in the work
// folder. After every record the trail keeps its eight points, and the speed, bearing, counters
// and current position hold only finite values; the track is written only where it is named.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "base/TConfig.h"
#include "core/TDatosMovilMovingMap.h"
#include "gps/TDatosGPSActual.h"
#include "tracks/TVolGPS.h"

namespace {

// Takes the next sizeof(T) bytes as a T (zero past the end).
class Lector {
public:
    Lector(const uint8_t* d, size_t n) : datos(d), resto(n) {}
    template <class T>
    T Lee()
    {
        T v{};
        const size_t n = resto < sizeof(T) ? resto : sizeof(T);
        std::memcpy(&v, datos, n);
        datos += n;
        resto -= n;
        return v;
    }
    bool Vacio() const { return resto == 0; }

private:
    const uint8_t* datos;
    size_t resto;
};

void Finito(double v)
{
    if (!std::isfinite(v)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kDatums);
    if (size > 20000) return 0;
    Lector l(data, size);
    Config->TiempoReal.Modo_Intervalo_Grabacion = l.Lee<uint8_t>() % 4;
    TVolGPS track(nullptr);
    track.Set_Nombre(fuzz::Nombre("movil.trk"));
    TDatosMovilMovingMap movil(nullptr, nullptr);
    movil.Inicia(0, &track);
    movil.aceleracion_pedida = l.Lee<uint8_t>() & 1;
    while (!l.Vacio()) {
        TDatosGPSActual r;
        const uint8_t banderas = l.Lee<uint8_t>();
        r.Fix = banderas & 1;
        r.Propio = (banderas & 2) == 0;
        r.Hora_Valida = (banderas & 4) != 0;
        r.Hay_Rumbo_Verdadero = (banderas & 8) != 0;
        // Mostly small steps around a place, sometimes raw values.
        if (banderas & 16) {
            r.Posicion.longitud = l.Lee<double>();
            r.Posicion.latitud = l.Lee<double>();
        } else {
            r.Posicion.longitud = 2 + l.Lee<int16_t>() * 1e-5;
            r.Posicion.latitud = 41 + l.Lee<int16_t>() * 1e-5;
        }
        r.Posicion.altitud = l.Lee<float>();
        r.Velocidad = l.Lee<float>();
        r.Rumbo = l.Lee<float>();
        r.Rumbo_Verdadero = l.Lee<float>();
        r.Satelites = l.Lee<int8_t>();
        if (banderas & 32)
            r.Hora.Set_Seconds(1700000000.0 + l.Lee<uint16_t>() * 0.25);
        else
            r.Hora.Set_Seconds(l.Lee<double>());
        movil.Anyade(banderas >> 7, r);
        if (movil.trail.puntos.Num() != 8) __builtin_trap();
        Finito(movil.velocidad);
        Finito(movil.rumbo);
        Finito(movil.distancia_total);
        for (const TDistanceCounter& c : movil.contadores) Finito(c.valor);
        TPuntoCoord p;
        if (movil.Get_Current_Position(p)) {
            Finito(p.longitud);
            Finito(p.latitud);
            Finito(p.altitud);
        }
    }
    // The track's file, and the settings the mobile keeps (last position, odometers).
    fuzz::Comprueba_Escrito({"data/movil.trk", "data/gps.ini"}, {"data/registry"});
    fuzz::Vacia();
    return 0;
}
