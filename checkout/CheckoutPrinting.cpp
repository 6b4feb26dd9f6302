#include "checkout/CheckoutPrinting.h"

#include "checkout/CheckoutSession.h"
#include "checkout/SettledBill.h"
#include "core/BusinessDate.h"
#include "core/ErrorLog.h"
#include "members/CardMedia.h"
#include "members/MemberCardReads.h"
#include "orders/OrderLine.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlField>
#include <algorithm>

namespace lumba::checkout {

namespace {

bool isFlag(const QString &value, const char *flag)
{
    return value.trimmed().compare(QLatin1String(flag), Qt::CaseInsensitive) == 0;
}

// An amount edit's text as the bill row takes it; text that is not an
// amount keeps what the window last accepted for the edit.
Money editAmount(const QString &text, Money accepted)
{
    Money m;
    return Money::parse(text.trimmed(), &m) ? m : accepted;
}

void appendText(QSqlRecord &rec, const QString &name, const QString &value)
{
    QSqlField f(name, QMetaType(QMetaType::QString));
    f.setValue(value);
    rec.append(f);
}

void appendNumber(QSqlRecord &rec, const QString &name, const QVariant &value)
{
    QSqlField f(name, QMetaType(QMetaType::Double));
    f.setValue(value);
    rec.append(f);
}

// The line grid's status column: given, else discountable, else nothing.
QString itemStatusFlag(const orders::OrderLine &l)
{
    if (isFlag(l.isGive, "y"))
        return QStringLiteral("赠送");
    if (isFlag(l.isAgio, "y"))
        return QStringLiteral("能折");
    return {};
}

} // namespace

bool SetReportValues(CheckoutSession &s, const QString &employeName, const BillEditTexts &edits, const QTime &now)
{
    CheckoutHeader &h = s.qryCheck;
    h.AgioVipType = s.VipCardKind;
    h.AgioVipID = s.VipCardCode;
    h.AgioAuditor = s.KeyOperator.trimmed().isEmpty() ? employeName : s.KeyOperator;
    h.PersonNumber = s.PersonNumber;
    h.RiceMarketName = s.BanCiName;
    h.RoomDetailName = s.RoomDetailNames;
    h.DishCardSn = s.DishCardSns;
    h.CheckTypeName = s.PayTypeNames;
    h.Operator = employeName;
    h.ServerMoney = s.EdtItemServerMoney.times(s.dbServerRate) + s.dbServerMoney;
    h.RoomMoney = h.SleepMoney = h.RealMoreMoney = h.LowerMoney = h.BillLowerMoney = h.FillLowerMoney = Money();
    h.GiftsPageNumber = 0;
    h.TicketPageNumber = 0;
    h.AppendMoney = s.dbAppendMoney;
    h.ItemMoney = s.ItemMoney;
    h.WaterMoney = s.WaterMoney;
    h.SumMoney = s.EdtSumMoney;
    h.WaiterFeeMoney = s.dbWaiterFeeMoney;
    h.JionAgioMoney = s.EdtJionAgioMoney;
    h.AgioRate = s.EdtCashAgioRate;
    h.AgioMoney = s.EdtJionAgioMoney.times(1 - s.EdtCashAgioRate);
    h.CashAgioMoney = s.EdtCashAgioMoney;
    h.LtGiveMoney = s.LtGiveMoney;
    h.AgioZsSumMoney = s.dbAgioZsMoney;
    h.DepositaMoney = s.EdtItemCheckMoney;
    h.RealMoney = s.EdtRealMoney + s.DbJiCiItemMoney + s.EdtTaoQuanValue + s.EdtTaoPiaoValue;
    h.InGiftsMoney = s.EdtInGiftsMoney;
    h.InGiftsMoreMoney = s.EdtInGiftsMoreMoney;
    h.OutGiftsMoney = s.EdtOutGiveGifts;
    h.FeeMoney = s.EdtFeeMoney;
    h.InvoiceMoney = s.EdtInvoice;
    h.FrmKFMoney = edits.EdtAcceptMoney.trimmed().isEmpty() ? Money() : editAmount(edits.EdtAcceptMoney, s.EdtAcceptMoney);
    bool changeCleared = false;
    if (!edits.EdtReturnMoney.trimmed().isEmpty()) {
        h.ReturnMoney = editAmount(edits.EdtReturnMoney, s.EdtReturnMoney);
    } else {
        // The edit shows 0; the row keeps the change it held.
        s.EdtReturnMoney = Money();
        changeCleared = true;
    }
    h.CheckoutDate = s.BuziDate;
    h.CheckoutTime = now.toString(QStringLiteral("HH:mm"));
    h.CurPosName = s.CurPosName;
    // The card of the bill once more, last, as the row is left.
    h.AgioVipType = s.VipCardKind;
    h.AgioVipID = s.VipCardCode;
    return changeCleared;
}

QString billTemplateName(const BillPrintSettings &settings, int handCount)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_-]+$"));
    const QString folder = settings.ReportFormat.trimmed();
    if (!plainName.match(folder).hasMatch())
        return {};
    const bool byHand = isFlag(settings.isPrintByGroup, "y") && handCount > 1;
    return folder + (byHand ? QStringLiteral("/CheckoutGroup") : QStringLiteral("/Checkout"));
}

