// Packed container files (compiled skins, extension rskin; map packages, extension hmap): many
// small files packed into one, opened through TFicheroOLM::Abre as "<container>\<member>". The
// reader TArchivoMultipleRead is the token file's archive hook: members of rskin containers are
// served by lending the handle of a container kept open in the list of open containers; members
// of hmap containers are found by reading the container's index at every open.
//
// Layout (little-endian): the text "Velantis File Packet file" and a NUL (26 bytes), int32 version
// 1, int64 offset of the index. Index: int32 mark 0x5234AABB, int32 count, then per entry the
// name as a binary string token, int64 record offset, int64 data size. Record: int64 data size,
// int32 name length, the name without NUL, then the data.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TMIndexFile.h"
#include "base/TStringNomFitx.h"
#include "base/Vector.h"
#include "base/TFicheroOLM.h"

// The header text of a container file (followed by a NUL in the file).
inline constexpr char kTextoArchivoMultiple[] = "Velantis File Packet file";
// The only format version.
constexpr int32_t kVersionArchivoMultiple = 1;
// The mark at the start of the index.
constexpr uint32_t kMarcaIndiceArchivoMultiple = 0x5234AABB;

// The reader of one container, and the archive hook. No lock: members are opened, read and
// closed on one thread at a time.
class TArchivoMultipleRead : public TVirtualFatMultipleFiles {
public:
    // Empty index, closed file, empty name, no loans.
    TArchivoMultipleRead();
    TArchivoMultipleRead(const TArchivoMultipleRead&) = delete;
    TArchivoMultipleRead& operator=(const TArchivoMultipleRead&) = delete;
    // Closes the file and frees the index.
    ~TArchivoMultipleRead() override;

    // Slot 0: the extension is hmap or rskin (any case) and the path is an existing file.
    bool Smell(const TStringNomFitx& path) override;
    // Slot 1: the member's window through Lee_Posiciones2.
    bool Lee_Posiciones(TFicheroOLM& file, const TStringNomFitx& container, const DString& member,
                        int64_t& start, int64_t& length) override;
    // Reads the header and index through file (open on the container) with a temporary reader
    // and finds the member's window there.
    static bool Lee_Posiciones2(TFicheroOLM& file, const DString& member, int64_t& start, int64_t& length);
    // Slot 2: serves a member of an rskin container from the list of open containers; false for
    // any other container (the opener then reads the index itself), with failed set when the
    // container cannot be read or the member is missing.
    bool OpenCachedFile(const TStringNomFitx& container, const DString& member, TFicheroOLM& file,
                        bool& failed) override;
    // Slot 3: ends one loan of the open container of that name.
    void CloseDuplicate(const TStringNomFitx& name) override;

    // Closes this reader's file, opens the named container (binary read: the stream path for
    // rskin, the handle path for any other) and reads its header and index; false, closed, when
    // either fails.
    bool OpenMainCacheFile(const TStringNomFitx& name);
    // Reads the header and the index of the container open on file (binary, at position 0) and
    // sorts the index. Every offset, count, size and name length is checked against the file's
    // size before anything is allocated or sought; false for any damage. texto is left untouched.
    bool Open(TFicheroOLM& file, DString& texto);
    // Finds the member in the index; with a file, checks the member's record there (size, name
    // length and name equal to the index's and the request), leaving the file at the data.
    // start and length get the member's window.
    bool Calcula_Offsets(TFicheroOLM* file, const DString& member, int64_t& start, int64_t& length);
    // Lends this reader's open container to file as a window on the member; false, with failed
    // set, when the member is missing or file is open already.
    bool OpenCachedFile2(const DString& member, TFicheroOLM& file, bool& failed);
    // Ends one loan; while loans remain, a saved position is put back on the container file.
    void CloseDuplicate2();
    // Closes the container file when nothing borrows it (true); false while it is lent.
    bool CloseFile2();

    // The loans running now.
    int32_t Prestamos() const { return num_prestamos; }
    // The path of the open container (empty while none is open).
    const TStringNomFitx& Nombre() const { return nombre; }

protected:
    // Fields, in order.
    int64_t offset_indice;           // from the header
    VectorPO<TMIndexFile> indice;    // owning, sorted by name
    TFicheroOLM fichero;             // the container while this reader serves it
    TStringNomFitx nombre;           // its path; the name its handle is lent under
    int32_t num_prestamos;           // member files borrowing the handle now
    int64_t pos_guardada;            // the container file's position when a second loan began
};

// The registered reader: constructing it registers it as the archive hook, destroying it
// removes the registration.
class TArchivoMultipleReadR : public TArchivoMultipleRead {
public:
    TArchivoMultipleReadR();
    ~TArchivoMultipleReadR() override;

    // Creates the registered reader once; a second call does nothing.
    static void Crea_Global();
    // Deletes the registered reader, then the list of open containers with every container.
    static void Destruye_Global();
};

// The registered reader; null until Crea_Global.
extern TArchivoMultipleReadR* Archivo_Multiple_Global;
// The open rskin containers: owning, capacity 3, growth 3; created at library load.
extern VectorP<TArchivoMultipleRead>* Lista_Archivos_Multiples;
