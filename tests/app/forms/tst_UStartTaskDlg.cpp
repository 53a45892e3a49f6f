// The start dialog, the dialog factory's once-at-start rule and the about box, offscreen:
// what each link starts, the recent files read from the registry, the show-at-start
// setting as it is stored, and the version line.

#include "app/forms/UAboutBox.h"
#include "app/forms/UAppSettings.h"
#include "app/forms/UDialogFactory.h"
#include "app/forms/UStartTaskDlg.h"
#include "app/forms/UVersionLabel.h"
#include "engine/model/UMostRecentList.h"
#include "foundation/URegistryUtil.h"
#include "foundation/UVersionUtil.h"
#include "tests/app/forms/TOpenedUrls.h"
#include "tests/support/TAccessibleNames.h"
#include "tests/support/TModalDriver.h"
#include "tests/support/UScreenshot.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {
// Records what the dialog asked the main window to start.
class TRecordingHost : public IStartTaskHost
{
public:
    QStringList Calls;
    void RunWizard(const QString &convertType) override { Calls << QStringLiteral("wizard ") + convertType; }
    void RunOpenSession(const QString &convertType) override
    {
        Calls << QStringLiteral("open ") + convertType;
    }
    void OpenSession(const QString &convertType, const QString &fileName) override
    {
        Calls << QStringLiteral("file ") + convertType + QLatin1Char(' ') + fileName;
    }
};

template <class T> T *Find(QWidget *form, const QString &name)
{
    T *control = form->findChild<T *>(name);
    if (control == nullptr)
        qFatal("no control %s", qPrintable(name));
    return control;
}

void ClickLink(QWidget *link)
{
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(4, link->height() / 2));
}
} // namespace

