/*
 * Finds named members inside container files and opens them as parts of the container. Open reads
 * and checks the header and index, then sorts the entries; Calcula_Offsets searches them and
 * returns where a member's data starts and how long it is. For "rskin" containers OpenCachedFile
 * keeps readers open in Lista_Archivos_Multiples and gives out duplicates of their file. Each
 * reader counts its loans, and CloseDuplicate must give each one back before the container can be
 * closed to make room.
 */
#include "base/TArchivoMultipleRead.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

TArchivoMultipleReadR* Archivo_Multiple_Global = nullptr;
// While this is null OpenCachedFile declines every container and CloseDuplicate does nothing.
VectorP<TArchivoMultipleRead>* Lista_Archivos_Multiples = nullptr;

namespace {

// Bytes of the header: the text with its NUL, the version and the index offset.
constexpr int32_t kBytesTexto = 26;
// Lowest index offset the header may give.
constexpr int64_t kMinOffsetIndice = 10;
// Bytes in front of the index entries: the mark and the count.
constexpr int64_t kBytesCabeceraIndice = 8;
// Fewest bytes of one index entry: an empty name token (length and NUL), offset and size.
constexpr int64_t kMinBytesEntrada = 2 + 1 + 8 + 8;
// Bytes of a record in front of the name: the data size and the name length.
constexpr int64_t kBytesCabeceraRegistro = 12;
// Initial capacity and growth of the index.
constexpr int kCapacidadIndice = 100;
// Open containers beyond which idle ones are closed before another is opened.
constexpr int kMaxContenedoresAbiertos = 2;

// Little-endian integers read from the file; false when the bytes did not all arrive.
bool Lee_U16(TFicheroOLM& f, uint32_t& v)
{
    uint8_t b[2];
    if (!f.LeeTokenBin(b, 2)) return false;
    v = uint32_t(b[0]) | uint32_t(b[1]) << 8;
    return true;
}

bool Lee_U32(TFicheroOLM& f, uint32_t& v)
{
    uint8_t b[4];
    if (!f.LeeTokenBin(b, 4)) return false;
    v = 0;
    // Starts at the last byte, the highest one: 01 02 00 00 gives 0x0201, that is 513.
    for (int i = 3; i >= 0; --i) v = v << 8 | b[i];
    return true;
}

bool Lee_I64(TFicheroOLM& f, int64_t& v)
{
    uint8_t b[8];
    if (!f.LeeTokenBin(b, 8)) return false;
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = u << 8 | b[i];
    // A set top bit makes the value negative; Open rejects such offsets and sizes.
    v = int64_t(u);
    return true;
}

// The record of an entry (its header, name and data) lies wholly within a file of size bytes.
bool Registro_Cabe(int64_t offset, int64_t name_length, int64_t data_size, int64_t size)
{
    // Works by subtraction from the file size, since adding values read from the file could
    // overflow. With size 100, offset 60 and a name of 8, 40 bytes remain and 40 - 12 - 8 = 20 are
    // left for data: 20 fit, 21 do not.
    if (offset < 0 || data_size < 0 || offset > size) return false;
    const int64_t quedan = size - offset;
    if (quedan < kBytesCabeceraRegistro + name_length) return false;
    return quedan - kBytesCabeceraRegistro - name_length >= data_size;
}

}  // namespace

// ---- The reader ----

TArchivoMultipleRead::TArchivoMultipleRead()
    : offset_indice(0), indice(kCapacidadIndice, kCapacidadIndice, true), num_prestamos(0), pos_guardada(0)
{
}

TArchivoMultipleRead::~TArchivoMultipleRead() { fichero.Cierra(); }

bool TArchivoMultipleRead::Smell(const TStringNomFitx& path)
{
    // Judges by extension and existence only; the content is first checked in Open.
    return (path.es_extension("hmap") || path.es_extension("rskin")) && path.Verifica_Existencia_Archivo();
}

bool TArchivoMultipleRead::Lee_Posiciones(TFicheroOLM& file, const TStringNomFitx&, const DString& member,
                                          int64_t& start, int64_t& length)
{
    return Lee_Posiciones2(file, member, start, length);
}

bool TArchivoMultipleRead::Lee_Posiciones2(TFicheroOLM& file, const DString& member, int64_t& start,
                                           int64_t& length)
{
    // Each open reads the whole index anew.
    TArchivoMultipleRead temporal;
    DString texto;
    // Open reads from the current position, so the file must stand at its start.
    file.Posicionate64(0);
    return temporal.Open(file, texto) && temporal.Calcula_Offsets(&file, member, start, length);
}

