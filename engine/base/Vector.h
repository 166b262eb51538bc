// The engine's containers: VectorI and its family (slot arrays of element pointers), VectorQ for
// bulk point data that can hold its elements in one block, and VectorInt, the plain integer array.
// Every bad index, null insertion or failed allocation is logged and thrown as a text
// (Error_Vectores_DG_x).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

// Largest block, in bytes, in which VectorQ keeps its elements inline.
constexpr int64_t kVectorQ_Bloque_Max = 300000000;
// Extra slots VectorQ::Incre_Num adds when it is given a negative spare.
constexpr int kVectorQ_Spare = 1000;

// Logs "VDGerr:code-type-count,index" with the time and throws that text (a const char* valid
// while the exception is handled on this thread).
[[noreturn]] void Error_Vectores_DG_x(int code, const char* type, int count, int index);
// Returns p; raises error 15 when p is null (a failed allocation).
void* Verifica_Ptr(void* p);
// Typed form of Verifica_Ptr.
template <class T>
T* Verifica_Ptr(T* p)
{
    Verifica_Ptr(static_cast<void*>(p));
    return p;
}

namespace vector_detail {
// A zeroed array of n element pointers; error 15 when it cannot be had (also for n outside
// 1..INT32_MAX, beyond what a 32-bit count can use).
template <class T>
T** Reserva_Slots(int64_t n)
{
    void* p = n > 0 && n <= INT32_MAX ? std::calloc(static_cast<size_t>(n), sizeof(T*)) : nullptr;
    return static_cast<T**>(Verifica_Ptr(p));
}
// The array of old_n element pointers moved into one of n (> old_n), the new entries zeroed;
// error 15, with the old array untouched, when it cannot be had.
template <class T>
T** Amplia_Slots(T** old, int64_t old_n, int64_t n)
{
    void* p = n > 0 && n <= INT32_MAX ? std::realloc(old, static_cast<size_t>(n) * sizeof(T*)) : nullptr;
    T** s = static_cast<T**>(Verifica_Ptr(p));
    std::memset(s + old_n, 0, static_cast<size_t>(n - old_n) * sizeof(T*));
    return s;
}
}  // namespace vector_detail

// Common base: a slot array of element pointers, indexes taken relative to the first index.
template <class T>
class VectorI {
public:
    VectorI(int capacity, int growth, bool owns)
        : owns(owns), num(0), capacity(0), growth(growth), first_index(0), slots(nullptr)
    {
        if (capacity > 0) {
            slots = Reserva_Slots(capacity);
            this->capacity = capacity;
        }
    }
    VectorI(const VectorI&) = delete;
    VectorI& operator=(const VectorI&) = delete;
    virtual ~VectorI()
    {
        if (owns) Vacia(true);
        std::free(slots);
    }

    // Number of slots in use (some may be empty).
    int Num() const { return num; }
    // Number of slots allocated.
    int Capacity() const { return capacity; }
    // Slots added beyond the need on each reallocation; 0: the vector cannot grow.
    int Growth() const { return growth; }
    // Whether the vector deletes its elements.
    bool Owns() const { return owns; }
    // The index slot 0 answers to.
    int First_Index() const { return first_index; }
    // Makes slot 0 answer to index first.
    void Set_First_Index(int first) { first_index = first; }

    // Adds n slots (empty) to the count, reallocating when needed; error 6 when the vector
    // cannot grow. n <= 0 changes nothing.
    void Grow(int64_t n)
    {
        if (n <= 0) return;
        const int64_t nuevo = int64_t(num) + n;
        if (nuevo > capacity) {
            if (growth == 0) Error(6, static_cast<int>(n));
            const int64_t cap = nuevo + 2 + (growth > 0 ? growth : 0);
            slots = vector_detail::Amplia_Slots(slots, capacity, cap);
            capacity = static_cast<int32_t>(cap);
        }
        num = static_cast<int32_t>(nuevo);
    }

    // Makes room for n more elements at once, so that appending them reallocates nothing; the
    // count stays. n <= 0 changes nothing.
    void Reserva(int64_t n)
    {
        const int64_t cap = int64_t(num) + n;
        if (n <= 0 || cap <= capacity) return;
        slots = vector_detail::Amplia_Slots(slots, capacity, cap);
        capacity = static_cast<int32_t>(cap);
    }

