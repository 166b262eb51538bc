// The handheld viewer's dialog answers: each acts only on the pending kind it answers and clears
// any other; the save question resumes from the message-box answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/TCargador.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/Baliza.h"
#include "FlotaFixture.h"
#include "VisorFixture.h"
#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TUnidades.h"
#include "data/TBalizas.h"
#include "gps/options.h"
#include "tracks/TRuta.h"
#include "data/DatosFixture.h"
#include "data/TGeoCode.h"
#include "platform/clock/ClockFake.h"
#include "tracks/TVolGPS.h"

namespace {

class TVisorDialogos : public DatosDatumsFixture {
protected:
    void SetUp() override
    {
        DatosDatumsFixture::SetUp();
        Config->Windows.Cargar_Ultimos_Objetos = false;
        visor = std::make_unique<TVisor_VelantisPocket>();
        doc = std::make_unique<TDatos_Velantis_Pocket>(visor.get());
        visor->Set_Documento(doc.get());
        doc->visor = visor.get();
        doc->Pon_Callback_MessageBox(Caja, this);
    }
    void TearDown() override
    {
        Cargador_Activo().Pon_Callback_MessageBox(nullptr, nullptr);
        doc.reset();
        visor.reset();
        DatosDatumsFixture::TearDown();
    }
    // A modified track without a file of its own: closing everything asks whether to save it,
    // and the answer comes later.
    void Pregunta_Pendiente()
    {
        auto* t = new TrackPrueba(&doc->vuelos, "t1", false, guardados);
        t->Modifica();
        doc->vuelos.elementos.Inserta_En(t);
        ASSERT_FALSE(visor->Cierra_Todo(false));
        ASSERT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kPilaPreguntarGuardar);
        ASSERT_EQ(preguntas, 1);
    }
    static int Caja(void* ctx, const char*, const char*, int, int)
    {
        ++static_cast<TVisorDialogos*>(ctx)->preguntas;
        return 0;
    }

    plat::ClockFake reloj;
    std::unique_ptr<TVisor_VelantisPocket> visor;
    std::unique_ptr<TDatos_Velantis_Pocket> doc;
    int preguntas = 0;
    std::map<std::string, int> guardados;
};

// The save question answered "no" closes the element and the chain goes on (the document is
// emptied); the same answer again, with nothing pending, does nothing.
TEST_F(TVisorDialogos, TheSaveQuestionResumesFromTheMessageBoxAnswer)
{
    Pregunta_Pendiente();
    visor->EndMessageBox(TVisor_Velantis_Comun::kRespuestaNo);
    EXPECT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kPilaNada);
    EXPECT_EQ(visor->pila.Num(), 0);
    EXPECT_EQ(doc->vuelos.elementos.Num(), 0);
    visor->EndMessageBox(TVisor_Velantis_Comun::kRespuestaNo);
    EXPECT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kPilaNada);
    EXPECT_EQ(preguntas, 1);
}

// Every other answer while the save question is pending only clears it: a later message-box
// answer then finds nothing pending and the element stays.
TEST_F(TVisorDialogos, AnAnswerOfTheWrongKindOnlyClearsThePendingDialog)
{
    TGeoCode geocode;
    TBaliza baliza(nullptr);
    const std::pair<const char*, std::function<void(TVisor_VelantisPocket&)>> respuestas[] = {
        {"properties", [](TVisor_VelantisPocket& v) { v.EndProperties(nullptr, 1); }},
        {"lists", [&](TVisor_VelantisPocket& v) { v.EndLists(nullptr, 1, &baliza); }},
        {"input text", [](TVisor_VelantisPocket& v) { v.EndInputText(1, "x"); }},
        {"ask radio", [](TVisor_VelantisPocket& v) { v.EndAskRadio(1, 0); }},
        {"ask address", [&](TVisor_VelantisPocket& v) { v.EndAskGeoCode(1, geocode); }},
    };
    for (const auto& [nombre, responde] : respuestas) {
        SCOPED_TRACE(nombre);
        visor->Vacia_Todo(false);
        visor->pila.Vacia(true);
        preguntas = 0;
        Pregunta_Pendiente();
        responde(*visor);
        EXPECT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kPilaNada);
        visor->EndMessageBox(TVisor_Velantis_Comun::kRespuestaNo);
        EXPECT_EQ(doc->vuelos.elementos.Num(), 1);
        EXPECT_EQ(visor->pila.Num(), 0);
        // Twice: still nothing.
        responde(*visor);
        EXPECT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kPilaNada);
    }
}

