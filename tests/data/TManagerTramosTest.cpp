// The route-leg page over a route double: the fields of a free and an on-road leg, the leg's
// symbol and text as its kind-3 attachment, the route's answers for the point, the page links,
// and pages that outlive the route or its point (run under AddressSanitizer).
#include "data/TManagerTramos.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PaginasFixture.h"
#include "PaginasPrueba.h"
#include "data/Baliza.h"
#include "data/Contenedor.h"
#include "data/TCampos.h"
#include "data/TContenedorManager.h"
#include "data/TCoordsManager.h"
#include "data/TElementoSubCampos.h"
#include "data/TValCampo.h"
#include "tracks/TRuta.h"

namespace {

using paginas::Campos;
using paginas::Lee;
using paginas::Pon;

// A route of four points; points 2 and 3 lie on the on-road segment that starts at point 1, and
// only points 1 to 3 hold on-road values.
class RutaDoble : public TElementoGPS, public TRutaTramos {
public:
    RutaDoble() : TElementoGPS(TOG_RUTA, nullptr)
    {
        for (int i = 0; i < 4; ++i) puntos.Inserta_En(new TBaliza(this));
    }
    TElementoGPS& Elemento_Ruta() override { return *this; }
    TBaliza* Punto_Ruta(int index) override { return index >= 0 && index < puntos.Num() ? &puntos[index] : nullptr; }
    int Primer_Punto_Segmento(int index) override { return index >= 1 && index <= 3 ? 1 : index; }
    bool Texto_OnRoad(int index, DString& text) override
    {
        if (!OnRoad(index)) return false;
        text = textos[index].c_str();
        return true;
    }
    bool Entero_OnRoad(int index, int16_t& value) override
    {
        if (!OnRoad(index)) return false;
        value = enteros[index];
        return true;
    }
    bool Numero_OnRoad(int index, uint32_t& value) override
    {
        if (!OnRoad(index)) return false;
        value = numeros[index];
        return true;
    }
    bool Pon_Texto_OnRoad(int index, const char* text) override { return OnRoad(index) && (textos[index] = text, true); }
    bool Pon_Entero_OnRoad(int index, int16_t value) override { return OnRoad(index) && (enteros[index] = value, true); }
    bool Pon_Numero_OnRoad(int index, uint32_t value) override { return OnRoad(index) && (numeros[index] = value, true); }
    void Pon_Adjunto_Tramo(int index, const char* file, const char* text) override
    {
        adjuntos.push_back(std::to_string(index) + ":" + file + "|" + text);
        if (TBaliza* b = Punto_Ruta(index)) ::Pon_Adjunto_Tramo(*b, file, text);
    }
    bool Retorna_Val_Campo_Punto(TEnumCampo field, int point, TValCampo& value, bool, bool) override
    {
        preguntas.push_back({field, point});
        value.texto = "route";
        return field != 999;
    }
    void TeModifique() override
    {
        ++modificaciones;
        TElementoGPS::TeModifique();
    }

