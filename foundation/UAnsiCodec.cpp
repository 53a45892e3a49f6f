#include "foundation/UAnsiCodec.h"

#include "foundation/UException.h"

#include <QTextCodec>

#include <atomic>

namespace {
std::atomic<QTextCodec *> &CurrentCodec()
{
    static std::atomic<QTextCodec *> codec{QTextCodec::codecForName("windows-1252")};
    return codec;
}
} // namespace

QString UAnsiCodec::CodePage() { return QString::fromLatin1(CurrentCodec().load()->name()); }

void UAnsiCodec::SetCodePage(const QString &name)
{
    QTextCodec *codec = QTextCodec::codecForName(name.toLatin1());
    if (codec == nullptr)
        throw EArgumentError(QStringLiteral("Unknown code page: ") + name);
    CurrentCodec().store(codec);
}

QString UAnsiCodec::Decode(const QByteArray &bytes) { return CurrentCodec().load()->toUnicode(bytes); }

QByteArray UAnsiCodec::Encode(const QString &text) { return CurrentCodec().load()->fromUnicode(text); }

bool UAnsiCodec::CanEncode(const QString &text) { return CurrentCodec().load()->canEncode(text); }
