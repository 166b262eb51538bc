// Sets TZ for the life of the object and puts the previous value back.
#pragma once

#include <ctime>
#include <optional>

#include "support/ScopedEnv.h"

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : tz_(std::in_place, "TZ", zone) { tzset(); }
    ~ScopedTimeZone()
    {
        tz_.reset();  // the previous TZ first, then the library reads it again
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<ScopedEnv> tz_;
};
