// The calibrated-map tests: the shipped datum table with WGS 84 current, and a private folder
// mounted as "\Prueba" for the calibration files the tests write and read.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/TConfig.h"
#include "geodesy/TListaProyecciones.h"
#include "geodesy/TProyeccionVirtual.h"
#include "geodesy/TPuntoCoord.h"
#include "maps/TMapa.h"
#include "platform/files/Mounts.h"
#include "support/DatumsEnviados.h"

class MapaFixture : public ::testing::Test {
public:
    // A position.
    static TPuntoCoord P(double lon, double lat)
    {
        TPuntoCoord p;
        p.longitud = lon;
        p.latitud = lat;
        return p;
    }
    // A position given in UTM.
    static TPuntoCoord U(const char* zone, double easting, double northing)
    {
        TPuntoUTM u;
        TZonaUTM z;
        z.Set(zone);
        u.x = easting;
        u.y = northing;
        u.zona = z;
        TPuntoCoord c;
        c.Set_UTM(u);
        return c;
    }
    // The projection text an IMP file states for a projection of that type (and UTM zone).
    static std::string Texto_Proyeccion(int type, const char* zone = nullptr)
    {
        TProyeccion p;
        EXPECT_TRUE(p.Set_Tipo(type));
        if (zone != nullptr) {
            TZonaUTM z;
            z.Set(zone);
            p.Set_Zona(z);
        }
        DString t;
        p.Graba_Parametros(t);
        return t.c_str();
    }

protected:
    static void SetUpTestSuite()
    {
        DString error;
        ASSERT_TRUE(Carga_Datums_Enviados(error)) << error.c_str();
        // The projections read by name, as the engine lists them at start-up.
        previa = Lista_Proyecciones;
        if (Lista_Proyecciones == nullptr || Lista_Proyecciones->Busca_Tipo(kProyLatLon) == nullptr) {
            lista = new TListaProyecciones;
            lista->Inicializa();
            Lista_Proyecciones = lista;
        }
    }
    static void TearDownTestSuite()
    {
        Lista_Proyecciones = previa;
        delete lista;
        lista = nullptr;
    }
    void SetUp() override
    {
        datum_antes = int(Config->Coordenadas.Datum);
        Config->Coordenadas.Datum = 0;
        char plantilla[] = "/tmp/orvex-mapa-XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        carpeta = plantilla;
        plat::SetMounts({{u"\\Prueba", carpeta, "", false}});
    }
    void TearDown() override
    {
        plat::ResetMounts();
        std::error_code ec;
        std::filesystem::remove_all(carpeta, ec);
        Config->Coordenadas.Datum = datum_antes;
    }

public:
    // The host path of a file of the private folder.
    std::string Host(const std::string& name) const { return carpeta + "/" + name; }
    // The engine name of a file of the private folder.
    static TStringNomFitx Nombre(const std::string& name) { return TStringNomFitx(("\\Prueba\\" + name).c_str()); }
    // Writes a file of the private folder.
    void Escribe(const std::string& name, const std::string& text) const
    {
        std::ofstream(Host(name), std::ios::binary) << text;
    }
    // The text of a file of the private folder.
    std::string Texto(const std::string& name) const
    {
        std::ifstream in(Host(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A map read from a calibration file of the private folder; ok and error tell how it went.
    std::unique_ptr<TMapa> Lee(const std::string& name, const std::string& text, bool& ok, DString& error)
    {
        Escribe(name, text);
        auto m = std::make_unique<TMapa>(nullptr);
        ok = m->Lee(Nombre(name), error, nullptr);
        return m;
    }

    std::string carpeta;

private:
    static inline TListaProyecciones* lista = nullptr;
    static inline TListaProyecciones* previa = nullptr;
    int datum_antes = 0;
};
