/*
 * Checks that a TFontIG keeps its font description, factor and growth through copying, deleting
 * and remaking, separately from the platform font built from them. Prepare makes that font,
 * Recreate remakes it if there is one, and Delete drops it and resets creado and hfont. A copy
 * starts without a platform font, so two objects do not end up holding the same handle.
 */
#include "base/TFontIG.h"

#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A description with every field set, so copies can be told from defaults.
plat::LOGFONTW Descripcion()
{
    plat::LOGFONTW lf;
    // Zeroing first also clears the rest of lfFaceName behind the name, which Iguales compares
    // along with everything else.
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = 14;
    lf.lfWidth = 6;
    lf.lfEscapement = 900;
    lf.lfOrientation = 450;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    lf.lfStrikeOut = 1;
    lf.lfCharSet = 178;
    lf.lfOutPrecision = 3;
    lf.lfClipPrecision = 2;
    lf.lfQuality = 5;
    lf.lfPitchAndFamily = 34;
    const char16_t face[] = u"Tahoma";
    std::memcpy(lf.lfFaceName, face, sizeof face);
    return lf;
}

bool Iguales(const plat::LOGFONTW& a, const plat::LOGFONTW& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(FontIGTest, LayoutIsTheHandheldOne)
{
    // Five 4-byte numbers, eight single bytes and 32 two-byte characters make 20 + 8 + 64 = 92, so
    // there is no padding to upset the memcmp in Iguales.
    EXPECT_EQ(sizeof(plat::LOGFONTW), 92u);
    EXPECT_EQ(offsetof(plat::LOGFONTW, lfWeight), 16u);
    EXPECT_EQ(offsetof(plat::LOGFONTW, lfPitchAndFamily), 27u);
    EXPECT_EQ(offsetof(plat::LOGFONTW, lfFaceName), 28u);
    EXPECT_EQ(sizeof(plat::LOGFONTW::lfFaceName), 64u);
    EXPECT_EQ(offsetof(TFontIG, lf), 0u);
    EXPECT_EQ(offsetof(TFontIG, factor), 92u);
    EXPECT_LT(offsetof(TFontIG, factor), offsetof(TFontIG, creado));
    EXPECT_LT(offsetof(TFontIG, creado), offsetof(TFontIG, crecimiento));
    EXPECT_LT(offsetof(TFontIG, crecimiento), offsetof(TFontIG, hfont));
}

TEST(FontIGTest, DefaultIsEmptyAndNotCreated)
{
    const TFontIG f;
    plat::LOGFONTW ceros;
    std::memset(&ceros, 0, sizeof ceros);
    EXPECT_TRUE(Iguales(f.lf, ceros));
    EXPECT_EQ(f.lf.lfFaceName[0], u'\0');
    EXPECT_EQ(f.factor, 1);
    EXPECT_FALSE(f.creado);
    EXPECT_EQ(f.crecimiento, 1.0);
    EXPECT_EQ(f.hfont, nullptr);
}

TEST(FontIGTest, CopiesTakeDescriptionFactorAndGrowthButNoPlatformFont)
{
    TFontIG a;
    a.lf = Descripcion();
    a.factor = 3;
    a.crecimiento = 0.5;

    const TFontIG copia(a);
    EXPECT_TRUE(Iguales(copia.lf, a.lf));
    EXPECT_EQ(copia.factor, 3);
    EXPECT_EQ(copia.crecimiento, 0.5);
    EXPECT_FALSE(copia.creado);
    EXPECT_EQ(copia.hfont, nullptr);

    TFontIG b;
    b.creado = true;  // as the drawing code leaves a font it has made
    // The assignment has to reset creado in the target: left true, it would claim a platform font
    // that b does not hold.
    b = a;
    EXPECT_TRUE(Iguales(b.lf, a.lf));
    EXPECT_EQ(b.factor, 3);
    EXPECT_EQ(b.crecimiento, 0.5);
    EXPECT_FALSE(b.creado);
    EXPECT_EQ(b.hfont, nullptr);

    // The source is left as it was.
    EXPECT_TRUE(Iguales(a.lf, Descripcion()));

    const TFontIG& misma = b;  // the same object under another name
    // Assigning an object to itself must not wipe the description before it is copied.
    b = misma;
    EXPECT_TRUE(Iguales(b.lf, a.lf));
}

TEST(FontIGTest, DeleteAndRecreateKeepTheDescription)
{
    TFontIG f;
    f.lf = Descripcion();
    f.factor = 2;

    f.Recreate();  // nothing made yet: nothing happens
    EXPECT_FALSE(f.creado);
    EXPECT_EQ(f.hfont, nullptr);
    EXPECT_EQ(f.factor, 2);
    EXPECT_TRUE(Iguales(f.lf, Descripcion()));

    f.Prepare(2.0);
    ASSERT_TRUE(f.creado);
    f.lf.lfHeight = 10;
    f.Recreate();  // made again from the new description at the same factor
    ASSERT_TRUE(f.creado);
    ASSERT_NE(f.hfont, nullptr);
    plat::LOGFONTW hecho;
    ASSERT_GT(plat::GetObjectW(f.hfont, sizeof hecho, &hecho), 0);
    // The factor is applied to the platform font alone: 10 * 2 = 20. The description keeps 10, so
    // making the font again does not scale it twice.
    EXPECT_EQ(hecho.lfHeight, 20);
    EXPECT_EQ(f.factor, 2);

    f.Delete();
    EXPECT_FALSE(f.creado);
    EXPECT_EQ(f.hfont, nullptr);
    EXPECT_EQ(f.lf.lfHeight, 10);
    f.Delete();  // twice is harmless
    EXPECT_FALSE(f.creado);
}

}  // namespace
