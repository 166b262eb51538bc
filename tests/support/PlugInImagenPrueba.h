// What the tests of the image reader plug-ins share: the built module's entry points, one open
// raster with its records and the host's image callback, a progress object that stops, and
// GDAL's reading of the same files (its tools run on copies in a private folder, without
// auxiliary files).
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/DString.h"
#include "base/TConfig.h"
#include "graphics/DibIG.h"
#include "maps/TListaMapasPlugIn.h"
#include "maps/TPlugInPeticion.h"
#include "platform/library/LibrarySwitchFake.h"

namespace prueba_plugin {

using FnAbreRaster = bool (*)(const char*, TPlugInRaster*, TPlugInTexto*);
using FnAbreZona = int (*)(TPlugInRaster*, int, int, int, int, int*, int*, TPlugInZona*, TPlugInTexto*,
                           TMonitorProcessPlugIn*);
using FnCierraRaster = void (*)(TPlugInRaster*);

// A module's entry points, bound from its file.
struct Modulo {
    explicit Modulo(const char* ruta) : ruta(ruta)
    {
        handle = dlopen(ruta, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return;
        version = reinterpret_cast<int (*)()>(dlsym(handle, "OrvexPlugIn_Version"));
        version_str = reinterpret_cast<const char* (*)()>(dlsym(handle, "OrvexPlugIn_VersionStr"));
        tipos = reinterpret_cast<const char* (*)()>(dlsym(handle, "OrvexPlugIn_GetTipoArchivos"));
        abre_raster = reinterpret_cast<FnAbreRaster>(dlsym(handle, "OrvexPlugIn_Abre_Raster"));
        abre_zona = reinterpret_cast<FnAbreZona>(dlsym(handle, "OrvexPlugIn_Abre_Zona"));
        cierra_raster = reinterpret_cast<FnCierraRaster>(dlsym(handle, "OrvexPlugIn_Cierra_Raster"));
    }
    const char* ruta;
    void* handle = nullptr;
    int (*version)() = nullptr;
    const char* (*version_str)() = nullptr;
    const char* (*tipos)() = nullptr;
    FnAbreRaster abre_raster = nullptr;
    FnAbreZona abre_zona = nullptr;
    FnCierraRaster cierra_raster = nullptr;
};

inline void Copia(TPlugInTexto* r, const char* texto) { *r->destino = texto; }

// The host's image callback: a TDibIG made from the record.
inline bool Crea_Imagen(TPlugInZona* z)
{
    auto* dib = static_cast<TDibIG*>(z->dib);
    if (!dib->Crea(z->ancho, z->alto, z->bits, z->formato, z->paleta)) {
        z->pixeles = nullptr;
        return false;
    }
    z->pixeles = static_cast<uint8_t*>(dib->GetBits());
    z->bytes_fila = dib->LineSizeBytes();
    return true;
}

inline bool Sin_Imagen(TPlugInZona* z)
{
    z->pixeles = nullptr;
    return false;
}

// A progress object that asks to stop from its n-th question on.
class Parada final : public TMonitorProcessPlugIn {
public:
    explicit Parada(int n) : n(n) {}
    void Start(int) override {}
    void Incre(int) override {}
    bool HayStop() override { return ++preguntas >= n; }
    int n, preguntas = 0;
};

// One open raster of a module with its records.
struct Raster {
    explicit Raster(const Modulo& m) : m(m)
    {
        std::memset(&r, 0, sizeof r);
        r.tamanyo = sizeof r;
        r.indice = -1;
    }
    ~Raster()
    {
        if (m.cierra_raster) m.cierra_raster(&r);
    }
    bool Abre(const std::string& nombre)
    {
        error = "";
        return m.abre_raster(nombre.c_str(), &r, &receptor);
    }
    // A zone at the given size; the result code.
    int Zona(int l, int rt, int t, int b, int w, int h, TMonitorProcessPlugIn* progreso = nullptr,
             bool (*crea)(TPlugInZona*) = Crea_Imagen)
    {
        std::memset(&z, 0, sizeof z);
        z.tamanyo = sizeof z;
        z.dib = &dib;
        z.crea = crea;
        z.escala = -1.0f;
        ancho = w;
        alto = h;
        error = "";
        return m.abre_zona(&r, l, rt, t, b, &ancho, &alto, &z, &receptor, progreso);
    }
    // The whole image at its size.
    int Entera() { return Zona(0, r.ancho - 1, 0, -r.alto - 1, r.ancho, -r.alto); }
    // Pixel (x, y) of the last zone: {grey} for 8 bits, {R, G, B} for 24.
    std::vector<int> Pixel(int x, int y) const
    {
        const uint8_t* p = z.pixeles + size_t(y) * size_t(z.bytes_fila) + size_t(x) * size_t(z.bits / 8);
        if (z.bits == 8) return {p[0]};
        return {p[2], p[1], p[0]};
    }
    std::string Error() const { return error.c_str(); }
    const Modulo& m;
    TPlugInRaster r;
    TPlugInZona z;
    TDibIG dib;
    DString error;
    TPlugInTexto receptor{Copia, &error};
    int ancho = 0, alto = 0;
};

inline std::string Lee_Fichero(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void Escribe_Fichero(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

// A new private folder under /tmp.
inline std::string Carpeta_Privada(const char* nombre)
{
    std::string plantilla = std::string("/tmp/") + nombre + "-XXXXXX";
    std::vector<char> t(plantilla.begin(), plantilla.end());
    t.push_back('\0');
    if (mkdtemp(t.data()) == nullptr) return "";
    return t.data();
}

// Runs a GDAL command line in folder, without auxiliary files and with its messages (standard
// error) discarded; true when it succeeded.
inline bool Gdal(const std::string& carpeta, const std::string& orden)
{
    const std::string completa = "cd '" + carpeta + "' && GDAL_PAM_ENABLED=NO " + orden + " 2>/dev/null";
    return std::system(completa.c_str()) == 0;
}

// GDAL's values of the pixels (x, y) of a file in folder (gdallocationinfo -valonly with the
// options, the points on its stdin): bandas values per point, in point order; empty when the tool
// failed.
inline std::vector<int> Valores_GDAL(const std::string& carpeta, const std::string& fichero,
                                     const std::vector<std::pair<int, int>>& puntos, int bandas,
                                     const std::string& opciones = "")
{
    {
        std::ofstream f(carpeta + "/puntos.txt");
        for (const auto& [x, y] : puntos) f << x << ' ' << y << '\n';
    }
    if (!Gdal(carpeta, "gdallocationinfo -valonly " + opciones + " '" + fichero + "' < puntos.txt > valores.txt")) return {};
    std::istringstream in(Lee_Fichero(carpeta + "/valores.txt"));
    std::vector<int> valores;
    int v;
    while (in >> v) valores.push_back(v);
    if (valores.size() != puntos.size() * size_t(bandas)) return {};
    return valores;
}

// Every pixel of an image of w x h.
inline std::vector<std::pair<int, int>> Todos(int w, int h)
{
    std::vector<std::pair<int, int>> p;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.emplace_back(x, y);
    return p;
}

// The largest difference between the last zone of r (the whole image) and GDAL's values at the
// points; -1 when the bands differ in number.
inline int Diferencia_Maxima(const Raster& r, const std::vector<std::pair<int, int>>& puntos,
                             const std::vector<int>& gdal, int bandas)
{
    int maxima = 0;
    for (size_t i = 0; i < puntos.size(); ++i) {
        const std::vector<int> p = r.Pixel(puntos[i].first, puntos[i].second);
        if (int(p.size()) != bandas) return -1;
        for (int b = 0; b < bandas; ++b) maxima = std::max(maxima, std::abs(p[size_t(b)] - gdal[i * size_t(bandas) + size_t(b)]));
    }
    return maxima;
}

// The plug-in host loads the module (copied as nombre into a library folder under carpeta) with no
// error, and finds it for every raster extension given (in any case); the version text begins
// with version.
inline void Carga_Por_Host(const Modulo& m, const std::string& carpeta, const std::string& nombre,
                           const std::vector<std::string>& extensiones, const std::string& version)
{
    namespace fs = std::filesystem;
    const std::string lib = carpeta + "/lib", temporal = carpeta + "/temp";
    fs::create_directories(lib);
    fs::create_directories(temporal);
    fs::copy_file(m.ruta, lib + "/" + nombre, fs::copy_options::overwrite_existing);
    plat::SetLibraryFolder(lib);
    const std::string temporal_antes = Config->Directorios.Temporal.c_str();
    Config->Directorios.Temporal = temporal.c_str();
    {
        TListaMapasPlugIn lista;
        DString error("stale");
        EXPECT_TRUE(lista.Init_PlugIns(error));
        EXPECT_STREQ(error.c_str(), "");
        EXPECT_EQ(lista.Num_PlugIns(), 1);
        for (const std::string& e : extensiones) {
            std::string mayusculas = e;
            for (char& c : mayusculas) c = char(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_TRUE(lista.Puede_Leer(PLUGIN_RASTER, ("a." + e).c_str())) << e;
            EXPECT_TRUE(lista.Puede_Leer(PLUGIN_RASTER, ("\\Maps\\b." + mayusculas).c_str())) << e;
            EXPECT_FALSE(lista.Puede_Leer(PLUGIN_MAPA, ("a." + e).c_str())) << e;
        }
        const TFormatMapaPlugIn* p = lista.Busca_PlugIn(PLUGIN_RASTER, ("x." + extensiones.front()).c_str());
        EXPECT_NE(p, nullptr);
        if (p != nullptr) {
            EXPECT_EQ(std::string(p->Version_Str().c_str()).rfind(version, 0), 0u) << p->Version_Str().c_str();
        }
        lista.Cierra_Todos();
    }
    Config->Directorios.Temporal = temporal_antes.c_str();
    plat::SetLibraryFolder("");
}

// The checks of an image of 13 x 7 pixels at ruta (its plug-in's texts begin with prefijo) that
// every image plug-in makes of its calls: records the host got wrong, zone sizes out of range, a
// callback that makes no image and a stop asked between rows give false or 0 with a text.
inline void Comprueba_Llamadas(const Modulo& m, const std::string& ruta, const std::string& prefijo)
{
    DString error;
    TPlugInTexto receptor{Copia, &error};
    EXPECT_FALSE(m.abre_raster(ruta.c_str(), nullptr, &receptor));
    EXPECT_EQ(std::string(error.c_str()), prefijo + "no raster record");
    Raster handheld(m);
    handheld.r.tamanyo = 52;
    EXPECT_FALSE(handheld.Abre(ruta));
    EXPECT_EQ(handheld.Error(), prefijo + "the raster record's size 52 is not this plug-in's " + std::to_string(sizeof(TPlugInRaster)));

    Raster r(m);
    ASSERT_TRUE(r.Abre(ruta));
    int w = 13, h = 7;
    EXPECT_EQ(m.abre_zona(&r.r, 0, 12, 0, 6, &w, &h, nullptr, &r.receptor, nullptr), 0);
    EXPECT_EQ(r.Error(), prefijo + "a zone call without its records");
    for (const auto& [zw, zh] : std::vector<std::pair<int, int>>{{0, 7}, {13, 0}, {-5, 7}, {16385, 7}, {13, 1 << 30}}) {
        EXPECT_EQ(r.Zona(0, 12, 0, 6, zw, zh), 0) << zw << "x" << zh;
        EXPECT_EQ(r.Error().rfind(prefijo + "a zone is 1 to 16384 pixels a side", 0), 0u) << r.Error();
    }
    EXPECT_EQ(r.Zona(0, 12, 0, 6, 13, 7, nullptr, Sin_Imagen), 0);
    EXPECT_EQ(r.Error(), prefijo + "the zone image could not be made");
    Parada parada(4);
    EXPECT_EQ(r.Zona(0, 12, 0, 6, 13, 7, &parada), 0);
    EXPECT_EQ(r.Error(), prefijo + "stopped");
    EXPECT_EQ(parada.preguntas, 4);
    Parada nunca(1000);
    EXPECT_EQ(r.Zona(0, 12, 0, 6, 13, 7, &nunca), 1);
    EXPECT_EQ(nunca.preguntas, 7);
    m.cierra_raster(&r.r);
    EXPECT_EQ(r.r.datos, nullptr);
    EXPECT_EQ(r.Zona(0, 12, 0, 6, 13, 7), 0);
    EXPECT_EQ(r.Error(), prefijo + "the raster is not open");
}

}  // namespace prueba_plugin
