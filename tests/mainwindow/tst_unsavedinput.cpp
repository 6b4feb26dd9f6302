// The editors a new store is set up with (places, items, employees, goods,
// member cards): leaving one with input typed but not saved asks first, "否"
// (the default) keeps the editor and what was typed, "是" leaves without
// storing it; an editor left untouched, or with its input saved, just goes.
#include "core/Db.h"
#include "core/ui/RowTableModel.h"
#include "frontdesk/ui/UntMz_RoomSetDetail.h"
#include "frontdesk/ui/UntMz_XiaoFeiItemDetail.h"
#include "hr/ui/UntHR_Employe.h"
#include "hr/ui/UntHR_EmployeDetail.h"
#include "members/ui/CardRecordWindow.h"
#include "stock/ui/UntCK_GoodsDefineDetail.h"
#include "tests/fixtures/SampleStore.h"
#include "tests/fixtures/TestDb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace lumba;
using namespace lumba::test;

namespace {

const QString kLeaveQuestion = QStringLiteral("资料已修改,尚未保存。不保存就退出吗?");

// One editor opened for a new row, and the box its first test types into.
struct Opened
{
    std::unique_ptr<TFrmPub_UntPopWin> editor;
    std::unique_ptr<QObject> keep; // what the editor works on (a list)
    QString box;
};

Opened openForNew(Workstation &ws, const QString &kind)
{
    Opened o;
    if (kind == QLatin1String("place")) {
        auto e = std::make_unique<frontdesk::TFrmMz_RoomSetDetail>(*ws.ctx);
        e->OpenMode = QStringLiteral("add");
        o.editor = std::move(e);
        o.box = QStringLiteral("EdtRoomDetailName");
    } else if (kind == QLatin1String("item")) {
        auto e = std::make_unique<frontdesk::TFrmMz_XiaoFeiItemDetail>(*ws.ctx);
        e->OpenMode = QStringLiteral("add");
        o.editor = std::move(e);
        o.box = QStringLiteral("EdtDishName");
    } else if (kind == QLatin1String("employee")) {
        auto list = std::make_unique<hr::TFrmHR_Employe>(*ws.ctx);
        auto e = std::make_unique<hr::TFrmHR_EmployeDetail>(*ws.ctx, *list->model(), -1);
        e->EditMode = QStringLiteral("add");
        o.editor = std::move(e);
        o.keep = std::move(list);
        o.box = QStringLiteral("EdtEmployeName");
    } else if (kind == QLatin1String("goods")) {
        auto e = std::make_unique<stock::TFrmCK_GoodsDefineDetail>(*ws.ctx, nullptr);
        e->EditMode = QStringLiteral("add");
        o.editor = std::move(e);
        o.box = QStringLiteral("EdtGoodsName");
    } else {
        auto e = std::make_unique<members::TFrmHy_MemberDetail>(*ws.ctx);
        e->OpenMode = QStringLiteral("add");
        o.editor = std::move(e);
        o.box = QStringLiteral("EdtClientName");
    }
    o.editor->setAttribute(Qt::WA_DeleteOnClose, false);
    o.editor->show();
    return o;
}

QLineEdit *box(const Opened &o)
{
    return o.editor->findChild<QLineEdit *>(o.box);
}

} // namespace

class TestUnsavedInput : public QObject
{
    Q_OBJECT
private slots:
    void init() { LUMBA_REQUIRE_DB(); }
    void leavingAsksFirst_data();
    void leavingAsksFirst();
};

void TestUnsavedInput::leavingAsksFirst_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("place") << QStringLiteral("place");
    QTest::newRow("service item") << QStringLiteral("item");
    QTest::newRow("employee") << QStringLiteral("employee");
    QTest::newRow("goods") << QStringLiteral("goods");
    QTest::newRow("member card") << QStringLiteral("card");
}

void TestUnsavedInput::leavingAsksFirst()
{
    QFETCH(QString, kind);
    TestDb t;
    Workstation ws(t);
    ws.loginAs(QStringLiteral("001"));

    // Opened and left untouched: no question.
    {
        Opened o = openForNew(ws, kind);
        QVERIFY(box(o));
        ws.prompter.clear();
        o.editor->BtnExit->click();
        QVERIFY(!o.editor->isVisible());
        QCOMPARE(ws.prompter.texts(), QStringList());
    }
    // Typed, then typed back as it was: nothing to lose, no question.
    {
        Opened o = openForNew(ws, kind);
        const QString shown = box(o)->text();
        box(o)->setText(QStringLiteral("王五"));
        emit box(o)->textEdited(QStringLiteral("王五"));
        box(o)->setText(shown);
        emit box(o)->textEdited(shown);
        ws.prompter.clear();
        o.editor->close();
        QVERIFY(!o.editor->isVisible());
        QCOMPARE(ws.prompter.texts(), QStringList());
    }
    // Typed and not saved: asked, "否" by default; the editor stays with
    // what was typed, by 退出, by the window's close and by Esc alike.
    Opened o = openForNew(ws, kind);
    box(o)->setText(QStringLiteral("王五"));
    emit box(o)->textEdited(QStringLiteral("王五"));
    ws.prompter.clear();
    o.editor->BtnExit->click();
    QCOMPARE(ws.prompter.texts(), QStringList{kLeaveQuestion});
    QVERIFY(ws.prompter.shown.first().question);
    QVERIFY(ws.prompter.shown.first().defaultNo);
    QVERIFY(o.editor->isVisible());
    QCOMPARE(box(o)->text(), QStringLiteral("王五"));
    o.editor->close();
    o.editor->reject();
    QVERIFY(o.editor->isVisible());
    QCOMPARE(ws.prompter.texts(), (QStringList{kLeaveQuestion, kLeaveQuestion, kLeaveQuestion}));
    // "是": asked once, and gone without storing.
    ws.prompter.clear();
    ws.prompter.answers = {true};
    o.editor->BtnExit->click();
    QVERIFY(!o.editor->isVisible());
    QCOMPARE(ws.prompter.texts(), QStringList{kLeaveQuestion});
    for (const auto &[sql, name] : {std::pair{"SELECT COUNT(*) FROM SN_RoomDetail WHERE RoomDetailName = ?", "place"},
                                    std::pair{"SELECT COUNT(*) FROM CY_DishDetail WHERE DishName = ?", "item"},
                                    std::pair{"SELECT COUNT(*) FROM HR_Employe WHERE EmployeName = ?", "employee"},
                                    std::pair{"SELECT COUNT(*) FROM CK_Goods WHERE GoodsName = ?", "goods"},
                                    std::pair{"SELECT COUNT(*) FROM HY_Member WHERE ClientName = ?", "card"}})
        if (kind == QLatin1String(name))
            QCOMPARE(ws.db().scalar(QString::fromLatin1(sql), {QStringLiteral("王五")}).toInt(), 0);
    // Shown again, the editor asks again when typed into.
    o.editor->show();
    box(o)->setText(QStringLiteral("赵六"));
    emit box(o)->textEdited(QStringLiteral("赵六"));
    ws.prompter.clear();
    o.editor->close();
    QCOMPARE(ws.prompter.texts(), QStringList{kLeaveQuestion});
    QVERIFY(o.editor->isVisible());
    ws.prompter.answers = {true};
    o.editor->close();
}

QTEST_MAIN(TestUnsavedInput)
#include "tst_unsavedinput.moc"
