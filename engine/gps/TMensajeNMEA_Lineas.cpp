// The waypoint, route and track lines of the Magellan, MLR and PBR devices: their builders and
// readers on TMensajeNMEA.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/Digitos.h"
#include "base/TConfig.h"
#include "data/Baliza.h"
#include "data/GarminIcon.h"
#include "data/TBalizasBase.h"
#include "geodesy/TPuntoCoord.h"
#include "gps/TErrorPr.h"
#include "gps/TMensajeNMEA.h"
#include "tracks/TPuntVol.h"
#include "tracks/TRuta.h"

namespace {

// The datum in which the Magellan and PBR devices exchange positions: the table's first.
constexpr int kDatumDispositivo = 0;
// The current datum: the MLR lines take it as it stands.
constexpr int kDatumActual = -1;
constexpr double kPieMetros = 0.3048;
// Altitudes written or read as missing.
constexpr float kSinAltitud = -9999;
// The MLR symbol letter of a waypoint whose symbol has none.
constexpr char kLetraMLRDefecto = '5';

// The text upper-cased as ASCII with the characters above 127 removed.
DString Mayusculas_Sin_Acentos(const DString& texto)
{
    DString t(texto);
    t.Elimina_Caracteres_128();
    t.A_Mayusculas(false);
    return t;
}

DString Trim(const char* texto)
{
    DString t(texto);
    t.Saca_Espacios_AntesDespues();
    return t;
}

// A time of hhmmss and a date of ddmmyy (year 2000 + yy), both whole; false, hora untouched,
// unless both read to a valid time.
bool Hora_Fecha(const std::string& hms, const std::string& dmy, TTempsUTC& hora)
{
    int h = 0, mi = 0, se = 0, d = 0, mo = 0, a = 0;
    if (!Digitos(hms, 0, 2, h) || !Digitos(hms, 2, 2, mi) || !Digitos(hms, 4, 2, se)) return false;
    if (!Digitos(dmy, 0, 2, d) || !Digitos(dmy, 2, 2, mo) || !Digitos(dmy, 4, 2, a)) return false;
    TTempsUTC t;
    t.year = 2000 + a;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.seconds = static_cast<float>(se);
    if (!t.Is_Valid() || d > TTemps::Days_In_Month(mo, t.year)) return false;
    hora = t;
    return true;
}

// An altitude field in metres, from feet when the unit field begins with "F" or "f".
double Altitud_Campo(const char* valor, const char* unidad)
{
    double a = CDString(valor).atof(false);
    if (!std::isfinite(a)) a = 0;
    if (unidad[0] == 'F' || unidad[0] == 'f') a *= kPieMetros;
    return a;
}

// Appends the four position fields (latitude, "N"/"S", longitude, "E"/"W") of the position
// shifted to datum, 3 decimals of a minute.
void Anyade_Posicion(Vector<DString>& campos, const TPuntoCoord& posicion, int datum)
{
    DString lat, lon;
    char ns = 'N', ew = 'E';
    TMensajeNMEA::Texto_Posicion(posicion, lat, ns, lon, ew, datum, 3);
    campos.Insert(lat);
    campos.Insert(DString("") + ns);
    campos.Insert(lon);
    campos.Insert(DString("") + ew);
}

[[noreturn]] void Falla(const char* mensaje, const TMensajeNMEA& m)
{
    Lanza_ErrorPr(1, mensaje, m.Texto.c_str());
}

// Appends copies of the waypoints of lista named by nombres to ruta; a missing one throws code 0
// with mensaje after the ones before it were added.
void Anyade_Nombrados(const TBalizasBase& lista, TRuta& ruta, const DString& nombre, const char* mensaje)
{
    const int i = lista.Busca_Por_Nombre(nombre.c_str());
    if (i < 0) Lanza_ErrorPr(0, mensaje, "");
    std::unique_ptr<TBaliza> copia(new TBaliza(&ruta));
    copia->Asigna(lista[i]);
    ruta.Anyade_Baliza(copia.release());
}

}  // namespace

