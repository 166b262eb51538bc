// The base of the single-instance property pages: a page bound by its Get_Manager to the data
// of one owner at a time. Every page alive is told when an element dies, and a page that shows
// that element's data lets it go, so that it reads empty instead of freed memory.
#pragma once

#include "data/TElementoGPS.h"

class TManagerUnico : public TElementoGPS {
public:
    // An element of type 255 without a parent, in the list of pages told of deletions.
    TManagerUnico();
    TManagerUnico(const TManagerUnico&) = delete;
    TManagerUnico& operator=(const TManagerUnico&) = delete;
    // Out of the list of pages.
    ~TManagerUnico() override;

    // Unbinds the page when it shows data of the dying element: reads then give empty values or
    // false, changes false, and no choice lists.
    virtual void Suelta(const TElementoGPS& dying) = 0;

private:
    // Tells every page of the list that element is dying.
    static void Avisa_Paginas(void* contexto, const TElementoGPS& element);

    // The next page of the list.
    TManagerUnico* siguiente;
};
