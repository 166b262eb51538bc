// The engine's 3D command files (".3di"): one command per line, "keyword=value", with textual
// definitions ("#define name=value") replaced in every later line. Settings change the reading
// state or the object; element commands each add one element; pushes and pops must balance.
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/TFicheroOLM.h"
#include "base/Vector.h"
#include "graphics/TElementoObj3D.h"
#include "graphics/TElementoQuads.h"
#include "graphics/TObjeto3D.h"

namespace {

// What the commands change while a file is read.
struct TLectura3DI {
    TColorIG color = TColoresIG::F_White();  // colour of the following elements
    int32_t ancho = 1;                       // line width of the following elements
};

// A setting: applies the value; false ends the reading (the message is in error).
using FuncAjuste = bool (*)(TObjeto3D& o, TLectura3DI& estado, const DString& value, DString& error);
// An element command: a new element of the object.
using FuncElemento = TElementoObj3D* (*)(TObjeto3D* owner);

// One command: its keyword in capitals and either what it sets or the element it adds.
struct TComando3DI {
    const char* clave;
    FuncAjuste ajuste;
    FuncElemento elemento;
};

template <class T>
TElementoObj3D* Elemento(TObjeto3D* owner)
{
    return new T(owner);
}

bool Version(TObjeto3D&, TLectura3DI&, const DString&, DString&) { return true; }

bool Centro(TObjeto3D& o, TLectura3DI&, const DString& value, DString&)
{
    Lee_Coord(value, o.centro);
    return true;
}

bool Color(TObjeto3D&, TLectura3DI& estado, const DString& value, DString&)
{
    Lee_Color(value, estado.color);
    return true;
}

bool Textura(TObjeto3D& o, TLectura3DI&, const DString& value, DString& error) { return o.Lee_Textura(value, error); }

bool Ancho_Linea(TObjeto3D&, TLectura3DI& estado, const DString& value, DString&)
{
    estado.ancho = int32_t(value.atof_formula());
    return true;
}

bool Escala(TObjeto3D& o, TLectura3DI&, const DString& value, DString&)
{
    o.escala = value.atof_formula();
    return true;
}

bool Vista_X(TObjeto3D& o, TLectura3DI&, const DString& value, DString&)
{
    o.vista_x = value.atoi() != 0;
    return true;
}

bool Render(TObjeto3D& o, TLectura3DI&, const DString& value, DString&)
{
    o.render = value.atoi() != 0;
    return true;
}

bool Vista_Z(TObjeto3D& o, TLectura3DI&, const DString& value, DString&)
{
    o.vista_z = value.atoi() != 0;
    return true;
}

// The commands of the format.
const TComando3DI kComandos[] = {
    {"VERSION", Version, nullptr},
    {"CENTER", Centro, nullptr},
    {"COLOR", Color, nullptr},
    {"TEXTURET", Textura, nullptr},
    {"LINEWIDTH", Ancho_Linea, nullptr},
    {"SCALE", Escala, nullptr},
    {"XORIENTATIONVIEW", Vista_X, nullptr},
    {"RENDER", Render, nullptr},
    {"ZORIENTATIONVIEW", Vista_Z, nullptr},
    {"TRIANGLE", nullptr, Elemento<TElementoTriang3D>},
    {"QUAD", nullptr, Elemento<TElementoQuad3D>},
    {"CONE", nullptr, Elemento<TElementoCono3D>},
    {"CYLINDER", nullptr, Elemento<TElementoCylinder3D>},
    {"SPHERE", nullptr, Elemento<TElementoEsfera3D>},
    {"DISK", nullptr, Elemento<TElementoDisco>},
    {"ELIPSOID", nullptr, Elemento<TElementoElipsoide3D>},
    {"PRISM", nullptr, Elemento<TElementoPrisma3D>},
    {"CUBE", nullptr, Elemento<TElementoCubo3D>},
    {"LINE", nullptr, Elemento<TElementoLinea>},
    {"CIRCLE", nullptr, Elemento<TElementoCircle>},
    {"XTRUSION", nullptr, Elemento<TElementoXtrusion>},
    {"REVOLUTION", nullptr, Elemento<TElementoRevolution>},
    {"PUSHSCALE", nullptr, Elemento<TElementoPushScale>},
    {"PUSHTRANS", nullptr, Elemento<TElementoPushTrans>},
    {"PUSHTURN", nullptr, Elemento<TElementoPushTurn>},
    {"POP", nullptr, Elemento<TElementoPop>},
};

// The command of a keyword in capitals, or null.
const TComando3DI* Busca_Comando(const DString& clave)
{
    for (const TComando3DI& c : kComandos)
        if (clave == c.clave) return &c;
    return nullptr;
}

// Every whole-word occurrence of name in text replaced by value; throws when the result would
// grow beyond the bound (counted before the replacement, so that nothing large is built).
void Sustituye_Acotado(DString& text, const DString& name, const DString& value)
{
    const int lf = name.strlen(), lt = value.strlen();
    if (lf == 0) return;
    int64_t largo = text.strlen();
    for (int p = text.strstrpos(name.c_str(), 0, true, false, false); p >= 0;
         p = text.strstrpos(name.c_str(), p + lf, true, false, false)) {
        largo += lt - lf;
        if (largo > kMaxLineaDefine) throw "Line too long after #define";
    }
    text.Sustituye(name.c_str(), value.c_str(), true);
    if (text.strlen() > kMaxLineaDefine) throw "Line too long after #define";
}

// Bytes of line messages a reading gathers; later messages give one "..." line. Definitions let
// every line of a small file grow to 64 KB, and a message quotes its line.
constexpr size_t kMaxMensajes = 1 << 20;

// Appends "line: message" and a line end (unless the message ends in one) to error; a bounded
// message only while the gathered ones stay within the bound.
void Anyade_Mensaje(std::string& error, int line, const char* message, bool bounded = true)
{
    if (bounded && error.size() >= kMaxMensajes) {
        if (error.compare(error.size() - 5, 5, "...\r\n") != 0) error += "...\r\n";
        return;
    }
    error += std::to_string(line);
    error += ": ";
    error += message;
    const size_t n = std::strlen(message);
    if (n == 0 || message[n - 1] != '\n') error += "\r\n";
}

// The three comma-separated components of a text between open and close into c; throws message
// when the brackets or the count are wrong.
void Tres_Componentes(const DString& text, char open, char close, const char* message, Vector<DString>& c)
{
    DString t(text);
    t.Saca_EspaciosTabs_AntesDespues();
    const int n = t.strlen();
    if (n < 2 || t[0] != open || t[n - 1] != close) throw message;
    t.Mid(1, n - 2).Separa_En_Palabras(",", c, -1, true);
    if (c.Num() != 3) throw message;
}

}  // namespace

