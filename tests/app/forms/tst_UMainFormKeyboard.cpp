// The main window by keyboard alone, offscreen, as a person who does not reach for the mouse:
// Alt and a title's letter open its menu, F10 enters the menu bar, a menu item's letter runs
// it (Database Information, Create Batch File, Scheduled Tasks, Help, the Window menu), and
// Shift+F10 pops the object tree's menu. Every menu's items carry letters of
// their own, the captions otherwise as they were.

#include "tests/app/forms/TMainFormFixture.h"
#include "tests/app/forms/TMainFormViews.h"
#include "tests/support/UScreenshot.h"

#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {
// The letter a caption's "&" marks, lower-cased; empty when it marks none.
QString Mnemonic(const QString &text)
{
    for (qsizetype at = text.indexOf(QLatin1Char('&')); at >= 0 && at + 1 < text.size();
         at = text.indexOf(QLatin1Char('&'), at + 2))
        if (text.at(at + 1) != QLatin1Char('&'))
            return text.at(at + 1).toLower();
    return QString();
}

// The menu bar's open menu, or nullptr.
QMenu *OpenMenu(TMainForm &form)
{
    for (QAction *title : form.menuBar()->actions())
        if (title->menu() != nullptr && title->menu()->isVisible())
            return title->menu();
    return nullptr;
}
} // namespace

class TestMainFormKeyboard : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_settings;
    std::unique_ptr<TMainFormFixture> m_fixture;

    // Every item of the menu (and of its submenus) has a letter no other item of its menu has.
    static void VerifyMnemonics(const QMenu *menu)
    {
        QStringList letters;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const QString letter = Mnemonic(action->text());
            QVERIFY2(!letter.isEmpty(), qPrintable(menu->objectName() + QStringLiteral(": ") + action->text()));
            QVERIFY2(!letters.contains(letter),
                     qPrintable(menu->objectName() + QStringLiteral(": ") + action->text() +
                                QStringLiteral(" shares its letter")));
            letters << letter;
            if (action->menu() != nullptr)
                VerifyMnemonics(action->menu());
        }
    }

    // Logged on and shown, the window active as after the start dialog closed.
    void ShowActive(TMainForm &form)
    {
        m_fixture->ShowLoggedOn(form);
        QApplication::setActiveWindow(&form);
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }

