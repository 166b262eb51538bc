// The fleet under load: three real-time threads send records for new and known senders while
// this thread draws, selects, works on the selected mobile, answers commands and restarts a
// source. Run under
// ThreadSanitizer as well; nothing here waits on time.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FlotaFixture.h"
#include "core/TDatosMovilMovingMap.h"
#include "data/MapaMetros.h"
#include "geodesy/TRectCoord.h"

namespace {

using TControlFlotaHilos = FlotaFixture;

// Records each feeding thread sends before it ends.
constexpr int kRegistrosPorHilo = 300;

// Every third record is the source's own receiver, the others alternate between five known
// senders of the source and a new sender each time.
void Alimenta(TControlFlota& f, int source, std::atomic<bool>& stop)
{
    char nombre[32];
    for (int k = 0; k < kRegistrosPorHilo && !stop; ++k) {
        if (k % 3 == 0)
            nombre[0] = '\0';
        else if (k % 2)
            std::snprintf(nombre, sizeof nombre, "K%d-%d", source, k % 5);
        else
            std::snprintf(nombre, sizeof nombre, "N%d-%d", source, k);
        const TDatosGPSActual r = Registro(nombre, 0.001 * k, 0.001 * source, 1699990000 + k);
        f.Nuevo_Punto(r);
        f.Recibe_Datos(source, r);
    }
}

TEST_F(TControlFlotaHilos, FeedingThreadsWhileTheInterfaceWorks)
{
    FabricaPrueba::guion = &Alimenta;
    Mapa dc(0.01);
    for (int s = 0; s < kNumServicios; ++s) flota->Arranca_Servicio(s, nullptr);
    for (int i = 0; i < 120; ++i) {
        flota->Pinta(dc);
        TDatosMovilMovingMap* m = flota->Movil_Select();
        (void)m;
        {
            TLock l(&flota->Lock_Flota(), true);
            const int n = flota->Num_Moviles();
            flota->Selecciona(flota->Movil(i % n));
            VectorP<TElementoGPS> hijos;
            flota->ObtenHijos(hijos);
            EXPECT_EQ(hijos.Num(), n);
            for (int k = 0; k < hijos.Num(); ++k) EXPECT_EQ(hijos[k].Tipo_Obj(), TOG_MOVIL);
        }
        DString result;
        flota->Ejecuta_Comando(DString("2"), result);
        EXPECT_GE(std::stoi(result.c_str()), 1);
        result = DString();
        flota->Ejecuta_Comando(DString("3,1"), result);
        result = DString();
        flota->Ejecuta_Comando(DString("8"), result);
        TRectCoord r;
        flota->Incre_Extremos(r);
        flota->Localiza(dc, 5, TPointIG(200, 150));
        TPuntoCoord p;
        flota->Posicion_Select(p);
        flota->Select_Color_Tramo();
        flota->Select_Estilo_Tramo();
        flota->Select_Reset_Contador1();
        if (i % 30 == 10) flota->Select_Corta_Track();
        if (i % 30 == 25) flota->Select_Borra_Tramo();
        DString proy, l1, l2, v1, v2;
        flota->Texto_Posicion(proy, l1, l2, v1, v2);
        if (i % 40 == 20) flota->Arranca_Servicio(1, nullptr);
    }
    flota->Para_Servicio(-1);
    EXPECT_FALSE(flota->EsActivo_Servicio(0) || flota->EsActivo_Servicio(1) || flota->EsActivo_Servicio(2));
    EXPECT_EQ(HiloPrueba::paradas.load(), FabricaPrueba::hechos.load());

    // Each sender has one mobile; the remote ones stop at the limit.
    int remotos = 0;
    for (int i = 0; i < flota->Num_Moviles(); ++i) {
        const DString& nombre = flota->Movil(i)->nombre;
        if (nombre.IsEmpty()) continue;
        ++remotos;
        for (int j = i + 1; j < flota->Num_Moviles(); ++j) EXPECT_NE(nombre, flota->Movil(j)->nombre);
    }
    EXPECT_LE(remotos, kMaxMovilesRemotos);
    EXPECT_GE(remotos, 15);
}

}  // namespace
