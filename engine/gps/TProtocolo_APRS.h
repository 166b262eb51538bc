// TProtocolo_APRS: the stations an APRS terminal node controller hears, read from the text lines
// it prints (source call, ">", destination and path, ":", information field). Each report with a
// position becomes a record named after its station (or its object), for the fleet of mobiles.
// Nothing received by radio is authenticated: the texts taken from a line are bounded and
// cleaned, and a call that is no station call makes the line unreadable.
#pragma once

#include <string>

#include "gps/TProtocolo_Terminal.h"

class TConfigPuerto;
class TDatosGPSActual;

class TProtocolo_APRS : public TProtocolo_Terminal {
public:
    // The longest Texto_Extra1 and Texto_Posicion a line gives (bytes).
    static constexpr size_t kMaxTexto = 255;

    // "APRS", no start character, 500 ms a line read, the default short id.
    TProtocolo_APRS();

    // Read interval 300 ms, DTR then RTS raised; true at once.
    bool ConectaP(TEventoGPS* poster, TPuertoCom& puerto, DString& producto, const std::atomic<bool>* parar,
                  int operacion, bool insistir, TErrorPr& error) override;
    // Nothing: the product text stays.
    void Identifica(TEventoGPS* poster, DString& producto, TPuertoCom& puerto, const std::atomic<bool>* parar,
                    bool insistir) override;
    // Reads lines (up to 1000 bytes, 8 empty reads a line) into the last record of lista (one is
    // made when it is empty) until one gives a position: true. Every line over 6 characters
    // becomes Ultimo_Texto, and Ultimo_Texto_Erroneo when it gives none; reading goes on. The
    // monitor's stop ends it with false and the cancel text (code 1).
    bool Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& lista, TPuertoCom& puerto, TMonitorProc* monitor,
                               bool espera, TErrorPr& error, TEventoGPS* poster) override;
    // The transfers throw TErrorPr (code 0) "NOP".
    void Recibe_Tracks(TEventoGPS* poster, VectorP<TVolGPS>& tracks, TPuertoCom& puerto,
                       const std::atomic<bool>* parar, bool peticion, int indice) override;
    void Envia_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto, const std::atomic<bool>* parar) override;
    void Recibe_Balizas(TEventoGPS* poster, TBalizas& lista, TPuertoCom& puerto, const std::atomic<bool>* parar) override;
    void Envia_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                     const std::atomic<bool>* parar) override;
    void Recibe_Rutas(TEventoGPS* poster, VectorP<TRuta>& rutas, TPuertoCom& puerto,
                      const std::atomic<bool>* parar) override;
    void Apaga_GPS(TPuertoCom& puerto) override;
    // 1200, 2400, 4800 and 9600 bit/s; 4800 by default.
    void Velocidades(Vector<int32_t>& lista, int32_t& defecto, DString& nota) const override;
    // -1: the port record's speed applies.
    int32_t Velocidad(TPuertoCom& puerto, int operacion) const override;
    // true, false.
    void Get_Flags(bool& flag1, bool& flag2) override;
    // Positions arrive continuously; a track download would bring waypoints; no clock setting.
    bool Admite_Tiempo_Real() const override;
    bool Tracks_Con_Balizas() const override;
    bool Admite_Poner_Hora() const override;

    // Reads one controller line into record: Nombre_Movil (the source call, or the object's
    // name), Hora now, the position with its fix flag, Texto_Extra1 and Texto_Posicion. False
    // when the line is no report with a position; error is filled only when an embedded NMEA
    // sentence does not frame. puerto gives the receiver datum (null: datum 0).
    static bool Lee_Linea_APRS(const char* linea, TDatosGPSActual& record, const TConfigPuerto* puerto,
                               TErrorPr& error);
    // An uncompressed position: texto's character 0 precedes the latitude "DDMM.mmN", then the
    // symbol table "/" or "\", the longitude "DDDMM.mmE" (at least 19 characters). The
    // position is shifted from datum origen to the current one. False, record unchanged, when
    // the text is not of that form.
    static bool Lee_Posicion_Plana(const char* texto, TDatosGPSActual& record, bool& fix, int origen);
    // A Mic-E position: the latitude in the six characters of the destination call, the
    // longitude in characters 1-3 of the information field. False for a destination under 6
    // characters or a field under 4.
    static bool Lee_Posicion_MicE(const char* info, const char* destino, TDatosGPSActual& record, bool& fix);
    // The digit a Mic-E destination character stands for: "0"-"9", "A"-"J" and "P"-"Y" give
    // 0-9, any other character 0.
    static int Digito_MicE(char c);
    // A compressed position: character 13 "}", base 91 latitude in characters 1-4 and longitude
    // in 5-8 (at least 14 characters). False, record unchanged, otherwise.
    static bool Lee_Posicion_Comprimida(const char* texto, TDatosGPSActual& record, bool& fix);
    // Whether texto is a station call: 1 to 9 letters and digits with at most one "-" (the
    // SSID) inside it.
    static bool Indicativo_Valido(const std::string& texto);
};
