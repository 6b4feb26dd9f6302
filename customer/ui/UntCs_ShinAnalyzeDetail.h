#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "customer/SkinAnalysis.h"

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QTextEdit;

namespace lumba::customer {

class MemberCardReadButtons;

// The skin analysis questionnaire: the customer and the eight questions
// on ">> 皮肤分析", and on ">> 护理报告" the result text, the proposed
// courses to tick, the care design made from them and the two care
// reports. It works on the list's rows: a kept new analysis is added to
// them, a changed one replaced, one not kept taken out. Closing keeps the
// analysis when it has a customer number, and otherwise does not.
class TFrmCs_ShinAnalyzeDetail : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    explicit TFrmCs_ShinAnalyzeDetail(AppContext &ctx, QWidget *parent = nullptr);

    // "add" for a new analysis, "mod" for the list's current row.
    QString EditMode = QStringLiteral("add");
    RowTableModel<SkinAnalysis> *ListQuery = nullptr;
    int ListRow = -1;

    QWidget *tbAnalyze = nullptr;
    QWidget *tbReport = nullptr;
    QLineEdit *EdtCardCode = nullptr;
    QPushButton *btnChoiceClient = nullptr;
    MemberCardReadButtons *cardButtons = nullptr;
    QLineEdit *EdtClientName = nullptr;
    QLineEdit *EdtWaiterName = nullptr;
    QLineEdit *EdtCreateDate = nullptr;
    QLineEdit *EdtOperator = nullptr;
    QTextEdit *EdtHint = nullptr;
    std::array<QComboBox *, kSkinQuestions> cbxAnswers{};
    QPushButton *btnMake = nullptr;
    QPushButton *btnExitAnalyze = nullptr;
    QTextEdit *EdtFieldFxLog = nullptr;
    QTableView *gridLc = nullptr;
    QPushButton *btnArrDown = nullptr;
    QTextEdit *EdtHuLiSheJiLog = nullptr;
    QPushButton *btnReturn = nullptr;
    QPushButton *btnOutReport = nullptr;
    QPushButton *btnHomeReport = nullptr;
    QPushButton *btnExitReport = nullptr;

    void FormShow();
    void btnChoiceClientClick();
    void takeCard(const QString &number);
    void answerChanged(int question);
    // The current answer of a question (Field006 .. Field013) changed:
    // its hint shows, and the analysis takes it.
    void qry006AfterScroll() { answerChanged(0); }
    void qry007AfterScroll() { answerChanged(1); }
    void qry008AfterScroll() { answerChanged(2); }
    void qry009AfterScroll() { answerChanged(3); }
    void qry010AfterScroll() { answerChanged(4); }
    void qry011AfterScroll() { answerChanged(5); }
    void qry012AfterScroll() { answerChanged(6); }
    void qry013AfterScroll() { answerChanged(7); }
    void btnMakeClick();
    void btnArrDownClick();
    void btnOutReportClick();
    void btnHomeReportClick();
    void btnReturnClick();

    const SkinAnalysis &analysis() const { return m_analysis; }
    const QList<SkinProposal> &proposals() const { return m_proposals->rows(); }
    bool onReportPage() const;

protected:
    void firstShow() override;
    void closeEvent(QCloseEvent *e) override;

private:
    SkinAnalyses analyses() const;
    void showAnalysis();
    void takeCustomer(const SkinCustomer &c);
    void edited();
    void showPage(bool report);
    // The answer list of a question and its current answer (the chosen
    // one, else the first).
    const SkinPhrase *currentAnswer(int question) const;
    void report(const QString &kind);

    SkinAnalysis m_analysis;
    std::array<QList<SkinPhrase>, kSkinQuestions> m_answers;
    // The answers as the analysis was opened with them: one whose phrase
    // was deleted since is offered as it stands, so that a save keeps it.
    std::array<QString, kSkinQuestions> m_openedAnswers;
    RowTableModel<SkinProposal> *m_proposals = nullptr;
    bool m_changed = false;
    bool m_filling = false;
    bool m_closed = false;
};

} // namespace lumba::customer