    VectorP<TBaliza> puntos{4, 4, true};
    std::map<int, std::string> textos;
    std::map<int, int16_t> enteros;
    std::map<int, uint32_t> numeros;
    std::vector<std::string> adjuntos;
    std::vector<std::pair<TEnumCampo, int>> preguntas;
    int modificaciones = 0;

private:
    static bool OnRoad(int index) { return index >= 1 && index <= 3; }
};


using TManagerTramosTest = DatosFixture;

TEST_F(TManagerTramosTest, FreeLegFieldsAndTheLegAttachment)
{
    RutaDoble ruta;
    TManagerTramos* m = TManagerTramos::Get_Manager(&ruta, 2, false);
    ASSERT_EQ(m, Tramos_Manager);
    EXPECT_EQ(m->GetPadre(), &ruta);
    EXPECT_EQ(m->tramo, &ruta.puntos[2]);
    EXPECT_EQ(Campos(*m), (std::vector<TEnumCampo>{331, 97, 24, 34, 35, 717}));
    EXPECT_TRUE(Lee(*m, 331).texto.IsEmpty());
    // Symbol, then text: each write sets the attachment from both kept values.
    ASSERT_TRUE(Pon(*m, 331, "\\symbols\\flag.bmp"));
    ASSERT_TRUE(Pon(*m, 97, "Turn left"));
    EXPECT_EQ(ruta.adjuntos, (std::vector<std::string>{"2:\\symbols\\flag.bmp|", "2:\\symbols\\flag.bmp|Turn left"}));
    EXPECT_EQ(ruta.modificaciones, 2);
    EXPECT_STREQ(Lee(*m, 331).texto.c_str(), "\\symbols\\flag.bmp");
    EXPECT_STREQ(Lee(*m, 97).texto.c_str(), "Turn left");
    bool ok = false;
    EXPECT_TRUE(Lee(*m, 332, &ok).texto.IsEmpty());
    EXPECT_TRUE(ok);
    // Another leg's page starts from that leg's own attachment, not from the last page's values.
    TManagerTramos::Get_Manager(&ruta, 0, false);
    ASSERT_TRUE(Pon(*m, 97, "Start"));
    EXPECT_EQ(ruta.adjuntos.back(), "0:|Start");
    TManagerTramos::Get_Manager(&ruta, 2, false);
    EXPECT_STREQ(m->simbolo.c_str(), "\\symbols\\flag.bmp");
    // Any other field is the route's answer for the point; a refused change still marks the
    // route modified first.
    EXPECT_STREQ(Lee(*m, 34).texto.c_str(), "route");
    Lee(*m, 999, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ruta.preguntas, (std::vector<std::pair<TEnumCampo, int>>{{34, 2}, {999, 2}}));
    const int antes = ruta.modificaciones;
    EXPECT_FALSE(Pon(*m, 34, "x"));
    EXPECT_EQ(ruta.modificaciones, antes + 1);
    EXPECT_FALSE(m->Campo_Global_Editable(34));
    EXPECT_FALSE(m->Campo_Global_Editable(35));
    EXPECT_TRUE(m->Campo_Global_Editable(331));
    EXPECT_EQ(m->Magnitud_Campo(24), 27);
    EXPECT_EQ(m->Magnitud_Campo(717), 27);
    EXPECT_EQ(m->Magnitud_Campo(97), ::Magnitud_Campo(97));
}

TEST_F(TManagerTramosTest, OnRoadLegStartsItsSegmentAndReadsTheOnRoadValues)
{
    RutaDoble ruta;
    TManagerTramos* m = TManagerTramos::Get_Manager(&ruta, 3, true);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->indice_tramo, 1);
    EXPECT_EQ(m->tramo, &ruta.puntos[1]);
    EXPECT_EQ(Campos(*m), (std::vector<TEnumCampo>{169, 160, 113}));
    ASSERT_TRUE(Pon(*m, 113, "Main Street"));
    ASSERT_TRUE(Pon(*m, 169, "", 4000000000.0));
    ASSERT_TRUE(Pon(*m, 160, "", 0));
    EXPECT_STREQ(Lee(*m, 113).texto.c_str(), "Main Street");
    EXPECT_EQ(Lee(*m, 169).numero, 4000000000.0);
    bool ok = false;
    EXPECT_TRUE(Lee(*m, 160, &ok).texto.IsEmpty());  // below 1: shown empty
    EXPECT_TRUE(ok);
    ASSERT_TRUE(Pon(*m, 160, "", 12));
    EXPECT_STREQ(Lee(*m, 160).texto.c_str(), "12");
    // Numbers outside their types, and fields not on the page, change nothing.
    struct Caso {
        TEnumCampo campo;
        double numero;
    };
    for (const Caso& c : {Caso{160, 40000}, Caso{160, -40000}, Caso{169, -1}, Caso{169, 5e9}, Caso{331, 1}}) {
        SCOPED_TRACE(c.campo);
        EXPECT_FALSE(Pon(*m, c.campo, "", c.numero));
    }
    EXPECT_EQ(ruta.enteros[1], 12);
    EXPECT_EQ(ruta.numeros[1], 4000000000u);
    Lee(*m, 331, &ok);
    EXPECT_FALSE(ok);
    // A point without on-road values answers false.
    TManagerTramos::Get_Manager(&ruta, 0, true);
    Lee(*m, 113, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Pon(*m, 169, "", 1));
}

