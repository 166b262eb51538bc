// The mobile's painting: its cursor (a turned bitmap, a cross or the 3D object), the stale mark,
// the label, the guides round the cursor and the line to the target waypoint.
#include "core/TDatosMovilMovingMap.h"

#include <algorithm>
#include <cmath>

#include "base/RegistraComun.h"
#include "base/TColoresIG.h"
#include "base/TConfig.h"
#include "base/TStringNomFitx.h"
#include "data/Baliza.h"
#include "data/IconCache.h"
#include "graphics/DibIGyMask.h"
#include "graphics/IDCOpenGL.h"
#include "graphics/IDCcoord.h"
#include "graphics/TObjeto3D.h"
#include "platform/gdi/Gdi.h"
#include "platform/sound/MessageBeep.h"

namespace {

// Screen angles here are in radians, counterclockwise from the right-hand direction. Headings run
// clockwise from up, so they are turned into screen angles as kPi / 2 - heading.
constexpr double kPi = 3.14159265358979323846;
// A named mobile whose newest point is older than this (s) is stale.
constexpr double kSegundosObsoleto = 600.0;
// The slot 1 mark round the cursor, pixels.
constexpr double kRadioMarca = 15;
// The cross drawn without a bitmap: outer size and pen, inner size and pen.
constexpr int kCruzExterior = 25;
// The outer cross has a pen 4 pixels wider than the inner one, so about 2 pixels of its colour
// stay visible on each side of the white strokes. That rim is what carries the stale colour.
constexpr int kPenExterior = 7;
constexpr int kCruzInterior = 20;
constexpr int kPenInterior = 3;
// Turn circles this wide or wider (pixels) are not drawn.
constexpr double kMaxRadioGiro = 1000.0;
// The arrows: head size, speed and acceleration lengths per unit.
constexpr int kCabezaFlecha = 8;
// At the thresholds in Pinta_Vectores_Vel_Accel these give arrows of 8 pixels (speed 2) and 10
// pixels (acceleration 0.2), so a shaft is not shorter than its 8 pixel head.
constexpr double kPixelsVelocidad = 4.0;
constexpr double kPixelsAceleracion = 50.0;
// Lines longer than this (pixels) are cut: far beyond any view, and still exact in int32.
constexpr double kMaxLinea = 1.0e6;
// The cursor sizes taken from Cursor_Size: a smaller or larger bitmap side (pixels) is not drawn.
constexpr double kMaxLadoCursor = 4096.0;

// The angle brought into -pi..pi.
double Envuelve_Pi(double a)
{
    // NaN and infinity become 0, since fmod would pass on NaN. After fmod the angle lies within
    // one turn of zero, so a single correction is enough: 3π/2 becomes -π/2.
    if (!std::isfinite(a)) return 0;
    a = std::fmod(a, 2 * kPi);
    if (a > kPi) a -= 2 * kPi;
    if (a < -kPi) a += 2 * kPi;
    return a;
}

// The point at length along screen angle a from p (x right, y down).
TPointIG Punto_En(const TPointIG& p, double a, double length)
{
    // The cut comes before the rounding, so lround gets a value that fits an int. Negative lengths
    // are allowed and go the opposite way. From (100, 100) with a = π/2 and length 10 the result
    // is (100, 90), because y is subtracted.
    length = std::max(-kMaxLinea, std::min(kMaxLinea, length));
    return TPointIG(static_cast<int>(std::lround(p.x + std::cos(a) * length)),
                    static_cast<int>(std::lround(p.y - std::sin(a) * length)));
}

// The bitmap turned clockwise by angle about its centre, drawn centred on p at width x height
// pixels, leaving its transparent colour out (nearest pixel).
void Pinta_Girado(IDC& dc, TDibIGyMask& bmp, const TPointIG& p, double angle, double width, double height)
{
    const TDibIG& img = bmp.Dib();
    const int w = img.Width();
    const int h = std::abs(img.Height());
    // The negated comparisons also reject a NaN size, which would pass a plain "less than 1" test.
    if (w <= 0 || h <= 0 || !(width >= 1) || !(height >= 1)) return;
    // A positive height, as in Windows DIBs, means that the rows are stored bottom up, so row y
    // counted from the top is read as h - 1 - y. With 32 rows, the top one is read as row 31.
    const bool de_abajo = img.Height() > 0;
    const double c = std::cos(angle), s = std::sin(angle);
    const double sx = w / width, sy = h / height;
    // Half the diagonal, rounded up with one pixel spare, covers the picture at any angle. A 32 x
    // 32 cursor has a diagonal of 45.3, so r is 23 + 1 = 24.
    const int r = static_cast<int>(std::ceil(std::hypot(width, height) / 2)) + 1;
    // The loop goes over screen pixels and looks up the source of each, not the other way round.
    // Copying source pixels forward would leave holes in a turned or enlarged picture.
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            // Back from the screen to the unturned picture.
            const double ux = dx * c + dy * s;
            // This pair is the inverse turn. With angle π/2 the pixel just right of the centre (dx
            // 1, dy 0) gives ux 0 and uy -1, a point above the picture's centre: the top of the
            // picture now points right, which is clockwise.
            const double uy = -dx * s + dy * c;
            // floor matters here: a cast alone would round values between -1 and 0 up to column 0
            // and smear the border by a pixel. With floor they become -1 and fail the range test.
            const int x = static_cast<int>(std::floor(ux * sx + w / 2.0));
            const int y = static_cast<int>(std::floor(uy * sy + h / 2.0));
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            const TColorIG color = img.GetPixel(x, de_abajo ? h - 1 - y : y);
            // The top byte is masked out on both sides, so only the 24 colour bits decide
            // transparency.
            if ((color.color & 0xFFFFFF) == (bmp.color_transparente.color & 0xFFFFFF)) continue;
            dc.SetPixel(p.x + dx, p.y + dy, color);
        }
}

