#pragma once

#include <QFont>

/// Tahoma at `pixelSize` pixels. Tahoma has no Chinese characters (and may be missing): the
/// captions take theirs from Noto Sans CJK SC.
QFont WindowFont(int pixelSize);