// The question before the program ends: with nothing modified it answers true and asks
// nothing; with two modified tracks the save questions start, the first on top, and once both
// are answered "no" everything is closed and the quit callback runs.
TEST_F(TVisorDialogos, TheQuestionBeforeQuittingAsksForEachModifiedElement)
{
    int salidas = 0;
    visor->Set_Callback_Salir([](void* n) { ++*static_cast<int*>(n); }, &salidas);
    doc->vuelos.elementos.Inserta_En(new TrackPrueba(&doc->vuelos, "saved", false, guardados));
    EXPECT_TRUE(visor->Pide_Salir(true));
    EXPECT_EQ(preguntas, 0);
    EXPECT_EQ(visor->pila.Num(), 0);
    EXPECT_EQ(doc->vuelos.elementos.Num(), 1);

    for (const char* nombre : {"t1", "t2"}) {
        auto* t = new TrackPrueba(&doc->vuelos, nombre, false, guardados);
        t->Modifica();
        doc->vuelos.elementos.Inserta_En(t);
    }
    EXPECT_FALSE(visor->Pide_Salir(true));
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kPilaPreguntarGuardar);
    EXPECT_EQ(std::string(visor->elemento_dialogo->Get_Nombre().c_str()), "t1");
    visor->EndMessageBox(TVisor_Velantis_Comun::kRespuestaNo);
    EXPECT_EQ(preguntas, 2);
    EXPECT_EQ(salidas, 0);
    visor->EndMessageBox(TVisor_Velantis_Comun::kRespuestaNo);
    EXPECT_EQ(salidas, 1);
    EXPECT_EQ(doc->vuelos.elementos.Num(), 0);
    EXPECT_TRUE(guardados.empty() || (guardados["t1"] == 0 && guardados["t2"] == 0));
}

// A list question keeps waiting while the choice is not of its kind; the demonstration
// questions are cleared by the message-box answer.
TEST_F(TVisorDialogos, AListQuestionWaitsForAUsableChoice)
{
    TBaliza baliza(nullptr);
    TVolGPS track(nullptr);
    struct Caso {
        const char* nombre;
        int32_t tipo;
        TElementoGPS* elegido;
        int32_t despues;
    };
    const Caso casos[] = {
        {"waypoint list, nothing chosen", 1, nullptr, 1},
        {"waypoint list, a track chosen", 1, &track, 1},
        {"waypoint list, a waypoint chosen", 1, &baliza, 0},
        {"route or track list, a waypoint chosen", 5, &baliza, 5},
        {"route or track list, a track chosen", 5, &track, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        visor->tipo_dialogo = c.tipo;
        visor->EndLists(nullptr, 1, c.elegido);
        EXPECT_EQ(visor->tipo_dialogo, c.despues);
    }
    for (int32_t demo : {26, 33}) {
        visor->tipo_dialogo = demo;
        visor->EndMessageBox(1);
        EXPECT_EQ(visor->tipo_dialogo, TVisor_Velantis_Comun::kPilaNada);
    }
}

}  // namespace

// ---- The dialogs opened through the callbacks ----

namespace {

// A handheld viewer that counts the moving-map restarts it is asked for.
class VisorPocketPrueba : public TVisor_VelantisPocket {
public:
    void Reenvia_Activa_Moving_Map(uintptr_t, uintptr_t) override { ++reinicios; }
    int reinicios = 0;
};

// The viewer with recording callbacks; each answers at once (inside the callback, through the
// matching End* answer) when the test sets a function for it, else later.
class TVisorCallbacks : public DatosDatumsFixture {
protected:
    void SetUp() override
    {
        DatosDatumsFixture::SetUp();
        Config->Windows.Cargar_Ultimos_Objetos = false;
        Unidades->Cambia_Default_Unit(TM_DISTANCIA, UNI_METRO);
        visor = std::make_unique<VisorPocketPrueba>();
        doc = std::make_unique<TDatos_Velantis_Pocket>(visor.get());
        visor->Set_Documento(doc.get());
        doc->visor = visor.get();
        doc->Pon_Callback_MessageBox(Caja, this);
        Cargador_Activo().Pon_Callback_MessageBox(Caja, this);
        visor->Set_Callback_Propiedades(Propiedades, this);
        visor->Set_Callback_Listas(Listas, this);
        visor->Set_Callback_Pide_Texto(Texto, this);
        visor->Set_Callback_AskGeoCode(GeoCode, this);
    }
    void TearDown() override
    {
        doc.reset();
        visor.reset();
        DatosDatumsFixture::TearDown();
    }
    // The own mobile has a fix at (2, 41).
    void Movil_Con_Fix()
    {
        TDatosGPSActual r = Registro("", 2, 41);
        ASSERT_TRUE(doc->flota.Recibe_Datos(0, r));
        doc->flota.Selecciona(doc->flota.Movil(0));
    }
    // Alarm n of the selected mobile: its value and whether it is on.
    std::pair<float, bool> Alarma(int n)
    {
        int slot = n;
        float v = 0;
        bool on = false;
        EXPECT_TRUE(doc->flota.Select_Alarma(slot, v, on));
        return {v, on};
    }

