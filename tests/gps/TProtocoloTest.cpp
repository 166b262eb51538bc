#include "gps/TProtocolo.h"
#include "gps/TProtocolo_ZPL.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "core/TEventoGPS.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TPuertoCom.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

TEST(TProtocoloTest, TheListOrderIsTheProtocolChoice)
{
    VectorP<TProtocolo> lista(5, 5, true);
    Crea_Lista_Protocolos(lista);
    // The 19 built-in protocols, no plug-in source here, then the two live-tracking services.
    ASSERT_EQ(lista.Num(), 21);

    // Entry 0 is what a port record whose protocol is missing falls back on.
    EXPECT_STREQ(lista[0].Nombre_Protocolo.c_str(), "Auto-Detect");
    EXPECT_STREQ(lista[0].Id_Protocolo.c_str(), "Auto");

    // Stored port records keep a protocol's position: the positions they name.
    const std::vector<std::pair<int, const char*>> posiciones = {
        {1, "Garmin"}, {3, "Magellan"}, {4, "NMEA"}, {5, "Sirf"}, {16, "APRS"}, {18, "Kenwood nmea"},
    };
    for (const auto& [posicion, nombre] : posiciones)
        EXPECT_STREQ(lista[posicion].Nombre_Protocolo.c_str(), nombre) << posicion;
    // The families whose constants go by position share their short id.
    const std::vector<std::pair<std::vector<int>, const char*>> familias = {
        {{2, 6, 7, 11, 12, 17}, "MLR"},  // the MLR loggers
        {{8, 9, 10}, "ATN"},             // the Aircotec instruments
        {{13, 14}, "BRA"},               // the Galileo family
    };
    for (const auto& [miembros, id] : familias)
        for (int posicion : miembros) EXPECT_STREQ(lista[posicion].Id_Protocolo.c_str(), id) << posicion;

    // The live-tracking services close the list, the broadcast one last.
    EXPECT_STREQ(lista[19].Nombre_Protocolo.c_str(), "Orvex-Friends");
    EXPECT_STREQ(lista[20].Nombre_Protocolo.c_str(), "Orvex-Broadcast");

    // Every name selects its own entry, and nothing has been received yet.
    for (int i = 0; i < lista.Num(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Busca_Protocolo(lista, lista[i].Nombre_Protocolo.c_str()), i);
        EXPECT_TRUE(lista[i].Ultimo_Texto.IsEmpty());
        EXPECT_TRUE(lista[i].Ultimo_Texto_Erroneo.IsEmpty());
    }

    // A list that holds protocols is left alone.
    TProtocolo* primero = &lista[0];
    Crea_Lista_Protocolos(lista);
    EXPECT_EQ(lista.Num(), 21);
    EXPECT_EQ(&lista[0], primero);
}

TEST(TProtocoloTest, AProtocolWithoutIdGetsTheDefaultId)
{
    const TProtocolo p("Test");
    EXPECT_STREQ(p.Id_Protocolo.c_str(), "XXX");
    const TProtocolo q("Test", "TST");
    EXPECT_STREQ(q.Id_Protocolo.c_str(), "TST");
}

TEST(TProtocoloTest, TheBaseIsOfferedWithoutSpeeds)
{
    const TProtocolo p("Base");
    EXPECT_TRUE(p.Es_Seleccionable());
    Vector<int32_t> velocidades;
    velocidades.Insert(4800);
    int32_t defecto = 7;
    DString nota("kept");
    p.Velocidades(velocidades, defecto, nota);
    EXPECT_EQ(velocidades.Num(), 1);  // nothing appended
    EXPECT_EQ(defecto, 0);
    EXPECT_STREQ(nota.c_str(), "kept");
}

