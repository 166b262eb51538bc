/* A plug-in module that declares one GPS source, "TST1", for the tests of the external GPS
 * source. It reads lines from the port through the host's read callback and answers each whole
 * line as its real-time sentence (2 until one is whole). Version, track list, tracks and waypoints
 * come from the script "fuente_gps.txt" in the temporary folder the host gives, one item a line:
 *   V key=value          a line of the version text
 *   T id start duration  a track of the track list (seconds since 1970, seconds)
 *   P lon lat alt baro time  a track point
 *   W lon lat alt name   a waypoint
 *   F text               every data call fails with that text
 * Saved waypoints are written to "fuente_gps_salida.txt" beside it: "OPEN name", "WPT name",
 * "CLOSE". The records mirror those of the host (int32 and pointer fields at natural alignment). */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define EXPORTA __attribute__((visibility("default")))

typedef struct Texto {
    void (*funcion)(struct Texto* record, const char* text);
    void* destino;
} Texto;

typedef struct {
    uint32_t tamanyo;
    uint8_t bits[12];
    const char* velocidades;
    int32_t defecto;
    const char* nota;
} Capacidades;

typedef struct Conexion {
    uint32_t tamanyo;
    uint32_t cero;
    uint64_t puerto;
    int32_t numero;
    int32_t velocidad;
    int32_t (*escribe)(struct Conexion*, const char*, int32_t);
    int32_t (*lee)(struct Conexion*, int32_t, char*, int32_t);
} Conexion;

typedef struct Peticion {
    uint32_t tamanyo;
    void* contexto;
    int (*elemento)(struct Peticion*, const void*);
    int32_t cero;
    int32_t tipo;
} Peticion;

typedef struct {
    uint32_t tamanyo;
    double lon, lat, alt, baro, tiempo;
} Punto;

typedef struct {
    uint32_t tamanyo;
    double lon, lat, alt;
    uint8_t reservado[8];
    const char* nombre;
    const char* comentario;
    const char* simbolo;
} Baliza;

typedef struct {
    uint32_t tamanyo;
    int32_t id;
    double inicio, duracion;
} Track;

static char carpeta[512];
static char linea_puerto[4096];
static size_t usados;

static FILE* Abre(const char* nombre, const char* modo)
{
    char path[700];
    snprintf(path, sizeof path, "%s/%s", carpeta, nombre);
    return fopen(path, modo);
}

/* The first script line of that kind after its letter and blank, into out; 0 when none is left
 * from *desde on. */
static int Siguiente(char kind, int* desde, char* out, size_t n)
{
    FILE* f = Abre("fuente_gps.txt", "r");
    char l[1024];
    int i = 0;
    if (!f) return 0;
    while (fgets(l, sizeof l, f)) {
        if (l[0] != kind) continue;
        if (i++ < *desde) continue;
        l[strcspn(l, "\r\n")] = 0;
        /* The text after the letter and its blank, cut to out's size. */
        const char* texto = strlen(l) > 2 ? l + 2 : "";
        size_t k = strlen(texto);
        if (k >= n) k = n - 1;
        memcpy(out, texto, k);
        out[k] = 0;
        ++*desde;
        fclose(f);
        return 1;
    }
    fclose(f);
    return 0;
}

static int Falla(Texto* error)
{
    char t[512];
    int i = 0;
    if (Siguiente('F', &i, t, sizeof t)) {
        if (error) error->funcion(error, t);
        return 1;
    }
    return 0;
}

EXPORTA int OrvexPlugIn_Version(void) { return 4; }
EXPORTA void OrvexPlugIn_SetTempFolder(const char* folder) { snprintf(carpeta, sizeof carpeta, "%s", folder); }
EXPORTA int OrvexPlugIn_Init(int* value) { (void)value; return 1; }
EXPORTA void OrvexPlugIn_Close(void) {}
EXPORTA const char* OrvexPlugIn_GetTipoArchivos(void) { return "10|Test GPS source|TST1|"; }

EXPORTA int OrvexPlugIn_GPS_GetProtocolData(const char* fuente, Capacidades* c)
{
    if (!c || c->tamanyo != sizeof(Capacidades) || strcmp(fuente, "TST1") != 0) return 0;
    memset(c->bits, 0, sizeof c->bits);
    c->bits[0] = 1;  /* port */
    c->bits[1] = 1;  /* identification */
    c->bits[2] = 1;  /* track download */
    c->bits[4] = 1;  /* waypoint download */
    c->bits[7] = 1;  /* waypoint upload */
    c->bits[11] = 1; /* real time */
    c->velocidades = "4800,9600";
    c->defecto = 9600;
    c->nota = "test note";
    return 1;
}