    static int Caja(void* ctx, const char* text, const char*, int style, int)
    {
        auto* f = static_cast<TVisorCallbacks*>(ctx);
        f->cajas.push_back(text);
        f->estilos.push_back(style);
        return f->respuesta_caja;
    }
    static int Propiedades(void* ctx, TElementoGPS* e, int modo)
    {
        auto* f = static_cast<TVisorCallbacks*>(ctx);
        f->propiedades.push_back({e, modo});
        if (f->responde_propiedades) f->visor->EndProperties(e, f->respuesta);
        return 0;
    }
    static int Listas(void* ctx, TElementoGPS* lista, int estilo)
    {
        auto* f = static_cast<TVisorCallbacks*>(ctx);
        f->listas.push_back({lista, estilo});
        return 0;
    }
    static int Texto(void* ctx, const char* prompt, const char*, const char* inicial)
    {
        auto* f = static_cast<TVisorCallbacks*>(ctx);
        f->textos.push_back({prompt, inicial});
        if (f->texto_inmediato) f->visor->EndInputText(f->respuesta, f->texto_inmediato);
        return f->texto_inmediato ? 1 : 0;
    }
    static int GeoCode(void* ctx, const char* titulo, int modo)
    {
        auto* f = static_cast<TVisorCallbacks*>(ctx);
        f->busquedas.push_back({titulo, modo});
        return 0;
    }

