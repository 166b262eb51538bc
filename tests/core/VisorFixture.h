// The viewer-base tests: a viewer over a fixed map context (UTM zone 31) and a Pocket document,
// with tracks whose saving the test decides, recording message-box, file and quit callbacks, and
// the data-model settings and language tables.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/TDatos_Velantis.h"
#include "core/TOpenFileNameOrvex.h"
#include "core/TVisor_Velantis_Comun.h"
#include "data/DatosFixture.h"
#include "graphics/AyudasVelantis.h"
#include "platform/clock/ClockFake.h"
#include "tracks/TVolGPS.h"

// A track of the document whose save answers as the test says; its saves are counted by name
// in the test's table, which outlives the track.
class TrackPrueba : public TVolGPS {
public:
    // A track of the list named name; with its own file when propio (read from it, saved before).
    TrackPrueba(TElementoGPS* list, const char* name, bool propio, std::map<std::string, int>& saves)
        : TVolGPS(list), guardados(saves[name])
    {
        nombre = name;
        flags &= ~kFlagNoGuardado;
        if (propio) flags |= 2;
    }
    bool GravateI(DString& error, TMonitorProc*) override
    {
        ++guardados;
        if (!guarda_bien) error = "cannot write";
        else TeGuarde();
        return guarda_bien;
    }
    bool Es_Vacio() const override { return vacio; }
    // Marks it modified without touching the list.
    void Modifica() { flags |= kFlagModificado; }

    bool guarda_bien = true;
    bool vacio = false;
    int& guardados;
};

// The map context of the viewer tests, with a look at its brush.
class ContextoVisor : public Velantis {
public:
    ContextoVisor() : Velantis(400, 300) {}
    int Color_Brush() const { return color_brush; }
};

// The viewer with the operations the handheld viewer adds: closing takes the track out of the
// document and deletes it; the rest is counted.
class VisorPrueba : public TVisor_Velantis_Comun {
public:
    VisorPrueba(IDC_Velantis* dc, TDatos_Velantis_Pocket* doc) : TVisor_Velantis_Comun(dc) { Set_Documento(doc); }

    bool Cierra_Elemento(TElementoGPS* e) override
    {
        DString n;
        e->Nom__Elemento(n);
        cerrados.push_back(n.c_str());
        if (e->Tipo_Obj() == TOG_TRACK) return Documento()->vuelos.elementos.Remove(static_cast<TVolGPS*>(e));
        if (e->Tipo_Obj() == TOG_BALIZAS) return Documento()->balizas.elementos.Remove(static_cast<TBalizas*>(e));
        return false;
    }
    void Actualiza_Checks(uintptr_t, uintptr_t) override { ++checks; }
    void Pinta_Vista() override {}
    int Ejecuta_Comanda_Elemento(int comanda, TElementoGPS*, int) override
    {
        comandas_elemento.push_back(comanda);
        return 0;
    }

    std::vector<std::string> cerrados;
    std::vector<int> comandas_elemento;
    int checks = 0;
};

class VisorFixture : public DatosDatumsFixture {
protected:
    void SetUp() override
    {
        DatosDatumsFixture::SetUp();
        Config->Windows.Cargar_Ultimos_Objetos = false;
        dc = std::make_unique<ContextoVisor>();
        doc = std::make_unique<TDatos_Velantis_Pocket>();
        visor = std::make_unique<VisorPrueba>(dc.get(), doc.get());
        doc->Pon_Callback_MessageBox(Caja, this);
        visor->Set_Callback_Salir(Salir, this);
    }
    void TearDown() override
    {
        visor.reset();
        doc.reset();
        dc.reset();
        DatosDatumsFixture::TearDown();
    }

    // A track of the document, modified when asked.
    TrackPrueba* Track(const char* name, bool modificado, bool propio = false)
    {
        auto* t = new TrackPrueba(&doc->vuelos, name, propio, guardados);
        if (modificado) t->Modifica();
        doc->vuelos.elementos.Inserta_En(t);
        return t;
    }
    int Num_Tracks() const { return doc->vuelos.elementos.Num(); }
    // The chain of questions has ended: nothing on the stack, no dialog pending.
    ::testing::AssertionResult Cadena_Terminada() const
    {
        if (visor->pila.Num() == 0 && visor->tipo_dialogo == TVisor_Velantis_Comun::kPilaNada &&
            visor->elemento_dialogo == nullptr)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << visor->pila.Num() << " entries, pending kind " << visor->tipo_dialogo;
    }

    // The message box: records the text, answers respuesta (0: later).
    static int Caja(void* ctx, const char* text, const char*, int style, int)
    {
        auto* f = static_cast<VisorFixture*>(ctx);
        f->preguntas.push_back(text);
        f->estilos.push_back(style);
        return f->respuesta;
    }
    static void Salir(void* ctx) { ++static_cast<VisorFixture*>(ctx)->salidas; }
    static int Fichero(void* ctx, TOpenFileNameOrvex& r)
    {
        auto* f = static_cast<VisorFixture*>(ctx);
        f->ficheros.push_back(r.fichero.c_str());
        f->modos.push_back(r.modo);
        f->filtros.push_back(r.filtro.c_str());
        return 0;
    }

    plat::ClockFake reloj;
    std::unique_ptr<ContextoVisor> dc;
    std::unique_ptr<TDatos_Velantis_Pocket> doc;
    std::unique_ptr<VisorPrueba> visor;
    int respuesta = 0;
    std::vector<std::string> preguntas;
    std::vector<int> estilos;
    std::vector<std::string> ficheros;
    std::vector<std::string> filtros;
    std::vector<int> modos;
    int salidas = 0;
    std::map<std::string, int> guardados;  // saves by track name
};
