#pragma once

#include <QByteArray>
#include <QString>

// The catalogue as files for other programs, UTF-8.

// A VS Code snippets file (.code-snippets): one entry per choice, typed as its prefix
// ("dede-content-title"), described by its captions, the body as lines.
QByteArray vsCodeSnippets();

// The prefix a choice is typed with in the editor.
QString vsCodePrefix(const QString& windowKey, const QString& choiceName);

// One self-contained page to read and print: a section per window, each choice with its
// snippet in a code block and a copy button, and a search box that filters as you type. It
// loads nothing from the network.
QByteArray printableSheet();
