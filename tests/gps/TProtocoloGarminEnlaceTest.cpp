// The Garmin link layer: frames built, stuffed and checked byte by byte, packets received over a
// pseudo-terminal with resynchronisation and every fault of a frame, and commands that wait for
// their ACK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "gps/TErrorPr.h"
#include "GarminFixture.h"
#include "support/Hablador.h"

namespace {

using Enlace = GarminFixture;

TEST(GarminTrama, FramesAreBuiltAndStuffedAsOnTheWire)
{
    struct Caso {
        const char* nombre;
        uint16_t id;
        std::vector<uint8_t> datos;
        const char* hex;
    };
    // The checksum is the two's complement of the low byte of id + size + data: 06 + 02 + FE + 00
    // = 106 hex, so FA closes the ACK. In the second row the size stays 02 although three data
    // bytes travel, and the sum takes the doubled 10 once: 0A + 02 + 10 = 1C, giving E4.
    const Caso casos[] = {
        {"the ACK of 254", 6, {0xFE, 0x00}, "10 06 02 FE 00 FA 10 03"},
        {"a data DLE is doubled, not counted", 10, {0x10, 0x00}, "10 0A 02 10 10 00 E4 10 03"},
        {"a size of 16 goes as 10 10", 34, std::vector<uint8_t>(16, 0), "10 22 10 10"},
        {"the product request has no data", 254, {}, "10 FE 00 02 10 03"},
        {"only the low byte of the id travels", 0x1FE, {}, "10 FE 00 02 10 03"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Only as many characters as the row holds are compared, so the row of sixteen zero bytes
        // checks no more than the head of its frame: start, id and doubled size.
        EXPECT_EQ(Hex(Trama(c.id, c.datos)).substr(0, std::string(c.hex).size()), c.hex);
    }
    // A checksum of 0x10 is doubled too: id 0xED with one byte 0x02.
    EXPECT_EQ(Hex(Trama(0xED, {0x02})), "10 ED 01 02 10 10 10 03");
}

TEST(GarminTrama, TextFormsAndEquality)
{
    const TPaqueteRx a(35, std::vector<uint8_t>{1, 2, 3});
    TPaqueteRx b = a;
    EXPECT_TRUE(a == b);
    // Changing the copy must leave the original alone: if both shared their bytes, they would
    // still compare equal on the next line.
    b.Datos[2] = 4;
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(TPaqueteRx(35) == TPaqueteRx(36));
    EXPECT_STREQ(a.Texto().c_str(), "Pid=35 datos.len=3");
    const uint8_t v[] = {16, 0, 255};
    EXPECT_STREQ(TPaqueteRx::Volcado(v, 3).c_str(), "L=3 16,0,255,");
    EXPECT_EQ(TPaqueteRx(10, 1, 7, 9).Len(), 1);  // bytes beyond the length are not written
}

TEST(GarminTrama, BadFramesFailInTheirOrder)
{
    const std::string bueno = Trama(35, {1, 2});  // 10 23 02 01 02 D8 10 03
    // Each call starts from a fresh copy of the good frame and changes one byte, so a row has a
    // single fault unless it is also cut with substr.
    auto con = [&](size_t i, uint8_t v) {
        std::string t = bueno;
        t[i] = static_cast<char>(v);
        return t;
    };
    struct Caso {
        std::string trama;
        const char* mensaje;
    };
    // Seven bytes are enough to pass the minimum, but size 02 asks for 2 + 6 = 8: start, id, size,
    // checksum and two end bytes besides the data. The checksum row turns D8 into D9 and keeps
    // everything else right, so nothing but the sum can refuse it.
    const Caso casos[] = {
        {bueno.substr(0, 5), "Paquete erroneo, demasiado corto"},
        {con(0, 0x11), "Paquete no empieza por DLE"},
        {bueno.substr(0, 7), "Paquete de longitud discordante 7 8"},
        {con(6, 0x11), "Paquete no acaba por DLE"},
        {con(7, 0x04), "Paquete no acaba por EOF"},
        {con(5, 0xD9), "Error de Checksum"},
        {con(0, 0x11).substr(0, 4), "Paquete erroneo, demasiado corto"},  // length before the start
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        // No frame here carries id 99, so finding it afterwards shows that the packet was not
        // written before the checks ended.
        TPaqueteRx p(99);
        try {
            p.Lee_Trama(reinterpret_cast<const uint8_t*>(c.trama.data()), static_cast<int>(c.trama.size()));
            ADD_FAILURE() << "read";
        } catch (const TErrorPr& e) {
            EXPECT_STREQ(e.Mensaje.c_str(), c.mensaje);
            EXPECT_EQ(e.Codigo, 1);
        }
        EXPECT_EQ(p.Id, 99);  // a failed check leaves the packet
    }
}

// Every prefix of a stuffed frame is incomplete with at least one byte to read, and the whole
// frame is complete: a DLE that ends the bytes so far is half a pair until its next byte comes.
TEST(GarminTrama, EveryCutOfAFrameAsksForMore)
{
    const std::vector<std::vector<uint8_t>> datos = {
        {}, {0x10}, {0x10, 0x10, 0x10}, {1, 2, 3, 0x10}, std::vector<uint8_t>(16, 0x10), {0x02}};
    // ids[k] goes with datos[k]. The fifth pair has a size of 16 and the last, 0xED with 0x02, a
    // checksum of 0x10, so doubled bytes turn up in the size, the data and the checksum.
    const uint16_t ids[] = {35, 0x10, 34, 12, 16, 0xED};
    for (size_t k = 0; k < datos.size(); ++k) {
        const std::string t = Trama(ids[k], datos[k]);
        SCOPED_TRACE(Hex(t));
        const uint8_t* b = reinterpret_cast<const uint8_t*>(t.data());
        const int n = static_cast<int>(datos[k].size());
        // The cuts begin at three bytes, when the size byte has arrived, because the caller has to
        // pass the size as n.
        for (int L = 3; L < static_cast<int>(t.size()); ++L) {
            int faltan = 0;
            EXPECT_FALSE(TProtocoloGarmin::Faltan_Bytes(n, b, L, faltan)) << L;
            EXPECT_GE(faltan, 1) << L;
            // Asking for more than the rest would leave a reader waiting for bytes outside the
            // frame. 10 ED 01 02 10 10 10 03 has 8 bytes, one more than 1 + 6, so after five of
            // them the answer may be 1 to 3.
            EXPECT_LE(L + faltan, static_cast<int>(t.size())) << L;
        }
        int faltan = -1;
        EXPECT_TRUE(TProtocoloGarmin::Faltan_Bytes(n, b, static_cast<int>(t.size()), faltan));
        EXPECT_EQ(faltan, 0);
        std::vector<uint8_t> v(t.begin(), t.end());
        // Lee_Trama expects a frame without doubled bytes, so they are removed inside v first; the
        // returned length, not v.size(), says how much of v is the frame.
        const int largo = TProtocoloGarmin::Quita_DLE_Dobles(v);
        TPaqueteRx p;
        p.Lee_Trama(v.data(), largo);
        EXPECT_EQ(p, TPaqueteRx(ids[k] & 0xFF, datos[k]));
    }
}

TEST(GarminTrama, MalformedStuffingThrows)
{
    struct Caso {
        std::string bytes;
        const char* mensaje;
    };
    // The lengths are explicit because a zero byte would end a plain literal. In the first row
    // bytes follow the end pair; in the second, 10 is followed by neither 10 nor 03; in the third,
    // size 0 makes a frame of 6 bytes but 9 are passed, hence 6 - 9 = -3.
    const Caso casos[] = {
        {std::string("\x10\x23\x02\x10\x03\x00\x10\x03", 8), "Error: Mensaje continua tras 0x10 0x03"},
        {std::string("\x10\x23\x02\x10\x05\x00", 6), "Error: Caracter no correcto tras 0x10"},
        {std::string("\x10\x23\x00\x00\x00\x00\x00\x00\x00", 9), "No Calculo bien los faltan -3,6,0,9"},
    };
    for (const Caso& c : casos) {
        int faltan = 0;
        try {
            TProtocoloGarmin::Faltan_Bytes(static_cast<uint8_t>(c.bytes[2]),
                                           reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                           static_cast<int>(c.bytes.size()), faltan);
            ADD_FAILURE() << c.mensaje;
        } catch (const TErrorPr& e) {
            EXPECT_STREQ(e.Mensaje.c_str(), c.mensaje);
        }
    }
}

TEST_F(Enlace, TheAckOf254GoesOutAsEightBytes)
{
    TProtocoloGarmin::Envia_Ack(puerto, 254);
    EXPECT_EQ(Hex(pty.Lee(500)), "10 06 02 FE 00 FA 10 03");
}

TEST_F(Enlace, PacketsAreReceivedWhateverComesBeforeThem)
{
    // All 64 data bytes are doubled, so the frame takes 3 + 128 + 3 = 134 bytes on the line.
    const std::string pvt = Trama(51, std::vector<uint8_t>(64, 0x10));
    const std::string ruido8 = "ABCDEFGH";
    std::string veinte;
    for (int i = 0; i < 20; ++i) veinte += ruido8;
    struct Caso {
        const char* nombre;
        std::string bytes;
    };
    // Twenty blocks of eight bytes still lead to the packet, while the next test sends twenty-one
    // and gets an error; together they pin the limit.
    const Caso casos[] = {
        {"a whole stuffed frame", pvt},
        {"the tail of an earlier frame", std::string("\x10\x03", 2) + pvt},
        {"bytes and a tail before it", std::string("\x05\x10\x03", 3) + pvt},
        {"noise before the start", "xyz" + pvt},
        {"twenty blocks without a DLE are dropped", veinte + pvt},
        {"repeated 10 03", std::string("\x10\x03\x10\x03", 4) + pvt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(pty.Escribe(c.bytes));
        TPaqueteRx p;
        TErrorPr e;
        try {
            ASSERT_TRUE(TProtocoloGarmin::Recibe(puerto, p, e)) << e.Mensaje.c_str() << " " << e.Detalle.c_str();
        } catch (const TErrorPr& x) {
            FAIL() << x.Mensaje.c_str() << " " << x.Detalle.c_str();
        }
        EXPECT_EQ(p, TPaqueteRx(51, std::vector<uint8_t>(64, 0x10)));
        // Nothing left over from one case may reach the next, which would take it for noise before
        // its own packet.
        puerto.Purga();
    }
}

TEST_F(Enlace, ReceiveFailuresComeBackAsErrors)
{
    std::string veintiuno;
    for (int i = 0; i < 21; ++i) veintiuno += "ABCDEFGH";
    struct Caso {
        const char* nombre;
        std::string bytes;
        const char* mensaje;
        bool no_responde;
    };
    const std::string eco = Trama(254, {});
    // The cut frame keeps 12 bytes: start, id, size and 9 of its 20 data bytes. No_Responde is
    // true for silence and for the start cut short after noise; the other rows did get something,
    // so they are plain errors.
    const Caso casos[] = {
        {"silence", "", Texto_Idioma_GPS(kIdiErrorRecepcion), true},
        {"two bytes", "\x10\x06", "Mensaje RX corto", false},
        {"twenty-one blocks without a DLE", veintiuno, "Wrong data received from the GPS", false},
        {"a NAK", Trama(21, {254, 0}), Texto_Idioma_GPS(kIdiPaqueteRechazado), false},
        {"a frame cut after its start", Trama(35, std::vector<uint8_t>(20, 1)).substr(0, 12),
         "Mensaje RX corto, en bucle Transrec", false},
        {"a frame start cut short", std::string("xx\x10\x23\x02", 5), "", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(pty.Escribe(c.bytes));
        TPaqueteRx p;
        TErrorPr e;
        EXPECT_FALSE(TProtocoloGarmin::Recibe(puerto, p, e));
        // An empty text means that the row does not fix the message, only the flag and the code.
        if (*c.mensaje) {
            EXPECT_STREQ(e.Mensaje.c_str(), c.mensaje);
        }
        EXPECT_EQ(e.No_Responde, c.no_responde);
        EXPECT_EQ(e.Codigo, 1);
        puerto.Purga();
    }
    // Size 255 with one byte: the receive waits for the rest and gives up.
    ASSERT_TRUE(pty.Escribe(std::string("\x10\x23\xFF\x01\x02\x03\x04\x05", 8)));
    TPaqueteRx p;
    TErrorPr e;
    EXPECT_FALSE(TProtocoloGarmin::Recibe(puerto, p, e));
    EXPECT_STREQ(e.Mensaje.c_str(), "Mensaje RX corto, en bucle Transrec");
}

TEST_F(Enlace, SilenceNamesTheDiscardedBlocksAndTheTimeout)
{
    ASSERT_TRUE(pty.Escribe("ABCDEFGH"));
    TPaqueteRx p;
    TErrorPr e;
    EXPECT_FALSE(TProtocoloGarmin::Recibe(puerto, p, e, 150));
    // The eight bytes hold no DLE, so they are dropped as one block and the silence after them
    // decides the result. The detail ends with the 150 passed as the timeout.
    EXPECT_STREQ(e.Detalle.c_str(), "No response TProtocoloGarmin::Recibe 1 1 8 150");
    EXPECT_TRUE(e.No_Responde);
}

TEST_F(Enlace, CommandsWaitForTheirOwnAck)
{
    const TPaqueteRx orden(10, 2, 7, 0);
    const std::string ack = Trama(6, {10, 0});
    const std::string otro = Trama(27, {3, 0});
    struct Caso {
        const char* nombre;
        std::string respuesta;
        bool salta_uno;
        bool bien;
    };
    // The same two packets succeed or fail by salta_uno alone: with it, one foreign packet may
    // come before the ACK. An ACK counts only if its data names the command's id, 10 here, not 11.
    const Caso casos[] = {
        {"its ACK", ack, false, true},
        {"another packet before the ACK, skipping one", otro + ack, true, true},
        {"another packet before the ACK, not skipping", otro + ack, false, false},
        {"the ACK of another id", Trama(6, {11, 0}), false, false},
        {"a NAK", Trama(21, {10, 0}), false, false},
        {"silence", "", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The answer is set before the far end starts, so the command cannot arrive before there
        // is a reply to it. The last argument of Envia_Orden allows one attempt, so a bad answer
        // fails at once.
        Hablador h(pty);
        h.Responde(Trama(10, {7, 0}), c.respuesta);
        h.Empieza();
        try {
            TProtocoloGarmin::Envia_Orden(puerto, orden, c.salta_uno, 1);
            EXPECT_TRUE(c.bien);
        } catch (const TErrorPr& e) {
            EXPECT_FALSE(c.bien);
            EXPECT_STREQ(e.Mensaje.c_str(), Texto_Idioma_GPS(kIdiErrorRecepcion));
            EXPECT_EQ(std::string(e.Detalle.c_str()).rfind("No hay respuesta ACK al enviar Orden Pid=", 0), 0u);
            EXPECT_FALSE(e.No_Responde);  // a failed command is a plain error
        }
        // The far end stops before the purge, so it cannot write afterwards into the next case.
        h.Para();
        puerto.Purga();
    }
}

TEST_F(Enlace, ACommandIsRetriedAfterANak)
{
    Hablador h(pty);
    h.Responde(Trama(10, {8, 0}), Trama(21, {10, 0}));
    h.Empieza();
    // The second attempt meets the NAK again: two commands went out, 200 ms apart.
    EXPECT_THROW(TProtocoloGarmin::Envia_Orden(puerto, TPaqueteRx(10, 2, 8, 0), false, 2), TErrorPr);
    h.Para();
    const std::string oido = h.Oido();
    const std::string orden = Trama(10, {8, 0});
    // The two commands must stand next to each other in what was heard: nothing, not even an ACK
    // of the NAK, goes out between the attempts.
    EXPECT_NE(oido.find(orden + orden), std::string::npos) << Hex(oido);
}

TEST_F(Enlace, ATransactionSendsAndReadsInOneStep)
{
    Hablador h(pty);
    h.Responde(Trama(6, {34, 0}), Trama(34, std::vector<uint8_t>(21, 0x10)));
    h.Empieza();
    TPaqueteRx p;
    // The packet sent is itself the ACK of 34, and the far end answers it with the next packet 34.
    // Its 21 data bytes are all doubled on the line, so the read also has to undo the stuffing.
    TProtocoloGarmin::RecibeTrans(puerto, p, TPaqueteRx(6, 2, 34, 0));
    EXPECT_EQ(p, TPaqueteRx(34, std::vector<uint8_t>(21, 0x10)));
    h.Para();
    // An answer that does not start with a DLE is not resynchronised.
    ASSERT_TRUE(pty.Escribe("x" + Trama(34, {1})));
    try {
        // Recibe skips noise such as "xyz" before a frame, but here a single "x" is enough to
        // fail.
        TProtocoloGarmin::RecibeTrans(puerto, p, TPaqueteRx(6, 2, 34, 0));
        ADD_FAILURE();
    } catch (const TErrorPr& e) {
        EXPECT_STREQ(e.Mensaje.c_str(), "Comunication error: A Garmin serial packet does not starts with DLE");
    }
}

}  // namespace
