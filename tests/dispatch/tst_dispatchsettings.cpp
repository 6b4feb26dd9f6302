// The dispatch settings as the rules read them, empty and unknown values included.
#include "dispatch/DispatchSettings.h"

#include <QSqlField>
#include <QTest>

using namespace lumba::dispatch;

namespace {

// Builds a record that holds only the given column, typed after the value, so each case sets one
// setting and the rest are absent.
DispatchSettings settings(const QString &column, const QVariant &value)
{
    QSqlRecord r;
    QSqlField f(column, value.metaType());
    f.setValue(value);
    r.append(f);
    return DispatchSettings(r);
}

} // namespace

class TestDispatchSettings : public QObject
{
    Q_OBJECT
private slots:
    void orderMoment_data();
    void orderMoment();
    void returnRules_data();
    void returnRules();
    void flags();
    void otherQueues();
};

// p, y and n pick the three moments. Matching is exact and case-sensitive, so both empty and P
// give None.
void TestDispatchSettings::orderMoment_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("moment");
    QTest::newRow("p") << "p" << int(OrderMoment::AtDispatch);
    QTest::newRow("y") << "y" << int(OrderMoment::AtStart);
    QTest::newRow("n") << "n" << int(OrderMoment::AtEnd);
    QTest::newRow("empty") << "" << int(OrderMoment::None);
    QTest::newRow("upper case is another value") << "P" << int(OrderMoment::None);
}

void TestDispatchSettings::orderMoment()
{
    QFETCH(QString, value);
    QFETCH(int, moment);
    // Enums are compared as int, so a failure prints plain numbers.
    QCOMPARE(int(settings(QStringLiteral("isWaiterEndTimeOrder"), value).isWaiterEndTimeOrder()), moment);
}

// The four plate-return columns take the same words TouPai, WeiPai and YuanPai; any other value, y
// included, reads as None.
void TestDispatchSettings::returnRules_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("rule");
    for (const char *column : {"DianZhongShift", "CallZhongShift", "LiuPaiShift", "CwLiuPaiShift"}) {
        const QByteArray c(column);
        QTest::newRow(c + " TouPai") << QString::fromLatin1(column) << "TouPai" << int(PlateReturnRule::TouPai);
        QTest::newRow(c + " WeiPai") << QString::fromLatin1(column) << "WeiPai" << int(PlateReturnRule::WeiPai);
        QTest::newRow(c + " YuanPai") << QString::fromLatin1(column) << "YuanPai" << int(PlateReturnRule::YuanPai);
        QTest::newRow(c + " other") << QString::fromLatin1(column) << "y" << int(PlateReturnRule::None);
    }
}

void TestDispatchSettings::returnRules()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(int, rule);
    const DispatchSettings s = settings(column, value);
    // Picks the accessor for the row's column; a column not named earlier falls to CwLiuPaiShift.
    const PlateReturnRule read = column == QLatin1String("DianZhongShift")   ? s.DianZhongShift()
                                 : column == QLatin1String("CallZhongShift") ? s.CallZhongShift()
                                 : column == QLatin1String("LiuPaiShift")    ? s.LiuPaiShift()
                                                                             : s.CwLiuPaiShift();
    QCOMPARE(int(read), rule);
}

// A rule that tests for "y" takes anything else as not "y"; the automatic
// end of services runs unless it is switched off with "n".
void TestDispatchSettings::flags()
{
    QVERIFY(settings(QStringLiteral("isItemCancelShift"), QStringLiteral("y")).isItemCancelShift());
    QVERIFY(!settings(QStringLiteral("isItemCancelShift"), QStringLiteral("")).isItemCancelShift());
    // A default-built object: isToFirstOrLast reads off, while isAuotChangJsStatus reads on
    // because it is not n.
    QVERIFY(!DispatchSettings().isToFirstOrLast());
    QVERIFY(DispatchSettings().isAuotChangJsStatus());
    QVERIFY(!settings(QStringLiteral("isAuotChangJsStatus"), QStringLiteral("n")).isAuotChangJsStatus());
    // A number is read straight from the field; with no field WaiterOrderTime is 0.
    QCOMPARE(settings(QStringLiteral("WaiterOrderTime"), 45).WaiterOrderTime(), 45);
    QCOMPARE(DispatchSettings().WaiterOrderTime(), 0);
    // 0 measures sales as quantity times price; an empty value falls to the measure net of gifts
    // with price and rate.
    QCOMPARE(int(settings(QStringLiteral("isJsYjZsXs"), QStringLiteral("0")).isJsYjZsXs()), int(SalesMeasure::QuantityTimesPrice));
    QCOMPARE(int(settings(QStringLiteral("isJsYjZsXs"), QStringLiteral("")).isJsYjZsXs()),
             int(SalesMeasure::NetOfGiftsTimesPriceAndRate));
    // m selects the interleaved hanging order and XM the choice of technician by item binding.
    QCOMPARE(int(settings(QStringLiteral("isGuaPaiOrder"), QStringLiteral("m")).isGuaPaiOrder()), int(HangOrder::Interleaved));
    QCOMPARE(int(settings(QStringLiteral("isChoiceWaiterRule"), QStringLiteral("XM")).isChoiceWaiterRule()),
             int(WaiterChoiceRule::ByItemBinding));
}

// YP keeps the other queue's original order and FP follows this queue; with no column the rule is
// None.
void TestDispatchSettings::otherQueues()
{
    QCOMPARE(int(settings(QStringLiteral("OtherWaiterGroupOrder"), QStringLiteral("YP")).OtherWaiterGroupOrder()),
             int(OtherQueueRule::Original));
    QCOMPARE(int(settings(QStringLiteral("OtherWaiterGroupOrder"), QStringLiteral("FP")).OtherWaiterGroupOrder()),
             int(OtherQueueRule::SameAsHere));
    QCOMPARE(int(DispatchSettings().OtherWaiterGroupOrder()), int(OtherQueueRule::None));
}

// Only settings are read, so a non-GUI test application is enough.
QTEST_GUILESS_MAIN(TestDispatchSettings)
#include "tst_dispatchsettings.moc"
