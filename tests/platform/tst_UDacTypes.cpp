/*
 * Qt tests for database values and their texts: parsing timestamps with and without zone offsets
 * or regions, exact conversions in TDacValue, texts held as UTF-8 bytes or in an arena, float
 * formatting, refused conversions, and TDacParam loading large objects from streams. Each parsing
 * test runs the QString and the UTF-8 byte overloads and requires them to agree, and it checks a
 * parse by writing the value back through UTimeUtil. Conversion tests compare a byte-backed value
 * with the same text built from a QString, so the two storage forms must act alike to every
 * reader.
 */
#include "foundation/UException.h"
#include "foundation/UTimeUtil.h"
#include "platform/dac/UDacQuery.h"
#include "platform/dac/UDacTypes.h"
#include "platform/dac/UDacValue.h"
#include "platform/dac/UDacValueText.h"

#include <QBuffer>
#include <QLocale>
#include <QTest>
#include <QVariant>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

class TestDacTypes : public QObject
{
    Q_OBJECT

private slots:
    // An accepted zone is "Z", "+hh:mm", "+hhmm", "+hh" or none, and a missing one is written as
    // +00:00. A fraction of one to nine digits is padded to nine. A region name may follow the
    // offset, must be known, needs an offset before it, and is kept in the written text.
    void parsesTimeStampTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written"); // empty: refused
        QTest::newRow("full") << "2024-01-02 03:04:05.123456789 +05:30" << "2024-01-02 03:04:05.123456789 +05:30";
        QTest::newRow("no blank, negative") << "2024-01-02 03:04:05-03:30" << "2024-01-02 03:04:05.000000000 -03:30";
        QTest::newRow("zulu, ISO separator") << "2024-01-02T03:04:05.5Z" << "2024-01-02 03:04:05.500000000 +00:00";
        QTest::newRow("compact zone") << "2024-01-02 03:04:05 +0530" << "2024-01-02 03:04:05.000000000 +05:30";
        QTest::newRow("hours only") << "2024-01-02 03:04:05 -05" << "2024-01-02 03:04:05.000000000 -05:00";
        QTest::newRow("no zone") << "2024-01-02 03:04:05" << "2024-01-02 03:04:05.000000000 +00:00";
        QTest::newRow("date only") << "2024-01-02" << "2024-01-02 00:00:00.000000000 +00:00";
        QTest::newRow("bad day") << "2023-02-29 00:00:00" << "";
        QTest::newRow("bad hour") << "2024-01-02 24:00:00" << "";
        QTest::newRow("ten fraction digits") << "2024-01-02 03:04:05.1234567891" << "";
        QTest::newRow("empty fraction") << "2024-01-02 03:04:05." << "";
        QTest::newRow("trailing text") << "2024-01-02 03:04:05 +05:30 x" << "";
        // A value given in a region keeps it after the offset in force.
        QTest::newRow("region") << "2024-03-31 03:30:00.5 +02:00 Europe/Berlin"
                                << "2024-03-31 03:30:00.500000000 +02:00 Europe/Berlin";
        // The sign belongs to the offset, while the dash inside the region name is part of the
        // name.
        QTest::newRow("region with a dash and a sign") << "2024-01-02 03:04:05 -05:00 America/Port-au-Prince"
                                                       << "2024-01-02 03:04:05.000000000 -05:00 America/Port-au-Prince";
        QTest::newRow("unknown region") << "2024-01-02 03:04:05 +05:30 Mars/Olympus" << "";
        QTest::newRow("region without offset") << "2024-01-02 03:04:05 Europe/Berlin" << "";
        // +16:00 lies past the accepted offset range and is refused.
        QTest::newRow("zone out of range") << "2024-01-02 03:04:05 +16:00" << "";
        QTest::newRow("empty") << "" << "";
    }
    void parsesTimeStampTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        TSQLTimeStampOffset value;
        const bool parsed = UDacValueText::ParseTimeStampOffset(text, value);
        QCOMPARE(parsed, !written.isEmpty());
        TSQLTimeStampOffset fromBytes;
        // The byte overload gets the same text as UTF-8, so it must accept or refuse exactly as
        // the QString overload does.
        QCOMPARE(UDacValueText::ParseTimeStampOffset(QByteArrayView(text.toUtf8()), fromBytes), parsed);
        if (parsed) {
            // Comparing the written text checks every field at once, including the nine-digit
            // fraction and the normalized offset.
            QCOMPARE(UTimeUtil::SQLTimeStampOffsetToText(value), written);
            QCOMPARE(fromBytes, value);
        }
    }

    // Timestamps without a zone, in the layouts databases write and around them.
    void parsesPlainTimeStamps_data()
    {
        // An empty expected text marks a row that must be refused.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("date only") << "2024-01-02" << "2024-01-02 00:00:00.000000000";
        QTest::newRow("seconds") << "2024-12-31 23:59:59" << "2024-12-31 23:59:59.000000000";
        QTest::newRow("ISO separator") << "2024-01-02T03:04:05" << "2024-01-02 03:04:05.000000000";
        QTest::newRow("one fraction digit") << "2023-06-01 12:00:00.5" << "2023-06-01 12:00:00.500000000";
        QTest::newRow("nine fraction digits") << "2024-01-02 03:04:05.123456789" << "2024-01-02 03:04:05.123456789";
        // A negative year is written with its sign and four digits.
        QTest::newRow("negative year") << "-0044-03-15 23:59:59.5" << "-0044-03-15 23:59:59.500000000";
        QTest::newRow("leap day") << "2024-02-29 00:00:00" << "2024-02-29 00:00:00.000000000";
        QTest::newRow("no leap day") << "2023-02-29 00:00:00" << "";
        // The century rule holds: 2000 is a leap year, while 1900 in the next row is not.
        QTest::newRow("leap day of a fourth century") << "2000-02-29 23:59:59.99" << "2000-02-29 23:59:59.990000000";
        QTest::newRow("no leap day of a century") << "1900-02-29 00:00:00" << "";
        QTest::newRow("day 31 of a short month") << "2024-04-31" << "";
        QTest::newRow("month 13") << "2024-13-01 00:00:00" << "";
        QTest::newRow("month 0") << "2024-00-01" << "";
        QTest::newRow("day 0") << "2024-01-00" << "";
        // Year 0 is refused, and so are years of more than four digits.
        QTest::newRow("year 0") << "0000-01-01 00:00:00" << "";
        QTest::newRow("five-digit year") << "12345-01-02 00:00:00" << "";
        QTest::newRow("three fraction digits") << "2024-01-02 03:04:05.123" << "2024-01-02 03:04:05.123000000";
        QTest::newRow("six fraction digits") << "2024-01-02T03:04:05.000001" << "2024-01-02 03:04:05.000001000";
        QTest::newRow("last second of a day") << "2024-12-31 23:59:59.999999999" << "2024-12-31 23:59:59.999999999";
        QTest::newRow("letter in the fraction") << "2024-01-02 03:04:05.12x" << "";
        QTest::newRow("blank for a digit") << "2024-01-02 03:04: 5" << "";
        QTest::newRow("minute 60") << "2024-01-02 03:60:05" << "";
        QTest::newRow("letter in the month") << "2024-0a-02 03:04:05" << "";
        QTest::newRow("ten fraction digits") << "2024-01-02 03:04:05.1234567891" << "";
        QTest::newRow("empty fraction") << "2024-01-02 03:04:05." << "";
        QTest::newRow("other separator") << "2024-01-02_03:04:05" << "";
        // Unlike the offset parser's input, a plain timestamp takes nothing after its last field,
        // not even a blank or a zone.
        QTest::newRow("trailing blank") << "2024-01-02 03:04:05 " << "";
        QTest::newRow("zone") << "2024-01-02 03:04:05 +05:30" << "";
        // Only ASCII digits count, so a Unicode digit in the day is refused.
        QTest::newRow("non-ASCII digit") << QString::fromUtf8("2024-01-0\u0662 03:04:05") << "";
    }
    void parsesPlainTimeStamps()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        TSQLTimeStamp value;
        const bool parsed = UDacValueText::ParseTimeStamp(text, value);
        QCOMPARE(parsed, !written.isEmpty());
        TSQLTimeStamp fromBytes;
        QCOMPARE(UDacValueText::ParseTimeStamp(QByteArrayView(text.toUtf8()), fromBytes), parsed);
        if (parsed) {
            QCOMPARE(UTimeUtil::SQLTimeStampToText(value), written);
            QCOMPARE(fromBytes, value);
        }
    }

    // Each check pins one exact path. 1e20 becomes decimal text without an exponent. INT64_MAX as
    // decimal text reaches AsInteger intact. " 12 " is trimmed to 12. "12.00" keeps its zeros. A
    // null value gives a null QString. AsDateTime keeps milliseconds, so 123456789 ns gives 123
    // ms, and a bare time is put on 1899-12-30.
    void convertsValuesExactly()
    {
        QCOMPARE(TDacValue::FromFloat(1e20).AsDecimalText(), QStringLiteral("100000000000000000000"));
        QCOMPARE(TDacValue::FromFloat(0.1).AsString(), QStringLiteral("0.1"));
        QCOMPARE(TDacValue::FromDecimal(QStringLiteral("9223372036854775807")).AsInteger(),
                 Q_INT64_C(9223372036854775807));
        QCOMPARE(TDacValue::FromString(QStringLiteral(" 12 ")).AsInteger(), 12);
        QCOMPARE(TDacValue::FromString(QStringLiteral("12.00")).AsDecimalText(), QStringLiteral("12.00"));
        QCOMPARE(TDacValue::FromBoolean(true).AsString(), QStringLiteral("True"));
        QCOMPARE(TDacValue().AsString(), QString());
        // The extremes of qint64 must print as QString::number does, including the minimum, which
        // has no positive counterpart.
        for (const qint64 integer : {std::numeric_limits<qint64>::min(), Q_INT64_C(-7), Q_INT64_C(0),
                                     std::numeric_limits<qint64>::max()}) {
            QCOMPARE(TDacValue::FromInteger(integer).AsString(), QString::number(integer));
            QCOMPARE(TDacValue::FromInteger(integer).AsDecimalText(), QString::number(integer));
        }
        QCOMPARE(TDacValue::FromString(QStringLiteral("2024-01-02 03:04:05.123456789")).AsTimeStamp(),
                 (TSQLTimeStamp{2024, 1, 2, 3, 4, 5, 123456789}));
        QCOMPARE(TDacValue::FromTimeStamp({2024, 1, 2, 3, 4, 5, 123456789}).AsDateTime(),
                 QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 123)));
        QCOMPARE(TDacValue::FromTime(QTime(1, 2, 3)).AsDateTime(), QDateTime(QDate(1899, 12, 30), QTime(1, 2, 3)));
    }

    // A text kept as the UTF-8 bytes it was read in is, to every reader, the text decoding
    // makes of them; bytes that would not encode back to themselves are not kept.
    void textsReadAsUtf8AreTheirDecodedTexts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("keptAsBytes");
        QTest::newRow("ASCII") << QByteArray("plain text") << true;
        QTest::newRow("accented") << QByteArray("caf\xC3\xA9 cr\xC3\xA8me") << true;
        QTest::newRow("accented after long ASCII") << QByteArray("abcdefghijklmnopq\xC3\xA9") << true;
        QTest::newRow("byte-order mark inside") << QByteArray("ab\xEF\xBB\xBF") << true;
        QTest::newRow("4-byte emoji") << QByteArray("\xF0\x9F\x98\x80!") << true;
        QTest::newRow("empty") << QByteArray("") << true;
        QTest::newRow("NUL inside") << QByteArray("a\0b", 3) << true;
        QTest::newRow("number with blanks") << QByteArray(" 12 ") << true;
        QTest::newRow("decimal") << QByteArray("-12.50") << true;
        QTest::newRow("timestamp") << QByteArray("2024-01-02 03:04:05.123456789") << true;
        QTest::newRow("timestamp with zone") << QByteArray("2024-01-02 03:04:05 +02:00") << true;
        QTest::newRow("boolean") << QByteArray("TRUE") << true;
        QTest::newRow("cut sequence") << QByteArray("ab\xC3") << false;
        QTest::newRow("cut after long ASCII") << QByteArray("abcdefghijklmnopq\xF0\x9F") << false;
        QTest::newRow("stray continuation byte") << QByteArray("\x80x") << false;
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << false;
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << false;
        QTest::newRow("leading byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                               "abc")
                                                 << false;
    }
    void textsReadAsUtf8AreTheirDecodedTexts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, keptAsBytes);
        const QString text = QString::fromUtf8(bytes);
        const TDacValue read = TDacValue::FromUtf8(bytes);
        const TDacValue decoded = TDacValue::FromString(text);
        // A UTF-8 read always gives a string kind, whether or not the bytes themselves are kept.
        QCOMPARE(read.GetKind(), TDacValue::vkString);
        QCOMPARE(read.Utf8Bytes().has_value(), keptAsBytes);
        if (keptAsBytes)
            QCOMPARE(read.Utf8Bytes()->toByteArray(), bytes);
        QCOMPARE(read.AsString(), text);
        // Nullness must follow whatever QString::fromUtf8 gives, which matters for the empty row.
        QCOMPARE(read.AsString().isNull(), text.isNull());
        QCOMPARE(read.AsUtf8(), text.toUtf8());
        QCOMPARE(read.AsBytes(), decoded.AsBytes());
        // Equality is checked in both directions, since either side may be the byte-backed one.
        QVERIFY(read == decoded);
        QVERIFY(decoded == read);
        QVERIFY(read == TDacValue::FromUtf8(bytes));
        QVERIFY(!(read == TDacValue::FromUtf8(bytes + "x")));
        QVERIFY(!(read == TDacValue::FromString(text + QLatin1Char('x'))));
        QVERIFY(!(read == TDacValue()));
        // A whole array read as UTF-8 is the same value, holding the array's own bytes, which
        // it keeps when every other holder of them is gone.
        TDacValue shared;
        {
            // A deep copy gives the array a single holder, so the pointer check shows that
            // FromUtf8Array shares that buffer rather than copying it.
            QByteArray own(bytes.constData(), bytes.size());
            shared = TDacValue::FromUtf8Array(own);
            QCOMPARE(shared.Utf8Bytes().has_value(), keptAsBytes);
            if (keptAsBytes)
                QVERIFY(shared.Utf8Bytes()->data() == own.constData());
        }
        // Here own is destroyed, so shared must still hold valid bytes on its own.
        QCOMPARE(shared.GetKind(), TDacValue::vkString);
        QCOMPARE(shared.AsString(), text);
        QCOMPARE(shared.AsUtf8(), text.toUtf8());
        QVERIFY(shared == decoded);
        QVERIFY(shared == read);
        // Every conversion gives what the decoded text gives, or fails the same way.
        const auto outcome = [](const TDacValue &value, auto convert) {
            try {
                return QVariant::fromValue(convert(value)).toString();
            } catch (const EConvertError &error) {
                return QStringLiteral("error: ") + error.Message();
            }
        };
        const auto same = [&](auto convert) { return outcome(read, convert) == outcome(decoded, convert); };
        QVERIFY(same([](const TDacValue &value) { return value.AsBoolean(); }));
        QVERIFY(same([](const TDacValue &value) { return value.AsInteger(); }));
        QVERIFY(same([](const TDacValue &value) { return value.AsFloat(); }));
        QVERIFY(same([](const TDacValue &value) { return value.AsDecimalText(); }));
        QVERIFY(same([](const TDacValue &value) { return value.AsDateTime(); }));
        QVERIFY(
            same([](const TDacValue &value) { return UTimeUtil::SQLTimeStampToText(value.AsTimeStamp()); }));
        QVERIFY(same([](const TDacValue &value) {
            return UTimeUtil::SQLTimeStampOffsetToText(value.AsTimeStampOffset());
        }));
    }

    // Texts read into an arena share its chunks, across their ends and beside texts too large
    // for one, and stay whole after the arena and every other value is gone.
    void arenaTextsOutliveTheArena()
    {
        // Text lengths vary through (i * 37) % 700 filler bytes. Every third text ends in a
        // two-byte character, and every 500th gets 20000 extra bytes. An empty text is added last
        // at index 3000, and the arena is destroyed when this block closes.
        std::vector<QByteArray> texts;
        std::vector<TDacValue> values;
        {
            TUtf8TextArena arena;
            for (int i = 0; i < 3000; ++i) {
                const QByteArray text = QByteArray::number(i) + QByteArray((i * 37) % 700, 'a' + i % 26) +
                                        (i % 3 == 0 ? QByteArray("\xC3\xA9") : QByteArray()) +
                                        (i % 500 == 0 ? QByteArray(20000, 'z') : QByteArray());
                texts.push_back(text);
                values.push_back(TDacValue::FromUtf8(text, &arena));
            }
            values.push_back(TDacValue::FromUtf8("", &arena));
            texts.push_back("");
        }
        // Clearing the even indices, including the empty text at 3000, releases values that sat
        // beside the survivors in the same chunks. Each odd one must then still read back its full
        // text.
        for (std::size_t i = 0; i < values.size(); i += 2)
            values[i] = TDacValue();
        for (std::size_t i = 1; i < values.size(); i += 2) {
            QVERIFY(values[i].Utf8Bytes().has_value());
            QCOMPARE(values[i].Utf8Bytes()->toByteArray(), texts[i]);
            QCOMPARE(values[i].AsString(), QString::fromUtf8(texts[i]));
        }
    }

    // A UTF-8 text never equals an integer, bytes or a null value, even with matching content, and
    // each mismatch is checked from both sides.
    void textsAreNotOtherKinds()
    {
        QVERIFY(!(TDacValue::FromUtf8("1") == TDacValue::FromInteger(1)));
        QVERIFY(!(TDacValue::FromInteger(1) == TDacValue::FromUtf8("1")));
        QVERIFY(!(TDacValue::FromUtf8("ab") == TDacValue::FromBytes("ab")));
        QVERIFY(!(TDacValue::FromUtf8("") == TDacValue()));
        QVERIFY(TDacValue::FromInteger(1) == TDacValue::FromInteger(1));
    }

    // Float texts are written without Qt's formatter; they must stay Qt's texts exactly.
    void floatTextsAreTheShortestQtWrites()
    {
        // The fixed values include thresholds where 'g' formatting switches to an exponent, the
        // smallest subnormal, the largest double, both zeros, and sums that do not round to short
        // decimals.
        std::vector<double> values{1e-4,
                                   1e-5,
                                   0.000123,
                                   -3.25e-4,
                                   1e15,
                                   1e16,
                                   123456789012345680.0,
                                   1e21,
                                   1e100,
                                   5e-324,
                                   1.7976931348623157e308,
                                   -0.0,
                                   0.0,
                                   0.1,
                                   100000,
                                   123456,
                                   12345.678,
                                   -123.45,
                                   0.1 + 0.2,
                                   1.0 / 3,
                                   999999999999999.9,
                                   999999999999999.0,
                                   123456789012345.6,
                                   99999999999999.99,
                                   4503599627370496.5,
                                   2.5e-16,
                                   1e-22,
                                   -7e-23};
        // A fixed seed keeps the random values the same on every run.
        std::mt19937_64 random(7);
        // Decimals of up to seventeen digits with any number of them after the point: texts of
        // few digits are written another way than the rest.
        static constexpr double Powers[] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                            1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
        for (int i = 0; i < 20000; ++i) {
            const std::uint64_t bits = random();
            // bits % 10^17 gives up to seventeen digits, and the shift by bits % 40 shortens them
            // to vary the digit count. The divisor 10^(bits / 7 % 18) places the point, and the
            // low bit picks the sign.
            const auto digits = static_cast<double>(bits % 100000000000000000ull >> (bits % 40));
            values.push_back((bits & 1 ? -digits : digits) / Powers[bits / 7 % 18]);
        }
        for (int i = 0; i < 20000; ++i) {
            const std::uint64_t bits = random();
            double value = 0;
            // Raw bit patterns reach any double, including subnormals, and infinities and NaNs are
            // skipped.
            std::memcpy(&value, &bits, sizeof value);
            if (std::isfinite(value))
                values.push_back(value);
            // Two-decimal values spread from -10000000.00 to 9999999.99, since (bits % 2000000000
            // - 1000000000) / 100 spans that range.
            values.push_back(static_cast<double>(static_cast<std::int64_t>(bits % 2000000000) - 1000000000) /
                             100);
        }
        for (const double value : values) {
            // AsString must match Qt's shortest 'g' text, and AsDecimalText must match its
            // shortest 'f' text.
            QCOMPARE(TDacValue::FromFloat(value).AsString(),
                     QString::number(value, 'g', QLocale::FloatingPointShortest));
            QCOMPARE(TDacValue::FromFloat(value).AsDecimalText(),
                     QString::number(value, 'f', QLocale::FloatingPointShortest));
        }
        // Infinity is written as "inf".
        QCOMPARE(TDacValue::FromFloat(std::numeric_limits<double>::infinity()).AsString(),
                 QStringLiteral("inf"));
    }

    // Each row names one case that must throw EConvertError: a comma separator, an exponent in
    // decimal text, a letter in integer text, a date read as an integer, 1e19 above the qint64
    // maximum of about 9.22e18, and text that is no timestamp.
    void refusesWhatDoesNotConvert_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("decimal from text") << "decimal";
        QTest::newRow("decimal with exponent") << "exponent";
        QTest::newRow("integer from text") << "integer";
        QTest::newRow("integer from date") << "date";
        QTest::newRow("float out of integer range") << "range";
        QTest::newRow("timestamp from text") << "timestamp";
    }
    void refusesWhatDoesNotConvert()
    {
        QFETCH(QString, what);
        try {
            if (what == QLatin1String("decimal"))
                TDacValue::FromDecimal(QStringLiteral("12,5"));
            else if (what == QLatin1String("exponent"))
                TDacValue::FromDecimal(QStringLiteral("1e5"));
            else if (what == QLatin1String("integer"))
                TDacValue::FromString(QStringLiteral("x1")).AsInteger();
            else if (what == QLatin1String("date"))
                TDacValue::FromDate(QDate(2024, 1, 1)).AsInteger();
            else if (what == QLatin1String("range"))
                TDacValue::FromFloat(1e19).AsInteger();
            else
                TDacValue::FromString(QStringLiteral("yesterday")).AsTimeStamp();
            // Reached only when the selected conversion returned without throwing.
            QFAIL("no error");
        } catch (const EConvertError &error) {
            QVERIFY(!error.Message().isEmpty());
        }
    }

    // The rows cover wide memos as UTF-16 with and without a byte-order mark, a memo in ANSI, and
    // a CLOB whose UTF-8 byte-order mark selects UTF-8.
    void paramsReadLargeObjectStreams_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("wide memo, UTF-16 with byte-order mark")
            << QByteArray("\xff\xfe\xe9\x00\x2d\x4e", 6) << int(ftWideMemo) << QStringLiteral("é中");
        QTest::newRow("wide memo, UTF-16 without byte-order mark")
            << QByteArray("a\x00", 2) << int(ftWideMemo) << QStringLiteral("a");
        QTest::newRow("memo, ANSI") << QByteArray("caf\xe9") << int(ftMemo) << QStringLiteral("café");
        QTest::newRow("memo, UTF-8 with byte-order mark")
            << QByteArray("\xef\xbb\xbf\xe4\xb8\xad") << int(ftOraClob) << QStringLiteral("中");
    }
    void paramsReadLargeObjectStreams()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, type);
        QFETCH(QString, text);
        QBuffer stream(&bytes);
        QVERIFY(stream.open(QIODevice::ReadOnly));
        TDacParam param(QStringLiteral("p"));
        param.LoadFromStream(stream, static_cast<TFieldType>(type));
        // The loaded type is kept as DataType, and the content becomes a string value equal to the
        // expected decoded text.
        QCOMPARE(int(param.DataType), type);
        QCOMPARE(param.Value(), TDacValue::FromString(text));
    }

    void paramsKeepBlobsAsBytes()
    {
        QByteArray bytes("\x00\x01\xff", 3);
        QBuffer stream(&bytes);
        TDacParam param(QStringLiteral("p"));
        // The buffer is not yet opened here, and this first load must throw EInOutError.
        QVERIFY_THROWS_EXCEPTION(EInOutError, param.LoadFromStream(stream, ftBlob));
        QVERIFY(stream.open(QIODevice::ReadOnly));
        // Once the buffer is open, a BLOB load keeps the raw bytes, including NUL and 0xFF.
        param.LoadFromStream(stream, ftOraBlob);
        QCOMPARE(param.Value(), TDacValue::FromBytes(bytes));
        // Clear makes the parameter null but leaves its DataType as ftOraBlob.
        param.Clear();
        QVERIFY(param.IsNull());
        QCOMPARE(param.DataType, ftOraBlob);
    }
};

QTEST_GUILESS_MAIN(TestDacTypes)
#include "tst_UDacTypes.moc"
