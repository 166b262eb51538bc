/*
 * Gets the positions and messages of mobiles from a web service over HTTP instead of a serial
 * port. ConectaP logs in and keeps the session id; Consulta then polls in a loop, asking for the
 * service's state when the server time is unknown or a refresh is due, and then for positions,
 * until a reply brings records or an error or stop ends it. Peticion_Servidor fetches a reply and
 * judges it by its first word, and Lee_Respuesta_Datos turns the other words into records.
 * Session, server time and polling interval stay in the object between calls. The broadcast
 * variant also filters out old records.
 */
#include "gps/TProtocolo_ZPL.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/ClienteHTTP.h"
#include "base/RegistraComun.h"
#include "base/TConfig.h"
#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TMonitorProc.h"
#include "base/TRegistra.h"
#include "base/TextoURL.h"
#include "base/VersionPrograma.h"
#include "geodesy/TDatum.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "platform/sound/MessageBeep.h"
#include "platform/threads/Priority.h"
#include "platform/threads/Thread.h"

// Shared by all objects of the protocol, the broadcast one included: Consulta adds one per round,
// and a count divisible by kCadaEstado brings a state request, whichever object reached it.
uint32_t TProtocolo_ZPL::contador_polls = 0;

namespace {

constexpr char kErrorSinLogin[] = "Error , no hay login";
constexpr char kErrorSinPosicion[] = "Error , no hay posicion propia";
constexpr char kErrorStop[] = "Error orden STOP";
constexpr char kErrorSinPuntos[] = "Error, no hay puntos tras el get";
constexpr char kErrorFaltaF[] = "Error: Mensaje incompleto. Falta F.";
constexpr char kErrorConexion[] = "Error de Conexion con ZPL: ";
constexpr char kErrorVacio[] = "rx vacio";
constexpr char kErrorLoginMal[] = "Error parseando respuesta de login";
constexpr char kErrorSinSesion[] = "No se ha recibido session_id";
constexpr char kExcepcion[] = "Exception in TProtocolo_ZPL::Pregunta_Datos_Actual";
constexpr char kExcepcionBroadcast[] = "Exception in TProtocolo_ZPL_Broadcast::Pregunta_Datos_Actual";
// Error line codes of the engine log.
constexpr int kErrLoginError = 1001;
constexpr int kErrLoginFallo = 1003;
constexpr int kErrPeticion = 1004;
// The shortest B word, and the characters of it that are read.
constexpr int kMinPosicion = 41;
constexpr int kMaxPosicion = 43;
// A D word holds its letter, two digits of code and at least three of value.
constexpr int kMinAlarma = 6;
// Eight hexadecimal digits fill the 32 bits that Lee_Hex writes into; a higher limit would let the
// value wrap.
constexpr int kMaxHexAlarma = 8;
constexpr int kIntentos = 3;
// A session younger than this needs no new login (s).
constexpr double kSesionReciente = 60;
constexpr uint32_t kEsperaLogin = 1000;
constexpr uint32_t kEsperaPoll = 1000;
constexpr int kCadaEstado = 10;
// Degrees travel as whole hundred-thousandths: 9000000 is 90 degrees and 18000000 is 180.
constexpr int32_t kMaxLatitud = 9000000;
constexpr int32_t kMaxLongitud = 18000000;

// The exchange log regInterMLP.log in the program folder, made on first use for the process.
TRegistra& Registro_Intercambio()
{
    // A function static is initialised once even when two threads get here together. The log is
    // not deleted, so the reference stays valid until the process ends.
    static TRegistra* registro = [] {
        TRegistra* r = new TRegistra(TStringNomFitx("regInterMLP.log"));
        Quita_Registro_Global_Si(r);
        r->Inicia();
        return r;
    }();
    return *registro;
}

// An exchange log entry: the name, the request and the reply, the local time.
void Registra_Intercambio(const char* entrada, const DString& url, const DString& respuesta)
{
    DString texto(entrada);
    texto << ": tx=" << url << "\r\nrx=" << respuesta << "\r\n" << TRegistra::Texto_Hora() << "\r\n";
    // The request carries the session id in its sid parameter, so the entry goes through
    // Oculta_Sesion before it is written.
    Registro_Intercambio().Registra(Oculta_Sesion(texto.c_str()).c_str(), false);
}

// An error line of the engine log.
void Linea_Error(int codigo, const DString& url, const DString& respuesta, const char* descripcion)
{
    DString texto("MLPErr:errcode=");
    texto << codigo << " tx=" << url << "  rx=" << respuesta << "  descr=" << descripcion;
    RegistraComun(Oculta_Sesion(texto.c_str()).c_str(), true);
}

// The digits of [p, p + n) as a number; false unless all are digits and it fits.
bool Lee_Digitos(const char* p, int n, uint64_t limite, uint64_t& v)
{
    if (n <= 0) return false;
    v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return false;
        v = v * 10 + uint64_t(p[i] - '0');
        // Testing the limit at each digit also keeps the product within 64 bits. With the limit
        // 9000000, "9000001" fails on its last digit. After a false, v may hold part of the
        // number.
        if (v > limite) return false;
    }
    return true;
}

