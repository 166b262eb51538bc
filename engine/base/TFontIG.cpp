/*
 * Keeps a font description and makes the platform font from it on demand. Create fills the
 * description, Prepare turns it into a handle for one size factor, and Delete drops the handle but
 * keeps the description, so the font can be made again. Each handle made is counted in
 * TContadoresIG::fonts and uncounted when deleted.
 */
#include "base/TFontIG.h"

#include <cstring>

#include "base/CodePage.h"
#include "base/DString.h"
#include "base/TContadoresIG.h"
#include "base/TPointIG.h"
#include "platform/gdi/Gdi.h"

void Pon_Nombre_Fuente(plat::LOGFONTW& lf, const char* face)
{
    const DUString nombre = Ancho(CodePage_Defecto == 932 ? "MS Shell Dlg" : face);
    const int n = nombre.strlen() < plat::kLfFaceSize - 1 ? nombre.strlen() : plat::kLfFaceSize - 1;
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::memcpy(lf.lfFaceName, nombre.c_str(), sizeof(char16_t) * static_cast<size_t>(n));
}

TFontIG::TFontIG() : lf(), factor(1), creado(false), crecimiento(1.0), hfont(nullptr) {}

// The handle is not shared: two objects holding it would both delete it.
TFontIG::TFontIG(const TFontIG& o) : lf(o.lf), factor(o.factor), creado(false),
                                     crecimiento(o.crecimiento), hfont(nullptr) {}

TFontIG& TFontIG::operator=(const TFontIG& o)
{
    Delete();
    lf = o.lf;
    factor = o.factor;
    crecimiento = o.crecimiento;
    return *this;
}

TFontIG::~TFontIG() { Delete(); }

void TFontIG::Create(const char* face, int height, int f, bool bold, double growth)
{
    Delete();
    crecimiento = growth;
    factor = f;
    std::memset(&lf, 0, sizeof lf);
    Pon_Nombre_Fuente(lf, face);
    lf.lfHeight = height;
    lf.lfWeight = bold ? 700 : 0;
    lf.lfCharSet = plat::DEFAULT_CHARSET;  // the engine's character set, as IDC::charset_idc
    if (f > 0) Prepare(f);
}

void TFontIG::Create(const plat::LOGFONTW& l, double f)
{
    Delete();
    lf = l;
    crecimiento = 1.0;
    Prepare(f);
}

void TFontIG::Prepare(double f)
{
    if (creado && f != double(factor)) Delete();
    if (creado || lf.lfFaceName[0] == 0) return;
    factor = Trunca_Int32(f);
    plat::LOGFONTW copia = lf;
    // With height -10, factor 3 and growth 0.5, the steps are 2 * -10 = -20 and the height becomes
    // -10 - 10 = -20. Factor 1 keeps the height.
    const int64_t pasos = (int64_t(factor) - 1) * lf.lfHeight;
    copia.lfHeight = Trunca_Int32(lf.lfHeight + double(pasos) * crecimiento);
    hfont = plat::CreateFontIndirectW(&copia);
    if (hfont == nullptr) return;
    creado = true;
    ++TContadoresIG::fonts;
}

void TFontIG::Delete()
{
    if (hfont) {
        plat::DeleteObject(hfont);
        --TContadoresIG::fonts;
    }
    hfont = nullptr;
    creado = false;
}

void TFontIG::Recreate()
{
    if (!creado) return;
    Delete();
    // Delete has to come first, because Prepare returns at once while a font for the same factor
    // exists.
    Prepare(factor);
}
