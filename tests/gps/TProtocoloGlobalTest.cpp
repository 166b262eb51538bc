// "Auto-Detect" over pseudo-terminals: which candidate answers, in which order they are tried
// (the stored one first, a stored index outside the list mended to the first), a pass without an
// answer, the error count, a stop, the own answers, and two ports connecting at once on one object.
#include "gps/TProtocoloGlobal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/FormatoIdioma.h"
#include "core/TEventoGPS.h"
#include "gps/PuertoNMEAFixture.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TPuertoCom.h"
#include "support/Hablador.h"
#include "support/PosterGrabador.h"

namespace {

constexpr char kGGA[] = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
// A valid frame: payload 29 01 02, sum 002C.
constexpr char kTramaSirf[] = "\xA0\xA2\x00\x03\x29\x01\x02\x00\x2C\xB0\xB3";

std::string Repite(const std::string& trozo, size_t bytes)
{
    std::string s;
    while (s.size() < bytes) s += trozo;
    return s;
}

std::string NMEA() { return Repite(kGGA, 100000); }
std::string Sirf() { return Repite(std::string(kTramaSirf, sizeof kTramaSirf - 1), 100000); }
// Neither NMEA nor SiRF: no "$" and no A0.
std::string Ruido() { return std::string(200000, 'x'); }

class TProtocoloGlobalTest : public PuertoNMEAFixture {
protected:
    // Opens port 400 at 4800 and connects "Auto-Detect" for a position read.
    bool Conecta(bool insistir, const std::atomic<bool>* parar = nullptr)
    {
        producto = "";
        error = TErrorPr();
        EXPECT_TRUE(puerto.Abre(4800, 400, Config->Puertos.Get_Puerto(0)));
        return global.ConectaP(&poster, puerto, producto, parar, 14, insistir, error);
    }
    // The candidate names of the status texts posted, in order.
    std::vector<std::string> Probados() const
    {
        std::vector<std::string> r;
        for (const auto& m : poster.Mensajes())
            if (m.numero == kMensajeTextoEstado) r.push_back(m.texto);
        return r;
    }
    std::string Probando(const char* nombre) const
    {
        return Formatea_Idioma(Texto_Idioma_GPS(kIdiProbandoPuerto), {nombre}).c_str();
    }

