#include "core/TCargador.h"

TCargador* Cargador = nullptr;