// A whole signed 32-bit decimal.
bool Lee_Entero(const char* texto, int32_t& v)
{
    const bool negativo = *texto == '-';
    uint64_t n = 0;
    // The negative limit is one higher, so "-2147483648" is accepted and "2147483648" is not. A
    // lone "-" leaves no digits and fails, as does a "+". v keeps its value on failure.
    if (!Lee_Digitos(texto + negativo, int(std::strlen(texto + negativo)), negativo ? 0x80000000ull : 0x7FFFFFFFull, n))
        return false;
    // The sign is applied in 64 bits because 2147483648 has no positive 32-bit form to negate.
    v = negativo ? int32_t(-int64_t(n)) : int32_t(n);
    return true;
}

// Hexadecimal digits only, at most max of them.
bool Lee_Hex(const char* p, int n, int max, uint32_t& v)
{
    if (n <= 0 || n > max) return false;
    v = 0;
    for (int i = 0; i < n; ++i) {
        const char c = p[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return false;
        v = v * 16 + uint32_t(d);
    }
    return true;
}

// A plain file name: no separators, no "..", no control characters, not empty.
bool Es_Nombre_Simple(const char* nombre)
{
    if (*nombre == 0 || std::strstr(nombre, "..")) return false;
    // Read as unsigned bytes: with a signed char, accented letters above 0x7F would be negative
    // and fall under the control character test.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(nombre); *p; ++p)
        if (*p < 0x20 || *p == 0x7F || *p == '/' || *p == '\\' || *p == ':') return false;
    return true;
}

// Seconds since t (a null t: long ago).
double Segundos_Desde(const TTempsUTC& t)
{
    TTempsUTC ahora;
    ahora.Set_Ahora();
    return (ahora - t).seconds;
}

// Appends the channel parameter: "X611=" as written, its value percent-encoded.
void Pon_Canal(const DString& canal, DString& url)
{
    static const char kPrefijo[] = "X611=";
    url << "&channel=";
    // The "=" of the prefix must reach the service as it is, so only what follows it is encoded.
    // An empty channel still sends the parameter, without a value.
    if (std::strncmp(canal.c_str(), kPrefijo, sizeof kPrefijo - 1) == 0) {
        url << kPrefijo;
        Codifica_URL(canal.c_str() + sizeof kPrefijo - 1, url);
    } else {
        Codifica_URL(canal.c_str(), url);
    }
}

}  // namespace

TProtocolo_ZPL::TProtocolo_ZPL() : TProtocolo_ZPL("Orvex-Friends", "Friends") {}

TProtocolo_ZPL::TProtocolo_ZPL(const char* nombre, const char* id) : TProtocolo(nombre, id)
{
    // 30 s without a configuration; zero or a negative setting becomes 0, since the intervals are
    // unsigned. intervalo_config stays as the floor under which the service's G word cannot bring
    // intervalo.
    const int t = Config ? Config->GPRS.GPRS_Sending_Timing.GetValor() : 30;
    intervalo_config = t > 0 ? uint32_t(t) : 0;
    intervalo = intervalo_config;
}

TProtocolo_ZPL::~TProtocolo_ZPL() = default;

void TProtocolo_ZPL::Set_X611(const char* texto)
{
    // An empty channel is more than a missing parameter: Pregunta_Estado and Pregunta_Posiciones
    // choose their script by whether canal is empty.
    if (texto == nullptr || *texto == 0) {
        canal = "";
        return;
    }
    canal = "X611=";
    canal << texto;
}

DString TProtocolo_ZPL::Parametros_Login() const
{
    DString q("?login=");
    Codifica_URL(Config ? Config->GPRS.GPRS_User_Name.c_str() : "", q);
    return q;
}

DString TProtocolo_ZPL_Broadcast::Parametros_Login() const
{
    // A fixed name takes the place of the configured user, so this login does not depend on
    // GPRS_User_Name.
    return DString("?login=BROADCAST");
}

