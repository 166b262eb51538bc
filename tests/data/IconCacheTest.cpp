// The symbol icon cache over archives written by the symbol writer (python zipfile): the preferred
// archive, PNG before BMP, one decoding per key, value lists against zipfile's namelist, damaged
// and oversized members, and two threads loading at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DatosFixture.h"
#include "base/LineasIdioma.h"
#include "data/IconCache.h"
#include "data/TValCampo.h"
#include "support/RunCommand.h"

namespace {

class IconCacheTest : public DatosFixture {
protected:
    void SetUp() override
    {
        DatosFixture::SetUp();
        MakeDir("data/symbols");
        MakeDir("data/temp");  // where members are taken out to
    }
    // Writes an archive of members into the program's symbols folder.
    void Archivo(const std::string& zip, const std::string& members)
    {
        const std::string cmd = "python3 " ORVEX_SOURCE_DIR "/tools/gen_symbols.py --members '" +
                                Host("data/symbols/" + zip) + "' " + members;
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    // The member names python's zipfile reads.
    std::vector<std::string> Namelist(const std::string& zip)
    {
        std::istringstream in(RunCommand("python3 -c \"import zipfile,sys;print('\\n'.join(zipfile.ZipFile(sys.argv[1]).namelist()))\" '" +
                                         Host("data/symbols/" + zip) + "'"));
        std::vector<std::string> r;
        for (std::string l; std::getline(in, l);)
            if (!l.empty()) r.push_back(l);
        return r;
    }
    TIconCache cache;
};

using IconCacheThreads = IconCacheTest;

}  // namespace

TEST_F(IconCacheTest, PreferredArchiveFirstAndOneDecodingPerKey)
{
    Archivo("other.zip", "Flag.bmp Lone.bmp");
    Archivo("garmin.zip", "FLAG.BMP Waypoint.bmp");
    TDibIGyMask* flag = cache.Carga_Icono("Flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_NE(std::string(flag->nombre.c_str()).find("GARMIN.ZIP"), std::string::npos) << flag->nombre.c_str();
    EXPECT_EQ(cache.Num_Entradas(), 1);
    EXPECT_EQ(cache.Carga_Icono("FLAG"), flag);  // found again, not decoded again
    EXPECT_EQ(cache.Carga_Icono("flag.png"), flag);  // the key has no extension
    EXPECT_EQ(cache.Num_Entradas(), 1);
    EXPECT_NE(cache.Carga_Icono("lone"), nullptr);  // only in the other archive
    // An absolute path to a missing file falls back to the archives by its name.
    EXPECT_EQ(cache.Carga_Icono("\\Storage Card\\gone\\Waypoint.bmp"), cache.Carga_Icono("Waypoint"));
    EXPECT_EQ(cache.Carga_Icono("Unknown"), nullptr);
    EXPECT_EQ(cache.Carga_Icono(""), nullptr);
    EXPECT_EQ(cache.Num_Entradas(), 3);
    // A plain file without extension: the BMP once the PNG is missing, cached under the bare key.
    MakeDir("card/pics");
    std::filesystem::copy_file(Host("data/symbols/garmin.zip"), Host("card/pics/x.zip"));
    Archivo("../../card/pics/solo.zip", "Pin.bmp");
    ASSERT_EQ(std::system(("cd " + Host("card/pics") + " && python3 -c \"import zipfile;open('Pin.bmp','wb').write(zipfile.ZipFile('solo.zip').read('Pin.bmp'))\"").c_str()), 0);
    TDibIGyMask* pin = cache.Busca_Icono("\\Storage Card\\pics\\Pin");
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(cache.Busca_Icono("\\Storage Card\\pics\\Pin"), pin);
    EXPECT_EQ(cache.Busca_Icono("\\Storage Card\\pics\\pin.png"), pin);
    EXPECT_EQ(cache.Num_Entradas(), 4);
}

// Look-ups answer from indexes of the names: the answers follow every change of the archive index
// and of the preferred archive setting, and every form of a name finds what its bare name finds.
TEST_F(IconCacheTest, AnswersFollowTheIndexAndThePreferredArchive)
{
    Archivo("other.zip", "Flag.bmp Lone.bmp");
    Archivo("garmin.zip", "Waypoint.bmp");
    TDibIGyMask* otra = cache.Carga_Icono("Flag");
    ASSERT_NE(otra, nullptr);
    EXPECT_NE(std::string(otra->nombre.c_str()).find("OTHER.ZIP"), std::string::npos) << otra->nombre.c_str();
    struct Caso {
        const char* nombre;
        bool hallado;
    };
    for (const Caso& c : {Caso{"flag", true}, {"Flag.bmp", true}, {"Flag.", true}, {"dir\\FLAG.png", true},
                          {"dir/sub/flag", true}, {"\\missing\\Flag.bmp", true}, {"C:flag", false},
                          {".flag", false}, {"dir\\", false}, {"Flag\\", false}, {"Fla", false}}) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(cache.Carga_Icono(c.nombre), c.hallado ? otra : nullptr);
    }
    // The preferred archive gains the name: its entry answers from then on.
    Archivo("garmin.zip", "Waypoint.bmp Flag.bmp");
    cache.Indexa_Zip(TIconCache::Ruta_Zip_Simbolos("garmin"));
    TDibIGyMask* garmin = cache.Carga_Icono("FLAG");
    ASSERT_NE(garmin, nullptr);
    EXPECT_NE(garmin, otra);
    EXPECT_NE(std::string(garmin->nombre.c_str()).find("GARMIN.ZIP"), std::string::npos) << garmin->nombre.c_str();
    // Another preferred archive, and back.
    config->Directorios.IconosBalizas_Combo_2 = "Other";
    EXPECT_EQ(cache.Carga_Icono("flag"), otra);
    config->Directorios.IconosBalizas_Combo_2 = "garmin.zip";
    EXPECT_EQ(cache.Carga_Icono("flag"), garmin);
    // A rebuilt index without the other archive: its names are gone, the cached pictures kept.
    std::filesystem::remove(Host("data/symbols/other.zip"));
    cache.Indexa_Simbolos();
    EXPECT_EQ(cache.Carga_Icono("Lone"), nullptr);
    EXPECT_EQ(cache.Carga_Icono("flag"), garmin);
    EXPECT_EQ(cache.Busca_Icono(otra->nombre.c_str()), otra);
}

TEST_F(IconCacheTest, ValueListsFollowTheArchive)
{
    Archivo("garmin.zip", "A.bmp b.BMP Cc.bmp D.bmp E.bmp F.bmp G.bmp H.bmp I.bmp J.bmp K.bmp L.bmp");
    const std::vector<std::string> nombres = Namelist("garmin.zip");
    ASSERT_EQ(nombres.size(), 12u);
    VectorP<TValCampo> lista(0, 10, true);
    EXPECT_EQ(cache.Lista_Iconos_Balizas(lista, false), 13);
    ASSERT_EQ(lista.Num(), 13);
    EXPECT_EQ(lista[0].numero, 0);
    EXPECT_STREQ(lista[0].texto.c_str(), Idioma_GPS->Texto(kIdiSinSimbolo));
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(lista[i].numero, i);
        EXPECT_EQ(std::string(lista[i].texto.c_str()), nombres[i - 1].substr(0, nombres[i - 1].size() - 4));
    }
    VectorP<TValCampo> completa(0, 10, true);
    EXPECT_EQ(cache.Lista_Iconos("garmin", completa, true), 12);
    EXPECT_STREQ(completa[1].texto.c_str(), "\\OrvexSkyrel\\symbols\\garmin.zip\\b.BMP");
    VectorP<TValCampo> nada(0, 10, true);
    EXPECT_EQ(cache.Carga_Icono_Config(nada, false), 0);  // movingmap.zip is not there
    EXPECT_EQ(nada.Num(), 0);
}

