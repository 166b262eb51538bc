// The viewers' command tables: the settings a command switches (read back from the settings
// store and written at once), command 566's named setting, the view, state and element commands,
// the numbers no table holds, the exceptions that leave a command, and a walk over every row of
// the tables: each command is handled or waits on the list of rows that later work completes.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/RecordingLog.h"
#include "base/TConfig.h"
#include "core/TCruzCursor.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/Baliza.h"
#include "data/DatosFixture.h"
#include "data/TBalizas.h"
#include "data/TComandasVelantis.h"
#include "gps/TDatosGPSActual.h"
#include "graphics/AyudasVelantis.h"
#include "maps/TCjtoCharts.h"
#include "platform/clock/ClockFake.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// The rows of the command tables whose receivers later work brings. They answer 0 until then;
// each later piece takes its rows off this list.
const std::set<int> kFilasPendientes = {
    // View and element operations of the viewer base: the new geocode, the list check.
    Command_Vistas_140, Command_Waypoints_412,
    // Navigation: following a route or track, the fleet's target.
    Command_Rutas_853, Command_MovingMap_286,
    // The map index's developer entry and the map set's top layer.
    Command_Mapas_343, Command_Mapas_335,
    // The element operations of tracks, routes and maps: the track point's two forms, the
    // route's and track's own operations, the map's own dialog.
    Command_Vuelos_760, Command_Vuelos_767, Command_Rutas_854, Command_Popup_Vuelos_2215, Command_Mapas_368,
};

// The commands without an element of the handheld table and of the base table.
const std::vector<int> kTablaComandas = {
    104, 105, 106, 140, 141, 142, 144, 180, 143, 148, 149, 275, 343, 344, 345, 365, 503, 805, 1903, 1904, 1905,
    201, 227, 228, 2513, 229, 242, 251, 258, 706, 707, 708, 714, 715, 1001, 1002, 1003, 1511, 1513, 1512,
    2516, 2517, 2518, 301, 402, 701, 801, 554, 340, 351, 408, 450, 803, 1503, 1505, 564, 601,
    116, 177, 178, 179, 181, 230, 232, 247, 253, 303, 352, 501, 561, 563, 808, 1013, 2509, 2520,
    107, 117, 129, 202, 206, 231, 213, 216, 217, 221, 226, 233, 260, 270, 329, 652, 566,
    101, 102, 119, 120, 124, 121, 122, 130, 132, 133, 134, 135, 145, 146, 269, 333, 335, 127,
    203, 204, 209, 210, 215, 224, 225, 238, 239, 245, 246, 2514, 2515, 2512,
    1005, 1006, 1010, 1011, 1012, 1014,
    205, 235, 263, 277, 271, 276, 302, 806, 414, 709, 323, 330, 331, 403, 406, 407, 413, 902,
    2501, 2502, 2503, 2504, 2505, 2506, 2507, 2510, 2511, 412, 502, 510, 511, 512, 513, 514, 515, 516, 517, 518, 519,
    265, 266, 267,
};

// The element commands of the handheld's and the base's element tables.
const std::vector<int> kTablaElementos = {
    151, 282, 653, 456, 650, 758, 759, 760, 767, 761, 762, 850, 853, 854, 868, 2214, 354, 755, 757, 851, 856, 870,
    123, 580, 280, 286, 368, 454, 852, 855, 150, 353, 355, 357, 358, 361, 374, 581, 582, 860, 403, 452, 453, 750,
    752, 753, 754, 756, 768, 769, 786, 788, 861, 866, 2202, 2206, 2207, 2208, 2209, 2215, 285, 367, 375, 654,
};

