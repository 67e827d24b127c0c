#pragma once

#include "resources/DialogTemplate.h"

#include <QVector>

// Radio sets by the circular group rule: the controls form a ring in template order; a
// group begins at a group-start control and runs up to the next one, wrapping past the
// end. A template without any group start is one group. Each set lists the ids of the
// automatic radio buttons of one group, from its start round the ring; groups without one
// are left out.
QVector<QVector<int>> radioSets(const DialogTemplate& dialogTemplate);
