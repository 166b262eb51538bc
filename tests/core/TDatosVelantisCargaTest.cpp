// The document's loads by file name: a relief or a route already held is found again; one that
// does not read leaves nothing in the document, its error shown or handed back.
#include <gtest/gtest.h>

#include <string>

#include "DocumentoSinVisor.h"
#include "base/TConfig.h"
#include "core/TCargador.h"
#include "data/BalizasFixture.h"
#include "maps/TRelieves.h"
#include "platform/ui/MessageBoxFake.h"
#include "tracks/TRuta.h"

namespace {

class CargaDocumentoTest : public BalizasFixture {
protected:
    void SetUp() override
    {
        BalizasFixture::SetUp();
        Cargador_Activo().Pon_Callback_MessageBox(nullptr, nullptr);
    }
    plat::MessageBoxFake ui;
};

std::string Utf8(const std::u16string& s) { return std::string(s.begin(), s.end()); }

TEST_F(CargaDocumentoTest, ReliefsAreFoundOrReadAndAFailureLeavesNothing)
{
    DocumentoSinVisor doc;
    auto* propio = new TRelieve(&doc.Relieves());
    propio->Set_Nombre(Doc("a.rdem"));
    doc.Relieves().Anyade_Relieve(propio);
    DString error;
    // Held already (the name in another case): the same relief, nothing read.
    EXPECT_EQ(doc.Busca_o_Crea_Relieve(Doc("A.RDEM"), error, true, "", false), propio);
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_TRUE(ui.Boxes().empty());

    // A file no reader takes yet: no relief, the reader's error handed back or shown.
    Write("docs/b.rdem", "x");
    struct Caso {
        const char* opciones;
        bool en_linea, con_mensaje;
    } casos[] = {{"", true, false}, {"/nothread", false, false}, {"", false, true}};
    for (const Caso& c : casos) {
        ui.Clear();
        error = "";
        EXPECT_EQ(doc.Busca_o_Crea_Relieve(Doc("b.rdem"), error, c.con_mensaje, c.opciones, c.en_linea), nullptr);
        EXPECT_EQ(doc.Relieves().Num_Dems(), 1);
        EXPECT_EQ(doc.ajustes, 0);
        const auto boxes = ui.Boxes();
        if (c.con_mensaje) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(Utf8(boxes[0].text), "Load: Command not implemented");
            EXPECT_EQ(boxes[0].flags, uint32_t(kEstiloIconoStop));
        } else {
            EXPECT_STREQ(error.c_str(), "Load: Command not implemented");
            EXPECT_TRUE(boxes.empty());
        }
    }
    // A web address fails without a word, even with the message asked.
    ui.Clear();
    EXPECT_EQ(doc.Busca_o_Crea_Relieve(TStringNomFitx("http://host/c.rdem"), error, true, "", true), nullptr);
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_EQ(doc.Relieves().Num_Dems(), 1);
}

TEST_F(CargaDocumentoTest, RoutesAreFoundOrReadAndAFailureLeavesNothing)
{
    DocumentoSinVisor doc;
    auto* propia = new TRuta(&doc.rutas);
    propia->Set_Nombre(Doc("a.rte"));
    doc.rutas.Anyade(propia);
    EXPECT_EQ(doc.Busca_o_Crea_Ruta(Doc("A.rte")), propia);

    Write("docs/b.rte", "x");
    DString error;
    EXPECT_EQ(doc.Busca_o_Crea_Ruta(Doc("b.rte"), &error), nullptr);
    EXPECT_STREQ(error.c_str(), "Load: Command not implemented");
    EXPECT_EQ(doc.Busca_o_Crea_Ruta(Doc("b.rte")), nullptr);
    EXPECT_EQ(doc.rutas.elementos.Num(), 1);
    EXPECT_EQ(doc.ajustes, 0);
    error = "x";
    EXPECT_EQ(doc.Busca_o_Crea_Ruta(TStringNomFitx("http://host/c.rte"), &error), nullptr);
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_TRUE(ui.Boxes().empty());
}

}  // namespace
