// Order lines: the numbering of new lines.
#include "tests/fixtures/SampleStore.h"

#include <QTest>

using namespace lumba;
using namespace lumba::test;

class TestOrderLines : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void showOrderGrowsWithInsertion();
};

namespace {

void insertLine(Db &db, const QString &key)
{
    db.exec(QStringLiteral("INSERT INTO CY_BuyDish (BuyItemLsh, KTSN, YKSN) VALUES (?, 'KP2403050001', 'KP2403050001')"), {key});
}

qint64 showOrder(Db &db, const QString &key)
{
    return db.scalar(QStringLiteral("SELECT ShowOrder FROM CY_BuyDish WHERE BuyItemLsh = ?"), {key}).toLongLong();
}

} // namespace

void TestOrderLines::showOrderGrowsWithInsertion()
{
    TestDb t;
    auto db = t.connect();
    applySchemas(*db, TestDb::storeSchemas());
    for (const char *key : {"L1", "L2", "L3"})
        insertLine(*db, QString::fromLatin1(key));
    QVERIFY(showOrder(*db, "L1") > 0);
    QVERIFY(showOrder(*db, "L2") > showOrder(*db, "L1"));
    QVERIFY(showOrder(*db, "L3") > showOrder(*db, "L2"));

    // Removing the newest line and the oldest, then compacting the file,
    // must not let a new line sort before the line still there.
    db->exec(QStringLiteral("DELETE FROM CY_BuyDish WHERE BuyItemLsh IN ('L1', 'L3')"));
    if (!db->isPostgres())
        db->exec(QStringLiteral("VACUUM"));
    insertLine(*db, QStringLiteral("L4"));
    QVERIFY(showOrder(*db, "L4") > showOrder(*db, "L2"));
}

QTEST_GUILESS_MAIN(TestOrderLines)
#include "tst_orderlines.moc"
