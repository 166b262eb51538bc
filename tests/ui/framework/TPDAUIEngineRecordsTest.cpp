/*
 * Checks the compiled binary form of skin settings and elements: samples are built in C++, saved
 * into memory with SaveCompiled and compared byte for byte with what a Python script writes for
 * the same sample. The script's bytes are then loaded into fresh objects whose fields are checked,
 * and element records are also saved again and cut short. The samples and the script must change
 * together, in values and in order, because records are read one after another. The settings
 * object or engine is set up before a sample is built, since it supplies the scale and defaults.
 * Further tests cover values beyond a byte, shortcut parsing and font creation.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>
#include <string>

#include "AjustesSkinPrueba.h"
#include "RecordingEngine.h"
#include "base/RecordingLog.h"
#include "base/TFicheroOLM.h"
#include "base/TFicheroOLMdatos.h"
#include "platform/MountFixture.h"
#include "support/RunCommand.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineBackground.h"
#include "ui/framework/TPDAUIEngineBorder.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementImageBox.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementMenu.h"
#include "ui/framework/TPDAUIEngineElementProgressBar.h"
#include "ui/framework/TPDAUIEngineElementRadioButton.h"
#include "ui/framework/TPDAUIEngineElementSeparator.h"
#include "ui/framework/TPDAUIEngineElementSliderBox.h"
#include "ui/framework/TPDAUIEngineElementSliderLabel.h"
#include "ui/framework/TPDAUIEngineElementTrackBar.h"
#include "ui/framework/TPDAUIEngineFont.h"
#include "ui/framework/TPDAUIEnginePadding.h"
#include "ui/framework/TPDAUIEngineShortcut.h"

namespace {

// The records of the fixture writer's sample (tools/write_skin_records.py), in its order, at a
// screen scale.
struct Muestra {
    // Lengths are multiplied by the scale because the record holds them divided by it: a width of
    // 2 * s gives the same byte at scale 1 and at scale 2. Colours, alpha and the font size are
    // not multiplied.
    explicit Muestra(int s)
    {
        solido.kind = TPDAUIEngineBackground::kSolid;
        solido.colour = TColorIG(0x0000FF);
        solido.alpha = 0x80;
        mosaico.kind = TPDAUIEngineBackground::kTiled;
        mosaico.imageName = "tile.bmp";
        surco.width = 2 * s;
        surco.style = TPDAUIEngineBorder::kGroove;
        surco.secondColour = TColorIG(0xFFFFFF);
        surco.radius = 4 * s;
        redondo.width = 3 * s;
        redondo.style = TPDAUIEngineBorder::kRound;
        redondo.colour = TColorIG(0x00FF00);
        redondo.secondColour = TColorIG(0xFF00FF);
        redondo.alpha = 0x40;
        redondo.radius = 10 * s;
        fuente.name = "Tahoma";
        fuente.size = 14;
        fuente.bold = 1;
        fuente.underline = 1;
        fuente.extra = 7;
        relleno.left = 1 * s, relleno.top = 2 * s, relleno.right = 3 * s, relleno.bottom = 4 * s, relleno.inner = 5 * s;
        // The bottom margin is the largest length that fits its byte at either scale: 255 at scale
        // 1, and 510 / 2 = 255 at scale 2.
        margen.left = 6 * s, margen.top = 7 * s, margen.right = 8 * s, margen.bottom = 255 * s;
        atajo.Parse("ctrl+vk_up");
    }
    // These records carry no tag that the test reads, so a reader must know their types and call
    // LoadCompiled in exactly this order. The text argument is the element name that a log line
    // quotes when a value is refused.
    void Guarda(TFicheroOLM& f) const
    {
        solido.SaveCompiled(f);
        mosaico.SaveCompiled(f);
        surco.SaveCompiled(f, "sample");
        redondo.SaveCompiled(f, "sample");
        fuente.SaveCompiled(f, "sample");
        relleno.SaveCompiled(f, "sample");
        margen.SaveCompiled(f, "sample");
        atajo.SaveCompiled(f);
    }
    TPDAUIEngineBackground solido, mosaico;
    TPDAUIEngineBorder surco, redondo;
    TPDAUIEngineFont fuente;
    TPDAUIEnginePadding relleno;
    TPDAUIEngineMargin margen;
    TPDAUIEngineShortcut atajo;
};

// What the records write into memory.
template <class F>
std::string Bytes(F guarda)
{
    TFicheroOLMdatos f(kFichEscribe | kFichBinario, 256);
    guarda(f);
    int32_t n = 0;
    // The closed file hands over its buffer, which is released here with delete[]. The string is
    // built from the returned length, not from a terminator, because records contain zero bytes.
    char* p = f.Cierra_Retornando_Ptr(n);
    std::string s(p, static_cast<size_t>(n));
    delete[] p;
    return s;
}

using CompiledRecords = MountFixture;

// The independent writer and SaveCompiled agree byte for byte, and the fixture reads back to the
// same fields, at scales 1 and 2.
TEST_F(CompiledRecords, AgreeWithTheFixtureWriterAndReadBack)
{
    for (int escala : {1, 2}) {
        // Must exist before the sample: a font takes its default name from these settings when it
        // is constructed, and saving and loading depend on the scale.
        AjustesSkinPrueba skin(escala);
        const Muestra m(escala);
        const std::string nuestro = Bytes([&](TFicheroOLM& f) { m.Guarda(f); });
        // The script has to finish before its output is read back. It gets the same scale as the
        // settings object, so both writers start from the same scaled lengths.
        RunCommand("/usr/bin/python3 " ORVEX_SOURCE_DIR "/tools/write_skin_records.py " + Host("data/sample.bin") +
                   " --scale " + std::to_string(escala));
        const std::string suyo = Read("data/sample.bin");
        ASSERT_FALSE(suyo.empty());
        EXPECT_EQ(nuestro, suyo) << "scale " << escala;

        TFicheroOLMdatos f(kFichLee | kFichBinario, suyo.data(), static_cast<int32_t>(suyo.size()));
        // A second sample supplies the expected values, while the objects that are loaded start
        // from their plain defaults.
        Muestra l(escala);
        TPDAUIEngineBackground b1, b2;
        TPDAUIEngineBorder r1, r2;
        TPDAUIEngineFont fuente;
        TPDAUIEnginePadding relleno;
        TPDAUIEngineMargin margen;
        TPDAUIEngineShortcut atajo;
        // Same order as Guarda. A reader that took one byte too many or too few would shift all
        // the records after it.
        b1.LoadCompiled(f);
        b2.LoadCompiled(f);
        r1.LoadCompiled(f);
        r2.LoadCompiled(f);
        fuente.LoadCompiled(f);
        relleno.LoadCompiled(f);
        margen.LoadCompiled(f);
        atajo.LoadCompiled(f);
        // Nothing left over shows that the eight readers together consumed just what was written.
        EXPECT_EQ(f.LenQueda(), 0);
        EXPECT_EQ(b1.kind, l.solido.kind);
        EXPECT_EQ(b1.colour.color, l.solido.colour.color);
        EXPECT_EQ(b1.alpha, l.solido.alpha);
        // The sample says "tile.bmp", yet the name comes back with the compiled image extension.
        EXPECT_STREQ(b2.imageName.c_str(), "tile.rbmp");
        for (const auto& par : {std::make_pair(&r1, &l.surco), std::make_pair(&r2, &l.redondo)}) {
            EXPECT_EQ(par.first->width, par.second->width);
            EXPECT_EQ(par.first->style, par.second->style);
            EXPECT_EQ(par.first->colour.color, par.second->colour.color);
            EXPECT_EQ(par.first->secondColour.color, par.second->secondColour.color);
            EXPECT_EQ(par.first->alpha, par.second->alpha);
            EXPECT_EQ(par.first->radius, par.second->radius);
        }
        EXPECT_STREQ(fuente.name.c_str(), "Tahoma");
        EXPECT_EQ(fuente.size, 14);
        // Packs the three flags into one number: bold 1 + italic 0 + underline 4 = 5, so a flag
        // read into the wrong field changes the sum.
        EXPECT_EQ(fuente.bold + 2 * fuente.italic + 4 * fuente.underline, 5);
        EXPECT_EQ(fuente.extra, 7);
        // 1 + 2 + 3 + 4 + 5 = 15 times the scale. A sum cannot notice two swapped sides, so the
        // next check looks at the inner value alone.
        EXPECT_EQ(relleno.left + relleno.top + relleno.right + relleno.bottom + relleno.inner, 15 * escala);
        EXPECT_EQ(relleno.inner, 5 * escala);
        EXPECT_EQ(margen.bottom, 255 * escala);
        EXPECT_EQ(margen.left, 6 * escala);
        EXPECT_STREQ(atajo.text.c_str(), "ctrl+vk_up");
        EXPECT_EQ(atajo.ctrl, 1);
        EXPECT_EQ(atajo.key, 0x26u);
    }
}

// The sample widgets of the fixture writer (write_skin_records.py --widgets), built from their
// constructors with the sample's texts.
std::vector<std::unique_ptr<TPDAUIEngineElement>> Widgets(int s)
{
    // The order is part of the contract: the script writes its widgets in this order, and the test
    // casts the loaded ones by position, from the label at 0 to the canvas at 6.
    std::vector<std::unique_ptr<TPDAUIEngineElement>> w;
    // Takes ownership of the raw pointer. The type-specific fields are set before the call, while
    // the typed pointer is still at hand.
    const auto comun = [&](TPDAUIEngineElement* e, const char* id, const char* text) {
        e->id = id;
        e->label = text;
        e->onCommand = "go";
        w.emplace_back(e);
    };
    auto* l = new TPDAUIEngineElementLabel;
    l->wordBreak = l->wordEllipsis = true;
    comun(l, "l", "Speed");
    auto* a = new TPDAUIEngineElementAutoFitLabel;
    a->minimumFontSize = 10 * s;
    comun(a, "a", "42");
    auto* i = new TPDAUIEngineElementImageBox;
    i->imageName = "sampleIcon.bmp";
    comun(i, "i", "");
    auto* m = new TPDAUIEngineElementImageAnimatedBox;
    m->imageName = "sampleStrip.bmp";
    m->repeat = true;
    comun(m, "m", "");
    auto* b = new TPDAUIEngineElementButton;
    b->imagePressed = "down.bmp";
    b->autoPress = b->raiseMultipleCommandsWhenPressed = true;
    b->onMultipleCommandEnd = "end";
    comun(b, "b", "OK");
    auto* c = new TPDAUIEngineElementCheckBox;
    c->checked = true;
    comun(c, "c", "A");
    comun(new TPDAUIEngineElementCanvas, "v", "");
    return w;
}

// Every widget's record equals the independent writer's, reads back through the factory of its
// tag to the same fields, and writes the same bytes again; cut short, it reads without harm.
TEST_F(CompiledRecords, WidgetRecordsAgreeWithTheFixtureWriterAndReadBack)
{
    for (int escala : {1, 2}) {
        AjustesSkinPrueba skin(escala);
        // Set before Widgets() runs, because constructors copy defaults such as the font name from
        // the settings. The script's records must contain the same three values.
        skin.ajustes.fontName = "Arial";
        skin.ajustes.soundButton = "b.wav";
        skin.ajustes.soundClick = "c.wav";
        const auto widgets = Widgets(escala);
        const std::string nuestro = Bytes([&](TFicheroOLM& f) {
            for (const auto& e : widgets) e->SaveCompiled(f);
        });
        RunCommand("/usr/bin/python3 " ORVEX_SOURCE_DIR "/tools/write_skin_records.py " + Host("data/widgets.bin") +
                   " --widgets --scale " + std::to_string(escala));
        const std::string suyo = Read("data/widgets.bin");
        ASSERT_FALSE(suyo.empty());
        EXPECT_EQ(nuestro, suyo) << "scale " << escala;

        // Read back: the marker and the tag, then the widget the factory makes for it.
        const auto lee = [](const std::string& bytes, std::vector<std::unique_ptr<TPDAUIEngineElement>>& out) {
            TFicheroOLMdatos f(kFichLee | kFichBinario, bytes.data(), static_cast<int32_t>(bytes.size()));
            // Each turn reads only the marker and the tag; Load takes the rest of the record. The
            // next turn therefore starts on a marker only if Load consumed its record exactly. A
            // turn that finds no maker for the tag ends the loop, because the length of an unknown
            // record cannot be told.
            while (f.LenQueda() > 0) {
                char marca = 0;
                DString tag;
                f >> marca >> tag;
                TPDAUIEngineElement* e = nullptr;
                // Stops at the first row whose tag matches, and passes over rows that have no
                // maker.
                for (int i = 0; i < TPDAUIEngine::kFactoryRows && !e; ++i)
                    if (tag == TPDAUIEngine::kFactory[i].tag && TPDAUIEngine::kFactory[i].maker)
                        e = TPDAUIEngine::kFactory[i].maker();
                if (marca != TPDAUIEngineElement::kRecordMarker || !e) break;
                // The four other arguments are null: these widgets load from the file alone,
                // without an engine or a parent.
                e->Load(nullptr, nullptr, nullptr, nullptr, &f);
                out.emplace_back(e);
            }
        };
        std::vector<std::unique_ptr<TPDAUIEngineElement>> leidos;
        lee(suyo, leidos);
        // Ends the test on a wrong count, since the checks below index the list and cast each
        // entry to the type that Widgets() put at that position.
        ASSERT_EQ(leidos.size(), widgets.size());
        EXPECT_TRUE(static_cast<TPDAUIEngineElementLabel&>(*leidos[0]).wordEllipsis);
        EXPECT_EQ(static_cast<TPDAUIEngineElementAutoFitLabel&>(*leidos[1]).minimumFontSize, 10 * escala);
        EXPECT_STREQ(leidos[2]->imageName.c_str(), "sampleIcon.rbmp");
        EXPECT_TRUE(static_cast<TPDAUIEngineElementImageAnimatedBox&>(*leidos[3]).repeat);
        const auto& b = static_cast<TPDAUIEngineElementButton&>(*leidos[4]);
        EXPECT_STREQ(b.imagePressed.c_str(), "down.rbmp");
        EXPECT_TRUE(b.autoPress && b.raiseMultipleCommandsWhenPressed);
        EXPECT_STREQ(b.onMultipleCommandEnd.c_str(), "end");
        // Widgets() never sets the padding, so this checks a default of the button, scaled, after
        // its trip through the record. The check box's image name and inner padding below are
        // defaults too.
        EXPECT_EQ(b.padding.top, 4 * escala);
        const auto& c = static_cast<TPDAUIEngineElementCheckBox&>(*leidos[5]);
        EXPECT_TRUE(c.checked);
        EXPECT_STREQ(c.imageChecked.c_str(), "commonCheck");
        EXPECT_EQ(c.padding.inner, 4 * escala);
        // The loaded widgets already hold names such as "down.rbmp". Equal bytes on the second
        // save mean that saving turns .bmp into .rbmp and leaves a name that already ends in .rbmp
        // alone.
        const std::string otra = Bytes([&](TFicheroOLM& f) {
            for (const auto& e : leidos) e->SaveCompiled(f);
        });
        EXPECT_EQ(otra, suyo);

        // Cuts at 0, 7, 14 and so on, always below the full size. The count is only bounded,
        // because a cut may fall inside a record; what matters is that reading ends without a
        // crash.
        for (size_t corte = 0; corte < suyo.size(); corte += 7) {
            std::vector<std::unique_ptr<TPDAUIEngineElement>> cortados;
            lee(suyo.substr(0, corte), cortados);
            EXPECT_LE(cortados.size(), widgets.size());
        }
    }
}

// A value that does not fit its byte is refused, not wrapped: the file's write error is set, one
// line names the element and the field, and the page file fails to close, leaving the older one.
TEST_F(CompiledRecords, ValuesBeyondTheirByteAreRefused)
{
    struct Caso {
        int escala;
        int32_t valor;
        bool cabe;
    };
    // The limit applies after dividing by the scale: 300 is refused at scale 1 but gives 150 at
    // scale 2, while 512 gives 256 and is refused. -1 is refused at scale 1, yet at scale 2
    // integer division makes it 0, which fits.
    const Caso casos[] = {{1, 255, true}, {1, 256, false}, {1, 300, false}, {2, 300, true}, {2, 512, false},
                          {1, -1, false}, {2, -1, true}};
    for (const Caso& c : casos) {
        AjustesSkinPrueba skin(c.escala);
        TPDAUIEnginePadding p;
        p.inner = c.valor;
        // A new log for each case, in place before the save, so that the entry count below belongs
        // to this case alone.
        RecordingLog log;
        TFicheroOLMdatos f(kFichEscribe | kFichBinario, 64);
        p.SaveCompiled(f, "btnOk");
        EXPECT_EQ(f.Error_Escritura(), !c.cabe) << c.valor << " at scale " << c.escala;
        // A refused value still takes up its byte, so the record keeps its length of five and
        // later fields stay in place.
        EXPECT_EQ(f.Len(), 5);
        ASSERT_EQ(log.entries.size(), c.cabe ? 0u : 1u) << c.valor;
        if (!c.cabe) {
            EXPECT_NE(log.entries[0].text.find("btnOk"), std::string::npos) << log.entries[0].text;
            EXPECT_NE(log.entries[0].text.find("inner"), std::string::npos) << log.entries[0].text;
            // The pointer stands just past the last byte written, so index -1 is that byte. It is
            // zero for a refused value; wrapping would have turned 300 into 300 - 256 = 44.
            EXPECT_EQ(static_cast<unsigned char>(f.cPtr()[-1]), 0);
        }
    }
    {
        // The scope ends these settings and this log before the page file part below creates its
        // own.
        AjustesSkinPrueba skin;
        RecordingLog log;
        TPDAUIEngineBorder b;
        b.width = 1000;
        b.radius = 300;
        TPDAUIEngineFont fuente;
        fuente.size = 400;
        TFicheroOLMdatos f(kFichEscribe | kFichBinario, 64);
        b.SaveCompiled(f, "box1");
        fuente.SaveCompiled(f, "box1");
        EXPECT_TRUE(f.Error_Escritura());
        // One line for each refused field, in the order of writing: the border's width, then its
        // radius, then the font's size. A first refusal does not stop the later fields from being
        // checked.
        ASSERT_EQ(log.entries.size(), 3u);
        EXPECT_NE(log.entries[0].text.find("border width"), std::string::npos);
        EXPECT_NE(log.entries[1].text.find("border radius"), std::string::npos);
        EXPECT_NE(log.entries[2].text.find("font size"), std::string::npos);
    }
    // The page file: written through a temporary name, its failed close keeps the older file.
    AjustesSkinPrueba skin;
    Write("data/page.rpage", "older");
    TFicheroOLM f;
    // The temporary flag keeps the new content away from the final name until a successful close,
    // which is what lets "older" survive.
    ASSERT_TRUE(f.Abre(TStringNomFitx("\\OrvexSkyrel\\page.rpage"), kFichEscribe | kFichBinario | kFichTemporal));
    TPDAUIEnginePadding p;
    p.left = 300;
    RecordingLog log;
    p.SaveCompiled(f, "page");
    // The refusal during SaveCompiled is remembered by the file and surfaces here, so a caller has
    // to look at the result of closing.
    EXPECT_FALSE(f.Cierra());
    EXPECT_EQ(Read("data/page.rpage"), "older");
}

// Records cut short read as zero numbers and empty strings.
TEST(CompiledRecordsDamage, CutShortReadsZerosAndEmptyStrings)
{
    AjustesSkinPrueba skin(2);
    const Muestra m(2);
    // The font comes first and the border second, so a short cut damages the font and leaves the
    // border with no bytes at all.
    const std::string entero = Bytes([&](TFicheroOLM& f) {
        m.fuente.SaveCompiled(f, "x");
        m.redondo.SaveCompiled(f, "x");
    });
    // Cut 0 leaves nothing. Cuts 1 and 5 end within the font's name field, as "Tahoma" alone needs
    // six bytes besides its length. The last cut drops just the final byte.
    for (size_t corte : {size_t(0), size_t(1), size_t(5), size_t(8), entero.size() - 1}) {
        TFicheroOLMdatos f(kFichLee | kFichBinario, entero.data(), static_cast<int32_t>(corte));
        TPDAUIEngineFont fuente;
        TPDAUIEngineBorder borde;
        fuente.LoadCompiled(f);
        borde.LoadCompiled(f);
        // A new font starts with a name from the settings and a size that is not zero, so these
        // checks show that loading overwrites the defaults even when there is no data.
        if (corte == 0) {
            EXPECT_STREQ(fuente.name.c_str(), "");
            EXPECT_EQ(fuente.size, 0);
            EXPECT_EQ(borde.width, 0);
        }
        // The radius is the border's last byte, so losing one byte turns the sample's 10 into 0.
        if (corte == entero.size() - 1) {
            EXPECT_EQ(borde.radius, 0);
        }
        EXPECT_LE(borde.style, TPDAUIEngineBorder::kNumStyles);
    }
    // A string length beyond the data: an empty name.
    const std::string largo = std::string("\xFF\x7F", 2) + "Arial";
    TFicheroOLMdatos f(kFichLee | kFichBinario, largo.data(), static_cast<int32_t>(largo.size()));
    TPDAUIEngineFont fuente;
    fuente.LoadCompiled(f);
    EXPECT_STREQ(fuente.name.c_str(), "");
    // The letters after the bad length are not taken for the next fields either; otherwise the
    // size would hold some character's code.
    EXPECT_EQ(fuente.size, 0);
}

// Each row gives a text and the modifiers and key code that Parse must produce, covering names,
// single characters, numbers and malformed input.
TEST(TPDAUIEngineShortcut, ParsesTheKeyTable)
{
    struct Caso {
        const char* texto;
        int ctrl, alt, shift;
        uint32_t key;
    };
    // Parts are separated by "+", surrounding spaces are dropped and case is ignored. If several
    // keys appear the last one wins, so "vk_up+vk_down" gives 0x28. An empty part sets nothing,
    // digits are a decimal key code, and an overlong number stops at 0x7FFFFFFF. A part that
    // matches no name falls back to its first character in upper case: "vk_" gives 'V'.
    const Caso casos[] = {
        {"ctrl+shift+vk_up", 1, 0, 1, 0x26},
        {"F", 0, 0, 0, 0x46},
        {"f", 0, 0, 0, 0x46},
        {"113", 0, 0, 0, 113},
        {"", 0, 0, 0, 0},
        {"ctrl+", 1, 0, 0, 0},
        {"+", 0, 0, 0, 0},
        {"vk_", 0, 0, 0, 'V'},
        {" alt + vk_numpad7 ", 0, 1, 0, 0x67},
        {"vk_up+vk_down", 0, 0, 0, 0x28},
        {"VK_PANE1", 0, 0, 0, VK_PANE1},
        {"vk_pane2", 0, 0, 0, 0x99998},
        {"VK_RETURN", 0, 0, 0, 13},
        {"vk_escape", 0, 0, 0, 27},
        {"vk_clear", 0, 0, 0, 12},
        {"vk_add+vk_subtract+vk_multiply", 0, 0, 0, 0x6A},
        {"vk_decimal", 0, 0, 0, 0x6E},
        {"vk_end", 0, 0, 0, 0x23},
        {"vk_left", 0, 0, 0, 0x25},
        {"vk_right", 0, 0, 0, 0x27},
        {"vk_numpad0", 0, 0, 0, 0x60},
        {"99999999999", 0, 0, 0, 0x7FFFFFFF},
    };
    for (const Caso& c : casos) {
        // A new object for each row, so no modifier or key can carry over from the row before.
        TPDAUIEngineShortcut s;
        s.Parse(c.texto);
        // The text is kept exactly as given, with its spaces and case, although parsing ignores
        // them.
        EXPECT_STREQ(s.text.c_str(), c.texto);
        EXPECT_EQ(s.ctrl, c.ctrl) << c.texto;
        EXPECT_EQ(s.alt, c.alt) << c.texto;
        EXPECT_EQ(s.shift, c.shift) << c.texto;
        EXPECT_EQ(s.key, c.key) << c.texto;
    }
}

// Covers the defaults taken at construction and which fields reach the drawing font. CreateFont
// has to be called again after a change, as the second call shows.
TEST(TPDAUIEngineFont, CreatesTheDrawingFontFromNameSizeAndBold)
{
    {
        AjustesSkinPrueba skin;
        skin.ajustes.fontName = "Tahoma";
        // The temporary font is built while these settings are alive, and so takes their name in
        // place of the usual "Arial".
        EXPECT_STREQ(TPDAUIEngineFont().name.c_str(), "Tahoma");
    }
    AjustesSkinPrueba skin;
    TPDAUIEngineFont f;
    EXPECT_STREQ(f.name.c_str(), "Arial");
    EXPECT_EQ(f.size, 12);
    f.size = 17;
    f.bold = 1;
    f.italic = 1;
    f.underline = 1;
    f.CreateFont();
    EXPECT_EQ(f.font.lf.lfHeight, 17);
    EXPECT_EQ(f.font.lf.lfWeight, 700);
    // Italic and underline are set on the object but do not reach the drawing font: only the name,
    // size and bold count.
    EXPECT_EQ(f.font.lf.lfItalic, 0);
    EXPECT_EQ(f.font.lf.lfUnderline, 0);
    f.bold = 0;
    f.CreateFont();
    // Shows that a second call rebuilds the weight from the cleared flag. The exact normal weight
    // is left open.
    EXPECT_NE(f.font.lf.lfWeight, 700);
}

// The sample controls of the fixture writer (write_skin_records.py --controls), built from their
// constructors, each added to its box as a page file's loading adds it.
std::vector<std::unique_ptr<TPDAUIEngineElement>> Controles(int s)
{
    // Only top-level controls go into this list; menu items, submenus and cards hang from their
    // boxes. The order must match the script and the positions used by the test, from the tool bar
    // at 0 to the separator at 6.
    std::vector<std::unique_ptr<TPDAUIEngineElement>> w;
    const auto item = [](const char* id, const char* text) {
        auto* i = new TPDAUIEngineElementMenuItem;
        i->id = id;
        i->label = text;
        i->onCommand = "go";
        return i;
    };
    auto* barra = new TPDAUIEngineElementToolBar;
    barra->id = "tb";
    auto* archivo = item("mi", "File");
    archivo->checked = false;
    archivo->imagePressed = "down.bmp";
    barra->AddElement(archivo, nullptr, nullptr);
    auto* menu = new TPDAUIEngineElementMenu;
    menu->id = "mf";
    // A menu added to an item becomes that item's submenu, which the test later reaches through
    // SubMenu(). This gives three levels of nesting below the tool bar: item, menu, items.
    archivo->AddElement(menu, nullptr, nullptr);
    auto* abrir = item("mo", "Open");
    abrir->checked = false;
    menu->AddElement(abrir, nullptr, nullptr);
    auto* salir = item("mq", "Quit");
    salir->showcheck = false;
    menu->AddElement(salir, nullptr, nullptr);
    w.emplace_back(barra);

    auto* cartas = new TPDAUIEngineElementSliderBox;
    cartas->id = "sb";
    cartas->onCommand = "go";
    cartas->velocity = 100 * s;
    cartas->layout = TPDAUIEngineElementBox::kCardHorizontal;
    for (const char* c : {"c1", "c2"}) {
        auto* l = new TPDAUIEngineElementLabel;
        l->id = c;
        // The second character of the id picks the text: "c1" becomes "One" and "c2" becomes
        // "Two".
        l->label = c[1] == '1' ? "One" : "Two";
        l->onCommand = "go";
        cartas->AddElement(l, nullptr, nullptr);
    }
    w.emplace_back(cartas);
    const auto comun = [&](TPDAUIEngineElement* e, const char* id, const char* text) {
        e->id = id;
        e->label = text;
        e->onCommand = "go";
        w.emplace_back(e);
    };
    comun(new TPDAUIEngineElementSliderLabel, "sl", "Long news");
    auto* pista = new TPDAUIEngineElementTrackBar;
    pista->imageName = "sampleThumb.bmp";
    pista->value = 50;
    // With -10 and 200 as limits, neither a signed nor an unsigned byte could hold both values, so
    // the record needs a wider signed number here.
    pista->minimum = -10;
    pista->maximum = 200;
    comun(pista, "tk", "");
    auto* progreso = new TPDAUIEngineElementProgressBar;
    progreso->imageName = "sampleThumb.bmp";
    progreso->value = 60;
    progreso->minimum = 5;
    progreso->maximum = 120;
    progreso->direction = TPDAUIEngineElementProgressBar::kBottomToTop;
    progreso->increment = 7;
    comun(progreso, "pb", "");
    auto* radio = new TPDAUIEngineElementRadioButton;
    radio->checked = true;
    comun(radio, "rb", "km");
    comun(new TPDAUIEngineElementSeparator, "sp", "");
    return w;
}

// Every control's record equals the independent writer's and reads back through the factory of
// its tag, its boxes' children included, to the same fields and the same bytes; cut short, it
// reads without harm.
TEST_F(CompiledRecords, ControlRecordsAgreeWithTheFixtureWriterAndReadBack)
{
    for (int escala : {1, 2}) {
        // Takes the place of the plain settings object of the widget test, because these elements
        // also need an engine to create their children by tag. Its fields are set before
        // Controles() runs the constructors.
        RecordingEngine engine;
        engine.scale = escala;
        engine.fontName = "Arial";
        engine.soundClick = "c.wav";
        const auto controles = Controles(escala);
        const std::string nuestro = Bytes([&](TFicheroOLM& f) {
            for (const auto& e : controles) e->SaveCompiled(f);
        });
        RunCommand("/usr/bin/python3 " ORVEX_SOURCE_DIR "/tools/write_skin_records.py " + Host("data/controls.bin") +
                   " --controls --scale " + std::to_string(escala));
        const std::string suyo = Read("data/controls.bin");
        ASSERT_FALSE(suyo.empty());
        EXPECT_EQ(nuestro, suyo) << "scale " << escala;

        const auto lee = [&](const std::string& bytes, std::vector<std::unique_ptr<TPDAUIEngineElement>>& out) {
            TFicheroOLMdatos f(kFichLee | kFichBinario, bytes.data(), static_cast<int32_t>(bytes.size()));
            // Serves as the parent of the top-level elements. It is loaded with the engine but
            // without a file, so it takes no bytes from the records.
            TPDAUIEngineElementBox raiz;
            raiz.Load(&engine, nullptr, nullptr, nullptr, nullptr);
            while (f.LenQueda() > 0) {
                char marca = 0;
                DString tag;
                f >> marca >> tag;
                // The marker is checked before the factory is asked, so nothing is created for
                // bytes that do not start a record.
                TPDAUIEngineElement* e = marca == TPDAUIEngineElement::kRecordMarker ? engine.CreateElement(tag.c_str()) : nullptr;
                if (!e) break;
                // A box reads its children inside its own Load, so the loop meets only top-level
                // records and the list stays comparable with Controles().
                e->Load(&engine, nullptr, &raiz, nullptr, &f);
                out.emplace_back(e);
            }
        };
        std::vector<std::unique_ptr<TPDAUIEngineElement>> leidos;
        lee(suyo, leidos);
        ASSERT_EQ(leidos.size(), controles.size());
        const auto& barra = static_cast<TPDAUIEngineElementToolBar&>(*leidos[0]);
        ASSERT_EQ(barra.children.Num(), 1);
        const auto& archivo = static_cast<TPDAUIEngineElementMenuItem&>(barra.children[0]);
        // Controles() never sets this flag. It depends on where the item sits: true directly in
        // the tool bar, false for the "Quit" item inside the menu, checked further down.
        EXPECT_TRUE(archivo.toolbarItem);
        EXPECT_FALSE(archivo.checked);
        EXPECT_STREQ(archivo.imagePressed.c_str(), "down.rbmp");
        EXPECT_EQ(archivo.align, TPDAUIEngineElement::kCenter);
        ASSERT_NE(archivo.SubMenu(), nullptr);
        const auto& menu = static_cast<TPDAUIEngineElementMenu&>(*archivo.SubMenu());
        ASSERT_EQ(menu.children.Num(), 2);
        const auto& salir = static_cast<TPDAUIEngineElementMenuItem&>(menu.children[1]);
        EXPECT_FALSE(salir.toolbarItem);
        EXPECT_FALSE(salir.showcheck);
        EXPECT_EQ(salir.padding.left, 22 * escala);
        const auto& cartas = static_cast<TPDAUIEngineElementSliderBox&>(*leidos[1]);
        EXPECT_EQ(cartas.children.Num(), 2);
        EXPECT_EQ(cartas.velocity, 100 * escala);
        EXPECT_EQ(cartas.layout, TPDAUIEngineElementBox::kCardHorizontal);
        EXPECT_TRUE(static_cast<TPDAUIEngineElementSliderLabel&>(*leidos[2]).wordEllipsis);
        const auto& pista = static_cast<TPDAUIEngineElementTrackBar&>(*leidos[3]);
        EXPECT_EQ(pista.value, 50);
        EXPECT_EQ(pista.minimum, -10);
        EXPECT_EQ(pista.maximum, 200);
        const auto& progreso = static_cast<TPDAUIEngineElementProgressBar&>(*leidos[4]);
        EXPECT_EQ(progreso.direction, TPDAUIEngineElementProgressBar::kBottomToTop);
        EXPECT_EQ(progreso.increment, 7);
        // The minimum heights here and for the separator are not set by the sample either; they
        // are constructor defaults multiplied by the scale.
        EXPECT_EQ(progreso.minimumHeight, 16 * escala);
        EXPECT_TRUE(static_cast<TPDAUIEngineElementRadioButton&>(*leidos[5]).checked);
        EXPECT_EQ(leidos[6]->minimumHeight, 5 * escala);
        // Saving a box also writes its children, so this comparison covers the whole nested tree,
        // including fields that were not checked one by one.
        const std::string otra = Bytes([&](TFicheroOLM& f) {
            for (const auto& e : leidos) e->SaveCompiled(f);
        });
        EXPECT_EQ(otra, suyo);

        // Steps of 5 bytes also place cuts inside nested children. The count covers top-level
        // elements only, so a damaged child does not raise it.
        for (size_t corte = 0; corte < suyo.size(); corte += 5) {
            std::vector<std::unique_ptr<TPDAUIEngineElement>> cortados;
            lee(suyo.substr(0, corte), cortados);
            EXPECT_LE(cortados.size(), controles.size());
        }
    }
}

}  // namespace
