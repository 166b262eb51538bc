// The look-up of the skin elements a page of the program works with: an element missing from the
// page file, or of another class than the page expects, is reported through the interface
// engine's message box ("Element '<id>' not found in xml", empty title) and stood in for by a
// hidden element of the expected class, so that the page goes on with one object for each name.
#pragma once

#include "ui/framework/TPDAUIEngineElementPage.h"

// Reports the element named in the report as not found in the page file.
void Informa_Elemento_Ausente(TPDAUIEngineElementPage& page, const char* reported);

// The element of the page with that id when it is a T; otherwise, after the report (under the
// name reported, the id when none is given), a hidden T with that id appended to the page, which
// owns it like the skin's own elements.
template <class T>
T* Elemento_Pagina(TPDAUIEngineElementPage& page, const char* id, const char* reported = nullptr)
{
    if (T* found = dynamic_cast<T*>(page.FindElement(id))) return found;
    Informa_Elemento_Ausente(page, reported ? reported : id);
    T* standIn = new T();
    page.AddElement(standIn, nullptr, nullptr);
    standIn->id = id;
    standIn->visible = false;
    return standIn;
}
