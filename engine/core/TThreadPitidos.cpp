/*
 * Plays lists of WAV files on one background thread. A request replaces the queue and the repeat
 * flag under the lock, starts the thread if it is not running yet and signals the wake event; Run
 * then plays a private copy of the queue. A later request does not cut the list being played, but
 * takes its turn after it. The vario calls share the lock and the repeat flag but queue no sound.
 */
#include "core/TThreadPitidos.h"

#include "base/CodePage.h"
#include "base/RegistraComun.h"
#include "base/TConfig.h"
#include "platform/sound/Sound.h"
#include "platform/threads/Thread.h"

TThreadPitidos* Thread_Pitidos = nullptr;

namespace {

// Initial capacity and growth of the queue.
constexpr int kCapacidadCola = 10;
// The pause between two plays of a repeated list, in milliseconds.
constexpr uint32_t kPausaRepeticion = 2000;
// The destructor's wait for the thread: this many looks, this far apart.
constexpr int kEsperasFin = 100;
constexpr uint32_t kEsperaFin = 100;
// Language numbers whose status sounds are the Spanish ones.
constexpr int kIdiomaEspanyol = 1;
constexpr int kIdiomaEspanyol2 = 8;

// Without a configuration sounds are not muted.
bool Silenciado() { return Config != nullptr && bool(Config->Vistas.Volumen_Mute); }

}  // namespace

TStringNomFitx Carpeta_Sonidos()
{
    TStringNomFitx programa("x");
    programa.Set_Path_Exe();
    TStringNomFitx carpeta;
    carpeta.Set_Path_y_Fitx(programa.npath().c_str(), "symbols\\sounds");
    return carpeta;
}

TThreadPitidos::TThreadPitidos()
    : TThreadOLM("TThreadPitidos"),
      cola(kCapacidadCola, kCapacidadCola, true),
      repetir(false),
      iniciado(false),
      salir(false),
      vario(0.0),
      vario_a(0),
      vario_b(0),
      finalizado(false)
{
}

TThreadPitidos::~TThreadPitidos()
{
    if (iniciado.load()) {
        // The quit flag is set before the wake, because Run tests it as soon as its wait returns;
        // StopSound cuts the sound the thread may be busy with.
        salir.store(true);
        plat::StopSound();
        despertar.Set();
        // 100 looks 100 ms apart make 10 s at most.
        for (int i = 0; i < kEsperasFin && !finalizado.load(); ++i) plat::Sleep(kEsperaFin);
        // Whatever the wait gave, the thread ends before the members it uses do.
        if (handle != nullptr && plat::CurrentThreadId() != thread_id) {
            // A sound can have begun between the thread's test of salir and the first StopSound,
            // so it is cut again before the join.
            plat::StopSound();
            plat::JoinThread(handle);
            handle = nullptr;
        }
    }
    TLock lock(&cs, true);
    cola.Vacia(true);
    lock.Unlock();
    despertar.Close();
}

// The outer loop waits for a request, the inner one repeats the list. Clearing the repeat flag
// lets the current list finish and then returns to the outer wait.
int TThreadPitidos::Run()
{
    for (;;) {
        despertar.Wait(plat::kWaitInfinite);
        if (salir.load()) break;
        for (;;) {
            if (!Reproduce_Cola()) break;
            if (!repetir.load()) break;
            // A new request ends the pause at once and is played next.
            const uint32_t espera = despertar.Wait(kPausaRepeticion);
            if (salir.load()) break;
            // A signalled wait goes round again even without repeat, so that the new list is
            // played once; a plain timeout goes on only while the flag is still set.
            if (espera != plat::kWaitSignalled && !repetir.load()) break;
        }
        if (salir.load()) break;
    }
    finalizado.store(true);
    return 0;
}

// Playing from a copy keeps the lock free, so Encola can replace the queue while a sound is heard.
// An empty queue also gives true.
bool TThreadPitidos::Reproduce_Cola()
{
    VectorP<TStringNomFitx> lista(kCapacidadCola, kCapacidadCola, true);
    Copia_Cola(lista);
    for (int i = 0; i < lista.Num(); ++i) {
        if (salir.load()) return false;
        plat::PlaySound(Ancho(lista[i].c_str()).c_str());
    }
    return !salir.load();
}

