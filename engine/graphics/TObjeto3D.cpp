// The 3D objects: reading by file type, and drawing at a map position inside one model-view
// push in the objects' own light.
#include "graphics/TObjeto3D.h"

#include <GLES/gl.h>

#include <cmath>
#include <new>

#include "graphics/IDCOpenGL.h"

TLuz3D* Luz_Objetos3D = nullptr;

void Crea_Luz_Objetos3D()
{
    Luz_Objetos3D = new (std::nothrow) TLuz3D();
    // Without this light Pinta keeps the driver's own, so a failed allocation changes only the
    // shading.
    if (Luz_Objetos3D == nullptr) return;
    Luz_Objetos3D->ambiente = 0.7;
    Luz_Objetos3D->difusa = 0.7;
    Luz_Objetos3D->direccion = vector3D(std::cos(0.3) * std::cos(0.2), std::sin(0.3) * std::cos(0.2), std::sin(0.2));
    Luz_Objetos3D->direccion.Normalize();
}

void Borra_Luz_Objetos3D()
{
    delete Luz_Objetos3D;
    Luz_Objetos3D = nullptr;
}

TObjeto3D::TObjeto3D() : VectorP<TElementoObj3D>(100, 100, true), defines(10, 10, true) {}

TObjeto3D::~TObjeto3D()
{
    // The elements point at the textures: they go first.
    Vacia(true);
    texturas.Vacia_Texturas();
    defines.Vacia(true);
}

void TObjeto3D::Vacia_Objeto()
{
    // Elements go before the textures they point at; centro, nombre and the selection keep their
    // values.
    Vacia(true);
    texturas.Vacia_Texturas();
    defines.Vacia(true);
    escala = 1.0;
    giro = 0;
    profundidad = 0;
}

bool TObjeto3D::Lee(const TStringNomFitx& name, DString& error)
{
    if (name.es_extension("3di")) return Lee_3DI(name, error);
    if (name.es_extension("wrl")) return Lee_VRML(name, error);
    error = "Format unknown: ";
    error += name;
    return false;
}

void TObjeto3D::Pinta(const vector3D& position, IDCOpenGL& driver, double heading, double scale, double pitch,
                      double zscale, double roll)
{
    // A copy, put back at the end so that the objects' light does not reach later drawing.
    const TLuz3D luz_conductor = driver.luz;
    if (Luz_Objetos3D) driver.luz = *Luz_Objetos3D;
    const double s = escala * scale;
    glMatrixMode(GL_MODELVIEW);
    driver.PushMatrix();
    // GL applies the last call to the vertices first: centro moves to the origin, then come own
    // turn, pitch, roll, heading, scale and position. As the scale follows the turns, zscale
    // stretches along the outer z axis however the object is tilted.
    glTranslatef(float(position.x), float(position.y), float(position.z));
    glScalef(float(s), float(s), float(s * zscale));
    glRotatef(float(heading * 180.0 / M_PI), 0, 0, 1);
    glRotatef(float(-roll * 180.0 / M_PI), 0, 1, 0);
    glRotatef(float(Limita_Cabeceo(pitch)), 1, 0, 0);
    glRotatef(float(giro * 180.0 / M_PI), 0, 0, 1);
    glTranslatef(float(-centro.x), float(-centro.y), float(-centro.z));
    Pinta_Elementos(driver);
    driver.PopMatrix();
    driver.luz = luz_conductor;
}

void TObjeto3D::Pinta_Elementos(IDCOpenGL& driver)
{
    // What the GL's model-view stack still takes; without an answer the 16 levels OpenGL ES
    // guarantees, one of them in use.
    GLint hondo = 0, maximo = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &hondo);
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &maximo);
    if (maximo <= 0) {
        maximo = 16;
        hondo = 1;
    }
    // With the fallback values 16 - 1 leaves 15 pushes; a full stack gives 0.
    niveles_libres = maximo > hondo ? maximo - hondo : 0;
    profundidad = 0;
    pushes_saltados = 0;
    TVistaElemento vista;
    vista.valida = true;
    glGetIntegerv(GL_VIEWPORT, vista.viewport);
    glGetFloatv(GL_PROJECTION_MATRIX, vista.proyeccion);
    for (int i = 0; i < Num(); ++i) {
        TElementoObj3D& e = (*this)[i];
        // Push and pop elements change the model-view matrix, so it is read again before each
        // element; viewport and projection are read once.
        glGetFloatv(GL_MODELVIEW_MATRIX, vista.modelo);
        e.vista = vista;
        const bool seleccionado = linea_seleccionada >= 0 && e.linea == linea_seleccionada;
        e.Pinta(driver, seleccionado, seleccionado ? vertice_seleccionado : -1);
    }
    glMatrixMode(GL_MODELVIEW);
    // Closes pushes whose pops never came, such as the axis turn of a VRML file whose reading
    // threw; otherwise PopMatrix in Pinta would undo one of these instead of its own.
    while (profundidad > 0) {
        driver.PopMatrix();
        --profundidad;
    }
    pushes_saltados = 0;
}
