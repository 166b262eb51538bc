// The small modal dialogs of the device layer and the file exchange with another program. Each
// dialog comes from a template of the resource module (hModuloRecursos), is owned by the current
// owner window (hWndPadreDialogos), becomes that window while it is open and gives it back when it
// closes; each runs on the user-interface thread, in a window or headless (the dialog fake of the
// test library answers its template). The file exchange hands a request to another program of
// this user through two files of the user's runtime folder and waits for its answer.
#pragma once

#include "base/DString.h"
#include "base/Vector.h"

class TMonitorProc;
class TVolGPS;

// The templates of the three dialogs and their items.
constexpr int kPlantillaDesplazamiento = 159;
constexpr int kItemDesplazamiento1 = 1046;  // the first value
constexpr int kItemDesplazamiento2 = 1053;  // the second value
constexpr int kPlantillaNombreTrack = 160;
constexpr int kItemNombreTrackActivo = 1116;   // radio: send as the device's active log
constexpr int kItemNombreTrackFichero = 1117;  // radio: send under the track's file name
constexpr int kItemNombreTrackTexto = 1118;    // the explanation
constexpr int kPlantillaEleccion = 187;
constexpr int kItemEleccionLista = 1017;     // the drop-down list
constexpr int kItemEleccionEtiqueta = 1039;  // the label above it

// The name a track gets when it is sent as the device's active log.
constexpr char kNombreTrackActivo[] = "ACTIVE LOG";

// The files of the exchange, in the user's runtime folder: the request and the answer.
constexpr char kFicheroPeticion[] = "VelantisTX.dat";
constexpr char kFicheroRespuesta[] = "VelantisRX.dat";
// The largest answer read, in bytes.
constexpr long kMaxRespuestaFicheros = 1L << 20;
// The monitor's range while the exchange waits.
constexpr int kPasosEsperaFicheros = 30;

// The two values of the map-shift dialog.
struct TDosValores {
    double valor1 = 0;  // the first value: shown, then the one typed
    double valor2 = 0;  // the second value
};

// The list choice over lista, labelled and titled, with the initial index selected (none when it
// is negative or past the list): the chosen index, or -1 when cancelled or when the dialog cannot
// be shown (another list choice open, no template).
int Elige_Opcion_Lista(const Vector<DString>& lista, const char* etiqueta, const char* titulo, int inicial);
// The name a track is sent under to a Garmin receiver: on OK nombre becomes the track's file name
// without its extension, or kNombreTrackActivo when that choice was taken, and the result is
// true; on cancel nombre is left and the result is false.
bool Dialogo_Nombre_Track(const TVolGPS& track, DString& nombre);
// The map-shift dialog over the two values: true on OK with the values typed (a text that gives
// no finite number keeps its value); false, values untouched, on cancel.
bool Pide_Desplazamiento(TDosValores& valores);
// Hands peticion to the other program as command comando and waits for its answer, with no time
// limit, until the answer comes or monitor's stop is set (checked at least once a second):
// true with the answer's bytes in respuesta; false with error set ("Error writing " or "Error
// reading " and the file's name), or, when stopped, with respuesta and error left as they were.
// Both files are gone afterwards in every case. monitor may be null.
bool Intercambia_Ficheros(int comando, const DString& peticion, DString& respuesta, DString& error,
                          TMonitorProc* monitor);
// Intercambia_Ficheros with command 1: the viewer's requests that go to the other program.
bool Pide_Por_Ficheros(const DString& peticion, DString& respuesta, DString& error, TMonitorProc* monitor);
