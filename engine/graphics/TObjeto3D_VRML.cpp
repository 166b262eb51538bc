// The VRML reader of 3D objects: a small, line-oriented subset. Each Shape becomes one flat
// polygon of its coordinate points in their order (coordIndex is not looked at), an appearance
// may name one texture by url, and a WorldInfo may carry a geographic entry point. The model is
// turned from VRML's y-up axes to the engine's z-up axes by a push placed before the shapes.
//
// A node or field is one line: a name, optionally more words, and optionally "{" or "[", the text
// after the bracket being read again as the next line. A bracketed body runs over the following
// lines until both counts of brackets are closed; bodies are read with the same rules from memory.

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "base/TFicheroOLM.h"
#include "base/TFicheroOLMdatos.h"
#include "base/TMatriz.h"
#include "base/Vector.h"
#include "graphics/TObjeto3D.h"

namespace {

constexpr const char* kBlancosVRML = " \t\r\n";

// The text without blanks, tabs and line breaks at either end.
DString Recorta(const char* s)
{
    const std::string t(s);
    const size_t a = t.find_first_not_of(kBlancosVRML);
    if (a == std::string::npos) return DString();
    const size_t b = t.find_last_not_of(kBlancosVRML);
    return DString(t.substr(a, b - a + 1).c_str());
}

// The number at the start of a word: a sign, digits, a fraction and an exponent, read up to the
// first character that is not part of one (0 when none is there; a value out of range is 0).
double Numero(const DString& word)
{
    const char* p = word.c_str();
    if (*p == '+') ++p;
    double v = 0;
    const auto r = std::from_chars(p, p + std::char_traits<char>::length(p), v, std::chars_format::general);
    if (r.ec != std::errc() || !std::isfinite(v)) return 0;
    return v;
}

// A bracketed body read from memory.
class TCuerpoVRML : public TFicheroOLMdatos {
public:
    explicit TCuerpoVRML(const DString& body) : TFicheroOLMdatos(kFichLee | kFichTexto, body.c_str(), body.strlen()) {}
};

}  // namespace

bool Lee_Nodo_VRML(TFicheroOLM& file, DString& name, DString& second, DString& body, DString& error)
{
    name = "";
    second = "";
    body = "";
    DString linea;
    file.get_linea(linea);
    if (linea.IsEmpty()) {
        error = "";
        return false;
    }
    const int fin = linea.strchrs(0, "\r\n");
    if (fin >= 0) linea = linea.Mid(0, fin);
    linea = Recorta(linea.c_str());

    int llaves = 0;
    int corchetes = 0;
    const int k = linea.strchrs(1, "{[");
    DString cabeza = linea;
    if (k > 0) {
        (linea[k] == '{' ? llaves : corchetes) = 1;
        DString resto = Recorta(linea.c_str() + k + 1);
        if (!resto.IsEmpty()) {
            resto += '\n';
            file.Unget(resto.c_str());
        }
        cabeza = Recorta(linea.Mid(0, k).c_str());
    }
    Vector<DString> palabras;
    cabeza.Separa_En_Palabras(" ", palabras, 3, false);
    if (palabras.Num() > 0) name = palabras[0];
    if (palabras.Num() > 1) second = palabras[1];
    if (k <= 0) return true;

    std::string texto;
    while (llaves > 0 || corchetes >= 1) {
        file.get_linea(linea);
        if (linea.IsEmpty()) {
            error += "Syntax error VRML 5";
            return false;
        }
        for (const char* p = linea.c_str(); *p; ++p) {
            if (*p == '{') ++llaves;
            if (*p == '}') --llaves;
            if (*p == '[') ++corchetes;
            if (*p == ']') --corchetes;
        }
        if (!texto.empty()) texto += "\r\n";
        texto += linea.c_str();
    }
    if (texto.empty()) {
        error += "Syntax error VRML 3";
        return false;
    }
    if (texto.back() != '}' && texto.back() != ']') {
        error += "Syntax error VRML 4";
        return false;
    }
    texto.pop_back();
    body = texto.c_str();
    return true;
}

