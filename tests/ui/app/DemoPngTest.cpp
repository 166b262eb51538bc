// The demonstration's picture as the run command leaves it, read by pypng at the places of the
// main page that the same settings give in process: the vehicle symbol at the vehicle point of
// the map view, the demo track in the view, the icons of the toolbar's cells and the scale bar's
// black and white cells.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "Programa.h"
#include "ProgramaEnProceso.h"
#include "core/TDatos_Velantis.h"
#include "tracks/TVolGPS.h"
#include "ui/app/TGadgetEscalaMapa.h"
#include "ui/app/TGadgetVisor2D.h"
#include "ui/app/TPageMain.h"
#include "ui/framework/TPDAUIEngineElementMenu.h"

namespace {

// The colour of the icon strip's cell n as tools/draw_skin_images.py draws it by day (0xRRGGBB).
uint32_t Color_Celda(int n)
{
    static const uint32_t tonos[] = {0x2060C0, 0x1A7F2E, 0xC04020, 0x8040C0, 0xC08000, 0x008080, 0x606060, 0xA02060};
    return tonos[n % 8];
}

// Writes "name l t r b extra" lines: the places of the main page at the demonstration's settings
// (the map view, the vehicle point, the scale bar, each toolbar item with an icon and its cell's
// colour).
void Escribe_Lugares(const std::string& fichero)
{
    static const std::u16string linea = u"\\OrvexSkyrel\\demo.gpx";
    std::ifstream in(ORVEX_SOURCE_DIR "/data/demo/gps.ini", std::ios::binary);
    const std::string ajustes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Programa p(ajustes, linea.c_str(), true);
    std::filesystem::copy_file(ORVEX_SOURCE_DIR "/data/demo/demo.gpx", p.entorno.top + "/data/demo.gpx");
    EXIGE(p.app->Init());
    EXIGE(p.app->engine.datos->vuelos.elementos.Num() == 1);
    p.Pon_Pagina_Principal();
    p.app->mainPage->Relayout();
    TElementosMain& el = p.app->mainPage->el;
    EXIGE(el.gadgetVisor2D && el.gadgetEscalaMapa && el.tlbMainToolBar && el.tlbMainToolBar->visible);
    std::ofstream out(fichero);
    const auto rect = [&](const char* nombre, TPDAUIEngineElement& e, int extra) {
        TRectIG r;
        e.GetAbsoluteRect(r);
        out << nombre << " " << r.left << " " << r.top << " " << r.right << " " << r.bottom << " " << extra << "\n";
        return r;
    };
    const TRectIG vista = rect("view", *el.gadgetVisor2D, 0);
    const TPointIG v = TGadgetVisor2D::Punto_Vehiculo(p.app->uiEngine->carMapPosition, vista);
    out << "vehicle " << v.x << " " << v.y << " " << v.x + 1 << " " << v.y + 1 << " 0\n";
    rect("scale", *el.gadgetEscalaMapa, 0);
    for (int i = 0; i < el.tlbMainToolBar->children.Num(); ++i) {
        TPDAUIEngineElement& item = el.tlbMainToolBar->children[i];
        const std::string nombre = item.imageName.c_str();
        const size_t k = nombre.find("toolbar_orvex_sk[");
        if (item.visible && k != std::string::npos) rect("icon", item, Color_Celda(std::stoi(nombre.substr(k + 17))));
    }
}

// For each place, what pypng finds in the picture there: "view" the pixels of the map's background
// colour (that of its top-left corner) and the others away from the vehicle (the demo track's),
// "vehicle" the black and the red pixels within 8 pixels, "icon" the pixels of the cell's colour,
// "scale" the black and the white pixels; one line each, "name count [count]".
const char kSonda[] = R"(import png, sys
w, h, rows, info = png.Reader(filename=sys.argv[1]).asRGB8()
px = [list(r) for r in rows]
def at(x, y):
    r = px[y]
    return (r[3 * x] << 16) | (r[3 * x + 1] << 8) | r[3 * x + 2]
def count(l, t, r, b, f):
    return sum(1 for y in range(max(t, 0), min(b, h)) for x in range(max(l, 0), min(r, w)) if f(x, y, at(x, y)))
places = [line.split() for line in open(sys.argv[2])]
vx, vy = [(int(p[1]), int(p[2])) for p in places if p[0] == 'vehicle'][0]
for name, l, t, r, b, extra in places:
    l, t, r, b, extra = int(l), int(t), int(r), int(b), int(extra)
    if name == 'view':
        back = at(l + 2, t + 2)
        far = lambda x, y: abs(x - vx) > 12 or abs(y - vy) > 12
        print(name, count(l, t, r, b, lambda x, y, c: c == back), count(l, t, r, b, lambda x, y, c: c != back and far(x, y)))
    elif name == 'vehicle':
        print(name, count(l - 8, t - 8, l + 9, t + 9, lambda x, y, c: c == 0),
              count(l - 8, t - 8, l + 9, t + 9, lambda x, y, c: (c >> 16) > 0xC0 and (c & 0xFFFF) < 0x4040))
    elif name == 'icon':
        near = lambda c: all(abs(((c >> k) & 255) - ((extra >> k) & 255)) < 8 for k in (0, 8, 16))
        print(name, count(l, t, r, b, lambda x, y, c: near(c)))
    else:
        print(name, count(l, t, r, b, lambda x, y, c: c == 0), count(l, t, r, b, lambda x, y, c: c == 0xFFFFFF))
)";

