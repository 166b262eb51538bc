// The viewer's device transfers over a poster that answers as the test says and fills what it
// receives: the moving map stopped around each, what was received taken into the document, and
// the document's send, identify and rename operations.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FlotaFixture.h"
#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "core/TDatos_Velantis.h"
#include "core/TEventoGPS.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/Baliza.h"
#include "data/DatosFixture.h"
#include "data/TBalizas.h"
#include "platform/clock/ClockFake.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// A device poster that records the operations, answers `bien` and fills what it receives.
class PosterPrueba : public TEventoGPShWin {
public:
    PosterPrueba() : TEventoGPShWin(nullptr) {}
    bool Envia_Balizas(TBalizas& lista, int) override
    {
        operaciones.push_back("send waypoints " + std::to_string(lista.Num_Balizas()));
        if (lista.Num_Balizas() > 0) nombres_enviados.push_back(lista[0].nombre_baliza.c_str());
        return bien;
    }
    bool Envia_Tracks(VectorP<TVolGPS>& tracks) override
    {
        operaciones.push_back("send tracks " + std::to_string(tracks.Num()));
        return bien;
    }
    bool Envia_Rutas(VectorP<TRuta>& rutas) override
    {
        operaciones.push_back("send routes " + std::to_string(rutas.Num()));
        for (int i = 0; i < rutas.Num(); ++i) rutas_enviadas.push_back(&rutas[i]);
        return bien;
    }
    bool Recibe_Balizas(TBalizas& lista) override
    {
        operaciones.push_back("receive waypoints");
        en_transferencia = activo && activo();
        if (!bien) return false;
        for (int i = 0; i < 2; ++i) {
            auto* b = new TBaliza(&lista);
            b->nombre_baliza = "W";
            lista.Balizas().Inserta_En(b);
        }
        return true;
    }
    bool Recibe_Tracks(VectorP<TVolGPS>& tracks, bool) override
    {
        operaciones.push_back("receive tracks");
        en_transferencia = activo && activo();
        if (tracks.Num() > 0) track_ofrecido = &tracks[0];
        if (!bien) return false;
        for (size_t i = 0; i < puntos_por_track.size(); ++i) {
            TVolGPS* t = i == 0 && tracks.Num() > 0 ? &tracks[0] : new TVolGPS(nullptr);
            for (int k = 0; k < puntos_por_track[i]; ++k) {
                TPuntVol& p = t->puntos.Anyade();
                p.posicion.longitud = 2 + k * 0.001;
                p.posicion.latitud = 41;
            }
            if (i > 0) tracks.Inserta_En(t);
        }
        return true;
    }
    bool Recibe_Rutas(VectorP<TRuta>& rutas) override
    {
        operaciones.push_back("receive routes");
        rutas.Inserta_En(new TRuta(nullptr));
        return bien;
    }
    bool Identifica(TIdentificacionGPS& id) override
    {
        operaciones.push_back("identify");
        id.modelo = "eTrex";
        id.serie[0] = "123";
        id.serie[1] = "b";
        id.serie[2] = "c";
        return bien;
    }
    bool Pon_Hora() override
    {
        operaciones.push_back("set time");
        return bien;
    }
    bool Apaga_GPS() override
    {
        operaciones.push_back("switch off");
        return bien;
    }
    bool AutoDetecta_Puerto(int indice, DString& resultado) override
    {
        operaciones.push_back("detect into " + std::to_string(indice));
        resultado = bien ? "Found on COM3" : "Nothing found";
        return bien;
    }

    bool bien = true;
    std::vector<int> puntos_por_track{3};
    std::vector<std::string> operaciones;
    std::vector<std::string> nombres_enviados;
    std::vector<TRuta*> rutas_enviadas;
    TVolGPS* track_ofrecido = nullptr;
    std::function<bool()> activo;
    bool en_transferencia = false;
};

// A handheld viewer that counts the moving-map restarts.
class VisorTransferencias : public TVisor_VelantisPocket {
public:
    void Reenvia_Activa_Moving_Map(uintptr_t, uintptr_t) override { ++reinicios; }
    int reinicios = 0;
};