bool Lee_Datos(const DString& text, DString& name, DString& data, DString& error)
{
    const int k = text.strchr(' ');
    if (k < 1 || text[k + 1] != '[') {
        error += "syntax error 1 in data [";
        return false;
    }
    name = text.Mid(0, k);
    data = Recorta(text.c_str() + k + 2);
    if (data.IsEmpty() || data.Ultimo_Caracter() != ']') {
        error += "syntax error 2 in data [";
        return false;
    }
    data = data.Mid(0, data.strlen() - 1);
    return true;
}

namespace {

// The words of a point list's data, or false with the message when the name or the count is wrong.
bool Palabras_Puntos(const DString& text, const char* separators, int per_point, Vector<DString>& words,
                     DString& error)
{
    DString name;
    DString data;
    if (!Lee_Datos(text, name, data, error)) return false;
    if (name != "point") {
        error += "Error 1 in Point [...]";
        return false;
    }
    // Room for every word at once: a list of many points grows in one step.
    int separadores = 0;
    for (const char* p = data.c_str(); *p; ++p) separadores += std::strchr(separators, *p) != nullptr;
    words.Reserva(separadores + 1);
    data.Separa_En_Palabras(separators, words, -1, false);
    if (words.Num() % per_point != 0) {
        error += "Error 2 in Point [...] ";
        return false;
    }
    return true;
}

}  // namespace

vector3D* Lee_Puntos3D(const DString& text, int& count, DString& error)
{
    count = 0;
    Vector<DString> w;
    if (!Palabras_Puntos(text, "\r\n ", 3, w, error)) return nullptr;
    const int n = w.Num() / 3;
    vector3D* p = new vector3D[static_cast<size_t>(n)];
    for (int i = 0; i < n; ++i) p[i] = vector3D(Numero(w[3 * i]), Numero(w[3 * i + 1]), Numero(w[3 * i + 2]));
    count = n;
    return p;
}

vector2D* Lee_Puntos2D(const DString& text, int& count, DString& error)
{
    count = 0;
    Vector<DString> w;
    if (!Palabras_Puntos(text, "\r\n ,", 2, w, error)) return nullptr;
    const int n = w.Num() / 2;
    vector2D* p = new vector2D[static_cast<size_t>(n)];
    for (int i = 0; i < n; ++i) p[i] = vector2D(Numero(w[2 * i]), Numero(w[2 * i + 1]));
    count = n;
    return p;
}

void Lee_Vector(const DString& text, vector3D& v)
{
    DString name;
    DString data;
    DString error;
    if (!Lee_Datos(text, name, data, error) || name != "vector") return;
    Vector<DString> w;
    data.Separa_En_Palabras("\r\n ", w, -1, false);
    if (w.Num() == 3) v = vector3D(Numero(w[0]), Numero(w[1]), Numero(w[2]));
}

bool TObjeto3D::Lee_WorldInfo(const DString& body)
{
    const char* marca = "entrypoint(WGS84):";
    const int k = body.strstr(marca);
    if (k < 0) return true;
    DString resto(body.c_str() + k + std::char_traits<char>::length(marca));
    const int cierre = resto.strchr(']');
    if (cierre >= 0) resto = resto.Mid(0, cierre);
    const int salto = resto.strchrs(0, "\r\n");
    if (salto >= 0) resto = resto.Mid(0, salto);
    resto = Recorta(resto.c_str());
    Vector<DString> w;
    resto.Separa_En_Palabras(" ", w, -1, false);
    if (w.Num() == 4 && w[1] == "deg" && w[3] == "deg") punto_entrada = vector2D(Numero(w[0]), Numero(w[2]));
    return true;
}

bool TObjeto3D::Lee_Url_Textura(const DString& body, DString& error)
{
    const char* marca = "url \"";
    const int k = body.strstr(marca);
    const int inicio = k < 0 ? -1 : k + static_cast<int>(std::char_traits<char>::length(marca));
    const int fin = inicio < 0 ? -1 : body.strchr(inicio, '"');
    if (fin < 0) {
        error += "Texture string not found";
        return false;
    }
    const DString fichero = body.Mid(inicio, fin - inicio);
    return texturas.Carga(fichero.c_str(), nombre, false, 0, false, error, carga_texturas);
}

