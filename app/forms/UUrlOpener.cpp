#include "app/forms/UUrlOpener.h"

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
