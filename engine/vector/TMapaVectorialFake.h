// TMapaVectorialFake: the in-memory vector map of the tests. It answers the address search from
// a small table of cities and streets (with house-number ranges), the letters that may follow,
// a keyboard, POI categories and POIs, and counts the searches and their ends. Only the test
// library holds it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vector/TMapaVectorialBase.h"

class TMapaVectorialFake : public TMapaVectorialBase {
public:
    // A street of a city: its name, its house-number range and its two ends.
    struct Calle {
        DString nombre;
        int32_t primero = 0;  // lowest house number
        int32_t ultimo = 0;   // highest house number
        TPuntoCoord inicio;   // the place of number primero
        TPuntoCoord fin;      // the place of number ultimo
    };
    // A city: its name, its place and its streets.
    struct Ciudad {
        DString nombre;
        TPuntoCoord posicion;
        std::vector<Calle> calles;
    };
    // A point of interest of a category (type code).
    struct POI {
        int32_t tipo = 0;
        DString nombre;
        DString texto;
        TPuntoCoord posicion;
    };

    // An empty map of parent covering the whole world, with the default keyboard.
    explicit TMapaVectorialFake(TElementoGPS* parent = nullptr);

    // ---- The tables ----
    // Appends a city and returns its entry (the city_index of its geocodes, from 1 on).
    int Anyade_Ciudad(const DString& name, const TPuntoCoord& position);
    // Appends a street to city (an entry from Anyade_Ciudad).
    void Anyade_Calle(int city, const DString& name, int32_t first, int32_t last, const TPuntoCoord& start,
                      const TPuntoCoord& end);
    // Appends a POI category: a sub-layer of parent, or of the top layer "POIs" (made on first
    // use) when parent is null.
    TCapaPolilineas* Anyade_Categoria(TCapaPolilineas* parent, const DString& name, int32_t type);
    // Appends a point of interest of the type code.
    void Anyade_POI(int32_t type, const DString& name, const DString& text, const TPuntoCoord& position);
    // The keyboard the address input is given.
    void Set_Teclado(const std::u16string& keyboard) { teclado = keyboard; }
    // The number of road networks the map claims.
    void Set_Redes(int count) { redes = count; }
    const std::vector<Ciudad>& Ciudades() const { return ciudades; }

    // ---- Reading ----
    // The answer of Lee_Mapa_Vectorial: true, or false with text as its error.
    void Set_Lectura(bool ok, const DString& text = DString()) { lectura_ok = ok, error_lectura = text; }
    // The metres per pixel Get_Factor_Detalle answers, floored as a real map floors it.
    void Set_Factor_Detalle(double factor) { factor_detalle = factor; }
    // The projection Get_Proyeccion answers (not owned; null: none).
    void Set_Proyeccion(const TProyeccion* projection) { proyeccion = projection; }

    // ---- What the tests read ----
    int Num_Busquedas() const { return busquedas; }
    int Num_Cierres() const { return cierres; }
    // The files Lee_Mapa_Vectorial and Lee_Capas_Fichero were given, in call order.
    const std::vector<DString>& Mapas_Leidos() const { return mapas_leidos; }
    const std::vector<DString>& Capas_Leidas() const { return capas_leidas; }

    // ---- The vector map's operations ----
    // Cities when the query's street and street_short are empty (the city text matched at the
    // start of any word of a name, letters compared without case), else the streets of the
    // query's city_index, or of the city named exactly when it is below 1 (the street text matched likewise; with kBuscaNumero and a number inside
    // a street's range, its place between the ends). The exact name comes first, the others in
    // table order; at most maximum appended; next gets the letters that may follow, in increasing
    // code. True when anything matched.
    bool Busca_Calle(TGeoCode& query, VectorP<TGeoCode>& results, int flags, int maximum, DString& next) override;
    void Cierra_Busqueda_Calles() override { ++cierres; }
    bool Tiene_Indice_Calles() const override { return !ciudades.empty(); }
    std::u16string Teclado_Calles() const override { return teclado; }
    int Tiene_Red() const override { return redes; }
    // The POIs of the type code, nearest first, with their distance; the category's sub-layers.
    void Busca_Tipo_En_Punto(const TPuntoCoord& position, int32_t type, Vector<TGeoCode>& results,
                             VectorP<TElementoGPS>& elements, TMonitorProc* monitor) override;

    // The answer Set_Lectura gave; the name recorded.
    bool Lee_Mapa_Vectorial(const TStringNomFitx& name, DString& error, TMonitorProc* monitor, bool header_only) override;
    // The name recorded; true.
    bool Lee_Capas_Fichero(const TStringNomFitx& name) override;
    double Get_Factor_Detalle() override;
    const TProyeccion* Get_Proyeccion() const override { return proyeccion; }

private:
    bool lectura_ok = true;
    DString error_lectura;
    double factor_detalle = kFactorDetalleMinimo;
    const TProyeccion* proyeccion = nullptr;
    std::vector<DString> mapas_leidos;
    std::vector<DString> capas_leidas;
    std::vector<Ciudad> ciudades;
    std::vector<POI> pois;
    std::u16string teclado;
    int redes = 0;
    int busquedas = 0;
    int cierres = 0;
};