    // Element at index i; error 7 outside the count, 8 for an empty slot.
    T& operator[](int i) const { return Acceso(i, 7, 8); }
    // Element at index i; error 9 outside the count, 10 for an empty slot.
    T& Elem(int i) const { return Acceso(i, 9, 10); }
    // True when index i lies within the count and its slot holds an element.
    bool Existe(int i) const
    {
        const int64_t slot = int64_t(i) - first_index;
        return slot >= 0 && slot < Lim() && slots[slot] != nullptr;
    }
    // The last element (error 7 when the vector is empty).
    T& Ultimo() const { return (*this)[first_index + num - 1]; }
    // Index (first index added) of the first slot holding p; -1 when none.
    int Busca(const T* p) const
    {
        const int n = Lim();
        for (int k = 0; k < n; ++k)
            if (slots[k] == p) return first_index + k;
        return -1;
    }

    // Removes the slot (0-based): later slots move down, the count drops by one; the element is
    // not deleted. A slot outside the count changes nothing.
    void RemoveAt(int slot)
    {
        if (slot < 0 || slot >= Lim()) return;
        std::memmove(slots + slot, slots + slot + 1, sizeof(T*) * static_cast<size_t>(Lim() - slot - 1));
        --num;
        slots[num] = nullptr;
    }
    // Deletes the element at index i when the vector owns it and removes its slot; an index
    // outside the count changes nothing.
    void Elimina(int i)
    {
        const int64_t slot = int64_t(i) - first_index;
        if (slot < 0 || slot >= Lim()) return;
        if (owns) delete slots[slot];
        RemoveAt(static_cast<int>(slot));
    }
    // Elimina under the name the engine's string lists use.
    void Delete_At(int i) { Elimina(i); }
    // Nulls every slot, deleting the elements when del is set; count 0, the slot array stays.
    void Vacia(bool del)
    {
        const int n = Lim();
        for (int k = 0; k < n; ++k) {
            if (del) delete slots[k];
            slots[k] = nullptr;
        }
        num = 0;
    }
    // Vacia for element types without a virtual destructor (delete handles both alike here).
    void Vacia_Simple(bool del) { Vacia(del); }
    // Exchanges the slots of positions i and j (empty slots too); error 7 when either lies
    // outside the vector.
    void Intercambia(int i, int j)
    {
        const int64_t a = int64_t(i) - first_index;
        const int64_t b = int64_t(j) - first_index;
        if (a < 0 || a >= Lim()) Error(7, static_cast<int>(a));
        if (b < 0 || b >= Lim()) Error(7, static_cast<int>(b));
        T* t = slots[a];
        slots[a] = slots[b];
        slots[b] = t;
    }
    // Exchanges everything with other: ownership flag, count, capacity, growth, first index and
    // the slot array.
    void Intercambia_Todo(VectorI& other)
    {
        std::swap(owns, other.owns);
        std::swap(num, other.num);
        std::swap(capacity, other.capacity);
        std::swap(growth, other.growth);
        std::swap(first_index, other.first_index);
        std::swap(slots, other.slots);
    }
    // Elimina of every element from the last down to the second.
    void Borra_Excepto_Primero()
    {
        for (int k = Lim() - 1; k >= 1; --k) Elimina(first_index + k);
    }

protected:
    // The slot count loops run over.
    int Lim() const { return num < capacity ? num : capacity; }
    [[noreturn]] void Error(int code, int index) const { Error_Vectores_DG_x(code, "", Lim(), index); }
    static T** Reserva_Slots(int64_t n) { return vector_detail::Reserva_Slots<T>(n); }
    T& Acceso(int i, int err_range, int err_empty) const
    {
        const int64_t slot = int64_t(i) - first_index;
        if (slot < 0 || slot >= Lim()) Error(err_range, static_cast<int>(slot));
        if (slots[slot] == nullptr) Error(err_empty, static_cast<int>(slot));
        return *slots[slot];
    }
    // Moves slots [slot, count-2] up by one (the count already includes the new slot).
    void Abre_Hueco(int slot)
    {
        std::memmove(slots + slot + 1, slots + slot, sizeof(T*) * static_cast<size_t>(num - 1 - slot));
        slots[slot] = nullptr;
    }

    bool owns;
    int32_t num;
    int32_t capacity;
    int32_t growth;
    int32_t first_index;
    T** slots;
};