TEST_F(TManagerTramosTest, PageLinksOwnedByTheRouteAndThePoint)
{
    RutaDoble ruta;
    ruta.puntos[1].posicion.longitud = 2;
    ruta.puntos[1].posicion.latitud = 41;
    TManagerTramos* m = TManagerTramos::Get_Manager(&ruta, 1, false);
    auto* coords = static_cast<TCoordsManager*>(m->Retorna_Val_Campo_Elemento(24));
    ASSERT_EQ(coords, Coords_Manager);
    EXPECT_EQ(coords->GetPadre(), &ruta);
    EXPECT_EQ(coords->punto, &ruta.puntos[1].posicion);
    EXPECT_FALSE(coords->Campo_Global_Editable(2508));
    auto* adjuntos = static_cast<TContenedorManager*>(m->Retorna_Val_Campo_Elemento(717));
    ASSERT_EQ(adjuntos, Contenedor_Manager);
    EXPECT_EQ(adjuntos->GetPadre(), &ruta.puntos[1]);
    EXPECT_EQ(adjuntos->hueco, &ruta.puntos[1].contenedor);
    EXPECT_EQ(m->Retorna_Val_Campo_Elemento(97), nullptr);
    // Outside the route: no leg, no links.
    TManagerTramos::Get_Manager(&ruta, 9, false);
    EXPECT_EQ(m->tramo, nullptr);
    EXPECT_EQ(m->Retorna_Val_Campo_Elemento(24), nullptr);
}

// Every page bound to data of an element that dies reads empty afterwards: AddressSanitizer
// would report a read of the freed element.
TEST_F(TManagerTramosTest, PagesOutlivingTheirDataReadEmpty)
{
    auto ruta = std::make_unique<RutaDoble>();
    TManagerTramos* m = TManagerTramos::Get_Manager(ruta.get(), 1, false);
    auto* coords = static_cast<TCoordsManager*>(m->Retorna_Val_Campo_Elemento(24));
    auto* adjuntos = static_cast<TContenedorManager*>(m->Retorna_Val_Campo_Elemento(717));
    ASSERT_TRUE(Pon(*adjuntos, 2851, "a.wav"));
    // The leg's point dies: its attachments and coordinates pages let go, and so does the leg.
    ruta->puntos.Elimina(1);
    EXPECT_EQ(adjuntos->lista, nullptr);
    EXPECT_EQ(coords->punto, nullptr);
    EXPECT_EQ(m->tramo, nullptr);
    bool ok = true;
    Lee(*coords, 2514, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Pon(*adjuntos, 2851, "b.wav"));
    EXPECT_TRUE(Lee(*adjuntos, 2851).texto.IsEmpty());

    // The route dies with pages bound to it and to a waypoint of its own.
    TManagerTramos::Get_Manager(ruta.get(), 2, false);
    m->Retorna_Val_Campo_Elemento(24);
    TBaliza& b = ruta->puntos[0];
    TElementoSubCampos* grupo = TElementoSubCampos::Get_Manager(&b, 718);
    grupo->campos.Anyade(718);
    ruta.reset();
    EXPECT_EQ(m->GetPadre(), nullptr);
    EXPECT_TRUE(Campos(*m).empty());
    Lee(*m, 34, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Pon(*m, 97, "x"));
    EXPECT_EQ(m->Retorna_Val_Campo_Elemento(24), nullptr);
    VectorP<TValCampo> lista(0, 10, true);
    EXPECT_FALSE(m->Get_Lista_Campo(nullptr, 331, lista));
    EXPECT_EQ(coords->GetPadre(), nullptr);
    Lee(*coords, 2504, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(coords->Get_Lista_Campo(nullptr, 2504, lista));
    EXPECT_EQ(grupo->GetPadre(), nullptr);
    EXPECT_TRUE(Campos(*grupo).empty());
    Lee(*grupo, 718, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(lista.Num(), 0);
}

}  // namespace
