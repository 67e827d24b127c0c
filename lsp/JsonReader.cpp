/*
 * A fast JSON parser that readJson tries first, falling back to QJsonDocument::fromJson whenever
 * it declines. Reader walks a byte range with one pointer by recursive descent: each method
 * consumes its construct and returns false at the first thing it does not accept, giving no error
 * detail. document() also requires nothing but whitespace after the value. Strings are the costly
 * part, so plain runs are skipped eight bytes at a time and copied in bulk, escapes are appended
 * as UTF-8, and the whole string is decoded once.
 */
#include "lsp/JsonReader.h"

#include "dedecms/ByteWords.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// A quote, a backslash or a control character: where a string's plain run ends.
bool endsPlainRun(char c)
{
    // Bytes of 0x80 and above count as plain; they are checked when the gathered UTF-8 is decoded.
    return c == '"' || c == '\\' || uchar(c) < 0x20;
}

// None of eight bytes ends a plain run: a document's whole text arrives as one string, and
// is scanned a machine word at a time.
bool eightPlain(const char* at)
{
    using namespace ByteWords;
    const quint64 bytes = load(at);
    return !(equalTo(bytes, '"') | equalTo(bytes, '\\') | below(bytes, 0x20));
}

// Deeper documents are left to Qt's reader, which says where its own limit is passed.
constexpr int kMaxDepth = 256;

void appendUtf8(std::string& utf8, char32_t codePoint)
{
    // Example: U+00E9 takes the two-byte branch: 0xc0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3f) =
    // 0xA9.
    if (codePoint < 0x80) {
        utf8.push_back(char(codePoint));
    } else if (codePoint < 0x800) {
        utf8.push_back(char(0xc0 | (codePoint >> 6)));
        utf8.push_back(char(0x80 | (codePoint & 0x3f)));
    } else if (codePoint < 0x10000) {
        utf8.push_back(char(0xe0 | (codePoint >> 12)));
        utf8.push_back(char(0x80 | ((codePoint >> 6) & 0x3f)));
        utf8.push_back(char(0x80 | (codePoint & 0x3f)));
    } else {
        utf8.push_back(char(0xf0 | (codePoint >> 18)));
        utf8.push_back(char(0x80 | ((codePoint >> 12) & 0x3f)));
        utf8.push_back(char(0x80 | ((codePoint >> 6) & 0x3f)));
        utf8.push_back(char(0x80 | (codePoint & 0x3f)));
    }
}

class Reader
{
public:
    explicit Reader(QByteArrayView json) : m_at(json.data()), m_end(json.data() + json.size()) {}

    // False where Qt's reader is to decide.
    bool document(QJsonValue& value)
    {
        skipSpace();
        if (!this->value(value, 0))
            return false;
        skipSpace();
        // Trailing bytes other than whitespace make the whole document Qt's to judge.
        return m_at == m_end;
    }

private:
    bool value(QJsonValue& value, int depth)
    {
        // Each object or array adds one level, so nesting deeper than kMaxDepth is declined before
        // it is read.
        if (m_at == m_end || depth > kMaxDepth)
            return false;
        switch (*m_at) {
        case '{':
            return object(value, depth + 1);
        case '[':
            return array(value, depth + 1);
        case '"': {
            QString text;
            if (!string(text))
                return false;
            value = text;
            return true;
        }
        case 't':
            return word("true", true, value);
        case 'f':
            return word("false", false, value);
        case 'n':
            return word("null", QJsonValue::Null, value);
        default:
            return number(value);
        }
    }

    bool object(QJsonValue& value, int depth)
    {
        ++m_at;
        QJsonObject object;
        skipSpace();
        if (take('}')) {
            value = object;
            return true;
        }
        do {
            skipSpace();
            QString key;
            QJsonValue member;
            // Keys must be strings. After a comma a key is required, so a trailing comma such as
            // {"a":1,} fails.
            if (m_at == m_end || *m_at != '"' || !string(key))
                return false;
            skipSpace();
            if (!take(':'))
                return false;
            skipSpace();
            if (!this->value(member, depth))
                return false;
            // A later duplicate key replaces the earlier value in the object.
            object.insert(key, member);
            skipSpace();
        } while (take(','));
        value = object;
        return take('}');
    }

    bool array(QJsonValue& value, int depth)
    {
        ++m_at;
        QJsonArray array;
        skipSpace();
        if (take(']')) {
            value = array;
            return true;
        }
        do {
            skipSpace();
            QJsonValue element;
            if (!this->value(element, depth))
                return false;
            array.append(element);
            skipSpace();
        } while (take(','));
        value = array;
        return take(']');
    }

