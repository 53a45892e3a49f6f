// The gate stops exactly the registered connections while closed, nests, and survives the
// death of a sender.

#include "foundation/forms/UEventGate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <memory>

class tst_UEventGate : public QObject
{
    Q_OBJECT

private slots:
    void closedGateStopsOnlyRegisteredSignals()
    {
        QLineEdit edit;
        TEventGate gate;
        int registered = 0;
        int unregistered = 0;
        // Register routes the handler through the gate, while the plain connect below is a control
        // that the gate must leave running whether it is open or closed.
        gate.Register(&edit, &QLineEdit::textChanged, [&registered] { ++registered; });
        QObject::connect(&edit, &QLineEdit::textChanged, [&unregistered] { ++unregistered; });

        edit.setText(QStringLiteral("a"));
        QCOMPARE(registered, 1);
        {
            TEventGate::TDetached closed(gate);
            QVERIFY(!gate.Attached());
            // While the guard lives, this change reaches only the unregistered handler, so
            // afterwards registered stays at 1 and unregistered reaches 2, from "a" and "b".
            edit.setText(QStringLiteral("b"));
        }
        QVERIFY(gate.Attached());
        QCOMPARE(registered, 1);
        QCOMPARE(unregistered, 2);

        // Opened again, the person's typing reaches the handler, once per change.
        edit.setFocus();
        // Two typed characters emit textChanged twice, taking registered from 1 to 3; any other
        // count means reattaching lost or doubled the connection.
        QTest::keyClicks(&edit, QStringLiteral("cd"));
        QCOMPARE(registered, 3);
    }

    void nestedFillsKeepGateClosedUntilOutermostEnds()
    {
        QComboBox box;
        box.addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        TEventGate gate;
        QObject receiver;
        int changes = 0;
        // This overload takes a receiver object as the connection's context, as in the last test,
        // where the death of that receiver drops the handler.
        gate.Register(&box, &QComboBox::currentIndexChanged, &receiver, [&changes] { ++changes; });
        {
            TEventGate::TDetached outer(gate);
            {
                TEventGate::TDetached inner(gate);
                box.setCurrentIndex(1);
            }
            // The inner guard has ended, but the outer one still holds the gate closed, so the end
            // of a nested guard does not reopen it.
            QVERIFY(!gate.Attached());
            box.setCurrentIndex(2);
        }
        QCOMPARE(changes, 0);
        // Both index changes made while the gate was closed were missed, so this first change
        // after the outer guard ends is the only one counted.
        box.setCurrentIndex(0);
        QCOMPARE(changes, 1);

        // A guard on a gate detached by hand leaves it detached.
        gate.DetachEvents();
        {
            TEventGate::TDetached closed(gate);
        }
        QVERIFY(!gate.Attached());
        box.setCurrentIndex(1);
        QCOMPARE(changes, 1);
        gate.AttachEvents();
        // A second AttachEvents in a row must not connect the handler again: the single change
        // below takes changes from 1 to 2, not 3.
        gate.AttachEvents();
        box.setCurrentIndex(2);
        QCOMPARE(changes, 2);
    }

    void registeredWhileClosedConnectsOnAttach()
    {
        QLineEdit edit;
        TEventGate gate;
        gate.DetachEvents();
        int changes = 0;
        // Registered while detached, the handler stays unconnected until AttachEvents, so the
        // typed x is not seen and the y afterwards is.
        gate.Register(&edit, &QLineEdit::textEdited, [&changes] { ++changes; });
        QTest::keyClicks(&edit, QStringLiteral("x"));
        QCOMPARE(changes, 0);
        gate.AttachEvents();
        QTest::keyClicks(&edit, QStringLiteral("y"));
        QCOMPARE(changes, 1);
    }

    void deadSenderOrReceiverIsSkipped()
    {
        TEventGate gate;
        auto edit = std::make_unique<QLineEdit>();
        auto receiver = std::make_unique<QObject>();
        QLineEdit other;
        int changes = 0;
        gate.Register(edit.get(), &QLineEdit::textChanged, [&changes] { ++changes; });
        gate.Register(&other, &QLineEdit::textChanged, receiver.get(), [&changes] { ++changes; });
        gate.DetachEvents();
        // The sender of the first registration and the receiver of the second die while the gate
        // is detached. AttachEvents must skip both, and setText on other reaches no handler
        // because its context is gone.
        edit.reset();
        receiver.reset();
        gate.AttachEvents();
        other.setText(QStringLiteral("z"));
        QCOMPARE(changes, 0);
    }
};

// QTEST_MAIN builds the QApplication that the widgets need and runs every private slot in turn.
QTEST_MAIN(tst_UEventGate)
#include "tst_UEventGate.moc"
