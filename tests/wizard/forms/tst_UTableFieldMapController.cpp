// The column map of the table destination page on SQLite files: columns mapped by name
// (trimmed, cleaned, without case) into a target of another column order, or by position,
// a renamed column mapped by hand through the destination list, the grid's checks with the
// culprit row selected, the update-key check, the mapping line both ways, a session shown
// and saved back unchanged, and a source text "NULL" that arrives as that text.

#include "engine/model/UConvertSession.h"
#include "engine/model/UDestSetOptions.h"
#include "engine/model/UOutputer.h"
#include "engine/model/USourceSetOptions.h"
#include "engine/run/UConvertSessionExecutor.h"
#include "foundation/UException.h"
#include "tests/support/TPartsSession.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/UScreenshot.h"
#include "tests/wizard/TPartsFixture.h"
#include "wizard/forms/pages/USetTableDlg.h"
#include "wizard/forms/parts/UTableFieldMapController.h"
#include "wizard/parts/UFieldsMapStringTranslator.h"
#include "wizard/parts/UTableDestOptions.h"
#include "wizard/parts/UTableSourceOptions.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>

namespace {
// The product hides the NULLIF column.
class TNoNullIfFactory : public TPartsSessionFactory
{
public:
    // Returns false. The tests check that the grid's NULLIF column is hidden, so a source text is
    // never turned into a null through that column.
    bool ShowsNullIfColumn() const override { return false; }
};

// A destination page whose mapping can be switched off.
class TSwitchedMapForm : public QWidget
{
public:
    // Holds only a cbMapColumns check box and a five-column grid named grdFields.
    // switchedOffMapKeepsStoredColumns uses it to drive switching the map on and off.
    TSwitchedMapForm()
    {
        (new QCheckBox(this))->setObjectName(QStringLiteral("cbMapColumns"));
        auto *grid = new QTableWidget(0, 5, this);
        grid->setObjectName(QStringLiteral("grdFields"));
    }
};

// The page type defaults to TSetTableDlg. The column map is shown on the table destination page.
template <typename Form = TSetTableDlg> struct TFieldMapPage
{
    // The constructor binds and wires the controller but loads nothing. Each test fills the grid
    // itself through DestChanged, LoadSessionOptions or SetMappingText. Grid is taken from the
    // package after Bind found it.
    TFieldMapPage(TSourceOptions &source, TDestOptions &dest)
    {
        Package.Bind(&Page);
        Controller.OnChange = [this](QObject *) { ++Changes; };
        Controller.SetSourceOptions(&source);
        Controller.SetDestOptions(&dest);
        Controller.SetUIPackage(&Package);
        Grid = Package.grdFields;
    }
    // Reads each row's destination name through the controller's view rather than the grid cells.
    QStringList Dests() const
    {
        QStringList names;
        for (int row = 0; row < Controller.TableView()->RowCount(); ++row)
            names << Controller.TableView()->GetDestFieldName(row);
        return names;
    }
    QStringList NullIfs() const
    {
        QStringList texts;
        for (int row = 0; row < Controller.TableView()->RowCount(); ++row)
            texts << Controller.TableView()->GetNullIf(row);
        return texts;
    }
    // As a person does: open the row's destination list and click the entry.
    void PickDest(int row, const QString &name)
    {
        // The list of an earlier pick goes first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Making the cell current and editing it creates the row's cbbDestField editor.
        Grid->setCurrentCell(row, TFieldMapView::DestColumn);
        Grid->editItem(Grid->item(row, TFieldMapView::DestColumn));
        auto *combo = Grid->findChild<QComboBox *>(QStringLiteral("cbbDestField"));
        QVERIFY(combo != nullptr);
        // An empty name finds the list's blank entry. dateFieldTakesTheDetectedFormat uses that to
        // clear a row's destination.
        const int target = combo->findText(name);
        QVERIFY(target >= 0);
        // The entry is clicked at the center of its rectangle in the open popup, so the choice
        // goes through the list view the way a person's click does.
        combo->showPopup();
        QAbstractItemView *list = combo->view();
        const QRect entry = list->visualRect(list->model()->index(target, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    }

    Form Page;
    TFieldMapUIPackage Package;
    TTableFieldMapController Controller;
    QTableWidget *Grid = nullptr;
    int Changes = 0;
};
} // namespace

class TestTableFieldMapController : public QObject
{
    Q_OBJECT

private:
    // The fixture and factory are rebuilt in init and released in cleanup.
    std::unique_ptr<TPartsFixture> m_parts;
    std::unique_ptr<TNoNullIfFactory> m_factory;

    // After loading, AfterLoad is called because the session calls it on its models. Without it
    // the part would not be in the state the page sees in the product.
    template <typename T> std::unique_ptr<T> Loaded(const QStringList &lines)
    {
        auto options = m_parts->LoadPart<T>(QStringLiteral("part.uld"), QStringLiteral("Load"), lines);
        // As the session does after loading its models.
        options->AfterLoad();
        return options;
    }

    // Each name is quoted and given the type, and the results are joined by ", ". For example
    // {"A.B", " NAME "} with text gives "A.B" text, " NAME " text, which keeps dots and spaces in
    // the column names.
    static QString Columns(const QStringList &names, const QString &type)
    {
        QStringList columns;
        for (const QString &name : names)
            columns << QLatin1Char('"') + name + QStringLiteral("\" ") + type;
        return columns.join(QStringLiteral(", "));
    }

    // A source table S and a target table T of the given columns.
    void MakeTables(const QStringList &source, const QStringList &target)
    {
        m_parts->Source->Exec(
            QStringLiteral("create table S (%1)").arg(Columns(source, QStringLiteral("text"))));
        m_parts->Target->Exec(
            QStringLiteral("create table T (%1)").arg(Columns(target, QStringLiteral("text"))));
    }

private slots:
    // QSettings in native format for the user scope is pointed at a file in the fixture's folder,
    // so settings read or written during a test stay there. The factory is installed as the global
    // SessionObjectFactory.
    void init()
    {
        m_parts = std::make_unique<TPartsFixture>();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           m_parts->FilePath(QStringLiteral("registry")));
        m_factory = TConvertSessionObjectFactory::Create<TNoNullIfFactory>();
        SessionObjectFactory = m_factory.get();
    }
    // The global pointer is cleared before the factory it points to is destroyed.
    void cleanup()
    {
        SessionObjectFactory = nullptr;
        m_factory.reset();
        m_parts.reset();
    }

    // In the first row, " NAME " is trimmed to NAME and A.B is cleaned to A_B, and both match
    // despite the target's other order. In the by-position row no name matches and the counts are
    // equal, so X and Y take P and Q in order. In the last row nothing matches and the counts
    // differ, so every destination stays blank.
    void autoMapsByName_data()
    {
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QStringList>("target");
        QTest::addColumn<QStringList>("mapped");
        QTest::newRow("trimmed and cleaned, other order")
            << QStringList{"ID", " NAME ", "A.B"} << QStringList{"A_B", "NAME", "ID"}
            << QStringList{"ID", "NAME", "A_B"};
        QTest::newRow("without case")
            << QStringList{"id", "Name"} << QStringList{"NAME", "ID"} << QStringList{"ID", "NAME"};
        QTest::newRow("by position") << QStringList{"X", "Y"} << QStringList{"P", "Q"}
                                     << QStringList{"P", "Q"};
        QTest::newRow("counts differ")
            << QStringList{"X", "Y"} << QStringList{"P", "Q", "R"} << QStringList{"", ""};
    }
    // After DestChanged every row is checked, even those left without a destination. Each source
    // name keeps its original text, such as " NAME ", and the automatic map is not reported as a
    // change.
    void autoMapsByName()
    {
        QFETCH(QStringList, source);
        QFETCH(QStringList, target);
        QFETCH(QStringList, mapped);
        MakeTables(source, target);
        auto sourceOptions = Loaded<TTableSourceOptions>({QStringLiteral("SourceTable=S")});
        auto destOptions = Loaded<TTableDestOptions>({QStringLiteral("DestTable=T")});
        TFieldMapPage<> page(*sourceOptions, *destOptions);
        page.Controller.DestChanged();

        QCOMPARE(page.Dests(), mapped);
        // Mapped or not, no row turns a source text into a null of its own accord.
        QCOMPARE(page.NullIfs(), QStringList(source.size(), QString()));
        QCOMPARE(page.Changes, 0);
        QVERIFY(page.Grid->isColumnHidden(TFieldMapView::NullIfColumn));
        for (int row = 0; row < source.size(); ++row) {
            QVERIFY(page.Controller.TableView()->IsRowChecked(row));
            QCOMPARE(page.Controller.TableView()->GetSourceName(row), source.at(row));
        }
    }

    // ID and CITY match by name; NAME has no match. Validation then fails naming field #2,
    // one-based, and makes row 1, zero-based, the current row.
    void renamedColumnMappedByHand()
    {
        TScriptedUserDialogs dialogs;
        MakeTables({"ID", "NAME", "CITY"}, {"CITY", "FULL_NAME", "ID", "EXTRA"});
        auto sourceOptions = Loaded<TTableSourceOptions>({QStringLiteral("SourceTable=S")});
        auto destOptions = Loaded<TTableDestOptions>({QStringLiteral("DestTable=T")});
        TFieldMapPage<> page(*sourceOptions, *destOptions);
        page.Controller.DestChanged();
        QCOMPARE(page.Dests(), (QStringList{"ID", "", "CITY"}));
        QVERIFY(!page.Controller.ValidateSessionOptions());
        QCOMPARE(dialogs.Messages().last().text, QStringLiteral("please config field #2"));
        QCOMPARE(page.Grid->currentRow(), 1);

        page.Page.show();
        // Picking FULL_NAME fills the gap and counts as a change, and the page then validates.
        page.PickDest(1, QStringLiteral("FULL_NAME"));
        QCOMPARE(page.Dests(), (QStringList{"ID", "FULL_NAME", "CITY"}));
        QVERIFY(page.Changes > 0);
        UScreenshot::Save(&page.Page, QStringLiteral("SetTable"));
        QVERIFY(page.Controller.ValidateSessionOptions());
        // The saved destination names follow the source rows' order, not the target's, and no
        // NULLIF entries are stored.
        page.Controller.SaveSessionOptions();
        QCOMPARE(destOptions->FieldNames().ToQStringList(), (QStringList{"ID", "FULL_NAME", "CITY"}));
        QCOMPARE(destOptions->NullIfs().Count(), 0);
        QCOMPARE(sourceOptions->Columns->ToQStringList(), (QStringList{"0", "1", "2"}));
        QVERIFY(sourceOptions->MapColumns);
    }

    // Only BORN is a date column in the target. Its format dd.mm.yyyy is detected from the source
    // values. The other rows have no format, and the format list starts with Auto Detect.
    void dateFieldTakesTheDetectedFormat()
    {
        m_parts->Source->Exec(QStringLiteral("create table S (ID text, BORN text, NOTE text)"));
        m_parts->Source->Exec(
            QStringLiteral("insert into S values ('1', '31.01.2024', 'x'), ('2', '01.12.1999', 'y')"));
        m_parts->Target->Exec(QStringLiteral("create table T (ID integer, BORN date, NOTE text)"));
        auto sourceOptions = Loaded<TTableSourceOptions>({QStringLiteral("SourceTable=S")});
        auto destOptions = Loaded<TTableDestOptions>({QStringLiteral("DestTable=T")});
        TFieldMapPage<> page(*sourceOptions, *destOptions);
        page.Controller.DestChanged();
        TTableFieldMapView &view = *page.Controller.TableView();
        QCOMPARE(view.GetFormat(0), QString());
        QCOMPARE(view.GetFormat(1), QStringLiteral("dd.mm.yyyy"));
        QCOMPARE(view.GetFormat(2), QString());
        QVERIFY(!page.Grid->isColumnHidden(TFieldMapView::FormatColumn));
        QCOMPARE(view.FormatList().value(0), QStringLiteral("Auto Detect"));

        page.Page.show();
        // Clearing BORN's destination also clears its format. Picking BORN again brings the
        // detected format back.
        page.PickDest(1, QString());
        QCOMPARE(view.GetDestFieldName(1), QString());
        QCOMPARE(view.GetFormat(1), QString());
        page.PickDest(1, QStringLiteral("BORN"));
        QCOMPARE(view.GetFormat(1), QStringLiteral("dd.mm.yyyy"));
        page.Controller.SaveSessionOptions();
        // The format is saved keyed by the destination field's name.
        QCOMPARE(destOptions->DataFormats().Values(QStringLiteral("BORN")), QStringLiteral("dd.mm.yyyy"));
    }

    // Rows are split by '|' and fields by ';'. The first field is -1 for a checked row and 0 for
    // an unchecked one, the second is the source name and the third the destination. In the second
    // row, E is mapped to B, which row 2 already uses. The message names fields #5 and #2, and
    // zero-based row 4 is selected.
    void gridChecksSelectTheCulprit_data()
    {
        QTest::addColumn<QString>("mapping");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("row");
        QTest::newRow("nothing checked") << QStringLiteral("0;A;A;;0|0;B;B;;0|0;C;;;0|0;D;;;0|0;E;;;0")
                                         << QStringLiteral("please select table fields.") << -1;
        QTest::newRow("same field twice")
            << QStringLiteral("-1;A;A;;0|-1;B;B;;0|-1;C;C;;0|-1;D;D;;0|-1;E;B;;0")
            << QStringLiteral("field #5 should not same as field #2 please change it.") << 4;
        QTest::newRow("unchecked rows may stay empty")
            << QStringLiteral("-1;A;A;;0|0;B;;;0|-1;C;C;;0|0;D;;;0|0;E;;;0") << QString() << -1;
    }
    // Only a failure tied to a row must select it. The nothing-checked case has no such row.
    void gridChecksSelectTheCulprit()
    {
        QFETCH(QString, mapping);
        QFETCH(QString, message);
        QFETCH(int, row);
        TScriptedUserDialogs dialogs;
        MakeTables({"A", "B", "C", "D", "E"}, {"A", "B", "C", "D", "E"});
        auto sourceOptions = Loaded<TTableSourceOptions>({QStringLiteral("SourceTable=S")});
        auto destOptions = Loaded<TTableDestOptions>({QStringLiteral("DestTable=T")});
        TFieldMapPage<> page(*sourceOptions, *destOptions);
        page.Controller.SetMappingText(mapping);
        QCOMPARE(page.Controller.ValidateSessionOptions(), message.isEmpty());
        if (message.isEmpty()) {
            QVERIFY(dialogs.Messages().isEmpty());
            return;
        }
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().at(0).text, message);
        if (row >= 0)
            QCOMPARE(page.Grid->selectionModel()->selectedRows().at(0).row(), row);
    }