    TProtocoloGlobal global;
    TPuertoCom puerto;
    PosterGrabador poster;
    DString producto;
    TErrorPr error;
};

TEST_F(TProtocoloGlobalTest, TheAnsweringCandidateIsFoundFromTheStoredOne)
{
    struct Caso {
        const char* nombre;
        std::string datos;
        int guardado;                         // Com/Last_Autodetect_Protocol before
        const char* encontrado;               // product, name and source id
        int indice;                           // the index stored after
        std::vector<const char*> probados;    // the candidates tried, in order
    };
    const Caso casos[] = {
        {"NMEA, stored first", NMEA(), 0, "NMEA", 0, {"NMEA"}},
        {"SiRF: the stored one twice, then the next", Sirf(), 0, "Sirf", 1, {"NMEA", "NMEA", "Sirf"}},
        {"SiRF stored", Sirf(), 1, "Sirf", 1, {"Sirf"}},
        // The pass goes on past the list's end to the candidates before the stored one.
        {"NMEA after a stored SiRF", NMEA(), 1, "NMEA", 0, {"Sirf", "Sirf", "NMEA"}},
        // A stored index that the list does not reach starts at its first candidate.
        {"stored past the list", NMEA(), 7, "NMEA", 0, {"NMEA"}},
        {"stored negative", NMEA(), -3, "NMEA", 0, {"NMEA"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        poster.Vacia();
        Config->Com.Last_Autodetect_Protocol = c.guardado;
        Hablador h(pty);
        h.Envia(c.datos).Empieza();
        ASSERT_TRUE(Conecta(false)) << error.Mensaje.c_str();
        EXPECT_STREQ(producto.c_str(), c.encontrado);
        EXPECT_STREQ(global.Nombre(puerto).c_str(), c.encontrado);
        EXPECT_STREQ(global.Id(puerto).c_str(), c.encontrado);
        EXPECT_STREQ(global.Id_Datos(puerto).c_str(), c.encontrado);
        EXPECT_EQ(static_cast<int>(Config->Com.Last_Autodetect_Protocol), c.indice);
        std::vector<std::string> esperados;
        for (const char* p : c.probados) esperados.push_back(Probando((std::string("COM401 ") + p).c_str()));
        EXPECT_EQ(Probados(), esperados);
        h.Para();
        puerto.Cierra();
    }
}

// A pass without an answer: once through (the first twice), then true with no product, the
// real-time record marked silent; insisting cycles until the seventh error in a row, which fails.
TEST_F(TProtocoloGlobalTest, APassWithoutAnAnswerAndTheErrorCount)
{
    Config->Com.Last_Autodetect_Protocol = 0;
    Hablador h(pty);
    h.Envia(Ruido()).Empieza();
    int32_t estado = 5;
    puerto.Estado_Registro = &estado;
    {
        SCOPED_TRACE("once through");
        ASSERT_TRUE(Conecta(false)) << error.Mensaje.c_str();
        EXPECT_STREQ(producto.c_str(), "");
        const std::vector<std::string> esperados = {Probando("COM401 NMEA"), Probando("COM401 NMEA"),
                                                    Probando("COM401 Sirf")};
        EXPECT_EQ(Probados(), esperados);
        EXPECT_EQ(estado, 0);
        ASSERT_EQ(poster.Cuenta(WM_POSTIEMPOREAL), 1u);
        EXPECT_EQ(poster.Primero(WM_POSTIEMPOREAL).wParam, kTiempoReal_Datos);
        EXPECT_STREQ(global.Id_Datos(puerto).c_str(), "NMEA") << "the candidate the pass ended on";
        EXPECT_EQ(static_cast<int>(Config->Com.Last_Autodetect_Protocol), 0);
    }
    {
        SCOPED_TRACE("insisting");
        poster.Vacia();
        EXPECT_FALSE(Conecta(true));
        EXPECT_FALSE(error.Mensaje.IsEmpty());
        const std::vector<std::string> probados = Probados();
        ASSERT_EQ(probados.size(), 7u) << "the seventh error in a row fails";
        EXPECT_EQ(probados[0], Probando("NMEA")) << "insisting names no port";
        EXPECT_EQ(probados[5], Probando("NMEA"));
        EXPECT_EQ(probados[6], Probando("Sirf"));
    }
}

TEST_F(TProtocoloGlobalTest, AStopEndsTheTries)
{
    Hablador h(pty);
    h.Envia(Ruido()).Empieza();
    std::atomic<bool> parar{true};
    EXPECT_FALSE(Conecta(true, &parar));
    EXPECT_EQ(error.Mensaje.c_str(), Linea(kIdiConexionCancelada));
    EXPECT_EQ(Probados().size(), 1u);
}

// What "Auto-Detect" answers itself, before and after a candidate answered on the port.
TEST_F(TProtocoloGlobalTest, ItsOwnAnswers)
{
    EXPECT_STREQ(global.Nombre_Protocolo.c_str(), "Auto-Detect");
    EXPECT_STREQ(global.Nombre(puerto).c_str(), "Auto-Detect");
    EXPECT_STREQ(global.Id_Datos(puerto).c_str(), "Auto");
    Vector<int32_t> velocidades;
    int32_t defecto = -1;
    DString nota;
    global.Velocidades(velocidades, defecto, nota);
    EXPECT_EQ(velocidades.Num(), 0);
    EXPECT_EQ(defecto, 0);
    EXPECT_EQ(nota.c_str(), Linea(kIdiNotaAutoDetecta));
    bool f1 = true, f2 = false;
    global.Get_Flags(f1, f2);
    EXPECT_FALSE(f1);
    EXPECT_TRUE(f2);
    const bool verdaderos[] = {
        global.Admite_Identifica(), global.Admite_Tiempo_Real(), global.Admite_Recibir_Tracks(),
        global.Admite_Enviar_Tracks(), global.Admite_Enviar_Balizas(), global.Admite_Enviar_Rutas(),
        global.Admite_Recibir_Rutas(), global.Admite_Poner_Hora(), global.Admite_Posicion(puerto),
        global.Tracks_Con_Balizas(), global.Admite_Recibir_Balizas(nullptr), global.Admite_Apagar(nullptr),
    };
    for (size_t i = 0; i < sizeof verdaderos; ++i) EXPECT_TRUE(verdaderos[i]) << i;
    const bool falsos[] = {
        global.Admite_Borrar_Tracks(), global.Admite_Borrar_Balizas(), global.Admite_Borrar_Rutas(),
        global.Admite_Lista_Tracks(), global.Admite_Enviar_Baliza(), global.Admite_Opcion_1020(), global.Admite_USB(),
    };
    for (size_t i = 0; i < sizeof falsos; ++i) EXPECT_FALSE(falsos[i]) << i;

    // After SiRF answered: the candidate's answers, a position written as NMEA all the same.
    Hablador h(pty);
    h.Envia(Sirf()).Empieza();
    Config->Com.Last_Autodetect_Protocol = 1;
    ASSERT_TRUE(Conecta(false)) << error.Mensaje.c_str();
    EXPECT_FALSE(global.Admite_Apagar(&puerto)) << "the receiver's answer";
    global.Velocidades(velocidades, defecto, nota);
    EXPECT_EQ(velocidades.Num(), 0) << "still no speed of its own";
    TDatosGPSActual punto;
    punto.Fix = true;
    EXPECT_TRUE(global.Envia_Punto(puerto, punto, 0));
    for (int i = 0; i < 200 && h.Oido().find("$GPGGA,") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(h.Oido().find("$GPGGA,"), std::string::npos);
}

// One "Auto-Detect" object connecting two ports at once, one to an NMEA receiver and one to a
// SiRF receiver: each port keeps its own candidates and answers.
TEST_F(TProtocoloGlobalTest, TwoPortsAtOnceKeepTheirOwnCandidates)
{
    PseudoTerminal pty2;
    ASSERT_TRUE(pty2.Abierto());
    Config->Puertos.Serial_Devices_Extra = (pty.Ruta() + ";" + pty2.Ruta()).c_str();
    Config->Com.Last_Autodetect_Protocol = 0;
    Hablador nmea(pty), sirf(pty2);
    nmea.Envia(NMEA()).Empieza();
    sirf.Envia(Sirf()).Empieza();
    struct Lado {
        int32_t numero;
        TPuertoCom puerto;
        DString producto;
        TErrorPr error;
        bool ok = false;
        DString nombre, id;
    };
    Lado lados[2];
    lados[0].numero = 400;
    lados[1].numero = 401;
    std::vector<std::thread> hilos;
    for (Lado& l : lados) {
        hilos.emplace_back([&] {
            if (!l.puerto.Abre(4800, l.numero, Config->Puertos.Get_Puerto(0))) return;
            l.ok = global.ConectaP(nullptr, l.puerto, l.producto, nullptr, 14, false, l.error);
            l.nombre = global.Nombre(l.puerto);
            l.id = global.Id_Datos(l.puerto);
            l.puerto.Cierra();
        });
    }
    for (std::thread& t : hilos) t.join();
    const char* esperados[] = {"NMEA", "Sirf"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(lados[i].numero);
        EXPECT_TRUE(lados[i].ok) << lados[i].error.Mensaje.c_str();
        EXPECT_STREQ(lados[i].producto.c_str(), esperados[i]);
        EXPECT_STREQ(lados[i].nombre.c_str(), esperados[i]);
        EXPECT_STREQ(lados[i].id.c_str(), esperados[i]);
    }
}

}  // namespace
