// The platform's TCP deadlines shortened for one test (a few hundred ms) and put back after it.
#pragma once

#include "platform/net/Net.h"

class PlazosTCP {
public:
    // Connect, send and receive deadlines in ms.
    PlazosTCP(uint32_t conecta, uint32_t envia, uint32_t recibe) : antes(plat::GetTcpDeadlines())
    {
        plat::SetTcpDeadlines({conecta, envia, recibe});
    }
    ~PlazosTCP() { plat::SetTcpDeadlines(antes); }
    PlazosTCP(const PlazosTCP&) = delete;
    PlazosTCP& operator=(const PlazosTCP&) = delete;

private:
    plat::TcpDeadlines antes;
};
