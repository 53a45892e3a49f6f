#include "app/forms/UUrlOpener.h"

#include "foundation/UUserDialogs.h"

#include <QDesktopServices>

namespace {
UUrlOpener::TOpener &Installed()
{
    static UUrlOpener::TOpener opener;
    return opener;
}
} // namespace

void UUrlOpener::Install(TOpener opener)
{
    Installed() = std::move(opener);
}

bool UUrlOpener::Open(const QUrl &url)
{
    return Installed() ? Installed()(url) : QDesktopServices::openUrl(url);
}

bool UUrlOpener::OpenOrTell(const QUrl &url, const QString &what)
{
    if (Open(url))
        return true;
    const QString where = url.isLocalFile() ? url.toLocalFile() : url.toString();
    UUserDialogs::ShowMessage(what + QStringLiteral(" could not be opened: ") + where +
                                  QStringLiteral("\nNo program on this desktop opens it."),
                              mtWarning);
    return false;
}