void Lee_Coord(const DString& text, vector3D& p)
{
    Vector<DString> c;
    Tres_Componentes(text, '[', ']', "Error reading coord", c);
    double v[3];
    for (int i = 0; i < 3; ++i)
        if (!Lee_Numero_Campo(c[i], v[i])) throw "Error reading coord";
    p = vector3D(v[0], v[1], v[2]);
}

void Lee_Color(const DString& text, TColorIG& colour)
{
    Vector<DString> c;
    Tres_Componentes(text, '(', ')', "Error reading color", c);
    long long v[3];
    for (int i = 0; i < 3; ++i) {
        DString k(c[i]);
        k.Saca_EspaciosTabs_AntesDespues();
        char* fin = nullptr;
        v[i] = std::strtoll(k.c_str(), &fin, 10);
        if (k.IsEmpty() || fin == nullptr || *fin != 0) throw "Error reading color";
    }
    // Each component modulo 256: -1 is 255.
    colour = TColorIG(int(v[0] & 255), int(v[1] & 255), int(v[2] & 255));
}

void TObjeto3D::Anyade_Define(const char* name, const char* value)
{
    if (name == nullptr || value == nullptr || *name == 0 || *value == 0) return;
    TDefine3Di* d = new TDefine3Di();
    d->nombre = name;
    d->valor = value;
    defines.Inserta_En(d);
}

bool TObjeto3D::Sustituye_Defines(DString& line)
{
    static constexpr char kDefine[] = "#define ";
    if (line.strncmp(kDefine, int(sizeof kDefine - 1)) == 0) {
        const DString resto = line.Mid(int(sizeof kDefine - 1), line.strlen());
        Vector<DString> partes;
        resto.Separa_En_Palabras_SinEspacios("=", partes, -1);
        if (partes.Num() == 2) {
            DString valor(partes[1]);
            for (int i = 0; i < defines.Num(); ++i) Sustituye_Acotado(valor, defines[i].nombre, defines[i].valor);
            Anyade_Define(partes[0].c_str(), valor.c_str());
            return true;
        }
    }
    for (int i = 0; i < defines.Num(); ++i) Sustituye_Acotado(line, defines[i].nombre, defines[i].valor);
    return false;
}

