// The files page: a folder of track files listed flat or grouped by the dates their names
// begin with, folders listed whatever their names, and the tick that loads and unloads a file
// through the top element of the tree.
#include "data/TManagerFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/DString.h"
#include "platform/MountFixture.h"

namespace {

constexpr int32_t kTipoTrack = 0;

// The top element of a tree: loads and unloads files, remembering what it was asked.
class Documento : public TElementoGPS {
public:
    Documento() : TElementoGPS(TOG_GENERICO, nullptr) {}
    TElementoGPS* LoadElement(TStringNomFitx& name) override
    {
        cargados.push_back(name.c_str());
        return carga ? &elemento : nullptr;
    }
    bool DeleteElement(TElementoGPS* child) override
    {
        borrados.push_back(child);
        return borra;
    }
    TElementoGPS elemento{TOG_TRACK, nullptr};
    bool carga = true;
    bool borra = true;
    std::vector<std::string> cargados;
    std::vector<TElementoGPS*> borrados;
};

class TManagerFilesTest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        MakeDir("docs/Tracks");
        raiz.Set_Path("\\My Documents\\Tracks");
        raiz.es_carpeta = true;
        raiz.nombre_mostrado = "Recorded";
    }
    void Fichero(const std::string& name) { Write("docs/Tracks/" + name); }

    Documento documento;
    TManagerFiles raiz{&documento, kTipoTrack};
};

// The display names of a node's children, listing it first.
std::vector<std::string> Nombres(TManagerFiles& n)
{
    VectorP<TElementoGPS> hijos;
    n.ObtenHijos(hijos);
    std::vector<std::string> r;
    for (int i = 0; i < hijos.Num(); ++i) {
        DString t;
        hijos[i].Nom__Elemento(t);
        r.push_back(t.c_str());
    }
    return r;
}

TEST_F(TManagerFilesTest, TenFilesListFlatAndOnlyTheWantedType)
{
    for (int d = 1; d <= 10; ++d) Fichero("2024-01-" + std::string(d < 10 ? "0" : "") + std::to_string(d) + ".trk");
    Fichero("notes.txt");
    Fichero("route.rte");
    Fichero(".hidden.trk");
    EXPECT_EQ(raiz.TieneHijos(), 1);  // a folder not yet listed
    const std::vector<std::string> nombres = Nombres(raiz);
    ASSERT_EQ(nombres.size(), 10u);
    EXPECT_EQ(nombres.front(), "2024-01-01.trk");
    EXPECT_EQ(nombres.back(), "2024-01-10.trk");
    EXPECT_TRUE(raiz.listado);
    EXPECT_EQ(raiz.TieneHijos(), 10);
    TManagerFiles& f = raiz.hijos[0];
    EXPECT_STREQ(f.Get_Nombre().c_str(), "\\My Documents\\Tracks\\2024-01-01.trk");
    EXPECT_FALSE(f.es_carpeta);
    EXPECT_EQ(f.GetPadre(), &raiz);
    EXPECT_EQ(f.nivel_fecha, -1);
    // Listing again appends the same children.
    EXPECT_EQ(Nombres(raiz).size(), 10u);
    EXPECT_EQ(raiz.hijos.Num(), 10);
}

TEST_F(TManagerFilesTest, FoldersAreListedWhateverTheirNameAndStopTheGrouping)
{
    for (int d = 10; d <= 21; ++d) Fichero("2024-01-" + std::to_string(d) + ".igc");
    MakeDir("docs/Tracks/old.flights");
    MakeDir("docs/Tracks/.cache");
    Write("docs/Tracks/old.flights/2020-05-05.plt");
    const std::vector<std::string> nombres = Nombres(raiz);
    ASSERT_EQ(nombres.size(), 13u);  // 12 files flat beside the folder
    EXPECT_EQ(nombres.back(), "old.flights");
    TManagerFiles& carpeta = raiz.hijos[12];
    EXPECT_TRUE(carpeta.es_carpeta);
    EXPECT_FALSE(carpeta.listado);
    EXPECT_EQ(carpeta.TieneHijos(), 1);
    EXPECT_EQ(Nombres(carpeta), std::vector<std::string>{"2020-05-05.plt"});
    // Icons and ticks: a file can be ticked, a folder cannot.
    int icono = 0;
    TStringNomFitx ruta("x");
    EXPECT_EQ(carpeta.GetIcon(icono, ruta), nullptr);
    EXPECT_EQ(icono, TManagerFiles::kIconoCarpeta);
    EXPECT_TRUE(ruta.IsEmpty());
    raiz.hijos[0].GetIcon(icono, ruta);
    EXPECT_EQ(icono, TManagerFiles::kIconoFichero);
    EXPECT_FALSE(carpeta.Visible_Modificable());
    EXPECT_TRUE(raiz.hijos[0].Visible_Modificable());
    // A file node lists nothing.
    EXPECT_TRUE(Nombres(raiz.hijos[0]).empty());
    EXPECT_EQ(raiz.hijos[0].TieneHijos(), 0);
}