// Heap copies of values made by the vector; always owned.
template <class T>
class Vector : public VectorI<T> {
public:
    explicit Vector(int capacity = 0, int growth = 10) : VectorI<T>(capacity, growth, true) {}

    // A new element copied from *value at index (-1 appends); returns its slot. Error 16 for a
    // null value, 12 for an index below the first index or more than one past the last slot.
    virtual int Insert(const T* value, int index = -1)
    {
        if (value == nullptr) this->Error(16, index);
        const int slot = Slot_Insercion(index, 12);
        return Coloca_En_Slot(new (std::nothrow) T(*value), slot);
    }
    int Insert(const T& value, int index = -1) { return Insert(&value, index); }
    // A new default element at index (-1 appends); returns it. Error 13 as Insert's 12.
    T& Insert_New(int index = -1)
    {
        int slot = Slot_Insercion(index, 13);
        slot = Coloca_En_Slot(new (std::nothrow) T(), slot);
        return *this->slots[slot];
    }

protected:
    // Slot for an insertion at index, checked before anything changes.
    int Slot_Insercion(int index, int err) const
    {
        if (index < 0) return this->num;
        const int64_t slot = int64_t(index) - this->first_index;
        if (slot < 0 || slot > this->num) this->Error(err, static_cast<int>(slot));
        return static_cast<int>(slot);
    }
    // Puts the new element e (checked for null) at the slot, opening a gap; the vector is
    // unchanged when anything fails.
    int Coloca_En_Slot(T* e, int slot)
    {
        Verifica_Ptr(e);
        try {
            this->Grow(1);
        } catch (...) {
            delete e;
            throw;
        }
        this->Abre_Hueco(slot);
        this->slots[slot] = e;
        return slot;
    }
};

// Shared by VectorPO and VectorO: the slot at which x keeps the order of the elements' < and ==,
// found by halving; an equal element gives the position of the equal one met first.
template <class T, class Get>
int Busca_Posicion_Ordenada(const T& x, int n, Get a)
{
    if (n < 1) return 0;
    int lo = 0, hi = n - 1;
    bool primera = true;
    while (hi > lo) {
        if (primera || hi - lo < 2) {
            primera = false;
            if (x < a(lo) || x == a(lo)) return lo;
            if (a(hi) < x) return hi + 1;
            if (x == a(hi) || hi - lo < 2) return hi;
        }
        const int mid = (lo + hi) / 2;
        if (!(a(mid) < x)) {
            if (!(x < a(mid))) return mid;
            hi = mid;
        } else {
            lo = mid;
        }
    }
    if (x == a(lo) || x < a(lo)) return lo;
    return lo + 1;
}

// Values held in ascending order.
template <class T>
class VectorO : public Vector<T> {
public:
    explicit VectorO(int capacity = 0, int growth = 10) : Vector<T>(capacity, growth) {}
    using Vector<T>::Insert;

    // A copy of *value placed after the leading elements smaller than it (so before equal ones);
    // the index is not used. Returns the slot; error 16 for a null value.
    int Insert(const T* value, int index = -1) override
    {
        if (value == nullptr) this->Error(16, index);
        T* e = new (std::nothrow) T(*value);
        const int n = this->Lim();
        int slot = 0;
        while (slot < n && this->slots[slot] != nullptr && *this->slots[slot] < *value) ++slot;
        return this->Coloca_En_Slot(e, slot);
    }
    // The slot at which x keeps the order.
    int Busca_Posicion(const T& x) const
    {
        return Busca_Posicion_Ordenada(x, this->Lim(), [this](int k) -> const T& { return *this->slots[k]; });
    }
};

// Pointers handed in by the caller; deleted only when the vector owns them.
template <class T>
class VectorP : public VectorI<T> {
public:
    explicit VectorP(int capacity = 0, int growth = 10, bool owns = false) : VectorI<T>(capacity, growth, owns) {}