TClienteHTTP& TProtocolo_ZPL::Cliente()
{
    // Made on the first request and then kept for the later ones. The size limit is set here,
    // once, and so holds for the login, the polls and the error reports alike.
    if (!cliente) {
        cliente = std::make_unique<TClienteHTTP>(nullptr);
        cliente->limite_bytes = kMaxRespuestaZPL;
    }
    return *cliente;
}

bool TProtocolo_ZPL::Url_Servicio(const char* ruta, DString& url, DString& error) const
{
    if (!Url_Host(Config ? Config->Servidor_Broadcast2.c_str() : "", url, error)) return false;
    url << ruta;
    return true;
}

DString TProtocolo_ZPL::Texto_Error_Servidor(const char* valor)
{
    // Codes outside the table, such as 410, end in the "Unknown error" text with the received
    // value cut to kMaxTextoRemoto. In the 406 text, \xD3 is the accented O of Latin-1; the escape
    // ends at the N only because N is no hexadecimal digit.
    static const struct {
        int codigo;
        const char* texto;
    } kMensajes[] = {
        {404, "404 NO SE HA PODIDO INTRODUCIR LA SESSION O ESTA REPETIDO"},
        {405, "405 EL CLIENTE NO ESTA EN LA BASE DE DATOS"},
        {406, "406 LA AUTENTICACI\xD3N NO ES CORRECTA"},
        {407, "407 ERROR NO SE PUDO ACTUALIZAR EL DESLOGUEO"},
        {408, "408 ERROR no se entraron todos los datos de entrada para desloguear"},
        {409, "409 NO SE PUSO SESSION_ID que este abierta"},
        {411, "411 NO SE HA PODIDO ELIMINAR SESIONES ANTERIORES"},
        {420, "420 SESION FINALIZADA POR FALTA DE PETICIONES"},
        {500, "500 Internal server error"},
    };
    const char* v = valor ? valor : "";
    uint32_t codigo = 0;
    if (Lee_Natural32(v, codigo))
        for (const auto& m : kMensajes)
            if (uint32_t(m.codigo) == codigo) return DString(m.texto);
    DString texto("Unknown error: ");
    texto << Texto_Remoto(v, kMaxTextoRemoto);
    return texto;
}

// Takes "PRMLP:", one letter, a number, "=" and a value: "PRMLP:X907=hola" gives 907 and "hola".
// The letter is checked but not returned. numero and valor are written only when the whole message
// is accepted.
bool TProtocolo_ZPL::Lee_Mensaje_PRMLP(const char* mensaje, int& numero, DString& valor)
{
    static const char kPrefijo[] = "PRMLP:";
    const char* m = mensaje ? mensaje : "";
    if (std::strncmp(m, kPrefijo, sizeof kPrefijo - 1) != 0) return false;
    const char* p = m + sizeof kPrefijo - 1;
    const unsigned char letra = static_cast<unsigned char>(*p);
    if (!((letra >= 'A' && letra <= 'Z') || (letra >= 'a' && letra <= 'z'))) return false;
    ++p;
    // The first "=" ends the number, so the value may hold further ones.
    const char* igual = std::strchr(p, '=');
    if (igual == nullptr) return false;
    int32_t n = 0;
    const DString digitos = DString().strncpy(p, int(igual - p));
    // Lee_Entero would take a minus sign, but message numbers have none. With no digits in front
    // of the "=" it fails by itself.
    if (*digitos.c_str() == '-' || !Lee_Entero(digitos.c_str(), n)) return false;
    // The cursor file of a mobile is looked for in the program's symbols: a plain name only.
    if (n == 903 && !Es_Nombre_Simple(igual + 1)) return false;
    numero = n;
    valor = igual + 1;
    return true;
}

