/*
 * Checks the walk over storage cards, which reports mounts flagged as cards and ignores ordinary
 * folders of the root. Primera_Tarjeta opens the search and fills in the first result, or returns
 * null if there is no card; Siguiente_Tarjeta moves the same search on, and the caller closes the
 * handle.
 */
#include "base/tarjetas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MountFixture.h"

namespace {

class TarjetasTest : public MountFixture {
protected:
    // The names of every card the walk reports, in order.
    static std::vector<std::u16string> Tarjetas()
    {
        std::vector<std::u16string> nombres;
        plat::FindData datos;
        plat::FindHandle busqueda = Primera_Tarjeta(datos);
        // Each result is stored before the next call overwrites datos; a null handle skips the
        // loop.
        for (bool hay = busqueda != nullptr; hay; hay = Siguiente_Tarjeta(busqueda, datos))
            nombres.push_back(datos.name);
        plat::FindClose(busqueda);
        return nombres;
    }
};

TEST_F(TarjetasTest, TheWalkReportsTheCardMountsAlone)
{
    // Folders of the root that are no cards, whatever their names.
    MakeDir("root/Storage Card2");
    MakeDir("root/AAA");
    Write("root/Vol.txt");
    EXPECT_EQ(Tarjetas(), (std::vector<std::u16string>{u"Storage Card"}));
}

TEST_F(TarjetasTest, SeveralCardsComeInListingOrder)
{
    MakeDir("sd");
    MakeDir("cf");
    // The last field marks a card. The cards are mounted as Storage, SD, CF but expected in the
    // opposite order, so the order of this table does not count.
    plat::SetMounts({
        {u"\\OrvexSkyrel", Host("data"), Host("shipped"), false},
        {u"\\My Documents", Host("docs"), "", false},
        {u"\\Storage Card", Host("card"), "", true},
        {u"\\SD Card", Host("sd"), "", true},
        {u"\\CF Card", Host("cf"), "", true},
        {u"\\", Host("root"), "", false},
    });
    EXPECT_EQ(Tarjetas(), (std::vector<std::u16string>{u"CF Card", u"SD Card", u"Storage Card"}));
    // A card whose folder is gone is not reported.
    std::filesystem::remove(Host("sd"));
    EXPECT_EQ(Tarjetas(), (std::vector<std::u16string>{u"CF Card", u"Storage Card"}));
}

TEST_F(TarjetasTest, WithoutACardTheWalkGivesNoHandle)
{
    plat::SetMounts({
        {u"\\OrvexSkyrel", Host("data"), Host("shipped"), false},
        {u"\\My Documents", Host("docs"), "", false},
        {u"\\", Host("root"), "", false},
    });
    // The usual name of a card is not enough without a mount flagged as one.
    MakeDir("root/Storage Card");
    plat::FindData datos;
    EXPECT_EQ(Primera_Tarjeta(datos), nullptr);
}

}  // namespace
