// The engine's globals are created when the library is loaded, from one table in a fixed order,
// and ended when it is unloaded: exit handlers run in the reverse order of their registration.
#pragma once

// One step of the load table.
struct TPasoGlobal {
    // Step number; the table is kept in ascending step order.
    int paso;
    // Creates the global; a failed allocation leaves its pointer null.
    void (*crea)();
    // Ends the global in the facade's destructor; null when the facade does not end it.
    void (*fin)();
    // Exit handler, registered as soon as the global is created; null when there is none.
    void (*salida)();
    // The exit handler runs after every other one, whatever its registration: the monitors'
    // lock, which ending the slow-process slot still takes.
    bool salida_al_final = false;
};

// The load table, in step order.
extern const TPasoGlobal Tabla_Globales[];
// Number of steps of the load table.
extern const int Num_Pasos_Globales;

// The facade's destructor's pass: every live slow-process worker is stopped, then what the facade
// ends is ended in the facade's own order (not the reverse of the load), each pointer cleared and
// steps the table lacks skipped. Runs once; a later call, and the library's unload after it, do
// nothing more of it.
void Fin_Globales_Fachada();

// The library's unload: the slow-process workers stopped, the facade's pass when the facade has
// not run it, then the exit handlers, the latest registered first (one kept for the very end).
// Called by the library's unload entry; tests call it in a child process.
void Descarga_Globales();

// For tests: the steps whose exit handlers are registered, in the order unload runs them; the
// number written to steps (at most max).
int Pasos_Salida(int* steps, int max);

// For tests: the steps the facade's pass ends, in the order it ends them; the number written to
// steps (at most max).
int Pasos_Fin_Fachada(int* steps, int max);
