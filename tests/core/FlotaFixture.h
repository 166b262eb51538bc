// Fakes of the fleet's surroundings: a document holding tracks by name, real-time threads that
// send a script of records from a thread of their own, a log that keeps its lines, and a fleet
// fixture over the waypoint-test settings (the shipped datums, WGS 84 current) with a fake clock.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/RegistraComun.h"
#include "core/TControlFlota.h"
#include "core/TDatos_Velantis.h"
#include "core/TThreadTiempoReal.h"
#include "data/BalizasFixture.h"
#include "gps/TDatosGPSActual.h"
#include "platform/clock/ClockFake.h"
#include "tracks/TVolGPS.h"

// A document that finds tracks by file name and makes a missing one.
class DocumentoPrueba : public TDatos_Velantis {
public:
    TVolGPS* Busca_o_Crea_Track(const TStringNomFitx& name) override
    {
        std::lock_guard<std::mutex> l(m);
        for (int i = 0; i < tracks.Num(); ++i)
            if (tracks[i].Get_Nombre() == name) return &tracks[i];
        auto* t = new TVolGPS(nullptr);
        t->Set_Nombre(name);
        tracks.Inserta_En(t);
        return t;
    }
    bool Contiene_Track(const TVolGPS* track) const override
    {
        std::lock_guard<std::mutex> l(m);
        return tracks.Busca(track) >= 0;
    }
    void Ajusta_Vista(bool, TElementoGPS*) override {}
    void Pide_Repintado() override {}
    void Pide_Repintado2() override {}
    // Deletes track from the document.
    void Borra(TVolGPS* track)
    {
        std::lock_guard<std::mutex> l(m);
        tracks.Elimina(tracks.Busca(track));
    }

    mutable std::mutex m;
    VectorP<TVolGPS> tracks{0, 10, true};
};

// A log that keeps every line.
class RegistroPrueba : public TRegistraBase {
public:
    RegistroPrueba() : anterior(Get_Registro_Global()) { Set_Registro_Global(this); }
    ~RegistroPrueba() { Set_Registro_Global(anterior); }
    TRegistraBase& Registra(const char* text, bool) override
    {
        std::lock_guard<std::mutex> l(m);
        lineas.push_back(text);
        return *this;
    }
    // Lines holding part.
    int Cuenta(const std::string& part)
    {
        std::lock_guard<std::mutex> l(m);
        int n = 0;
        for (const std::string& s : lineas) n += s.find(part) != std::string::npos;
        return n;
    }

    TRegistraBase* anterior;
    std::mutex m;
    std::vector<std::string> lineas;
};

// A position record of mobile name at (lon, lat) timed unix_s seconds after 1970, with a fix.
inline TDatosGPSActual Registro(const char* name, double lon, double lat, int64_t unix_s = 1700000000)
{
    TDatosGPSActual r;
    r.Nombre_Movil = name;
    r.Posicion.longitud = lon;
    r.Posicion.latitud = lat;
    r.Posicion.altitud = 10;
    r.Fix = true;
    r.Estado = 1;
    TTempsUTC t;
    t.Set_Seconds(static_cast<double>(unix_s));
    r.Hora = t;
    return r;
}

// A real-time thread that runs its script on a thread of its own: the script gets the fleet and
// a stop flag. Para sets the flag and joins; the script may still feed the fleet meanwhile.
class HiloPrueba : public TThreadTiempoReal {
public:
    using Guion = std::function<void(TControlFlota&, int source, std::atomic<bool>& stop)>;

    HiloPrueba(int source, TControlFlota* fleet, Guion script) : TThreadTiempoReal(source, fleet), guion(std::move(script)) {}
    ~HiloPrueba() override { EXPECT_FALSE(hilo.joinable()); }
    bool Arranca(void*) override
    {
        hilo = std::thread([this] { guion(*flota, fuente, parar); });
        return true;
    }
    void Para() override
    {
        parar = true;
        if (hilo.joinable()) hilo.join();
        ++paradas;
    }
    void Registro_Actual(TDatosGPSActual& out) const override
    {
        std::lock_guard<std::mutex> l(m);
        out = actual;
    }
    // Sets the current record.
    void Pon_Actual(const TDatosGPSActual& r)
    {
        std::lock_guard<std::mutex> l(m);
        actual = r;
    }

    Guion guion;
    std::thread hilo;
    std::atomic<bool> parar{false};
    mutable std::mutex m;
    TDatosGPSActual actual;
    static inline std::atomic<int> paradas{0};
};

// The script every new test thread runs, and the threads made so far.
struct FabricaPrueba {
    static inline HiloPrueba::Guion guion;
    static inline std::atomic<int> hechos{0};
    static TThreadTiempoReal* Crea(int source, TControlFlota* fleet)
    {
        ++hechos;
        return new HiloPrueba(source, fleet, guion);
    }
};

// The waypoint-test settings, a fake clock at 2023-11-14 22:13:20 UTC, a document and its fleet,
// and the test thread maker installed.
class FlotaFixture : public BalizasFixture {
protected:
    void SetUp() override
    {
        BalizasFixture::SetUp();
        reloj.SetUnixMilliseconds(int64_t(1700000000) * 1000);
        anterior = TThreadTiempoReal::Set_Fabrica(&FabricaPrueba::Crea);
        FabricaPrueba::guion = [](TControlFlota&, int, std::atomic<bool>&) {};
        FabricaPrueba::hechos = 0;
        HiloPrueba::paradas = 0;
        flota = std::make_unique<TControlFlota>(&documento);
    }
    void TearDown() override
    {
        flota.reset();
        TThreadTiempoReal::Set_Fabrica(anterior);
        BalizasFixture::TearDown();
    }

    plat::ClockFake reloj;
    TThreadTiempoReal::Fabrica anterior = nullptr;
    DocumentoPrueba documento;
    std::unique_ptr<TControlFlota> flota;
};