// The handheld viewer with the slots that reach outside counted: the properties page, the
// moving-map start and the files opened; each may be made to throw.
class VisorComandas : public TVisor_VelantisPocket {
public:
    bool Muestra_Propiedades(TElementoGPS* e, int modo) override
    {
        if (lanza) throw std::runtime_error("properties");
        propiedades.push_back(e);
        modos.push_back(modo);
        return false;
    }
    void Activa_Moving_Map() override
    {
        if (lanza) throw std::runtime_error("moving map");
        ++arranques;
    }
    bool Abre_Archivo(const TStringNomFitx& f, bool, int, const char*, TOrigenApertura) override
    {
        abiertos.push_back(f.c_str());
        return false;
    }
    bool Inicia_Timer_Animacion() override { return ++timers > 0; }
    void Actualiza_Checks(uintptr_t, uintptr_t) override { ++checks; }

    std::vector<TElementoGPS*> propiedades;
    std::vector<int> modos;
    std::vector<std::string> abiertos;
    int arranques = 0;
    int timers = 0;
    int checks = 0;
    bool lanza = false;
};

class TVisorComandas : public DatosDatumsFixture {
protected:
    void SetUp() override
    {
        DatosDatumsFixture::SetUp();
        Config->Windows.Cargar_Ultimos_Objetos = false;
        visor = std::make_unique<VisorComandas>();
        doc = std::make_unique<TDatos_Velantis_Pocket>(visor.get());
        doc->visor = visor.get();
        visor->Set_Documento(doc.get());
        doc->Pon_Callback_MessageBox(Caja, this);
        TConfiguracion::Set_Hook_Escritura(Escritura);
        escrituras.clear();
    }
    void TearDown() override
    {
        TConfiguracion::Set_Hook_Escritura(nullptr);
        doc.reset();
        visor.reset();
        DatosDatumsFixture::TearDown();
    }
    // The stored text of a setting.
    static std::string Ajuste(const char* seccion, const char* clave)
    {
        DString v;
        EXPECT_TRUE(Config->GetValorStr(seccion, clave, v)) << seccion << "/" << clave;
        return v.c_str();
    }
    int Comanda(int c, const char* texto = "") { return visor->Ejecuta_Comanda(c, 0, texto, 0); }
    // The view gets an empty map over Barcelona, and so a projection.
    void Con_Mapa()
    {
        visor->dc_vista.usa_rect_fijo = true;
        visor->dc_vista.rect_fijo = TRectIG(0, 0, 400, 300);
        visor->Mapa_Vacio_Extension(TRectCoord(Posicion(2.0, 41.3), Posicion(2.3, 41.5)), nullptr);
        ASSERT_NE(visor->dc_vista.Proyeccion(), nullptr);
    }

    static int Caja(void* ctx, const char* texto, const char*, int estilo, int)
    {
        auto* f = static_cast<TVisorComandas*>(ctx);
        f->preguntas.push_back(texto);
        f->estilos.push_back(estilo);
        return f->respuesta;
    }
    static void Escritura(const char* seccion, const char* clave, const char* valor, const char*)
    {
        escrituras.push_back(std::string(seccion) + "/" + clave + "=" + valor);
    }

    plat::ClockFake reloj;
    std::unique_ptr<VisorComandas> visor;
    std::unique_ptr<TDatos_Velantis_Pocket> doc;
    std::vector<std::string> preguntas;
    std::vector<int> estilos;
    int respuesta = 0;
    static std::vector<std::string> escrituras;
};
std::vector<std::string> TVisorComandas::escrituras;

struct Conmutado {
    int comanda;
    const char* seccion;
    const char* clave;
};

}  // namespace

