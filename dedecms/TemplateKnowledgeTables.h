#pragma once

#include <QByteArrayView>

// The DedeCMS knowledge tables as compiled in from dedecms/data/ (UTF-8, tab-separated, one
// header line). Read through TemplateKnowledge.
QByteArrayView tagsTable();
QByteArrayView fieldsTable();
QByteArrayView valuesTable();
QByteArrayView attribute_valuesTable();
QByteArrayView any_tag_attributesTable();
QByteArrayView functionsTable();
QByteArrayView page_kindsTable();
QByteArrayView value_effectsTable();
