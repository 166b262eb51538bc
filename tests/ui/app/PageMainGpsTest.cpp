// A receiver's capture played into port setting 0 through a pseudo-terminal, with the program in
// process: the map's own mobile ends at the capture's last fix as gpsd read it (the last TPV of
// the .chk beside it), the main page draws it at the vehicle point of its map view, and the
// satellite level bar shows field 90's level.
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramaEnProceso.h"
#include "base/TConfig.h"
#include "core/TDatos_Velantis.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/TComandasVelantis.h"
#include "data/TValCampo.h"
#include "graphics/IDCPrueba.h"
#include "platform/messages/Messages.h"
#include "platform/window/Window.h"
#include "support/DatosPrueba.h"
#include "support/LecturaGpsd.h"
#include "support/PseudoTerminal.h"
#include "ui/app/TGadgetVisor2D.h"
#include "ui/framework/TPDAUIEngineElementProgressBar.h"

namespace {

// Off road in an 800 x 480 window.
const char kAjustes[] =
    "[Windows]\r\nUISkin_Name=default\r\nWindowsMaximizeMode=1\r\nWindowsForcedWidth=800\r\n"
    "WindowsForcedHeight=480\r\nShow_Warning=0\r\n[TiempoReal]\r\nOffRoadOnRoadMode=0\r\n";

// The child's standard error does not reach the test: a failed check is written to the file
// named by ORVEX_BUILD_DIR "/page-main-gps.txt" for the parent to show.
#define COMPRUEBA(cond)                                                                          \
    do {                                                                                         \
        if (!(cond)) {                                                                           \
            if (FILE* f = std::fopen(ORVEX_BUILD_DIR "/page-main-gps.txt", "a")) {                \
                std::fprintf(f, "check failed at line %d: %s\n", __LINE__, #cond);               \
                std::fclose(f);                                                                  \
            }                                                                                    \
            std::_Exit(1);                                                                       \
        }                                                                                        \
    } while (0)

// The position of the last TPV report of the check file.
bool Ultimo_TPV(const std::string& chk, double& lat, double& lon)
{
    bool hay = false;
    for (const std::string& l : Lineas_Fichero(chk)) {
        double a = 0, b = 0;
        if (l.find("\"class\":\"TPV\"") != std::string::npos && Numero_Json(l, "lat", a) && Numero_Json(l, "lon", b)) {
            lat = a;
            lon = b;
            hay = true;
        }
    }
    return hay;
}

// The whole case, in the child process.
void Juega_Captura(const std::string& captura)
{
    double lat = 0, lon = 0;
    COMPRUEBA(Ultimo_TPV(captura + ".chk", lat, lon));
    PseudoTerminal pty;
    COMPRUEBA(pty.Abierto());
    Programa p(kAjustes, u"", true);
    COMPRUEBA(p.app->Init());
    Config->Puertos.Serial_Devices_Extra = pty.Ruta().c_str();
    TConfigPuerto& registro = Config->Puertos.Get_Puerto(0);
    registro.Puerto = 400;
    registro.Nombre_Protocolo = "NMEA";
    registro.Datum = -1;
    p.Pon_Pagina_Principal();
    p.app->mainPage->Relayout();
    TDatos_Velantis_Pocket* doc = p.app->engine.datos;
    // A view over the capture's area (an empty map of that extent), as a map of the place gives.
    TPuntoCoord a, b;
    a.latitud = lat - 0.01;
    a.longitud = lon - 0.01;
    b.latitud = lat + 0.01;
    b.longitud = lon + 0.01;
    TVisor_VelantisPocket& visor = *p.app->engine.visor;
    visor.Mapa_Vacio_Extension(TRectCoord(a, b), nullptr);
    visor.dc_vista.Ajusta_A_Rectangulo(TRectCoord(a, b), false);
    p.app->ExecuteCommand(Command_MovingMap_201, nullptr);
    // The port opens on the real-time thread, which drops what it finds waiting: the capture is
    // written a line at a time, from its start again until the mobile stands at its last fix.
    const std::vector<std::string> lineas = Sentencias_Captura(captura);
    COMPRUEBA(!lineas.empty());
    bool llegado = false;
    TPuntoCoord q;
    // At most a minute: a loaded machine opens the port late and reads slowly.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (size_t i = 0; !llegado && std::chrono::steady_clock::now() < limite; ++i) {
        COMPRUEBA(pty.Escribe(lineas[i % lineas.size()] + "\r\n"));
        plat::MSG m;
        while (plat::PeekMessageW(&m, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessageW(&m);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        TLock l(&doc->flota.Lock_Flota(), true);
        TDatosMovilMovingMap* movil = doc->flota.Num_Moviles() > 0 ? doc->flota.Movil(0) : nullptr;
        if (movil != nullptr && movil->Ultimo_Punto() != nullptr && i % lineas.size() == lineas.size() - 1) {
            q = movil->Ultimo_Punto()->posicion;
            llegado = std::fabs(q.latitud - lat) < 1e-7 && std::fabs(q.longitud - lon) < 1e-7;
        }
    }
    COMPRUEBA(llegado);
    // The page painted: the vehicle symbol (a black square with a red arrow) at the vehicle
    // point of the map view.
    TElementosMain& el = p.app->mainPage->el;
    TRectIG vista;
    el.gadgetVisor2D->GetAbsoluteRect(vista);
    const TPointIG v = TGadgetVisor2D::Punto_Vehiculo(p.app->uiEngine->carMapPosition, vista);
    LienzoPrueba lienzo(false, 800, 480);
    p.app->mainPage->Paint(lienzo.dc, 0, 0);
    int negros = 0, rojos = 0;
    for (int y = v.y - 8; y <= v.y + 8; ++y)
        for (int x = v.x - 8; x <= v.x + 8; ++x) {
            const uint32_t c = lienzo.Pixel(x, y);   // 0xBBGGRR
            negros += c == 0;
            rojos += (c & 0xFF) > 0xC0 && (c >> 8) < 0x4040;
        }
    COMPRUEBA(negros >= 20 && rojos >= 5);
    // The satellite level: field 90's whole part x 100 / 6, within 0..100.
    TValCampo satelites;
    p.app->engine.Retorna_Val_Campo_Global(90, satelites, false, false);
    p.app->mainPage->Refresca_Estado();
    const int nivel = std::min(100, std::max(0, int(int(satelites.AsDouble()) * 100 / 6)));
    COMPRUEBA(el.pgbLevelSatellite != nullptr && el.pgbLevelSatellite->value == nivel && nivel > 0);
    doc->flota.Para_Servicio(-1);
}

TEST(PageMainGps, ACapturePlayedIntoPortZeroEndsTheMobileAtItsLastFixAtTheVehiclePoint)
{
    SALTA_SIN_DATOS_PRUEBA("gpsd");
    const std::string captura = kCapturasGpsd + "/garmin15x.log";
    std::remove(ORVEX_BUILD_DIR "/page-main-gps.txt");
    EN_HIJO({ Juega_Captura(captura); });
    std::ifstream fallo(ORVEX_BUILD_DIR "/page-main-gps.txt");
    std::string linea;
    if (std::getline(fallo, linea)) ADD_FAILURE() << linea;
}

}  // namespace
