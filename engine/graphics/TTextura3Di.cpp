// The textures of the 3D objects: pictures beside the model file, confined to its folder, of
// power-of-two sides from 32 to 1024, made into GL textures on first use.
#include "graphics/TTextura3Di.h"

#include <cstdlib>

#include "graphics/DibIGformat.h"
#include "graphics/IDCOpenGL.h"
#include "graphics/TexturasPendientes.h"

namespace {

// A side a texture of a 3D object may have.
bool Lado_Valido(int side)
{
    for (int s = 32; s <= 1024; s *= 2)
        if (side == s) return true;
    return false;
}

}  // namespace

TTextura3Di::~TTextura3Di()
{
    delete imagen;
    if (textura.nombre != 0 && Texturas_Pendientes) Texturas_Pendientes->Anyade(textura.nombre, serial);
}

bool TTextura3Di::Lee(const TStringNomFitx& name, DString& error, bool load)
{
    nombre = name;
    if (!load) return true;
    delete imagen;
    imagen = new TDibIGformat();
    bool ok = imagen->Lee(name, error, nullptr, nullptr);
    if (ok && (!Lado_Valido(imagen->Width()) || !Lado_Valido(std::abs(imagen->Height())))) {
        error = "Texture images must measure 2^n x 2^m:  example 128x128, 256x1024, etc..";
        ok = false;
    }
    if (!ok) {
        delete imagen;
        imagen = nullptr;
    }
    return ok;
}

void TTextura3Di::CreaTexturaGL(IDCOpenGL& driver)
{
    if (imagen == nullptr) return;
    if (imagen->Bits_Per_Pixel() <= 8) {
        TDibIG ancha;
        imagen->ConvierteDIB_Pal_24(ancha);
        imagen->Swap(ancha);
    }
    // The pixels are stored blue first; GL reads red first.
    if (imagen->Bits_Per_Pixel() >= 24) imagen->Invierte_Rojo_Azul();
    DString error;
    // A failed upload leaves the faces untextured: the record keeps no name then.
    if (!driver.CreaTextura(*imagen, nullptr, textura, imagen->Bits_Per_Pixel(), error, nivel != 0)) textura.nombre = 0;
    serial = driver.Serial();
    textura.reservado = flag;
    delete imagen;
    imagen = nullptr;
}

void TTextura3Di::Prepara_Alfa()
{
    if (imagen && imagen->Bits_Per_Pixel() == 24) imagen->ConvertDIB_24_32(255);
}

double TTextura3Di::Semi_Lado() const
{
    if (imagen) return imagen->Width() / 2.0;
    return textura.lado > 0 ? textura.lado / 2.0 : 0;
}

bool TTextura3Di::Lista(const IDCOpenGL& driver) const
{
    return textura.nombre != 0 && serial == driver.Serial();
}

bool Nombre_Textura_Confinado(const char* name, const TStringNomFitx& base, TStringNomFitx& out)
{
    const CDString texto(name);
    if (texto.strlen() == 0 || texto[0] == '\\' || texto[0] == '/' || texto.strchr(':') >= 0) return false;
    // The parts of the name, "." dropped and ".." taking back the part before it; climbing above
    // the model's folder is refused.
    Vector<DString> partes;
    texto.Separa_En_Palabras("\\/", partes, -1, false);
    Vector<DString> camino;
    for (int i = 0; i < partes.Num(); ++i) {
        if (partes[i] == ".") continue;
        if (partes[i] == "..") {
            if (camino.Num() == 0) return false;
            camino.Elimina(camino.Num() - 1);
            continue;
        }
        camino.Insert(partes[i]);
    }
    if (camino.Num() == 0) return false;
    DString relativo;
    for (int i = 0; i < camino.Num(); ++i) {
        if (i > 0) relativo += '\\';
        relativo += camino[i];
    }
    TStringNomFitx resultado(relativo.c_str());
    resultado.Set_Path_del_Fitx(base);
    out = resultado;
    return true;
}

bool TTexturas3Di::Carga(const char* name, const TStringNomFitx& base, bool alpha, int level, bool flag,
                         DString& error, bool load)
{
    TStringNomFitx fichero;
    if (!Nombre_Textura_Confinado(name, base, fichero)) {
        // Outside the model's folder: refused as a picture that is not there.
        error = "Error: File not found: ";
        error += name;
        actual = -1;
        return false;
    }
    for (int i = 0; i < Num(); ++i) {
        if ((*this)[i].nombre == fichero) {
            actual = i;
            return true;
        }
    }
    TTextura3Di* t = new TTextura3Di();
    if (!t->Lee(fichero, error, load)) {
        delete t;
        actual = -1;
        return false;
    }
    t->nivel = level;
    t->flag = flag;
    t->textura.alpha = alpha;
    if (alpha) t->Prepara_Alfa();
    actual = Inserta_En(t);
    return true;
}

TTextura3Di* TTexturas3Di::Actual() const { return Existe(actual) ? &(*this)[actual] : nullptr; }

void TTexturas3Di::Vacia_Texturas()
{
    Vacia(true);
    actual = -1;
}