TEST_F(TVisorComandas, EachSwitchedSettingFlipsInTheStoreAndIsWrittenAtOnce)
{
    const Conmutado tabla[] = {
        {Command_Vistas_107, "Windows", "Ver_Hints_Mapa"},
        {Command_Vistas_117, "Mapa", "Pintar_mapas_halftone"},
        {Command_Vistas_Night_Day, "Windows", "Vision_Nocturna"},
        {Command_MovingMap_202, "TiempoReal", "GravarTrack_MovingMap"},
        {Command_MovingMap_213, "TiempoReal", "Mostrar_Vectores_Vel_Accel"},
        {Command_MovingMap_221, "TiempoReal", "TrackUp_MovingMap"},
        {Command_MovingMap_226, "TiempoReal", "Elastic_Line"},
        {Command_MovingMap_270, "TiempoReal", "Autozoom_MovingMap"},
        {Command_Mapas_329, "Mapa", "Pintar_RecuadrosMapas"},
        {Command_Mapa3D_652, "DEM", "Pintar_Grid_Todo__DEM"},
    };
    for (const Conmutado& c : tabla) {
        SCOPED_TRACE(c.comanda);
        const std::string antes = Ajuste(c.seccion, c.clave);
        const std::string despues = antes == "1" ? "0" : "1";
        escrituras.clear();
        EXPECT_EQ(Comanda(c.comanda), 1);
        EXPECT_EQ(Ajuste(c.seccion, c.clave), despues);
        ASSERT_EQ(escrituras.size(), 1u);
        EXPECT_EQ(escrituras[0], std::string(c.seccion) + "/" + c.clave + "=" + despues);
        EXPECT_EQ(Comanda(c.comanda), 1);
        EXPECT_EQ(Ajuste(c.seccion, c.clave), antes);
    }
    // Live sending is kept in memory only.
    const bool envio = Config->GPRS.GPRS_Sending_Enabled;
    EXPECT_EQ(Comanda(Command_MovingMap_260), 1);
    EXPECT_EQ(bool(Config->GPRS.GPRS_Sending_Enabled), !envio);
}

TEST_F(TVisorComandas, TheMultiValuedSettingsGoToTheirValueOrBackToZero)
{
    struct Paso {
        int comanda;
        const char* clave;
        int desde;
        int hacia;
    };
    const Paso pasos[] = {
        {Command_MovingMap_216, "CenterMode_MovingMap", 0, 3}, {Command_MovingMap_216, "CenterMode_MovingMap", 3, 0},
        {Command_MovingMap_216, "CenterMode_MovingMap", 2, 3}, {Command_MovingMap_217, "CenterMode_MovingMap", 2, 0},
        {Command_MovingMap_217, "CenterMode_MovingMap", 3, 2}, {Command_MovingMap_206, "CambioMapa_MovingMap", 1, 0},
        {Command_MovingMap_206, "CambioMapa_MovingMap", 2, 1}, {Command_MovingMap_231, "CambioMapa_MovingMap", 0, 2},
        {Command_MovingMap_231, "CambioMapa_MovingMap", 2, 0},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.comanda);
        ASSERT_TRUE(Config->SetValorStr("TiempoReal", p.clave, std::to_string(p.desde).c_str()));
        EXPECT_EQ(Comanda(p.comanda), 1);
        EXPECT_EQ(Ajuste("TiempoReal", p.clave), std::to_string(p.hacia));
    }
    // 216 twice from 0 or 3 comes back; from 2 it goes to 3, then to 0.
    for (int inicio : {0, 3, 2}) {
        Config->TiempoReal.CenterMode_MovingMap = inicio;
        Comanda(Command_MovingMap_216);
        Comanda(Command_MovingMap_216);
        EXPECT_EQ(int(Config->TiempoReal.CenterMode_MovingMap), inicio == 2 ? 0 : inicio);
    }
}