bool Ajuste(const TboolConfig& c) { return static_cast<bool>(c); }

// The picture of a file of the program's symbols folder; null without the icon cache.
TDibIGyMask* Icono_Simbolos(const char* name)
{
    if (Icon_Cache == nullptr) return nullptr;
    TStringNomFitx ruta("symbols");
    ruta.Set_Path_Exe();
    ruta.Set_Path_y_Fitx(ruta.c_str(), name);
    return Icon_Cache->Busca_Icono(ruta.c_str());
}

}  // namespace

// Gives 0 for a scale that is not finite or not positive. The checks of both kinds of ring and of
// a heading line given in metres then fail, and nothing is drawn for them.
double TDatosMovilMovingMap::Pixels_Por_Metro(IDCcoord& dc) const
{
    const double e = dc.Escala();
    return std::isfinite(e) && e > 0 ? e : 0;
}

// Finds the position once, as pixels and as a projected point, and leaves both in fields that the
// later steps and Pinta_Elemento reuse. Returns true only when all steps ran; a missing fix, a
// hidden mobile, a failed conversion or an exception gives false.
bool TDatosMovilMovingMap::Pinta(IDCcoord& dc, bool selected, bool show_own_label)
{
    // Holds the step reached, and the general handler below appends it to the log text, so it must
    // be raised before the work it names. A message ending in 5 points at Pinta_Cursor or the
    // scale computed for it.
    int paso = 1;
    try {
        // Stored ahead of the visibility tests, so the painted time also moves on for a hidden
        // mobile.
        tiempo_pintado = Ultimo_Punto()->tiempo;
        paso = 2;
        if (!Has_Fix() || !tiene_punto || !(flags & kFlagVisible)) return false;
        paso = 3;
        const double rumbo_cursor = Rumbo_Actual();
        TPuntoCoord posicion;
        TPointIG p;
        if (!Get_Current_Position(posicion, true, true) || !dc.cvar_Punto(posicion, p)) return false;
        pantalla_x = p.x;
        pantalla_y = p.y;
        dc.Proyecta(posicion, punto_mundo);
        paso = 4;
        if (casa) casa->Pinta(dc, true, false, 0, false);
        paso = 5;
        const double rotacion = dc.Angulo_Rotacion();
        const double escala = dc.Escala_Punto3D(static_cast<int>(punto_mundo.x), static_cast<int>(punto_mundo.y),
                                                static_cast<int>(punto_mundo.z), p.y);
        Pinta_Cursor(p, posicion, dc, selected, rumbo_cursor, rotacion, show_own_label, escala);
        paso = 6;
        const bool nocturna = Config && Ajuste(Config->Windows.Vision_Nocturna);
        const TColorIG aux = nocturna ? TColoresIG::F_White()
                                      : TColorIG(Config ? Config->TiempoReal.Color_Lineas_Aux_MovingMap.GetValor() : 0);
        const int grosor = Config ? std::max(1, std::min(64, Config->TiempoReal.Grosor_Lineas_Aux_MovingMap.GetValor())) : 1;
        paso = 7;
        IDCOpenGL* gl = dc.Driver_OpenGL();
        if (gl == nullptr || !gl->perspectiva) {
            // The 2D guides are drawn in pixels round p, so the perspective view skips them. Only
            // the line to the target is drawn in both kinds of view.
            dc.SetPen(aux, grosor, 0);
            // The variable rings report whether the fixed ring still needs drawing, so this order
            // cannot be swapped.
            if (Pinta_Anillos_Variables(dc, p)) Pinta_Anillo_Fijo(dc, p);
            Pinta_Linea_Proa(dc, p, rotacion);
            Pinta_Radio_Giro(dc, p, rotacion);
            Pinta_Vectores_Vel_Accel(dc, p, rotacion);
            // The arrows leave their own pen colour selected, so the auxiliary pen must be set
            // again for the elastic line.
            dc.SetPen(aux, grosor, 0);
            Pinta_Linea_Elastica(dc, p);
        }
        paso = 8;
        Pinta_Linea_Destino(dc, p);
        return true;
    } catch (const char*) {
        RegistraComun("TDatosMovilMovingMap::Pinta c1", true);
    } catch (...) {
        DString texto("catch(...) en  TDatosMovilMovingMap::Pinta ");
        texto.strcatnum(paso);
        RegistraComun(texto.c_str(), true);
        plat::MessageBeep(0);
    }
    return false;
}

