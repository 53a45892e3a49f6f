// Number texts under the one decimal grammar: which texts are decimals, whole numbers and
// numbers with an exponent, the exact decimal an exponent form stands for, and the fast
// readings of integers and floats, which must read what Qt's own readings read.

#include "platform/dac/UDacValueText.h"

#include <QTest>

class TestDacValueText : public QObject
{
    Q_OBJECT

private slots:
    // Each row states whether the text is a decimal, a whole number and a number, plus its
    // expected exponent-free form. Exponent forms are numbers but never decimals.
    void readsNumberTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("number");
        // Empty when the text has no exponent or is no number.
        QTest::addColumn<QString>("exponentFree");
        QTest::newRow("digits") << "7" << true << true << true << "";
        QTest::newRow("signed fraction") << "-12.50" << true << false << true << "";
        QTest::newRow("plus sign") << "+5" << true << true << true << "";
        QTest::newRow("point last") << "5." << true << false << true << "";
        QTest::newRow("point first") << ".5" << true << false << true << "";
        QTest::newRow("point alone") << "." << false << false << false << "";
        QTest::newRow("sign alone") << "-" << false << false << false << "";
        QTest::newRow("sign and point") << "-." << false << false << false << "";
        QTest::newRow("empty") << "" << false << false << false << "";
        QTest::newRow("two points") << "1.2.3" << false << false << false << "";
        QTest::newRow("blank before") << " 5" << false << false << false << "";
        QTest::newRow("blank after") << "5 " << false << false << false << "";
        QTest::newRow("comma") << "1,5" << false << false << false << "";
        QTest::newRow("hexadecimal") << "0x1F" << false << false << false << "";
        // Twenty digits exceed the largest qint64, yet the text is still a decimal and a whole
        // number. Only the integer reading must fail, as toLongLong does.
        QTest::newRow("beyond 64 bits") << "12345678901234567890" << true << true << true << "";
        QTest::newRow("small exponent") << "1e-05" << false << false << true << "0.00001";
        QTest::newRow("capital exponent") << "1.25E+2" << false << false << true << "125";
        QTest::newRow("negative") << "-1e-3" << false << false << true << "-0.001";
        // 0012.5 times 10 gives 125. The leading zeros and the trailing fraction zero are dropped.
        QTest::newRow("leading zeros") << "0012.5E+1" << false << false << true << "125";
        QTest::newRow("point then exponent") << "5.e2" << false << false << true << "500";
        // The point moves two places to the right: 1.2345 becomes 123.45. The remaining digits
        // stay as a fraction.
        QTest::newRow("fraction stays") << "1.2345e2" << false << false << true << "123.45";
        QTest::newRow("exponent without digits") << "1e" << false << false << false << "";
        QTest::newRow("exponent sign only") << "1e+" << false << false << false << "";
        QTest::newRow("exponent alone") << "e5" << false << false << false << "";
        // The text counts as a number, yet the expected exponent-free text is empty, as for texts
        // without an exponent.
        QTest::newRow("exponent past 1000") << "1e1001" << false << false << true << "";
    }

    void readsNumberTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, decimal);
        QFETCH(bool, whole);
        QFETCH(bool, number);
        QFETCH(QString, exponentFree);
        QCOMPARE(UDacValueText::IsDecimalText(text), decimal);
        // The byte-view overload must give the same verdict on the Latin-1 bytes of the same text.
        QCOMPARE(UDacValueText::IsDecimalText(QByteArrayView(text.toLatin1())), decimal);
        QCOMPARE(UDacValueText::IsWholeNumberText(text), whole);
        QCOMPARE(UDacValueText::IsNumberText(text), number);
        QCOMPARE(UDacValueText::ExponentToDecimalText(text), exponentFree);

        bool integerRead = false;
        bool qtIntegerRead = false;
        // Both the value and the success flag must match QString::toLongLong for every row. On a
        // failed reading, Qt returns 0, so the fast reading must return 0 too.
        QCOMPARE(UDacValueText::TextToInteger(text, integerRead), text.toLongLong(&qtIntegerRead));
        QCOMPARE(integerRead, qtIntegerRead);
        bool floatRead = false;
        bool qtFloatRead = false;
        QCOMPARE(UDacValueText::TextToFloat(text, floatRead), text.toDouble(&qtFloatRead));
        QCOMPARE(floatRead, qtFloatRead);
    }
};

// The GUI-less main runs the slots under a QCoreApplication, with no window system needed.
QTEST_GUILESS_MAIN(TestDacValueText)
#include "tst_UDacValueText.moc"
