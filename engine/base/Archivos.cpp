#include "base/Archivos.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/CodePage.h"
#include "base/RegistraComun.h"
#include "base/TFicheroTemporal.h"
#include "base/Vector.h"
#include "base/wrappers_ansi.h"
#include "platform/codepage/CodePageConv.h"
#include "platform/codepage/Utf8.h"
#include "platform/files/Names.h"
#include "platform/gzip/GzFile.h"
#include "platform/library/Library.h"
#include "platform/zip/Zip.h"

namespace {

// ---- Shared pieces ----

// The engine's check that the compression library is present.
bool Hay_zlib()
{
    DString mensaje;
    return Always_True("zlibce.dll", "Error: DLL not found %s", mensaje);
}

// n bytes of text in the code page as UTF-16.
std::u16string A_Ancho(int codepage, const char* text, int n)
{
    if (n <= 0) return std::u16string();
    const int unidades = CodePage_A_Unicode(Lista_CodePages, codepage, text, n, nullptr, 0);
    if (unidades <= 0) return std::u16string();
    std::u16string ancho(size_t(unidades), u'\0');
    if (CodePage_A_Unicode(Lista_CodePages, codepage, text, n, &ancho[0], unidades) != unidades)
        return std::u16string();
    ancho.resize(size_t(unidades - 1));
    return ancho;
}

// UTF-16 text in the engine's default code page (one "?" for a character beyond the BMP).
DString A_Defecto(std::u16string ancho)
{
    DString texto;
    Un_Interrogante_Por_Par(ancho, texto.GetCodepage());
    if (!ancho.empty()) texto.Lee_Unicode(ancho.c_str(), int(ancho.size()));
    return texto;
}

// An engine path as the platform takes it.
DUString Ruta(const TStringNomFitx& path) { return Ancho(path.c_str()); }

// ---- Zip ----

// An open zip archive, closed with the object.
class TZip {
public:
    explicit TZip(const TStringNomFitx& path) : zip(plat::ZipOpen(Ruta(path).c_str())) {}
    TZip(const TZip&) = delete;
    TZip& operator=(const TZip&) = delete;
    ~TZip() { plat::ZipClose(zip); }
    plat::ZipHandle zip;
};

// A stored name as UTF-16: UTF-8 when the entry says so, else the OEM page.
std::u16string Nombre_Ancho(const plat::ZipMember& miembro)
{
    if (miembro.utf8) return plat::Utf8ToUtf16(miembro.name);
    return A_Ancho(plat::kCodePageOem, miembro.name.data(), int(miembro.name.size()));
}

// Makes the member whose decoded name equals name, ignoring ASCII letter case, the current one.
bool Busca_Miembro(plat::ZipHandle zip, const std::u16string& name, plat::ZipMember& miembro)
{
    if (!plat::ZipFirst(zip)) return false;
    do {
        if (plat::ZipCurrent(zip, miembro) && plat::SameName(Nombre_Ancho(miembro), name)) return true;
    } while (plat::ZipNext(zip));
    return false;
}

// Reads the open member whole into data (size bytes) and closes it; true when its size and CRC
// checked.
bool Lee_Miembro(plat::ZipHandle zip, uint8_t* data, uint64_t size)
{
    uint64_t leidos = 0;
    while (leidos < size) {
        const int n = plat::ZipReadMember(zip, data + leidos, uint32_t(size - leidos));
        if (n <= 0) break;
        leidos += uint64_t(n);
    }
    const bool cerrado = plat::ZipCloseMember(zip);
    return cerrado && leidos == size;
}

// ---- Tar ----

constexpr int kBloqueTar = 512;
// Largest pax header or GNU long name taken; a larger one is damage.
constexpr int64_t kMaxMetaTar = 1 << 20;
// Largest member size a header may give (far beyond any archive's, and free of overflow).
constexpr int64_t kMaxTamanyoTar = int64_t(1) << 52;

// Fields of a tar header block.
constexpr int kNombreTar = 0, kLargoNombreTar = 100;
constexpr int kTamanyoTar = 124, kLargoTamanyoTar = 12;
constexpr int kSumaTar = 148, kLargoSumaTar = 8;
constexpr int kTipoTar = 156;

// Writes the mark "tgz<k>" to the log the first time it is reached in one extraction.
class TMarcasTgz {
public:
    void Marca(int k)
    {
        if (hechas & (1u << k)) return;
        hechas |= 1u << k;
        char texto[] = "tgz0";
        texto[3] = char('0' + k);
        RegistraComun(texto, false);
    }

private:
    unsigned hechas = 0;
};

// An octal field: blanks skipped, digits up to a NUL, a blank or the field's end; -1 without digits
// or beyond kMaxTamanyoTar.
int64_t Octal(const uint8_t* campo, int largo)
{
    int i = 0;
    while (i < largo && (campo[i] == ' ' || campo[i] == '\t')) ++i;
    int64_t v = 0;
    bool digitos = false;
    for (; i < largo && campo[i] >= '0' && campo[i] <= '7'; ++i) {
        v = v * 8 + (campo[i] - '0');
        if (v > kMaxTamanyoTar) return -1;
        digitos = true;
    }
    return digitos ? v : -1;
}

// The size field: octal, or big-endian binary behind a set high bit (GNU); -1 when damaged.
int64_t Tamanyo_Tar(const uint8_t* bloque)
{
    const uint8_t* campo = bloque + kTamanyoTar;
    if (!(campo[0] & 0x80)) {
        // An all-blank or empty size field is 0, as tar writers leave it for folders.
        bool vacio = true;
        for (int i = 0; i < kLargoTamanyoTar; ++i)
            if (campo[i] != 0 && campo[i] != ' ') vacio = false;
        return vacio ? 0 : Octal(campo, kLargoTamanyoTar);
    }
    if (campo[0] != 0x80) return -1;  // negative, or too large for any file
    int64_t v = 0;
    for (int i = 1; i < kLargoTamanyoTar; ++i) {
        v = v << 8 | campo[i];
        if (v > kMaxTamanyoTar) return -1;
    }
    return v;
}

// The header checksum: the sum of its bytes with the checksum field counted as blanks, unsigned
// or (as some old writers made it) signed.
bool Suma_Correcta(const uint8_t* bloque)
{
    const int64_t guardada = Octal(bloque + kSumaTar, kLargoSumaTar);
    if (guardada < 0) return false;
    int64_t sin_signo = 0, con_signo = 0;
    for (int i = 0; i < kBloqueTar; ++i) {
        const bool suma = i >= kSumaTar && i < kSumaTar + kLargoSumaTar;
        const uint8_t b = suma ? uint8_t(' ') : bloque[i];
        sin_signo += b;
        con_signo += int8_t(b);
    }
    return guardada == sin_signo || guardada == con_signo;
}

// Reads one block; false when fewer than 512 bytes arrived.
bool Lee_Bloque(plat::GzHandle gz, uint8_t* bloque) { return plat::GzRead(gz, bloque, kBloqueTar) == kBloqueTar; }

// The text of a decimal field of a pax record; -1 when it is not one or beyond kMaxTamanyoTar.
int64_t Decimal_Pax(const std::string& texto)
{
    if (texto.empty()) return -1;
    int64_t v = 0;
    for (char c : texto) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
        if (v > kMaxTamanyoTar) return -1;
    }
    return v;
}

