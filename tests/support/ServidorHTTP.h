// The loopback web server of the download tests (http_fixture.py), started for one test and
// killed by its destructor; given a certificate and its key it serves https.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

class ServidorHTTP {
public:
    // Serves the host folder, over https with the PEM certificate and key when both are given;
    // Puerto() is 0 when the server did not start.
    explicit ServidorHTTP(const std::string& carpeta, const std::string& certificado = "",
                          const std::string& clave = "")
        : esquema(certificado.empty() ? "http" : "https")
    {
        int tubo[2];
        if (pipe(tubo) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(tubo[1], 1);
            close(tubo[0]);
            close(tubo[1]);
            const char* const guion = ORVEX_SOURCE_DIR "/tests/support/http_fixture.py";
            if (certificado.empty())
                execl("/usr/bin/python3", "python3", guion, carpeta.c_str(), static_cast<char*>(nullptr));
            else
                execl("/usr/bin/python3", "python3", guion, carpeta.c_str(), certificado.c_str(), clave.c_str(),
                      static_cast<char*>(nullptr));
            _exit(127);
        }
        close(tubo[1]);
        FILE* f = fdopen(tubo[0], "r");
        if (f == nullptr || std::fscanf(f, "%d", &puerto) != 1) puerto = 0;
        if (f) std::fclose(f);
    }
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
    // "http://127.0.0.1:port" (https for an https server) followed by path.
    std::string Url(const std::string& path) const
    {
        return esquema + "://127.0.0.1:" + std::to_string(puerto) + path;
    }

private:
    std::string esquema;
    pid_t pid = -1;
    int puerto = 0;
};