// Draws at the pixel position that the last successful Pinta stored, without converting anything
// itself. After the view moves, Pinta has to run first or the circle appears at the old place.
void TDatosMovilMovingMap::Pinta_Elemento(IDCcoord& dc, int mode, int64_t, TParamsSubTDib*)
{
    if (!(mode & 2) || !Has_Fix() || !tiene_punto) return;
    dc.SetPen(TColoresIG::F_LtRed(), 1, 0);
    dc.Circle(TPointIG(pantalla_x, pantalla_y), kRadioMarca);
}

// A mobile without a name takes the bitmap from the settings even if it has a cursor file. A named
// one prefers its own file and falls back to the settings. An empty result in either case becomes
// arrow.bmp.
DString TDatosMovilMovingMap::Nombre_Cursor() const
{
    DString n(Config ? Config->TiempoReal.Nom_Bitmap_MovingMap.c_str() : "A1_red.bmp");
    if (!nombre.IsEmpty() && !fichero_cursor.IsEmpty()) n = fichero_cursor;
    if (n.IsEmpty()) n = "arrow.bmp";
    return n;
}

void TDatosMovilMovingMap::Carga_Cursor()
{
    const DString n = Nombre_Cursor();
    // The resolved name is written back when the mobile has no name or no file of its own. A named
    // mobile thus holds on to the default it first received, since Nombre_Cursor then finds its
    // file filled in.
    if (nombre.IsEmpty() || fichero_cursor.IsEmpty()) fichero_cursor = n;
    // Noted before any loading, even when there is no icon cache. Pinta_Cursor compares the wanted
    // name with this copy, so a picture that cannot be loaded is not asked for again on every
    // paint.
    fichero_cursor_copia = n;
    cursor = nullptr;
    if (Icon_Cache == nullptr) return;
    TStringNomFitx f(n.c_str());
    // A name without extension gets one: "A1_red" is looked up as "A1_red.bmp".
    if (f.extension().IsEmpty()) f = TStringNomFitx((n + ".bmp").c_str());
    if (Nombre_Fichero_Simple(f.c_str()))
        cursor = Icon_Cache->Carga_Icono_Zip("movingmap.zip", f.c_str());
    else
        cursor = Icon_Cache->Carga_Icono(f.c_str());
}