bool TArchivoMultipleRead::OpenCachedFile(const TStringNomFitx& container, const DString& member,
                                          TFicheroOLM& file, bool& failed)
{
    // Two kinds of false: with failed unset the container is not handled here, with failed set it
    // is but the container or the member could not be opened.
    failed = false;
    VectorP<TArchivoMultipleRead>* lista = Lista_Archivos_Multiples;
    if (!container.es_extension("rskin") || !lista) return false;

    TArchivoMultipleRead* lector = nullptr;
    for (int i = 0; i < lista->Num() && !lector; ++i)
        if (lista->Existe(i) && (*lista)[i].nombre == container) lector = &(*lista)[i];
    if (!lector) {
        if (lista->Num() >= kMaxContenedoresAbiertos) {
            // Goes downwards so that a removal cannot shift an index still to be visited. Readers
            // with loans refuse to close and stay, so the list can grow past the limit.
            for (int i = lista->Num() - 1; i >= 0; --i)
                if (lista->Existe(i) && (*lista)[i].CloseFile2()) lista->Elimina(i);
        }
        // Enters the list only once it has opened; until then the unique_ptr frees it on failure.
        auto nuevo = std::make_unique<TArchivoMultipleRead>();
        if (!nuevo->OpenMainCacheFile(container)) {
            failed = true;
            return false;
        }
        lector = nuevo.get();
        lista->Inserta_En(nuevo.release());
    }
    return lector->OpenCachedFile2(member, file, failed);
}

void TArchivoMultipleRead::CloseDuplicate(const TStringNomFitx& name)
{
    VectorP<TArchivoMultipleRead>* lista = Lista_Archivos_Multiples;
    if (!lista) return;
    for (int i = 0; i < lista->Num(); ++i) {
        if (lista->Existe(i) && (*lista)[i].nombre == name) {
            (*lista)[i].CloseDuplicate2();
            return;
        }
    }
}

bool TArchivoMultipleRead::OpenMainCacheFile(const TStringNomFitx& name)
{
    fichero.Cierra();
    // Cleared first and set again only after success, so a reader that failed to open carries no
    // container's name.
    nombre.Vacia();
    int flags = kFichLee | kFichBinario;
    if (!name.es_extension("rskin")) flags |= kFichHandle;
    if (!fichero.Abre(name, flags)) return false;
    DString texto;
    if (!Open(fichero, texto)) {
        fichero.Cierra();
        return false;
    }
    nombre = name;
    return true;
}

bool TArchivoMultipleRead::Open(TFicheroOLM& file, DString&)
{
    // The index is emptied here and filled only after every entry has passed its checks, so a
    // failure leaves it empty, never half read.
    indice.Vacia(true);
    const int64_t tamanyo = file.FileSize64();

    char texto[kBytesTexto + 1];
    if (!file.LeeTokenBin(texto, kBytesTexto)) return false;
    // The extra byte guarantees an end for strcmp even when the file's 26 bytes hold no NUL.
    texto[kBytesTexto] = 0;
    if (std::strcmp(texto, kTextoArchivoMultiple) != 0) return false;
    uint32_t version = 0;
    if (!Lee_U32(file, version) || int32_t(version) != kVersionArchivoMultiple) return false;
    int64_t offset = 0;
    if (!Lee_I64(file, offset) || offset < kMinOffsetIndice || offset > tamanyo - kBytesCabeceraIndice) return false;
    offset_indice = offset;

    file.Posicionate64(offset_indice);
    uint32_t marca = 0, cuenta = 0;
    // The position is compared after the seek, so a seek that did not arrive is caught before
    // anything is read.
    if (file.PosActual64() != offset_indice || !Lee_U32(file, marca) || marca != kMarcaIndiceArchivoMultiple ||
        !Lee_U32(file, cuenta))
        return false;
    // Every entry takes some bytes: a count the rest of the file cannot hold is damage.
    int64_t pos = offset_indice + kBytesCabeceraIndice;
    const int32_t num = int32_t(cuenta);
    // Checked before memory is reserved for the count. An entry takes at least 19 bytes, so 95
    // remaining bytes allow 5 entries and 94 only 4.
    if (num < 0 || num > (tamanyo - pos) / kMinBytesEntrada) return false;

    std::vector<std::unique_ptr<TMIndexFile>> entradas;
    entradas.reserve(size_t(num));
    std::string nombre_entrada;
    for (int32_t k = 0; k < num; ++k) {
        uint32_t largo = 0;
        // pos still marks the start of this entry: after the 2 length bytes, the name, its NUL and
        // 16 bytes of offset and size must fit in the file.
        if (!Lee_U16(file, largo) || int64_t(largo) + 1 + 16 > tamanyo - pos - 2) return false;
        nombre_entrada.resize(size_t(largo) + 1);
        int64_t registro = 0, bytes = 0;
        if (!file.LeeTokenBin(&nombre_entrada[0], int32_t(largo) + 1) || !Lee_I64(file, registro) ||
            !Lee_I64(file, bytes) || !Registro_Cabe(registro, largo, bytes, tamanyo))
            return false;
        // A name of 5 characters makes an entry of 2 + 5 + 1 + 16 = 24 bytes.
        pos += 2 + int64_t(largo) + 1 + 16;
        DString name;
        name.strncpy(nombre_entrada.data(), int(largo));
        entradas.push_back(std::make_unique<TMIndexFile>(name, registro, bytes));
    }

    // Calcula_Offsets relies on this order and must compare names with the same operator. Of two
    // entries with equal names, either may be the one found.
    std::sort(entradas.begin(), entradas.end(),
              [](const std::unique_ptr<TMIndexFile>& a, const std::unique_ptr<TMIndexFile>& b) {
                  return a->name < b->name;
              });
    for (auto& e : entradas) indice.Inserta_En(e.release());
    return true;
}

