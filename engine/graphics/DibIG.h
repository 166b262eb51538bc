// TDibIG: the engine's in-memory image. Its pixels lie in a platform DIB section (or, after Crea3,
// in memory the caller owns) with rows padded to 4 bytes; it keeps its own copy of the bitmap
// header and colour table, may carry an alpha plane (16-bit images) and may be backed by a GL
// texture, after which the pixels can be dropped. Pixel coordinates address stored rows: row y
// is the y-th row in memory, whatever the row order.
#pragma once

#include <cstdint>
#include <vector>

#include "base/DString.h"
#include "base/TColoresIG.h"
#include "base/TPointIG.h"
#include "base/TRectIG.h"
#include "graphics/TImagenIG.h"
#include "platform/gdi/GdiTypes.h"

class TFicheroOLM;
class TFiltroDib;
class TMonitorProc;
struct TParamsSubTDib;

// One colour-table entry, laid out as the platform's.
struct TRgbQuadIG {
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;  // 0
};
static_assert(sizeof(TRgbQuadIG) == 4, "TRgbQuadIG is one 4-byte table entry");

class TDibIG {
public:
    // Empty: every pointer and count 0, no row size override.
    TDibIG();
    // Empty, then Crea_de_Bitmap.
    TDibIG(const TBitmapIG& bitmap, bool a, bool b);
    TDibIG(const TDibIG&) = delete;
    TDibIG& operator=(const TDibIG&) = delete;

    // ---- Virtual slots, in table order ----
    // Deletea.
    virtual ~TDibIG();
    // The saved width of a texture whose pixels were dropped, else the header's, else 0.
    virtual int Width() const;
    // The saved height under the same rule, else the header's (signed), else 0.
    virtual int Height() const;
    // Colour of a pixel; black outside the image or without pixels.
    virtual TColorIG GetPixel(int x, int y) const;
    // GetPixel; the parameters are not used here.
    virtual TColorIG GetPixel_Ex(int x, int y, TParamsSubTDib& params) const;
    // Releases pixels, header, platform objects and alpha plane, and queues the GL texture.
    virtual void Deletea();
    // Reads a zone of a large image; false here.
    virtual bool Genera_SubTdib2(TRectIG& zona, TRectIG& destino, TParamsSubTDib& params);
    // True for an image attached to a large-image reader; false here.
    virtual bool EsDinamico() const;
    // The header's bit count; 0 without header.
    virtual int Bits_Per_Pixel() const;
    // A new array (the caller frees it with delete[]) of the colour table in int form (blue |
    // green << 8 | red << 16), count := its length; for deeper images count := 0 and the three
    // masks when there are any; null when there is nothing.
    virtual int* GetPalete(int& count) const;
    // Replaces the image by the filter's output when the filter can run on it.
    virtual void Aplica_Filtro(TFiltroDib* filtro);
    // Nothing.
    virtual void ResetFiltro();
    // Nothing.
    virtual void SetTransparentColor(const TColorIG& colour, unsigned char mode);

    // ---- Creation ----
    // A new image of width x height (negative: top-down) at depth 1, 4, 8, 16, 24 or 32, with
    // colours table entries (at most 256; 0: the default for the depth) from palette (null: a
    // grey ramp). True and nothing changed when the size and depth are already these. On
    // failure the log gets "Error creating TDibIG ", the platform beeps, the image is empty.
    bool Crea(int width, int height, int depth, int colours, const int* palette);
    // Crea; the flag is not used.
    bool Crea_Info2(int width, int height, int depth, int colours, const int* palette, bool flag);
    // Crea, then the pixels are the caller's memory bits (never freed here) with rows of
    // row_bytes (0 or less: the computed size). False, the image empty, for null bits or a
    // positive row_bytes too small for one row.
    bool Crea3(int width, int height, int depth, int colours, const int* palette, const void* bits, int row_bytes);
    // A 16-bit 565 image copied from the record's pixels; without pixels the image becomes empty.
    bool Crea_de_Bitmap(const TBitmapIG& bitmap, bool a, bool b);
    // Deletea; a platform bitmap is not converted. True.
    bool Crea_de_hBitmap(plat::HBITMAP bitmap, bool a, bool b);
    // Loads a BMP file through the platform loader; false with "error in loadImageFile " and the
    // file's extension in error.
    bool Crea_Usando_SHLoadImageFile(const char* file, DString& error);
    // A new alpha plane of BitsSize() / 2 bytes (undefined content), or none when that is 0.
    void CreaAlphaBuffer();