class TVisorTransferencias : public DatosDatumsFixture {
protected:
    void SetUp() override
    {
        DatosDatumsFixture::SetUp();
        Config->Windows.Cargar_Ultimos_Objetos = false;
        visor = std::make_unique<VisorTransferencias>();
        doc = std::make_unique<TDatos_Velantis_Pocket>(visor.get());
        visor->Set_Documento(doc.get());
        doc->visor = visor.get();
        doc->Pon_Callback_MessageBox(Caja, this);
        poster = new PosterPrueba;
        poster->activo = [this] { return doc->flota.EsActivo(); };
        doc->Pon_Evento(poster);
    }
    void TearDown() override
    {
        doc.reset();
        visor.reset();
        DatosDatumsFixture::TearDown();
    }
    void Movil_Con_Fix() { ASSERT_TRUE(doc->flota.Recibe_Datos(0, Registro("", 2, 41))); }
    TBaliza* Baliza(TBalizasBase& lista, const char* nombre)
    {
        auto* b = new TBaliza(&lista);
        b->nombre_baliza = nombre;
        lista.Balizas().Inserta_En(b);
        return b;
    }
    static int Caja(void* ctx, const char* text, const char* caption, int style, int)
    {
        auto* f = static_cast<TVisorTransferencias*>(ctx);
        f->cajas.push_back(text);
        f->titulos.push_back(caption);
        f->estilos.push_back(style);
        return f->respuesta_caja;
    }

    plat::ClockFake reloj;
    std::unique_ptr<VisorTransferencias> visor;
    std::unique_ptr<TDatos_Velantis_Pocket> doc;
    PosterPrueba* poster = nullptr;  // owned by the document
    std::vector<std::string> cajas, titulos;
    std::vector<int> estilos;
    int respuesta_caja = 6;
};

// Every transfer command is handled; any other is not and does nothing; without a device poster
// each is handled and nothing happens.
TEST_F(TVisorTransferencias, TransferCommandsAreHandledAndNoOthers)
{
    for (int c : {1001, 1002, 1003, 1005, 1006, 1010, 1011, 1012, 1014, 454, 855}) EXPECT_TRUE(visor->Transfiere_GPS(c, nullptr)) << c;
    for (int c : {-1, 0, 1000, 1004, 1007, 1013, 1015, 453, 856, INT32_MIN, INT32_MAX}) EXPECT_FALSE(visor->Transfiere_GPS(c, nullptr)) << c;
    EXPECT_GT(poster->operaciones.size(), 0u);
    const int tracks = doc->vuelos.elementos.Num();
    const int rutas = doc->rutas.elementos.Num();
    doc->Pon_Evento(new TEventoGPShWin(nullptr));
    poster = nullptr;
    for (int c : {1001, 1002, 1003, 1005, 1010, 1011, 1012, 1014}) EXPECT_TRUE(visor->Transfiere_GPS(c, nullptr)) << c;
    EXPECT_EQ(doc->vuelos.elementos.Num(), tracks);
    EXPECT_EQ(doc->rutas.elementos.Num(), rutas);
}

// Receiving waypoints empties the current list and names it "GPS waypoints" and a number that
// grows over the run; the running moving map is stopped during the transfer and restarted; a
// failed transfer leaves the list empty and unnamed.
TEST_F(TVisorTransferencias, ReceivedWaypointsNameTheirListWithARunWideNumber)
{
    TBalizas* lista = doc->Get_Balizas_Usuario();
    Baliza(*lista, "old");
    Movil_Con_Fix();
    ASSERT_TRUE(doc->flota.EsActivo());
    EXPECT_TRUE(visor->Transfiere_GPS(1002, nullptr));
    EXPECT_FALSE(poster->en_transferencia);
    EXPECT_EQ(visor->reinicios, 1);
    ASSERT_EQ(lista->Num_Balizas(), 2);
    EXPECT_EQ((*lista)[0].nombre_baliza, "W");
    const std::string base = std::string(Texto_Idioma_GPS(kIdiBalizasRecibidas)) + " ";
    const std::string primero = lista->Get_Nombre().c_str();
    ASSERT_EQ(primero.rfind(base, 0), 0u) << primero;
    const int n = std::stoi(primero.substr(base.size()));
    EXPECT_GE(n, 1);
    EXPECT_TRUE(lista->Modificado());
    visor->Transfiere_GPS(1002, nullptr);
    EXPECT_EQ(lista->Get_Nombre().c_str(), base + std::to_string(n + 1));
    // Not running: not restarted.
    EXPECT_EQ(visor->reinicios, 1);
    poster->bien = false;
    visor->Transfiere_GPS(1002, nullptr);
    EXPECT_EQ(lista->Num_Balizas(), 0);
}

