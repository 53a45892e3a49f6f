#pragma once
// The main window's tests on the SQLite test kind: the application object made once as the
// program makes it, a source and a target SQLite file per test, and the logon through the
// two-tab window as a person logs on.

#include "app/forms/UAppFormsClassInit.h"
#include "app/forms/UAppSettings.h"
#include "app/forms/UDBConvertFormManager.h"
#include "app/forms/ULogonBatchFileCreateDlg.h"
#include "app/forms/UMDIPager.h"
#include "app/forms/UMainForm.h"
#include "app/forms/USqlForm.h"
#include "database/UDBLogon.h"
#include "database/UDBObjectFactory.h"
#include "database/forms/UDBToDBLogonForm.h"
#include "engine/model/UConvertSessionObjectFactory.h"
#include "foundation/URegistryUtil.h"
#include "platform/sqlite/SQLiteUniProvider.h"
#include "tests/app/TProgramFixture.h"
#include "tests/app/UTestKindQuillmere.h"
#include "tests/app/forms/TMainFormViews.h"
#include "tests/app/tasks/TFormDriver.h"
#include "tests/support/TModalDriver.h"
#include "tests/testkind/engine/UTestKindEngine.h"
#include "tests/testkind/forms/USqliteLogonForm.h"
#include "wizard/forms/UWizardFormsClassInit.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

// The window's action of that name; a test that names a missing one stops at once.
inline QAction *Action(QWidget *form, const QString &name)
{
    auto *action = form->findChild<QAction *>(name);
    if (action == nullptr)
        qFatal("no action %s", qPrintable(name));
    return action;
}

class TMainFormFixture : public TProgramFixture
{
public:
    // Once per test program, settings kept under `settingsFolder`; TApp::FreeSingleton ends it.
    static void InitApplication(const QString &settingsFolder)
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder);
        TSQLiteUniProvider::Register();
        UTestKind::RegisterEngineClasses();
        TSqliteLogonForm::Register();
        UAppFormsClassInit::RegisterClasses();
        TTestKindQuillmere::Instance();
        UWizardFormsClassInit::RegisterClasses(*SessionObjectFactory);
        UWizardFormsClassInit::RegisterPages(*SessionObjectFactory);
    }

    // Every test starts from empty settings.
    TMainFormFixture()
    {
        TRegistryFacade::DeleteKey(QStringLiteral("Software"));
        TAppSettings::Load();
    }

    // No wait reaches into the next test, and both databases are logged off.
    ~TMainFormFixture()
    {
        TModalDriver::StopAll();
        for (TDBObjectFactory *database : {SourceDBObject, TargetDBObject})
            database->GetDBLogon()->Logoff();
    }

    // Both sides through the two-tab window as a person logs on: each file typed, Connect,
    // then Ok.
    void LogOnWhenAsked()
    {
        TModalDriver::WhenShown(QStringLiteral("DBToDBLogonForm"), [this](QWidget *window) {
            auto *logon = qobject_cast<TDBToDBLogonForm *>(window);
            QTabWidget *tabs = Control<QTabWidget>(window, "pgcDB");
            const QList<std::pair<TDBLogonForm *, QString>> sides = {{logon->SourceForm(), Source->Path},
                                                                     {logon->TargetForm(), Target->Path}};
            for (int side = 0; side < 2; ++side) {
                tabs->setCurrentIndex(side);
                QLineEdit *edit = Control<QLineEdit>(sides[side].first, "edtDatabase");
                edit->clear();
                QTest::keyClicks(edit, sides[side].second);
                // Each side's own button: both forms name theirs alike.
                QTest::mouseClick(Control<QPushButton>(sides[side].first, "btnConnect"), Qt::LeftButton);
            }
            Click(window, "btConnect");
        });
    }

    void LogOnNow(TMainForm &form)
    {
        LogOnWhenAsked();
        form.actLogon->trigger();
        QVERIFY(form.actLogoff->isEnabled());
    }

    // Shown as the program shows it: the logon asked for by itself, then the start dialog
    // closed.
    void ShowLoggedOn(TMainForm &form)
    {
        LogOnWhenAsked();
        bool startShown = false;
        TMainFormViews::CloseStartDialogWhenShown(startShown);
        form.show();
        QTRY_VERIFY(startShown);
        QVERIFY(form.actLogoff->isEnabled());
    }

    static QStringList TabTexts(const TMainForm &form)
    {
        QStringList texts;
        for (int tab = 0; tab < form.ChildTabs()->count(); ++tab)
            texts << form.ChildTabs()->tabText(tab);
        return texts;
    }

    static TSqlForm *SqlWindowOfTab(const TMainForm &form, int tab)
    {
        QMdiSubWindow *child = form.FormManager().Pager()->ChildOfTab(tab);
        return child != nullptr ? qobject_cast<TSqlForm *>(child->widget()) : nullptr;
    }
};
