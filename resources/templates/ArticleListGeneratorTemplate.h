/*
 * Gives this window its number and the ids of its button, seven boxes and pane, and declares
 * data(), which hands back the window's DialogTemplate.
 */
#pragma once

#include "resources/DialogTemplate.h"

// Template 133: the article list tag generator.
namespace ArticleListGeneratorTemplate {

inline constexpr int Number = 133;

enum Control : int
{
    GenerateButton = 1000,
    Pane = 1003,
    ChannelBox = 1025,
    AttributeBox = 1026,
    RowCountBox = 1027,
    ColumnCountBox = 1028,
    TitleLengthBox = 1029,
    OrderBox = 1030,
    ResultBox = 1031,
};

const DialogTemplate& data();

} // namespace ArticleListGeneratorTemplate
