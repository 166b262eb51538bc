// A log that keeps its entries in memory and is the global log while it lives.
#pragma once

#include <string>
#include <vector>

#include "base/RegistraComun.h"

class RecordingLog : public TRegistraBase {
public:
    struct Entry {
        std::string text;
        bool with_time;
    };

    RecordingLog() : previous(Get_Registro_Global()) { Set_Registro_Global(this); }
    RecordingLog(const RecordingLog&) = delete;
    RecordingLog& operator=(const RecordingLog&) = delete;
    ~RecordingLog() { Set_Registro_Global(previous); }

    TRegistraBase& Registra(const char* text, bool with_time) override
    {
        entries.push_back({text ? text : "", with_time});
        return *this;
    }

    std::vector<Entry> entries;

private:
    TRegistraBase* previous;
};
