/* A plug-in module for the tests of the plug-in host, built once per behaviour by the defines
 * below (CMakeLists.txt beside it):
 *   PLUGIN_TIPOS      the type list answered, or PLUGIN_TIPOS_NULOS for a null one;
 *   PLUGIN_VERSION    the interface version answered (4 when not defined);
 *   PLUGIN_INIT_FALLA Init refuses the library;
 *   PLUGIN_SIN_NADA   the module exports nothing;
 *   PLUGIN_LEE_WPTS   OrvexPlugIn_Read_Wpts answers "WPTS " and the file name, or fails for a
 *                     name ending in "bad" with the error "cannot read";
 *   PLUGIN_SIN_ZONA   the raster entry points lack OrvexPlugIn_Abre_Zona.
 * The raster entry points open nothing: a module declaring images must export them.
 * Init, Close and the temporary folder are written, one line each, to "plugin_calls.txt" in the
 * temporary folder the host gives, so that a test sees what the host called. */
#include <stdio.h>
#include <string.h>

#ifndef PLUGIN_SIN_NADA

#define EXPORTA __attribute__((visibility("default")))

#ifndef PLUGIN_VERSION
#define PLUGIN_VERSION 4
#endif

static char carpeta[512];

static void Anota(const char* what)
{
    char path[600];
    FILE* f;
    if (carpeta[0] == 0) return;
    snprintf(path, sizeof path, "%s/plugin_calls.txt", carpeta);
    f = fopen(path, "a");
    if (f == NULL) return;
    fprintf(f, "%s %s\n", PLUGIN_NOMBRE, what);
    fclose(f);
}

EXPORTA int OrvexPlugIn_Version(void) { return PLUGIN_VERSION; }

EXPORTA const char* OrvexPlugIn_VersionStr(void) { return "test " PLUGIN_NOMBRE; }

EXPORTA int OrvexPlugIn_VersionPriv(void) { return 7; }

EXPORTA void OrvexPlugIn_SetTempFolder(const char* folder)
{
    snprintf(carpeta, sizeof carpeta, "%s", folder ? folder : "");
    Anota("temp");
}

EXPORTA int OrvexPlugIn_Init(int* value)
{
    Anota(value != NULL && *value == 0 ? "init" : "init without the host's 0");
#ifdef PLUGIN_INIT_FALLA
    return 0;
#else
    return 1;
#endif
}

EXPORTA void OrvexPlugIn_Close(void) { Anota("close"); }

EXPORTA const char* OrvexPlugIn_GetTipoArchivos(void)
{
#ifdef PLUGIN_TIPOS_NULOS
    return NULL;
#else
    return PLUGIN_TIPOS;
#endif
}

/* How the host takes a text back. */
typedef struct TPlugInTexto {
    void (*funcion)(struct TPlugInTexto* record, const char* text);
    void* destino;
} TPlugInTexto;

EXPORTA int OrvexPlugIn_Abre_Raster(const char* file, void* raster, TPlugInTexto* error)
{
    (void)file;
    (void)raster;
    error->funcion(error, "no rasters here");
    return 0;
}

#ifndef PLUGIN_SIN_ZONA
EXPORTA int OrvexPlugIn_Abre_Zona(void* raster, int l, int r, int t, int b, int* w, int* h, void* zone,
                                  TPlugInTexto* error, void* progress)
{
    (void)raster;
    (void)l;
    (void)r;
    (void)t;
    (void)b;
    (void)w;
    (void)h;
    (void)zone;
    (void)progress;
    error->funcion(error, "no zones here");
    return 0;
}
#endif

EXPORTA void OrvexPlugIn_Cierra_Raster(void* raster) { (void)raster; }

#ifdef PLUGIN_LEE_WPTS
EXPORTA int OrvexPlugIn_Read_Wpts(const char* file, TPlugInTexto* waypoints, TPlugInTexto* error)
{
    char text[600];
    const size_t n = strlen(file);
    if (n >= 3 && strcmp(file + n - 3, "bad") == 0) {
        error->funcion(error, "cannot read");
        return 0;
    }
    snprintf(text, sizeof text, "WPTS %s", file);
    waypoints->funcion(waypoints, "first answer");
    waypoints->funcion(waypoints, text);
    return 1;
}
#endif

#endif