bool TArchivoMultipleRead::Calcula_Offsets(TFicheroOLM* file, const DString& member, int64_t& start,
                                           int64_t& length)
{
    const int n = indice.Num();
    if (n < 1) return false;
    int bajo = 0, alto = n - 1, hallado = -1;
    // Narrows the range until bajo and alto are neighbours or equal, without testing the two ends;
    // they are tested after the loop. With 5 entries and the last one sought, bajo goes 0, 2, 3
    // and the match is found at alto = 4.
    while (alto > bajo + 1) {
        const int medio = (bajo + alto) / 2;
        const DString& name = indice[medio].name;
        if (name == member) {
            hallado = medio;
            break;
        }
        if (name < member) bajo = medio;
        else alto = medio;
    }
    if (hallado < 0) {
        if (indice[bajo].name == member) hallado = bajo;
        else if (indice[alto].name == member) hallado = alto;
        else return false;
    }
    const TMIndexFile& entrada = indice[hallado];
    const int32_t largo = member.strlen();

    // With a file, the record itself must repeat the size, name length and name given by the
    // index, or the lookup fails; this moves the file's position. A null file skips the check.
    if (file) {
        file->Posicionate64(entrada.offset);
        int64_t bytes = 0;
        uint32_t largo_registro = 0;
        if (file->PosActual64() != entrada.offset || !Lee_I64(*file, bytes) || bytes != entrada.size ||
            !Lee_U32(*file, largo_registro) || int32_t(largo_registro) != largo)
            return false;
        std::string name(size_t(largo), '\0');
        if (largo > 0 && (!file->LeeTokenBin(&name[0], largo) ||
                          std::memcmp(name.data(), member.c_str(), size_t(largo)) != 0))
            return false;
    }
    // The data follows the 12 header bytes and the name: a record at 100 with a name of 5 starts
    // its data at 117.
    start = entrada.offset + kBytesCabeceraRegistro + largo;
    length = entrada.size;
    return true;
}

bool TArchivoMultipleRead::OpenCachedFile2(const DString& member, TFicheroOLM& file, bool& failed)
{
    // Read before Calcula_Offsets moves the file. With no loan out there is no position to keep,
    // and 0 stands for none.
    pos_guardada = num_prestamos > 0 ? fichero.PosActual64() : 0;
    int64_t start = 0, length = 0;
    if (!Calcula_Offsets(&fichero, member, start, length) || !file.CreateDuplicate(fichero, nombre)) {
        failed = true;
        return false;
    }
    file.SetOffsets(start, length);
    // Counted only once the duplicate exists, so a failed open needs no CloseDuplicate.
    ++num_prestamos;
    return true;
}

void TArchivoMultipleRead::CloseDuplicate2()
{
    // A surplus call is ignored, which keeps the count from going negative.
    if (num_prestamos <= 0) return;
    --num_prestamos;
    // The saved position is put back only while another loan remains, and only once.
    if (num_prestamos > 0 && pos_guardada > 0) {
        fichero.Posicionate64(pos_guardada);
        pos_guardada = 0;
    }
}

bool TArchivoMultipleRead::CloseFile2()
{
    // True tells OpenCachedFile that it may drop this reader from the list; its file is closed by
    // then though its name is still set.
    if (num_prestamos > 0) return false;
    fichero.Cierra();
    return true;
}

// ---- The registered reader ----

TArchivoMultipleReadR::TArchivoMultipleReadR() { TFicheroOLM::SetArchivoMultiple(this); }

// Unregisters from TFicheroOLM, so that no pointer to the destroyed reader stays there.
TArchivoMultipleReadR::~TArchivoMultipleReadR() { TFicheroOLM::SetArchivoMultiple(nullptr); }

void TArchivoMultipleReadR::Crea_Global()
{
    if (!Archivo_Multiple_Global) Archivo_Multiple_Global = new TArchivoMultipleReadR;
}

void TArchivoMultipleReadR::Destruye_Global()
{
    // The registered reader goes first, which unregisters it before the list of open containers is
    // freed. The null pointers make a second call harmless and let Crea_Global build a new one.
    delete Archivo_Multiple_Global;
    Archivo_Multiple_Global = nullptr;
    delete Lista_Archivos_Multiples;
    Lista_Archivos_Multiples = nullptr;
}
