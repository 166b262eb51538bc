// The map index's scan of the map folders: every folder of the settings and their sub-folders
// walked, folders beginning with '0' or '.' left out, the relief folder once, and a stop of the
// monitor honoured at the entry where it comes.
#include <gtest/gtest.h>

#include "base/TConfig.h"
#include "base/TMonitorProc.h"
#include "data/BalizasFixture.h"
#include "maps/TIndiceMapas.h"

namespace {

class IndiceMapasTest : public BalizasFixture {
protected:
    void SetUp() override
    {
        BalizasFixture::SetUp();
        MakeDir("docs/maps");
        MakeDir("docs/maps/sub");
        MakeDir("docs/maps/0old");
        MakeDir("docs/maps/.hidden");
        MakeDir("docs/dem");
        Write("docs/maps/a.imp");
        Write("docs/maps/b.ecw");
        Write("docs/maps/sub/c.imp");
        Write("docs/maps/0old/d.imp");
        Write("docs/maps/.hidden/e.imp");
        Write("docs/dem/f.rdem");
    }
};

}  // namespace

TEST_F(IndiceMapasTest, TheScanWalksTheMapFoldersAndHonoursTheStop)
{
    Config->Carpetas_Mapas.Vacia(true);
    Config->Carpetas_Mapas.Insert(DString("\\My Documents\\maps"));
    Config->Carpetas_Mapas.Insert(DString("x"));  // one character: not a folder to scan
    Config->Directorios.Relieves = "\\My Documents\\dem";
    TIndiceMapas indice;
    // maps: a.imp, b.ecw, sub, 0old, .hidden; sub: c.imp; 0old is not entered, nor .hidden; dem: f.rdem.
    EXPECT_EQ(indice.Carga_Indice(nullptr, false), 7);
    EXPECT_EQ(indice.Num_Mapas(), 0) << "nothing is catalogued until maps can be read";

    // The relief folder among the map folders is walked once.
    Config->Carpetas_Mapas.Insert(DString("\\My Documents\\dem"));
    EXPECT_EQ(indice.Carga_Indice(nullptr, false), 7);

    TMonitorProc parado;
    parado.Cancelar();
    EXPECT_EQ(indice.Carga_Indice(&parado, false), 0) << "a stopped monitor walks nothing";
    TMonitorProc sigue;
    EXPECT_EQ(indice.Carga_Indice(&sigue, false), 7);
}