void TDatosMovilMovingMap::Pinta_Cursor(const TPointIG& p, const TPuntoCoord& position, IDCcoord& dc, bool selected,
                                        double heading, double rotation, bool show_own_label, double scale)
{
    (void)position;
    // 1. Stale: no valid fix, or a named mobile's point older than ten minutes.
    const bool obsoleto = !(ultimo.Estado != 0 && ultimo.Fix) ||
                          (!nombre.IsEmpty() && Tiempo_Desde_Ultimo_Punto() > kSegundosObsoleto);
    // Multiplies the bitmap sizes and the selected label's font, and never drops below 1.
    const double factor = std::max(1, dc.Get_Factor());
    // 2. The 3D view draws the 3D cursor only.
    IDCOpenGL* gl = dc.Driver_OpenGL();
    if (gl != nullptr && gl->perspectiva) {
        // The flag is set before reading, so a missing or broken model is logged once. The object
        // then stays without parts and the Num() test below skips the drawing.
        if (!cursor3d_cargado) {
            cursor3d_cargado = 1;
            cursor3d = new TObjeto3D();
            TStringNomFitx f("symbols\\3D\\triangulodnp.3di");
            f.Set_Path_Exe();
            DString error;
            if (!cursor3d->Lee(f, error)) RegistraComun(error.c_str(), true);
        }
        if (cursor3d->Num() > 0 && std::isfinite(scale) && scale > 0) {
            // A copy is lowered, not the field: Pinta_Linea_Destino later starts its 3D line from
            // punto_mundo.
            vector3D w = punto_mundo;
            w.z -= 0.05;
            // The heading is turned from clockwise-from-north to counterclockwise: 0 becomes π/2
            // and π/2 becomes 0. Dividing by the scale counteracts the enlargement of the view at
            // that point.
            cursor3d->Pinta(w, *gl, kPi / 2 - heading, 3.0 / scale, 0, 1, 0);
        }
        return;
    }
    // 3. The 2D cursor.
    if (!(Nombre_Cursor() == fichero_cursor_copia)) Carga_Cursor();
    int lado = 0;
    if (cursor != nullptr) {
        const double tam = Config ? static_cast<double>(Config->TiempoReal.Cursor_Size) : 1.0;
        const double ancho = cursor->Width() * tam * factor;
        const double alto = std::abs(cursor->Height()) * tam * factor;
        // An unusable or huge size draws no bitmap and leaves lado at 0, which also bounds the
        // pixel loop of Pinta_Girado.
        if (std::isfinite(tam) && tam > 0 && ancho <= kMaxLadoCursor && alto <= kMaxLadoCursor) {
            const double giro = rota_cursor ? Envuelve_Pi(heading + rotation) : 0.0;
            Pinta_Girado(dc, *cursor, p, giro, ancho, alto);
            lado = static_cast<int>(std::max(ancho, alto));
        }
        // The stale mark goes over the cursor, unturned and without Cursor_Size, so it stays
        // readable on a small or turned cursor.
        if (obsoleto)
            if (TDibIGyMask* error = Icono_Simbolos("internal\\error.bmp"))
                Pinta_Girado(dc, *error, p, 0, error->Width() * factor, std::abs(error->Height()) * factor);
    } else {
        dc.SetPen(obsoleto ? TColoresIG::F_LtRed() : TColoresIG::F_Black(), kPenExterior, 0);
        dc.Cruz(p, kCruzExterior);
        dc.SetPen(TColoresIG::F_White(), kPenInterior, 0);
        dc.Cruz(p, kCruzInterior);
    }
    // 4. The label.
    DString etiqueta;
    // An unnamed mobile gets a label only when the caller asks for the own one. Without any text
    // the method ends here.
    if (!nombre.IsEmpty())
        etiqueta = nombre_mostrado.IsEmpty() ? nombre : nombre_mostrado;
    else if (show_own_label && Config)
        etiqueta = DString("DiDOD") + ":" + Config->GPRS.GPRS_Sending_Nick.c_str();
    if (etiqueta.IsEmpty()) return;
    // The label starts a little below the cursor's lower edge, half its side being below p. A 32
    // pixel cursor gives 19 + 2 = 21 pixels; with the cross, lado is 0 and the offset is 2.
    const int y = p.y + static_cast<int>(0.6 * lado) + 2;
    if (selected) {
        dc.SetFont("Arial", static_cast<int>(14 * factor), 0, 0, 0, 400, false, false, 0);
        dc.SetBkColor(TColoresIG::F_Yellow());
    } else {
        dc.SetFontStock(2);
        dc.SetBkColor(TColoresIG::F_White());
    }
    dc.SetBkMode(plat::OPAQUE);
    dc.SetTextColor(TColoresIG::F_Black());
    dc.TextOut(p.x, y, etiqueta.c_str());
    // The remote text is placed below the label by the height of a "W" in the font just selected,
    // so it must follow the font choice.
    if (selected && !texto_remoto.IsEmpty())
        dc.TextOut(p.x, y + dc.GetTextExtent("W").cy + 4, texto_remoto.c_str());
}