bool TProtocolo_ZPL::Lee_Respuesta_Login(const char* respuesta, DString& error, bool* rechazo)
{
    if (rechazo) *rechazo = false;
    // The old session and server time go before anything is read, so a failed login leaves no
    // session. A server time of 0 makes the next Consulta ask for the state first.
    sesion = "";
    hora_servidor = 0;
    Vector<DString> palabras;
    Corta_Palabras(respuesta, "&", palabras);
    for (int i = 0; i < palabras.Num(); ++i) {
        DString clave, valor;
        if (!Clave_Valor(palabras[i].c_str(), clave, valor)) {
            // The reply's last end of line is no word.
            if (palabras[i].c_str()[std::strspn(palabras[i].c_str(), " \t\r\n")] == 0) continue;
            // A session named before the fault is not one the client may use.
            sesion = "";
            error = kErrorLoginMal;
            return false;
        }
        if (clave == "ERROR") {
            // Set only when the service itself answered with an error, which lets Login tell a
            // refusal from a reply it could not read.
            if (rechazo) *rechazo = true;
            sesion = "";
            error = Texto_Error_Servidor(valor.c_str());
            return false;
        }
        // Words with other keys are passed over, and the loop goes on to the end because an ERROR
        // word may still follow and cancel the session.
        if (clave == "SESSION_ID") sesion = Texto_Remoto(valor.c_str(), kMaxTextoRemoto);
    }
    if (sesion.IsEmpty()) {
        error = kErrorSinSesion;
        return false;
    }
    return true;
}

bool TProtocolo_ZPL::Login(DString& error, TMonitorProc* monitor)
{
    DString url;
    if (!Url_Servicio("/login.php", url, error)) return false;
    url << Parametros_Login() << "&version=" << Get_Version_Number();
    DString respuesta, fallo;
    if (!Cliente().Get(url.c_str(), respuesta, fallo, monitor)) {
        Linea_Error(kErrLoginFallo, url, respuesta, fallo.c_str());
        error = Texto_Idioma_GPS(kIdiErrorLoginSeguimiento);
        // Without language tables the client's own text says what failed.
        if (error.IsEmpty()) error = fallo;
        return false;
    }
    bool rechazo = false;
    if (!Lee_Respuesta_Login(respuesta.c_str(), error, &rechazo)) {
        // Only a refusal is logged here. A malformed reply or one without a session reaches the
        // caller through error alone.
        if (rechazo) Linea_Error(kErrLoginError, url, respuesta, "");
        return false;
    }
    return true;
}

bool TProtocolo_ZPL::ConectaP(TEventoGPS* /*poster*/, TPuertoCom& /*puerto*/, DString& producto,
                              const std::atomic<bool>* /*parar*/, int /*operacion*/, bool /*insistir*/,
                              TErrorPr& error)
{
    // Done even when the session is kept: the first poll after a connection starts with a state
    // request and does not wait for the interval.
    hora_servidor = 0;
    // Connecting again within 60 s reuses the session. hora_login is set at the end of this method
    // only, so a login made by Peticion_Servidor does not extend that time.
    if (!sesion.IsEmpty() && !hora_login.is_NULL() && Segundos_Desde(hora_login) < kSesionReciente) {
        producto = kIdentificacionZPL;
        return true;
    }
    ultima_consulta = TTempsUTC();
    TMonitorProc monitor;
    DString texto;
    if (!Login(texto, &monitor)) {
        error = TErrorPr(1, texto.c_str(), "");
        return false;
    }
    // One second passes between a new login and the first request that uses its session.
    plat::Sleep(kEsperaLogin);
    producto = kIdentificacionZPL;
    hora_login.Set_Ahora();
    return true;
}

void TProtocolo_ZPL::Recibe_Tracks(TEventoGPS* /*poster*/, VectorP<TVolGPS>& /*tracks*/, TPuertoCom& /*puerto*/,
                                   const std::atomic<bool>* /*parar*/, bool /*peticion*/, int /*indice*/)
{
}

bool TProtocolo_ZPL::Envia_Punto(TPuertoCom& /*puerto*/, const TDatosGPSActual& /*punto*/, int /*valor*/)
{
    // Lanza_ErrorPr must not return here, as the method has no value to give back.
    Lanza_ErrorPr(0, " TProtocolo_ZPL::Envia_Punto no debug!", "");
}

void TProtocolo_ZPL::Lista_Tracks(TPuertoCom& /*puerto*/, TVectorTracksDisp& /*lista*/) {}

int32_t TProtocolo_ZPL::Velocidad(TPuertoCom& /*puerto*/, int /*operacion*/) const { return -1; }

bool TProtocolo_ZPL::Usa_Puerto() const { return false; }

bool TProtocolo_ZPL::Admite_Tiempo_Real() const { return true; }

bool TProtocolo_ZPL::Admite_Poner_Hora() const { return false; }

bool TProtocolo_ZPL::Admite_Posicion(TPuertoCom& /*puerto*/) const { return false; }

bool TProtocolo_ZPL::Tracks_Con_Balizas() const { return true; }

