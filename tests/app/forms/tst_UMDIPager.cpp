// The MDI frame's tabs on real widgets offscreen: a tab per child, the neighbour shown when
// one closes (from the tab menu or from the window itself), the strip hidden with no child,
// renaming through the dialog, and a child that fails while it is made.

#include "app/forms/UMDIFormManager.h"
#include "app/forms/UMDIPager.h"
#include "app/forms/UTabRenameDlg.h"
#include "foundation/UException.h"
#include "tests/support/TAccessibleNames.h"
#include "tests/support/TModalDriver.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/UScreenshot.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Finds a popup-menu entry by its object name; findChild searches all descendants of the menu, not
// only its direct children.
QAction *MenuItem(TMDIPager *pager, const char *name)
{
    return pager->PopupMenu()->findChild<QAction *>(QString::fromLatin1(name));
}
} // namespace

class TestMDIPager : public QObject
{
    Q_OBJECT

private:
    // The frame owns the tab bar and the MDI area through Qt parenting, so resetting it deletes
    // both; m_tabs and m_area only point into it.
    std::unique_ptr<QWidget> m_frame;
    QTabBar *m_tabs = nullptr;
    QMdiArea *m_area = nullptr;
    // Built over the area and the tab bar of this frame; cleanup resets it before the frame so it
    // goes while the widgets it was given still exist.
    std::unique_ptr<TMDIFormManager> m_manager;

    // The pager comes from the manager, so it is reachable only between init and cleanup.
    TMDIPager *Pager() const { return m_manager->Pager(); }

    // Tab texts in strip order, left to right, so a comparison checks the order as well as the
    // captions.
    QStringList Captions() const
    {
        QStringList captions;
        for (int i = 0; i < m_tabs->count(); ++i)
            captions << m_tabs->tabText(i);
        return captions;
    }

    // The active subwindow's widget is named "first", "second" or "third" by OpenThree, so this
    // tells which child is in front; it gives an empty string when no subwindow is active.
    QString ActiveChild() const
    {
        QMdiSubWindow *active = m_area->activeSubWindow();
        return active != nullptr ? active->widget()->objectName() : QString();
    }

    // Opens three children in this order, so tab 0 is "first Query" and tab 2 is the newest; each
    // child's object name is the first word of its caption, which closingShowsTheTabBefore
    // compares with the first word of the current tab's text.
    void OpenThree()
    {
        for (const char *name : {"first", "second", "third"}) {
            QWidget *child = Pager()->NewChild<QWidget>(QString::fromLatin1(name) + QStringLiteral(" Query"));
            child->setObjectName(QString::fromLatin1(name));
        }
    }

    // Right click on the tab, as a person opens its menu.
    void OpenMenuOn(int tab)
    {
        // The menu is hidden again at once; the entries triggered afterwards still act on the tab
        // clicked here, as the close and rename tests show with tab 1.
        Pager()->ContextPopup(m_tabs->tabRect(tab).center());
        QVERIFY(Pager()->PopupMenu()->isVisible());
        Pager()->PopupMenu()->hide();
    }

private slots:
    // Runs before every test function and every data row, so each one starts with a fresh frame
    // and no child. The strip is hidden before the manager is built, matching the state with no
    // child. The test waits for exposure so that visibility checks and mouse clicks reach a mapped
    // window.
    void init()
    {
        m_frame = std::make_unique<QWidget>();
        m_frame->resize(700, 500);
        auto *layout = new QVBoxLayout(m_frame.get());
        m_tabs = new QTabBar(m_frame.get());
        m_tabs->setObjectName(QStringLiteral("pgcChild"));
        m_area = new QMdiArea(m_frame.get());
        layout->addWidget(m_tabs);
        layout->addWidget(m_area);
        m_tabs->hide();
        m_manager = std::make_unique<TMDIFormManager>(m_area, m_tabs);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    }

    void cleanup()
    {
        // Drivers stop first so that no dialog handler from the finished test runs while the
        // manager and frame are torn down.
        TModalDriver::StopAll();
        m_manager.reset();
        m_frame.reset();
    }

    void opensEachChildMaximisedWithItsTab()
    {
        OpenThree();
        QCOMPARE(Captions(), QStringList({"first Query", "second Query", "third Query"}));
        QCOMPARE(m_manager->PageCount(), 3);
        QVERIFY(m_tabs->isVisible());
        // The newest child's tab becomes current: index 2 of tabs 0 to 2.
        QCOMPARE(m_tabs->currentIndex(), 2);
        QCOMPARE(ActiveChild(), QStringLiteral("third"));
        QVERIFY(m_area->activeSubWindow()->isMaximized());
        UScreenshot::Save(m_frame.get(), QStringLiteral("MDIFrame"));

        // A click on a tab brings its window to the front, also after the user tiled them.
        m_area->tileSubWindows();
        QTest::mouseClick(m_tabs, Qt::LeftButton, {}, m_tabs->tabRect(0).center());
        QCOMPARE(ActiveChild(), QStringLiteral("first"));
        QVERIFY(m_area->subWindowList().first()->isVisible());
        // Pages are addressed by tab index, so page 1 is the second child opened.
        m_manager->SetActivePage(1);
        QCOMPARE(ActiveChild(), QStringLiteral("second"));
    }

