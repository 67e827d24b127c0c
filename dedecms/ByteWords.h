#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <cstring>
#include <string_view>

// Eight bytes of text at a time, in one machine word: templates are mostly ASCII markup, and
// a word's worth of bytes is judged with a few operations instead of a branch per byte.
// Each mask holds the high bit of every byte it selects, exactly.
namespace ByteWords {

constexpr quint64 kOnes = 0x0101010101010101;
constexpr quint64 kHighBits = 0x8080808080808080;

inline quint64 load(const char* at)
{
    quint64 word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The bytes below `n`, for `n` up to 0x80: adding 0x80 - n to the low seven bits of a byte
// sets its high bit exactly when it is n or more, and never carries into the next byte.
constexpr quint64 below(quint64 word, uchar n)
{
    return ~(((word & ~kHighBits) + kOnes * (0x80 - n)) | word) & kHighBits;
}

constexpr quint64 equalTo(quint64 word, char c)
{
    return below(word ^ (kOnes * uchar(c)), 1);
}

constexpr quint64 nonAscii(quint64 word)
{
    return word & kHighBits;
}

constexpr quint64 asciiUpper(quint64 word)
{
    return below(word, 'Z' + 1) & ~below(word, 'A');
}

// Whether `n` bytes at `a` and at `b` are the same, compared as words that may overlap: names
// are compared for every tag and attribute, mostly at lengths where a call to memcmp costs
// more than the comparison.
inline bool sameBytes(const char* a, const char* b, size_t n)
{
    if (n >= 8)
        return n <= 16 ? load(a) == load(b) && load(a + n - 8) == load(b + n - 8)
                       : std::memcmp(a, b, n) == 0;
    if (n >= 4) {
        quint32 a1, a2, b1, b2;
        std::memcpy(&a1, a, 4);
        std::memcpy(&b1, b, 4);
        std::memcpy(&a2, a + n - 4, 4);
        std::memcpy(&b2, b + n - 4, 4);
        return a1 == b1 && a2 == b2;
    }
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Two names, byte for byte.
inline bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && sameBytes(a.data(), b.data(), size_t(a.size()));
}

// A hash of a name of a few bytes, a word at a time: tag, attribute and field names are
// looked up for every tag of a template, and a general string hash costs several times more.
inline size_t hashName(std::string_view name)
{
    constexpr quint64 kMultiplier = 0x9E3779B97F4A7C15;
    const char* at = name.data();
    const size_t size = name.size();
    quint64 hash = size * kMultiplier;
    const auto mix = [&](quint64 word) { hash = (hash ^ word) * kMultiplier; };
    // Whole words, then the last bytes as words that may overlap what was read: no loop and
    // no call for the few bytes left.
    size_t done = 0;
    for (; done + 8 <= size; done += 8)
        mix(load(at + done));
    if (done < size) {
        if (size >= 8) {
            mix(load(at + size - 8));
        } else if (size >= 4) {
            quint32 first = 0, last = 0;
            std::memcpy(&first, at, 4);
            std::memcpy(&last, at + size - 4, 4);
            mix(quint64(first) << 32 | last);
        } else {
            mix(quint64(uchar(at[0])) << 16 | quint64(uchar(at[size / 2])) << 8 |
                uchar(at[size - 1]));
        }
    }
    // Every byte read reaches the low bits a table index is taken from.
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCD;
    return size_t(hash ^ (hash >> 33));
}

// For std::unordered_map and std::unordered_set keyed by names, found by views of them.
struct NameHash
{
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return hashName(name); }
};

} // namespace ByteWords