bool TObjeto3D::Lee_Appearance(TElementoPolygon3D& polygon, const DString& body, DString& error)
{
    TCuerpoVRML f(body);
    DString name, second, sub;
    while (Lee_Nodo_VRML(f, name, second, sub, error)) {
        if (name == "material") continue;
        if (name == "texture") {
            // A texture that cannot be read ends the shape with its message, as in command files.
            if (!Lee_Url_Textura(sub, error)) return false;
            polygon.textura = texturas.Actual();
            continue;
        }
        error += "unknown appearance ";
        error += name;
        return false;
    }
    return error.IsEmpty();
}

bool TObjeto3D::Lee_Geometry(TElementoPolygon3D& polygon, const DString& body, DString& error)
{
    TCuerpoVRML f(body);
    DString name, second, sub;
    while (Lee_Nodo_VRML(f, name, second, sub, error)) {
        if (name == "coord") {
            int n = 0;
            vector3D* p = Lee_Puntos3D(sub, n, error);
            if (!p) return false;
            polygon.Set_Puntos(p, n);
        } else if (name == "normal") {
            Lee_Vector(sub, polygon.normal);
        } else if (name == "texCoord") {
            int n = 0;
            vector2D* uv = Lee_Puntos2D(sub, n, error);
            if (!uv) return false;
            polygon.Set_Coordenadas_Textura(uv, n);
        } else if (name != "convex" && name != "coordIndex" && name != "normalIndex" && name != "normalPerVertex") {
            error += "unknown geometry ";
            error += name;
            return false;
        }
    }
    return error.IsEmpty();
}

bool TObjeto3D::Lee_Shape(const DString& body, DString& error)
{
    TCuerpoVRML f(body);
    auto polygon = std::make_unique<TElementoPolygon3D>(this);
    polygon->color = TColoresIG::F_LtGray();
    DString name, second, sub;
    bool ok = true;
    while (ok && Lee_Nodo_VRML(f, name, second, sub, error)) {
        if (name == "appearance") {
            ok = Lee_Appearance(*polygon, sub, error);
        } else if (name == "geometry") {
            ok = Lee_Geometry(*polygon, sub, error);
        } else {
            error += "unknown shape ";
            error += name;
            ok = false;
        }
    }
    // A syntax fault of the body counts as a failed shape too.
    if (!ok || !error.IsEmpty()) return false;
    Inserta_En(polygon.release());
    return true;
}

bool TObjeto3D::Lee_VRML(const TStringNomFitx& name, DString& error)
{
    error = "";
    TFicheroOLM f;
    if (!f.Abre(name, kFichLee | kFichTexto)) {
        error.Dsprintf("Error, File %s not found", name.c_str());
        return false;
    }
    Vacia_Objeto();
    nombre = name;
    DString cabecera;
    f.get_linea(cabecera);

    // VRML's y axis up becomes the engine's z axis.
    TElementoPushTurn* giro_ejes = new TElementoPushTurn(this);
    giro_ejes->Set_Matriz(TMatriz4::Rotation(vector3D(1, 0, 0), M_PI / 2));
    Inserta_En(giro_ejes);
    profundidad = 1;

    try {
        DString nodo, second, body;
        while (Lee_Nodo_VRML(f, nodo, second, body, error)) {
            if (nodo == "WorldInfo") {
                Lee_WorldInfo(body);
            } else if (nodo == "Shape") {
                if (!Lee_Shape(body, error)) break;
            }
        }
    } catch (const char* mensaje) {
        // The drawing pops the turn left open.
        error << mensaje << "\r\n";
        profundidad = 0;
        return false;
    }
    Inserta_En(new TElementoPop(this));
    profundidad = 0;
    return error.IsEmpty();
}
