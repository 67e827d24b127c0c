#pragma once

#include <QString>
#include <QStringView>

// A page of the promotional site: the site address followed directly by the path, with
// nothing inserted and nothing encoded.
QString pageAddress(QStringView path);