// Fetches url and judges the reply by its first word. True leaves all the words in palabras, the
// first included; false leaves error filled. Port and record list play no part, so both kinds of
// poll share it.
bool TProtocolo_ZPL::Peticion_Servidor(const DString& url, DString& respuesta, Vector<DString>& palabras,
                                       TMonitorProc* monitor, DString& error)
{
    palabras.Vacia(true);
    DString fallo;
    int intento = 0;
    bool ok = false;
    for (; intento < kIntentos; ++intento) {
        ok = Cliente().Get(url.c_str(), respuesta, fallo, monitor);
        // An empty body counts as a failed try, like a transport error. The tries follow each
        // other without a pause, and only the last failure is reported.
        if (ok && respuesta.IsEmpty()) {
            ok = false;
            fallo = kErrorVacio;
        }
        if (ok) break;
    }
    if (!ok) {
        Linea_Error(kErrPeticion, url, respuesta, fallo.c_str());
        error = kErrorConexion;
        error << fallo;
        return false;
    }
    // intento is counted from 0, so 2 means that two tries failed before this reply. Such a reply,
    // if it has words, passes only with STATUS=OK, and it starts no new login.
    const bool tercero = intento == kIntentos - 1;
    Corta_Palabras(respuesta.c_str(), "&\r\n", palabras);
    // A reply of separators alone passes here; Lee_Respuesta_Datos then refuses it for want of an
    // F word.
    if (palabras.Num() == 0) return true;
    DString clave, valor;
    Clave_Valor(palabras[0].c_str(), clave, valor);
    if (clave == "ERROR") {
        // 420 is the service's end of session. Login replaces the session and sets the server time
        // back to 0, but this request is not sent again; the new session serves the requests that
        // follow.
        if (valor == "420" && !tercero) {
            sesion = "";
            return Login(error, monitor);
        }
        error = Texto_Error_Servidor(valor.c_str());
        return false;
    }
    if (clave == "STATUS") {
        if (valor == "OK") return true;
        error = Texto_Remoto(palabras[0].c_str(), kMaxTextoRemoto);
        return false;
    }
    if (tercero) {
        error = Texto_Remoto(palabras[0].c_str(), kMaxTextoRemoto);
        return false;
    }
    return true;
}

// Appends a record named after the last A word and returns it, still held by the list. After
// kMaxRegistrosRespuesta records of one reply it returns null, which callers must test.
TDatosGPSActual* TProtocolo_ZPL::Nuevo_Registro(VectorP<TDatosGPSActual>& lista, bool& vaciada, int& anyadidos)
{
    if (anyadidos >= kMaxRegistrosRespuesta) return nullptr;
    if (!vaciada) {
        vaciada = true;
        // A single entry is how Consulta's marker stands in the list, so it leaves when the
        // reply's first record arrives. A reply without records leaves it in place, and that keeps
        // Consulta's loop going.
        if (lista.Num() == 1) lista.Vacia(lista.Owns());
    }
    TDatosGPSActual* r = new TDatosGPSActual();
    r->Id_Origen = Id_Protocolo;
    r->Nombre_Movil = nombre_actual;
    r->Estado = 1;
    r->Fix = true;
    lista.Inserta_En(r);
    ++anyadidos;
    return r;
}

// Fixed columns after the letter: 1 to 10 digits that are only checked, 11 to 20 seconds, 21 N or
// S, 22 to 28 latitude, 29 E or W, 30 to 37 longitude, from 38 the altitude. registro is written
// only once all of it is accepted.
bool TProtocolo_ZPL::Lee_Posicion(const DString& palabra, TDatosGPSActual& registro) const
{
    const char* w = palabra.c_str();
    // Characters past the 43rd are ignored. The altitude so has three to five characters, a minus
    // sign included: "120" is 120 and "-12" is -12.
    const int largo = std::min(int(std::strlen(w)), kMaxPosicion);
    if (largo < kMinPosicion) return false;
    uint64_t nada = 0, tiempo = 0, lat = 0, lon = 0, alt = 0;
    if (!Lee_Digitos(w + 1, 10, 9999999999ull, nada) || !Lee_Digitos(w + 11, 10, 9999999999ull, tiempo)) return false;
    if ((w[21] != 'N' && w[21] != 'S') || (w[29] != 'E' && w[29] != 'W')) return false;
    if (!Lee_Digitos(w + 22, 7, kMaxLatitud, lat) || !Lee_Digitos(w + 30, 8, kMaxLongitud, lon)) return false;
    // The altitude may go below the sea: a minus sign in front.
    const bool bajo = w[38] == '-';
    if (!Lee_Digitos(w + 38 + bajo, largo - 38 - bajo, 99999, alt)) return false;
    TPuntoGrados g;
    // Divided rather than multiplied by 0.00001, so that 18000000 is 180 degrees exactly.
    g.y = double(lat) / 100000.0 * (w[21] == 'S' ? -1 : 1);
    g.x = double(lon) / 100000.0 * (w[29] == 'W' ? -1 : 1);
    DString fallo;
    if (!Transforma_Grados_Datum(g, 0, -1, fallo)) return false;
    // Set after the datum change, so the altitude keeps the figure that was sent.
    g.altitud = bajo ? -double(alt) : double(alt);
    TTempsUTC hora;
    hora.Set_Seconds(double(tiempo) + kEpocaServicio);
    if (!hora.Is_Valid()) return false;
    registro.Posicion.Set_Grados(g);
    registro.Hora = hora;
    return true;
}

