// A protocol whose answers the test scripts, with or without a serial port: each request for
// current data calls the script with the call's number (from 1); the connection answers as the
// test chooses, and may wait for the stop flag. Counts its connections and disconnections.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "base/Vector.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TProtocolo.h"
#include "gps/TPuertoCom.h"

class ProtocoloGuion : public TProtocolo {
public:
    // Fills the batch (its last record is the current one) or error; the answer of the request.
    // It may also throw, as a protocol does.
    using Lectura = std::function<bool(VectorP<TDatosGPSActual>& lote, TErrorPr& error, int llamada)>;
    // How ConectaP answers.
    enum class Conexion { Conecta, Falla, Espera_Parada };

    static constexpr char kNombre[] = "Scripted test source";

    explicit ProtocoloGuion(bool con_puerto) : TProtocolo(kNombre, "TST"), usa_puerto(con_puerto) {}

    bool ConectaP(TEventoGPS*, TPuertoCom& puerto, DString& producto, const std::atomic<bool>* parar, int, bool,
                  TErrorPr& error) override
    {
        ++conexiones;
        puerto_usado = &puerto;
        if (conexion == Conexion::Falla) {
            error = TErrorPr(1, "The scripted source does not answer", "");
            return false;
        }
        if (conexion == Conexion::Espera_Parada) {
            esperando = true;
            while (!parar->load()) std::this_thread::yield();
            vio_parada = true;
            error = TErrorPr(0, "Stopped while connecting", "");
            return false;
        }
        producto = "Scripted";
        return true;
    }
    void Desconecta(TPuertoCom& puerto) override
    {
        ++desconexiones;
        abierto_al_desconectar = puerto.Abierto();
    }
    bool Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& lote, TPuertoCom& puerto, TMonitorProc*, bool,
                               TErrorPr& error, TEventoGPS*) override
    {
        puerto_usado = &puerto;
        const int n = ++llamadas;
        Lectura l;
        {
            std::lock_guard<std::mutex> g(m);
            l = lectura;
        }
        return l ? l(lote, error, n) : false;
    }
    bool Usa_Puerto() const override { return usa_puerto; }
    bool Admite_USB() const override { return true; }
    bool Admite_Tiempo_Real() const override { return true; }

    // Replaces the script, from any thread.
    void Pon_Lectura(Lectura l)
    {
        std::lock_guard<std::mutex> g(m);
        lectura = std::move(l);
    }

    const bool usa_puerto;
    Conexion conexion = Conexion::Conecta;
    std::atomic<int> llamadas{0};
    std::atomic<int> conexiones{0};
    std::atomic<int> desconexiones{0};
    std::atomic<bool> esperando{false};
    std::atomic<bool> vio_parada{false};
    std::atomic<bool> abierto_al_desconectar{false};
    std::atomic<TPuertoCom*> puerto_usado{nullptr};

private:
    std::mutex m;
    Lectura lectura;
};