TEST(TProtocoloTest, ProtocolsAreFoundByNameIgnoringCase)
{
    VectorP<TProtocolo> lista(5, 5, true);
    EXPECT_EQ(Busca_Protocolo(lista, "NMEA"), -1);
    Crea_Lista_Protocolos(lista);
    const std::vector<std::pair<const char*, int>> casos = {
        {"Auto-Detect", 0}, {"garmin", 1}, {"NMEA", 4}, {"nmea", 4}, {"KENWOOD NMEA", 18},
        {"Orvex-Broadcast", 20}, {"NMEA ", -1}, {"", -1}, {nullptr, -1}, {"Unknown", -1},
    };
    for (const auto& [nombre, indice] : casos)
        EXPECT_EQ(Busca_Protocolo(lista, nombre), indice) << (nombre ? nombre : "null");
}

// The port settings take a protocol's name by index through this.
TEST(TProtocoloTest, TheNameAtAnIndexOfTheEngineList)
{
    VectorP<TProtocolo> lista(5, 5, true);
    Crea_Lista_Protocolos(lista);
    VectorP<TProtocolo>* const motor = Lista_Protocolos;
    Lista_Protocolos = &lista;
    EXPECT_STREQ(Nombre_Protocolo_Lista(1).c_str(), "Garmin");
    EXPECT_STREQ(Nombre_Protocolo_Lista(20).c_str(), "Orvex-Broadcast");
    EXPECT_TRUE(Nombre_Protocolo_Lista(21).IsEmpty());
    EXPECT_TRUE(Nombre_Protocolo_Lista(-1).IsEmpty());
    Lista_Protocolos = nullptr;
    EXPECT_TRUE(Nombre_Protocolo_Lista(0).IsEmpty());
    Lista_Protocolos = motor;
}

// Made at library load; the start-up fills it.
TEST(TProtocoloTest, TheEngineListExistsFromLoad)
{
    ASSERT_NE(Lista_Protocolos, nullptr);
    EXPECT_TRUE(Lista_Protocolos->Owns());
    EXPECT_EQ(Lista_Protocolos->Growth(), 5);
}

// Every operation a protocol does not provide has its default.
TEST(TProtocoloTest, TheBaseDefaults)
{
    TProtocolo p("Base", "BAS");
    TPuertoCom puerto;
    VectorP<TVolGPS> tracks;
    EXPECT_THROW(p.Recibe_Tracks(nullptr, tracks, puerto, nullptr, false, 0), const char*);
    try {
        TBaliza b(nullptr);
        p.Envia_Baliza(puerto, b);
        ADD_FAILURE() << "Envia_Baliza did not throw";
    } catch (const char* texto) {
        EXPECT_STREQ(texto, "NOP");
    }
    TBalizas balizas(nullptr);
    VectorP<TRuta> rutas;
    p.Envia_Balizas(nullptr, balizas, puerto, nullptr);
    p.Recibe_Balizas(nullptr, balizas, puerto, nullptr);
    p.Envia_Rutas(nullptr, rutas, puerto, nullptr);
    p.Recibe_Rutas(nullptr, rutas, puerto, nullptr);
    EXPECT_EQ(balizas.Num_Balizas(), 0);
    EXPECT_EQ(rutas.Num(), 0);

    TVectorTracksDisp lista;
    lista.Inserta_En(new TTracksDisp("old track", 3));
    EXPECT_EQ(lista.Valor, 0);
    p.Lista_Tracks(puerto, lista);
    EXPECT_EQ(lista.Num(), 0);
    bool f1 = true, f2 = true;
    p.Get_Flags(f1, f2);
    EXPECT_FALSE(f1);
    EXPECT_FALSE(f2);

    EXPECT_EQ(p.Velocidad(puerto, 14), -1);
    EXPECT_TRUE(p.Usa_Puerto());
    EXPECT_TRUE(p.Admite_Posicion(puerto));
    EXPECT_TRUE(p.Consulta_Envio_Rutas(puerto));
    const bool falsos[] = {
        p.Admite_Identifica(), p.Admite_Tiempo_Real(), p.Admite_Recibir_Tracks(), p.Admite_Enviar_Tracks(),
        p.Admite_Enviar_Balizas(), p.Admite_Recibir_Balizas(nullptr), p.Admite_Borrar_Tracks(),
        p.Admite_Borrar_Balizas(), p.Admite_Borrar_Rutas(), p.Admite_Lista_Tracks(), p.Admite_Apagar(nullptr),
        p.Admite_Enviar_Rutas(), p.Admite_Recibir_Rutas(), p.Admite_Enviar_Baliza(), p.Admite_Opcion_1020(),
        p.Admite_Poner_Hora(), p.Admite_USB(), p.Tracks_Con_Balizas(), p.Envia_Punto(puerto, TDatosGPSActual(), 0),
    };
    for (size_t i = 0; i < sizeof falsos; ++i) EXPECT_FALSE(falsos[i]) << i;
    DString texto("kept");
    EXPECT_FALSE(p.Texto_Preparacion(puerto, 1, texto));
    EXPECT_FALSE(p.Texto_Aviso(puerto, 1, texto));
    EXPECT_STREQ(texto.c_str(), "kept");
    EXPECT_STREQ(p.Nombre(puerto).c_str(), "Base");
    EXPECT_STREQ(p.Id(puerto).c_str(), "BAS");
    EXPECT_STREQ(p.Id_Datos(puerto).c_str(), "BAS");

    // Setting the clock follows real-time capability.
    class TiempoReal : public TProtocolo {
    public:
        TiempoReal() : TProtocolo("RT") {}
        bool Admite_Tiempo_Real() const override { return true; }
    };
    EXPECT_TRUE(TiempoReal().Admite_Poner_Hora());

    // The base connection succeeds at once with "!!!!".
    DString producto;
    TErrorPr error;
    EXPECT_TRUE(p.ConectaP(nullptr, puerto, producto, nullptr, 1, true, error));
    EXPECT_STREQ(producto.c_str(), "!!!!");
}

