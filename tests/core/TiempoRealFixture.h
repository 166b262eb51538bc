// What the real-time thread's tests share: a settings object of their own whose port record 0
// names the scripted protocol, a protocol list holding it, a poster that records the notices, a
// log that records its entries from any thread, and a count of the default beeps.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/RegistraComun.h"
#include "base/TConfig.h"
#include "base/TConfigPuertos.h"
#include "core/TEventoGPS.h"
#include "core/TThreadTiempoReal.h"
#include "gps/TProtocolo.h"
#include "platform/MountFixture.h"
#include "platform/log/PlatformLog.h"
#include "support/ConfigPropia.h"
#include "support/PosterRegistro.h"
#include "support/ProtocoloGuion.h"

// The engine log's entries, from any thread.
class LogHilos : public TRegistraBase {
public:
    LogHilos() : anterior(Get_Registro_Global()) { Set_Registro_Global(this); }
    ~LogHilos() { Set_Registro_Global(anterior); }
    LogHilos(const LogHilos&) = delete;
    LogHilos& operator=(const LogHilos&) = delete;
    TRegistraBase& Registra(const char* text, bool) override
    {
        std::lock_guard<std::mutex> g(m);
        lineas.emplace_back(text ? text : "");
        return *this;
    }
    int Cuenta(const std::string& text) const
    {
        std::lock_guard<std::mutex> g(m);
        return static_cast<int>(std::count(lineas.begin(), lineas.end(), text));
    }

private:
    mutable std::mutex m;
    std::vector<std::string> lineas;
    TRegistraBase* anterior;
};

// Waits, yielding, until pred holds or ms have passed.
inline bool Llega(const std::function<bool()>& pred, int ms = 5000)
{
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > fin) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class TiempoRealFixture : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        config.Pon();
        lista_motor = Lista_Protocolos;
        lista = std::make_unique<VectorP<TProtocolo>>(5, 5, true);
        lista->Inserta_En(new TProtocolo("Auto-Detect", "Auto"));
        Lista_Protocolos = lista.get();
        TConfigPuerto& registro = Config->Puertos.Get_Puerto(0);
        registro.Nombre_Protocolo = ProtocoloGuion::kNombre;
        registro.Puerto = kPuertoUSB;
        pitidos = 0;
        sumidero_motor = plat::InstallLogSink(&Sumidero);
    }
    void TearDown() override
    {
        plat::InstallLogSink(sumidero_motor);
        Lista_Protocolos = lista_motor;
        lista.reset();
        config.Quita();
        MountFixture::TearDown();
    }

    // Puts the scripted protocol in the list, with or without a port; the list owns it.
    ProtocoloGuion& Guion(bool con_puerto)
    {
        auto* p = new ProtocoloGuion(con_puerto);
        lista->Inserta_En(p);
        return *p;
    }

    // A record at seconds after 2024-03-01 10:00:00 UTC.
    static TDatosGPSActual Registro(double segundos, bool fix)
    {
        TDatosGPSActual r;
        r.Hora = TTempsUTC(2024, 3, 1, 10, 0, 0) + TDifTemps(segundos);
        r.Fix = fix;
        if (fix) {
            r.Posicion.longitud = 2.0;
            r.Posicion.latitud = 41.0;
        }
        return r;
    }

    static void Sumidero(const char* line)
    {
        if (std::string(line).rfind("MessageBeep", 0) == 0) ++pitidos;
    }

    ConfigPropia config;
    std::unique_ptr<VectorP<TProtocolo>> lista;
    VectorP<TProtocolo>* lista_motor = nullptr;
    plat::LogSink sumidero_motor = nullptr;
    PosterRegistro poster;
    LogHilos log;
    static inline std::atomic<int> pitidos{0};
};
