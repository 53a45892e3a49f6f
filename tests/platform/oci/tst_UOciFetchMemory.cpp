#include "platform/oci/UOciFetchMemory.h"

#include <QTest>
#include <algorithm>
#include <cstdint>
#include <utility>

class TestOciFetchMemory : public QObject
{
    Q_OBJECT

private slots:
    // Small blocks and those that take whole large pages (or end in part of one) come by
    // different ways; each must hand over every byte asked for, zero-filled and writable.
    void blockIsZeroFilledAndWritableToItsEnd_data()
    {
        QTest::addColumn<qulonglong>("bytes");
        QTest::newRow("one byte") << qulonglong(1);
        QTest::newRow("one page") << qulonglong(4096);
        QTest::newRow("just below a large page") << qulonglong(2 * 1024 * 1024 - 1);
        QTest::newRow("one large page") << qulonglong(2 * 1024 * 1024);
        QTest::newRow("large pages and a small part") << qulonglong(4 * 1024 * 1024 + 12345);
        QTest::newRow("large pages and most of one") << qulonglong(7 * 1024 * 1024 + 12345);
    }
    void blockIsZeroFilledAndWritableToItsEnd()
    {
        QFETCH(qulonglong, bytes);
        TOciFetchMemory memory(bytes);
        QVERIFY(memory.Data() != nullptr);
        QCOMPARE(memory.Size(), std::size_t(bytes));
        char *const begin = memory.Data();
        char *const end = begin + bytes;
        QVERIFY(std::all_of(begin, end, [](char byte) { return byte == 0; }));
        std::fill(begin, end, char(0x5A));
        QCOMPARE(end[-1], char(0x5A));
        QCOMPARE(reinterpret_cast<std::uintptr_t>(begin) % alignof(std::max_align_t), std::uintptr_t(0));
    }

    // The block moves with its owner: the one moved from gives nothing back twice.
    void movedBlockKeepsItsBytes()
    {
        TOciFetchMemory first(3 * 1024 * 1024);
        first.Data()[42] = 'x';
        char *const data = first.Data();
        TOciFetchMemory second(std::move(first));
        QCOMPARE(second.Data(), data);
        QCOMPARE(second.Data()[42], 'x');
        QVERIFY(first.Data() == nullptr);
        TOciFetchMemory third(16);
        third = std::move(second);
        QCOMPARE(third.Data(), data);
        QCOMPARE(third.Size(), std::size_t(3 * 1024 * 1024));
    }
};

QTEST_APPLESS_MAIN(TestOciFetchMemory)
#include "tst_UOciFetchMemory.moc"
