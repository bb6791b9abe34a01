// How a long effect reports how far it has got: the bar of panel `row`
// (0 for single-panel effects) is redrawn to `count` out of `total`.
#pragma once

using Progress = void (*)(int row, long count, long total);

inline void report(Progress progress, int row, long count, long total)
{
    if (progress) progress(row, count, total);
}
