/*
 * Holds one process-wide provider pointer; installing swaps it atomically and returns the old one
 * undeleted.
 */
#include "graphics/TProveedorRasters.h"

#include <atomic>

namespace {

std::atomic<TProveedorRasters*> Proveedor{nullptr};

}  // namespace

TProveedorRasters* Proveedor_Rasters() { return Proveedor.load(); }

TProveedorRasters* Instala_Proveedor_Rasters(TProveedorRasters* proveedor) { return Proveedor.exchange(proveedor); }