bool TProtocolo_ZPL::Lee_Respuesta_Datos(const Vector<DString>& palabras, VectorP<TDatosGPSActual>& lista,
                                         DString& error)
{
    bool hay_f = false, vaciada = false;
    int anyadidos = 0;
    // Word 0 was already judged by Peticion_Servidor. Order matters among the rest: an A word
    // names the records after it, and a D word goes to the last record in the list.
    for (int i = 1; i < palabras.Num(); ++i) {
        const DString& palabra = palabras[i];
        const char* w = palabra.c_str();
        const char* resto = *w ? w + 1 : w;
        switch (*w) {
        case 'A':
            // Kept in the object, so the name also holds for the next replies until another A word
            // comes.
            nombre_actual = Texto_Remoto(resto, kMaxNombreRemoto);
            break;
        case 'B': {
            // Read into a local record first: a B word that is refused then adds no record and
            // does not remove the marker.
            TDatosGPSActual leido;
            if (!Lee_Posicion(palabra, leido)) break;
            TDatosGPSActual* r = Nuevo_Registro(lista, vaciada, anyadidos);
            if (r == nullptr) break;
            r->Posicion = leido.Posicion;
            r->Hora = leido.Hora;
            break;
        }
        case 'C':
        case 'M':
        case 'X':
        case 'Y': {
            TDatosGPSActual* r = Nuevo_Registro(lista, vaciada, anyadidos);
            if (r == nullptr) break;
            r->Propio = false;
            if (*w == 'M') {
                r->Texto_Extra1 = Texto_Remoto(resto, kMaxTextoRemoto);
            } else {
                // "Chola" becomes "PRMLP:X907=hola", while X and Y words go in whole behind the
                // prefix. Both take the form that Lee_Mensaje_PRMLP reads.
                DString texto(*w == 'C' ? "PRMLP:X907=" : "PRMLP:");
                texto << (*w == 'C' ? resto : w);
                r->Texto_Mensaje = Texto_Remoto(texto.c_str(), kMaxTextoRemoto);
            }
            break;
        }
        case 'D': {
            uint32_t codigo = 0, valor = 0;
            const int largo = int(std::strlen(w));
            if (largo < kMinAlarma || lista.Num() == 0) break;
            // "D0100F" is code 1 with value 15, written in decimal after the alarm's name. Codes
            // above 1 are dropped.
            if (!Lee_Hex(w + 1, 2, 2, codigo) || !Lee_Hex(w + 3, largo - 3, kMaxHexAlarma, valor)) break;
            if (codigo > 1 || !lista.Existe(lista.Num() - 1)) break;
            DString alarma(codigo == 0 ? kAlarmaPanico : kAlarmaPuerta);
            alarma << "=" << (unsigned long)valor;
            lista[lista.Num() - 1].Texto_Alarma = alarma;
            break;
        }
        case 'F': {
            uint32_t f = 0;
            if (!Lee_Natural32(resto, f)) break;
            // The server time goes back as fecha in the next position request. A reply without a
            // readable F word is refused, though records already added stay in the list.
            hora_servidor = f;
            hay_f = true;
            break;
        }
        case 'G': {
            uint32_t g = 0;
            if (!Lee_Natural32(resto, g)) break;
            // The configured interval wins over the service: with 30 configured, a G of 10 stays
            // 30. It is applied last, so it also wins over kMaxIntervaloPoll.
            intervalo = std::max(std::min(g, kMaxIntervaloPoll), intervalo_config);
            break;
        }
        case 'U': {
            int32_t u = 0;
            if (Lee_Entero(resto, u)) valor_U = u;
            break;
        }
        default:
            break;
        }
    }
    if (!hay_f) {
        error = kErrorFaltaF;
        return false;
    }
    return true;
}