TEST_F(TVisorComandas, Command566SwitchesOnlyAWellNamedSetting)
{
    Config->TiempoReal.Elastic_Line = false;
    const std::string largo(10000, 'x');
    for (const std::string& texto : {std::string(""), std::string("|"), std::string("TiempoReal|"),
                                     std::string("|Elastic_Line"), std::string("TiempoReal|Elastic_Line|c"),
                                     std::string("Nada|Elastic_Line"), std::string("TiempoReal"), largo,
                                     "TiempoReal|" + largo, std::string("GPRS|GPRS_User_Password")}) {
        escrituras.clear();
        EXPECT_EQ(Comanda(Command_Archivo_566, texto.c_str()), 1);
        EXPECT_TRUE(escrituras.empty()) << texto.substr(0, 40);
    }
    EXPECT_EQ(Ajuste("TiempoReal", "Elastic_Line"), "0");
    EXPECT_EQ(Comanda(Command_Archivo_566, "TiempoReal|Elastic_Line"), 1);
    EXPECT_EQ(Ajuste("TiempoReal", "Elastic_Line"), "1");
    EXPECT_EQ(Comanda(Command_Archivo_566, "TiempoReal|Elastic_Line"), 1);
    EXPECT_EQ(Ajuste("TiempoReal", "Elastic_Line"), "0");
    // An integer setting that is not 0 becomes "0"; 0 becomes "1".
    Config->TiempoReal.CenterMode_MovingMap = 3;
    Comanda(Command_Archivo_566, "TiempoReal|CenterMode_MovingMap");
    EXPECT_EQ(Ajuste("TiempoReal", "CenterMode_MovingMap"), "0");
    Comanda(Command_Archivo_566, "TiempoReal|CenterMode_MovingMap");
    EXPECT_EQ(Ajuste("TiempoReal", "CenterMode_MovingMap"), "1");
}

TEST_F(TVisorComandas, NumbersNoTableHoldsAnswerZeroAndOnlyNoteTheCommand)
{
    visor->estado = kEstadoEdicion;
    visor->comanda_reciente = 0;
    visor->tiempo_ultima_comanda = TTempsUTC();
    escrituras.clear();
    for (int c : {-1, 0, INT_MIN, INT_MAX, 219, 118, 125, 1100, 2600}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(Comanda(c), 0);
        EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(c, nullptr, 0), 0);
    }
    EXPECT_EQ(visor->comanda_reciente, 1);
    EXPECT_TRUE(visor->tiempo_ultima_comanda > TTempsUTC());
    EXPECT_EQ(visor->estado, kEstadoEdicion);
    EXPECT_TRUE(escrituras.empty());
    EXPECT_EQ(visor->checks, 0);
}

TEST_F(TVisorComandas, StatesAndGestureModes)
{
    Comanda(Command_Edicion_Drag_Objects);
    EXPECT_EQ(visor->estado, kEstadoMoverElementos);
    Comanda(Command_Edicion_Drag_Objects);
    EXPECT_EQ(visor->estado, kEstadoNormal);
    Comanda(Command_Edicion_1904);
    EXPECT_EQ(visor->estado, kEstadoNormal8);
    Comanda(Command_Edicion_Set_Normal);
    EXPECT_EQ(visor->estado, kEstadoNormal);
    EXPECT_EQ(Comanda(Command_MovingMap_Choose_With_Map), 1);
    EXPECT_EQ(visor->estado, kEstadoEligePosicion);
    Comanda(Command_Rutas_805);
    EXPECT_EQ(visor->estado, kEstadoNormal);

    visor->modo_edicion = 1;
    Comanda(Command_Vistas_105);
    EXPECT_EQ(visor->dc_vista.modo_base, TZoomScrolls::kModoPan);
    EXPECT_EQ(visor->modo_edicion, 0);
    for (int c : {Command_Vistas_142, Command_Vistas_Giro2D_MouseX, Command_Vistas_Giro3D_Mouse}) {
        visor->dc_vista.modo_base = TZoomScrolls::kModoPan;
        Comanda(c);
        EXPECT_EQ(visor->dc_vista.modo_base, TZoomScrolls::kModoGiraInclina);
    }
    visor->dc_vista.flags_vista = 0;
    Comanda(Command_Vistas_104);
    EXPECT_EQ(visor->dc_vista.modo_base, TZoomScrolls::kModoRectZoom);
    EXPECT_NE(visor->dc_vista.flags_vista & IDC_Velantis::kVistaMovida2, 0u);
    Comanda(Command_Vistas_143);
    EXPECT_EQ(visor->toque_unico, 1);
}