TEST(RunCommand, TheDemonstrationsPictureShowsTheMainPage)
{
    if (!Hay_PlugIn_PNG()) GTEST_SKIP() << "no PNG reader plug-in beside the engine (" ORVEX_ENGINE_DIR ")";
    if (std::system("/usr/bin/python3 -c 'import png' 2>/dev/null") != 0) GTEST_SKIP() << "pypng is not installed (python3-png)";
    CarpetaTemporal runtime, carpeta;
    // The child process runs the test again from its start: the places go to a name both know.
    const std::string lugares = ORVEX_BUILD_DIR "/demo-png-places.txt", png = carpeta.ruta + "/main-page.png";
    EN_HIJO({ Escribe_Lugares(lugares); });
    Proceso p({ORVEX_SOURCE_DIR "/scripts/run", "--headless", "--seconds", "4", "--png", png},
              {"XDG_RUNTIME_DIR=" + runtime.ruta, "ORVEX_BUILD_DIR=" ORVEX_BUILD_DIR, "SDL_AUDIODRIVER=dummy",
               "ORVEX_DEMO_DIR=" + carpeta.ruta + "/demo"});
    const Resultado r = p.Espera(120000);
    ASSERT_EQ(r.estado, 0) << r.errores;
    Proceso sonda({"/usr/bin/python3", "-c", kSonda, png, lugares}, {});
    const Resultado s = sonda.Espera(60000);
    ASSERT_EQ(s.estado, 0) << s.errores;
    std::istringstream lineas(s.salida);
    std::string nombre;
    int iconos = 0, vehiculos = 0;
    while (lineas >> nombre) {
        long a = 0, b = 0;
        if (nombre == "icon") {
            lineas >> a;
            EXPECT_GT(a, 40) << "a toolbar icon's colour in its cell";
            ++iconos;
            continue;
        }
        lineas >> a >> b;
        if (nombre == "view") {
            // The map fills the view: its background is most of it, the demo track is drawn on it.
            EXPECT_GT(a, 10 * b) << "the map's background in the view";
            EXPECT_GT(b, 100) << "the demo track in the view, away from the vehicle";
        } else if (nombre == "vehicle") {
            EXPECT_GT(a, 20) << "the vehicle symbol's black square at the vehicle point";
            EXPECT_GT(b, 5) << "the vehicle symbol's red arrow at the vehicle point";
            ++vehiculos;
        } else {
            EXPECT_GT(a, 100) << "the scale bar's black cells";
            EXPECT_GT(b, 100) << "the scale bar's white cells";
        }
    }
    EXPECT_EQ(vehiculos, 1);
    EXPECT_GE(iconos, 4) << s.salida;
}

}  // namespace
