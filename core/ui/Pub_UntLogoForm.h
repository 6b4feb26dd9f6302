#pragma once

#include "core/GridExport.h"
#include "core/Money.h"

#include <QDialog>
#include <QString>
#include <QVariantList>
#include <functional>

class QAbstractItemModel;

namespace lumba {

class AppContext;
class Dataset;
class Db;
class Prompter;

// The root window of nearly every screen. It frees itself when closed,
// moves the focus on with Enter, and carries the services every window
// calls as its own (ini access, export, input method, data helpers).
class TFrmPub_UntLogoForm : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmPub_UntLogoForm(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmPub_UntLogoForm() override;

    // Shows the window modally; the caller owns and frees it afterwards.
    int ShowModal();

    QString BuziDate;  // business date "yyyy-MM-dd"
    QString BanCiName; // the current shift

    AppContext &context() const { return m_ctx; }
    Prompter &prompter() const;
    Db &db() const;

    QString ReadIniValue(const QString &section, const QString &key) const;
    void WriteReportValue(const QString &key, const QString &value) const;
    // Asks for a file name and type and saves every row of the grid's
    // model, without the columns that this window's grid of it hides.
    bool ExportGridToFile(const QAbstractItemModel *model);
    // The file and type the next export writes, given instead of the save
    // dialog's answer (tests): false stands for a cancelled dialog.
    static void answerNextExport(std::function<bool(QString *chosen, ExportFormat *format)> answer)
    {
        s_exportAnswer = std::move(answer);
    }
    void ApplyOperatorIme(QWidget *window) const;
    bool DeleteRecordAsk(Dataset &ds);
    bool PostWithMessage(Dataset &ds);
    bool ExecSqlNotify(const QString &sql, const QVariantList &params, const QString &flag);
    bool DeleteStockBill(Dataset &header);
    QString GetDefaultPrinter() const;
    bool HasRight(int moduleId) const;
    void WriteOperateLog(const QString &opTypeId, const QString &opMemo, const QString &opReason) const;
    // Logs a change already applied to a card row (head office); false when
    // nothing was written, and then the caller's transaction must roll back.
    bool WriteCardValueLog(const QString &ckSn, const QString &cardCode, const QString &memo, const QString &cardKind,
                           const QString &opType, Money jiFenDelta, Money valueDelta, const QString &checkoutDate,
                           const QString &banCiName) const;
    // Rebuilds the card balance caches from the card-value log; false when
    // the head office is unreachable.
    bool RecalcCardBalances() const;
    QString GetPinyinCode(const QString &text, int flags, int maxLength) const;
    QString MoneyToChineseUpper(Money amount) const;

    // Keys and numbers (the store connection; DbError on failure).
    QString NewGuidKey() const;
    QString GetBillNo(const QString &code, const QString &period = QStringLiteral("day")) const;
    QString GetBillNoOfDate(const QString &code, const QString &dateText,
                            const QString &period = QStringLiteral("day")) const;
    QString GetNextSerial(const QString &code) const;

    // Sets BuziDate and BanCiName from the server's time and the day start;
    // false (after the settings warning) when the day start is malformed.
    bool GetBusinessDate();
    int HHMMToMinutes(const QString &hhmm) const;
    double MinutesBetween(const QString &start, const QString &end) const;
    double MinutesSince(const QString &date, const QString &time) const;
    void Delay(int ms) const;

protected:
    // Windows with their own key handling turn the Enter rule off.
    void setEnterMovesFocus(bool on) { m_enterMovesFocus = on; }
    void setEscapeCloses(bool on) { m_escapeCloses = on; }
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Runs once, when the window is shown the first time: the opener has
    // set its inputs by then.
    virtual void firstShow() {}
    void showEvent(QShowEvent *e) override;

private:
    // Asks the operator (or takes the answer given) for the export's file and type.
    bool chooseExportFile(QString *chosen, ExportFormat *format);
    static std::function<bool(QString *, ExportFormat *)> s_exportAnswer;
    AppContext &m_ctx;
    bool m_enterMovesFocus = true;
    bool m_escapeCloses = false;
    bool m_shownOnce = false;
};

} // namespace lumba
