#include "foundation/UException.h"
#include "foundation/UMyIniFile.h"
#include "foundation/UStringList.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {
const QString Fixture = QStringLiteral(QM_TEST_SOURCE_DIR "/data/session.uld");

QByteArray ReadBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(fileName));
    return file.readAll();
}

void WriteBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(fileName));
}

QList<QByteArray> CrLfLines(const QByteArray &bytes) { return bytes.split('\n'); }

} // namespace

class TestMyIniFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString CopyOfFixture(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        WriteBytes(path, ReadBytes(Fixture));
        return path;
    }

private slots:
    void readsValuesByProfileRules_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("defaultValue");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Load" << "ConvertType" << "" << "TableToTable";
        QTest::newRow("names without case") << "LOAD" << "convertTYPE" << "" << "TableToTable";
        QTest::newRow("names and value trimmed") << " Load " << " SourceTable " << "" << "SCOTT.KUNDEN";
        QTest::newRow("double quotes, Windows-1252") << "Load" << "DestTable" << "" << QString::fromUtf8("Müller_Auftrag");
        QTest::newRow("single quotes, euro sign") << "Load" << "Description" << "" << QString::fromUtf8("Preis in €");
        QTest::newRow("only the outer pair") << "Load" << "Quoted" << "" << "a\"b";
        QTest::newRow("unmatched quotes kept") << "Load" << "Mixed" << "" << "'abc\"";
        QTest::newRow("empty value is not the default") << "Load" << "WhereClause" << "dflt" << "";
        QTest::newRow("first key wins") << "Load" << "DUPLICATE" << "" << "first";
        QTest::newRow("first section wins") << "load" << "ConvertType" << "" << "TableToTable";
        QTest::newRow("line without = is no key") << "Load" << "NoEqualsLine" << "dflt" << "dflt";
        QTest::newRow("comment is no key") << "Load" << ";Disabled" << "dflt" << "dflt";
        QTest::newRow("key of another section") << "Load" << "Username" << "dflt" << "dflt";
        QTest::newRow("missing key, default trimmed") << "Load" << "Nothing" << " dflt  " << " dflt";
        QTest::newRow("missing section") << "TargetDB" << "Username" << "dflt" << "dflt";
        QTest::newRow("other section") << "sourcedb" << "server" << "" << "db.example.com";
    }
    void readsValuesByProfileRules()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, defaultValue);
        QFETCH(QString, expected);
        const TMyIniFile ini(Fixture);
        QCOMPARE(ini.ReadString(section, key, defaultValue), expected);
    }

    void saveWithoutChangeKeepsEveryByte()
    {
        const QString path = CopyOfFixture(QStringLiteral("unchanged.uld"));
        TMyIniFile ini(path);
        QVERIFY(!ini.Modified());
        ini.UpdateFile();
        QCOMPARE(ReadBytes(path), ReadBytes(Fixture));
    }

    void changingOneKeyRewritesOnlyItsLine()
    {
        const QString path = CopyOfFixture(QStringLiteral("onekey.uld"));
        TMyIniFile ini(path);
        ini.WriteString(QStringLiteral("load"), QStringLiteral("sourcetable"), QStringLiteral("HR.EMP"));
        QVERIFY(ini.Modified());
        ini.UpdateFile();
        QVERIFY(!ini.Modified());

        const QList<QByteArray> before = CrLfLines(ReadBytes(Fixture));
        const QList<QByteArray> after = CrLfLines(ReadBytes(path));
        QCOMPARE(after.size(), before.size());
        int changed = 0;
        for (int i = 0; i < before.size(); ++i) {
            if (before[i] == after[i])
                continue;
            ++changed;
            QCOMPARE(after[i], QByteArray("SourceTable=HR.EMP\r"));
        }
        QCOMPARE(changed, 1);
        QCOMPARE(TMyIniFile(path).ReadString(QStringLiteral("Load"), QStringLiteral("SourceTable"), QString()),
                 QStringLiteral("HR.EMP"));
    }

    void newKeysJoinTheEndOfTheirSection()
    {
        const QString path = CopyOfFixture(QStringLiteral("newkeys.uld"));
        TMyIniFile ini(path);
        ini.WriteString(QStringLiteral("Load"), QStringLiteral("RowsLimit"), QStringLiteral("10"));
        ini.WriteString(QStringLiteral("TargetDB"), QStringLiteral("Username"), QStringLiteral("tiger"));
        ini.WriteString(QStringLiteral("TargetDB"), QStringLiteral("Port"), QStringLiteral("1521"));
        ini.UpdateFile();

        QByteArray expected = ReadBytes(Fixture);
        expected.replace("LoadType=Append\r\n", "LoadType=Append\r\nRowsLimit=10\r\n");
        expected += "[TargetDB]\r\nUsername=tiger\r\nPort=1521\r\n";
        QCOMPARE(ReadBytes(path), expected);
    }

    void lastLineWithoutLineBreakGetsOne()
    {
        const QString path = m_dir.filePath(QStringLiteral("noending.ini"));
        WriteBytes(path, "[A]\r\nk=1");
        TMyIniFile ini(path);
        ini.WriteString(QStringLiteral("A"), QStringLiteral("j"), QStringLiteral("2"));
        ini.UpdateFile();
        QCOMPARE(ReadBytes(path), QByteArray("[A]\r\nk=1\r\nj=2\r\n"));
    }

    void longValueReadsBackWhole()
    {
        const QString path = m_dir.filePath(QStringLiteral("long.ulq"));
        QString query = QStringLiteral("select ");
        while (query.size() < 400000)
            query += QStringLiteral("column_%1, ").arg(query.size());
        query.truncate(399999);
        query += QLatin1Char('z');
        {
            TMyIniFile ini(path);
            ini.WriteString(QStringLiteral("Load"), QStringLiteral("SourceSQL"), query);
            ini.WriteString(QStringLiteral("Load"), QStringLiteral("After"), QStringLiteral("x"));
            ini.UpdateFile();
        }
        const TMyIniFile ini(path);
        const QString read = ini.ReadString(QStringLiteral("Load"), QStringLiteral("SourceSQL"), QString());
        QCOMPARE(read.size(), 400000);
        QCOMPARE(read, query);
        QCOMPARE(ini.ReadString(QStringLiteral("Load"), QStringLiteral("After"), QString()), QStringLiteral("x"));
    }

    void typedReads_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("integer");
        QTest::addColumn<bool>("boolean");
        QTest::newRow("one") << "1" << 1 << true;
        QTest::newRow("zero") << "0" << 0 << false;
        QTest::newRow("any other integer is true") << "-5" << -5 << true;
        QTest::newRow("blanks around") << "  7 " << 7 << true;
        QTest::newRow("dollar hex") << "$1F" << 31 << true;
        QTest::newRow("0x hex") << "0x1f" << 31 << true;
        QTest::newRow("text gives the default") << "True" << 99 << true;
        QTest::newRow("empty gives the default") << "" << 99 << true;
        QTest::newRow("out of range gives the default") << "4294967296" << 99 << true;
    }
    void typedReads()
    {
        QFETCH(QString, stored);
        QFETCH(int, integer);
        QFETCH(bool, boolean);
        TMyIniFile ini(m_dir.filePath(QStringLiteral("typed-never-saved.ini")));
        ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), stored);
        QCOMPARE(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("K"), 99), integer);
        QCOMPARE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("K"), true), boolean);
        QCOMPARE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("Missing"), false), false);
    }

    void writesWaitForUpdateFile()
    {
        const QString path = CopyOfFixture(QStringLiteral("buffered.uld"));
        {
            TMyIniFile ini(path);
            ini.WriteBool(QStringLiteral("Load"), QStringLiteral("ConvertType"), true);
            ini.WriteInteger(QStringLiteral("Load"), QStringLiteral("Count"), 42);
            QCOMPARE(ini.ReadString(QStringLiteral("Load"), QStringLiteral("ConvertType"), QString()),
                     QStringLiteral("1"));
            QCOMPARE(ini.ReadInteger(QStringLiteral("Load"), QStringLiteral("Count"), 0), 42);
        }
        QCOMPARE(ReadBytes(path), ReadBytes(Fixture));
    }

    void refusesWhatTheFileCannotHold_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("LF in value") << "Load" << "SourceSQL" << "select 1\nfrom dual";
        QTest::newRow("CR in value") << "Load" << "SourceSQL" << "select 1\r";
        QTest::newRow("line break in section") << "Lo\r\nad" << "K" << "v";
        QTest::newRow("line break in key") << "Load" << "K\nX" << "v";
        QTest::newRow("= in key") << "Load" << "a=b" << "v";
        QTest::newRow("empty key") << "Load" << " " << "v";
        QTest::newRow("comment key") << "Load" << ";x" << "v";
        QTest::newRow("not in the code page") << "Load" << "DestTable" << QString::fromUtf8("Ωmega");
        QTest::newRow("new section not in the code page") << QString::fromUtf8("Σ") << "K" << "v";
    }
    void refusesWhatTheFileCannotHold()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString path = CopyOfFixture(QStringLiteral("refused.uld"));
        TMyIniFile ini(path);
        try {
            ini.WriteString(section, key, value);
            QFAIL("the write was accepted");
        } catch (const EArgumentError &error) {
            QVERIFY2(error.Message().contains(path), qPrintable(error.Message()));
        }
        QVERIFY(!ini.Modified());
        ini.UpdateFile();
        QCOMPARE(ReadBytes(path), ReadBytes(Fixture));
    }

    // A new file, and one without a mark whose bytes are UTF-8, is UTF-8 (the platform's text
    // files); one whose bytes are not UTF-8 was made in Windows-1252 and is written back in it.
    void writesBackInTheEncodingItWasRead_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("new file") << QByteArray() << QString() << QByteArray("[S]\r\nName=M\xC3\xBCller \xE2\x82\xAC\r\n");
        QTest::newRow("UTF-8 without mark")
            << QByteArray("[S]\r\nName=\xE6\x97\xA5\xE6\x9C\xAC\r\n") << QString::fromUtf8("日本")
            << QByteArray("[S]\r\nName=M\xC3\xBCller \xE2\x82\xAC\r\n");
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF[S]\r\nName=\xC3\x9F\r\n") << QString::fromUtf8("ß")
                                         << QByteArray("\xEF\xBB\xBF[S]\r\nName=M\xC3\xBCller \xE2\x82\xAC\r\n");
        QTest::newRow("Windows-1252") << QByteArray("[S]\r\nName=\xDF\r\n") << QString::fromUtf8("ß")
                                      << QByteArray("[S]\r\nName=M\xFCller \x80\r\n");
    }
    void writesBackInTheEncodingItWasRead()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, read);
        QFETCH(QByteArray, after);
        const QString path = m_dir.filePath(QStringLiteral("encoded.ini"));
        QFile::remove(path);
        if (!before.isEmpty())
            WriteBytes(path, before);
        TMyIniFile ini(path);
        QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("Name"), QString()), read);
        ini.WriteString(QStringLiteral("S"), QStringLiteral("Name"), QString::fromUtf8("Müller €"));
        ini.UpdateFile();
        QCOMPARE(ReadBytes(path), after);
    }

    // A file is read by its mark, whichever order its UTF-16 bytes are in, and written back
    // in that order; line breaks are whole code units (CR of one order is no byte of LF).
    void utf16FileStaysInItsByteOrder_data()
    {
        QTest::addColumn<bool>("bigEndian");
        QTest::newRow("little-endian") << false;
        QTest::newRow("big-endian") << true;
    }
    void utf16FileStaysInItsByteOrder()
    {
        QFETCH(bool, bigEndian);
        const QString path = m_dir.filePath(QStringLiteral("wide.ini"));
        const QByteArray bom = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
        const auto encode = [bigEndian](const QString &text) {
            QStringEncoder encoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
            return QByteArray(encoder.encode(text));
        };
        WriteBytes(path, bom + encode(QString::fromUtf8("[S]\r\nName=Ωmega\r\n\u0A0D=x\r\n")));
        TMyIniFile ini(path);
        QCOMPARE(ini.ReadString(QStringLiteral("s"), QStringLiteral("name"), QString()), QString::fromUtf8("Ωmega"));
        QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("\u0A0D"), QString()), QStringLiteral("x"));
        ini.WriteString(QStringLiteral("S"), QStringLiteral("Name"), QString::fromUtf8("Ψ"));
        ini.WriteString(QStringLiteral("S"), QStringLiteral("Other"), QStringLiteral("1"));
        ini.UpdateFile();
        QCOMPARE(ReadBytes(path), bom + encode(QString::fromUtf8("[S]\r\nName=Ψ\r\n\u0A0D=x\r\nOther=1\r\n")));
    }

    void listsAndRemovesSectionsAndKeys()
    {
        const QString path = CopyOfFixture(QStringLiteral("lists.uld"));
        TMyIniFile ini(path);
        TStringList names;
        ini.ReadSections(names);
        QCOMPARE(names.ToQStringList(), (QStringList{"Load", "SourceDB"}));
        ini.ReadSection(QStringLiteral("sourcedb"), names);
        QCOMPARE(names.ToQStringList(), (QStringList{"Username", "Password", "Server"}));
        ini.ReadSectionValues(QStringLiteral("SourceDB"), names);
        QCOMPARE(names.ToQStringList(), (QStringList{"Username=scott", "Password=", "Server=db.example.com"}));
        ini.ReadSection(QStringLiteral("Load"), names);
        QCOMPARE(names.Count(), 9);
        QVERIFY(ini.SectionExists(QStringLiteral("LOAD")));
        QVERIFY(!ini.SectionExists(QStringLiteral("TargetDB")));
        QVERIFY(ini.ValueExists(QStringLiteral("SourceDB"), QStringLiteral("PASSWORD")));
        QVERIFY(!ini.ValueExists(QStringLiteral("SourceDB"), QStringLiteral("ConvertType")));

        ini.DeleteKey(QStringLiteral("Load"), QStringLiteral("duplicate"));
        QVERIFY(!ini.ValueExists(QStringLiteral("Load"), QStringLiteral("Duplicate")));
        ini.EraseSection(QStringLiteral("LOAD"));
        ini.ReadSections(names);
        QCOMPARE(names.ToQStringList(), QStringList{"SourceDB"});
        ini.UpdateFile();
        QCOMPARE(ReadBytes(path), QByteArray("; Quillmere table session\r\n; Notiz: \x81 bleibt\r\n"
                                             "[SourceDB]\r\nUsername=scott\r\nPassword=\r\n"
                                             "Server=db.example.com\r\n\r\n"));
    }

    void unreadableFileIsNeverReplaced()
    {
        // A folder stands in for a file that exists but cannot be read.
        const QString path = m_dir.filePath(QStringLiteral("folder.ini"));
        QVERIFY(QDir().mkpath(path));
        TMyIniFile ini(path);
        QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
        ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
        QVERIFY_THROWS_EXCEPTION(EInOutError, ini.UpdateFile());
        QVERIFY(QFileInfo(path).isDir());
    }

    void fileThatMustExistRaisesNamingIt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing") << "missing.uld" << "does not exist";
        QTest::newRow("folder") << "folder.uld" << "is not a regular file";
    }
    void fileThatMustExistRaisesNamingIt()
    {
        QFETCH(QString, name);
        QFETCH(QString, problem);
        const QString path = m_dir.filePath(name);
        if (name.startsWith(QLatin1String("folder")))
            QVERIFY(QDir().mkpath(path));
        QString message;
        try {
            TMyIniFile::ReadExisting(path);
        } catch (const EInOutError &error) {
            message = error.Message();
        }
        QCOMPARE(message, QStringLiteral("Cannot read file \"%1\": it %2").arg(path, problem));
    }

    void fileThatExistsReadsAsTheConstructorReadsIt()
    {
        const QString path = CopyOfFixture(QStringLiteral("existing.uld"));
        const std::unique_ptr<TMyIniFile> file = TMyIniFile::ReadExisting(path);
        const TMyIniFile plain(path);
        QCOMPARE(file->ReadString(QStringLiteral("SourceDB"), QStringLiteral("Username"), QString()),
                 plain.ReadString(QStringLiteral("SourceDB"), QStringLiteral("Username"), QString()));
        QCOMPARE(file->Text(), plain.Text());
        // Every line of the file, comments among them, each ending in a line feed.
        QCOMPARE(file->Text().count(QLatin1Char('\n')), ReadBytes(path).count('\n'));
        QVERIFY(file->Text().contains(QStringLiteral("; Quillmere table session\n")));
    }

    void failedSaveLeavesTheFileWhole()
    {
#ifndef Q_OS_UNIX
        QSKIP("needs a file-size limit to make the write fail");
#else
        const QString folder = m_dir.filePath(QStringLiteral("failing"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/session.uld");
        WriteBytes(path, ReadBytes(Fixture));
        TMyIniFile ini(path);
        ini.WriteString(QStringLiteral("Load"), QStringLiteral("SourceSQL"), QString(20000, QLatin1Char('q')));

        // A file-size limit makes the write fail as a full disk would, even for root.
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString message;
        try {
            ini.UpdateFile();
        } catch (const EInOutError &error) {
            message = error.Message();
        }
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        QVERIFY2(message.contains(path), qPrintable(message));
        QVERIFY(ini.Modified());
        QCOMPARE(ReadBytes(path), ReadBytes(Fixture));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"session.uld"});
#endif
    }
};

QTEST_GUILESS_MAIN(TestMyIniFile)
#include "tst_UMyIniFile.moc"
