#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace tztest
{
// SHA-256 (FIPS 180-4) of a byte string, as 64 lower-case hex digits: what `sha256sum` prints, so
// a fixture's digest can be checked against a file written by hand. The plug-in links no
// cryptography module, and a test should not add one to the code it tests.
inline std::string sha256Hex (const void* data, size_t size)
{
    static constexpr std::uint32_t k[64] {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2
    };
    std::array<std::uint32_t, 8> h { 0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19 };

    const auto rotr = [] (std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };

    // The message, a 1 bit, zeros, and the length in bits (big-endian) to a multiple of 64 bytes.
    std::string padded (static_cast<const char*> (data), size);
    padded += '\x80';
    while (padded.size() % 64 != 56)
        padded += '\0';
    const auto bits = (std::uint64_t) size * 8;
    for (int b = 7; b >= 0; --b)
        padded += (char) (bits >> (8 * b));

    for (size_t block = 0; block < padded.size(); block += 64)
    {
        std::uint32_t w[64];
        for (int t = 0; t < 16; ++t)
        {
            const auto* p = reinterpret_cast<const unsigned char*> (padded.data() + block + 4 * (size_t) t);
            w[t] = (std::uint32_t) p[0] << 24 | (std::uint32_t) p[1] << 16 | (std::uint32_t) p[2] << 8 | p[3];
        }
        for (int t = 16; t < 64; ++t)
        {
            const auto s0 = rotr (w[t - 15], 7) ^ rotr (w[t - 15], 18) ^ (w[t - 15] >> 3);
            const auto s1 = rotr (w[t - 2], 17) ^ rotr (w[t - 2], 19) ^ (w[t - 2] >> 10);
            w[t] = w[t - 16] + s0 + w[t - 7] + s1;
        }

        auto v = h;
        for (int t = 0; t < 64; ++t)
        {
            const auto s1 = rotr (v[4], 6) ^ rotr (v[4], 11) ^ rotr (v[4], 25);
            const auto choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
            const auto t1 = v[7] + s1 + choice + k[t] + w[t];
            const auto s0 = rotr (v[0], 2) ^ rotr (v[0], 13) ^ rotr (v[0], 22);
            const auto majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
            v = { t1 + s0 + majority, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6] };
        }
        for (size_t i = 0; i < 8; ++i)
            h[i] += v[i];
    }

    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (auto word : h)
        for (int shift = 28; shift >= 0; shift -= 4)
            hex += digits[(word >> shift) & 0xf];
    return hex;
}
} // namespace tztest