DString Nombre_Envio_Baliza(const TBaliza& baliza)
{
    const int modo = Config ? static_cast<int>(Config->Balizas.Mode_Sending_Names) : 0;
    if (modo == 1) return baliza.nombre_baliza;
    if (modo == 2) return baliza.comentario;
    DString t(baliza.nombre_baliza);
    t << " " << baliza.comentario;
    return t;
}

DString TMensajeNMEA::Texto_Ancho(const DString& texto, int n)
{
    std::string s(texto.c_str());
    s.resize(static_cast<size_t>(n > 0 ? n : 0), ' ');
    return DString(s.c_str());
}

// ---- Builders ----

void TMensajeNMEA::Genera_PMGNWPL(const TBaliza& baliza)
{
    Anyade_Posicion(Campos_Salida, baliza.posicion, kDatumDispositivo);
    const double alt = baliza.posicion.altitud;
    DString a;
    a.Dsprintf("%d", alt < -200 || !std::isfinite(alt) || alt > 1e6 ? 0 : static_cast<int>(alt));
    Campos_Salida.Insert(a);
    Campos_Salida.Insert(DString("M"));
    Campos_Salida.Insert(baliza.Nombre_Mayusculas());
    Campos_Salida.Insert(baliza.comentario);
    Campos_Salida.Insert(DString(TGarminIcon::Busca_Letra_Magellan(baliza.simbolo.c_str())));
}

void TMensajeNMEA::Genera_PMGNRTE(const TRuta& ruta, int lineas, int linea)
{
    DString n;
    n.Dsprintf("%d", lineas);
    Campos_Salida.Insert(n);
    n = "";
    n.Dsprintf("%d", linea);
    Campos_Salida.Insert(n);
    Campos_Salida.Insert(DString("c"));
    n = "";
    n.Dsprintf("%d", static_cast<int>(ruta.numero_ruta));
    Campos_Salida.Insert(n);
    for (int i = 0; i < ruta.Num_Balizas(); ++i) {
        Campos_Salida.Insert(ruta[i].Nombre_Mayusculas());
        // The icon field after each name, which the receivers and our reader expect.
        Campos_Salida.Insert(DString("a"));
    }
}

void TMensajeNMEA::Genera_PMGNTRK(const TPuntVol& punto)
{
    Anyade_Posicion(Campos_Salida, punto.posicion, kDatumDispositivo);
    const double alt = punto.Best_Altitude();
    DString t;
    t.Dsprintf("%d", std::isfinite(alt) && std::fabs(alt) < 1e6 ? static_cast<int>(alt) : 0);
    Campos_Salida.Insert(t);
    Campos_Salida.Insert(DString("M"));
    const TTempsUTC& h = punto.tiempo;
    t = "";
    t.Dsprintf("%02d%02d%02d.00", h.hour, h.minute, static_cast<int>(h.seconds));
    Campos_Salida.Insert(t);
    Campos_Salida.Insert(DString("A"));
    // The track name, empty: the date is the field after it.
    Campos_Salida.Insert(DString(""));
    t = "";
    t.Dsprintf("%02d%02d%02d", h.day, h.month, ((h.year % 100) + 100) % 100);
    Campos_Salida.Insert(t);
}

void TMensajeNMEA::Genera_WPL_MLR(const TBaliza& baliza)
{
    Anyade_Posicion(Campos_Salida, baliza.posicion, kDatumActual);
    const int32_t numero = TGarminIcon::Busca_Numero_MLR(baliza.simbolo.c_str());
    const char letra = numero > 32 && numero < 127 ? static_cast<char>(numero) : kLetraMLRDefecto;
    DString campo = Texto_Ancho(baliza.Nombre_Mayusculas(), 6);
    campo << letra << baliza.comentario;
    Campos_Salida.Insert(campo);
}