// What the extended headers before an entry say of it.
struct TPendienteTar {
    std::string nombre;       // a long name or pax path; empty for none
    bool utf8 = false;        // the name is UTF-8 whatever its bytes (pax)
    int64_t tamanyo = -1;     // the pax size; -1 for none
};

// Reads the pax records "<length> <key>=<value>\n" of data; false when they are damaged.
bool Lee_Pax(const std::string& datos, TPendienteTar& pendiente)
{
    size_t pos = 0;
    while (pos < datos.size()) {
        // A NUL fills the rest of the last block.
        if (datos[pos] == '\0') break;
        const size_t blanco = datos.find(' ', pos);
        if (blanco == std::string::npos) return false;
        const int64_t largo = Decimal_Pax(datos.substr(pos, blanco - pos));
        if (largo <= 0 || uint64_t(largo) > datos.size() - pos || datos[pos + size_t(largo) - 1] != '\n')
            return false;
        const std::string registro = datos.substr(blanco + 1, pos + size_t(largo) - 1 - (blanco + 1));
        const size_t igual = registro.find('=');
        if (igual == std::string::npos) return false;
        const std::string clave = registro.substr(0, igual), valor = registro.substr(igual + 1);
        if (clave == "path") {
            pendiente.nombre = valor;
            pendiente.utf8 = true;
        } else if (clave == "size") {
            pendiente.tamanyo = Decimal_Pax(valor);
            if (pendiente.tamanyo < 0) return false;
        }
        pos += size_t(largo);
    }
    return true;
}