    plat::ClockFake reloj;
    std::unique_ptr<VisorPocketPrueba> visor;
    std::unique_ptr<TDatos_Velantis_Pocket> doc;
    std::vector<std::string> cajas;
    std::vector<int> estilos;
    int respuesta_caja = 1;
    std::vector<std::pair<TElementoGPS*, int>> propiedades;
    std::vector<std::pair<TElementoGPS*, int>> listas;
    std::vector<std::pair<std::string, std::string>> textos;
    std::vector<std::pair<std::string, int>> busquedas;
    bool responde_propiedades = false;
    const char* texto_inmediato = nullptr;
    int respuesta = 1;
};

// The lists open with style 3 over the document's lists and wait for a choice of their kind;
// the route list opens only for more than one route; without a callback nothing opens.
TEST_F(TVisorCallbacks, ListsOpenThroughTheCallbackAndWaitForTheirAnswer)
{
    visor->Muestra_Lista_Balizas();
    ASSERT_EQ(listas.size(), 1u);
    EXPECT_EQ(listas[0].first, doc->Get_Balizas_Usuario());
    EXPECT_EQ(listas[0].second, 3);
    EXPECT_EQ(visor->tipo_dialogo, 1);
    visor->EndLists(listas[0].first, 1, nullptr);
    EXPECT_EQ(visor->tipo_dialogo, 1);
    TBaliza b(nullptr);
    visor->EndLists(listas[0].first, 1, &b);
    EXPECT_EQ(visor->tipo_dialogo, 0);

    visor->Muestra_Lista_Tracks();
    EXPECT_EQ(listas.back().first, &doc->vuelos);
    EXPECT_EQ(visor->tipo_dialogo, 5);
    visor->EndAskRadio(1, 0);
    EXPECT_EQ(visor->tipo_dialogo, 0);

    visor->Muestra_Lista_Rutas();
    doc->rutas.Anyade(new TRuta(&doc->rutas));
    visor->Muestra_Lista_Rutas();
    EXPECT_EQ(listas.size(), 2u);
    EXPECT_EQ(visor->tipo_dialogo, 0);
    doc->rutas.Anyade(new TRuta(&doc->rutas));
    visor->Muestra_Lista_Rutas();
    ASSERT_EQ(listas.size(), 3u);
    EXPECT_EQ(listas.back().first, &doc->rutas);
    EXPECT_EQ(visor->tipo_dialogo, 5);

    visor->Set_Callback_Listas(nullptr, nullptr);
    visor->tipo_dialogo = 7;
    visor->Muestra_Lista_Balizas();
    EXPECT_EQ(visor->tipo_dialogo, 7);
    EXPECT_EQ(listas.size(), 3u);
}

// Slot 16 shows an element in its mode with nothing pending; without an element or a callback
// it answers false.
TEST_F(TVisorCallbacks, PropertiesShowTheElementWithNothingPending)
{
    TBaliza b(nullptr);
    visor->tipo_dialogo = 4;
    EXPECT_TRUE(visor->Muestra_Propiedades(&b, 2));
    ASSERT_EQ(propiedades.size(), 1u);
    EXPECT_EQ(propiedades[0], std::make_pair(static_cast<TElementoGPS*>(&b), 2));
    EXPECT_EQ(visor->tipo_dialogo, 0);
    EXPECT_FALSE(visor->Muestra_Propiedades(nullptr, 0));
    visor->Set_Callback_Propiedades(nullptr, nullptr);
    EXPECT_FALSE(visor->Muestra_Propiedades(&b, 0));
    EXPECT_EQ(propiedades.size(), 1u);
}

// A new waypoint at the mobile's position: cancel removes it from its list, OK keeps it; the
// answer given inside the callback acts the same; a second answer finds nothing pending.
TEST_F(TVisorCallbacks, ANewWaypointIsRemovedOnCancelAndKeptOnOk)
{
    Movil_Con_Fix();
    TBalizas* lista = doc->Get_Balizas_Usuario();
    for (bool inmediato : {false, true}) {
        for (int r : {0, 1}) {
            SCOPED_TRACE(std::string(inmediato ? "at once" : "later") + (r ? ", OK" : ", cancel"));
            lista->Vacia();
            responde_propiedades = inmediato;
            respuesta = r;
            propiedades.clear();
            visor->Nueva_Baliza(false);
            ASSERT_EQ(propiedades.size(), 1u);
            EXPECT_EQ(propiedades[0].second, 1);
            if (!inmediato) {
                EXPECT_EQ(propiedades[0].first->Tipo_Obj(), TOG_BALIZA);
                EXPECT_EQ(visor->tipo_dialogo, 4);
                EXPECT_EQ(lista->Num_Balizas(), 1);
                visor->EndProperties(propiedades[0].first, r);
            }
            EXPECT_EQ(visor->tipo_dialogo, 0);
            EXPECT_EQ(lista->Num_Balizas(), r);
            visor->EndProperties(nullptr, 0);
            EXPECT_EQ(lista->Num_Balizas(), r);
        }
    }
}

// The waypoint at the GPS position opens only while the fleet is active; on OK its list is
// marked as read from its file and saved to it, on cancel the waypoint goes; the answer with the
// waypoint already closed does nothing.
TEST_F(TVisorCallbacks, TheGpsWaypointIsSavedWithItsListOnOk)
{
    visor->Marca_Baliza_GPS();
    EXPECT_TRUE(propiedades.empty());
    Movil_Con_Fix();
    TBalizas* lista = doc->Get_Balizas_Usuario();
    lista->Set_Nombre(TStringNomFitx("\\gps.wpt"));
    visor->Marca_Baliza_GPS();
    ASSERT_EQ(propiedades.size(), 1u);
    EXPECT_EQ(visor->tipo_dialogo, 3);
    ASSERT_EQ(lista->Num_Balizas(), 1);
    visor->EndProperties(propiedades[0].first, 1);
    EXPECT_EQ(visor->tipo_dialogo, 0);
    EXPECT_EQ(lista->Num_Balizas(), 1);
    EXPECT_NE(lista->Get_Flags() & 2u, 0u);
    EXPECT_TRUE(Exists("root/gps.wpt"));
    EXPECT_FALSE(lista->Modificado());

    visor->Marca_Baliza_GPS();
    ASSERT_EQ(lista->Num_Balizas(), 2);
    TElementoGPS* b = propiedades.back().first;
    visor->EndProperties(b, 0);
    EXPECT_EQ(lista->Num_Balizas(), 1);
    // Closed by hand before the answer: nothing more happens.
    visor->Marca_Baliza_GPS();
    b = propiedades.back().first;
    ASSERT_TRUE(visor->Cierra_Elemento(b));
    visor->EndProperties(b, 0);
    EXPECT_EQ(lista->Num_Balizas(), 1);
}

// The alarm value, answered later and at once: a number read whole and finite, at least 1 m
// after conversion, switches the alarm on; every bad text leaves it off; an alarm already on is
// switched off without asking.
TEST_F(TVisorCallbacks, AlarmValuesAreReadWholeAndFinite)
{
    Movil_Con_Fix();
    const std::string muchas_cifras(10000, '9');
    const struct {
        const char* texto;
        bool on;
        float valor;
    } casos[] = {
        {"", false, 0}, {"abc", false, 0}, {"-5", false, 0}, {"nan", false, 0}, {"1e999", false, 0},
        {"inf", false, 0}, {"12abc", false, 0}, {"0.5", false, 0}, {muchas_cifras.c_str(), false, 0},
        {"12", true, 12}, {" 250.5 ", true, 250.5f},
    };
    for (bool inmediato : {false, true}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(inmediato ? "at once: " : "later: ") + std::string(c.texto).substr(0, 12));
            doc->flota.Select_Set_Alarma(1, 0, false);
            textos.clear();
            texto_inmediato = inmediato ? c.texto : nullptr;
            visor->Pide_Valor_Alarma(1);
            ASSERT_EQ(textos.size(), 1u);
            EXPECT_EQ(textos[0].first, Texto_Idioma_GPS(kIdiValorAlarma));
            EXPECT_EQ(textos[0].second, "0");
            if (!inmediato) {
                EXPECT_EQ(visor->tipo_dialogo, 24);
                visor->EndInputText(1, c.texto);
            }
            EXPECT_EQ(visor->tipo_dialogo, 0);
            const auto [v, on] = Alarma(1);
            EXPECT_EQ(on, c.on);
            if (c.on) {
                EXPECT_FLOAT_EQ(v, c.valor);
            }
        }
    }
    // On already: switched off, nothing asked.
    texto_inmediato = nullptr;
    textos.clear();
    doc->flota.Select_Set_Alarma(2, 300, true);
    visor->Pide_Valor_Alarma(2);
    EXPECT_TRUE(textos.empty());
    EXPECT_FALSE(Alarma(2).second);
    // A null text and alarms outside 0..2 change nothing.
    visor->Pide_Valor_Alarma(0);
    visor->EndInputText(1, nullptr);
    EXPECT_FALSE(Alarma(0).second);
    visor->Pide_Valor_Alarma(3);
    visor->Pide_Valor_Alarma(-1);
    EXPECT_EQ(textos.size(), 1u);
}

