#pragma once

#include <QByteArrayView>

// The DedeCMS knowledge tables as compiled in from dedecms/data/ (UTF-8, tab-separated, one
// header line). Read through TemplateKnowledge.
QByteArrayView tagsTable();
QByteArrayView fieldsTable();
QByteArrayView valuesTable();
