#include "engine/io/UFileReader.h"
#include "engine/io/UTableStruct.h"
#include "engine/model/UFileSourceOptions.h"
#include "foundation/UAppServices.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UMemoryLogAppender.h"
#include "foundation/UMyIniFile.h"
#include "tests/support/THttpTestServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A file of comma-separated lines, the first one naming the columns.
class TLinesReader : public TFileReader
{
    QM_OBJECT(ULinesReader, TLinesReader)
public:
    void Open() override
    {
        QFile file(FileName);
        if (!file.open(QIODevice::ReadOnly))
            throw EInOutError(QStringLiteral("Can not open ") + FileName);
        m_lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ColumnNames->Clear();
        for (const QString &name : m_lines.value(0).split(QLatin1Char(',')))
            ColumnNames->Add(name);
        m_rowNo = 1;
    }
    void Close() override {}
    void GotoIndex(int index) override { m_rowNo = index + 1; }
    bool HasNext() const override { return m_rowNo < m_lines.size(); }
    void Next() override { ++m_rowNo; }
    int RecordCount() const override { return int(m_lines.size()) - 1; }
    QString GetFileValue(int index) const override
    {
        return m_lines.value(m_rowNo).split(QLatin1Char(',')).value(index);
    }

private:
    QStringList m_lines;
};

class TLinesSourceOptions : public TFileSourceOptions
{
    QM_OBJECT(ULinesSourceOptions, TLinesSourceOptions)
public:
    std::unique_ptr<TDataReader> CreateReader() override { return std::make_unique<TLinesReader>(); }
    void ConfigReader() override
    {
        TFileSourceOptions::ConfigReader();
        static_cast<TLinesReader *>(Reader())->FileName = GetDataFile();
    }
};

void Write(const QString &fileName, const QByteArray &data)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QByteArray ReadAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class tst_UFileSourceOptions : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString Session() const { return m_dir.filePath(QStringLiteral("copy.uld")); }