// Receiving tracks offers a light-red empty track, shown in the track list during the transfer
// and out of it afterwards; the tracks received with two points or more join the document,
// unsaved; nothing joins on failure.
TEST_F(TVisorTransferencias, ReceivedTracksJoinTheDocument)
{
    poster->puntos_por_track = {3, 1, 2};
    Movil_Con_Fix();
    // The mobile's own recorded track comes first.
    const int propios = doc->vuelos.elementos.Num();
    visor->Transfiere_GPS(1001, nullptr);
    ASSERT_NE(poster->track_ofrecido, nullptr);
    EXPECT_EQ(poster->track_ofrecido->color_linea, 0x8080FF);
    EXPECT_FALSE(poster->en_transferencia);
    EXPECT_EQ(visor->reinicios, 1);
    ASSERT_EQ(doc->vuelos.elementos.Num(), propios + 2);
    EXPECT_EQ(&doc->vuelos.elementos[propios], poster->track_ofrecido);
    EXPECT_EQ(doc->vuelos.elementos[propios + 1].Num_Points(), 2);
    EXPECT_NE(doc->vuelos.elementos[propios].Get_Flags() & TElementoGPS::kFlagNoGuardado, 0u);
    EXPECT_EQ(visor->tracks_recibidos.Num(), 0);

    poster->bien = false;
    visor->Transfiere_GPS(1001, nullptr);
    EXPECT_EQ(doc->vuelos.elementos.Num(), propios + 2);
    // The empty track offered to a download that gave nothing is dropped.
    poster->bien = true;
    poster->puntos_por_track = {0};
    visor->Transfiere_GPS(1001, nullptr);
    EXPECT_EQ(doc->vuelos.elementos.Num(), propios + 2);
}

// Received routes join the route list modified, only in state 0; on failure they are dropped.
TEST_F(TVisorTransferencias, ReceivedRoutesJoinTheRouteListInState0)
{
    visor->Transfiere_GPS(1003, nullptr);
    ASSERT_EQ(doc->rutas.elementos.Num(), 1);
    EXPECT_TRUE(doc->rutas.elementos[0].Modificado());
    EXPECT_EQ(doc->rutas.elementos[0].GetPadre(), &doc->rutas);
    poster->bien = false;
    visor->Transfiere_GPS(1003, nullptr);
    EXPECT_EQ(doc->rutas.elementos.Num(), 1);
    poster->bien = true;
    visor->estado = kEstadoEdicion;
    const size_t antes = poster->operaciones.size();
    EXPECT_TRUE(visor->Transfiere_GPS(1003, nullptr));
    EXPECT_EQ(poster->operaciones.size(), antes);
}

// Sending: an empty waypoint list is refused with a message; one route is sent, several after
// the question (yes sends each, no explains, cancel nothing); identify shows the texts; the
// switch-off keeps the moving map running.
TEST_F(TVisorTransferencias, SendsIdentifyAndSwitchOff)
{
    visor->Transfiere_GPS(1005, nullptr);
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0], Texto_Idioma_GPS(kIdiSinBalizasEnviar));
    EXPECT_EQ(estilos[0], 16);
    Baliza(*doc->Get_Balizas_Usuario(), "A");
    visor->Transfiere_GPS(1005, nullptr);
    EXPECT_EQ(poster->operaciones.back(), "send waypoints 1");

    doc->rutas.Anyade(new TRuta(&doc->rutas));
    visor->Transfiere_GPS(1006, nullptr);
    EXPECT_EQ(poster->operaciones.back(), "send routes 1");
    doc->rutas.Anyade(new TRuta(&doc->rutas));
    const struct {
        int respuesta;
        size_t enviadas;
        size_t cajas;
    } casos[] = {{2, 0, 1}, {7, 0, 2}, {6, 2, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respuesta);
        cajas.clear();
        poster->rutas_enviadas.clear();
        respuesta_caja = c.respuesta;
        visor->Transfiere_GPS(1006, nullptr);
        EXPECT_EQ(poster->rutas_enviadas.size(), c.enviadas);
        ASSERT_EQ(cajas.size(), c.cajas);
        EXPECT_EQ(cajas[0], Texto_Idioma_GPS(kIdiEnviarTodasRutas));
    }

    cajas.clear();
    titulos.clear();
    visor->Transfiere_GPS(1010, nullptr);
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0], "eTrex\r\n SN:123\r\nb\r\nc");
    EXPECT_EQ(titulos[0], Texto_Idioma_GPS(kIdiIdentificacionGPS));
    poster->bien = false;
    visor->Transfiere_GPS(1010, nullptr);
    EXPECT_EQ(cajas.size(), 1u);

    Movil_Con_Fix();
    visor->Transfiere_GPS(1011, nullptr);
    EXPECT_EQ(poster->operaciones.back(), "switch off");
    EXPECT_TRUE(doc->flota.EsActivo());
    EXPECT_EQ(visor->reinicios, 0);
    visor->Transfiere_GPS(1014, nullptr);
    EXPECT_EQ(poster->operaciones.back(), "send tracks " + std::to_string(doc->vuelos.elementos.Num()));
    EXPECT_EQ(visor->reinicios, 1);
    visor->Transfiere_GPS(1012, nullptr);
    EXPECT_EQ(poster->operaciones.back(), "set time");
}

