// TSocketTCP: a small blocking TCP client over the platform's sockets: connects to a host by name
// or address and port, sends a buffer, receives once or until the peer closes, and closes. Every
// wait ends at the platform's deadline; a passed one gives the operation's text + " timeout".
// Every failure is false with a text; nothing is thrown. One thread at a time uses an object;
// Interrumpe alone may come from another.
#pragma once

#include <mutex>

#include "base/DString.h"

class TSocketTCP {
public:
    // RecibeTodo ends with an error past this many bytes.
    static constexpr int kMaxRecibeTodo = 1 << 20;

    // Empty host, port 0, no socket, not connected.
    TSocketTCP();
    TSocketTCP(const TSocketTCP&) = delete;
    TSocketTCP& operator=(const TSocketTCP&) = delete;
    // Cierra.
    ~TSocketTCP();

    // Connects to host and port, then pauses 100 ms; false with the text in error when already
    // connected, the host has no address or no address takes the connection.
    bool Conecta(DString& error);
    // Sends all n bytes of datos; a failure closes the connection.
    bool Envia(const char* datos, int n, DString& error);
    // Receives once: n is the most bytes wanted, then the bytes received (0: the peer closed);
    // buffer is grown to n + 11 bytes, the received ones not terminated.
    bool Recibe(DString& buffer, int& n, DString& error);
    // Appends everything received until the peer closes to texto, pausing 100 ms after each
    // piece; total is the number of bytes appended. False when nothing came, on a receive error
    // or past kMaxRecibeTodo bytes.
    bool RecibeTodo(DString& texto, int& total, DString& error);
    // Ends the connection if there is one; the object may connect again.
    void Cierra();
    // Shuts the connection down from another thread, so that a send or receive blocked on it
    // returns at once with its error; the owner still calls Cierra.
    void Interrumpe();
    // True after a successful Conecta until Cierra or a failed Envia.
    bool Conectado() const { return conectado; }

    DString host;  // the host name or dotted address to connect to
    int puerto;    // the TCP port

private:
    int socket_;               // the platform socket while connected
    bool conectado;
    std::mutex cerrojo;        // Interrumpe against the closing of the socket
};