// Values typed in miles, feet and nautical miles become the metres GNU units gives
// (units -t '2.5 mile' m: 4023.36; '1500 ft' m: 457.2; '7 nauticalmile' m: 12964), to the
// precision of the stored alarm value.
TEST_F(TVisorCallbacks, AlarmValuesConvertFromTheUsersUnit)
{
    Movil_Con_Fix();
    const struct {
        TEnumUnidades unidad;
        const char* texto;
        double metros;
    } casos[] = {{UNI_MILLA, "2.5", 4023.36}, {UNI_PIE, "1500", 457.2}, {UNI_MILLA_NAUTICA, "7", 12964}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        Unidades->Cambia_Default_Unit(TM_DISTANCIA, c.unidad);
        EXPECT_NEAR(Unidades->Convierte_a_Metrico(atof(c.texto), TM_DISTANCIA, UNI_USUARIO), c.metros, c.metros * 1e-9);
        doc->flota.Select_Set_Alarma(0, 0, false);
        visor->Aplica_Valor_Alarma(0, c.texto);
        const auto [v, on] = Alarma(0);
        EXPECT_TRUE(on);
        EXPECT_NEAR(v, c.metros, c.metros * 1e-7);
    }
}

// The address search opens with its title and mode; OK with a position centres the view on it
// and makes it the chosen position; a search of the wrong kind or with an undefined position
// only clears the kind.
TEST_F(TVisorCallbacks, TheAddressSearchAsksWithItsTitleAndMode)
{
    visor->Busca_Direccion(1);
    visor->Busca_Direccion(2);
    ASSERT_EQ(busquedas.size(), 2u);
    EXPECT_EQ(busquedas[0], std::make_pair(std::string("Select Place to Zoom"), 1));
    EXPECT_EQ(busquedas[1], std::make_pair(std::string("Select POI"), 2));
    EXPECT_EQ(visor->tipo_dialogo, 14);
    TGeoCode g;
    visor->EndAskGeoCode(1, g);
    EXPECT_EQ(visor->tipo_dialogo, 0);
    EXPECT_FALSE(visor->posicion_elegida.Definido());
    visor->Set_Callback_AskGeoCode(nullptr, nullptr);
    visor->Busca_Direccion(1);
    EXPECT_EQ(visor->tipo_dialogo, 0);
}