TEST_F(TVisorComandas, ViewCommandsTurnZoomAndSwitchTheCross)
{
    Con_Mapa();
    visor->dc_vista.rotacion = 1.0f;
    Comanda(Command_Vistas_Gira_Izquierda);
    EXPECT_NEAR(visor->dc_vista.rotacion, 1.2617994, 1e-6);
    Comanda(Command_Vistas_Gira_Derecha);
    Comanda(Command_Vistas_Gira_Derecha);
    EXPECT_NEAR(visor->dc_vista.rotacion, 1.0 - 0.2617994, 1e-6);

    // Track-up switched off leaves the rotation at 0.01, not 0; switched on it is left alone.
    Config->TiempoReal.TrackUp_MovingMap = true;
    Comanda(Command_MovingMap_221);
    EXPECT_FLOAT_EQ(visor->dc_vista.rotacion, 0.01f);
    visor->dc_vista.rotacion = 0.5f;
    Comanda(Command_MovingMap_221);
    EXPECT_FLOAT_EQ(visor->dc_vista.rotacion, 0.5f);

    EXPECT_EQ(Comanda(Command_Vistas_Cursor_Teclas), 1);
    EXPECT_EQ(visor->Cruz_Centro().valido, 1);
    EXPECT_EQ(Comanda(Command_Vistas_Cursor_Teclas), 1);
    EXPECT_EQ(visor->Cruz_Centro().valido, 0);

    const double escala = visor->Escala_Relativa();
    ASSERT_GT(escala, 0);
    Comanda(Command_Vistas_Zoom_50);
    EXPECT_NEAR(visor->Escala_Relativa(), 0.5, 1e-6);
    Comanda(Command_Vistas_Zoom_200);
    EXPECT_NEAR(visor->Escala_Relativa(), 2.0, 1e-6);
}

TEST_F(TVisorComandas, TheThreeDSwitchTurnsARunningTransitionBack)
{
    visor->velocidad_transicion_3d = 0.1;
    visor->dc_vista.modo = 1;
    Comanda(Command_MovingMap_269);
    EXPECT_DOUBLE_EQ(visor->velocidad_transicion_3d, -0.1);
    // Going back, it turns towards 3D again in the perspective mode with the offsets cleared.
    visor->dc_vista.desplazamiento_x = 7;
    Comanda(Command_MovingMap_269);
    EXPECT_DOUBLE_EQ(visor->velocidad_transicion_3d, 0.1);
    EXPECT_EQ(visor->dc_vista.modo, 1);
    EXPECT_EQ(visor->dc_vista.desplazamiento_x, 0);
    // Stopped in a view that is not flat: back to flat.
    visor->velocidad_transicion_3d = 0;
    Comanda(Command_MovingMap_269);
    EXPECT_DOUBLE_EQ(visor->velocidad_transicion_3d, -0.1);
    // Stopped in the flat view: towards 3D.
    visor->velocidad_transicion_3d = 0.00005;
    visor->dc_vista.modo = 0;
    Comanda(Command_MovingMap_269);
    EXPECT_DOUBLE_EQ(visor->velocidad_transicion_3d, 0.1);
    EXPECT_EQ(visor->timers, 4);
}

TEST_F(TVisorComandas, RecentCommandsOpenTheirEntryOfTheRecentList)
{
    for (int i = 0; i < 10; ++i) Config->Recent.Set(i, i == 4 ? "" : ("f" + std::to_string(i) + ".wpt").c_str());
    EXPECT_EQ(Comanda(Command_Archivo_Recent_4), 1);
    EXPECT_EQ(Comanda(Command_Archivo_Recent_0), 1);
    EXPECT_EQ(Comanda(Command_Archivo_Recent_9), 1);
    EXPECT_EQ(visor->abiertos, (std::vector<std::string>{"f0.wpt", "f9.wpt"}));
    // The entry opened moves to the top of the list.
    EXPECT_STREQ(Config->Recent.Get(0).c_str(), "f9.wpt");
    EXPECT_STREQ(Config->Recent.Get(1).c_str(), "f0.wpt");
}

