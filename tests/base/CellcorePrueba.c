/* A stand-in for the handheld's connection manager, loaded by the data connection's tests as
   "cellcore.dll": it establishes a numbered connection at once and counts the calls. */
#include <stdint.h>
#include <string.h>

#define EXPORTA __attribute__((visibility("default")))

static int establecidas, liberadas, liberadas_cache, conexion_actual;
static uint8_t ultimo_registro[64];

EXPORTA int32_t ConnMgrEstablishConnectionSync(void* info, void** conexion, uint32_t espera, uint32_t* estado)
{
    (void)espera;
    memcpy(ultimo_registro, info, sizeof ultimo_registro);
    ++establecidas;
    conexion_actual = establecidas;
    *conexion = (void*)(intptr_t)conexion_actual;
    if (estado) *estado = 0x10; /* CONNMGR_STATUS_CONNECTED */
    return 0;
}

EXPORTA int32_t ConnMgrReleaseConnection(void* conexion, int32_t cache)
{
    if ((intptr_t)conexion != conexion_actual) return -1;
    ++liberadas;
    if (cache) ++liberadas_cache;
    conexion_actual = 0;
    return 0;
}

/* The counts so far, and the last connection record (64 bytes) asked for. */
EXPORTA void Prueba_Cuentas(int* e, int* l, int* c, uint8_t* registro)
{
    *e = establecidas;
    *l = liberadas;
    *c = liberadas_cache;
    memcpy(registro, ultimo_registro, sizeof ultimo_registro);
}
