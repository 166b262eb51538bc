/*
 * Turns a packet into the byte frame of the serial line and back. Crea_Trama and Lee_Trama mirror
 * each other and share Checksum, so a change of layout has to be made in both. The frames are
 * unstuffed on both sides: a data byte equal to DLE stands once in them and is counted once in the
 * size.
 */
#include "gps/TPaqueteRx.h"

#include <cstddef>

#include "gps/TErrorPr.h"

namespace {

// The checksum of the frame's id, size and data bytes: the two's complement of their sum.
uint8_t Checksum(const uint8_t* b, int n)
{
    // With id 6, size 2 and data 10, 0 the sum is 18 and the checksum 238. A sum whose low byte is
    // 0 gives 256, which the cast turns into 0.
    unsigned suma = 0;
    for (int i = 0; i < n; ++i) suma += b[i];
    return static_cast<uint8_t>(256u - (suma & 0xFFu));
}

}  // namespace

TPaqueteRx::TPaqueteRx(uint16_t id, int n, uint8_t b0, uint8_t b1) : Id(id)
{
    if (n > 0) Datos.push_back(b0);
    if (n > 1) Datos.push_back(b1);
}

TPaqueteRx::TPaqueteRx(uint16_t id, const uint8_t* datos, int n) : Id(id)
{
    if (datos && n > 0) Datos.assign(datos, datos + n);
}

DString TPaqueteRx::Texto() const
{
    DString t;
    t << "Pid=" << static_cast<int>(Id) << " datos.len=" << Len();
    return t;
}

DString TPaqueteRx::Volcado(const uint8_t* b, int n)
{
    DString t;
    t << "L=" << n << " ";
    for (int i = 0; i < n; ++i) t << static_cast<int>(b[i]) << ",";
    return t;
}

int TPaqueteRx::Crea_Trama(std::vector<uint8_t>& trama) const
{
    const int n = Len() > 255 ? 255 : Len();
    trama.assign(static_cast<size_t>(n + kMarco), 0);
    trama[0] = kDLE;
    trama[1] = static_cast<uint8_t>(Id & 0xFF);
    trama[2] = static_cast<uint8_t>(n);
    for (int i = 0; i < n; ++i) trama[static_cast<size_t>(3 + i)] = Datos[static_cast<size_t>(i)];
    // The sum starts at the id, so it covers n + 2 bytes and leaves out the leading DLE.
    trama[static_cast<size_t>(3 + n)] = Checksum(&trama[1], n + 2);
    trama[static_cast<size_t>(4 + n)] = kDLE;
    trama[static_cast<size_t>(5 + n)] = kETX;
    return n + kMarco;
}

void TPaqueteRx::Lee_Trama(const uint8_t* b, int L)
{
    // The order of the checks matters: the minimum length comes before b[2] is read, and the exact
    // length before n is used to index the trailing bytes.
    if (L < kMarco) Lanza_ErrorPr(1, "Paquete erroneo, demasiado corto", "");
    if (b[0] != kDLE) Lanza_ErrorPr(1, "Paquete no empieza por DLE", "");
    const int n = b[2];
    if (L != n + kMarco) {
        DString t;
        t << "Paquete de longitud discordante " << L << " " << (n + kMarco);
        Lanza_ErrorPr(1, t.c_str(), "");
    }
    if (b[4 + n] != kDLE) Lanza_ErrorPr(1, "Paquete no acaba por DLE", "");
    if (b[5 + n] != kETX) Lanza_ErrorPr(1, "Paquete no acaba por EOF", "");
    if (b[3 + n] != Checksum(&b[1], n + 2)) Lanza_ErrorPr(1, "Error de Checksum", "");
    Id = b[1];
    Datos.assign(b + 3, b + 3 + n);
}
