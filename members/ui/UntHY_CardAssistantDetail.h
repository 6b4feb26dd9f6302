#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "members/CardServices.h"
#include "members/MemberCards.h"

#include <QList>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace lumba {
class CardReaders;
class Prompter;
} // namespace lumba

namespace lumba::members {

// One card service on one card: the opener sets ServiceCode and shows the
// window modally; only the page of that service is shown. The save
// performs the service in one unit of work over the store and the head
// office; a saved service closes the window with Saved "y".
class TFrmHY_CardAssistantDetail : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    explicit TFrmHY_CardAssistantDetail(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmHY_CardAssistantDetail() override;

    QString ServiceCode;
    QString Saved = QStringLiteral("n");

    // The fields of one service's page (those the service has; others null).
    struct Page
    {
        QWidget *sheet = nullptr;
        QLineEdit *EdtCardCode = nullptr;   // the card, or the old card
        QLineEdit *EdtClientName = nullptr; // read-only
        QLineEdit *EdtEndDate = nullptr;    // read-only
        QDateEdit *EdtCreateDate = nullptr; // none on the end-date page
        QLineEdit *EdtOperator = nullptr;   // read-only
        QLineEdit *EdtMemo = nullptr;
        QLineEdit *EdtOldEndDate = nullptr; // end date: "原有效期"
        QDateEdit *EdtNewEndDate = nullptr; // end date, conversion
        QLineEdit *EdtNewCardCode = nullptr; // re-issue, conversion
        QLineEdit *EdtNewFaceID = nullptr;
        QComboBox *EdtCardType = nullptr;    // conversion
        QPushButton *btnBuKaHlp = nullptr;   // "补卡写IC卡"
        QPushButton *btnBuKaXctk = nullptr;  // "补卡写磁条卡"
    };
    // The seven pages in the order of cardServices().
    QList<Page> pages;
    // The page of ServiceCode (the first page before it is set).
    Page &page();

    QPushButton *btnCtk = nullptr; // ">> 读磁条卡"
    QPushButton *btnIcK = nullptr; // ">> 读IC卡"
    QPushButton *btnKsK = nullptr; // ">> 读可视卡"
    QLabel *lblBanner = nullptr;

    void ShowCardOfNumber(const QString &number);
    void btnCtkClick();
    void btnIcKClick();
    void btnKsKClick();
    void btnBuKaXctkClick();
    void btnBuKaHlpClick();
    void BtnSaveClick();

    // What the last save did (tests read it).
    const CardServiceResult &result() const { return m_result; }

protected:
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    Page buildPage(const CardServiceInfo &info);
    void FormShow();
    void takeNumber(const QString &number);
    std::unique_ptr<CardReaders> cardReaders(Prompter &messages);
    QString systemSetting(const QString &column) const;

    QStackedWidget *m_stack = nullptr;
    QList<CardType> m_cardTypes;
    CardServiceResult m_result;
};

} // namespace lumba::members