TEST_F(IconCacheTest, WholeArchiveLoadedOnce)
{
    Archivo("layer.zip", "One.bmp Two.bmp Three.bmp");
    cache.Lee_Zip_Simbolos("layer");
    EXPECT_EQ(cache.Num_Entradas(), 3);
    cache.Lee_Zip_Simbolos("LAYER.ZIP");
    EXPECT_EQ(cache.Num_Entradas(), 3);
    cache.Lee_Zip_Simbolos("missing");
    EXPECT_EQ(cache.Num_Entradas(), 3);
    EXPECT_FALSE(cache.Carga_Icono_Memoria("\\x", "bad.bmp", 5, reinterpret_cast<const uint8_t*>("BMxxx")));
    EXPECT_FALSE(cache.Carga_Icono_Memoria("\\x", "null.bmp", 5, nullptr));
    EXPECT_EQ(cache.Num_Entradas(), 3);
}

TEST_F(IconCacheTest, BadMembersAndArchivesCacheNothing)
{
    Archivo("garmin.zip", "Short.bmp@60 Text.txt@10 Good.bmp");
    Archivo("big.zip", "Big.bmp@1000000 Small.bmp");
    Write("data/symbols/broken.zip", "PK\x03\x04 not really an archive");
    // A damaged archive: the good one cut in the middle.
    const std::string bytes = Read("data/symbols/garmin.zip");
    Write("data/symbols/cut.zip", bytes.substr(0, bytes.size() / 2));
    for (const char* n : {"Short", "Text", "Nothing", "broken", "cut"}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(cache.Carga_Icono(n), nullptr);
        EXPECT_EQ(cache.Carga_Icono(n), nullptr);  // tried again, still nothing
    }
    EXPECT_EQ(cache.Num_Entradas(), 0);
    EXPECT_NE(cache.Carga_Icono("good"), nullptr);
    EXPECT_EQ(cache.Num_Entradas(), 1);
    cache.Lee_Zip_Simbolos("garmin");  // pictures of it are cached: nothing more
    EXPECT_EQ(cache.Num_Entradas(), 1);
    cache.Lee_Zip_Simbolos("big");  // a member of 1,000,000 bytes is not loaded whole
    EXPECT_EQ(cache.Num_Entradas(), 2);
    cache.Lee_Zip_Simbolos("cut");
    cache.Lee_Zip_Simbolos("broken");
    EXPECT_EQ(cache.Num_Entradas(), 2);
}