class TestStartTaskDlg : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    TRecordingHost m_host;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }

    void init()
    {
        TRegistryFacade::DeleteKey(QStringLiteral("Software"));
        TAppSettings::Load();
        m_host.Calls.clear();
    }

    void cleanup() { TModalDriver::StopAll(); }

    void showsEveryLinkAndTheSetting()
    {
        TStartTaskDlg dialog(m_host);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Start a task - Quillmere"));
        QCOMPARE(dialog.size(), QSize(634, 452));
        const QStringList captions = {"Table To Table", "Query To Table", "Tables To Tables",
                                      "Similar Tables To Table"};
        const QStringList wizards = {"lblWizardTable", "lblWizardQuery", "lblWizardAllTables",
                                     "lblWizardSimilar"};
        const QStringList sessions = {"lblSessionTable", "lblSessionQuery", "lblSessionAll",
                                      "lblSessionSimilar"};
        for (int index = 0; index < 4; ++index) {
            QCOMPARE(Find<QLabel>(&dialog, wizards.at(index))->text(), captions.at(index));
            QCOMPARE(Find<QLabel>(&dialog, sessions.at(index))->text(), captions.at(index));
        }
        QCheckBox *notShow = Find<QCheckBox>(&dialog, QStringLiteral("chkNotShow"));
        QCOMPARE(notShow->text(), QStringLiteral("Do not show on start"));
        QVERIFY(!notShow->isChecked());
        QCOMPARE(Find<QPushButton>(&dialog, QStringLiteral("btnClose"))->text(), QStringLiteral("Close"));
        // The picture buttons too are named as their links and the menu name their commands.
        QVERIFY2(TAccessibleNames::Unnamed(&dialog).isEmpty(),
                 qPrintable(TAccessibleNames::Unnamed(&dialog).join(", ")));
        QCOMPARE(Find<QToolButton>(&dialog, QStringLiteral("imgWizardTable"))->accessibleName(),
                 QStringLiteral("Table To Table Copy"));
        QCOMPARE(Find<QToolButton>(&dialog, QStringLiteral("imgSessionAll"))->accessibleName(),
                 QStringLiteral("Tables To Tables Session"));
        UScreenshot::Save(&dialog, QStringLiteral("StartTaskDlg"));
        QTest::mouseClick(Find<QPushButton>(&dialog, QStringLiteral("btnClose")), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QVERIFY(m_host.Calls.isEmpty());
    }

    void eachLinkStartsItsKindAndCloses_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("call");
        QTest::newRow("table wizard") << "lblWizardTable"
                                      << "wizard TableToTable";
        QTest::newRow("query wizard image") << "imgWizardQuery"
                                            << "wizard QueryToTable";
        QTest::newRow("all tables wizard") << "lblWizardAllTables"
                                           << "wizard TableSetToTableSet";
        QTest::newRow("similar wizard image") << "imgWizardSimilar"
                                              << "wizard TableSetToTable";
        QTest::newRow("table session") << "lblSessionTable"
                                       << "open TableToTable";
        QTest::newRow("query session image") << "imgSessionQuery"
                                             << "open QueryToTable";
        QTest::newRow("all tables arrow face") << "btnAllSessions"
                                               << "open TableSetToTableSet";
        QTest::newRow("similar arrow face") << "JvArrowButton1"
                                            << "open TableSetToTable";
    }
    void eachLinkStartsItsKindAndCloses()
    {
        QFETCH(QString, control);
        QFETCH(QString, call);
        TStartTaskDlg dialog(m_host);
        dialog.show();
        QWidget *widget = Find<QWidget>(&dialog, control);
        if (auto *button = qobject_cast<QToolButton *>(widget))
            button->click();
        else
            ClickLink(widget);
        QCOMPARE(m_host.Calls, QStringList{call});
        QVERIFY(!dialog.isVisible());
    }

    void recentFilesOpenInTheirKind_data()
    {
        QTest::addColumn<QString>("subKey");
        QTest::addColumn<QString>("convertType");
        QTest::addColumn<QString>("arrow");
        QTest::newRow("table") << "TableSessions"
                               << "TableToTable"
                               << "btnTableSessions";
        QTest::newRow("query") << "QuerySessions"
                               << "QueryToTable"
                               << "btnQuerySessions";
        QTest::newRow("all tables") << "AllSessions"
                                    << "TableSetToTableSet"
                                    << "btnAllSessions";
        QTest::newRow("similar") << "SimilarTablesSessions"
                                 << "TableSetToTable"
                                 << "JvArrowButton1";
    }
    void recentFilesOpenInTheirKind()
    {
        QFETCH(QString, subKey);
        QFETCH(QString, convertType);
        QFETCH(QString, arrow);
        TMostRecentList list;
        list.SetKeyPath(TMostRecentList::ProductKey() + subKey);
        list.Add(QStringLiteral("/data/older.x"));
        list.Add(QStringLiteral("/data/R&D nightly.x"));
        TStartTaskDlg dialog(m_host);
        dialog.show();
        QMenu *menu = Find<QToolButton>(&dialog, arrow)->menu();
        QVERIFY(menu != nullptr);
        QCOMPARE(menu, dialog.SessionsMenu(convertType));
        const QList<QAction *> items = menu->actions();
        QCOMPARE(items.size(), 2);
        // Newest first, and an "&" in a name is shown, not taken as an accelerator.
        QCOMPARE(items.at(0)->text(), QStringLiteral("/data/R&&D nightly.x"));
        QCOMPARE(items.at(1)->text(), QStringLiteral("/data/older.x"));
        // The other kinds' lists are empty.
        for (const QString other : {"TableToTable", "QueryToTable", "TableSetToTableSet", "TableSetToTable"})
            if (other != convertType)
                QVERIFY(dialog.SessionsMenu(other)->actions().isEmpty());
        items.at(0)->trigger();
        QCOMPARE(m_host.Calls, QStringList{QStringLiteral("file ") + convertType + " /data/R&D nightly.x"});
        QVERIFY(!dialog.isVisible());
    }

    void notShowIsStoredAndShowsOnceAtStart()
    {
        // No value stored: shown once per run, however often the main window asks.
        TDialogFactory factory(m_host, nullptr);
        int shown = 0;
        auto closeWhenShown = [&shown] {
            TModalDriver::WhenShown(QStringLiteral("StartTaskDlg"), [&shown](QWidget *window) {
                ++shown;
                auto *check = Find<QCheckBox>(window, QStringLiteral("chkNotShow"));
                QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
                QTest::mouseClick(Find<QPushButton>(window, QStringLiteral("btnClose")), Qt::LeftButton);
            });
        };
        closeWhenShown();
        factory.ShowStartDialogOnce();
        QCOMPARE(shown, 1);
        QVERIFY(factory.StartShown());
        QCOMPARE(TRegistryFacade::ReadString(TAppSettings::RegistryKey(), QStringLiteral("NotShowLaunch")),
                 QStringLiteral("-1"));
        factory.ShowStartDialogOnce();
        QCOMPARE(shown, 1);

        // The next run reads the setting and does not show it at start.
        TAppSettings::Load();
        QVERIFY(!TAppSettings::ShowLaunch());
        TDialogFactory nextRun(m_host, nullptr);
        nextRun.ShowStartDialogOnce();
        QCOMPARE(shown, 1);
        QVERIFY(!nextRun.StartShown());

        // The task button shows it regardless, the box ticked; unticking stores "0".
        bool wasTicked = false;
        TModalDriver::WhenShown(QStringLiteral("StartTaskDlg"), [&wasTicked](QWidget *window) {
            auto *check = Find<QCheckBox>(window, QStringLiteral("chkNotShow"));
            wasTicked = check->isChecked();
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
            QTest::mouseClick(Find<QPushButton>(window, QStringLiteral("btnClose")), Qt::LeftButton);
        });
        nextRun.ShowStartDialog();
        QVERIFY(wasTicked);
        QCOMPARE(TRegistryFacade::ReadString(TAppSettings::RegistryKey(), QStringLiteral("NotShowLaunch")),
                 QStringLiteral("0"));
        QVERIFY(TAppSettings::ShowLaunch());
    }

    void notShowReadsTheStoredTexts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("showLaunch");
        QTest::newRow("true as -1") << "-1" << false;
        QTest::newRow("true as text") << "True" << false;
        QTest::newRow("false") << "0" << true;
        QTest::newRow("no Boolean") << "maybe" << true;
        QTest::newRow("empty") << "" << true;
    }
    void notShowReadsTheStoredTexts()
    {
        QFETCH(QString, stored);
        QFETCH(bool, showLaunch);
        TRegistryFacade::WriteString(TAppSettings::RegistryKey(), TAppSettings::NotShowLaunchName(), stored);
        TAppSettings::Load();
        QCOMPARE(TAppSettings::ShowLaunch(), showLaunch);
    }

    void aboutBoxShowsTheBuildAndVersion()
    {
        const QStringList version = UVersionUtil::SplitVersion(UVersionUtil::ProgramVersion());
        const QString expectedVersion = QStringLiteral("Version %1.%2 (Release %3 Build %4)")
                                            .arg(version[0], version[1], version[2], version[3]);
        const QString architecture =
            sizeof(void *) == 8 ? QStringLiteral(" (x64)") : QStringLiteral(" (x86)");
        QString product, versionText, hyperType, link, title;
        TModalDriver::WhenShown(QStringLiteral("AboutBox"), [&](QWidget *window) {
            title = window->windowTitle();
            product = Find<QLabel>(window, QStringLiteral("ProductName"))->text();
            versionText = Find<QLabel>(window, QStringLiteral("Version"))->text();
            hyperType = Find<QLabel>(window, QStringLiteral("HyperType"))->text();
            link = Find<QLabel>(window, QStringLiteral("HyperLink1"))->text();
            UScreenshot::Save(window, QStringLiteral("AboutBox"));
            QTest::mouseClick(Find<QPushButton>(window, QStringLiteral("OKButton")), Qt::LeftButton);
        });
        TDialogFactory factory(m_host, nullptr);
        factory.ShowAbout();
        QCOMPARE(title, QStringLiteral("About"));
        QCOMPARE(product, QStringLiteral("Quillmere") + architecture);
        QCOMPARE(versionText, expectedVersion);
        // The factory sets no link row.
        QCOMPARE(hyperType, QString());
        QCOMPARE(link, QString());

        // Any other file named still shows the program's own version.
        TVersionLabel label;
        label.SetMask(QStringLiteral("%s-%s-%s-%s"));
        label.SetFileName(QStringLiteral("/usr/bin/env"));
        QCOMPARE(label.text(), version.join(QLatin1Char('-')));
        QCOMPARE(TVersionLabel::FormatVersion(QStringLiteral("v%s.%s"), {"1", "2", "3", "4"}),
                 QStringLiteral("v1.2"));
    }

    void aboutBoxLinkOpensThePageOrAMail_data()
    {
        QTest::addColumn<QString>("hyperType");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("homepage") << "Homepage:"
                                  << "https://quillmere.example/"
                                  << QStringList{"https://quillmere.example/"};
        QTest::newRow("support") << "Support:"
                                 << "help@quillmere.example" << QStringList{"mailto:help@quillmere.example"};
        QTest::newRow("other") << "Phone:"
                               << "555" << QStringList{};
    }
    void aboutBoxLinkOpensThePageOrAMail()
    {
        QFETCH(QString, hyperType);
        QFETCH(QString, url);
        QFETCH(QStringList, opened);
        TOpenedUrls urls;
        TAboutBox box;
        Find<QLabel>(&box, QStringLiteral("HyperType"))->setText(hyperType);
        QLabel *link = Find<QLabel>(&box, QStringLiteral("HyperLink1"));
        link->setText(url);
        box.show();
        ClickLink(link);
        QCOMPARE(urls.Urls, opened);
    }
};

QTEST_MAIN(TestStartTaskDlg)
#include "tst_UStartTaskDlg.moc"