void TThreadPitidos::Ejecuta_WAV(const TStringNomFitx& file, bool repeat)
{
    DString linea("**************************** Ejecuta_WAV ");
    linea << file.nom_fitx_ext();
    RegistraComun(linea.c_str(), false);
    // A muted request is logged but leaves the queue and the repeat flag as they were.
    if (Silenciado()) return;
    // The vector does not own its entry, the caller's object; Encola makes its own copy.
    VectorP<TStringNomFitx> uno(1, 1, false);
    uno.Inserta_En(const_cast<TStringNomFitx*>(&file));
    Encola(uno, repeat);
}

void TThreadPitidos::Ejecuta_WAVs(const VectorP<TStringNomFitx>& files, bool repeat)
{
    RegistraComun("**************************** Ejecuta_WAVs:", false);
    for (int i = 0; i < files.Num(); ++i) {
        if (!files.Existe(i)) continue;
        DString linea("  >>>>>>> ");
        linea << files[i];
        RegistraComun(linea.c_str(), false);
    }
    if (Silenciado()) return;
    Encola(files, repeat);
}

// The queue is filled before the wake so that the thread finds the new files, and the lock is
// released before Arranca takes it.
void TThreadPitidos::Encola(const VectorP<TStringNomFitx>& files, bool repeat)
{
    {
        TLock lock(&cs, true);
        cola.Vacia(true);
        for (int i = 0; i < files.Num(); ++i)
            if (files.Existe(i)) cola.Inserta_En(new TStringNomFitx(files[i]));
        repetir.store(repeat);
    }
    Arranca();
    despertar.Set();
}

// Testing and starting under one lock keeps two first requests from starting the thread twice.
// After a failed start iniciado stays false and the next request tries again.
void TThreadPitidos::Arranca()
{
    TLock lock(&cs, true);
    if (iniciado.load()) return;
    if (Start()) iniciado.store(true);
}

void TThreadPitidos::Copia_Cola(VectorP<TStringNomFitx>& out) const
{
    TLock lock(&cs, true);
    for (int i = 0; i < cola.Num(); ++i) out.Inserta_En(new TStringNomFitx(cola[i]));
}

TStringNomFitx TThreadPitidos::Fichero_Estado_GPS(int kind)
{
    // In the order of ESonidoEstadoGPS, from 1: kind 4 in language 8 gives "noposgps_es.wav".
    // Without a configuration the language is -1, hence "_en".
    static const char* const kNombres[] = {"posokgps", "conngps", "discgps", "noposgps", "errorgps"};
    if (kind < SONIDO_GPS_POSICION || kind > SONIDO_GPS_ERROR) return TStringNomFitx();
    const int idioma = Config ? int(Config->General.num_idioma) : -1;
    DString nombre(kNombres[kind - 1]);
    nombre << ((idioma == kIdiomaEspanyol || idioma == kIdiomaEspanyol2) ? "_es" : "_en") << ".wav";
    TStringNomFitx fichero;
    fichero.Set_Path_y_Fitx(Carpeta_Sonidos().c_str(), nombre.c_str());
    return fichero;
}

void TThreadPitidos::Sonido_Estado_GPS(int kind)
{
    {
        TLock lock(&cs, true);
        ultimo_sonido_estado.Set_Ahora();
    }
    const TStringNomFitx fichero = Fichero_Estado_GPS(kind);
    // An unknown kind gives an empty name, so the disk is not asked.
    if (!fichero.IsEmpty() && fichero.Verifica_Existencia_Archivo()) Ejecuta_WAV(fichero, false);
}

void TThreadPitidos::PlayVarioStart(double value, int a, int b)
{
    {
        TLock lock(&cs, true);
        vario = value;
        vario_a = a;
        vario_b = b;
    }
    // The thread only waits: no tone comes of these values, and no wake replays the last list.
    Arranca();
}

// This ends the repetition of whatever list is playing, also one queued by Ejecuta_WAV.
void TThreadPitidos::PlayVarioStop()
{
    TLock lock(&cs, true);
    vario = 0.0;
    repetir.store(false);
}

TTempsUTC TThreadPitidos::Get_Ultimo_Sonido_Estado() const
{
    TLock lock(&cs, true);
    return ultimo_sonido_estado;
}

double TThreadPitidos::Get_Vario() const
{
    TLock lock(&cs, true);
    return vario;
}

// One lock for both, so a and b come from the same PlayVarioStart call.
void TThreadPitidos::Get_Vario_Params(int& a, int& b) const
{
    TLock lock(&cs, true);
    a = vario_a;
    b = vario_b;
}