    // The key must be the destination of a checked row, compared with case, so id fails against
    // ID. An empty key passes. Under LoadType 0 a stored key is not checked.
    void updateKeyMustBeMapped_data()
    {
        QTest::addColumn<QString>("loadType");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("mapping");
        QTest::addColumn<bool>("passes");
        QTest::newRow("mapped") << "3"
                                << "ID"
                                << "-1;ID;ID;;0|-1;NAME;NAME;;0" << true;
        QTest::newRow("only on an unchecked row") << "3"
                                                  << "ID"
                                                  << "0;ID;ID;;0|-1;NAME;NAME;;0" << false;
        QTest::newRow("other case") << "2"
                                    << "id"
                                    << "-1;ID;ID;;0|-1;NAME;NAME;;0" << false;
        QTest::newRow("no key") << "3"
                                << ""
                                << "0;ID;ID;;0|-1;NAME;NAME;;0" << true;
        QTest::newRow("key left from an update") << "0"
                                                 << "ID"
                                                 << "0;ID;ID;;0|-1;NAME;NAME;;0" << true;
    }
    void updateKeyMustBeMapped()
    {
        QFETCH(QString, loadType);
        QFETCH(QString, key);
        QFETCH(QString, mapping);
        QFETCH(bool, passes);
        TScriptedUserDialogs dialogs;
        MakeTables({"ID", "NAME"}, {"ID", "NAME"});
        auto sourceOptions = Loaded<TTableSourceOptions>({QStringLiteral("SourceTable=S")});
        auto destOptions =
            Loaded<TTableDestOptions>({QStringLiteral("DestTable=T"), QStringLiteral("LoadType=") + loadType,
                                       QStringLiteral("UpdateKey=") + key});
        TFieldMapPage<> page(*sourceOptions, *destOptions);
        page.Controller.SetMappingText(mapping);
        QCOMPARE(page.Controller.ValidateSessionOptions(), passes);
        if (passes) {
            QVERIFY(dialogs.Messages().isEmpty());
            return;
        }
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().at(0).text, QStringLiteral("Please check Update Key: ") + key);
    }

    // With Columns=2|3 and SelectedColumnNames=B|C, only B and C are checked, to B1 and C1. A is
    // listed unchecked without a destination.
    void mappingLineBothWays()
    {
        MakeTables({"A", "B", "C"}, {"A1", "B1", "C1"});
        auto sourceOptions =
            Loaded<TTableSourceOptions>({QStringLiteral("SourceTable=S"), QStringLiteral("Columns=2|3"),
                                         QStringLiteral("SelectedColumnNames=B|C")});
        auto destOptions = Loaded<TTableDestOptions>(
            {QStringLiteral("DestTable=T"), QStringLiteral("DestFields=B1;;|C1;;")});
        TFieldsMapStringTranslator translator;
        translator.SourceOptions = sourceOptions.get();
        translator.DestOptions = destOptions.get();
        const QString line = translator.ToText();
        QCOMPARE(line, QStringLiteral("0;A;;;0|-1;B;B1;;0|-1;C;C1;;0"));

        // The line must survive the grid unchanged in both directions: set then read back, and
        // saved into the options then rebuilt by the translator.
        TFieldMapPage<> page(*sourceOptions, *destOptions);
        page.Controller.SetMappingText(line);
        QCOMPARE(page.Controller.GetMappingText(), line);
        page.Controller.SaveSessionOptions();
        QCOMPARE(translator.ToText(), line);

        // A new line replaces every row, so a one-row line leaves one row. A row without all its
        // fields, such as "-1;A;A1", makes SetMappingText throw.
        page.Controller.SetMappingText(QStringLiteral("-1;A;A1;;0"));
        QCOMPARE(page.Controller.TableView()->RowCount(), 1);
        QVERIFY_THROWS_EXCEPTION(Exception, page.Controller.SetMappingText(QStringLiteral("-1;A;A1|-1;B")));
        // Dots, colons and backslashes each become an underscore.
        QCOMPARE(TFieldMapController::CleanFieldName(QStringLiteral("a.b:c\\d")), QStringLiteral("a_b_c_d"));
    }

    // Each button counts as one change and writes to the options at once. Select None clears the
    // source's selected columns, and Select All fills the destination field names.
    void selectAllAndNoneAreChanges()
    {
        MakeTables({"A", "B"}, {"A", "B"});
        auto sourceOptions = Loaded<TTableSourceOptions>({QStringLiteral("SourceTable=S")});
        auto destOptions = Loaded<TTableDestOptions>({QStringLiteral("DestTable=T")});
        TFieldMapPage<> page(*sourceOptions, *destOptions);
        page.Controller.DestChanged();
        QTest::mouseClick(page.Page.findChild<QPushButton *>(QStringLiteral("btnSelectNone")),
                          Qt::LeftButton);
        QVERIFY(page.Controller.TableView()->CheckedRows().isEmpty());
        QCOMPARE(page.Changes, 1);
        QCOMPARE(sourceOptions->SelectedColumnCount(), 0);
        QTest::mouseClick(page.Page.findChild<QPushButton *>(QStringLiteral("btnSelectAll")), Qt::LeftButton);
        QCOMPARE(page.Controller.TableView()->CheckedRows(), (QList<int>{0, 1}));
        QCOMPARE(page.Changes, 2);
        QCOMPARE(destOptions->FieldNames().ToQStringList(), (QStringList{"A", "B"}));
    }

    // With MapColumns=0 the grid is hidden. The stored columns pass validation and are saved back
    // as B only, with no change reported.
    void switchedOffMapKeepsStoredColumns()
    {
        TScriptedUserDialogs dialogs;
        MakeTables({"A", "B"}, {"A", "B"});
        const QStringList lines = {QStringLiteral("SourceTable=S"), QStringLiteral("MapColumns=0"),
                                   QStringLiteral("Columns=2"),     QStringLiteral("SelectedColumnNames=B"),
                                   QStringLiteral("DestTable=T"),   QStringLiteral("DestFields=B;text;;")};
        auto sourceOptions = Loaded<TTableSourceOptions>(lines);
        auto destOptions = Loaded<TTableDestOptions>(lines);
        TFieldMapPage<TSwitchedMapForm> page(*sourceOptions, *destOptions);
        page.Controller.LoadSessionOptions();
        page.Page.show();
        QVERIFY(!page.Grid->isVisible());
        QVERIFY(page.Controller.ValidateSessionOptions());
        page.Controller.SaveSessionOptions();
        QCOMPARE(sourceOptions->SelectedColumnNames->ToQStringList(), QStringList{"B"});
        QCOMPARE(destOptions->FieldNames().ToQStringList(), QStringList{"B"});
        QCOMPARE(page.Changes, 0);

        // Checking the box shows the grid, counts one change and sets MapColumns.
        QTest::mouseClick(page.Page.findChild<QCheckBox *>(QStringLiteral("cbMapColumns")), Qt::LeftButton);
        QVERIFY(page.Grid->isVisible());
        QCOMPARE(page.Changes, 1);
        QVERIFY(sourceOptions->MapColumns);
        QVERIFY(dialogs.Messages().isEmpty());
    }

    // The saved lambda writes both parts into the same file and returns its bytes. Its before and
    // after results are compared to show the page changed nothing.
    void sessionShownAndSavedBackUnchanged()
    {
        MakeTables({"ID", "NAME", "NOTE"}, {"NOTE", "ID", "LABEL"});
        const QStringList lines = {
            QStringLiteral("SourceTable=S"), QStringLiteral("MapColumns=1"),
            QStringLiteral("Columns=1|2"),   QStringLiteral("SelectedColumnNames=ID|NAME"),
            QStringLiteral("DestTable=T"),   QStringLiteral("DestFields=ID;text;;-|LABEL;text;;N/A")};
        auto sourceOptions = Loaded<TTableSourceOptions>(lines);
        auto destOptions = Loaded<TTableDestOptions>(lines);
        const auto saved = [&](const QString &name) {
            const QString path = m_parts->FilePath(name);
            sourceOptions->SaveToFile(path, QStringLiteral("Load"));
            destOptions->SaveToFile(path, QStringLiteral("Load"));
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        };
        const QByteArray before = saved(QStringLiteral("before.uld"));
        TFieldMapPage<> page(*sourceOptions, *destOptions);
        page.Controller.LoadSessionOptions();
        page.Page.show();
        UScreenshot::Save(&page.Page, QStringLiteral("SetTableLoaded"));
        // NAME maps to LABEL as stored. NOTE, which is not among the selected columns, is listed
        // unchecked without a destination.
        QCOMPARE(page.Controller.GetMappingText(), QStringLiteral("-1;ID;ID;;0|-1;NAME;LABEL;;0|0;NOTE;;;0"));
        // Each NULLIF text is the last part of the row's DestFields entry, such as - for ID and
        // N/A for LABEL. It is empty for the unmapped row.
        QCOMPARE(page.NullIfs(), (QStringList{"-", "N/A", ""}));
        QCOMPARE(page.Changes, 0);
        page.Controller.SaveSessionOptions();
        QCOMPARE(saved(QStringLiteral("after.uld")), before);
    }

    // A session that stores no fields is copied by name; its page shows that map, so Next
    // passes where the run would, and asks where the run would fail.
    void sessionWithoutFieldsIsMappedByName_data()
    {
        // In the last row no target name matches. Every row stays checked with a blank
        // destination, so validation asks about field #1.
        QTest::addColumn<QStringList>("target");
        QTest::addColumn<QStringList>("sourceLines");
        QTest::addColumn<QString>("mapping");
        QTest::addColumn<QString>("message");
        QTest::newRow("every column, other order")
            << QStringList{"NOTE", "ID", "NAME"} << QStringList()
            << "-1;ID;ID;;0|-1;NAME;NAME;;0|-1;NOTE;NOTE;;0" << "";
        QTest::newRow("selected columns keep their checks")
            << QStringList{"NOTE", "ID", "NAME"}
            << QStringList{QStringLiteral("Columns=1|3"), QStringLiteral("SelectedColumnNames=ID|NOTE")}
            << "-1;ID;ID;;0|0;NAME;NAME;;0|-1;NOTE;NOTE;;0" << "";
        QTest::newRow("no name matches") << QStringList{"P", "Q"} << QStringList()
                                         << "-1;ID;;;0|-1;NAME;;;0|-1;NOTE;;;0" << "please config field #1";
    }
    void sessionWithoutFieldsIsMappedByName()
    {
        QFETCH(QStringList, target);
        QFETCH(QStringList, sourceLines);
        QFETCH(QString, mapping);
        QFETCH(QString, message);
        TScriptedUserDialogs dialogs;
        MakeTables({"ID", "NAME", "NOTE"}, target);
        const QStringList lines =
            QStringList{QStringLiteral("SourceTable=S"), QStringLiteral("MapColumns=1"),
                        QStringLiteral("DestTable=T")} +
            sourceLines;
        auto sourceOptions = Loaded<TTableSourceOptions>(lines);
        auto destOptions = Loaded<TTableDestOptions>(lines);
        // Confirms that the session stores no destination fields before the page loads it.
        QCOMPARE(destOptions->FieldCount(), 0);
        TFieldMapPage<> page(*sourceOptions, *destOptions);
        page.Controller.LoadSessionOptions();
        QCOMPARE(page.Controller.GetMappingText(), mapping);
        QCOMPARE(page.Changes, 0);
        QCOMPARE(page.Controller.ValidateSessionOptions(), message.isEmpty());
        QCOMPARE(dialogs.Messages().isEmpty() ? QString() : dialogs.Messages().first().text, message);
        if (!message.isEmpty())
            return;
        // After saving, the selected source columns and the destination fields both follow the
        // checked rows.
        page.Controller.SaveSessionOptions();
        QCOMPARE(sourceOptions->SelectedColumnNames->ToQStringList(),
                 sourceLines.isEmpty() ? QStringList({"ID", "NAME", "NOTE"}) : QStringList({"ID", "NOTE"}));
        QCOMPARE(destOptions->FieldNames().ToQStringList(),
                 sourceLines.isEmpty() ? QStringList({"ID", "NAME", "NOTE"}) : QStringList({"ID", "NOTE"}));
    }

    // The source holds the text NULL, a real null, and x.
    void sourceTextNullArrivesAsText()
    {
        MakeTables({"ID", "NOTE"}, {"ID", "NOTE"});
        m_parts->Source->Exec(QStringLiteral("insert into S values ('1', 'NULL'), ('2', null), ('3', 'x')"));
        const QString path =
            m_parts->WriteIni(QStringLiteral("copy.uld"), QStringLiteral("Load"),
                              {QStringLiteral("ConvertType=TableToTable"), QStringLiteral("SourceType=Table"),
                               QStringLiteral("DestType=Table"), QStringLiteral("SourceTable=S"),
                               QStringLiteral("DestTable=T"), QStringLiteral("LoadType=0")});
        {
            std::unique_ptr<TConvertSession> session = m_factory->NewConvertSession(path);
            TFieldMapPage<> page(*session->SourceSetOptions()->SourceOptions(),
                                 *session->DestSetOptions()->DestOptions());
            page.Controller.DestChanged();
            QVERIFY(page.Controller.ValidateSessionOptions());
            page.Controller.SaveSessionOptions();
            session->SaveToFile(path);
        }
        // NOTE's saved entry has an empty last part, so no source text is named to become a null.
        QCOMPARE(TPartsFixture::Read(path, QStringLiteral("Load"), QStringLiteral("DestFields")),
                 QStringLiteral("ID;text;;|NOTE;text;;"));
        std::unique_ptr<TConvertSession> session = m_factory->NewConvertSession(path);
        std::unique_ptr<TSessionExecutor> executor = m_factory->NewSessionExecutor(QString());
        std::unique_ptr<TOutputer> outputer =
            m_factory->NewOutputer(path, m_parts->FilePath(QStringLiteral("run.log")));
        executor->SetSession(session.get());
        executor->SetOutputer(outputer.get());
        QVERIFY(executor->Execute());
        // FailedItemCount is read through the concrete executor type, and no row may fail.
        QCOMPARE(TRttiUtil::Cast<TConvertSessionExecutor>(executor.get())->FailedItemCount(), 0);
        const auto rows = m_parts->Target->Rows(QStringLiteral("select ID, NOTE from T order by ID"));
        QCOMPARE(rows.size(), size_t(3));
        // The text NULL arrives in the target as that text, not as a null.
        QCOMPARE(rows[0], (QStringList{"1", "NULL"}));
        QCOMPARE(rows[2], (QStringList{"3", "x"}));
    }
};

QTEST_MAIN(TestTableFieldMapController)
#include "tst_UTableFieldMapController.moc"
