// The resource module of the engine. The engine loads it at start-up and keeps its handle as the
// module its resources come from; the program's pictures, texts and sounds are files of the data
// folder, so the module holds only its own name.

extern "C" __attribute__((visibility("default"))) const char* OrvexResources_Nombre()
{
    return "OrvexResources";
}

// ---- Dialog templates: one record per control (id, kind, rectangle, text), read by the dialog
// service of the platform layer (platform/window/Dialog.h gives the same layout and the kinds:
// 0 text, 1 button, 2 edit, 3 progress bar, 4 drop-down list, 5 radio button, 6 check box).
namespace {

struct Control {
    int id;
    int tipo;
    int x, y, ancho, alto;
    const char* texto;
};

struct Plantilla {
    int id;
    int ancho, alto;
    const char* titulo;
    int num;
    const Control* controles;
};

// The transfer dialog of the device operations.
const Control kTransferencia[] = {
    {1006, 0, 8, 6, 224, 16, ""},  {1002, 0, 8, 26, 224, 16, ""}, {1003, 0, 8, 46, 224, 16, ""},
    {1001, 3, 8, 68, 224, 14, ""}, {1004, 0, 8, 88, 224, 16, ""}, {1005, 0, 8, 108, 224, 16, ""},
    {1094, 0, 8, 128, 224, 16, ""}, {2, 1, 80, 152, 80, 24, "Cancel"},
};
// The map shift: two values.
const Control kDesplazamiento[] = {
    {1046, 2, 8, 10, 224, 20, ""}, {1053, 2, 8, 40, 224, 20, ""},
    {1, 1, 30, 72, 80, 24, "OK"},  {2, 1, 130, 72, 80, 24, "Cancel"},
};
// The name of a track sent to a Garmin receiver.
const Control kNombreTrack[] = {
    {1118, 0, 8, 8, 224, 16, ""}, {1116, 5, 8, 30, 224, 18, ""}, {1117, 5, 8, 52, 224, 18, ""},
    {1, 1, 30, 80, 80, 24, "OK"}, {2, 1, 130, 80, 80, 24, "Cancel"},
};
// The list choice.
const Control kEleccion[] = {
    {1039, 0, 8, 8, 224, 16, ""}, {1017, 4, 8, 30, 224, 22, ""},
    {1, 1, 30, 64, 80, 24, "OK"}, {2, 1, 130, 64, 80, 24, "Cancel"},
};

template <int N>
constexpr Plantilla Hace(int id, int ancho, int alto, const Control (&controles)[N])
{
    return Plantilla{id, ancho, alto, "", N, controles};
}

const Plantilla kPlantillas[] = {
    Hace(108, 240, 184, kTransferencia),
    Hace(159, 240, 104, kDesplazamiento),
    Hace(160, 240, 112, kNombreTrack),
    Hace(187, 240, 96, kEleccion),
};

}  // namespace

// The template of that id; null when the module has none.
extern "C" __attribute__((visibility("default"))) const Plantilla* OrvexResources_Plantilla(int id)
{
    for (const Plantilla& p : kPlantillas)
        if (p.id == id) return &p;
    return nullptr;
}
