// TObjeto3D: a small 3D model read from a file, the engine's command format (".3di") or a
// line-oriented VRML subset (".wrl"), and drawn through the OpenGL ES driver at a place of the
// map (the perspective view's moving-map cursor is one). It holds a flat list of elements drawn
// in order inside one model-view push, the named text definitions and the textures of its file.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TColoresIG.h"
#include "base/TStringNomFitx.h"
#include "base/Vector.h"
#include "base/vector2D.h"
#include "graphics/TElementoObj3D.h"
#include "graphics/TTextura3Di.h"

class IDCOpenGL;
class TFicheroOLM;
struct TLuz3D;

// The one light of every 3D object's shading, made when the engine library is loaded.
extern TLuz3D* Luz_Objetos3D;
// Makes Luz_Objetos3D: ambient 0.7, diffuse 0.7, from the direction of azimuth 0.3 and elevation
// 0.2 radians.
void Crea_Luz_Objetos3D();
// Deletes Luz_Objetos3D (at unload).
void Borra_Luz_Objetos3D();

// Longest definition value or substituted line of a command file, in bytes.
constexpr int kMaxLineaDefine = 65536;

// One "#define name=value" of a command file.
struct TDefine3Di {
    DString nombre;  // the text replaced
    DString valor;   // what replaces it
};

class TObjeto3D : public VectorP<TElementoObj3D> {
public:
    // Empty: capacity 100, growth 100; scale 1, render flag and texture loading on.
    TObjeto3D();
    TObjeto3D(const TObjeto3D&) = delete;
    TObjeto3D& operator=(const TObjeto3D&) = delete;
    // Deletes the elements, definitions and textures.
    ~TObjeto3D() override;

    // Reads the object by the file's extension: "3di" command files, "wrl" VRML; any other gives
    // "Format unknown: " and the name. False with the messages in error.
    bool Lee(const TStringNomFitx& name, DString& error);
    // Reads a command file.
    bool Lee_3DI(const TStringNomFitx& name, DString& error);
    // Reads a VRML file.
    bool Lee_VRML(const TStringNomFitx& name, DString& error);
    // Reads the command lines of file, each written to echo with "\r\n" when echo is given.
    // Messages of lines in error accumulate in error; malformed points, colours and values,
    // texture failures, an overlong line and unbalanced pushes end the reading with false.
    bool Lee_Comandos(TFicheroOLM& file, TFicheroOLM* echo, DString& error);
    // Empties elements, textures and definitions; scale 1, own turn 0, push depth 0.
    void Vacia_Objeto();

    // Draws the object with its centre at position: the driver's light replaced by the objects'
    // light, scaled by scale (z also by zscale), turned by heading about z, by -roll about y, by
    // the pitch (limited to +-60 degrees) about x, then by the own turn; angles in radians.
    void Pinta(const vector3D& position, IDCOpenGL& driver, double heading, double scale, double pitch,
               double zscale, double roll);
    // Draws the elements in order, highlighting the selected source line; pushes that GL's
    // model-view stack cannot hold are skipped with their pops, and the stack is left as deep as
    // it was found.
    void Pinta_Elementos(IDCOpenGL& driver);

    // A "#define " line stores its definition and gives true; any other line gets every
    // definition substituted and gives false. Throws "Line too long after #define" when a value
    // or the line grows beyond kMaxLineaDefine.
    bool Sustituye_Defines(DString& line);
    // Appends a definition when name and value are both non-empty.
    void Anyade_Define(const char* name, const char* value);
    // TEXTURET's value: file[,alpha[,level[,flag]]]; false with the texture's message in error.
    bool Lee_Textura(const DString& value, DString& error);

    // VRML node readers (the bodies of the nodes of those names).
    bool Lee_WorldInfo(const DString& body);
    bool Lee_Shape(const DString& body, DString& error);
    bool Lee_Appearance(TElementoPolygon3D& polygon, const DString& body, DString& error);
    bool Lee_Geometry(TElementoPolygon3D& polygon, const DString& body, DString& error);
    bool Lee_Url_Textura(const DString& body, DString& error);

    vector3D centro;                    // the point placed at the drawing position
    double escala = 1.0;                // the object's own scale
    double reservado = 30.0;            // read by no operation
    double giro = 0;                    // own turn about the vertical, radians
    bool vista_x = false;               // x-orientation view flag (stored only)
    bool vista_z = false;               // z-orientation view flag (stored only)
    bool vista_otra = false;            // a third view flag (stored only)
    bool render = true;                 // cones are drawn solid
    bool carga_texturas = true;         // VRML textures are read with their picture
    vector2D punto_entrada;             // geographic entry point of a VRML WorldInfo
    int32_t linea_seleccionada = -1;    // source line to highlight, -1 none
    int32_t vertice_seleccionado = -1;  // vertex of it to mark, -1 none
    int32_t profundidad = 0;            // unmatched pushes while reading or drawing
    VectorP<TDefine3Di> defines;        // definitions in the order given (owned)
    TTexturas3Di texturas;              // the file's textures
    TStringNomFitx nombre;              // the file read; textures lie relative to its folder
    bool alfa = false;                  // a texture was declared with alpha

    // Drawing state of the model-view stack bound.
    int32_t niveles_libres = 0;         // pushes the GL stack still takes at the drawing's start
    int32_t pushes_saltados = 0;        // skipped pushes whose pops are still to come
    bool aviso_desbordamiento = false;  // the skipping was logged for this object
};

// The point of a text "[x,y,z]" into p; throws "Error reading coord" when malformed.
void Lee_Coord(const DString& text, vector3D& p);
// The colour of a text "(r,g,b)", each component modulo 256, into c; throws "Error reading color"
// when malformed.
void Lee_Color(const DString& text, TColorIG& c);

// VRML reading pieces.
// The next node or field of file: its name, second word and bracketed body (empty without
// brackets); false at the end of the data (error emptied) or with a syntax message in error.
bool Lee_Nodo_VRML(TFicheroOLM& file, DString& name, DString& second, DString& body, DString& error);
// Splits "name [data]" into name and the data without its brackets; false with a message.
bool Lee_Datos(const DString& text, DString& name, DString& data, DString& error);
// A "point [...]" list of three numbers per point: a new array and its count, null with a message.
vector3D* Lee_Puntos3D(const DString& text, int& count, DString& error);
// A "point [...]" list of two numbers per point: a new array and its count, null with a message.
vector2D* Lee_Puntos2D(const DString& text, int& count, DString& error);
// A "vector [x y z]" into v; v unchanged otherwise.
void Lee_Vector(const DString& text, vector3D& v);
