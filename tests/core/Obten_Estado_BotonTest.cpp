// The command states: a table of commands over a set of document, fleet and settings states,
// the selection check every 100 ms on the tick (unsigned difference), the zoom commands of an
// empty view and a running moving map, command 566's named setting and the values no rule knows.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/TConfig.h"
#include "core/FlotaFixture.h"
#include "core/Obten_Estado_Boton.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/Baliza.h"
#include "data/DatosFixture.h"
#include "data/TBalizas.h"
#include "graphics/AyudasVelantis.h"
#include "maps/TCjtoCharts.h"
#include "platform/clock/ClockFake.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

class VisorEstados : public TVisor_VelantisPocket {
public:
    void Actualiza_Checks(uintptr_t, uintptr_t) override {}
};

// One answer of Obten_Estado_Boton.
struct Estado {
    int kind;
    bool checked;
    bool visible;
    bool enabled;
    bool operator==(const Estado& o) const
    {
        return kind == o.kind && checked == o.checked && visible == o.visible && enabled == o.enabled;
    }
};

std::string Texto(const Estado& e)
{
    return "{" + std::to_string(e.kind) + ", " + (e.checked ? "checked" : "-") + ", " +
           (e.visible ? "visible" : "hidden") + ", " + (e.enabled ? "enabled" : "disabled") + "}";
}

constexpr bool T = true;
constexpr bool F = false;

class TObtenEstadoBoton : public DatosDatumsFixture {
public:
    void SetUp() override
    {
        DatosDatumsFixture::SetUp();
        Config->Windows.Cargar_Ultimos_Objetos = false;
        Config->AutoOpen.Simple_File_Mode = false;
        Config->General.Modo_Proto = 0;
        Config->Windows.WindowsMaximizeMode = 0;
        Config->Balizas.Multiples_WaypointFiles = false;
        Config->TiempoReal.GravarTrack_MovingMap = false;
        visor = std::make_unique<VisorEstados>();
        doc = std::make_unique<TDatos_Velantis_Pocket>(visor.get());
        doc->visor = visor.get();
        visor->Set_Documento(doc.get());
        visor->dc_vista.usa_rect_fijo = true;
        visor->dc_vista.rect_fijo = TRectIG(0, 0, 400, 300);
    }
    void TearDown() override
    {
        doc->flota.Vacia_Moviles(false);
        doc.reset();
        visor.reset();
        DatosDatumsFixture::TearDown();
    }
    Estado Pide(int id, const char* param = "")
    {
        Estado e{-5, T, F, F};
        Obten_Estado_Boton(static_cast<TComandasVelantis>(id), e.kind, e.checked, e.visible, e.enabled, *visor,
                           *doc, param);
        return e;
    }
    // The view gets an empty map over Barcelona, and so a projection.
    void Con_Mapa() { visor->Mapa_Vacio_Extension(TRectCoord(Posicion(2.0, 41.3), Posicion(2.3, 41.5)), nullptr); }
    // A projection and no map.
    void Solo_Proyeccion()
    {
        Con_Mapa();
        while (doc->Charts().Mapas().Num() > 0) doc->Charts().Quita_Mapa(&doc->Charts().Mapas()[0]);
        ASSERT_NE(visor->dc_vista.Proyeccion(), nullptr);
    }
    // The moving map runs: mobile 0 has a fix.
    TDatosMovilMovingMap* Arranca_Moving_Map()
    {
        EXPECT_TRUE(doc->flota.Recibe_Datos(0, Registro("", 2.1, 41.4)));
        EXPECT_TRUE(doc->flota.EsActivo());
        return doc->flota.Movil_Select();
    }
    // A route of n points in the document.
    TRuta* Ruta(int n)
    {
        auto* r = new TRuta(&doc->rutas);
        for (int i = 0; i < n; ++i) {
            auto* b = new TBaliza(r);
            b->posicion = Posicion(2.1 + 0.01 * i, 41.4);
            r->Anyade_Baliza(b);
        }
        doc->Anyade_Elemento_Leido(r);
        return r;
    }
    // An element the document does not hold becomes the selection.
    void Selecciona_Suelto(uint32_t flags = 0)
    {
        suelto.Set_Flags(flags);
        visor->elemento_select = &suelto;
    }

    plat::ClockFake reloj;
    std::unique_ptr<VisorEstados> visor;
    std::unique_ptr<TDatos_Velantis_Pocket> doc;
    TBalizas suelto{nullptr};
};

