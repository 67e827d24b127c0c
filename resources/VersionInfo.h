/*
 * Holds the executable's version record as one constexpr value and turns its product version into
 * dotted text.
 */
#pragma once

#include <QString>

// The executable's version record.
struct VersionRecord
{
    // Four version parts, most significant first, in the order productVersionString prints them.
    int fileVersion[4];
    int productVersion[4];
    // The text fields point at string literals, which have static storage, so the record can be
    // constexpr and its pointers never dangle.
    const char16_t* language; // string block: Chinese (PRC), Unicode
    const char16_t* companyName;
    const char16_t* fileDescription;
    const char16_t* fileVersionText;
    const char16_t* internalName;
    const char16_t* legalCopyright;
    const char16_t* legalTrademarks;
    const char16_t* originalFilename;
    const char16_t* productName;
    const char16_t* productVersionText;
    int translationLanguage;
    int translationCodePage;
};

inline constexpr VersionRecord kVersionRecord{
    {1, 0, 0, 1},
    {1, 0, 0, 1},
    u"080404B0",
    u"",
    u"Quarnel: DedeCMS 模板标签与数据库语句助手",
    u"1, 0, 0, 1",
    u"Quarnel",
    u"Copyright (C) 2026",
    u"",
    u"Quarnel.EXE",
    u"Quarnel 应用程序",
    u"1, 0, 0, 1",
    0x0804,
    1200,
};

// "1.0.0.1"
inline QString productVersionString()
{
    const int* v = kVersionRecord.productVersion;
    return QStringLiteral("%1.%2.%3.%4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]);
}