TEST_F(IconCacheTest, ShippedSymbols)
{
    const std::string shipped = std::string(ORVEX_SHIPPED_DATA_DIR) + "/symbols";
    ASSERT_TRUE(std::filesystem::exists(shipped + "/garmin.zip")) << shipped;
    std::filesystem::copy(shipped, Host("data/symbols"), std::filesystem::copy_options::recursive |
                                                             std::filesystem::copy_options::overwrite_existing);
    TDibIGyMask* w = cache.Carga_Icono("Waypoint");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Width(), 16);
    EXPECT_NE(cache.Icono_Acceso_Directo(), nullptr);
    EXPECT_NE(cache.Carga_Icono_Wide(u"Closed Box"), nullptr);
    VectorP<TValCampo> a(0, 10, true), b(0, 10, true);
    EXPECT_GT(cache.Carga_Icono_Config(a, false), 0);
    EXPECT_GT(cache.Carga_Icono_Config2(b, false), 0);
}

TEST_F(IconCacheThreads, TwoThreadsLoadAtOnce)
{
    std::string nombres;
    for (int i = 0; i < 20; ++i) nombres += " S" + std::to_string(i) + ".bmp";
    Archivo("garmin.zip", nombres);
    std::vector<TDibIGyMask*> a(20), b(20);
    auto carga = [this](std::vector<TDibIGyMask*>& out, bool reves) {
        for (int k = 0; k < 20; ++k) {
            const int i = reves ? 19 - k : k;
            out[i] = cache.Carga_Icono(("S" + std::to_string(i)).c_str());
        }
    };
    std::thread t1(carga, std::ref(a), false);
    std::thread t2(carga, std::ref(b), true);
    t1.join();
    t2.join();
    for (int i = 0; i < 20; ++i) {
        EXPECT_NE(a[i], nullptr);
        EXPECT_EQ(a[i], b[i]);
    }
    EXPECT_EQ(cache.Num_Entradas(), 20);
}