    // ---- Bitmap files (BMP and the engine's RBMP) ----
    // Reads a BMP image at the file's position (with_file_header false: the file stands at the
    // header size field) into a top-down image. False with "Error reading the BMP file." and the
    // failing step's detail in error; a cancel through the monitor fails too.
    bool Read_BMP_FicheroOLM(TFicheroOLM& file, bool with_file_header, DString& error, TMonitorProc* monitor);
    // Opens the named file and reads it as BMP; "Error: File not found: " and the name when it
    // cannot be opened.
    bool ReadFile_BMP(const char* name, DString& error, TMonitorProc* monitor);
    // Width, height and bit count of a BMP file, its pixels unread; false without a text.
    static bool Lee_Cabecera_File_BMP(const char* name, int& width, int& height, int& bits);
    // Writes the image as BMP (header, masks, table and pixels as stored) at the file's position.
    bool Save_BMP_FicheroOLM(TFicheroOLM& file, bool with_file_header, TMonitorProc* monitor);
    // Reads an RBMP image (565 pixels, optional alpha plane, each a zlib stream); false, the
    // error text untouched, for a wrong signature, bad sizes or data that does not inflate to
    // the whole image.
    bool Lee_RBMP(TFicheroOLM& file, DString& error);
    // Turns the image into its 16-bit (plus alpha) form and writes it as RBMP; the error text
    // is untouched.
    bool Guarda_RBMP(TFicheroOLM& file, DString& error);

    // ---- Information ----
    // |Height()|.
    int AHeight() const;
    // Bytes of a row of width pixels at depth, padded to 4.
    static int ScanBytes(long width, int depth);
    // The row size override when set, else ScanBytes(Width(), Bits_Per_Pixel()).
    int LineSizeBytes() const;
    // ScanBytes(Width(), Bits_Per_Pixel()) x AHeight().
    unsigned BitsSize() const;
    // Bytes the image holds: 131,072 with a texture, else pixels plus alpha plane.
    int MemoriaUsada() const;
    // The header, or null.
    const plat::BITMAPINFOHEADER* GetInfo() const { return info; }
    plat::BITMAPINFOHEADER* GetInfo_noconst() { return info; }
    plat::BITMAPINFOHEADER* Get_BITMAPINFOHEADER() { return info; }
    // The first colour-table entry (the masks at 16 bits), or null.
    const TRgbQuadIG* GetPallete() const { return paleta; }
    // The platform bitmap.
    plat::HBITMAP Get_HBITMAP() const { return hbitmap; }
    // 0: the table holds RGB values.
    unsigned short Usage() const { return usage; }
    // The first stored row, or null.
    void* GetBits() const { return bits; }
    // Null: there is no separate 16-bit block.
    void* GetBitsMem16() const { return nullptr; }
    // 888 below or above 16 bits; at 16 bits 565 with bit fields, else 555.
    int GetPixelFormat() const;
    // True with a texture, else when both sides are powers of two of at least 2.
    bool IsPow2() const;
    // With bit 2 in flags: a texture is not empty, and for flags 2 a size that is not a power
    // of two is; otherwise empty without header.
    bool Es_Vacio(int flags) const;
    // True for a header at 8 bits or less whose table entries are all grey.
    bool EsSoloGrises() const;
    // Sets the row size override.
    void Modifica_Bytes_Fila(int bytes) { bytes_fila = bytes; }
    // A memory device context holding the platform bitmap, made on the first call like ref.
    plat::HDC Get_memDC(plat::HDC ref);

