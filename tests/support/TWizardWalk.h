#pragma once
// Walks a copy wizard's pages as a person would: lists opened and their entry clicked, boxes
// of a grid clicked, Next pressed, and the run page's save dialog answered once it shows.
// Shared by every test that walks a wizard, whether the test makes the wizard itself or the
// main window's menu does.

#include "foundation/forms/UElidedLabel.h"
#include "tests/support/TFormControls.h"
#include "tests/support/TModalDriver.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "wizard/forms/framework/UConvertWizard.h"
#include "wizard/forms/framework/UFieldMapController.h"
#include "wizard/forms/framework/UGridCells.h"
#include "wizard/forms/framework/USessionSaveDlg.h"
#include "wizard/forms/framework/UWizardDlg.h"
#include "wizard/forms/pages/UConvertWizards.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace UWizardWalk {
// The wizard of the convert type, shown on its first page as a person meets it.
inline std::unique_ptr<TConvertWizard> NewShownWizard(const QString &convertType,
                                                      TConvertSessionObjectFactory *factory)
{
    auto wizard = UConvertWizards::NewWizard(convertType, factory);
    wizard->Host()->ShowPage(wizard->Dialogs().front());
    wizard->Host()->show();
    return wizard;
}

// As a person does: open the list and click the entry.
inline void Choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(combo->objectName() + QStringLiteral(" has no ") + text));
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    const QRect entry = list->visualRect(list->model()->index(index, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    QCOMPARE(combo->currentText(), text);
}

// Picks an entry of a list by the keyboard, as a person without a mouse would.
inline void PickByKeys(QComboBox &list, const QString &text)
{
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Home);
    for (int i = 0; i < list.count() && list.currentText() != text; ++i)
        QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.currentText(), text);
}

// The column map's destination list of a row, opened and clicked.
inline void PickDestField(QTableWidget *grid, int row, const QString &name)
{
    grid->setCurrentCell(row, TFieldMapView::DestColumn);
    grid->editItem(grid->item(row, TFieldMapView::DestColumn));
    auto *combo = grid->findChild<QComboBox *>(QStringLiteral("cbbDestField"));
    QVERIFY(combo != nullptr);
    Choose(combo, name);
}

inline int RowOf(const QTableWidget &grid, int column, const QString &text)
{
    for (int row = 0; row < grid.rowCount(); ++row)
        if (UGridCells::Text(grid, row, column) == text)
            return row;
    qFatal("no row %s", qPrintable(text));
    return -1;
}

// A person's click on a row's box.
inline void ClickBox(QTableWidget &grid, int row)
{
    grid.scrollToItem(grid.item(row, 0));
    const QRect cell = grid.visualItemRect(grid.item(row, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 10, cell.center().y()));
}

inline void Next(TWizardDlg *page)
{
    QTest::mouseClick(page->NextButton(), Qt::LeftButton);
}

// The session file's name typed into the save dialog, then Save.
inline void AnswerSaveDialog(const QString &fileName)
{
    TModalDriver::OnNextModalOf<TSessionSaveDlg>([fileName](TSessionSaveDlg *dialog) {
        auto *edit = Find<QLineEdit>(dialog, "edtSessionFile");
        edit->clear();
        QTest::keyClicks(edit, fileName);
        QTest::mouseClick(Find<QPushButton>(dialog, "btnSave"), Qt::LeftButton);
        if (dialog->isVisible())
            QTest::mouseClick(Find<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
    });
}

// The run page as a person sees it: in the frame of every page (its buttons inside it), the
// percent and the message each on a row of their own, and the message whole on its two lines
// or cut with "…", and whole in its hint and in the output.
inline void VerifyRunPageFits(TWizardHost *host)
{
    QCOMPARE(host->size(), QSize(624, 442));
    TWizardDlg *page = host->CurrentPage();
    for (const char *name : {"btnBack", "btnClose", "btnSaveConfig", "btnView"}) {
        auto *button = Find<QPushButton>(page, name);
        QVERIFY2(button->isVisible(), name);
        QVERIFY2(host->rect().contains(QRect(button->mapTo(host, QPoint()), button->size())), name);
    }
    const QString output = Find<QPlainTextEdit>(page, "memOutput")->toPlainText();
    for (const auto &[upper, lower] : {std::pair{"lblNotify", "pbConvert"}, {"lblPercent", "lblMessage"},
                                       {"pbConvert", "lblPercent"}}) {
        const QWidget *above = Find<QWidget>(page, upper);
        QVERIFY2(Find<QWidget>(page, lower)->geometry().top() > above->geometry().bottom(), lower);
    }
    auto *message = Find<TElidedLabel>(page, "lblMessage");
    QVERIFY(!message->text().isEmpty());
    QCOMPARE(message->toolTip(), message->text());
    QVERIFY2(output.contains(message->text()), qPrintable(message->text()));
    // On its two lines the message shows whole, broken only at its gaps, or (one naming a
    // whole query) cut with "…", whole in its hint.
    const QString shown = message->ShownLines().join(TElidedLabel::Gap());
    if (shown != message->text())
        QVERIFY2(shown.endsWith(QChar(0x2026)) && message->text().startsWith(shown.chopped(1)),
                 qPrintable(shown));
}

// Runs the walk on the wizard once the main window shows it. The window is closed afterwards
// even when a check failed, so that a failure reports instead of hanging the test.
inline void WhenWizardShown(std::function<void(TWizardHost *)> walk)
{
    TModalDriver::WhenShown(QStringLiteral("WizardHost"), [walk](QWidget *window) {
        auto *host = qobject_cast<TWizardHost *>(window);
        const auto closer = qScopeGuard([host] {
            if (host->isVisible())
                host->reject();
        });
        walk(host);
    });
}

// The run page's Close, as a person ends the wizard after the copy. Whatever the page asks
// before it closes, it asks once.
inline void CloseFromRunPage(TWizardHost *host, const TScriptedUserDialogs &dialogs)
{
    const qsizetype asked = dialogs.Questions().size();
    QTest::mouseClick(Find<QPushButton>(host->CurrentPage(), "btnClose"), Qt::LeftButton);
    QVERIFY2(dialogs.Questions().size() - asked <= 1,
             qPrintable(dialogs.Questions().join(QLatin1Char('\n'))));
    QVERIFY(!host->isVisible());
}

// Rows as one text each, columns joined by "|", for comparisons that print readably.
inline QStringList Flat(const std::vector<QStringList> &rows)
{
    QStringList result;
    for (const QStringList &row : rows)
        result << row.join(QLatin1Char('|'));
    return result;
}
} // namespace UWizardWalk
