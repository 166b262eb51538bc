// The constants a conic projection derives from its parameters on ellipsoids other than the one
// its Inicializa used, kept per ellipsoid (TCacheConos) so that an object shared by several
// threads makes them once: lookups take no lock, a new entry is made under one, and an entry never
// changes once it is seen. After its first few ellipsoids the constants are made for each call.
#pragma once

#include <atomic>

#include "base/TThreadOLM.h"
#include "geodesy/TDatum.h"

template <class C>
class TCacheConos {
public:
    TCacheConos() : num(0) {}
    TCacheConos(const TCacheConos&) = delete;
    TCacheConos& operator=(const TCacheConos&) = delete;

    // The constants for ellipsoid d: the kept ones, else made by calcula (bool (const TDatum&,
    // C&)) and kept, its failure too; with the cache full they are made into otro. Null when
    // calcula fails.
    template <class F>
    const C* Busca(const TDatum& d, C& otro, F calcula)
    {
        if (const Entrada* x = Encuentra(d, num.load(std::memory_order_acquire))) return x->valido ? &x->c : nullptr;
        TLock lock(&seccion, true);
        const int n = num.load(std::memory_order_relaxed);
        // Another thread may have made it meanwhile.
        if (const Entrada* x = Encuentra(d, n)) return x->valido ? &x->c : nullptr;
        if (n == kMaxEntradas) return calcula(d, otro) ? &otro : nullptr;
        Entrada& x = entradas[n];
        x.a = d.a;
        x.e = d.e;
        x.valido = calcula(d, x.c);
        num.store(n + 1, std::memory_order_release);
        return x.valido ? &x.c : nullptr;
    }
    // Forgets every entry. Only for an object no other thread is using (its parameters changed).
    void Vacia()
    {
        TLock lock(&seccion, true);
        num.store(0, std::memory_order_release);
    }

private:
    static constexpr int kMaxEntradas = 4;
    struct Entrada {
        double a = 0;  // the ellipsoid's semi-major axis
        double e = 0;  // and eccentricity
        bool valido = false;
        C c;
    };

    // The first n entries' one for ellipsoid d; null when none.
    const Entrada* Encuentra(const TDatum& d, int n) const
    {
        for (int i = 0; i < n; ++i)
            if (entradas[i].a == d.a && entradas[i].e == d.e) return &entradas[i];
        return nullptr;
    }

    Entrada entradas[kMaxEntradas];
    std::atomic<int> num;  // entries made; each is complete before num counts it
    TCriticalSection seccion;
};