TEST_F(TVisorComandas, DeletingAWaypointFileAsksWithItsNameAndDeletesOnYes)
{
    const std::string ruta = Host("docs/borrar_758.wpt");
    for (int r : {TVisor_Velantis_Comun::kRespuestaNo, TVisor_Velantis_Comun::kRespuestaSi}) {
        FILE* f = std::fopen(ruta.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        auto* lista = new TBalizas(&doc->balizas);
        lista->Set_Nombre(TStringNomFitx("\\My Documents\\borrar_758.wpt"));
        doc->balizas.elementos.Inserta_En(lista);
        respuesta = r;
        preguntas.clear();
        EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Vuelos_758, lista, 0), 1);
        ASSERT_EQ(preguntas.size(), 1u);
        EXPECT_NE(preguntas[0].find("borrar_758.wpt"), std::string::npos) << preguntas[0];
        EXPECT_EQ(estilos.back(), 4);
        const bool borrado = r == TVisor_Velantis_Comun::kRespuestaSi;
        EXPECT_EQ(doc->Busca_Lista_Balizas(lista) == nullptr, borrado);
        FILE* g = std::fopen(ruta.c_str(), "r");
        EXPECT_EQ(g == nullptr, borrado);
        if (g) std::fclose(g);
    }
    std::remove(ruta.c_str());
}

TEST_F(TVisorComandas, ElementCommandsCheckTheElementsType)
{
    auto* track = new TVolGPS(&doc->vuelos);
    doc->Anyade_Elemento_Leido(track);
    auto* ruta = new TRuta(&doc->rutas);
    doc->Anyade_Elemento_Leido(ruta);
    // A track is no route and a route no track: nothing happens, the answer is 1.
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Rutas_850, track, 0), 1);
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Vuelos_762, ruta, 0), 1);
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Vuelos_758, track, 0), 1);
    EXPECT_EQ(visor->estado, kEstadoNormal);
    EXPECT_TRUE(preguntas.empty());
    // A track or route the document no longer holds is not edited.
    TVolGPS suelto(nullptr);
    TRuta suelta(nullptr);
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Vuelos_762, &suelto, 0), 1);
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Rutas_850, &suelta, 0), 1);
    EXPECT_EQ(visor->estado, kEstadoNormal);
    EXPECT_EQ(visor->elemento_select, nullptr);
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Vuelos_762, track, 0), 1);
    EXPECT_EQ(visor->estado, kEstadoEdicion);
    EXPECT_EQ(visor->elemento_select, track);
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Rutas_850, ruta, 0), 1);
    EXPECT_EQ(visor->elemento_select, ruta);
    // A null element runs the plain command.
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Rutas_805, nullptr, 0), 1);
    EXPECT_EQ(visor->estado, kEstadoNormal);
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Vuelos_762, nullptr, 0), 0);
    // Properties of the element in mode 0.
    visor->Ejecuta_Comanda_Elemento(Command_Vistas_151, ruta, 0);
    EXPECT_EQ(visor->propiedades, std::vector<TElementoGPS*>{ruta});
    EXPECT_EQ(visor->modos, std::vector<int>{0});
    // A new route is added and edited.
    const int rutas = doc->rutas.elementos.Num();
    EXPECT_EQ(Comanda(Command_Rutas_803), 1);
    EXPECT_EQ(doc->rutas.elementos.Num(), rutas + 1);
    EXPECT_EQ(visor->estado, kEstadoEdicion);
    EXPECT_EQ(visor->elemento_select, &doc->rutas.elementos[rutas]);
}

TEST_F(TVisorComandas, ANewRouteStartsWithACopyOfTheWaypoint)
{
    TBalizas* lista = doc->Get_Balizas_Usuario();
    auto* b = new TBaliza(lista);
    b->posicion = Posicion(2.1, 41.4);
    lista->Anyade_Baliza(b);
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Rutas_868, b, 0), 1);
    ASSERT_EQ(doc->rutas.elementos.Num(), 1);
    TRuta& r = doc->rutas.elementos[0];
    ASSERT_EQ(r.Num_Balizas(), 1);
    EXPECT_NEAR(r.Punto_Ruta(0)->posicion.longitud, 2.1, 1e-9);
    EXPECT_EQ(visor->elemento_select, &r);
    EXPECT_EQ(visor->sub_select, 0);
}

