#pragma once

#include "core/Clock.h"
#include "core/DataModules.h"
#include "core/ui/WindowFrame.h"
#include "customer/PrivateCoaching.h"
#include "customer/ui/CustomerFormParts.h"
#include "customer/ui/EntryListWindow.h"

#include <QDateEdit>
#include <QLineEdit>

namespace lumba::customer {

// The coaching lists (sales, uses): on opening the open entries; 查询 shows
// the search box, whose 确定 lists what it finds and 关闭 hides it; 打印
// previews the grid under the list's title, 导出 exports it.
template <typename Row, typename Detail>
class CoachingListWindow : public EntryListWindow<Row, Detail>
{
public:
    CoachingSearchBox *GBoxFind = nullptr;
    QPushButton *btnFind = nullptr;   // 查询
    QPushButton *btnPrint = nullptr;  // 打印
    QPushButton *btnExport = nullptr; // 导出

    void FormShow()
    {
        GBoxFind->hide();
        const QDate today = this->context().clock.today();
        GBoxFind->dtpStart->setDate(today);
        GBoxFind->dtpEnd->setDate(today);
        loadOpenRows();
    }
    void btnFindClick() { GBoxFind->show(); }
    void btnCloseClick() { GBoxFind->hide(); }
    void btnOKClick()
    {
        const CoachingSearch s{GBoxFind->dtpStart->date(), GBoxFind->dtpEnd->date(), GBoxFind->EdtFindCardFaceID->text(),
                               GBoxFind->EdtFindItemName->text(), GBoxFind->EdtFindTeacherName->text()};
        QList<Row> rows;
        if (runScreenAction(this->prompter(), QStringLiteral("读取资料失败!"), [&] { rows = searchRows(s); }))
            this->showRows(rows);
    }
    QString btnPrintClick() { return this->printRows(m_printTitle); }
    void btnExportClick() { this->exportRows(); }

protected:
    // `tabText` heads the list's page, the search box's date captions are
    // `fromCaption` and `toCaption`, and `printTitle` heads the printout.
    CoachingListWindow(AppContext &ctx, QWidget *parent, const QString &tabText, const QString &fromCaption,
                       const QString &toCaption, QString printTitle, const QString &finalText,
                       QList<RowColumn<Row>> columns, std::initializer_list<int> widths)
        : EntryListWindow<Row, Detail>(ctx, parent, finalText, std::move(columns), widths),
          m_printTitle(std::move(printTitle))
    {
        btnFind = insertBarButton(this->Panel1, this->BtnExit, QStringLiteral("btnFind"), QStringLiteral("查询"));
        btnPrint = insertBarButton(this->Panel1, this->BtnExit, QStringLiteral("btnPrint"), QStringLiteral("打印"));
        btnExport = insertBarButton(this->Panel1, this->BtnExit, QStringLiteral("btnExport"), QStringLiteral("导出"));
        this->pgc->setTabText(0, tabText);
        GBoxFind = new CoachingSearchBox(fromCaption, toCaption, this->TabSheet1);
        this->listLayout()->insertWidget(0, GBoxFind);

        QObject::connect(btnFind, &QPushButton::clicked, this, &CoachingListWindow::btnFindClick);
        QObject::connect(GBoxFind->btnOK, &QPushButton::clicked, this, &CoachingListWindow::btnOKClick);
        QObject::connect(GBoxFind->btnClose, &QPushButton::clicked, this, &CoachingListWindow::btnCloseClick);
        QObject::connect(btnPrint, &QPushButton::clicked, this, &CoachingListWindow::btnPrintClick);
        QObject::connect(btnExport, &QPushButton::clicked, this, &CoachingListWindow::btnExportClick);
    }

    void firstShow() override { FormShow(); }
    // Lists the open entries again (what the list shows stays when the
    // database fails).
    void loadOpenRows()
    {
        QList<Row> rows;
        if (runScreenAction(this->prompter(), QStringLiteral("读取资料失败!"), [&] { rows = openRows(); }))
            this->showRows(rows);
    }
    // The open entries, and those the search finds. Throw DbError.
    virtual QList<Row> openRows() = 0;
    virtual QList<Row> searchRows(const CoachingSearch &search) = 0;

private:
    QString m_printTitle;
};

} // namespace lumba::customer