bool TObjeto3D::Lee_Textura(const DString& value, DString& error)
{
    Vector<DString> partes;
    value.Separa_En_Palabras_SinEspacios(",", partes, -1);
    if (partes.Num() < 1) {
        error << "Error: File not found: \r\n";
        return false;
    }
    DString fichero(partes[0]);
    fichero.Saca_Comillas('"');
    const bool alpha = partes.Num() > 1 && partes[1].atoi() != 0;
    const int nivel = partes.Num() > 2 ? partes[2].atoi() : -1;
    const bool flag = partes.Num() > 3 ? partes[3].atoi() != 0 : true;
    DString mensaje;
    if (!texturas.Carga(fichero.c_str(), nombre, alpha, nivel, flag, mensaje, true)) {
        error << mensaje << "\r\n";
        return false;
    }
    if (alpha) alfa = true;
    return true;
}

bool TObjeto3D::Lee_3DI(const TStringNomFitx& name, DString& error)
{
    TFicheroOLM fichero;
    if (!fichero.Abre(name, kFichLee | kFichTexto)) {
        error.Dsprintf("Error, File %s not found", name.c_str());
        return false;
    }
    error = "";
    nombre = name;
    return Lee_Comandos(fichero, nullptr, error);
}

bool TObjeto3D::Lee_Comandos(TFicheroOLM& file, TFicheroOLM* echo, DString& error)
{
    Vacia_Objeto();
    TLectura3DI estado;
    bool fallo = false;
    DString linea;
    int numero = 0;
    // The messages of the lines gather here and join the error text once: a long text read
    // whole for every message appended would make a file of many faulty lines take minutes.
    std::string mensajes;
    try {
        for (;;) {
            numero = file.get_linea(linea) + 1;
            if (linea.IsEmpty()) {
                if (file.eof() || !file.Abierto()) break;
                continue;
            }
            const bool definicion = Sustituye_Defines(linea);
            if (echo) {
                echo->PonTokenBin(linea.c_str(), linea.strlen());
                echo->PonTokenBin("\r\n", 2);
            }
            if (definicion) continue;

            Vector<DString> palabras;
            linea.Separa_En_Palabras_SinEspacios("=", palabras, -1);
            DString clave(palabras.Num() > 0 ? palabras[0] : DString(""));
            clave.A_Mayusculas(false);
            if (palabras.Num() < 2 && !(palabras.Num() == 1 && clave == "POP")) {
                fallo = true;
                Anyade_Mensaje(mensajes, numero, (DString("'=' needed in line ") << linea << "\r\n").c_str());
                continue;
            }
            const DString valor(palabras.Num() > 1 ? palabras[1] : DString(""));
            const TComando3DI* comando = Busca_Comando(clave);
            if (comando == nullptr) {
                fallo = true;
                Anyade_Mensaje(mensajes, numero, (DString("Undefined command:") << clave << "\r\n").c_str());
                continue;
            }
            if (comando->ajuste) {
                DString aviso;
                const bool hecho = comando->ajuste(*this, estado, valor, aviso);
                mensajes += aviso.c_str();
                if (!hecho) {
                    error += mensajes.c_str();
                    profundidad = 0;
                    return false;
                }
                continue;
            }
            TElementoObj3D* e = comando->elemento(this);
            e->textura = texturas.Actual();
            // The element's own messages: the element is dropped, the reading goes on.
            DString mensaje;
            try {
                e->Lee(valor, mensaje);
            } catch (...) {
                delete e;
                throw;
            }
            if (!mensaje.IsEmpty()) {
                fallo = true;
                Anyade_Mensaje(mensajes, numero, mensaje.c_str());
                delete e;
                continue;
            }
            e->color = estado.color;
            e->linea = numero;
            e->ancho_linea = estado.ancho;
            Inserta_En(e);
        }
    } catch (const char* mensaje) {
        Anyade_Mensaje(mensajes, numero, mensaje, false);
        error += mensajes.c_str();
        profundidad = 0;
        return false;
    } catch (const DString& mensaje) {
        Anyade_Mensaje(mensajes, numero, mensaje.c_str(), false);
        error += mensajes.c_str();
        profundidad = 0;
        return false;
    }
    error += mensajes.c_str();
    const bool equilibrado = profundidad <= 0;
    profundidad = 0;
    if (!equilibrado) {
        error << "POPs needed!";
        return false;
    }
    return !fallo;
}
