#pragma once

#include "core/ui/Pub_BaseWindows.h"
#include "core/ui/RowTableModel.h"
#include "customer/SkinBaseData.h"

#include <QSet>
#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QTextEdit;

namespace lumba::customer {

// 基础资料 of the skin care: the treatment courses with their care texts
// and in-salon steps ("疗程设计"), and the phrases of the types of the
// pages "客户资料", "皮肤测试" and "皮肤分析" (the analysis answers with
// their proposed course, result text and hint). The bottom bar acts on the
// page on show; edits stay pending in their row until "保存" or until the
// row is left.
class TFrmCs_SkinConfig : public TFrmPub_UntRightMain
{
    Q_OBJECT
public:
    explicit TFrmCs_SkinConfig(AppContext &ctx, QWidget *parent = nullptr);
    ~TFrmCs_SkinConfig() override;

    // 疗程设计
    QWidget *tbCourse = nullptr;
    QTableView *gridCourse = nullptr;
    QLineEdit *EdtLcID = nullptr;
    QLineEdit *EdtLcName = nullptr;
    QTextEdit *EdtFuLiSheJi = nullptr;
    QTextEdit *EdtFuLiGongXiao = nullptr;
    QTextEdit *EdtHomeFuLi = nullptr;
    QTableView *gridStep = nullptr;
    QPushButton *btnSaveLc = nullptr;
    QPushButton *btnDelLc = nullptr;
    QPushButton *btnAddLc = nullptr;
    QPushButton *btnInsertLc = nullptr;

    // The three phrase pages, in the order 客户资料, 皮肤测试, 皮肤分析.
    struct PhrasePage
    {
        SkinPage page = SkinPage::ClientInfo;
        QWidget *tab = nullptr;
        QTableView *typeGrid = nullptr;
        QTableView *phraseGrid = nullptr;
        RowTableModel<SkinPhraseType> *types = nullptr;
        RowTableModel<SkinPhrase> *phrases = nullptr;
        QSet<int> pending;
    };
    std::array<PhrasePage, 3> phrasePages;
    // The answer's course, result and hint on "皮肤分析".
    QComboBox *cbxLcLink = nullptr;
    QTextEdit *EdtFenXiJieGuo = nullptr;
    QTextEdit *EdtTiShiNeiRong = nullptr;

    void FormShow();
    void btnAddClick();
    void btnDelClick();
    void BtnSaveClick();
    void EdtLcIDEnter();
    void btnAddLcClick();
    void btnInsertLcClick();
    void btnDelLcClick();
    void btnSaveLcClick();

    const QList<SkinCourse> &courses() const { return m_courses->rows(); }
    const QList<SkinStep> &steps() const { return m_steps->rows(); }
    // The page on show among the four.
    SkinPage currentPage() const;

protected:
    void firstShow() override;

private:
    SkinBaseData base() const;
    int currentCourse() const;
    int currentStep() const;
    void courseChanged(int previous);
    void showCourse();
    void courseEdited();
    bool postCourse(int row, bool tell);
    void loadSteps();
    bool postSteps();
    // Whether a step may be added: a course to add it to, saved, and the
    // pending steps posted.
    bool readyForStep();
    void addStep(int flowId, int at);
    PhrasePage *pageOf(SkinPage page);
    void typeChanged(PhrasePage &p);
    void phraseChanged(PhrasePage &p, int previous);
    void showAnswer();
    void answerEdited();
    bool postPhrases(PhrasePage &p, bool tell);
    void loadLinkCourses();

    RowTableModel<SkinCourse> *m_courses = nullptr;
    RowTableModel<SkinStep> *m_steps = nullptr;
    bool m_courseDirty = false;
    QSet<int> m_pendingSteps;
    int m_shownCourse = -1;
    int m_shownAnswer = -1;
    bool m_filling = false;
};

} // namespace lumba::customer
