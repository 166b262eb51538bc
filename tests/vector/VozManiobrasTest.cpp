/*
 * Checks which sound files are queued for a distance or a manoeuvre code, and in what order. The
 * prompt functions fill a list of full paths, which Nombres reduces to bare file names for
 * comparison; the last test checks the folder part.
 */
#include "vector/VozManiobras.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The file names (without folder) that the list holds, in order.
std::vector<std::string> Nombres(const VectorP<TStringNomFitx>& lista)
{
    std::vector<std::string> out;
    for (int i = 0; i < lista.Num(); ++i) out.push_back(lista[i].nom_fitx_ext().c_str());
    return out;
}

using Lista = std::vector<std::string>;

TEST(VozManiobras, DistanceAnnouncements)
{
    // The recording is not always the next one up: 70 gives 80, but 349 gives 300 and 950 gives
    // 800. The kilometre files are followed by no meters.wav, and a negative distance gets the
    // same prompt as 40.
    const struct {
        double metros;
        Lista esperados;
    } casos[] = {
        {40, {"after.wav", "50.wav", "meters.wav"}},   {70, {"after.wav", "80.wav", "meters.wav"}},
        {349, {"after.wav", "300.wav", "meters.wav"}}, {950, {"after.wav", "800.wav", "meters.wav"}},
        {1200, {"after.wav", "1Km.wav"}},              {2000, {"after.wav", "3Km.wav"}},
        {99, {"after.wav", "100.wav", "meters.wav"}},  {-5, {"after.wav", "50.wav", "meters.wav"}},
    };
    for (const auto& c : casos) {
        VectorP<TStringNomFitx> lista(0, 10, true);
        Sonidos_Distancia(c.metros, lista);
        EXPECT_EQ(Nombres(lista), c.esperados) << c.metros;
    }
    VectorP<TStringNomFitx> nan(0, 10, true);
    // NaN compares false with every number, yet it must still end in a definite prompt, the 50
    // metre one.
    Sonidos_Distancia(std::nan(""), nan);
    EXPECT_EQ(Nombres(nan), (Lista{"after.wav", "50.wav", "meters.wav"}));
}

TEST(VozManiobras, ManoeuvrePromptsRoundaboutsAndConnector)
{
    VectorP<TStringNomFitx> lista(0, 10, true);
    EXPECT_TRUE(Sonidos_Maniobra(507, lista));
    EXPECT_EQ(Nombres(lista), (Lista{"RbCross.wav", "RbExit3.wav"}));
    DString nombre;
    EXPECT_TRUE(Sonido_Maniobra(507, nombre));
    EXPECT_STREQ(nombre.c_str(), "Roundpoint3");

    // Each call appends to what the list already holds, so three calls build one spoken sentence.
    VectorP<TStringNomFitx> otra(0, 10, true);
    EXPECT_TRUE(Sonidos_Maniobra(202, otra));
    EXPECT_TRUE(Sonidos_Maniobra(kManiobraEntonces, otra));
    EXPECT_TRUE(Sonidos_Maniobra(402, otra));
    EXPECT_EQ(Nombres(otra), (Lista{"TurnRight.wav", "then.wav", "Arrive.wav"}));

    // Codes without a prompt append nothing.
    VectorP<TStringNomFitx> vacia(0, 10, true);
    for (int codigo : {0, 1, 401, 504, 1000, 1500, 513, -1})
        EXPECT_FALSE(Sonidos_Maniobra(codigo, vacia)) << codigo;
    EXPECT_EQ(vacia.Num(), 0);
}

TEST(VozManiobras, FilesLieInTheInstalledPack)
{
    VectorP<TStringNomFitx> lista(0, 10, true);
    ASSERT_TRUE(Sonidos_Maniobra(100, lista));
    DString carpeta = Carpeta_Voz();
    // The folder is joined to the name directly, so Carpeta_Voz must end with its separator.
    EXPECT_EQ(std::string(lista[0].c_str()), std::string(carpeta.c_str()) + "Straight.wav");
    EXPECT_NE(std::string(carpeta.c_str()).find("symbols\\sounds\\current\\"), std::string::npos);
}

}  // namespace