TEST_F(TVisorComandas, AnExceptionIsLoggedWithTheCommandAndPassedOn)
{
    RecordingLog log;
    visor->lanza = true;
    EXPECT_THROW(Comanda(Command_MovingMap_201), std::runtime_error);
    auto* track = new TVolGPS(&doc->vuelos);
    doc->Anyade_Elemento_Leido(track);
    EXPECT_THROW(visor->Ejecuta_Comanda_Elemento(Command_Vistas_151, track, 0), std::runtime_error);
    std::vector<std::string> textos;
    for (const auto& e : log.entries) textos.push_back(e.text);
    EXPECT_EQ(textos, (std::vector<std::string>{"UEx: EC-201", "UEx: ECO-151"}));
}

TEST_F(TVisorComandas, TheNoActionRowsAnswerOne)
{
    for (int c : {Command_MovingMap_Grabar_Nuevo_Lineal, Command_MovingMap_Grabar_Nuevo_Puntual,
                  Command_MovingMap_Grabar_Carretera_Pks, Command_Vistas_127, Command_Vistas_116,
                  Command_MovingMap_Enviar_SMS, Command_GPS_Opciones})
        EXPECT_EQ(Comanda(c), 1) << c;
    TElementoGPS generico(TOG_GENERICO, nullptr);
    for (int c : {Command_Mapas_354, Command_Rutas_870, Command_MovingMap_Enviarle_SMS, Command_Mapa3D_654})
        EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(c, &generico, 0), 1) << c;
}

// Every row of the tables is handled (1) or waits on the list of later rows, and a waiting row
// answers 0 until its receiver comes, so the list shrinks exactly when rows are built.
TEST_F(TVisorComandas, EveryRowOfTheTablesIsHandledOrWaitsOnTheList)
{
    std::set<int> vistos;
    for (int c : kTablaComandas) {
        SCOPED_TRACE(c);
        vistos.insert(c);
        EXPECT_EQ(Comanda(c, ""), kFilasPendientes.count(c) ? 0 : 1);
    }
    TElementoGPS generico(TOG_GENERICO, nullptr);
    for (int c : kTablaElementos) {
        SCOPED_TRACE(c);
        vistos.insert(c);
        const bool pendiente = kFilasPendientes.count(c) > 0;
        EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(c, &generico, 0), pendiente ? 0 : 1);
    }
    for (int c : kFilasPendientes) EXPECT_TRUE(vistos.count(c)) << c << " is on the list but in no table";
}

TEST_F(TVisorComandas, DialogCommandsOpenThroughTheCallbacks)
{
    struct Registro {
        std::vector<std::string> titulos;
        std::vector<int> modos;
        std::vector<std::string> iniciales;
    } r;
    visor->Set_Callback_AskGeoCode(
        [](void* c, const char* titulo, int modo) {
            static_cast<Registro*>(c)->titulos.push_back(titulo);
            static_cast<Registro*>(c)->modos.push_back(modo);
            return 0;
        },
        &r);
    visor->Set_Callback_Pide_Texto(
        [](void* c, const char*, const char*, const char* inicial) {
            static_cast<Registro*>(c)->iniciales.push_back(inicial);
            return 0;
        },
        &r);
    // The address search opens only over maps that answer address searches: without them the
    // complaint, and nothing opens.
    EXPECT_EQ(Comanda(Command_Vistas_148), 1);
    EXPECT_EQ(Comanda(Command_Vistas_149), 1);
    EXPECT_TRUE(r.titulos.empty());
    EXPECT_EQ(preguntas.size(), 2u);
    EXPECT_EQ(visor->tipo_dialogo, 0);
    // Once prepared, both modes open.
    visor->Busca_Direccion(1);
    visor->Busca_Direccion(2);
    EXPECT_EQ(r.titulos, (std::vector<std::string>{"Select Place to Zoom", "Select POI"}));
    EXPECT_EQ(r.modos, (std::vector<int>{1, 2}));
    EXPECT_EQ(visor->tipo_dialogo, 14);

    auto* lista = new TBalizas(&doc->balizas);
    lista->Set_Nombre(TStringNomFitx("\\My Documents\\marcas.wpt"));
    doc->balizas.elementos.Inserta_En(lista);
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Vuelos_759, lista, 0), 1);
    EXPECT_EQ(r.iniciales, std::vector<std::string>{"marcas.wpt"});
    EXPECT_EQ(visor->tipo_dialogo, 7);
    EXPECT_EQ(visor->elemento_dialogo, lista);
}