EXPORTA int OrvexPlugIn_GPS_Open(Conexion* c, const char* fuente, Texto* error)
{
    usados = 0;
    if (!c || c->tamanyo != sizeof(Conexion) || strcmp(fuente, "TST1") != 0) {
        error->funcion(error, "unknown source");
        return 0;
    }
    return !Falla(error);
}

EXPORTA void OrvexPlugIn_GPS_Close(Conexion* a, Conexion* b) { (void)a; (void)b; }

EXPORTA int OrvexPlugIn_GPS_GetVersion(Conexion* c, Texto* version, Texto* error)
{
    char texto[2048] = "";
    char l[512];
    int i = 0;
    (void)c;
    if (Falla(error)) return 0;
    while (Siguiente('V', &i, l, sizeof l)) {
        strncat(texto, l, sizeof texto - strlen(texto) - 3);
        strcat(texto, "\r\n");
    }
    version->funcion(version, texto);
    return 1;
}

EXPORTA int OrvexPlugIn_GPS_GetRealTimeData(Conexion* c, Texto* sentencia, Peticion* p, Texto* error)
{
    char buf[256];
    int32_t n;
    char* fin;
    (void)p;
    n = c->lee(c, 100, buf, (int32_t)sizeof buf);
    if (n < 0) {
        error->funcion(error, "port read failed");
        return 0;
    }
    if ((size_t)n > sizeof linea_puerto - 1 - usados) n = (int32_t)(sizeof linea_puerto - 1 - usados);
    memcpy(linea_puerto + usados, buf, (size_t)n);
    usados += (size_t)n;
    linea_puerto[usados] = 0;
    fin = strchr(linea_puerto, '\n');
    if (!fin) return 2;
    *fin = 0;
    sentencia->funcion(sentencia, linea_puerto);
    usados -= (size_t)(fin + 1 - linea_puerto);
    memmove(linea_puerto, fin + 1, usados + 1);
    return 1;
}

EXPORTA int OrvexPlugIn_GPS_GetTrackList(Conexion* c, Peticion* p, void* progreso, Texto* error)
{
    char l[512];
    int i = 0;
    (void)c;
    (void)progreso;
    if (Falla(error)) return 0;
    while (Siguiente('T', &i, l, sizeof l)) {
        Track t;
        t.tamanyo = sizeof t;
        t.id = 0;
        t.inicio = t.duracion = 0;
        sscanf(l, "%d %lf %lf", &t.id, &t.inicio, &t.duracion);
        p->elemento(p, &t);
    }
    return 1;
}

EXPORTA int OrvexPlugIn_GPS_Download_Data(Conexion* c, int indice, Peticion* p, void* progreso, Texto* error)
{
    char l[512];
    int i = 0;
    (void)c;
    (void)indice;
    (void)progreso;
    if (Falla(error)) return 0;
    if (p->tipo == 1) {
        while (Siguiente('P', &i, l, sizeof l)) {
            Punto x;
            x.tamanyo = sizeof x;
            x.lon = x.lat = x.alt = x.baro = x.tiempo = 0;
            sscanf(l, "%lf %lf %lf %lf %lf", &x.lon, &x.lat, &x.alt, &x.baro, &x.tiempo);
            p->elemento(p, &x);
        }
    } else if (p->tipo == 2) {
        while (Siguiente('W', &i, l, sizeof l)) {
            Baliza b;
            char nombre[128] = "";
            memset(&b, 0, sizeof b);
            b.tamanyo = sizeof b;
            sscanf(l, "%lf %lf %lf %127s", &b.lon, &b.lat, &b.alt, nombre);
            b.nombre = nombre;
            b.comentario = "";
            b.simbolo = "";
            p->elemento(p, &b);
        }
    }
    return 1;
}

static void Salida(const char* que, const char* nombre)
{
    FILE* f = Abre("fuente_gps_salida.txt", "a");
    if (!f) return;
    fprintf(f, "%s%s%s\n", que, nombre ? " " : "", nombre ? nombre : "");
    fclose(f);
}

EXPORTA int OrvexPlugIn_GPS_Save_Data_Open(Conexion* c, const char* nombre, Peticion* p, Texto* error)
{
    (void)c;
    (void)p;
    if (Falla(error)) return 0;
    Salida("OPEN", nombre);
    return 1;
}

EXPORTA int OrvexPlugIn_GPS_Save_Data_NewPoint(Conexion* c, Peticion* p, Baliza* b, void* extra, Texto* error)
{
    (void)c;
    (void)p;
    (void)extra;
    (void)error;
    if (!b || b->tamanyo != sizeof(Baliza)) return 0;
    Salida("WPT", b->nombre);
    return 1;
}

EXPORTA int OrvexPlugIn_GPS_Save_Data_Close(Conexion* c, Peticion* p, Peticion* q)
{
    (void)c;
    (void)p;
    (void)q;
    Salida("CLOSE", NULL);
    return 1;
}