// Rename of a waypoint file, answered later and at once: the file takes the typed name in its
// folder and the old file goes; cancel changes nothing; a bad name is refused with a message and
// nothing is saved; a change of letter case only keeps the one file.
TEST_F(TVisorCallbacks, RenameSavesUnderTheNewNameAndRefusesBadNames)
{
    MakeDir("root/wp");
    TBalizas* lista = doc->Get_Balizas_Usuario();
    TBaliza* b = new TBaliza(lista);
    b->nombre_baliza = "P";
    lista->Balizas().Inserta_En(b);
    lista->Set_Nombre(TStringNomFitx("\\wp\\a.wpt"));
    DString error;
    ASSERT_TRUE(lista->GravateI(error, nullptr)) << error.c_str();
    ASSERT_TRUE(Exists("root/wp/a.wpt"));

    visor->Pide_Renombrar(lista);
    ASSERT_EQ(textos.size(), 1u);
    EXPECT_EQ(textos[0], std::make_pair(std::string("Type the new name"), std::string("a.wpt")));
    EXPECT_EQ(visor->tipo_dialogo, 7);
    visor->EndInputText(0, "b.wpt");
    EXPECT_EQ(visor->tipo_dialogo, 0);
    EXPECT_TRUE(Exists("root/wp/a.wpt"));
    EXPECT_FALSE(Exists("root/wp/b.wpt"));

    const std::string largo(300, 'n');
    for (const char* malo : {"", ".", "..", "a\\b.wpt", "c:x", "x/y.wpt", largo.c_str()}) {
        SCOPED_TRACE(std::string(malo).substr(0, 12));
        cajas.clear();
        visor->Pide_Renombrar(lista);
        visor->EndInputText(1, malo);
        EXPECT_EQ(visor->tipo_dialogo, 0);
        EXPECT_EQ(cajas.size(), 1u);
        EXPECT_EQ(estilos.back(), 16);
        EXPECT_STREQ(lista->Get_Nombre().c_str(), "\\wp\\a.wpt");
        EXPECT_TRUE(Exists("root/wp/a.wpt"));
    }
    EXPECT_EQ(std::filesystem::directory_iterator(Host("root/wp")) == std::filesystem::directory_iterator(), false);
    int ficheros = 0;
    for (const auto& e : std::filesystem::directory_iterator(Host("root/wp"))) ficheros += e.is_regular_file();
    EXPECT_EQ(ficheros, 1);

    visor->Pide_Renombrar(lista);
    visor->EndInputText(1, "b.wpt");
    EXPECT_EQ(visor->tipo_dialogo, 0);
    EXPECT_FALSE(Exists("root/wp/a.wpt"));
    EXPECT_TRUE(Exists("root/wp/b.wpt"));
    EXPECT_STREQ(lista->Get_Nombre().c_str(), "\\wp\\b.wpt");

    texto_inmediato = "c.wpt";
    visor->Pide_Renombrar(lista);
    EXPECT_EQ(visor->tipo_dialogo, 0);
    EXPECT_FALSE(Exists("root/wp/b.wpt"));
    EXPECT_TRUE(Exists("root/wp/c.wpt"));
    texto_inmediato = nullptr;

    // Only the letter case changes: the names are equal to the engine, so the old file is never
    // deleted (on this case-sensitive host the new spelling is a second file).
    visor->Pide_Renombrar(lista);
    visor->EndInputText(1, "C.WPT");
    EXPECT_TRUE(Exists("root/wp/c.wpt"));
    EXPECT_STREQ(lista->Get_Nombre().c_str(), "\\wp\\C.WPT");

    // Nothing pending, a null element, or an element of another kind: nothing renamed.
    visor->EndInputText(1, "d.wpt");
    TVolGPS track(nullptr);
    visor->Pide_Renombrar(nullptr);
    visor->Pide_Renombrar(&track);
    EXPECT_EQ(visor->tipo_dialogo, 0);
    visor->tipo_dialogo = 7;
    visor->EndInputText(1, "d.wpt");
    EXPECT_FALSE(Exists("root/wp/d.wpt"));
    EXPECT_EQ(visor->tipo_dialogo, 0);
}