private slots:
    void initTestCase() { TMainFormFixture::InitApplication(m_settings.path()); }
    void cleanupTestCase() { TApp::FreeSingleton(); }
    void init() { m_fixture = std::make_unique<TMainFormFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void everyMenuHasItsLetters()
    {
        TMainForm form;
        ShowActive(form);
        QStringList titleLetters;
        for (QAction *title : form.menuBar()->actions()) {
            const QString letter = Mnemonic(title->text());
            QVERIFY2(!letter.isEmpty() && !titleLetters.contains(letter), qPrintable(title->text()));
            titleLetters << letter;
            // The window list is filled as it opens.
            if (title->menu()->objectName() == QLatin1String("mnuWindow"))
                emit title->menu()->aboutToShow();
            VerifyMnemonics(title->menu());
        }
        for (const char *tree : {"pmSourceDBTree", "pmTargetDBTree"})
            VerifyMnemonics(form.findChild<QMenu *>(QLatin1String(tree)));
    }

    void altAndTheLetterOpenAMenu_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Alt+F") << int(Qt::Key_F) << "mnuFile";
        QTest::newRow("Alt+Z") << int(Qt::Key_Z) << "mnuWizard";
        QTest::newRow("Alt+D") << int(Qt::Key_D) << "mnuDatabase";
        QTest::newRow("Alt+T") << int(Qt::Key_T) << "mnuTools";
        QTest::newRow("Alt+W") << int(Qt::Key_W) << "mnuWindow";
        QTest::newRow("Alt+H") << int(Qt::Key_H) << "mnuHelp";
    }
    void altAndTheLetterOpenAMenu()
    {
        QFETCH(int, key);
        QFETCH(QString, menu);
        TMainForm form;
        ShowActive(form);
        QTest::keyClick(&form, Qt::Key(key), Qt::AltModifier);
        QTRY_VERIFY(OpenMenu(form) != nullptr);
        QCOMPARE(OpenMenu(form)->objectName(), menu);
        UScreenshot::Save(&form, QStringLiteral("MainForm-") + menu);
        QTest::keyClick(OpenMenu(form), Qt::Key_Escape);
        QTRY_VERIFY(OpenMenu(form) == nullptr);
    }

    // F10, then the arrow keys from menu to menu.
    void f10EntersTheMenuBar()
    {
        TMainForm form;
        ShowActive(form);
        QTest::keyClick(&form, Qt::Key_F10);
        QTRY_VERIFY(OpenMenu(form) != nullptr);
        QCOMPARE(OpenMenu(form)->objectName(), QStringLiteral("mnuFile"));
        QTest::keyClick(OpenMenu(form), Qt::Key_Right);
        QTRY_COMPARE(OpenMenu(form) != nullptr ? OpenMenu(form)->objectName() : QString(),
                     QStringLiteral("mnuWizard"));
        UScreenshot::Save(&form, QStringLiteral("MainForm-F10"));
        QTest::keyClick(OpenMenu(form), Qt::Key_Escape);
    }

    void aMenuLetterRunsItsCommand_data()
    {
        QTest::addColumn<int>("title");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("window");
        QTest::newRow("Database Information") << int(Qt::Key_D) << int(Qt::Key_I) << "DBInfoDlg";
        QTest::newRow("Create Batch File") << int(Qt::Key_T) << int(Qt::Key_B) << "LogonBatchFileCreateDlg";
        QTest::newRow("Scheduled Tasks") << int(Qt::Key_T) << int(Qt::Key_S) << "TaskListForm";
        QTest::newRow("Show Log") << int(Qt::Key_H) << int(Qt::Key_L) << "LogViewerForm";
        QTest::newRow("About") << int(Qt::Key_H) << int(Qt::Key_A) << "AboutBox";
    }
    void aMenuLetterRunsItsCommand()
    {
        QFETCH(int, title);
        QFETCH(int, item);
        QFETCH(QString, window);
        TMainForm form;
        ShowActive(form);
        bool shown = false;
        TModalDriver::WhenShown(window, [&shown, &window](QWidget *dialog) {
            shown = true;
            UScreenshot::Save(dialog, QStringLiteral("MainForm-key-") + window);
            qobject_cast<QDialog *>(dialog)->reject();
        });
        QTest::keyClick(&form, Qt::Key(title), Qt::AltModifier);
        QTRY_VERIFY(OpenMenu(form) != nullptr);
        QTest::keyClick(OpenMenu(form), Qt::Key(item));
        QTRY_VERIFY(shown);
    }

    void theTreeMenuOpensByKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
    void theTreeMenuOpensByKey()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TMainForm form;
        ShowActive(form);
        auto *tree = Control<QTreeWidget>(&form, "tvSourceDB");
        tree->setFocus();
        QTRY_VERIFY(tree->hasFocus());
        // Down to "Tables" as a person would.
        tree->setCurrentItem(tree->topLevelItem(0));
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("Tables"));
        QMenu *popup = form.findChild<QMenu *>(QStringLiteral("pmSourceDBTree"));
        QTest::keyClick(tree, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(popup->isVisible());
        UScreenshot::Save(popup, QStringLiteral("TreeMenu-key"));
        // Its letter runs the item: Refresh keeps the tree and closes the menu.
        QTest::keyClick(popup, Qt::Key_R);
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(TMainFormViews::Names(tree, QStringLiteral("Tables")), QStringList{QStringLiteral("ORDERS")});
    }
};

QTEST_MAIN(TestMainFormKeyboard)
#include "tst_UMainFormKeyboard.moc"
