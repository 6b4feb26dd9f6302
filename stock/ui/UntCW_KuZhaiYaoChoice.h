#pragma once

#include "core/ui/Pickers.h"
#include "core/ui/Pub_UntLogoForm.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumba::stock {

// The chooser of a finance subject ("km") or a summary ("zy"): one tree
// page, shown by ChoiceMode. A subject is taken only when it is a posting
// subject (isLastNode "y"). The caller takes the choice when ChoiceID and
// ChoiceName are both non-empty; "退 出" empties both.
class TFrmCW_KuZhaiYaoChoice : public TFrmPub_UntLogoForm
{
    Q_OBJECT
public:
    explicit TFrmCW_KuZhaiYaoChoice(AppContext &ctx, QWidget *parent = nullptr);

    QString ChoiceMode;
    QString ChoiceID;
    QString ChoiceName;

    QTabWidget *pgc = nullptr;
    QWidget *tbKeMu = nullptr;
    QWidget *tbZhaiYao = nullptr;
    QTreeWidget *TvKeMu = nullptr;
    QTreeWidget *TvZhaiYao = nullptr;
    QPushButton *btnKmOK = nullptr;
    QPushButton *btnKmExit = nullptr;
    QPushButton *btnZyOK = nullptr;
    QPushButton *btnZyExit = nullptr;

    void TvKeMuChange(QTreeWidgetItem *item);
    void TvZhaiYaoChange(QTreeWidgetItem *item);
    void btnKmOKClick();
    void btnZyOKClick();
    void btnExitClick();
    // Closing the window keeps the choice, except a subject that is not a
    // posting subject: no caller may take that one.
    void reject() override;

protected:
    void firstShow() override;

private:
    QWidget *makePage(const QString &caption, QTreeWidget *&tree, QPushButton *&ok, QPushButton *&exit,
                      const char *treeName, const char *okName, const char *exitName);
    QString m_isLastNode;
};

// The chooser as the other areas reach it (core's SubjectPicker).
class FinanceSubjectPicker final : public SubjectPicker
{
public:
    SubjectChoice pickSubject(AppContext &ctx, QWidget *parent, const QString &choiceMode) override;
};

} // namespace lumba::stock
