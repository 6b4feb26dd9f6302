#pragma once

#include <QLineEdit>
#include <QPointer>

#include <functional>

class QToolButton;

namespace lumba {

class Prompter;
class LookupList;
class TFrmSelDialog;

// The code-lookup field: an edit with a drop-down button ("V", Enter or
// "+") that opens a choice list over a lookup list of typed rows (CodeQuery).
// Choosing a row makes it the list's current row and sets the code
// (CodeText) to the row's text in the code column named ReturnFieldName
// (the list's first code column when none is named). The field shows the code while it has the
// focus and a display text (OnGetDisplayText) otherwise.
//
// Text typed into the field is looked up in the list when the field is
// left: a row holding it becomes the current row and gives the code; a text
// the list does not hold stays in the field as typed, selected, and the
// focus stays until it is corrected or emptied. Emptying the field clears
// the code and closes the list.
class TCodeEdMlt : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString CodeText READ CodeText WRITE setCodeText)
    Q_PROPERTY(QString ReturnFieldName READ ReturnFieldName WRITE setReturnFieldName)
    Q_PROPERTY(int GridHeight READ GridHeight WRITE setGridHeight)
    Q_PROPERTY(int GridWidth READ GridWidth WRITE setGridWidth)
public:
    explicit TCodeEdMlt(QWidget *parent = nullptr);
    ~TCodeEdMlt() override;

    LookupList *CodeQuery() const;
    void setCodeQuery(LookupList *ds);

    QString CodeText() const { return m_codeText; }
    // Sets the code from the program: OnCodeChange does not run.
    void setCodeText(const QString &code);

    int GridHeight() const;
    void setGridHeight(int h);
    int GridWidth() const;
    void setGridWidth(int w);

    QString ReturnFieldName() const { return m_returnField; }
    void setReturnFieldName(const QString &name);

    QString DisplayText() const { return m_displayText; }

    // Events of the owner.
    std::function<void(TCodeEdMlt *)> OnCodeChange;                       // a code was taken or cleared
    std::function<void(TCodeEdMlt *, QString &sDisplayText)> OnGetDisplayText;
    std::function<void(TCodeEdMlt *, QKeyEvent *)> OnKeyPress;            // Enter; unassigned opens the list
    std::function<void(TCodeEdMlt *)> OnExit;                             // the field was left with a code

    // Messages go to this prompter; without one, to the owning window's.
    void setPrompter(Prompter *p) { m_prompter = p; }

    // Opens the choice list (the button, Enter, "+").
    virtual void DropDownClick();
    // The button's mouse-down: the field takes the focus.
    virtual void DropDownMouseDown();

    // Resolves typed text as leaving the field would, without leaving it;
    // true when the text is now the code of a list row (or empty).
    bool commitText();

    QToolButton *dropDownButton() const { return m_button; }
    TFrmSelDialog *choiceList() const { return m_list; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    enum class Resolution { Taken, Cleared, Unchanged, Held };
    Prompter &prompter() const;
    bool hasFieldFocus() const;
    Resolution resolveTyped();
    void takeFromList();
    void codeChanged();
    void updateDisplayText();
    void showCurrentText();
    void keepFocus();
    void listClosed(bool chosen);
    void placeList();
    void layoutButton();

    QPointer<LookupList> m_ds;
    QString m_codeText;
    QString m_displayText;
    QString m_returnField;
    int m_gridHeight = 220;
    int m_gridWidth = 0;
    bool m_editing = false;
    bool m_pending = false;
    QToolButton *m_button = nullptr;
    TFrmSelDialog *m_list = nullptr;
    Prompter *m_prompter = nullptr;
};

} // namespace lumba
