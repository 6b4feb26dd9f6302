// An error escaping an event handler is reported and the program goes on.
#include "core/Db.h"
#include "core/ui/ReportingApplication.h"

#include <QPushButton>
#include <QTest>

using namespace lumba;

namespace {
QStringList g_reported;
void record(const QString &message)
{
    g_reported << message;
}
} // namespace

class TestErrorReport : public QObject
{
    Q_OBJECT
private slots:
    void errorInAClickIsReported();
};

void TestErrorReport::errorInAClickIsReported()
{
    ReportingApplication::setReporter(&record);
    QPushButton button(QStringLiteral("保存"));
    int clicks = 0;
    connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        throw DbError(QStringLiteral("no such table: X"));
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton); // still running, still answering
    QCOMPARE(clicks, 2);
    QCOMPARE(g_reported.size(), 2);
    QCOMPARE(g_reported.first(), QStringLiteral("数据库操作失败: no such table: X"));
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ReportingApplication app(argc, argv);
    TestErrorReport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_errorreport.moc"