struct Fila {
    int id;
    Estado estado;
};

struct Caso {
    const char* nombre;
    std::function<void(TObtenEstadoBoton&)> prepara;
    std::vector<Fila> filas;
};

}  // namespace

// The rule table over a set of states. Every state also checks that 1502 and 1507 stay hidden
// and that values no rule knows answer kind 0.
TEST_F(TObtenEstadoBoton, RuleTableOverDocumentFleetAndSettingsStates)
{
    const std::vector<Fila> siempre = {
        {1502, {1, F, F, T}}, {1507, {1, F, F, T}}, {103, {0, F, T, T}},  {9999, {0, F, T, T}},
        {-1, {0, F, T, T}},   {0, {0, F, T, T}},    {1004, {0, F, T, T}}, {1013, {0, F, T, T}},
    };
    const std::vector<Caso> casos = {
        {"empty document, no projection, fleet stopped",
         [](TObtenEstadoBoton&) {},
         {
             {101, {0, F, T, F}},  {102, {0, F, T, F}},  {106, {2, F, T, F}},  {119, {1, F, T, F}},
             {502, {0, F, T, F}},  {503, {0, F, T, F}},  {224, {0, F, F, F}},  {225, {1, F, F, F}},
             {235, {0, F, T, F}},  {277, {0, F, T, F}},  {2514, {0, F, T, F}}, {706, {1, F, T, F}},
             {708, {1, T, T, F}},  {716, {0, F, T, F}},  {709, {1, F, T, F}},  {316, {1, F, F, F}},
             {302, {0, F, T, F}},  {355, {1, F, T, F}},  {2512, {1, F, F, T}}, {1906, {1, F, T, F}},
             {805, {1, F, F, T}},  {806, {1, F, T, F}},  {403, {1, F, T, F}},  {414, {1, F, F, F}},
             {1007, {1, F, F, T}}, {138, {1, F, T, F}},  {1001, {0, F, F, T}}, {1018, {1, F, F, T}},
             {201, {1, F, T, F}},  {242, {1, F, T, F}},  {756, {1, F, T, F}},  {202, {1, F, T, F}},
             {203, {0, F, T, F}},  {223, {1, T, T, T}},  {253, {1, F, T, T}},  {128, {1, F, T, T}},
             {247, {1, F, T, T}},  {2301, {1, F, F, T}}, {763, {1, F, T, T}}, {751, {0, F, T, T}},
             {227, {0, F, T, T}},  {143, {1, F, T, T}},  {343, {1, F, T, T}},  {318, {1, F, T, F}},
             {322, {0, F, T, F}},  {1806, {1, F, T, F}}, {269, {1, F, T, T}},
         }},
        {"a map, waypoints and a track; simple mode, developer mode and settings",
         [](TObtenEstadoBoton& f) {
             f.Con_Mapa();
             TBalizas* lista = f.doc->Get_Balizas_Usuario();
             auto* b = new TBaliza(lista);
             b->posicion = Posicion(2.1, 41.4);
             lista->Anyade_Baliza(b);
             f.doc->Anyade_Elemento_Leido(new TVolGPS(&f.doc->vuelos));
             f.doc->modo = 15;
             f.visor->dc_vista.modo_base = 4;
             f.visor->toque_unico = 1;
             f.visor->velocidad_transicion_3d = -0.1;
             Config->AutoOpen.Simple_File_Mode = true;
             Config->General.Modo_Proto = kModoDesarrollador;
             Config->Rutas.Params_Shortest_Route = 1 | 16;
             Config->Rutas.Algorithm_Shortest_Route = 1;
             Config->TiempoReal.CenterMode_MovingMap = 2;
             Config->TiempoReal.Vehicle_Type = 2;
             Config->Graficas.ParamX_Graficas = 0;
             Config->Windows.WindowsMaximizeMode = 3;
             Config->Mapa.Pintar_RecuadrosMapas = true;
             Config->Balizas.Multiples_WaypointFiles = true;
         },
         {
             {101, {0, F, T, T}},  {106, {2, F, T, T}},  {104, {1, F, T, T}},  {138, {1, T, T, T}},
             {402, {1, F, F, T}},  {403, {1, F, F, T}},  {412, {1, F, F, T}},  {413, {1, F, F, T}},
             {414, {1, F, F, T}},  {502, {0, F, F, T}},  {709, {1, F, F, T}},  {706, {1, F, T, T}},
             {716, {0, F, T, T}},  {2503, {1, T, T, T}}, {2504, {1, F, T, T}}, {2505, {1, T, T, T}},
             {2506, {1, F, T, T}}, {2507, {1, F, T, T}}, {2501, {1, F, T, T}}, {2502, {1, T, T, T}},
             {216, {1, F, T, T}},  {217, {1, T, T, T}},  {218, {1, F, T, T}},  {2510, {1, F, T, T}},
             {2511, {1, T, T, T}}, {2101, {1, F, T, T}}, {2102, {1, T, T, T}}, {128, {1, T, T, T}},
             {329, {1, T, T, T}},  {339, {1, F, T, T}},  {1007, {1, F, T, T}}, {1009, {1, F, T, T}},
             {302, {0, F, T, T}},  {307, {1, F, T, F}},  {355, {1, F, T, F}},  {333, {1, F, T, F}},
             {1806, {1, T, T, T}}, {1807, {1, F, T, T}}, {1904, {1, F, T, T}}, {322, {0, F, T, F}},
             {143, {1, T, T, T}},  {269, {1, F, T, T}},  {359, {1, F, T, F}},  {658, {1, F, T, T}},
         }},
        {"moving map running without a map, following a route",
         [](TObtenEstadoBoton& f) {
             f.Solo_Proyeccion();
             TDatosMovilMovingMap* m = f.Arranca_Moving_Map();
             ASSERT_NE(m, nullptr);
             m->Set_Ruta(f.Ruta(4), 1);
             f.visor->dc_vista.flags_vista = 1;
             f.doc->modo = 16;
             f.visor->velocidad_transicion_3d = 0.1;
         },
         {
             {101, {0, F, T, T}},  {106, {2, F, T, T}},  {202, {1, F, T, T}},  {263, {0, F, T, T}},
             {211, {1, F, T, T}},  {224, {0, F, T, T}},  {225, {1, F, T, T}},  {235, {0, F, T, T}},
             {277, {0, F, T, T}},  {2514, {0, F, T, T}}, {2512, {1, F, T, T}}, {806, {1, F, T, T}},
             {322, {0, F, F, F}},  {364, {0, F, F, F}},  {302, {0, F, T, F}},  {269, {1, T, T, T}},
             {708, {1, T, F, T}},  {716, {0, F, F, T}},  {761, {1, F, T, F}},
         }},
        {"moving map running at the last leg of its route",
         [](TObtenEstadoBoton& f) {
             f.Solo_Proyeccion();
             TDatosMovilMovingMap* m = f.Arranca_Moving_Map();
             ASSERT_NE(m, nullptr);
             m->Set_Ruta(f.Ruta(3), 2);
         },
         {
             {224, {0, F, T, T}},
             {225, {1, F, T, F}},
             {2514, {0, F, T, T}},
             {2512, {1, F, F, T}},
         }},
    };
    for (const Caso& caso : casos) {
        TearDown();
        SetUp();
        caso.prepara(*this);
        std::vector<Fila> filas = caso.filas;
        filas.insert(filas.end(), siempre.begin(), siempre.end());
        for (const Fila& fila : filas) {
            const Estado e = Pide(fila.id);
            EXPECT_TRUE(e == fila.estado) << caso.nombre << ": command " << fila.id << " is " << Texto(e)
                                          << ", expected " << Texto(fila.estado);
        }
    }
}