void TMensajeNMEA::Genera_GPRTE(const TRuta& ruta, int lineas, int indice)
{
    DString n;
    n.Dsprintf("%d", lineas);
    Campos_Salida.Insert(n);
    n = "";
    n.Dsprintf("%d", indice + 1);
    Campos_Salida.Insert(n);
    Campos_Salida.Insert(DString("C"));
    n = "";
    n.Dsprintf("%02d", static_cast<int>(ruta.numero_ruta));
    Campos_Salida.Insert(n);
    for (int i = 5 * indice; i < 5 * indice + 5 && i < ruta.Num_Balizas(); ++i)
        Campos_Salida.Insert(Mayusculas_Sin_Acentos(ruta[i].nombre_baliza));
}

void TMensajeNMEA::Genera_WPR(const TBaliza& baliza)
{
    Anyade_Posicion(Campos_Salida, baliza.posicion, kDatumDispositivo);
    Campos_Salida.Insert(DString(""));
    DString nombre = Nombre_Envio_Baliza(baliza);
    nombre.Elimina_Caracteres_128();
    Campos_Salida.Insert(Texto_Ancho(nombre, 17));
    const double alt = baliza.posicion.altitud;
    DString a;
    a.Dsprintf("%04d", alt < 0 || !std::isfinite(alt) || alt > 1e6 ? 0 : static_cast<int>(alt));
    Campos_Salida.Insert(a);
}

// ---- Readers ----

void TMensajeNMEA::Lee_PMGNWPL(TBaliza& baliza) const
{
    if (Num_Campos() < 8) Falla("NMEA-Mag: Error en el mensaje WPL", *this);
    if (!Lee_Posicion(Campo(1), Campo(2), Campo(3), Campo(4), baliza.posicion, kDatumDispositivo))
        Falla("NMEA-Mag: Position syntax Error", *this);
    baliza.posicion.altitud = static_cast<float>(Altitud_Campo(Campo(5), Campo(6)));
    baliza.nombre_baliza = Campo(7);
    baliza.comentario = Campo(8);
    if (Num_Campos() > 9) baliza.simbolo = TGarminIcon::Busca_Nombre_Magellan(Campo(9));
}

void TMensajeNMEA::Lee_PMGNRTE(const TBalizasBase& lista, TRuta& ruta, int& lineas, int& linea,
                               bool con_nombre) const
{
    if (Num_Campos() < 6) Falla("NMEA-Mag: Error en el mensaje NMEA GGA", *this);
    lineas = CDString(Campo(1)).atoi();
    linea = CDString(Campo(2)).atoi();
    if (DString(Campo(3)) != "c") return;
    ruta.numero_ruta = CDString(Campo(4)).atoi();
    ruta.Set_Nombre(TStringNomFitx(Campo(con_nombre ? 5 : 4)));
    for (int i = con_nombre ? 6 : 5; i < Num_Campos(); ++i) {
        const DString nombre = Trim(Campo(i));
        if (nombre.IsEmpty() || nombre == "a") continue;
        Anyade_Nombrados(lista, ruta, nombre, "NMEA-Mag: Baliza de ruta no encontrada");
    }
}

void TMensajeNMEA::Lee_PMGNTRK(TPuntVol& punto) const
{
    if (Num_Campos() < 7) Falla("NMEA-Mag: Error en el mensaje NMEA PMGNTRK", *this);
    if (!Lee_Posicion(Campo(1), Campo(2), Campo(3), Campo(4), punto.posicion, kDatumDispositivo))
        Falla("NMEA-Mag: Position syntax Error", *this);
    punto.posicion.altitud = punto.altitud_gps = punto.altitud_baro = kSinAltitud;
    const double a = Altitud_Campo(Campo(5), Campo(6));
    if (std::fabs(a) >= 1 && std::fabs(a) < 1e6) punto.posicion.altitud = punto.altitud_gps = static_cast<float>(a);
    // Without both a time of day and a date the point has no usable time: it stays null.
    punto.tiempo = TTempsUTC();
    if (Num_Campos() > 10 && std::strlen(Campo(7)) >= 9 && std::strlen(Campo(10)) >= 6)
        Hora_Fecha(Campo(7), Campo(10), punto.tiempo);
}

