/*
 * Checks the port records that a TConfig keeps in section Com of gps.ini: reading, defaults,
 * bounds, creation on demand, replacement and saving, and the text that describes a record. The
 * first fixture writes gps.ini, starts a TConfig over it and looks at the records; Guarda and then
 * Flush take the data back to the file, which is compared as text. The second fixture loads the
 * shipped language tables and protocol list and lends them to the engine through its global
 * pointers while Descripcion runs.
 */
#include "base/TConfigPuertos.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "base/TIdiomaDefGPS.h"
#include "base/TStringNomFitx.h"
#include "base/TConfig.h"
#include "gps/TProtocolo.h"
#include "platform/MountFixture.h"

namespace {

class TConfigPuertosTest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        // Names kept from an earlier test are dropped once the mounts stand, so they are worked
        // out again from this test's mount table.
        TStringNomFitx::DeleteGlobals();
    }
    void TearDown() override
    {
        // The settings object saves gps.ini as it ends, so it must go while the mounts are still
        // there.
        config.reset();
        TStringNomFitx::DeleteGlobals();
        MountFixture::TearDown();
    }

    // A settings object over a gps.ini whose section Com holds lines, started as the engine does.
    TConfig& Arranca(const std::string& lines)
    {
        // The object in use saves gps.ini when it goes, so it goes first.
        config.reset();
        Write("data/gps.ini", "[Com]\r\n" + lines);
        config = std::make_unique<TConfig>();
        config->Inicializa();
        return *config;
    }
    std::string Ini() const
    {
        // Binary mode keeps the \r\n pairs that the expected texts spell out.
        std::ifstream in(Host("data/gps.ini"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::unique_ptr<TConfig> config;
};

// The fields of a record, in the order of the stored form.
void Espera(const TConfigPuerto& r, int puerto, int indice, int velocidad, int c4, int c5, int datum, double c7,
            const char* nombre, bool activo)
{
    EXPECT_EQ(r.Puerto, puerto);
    EXPECT_EQ(r.Indice_Protocolo, indice);
    // A record that was read carries its port in both fields, so one argument serves for the two;
    // a default record has -1 here.
    EXPECT_EQ(r.Puerto_Encontrado, puerto);
    EXPECT_EQ(r.Velocidad, velocidad);
    EXPECT_EQ(r.Campo4, c4);
    EXPECT_EQ(r.Campo5, c5);
    EXPECT_EQ(r.Datum, datum);
    EXPECT_DOUBLE_EQ(r.Campo7, c7);
    EXPECT_STREQ(r.Nombre_Protocolo.c_str(), nombre);
    EXPECT_EQ(r.Activo, activo);
}

TEST_F(TConfigPuertosTest, TheDefaultRecordAndItsStoredForm)
{
    TConfig& c = Arranca("");
    ASSERT_EQ(c.Puertos.Num(), 1);
    TConfigPuerto& r = c.Puertos.Get_Puerto(0);
    EXPECT_EQ(r.store, &c);
    EXPECT_EQ(r.Puerto_Encontrado, -1);
    // Set to the port so that Espera, which wants both port fields equal, can check the rest. The
    // stored form does not hold this field: it is a leading 1 followed by the nine others.
    r.Puerto_Encontrado = 0;
    Espera(r, 0, 0, -1, -2, -2, 0, 0.0, "NMEA", true);
    EXPECT_STREQ(r.Texto().c_str(), "1,0,0,-1,-2,-2,0,0.0,NMEA,1");
    c.Puertos.Guarda();
    c.Flush();
    EXPECT_EQ(Ini(), "[Com]\r\nconfig0=1,0,0,-1,-2,-2,0,0.0,NMEA,1\r\n");
    // A record made alone writes to the engine's store.
    EXPECT_EQ(TConfigPuerto().store, Config);
}

TEST_F(TConfigPuertosTest, RecordsAreReadFieldByField)
{
    TConfig& c = Arranca(
        "total_puertos=4\r\n"
        "config0=1,5,3,9600,7,8,12,2.5,Garmin,0\r\n"
        // An empty protocol name leaves 9 words: the name and flag are not read, the index stays.
        "config1=1,-101,6,4800,-2,-2,0,0.0,,1\r\n"
        "config2=x,abc,,-5,z,1,2,3.x,q\r\n"
        "config3=1,2,3,4,5,6,7\r\n");
    // Eight words are enough for a record and seven are not. config2 has eight once its empty word
    // is dropped and is kept with the default name and flag; config3 has seven and gives no
    // record, so 4 announced records end as 3.
    ASSERT_EQ(c.Puertos.Num(), 3);
    // With a name read, the index becomes 0 although the text says 3. Records without a name keep
    // theirs: 6 in config1, -5 in config2.
    Espera(c.Puertos.Get_Puerto(0), 5, 0, 9600, 7, 8, 12, 2.5, "Garmin", false);
    Espera(c.Puertos.Get_Puerto(1), -101, 6, 4800, -2, -2, 0, 0.0, "NMEA", true);
    // Fields that are no numbers read as 0 (the empty word is dropped, so the rest moves up).
    Espera(c.Puertos.Get_Puerto(2), 0, -5, 0, 1, 2, 3, 0.0, "NMEA", true);
    EXPECT_FALSE(c.Puertos.Existe(3));
}

TEST_F(TConfigPuertosTest, AnEmptyRecordIsDroppedAndTheCountFollowsTheRecords)
{
    TConfig& c = Arranca("total_puertos=2\r\nconfig0=1,3,0,-1,-2,-2,0,0.0,NMEA,1\r\nconfig1=\r\n");
    EXPECT_EQ(c.Puertos.Num(), 1);
    EXPECT_EQ(c.Puertos.Get_Puerto(0).Puerto, 3);
    c.Puertos.Guarda();
    // Guarda puts the number of records in the setting, so the 2 that was read becomes 1.
    EXPECT_EQ(static_cast<int>(c.Puertos.total_puertos), 1);
}

TEST_F(TConfigPuertosTest, RecordZeroAlwaysExists)
{
    TConfig& c = Arranca("total_puertos=2\r\nconfig1=1,4,0,-1,-2,-2,0,0.0,Sirf,1\r\n");
    ASSERT_EQ(c.Puertos.Num(), 2);
    // config0 is not in the file, so a default record fills index 0 and config1 keeps its own
    // index.
    EXPECT_EQ(c.Puertos.Get_Puerto(0).Puerto, 0);
    EXPECT_STREQ(c.Puertos.Get_Puerto(1).Nombre_Protocolo.c_str(), "Sirf");
}

TEST_F(TConfigPuertosTest, TheRecordCountIsBounded)
{
    std::string lines;
    for (int i = 0; i < 70; ++i)
        lines += "config" + std::to_string(i) + "=1," + std::to_string(i) + ",0,-1,-2,-2,0,0.0,NMEA,1\r\n";
    // The largest 32-bit int, a number too big for 32 bits and a plain 70 all end at kMaxPuertos.
    // Ports equal their indexes, so the last record shows that nothing was shifted.
    for (const char* total : {"2147483647", "99999999999", "70"}) {
        SCOPED_TRACE(total);
        TConfig& c = Arranca(std::string("total_puertos=") + total + "\r\n" + lines);
        EXPECT_EQ(c.Puertos.Num(), kMaxPuertos);
        EXPECT_EQ(c.Puertos.Get_Puerto(kMaxPuertos - 1).Puerto, kMaxPuertos - 1);
    }
    for (const char* total : {"-5", "-2147483648", "0"}) {
        SCOPED_TRACE(total);
        TConfig& c = Arranca(std::string("total_puertos=") + total + "\r\n" + lines);
        ASSERT_EQ(c.Puertos.Num(), 1);
        // config0 in the file holds port 0 too, so this line cannot tell it from the default; the
        // -1 below does.
        EXPECT_EQ(c.Puertos.Get_Puerto(0).Puerto, 0);
        EXPECT_EQ(c.Puertos.Get_Puerto(0).Puerto_Encontrado, -1);  // the default, nothing read
    }
}

TEST_F(TConfigPuertosTest, GetPuertoMakesMissingRecordsWithinTheRange)
{
    TConfig& c = Arranca("");
    TConfigPuerto& r = c.Puertos.Get_Puerto(3);
    EXPECT_EQ(c.Puertos.Num(), 4);
    // Existe only asks, while Get_Puerto would make the record, so this gap must be checked
    // without fetching it.
    EXPECT_FALSE(c.Puertos.Existe(1));
    EXPECT_STREQ(r.Nombre_Protocolo.c_str(), "NMEA");
    EXPECT_EQ(&c.Puertos.Get_Puerto(3), &r);
    // One below the range, the first index past it, one far outside and the smallest int. A
    // refused index must not stretch the set, which still counts 4 afterwards.
    for (int index : {-1, kMaxPuertos, 1000000, INT32_MIN}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(c.Puertos.Get_Puerto(index), const char*);
        EXPECT_THROW(c.Puertos.Inserta(new TConfigPuerto(&c), index), const char*);
    }
    EXPECT_EQ(c.Puertos.Num(), 4);

    // Missing records are written empty.
    c.Puertos.Guarda();
    c.Flush();
    const std::string ini = Ini();
    EXPECT_NE(ini.find("total_puertos=4\r\n"), std::string::npos);
    EXPECT_NE(ini.find("config1=\r\n"), std::string::npos);
    EXPECT_NE(ini.find("config3=1,0,0,-1,-2,-2,0,0.0,NMEA,1\r\n"), std::string::npos);
}

TEST_F(TConfigPuertosTest, InsertaReplacesTheRecordAtItsIndexAndSaves)
{
    TConfig& c = Arranca("total_puertos=3\r\nconfig0=1,1,0,-1,-2,-2,0,0.0,A,1\r\nconfig2=1,3,0,-1,-2,-2,0,0.0,C,1\r\n");
    ASSERT_EQ(c.Puertos.Num(), 3);
    auto* nuevo = new TConfigPuerto(&c);
    nuevo->Nombre_Protocolo = "B";
    c.Puertos.Inserta(nuevo, 1);
    auto* otro = new TConfigPuerto(&c);
    otro->Nombre_Protocolo = "Z";
    c.Puertos.Inserta(otro, 0);
    // The first insertion fills the gap at 1 and the second replaces record 0, so the count does
    // not move.
    ASSERT_EQ(c.Puertos.Num(), 3);
    EXPECT_STREQ(c.Puertos.Get_Puerto(0).Nombre_Protocolo.c_str(), "Z");
    EXPECT_STREQ(c.Puertos.Get_Puerto(1).Nombre_Protocolo.c_str(), "B");
    EXPECT_STREQ(c.Puertos.Get_Puerto(2).Nombre_Protocolo.c_str(), "C");
    // No Guarda is needed here: Inserta has already stored the records, and Flush takes them to
    // the file.
    c.Flush();
    EXPECT_NE(Ini().find("config1=1,0,0,-1,-2,-2,0,0.0,B,1\r\n"), std::string::npos);

    // A record of the set handed back stays valid.
    TConfigPuerto& r = c.Puertos.Get_Puerto(2);
    r.Puerto = 9;
    // Here the new record and the one being replaced are the same object, so Inserta must not
    // destroy the old one first. The next call hands the same record to another index, after which
    // both read port 9 and name C.
    c.Puertos.Inserta(&r, 2);
    c.Puertos.Inserta(&r, 1);
    EXPECT_EQ(c.Puertos.Get_Puerto(2).Puerto, 9);
    EXPECT_EQ(c.Puertos.Get_Puerto(1).Puerto, 9);
    EXPECT_STREQ(c.Puertos.Get_Puerto(1).Nombre_Protocolo.c_str(), "C");
}

// The language tables and the protocol list of the engine, from the shipped idioma.def.
class DescripcionTest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        // This table takes the place of the base fixture's, so that Init2 finds the shipped
        // idioma.def in the program folder.
        plat::SetMounts({
            {u"\\OrvexSkyrel", Host("data"), ORVEX_SHIPPED_DATA_DIR, false},
            {u"\\", Host("root"), "", false},
        });
        TStringNomFitx::DeleteGlobals();
        DString error;
        ASSERT_TRUE(idioma.Init2(0, error, -1)) << error.c_str();
        Crea_Lista_Protocolos(protocolos);
        // The engine's own pointers are kept, because the objects put in their place live no
        // longer than the test.
        idioma_motor = Idioma_GPS;
        protocolos_motor = Lista_Protocolos;
        Idioma_GPS = &idioma;
        Lista_Protocolos = &protocolos;
    }
    void TearDown() override
    {
        // This must happen before idioma and protocolos are destroyed with the fixture, or the
        // globals would point at dead objects.
        Idioma_GPS = idioma_motor;
        Lista_Protocolos = protocolos_motor;
        TStringNomFitx::DeleteGlobals();
        MountFixture::TearDown();
    }

    TIdiomaDefGPS idioma;
    VectorP<TProtocolo> protocolos{5, 5, true};
    TIdiomaDefGPS* idioma_motor = nullptr;
    VectorP<TProtocolo>* protocolos_motor = nullptr;
};

