// The NMEA receiver's own operations: a position written as GGA or GGAM, the detection of NMEA on
// a port, and what the plain and the Kenwood receivers offer.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "base/DString.h"
#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/Vector.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TMensajeNMEA.h"
#include "gps/TProtocolo.h"
#include "gps/TProtocoloNMEA.h"
#include "gps/TPuertoCom.h"
#include "support/Hablador.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

#include "PuertoNMEAFixture.h"

namespace {

const std::string kGSA = "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39\r\n";
const std::string kGSV = "$GPGSV,1,1,02,01,40,083,46,02,17,308,41*7D\r\n";
const std::string kRMC = "$GPRMC,081836,A,3751.65,S,14507.36,E,000.0,360.0,130998,011.3,E*62\r\n";

class TProtocoloNMEAEnvios : public PuertoNMEAFixture {
protected:
    // Opens port record 0 for the NMEA receiver on receptor, whose first bytes (a bare "$" line)
    // the connection waits for; the protocol through out.
    bool Abre(TPuertoCom& puerto, TProtocolo*& protocolo, PseudoTerminal& receptor)
    {
        EXPECT_TRUE(receptor.Escribe("$\r\n"));
        protocolo = Protocolo_Puerto(0);
        DString producto;
        TErrorPr error;
        const bool ok = Abre_Puerto_Protocolo(protocolo, nullptr, producto, nullptr, 14, 0, puerto, error);
        EXPECT_TRUE(ok) << error.Mensaje.c_str();
        return ok;
    }
};

// A record that names a mobile goes out as GGAM with the name in field 17 and its speed in knots,
// which our reader takes back; one without a name as GGA.
TEST_F(TProtocoloNMEAEnvios, APositionIsWrittenAsGgaOrGgam)
{
    TPuertoCom puerto;
    TProtocolo* protocolo = nullptr;
    ASSERT_TRUE(Abre(puerto, protocolo, pty));
    struct Caso {
        const char* nombre;
        const char* direccion;
    };
    const Caso casos[] = {{"BOAT1", "GPGGAM"}, {"", "GPGGA"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.direccion);
        TDatosGPSActual r;
        r.Hora = TTempsUTC(2024, 5, 1, 10, 2, 3.5f);
        r.Posicion.latitud = 41.3851;
        r.Posicion.longitud = -2.1734;
        r.Posicion.altitud = 12.5f;
        r.Velocidad = 10;
        r.Rumbo = 1;
        r.Fix = true;
        r.Nombre_Movil = c.nombre;
        EXPECT_TRUE(protocolo->Envia_Punto(puerto, r, 0));
        const std::string linea = pty.Lee(1000);
        ASSERT_EQ(linea.substr(linea.size() - 2), "\r\n");
        TMensajeNMEA m;
        TErrorPr error;
        ASSERT_TRUE(m.Lee(linea.c_str(), error)) << linea;
        EXPECT_TRUE(m.Checksum_Valido);
        EXPECT_STREQ(m.Campo(0), c.direccion);
        EXPECT_STREQ(m.Campo(2), "4123.106") << "three decimals of a minute";
        EXPECT_STREQ(m.Campo(5), "W");
        if (*c.nombre == 0) {
            EXPECT_EQ(m.Num_Campos(), 15);
            continue;
        }
        EXPECT_STREQ(m.Campo(17), "BOAT1");
        TDatosGPSActual leido;
        ASSERT_TRUE(m.Lee_GGAM(leido, nullptr)) << linea;
        // Knots both ways; the text keeps about a tenth of a knot (0.05 m/s).
        EXPECT_NEAR(leido.Velocidad, 10, 0.05);
        EXPECT_STREQ(leido.Nombre_Movil.c_str(), "BOAT1");
    }
}

// Detection reads up to five sentences: one that gives a position or a satellite sentence tells
// NMEA; five others fail; a stop ends it with the cancel text.
TEST_F(TProtocoloNMEAEnvios, DetectionOfNmea)
{
    struct Caso {
        const char* nombre;
        std::string envia;
        bool parar;
        std::string error;  // empty: detected
    };
    const Caso casos[] = {
        {"four others, then an RMC", kGSA + kGSA + kGSA + kGSA + kRMC, false, ""},
        {"satellites first", kGSV, false, ""},
        {"five others", kGSA + kGSA + kGSA + kGSA + kGSA + kRMC, false, "Error in NMEA sentence received"},
        {"stopped", kGSA + kGSA + kRMC, true, Linea(kIdiConexionCancelada)},
        // The first line may be the tail of a sentence the purge cut: it is dropped, once.
        {"a cut sentence's tail first", "M,46.9,M,,*47\r\n" + kRMC, false, ""},
        {"two lines without \"$\"", "garbage\r\ngarbage\r\n", false, "Wrong NMEA message. ($ symbol not found)"},
    };
    // Time enough for the receiver's first bytes after its silence.
    Config->Com.Comm_NNEA_Timeout = 1000;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        PseudoTerminal receptor;
        ASSERT_TRUE(receptor.Abierto());
        Config->Puertos.Serial_Devices_Extra = receptor.Ruta().c_str();
        TPuertoCom puerto;
        TProtocolo* protocolo = nullptr;
        ASSERT_TRUE(Abre(puerto, protocolo, receptor));
        // The detection purges the port and drops what the connection kept: the receiver talks
        // after that.
        Hablador h(receptor);
        h.Silencio(100).Envia(c.envia);
        h.Empieza();
        DString producto;
        const std::atomic<bool> parar{c.parar};
        std::string error;
        try {
            protocolo->Identifica(nullptr, producto, puerto, &parar, false);
        } catch (const TErrorPr& e) {
            error = e.Mensaje.c_str();
            EXPECT_EQ(e.Codigo, 1);
        }
        EXPECT_EQ(error, c.error);
        EXPECT_STREQ(producto.c_str(), c.error.empty() ? "NMEA" : "");
    }
}

