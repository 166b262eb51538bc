/*
 * Counts the shifts that bring a power of two down to 1: 8 gives 3, while 1 and 6 both give 0.
 */
#include "base/TSizeIG.h"

int Log2_Exacto(int v)
{
    if (v <= 0 || (v & (v - 1)) != 0) return 0;
    int n = 0;
    while (v > 1) {
        v >>= 1;
        ++n;
    }
    return n;
}