// Two calls within 100 ms check the selection once; the second still reads the current
// selection's flag. The tick difference is unsigned: the wrap of the tick count is no jump.
TEST_F(TObtenEstadoBoton, SelectionIsCheckedEvery100MsOnTheTick)
{
    Con_Mapa();
    reloj.SetTickCount(0xFFFFFF00u);
    Selecciona_Suelto();
    Pide(658);
    EXPECT_EQ(visor->elemento_select, nullptr) << "an element the document does not hold is cleared";

    reloj.SetTickCount(0xFFFFFFF0u);  // 240 ms later
    Selecciona_Suelto(1u << 4);
    EXPECT_TRUE(Pide(658) == (Estado{1, F, T, T})) << "checked and cleared: free again";
    EXPECT_EQ(visor->elemento_select, nullptr);

    reloj.SetTickCount(0x40u);  // 80 ms later, across the wrap
    Selecciona_Suelto(1u << 4);
    EXPECT_TRUE(Pide(658) == (Estado{1, F, T, F})) << "not checked: the selection is kept and not free";
    EXPECT_EQ(visor->elemento_select, &suelto);
    EXPECT_TRUE(Pide(359) == (Estado{1, F, T, F}));
    suelto.Set_Flags(0);
    EXPECT_TRUE(Pide(658) == (Estado{1, F, T, T})) << "free follows the current selection";
    EXPECT_EQ(visor->elemento_select, &suelto);
    EXPECT_TRUE(Pide(1906) == (Estado{1, F, T, T}));

    reloj.SetTickCount(0x51u);  // 97 ms after the check: 100 ms is not yet more than 100
    Pide(658);
    EXPECT_EQ(visor->elemento_select, &suelto);
    reloj.SetTickCount(0x55u);  // 101 ms
    Pide(658);
    EXPECT_EQ(visor->elemento_select, nullptr);

    // An element the document holds stays selected, and so does one of its maps.
    reloj.Advance(1000);
    visor->elemento_select = &doc->Charts().Mapas()[0];
    Pide(658);
    EXPECT_EQ(visor->elemento_select, &doc->Charts().Mapas()[0]);
}

