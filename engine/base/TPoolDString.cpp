#include "base/TPoolDString.h"

#include <new>

#include "base/TThreadOLM.h"

TPoolDString* Pool_DString = nullptr;

namespace {

// A string that takes over a buffer of the pool, so that the buffer is freed as DString frees
// its own.
class BufferSuelto : public DString {
public:
    explicit BufferSuelto(char* buffer) { str = buffer; }
};

}  // namespace

TPoolDString::TPoolDString() : count(0), lock(new (std::nothrow) TCriticalSection), buffers{}, cerrado(lock == nullptr) {}

TPoolDString::~TPoolDString()
{
    Vacia();
    delete lock;
}

void TPoolDString::Toma(DStringTmp& s)
{
    TLock guard(lock, true);
    if (cerrado || s.str != nullptr || count == 0) return;
    --count;
    s.str = buffers[count];
    buffers[count] = nullptr;
    // A recycled buffer reads as a new one: the header's code page and precision of its last
    // user do not carry over.
    s.str[0] = 0;
    s.SetCodepage(0);
    s.SetPrecision_Floats(1);
}

void TPoolDString::Devuelve(DStringTmp& s)
{
    TLock guard(lock, true);
    if (cerrado || s.str == nullptr || count >= kBuffersPool) return;
    const int capacidad = s.clentot();
    if (capacidad <= 0 || capacidad > kCapacidadMaxPool) return;
    buffers[count++] = s.str;
    s.str = nullptr;
}

void TPoolDString::Vacia()
{
    TLock guard(lock, true);
    cerrado = true;
    for (int i = 0; i < count; ++i) {
        BufferSuelto libre(buffers[i]);
        buffers[i] = nullptr;
    }
    count = 0;
}

int32_t TPoolDString::Num() const
{
    TLock guard(lock, true);
    return count;
}

void Vacia_Pool_DString()
{
    if (Pool_DString) Pool_DString->Vacia();
}

DStringTmp::DStringTmp()
{
    if (Pool_DString) Pool_DString->Toma(*this);
}

DStringTmp::~DStringTmp()
{
    if (Pool_DString) Pool_DString->Devuelve(*this);
}