// The base connection retries an error worth retrying four times, and gives up at once on a final
// one.
TEST(TProtocoloTest, TheBaseConnectionRetriesAnErrorWorthRetryingFourTimes)
{
    class Falla : public TProtocolo {
    public:
        Falla(uint8_t c, int n) : TProtocolo("Failing"), codigo(c), fallos(n) {}
        void Identifica(TEventoGPS*, DString& producto, TPuertoCom&, const std::atomic<bool>*, bool) override
        {
            if (++llamadas <= fallos) Lanza_ErrorPr(codigo, "No answer", "");
            producto = "Answered";
        }
        uint8_t codigo;
        int fallos;
        int llamadas = 0;
    };
    struct Caso {
        uint8_t codigo;
        int fallos;
        bool conecta;
        int llamadas;
    };
    const Caso casos[] = {{1, 4, true, 5}, {1, 5, false, 5}, {0, 1, false, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "code " << int(c.codigo) << ", " << c.fallos << " failures");
        Falla p(c.codigo, c.fallos);
        TPuertoCom puerto;
        DString producto;
        TErrorPr error;
        EXPECT_EQ(p.ConectaP(nullptr, puerto, producto, nullptr, 1, true, error), c.conecta);
        EXPECT_EQ(p.llamadas, c.llamadas);
        if (!c.conecta) {
            EXPECT_STREQ(error.Mensaje.c_str(), "No answer");
            EXPECT_EQ(error.Codigo, c.codigo);
        }
    }
}

