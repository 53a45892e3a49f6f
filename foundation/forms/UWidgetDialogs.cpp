/*
 * Implements the user and file dialog interfaces with Qt's message boxes and file dialogs, each
 * parented to ParentWindow. InstallAll hands function-local static instances of both to
 * UUserDialogs and UFileDialogs, so they live until the process ends and a repeated call installs
 * the same objects.
 */
#include "foundation/forms/UWidgetDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {
QString Caption()
{
    return QApplication::applicationDisplayName();
}
} // namespace

QWidget *UWidgetDialogs::ParentWindow()
{
    // A modal dialog comes first, since it, not the window beneath, is what the person is working
    // in; with neither, the box gets no parent.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void UWidgetDialogs::InstallAll()
{
    static TWidgetUserDialogs userDialogs;
    static TWidgetFileDialogs fileDialogs;
    UUserDialogs::Install(&userDialogs);
    UFileDialogs::Install(&fileDialogs);
}

void TWidgetUserDialogs::ShowMessage(const QString &text, TMsgDlgType type)
{
    // Information is the starting icon, so a type outside the four cases still gets a box.
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (type) {
    case mtWarning:
        icon = QMessageBox::Warning;
        break;
    case mtError:
        icon = QMessageBox::Critical;
        break;
    case mtInformation:
        icon = QMessageBox::Information;
        break;
    case mtConfirmation:
        icon = QMessageBox::Question;
        break;
    }
    QMessageBox box(icon, Caption(), text, QMessageBox::Ok, UWidgetDialogs::ParentWindow());
    box.setObjectName(QStringLiteral("UserMessage"));
    box.exec();
}

namespace {
// The question box; true when the person pressed `yes`.
bool Ask(const QString &text, QMessageBox::StandardButton yes, QMessageBox::StandardButton no)
{
    QMessageBox box(QMessageBox::Question, Caption(), text, yes | no, UWidgetDialogs::ParentWindow());
    box.setObjectName(QStringLiteral("UserQuestion"));
    // The positive button is the default, so Enter answers yes; any other result, closing the box
    // included, reads as false.
    box.setDefaultButton(yes);
    return box.exec() == yes;
}
} // namespace

bool TWidgetUserDialogs::Confirm(const QString &text)
{
    return Ask(text, QMessageBox::Yes, QMessageBox::No);
}

bool TWidgetUserDialogs::ConfirmOkCancel(const QString &text)
{
    return Ask(text, QMessageBox::Ok, QMessageBox::Cancel);
}

QString TWidgetFileDialogs::OpenFileName(const QString &caption, const QString &dir, const QString &filter)
{
    // An empty string means the person cancelled.
    return QFileDialog::getOpenFileName(UWidgetDialogs::ParentWindow(), caption, dir, filter);
}

QString TWidgetFileDialogs::SaveFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getSaveFileName(UWidgetDialogs::ParentWindow(), caption, dir, filter);
}

QString TWidgetFileDialogs::ExistingDirectory(const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(UWidgetDialogs::ParentWindow(), caption, dir);
}
