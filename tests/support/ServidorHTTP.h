// The loopback web server of the download tests (http_fixture.py), started for one test and
// killed by its destructor; given a certificate and its key it serves https.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

class ServidorHTTP {
public:
    // Asks for https with a certificate of the server's own (made by openssl req).
    struct TLSPropio {};

    // Serves the host folder, over https with the PEM certificate and key when both are given;
    // Puerto() is 0 when the server did not start.
    explicit ServidorHTTP(const std::string& carpeta, const std::string& certificado = "",
                          const std::string& clave = "")
        : esquema(certificado.empty() ? "http" : "https")
    {
        if (certificado.empty()) Arranca({carpeta}, false);
        else Arranca({carpeta, certificado, clave}, false);
    }
    // Serves the host folder over https with a certificate the server makes for 127.0.0.1;
    // Certificado() is the PEM file to trust, and Puerto() 0 when the server did not start.
    ServidorHTTP(const std::string& carpeta, TLSPropio) : esquema("https") { Arranca({carpeta, "--tls"}, true); }
    ~ServidorHTTP()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    ServidorHTTP(const ServidorHTTP&) = delete;
    ServidorHTTP& operator=(const ServidorHTTP&) = delete;

    int Puerto() const { return puerto; }
    // The certificate of a server with its own; empty otherwise.
    const std::string& Certificado() const { return certificado_propio; }
    // "http://127.0.0.1:port" (https for an https server) followed by path.
    std::string Url(const std::string& path) const
    {
        return esquema + "://127.0.0.1:" + std::to_string(puerto) + path;
    }

private:
    // Starts the fixture with the arguments and reads the port (and the certificate's path) it
    // prints.
    void Arranca(const std::vector<std::string>& argumentos, bool con_certificado)
    {
        // Made before the fork: the child of a threaded program only calls exec.
        std::vector<char*> argv = {const_cast<char*>("python3"),
                                   const_cast<char*>(ORVEX_SOURCE_DIR "/tests/support/http_fixture.py")};
        for (const std::string& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        int tubo[2];
        if (pipe(tubo) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(tubo[1], 1);
            close(tubo[0]);
            close(tubo[1]);
            execv("/usr/bin/python3", argv.data());
            _exit(127);
        }
        close(tubo[1]);
        FILE* f = pid > 0 ? fdopen(tubo[0], "r") : nullptr;
        char ruta[4096];
        if (f == nullptr || std::fscanf(f, "%d", &puerto) != 1) puerto = 0;
        else if (con_certificado && std::fscanf(f, "%4095s", ruta) == 1) certificado_propio = ruta;
        else if (con_certificado) puerto = 0;
        if (f) std::fclose(f);
        else close(tubo[0]);
    }

    std::string esquema;
    std::string certificado_propio;
    pid_t pid = -1;
    int puerto = 0;
};
