#include "app/forms/UHyperLink.h"

#include "app/forms/UUrlOpener.h"
#include "foundation/UUserDialogs.h"

#include <QMouseEvent>
#include <QUrl>

namespace {
// A failed open on this desktop says no more than that it failed, which mostly means that no
// program handles the URL: the result the shell gave for that.
constexpr int NoAssociation = 31;
constexpr int Opened = 33;
} // namespace

THyperLink::THyperLink(QWidget *parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
    QFont linkFont = font();
    linkFont.setPointSize(8);
    linkFont.setUnderline(true);
    setFont(linkFont);
    SetLinkColor(Qt::blue);
}

void THyperLink::SetLinkColor(const QColor &color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    setPalette(colors);
}

void THyperLink::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    emit Clicked();
    if (m_url.isEmpty())
        return;
    OpenLink(m_url);
    SetLinkColor(QColor(0x80, 0x00, 0x80));
}

int THyperLink::OpenLink(const QString &url)
{
    if (UUrlOpener::Open(QUrl(url)))
        return Opened;
    UUserDialogs::ShowMessage(OpenErrorText(NoAssociation), mtError);
    return NoAssociation;
}

QString THyperLink::OpenErrorText(int resultCode)
{
    switch (resultCode) {
    case 0:
        return QStringLiteral("The operating system is out of memory or resources.");
    case 2:
        return QStringLiteral("The specified file was not found.");
    case 3:
        return QStringLiteral("The specified path was not found.");
    case 5:
        return QStringLiteral("The operating system denied access to the specified file.");
    case 8:
        return QStringLiteral("There was not enough memory to complete the operation.");
    case 11:
        return QStringLiteral("The .EXE file is invalid (non-Win32 .EXE or error in .EXE image");
    case 26:
        return QStringLiteral("A sharing violation occurred.");
    case 27:
        return QStringLiteral("The filename association is incomplete or invalid.");
    case 28:
        return QStringLiteral("The DDE transaction could not be completed because the request timed out.");
    case 29:
        return QStringLiteral("The DDE transaction failed.");
    case 30:
        return QStringLiteral("The DDE transaction could not be completed because other DDE transactions "
                              "were being processed.");
    case 31:
        return QStringLiteral("There is no application associated with the given filename extension.");
    case 32:
        return QStringLiteral("The specified dynamic-link library was not found.");
    default:
        return QStringLiteral("Unknownrror in ShellExecte.");
    }
}