// The options answer applies what changed since the options opened: a new datum converts the
// document, a new window mode updates the screen, a new maps folder clears the maps-read flag,
// a running source is stopped and started again; with nothing changed in the tree nothing runs.
TEST_F(TVisorCallbacks, TheOptionsAnswerAppliesWhatChanged)
{
    int pantallas = 0;
    visor->Set_Callback_ActuScreen([](void* c) { ++*static_cast<int*>(c); }, &pantallas);
    const auto Recuerda = [&] {
        visor->props_datum = Config->Coordenadas.Datum;
        visor->props_idioma = Config->General.num_idioma;
        visor->props_voz = Config->General.voice;
        visor->props_maximiza = Config->Windows.WindowsMaximizeMode;
        visor->props_maps2 = DString(Config->Carpetas_Mapas.Maps2);
        visor->props_fuente_activa = 0;
    };
    visor->arbol_opciones = std::make_unique<TConfigManagerMain>();
    Recuerda();
    visor->mapas_leidos = 1;
    Config->Windows.WindowsMaximizeMode = visor->props_maximiza + 1;
    Config->Carpetas_Mapas.Maps2 = "\\maps";
    visor->props_fuente_activa = 1;
    // Not changed in the tree: nothing.
    visor->tipo_dialogo = 2;
    visor->EndProperties(visor->arbol_opciones.get(), 1);
    EXPECT_EQ(pantallas, 0);
    EXPECT_EQ(visor->mapas_leidos, 1);
    EXPECT_EQ(visor->reinicios, 0);
    visor->arbol_opciones->TeModifique();
    visor->tipo_dialogo = 2;
    visor->EndProperties(visor->arbol_opciones.get(), 1);
    EXPECT_EQ(visor->tipo_dialogo, 0);
    EXPECT_EQ(pantallas, 1);
    EXPECT_EQ(visor->mapas_leidos, 0);
    EXPECT_EQ(visor->reinicios, 1);
    // A new datum converts the document's waypoints from the old one.
    Recuerda();
    TBalizas* lista = doc->Get_Balizas_Usuario();
    auto* b = new TBaliza(lista);
    b->posicion.longitud = 2;
    b->posicion.latitud = 41;
    lista->Balizas().Inserta_En(b);
    TPuntoCoord esperado = b->posicion;
    esperado.Cambia_Datum(visor->props_datum, visor->props_datum + 1);
    ASSERT_NE(esperado.latitud, 41.0);
    Config->Coordenadas.Datum = visor->props_datum + 1;
    visor->tipo_dialogo = 2;
    visor->EndProperties(nullptr, 1);
    EXPECT_DOUBLE_EQ(b->posicion.latitud, esperado.latitud);
    EXPECT_DOUBLE_EQ(b->posicion.longitud, esperado.longitud);
    // Remembered as they are now: nothing more.
    Recuerda();
    visor->mapas_leidos = 1;
    visor->tipo_dialogo = 2;
    visor->EndProperties(nullptr, 1);
    EXPECT_EQ(pantallas, 1);
    EXPECT_EQ(visor->mapas_leidos, 1);
    EXPECT_EQ(visor->reinicios, 1);
}

// No text typed into a dialog reaches the log, even where no page shows the message boxes.
TEST_F(TVisorCallbacks, TypedTextsNeverReachTheLog)
{
    RegistroPrueba registro;
    doc->Pon_Callback_MessageBox(nullptr, nullptr);
    Movil_Con_Fix();
    visor->Pide_Valor_Alarma(0);
    visor->EndInputText(1, "secret-1");
    TBalizas* lista = doc->Get_Balizas_Usuario();
    lista->Set_Nombre(TStringNomFitx("\\x.wpt"));
    visor->Pide_Renombrar(lista);
    visor->EndInputText(1, "secret:2");
    EXPECT_EQ(visor->tipo_dialogo, 0);
    std::lock_guard<std::mutex> l(registro.m);
    for (const std::string& linea : registro.lineas) EXPECT_EQ(linea.find("secret"), std::string::npos) << linea;
}

}  // namespace