void TMensajeNMEA::Lee_WPL_MLR(TBaliza& baliza) const
{
    if (Num_Campos() < 6) Falla("NMEA-MLR: Error en el mensaje WPL", *this);
    if (!Lee_Posicion(Campo(1), Campo(2), Campo(3), Campo(4), baliza.posicion, kDatumActual))
        Falla("NMEA-MLR: Position syntax Error", *this);
    const std::string campo(Campo(5));
    if (campo.size() < 10) Falla("NMEA-MLR: Error en el mensaje WPL: ultima palabra corta", *this);
    baliza.nombre_baliza = Trim(campo.substr(0, 6).c_str());
    const char letra[2] = {campo[6], 0};
    const char* simbolo = TGarminIcon::Busca_Nombre_MLR(static_cast<unsigned char>(campo[6]));
    baliza.simbolo = simbolo && *simbolo ? simbolo : letra;
    std::string comentario = campo.substr(7);
    while (!comentario.empty() && comentario.back() == '-') comentario.pop_back();
    baliza.comentario = comentario.c_str();
}

void TMensajeNMEA::Lee_GPRTE(const TBalizasBase& lista, TRuta& ruta, int& lineas, int& linea) const
{
    // The last line of a route may name fewer than five points.
    if (Num_Campos() < 6) Falla("NMEA-MLR: Error en el mensaje GPRTE", *this);
    lineas = CDString(Campo(1)).atoi();
    linea = CDString(Campo(2)).atoi();
    ruta.numero_ruta = CDString(Campo(4)).atoi();
    DString nombre("RTE");
    nombre << Campo(4);
    ruta.Set_Nombre(TStringNomFitx(nombre.c_str()));
    for (int i = 5; i <= 9 && i < Num_Campos(); ++i) {
        const DString n = Trim(Campo(i));
        if (!n.IsEmpty()) Anyade_Nombrados(lista, ruta, n, "NMEA-MLR: Baliza de ruta no encontrada");
    }
}

void TMensajeNMEA::Lee_WPWPL(TPuntVol& punto, int& numero) const
{
    if (Num_Campos() < 6) Falla("NMEA-MLR: Error en el mensaje NMEA WPWPL", *this);
    if (!Lee_Posicion(Campo(1), Campo(2), Campo(3), Campo(4), punto.posicion, kDatumActual))
        Falla("NMEA-MLR:Position syntax Error", *this);
    const std::string campo(Campo(5));
    if (campo.size() < 10) Falla("NMEA-MLR:Error en el mensaje WPL: ultima palabra corta", *this);
    numero = 0;
    Digitos(campo, 2, 4, numero);
    if (campo[7] == 'A')
        punto.flags |= 1;
    else
        punto.flags &= static_cast<uint8_t>(~1u);
    int alt = 0;
    if (Digitos(campo, 9, 6, alt)) punto.posicion.altitud = punto.altitud_gps = static_cast<float>(alt);
    if (campo.size() >= 29) Hora_Fecha(campo.substr(16, 6), campo.substr(23, 6), punto.tiempo);
}

void TMensajeNMEA::Lee_WPR(TBaliza& baliza) const
{
    if (Num_Campos() < 6) Falla("NMEA-Compeo: Error in message WPR", *this);
    if (!Lee_Posicion(Campo(1), Campo(2), Campo(3), Campo(4), baliza.posicion, kDatumDispositivo))
        Falla("NMEA-Compeo: Position syntax Error", *this);
    if (*Campo(5) == 0 && Num_Campos() >= 7) {
        // Our own lines: field 5 empty, the name in 6.
        baliza.nombre_baliza = Trim(Campo(6));
    } else {
        baliza.nombre_baliza = Campo(5);
        if (Num_Campos() >= 7) baliza.comentario = Campo(6);
    }
    baliza.posicion.altitud = Num_Campos() < 8 ? kSinAltitud : static_cast<float>(CDString(Campo(7)).atoi());
}