bool TProtocolo_ZPL::Pregunta_Estado(VectorP<TDatosGPSActual>& lista, TMonitorProc* monitor, DString& error)
{
    DString url;
    if (!Url_Servicio(canal.IsEmpty() ? "/getstatee.php" : "/getstatebroad.php", url, error)) return false;
    url << "?sid=";
    Codifica_URL(sesion.c_str(), url);
    Pon_Canal(canal, url);
    DString respuesta;
    Vector<DString> palabras;
    if (!Peticion_Servidor(url, respuesta, palabras, monitor, error)) return false;
    Registra_Intercambio("getstatee", url, respuesta);
    return Lee_Respuesta_Datos(palabras, lista, error);
}

bool TProtocolo_ZPL::Pregunta_Posiciones(VectorP<TDatosGPSActual>& lista, TMonitorProc* monitor, DString& error)
{
    DString url;
    if (!Url_Servicio(canal.IsEmpty() ? "/gete.php" : "/getbroad.php", url, error)) return false;
    url << "?sid=";
    Codifica_URL(sesion.c_str(), url);
    // The server time of the last reply tells the service from when to send; the F word of this
    // reply replaces it.
    url << "&fecha=" << (unsigned long)hora_servidor;
    Pon_Canal(canal, url);
    DString respuesta;
    Vector<DString> palabras;
    bool ok = Peticion_Servidor(url, respuesta, palabras, monitor, error);
    if (ok) {
        Registra_Intercambio("gete", url, respuesta);
        ok = Lee_Respuesta_Datos(palabras, lista, error);
    }
    if (ok) return true;
    // A failed request is reported to the service too. The report has its own error text, so the
    // caller still gets the first failure, and its outcome changes nothing.
    DString informe, registro, nada;
    if (Url_Servicio("/regerror.php", informe, nada)) {
        informe << "?sid=";
        Codifica_URL(sesion.c_str(), informe);
        registro = informe;
        informe << "&urlerr=";
        // The failed address has its own "?" and "&", which would split the report's parameters;
        // in hexadecimal it travels as one value.
        Texto_Hexadecimal(url.c_str(), informe);
        informe << "&err=";
        Texto_Hexadecimal(error.c_str(), informe);
        informe << "&rxlen=" << int(std::strlen(respuesta.c_str()));
        // The log shows the failed request itself rather than its hexadecimal copy.
        registro << "&urlerr=" << url << "&err=" << error << "&rxlen=" << int(std::strlen(respuesta.c_str()));
        RegistraComun(Oculta_Sesion(registro.c_str()).c_str(), true);
        DString cuerpo;
        Cliente().Get(informe.c_str(), cuerpo, nada, nullptr);
    }
    return false;
}

