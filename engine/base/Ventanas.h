// The engine's window handles: the main window, the window that engine dialogs take as their
// parent (the main window, or an engine dialog's own window while that dialog is open), and the
// window to which device operations report their progress. All are null until the facade's
// start-up sets them.
#pragma once

// The main window.
extern void* hWndPrincipal;
// The parent of engine dialogs.
extern void* hWndPadreDialogos;
// The window device operations report to (the main window once start-up has run).
extern void* hWndDispositivos;
// The module the engine's resources (its dialog templates) come from: the program instance,
// then the resource library.
extern void* hModuloRecursos;