    // Each row gives the tab closed, the way it is closed, the captions left and the first word of
    // the child expected in front. Closing tab 1 shows tab 0, closing tab 2 shows tab 1, and
    // closing tab 0 wraps round to the last tab.
    void closingShowsTheTabBefore_data()
    {
        QTest::addColumn<int>("closed");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("shown");
        QTest::newRow("first from the menu: the last")
            << 0 << "menu" << QStringList({"second Query", "third Query"}) << "third";
        QTest::newRow("second from the menu: the first")
            << 1 << "menu" << QStringList({"first Query", "third Query"}) << "first";
        QTest::newRow("first by its frame: the last")
            << 0 << "frame" << QStringList({"second Query", "third Query"}) << "third";
        QTest::newRow("third by the form itself: the second")
            << 2 << "form" << QStringList({"first Query", "second Query"}) << "second";
    }

    void closingShowsTheTabBefore()
    {
        QFETCH(int, closed);
        QFETCH(QString, from);
        QFETCH(QStringList, left);
        QFETCH(QString, shown);
        OpenThree();
        // "menu" goes through the tab's popup menu, "frame" closes the MDI subwindow, and any
        // other value closes the child widget inside it.
        if (from == QLatin1String("menu")) {
            OpenMenuOn(closed);
            MenuItem(Pager(), "CloseItem")->trigger();
        } else if (from == QLatin1String("frame")) {
            Pager()->ChildOfTab(closed)->close();
        } else {
            Pager()->ChildOfTab(closed)->widget()->close();
        }
        // The comparison is retried while events are processed, because the tab can be removed
        // after close() returns.
        QTRY_COMPARE(Captions(), left);
        QCOMPARE(m_area->subWindowList().size(), 2);
        // The text before the first blank: "third Query" gives "third".
        QCOMPARE(m_tabs->tabText(m_tabs->currentIndex()).section(QLatin1Char(' '), 0, 0), shown);
        QCOMPARE(ActiveChild(), shown);
    }

    void noChildHidesTheStripAndANewOneShowsIt()
    {
        Pager()->NewChild<QWidget>(QStringLiteral("only"));
        QVERIFY(m_tabs->isVisible());
        m_area->subWindowList().first()->close();
        // With the last child gone, the strip is hidden as well as emptied.
        QTRY_COMPARE(m_tabs->count(), 0);
        QVERIFY(!m_tabs->isVisible());
        Pager()->NewChild<QWidget>(QStringLiteral("again"));
        QVERIFY(m_tabs->isVisible());

        // CloseAll removes the subwindows before it returns, since the count is compared without
        // retrying; the tabs are given time to follow.
        OpenThree();
        m_manager->CloseAll();
        QCOMPARE(m_area->subWindowList().size(), 0);
        QTRY_COMPARE(m_tabs->count(), 0);
    }

    // Typed text is taken untrimmed, so "  Orders " becomes the caption as typed, while text of
    // blanks alone leaves the old caption. Cancel also leaves it.
    void renamesTabAndWindow_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("caption");
        QTest::newRow("new name") << "Orders" << true << "Orders";
        QTest::newRow("blanks kept around a name") << "  Orders " << true << "  Orders ";
        QTest::newRow("only blanks change nothing") << "   " << true << "second Query";
        QTest::newRow("cancel changes nothing") << "Orders" << false << "second Query";
    }

    void renamesTabAndWindow()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(QString, caption);
        OpenThree();
        OpenMenuOn(1);
        QString shownName;
        QStringList unnamed;
        // Registered before the trigger, because the dialog is modal and the trigger returns only
        // after the handler has clicked a button. Select-all makes the typed text replace the
        // proposed name in the edit.
        TModalDriver::WhenShown(QStringLiteral("TabRenameDlg"), [&](QWidget *dialog) {
            unnamed = TAccessibleNames::Unnamed(dialog);
            shownName = dialog->findChild<QLabel *>(QStringLiteral("lblCurrentName"))->text();
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("edtNewName"));
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            UScreenshot::Save(dialog, QStringLiteral("TabRenameDlg"));
            dialog->findChild<QPushButton *>(QString::fromLatin1(ok ? "OKBtn" : "CancelBtn"))->click();
        });
        MenuItem(Pager(), "RenameItem")->trigger();
        // The label showed the caption of the tab the menu was opened on.
        QCOMPARE(shownName, QStringLiteral("second Query"));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        QCOMPARE(m_tabs->tabText(1), caption);
        QCOMPARE(Pager()->ChildOfTab(1)->widget()->windowTitle(), caption);
        // Renaming changes the caption and window title only; the object name stays.
        QCOMPARE(Pager()->ChildOfTab(1)->widget()->objectName(), QStringLiteral("second"));
    }

    // The scripted dialogs record message boxes, so the error can be read back instead of blocking
    // the test.
    void failingChildLeavesMessageAndNoTab()
    {
        TScriptedUserDialogs dialogs;
        // The factory throws while the child is being made; NewChild then returns nullptr, adds no
        // tab or subwindow and reports exactly one error message.
        QWidget *child = Pager()->NewChild(
            []() -> QWidget * { throw Exception(QStringLiteral("no database")); }, QStringLiteral("broken"));
        QVERIFY(child == nullptr);
        QCOMPARE(m_tabs->count(), 0);
        QCOMPARE(m_area->subWindowList().size(), 0);
        QCOMPARE(dialogs.Messages().size(), 1);
        QVERIFY(dialogs.Messages().first().text.startsWith(
            QStringLiteral("Form create error, please send mail to ")));
        QCOMPARE(dialogs.Messages().first().type, mtError);
    }
};

QTEST_MAIN(TestMDIPager)
#include "tst_UMDIPager.moc"