bool TProtocolo_ZPL::Consulta(VectorP<TDatosGPSActual>& lista, TMonitorProc* monitor, bool espera, TErrorPr& error)
{
    plat::SetThreadPriority(plat::kThreadPriorityNormal);
    if (lista.Num() == 0) lista.Inserta_En(new TDatosGPSActual());
    if (lista.Existe(lista.Num() - 1)) lista[lista.Num() - 1].Id_Origen = Id_Protocolo;
    // The service knows no fix of this device: one awaited fix never comes.
    if (espera) {
        error = TErrorPr(0, kErrorSinPosicion, "");
        return false;
    }
    // Without ConectaP, or after a new login that failed, there is no session, and no request is
    // made.
    if (sesion.IsEmpty()) {
        error = TErrorPr(1, kErrorSinLogin, "");
        return false;
    }
    const auto parado = [monitor] { return monitor != nullptr && monitor->HayStop(); };
    DString texto;
    do {
        // Each round starts from a single entry renamed as the marker, so the end of the loop can
        // tell whether records came.
        for (int i = lista.Num() - 1; i > 0; --i) lista.Elimina(i);
        if (lista.Num() == 0) lista.Inserta_En(new TDatosGPSActual());
        if (lista.Existe(0)) lista[0].Nombre_Movil = kNombreMarcador;
        // Waits out the interval in steps of a second, so a stop is noticed soon. With a server
        // time of 0 or 1 it polls at once, as after a login.
        while (Segundos_Desde(ultima_consulta) < double(intervalo) && hora_servidor > 1) {
            plat::Sleep(kEsperaPoll);
            if (parado()) {
                error = TErrorPr(1, kErrorStop, "");
                return false;
            }
        }
        ++contador_polls;
        if (hora_servidor == 0 || contador_polls % kCadaEstado == 0) {
            if (!Pregunta_Estado(lista, monitor, texto)) {
                error = TErrorPr(1, texto.c_str(), "");
                return false;
            }
            const int64_t l = Config ? Config->GPRS.GPRS_Last_Time.GetValor() : 0;
            const int64_t f = hora_servidor;
            // Positions are asked from the saved last time, but no further back than kVentanaHora
            // and never from after the server's own time. With f 5000 and l 4700 the result is
            // 4700 if the window is longer than 300 s, otherwise f less the window; an l of 5200
            // gives 5000.
            const int64_t menor = std::max<int64_t>(std::max<int64_t>(l, f - kVentanaHora), 0);
            hora_servidor = uint32_t(f > 1 ? std::min(f, menor) : menor);
        }
        if (!Pregunta_Posiciones(lista, monitor, texto)) {
            error = TErrorPr(1, texto.c_str(), "");
            return false;
        }
        // Saved so that the next state request, even of a later session, resumes from here.
        if (Config) Config->GPRS.GPRS_Last_Time = int(hora_servidor);
        // Must be set inside the loop: the next round measures its wait from it, and would
        // otherwise poll again without a pause.
        ultima_consulta.Set_Ahora();
    } while (lista.Num() < 2 && lista.Existe(0) && lista[0].Nombre_Movil == kNombreMarcador && !parado());
    // Looked at again after the loop: a stop raised during the last request gives an error even if
    // records arrived.
    if (parado()) {
        error = TErrorPr(1, kErrorStop, "");
        return false;
    }
    if (lista.Num() == 0) {
        error = TErrorPr(1, kErrorSinPuntos, "");
        return false;
    }
    ultima_consulta.Set_Ahora();
    plat::MessageBeep(0);
    return true;
}

bool TProtocolo_ZPL::Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& lista, TPuertoCom& /*puerto*/,
                                           TMonitorProc* monitor, bool espera, TErrorPr& error,
                                           TEventoGPS* /*poster*/)
{
    try {
        return Consulta(lista, monitor, espera, error);
    } catch (...) {
        error = TErrorPr(1, kExcepcion, "");
        return false;
    }
}

TProtocolo_ZPL_Broadcast::TProtocolo_ZPL_Broadcast() : TProtocolo_ZPL("Orvex-Broadcast", "Brod") {}

bool TProtocolo_ZPL_Broadcast::Pregunta_Datos_Actual(VectorP<TDatosGPSActual>& lista, TPuertoCom& /*puerto*/,
                                                     TMonitorProc* monitor, bool espera, TErrorPr& error,
                                                     TEventoGPS* /*poster*/)
{
    try {
        const bool ok = Consulta(lista, monitor, espera, error);
        if (espera || !ok) return ok;
        TTempsUTC corte;
        corte.Set_Ahora();
        corte -= TDifTemps(kVentanaHora);
        std::vector<TDatosGPSActual*> aparte;
        // Goes downwards, so a removal does not shift the indices still to be seen, and stops at
        // one record so that the list is never left empty.
        for (int i = lista.Num() - 1; i >= 0 && lista.Num() > 1; --i) {
            if (!lista.Existe(i) || !(lista[i].Hora < corte)) continue;
            aparte.push_back(&lista[i]);
            // RemoveAt must take the record out without destroying it, since the pointer in aparte
            // is used below.
            lista.RemoveAt(i);
        }
        // The side list holds them from the last to the first; those that stay go back in that
        // order.
        std::vector<TDatosGPSActual*> quedan;
        for (TDatosGPSActual* r : aparte) {
            bool queda = false;
            // An old record returns only if it carries a text and its mobile still has a record in
            // the list. The others are deleted here when the list owned them, as nothing else
            // would do it.
            if (!r->Texto_Mensaje.IsEmpty() || !r->Texto_Extra1.IsEmpty())
                for (int j = 0; j < lista.Num() && !queda; ++j)
                    queda = lista.Existe(j) && lista[j].Nombre_Movil == r->Nombre_Movil;
            if (queda)
                quedan.push_back(r);
            else if (lista.Owns())
                delete r;
        }
        for (TDatosGPSActual* r : quedan) lista.Inserta_En(r);
        return !(monitor != nullptr && monitor->HayStop());
    } catch (...) {
        error = TErrorPr(1, kExcepcionBroadcast, "");
        return false;
    }
}
