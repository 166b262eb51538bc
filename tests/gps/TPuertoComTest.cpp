// The serial port of a connection: the port errors' texts, closed and missing ports, timed reads
// over a pseudo-terminal, and the port records that Abre_Puerto_Protocolo refuses.
#include "gps/TPuertoCom.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "base/TConfig.h"
#include "gps/TErrorPr.h"
#include "gps/TProtocolo.h"
#include "platform/MountFixture.h"
#include "support/ConfigPropia.h"
#include "support/PseudoTerminal.h"

namespace {

TEST(TPuertoComTest, PortErrorTexts)
{
    struct Caso {
        int tipo;
        const char* texto;
        int sistema;
        const char* esperado;
    };
    const Caso casos[] = {
        {TXErrorRScom::kYaConectado, "", 0, "Ya conectado"},
        {TXErrorRScom::kNoAbre, "COM5", 2, "COM5 lasterror= 2"},
        {TXErrorRScom::kSistema, "SetCommTimeOuts", 0, "Error de Windows: SetCommTimeOuts"},
        {TXErrorRScom::kRecepcion, "", 5, "Error en la recepcion lasterror= 5"},
        {TXErrorRScom::kCerrado, "", 0, "Error, puerto cerrado!"},
        {TXErrorRScom::kTransmision, "", 0, "Error, en la transmision!"},
        {9, "x", 0, "Error default x"},
    };
    for (const Caso& c : casos) {
        DString t;
        TXErrorRScom(c.tipo, c.texto, c.sistema).Texto_Error(t);
        EXPECT_STREQ(t.c_str(), c.esperado);
    }
}

TEST(TPuertoComTest, ClosedMissingAndQuietPorts)
{
    TRscombase p;
    std::string s;
    EXPECT_THROW(p.Lee(10, s, -1, false), TXErrorRScom);
    EXPECT_THROW(p.Envia("x", 1, false), TXErrorRScom);
    EXPECT_FALSE(p.Abre(kPuertoSinDispositivoCom, 4800, true)) << "no port fails quietly";
    EXPECT_FALSE(p.Abre(77, 4800, false));
    try {
        p.Abre(77, 4800, true);
        ADD_FAILURE() << "a missing device raises when asked";
    } catch (const TXErrorRScom& e) {
        EXPECT_EQ(e.Tipo, TXErrorRScom::kNoAbre);
        EXPECT_STREQ(e.Texto.c_str(), "COM78");
    }
}

class TPuertoComPty : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        config.Pon();
        ASSERT_TRUE(pty.Abierto());
        Config->Puertos.Serial_Devices_Extra = pty.Ruta().c_str();
    }
    void TearDown() override
    {
        config.Quita();
        MountFixture::TearDown();
    }
    ConfigPropia config;
    PseudoTerminal pty;
};

TEST_F(TPuertoComPty, ReadsStopAtTheTimeOutOrTheMaximum)
{
    TRscombase p;
    ASSERT_TRUE(p.Abre(400, 9600, true));
    EXPECT_THROW(p.Abre(400, 9600, true), TXErrorRScom) << "open already";
    EXPECT_TRUE(p.Envia("", -1, true)) << "nothing to send succeeds";
    std::string s;
    const auto t = std::chrono::steady_clock::now();
    EXPECT_EQ(p.Lee(1000, s, -1, true), 0);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t).count();
    EXPECT_GE(ms, 900);
    EXPECT_LT(ms, 1800);
    EXPECT_TRUE(s.empty());
    ASSERT_TRUE(pty.Escribe(std::string(3000, 'a')));
    EXPECT_EQ(p.Lee(5000, s, 1000, true), 1000) << "stops as soon as the maximum is in";
    ASSERT_TRUE(p.Envia("$PGRMO,,3*\r\n", -1, true));
    EXPECT_EQ(pty.Lee(1000), "$PGRMO,,3*\r\n");
}

TEST_F(TPuertoComPty, RecordsThatDoNotOpen)
{
    VectorP<TProtocolo>* motor = Lista_Protocolos;
    VectorP<TProtocolo> lista(5, 5, true);
    Crea_Lista_Protocolos(lista);
    Lista_Protocolos = &lista;
    struct Caso {
        int32_t puerto;
        const char* error;
    };
    const Caso casos[] = {
        {kPuertoUSB, "This protocol does not admit USB connections. Try a serial COM port connection."},
        {kPuertoBusqueda, "Scanning the ports for a device is not available; choose a port"},
        {12, "Cannot open the port COM13"},
    };
    for (const Caso& c : casos) {
        TConfigPuerto& r = Config->Puertos.Get_Puerto(0);
        r.Puerto = c.puerto;
        r.Nombre_Protocolo = "Auto-Detect";
        TPuertoCom puerto;
        DString producto;
        TErrorPr error;
        EXPECT_FALSE(Abre_Puerto_Protocolo(nullptr, nullptr, producto, nullptr, 14, 0, puerto, error));
        EXPECT_STREQ(error.Mensaje.c_str(), c.error);
        EXPECT_FALSE(puerto.Abierto());
    }
    Lista_Protocolos = motor;
}

}  // namespace