// Each live-tracking command keeps its own service.
TEST(TProtocoloTest, TheLiveTrackingPointersNameTheirOwnService)
{
    VectorP<TProtocolo>* const motor = Lista_Protocolos;
    VectorP<TProtocolo> lista(5, 5, true);
    Lista_Protocolos = &lista;
    Crea_Lista_Protocolos(lista);
    ASSERT_NE(Protocolo_Seguimiento_Amigos, nullptr);
    ASSERT_NE(Protocolo_Seguimiento_Difusion, nullptr);
    EXPECT_STREQ(Protocolo_Seguimiento_Amigos->Nombre_Protocolo.c_str(), "Orvex-Friends");
    EXPECT_STREQ(Protocolo_Seguimiento_Difusion->Nombre_Protocolo.c_str(), "Orvex-Broadcast");
    // The broadcast client keeps the channel it is handed, as it was handed; empty clears it.
    auto* difusion = dynamic_cast<TProtocolo_ZPL_Broadcast*>(Protocolo_Seguimiento_Difusion);
    ASSERT_NE(difusion, nullptr);
    EXPECT_NE(dynamic_cast<TProtocolo_ZPL*>(Protocolo_Seguimiento_Amigos), nullptr);
    EXPECT_STREQ(difusion->Id_Protocolo.c_str(), "Brod");
    EXPECT_TRUE(difusion->canal.IsEmpty());
    difusion->Set_X611("a&b=c d");
    EXPECT_STREQ(difusion->canal.c_str(), "X611=a&b=c d");
    difusion->Set_X611("");
    EXPECT_TRUE(difusion->canal.IsEmpty());
    difusion->Set_X611("7");
    difusion->Set_X611(nullptr);
    EXPECT_TRUE(difusion->canal.IsEmpty());
    lista.Vacia(true);
    // Their protocols gone, they name nothing.
    EXPECT_EQ(Protocolo_Seguimiento_Amigos, nullptr);
    EXPECT_EQ(Protocolo_Seguimiento_Difusion, nullptr);
    Lista_Protocolos = motor;
}

// A poster that hands each question to a dialog thread of the test.
class PosterPreguntas : public TEventoGPS {
public:
    int Envia_Mensaje(uint32_t mensaje, uintptr_t wParam, intptr_t) override
    {
        if (!acepta) return 0;
        if (mensaje == kMensajePregunta) pregunta.store(wParam);
        return 1;
    }
    int Envia_Mensaje_Unico(uint32_t mensaje, uintptr_t wParam, intptr_t lParam) override
    {
        return Envia_Mensaje(mensaje, wParam, lParam);
    }
    // Waits for the question posted.
    uintptr_t Espera_Pregunta()
    {
        while (pregunta.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return pregunta.load();
    }
    bool acepta = true;
    std::atomic<uintptr_t> pregunta{0};
};

// What the function of a question records: it ran, and for how long it keeps the dialog busy.
struct ContextoPregunta {
    std::atomic<int> llamadas{0};
    int duracion_ms = 0;
    plat::HWND ventana = nullptr;
    int uno = 0;
    uint32_t mensaje = 0;
};

void Funcion_Pregunta(void* contexto, plat::HWND ventana, int uno, uint32_t mensaje)
{
    auto* c = static_cast<ContextoPregunta*>(contexto);
    c->ventana = ventana;
    c->uno = uno;
    c->mensaje = mensaje;
    std::this_thread::sleep_for(std::chrono::milliseconds(c->duracion_ms));
    ++c->llamadas;
}

// The dialog answers before the time-out, while the asker's wait runs out (the function still
// running) and after it: a late answer finds the question abandoned and runs nothing, and the
// record lives until both sides let go (AddressSanitizer sees a use after free otherwise).
TEST(TProtocoloTest, QuestionsAnsweredBeforeDuringAndAfterTheirTimeOut)
{
    struct Caso {
        const char* nombre;
        int respuesta_ms;  // when the dialog takes the question
        int duracion_ms;   // how long the function runs
        bool contestada;
        int llamadas;
    };
    const Caso casos[] = {
        {"before", 0, 0, true, 1},
        {"during", 20, 300, true, 1},
        {"after", 300, 0, false, 0},
    };
    const auto ventana = reinterpret_cast<plat::HWND>(static_cast<uintptr_t>(0x1234));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        PosterPreguntas poster;
        ContextoPregunta contexto;
        contexto.duracion_ms = c.duracion_ms;
        std::thread dialogo([&] {
            const uintptr_t p = poster.Espera_Pregunta();
            std::this_thread::sleep_for(std::chrono::milliseconds(c.respuesta_ms));
            TPreguntaUsuario::Responde(p, ventana);
        });
        const bool contestada = TProtocolo::Pregunta_Usuario(&poster, Funcion_Pregunta, &contexto, 100);
        dialogo.join();
        EXPECT_EQ(contestada, c.contestada);
        EXPECT_EQ(contexto.llamadas.load(), c.llamadas);
        if (c.llamadas) {
            EXPECT_EQ(contexto.ventana, ventana);
            EXPECT_EQ(contexto.uno, 1);
            EXPECT_EQ(contexto.mensaje, kMensajePregunta);
        }
    }
}

