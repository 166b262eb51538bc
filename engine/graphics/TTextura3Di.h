// TTextura3Di: one picture of a 3D object, read from a file beside the object and turned into a
// GL texture when first drawn; TTexturas3Di: the object's list of them with the current one.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TStringNomFitx.h"
#include "base/Vector.h"
#include "graphics/TTexturaIG.h"

class IDCOpenGL;
class TDibIGformat;

class TTextura3Di {
public:
    // No file, no image, level -1, flag set.
    TTextura3Di() = default;
    TTextura3Di(const TTextura3Di&) = delete;
    TTextura3Di& operator=(const TTextura3Di&) = delete;
    // Deletes the image; the GL texture (when made) is queued for deletion in its context.
    ~TTextura3Di();

    // Stores the name; with load the picture is read and must measure 32, 64, ... 1024 on each
    // side, else false with the reason in error. Without load the result is true.
    bool Lee(const TStringNomFitx& name, DString& error, bool load);
    // Makes the GL texture of the image once (depths of 8 bits or less are widened to 24), then
    // drops the image. Nothing without an image.
    void CreaTexturaGL(IDCOpenGL& driver);
    // A 24-bit image becomes 32-bit, for a texture with alpha.
    void Prepara_Alfa();
    // Half the picture's width, or half the GL texture's side once the image is gone; 0 without either.
    double Semi_Lado() const;
    // The GL texture exists in the driver's context and can be bound.
    bool Lista(const IDCOpenGL& driver) const;

    TStringNomFitx nombre;            // the picture's file
    TDibIGformat* imagen = nullptr;   // the picture until its GL texture is made (owned)
    int32_t reservado = 0;            // unused
    int32_t nivel = -1;               // level value: mipmaps are prepared when it is not 0
    bool flag = true;                 // copied into the texture record's reserved flag
    TTexturaIG textura;               // the GL texture
    uint32_t serial = 0;              // serial of the context that made the GL texture
};

class TTexturas3Di : public VectorP<TTextura3Di> {
public:
    // Empty owning list (capacity 10, growth 10), no current texture.
    TTexturas3Di() : VectorP<TTextura3Di>(10, 10, true) {}

    // Makes the texture of name (resolved against the folder of base, confined to it and its
    // subfolders) current, reading it when the list does not hold it yet; false with the reason
    // in error, and no current texture, when it cannot be read.
    bool Carga(const char* name, const TStringNomFitx& base, bool alpha, int level, bool flag, DString& error,
               bool load);
    // The current texture, or null.
    TTextura3Di* Actual() const;
    // Deletes every texture; no current texture.
    void Vacia_Texturas();

    int32_t actual = -1;  // index of the current texture, -1 none
};

// The picture's file for a texture name given by a model: the name resolved against the folder of
// base. False (out untouched) when the name is absolute or climbs above that folder with "..".
bool Nombre_Textura_Confinado(const char* name, const TStringNomFitx& base, TStringNomFitx& out);
