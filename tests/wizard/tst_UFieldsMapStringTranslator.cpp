// The field-map line of one item: written from a source's column selection and a
// destination's field list, and read back into them.

#include "foundation/UException.h"
#include "foundation/UStringList.h"
#include "tests/wizard/TPartsFixture.h"
#include "wizard/parts/UFieldsMapStringTranslator.h"
#include "wizard/parts/UTableDestOptions.h"
#include "wizard/parts/UTableSourceOptions.h"

#include <QTest>

// Each test reads or writes one field-map line through m_translator, which initTestCase wires once
// to a source of table T and a destination of table TD. The test functions share that state, so
// each one either overwrites it with FromText or clears the lists first.
class TestFieldsMapStringTranslator : public QObject
{
    Q_OBJECT

    std::unique_ptr<TPartsFixture> m_parts;
    std::unique_ptr<TTableSourceOptions> m_source;
    std::unique_ptr<TTableDestOptions> m_dest;
    TFieldsMapStringTranslator m_translator;

    // Renders the source selection as "index=name" pairs in selection order, so "1=B,2=C" means
    // columns 1 and 2 were picked. An empty selection gives the empty text.
    QString SelectedColumns() const
    {
        QStringList texts;
        for (int i = 0; i < m_source->SelectedColumnCount(); ++i)
            texts << (*m_source->Columns)[i] + QLatin1Char('=') + (*m_source->SelectedColumnNames)[i];
        return texts.join(QLatin1Char(','));
    }
    // Renders each destination field as "name/format/flag", with an empty last part when the flag
    // is off. "A1//" is a field with neither a format nor a flag.
    QString Fields() const
    {
        QStringList texts;
        for (int i = 0; i < m_dest->FieldCount(); ++i)
            texts << m_dest->GetFieldName(i) + QLatin1Char('/') + m_dest->GetDataFormat(i) +
                         QLatin1Char('/') + (m_dest->GetFieldFlag(i) ? QStringLiteral("flag") : QString());
        return texts.join(QLatin1Char(','));
    }

private slots:
    void initTestCase()
    {
        m_parts = std::make_unique<TPartsFixture>();
        m_parts->Source->Exec(QStringLiteral("create table T (A text, B text, C text)"));
        // In TD, B1 is the only date column, and formatKeptForDateColumnsOnly depends on that.
        m_parts->Target->Exec(QStringLiteral("create table TD (A1 text, B1 date, C1 text)"));
        m_source = TSourceOptions::Create<TTableSourceOptions>();
        m_source->SetSourceName(QStringLiteral("T"));
        m_source->AfterLoad();
        m_dest = TDestOptions::Create<TTableDestOptions>();
        m_dest->SetTable(QStringLiteral("TD"));
        m_dest->AfterLoad();
        // The translator holds raw pointers. The unique_ptrs above own the objects and release
        // them only in cleanupTestCase.
        m_translator.SourceOptions = m_source.get();
        m_translator.DestOptions = m_dest.get();
    }
    void cleanupTestCase()
    {
        m_source.reset();
        m_dest.reset();
        m_parts.reset();
    }