TEST_F(TManagerFilesTest, ElevenFilesOfTwoYearsMakeTwoYearGroups)
{
    for (int d = 1; d <= 5; ++d) Fichero("2023-06-0" + std::to_string(d) + ".trk");
    for (int d = 1; d <= 6; ++d) Fichero("2024-02-0" + std::to_string(d) + ".trk");
    Fichero("flight.trk");  // no leading date: stays outside the groups
    Fichero("0000-01-01.trk");  // year 0 is no date either
    EXPECT_EQ(Nombres(raiz), (std::vector<std::string>{"2023", "2024", "0000-01-01.trk", "flight.trk"}));
    TManagerFiles& g = raiz.hijos[0];
    EXPECT_TRUE(g.es_carpeta);
    EXPECT_TRUE(g.listado);
    EXPECT_EQ(g.nivel_fecha, TManagerFiles::kNivelAnyo);
    EXPECT_EQ(g.valor_fecha, 2023);
    EXPECT_EQ(g.GetPadre(), &raiz);
    ASSERT_EQ(g.hijos.Num(), 5);
    EXPECT_EQ(g.hijos[0].GetPadre(), &g);
    EXPECT_EQ(raiz.hijos[1].hijos.Num(), 6);  // ten or fewer: no months
    EXPECT_EQ(raiz.hijos[1].hijos[0].nivel_fecha, -1);
}

TEST_F(TManagerFilesTest, LargeGroupsSplitByMonthThenByDay)
{
    // 2024: 11 files in March (of which 11 on the 15th) and 2 in April; 2025: 1 file.
    for (int i = 0; i < 11; ++i) Fichero("2024-03-15 " + std::to_string(10 + i) + ".trk");
    Fichero("2024-03-16.trk");
    Fichero("2024-04-01.trk");
    Fichero("2024-04-02.trk");
    Fichero("2025-01-01.trk");
    EXPECT_EQ(Nombres(raiz), (std::vector<std::string>{"2024", "2025"}));
    TManagerFiles& anyo = raiz.hijos[0];
    EXPECT_EQ(Nombres(anyo), (std::vector<std::string>{"2024-03", "2024-04"}));
    TManagerFiles& marzo = anyo.hijos[0];
    EXPECT_EQ(marzo.nivel_fecha, TManagerFiles::kNivelMes);
    EXPECT_EQ(marzo.valor_fecha, 3);
    EXPECT_EQ(Nombres(marzo), (std::vector<std::string>{"2024-03-15", "2024-03-16"}));
    TManagerFiles& dia = marzo.hijos[0];
    EXPECT_EQ(dia.nivel_fecha, TManagerFiles::kNivelDia);
    EXPECT_EQ(dia.hijos.Num(), 11);  // the day level is not split again
    EXPECT_EQ(dia.hijos[0].hijos.Num(), 0);
    EXPECT_EQ(anyo.hijos[1].hijos.Num(), 2);
}

TEST_F(TManagerFilesTest, FiveThousandDatedFilesGroupInAtMostThreeLevels)
{
    int n = 0;
    for (int y = 2020; y < 2025; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 28 && n < 5000; d += 1, ++n) {
                char nombre[64];
                snprintf(nombre, sizeof nombre, "%04d-%02d-%02d.trk", y, m, d);
                Fichero(nombre);
            }
    for (int i = 0; n < 5000; ++i, ++n) Fichero("2024-07-07 " + std::to_string(i) + ".trk");
    int ficheros = 0;
    int profundidad = 0;
    std::function<void(TManagerFiles&, int)> recorre = [&](TManagerFiles& nodo, int nivel) {
        for (int i = 0; i < nodo.hijos.Num(); ++i) {
            TManagerFiles& h = nodo.hijos[i];
            if (h.es_carpeta) {
                EXPECT_EQ(h.nivel_fecha, nivel);
                recorre(h, nivel + 1);
            } else {
                ++ficheros;
                if (nivel > profundidad) profundidad = nivel;
            }
        }
    };
    raiz.Lista();
    recorre(raiz, 0);
    EXPECT_EQ(ficheros, 5000);
    EXPECT_LE(profundidad, 3);
    EXPECT_EQ(raiz.hijos.Num(), 5);
}

TEST_F(TManagerFilesTest, TickingLoadsAndUnloadsThroughTheTopElement)
{
    Fichero("a.trk");
    raiz.Lista();
    TManagerFiles& f = raiz.hijos[0];
    EXPECT_FALSE(f.Get_Flags() & TElementoGPS::kFlagVisible);
    f.Visible_Modificado();
    ASSERT_EQ(documento.cargados, std::vector<std::string>{"\\My Documents\\Tracks\\a.trk"});
    EXPECT_EQ(f.cargado, &documento.elemento);
    EXPECT_TRUE(f.Get_Flags() & TElementoGPS::kFlagVisible);
    // An unload the document refuses keeps the element.
    documento.borra = false;
    f.Visible_Modificado();
    EXPECT_EQ(f.cargado, &documento.elemento);
    EXPECT_TRUE(f.Get_Flags() & TElementoGPS::kFlagVisible);
    documento.borra = true;
    f.Visible_Modificado();
    EXPECT_EQ(documento.borrados.size(), 2u);
    EXPECT_EQ(f.cargado, nullptr);
    EXPECT_FALSE(f.Get_Flags() & TElementoGPS::kFlagVisible);
    // A load that fails leaves the file unticked.
    documento.carga = false;
    f.Visible_Modificado();
    EXPECT_EQ(f.cargado, nullptr);
    EXPECT_FALSE(f.Get_Flags() & TElementoGPS::kFlagVisible);
    // A node without a top element does nothing.
    TManagerFiles suelto(nullptr, kTipoTrack);
    suelto.Set_Path("\\My Documents\\Tracks\\a.trk");
    suelto.Visible_Modificado();
    EXPECT_EQ(suelto.cargado, nullptr);
    EXPECT_EQ(documento.cargados.size(), 2u);
}

}  // namespace
