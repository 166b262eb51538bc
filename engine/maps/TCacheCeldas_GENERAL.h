// The process-wide cell cache of the tiled raster readers. It is made when the engine library
// loads and deleted when the engine closes. The tiled readers that fill it come later; until then
// it holds no cells.
#pragma once

#include <cstdint>


class TCacheCeldas_GENERAL {
public:
    TCacheCeldas_GENERAL();
    TCacheCeldas_GENERAL(const TCacheCeldas_GENERAL&) = delete;
    TCacheCeldas_GENERAL& operator=(const TCacheCeldas_GENERAL&) = delete;
    virtual ~TCacheCeldas_GENERAL();

    // The number of cached cells.
    int Num_Celdas() const { return num_celdas; }
    // The memory of the cached images in bytes.
    int64_t Memoria_Total() const;
    // The expected read time of a cell in milliseconds.
    int Tiempo_Lectura_Esperado() const { return tiempo_esperado; }

private:
    int num_celdas = 0;
    int tiempo_esperado = 4000;  // ms; a worker's measured read time + 500 after each read
};

// The engine-wide cell cache; null once the engine has closed.
extern TCacheCeldas_GENERAL* Cache_Celdas;
