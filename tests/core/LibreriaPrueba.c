/* A library named as a file, for the viewer's tests: Run keeps its argument text and counts its
   calls; Ultimo and Llamadas answer them. Built as prog.so into the test library folder. */
#include <string.h>

static char ultimo[256];
static int llamadas;

__attribute__((visibility("default"))) void Run(const char* texto)
{
    strncpy(ultimo, texto ? texto : "(null)", sizeof ultimo - 1);
    ++llamadas;
}

__attribute__((visibility("default"))) const char* Ultimo(void) { return ultimo; }

__attribute__((visibility("default"))) int Llamadas(void) { return llamadas; }
