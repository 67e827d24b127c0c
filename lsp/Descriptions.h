#pragma once

#include "dedecms/SiteKnowledge.h"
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
    QString description = {}; // Markdown, longer than the meaning; may be empty
};

// The words `attribute` of `tag` (its attribute-giving tag, aliases resolved) is tested
// for, or for an attribute that takes a fixed set (channelid), that set's values.
QList<NamedValue> allowedValues(const TagInfo& tag, const AttributeInfo& attribute);

// `site`: the user's own site, whose facts join DedeCMS's; null for DedeCMS's alone.

// Every name `{dede:field.NAME/}` has on some page kind, each once (the site's models' own
// fields among them), and the site settings `{dede:global.NAME/}` reads: the site's own
// first, with their descriptions, then DedeCMS's others.
QList<FieldInfo> pageFields(const SiteKnowledge* site = nullptr);
QList<NamedValue> globalVariables(const SiteKnowledge* site = nullptr);

// What the site gives an attribute that names one of its things: `typeid` its categories,
// `channelid` its models, `flag` its flag letters; empty for any other attribute.
QList<NamedValue> siteValues(const SiteKnowledge& site, QByteArrayView attribute);
// Its path, model and templates.
QString categoryDescription(const SiteKnowledge& site, const SiteCategory& category);

// The `[field:NAME/]` names the inner text of `tag` gets, each once; where it lists a
// channel model's fields (list, arclist's addfields), the site's models' fields too.
QList<FieldInfo> blockFields(const QByteArray& tagName, const SiteKnowledge* site = nullptr);

QString tagDescription(const TagInfo& tag);
QString attributeDescription(const TagInfo& tag, const AttributeInfo& attribute);
QString fieldDescription(const FieldInfo& field);
