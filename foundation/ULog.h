#pragma once

#include <QString>

class TLogger;

// The process-wide registry of named loggers; names are compared without case. Loggers
// are created on first request and live until FreeAll at shutdown.
class TLog
{
public:
    static TLogger *GetLogger(const QString &name);
    static TLogger *Global();
    // Frees every logger in creation order; later requests create fresh ones.
    static void FreeAll();
};
