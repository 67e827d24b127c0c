#pragma once

#include "dedecms/TemplateKnowledge.h"

#include <QList>
#include <QString>

// What completion and hover show of the DedeCMS knowledge: Markdown texts in Chinese and the
// values an attribute takes, each with its Chinese name.

// A table's text as people read it: no pointers to the tables' own file names.
QString forPeople(const QString& tableText);

struct NamedValue
{
    QString value;
    QString meaning;
};

// The words `attribute` of `tag` (its attribute-giving tag, aliases resolved) is tested
// for, or for an attribute that takes a fixed set (channelid), that set's values.
QList<NamedValue> allowedValues(const TagInfo& tag, const AttributeInfo& attribute);

// Every name `{dede:field.NAME/}` has on some page kind, each once, and the site settings
// `{dede:global.NAME/}` reads.
QList<FieldInfo> pageFields();
QList<NamedValue> globalVariables();

// The `[field:NAME/]` names the inner text of `tag` gets, each once.
QList<FieldInfo> blockFields(const QByteArray& tagName);

QString tagDescription(const TagInfo& tag);
QString attributeDescription(const TagInfo& tag, const AttributeInfo& attribute);
QString fieldDescription(const FieldInfo& field);
