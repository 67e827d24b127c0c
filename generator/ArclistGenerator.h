#pragma once

#include <QString>

// One press of the generator button: the texts collected from the window in, the computed
// values and the block out. No widgets here; the window only feeds and reads this.

struct ArclistInput
{
    QString channelText;
    QString attributeText;
    QString orderText;
    QString rowCount;    // as typed, never parsed
    QString titleLength; // as typed, never parsed
    // The column count is left out on purpose: nothing in the block uses it.
};

struct ArclistResult
{
    QString channelValue;
    QString flagValue;
    QString orderValue;
    QString block; // three lines joined by CRLF, no break after the last
};

// previousOrderValue is what the last press in the same window left (empty at first): an
// order text with no key of its own keeps it.
ArclistResult generateArclist(const ArclistInput& input, const QString& previousOrderValue);
