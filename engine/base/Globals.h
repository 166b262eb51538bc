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
};

// The load table, in step order.
extern const TPasoGlobal Tabla_Globales[];
// Number of steps of the load table.
extern const int Num_Pasos_Globales;
