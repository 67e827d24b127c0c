#pragma once

#include <QtGlobal>

// The steps the parser's and the checker's passes take over a text, counted by the bytes
// each walks (one addition per walk, not per byte). The fuzz target and the tests check
// that it grows linearly with the text: work counted, not time, so a busy machine does not
// make them flaky.
inline qsizetype& templateWork()
{
    thread_local qsizetype work = 0;
    return work;
}

inline void countWork(qsizetype steps)
{
    templateWork() += steps;
}