    // Puts p at index (-1 appends); an index past the count grows the vector, leaving the slots in
    // between empty; an occupied slot moves the later ones up. Returns the slot. Error 16 for a
    // null p, 14 for an index below the first index.
    int Inserta_En(T* p, int index = -1)
    {
        if (p == nullptr) this->Error(16, index);
        if (index < 0) {
            const int slot = this->num;
            this->Grow(1);
            this->slots[slot] = p;
            return slot;
        }
        const int64_t slot = int64_t(index) - this->first_index;
        if (slot < 0) this->Error(14, static_cast<int>(slot));
        if (slot < this->num) {
            if (this->slots[slot] != nullptr) {
                this->Grow(1);
                this->Abre_Hueco(static_cast<int>(slot));
            }
        } else {
            this->Grow(slot - this->num + 1);
        }
        this->slots[slot] = p;
        return static_cast<int>(slot);
    }
    // Elimina of the first slot holding p; false when p is absent.
    bool Remove(const T* p)
    {
        const int i = this->Busca(p);
        if (i < 0) return false;
        this->Elimina(i);
        return true;
    }
};

// As VectorP, kept in the order of the elements' < and ==.
template <class T>
class VectorPO : public VectorP<T> {
public:
    explicit VectorPO(int capacity = 0, int growth = 10, bool owns = false) : VectorP<T>(capacity, growth, owns) {}

    // The slot at which x keeps the order.
    int Busca_Posicion(const T& x) const
    {
        return Busca_Posicion_Ordenada(x, this->Lim(), [this](int k) -> const T& { return *this->slots[k]; });
    }
};

// Bulk data (points, rectangles, floats): individual elements behind a pointer array, or, in
// block form, one block of elements lying inline.
template <class T>
class VectorQ {
public:
    // An empty vector; block_form makes it block-stored (with no block yet).
    explicit VectorQ(bool block_form = false) : num(0), capacity(0), slots(nullptr), flags(block_form ? kBloque : 0u) {}
    VectorQ(const VectorQ&) = delete;
    VectorQ& operator=(const VectorQ&) = delete;
    virtual ~VectorQ() { Vacia(); }

    // Number of elements (slots in use).
    int Num() const { return num; }
    // Number of slots or block elements allocated.
    int Capacity() const { return capacity; }
    // True when the elements lie inline in one block.
    bool Es_Bloque() const { return (flags & kBloque) != 0; }

    // Adds n to the count; past the capacity the pointer array grows to the new count + spare + 2
    // (spare 1000 when negative), turning a block into individual elements first. n <= 0 changes
    // nothing.
    void Incre_Num(int64_t n, int spare)
    {
        if (n <= 0) return;
        const int64_t nuevo = int64_t(num) + n;
        if (nuevo > capacity) {
            if (Es_Bloque()) Unpack();
            const int64_t cap = nuevo + (spare < 0 ? kVectorQ_Spare : spare) + 2;
            slots = vector_detail::Amplia_Slots(slots, capacity, cap);
            capacity = static_cast<int32_t>(cap);
        }
        num = static_cast<int32_t>(nuevo);
    }
    // True when i lies within the count and (block-stored, or its slot holds an element).
    bool Existe(int i) const { return i >= 0 && i < num && (Es_Bloque() || slots[i] != nullptr); }
    // Element i; error 7 outside the count, 8 for an empty slot.
    T& operator[](int i) { return Acceso(i, 7, 8); }
    // Element i, read only; error 9 outside the count, 10 for an empty slot.
    const T& operator[](int i) const { return Acceso(i, 9, 10); }