    // ---- Pixels ----
    // The raw value (index or 16-bit word) at depths 1, 4, 8 and 16; 0 otherwise and outside.
    unsigned GetPixelIndex(int x, int y) const;
    // Stores a raw value inside the image: a bit (set for value != 0), a nibble, a byte or a word.
    void SetPixel(int x, int y, int value);
    void SetPixelIndex(int x, int y, unsigned value);
    // Stores a colour inside the image; at 16 bits alpha >= 0 also goes to the alpha plane.
    void SetPixel(int x, int y, TColorIG colour, int alpha);
    // Every pixel := colour (a 32-bit pixel keeps its fourth byte).
    void SetAllPixels(TColorIG colour);
    // SetPixel(x, y, value) on every pixel.
    void SetAllBytes(int value);
    // Nothing.
    void SetBkColorAlpha(TColorIG colour);

    // ---- Palette ----
    // Table entry index (below the table length) := the colour.
    void SetColorIndex(int index, const TColorIG& colour);
    // A 256-entry table becomes the grey ramp.
    void Crea_Paleta_Grises();
    // The first entry equal to colour; else 0, or with nearest the closest by |dR| + |dG| + |dB|
    // (lowest index on a tie). Without table: 1 for a colour that is not black, else 0.
    int IndexColorPal(const TColorIG& colour, bool nearest) const;

    // ---- Whole image and zones ----
    // Exchanges everything but the alpha planes and the texture fields.
    void Swap(TDibIG& other);
    // This image becomes a copy of source, colour table and alpha plane included.
    bool Asigna(const TDibIG& source);
    // destination := the rectangle [left, right) x [top, bottom) (24 bits for a 16-bit image);
    // points outside this image read as black or index 0. False for an empty rectangle.
    bool Copia_Trozo(TDibIG& destination, const TRectIG& rect) const;
    // Raw row copy of the zone from source at from (same depth); false when the zone or the
    // source area is empty or leaves its image.
    bool CopiaBits(TRectIG& zone, TPointIG& from, const TDibIG& source);
    // destination := zone resampled to the size (never enlarged); the monitor follows the rows
    // and a cancel gives false.
    bool Genera_SubTdib_dir(TRectIG& size, TRectIG& zone, TDibIG& destination, bool flag, TMonitorProc* monitor);
    // Nearest-pixel stretch of source rectangle of image onto the destination rectangle of this
    // image; what falls outside this image is left out. False for a source rectangle that leaves
    // its image.
    bool StretchDIBits(const TRectIG& destination, const TRectIG& source, const TDibIG& image);
    // Moves the pixel bytes by dx pixels and dy rows (depths of 8 and more).
    void Desplaza(int dx, int dy);
    // Stores the rows bottom-up or top-down, keeping the picture.
    void SetYDirection(bool bottom_up);

    // ---- Depth conversions, alpha and masks ----
    // Each in-place conversion works only on an image with pixels of its source depth; when the
    // new image cannot be made the image is left empty. Format codes: 555, else 565.
    // 24 -> 16 bits in place.
    void ConvertDIB_24_16(int format);
    // 32 -> 16 bits in place; the alpha byte is dropped, the colour is not used.
    void ConvertDIB_32_16(int format, const TColorIG* colour);
    // 16 -> 24 bits in place, the pixels read in the given format.
    void ConvertDIB_16_24(int format);
    // 24 -> 32 bits in place; every fourth byte := alpha's low byte.
    void ConvertDIB_24_32(int alpha);
    // 32 -> 24 bits in place, over the background colour when given.
    void ConvertDIB_32_24(const TColorIG* background);
    // The 16-bit-plus-alpha form (premultiplied 565, plane 255 - alpha) -> 32 bits with alpha.
    void ConvertDIB_16_32(int);
    // destination := this colour-table image (depth 8 or less) at 24 bits.
    void ConvierteDIB_Pal_24(TDibIG& destination) const;
    // This image at another depth (16, 24 or 32), in place.
    void ConvertDIB_Bits(int depth, int format);
    // destination := this image at depth; this image unchanged.
    void ConvertDIB_Bits(int depth, TDibIG& destination) const;
    // 32 bits -> the 16-bit-plus-alpha form in place.
    void ConvertDIB_16xAlpha(bool);
    // 24 or 32 bits -> the 16-bit-plus-alpha form, pixels of the key colour fully transparent and
    // the others at alpha; false when the image is not 32-bit after widening.
    bool ConvertDIB_16xAlpha_conColTransp(TColorIG key, int alpha);
    // destination := a grey copy of this image.
    void ConvertDIB_Grises(TDibIG& destination) const;
    // Exchanges the first and third byte of every pixel of a 24- or 32-bit image.
    void Invierte_Rojo_Azul();
    // This image := the one-bit mask (1 where source shows key) of source; the source turns black
    // there.
    void Crea_Mascara(TDibIG& source, TColorIG key);

