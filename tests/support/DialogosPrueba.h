// What the tests of the engine's dialogs share: the resource module loaded as the engine's module
// of templates, and readers of a dialog's items.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Ventanas.h"
#include "platform/codepage/Utf8.h"
#include "platform/library/Library.h"
#include "platform/window/Dialog.h"

// Loads OrvexResources, the module beside the engine library, as hModuloRecursos while it lives.
class RecursosPrueba {
public:
    RecursosPrueba() : previo(hModuloRecursos), modulo(plat::LoadLibrary(u"OrvexResources.dll"))
    {
        EXPECT_NE(modulo, nullptr) << "OrvexResources.so is built beside the engine library";
        hModuloRecursos = modulo;
    }
    ~RecursosPrueba()
    {
        hModuloRecursos = previo;
        if (modulo) plat::FreeLibrary(modulo);
    }
    RecursosPrueba(const RecursosPrueba&) = delete;
    RecursosPrueba& operator=(const RecursosPrueba&) = delete;

private:
    void* previo;
    plat::LibraryHandle modulo;
};

// An item's text (up to 20,000 characters).
inline std::string Texto_Item(plat::HWND d, int id)
{
    std::u16string b(20001, u'\0');
    const unsigned n = plat::GetDlgItemTextW(d, id, &b[0], int(b.size()));
    b.resize(n);
    return plat::Utf16ToUtf8(b.c_str());
}

// The entries of a drop-down list, in order.
inline std::vector<std::string> Entradas_Lista(plat::HWND d, int id)
{
    std::vector<std::string> entradas;
    const intptr_t n = plat::SendDlgItemMessageW(d, id, plat::CB_GETCOUNT, 0, 0);
    for (intptr_t i = 0; i < n; ++i) {
        std::u16string b(size_t(plat::SendDlgItemMessageW(d, id, plat::CB_GETLBTEXTLEN, uintptr_t(i), 0)) + 1, u'\0');
        plat::SendDlgItemMessageW(d, id, plat::CB_GETLBTEXT, uintptr_t(i), reinterpret_cast<intptr_t>(&b[0]));
        entradas.push_back(plat::Utf16ToUtf8(b.c_str()));
    }
    return entradas;
}

// A command to the dialog, as a tap on the button id sends it.
inline void Pulsa(plat::HWND d, int id) { plat::SendMessageW(d, plat::WM_COMMAND, uintptr_t(id), 0); }
