#pragma once

#include "checkout/CheckoutCommit.h"
#include "core/devices/VisualCard.h"
#include "core/reports/ReportData.h"

#include <QSqlRecord>
#include <QString>
#include <QTime>
#include <QVariant>
#include <functional>
#include <memory>

namespace lumba::checkout {

class CheckoutSession;

// The texts of the received ("实收") and change ("找零") edits as they
// stand on the screen when the bill is shown or printed.
struct BillEditTexts
{
    QString EdtAcceptMoney;
    QString EdtReturnMoney;
};

// SetReportValues: fills the session's bill row (qryCheck) from the
// window's amounts, card, hands, shift and date before the bill is shown
// or printed; nothing is stored. `employeName` is the logged-in operator,
// `now` the clock's time of day. The received amount is the accept edit's
// when it holds text, else 0. A blank change edit is set to 0 (the session's
// EdtReturnMoney) while the row keeps the change it held; the answer is true
// then, and the window shows the edit again.
bool SetReportValues(CheckoutSession &s, const QString &employeName, const BillEditTexts &edits, const QTime &now);

// What the bill's printing reads of the settings rows.
struct BillPrintSettings
{
    QString isPrintZSC;     // sys_system 'SN': "n" leaves given lines off the bill
    QString isPrintByGroup; // sys_system 'SN': "y" prints a bill of several hands by hand
    QString ReportFormat;   // SN_LocalConfig: folder of this computer's bill templates
    QString DayStartTime;   // sys_system 'SN': gives the calendar date of the settle time
};

// The template of the bill, relative to the report folder:
// "<ReportFormat>/CheckoutGroup" for a bill of more than one hand when
// isPrintByGroup is "y", else "<ReportFormat>/Checkout". There is no
// fallback from one to the other. Empty when ReportFormat is not a plain
// folder name (letters, digits, '-', '_'): a setting never leads the
// printing out of the report folder.
QString billTemplateName(const BillPrintSettings &settings, int handCount);

// Copies of a bill (SN_LocalConfig.CheckPrintZs): empty, not a number, or
// not above 0 prints one.
int billCopies(const QVariant &checkPrintZs);

// The data the bill templates read: "frDbSystem" (the settings row given),
// "frDbCheck" (the session's bill row) and "frDbBuyItem" (the bill's lines
// as the window holds them, given lines left out when isPrintZSC is "n").
// The bill row also carries isSettled ("y" or empty), BillTitle ("结帐单"
// or "暂结单"), ShowReturnMoney ("y" on a settled bill, and on a
// provisional one whose change is above 0) and, for each amount,
// Has<column> ("y" when not 0).
// Each line also carries LineMoney (price times quantity), ItemStatusFlag
// ("赠送", "能折" or empty, as the line grid says), GivenLine ("y" on a
// given line, else empty), and, for printing by
// hand, HandNo (1, 2, ... in the order of the bill's hands), HandFirst and
// HandLast ("y" on the first and last printed line of a hand, else empty),
// HandMoney (the LineMoney of the hand's printed lines) and HandLines. For
// the group template the lines are put in the order of the hands.
ReportData billReportData(const CheckoutSession &s, const BillPrintSettings &settings, const QSqlRecord &systemRow);

// The rewritable card printer of this computer (the window hands in
// createVisualCard on its ini file) on the port of CY_config.VisualCardCom
// (members::visualCardPort): after a settlement the card's face is
// rewritten (open, 0, 95, 65 with the face text, 70 "1", the two closing
// calls), each busy wait bounded by `wait`. A device error is written to
// the program's log and never shown: the settlement stands.
class DeviceVisualCard : public VisualCardWriter
{
public:
    using DeviceFactory = std::function<std::unique_ptr<VisualCardControl>()>;
    DeviceVisualCard(DeviceFactory device, QString visualCardCom, VisualCardWait wait);
    void WriteVisualCard(const QString &text) override;

    // How the commands wait; tests shorten it.
    VisualCardWait wait;
    // Whether the last face was printed.
    bool lastWritten() const { return m_lastWritten; }

private:
    DeviceFactory m_device;
    QString m_visualCardCom;
    bool m_lastWritten = false;
};

} // namespace lumba::checkout