// Element command 454: a route's waypoint sends the route, another waypoint a one-waypoint copy,
// a waypoint list the whole list; 855 the document's route; null or other elements send nothing.
TEST_F(TVisorTransferencias, ElementSendsFollowTheElementsKind)
{
    auto* ruta = new TRuta(&doc->rutas);
    doc->rutas.Anyade(ruta);
    TBaliza* en_ruta = Baliza(*ruta, "R1");
    TBalizas* lista = doc->Get_Balizas_Usuario();
    TBaliza* suelta = Baliza(*lista, "S1");
    Baliza(*lista, "S2");

    visor->Transfiere_GPS(454, en_ruta);
    ASSERT_EQ(poster->rutas_enviadas.size(), 1u);
    EXPECT_EQ(poster->rutas_enviadas[0], ruta);
    visor->Transfiere_GPS(454, suelta);
    EXPECT_EQ(poster->operaciones.back(), "send waypoints 1");
    EXPECT_EQ(poster->nombres_enviados.back(), "S1");
    EXPECT_EQ(lista->Num_Balizas(), 2);
    visor->Transfiere_GPS(454, lista);
    EXPECT_EQ(poster->operaciones.back(), "send waypoints 2");
    visor->Transfiere_GPS(855, ruta);
    EXPECT_EQ(poster->rutas_enviadas.size(), 2u);

    const size_t antes = poster->operaciones.size();
    TRuta ajena(nullptr);
    TVolGPS track(nullptr);
    EXPECT_TRUE(visor->Transfiere_GPS(454, nullptr));
    EXPECT_TRUE(visor->Transfiere_GPS(855, nullptr));
    EXPECT_TRUE(visor->Transfiere_GPS(855, &ajena));
    EXPECT_TRUE(visor->Transfiere_GPS(855, &track));
    EXPECT_TRUE(visor->Transfiere_GPS(454, &track));
    EXPECT_EQ(poster->operaciones.size(), antes);
}

// The automatic-detection field runs the detection into port setting 0 and shows its text, found
// or not; other fields do nothing.
TEST_F(TVisorTransferencias, TheDetectionFieldShowsWhatTheScanFound)
{
    for (bool bien : {true, false}) {
        SCOPED_TRACE(bien);
        poster->bien = bien;
        poster->operaciones.clear();
        cajas.clear();
        EXPECT_TRUE(visor->Click_Campo(nullptr, TVisor_VelantisPocket::kCampoAutodeteccion));
        EXPECT_EQ(poster->operaciones, std::vector<std::string>{"detect into 0"});
        EXPECT_EQ(cajas, std::vector<std::string>{bien ? "Found on COM3" : "Nothing found"});
    }
    poster->operaciones.clear();
    cajas.clear();
    EXPECT_FALSE(visor->Click_Campo(nullptr, TVisor_VelantisPocket::kCampoAutodeteccion + 20));
    EXPECT_TRUE(poster->operaciones.empty());
    EXPECT_TRUE(cajas.empty());
}

// Without the resource module's transfer dialog every device operation answers false and
// receives nothing; only the track download leaves its new empty track.
TEST_F(TVisorTransferencias, ThePosterWithoutItsDialogReceivesNothing)
{
    TEventoGPShWin p(nullptr);
    TBalizas lista(nullptr);
    VectorP<TVolGPS> tracks(1, 1, true);
    VectorP<TRuta> rutas(1, 1, true);
    TIdentificacionGPS id;
    DString texto;
    EXPECT_FALSE(p.Envia_Balizas(lista));
    EXPECT_FALSE(p.Envia_Tracks(tracks));
    EXPECT_FALSE(p.Envia_Rutas(rutas));
    EXPECT_FALSE(p.Recibe_Balizas(lista));
    EXPECT_FALSE(p.Recibe_Tracks(tracks));
    EXPECT_FALSE(p.Recibe_Rutas(rutas));
    EXPECT_FALSE(p.Identifica(id));
    EXPECT_FALSE(p.Pon_Hora());
    EXPECT_FALSE(p.Apaga_GPS());
    EXPECT_FALSE(p.Lee_Posicion(0));
    EXPECT_FALSE(p.AutoDetecta_Puerto(0, texto));
    EXPECT_EQ(lista.Num_Balizas(), 0);
    EXPECT_EQ(tracks.Num(), 1);
    EXPECT_EQ(rutas.Num(), 0);
    EXPECT_TRUE(id.modelo.IsEmpty());
}

}  // namespace
