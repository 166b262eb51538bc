// Runs the main program (or the run command) as its own process for the start-up tests: the
// arguments and extra environment given, its standard output and error kept, a time limit, and
// each run with a private runtime folder (the single-instance lock and socket) and data folder.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// A temporary folder of mode 0700, removed with its files.
struct CarpetaTemporal {
    CarpetaTemporal()
    {
        char plantilla[] = "/tmp/orvex-app-XXXXXX";
        if (mkdtemp(plantilla)) ruta = plantilla;
    }
    ~CarpetaTemporal()
    {
        std::error_code ec;
        std::filesystem::remove_all(ruta, ec);
    }
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;
    std::string ruta;
};

// What a finished run left.
struct Resultado {
    int estado = -1;       // the exit status; -1 when it did not end by itself (killed at the limit)
    int senyal = 0;        // the signal that ended it, else 0
    std::string salida;    // standard output
    std::string errores;   // standard error
};

// A process of the program, started at construction.
class Proceso {
public:
    // argv[0] is the program's path; env entries ("NAME=value") are added to (or replace those of)
    // the test's environment; names in quitar are left out.
    Proceso(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::vector<std::string>& quitar = {})
    {
        std::vector<std::string> entorno;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            const std::string nombre = v.substr(0, v.find('='));
            bool fuera = false;
            for (const std::string& q : quitar) fuera = fuera || q == nombre;
            for (const std::string& n : env) fuera = fuera || n.substr(0, n.find('=')) == nombre;
            if (!fuera) entorno.push_back(v);
        }
        for (const std::string& n : env) entorno.push_back(n);
        std::vector<char*> a, e;
        for (const std::string& s : argv) a.push_back(const_cast<char*>(s.c_str()));
        a.push_back(nullptr);
        for (const std::string& s : entorno) e.push_back(const_cast<char*>(s.c_str()));
        e.push_back(nullptr);
        posix_spawn_file_actions_t acciones;
        posix_spawn_file_actions_init(&acciones);
        posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&acciones, 1, (carpeta.ruta + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&acciones, 2, (carpeta.ruta + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&pid, a[0], &acciones, nullptr, a.data(), e.data()) != 0) pid = 0;
        posix_spawn_file_actions_destroy(&acciones);
    }
    ~Proceso()
    {
        if (pid > 0 && !terminado) {
            kill(pid, SIGKILL);
            int s;
            waitpid(pid, &s, 0);
        }
    }
    Proceso(const Proceso&) = delete;
    Proceso& operator=(const Proceso&) = delete;

    // Whether it started.
    bool Iniciado() const { return pid > 0; }
    // Sends the signal.
    void Senyal(int s) const
    {
        if (pid > 0) kill(pid, s);
    }
    // True once cond holds, checked every 20 ms for up to ms milliseconds.
    static bool Espera_Hasta(const std::function<bool()>& cond, int ms)
    {
        for (int t = 0; t < ms; t += 20) {
            if (cond()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return cond();
    }
    // Waits up to ms milliseconds for the end (then kills it); what it left.
    Resultado Espera(int ms)
    {
        Resultado r;
        int s = 0;
        const bool fin = pid > 0 && Espera_Hasta([&] { return waitpid(pid, &s, WNOHANG) == pid; }, ms);
        if (!fin && pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &s, 0);
        } else if (fin) {
            if (WIFEXITED(s)) r.estado = WEXITSTATUS(s);
            if (WIFSIGNALED(s)) r.senyal = WTERMSIG(s);
        }
        terminado = true;
        r.salida = Lee(carpeta.ruta + "/out");
        r.errores = Lee(carpeta.ruta + "/err");
        return r;
    }
    // What it wrote to standard error so far.
    std::string Errores() const { return Lee(carpeta.ruta + "/err"); }

private:
    static std::string Lee(const std::string& ruta)
    {
        std::ifstream in(ruta, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    CarpetaTemporal carpeta;
    pid_t pid = 0;
    bool terminado = false;
};

// Whether the library folder of the build (beside the engine) holds a PNG reader plug-in, which
// the engine's start-up requires.
inline bool Hay_PlugIn_PNG() { return std::filesystem::exists(ORVEX_ENGINE_DIR "/OrvexPlugIn_PNG.so"); }

// The environment of a run: its own runtime and data folders, no display.
inline std::vector<std::string> Entorno_Run(const std::string& runtime, const std::string& datos)
{
    return {"XDG_RUNTIME_DIR=" + runtime, "ORVEX_DATA_DIR=" + datos, "ORVEX_DOCUMENTS_DIR=" + datos + "/docs",
            "SDL_AUDIODRIVER=dummy"};
}
