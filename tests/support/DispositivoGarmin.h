// A scripted Garmin receiver on the master side of a pseudo-terminal, speaking the Garmin serial
// protocol as a receiver does: it answers the product request with its product data and (when
// its profile has one) a protocol array, acknowledges or refuses packets by rule, serves the
// records it holds on each transfer command and keeps what it is sent, so that an upload can be
// read back. It also answers the commands gpsbabel sends at start (stop PVT 50, time 5,
// position 2), and has modes for an echoing port, PVT streaming before identification and a
// capture played when PVT starts. Frames are built here from the standard, not by the engine.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/PseudoTerminal.h"

class DispositivoGarmin {
public:
    using Reloj = std::chrono::steady_clock;
    // One packet: id and data.
    struct Paquete {
        uint8_t id = 0;
        std::vector<uint8_t> datos;
        bool operator==(const Paquete& o) const { return id == o.id && datos == o.datos; }
    };
    // What the receiver says of itself.
    struct Perfil {
        uint16_t producto = 77;
        int16_t version = 460;
        std::string descripcion = "GPS 12 Software Version 4.60";
        std::vector<std::string> extendidos;                // extended product data (248)
        std::vector<std::pair<char, uint16_t>> protocolos;  // the protocol array; empty: none sent
        bool unit_id = true;                                // answers the unit id request
        uint32_t id_unidad = 3456789012u;
    };
    enum class Modo {
        Normal,
        Eco,         // the port sends back every byte
        PVT_Previo,  // streams PVT from the start, and answers no product request, until it is told to abort
    };

    DispositivoGarmin(PseudoTerminal& pty, Perfil perfil, Modo modo = Modo::Normal)
        : pty(pty), perfil(std::move(perfil)), modo(modo)
    {
        if (pty.Maestro() >= 0) fcntl(pty.Maestro(), F_SETFL, fcntl(pty.Maestro(), F_GETFL) | O_NONBLOCK);
        transmitiendo = modo == Modo::PVT_Previo;
    }
    DispositivoGarmin(const DispositivoGarmin&) = delete;
    DispositivoGarmin& operator=(const DispositivoGarmin&) = delete;
    ~DispositivoGarmin() { Para(); }

    // The stuffed frame of a packet.
    static std::string Trama(uint8_t id, const std::vector<uint8_t>& datos)
    {
        std::string t(1, '\x10');
        unsigned suma = id + datos.size();
        auto pon = [&t](uint8_t b) {
            t += static_cast<char>(b);
            if (b == 0x10) t += '\x10';
        };
        pon(id);
        pon(static_cast<uint8_t>(datos.size()));
        for (uint8_t b : datos) {
            pon(b);
            suma += b;
        }
        pon(static_cast<uint8_t>(256u - (suma & 0xFF)));
        return t + "\x10\x03";
    }

    // Starts answering on a thread of its own.
    void Empieza()
    {
        hilo = std::thread([this] { Corre(); });
    }
    // Stops and ends the thread.
    void Para()
    {
        parar = true;
        if (hilo.joinable()) hilo.join();
    }

    // Every packet the host sent, in order (ACKs and NAKs included).
    std::vector<Paquete> Oidos() const
    {
        std::lock_guard<std::mutex> g(m);
        return oidos;
    }
    // The ids of the packets the host sent.
    std::vector<int> Ids_Oidos() const
    {
        std::vector<int> out;
        for (const Paquete& p : Oidos()) out.push_back(p.id);
        return out;
    }
    // The uploads received, each the packets between its records packet and its transfer complete.
    std::vector<std::vector<Paquete>> Subidas() const
    {
        std::lock_guard<std::mutex> g(m);
        return subidas;
    }
    bool Apagado() const { return apagado.load(); }
    // How many PVT or capture packets went out.
    int PVT_Enviados() const { return pvt_enviados.load(); }

