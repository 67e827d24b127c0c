#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <QString>

#include <string>

// Texts from fuzz input, in either of the two ways text reaches the program: UTF-8 bytes
// (invalid sequences become U+FFFD, as in QString::fromUtf8) or raw UTF-16 code units,
// where lone surrogates survive as they are. Each text is a backslash-terminated piece of
// the input ("\\" stands for one backslash), so a seed file reads as plain text.
class FuzzText
{
public:
    FuzzText(const uint8_t* data, size_t size) : m_provider(data, size)
    {
        m_utf16 = m_provider.ConsumeBool();
    }

    bool utf16() const { return m_utf16; }
    bool empty() { return m_provider.remaining_bytes() == 0; }

    QString take()
    {
        const std::string bytes = m_provider.ConsumeRandomLengthString();
        if (!m_utf16)
            return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        QString text(qsizetype(bytes.size() / 2), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] = QChar(char16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8));
        return text;
    }

private:
    FuzzedDataProvider m_provider;
    bool m_utf16 = false;
};

// Stops the run with a message libFuzzer keeps next to the crashing input.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fprintf(stderr, "invariant broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__);     \
            abort();                                                                               \
        }                                                                                          \
    } while (false)
