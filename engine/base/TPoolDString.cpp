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

void TKeyValueList::Parse(const char* text, const char* seps)
{
    Vacia(true);
    Vector<DString> words(10, 10);
    CDString(text).Separa_En_Palabras(seps ? seps : "\r\n", words, -1, false);
    for (int i = 0; i < words.Num(); ++i) {
        TItemDicc* pair = new TItemDicc;
        if (words[i].Separa_Por_Asignacion(pair->key, pair->value)) pair->key.Saca_EspaciosTabs_AntesDespues();
        if (pair->key.IsEmpty()) {
            delete pair;
            continue;
        }
        Inserta_En(pair);
    }
}

bool TKeyValueList::Get(const char* key, DString& value) const
{
    for (int i = 0; i < Num(); ++i) {
        if (Existe(i) && (*this)[i].key.Strcmp(key) == 0) {
            value = (*this)[i].value;
            return true;
        }
    }
    return false;
}

DString TKeyValueList::Get(const char* key) const
{
    DString value;
    Get(key, value);
    return value;
}