// What each receiver offers, and the positions of the protocol list they take.
TEST_F(TProtocoloNMEAEnvios, WhatTheReceiversOffer)
{
    struct Caso {
        int posicion;
        const char* nombre;
        bool flag2;
        bool sube_balizas;
    };
    const Caso casos[] = {{4, "NMEA", true, true}, {18, "Kenwood nmea", false, false}};
    TPuertoCom puerto;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(lista->Existe(c.posicion));
        TProtocolo& p = (*lista)[c.posicion];
        auto* nmea = dynamic_cast<TProtocoloNMEA*>(&p);
        ASSERT_NE(nmea, nullptr);
        EXPECT_EQ(dynamic_cast<TProtocolo_Kenwood_Nmea*>(&p) != nullptr, c.posicion == 18);
        EXPECT_EQ(nmea->Acepta_WPL, c.posicion == 18) << "WPL sentences of other stations";
        EXPECT_STREQ(p.Nombre_Protocolo.c_str(), c.nombre);
        EXPECT_STREQ(p.Id_Protocolo.c_str(), "NMEA");
        bool f1 = false, f2 = !c.flag2;
        p.Get_Flags(f1, f2);
        EXPECT_TRUE(f1);
        EXPECT_EQ(f2, c.flag2);
        Vector<int32_t> velocidades;
        int32_t defecto = 0;
        DString nota;
        p.Velocidades(velocidades, defecto, nota);
        std::vector<int32_t> v;
        for (int i = 0; i < velocidades.Num(); ++i) v.push_back(velocidades[i]);
        EXPECT_EQ(v, (std::vector<int32_t>{4800, 9600, 19200, 38400, 57600, 115200}));
        EXPECT_EQ(defecto, 4800);
        EXPECT_EQ(p.Velocidad(puerto, 1), -1);
        EXPECT_EQ(p.Admite_Enviar_Balizas(), c.sube_balizas);
        EXPECT_TRUE(p.Admite_Tiempo_Real());
        EXPECT_TRUE(p.Admite_Poner_Hora());
        EXPECT_TRUE(p.Admite_Posicion(puerto));
        EXPECT_FALSE(p.Admite_Enviar_Tracks()) << "although the replay is provided";
        EXPECT_FALSE(p.Admite_Recibir_Tracks());
        EXPECT_FALSE(p.Admite_Recibir_Balizas(nullptr));
        EXPECT_FALSE(p.Tracks_Con_Balizas());
        VectorP<TRuta> rutas;
        try {
            p.Envia_Rutas(nullptr, rutas, puerto, nullptr);
            ADD_FAILURE() << "routes were taken";
        } catch (const TErrorPr& e) {
            EXPECT_STREQ(e.Mensaje.c_str(), "NOP");
            EXPECT_EQ(e.Codigo, 0);
        }
        VectorP<TVolGPS> tracks;
        EXPECT_THROW(p.Recibe_Tracks(nullptr, tracks, puerto, nullptr, false, -1), const char*);
    }
}

}  // namespace
