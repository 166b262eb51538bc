#include "FuzzSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/DString.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "geodesy/TDatum.h"
#include "geodesy/TListaProyecciones.h"
#include "platform/files/Mounts.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

std::string raiz;      // the temporary folder the process made
std::string trabajo;   // the work folder, a few levels below it so that a ".." escape stays inside
std::string datos;     // the program folder
bool iniciado = false;

void Borra_Raiz()
{
    std::error_code ec;
    if (!raiz.empty()) fs::remove_all(raiz, ec);
}

// The host path of rel (backslashes) inside the program folder.
std::string Host(const char* rel)
{
    std::string host = datos + "/" + rel;
    std::replace(host.begin() + static_cast<std::ptrdiff_t>(datos.size()), host.end(), '\\', '/');
    return host;
}

[[noreturn]] void Falla(const std::string& text)
{
    std::fprintf(stderr, "fuzz setup: %s\n", text.c_str());
    std::abort();
}

}  // namespace

void Inicia(unsigned needs)
{
    if (iniciado) return;
    iniciado = true;
    // TMPDIR (scripts/fuzz gives each run a folder of its own there), else a memory file system
    // where there is one, as every input writes and deletes files.
    const char* tmp = std::getenv("TMPDIR");
    const char* carpeta = tmp && *tmp ? tmp : access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string plantilla = std::string(carpeta) + "/orvex-fuzz-XXXXXX";
    if (!mkdtemp(plantilla.data())) Falla("cannot create the work folder");
    raiz = plantilla;
    std::atexit(Borra_Raiz);
    trabajo = raiz + "/a/b/c/d";
    datos = trabajo + "/data";
    for (const char* d : {"data", "docs", "root"}) fs::create_directories(trabajo + "/" + d);
    plat::SetMounts({
        {u"\\OrvexSkyrel", datos, ORVEX_SHIPPED_DATA_DIR, false},
        {u"\\My Documents", trabajo + "/docs", "", false},
        {u"\\", trabajo + "/root", "", false},
    });
    TStringNomFitx::Set_Path_Exe("\\OrvexSkyrel\\orvex.exe");
    Config->Init();
    DString error;
    if ((needs & (kDatums | kProyecciones)) && Lista_Datums->Num() == 0 && !Lista_Datums->Carga(error))
        Falla(std::string("datum table: ") + error.c_str());
    if ((needs & kIdioma) && !Idioma_GPS->Init2(0, error, -1))
        Falla(std::string("language tables: ") + error.c_str());
    if (needs & kProyecciones) Lista_Proyecciones->Inicializa();
    Vacia();
}

void Vacia()
{
    std::error_code ec;
    for (const char* d : {"data", "docs", "root"}) {
        const std::string carpeta = trabajo + "/" + d;
        // A reader may have left a folder without write or search rights.
        for (auto it = fs::recursive_directory_iterator(carpeta, ec); it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec)) chmod(it->path().c_str(), 0700);
        fs::remove_all(carpeta, ec);
        fs::create_directories(carpeta, ec);
    }
    // Everything else the process may have made in the folders above the work folder goes too.
    for (auto it = fs::directory_iterator(raiz, ec); it != fs::directory_iterator(); it.increment(ec))
        if (it->path().filename() != "a") fs::remove_all(it->path(), ec);
}

const std::string& Carpeta_Host()
{
    return datos;
}

TStringNomFitx Nombre(const char* rel)
{
    return TStringNomFitx((std::string("\\OrvexSkyrel\\") + rel).c_str());
}

TStringNomFitx Escribe(const char* rel, const uint8_t* data, size_t n)
{
    const std::string host = Host(rel);
    std::error_code ec;
    fs::create_directories(fs::path(host).parent_path(), ec);
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n));
    out.close();
    if (!out) Falla("cannot write " + host);
    return Nombre(rel);
}

TStringNomFitx Crea_Carpeta(const char* rel)
{
    const std::string host = Host(rel);
    std::error_code ec;
    fs::create_directories(host, ec);
    if (ec) Falla("cannot create " + host);
    return Nombre(rel);
}

std::vector<std::string> Lista_Trabajo()
{
    std::vector<std::string> out;
    std::error_code ec;
    // The whole temporary folder is walked, so that an escape above the work folder shows too.
    for (auto it = fs::recursive_directory_iterator(raiz, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string host = it->path().string();
        if ((trabajo + "/").rfind(host + "/", 0) == 0) continue;  // the work folder or one holding it
        const std::string p = it->path().lexically_relative(trabajo).string();
        if (p == "data" || p == "docs" || p == "root") continue;
        out.push_back(p);
    }
    std::sort(out.begin(), out.end());
    return out;
}

void Comprueba_Escrito(const std::vector<std::string>& allowed, const std::vector<std::string>& allowed_folders)
{
    for (const std::string& p : Lista_Trabajo()) {
        if (std::find(allowed.begin(), allowed.end(), p) != allowed.end()) continue;
        bool dentro = false;
        for (const std::string& f : allowed_folders)
            if (p == f || p.rfind(f + "/", 0) == 0) dentro = true;
        if (!dentro) {
            std::fprintf(stderr, "a reader wrote outside its destination: %s\n", p.c_str());
            std::abort();
        }
    }
}

}  // namespace fuzz
