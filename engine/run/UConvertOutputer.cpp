/*
 * Wires the status's five events to this outputer's handlers and builds the summary texts of a
 * finished item from the status counters. Attach must follow SetStatus, since with no status it
 * binds nothing. The run page and the command line each have their own summary line, and both end
 * with the same shortfall text.
 */
#include "engine/run/UConvertOutputer.h"

#include "engine/run/UConvertStatus.h"
#include "foundation/UTimeUtil.h"

void TConvertOutputer::Attach()
{
    if (Status == nullptr)
        return;
    // Each handler captures this, so the status calls back into this outputer until the events are
    // bound again.
    Status->OnError = [this](TConvertStatus *) { HandleError(); };
    Status->OnMessage = [this](TConvertStatus *) { HandleMessage(); };
    Status->OnStart = [this](TConvertStatus *) { HandleStart(); };
    Status->OnEnd = [this](TConvertStatus *) { HandleEnd(); };
    Status->OnProgress = [this](TConvertStatus *) { HandleProgress(); };
}

QString TConvertOutputer::ProgressEndText(const TConvertStatus &status)
{
    QString text = QString::number(status.Converted) + QStringLiteral(" records") +
                   QStringLiteral(",    Elapsed: ") + UTimeUtil::FormatElapsed(status.Elapsed());
    // Source and destination are shown only when both are known.
    if (!status.SourceText.isEmpty() && !status.DestText.isEmpty())
        text += QStringLiteral(".    ") + status.SourceText + QStringLiteral(",    ") + status.DestText;
    // With 3 errors the text goes on ".    3 rows can not convert." and then any shortfall.
    text += QStringLiteral(".    ");
    if (status.ErrorCount > 0)
        text += QString::number(status.ErrorCount) + QStringLiteral(" rows can not convert.");
    return text + ShortfallText(status, QStringLiteral("    "));
}

QString TConvertOutputer::EndNotice(const TConvertStatus &status)
{
    QString note;
    // A non-empty error text adds a pointer to the log; with no error text and no message the
    // notice is empty.
    if (!status.ErrorText.isEmpty())
        note = QStringLiteral("Error, please see log.    ");
    return note + status.Message;
}

QString TConvertOutputer::ShortfallText(const TConvertStatus &status, const QString &separator)
{
    QString text;
    if (status.Unmatched > 0)
        text += separator + QString::number(status.Unmatched) + QStringLiteral(" rows matched no target row.");
    if (status.NotWritten > 0)
        text += separator + QString::number(status.NotWritten) +
                QStringLiteral(" rows were written but not stored: their commit failed.");
    return text;
}

QString TConvertOutputer::LogEndText(const TConvertStatus &status)
{
    QString text = QString::number(status.Converted) + QStringLiteral(" records") +
                   QStringLiteral("    Elapsed: ") + UTimeUtil::FormatElapsed(status.Elapsed());
    if (status.ErrorCount > 0)
        text += QStringLiteral(".  ") + QString::number(status.ErrorCount) +
                QStringLiteral(" rows can not convert.");
    return text + ShortfallText(status, QStringLiteral(".  "));
}