private slots:
    void cleanup() { UAppServices::SetGUI(false); }

    void keysRoundTripAndTheOlderKeyIsRead()
    {
        auto options = TSourceOptions::Create<TLinesSourceOptions>();
        options->SetDataFile(QStringLiteral("/data/orders.2024.csv"));
        QCOMPARE(options->SourceName(), QStringLiteral("orders.2024"));
        QCOMPARE(options->SourceTitle(), QStringLiteral("orders.2024"));
        QCOMPARE(options->GetItemName(), QStringLiteral("orders.2024.csv"));
        QCOMPARE(options->GetSourceText(), QStringLiteral("/data/orders.2024.csv"));
        options->SaveToFile(Session(), QStringLiteral("Load"));
        {
            TMyIniFile ini(Session());
            QCOMPARE(ini.ReadString(QStringLiteral("Load"), QStringLiteral("SourceFile"), QString()),
                     QStringLiteral("/data/orders.2024.csv"));
            QCOMPARE(ini.ReadString(QStringLiteral("Load"), QStringLiteral("SourceUrl"), QStringLiteral("-")),
                     QString());
        }

        Write(Session(), "[Load]\r\nDataFile=/old/items.txt\r\n");
        auto older = TSourceOptions::Create<TLinesSourceOptions>();
        older->LoadFromFile(Session(), QStringLiteral("Load"));
        QCOMPARE(older->GetDataFile(), QStringLiteral("/old/items.txt"));
        QCOMPARE(older->SourceName(), QStringLiteral("items"));
    }

    void paramsAndSameness()
    {
        auto first = TSourceOptions::Create<TLinesSourceOptions>();
        auto second = TSourceOptions::Create<TLinesSourceOptions>();
        first->SetParam(QStringLiteral("URL"), QStringLiteral("https://host.example/a.csv"));
        first->SetParam(QStringLiteral("DataFile"), QStringLiteral("ignored"));
        QCOMPARE(first->GetParam(QStringLiteral("Url")), QStringLiteral("https://host.example/a.csv"));
        QCOMPARE(first->GetParam(QStringLiteral("DATAFILE")), QString());
        QCOMPARE(first->GetParam(QStringLiteral("other")), QString());
        QCOMPARE(first->GetSourceText(), QStringLiteral("https://host.example/a.csv"));

        first->SetSetType(QStringLiteral("SetType1To1"));
        second->SetSetType(QStringLiteral("SetType1To1"));
        first->SetDataFile(QStringLiteral("/a.csv"));
        second->SetDataFile(QStringLiteral("/b.csv"));
        second->Url = first->Url;
        QVERIFY(first->SameAs(*second)); // the same address, wherever it is kept
        first->Url.clear();
        second->Url.clear();
        QVERIFY(!first->SameAs(*second));
        second->SetDataFile(QStringLiteral("/a.csv"));
        QVERIFY(first->SameAs(*second));
    }

    void theAddressIsFetchedOnLoad_data()
    {
        QTest::addColumn<bool>("window");
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("command line, file present") << false << true << true;
        QTest::newRow("window, file present") << true << true << false;
        QTest::newRow("window, file missing") << true << false << true;
    }

    void theAddressIsFetchedOnLoad()
    {
        QFETCH(bool, window);
        QFETCH(bool, fileExists);
        QFETCH(bool, fetched);
        THttpTestServer server;
        server.Body = "ID,NAME\n1,fetched\n";
        const QString dataFile = m_dir.filePath(QStringLiteral("fetched.csv"));
        QFile::remove(dataFile);
        if (fileExists)
            Write(dataFile, "ID,NAME\n1,local\n");
        const QString url =
            QStringLiteral("http://reader:secret@127.0.0.1:%1/fetched.csv").arg(server.Port());
        Write(Session(), ("[Load]\r\nSourceFile=" + dataFile + "\r\nSourceUrl=" + url + "\r\n").toUtf8());
        UAppServices::SetGUI(window);

        TMemoryLogAppender log;
        TLog::GetLogger(QStringLiteral("cmdline"))->AddAppender(&log);
        auto options = TSourceOptions::Create<TLinesSourceOptions>();
        options->LoadFromFile(Session(), QStringLiteral("Load"));
        TLog::GetLogger(QStringLiteral("cmdline"))->RemoveAppender(&log);

        QCOMPARE(options->Url, url);
        QCOMPARE(server.Requests.size(), fetched ? 1 : 0);
        QCOMPARE(ReadAll(dataFile), QByteArray(fetched ? "ID,NAME\n1,fetched\n" : "ID,NAME\n1,local\n"));
        const QString text = log.GetText();
        QCOMPARE(text.contains(QStringLiteral("Start download")), fetched);
        if (fetched) {
            QVERIFY(text.contains(QStringLiteral("From http://127.0.0.1:%1/fetched.csv").arg(server.Port())));
            QVERIFY(text.contains(QStringLiteral("To ") + dataFile));
            QVERIFY(text.contains(QStringLiteral("End download")));
            QVERIFY2(!text.contains(QStringLiteral("secret")), qPrintable(text));
        }
    }

    void aFailedFetchFailsTheLoad()
    {
        THttpTestServer server;
        server.StatusCode = 404;
        server.ReasonPhrase = "Not Found";
        const QString dataFile = m_dir.filePath(QStringLiteral("missing.csv"));
        Write(Session(),
              ("[Load]\r\nSourceFile=" + dataFile + "\r\nSourceUrl=" + server.BaseUrl() + "missing.csv\r\n")
                  .toUtf8());
        auto options = TSourceOptions::Create<TLinesSourceOptions>();
        try {
            options->LoadFromFile(Session(), QStringLiteral("Load"));
            QFAIL("the load went through");
        } catch (const Exception &e) {
            QVERIFY2(e.Message().startsWith(
                         QStringLiteral("Download exception: The server answered 404 Not Found")),
                     qPrintable(e.Message()));
        }
        QVERIFY(!QFile::exists(dataFile));
    }

    void readerAddsTheFileNameColumn_data()
    {
        QTest::addColumn<bool>("withoutExt");
        QTest::addColumn<QString>("value");
        QTest::newRow("with extension") << false << "orders.csv";
        QTest::newRow("without extension") << true << "orders";
    }

    void readerAddsTheFileNameColumn()
    {
        QFETCH(bool, withoutExt);
        QFETCH(QString, value);
        const QString dataFile = m_dir.filePath(QStringLiteral("orders.csv"));
        Write(dataFile, "ID,NAME\n1,first\n2,second\n");
        auto options = TSourceOptions::Create<TLinesSourceOptions>();
        options->SetDataFile(dataFile);
        options->AddFileNameColumn = true;
        options->FileNameWithoutExt = withoutExt;
        options->AfterLoad();
        QCOMPARE(options->OriginColumnNames().ToQStringList(),
                 (QStringList{QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("FileName")}));
        QCOMPARE(options->SampleRows().size(), size_t(2));
        QCOMPARE(options->SampleRows()[1].ToQStringList(),
                 (QStringList{QStringLiteral("2"), QStringLiteral("second"), value}));
        QCOMPARE(options->Reader()->SourceDescription(), QStringLiteral("From File: ") + dataFile);

        options->PrepareTableStruct();
        QCOMPARE(options->SelectedColumnCount(), 3);
        QCOMPARE(options->TableStruct()->FieldNames->Count(), 3);
    }

    void badFileNameIsOfAnotherKind_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("bad");
        QTest::newRow("csv") << "/d/orders.csv"
                             << "/d/orders_bad.txt";
        QTest::newRow("txt") << "/d/orders.txt"
                             << "/d/orders_bad.csv";
        QTest::newRow("xlsx in capitals") << "/d/orders.XLSX"
                                          << "/d/orders_bad.csv";
        QTest::newRow("xls") << "/d/a.b.xls"
                             << "/d/a.b_bad.csv";
        QTest::newRow("no extension") << "/d/orders"
                                      << "/d/orders_bad.txt";
    }

    void badFileNameIsOfAnotherKind()
    {
        QFETCH(QString, file);
        QFETCH(QString, bad);
        TLinesReader reader;
        reader.FileName = file;
        QCOMPARE(reader.BadFileName(), bad);
    }
};

QTEST_GUILESS_MAIN(tst_UFileSourceOptions)
#include "tst_UFileSourceOptions.moc"