// Reads the data of a meta entry (pax header, long name) of size bytes whole.
bool Lee_Datos(plat::GzHandle gz, int64_t size, std::string& datos)
{
    if (size > kMaxMetaTar) return false;
    datos.assign(size_t((size + kBloqueTar - 1) / kBloqueTar * kBloqueTar), '\0');
    for (size_t pos = 0; pos < datos.size(); pos += kBloqueTar)
        if (!Lee_Bloque(gz, reinterpret_cast<uint8_t*>(&datos[pos]))) return false;
    datos.resize(size_t(size));
    return true;
}

// Passes over the data blocks of an entry of size bytes.
bool Salta_Datos(plat::GzHandle gz, int64_t size)
{
    uint8_t bloque[kBloqueTar];
    for (int64_t n = (size + kBloqueTar - 1) / kBloqueTar; n > 0; --n)
        if (!Lee_Bloque(gz, bloque)) return false;
    return true;
}

// The part of a stored name after its last "/" or "\".
std::string Parte_Nombre(const std::string& name)
{
    const size_t corte = name.find_last_of("/\\");
    return corte == std::string::npos ? name : name.substr(corte + 1);
}

// The file name, in the default code page, that a stored name gives in the destination folder:
// UTF-8 when utf8 is set or the bytes are valid UTF-8, else the bytes as they stand. Empty when
// nothing may be written for it ("", "." or "..").
DString Nombre_Destino_Tar(const std::string& stored, bool utf8)
{
    const std::string parte = Parte_Nombre(stored);
    DString name;
    bool valido = false;
    const std::u16string ancho = plat::Utf8ToUtf16(parte, &valido);
    if (utf8 || valido) name = A_Defecto(ancho);
    else name.strncpy(parte.c_str(), int(parte.size()));
    // The conversion must not make a folder part, nor a name that means a folder.
    const char* s = name.c_str();
    if (std::strpbrk(s, "\\/") || !*s || std::strcmp(s, ".") == 0 || std::strcmp(s, "..") == 0) return DString();
    return name;
}

// Writes the data of a regular entry to name in folder.
bool Extrae_Fichero_Tar(plat::GzHandle gz, int64_t size, const TStringNomFitx& destino, TMarcasTgz& marcas)
{
    TFicheroTemporal salida(destino);
    if (!salida.Abierto()) return false;
    uint8_t bloque[kBloqueTar];
    for (int64_t quedan = size; quedan > 0; quedan -= kBloqueTar) {
        if (!Lee_Bloque(gz, bloque)) return false;
        marcas.Marca(6);
        if (!salida.Escribe(bloque, size_t(quedan < kBloqueTar ? quedan : kBloqueTar))) return false;
    }
    return salida.Completa();
}

// Every entry of the open tar archive, up to its end mark; false at any damage.
bool Lee_Tar(plat::GzHandle gz, const TStringNomFitx& folder, TMarcasTgz& marcas)
{
    TPendienteTar pendiente;
    uint8_t bloque[kBloqueTar];
    for (;;) {
        if (!Lee_Bloque(gz, bloque)) return false;
        marcas.Marca(4);
        marcas.Marca(5);
        if (bloque[0] == 0) return true;
        if (!Suma_Correcta(bloque)) return false;
        int64_t size = Tamanyo_Tar(bloque);
        if (size < 0) return false;
        const char tipo = char(bloque[kTipoTar]);
        std::string datos;
        switch (tipo) {
        case 'x':
            if (!Lee_Datos(gz, size, datos) || !Lee_Pax(datos, pendiente)) return false;
            continue;
        case 'L':
            if (!Lee_Datos(gz, size, datos)) return false;
            pendiente.nombre = datos.substr(0, datos.find('\0'));
            pendiente.utf8 = false;
            continue;
        case 'g':
        case 'K':
            // A global pax header, or a long link name: nothing here uses them.
            if (!Salta_Datos(gz, size)) return false;
            continue;
        default:
            break;
        }
        if (pendiente.tamanyo >= 0) size = pendiente.tamanyo;
        std::string stored = pendiente.nombre;
        const bool utf8 = pendiente.utf8;
        if (stored.empty()) {
            const char* campo = reinterpret_cast<const char*>(bloque + kNombreTar);
            stored.assign(campo, strnlen(campo, kLargoNombreTar));
        }
        pendiente = TPendienteTar();

        const DString name = (tipo == '0' || tipo == '\0') ? Nombre_Destino_Tar(stored, utf8) : DString();
        if (name.IsEmpty()) {
            // Folders, links and the like, and names that give no file: their data is passed over.
            if (!Salta_Datos(gz, size)) return false;
            continue;
        }
        TStringNomFitx destino;
        destino.Set_Path_y_Fitx(folder.c_str(), name.c_str());
        if (!Extrae_Fichero_Tar(gz, size, destino, marcas)) return false;
    }
}

