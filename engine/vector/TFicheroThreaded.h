// TFicheroThreaded: the token file of a map read by more than one thread.
#pragma once

#include "base/TFicheroOLM.h"
#include "base/TThreadOLM.h"

// A token file with a lock of its own: every read after opening (cells, address index) holds it
// from the seek to the end of the read.
class TFicheroThreaded : public TFicheroOLM {
public:
    TFicheroThreaded() = default;
    // Closes the file.
    ~TFicheroThreaded() override;

    // The lock of the file's reads.
    TCriticalSection* Lock() { return &lock; }

private:
    TCriticalSection lock;
};
