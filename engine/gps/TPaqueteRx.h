// TPaqueteRx: one packet of the Garmin serial link in memory (id and data, without framing or
// stuffing), with its frame on the wire: DLE, id, size, data, checksum, DLE ETX.
#pragma once

#include <cstdint>
#include <vector>

#include "base/DString.h"

class TPaqueteRx {
public:
    // Bytes of the frame around the data.
    static constexpr int kMarco = 6;
    static constexpr uint8_t kDLE = 0x10;
    static constexpr uint8_t kETX = 0x03;

    // Id 0, no data.
    TPaqueteRx() = default;
    // A packet without data (the product request).
    explicit TPaqueteRx(uint16_t id) : Id(id) {}
    // A command or ACK packet: n data bytes (0 to 2) taken from b0, b1 in order.
    TPaqueteRx(uint16_t id, int n, uint8_t b0, uint8_t b1);
    // A copy of n bytes of datos.
    TPaqueteRx(uint16_t id, const uint8_t* datos, int n);
    TPaqueteRx(uint16_t id, std::vector<uint8_t> datos) : Id(id), Datos(std::move(datos)) {}

    // Same id and the same data bytes.
    bool operator==(const TPaqueteRx& o) const { return Id == o.Id && Datos == o.Datos; }
    bool operator!=(const TPaqueteRx& o) const { return !(*this == o); }

    // The data length.
    int32_t Len() const { return static_cast<int32_t>(Datos.size()); }
    // "Pid=" id, " datos.len=" length.
    DString Texto() const;
    // "L=" count, a blank, then every byte in decimal followed by ",".
    static DString Volcado(const uint8_t* b, int n);

    // The unstuffed frame into trama (replaced); its length, data length + 6. Only the low byte
    // of Id travels, and at most 255 data bytes.
    int Crea_Trama(std::vector<uint8_t>& trama) const;
    // Checks an unstuffed frame and takes its id and data; TErrorPr (code 1) on a fault, the
    // packet then unchanged.
    void Lee_Trama(const uint8_t* b, int n);

    uint16_t Id = 0;             // packet id; the low byte travels
    std::vector<uint8_t> Datos;  // the data
};
