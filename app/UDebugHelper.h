#pragma once
// The debug capture: every line of the "Global" logger kept in memory from start-up to
// shutdown, in every mode, so that an exception report can carry what led up to an error.

#include <QString>

class TDebugHelper
{
public:
    static constexpr int MaxLength = 524288;

    // Attaches the capture to "Global"; a second call keeps the one there is.
    static void Start();
    // Detaches and frees it.
    static void Stop();
    // Empty when the capture is not attached.
    static QString GetText();
    static void Clear();
};