int billCopies(const QVariant &checkPrintZs)
{
    bool ok = false;
    const int n = checkPrintZs.toString().trimmed().toInt(&ok);
    return ok && n > 0 ? n : 1;
}

ReportData billReportData(const CheckoutSession &s, const BillPrintSettings &settings, const QSqlRecord &systemRow)
{
    ReportData data;
    data.templateName = billTemplateName(settings, s.qryOpenHand.size());
    data.headName = QStringLiteral("frDbCheck");
    data.detailName = QStringLiteral("frDbBuyItem");
    if (!systemRow.isEmpty())
        data.system << systemRow;
    // The bill row, with what a template cannot work out itself: whether
    // it is settled, its title, and for every amount whether it is not 0
    // (HasServerMoney ...), so that a bill prints only the amounts it has.
    QSqlRecord head = checkoutHeaderRecord(s.qryCheck);
    const bool settled = isFlag(s.qryCheck.isCheckOut, "y");
    appendText(head, QStringLiteral("isSettled"), settled ? QStringLiteral("y") : QString());
    appendText(head, QStringLiteral("BillTitle"), settled ? QStringLiteral("结帐单") : QStringLiteral("暂结单"));
    // The change: always on a settled bill; on a provisional one only when
    // more than the amount due has been typed in (below 0 it is what is
    // still owed, not change).
    appendText(head, QStringLiteral("ShowReturnMoney"),
               settled || s.qryCheck.ReturnMoney > Money() ? QStringLiteral("y") : QString());
    // The settle time goes with the calendar date it happened on; the
    // business date (CheckoutDate) is printed on its own.
    appendText(head, QStringLiteral("CheckoutCalendarDate"),
               CalendarDateOf(s.qryCheck.CheckoutDate, s.qryCheck.CheckoutTime, settings.DayStartTime));
    const int columns = head.count();
    for (int i = 0; i < columns; ++i)
        if (head.field(i).metaType().id() == QMetaType::Double)
            appendText(head, QStringLiteral("Has") + head.fieldName(i),
                       Money::fromVariant(head.value(i)).isZero() ? QString() : QStringLiteral("y"));
    data.head << head;

    const bool givenLeftOut = isFlag(settings.isPrintZSC, "n");
    QList<const orders::OrderLine *> lines;
    for (const orders::OrderLine &l : s.qryBuyItem)
        if (!(givenLeftOut && isFlag(l.isGive, "y")))
            lines << &l;

    // The hands in the bill's order; a line of a hand the window does not
    // hold comes after them.
    QHash<QString, int> handOrder;
    for (int i = 0; i < s.qryOpenHand.size(); ++i)
        handOrder.insert(s.qryOpenHand[i].YKSN, i);
    auto handOf = [&](const orders::OrderLine *l) { return handOrder.value(l->YKSN, int(s.qryOpenHand.size())); };
    if (data.templateName.endsWith(QLatin1String("/CheckoutGroup")))
        std::stable_sort(lines.begin(), lines.end(),
                         [&](const orders::OrderLine *a, const orders::OrderLine *b) { return handOf(a) < handOf(b); });

    // The hand fields: runs of lines of one hand, in the printed order.
    int handNo = 0;
    for (int i = 0; i < lines.size();) {
        int end = i;
        Money handMoney;
        while (end < lines.size() && lines[end]->YKSN == lines[i]->YKSN) {
            handMoney += lines[end]->Price.times(lines[end]->Number);
            ++end;
        }
        ++handNo;
        for (int j = i; j < end; ++j) {
            const orders::OrderLine &l = *lines[j];
            QSqlRecord rec = orderLineRecord(l);
            appendNumber(rec, QStringLiteral("LineMoney"), l.Price.times(l.Number).toVariant());
            appendText(rec, QStringLiteral("ItemStatusFlag"), itemStatusFlag(l));
            appendText(rec, QStringLiteral("GivenLine"), isFlag(l.isGive, "y") ? QStringLiteral("y") : QString());
            appendNumber(rec, QStringLiteral("HandNo"), handNo);
            appendText(rec, QStringLiteral("HandFirst"), j == i ? QStringLiteral("y") : QString());
            appendText(rec, QStringLiteral("HandLast"), j == end - 1 ? QStringLiteral("y") : QString());
            appendNumber(rec, QStringLiteral("HandMoney"), handMoney.toVariant());
            appendNumber(rec, QStringLiteral("HandLines"), end - i);
            data.detail << rec;
        }
        i = end;
    }
    return data;
}

DeviceVisualCard::DeviceVisualCard(DeviceFactory device, QString visualCardCom, VisualCardWait w)
    : wait(std::move(w)), m_device(std::move(device)), m_visualCardCom(std::move(visualCardCom))
{
}

void DeviceVisualCard::WriteVisualCard(const QString &text)
{
    m_lastWritten = false;
    try {
        const auto card = m_device ? m_device() : nullptr;
        if (!card)
            return;
        // The settlement calls this only when visual cards are printed.
        m_lastWritten = members::rewriteVisualCardFor(
            *card, members::visualCardSettings(QStringLiteral("y"), m_visualCardCom), text, wait);
    } catch (const std::exception &e) {
        logError(QStringLiteral("WriteVisualCard"), QString::fromUtf8(e.what()));
    }
}

} // namespace lumba::checkout