namespace {

// The navigation rows and the answers that start navigation: goto a chosen waypoint (kind 1),
// follow a chosen route (kind 5, or the only route at once), the simulator's route kept or
// removed (kind 22).
TEST_F(TVisorComandas, NavigationRowsAndAnswersDriveTheFleet)
{
    Config->TiempoReal.OffRoadOnRoadMode = 0;
    TDatosGPSActual r;
    r.Posicion = Posicion(2.1, 41.4);
    r.Fix = true;
    r.Estado = 1;
    r.Hora.Set_Seconds(1700000000.0);
    doc->flota.Crea_Propio();
    ASSERT_TRUE(doc->flota.Recibe_Datos(0, r));
    TDatosMovilMovingMap* movil = doc->flota.Movil_Select();
    ASSERT_NE(movil, nullptr);

    TBalizas* lista = doc->Get_Balizas_Usuario();
    auto* w = new TBaliza(lista);
    w->posicion = Posicion(2.2, 41.45);
    lista->Anyade_Baliza(w);
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Waypoints_453, w, 0), 1);
    EXPECT_EQ(movil->destino, w);
    EXPECT_EQ(Comanda(Command_MovingMap_235), 1);
    EXPECT_FALSE(movil->Navegando());

    // Kind 1: the waypoint chosen from the list.
    visor->tipo_dialogo = 1;
    visor->EndLists(lista, 1, nullptr);
    EXPECT_EQ(visor->tipo_dialogo, 1);
    visor->EndLists(lista, 1, w);
    EXPECT_EQ(visor->tipo_dialogo, 0);
    EXPECT_EQ(movil->destino, w);

    // The only route is followed at once; of two, the one chosen (kind 5).
    auto* ruta = new TRuta(&doc->rutas);
    for (double lon : {2.1, 2.3}) {
        auto* p = new TBaliza(ruta);
        p->posicion = Posicion(lon, 41.4);
        ruta->Anyade_Baliza(p);
    }
    doc->rutas.Anyade(ruta);
    visor->Muestra_Lista_Rutas();
    EXPECT_EQ(movil->ruta, ruta);
    EXPECT_EQ(visor->Ejecuta_Comanda_Elemento(Command_Vistas_123, ruta, 0), 1);
    auto* otra = new TRuta(&doc->rutas);
    doc->rutas.Anyade(otra);
    Comanda(Command_MovingMap_235);
    visor->tipo_dialogo = 5;
    visor->EndLists(&doc->rutas, 1, ruta);
    EXPECT_EQ(movil->ruta, ruta);

    // Kind 22 cancelled: the simulator's route is removed.
    visor->tipo_dialogo = TVisor_Velantis_Comun::kDialogoSimulacion;
    visor->elemento_dialogo = otra;
    visor->EndProperties(otra, 0);
    EXPECT_EQ(doc->Busca_Ruta(otra), nullptr);
    EXPECT_EQ(doc->Busca_Ruta(ruta), ruta);

    // The route options and the on-road switch.
    EXPECT_EQ(Comanda(Command_MovingMap_2501), 1);
    EXPECT_EQ(Config->Rutas.Algorithm_Shortest_Route.GetValor(), 0);
    EXPECT_EQ(Comanda(Command_MovingMap_OnRoad_OffRoad), 1);
    EXPECT_EQ(Config->TiempoReal.OffRoadOnRoadMode.GetValor(), 1);
}

}  // namespace