    // The bytes are gathered as UTF-8 and decoded once.
    bool string(QString& text)
    {
        ++m_at;
        std::string utf8;
        for (;;) {
            const char* run = m_at;
            // Whole words are tested only while 8 bytes remain; the byte loop finishes the run and
            // any tail.
            while (m_end - m_at >= 8 && eightPlain(m_at))
                m_at += 8;
            while (m_at != m_end && !endsPlainRun(*m_at))
                ++m_at;
            utf8.append(run, m_at - run);
            // An unterminated string, or a raw control byte inside one, is declined.
            if (m_at == m_end || uchar(*m_at) < 0x20)
                return false;
            // Consumes the quote or backslash; a backslash goes on to escape().
            if (*m_at++ == '"')
                break;
            if (!escape(utf8))
                return false;
        }
        // Qt's reader keeps or drops a leading byte order mark depending on the escapes.
        if (utf8.starts_with("\xef\xbb\xbf"))
            return false;
        // Invalid UTF-8 sets hasError, and the document goes to Qt's reader.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = decoder.decode(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
        return !decoder.hasError();
    }

    bool escape(std::string& utf8)
    {
        if (m_at == m_end)
            return false;
        switch (const char c = *m_at++) {
        case '"':
        case '\\':
        case '/':
            utf8.push_back(c);
            return true;
        case 'b':
            utf8.push_back('\b');
            return true;
        case 'f':
            utf8.push_back('\f');
            return true;
        case 'n':
            utf8.push_back('\n');
            return true;
        case 'r':
            utf8.push_back('\r');
            return true;
        case 't':
            utf8.push_back('\t');
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        char32_t unit = 0;
        if (!hexUnit(unit))
            return false;
        char32_t codePoint = unit;
        if (QChar::isHighSurrogate(unit)) {
            char32_t low = 0;
            if (m_end - m_at < 2 || m_at[0] != '\\' || m_at[1] != 'u')
                return false;
            m_at += 2;
            if (!hexUnit(low) || !QChar::isLowSurrogate(low))
                return false;
            codePoint = QChar::surrogateToUcs4(char16_t(unit), char16_t(low));
        } else if (QChar::isLowSurrogate(unit)) {
            return false;
        }
        appendUtf8(utf8, codePoint);
        return true;
    }

    bool hexUnit(char32_t& unit)
    {
        if (m_end - m_at < 4)
            return false;
        unsigned value = 0;
        const auto [end, error] = std::from_chars(m_at, m_at + 4, value, 16);
        // The end check rejects fewer than four hex digits, such as "12g4", where from_chars stops
        // early.
        if (error != std::errc() || end != m_at + 4)
            return false;
        m_at = end;
        unit = value;
        return true;
    }

    // JSON's grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool number(QJsonValue& value)
    {
        const char* begin = m_at;
        take('-');
        // A leading 0 takes no further digits, so "012" leaves "12" unread and the enclosing value
        // fails.
        if (!take('0') && !digits())
            return false;
        bool integer = true;
        if (take('.')) {
            integer = false;
            if (!digits())
                return false;
        }
        if (take('e') || take('E')) {
            integer = false;
            if (!take('+'))
                take('-');
            if (!digits())
                return false;
        }
        // Integers that fit qint64 are stored as integers; a larger one fails from_chars here and
        // is read as a double instead.
        if (integer) {
            qint64 whole = 0;
            const auto [end, error] = std::from_chars(begin, m_at, whole);
            if (error == std::errc() && end == m_at) {
                value = whole;
                return true;
            }
        }
        double real = 0;
        const auto [end, error] = std::from_chars(begin, m_at, real);
        // Out-of-range or infinite reals, such as 1e999, are declined.
        if (error != std::errc() || end != m_at || !std::isfinite(real))
            return false;
        value = real;
        return true;
    }

    bool digits()
    {
        const char* begin = m_at;
        while (m_at != m_end && *m_at >= '0' && *m_at <= '9')
            ++m_at;
        return m_at != begin;
    }

    bool word(QByteArrayView spelled, const QJsonValue& meaning, QJsonValue& value)
    {
        // The whole word must be present: "tru" at the end fails.
        if (!QByteArrayView(m_at, m_end - m_at).startsWith(spelled))
            return false;
        m_at += spelled.size();
        value = meaning;
        return true;
    }

    bool take(char c)
    {
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }

    void skipSpace()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
    }

    const char* m_at;
    const char* m_end;
};

} // namespace

QJsonDocument readJson(const QByteArray& json, QJsonParseError* error)
{
    QJsonValue value;
    // Only an object or an array is taken as a document; a top-level scalar goes to Qt's reader.
    if (Reader(json).document(value) && (value.isObject() || value.isArray())) {
        // The error is cleared so callers see NoError.
        if (error)
            *error = {};
        return value.isObject() ? QJsonDocument(value.toObject()) : QJsonDocument(value.toArray());
    }
    return QJsonDocument::fromJson(json, error);
}