TEST_F(DescripcionTest, TheProtocolAndThePort)
{
    TConfigPuerto r(nullptr);
    struct Caso {
        int puerto;
        const char* nombre;
        int indice;
        const char* texto;
    };
    // The COM number is Puerto plus one: 6 gives COM7 and -1 gives COM0. INT32_MAX gives
    // 2147483648, so the sum needs more than 32 bits. The three named constants give words in
    // place of a number, and a name that is set wins over the index.
    const Caso casos[] = {
        {0, "NMEA", 0, "NMEA on COM1"},
        {6, "Garmin", 0, "Garmin on COM7"},
        {-1, "NMEA", 0, "NMEA on COM0"},
        {kPuertoUSB, "NMEA", 0, "NMEA on USB"},
        {kPuertoBusqueda, "NMEA", 0, "NMEA on Port search"},
        {kPuertoInternet, "Orvex-Friends", 0, "Orvex-Friends on Internet"},
        {-104, "NMEA", 0, "NMEA on COM-103"},
        {100, "NMEA", 0, "NMEA on COM101"},
        // Without a name, the protocol of the list at the index.
        {0, "", 1, "Garmin on COM1"},
        {0, "", 20, "Orvex-Broadcast on COM1"},
        // An index outside the list gives an empty name.
        {0, "", 21, " on COM1"},
        {0, "", -1, " on COM1"},
        // A name is never a format.
        {0, "%s%d%n", 0, "%s%d%n on COM1"},
        {INT32_MAX, "NMEA", 0, "NMEA on COM2147483648"},
    };
    for (const Caso& k : casos) {
        r.Puerto = k.puerto;
        r.Nombre_Protocolo = k.nombre;
        r.Indice_Protocolo = k.indice;
        EXPECT_STREQ(r.Descripcion().c_str(), k.texto);
    }
}

TEST_F(DescripcionTest, SpanishTexts)
{
    DString error;
    // The same object is loaded again with language 1, so Idioma_GPS needs no change.
    ASSERT_TRUE(idioma.Init2(1, error, -1)) << error.c_str();
    TConfigPuerto r(nullptr);
    r.Puerto = kPuertoBusqueda;
    EXPECT_STREQ(r.Descripcion().c_str(), "NMEA en B\xFAsqueda de puerto");
}

}  // namespace
