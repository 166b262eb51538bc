#include "ui/framework/TPDAUIEngineElementLabel.h"

#include "base/TFicheroOLM.h"
#include "base/TPointIG.h"
#include "graphics/IDC.h"
#include "platform/gdi/GdiTypes.h"
#include "ui/framework/BytesCompilados.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineShortcut.h"
#include "ui/framework/TPDAUIEngineXml.h"

namespace {

constexpr int32_t kEnter = 13;
// The width limit of a label's measurement without word wrapping.
constexpr int32_t kAnchoSinCorte = 1024;
// The width limit of an auto-fit label's measurement.
constexpr int32_t kAnchoAjuste = 10000;
// The largest size from which an auto-fit label's font still grows.
constexpr int32_t kTamanyoMaximo = 179;

// The skin mode an element reads its attributes in.
int Modo(const TPDAUIEngine* engine) { return engine ? engine->skinMode : 0; }

}  // namespace

// ---- Label ----

TPDAUIEngineElementLabel::TPDAUIEngineElementLabel()
{
    tag = "label";
    pack = kCenter;
    align = kStart;
    padding.inner = Escala_Skin();
}

void TPDAUIEngineElementLabel::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page,
                                    TPDAUIEngineElement* parent, TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElement::Load(engine, page, parent, node, stream);
    if (stream) {
        *stream >> wordBreak >> wordEllipsis;
    } else if (node) {
        wordBreak = node->GetAttributeBool("wordBreak", wordBreak, Modo(engine));
        wordEllipsis = node->GetAttributeBool("wordEllipsis", wordEllipsis, Modo(engine));
    }
}

int32_t TPDAUIEngineElementLabel::GetPreferredHeight(int32_t width)
{
    const int64_t B = borders[kNormal].width;
    int32_t w = 0, h = 0;
    if (engine) {
        const int32_t limite =
            wordBreak ? Satura_Int32(int64_t(width) - 2 * B - padding.right - padding.left) : kAnchoSinCorte;
        engine->MeasureText(font, label.IsEmpty() ? "A" : label.c_str(), limite, w, h);
    }
    return Acota_Alto(int64_t(padding.top) + 2 * B + padding.bottom + h);
}

int32_t TPDAUIEngineElementLabel::GetPreferredWidth(int32_t)
{
    int32_t w = 0, h = 0;
    if (engine) engine->MeasureText(font, label.c_str(), -1, w, h);
    int64_t contenido = w;
    if (image) contenido += int64_t(font.size) * Escala_Skin() + padding.inner;
    return Acota_Ancho(int64_t(padding.left) + 2 * int64_t(borders[kNormal].width) + padding.right + contenido);
}

void TPDAUIEngineElementLabel::Paint(IDC& dc, int32_t x, int32_t y)
{
    // 1-2. The look: focused or normal.
    const TRectIG R = Rect_En(x, y);
    TRectIG T = Rect_Interior(R);
    const State estado = HasFocus() ? kFocus : kNormal;
    backgrounds[estado].Paint(dc, R);
    borders[estado].Paint(dc, R);
    const TColorIG& color = foregrounds[estado];

    // 3. The icon in the square at the text's left.
    if (image) {
        TRectIG cuadro(T.left, T.top, Satura_Int32(int64_t(T.left) + Alto_De(T)), T.bottom);
        cuadro.Inflate(-1, -1);
        Pinta_Imagen(dc, cuadro, *image);
        T.left = Satura_Int32(int64_t(cuadro.right) + padding.inner);
    }
    if (label.IsEmpty()) return;

    // 4-5. The text in its format.
    const int32_t formato = wordBreak ? int32_t(plat::DT_WORDBREAK) : Formato_Texto();
    if (!wordEllipsis) {
        Pinta_Texto(dc, label.c_str(), T, formato, color);
        return;
    }

    // 6. Cut to end in "..." within the available width, then placed by align.
    const int32_t A = Satura_Int32(Ancho_De(T));
    dc.SetFont(font.font);
    const auto mide = [&](const char* texto, TRectIG& caja) {
        caja = T;
        caja.right = Satura_Int32(int64_t(T.left) + A);
        dc.DrawTextW(texto, -1, caja, formato | int32_t(plat::DT_CALCRECT));
    };
    const DString cortado = Texto_Con_Puntos(label, A, [&](const char* texto) {
        TRectIG caja;
        mide(texto, caja);
        return Satura_Int32(Ancho_De(caja));
    });
    TRectIG caja;
    mide(cortado.c_str(), caja);
    const int64_t medido = Ancho_De(caja);
    if (align == kCenter) caja.Offset(Satura_Int32((int64_t(width) - medido) / 2), 0);
    else if (align == kEnd) caja.right = Satura_Int32(int64_t(R.right) - borders[kNormal].width - padding.right);
    else caja.right = Satura_Int32(int64_t(T.left) + A);
    Pinta_Texto(dc, cortado.c_str(), caja, 0, color);
}