    // ---- Set before Empieza ----
    std::vector<Paquete> balizas;  // served on "transfer waypoints" (35)
    std::vector<Paquete> rutas;    // served on "transfer route" (29, 30, 98)
    std::vector<Paquete> tracks;   // served on "transfer track" (99, 34)
    std::vector<Paquete> vueltas;  // served on "transfer laps" (149)
    std::vector<Paquete> pvt;      // sent in turn while PVT is on (51, 114), one per periodo_pvt_ms
    std::string captura;           // bytes played once when PVT starts, instead of pvt
    int periodo_pvt_ms = 50;
    Paquete fecha_hora{14, {12, 15, 0xE3, 0x07, 20, 0, 46, 57}};  // D600: 2019-12-15 20:46:57
    Paquete posicion{17, std::vector<uint8_t>(16, 0)};             // D700
    std::map<int, int> nak_veces;  // packet id -> times it is refused before it is acknowledged
    std::set<int> sin_respuesta;   // packet ids never answered
    uint32_t espera_ack_ms = 1000;  // how long a packet sent waits for its ACK
    size_t bytes_por_segundo = 0;   // pace of what it writes (0: at once)

private:
    void Corre()
    {
        auto siguiente = Reloj::now();
        size_t turno = 0;
        while (!parar) {
            Oye(5);
            while (!cola.empty() && !parar) {
                const Paquete p = cola.front();
                cola.pop_front();
                Atiende(p);
            }
            if (transmitiendo && Reloj::now() >= siguiente) {
                if (!captura.empty() && pvt_activo) {
                    Escribe(captura);
                    pvt_enviados += 58;
                    transmitiendo = false;
                } else if (!pvt.empty()) {
                    const Paquete& p = pvt[turno++ % pvt.size()];
                    Escribe(Trama(p.id, p.datos));
                    ++pvt_enviados;
                } else {
                    Escribe(Trama(51, std::vector<uint8_t>(64, 0)));
                    ++pvt_enviados;
                }
                siguiente = Reloj::now() + std::chrono::milliseconds(periodo_pvt_ms);
            }
        }
    }

    // Reads what the host wrote for up to ms, queueing the whole packets.
    void Oye(int ms)
    {
        struct pollfd p = {pty.Maestro(), POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0 || !(p.revents & POLLIN)) return;
        char buf[1024];
        const ssize_t n = ::read(pty.Maestro(), buf, sizeof buf);
        if (n <= 0) return;
        if (modo == Modo::Eco) {
            Escribe(std::string(buf, static_cast<size_t>(n)));
            return;
        }
        for (ssize_t i = 0; i < n; ++i) Byte(static_cast<uint8_t>(buf[i]));
    }

    // The frame reader: DLE starts, a doubled DLE is one, an unpaired DLE then ETX ends.
    void Byte(uint8_t b)
    {
        if (!en_trama) {
            if (b == 0x10) {
                en_trama = true;
                dle = false;
                trama.clear();
            }
            return;
        }
        if (dle) {
            dle = false;
            if (b == 0x10) {
                trama.push_back(b);
                return;
            }
            en_trama = false;
            if (b == 0x03) Trama_Completa();
            return;
        }
        if (b == 0x10) dle = true;
        else trama.push_back(b);
    }

    void Trama_Completa()
    {
        if (trama.size() < 3 || trama[1] != trama.size() - 3) return;
        unsigned suma = 0;
        for (uint8_t b : trama) suma += b;
        if ((suma & 0xFF) != 0) {
            Envia(21, {trama[0], 0});
            return;
        }
        Paquete p{trama[0], std::vector<uint8_t>(trama.begin() + 2, trama.end() - 1)};
        {
            std::lock_guard<std::mutex> g(m);
            oidos.push_back(p);
        }
        cola.push_back(std::move(p));
    }