TEST(TProtocoloTest, AQuestionNobodyTakesIsFreed)
{
    PosterPreguntas poster;
    poster.acepta = false;
    ContextoPregunta contexto;
    EXPECT_FALSE(TProtocolo::Pregunta_Usuario(&poster, Funcion_Pregunta, &contexto, 100));
    EXPECT_FALSE(TProtocolo::Pregunta_Usuario(nullptr, Funcion_Pregunta, &contexto, 100));
    EXPECT_EQ(contexto.llamadas.load(), 0);

    // A closing dialog drops the question; the asker's time-out then frees it.
    PosterPreguntas cierra;
    std::thread dialogo([&] { TPreguntaUsuario::Descarta(cierra.Espera_Pregunta()); });
    EXPECT_FALSE(TProtocolo::Pregunta_Usuario(&cierra, Funcion_Pregunta, &contexto, 50));
    dialogo.join();
    EXPECT_EQ(contexto.llamadas.load(), 0);
}

// A device whose waypoints are the copies the test sets.
class ProtocoloBalizas : public TProtocolo {
public:
    ProtocoloBalizas() : TProtocolo("Waypoints") {}
    void Recibe_Balizas(TEventoGPS*, TBalizas& lista, TPuertoCom&, const std::atomic<bool>*) override
    {
        for (const auto& [nombre, lon, lat] : copias) lista.Anyade_Baliza(Baliza(nombre, lon, lat), -1, false);
    }
    static TBaliza* Baliza(const char* nombre, double lon, double lat)
    {
        auto* b = new TBaliza(nullptr);
        b->Set_Nombre(TStringNomFitx(nombre));
        TPuntoGrados g;
        g.x = lon;
        g.y = lat;
        b->posicion.Set_Grados(g);
        return b;
    }
    std::vector<std::tuple<const char*, double, double>> copias;
};

// The copies lie 9.5 m and 10.5 m from 41.4 N 2.17 E at azimuth 60 on the sphere of
// 6,371,000 m (GeodSolve -e 6371000 0).
TEST(TProtocoloTest, WaypointsReadBackAreCheckedByNameAndDistance)
{
    struct Caso {
        const char* nombre;
        const char* copia;
        double lon, lat;
        const char* error;  // null: passes; else a part of the error text
    };
    const double nan = std::nan("");
    const Caso casos[] = {
        {"9.5 m", "WPT1", 2.170098637935805, 41.400042717734152, nullptr},
        {"10.5 m", "WPT1", 2.170109020883968, 41.400047214332851, "\r\n(WPT1:err=10.5m)"},
        {"missing", "OTHER", 2.17, 41.4, ""},  // the language line, which these tests do not load
        {"not a number", "WPT1", nan, nan, "(WPT1:err="},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ProtocoloBalizas p;
        p.copias.emplace_back(c.copia, c.lon, c.lat);
        TBalizas enviadas(nullptr);
        enviadas.Anyade_Baliza(ProtocoloBalizas::Baliza("WPT1", 2.17, 41.4), -1, false);
        TPuertoCom puerto;
        try {
            p.Verifica_Balizas(nullptr, enviadas, puerto, nullptr);
            EXPECT_EQ(c.error, nullptr);
        } catch (const TErrorPr& e) {
            ASSERT_NE(c.error, nullptr) << e.Mensaje.c_str();
            EXPECT_NE(std::strstr(e.Mensaje.c_str(), c.error), nullptr) << e.Mensaje.c_str();
            EXPECT_EQ(e.Codigo, 0);
        }
    }
}

}  // namespace
