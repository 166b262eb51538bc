/*
 * Links the live property pages in a list headed by Paginas and, when an element dies, passes the
 * notice on to the Suelta of the other pages.
 */
#include "data/TManagerUnico.h"

namespace {

// The pages alive, the latest first; used on the user-interface thread only.
TManagerUnico* Paginas = nullptr;

}  // namespace

TManagerUnico::TManagerUnico() : TElementoGPS(TOG_GENERICO, nullptr), siguiente(Paginas)
{
    // Registered only when the list goes from empty to one page, so one notice walks the list
    // once.
    if (Paginas == nullptr) TElementoGPS::Anyade_Aviso_Borrado(Avisa_Paginas, nullptr);
    Paginas = this;
}

TManagerUnico::~TManagerUnico()
{
    for (TManagerUnico** p = &Paginas; *p != nullptr; p = &(*p)->siguiente) {
        if (*p == this) {
            *p = siguiente;
            break;
        }
    }
    if (Paginas == nullptr) TElementoGPS::Quita_Aviso_Borrado(Avisa_Paginas, nullptr);
}

void TManagerUnico::Avisa_Paginas(void*, const TElementoGPS& element)
{
    for (TManagerUnico* p = Paginas; p != nullptr; p = p->siguiente)
        if (p != &element) p->Suelta(element);
}
