// The main page over the whole engine with an NMEA receiver on a pseudo-terminal as port setting
// 0: gpsd's garmin15x capture played into it moves the own mobile to the capture's last fix as
// gpsd read it, and the satellites' level shows field 90.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "AplicacionEnProceso.h"
#include "base/TConfig.h"
#include "base/TConfigPuertos.h"
#include "base/TThreadOLM.h"
#include "core/TControlFlota.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TDatos_Velantis.h"
#include "data/TValCampo.h"
#include "platform/messages/Messages.h"
#include "platform/window/Window.h"
#include "support/Hablador.h"
#include "support/LecturaGpsd.h"
#include "support/PseudoTerminal.h"
#include "ui/framework/TPDAUIEngineElementProgressBar.h"

namespace {

// The expected position comes from gpsd's own reports, read before the program starts. The
// capture's sentences then go through the pseudo-terminal, each ended by CR LF, while a loop of up
// to 30 seconds plays the interface's part until the own mobile stands on that position. The level
// is checked last, in whole numbers: a field 90 of 4 gives 400 / 6 = 66, and 6 or more gives 100.
TEST(MainPageReceptor, GpsdCaptureThroughAPseudoTerminalMovesTheOwnMobile)
{
    SALTA_SIN_DATOS_PRUEBA("gpsd");
    const LecturaGpsd lectura = Lee_Lectura_Gpsd(kCapturasGpsd + "/garmin15x.log");
    ASSERT_FALSE(lectura.sentencias.empty());
    // gpsd's last fix of the capture.
    double lat = NAN;
    // NaN marks "no fix found yet"; 0 would not do, being a valid coordinate.
    double lon = NAN;
    for (const std::string& tpv : lectura.tpv) {
        double a = 0;
        double o = 0;
        // Both numbers must be present before either is kept, so a report with only one leaves the
        // earlier pair whole. The loop runs on to the end, so the last complete pair wins.
        if (!tpv.empty() && Numero_Json(tpv, "lat", a) && Numero_Json(tpv, "lon", o)) {
            lat = a;
            lon = o;
        }
    }
    // Checking the latitude is enough, as the two are only ever set together.
    ASSERT_FALSE(std::isnan(lat));
    EN_HIJO({
        PseudoTerminal pty;
        EXIGE(pty.Abierto());
        Programa p;
        EXIGE(p.app->Init());
        Config->Puertos.Serial_Devices_Extra = pty.Ruta().c_str();
        TConfigPuerto& puerto = Config->Puertos.Get_Puerto(0);
        puerto.Puerto = 400;
        puerto.Nombre_Protocolo = "NMEA";
        puerto.Datum = -1;
        p.Pon_Pagina_Principal();
        TPageMain& pagina = *p.app->mainPage;
        TDatos_Velantis_Pocket& datos = *p.app->engine.datos;
        datos.flota.Arranca_Servicio(0, nullptr);

        std::string capturas;
        for (const std::string& s : lectura.sentencias) capturas += s + "\r\n";
        Hablador hablador(pty, 38400);
        hablador.Envia(capturas);
        hablador.Empieza();
        // The interface's loop: the real-time notices reach the page as they come.
        auto posicion = [&](double& la, double& lo) {
            // Held until the lambda returns, because the mobile's pointer and its last point are
            // both read under it.
            TLock l(&datos.flota.Lock_Flota(), true);
            TDatosMovilMovingMap* movil = datos.flota.Num_Moviles() ? datos.flota.Movil(0) : nullptr;
            // Before the first point arrives, la and lo stay as they were and the loop goes on
            // waiting.
            if (!movil || !movil->Ultimo_Punto()) return false;
            la = movil->Ultimo_Punto()->posicion.latitud;
            lo = movil->Ultimo_Punto()->posicion.longitud;
            return true;
        };
        double la = 0;
        double lo = 0;
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        bool llegado = false;
        while (!llegado && std::chrono::steady_clock::now() < fin) {
            // PeekMessageW returns at once when the queue is empty, so the time limit is still
            // checked.
            plat::MSG m;
            while (plat::PeekMessageW(&m, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessageW(&m);
            // The order matters: the position is read only once the sender has finished, so
            // passing over the same spot earlier does not count, and posicion fills la and lo
            // before they are compared. 1e-7 degrees of latitude is about 1 cm.
            llegado = hablador.Espera_Fin(0) && posicion(la, lo) && std::fabs(la - lat) < 1e-7 &&
                      std::fabs(lo - lon) < 1e-7;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!llegado) std::fprintf(stderr, "mobile at %.8f %.8f, gpsd's last fix %.8f %.8f\n", la, lo, lat, lon);
        EXIGE(llegado);
        // The satellites' level: the whole part of field 90 times 100 / 6.
        pagina.Refresca_Estado();
        TValCampo satelites;
        EXIGE(p.app->engine.Retorna_Val_Campo_Global(90, satelites, false, false));
        const int nivel = std::min(100, std::max(0, satelites.AsInteger() * 100 / 6));
        if (pagina.el.pgbLevelSatellite->value != nivel)
            std::fprintf(stderr, "level %d, field 90 %f\n", pagina.el.pgbLevelSatellite->value, satelites.AsDouble());
        EXIGE(pagina.el.pgbLevelSatellite->value == nivel);
        EXIGE(nivel > 0);
        datos.flota.Para_Servicio(0);
        hablador.Para();
        pagina.Detach();
        p.app->uiEngine->pageStack.Vacia(false);
    });
}

}  // namespace