// Returns whether the caller still has to draw the fixed ring. That is true unless one of the
// rings counted here falls within one metre of it.
bool TDatosMovilMovingMap::Pinta_Anillos_Variables(IDCcoord& dc, const TPointIG& p)
{
    if (Config == nullptr || !Ajuste(Config->TiempoReal.Usar_Anillo_Variable)) return true;
    const double radio = Config->TiempoReal.Radio_Anillo_Variable;
    const double fijo = Config->TiempoReal.Radio_Anillo_Fijo;
    const int n = Config->TiempoReal.Numero_Anillos_Variable.GetValor();
    const double ppm = Pixels_Por_Metro(dc);
    // Rings less than a pixel apart would only fill a disc: none is drawn.
    if (!(radio * ppm >= 1)) return true;
    int w = 0, h = 0;
    dc.Obten_Tamany_View(w, h);
    // Rings wider than the view's diagonal are never seen: they end the loop.
    const double diagonal = std::hypot(w, h);
    bool fijo_aparte = true;
    for (int i = 1; i <= n; ++i) {
        const double metros = i * radio;
        // Compared before the cut by the view, so a coinciding ring counts even if it is too wide
        // to draw. With a spacing of 500 and a fixed ring of 1000, i = 2 clears the flag and the
        // same circle is not drawn twice.
        if (std::fabs(metros - fijo) <= 1.0) fijo_aparte = false;
        const double pixels = metros * ppm;
        if (pixels > diagonal) break;
        dc.Circle(p, pixels);
    }
    return fijo_aparte;
}

void TDatosMovilMovingMap::Pinta_Anillo_Fijo(IDCcoord& dc, const TPointIG& p)
{
    if (Config == nullptr || !Ajuste(Config->TiempoReal.Usar_Anillo_Fijo)) return;
    const double fijo = Config->TiempoReal.Radio_Anillo_Fijo;
    const double pixels = fijo * Pixels_Por_Metro(dc);
    if (!(fijo >= 1) || !(pixels > 0) || pixels > kMaxLinea) return;
    dc.Circle(p, pixels);
}

void TDatosMovilMovingMap::Pinta_Linea_Proa(IDCcoord& dc, const TPointIG& p, double rotation)
{
    if (Config == nullptr || Config->TiempoReal.OffRoadOnRoadMode.GetValor() != 0) return;
    const double v = Config->TiempoReal.Pixels_Linea_Proa.GetValor();
    const double ppm = Pixels_Por_Metro(dc);
    // A positive setting is a length in pixels and a negative one a length in metres: -500 at 0.1
    // pixels per metre gives 50 pixels. Zero draws nothing.
    const double largo = v > 0 ? v : -v * ppm;
    if (!(largo > 0)) return;
    const double a = rotation + (kPi / 2 - rumbo);
    if (Ajuste(Config->TiempoReal.Usar_Linea_Proa)) dc.Line(p, Punto_En(p, a, largo));
    const double fijo = Config->TiempoReal.Radio_Anillo_Fijo;
    // The side lines run parallel to the heading at the fixed ring's radius, touching it left and
    // right, so they need that ring to be switched on.
    if (Ajuste(Config->TiempoReal.Usar_Anillo_Fijo) && Ajuste(Config->TiempoReal.Usar_Paralelas_Proa) && fijo > 0.5) {
        const double d = std::round(std::min(fijo * ppm, kMaxLinea));
        for (double lado : {-1.0, 1.0}) {
            const TPointIG q = Punto_En(p, a + kPi / 2, lado * d);
            dc.Line(q, Punto_En(q, a, largo));
        }
    }
}

