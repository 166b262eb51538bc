// The engine's two window handles: the main window, and the window that engine dialogs take as
// their parent (the main window, or an engine dialog's own window while that dialog is open).
// Both are null until the facade's window start-up sets them.
#pragma once

// The main window.
extern void* hWndPrincipal;
// The parent of engine dialogs.
extern void* hWndPadreDialogos;