// Reads what follows the end mark to the end of the archive; false when that is damaged.
bool Lee_Hasta_El_Final(plat::GzHandle gz)
{
    uint8_t bloque[kBloqueTar];
    int n;
    while ((n = plat::GzRead(gz, bloque, kBloqueTar)) > 0) {
    }
    return n == 0;
}

// ---- zlib ----

// zlib's uncompress.
using FuncUncompress = int (*)(unsigned char*, unsigned long*, const unsigned char*, unsigned long);
using FuncCompress2 = int (*)(unsigned char*, unsigned long*, const unsigned char*, unsigned long, int);
using FuncCompressBound = unsigned long (*)(unsigned long);
// zlib's success value and the error answered without a binding.
constexpr int kZlibOk = 0;
constexpr int kZlibStreamError = -2;
constexpr int kNivelZlib = -1;  // zlib's default compression level

// The binding: not tried yet, made, or failed for good.
enum EstadoZlib { kSinCargar, kCargado, kFallido };
std::atomic<int> Estado_zlibce{kSinCargar};
std::atomic<FuncUncompress> Uncompress_zlibce{nullptr};
std::atomic<FuncCompress2> Compress2_zlibce{nullptr};
std::atomic<FuncCompressBound> CompressBound_zlibce{nullptr};
std::atomic<plat::LibraryHandle> Libreria_zlibce{nullptr};

}  // namespace

// ---- Zip ----

bool Extrae_Zip(const TStringNomFitx& archive, const TStringNomFitx& member, const TStringNomFitx& destination)
{
    if (!Hay_zlib()) return false;
    TZip zip(archive);
    if (!zip.zip) return false;
    const DString parte = member.nom_fitx_ext();
    plat::ZipMember miembro;
    if (!Busca_Miembro(zip.zip, A_Ancho(CodePage_Defecto, parte.c_str(), parte.strlen()), miembro)) return false;
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kBufferExtraeZip]);
    if (!buffer || !plat::ZipOpenMember(zip.zip)) return false;
    TFicheroTemporal salida(destination);
    bool ok = salida.Abierto();
    while (ok) {
        const int n = plat::ZipReadMember(zip.zip, buffer.get(), kBufferExtraeZip);
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = salida.Escribe(buffer.get(), size_t(n));
    }
    // The member's size and CRC decide before the target is replaced.
    ok = plat::ZipCloseMember(zip.zip) && ok;
    return ok && salida.Completa();
}

int Recorre_Zip(const TStringNomFitx& archive, void* context, FuncRecorreZip callback)
{
    if (!callback || !Hay_zlib()) return 0;
    TZip zip(archive);
    if (!zip.zip || !plat::ZipFirst(zip.zip)) return 0;
    int cuenta = 0;
    do {
        plat::ZipMember miembro;
        if (!plat::ZipCurrent(zip.zip, miembro) || miembro.size >= kMaxMiembroRecorreZip) continue;
        if (!plat::ZipOpenMember(zip.zip)) continue;
        std::vector<uint8_t> bytes(size_t(miembro.size) + 1);
        if (!Lee_Miembro(zip.zip, bytes.data(), miembro.size)) continue;
        const DString name = A_Defecto(Nombre_Ancho(miembro));
        callback(context, archive.c_str(), name.c_str(), uint32_t(miembro.size), bytes.data());
        ++cuenta;
    } while (plat::ZipNext(zip.zip));
    return cuenta;
}

bool ZipListFiles(const TStringNomFitx& archive, Vector<DString>& names)
{
    if (!Hay_zlib()) return false;
    TZip zip(archive);
    if (!zip.zip || !plat::ZipFirst(zip.zip)) return false;
    do {
        plat::ZipMember miembro;
        if (plat::ZipCurrent(zip.zip, miembro)) names.Insert(A_Defecto(Nombre_Ancho(miembro)));
    } while (plat::ZipNext(zip.zip));
    return true;
}

