#pragma once

// The byte classes DedeCMS's PHP reads templates with, one definition each.

// A byte of a PHP name: ASCII letters, digits and `_`.
constexpr bool isNameByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The white space the tag parser skips and folds between attributes.
constexpr bool isTemplateSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A space or a tab: the blanks within a line.
constexpr bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}