    void Escribe(const std::string& bytes)
    {
        const auto inicio = Reloj::now();
        size_t hecho = 0;
        while (hecho < bytes.size() && !parar) {
            size_t debidos = bytes.size();
            if (bytes_por_segundo > 0) {
                const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Reloj::now() - inicio).count();
                debidos = std::min(bytes.size(), static_cast<size_t>(us * static_cast<int64_t>(bytes_por_segundo) / 1000000) + 1);
            }
            if (debidos > hecho) {
                const ssize_t n = ::write(pty.Maestro(), bytes.data() + hecho, debidos - hecho);
                if (n > 0) {
                    hecho += static_cast<size_t>(n);
                    continue;
                }
                if (n < 0 && errno != EAGAIN && errno != EINTR) return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(bytes_por_segundo > 0 ? 200 : 1000));
        }
    }

    void Envia(uint8_t id, const std::vector<uint8_t>& datos) { Escribe(Trama(id, datos)); }
    void Ack(uint8_t id) { Envia(6, {id, 0}); }

    // Sends a packet and waits for its ACK, sending it again on a NAK or a silence (3 times).
    bool Envia_Con_Ack(const Paquete& p)
    {
        for (int intento = 0; intento < 3 && !parar; ++intento) {
            Envia(p.id, p.datos);
            const auto fin = Reloj::now() + std::chrono::milliseconds(espera_ack_ms);
            bool nak = false;
            while (!parar && Reloj::now() < fin && !nak) {
                Oye(2);
                while (!cola.empty()) {
                    const Paquete r = cola.front();
                    cola.pop_front();
                    if (r.id == 6) return true;  // a receiver takes any ACK for the packet sent
                    if (r.id == 21) {
                        nak = true;
                        break;
                    }
                    diferidos.push_back(r);
                }
            }
        }
        return false;
    }

    // Serves a transfer: the records packet, the records, the transfer complete of the command.
    void Sirve(const std::vector<Paquete>& registros, uint8_t orden)
    {
        const uint16_t n = static_cast<uint16_t>(registros.size());
        if (!Envia_Con_Ack({27, {static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>(n >> 8)}})) return;
        for (const Paquete& p : registros)
            if (!Envia_Con_Ack(p)) return;
        // The host does not acknowledge the transfer complete.
        Envia(12, {orden, 0});
    }

    void Atiende(const Paquete& p)
    {
        if (p.id == 6 || p.id == 21) return;  // an answer nobody waits for
        if (sin_respuesta.count(p.id)) return;
        auto nak = nak_veces.find(p.id);
        if (nak != nak_veces.end() && nak->second > 0) {
            --nak->second;
            Envia(21, {p.id, 0});
            return;
        }
        // An upload's end is recorded before its ACK, on which the host may return at once.
        if (p.id == 12 && en_subida) {
            std::lock_guard<std::mutex> g(m);
            subidas.push_back(subida);
            Guarda(subida);
        }
        Ack(p.id);
        switch (p.id) {
        case 254:
            // A receiver streaming before identification sends its product data only once stopped.
            if (!(modo == Modo::PVT_Previo && transmitiendo)) Identidad();
            break;
        case 10: Orden(p.datos.empty() ? 0xFF : p.datos[0]); break;
        case 27: subida.clear(); en_subida = true; break;
        case 12: en_subida = false; break;
        default:
            if (en_subida) subida.push_back(p);
        }
        while (!diferidos.empty()) {
            const Paquete d = diferidos.front();
            diferidos.erase(diferidos.begin());
            Atiende(d);
        }
    }

    // An upload becomes what the receiver holds, served with the ids it came with (L002's 43
    // and 39 stay).
    void Guarda(const std::vector<Paquete>& s)
    {
        if (s.empty()) return;
        const uint8_t id = s[0].id;
        if (id == 35 || id == 43) balizas = s;
        else if (id == 29 || id == 30 || id == 39) rutas.insert(rutas.end(), s.begin(), s.end());
        else if (id == 99 || id == 34) tracks.insert(tracks.end(), s.begin(), s.end());
    }

    void Identidad()
    {
        std::vector<uint8_t> d = {static_cast<uint8_t>(perfil.producto & 0xFF), static_cast<uint8_t>(perfil.producto >> 8),
                                  static_cast<uint8_t>(perfil.version & 0xFF),
                                  static_cast<uint8_t>((perfil.version >> 8) & 0xFF)};
        d.insert(d.end(), perfil.descripcion.begin(), perfil.descripcion.end());
        d.push_back(0);
        if (!Envia_Con_Ack({255, d})) return;
        for (const std::string& e : perfil.extendidos) {
            std::vector<uint8_t> x(e.begin(), e.end());
            x.push_back(0);
            if (!Envia_Con_Ack({248, x})) return;
        }
        if (perfil.protocolos.empty()) return;
        std::vector<uint8_t> a;
        for (const auto& e : perfil.protocolos) {
            a.push_back(static_cast<uint8_t>(e.first));
            a.push_back(static_cast<uint8_t>(e.second & 0xFF));
            a.push_back(static_cast<uint8_t>(e.second >> 8));
        }
        Envia_Con_Ack({253, a});
    }

    void Orden(uint8_t orden)
    {
        switch (orden) {
        case 0: transmitiendo = false; break;     // abort
        case 2: Envia(posicion.id, posicion.datos); break;
        case 4: Sirve(rutas, orden); break;
        case 5: Envia(fecha_hora.id, fecha_hora.datos); break;
        case 6: Sirve(tracks, orden); break;
        case 7: Sirve(balizas, orden); break;
        case 8: apagado = true; break;
        case 14:
            if (perfil.unit_id) {
                const uint32_t u = perfil.id_unidad;
                Envia(38, {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                           static_cast<uint8_t>(u >> 24)});
            }
            break;
        case 49: transmitiendo = true; pvt_activo = true; break;
        case 50: transmitiendo = false; break;   // stop PVT
        case 117: Sirve(vueltas, orden); break;
        default: break;
        }
    }

    PseudoTerminal& pty;
    Perfil perfil;
    const Modo modo;
    std::thread hilo;
    std::atomic<bool> parar{false};
    std::atomic<bool> apagado{false};
    std::atomic<int> pvt_enviados{0};
    bool transmitiendo = false;
    bool pvt_activo = false;
    bool en_trama = false;
    bool dle = false;
    std::vector<uint8_t> trama;
    std::deque<Paquete> cola;
    std::vector<Paquete> diferidos;
    bool en_subida = false;
    std::vector<Paquete> subida;
    mutable std::mutex m;
    std::vector<Paquete> oidos;
    std::vector<std::vector<Paquete>> subidas;
};