void TDatosMovilMovingMap::Pinta_Radio_Giro(IDCcoord& dc, const TPointIG& p, double rotation)
{
    if (Config == nullptr || !Ajuste(Config->TiempoReal.Mostrar_Radio_Giro) || !(velocidad > 1)) return;
    // Set before the radius is examined, so it is raised even when no circle is drawn this time.
    aceleracion_pedida = 1;
    const double radio = radios_giro[0];
    const double ppm = Pixels_Por_Metro(dc);
    if (!(std::fabs(radio) > 0.0001) || !(ppm * std::fabs(radio) < kMaxRadioGiro)) return;
    // The sign picks the side. b points left of the heading, and the negation sends a positive
    // radius to the right: heading north with radius 50 at 0.5 pixels per metre gives r = -25 and
    // a centre 25 pixels right of the cursor.
    const double r = -(ppm * radio);
    const double b = rotation + (kPi / 2 - rumbo) + kPi / 2;
    const TPointIG centro = Punto_En(p, b, r);
    dc.Circle(centro, std::fabs(r));
    // A second circle one pixel smaller thickens the line without changing the pen.
    if (std::fabs(r) > 1) dc.Circle(centro, std::fabs(r) - 1);
}

void TDatosMovilMovingMap::Pinta_Vectores_Vel_Accel(IDCcoord& dc, const TPointIG& p, double rotation)
{
    if (Config == nullptr || !Ajuste(Config->TiempoReal.Mostrar_Vectores_Vel_Accel)) return;
    aceleracion_pedida = 1;
    const double a = rotation + (kPi / 2 - rumbo);
    if (velocidad > 2) {
        dc.SetPen(TColoresIG::F_LtCyan(), 2, 0);
        dc.Flecha(p, Punto_En(p, a, kPixelsVelocidad * velocidad), kCabezaFlecha, kCabezaFlecha, false);
    }
    dc.SetPen(TColoresIG::F_LtRed(), 2, 0);
    const double lon = std::fabs(acel_longitudinal);
    // Small values are left out as they would give arrows hardly longer than their head. The sign
    // is kept in the length, so a negative acceleration points backwards; the upper bound also
    // drops infinity.
    if (lon > 0.2 && lon < 100000)
        dc.Flecha(p, Punto_En(p, a, kPixelsAceleracion * acel_longitudinal), kCabezaFlecha, kCabezaFlecha, false);
    if (std::fabs(acel_lateral) > 0.2 && std::isfinite(acel_lateral))
        dc.Flecha(p, Punto_En(p, a - kPi / 2, kPixelsAceleracion * acel_lateral), kCabezaFlecha, kCabezaFlecha, false);
}

void TDatosMovilMovingMap::Pinta_Linea_Elastica(IDCcoord& dc, const TPointIG& p)
{
    if (Config == nullptr || !Ajuste(Config->TiempoReal.Elastic_Line) || !hay_punto_elastico) return;
    dc.Line(p, punto_elastico);
}

void TDatosMovilMovingMap::Pinta_Linea_Destino(IDCcoord& dc, const TPointIG& p)
{
    if (destino == nullptr || !destino->posicion.Definido()) return;
    IDCOpenGL* gl = dc.Driver_OpenGL();
    const bool tres_d = gl != nullptr && gl->perspectiva;
    vector3D w;
    TPointIG q;
    // The perspective view needs the target as a projected point and the flat view needs it in
    // pixels. If the conversion fails, no line is drawn.
    if (tres_d ? !dc.Proyecta(destino->posicion, w) : !dc.cvar_Punto(destino->posicion, q)) return;
    // The wide yellow line must come first: the 2 pixel line over it leaves a yellow border of
    // about one pixel on each side. The core turns red while cuenta_fuera_ruta is above zero.
    for (int vez = 0; vez < 2; ++vez) {
        if (vez == 0)
            dc.SetPen(TColoresIG::F_Yellow(), 4, 0);
        else
            dc.SetPen(cuenta_fuera_ruta > 0 ? TColoresIG::F_LtRed() : TColoresIG::F_Black(), 2, 0);
        if (tres_d)
            gl->Line3D(punto_mundo, w);
        else
            dc.Line(p, q);
    }
}
