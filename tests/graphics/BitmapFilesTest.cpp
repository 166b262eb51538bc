/*
 * Checks the reading and writing of BMP and RBMP images by TDibIG against small files built from
 * JSON descriptions and against ImageMagick and Python's zlib. Escribe makes a file under data,
 * Lee opens it by the engine's own path for it, and Pixeles turns the image into a list of colours
 * to compare. Files under one test's directory are named by a case counter, and some are read
 * again after the loop, so the order of the cases matters. The saving tests close the file before
 * reading it back, both with the engine and with an outside reader.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/TFicheroOLM.h"
#include "base/TStringNomFitx.h"
#include "graphics/DibIG.h"
#include "graphics/ImagenesPrueba.h"

namespace {

class BitmapFiles : public ImagenesFixture {
protected:
    // The engine gets the path from Ruta, while Read, Write and Host name the same file as
    // data/name.
    bool Lee(TDibIG& d, const std::string& name, DString& error) { return d.ReadFile_BMP(Ruta(name).c_str(), error, nullptr); }
};

// Every depth and header form reads into a top-down image of the right pixels.
TEST_F(BitmapFiles, ReadsEveryDepthTopDown)
{
    // Pixels are written in decimal: 16711680 is FF0000 and 1193046 is 123456. In 16 bits the
    // components are widened with zeros: 31 in five bits becomes F8, and a full six-bit green
    // becomes FC, which is how the 565 case differs from 555. In the 32-bit case 4278255360 is
    // FF00FF00, and its top byte does not reach the colour.
    struct Caso {
        const char* json;
        int bpp;
        std::vector<uint32_t> esperado;  // top row first
    } casos[] = {
        // A 3 x 2 24-bit file whose header claims no image size: rows of 12 bytes, 24 in all.
        {R"({"width":3,"height":2,"bpp":24,"pixels":[[16711680,65280,255],[1193046,0,16777215]]})", 24,
         {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0, 0xFFFFFF}},
        {R"({"width":3,"height":2,"bpp":24,"top_down":true,"pixels":[[16711680,65280,255],[1193046,0,16777215]]})", 24,
         {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0, 0xFFFFFF}},
        // An OS/2 core header with a 2-entry table of 3-byte entries.
        {R"({"width":10,"height":2,"bpp":1,"header":12,"table":[0,16744512],"pixels":[[1,0,0,0,0,0,0,0,0,1],[0,1,1,1,1,1,1,1,1,0]]})",
         1, {0xFF8040, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF8040, 0, 0xFF8040, 0xFF8040, 0xFF8040, 0xFF8040, 0xFF8040, 0xFF8040, 0xFF8040, 0xFF8040, 0}},
        {R"({"width":3,"height":1,"bpp":4,"table":[0,255,65280],"pixels":[[2,1,0]]})", 4, {0x00FF00, 0x0000FF, 0}},
        {R"({"width":2,"height":2,"bpp":8,"table":[1,2,3,16777215],"pixels":[[3,0],[1,2]],"gap":7})", 8,
         {0xFFFFFF, 0x000001, 0x000002, 0x000003}},
        // 555 words without masks stay 555; 565 bit fields read as 565.
        {R"({"width":2,"height":1,"bpp":16,"pixels":[[31744,31]]})", 16, {0xF80000, 0x0000F8}},
        {R"({"width":2,"height":1,"bpp":16,"masks":[63488,2016,31],"pixels":[[63488,2016]]})", 16, {0xF80000, 0x00FC00}},
        {R"({"width":2,"height":1,"bpp":32,"pixels":[[4278255360,255]]})", 32, {0x00FF00, 0x0000FF}},
    };
    // The counter gives the names c0.bmp, c1.bmp and so on. The checks after the loop read c0 and
    // c2 again, so a case inserted before them must change those names too.
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.json);
        const std::string nombre = "c" + std::to_string(n++) + ".bmp";
        Escribe("bmp", nombre, c.json);
        TDibIG d;
        DString error;
        ASSERT_TRUE(Lee(d, nombre, error)) << error.c_str();
        // A negative height means the first stored row is the top one. Files stored bottom-up are
        // turned over while reading, so the sign is the same whether or not the case says
        // top_down.
        EXPECT_LT(d.Height(), 0);
        EXPECT_EQ(d.Bits_Per_Pixel(), c.bpp);
        EXPECT_EQ(Pixeles(d), c.esperado);
        if (c.bpp == 16) {
            // The second expected pixel tells the two 16-bit cases apart: pure blue belongs to the
            // 555 file, pure green to the 565 one.
            EXPECT_EQ(d.GetPixelFormat(), c.esperado[1] == 0x0000F8 ? 555 : 565);
        }
    }
    // The 24-bit case counts its image size from the rows, whatever the header said.
    TDibIG d;
    DString error;
    ASSERT_TRUE(Lee(d, "c0.bmp", error));
    EXPECT_EQ(d.GetInfo()->biSizeImage, 24u);
    EXPECT_EQ(d.long_paleta, 0);
    ASSERT_TRUE(Lee(d, "c2.bmp", error));  // the core table widened to 4-byte entries
    EXPECT_EQ(d.long_paleta, 2);
    // The second entry is FF8040, whose three components differ, so a red of FF also shows that
    // the blue, green, red order survived the widening. The fourth byte isn't in the file and has
    // to be set to 0.
    EXPECT_EQ(d.GetPallete()[1].rgbRed, 0xFF);
    EXPECT_EQ(d.GetPallete()[1].rgbReserved, 0);
}

// Each bad file fails with the detail of its step, the texts exact.
TEST_F(BitmapFiles, BadFilesGiveTheirStepsText)
{
    // The braces are left out so that a case can add one field that spoils an otherwise good file.
    const std::string base = R"("width":2,"height":2,"bpp":24,"pixels":[[1,2],[3,4]])";
    // A case reaches the step it is meant for because what comes before is valid. The three colour
    // table failures have different causes: a depth of 2 bits, 300 colours where 8 bits can number
    // 256, and 200 announced with two entries written. Sides of 0 and of 16385 are refused by the
    // header step.
    struct Caso {
        std::string json;
        const char* texto;
    } casos[] = {
        {"{" + base + R"(,"header_size":108})", "Error reading the BMP file. 3"},
        {"{" + base + R"(,"planes":2})", "Error reading the BMP file.Invalid number of planes in DIB"},
        {"{" + base + R"(,"cut":1})", "Error reading the BMP file.Could not read DIB bits"},
        {R"({"width":2,"height":1,"bpp":2,"pixels":[[0,0]]})", "Error reading the BMP file.Could not read DIB color table"},
        {R"({"width":2,"height":1,"bpp":8,"used":300,"pixels":[[0,0]]})", "Error reading the BMP file.Could not read DIB color table"},
        {R"({"width":2,"height":1,"bpp":8,"used":200,"table":[0,1],"pixels":[[0,0]]})",
         "Error reading the BMP file.Could not read DIB color table"},
        {R"({"width":0,"height":1,"bpp":24,"pixels":[[]]})", "Error reading the BMP file. Invalid PM 1.x DIB Header"},
        {R"({"width":16385,"height":1,"bpp":1,"pixels":[[]]})", "Error reading the BMP file. Invalid PM 1.x DIB Header"},
        // Masks other than 565 and 555 cannot be made; the two blanks stand.
        {R"({"width":2,"height":1,"bpp":16,"masks":[3840,240,15],"pixels":[[0,0]]})",
         "Error reading the BMP file.  Error alocating memory for the bitmap."},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.json);
        const std::string nombre = "e" + std::to_string(n++) + ".bmp";
        Escribe("bmp", nombre, c.json);
        TDibIG d;
        DString error;
        EXPECT_FALSE(Lee(d, nombre, error));
        // The whole text is compared, spaces included: some details follow the full stop directly,
        // others after one blank or two.
        EXPECT_STREQ(error.c_str(), c.texto);
    }
    // 62 bytes are enough for the 14-byte file header, so the wrong letters are what stops the
    // reading, at step 1.
    Write("data/nobm.bmp", "XX" + std::string(60, '\0'));
    TDibIG d;
    DString error;
    EXPECT_FALSE(Lee(d, "nobm.bmp", error));
    EXPECT_STREQ(error.c_str(), "Error reading the BMP file. 1");
    // The letters are right and the file header is complete, but just 2 bytes follow it, too few
    // for the next header: step 2.
    Write("data/short.bmp", "BM" + std::string(14, '\0'));
    EXPECT_FALSE(Lee(d, "short.bmp", error));
    EXPECT_STREQ(error.c_str(), "Error reading the BMP file. 2");
    EXPECT_FALSE(Lee(d, "none.bmp", error));
    EXPECT_STREQ(error.c_str(), "Error: File not found: \\OrvexSkyrel\\none.bmp");
}

TEST_F(BitmapFiles, HeaderOnly)
{
    // The rows are empty because the call reads the headers alone and gives back width, height and
    // depth.
    Escribe("bmp", "h.bmp", R"({"width":5,"height":3,"bpp":8,"top_down":true,"pixels":[[],[],[]]})");
    Escribe("bmp", "core.bmp", R"({"width":300,"height":40000,"bpp":1,"header":12,"table":[0,1],"pixels":[],"cut":0})");
    int w = 0, h = 0, b = 0;
    ASSERT_TRUE(TDibIG::Lee_Cabecera_File_BMP(Ruta("h.bmp").c_str(), w, h, b));
    EXPECT_EQ(w, 5);
    // The sign is kept: a caller gets -3 for a top-down file and must take the absolute value for
    // the number of rows.
    EXPECT_EQ(h, -3);
    EXPECT_EQ(b, 8);
    ASSERT_TRUE(TDibIG::Lee_Cabecera_File_BMP(Ruta("core.bmp").c_str(), w, h, b));
    // Read as a signed 16-bit number, 40000 would come out as -25536 and look like a top-down
    // image.
    EXPECT_EQ(h, 40000);  // the core header's sides are unsigned
    EXPECT_FALSE(TDibIG::Lee_Cabecera_File_BMP(Ruta("none.bmp").c_str(), w, h, b));
}

// Saving writes the header, table or masks and the pixels as stored; ImageMagick reads it back.
TEST_F(BitmapFiles, SavesWhatImageMagickReads)
{
    REQUIERE_CONVERT();
    // The pixel offset is 14 + 40 bytes of headers plus what follows them: 54 for 24 bits, 54 +
    // 256 * 4 = 1078 for 8 bits, 54 + 16 * 4 = 118 for 4, 54 + 2 * 4 = 62 for 1, and 54 + 3 masks
    // of 4 = 66 for 16.
    struct Caso {
        int bpp;
        int colours;
        uint32_t offset;
    } casos[] = {{8, 256, 1078}, {16, 0, 66}, {24, 0, 54}, {4, 16, 118}, {1, 2, 62}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bpp);
        TDibIG d;
        // A width of 7 makes the rows need padding, for instance 21 bytes to 24 in 24 bits, so an
        // error in the row length would shift the later rows.
        ASSERT_TRUE(d.Crea(7, -5, c.bpp, c.colours, nullptr));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) d.SetPixel(x, y, TColorIG(uint8_t(x * 36), uint8_t(y * 60), 0x80), -1);
        const std::string nombre = "s" + std::to_string(c.bpp) + ".bmp";
        {
            // Mode 18 opens for writing, where the reading tests use 17. The file is closed at the
            // end of this block, before its bytes are read by others.
            TFicheroOLM f;
            ASSERT_TRUE(f.Abre(TStringNomFitx(Ruta(nombre).c_str()), 18));
            ASSERT_TRUE(d.Save_BMP_FicheroOLM(f, true, nullptr));
            ASSERT_TRUE(f.Cierra());
        }
        const std::string bytes = Read("data/" + nombre);
        ASSERT_GE(bytes.size(), 14u);
        // Two of the offset's four bytes are enough, as the largest value here is 1078.
        EXPECT_EQ(uint32_t(uint8_t(bytes[10])) | uint32_t(uint8_t(bytes[11])) << 8, c.offset);
        std::vector<uint32_t> ref = Referencia("data/" + nombre);
        if (c.bpp == 16)  // ImageMagick widens 565 by repeating high bits; the engine leaves zeros
            for (uint32_t& v : ref) v &= 0xF8FCF8;
        // The reference is compared with the pixels d holds, not with the colours set above,
        // because the lower depths can store just an approximation of them.
        EXPECT_EQ(ref, Pixeles(d));
        TDibIG otra;
        DString error;
        ASSERT_TRUE(Lee(otra, nombre, error)) << error.c_str();
        EXPECT_EQ(Pixeles(otra), Pixeles(d));
    }
}

// Files ImageMagick writes read as ImageMagick reads them; its newer header and RLE are refused.
TEST_F(BitmapFiles, ReadsWhatImageMagickWrites)
{
    REQUIERE_CONVERT();
    const std::string fuente = Host("src.png");
    // The fixed seed gives the same picture in each run, and the odd width of 37 makes the rows
    // need padding: 111 bytes to 112 in 24 bits.
    Convert("-size 37x23 -seed 7 plasma:fractal '" + fuente + "'");
    // BMP3 writes the 40-byte header and BMP2 the older core header; the options choose the depth,
    // which the test then confirms in bpp.
    struct Caso {
        const char* opciones;
        const char* salida;
        int bpp;
    } casos[] = {
        {"", "BMP3:", 24},
        {"", "BMP2:", 24},
        {"-colors 16 -type Palette", "BMP3:", 4},
        {"-colors 200 -type Palette -compress none", "BMP3:", 8},
        {"-monochrome", "BMP3:", 1},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.opciones) + " " + c.salida);
        const std::string nombre = "im" + std::to_string(n++) + ".bmp";
        Convert("'" + fuente + "' " + c.opciones + " " + c.salida + "'" + Host("data/" + nombre) + "'");
        TDibIG d;
        DString error;
        ASSERT_TRUE(Lee(d, nombre, error)) << error.c_str();
        EXPECT_EQ(d.Bits_Per_Pixel(), c.bpp);
        EXPECT_EQ(Pixeles(d), Referencia("data/" + nombre));
    }
    Convert("'" + fuente + "' BMP:'" + Host("data/v4.bmp") + "'");
    Convert("'" + fuente + "' -colors 16 -type Palette -compress RLE BMP3:'" + Host("data/rle.bmp") + "'");
    // ImageMagick's BMP3 565 and 555 files announce bit fields without writing the masks: the
    // masks are taken from the pixels, which then end short.
    TDibIG d;
    DString error;
    // The three masks swallow 12 bytes of pixels, so the last row ends 12 bytes early. The text is
    // that of the short read: it comes before the masks are judged.
    for (const char* tipo : {"RGB565", "RGB555"}) {
        Convert("'" + fuente + "' -define bmp:subtype=" + tipo + " BMP3:'" + Host("data/16.bmp") + "'");
        EXPECT_FALSE(Lee(d, "16.bmp", error));
        EXPECT_STREQ(error.c_str(), "Error reading the BMP file.Could not read DIB bits");
    }
    EXPECT_FALSE(Lee(d, "v4.bmp", error));
    EXPECT_STREQ(error.c_str(), "Error reading the BMP file. 3");
    EXPECT_FALSE(Lee(d, "rle.bmp", error));
    EXPECT_STREQ(error.c_str(), "Error reading the BMP file.  Error alocating memory for the bitmap.");
}

// A BMP inside a larger file is read from its position up to the end of its window.
TEST_F(BitmapFiles, ReadsInsideAnotherFile)
{
    Escribe("bmp", "in.bmp", R"({"width":2,"height":1,"bpp":24,"pixels":[[1,2]]})");
    Write("data/outer.bin", "head" + Read("data/in.bmp") + "tail");
    TFicheroOLM f;
    ASSERT_TRUE(f.Abre(TStringNomFitx(Ruta("outer.bin").c_str()), 17));
    // 4 bytes of head and the 14 of the file header are passed over, because with false the
    // reading starts at the information header.
    f.Posicionate(4 + 14);
    TDibIG d;
    DString error;
    ASSERT_TRUE(d.Read_BMP_FicheroOLM(f, false, error, nullptr)) << error.c_str();
    EXPECT_EQ(Pixeles(d), (std::vector<uint32_t>{1, 2}));
    // The first reading moved the position, so it is set again before the window.
    f.Posicionate(4 + 14);
    // A row of two 24-bit pixels takes 6 bytes padded to 8. The window holds the 40-byte header
    // and 7 of those 8; the last byte does exist in the file, so the failure shows that the reader
    // respects the window.
    f.SetOffsets(4 + 14, 40 + 7);  // a window that ends inside the pixels
    EXPECT_FALSE(d.Read_BMP_FicheroOLM(f, false, error, nullptr));
    EXPECT_STREQ(error.c_str(), "Error reading the BMP file.Could not read DIB bits");
}

// ---- RBMP ----

class RBMP : public ImagenesFixture {
protected:
    // A file that can't be opened and one that can't be read both give false; the text in error is
    // not handed to the caller.
    bool Lee(TDibIG& d, const std::string& name)
    {
        TFicheroOLM f;
        DString error;
        return f.Abre(TStringNomFitx(Ruta(name).c_str()), 17) && d.Lee_RBMP(f, error);
    }
};

TEST_F(RBMP, ReadsWithAndWithoutAlpha)
{
    Escribe("rbmp", "a.rbmp", R"({"width":3,"height":-2,"pixels":[[63488,2016,31],[0,65535,4660]],"alpha":[[0,128,255],[1,2,3]]})");
    Escribe("rbmp", "b.rbmp", R"({"width":3,"height":2,"pixels":[[63488,2016,31],[0,65535,4660]]})");
    TDibIG d;
    ASSERT_TRUE(Lee(d, "a.rbmp"));
    EXPECT_EQ(d.Bits_Per_Pixel(), 16);
    // Unlike the BMP reader, this one keeps the height's sign as written: -2 here and 2 for b.rbmp
    // below.
    EXPECT_EQ(d.Height(), -2);
    EXPECT_EQ(d.GetPixelIndex(2, 1), 4660u);
    ASSERT_NE(d.alpha, nullptr);
    EXPECT_EQ(d.alpha[2], 255);
    EXPECT_EQ(d.alpha[2 + 1 * 4], 3);  // plane rows of ScanBytes(3, 16) / 2 = 4 bytes
    ASSERT_TRUE(Lee(d, "b.rbmp"));
    EXPECT_EQ(d.Height(), 2);
    // The same image object held an alpha plane from a.rbmp, so this shows that reading a file
    // without one removes the old plane.
    EXPECT_EQ(d.alpha, nullptr);
    EXPECT_EQ(d.GetPixelIndex(0, 0), 63488u);
}

TEST_F(RBMP, RefusesBadFiles)
{
    // A valid 3 x 2 image without its braces, to which the lines below add one spoiling field.
    const std::string px = R"("width":3,"height":2,"pixels":[[1,2,3],[4,5,6]])";
    Escribe("rbmp", "sig.rbmp", "{" + px + R"(,"signature":"Velantis Bitmap fil_"})");
    Escribe("rbmp", "short.rbmp", "{" + px + R"(,"short":2})");
    Escribe("rbmp", "big.rbmp", R"({"width":20000,"height":1,"pixels":[[1]]})");
    Escribe("rbmp", "claim.rbmp", "{" + px + R"(,"raw_size":99999})");
    // This file comes from claim.rbmp, which loads at the end of the test, so the announced alpha
    // is what makes it fail.
    Write("data/noalpha.rbmp", Read("data/claim.rbmp").replace(34, 1, "\x08"));  // alpha announced, none follows
    TDibIG d;
    // A 24-bit image is put in d first, to show that a refused signature leaves the previous
    // picture in place.
    ASSERT_TRUE(d.Crea(2, 2, 24, 0, nullptr));
    EXPECT_FALSE(Lee(d, "sig.rbmp"));
    EXPECT_EQ(d.Bits_Per_Pixel(), 24);  // unchanged
    EXPECT_FALSE(Lee(d, "short.rbmp"));
    EXPECT_FALSE(Lee(d, "big.rbmp"));
    EXPECT_FALSE(Lee(d, "noalpha.rbmp"));
    // Three 16-bit pixels take 6 bytes padded to 8, so two rows inflate to 16 bytes, whatever the
    // 99999 in the file says.
    ASSERT_TRUE(Lee(d, "claim.rbmp"));  // the raw size is a claim: the image's size is inflated
    EXPECT_EQ(d.GetPixelIndex(2, 1), 6u);
}

// What Guarda_RBMP writes reads back, and its streams are plain zlib.
TEST_F(RBMP, SavesWhatItReads)
{
    TDibIG d;
    ASSERT_TRUE(d.Crea(5, 3, 32, 0, nullptr));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            // The bytes are written straight into the 32-bit image, in rows of 5 * 4 = 20 bytes:
            // blue, green, red and then the alpha, 0 in the first column and 255 in the others.
            uint8_t* p = static_cast<uint8_t*>(d.GetBits()) + y * 20 + x * 4;
            p[0] = uint8_t(x * 50), p[1] = uint8_t(y * 100), p[2] = 200, p[3] = x == 0 ? 0 : 255;
        }
    {
        TFicheroOLM f;
        DString error;
        ASSERT_TRUE(f.Abre(TStringNomFitx(Ruta("s.rbmp").c_str()), 18));
        ASSERT_TRUE(d.Guarda_RBMP(f, error));
        ASSERT_TRUE(f.Cierra());
    }
    // Guarda_RBMP changes the image it saves: afterwards d has 16 bits a pixel and its fourth
    // bytes have moved to the alpha plane. A caller that still needs the 32-bit picture has to
    // copy it first.
    EXPECT_EQ(d.Bits_Per_Pixel(), 16);  // converted in place
    ASSERT_NE(d.alpha, nullptr);
    TDibIG r;
    ASSERT_TRUE(Lee(r, "s.rbmp"));
    ASSERT_NE(r.alpha, nullptr);
    // The lengths are given explicitly because the data contains zero bytes, which would end a
    // plain text comparison. The alpha plane has one byte for each 16-bit word, hence half the
    // size.
    EXPECT_EQ(std::string(static_cast<char*>(r.GetBits()), r.BitsSize()), std::string(static_cast<char*>(d.GetBits()), d.BitsSize()));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(r.alpha), r.BitsSize() / 2), std::string(reinterpret_cast<char*>(d.alpha), d.BitsSize() / 2));
    // The pixel block starts at byte 42 with its raw and packed sizes, and its stream at 50; the
    // alpha block follows directly in the same form. Rows of 5 pixels are 10 bytes padded to 12,
    // so three rows give 36, and the alpha 18. True confirms that the file ends with the second
    // stream.
    const std::string py = RunCommand("/usr/bin/python3 -c 'import sys,zlib,struct\n"
                                      "b=open(sys.argv[1],\"rb\").read()\n"
                                      "raw,p=struct.unpack_from(\"<II\",b,42)\n"
                                      "a=zlib.decompress(b[50:50+p])\n"
                                      "raw2,q=struct.unpack_from(\"<II\",b,50+p)\n"
                                      "print(raw,len(a),raw2,len(zlib.decompress(b[58+p:58+p+q])),len(b)==58+p+q)' '" +
                                      Host("data/s.rbmp") + "'");
    EXPECT_EQ(py, "36 36 18 18 True\n");
}

}  // namespace