    void linesRoundTrip_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("fields");
        // Each entry has the form "checked;source column;destination field;format;flag". Entries
        // are parted by "|", with one entry per source column in column order, and booleans are
        // written as -1 and 0.
        QTest::newRow("all selected") << "-1;A;A1;;0|-1;B;B1;;0|-1;C;C1;;0"
                                      << "0=A,1=B,2=C"
                                      << "A1//,B1//,C1//";
        // The unchecked A keeps its entry, with empty destination, format and flag. A is left out
        // of the selection, so B and C keep their column indexes 1 and 2.
        QTest::newRow("first unselected") << "0;A;;;0|-1;B;B1;;0|-1;C;C1;;0"
                                          << "1=B,2=C"
                                          << "B1//,C1//";
        // A may map to any target field, here C1. The destination fields follow the selection
        // order, which puts C1 before B1.
        QTest::newRow("format and flag") << "-1;A;C1;;0|-1;B;B1;yyyy-mm-dd;-1|0;C;;;0"
                                         << "0=A,1=B"
                                         << "C1//,B1/yyyy-mm-dd/flag";
        QTest::newRow("none selected") << "0;A;;;0|0;B;;;0|0;C;;;0"
                                       << ""
                                       << "";
    }
    // Reading and then writing must give back the same text, so every row is already in the form
    // that ToText produces.
    void linesRoundTrip()
    {
        QFETCH(QString, line);
        QFETCH(QString, selected);
        QFETCH(QString, fields);
        m_translator.FromText(line);
        QCOMPARE(SelectedColumns(), selected);
        QCOMPARE(Fields(), fields);
        QCOMPARE(m_translator.ToText(), line);
    }

    // What the page builds: the destination fields follow the selected columns in order.
    void writtenFromSelectionAndFields()
    {
        // Clearing both lists first keeps the state left by the data-driven test out of this
        // result.
        m_source->ClearSelectedColumns();
        m_source->AddSelectedColumn(1, QStringLiteral("B"));
        m_source->AddSelectedColumn(2, QStringLiteral("C"));
        m_dest->ClearFields();
        TDestItemInfo info;
        info.FieldName = QStringLiteral("B1");
        m_dest->AddMappedField(info);
        info.FieldName = QStringLiteral("C1");
        m_dest->AddMappedField(info);
        // Column A is not selected but is still written as an unchecked entry. The two fields pair
        // with B and C in order.
        QCOMPARE(m_translator.ToText(), QStringLiteral("0;A;;;0|-1;B;B1;;0|-1;C;C1;;0"));
    }

    // The format of a field that is not a date column of the target is not kept.
    void formatKeptForDateColumnsOnly()
    {
        // A1 is a text column, so its number format is dropped. B1 is a date column, so it keeps
        // "yyyy-mm-dd".
        m_translator.FromText(QStringLiteral("-1;A;A1;999,990.00;0|-1;B;B1;yyyy-mm-dd;0|0;C;;;0"));
        QCOMPARE(Fields(), QStringLiteral("A1//,B1/yyyy-mm-dd/"));
    }

    void shortEntriesReadWithoutFormatAndFlag()
    {
        // An entry needs at least three parts, so "0;C;" still reads as an unchecked C. A missing
        // fourth or fifth part reads as no format and no flag.
        m_translator.FromText(QStringLiteral("-1;A;A1|-1;B;B1;yyyy-mm-dd|0;C;"));
        QCOMPARE(SelectedColumns(), QStringLiteral("0=A,1=B"));
        QCOMPARE(Fields(), QStringLiteral("A1//,B1/yyyy-mm-dd/"));
    }

    // Messages count entries from 1 and quote the whole entry. An empty line counts as one empty
    // entry, not as no entries.
    void malformedLinesRaise_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "Field map entry 1 \"\": fewer than 3 parts";
        QTest::newRow("two parts") << "-1;A;A1;;0|-1;B"
                                   << "Field map entry 2 \"-1;B\": fewer than 3 parts";
        QTest::newRow("no boolean") << "x;A;A1;;0"
                                    << "Field map entry 1 \"x;A;A1;;0\": 'x' is not a valid boolean value";
        // A ";" in place of "|" glues two entries into one entry of ten parts. This trips the
        // five-part limit instead of silently shifting the fields.
        QTest::newRow("\";\" where \"|\" belongs")
            << "-1;A;A1;;0;-1;B;B1;;0|-1;C;C1;;0"
            << "Field map entry 1 \"-1;A;A1;;0;-1;B;B1;;0\": more than 5 parts (a \";\" where a \"|\" should part two "
               "entries?)";
        QTest::newRow("bad flag")
            << "-1;A;A1;;maybe"
            << "Field map entry 1 \"-1;A;A1;;maybe\": 'maybe' is not a valid boolean value";
    }
    void malformedLinesRaise()
    {
        QFETCH(QString, line);
        QFETCH(QString, message);
        try {
            m_translator.FromText(line);
            // This line runs only when FromText accepts the line, so a row that no longer raises
            // an exception fails here.
            QFAIL("no exception");
        } catch (const EConvertError &e) {
            QCOMPARE(e.Message(), message);
        }
    }
};

QTEST_GUILESS_MAIN(TestFieldsMapStringTranslator)
#include "tst_UFieldsMapStringTranslator.moc"