// ---- Tar ----

bool Extrae_Tgz(const TStringNomFitx& archive, const TStringNomFitx& folder)
{
    if (!Hay_zlib()) return false;
    TMarcasTgz marcas;
    marcas.Marca(1);
    const plat::GzHandle gz = plat::GzOpen(Ruta(archive).c_str());
    marcas.Marca(2);
    if (!gz) return false;
    marcas.Marca(3);
    if (!Lee_Tar(gz, folder, marcas)) {
        plat::GzClose(gz);
        return false;
    }
    marcas.Marca(7);
    // The rest is read too, so that a gzip stream's CRC and length are checked at its end.
    const bool entero = Lee_Hasta_El_Final(gz);
    if (!plat::GzClose(gz) || !entero) return false;
    marcas.Marca(8);
    return true;
}

// ---- zlib ----

bool UncompressBuffer(const uint8_t* source, uint32_t source_length, uint8_t* destination, uint32_t& length)
{
    if (!Hay_zlib() || !source || !destination) return false;
    // zlib takes a capacity of 0 as a request to measure and answers success whatever the stream
    // holds; one byte of room tells an empty result from a destination too short.
    uint8_t sobra;
    unsigned long producidos = length > 0 ? length : 1;
    if (uncompress_zlibce(length > 0 ? destination : &sobra, &producidos, source, source_length) != kZlibOk ||
        producidos > length)
        return false;
    length = uint32_t(producidos);
    return true;
}

bool UncompressBuffer(void*, const uint8_t* source, uint32_t source_length, uint8_t* destination, uint32_t& length)
{
    return UncompressBuffer(source, source_length, destination, length);
}

uint8_t* CompressBuffer(int method, const uint8_t* source, uint32_t size, uint32_t& packed_size)
{
    if (method != kMetodoZlib || (!source && size > 0) || !Hay_zlib() || !Carga_zlibce()) return nullptr;
    const FuncCompress2 comprime = Compress2_zlibce.load();
    const FuncCompressBound cota = CompressBound_zlibce.load();
    if (!comprime || !cota) return nullptr;
    unsigned long capacidad = cota(size);
    if (capacidad > UINT32_MAX) return nullptr;
    uint8_t* salida = new (std::nothrow) uint8_t[capacidad > 0 ? capacidad : 1];
    if (!salida) return nullptr;
    static const uint8_t vacio = 0;
    if (comprime(salida, &capacidad, size > 0 ? source : &vacio, size, kNivelZlib) != kZlibOk) {
        delete[] salida;
        return nullptr;
    }
    packed_size = uint32_t(capacidad);
    return salida;
}

bool Carga_zlibce()
{
    const int estado = Estado_zlibce.load();
    if (estado != kSinCargar) return estado == kCargado;
    // Asked for by its place in the program folder; the platform knows it by its name alone.
    TStringNomFitx nombre("zlibce.dll");
    nombre.Set_Path_Exe();
    const plat::LibraryHandle libreria = plat::LoadLibrary(Ruta(nombre).c_str());
    const auto funcion = reinterpret_cast<FuncUncompress>(plat::GetProcAddress(libreria, "uncompress"));
    if (!funcion) {
        plat::FreeLibrary(libreria);
        Estado_zlibce.store(kFallido);
        return false;
    }
    Libreria_zlibce.store(libreria);
    Compress2_zlibce.store(reinterpret_cast<FuncCompress2>(plat::GetProcAddress(libreria, "compress2")));
    CompressBound_zlibce.store(reinterpret_cast<FuncCompressBound>(plat::GetProcAddress(libreria, "compressBound")));
    Uncompress_zlibce.store(funcion);
    Estado_zlibce.store(kCargado);
    return true;
}

int uncompress_zlibce(unsigned char* destination, unsigned long* destination_length, const unsigned char* source,
                      unsigned long source_length)
{
    if (!Carga_zlibce()) return kZlibStreamError;
    return Uncompress_zlibce.load()(destination, destination_length, source, source_length);
}

void Reinicia_zlibce_Pruebas()
{
    Estado_zlibce.store(kSinCargar);
    Uncompress_zlibce.store(nullptr);
    Compress2_zlibce.store(nullptr);
    CompressBound_zlibce.store(nullptr);
    plat::FreeLibrary(Libreria_zlibce.exchange(nullptr));
}