DString TPDAUIEngineElementLabel::Texto_Con_Puntos(const DString& text, int32_t available, const Medidor& measure)
{
    const int32_t n = text.strlen();
    if (n <= 1) return text;
    // A candidate is never narrower than its prefix alone, so no candidate fits from the first
    // prefix that does not. Prefixes of kPrimerTramo characters, then twice as many each time,
    // up to the whole text, which is unchanged when it fits: a short text is measured once, a
    // long one only about as far as it can be shown.
    constexpr int32_t kPrimerTramo = 64;
    int32_t no_cabe_k = n;
    for (int32_t k = n < kPrimerTramo ? n : kPrimerTramo;; k = k > n / 2 ? n : 2 * k) {
        if (measure(text.SubString(0, k).c_str()) > available) {
            no_cabe_k = k;
            break;
        }
        if (k == n) return text;
    }
    // The candidate keeping the first k characters (1 <= k <= n - 1).
    const auto candidato = [&](int32_t k) {
        DString c = text.SubString(0, k);
        c << "...";
        return c;
    };
    const auto cabe = [&](int32_t k) { return measure(candidato(k).c_str()) <= available; };
    // Nothing fits: every character but the first is cut.
    if (no_cabe_k == 1 || !cabe(1)) return candidato(1);
    int32_t cabe_k = 1;
    while (no_cabe_k - cabe_k > 1) {
        const int32_t medio = cabe_k + (no_cabe_k - cabe_k) / 2;
        if (cabe(medio)) cabe_k = medio;
        else no_cabe_k = medio;
    }
    return candidato(cabe_k);
}

void TPDAUIEngineElementLabel::OnMouseUp(int32_t x, int32_t y, int32_t flags, bool& handled)
{
    if (enabled && !onCommand.IsEmpty()) RaiseCommand(onCommand.c_str(), 0, 0, false);
    else TPDAUIEngineElement::OnMouseUp(x, y, flags, handled);
}

void TPDAUIEngineElementLabel::OnKeyUp(int32_t key, bool& handled)
{
    if ((key == kEnter || uint32_t(key) == VK_PANE1) && enabled && !onCommand.IsEmpty())
        RaiseCommand(onCommand.c_str(), 0, 0, false);
    else TPDAUIEngineElement::OnKeyUp(key, handled);
}

void TPDAUIEngineElementLabel::CopyFrom(const TPDAUIEngineElement& other)
{
    TPDAUIEngineElement::CopyFrom(other);
    if (const auto* o = dynamic_cast<const TPDAUIEngineElementLabel*>(&other)) {
        wordBreak = o->wordBreak;
        wordEllipsis = o->wordEllipsis;
    }
}

void TPDAUIEngineElementLabel::SaveCompiled(TFicheroOLM& stream)
{
    TPDAUIEngineElement::SaveCompiled(stream);
    stream << wordBreak << wordEllipsis;
}

// ---- Auto-fit label ----

TPDAUIEngineElementAutoFitLabel::TPDAUIEngineElementAutoFitLabel()
{
    tag = "autofitlabel";
    align = kCenter;
    pack = kCenter;
}

void TPDAUIEngineElementAutoFitLabel::Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page,
                                           TPDAUIEngineElement* parent, TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    TPDAUIEngineElement::Load(engine, page, parent, node, stream);
    if (stream) *stream >> minimumFontSize;
    else if (node)
        minimumFontSize = node->GetAttributeInt("minimumFontSize", minimumFontSize, Escala_Skin(), Modo(engine));
}

void TPDAUIEngineElementAutoFitLabel::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height)
{
    TPDAUIEngineElement::SetBounds(left, top, width, height);
    fittedText = "";
}

void TPDAUIEngineElementAutoFitLabel::Paint(IDC& dc, int32_t x, int32_t y)
{
    // 1. The normal look.
    const TRectIG R = Rect_En(x, y);
    TRectIG T = Rect_Interior(R);
    PaintBackground(dc, x, y);

    // 2. One line, narrowed by 5 pixels on both sides.
    T.left = Satura_Int32(int64_t(T.left) + 5);
    T.right = Satura_Int32(int64_t(T.right) - 5);

    // 3-5.
    if (label.IsEmpty() || label == "--") return;
    if (label.strlen() != fittedText.strlen()) {
        const int32_t s = Escala_Skin();
        Ajusta(Satura_Int32(Ancho_De(T) / s), Satura_Int32(Alto_De(T) / s));
    }
    Pinta_Texto(dc, label.c_str(), T, Formato_Texto(), foregrounds[kNormal]);
}

void TPDAUIEngineElementAutoFitLabel::Ajusta(int32_t Wt, int32_t Ht)
{
    // A minimum below 1 counts as 1.
    const int32_t minimo = minimumFontSize < 1 ? 1 : minimumFontSize;
    int32_t w = 0, h = 0;
    const auto mide = [&] {
        w = h = 0;
        if (engine) engine->MeasureText(font, label.c_str(), kAnchoAjuste, w, h);
    };
    mide();
    while (w < Wt && font.size <= kTamanyoMaximo) {
        font.size += 4;
        mide();
    }
    while (w >= Wt && font.size > minimo) {
        font.size -= 4;
        mide();
    }
    while (font.size >= Ht && font.size > minimo) --font.size;
    if (font.size < minimo) font.size = minimo;
    font.CreateFont();
    fittedFontSize = font.size;
    fittedText = label;
}

void TPDAUIEngineElementAutoFitLabel::CopyFrom(const TPDAUIEngineElement& other)
{
    TPDAUIEngineElement::CopyFrom(other);
    if (const auto* o = dynamic_cast<const TPDAUIEngineElementAutoFitLabel*>(&other))
        minimumFontSize = o->minimumFontSize;
}

void TPDAUIEngineElementAutoFitLabel::SaveCompiled(TFicheroOLM& stream)
{
    TPDAUIEngineElement::SaveCompiled(stream);
    stream << minimumFontSize;
}