    // Appends a default element and returns it: the next element of the block while it has room,
    // otherwise a new individual element (a full block is unpacked first).
    T& Anyade()
    {
        if (Es_Bloque() && num < capacity) return bloque[num++];
        if (Es_Bloque()) Unpack();
        T* e = Verifica_Ptr(new (std::nothrow) T());
        try {
            Incre_Num(1, -1);
        } catch (...) {
            delete e;
            throw;
        }
        slots[num - 1] = e;
        return *e;
    }
    // Sizes the vector for n elements. With block asked on an empty or block-stored vector and
    // n elements within kVectorQ_Bloque_Max bytes: when n differs from the count, the vector is
    // emptied and becomes one block of n default elements (count 0). Otherwise, for n above the
    // count, the pointer array grows to hold n (a block is unpacked first).
    void Dimensiona(int n, bool block)
    {
        if (n < 0) return;
        if (block && (num == 0 || Es_Bloque()) && int64_t(n) * int64_t(sizeof(T)) <= kVectorQ_Bloque_Max) {
            if (n == num) return;
            T* b = Verifica_Ptr(new (std::nothrow) T[n]);
            Vacia();
            bloque = b;
            capacity = n;
            flags |= kBloque;
            return;
        }
        if (n > num) {
            const int old = num;
            Incre_Num(n - num, 1);
            num = old;
        }
    }
    // Copies every element of the block into its own allocation and leaves block form.
    void Unpack()
    {
        if (!Es_Bloque()) return;
        T** s = capacity > 0 ? Reserva_Slots(capacity) : nullptr;
        int k = 0;
        try {
            for (; k < num; ++k) s[k] = Verifica_Ptr(new (std::nothrow) T(bloque[k]));
        } catch (...) {
            for (int j = 0; j < k; ++j) delete s[j];
            std::free(s);
            throw;
        }
        delete[] bloque;
        slots = s;
        flags &= ~kBloque;
    }
    // Puts p (now owned by the vector) at index (-1 appends) as VectorP::Inserta_En does; returns
    // the slot. Error 16 for a null p. A block-stored vector is unpacked first.
    int Insert(T* p, int index = -1)
    {
        if (p == nullptr) Error(16, index);
        Unpack();
        int slot = index < 0 ? num : index;
        if (index < 0 || slot >= num) {
            Incre_Num(index < 0 ? 1 : int64_t(slot) - num + 1, -1);
        } else if (slots[slot] != nullptr) {
            Incre_Num(1, -1);
            std::memmove(slots + slot + 1, slots + slot, sizeof(T*) * static_cast<size_t>(num - 1 - slot));
        }
        slots[slot] = p;
        return slot;
    }
    // Deletes element i and removes its slot; an index outside the count changes nothing.
    void Delete(int i)
    {
        if (i < 0 || i >= num) return;
        Unpack();
        delete slots[i];
        Remove_Slot(i);
    }
    // Removes slot i without deleting its element (a block is unpacked first, so addresses of
    // block elements taken before are no longer valid).
    void Remove_Slot(int i)
    {
        if (i < 0 || i >= num) return;
        Unpack();
        std::memmove(slots + i, slots + i + 1, sizeof(T*) * static_cast<size_t>(num - i - 1));
        --num;
        slots[num] = nullptr;
    }
    // Frees every element and the storage; count and capacity 0. Block form stays as it was.
    void Vacia()
    {
        if (Es_Bloque()) {
            delete[] bloque;
        } else {
            for (int k = 0; k < num; ++k) delete slots[k];
            std::free(slots);
        }
        slots = nullptr;
        num = 0;
        capacity = 0;
    }

private:
    static constexpr uint32_t kBloque = 1u;
    [[noreturn]] void Error(int code, int index) const
    {
        Error_Vectores_DG_x(code, "", num < capacity ? num : capacity, index);
    }
    static T** Reserva_Slots(int64_t n) { return vector_detail::Reserva_Slots<T>(n); }
    T& Acceso(int i, int err_range, int err_empty) const
    {
        if (i < 0 || i >= num) Error(err_range, i);
        if (Es_Bloque()) return bloque[i];
        if (slots[i] == nullptr) Error(err_empty, i);
        return *slots[i];
    }

    int32_t num;
    int32_t capacity;
    union {
        T** slots;  // individual elements
        T* bloque;  // block form: capacity elements inline
    };
    uint32_t flags;
};

// Plain array of integers (the part sizes of a polyline): a count and the values, owned.
class VectorInt {
public:
    VectorInt() : num(0), valores(nullptr) {}
    VectorInt(const VectorInt&) = delete;
    VectorInt& operator=(const VectorInt&) = delete;
    ~VectorInt() { std::free(valores); }

    // Number of values.
    int Num() const { return num; }
    // Value i; error 1 outside 0..count-1.
    int& operator[](int i) const
    {
        if (i < 0 || i >= num) Error_Vectores_DG_x(1, "", num, i);
        return valores[i];
    }
    // Appends v.
    void Anyade(int v)
    {
        const int64_t n = int64_t(num) + 1;
        void* p = n <= INT32_MAX ? std::realloc(valores, sizeof(int) * static_cast<size_t>(n)) : nullptr;
        valores = static_cast<int*>(Verifica_Ptr(p));
        valores[num++] = v;
    }
    // Removes every value.
    void Vacia()
    {
        std::free(valores);
        valores = nullptr;
        num = 0;
    }

private:
    int32_t num;
    int* valores;
};