    // ---- No effect in this system ----
    void CBitmap_To_Mem16() {}
    void Descomprime() {}
    void ConvierteDIB_Pal_24() {}

    // Default colour-table length of a depth: 2, 16, 256 for 1, 4, 8; 0 for 16, 24, 32; else -1.
    static int Colores_Por_Defecto(int depth);

    uint8_t* alpha;                      // alpha plane (255 - alpha per pixel), owned, or null
    uint32_t textura_gl;                 // GL texture name, 0 when none
    uint32_t serial_contexto;            // serial of the context that made the texture
    int32_t ancho_guardado;              // size when the pixels were dropped after upload
    int32_t alto_guardado;
    plat::BITMAPINFOHEADER* info;        // the header at the start of info_copia, or null
    uint32_t* mascaras;                  // red, green, blue masks of a 16-bit image, or null
    void* bits;                          // first stored row
    uint16_t usage;                      // 0
    plat::HBITMAP hbitmap;               // the DIB section, owned
    uint8_t* info_copia;                 // header, then colour table or masks, owned
    plat::HGDIOBJ objeto_previo;         // what mem_dc held before the bitmap
    plat::HDC mem_dc;                    // memory device context, owned
    TRgbQuadIG* paleta;                  // first table entry in info_copia
    int32_t long_paleta;                 // table entries
    int32_t bytes_fila;                  // row size override when above 0

private:
    // Makes the DIB section of a header block (header, masks when the compression is bit fields,
    // then the colour table; malloc'd) and takes the block; false, the block freed, on failure.
    bool InfoFromHeader(uint8_t* copia);
    // A header block like this image's (header, masks, table) with another height; null when
    // memory is short. Needs a header.
    uint8_t* Copia_Cabecera(int height) const;
    // The byte of pixel (x, y) for depths of 8 and more; null outside or without pixels.
    uint8_t* Pixel(int x, int y) const;
    // Byte offset of row y's start.
    uint8_t* Fila(int y) const;
    // Index of pixel (x, y) in the alpha plane.
    int Indice_Alpha(int x, int y) const;
    // The table in int form; empty without table.
    std::vector<int> Paleta_Enteros() const;
    // Copies the first min(lengths) table entries of source.
    void Copia_Paleta(const TDibIG& source);
    // The 16-bit word of a colour in this image's format.
    uint16_t Palabra16(TColorIG colour) const;
    // Inside 0 <= x < width, 0 <= y < |height| with pixels.
    bool Dentro(int x, int y) const;
    // The frame of the in-place conversions: with pixels at depth from, the image is made again at
    // depth to (colours as Crea takes them) and fila (destination row, source row, width) fills
    // each row from a copy of the old pixels.
    template <class RellenaFila>
    void Convierte_En_Sitio(int from, int to, int colours, RellenaFila fila);
    // Makes sure the colour table holds black, in the header copy and in the platform bitmap.
    void Verifica_Paleta_Negro();
};
