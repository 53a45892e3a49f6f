/*
 * Each message becomes a line with the timestamp and a tab in front. A MaxLength of 0 keeps every
 * line; otherwise the text is cut down to its tail at the checks.
 */
#include "foundation/UMemoryLogAppender.h"

#include "foundation/ULogUtil.h"

TMemoryLogAppender::TMemoryLogAppender() : Lines(std::make_unique<TStringList>()) {}

void TMemoryLogAppender::Append(const QString &message)
{
    Lines->Add(ULogUtil::LogTimestamp() + QLatin1Char('\t') + message);
    if (MaxLength == 0)
        return;
    if (AppendCount < 1000) {
        ++AppendCount;
        return;
    }
    AppendCount = 0;
    const QString text = GetText();
    if (text.size() > MaxLength)
        Lines->SetText(QStringLiteral("......") + text.right(MaxLength - 6));
}

QString TMemoryLogAppender::GetText() const { return Lines->Text(); }

void TMemoryLogAppender::Clear() { Lines->Clear(); }
