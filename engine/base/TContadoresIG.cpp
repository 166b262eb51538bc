/*
 * Plain integers without locking; they start at zero.
 */
#include "base/TContadoresIG.h"

int32_t TContadoresIG::fonts = 0;
int32_t TContadoresIG::pens = 0;
int32_t TContadoresIG::brushes = 0;
