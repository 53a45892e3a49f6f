#pragma once

#include "foundation/ULogAppender.h"

// Appends each message as one timestamped line to a text file; an empty name logs nothing.
class TFileLogAppender : public TLogAppender
{
public:
    explicit TFileLogAppender(QString fileName) : FileName(std::move(fileName)) {}
    void Append(const QString &message) override;

    QString FileName;
};