// No map and the moving map stopped: the zoom commands are disabled; the moving map starts and
// they are enabled, still without a map.
TEST_F(TObtenEstadoBoton, ZoomCommandsFollowTheMovingMapWithoutMaps)
{
    Solo_Proyeccion();
    for (int c : {101, 102, 111, 116, 550, 504, 505, 106, 119, 1904})
        EXPECT_FALSE(Pide(c).enabled) << c;
    Arranca_Moving_Map();
    EXPECT_EQ(doc->Charts().Mapas().Num(), 0);
    for (int c : {101, 102, 111, 116, 550, 504, 505, 106, 119, 1904})
        EXPECT_TRUE(Pide(c).enabled) << c;
}

// Command 566 checks the named setting read as an integer; a malformed name is unchecked.
TEST_F(TObtenEstadoBoton, Command566ReadsTheNamedSetting)
{
    Config->Mapa.Pintar_RecuadrosMapas = true;
    EXPECT_TRUE(Pide(566, "Mapa|Pintar_RecuadrosMapas") == (Estado{1, T, T, T}));
    Config->Mapa.Pintar_RecuadrosMapas = false;
    EXPECT_FALSE(Pide(566, "Mapa|Pintar_RecuadrosMapas").checked);
    Config->Mapa.Pintar_RecuadrosMapas = true;
    for (const char* p : {"", "|", "Mapa|", "|Pintar_RecuadrosMapas", "Mapa|Pintar_RecuadrosMapas|x",
                          "Mapa|No_Such_Key", "MapaPintar_RecuadrosMapas"})
        EXPECT_TRUE(Pide(566, p) == (Estado{1, F, T, T})) << "param \"" << p << "\"";
    EXPECT_FALSE(Pide(566, nullptr).checked);
    Config->TiempoReal.CenterMode_MovingMap = 3;
    EXPECT_TRUE(Pide(566, "TiempoReal|CenterMode_MovingMap").checked);
    Config->TiempoReal.CenterMode_MovingMap = 0;
    EXPECT_FALSE(Pide(566, "TiempoReal|CenterMode_MovingMap").checked);
}

// The moving-map status rows read the viewer's slot 24, which answers 2 while the own mobile's
// replay is paused and 3 otherwise; the replay's issue completes the other values (1, 4, 5), and
// with them rows 706, 714 and 715. They are shown with an own mobile and with the moving map
// stopped, hidden while only other mobiles run (the table's moving-map state).
TEST_F(TObtenEstadoBoton, MovingMapStatusRowsWaitForTheReplay)
{
    doc->Anyade_Elemento_Leido(new TVolGPS(&doc->vuelos));
    Arranca_Moving_Map();
    doc->flota.Crea_Propio();
    ASSERT_TRUE(doc->flota.Hay_Propio());
    visor->replay_pausa = 1;
    EXPECT_TRUE(Pide(707) == (Estado{1, T, T, T}));
    EXPECT_TRUE(Pide(708) == (Estado{1, F, T, T}));
    visor->replay_pausa = 0;
    EXPECT_TRUE(Pide(707) == (Estado{1, F, T, T}));
    EXPECT_TRUE(Pide(708) == (Estado{1, T, T, T}));
    for (int c : {706, 714, 715}) EXPECT_TRUE(Pide(c) == (Estado{1, F, T, T})) << c;
    EXPECT_TRUE(Pide(716) == (Estado{0, F, T, T}));
}
