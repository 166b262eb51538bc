/*
 * Builds the message for a missing element and shows it; without an engine nothing is reported.
 */
#include "ui/app/ElementosPagina.h"

#include "ui/framework/TPDAUIEngine.h"

void Informa_Elemento_Ausente(TPDAUIEngineElementPage& page, const char* reported)
{
    if (page.engine == nullptr) return;
    DString text("Element '");
    text += reported;
    text += "' not found in xml";
    page.engine->MessageBox(text, DString(""));
}
