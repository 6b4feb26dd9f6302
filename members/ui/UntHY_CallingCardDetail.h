/*
 * Keeps the business-card records of this window in a list and shows them one at a time through
 * the record hooks of PeopleDetailWindow. setRecords hands over the rows and the row to show
 * first. The edit boxes, the sex box and the card picture are public members. The picture chosen
 * with 装入 and a pending removal are kept in the window's own state beside the rows.
 */
#pragma once

#include "members/ui/PeopleDetailWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace lumba::members {

// The record window of one business card, with the picture of the card.
class TFrmHY_CallingCardDetail : public PeopleDetailWindow
{
    Q_OBJECT
public:
    explicit TFrmHY_CallingCardDetail(AppContext &ctx, QWidget *parent = nullptr);
    void setRecords(QList<CallingCard> rows, int current);
    const QList<CallingCard> &records() const { return m_rows; }

    void btnLoadImgClick(const QString &file = {});
    void btnDelImgClick();

    QLineEdit *EdtName = nullptr;
    QComboBox *cbxSex = nullptr;
    QLineEdit *EdtCorpName = nullptr;
    QLineEdit *EdtDuty = nullptr;
    QLineEdit *EdtMobile = nullptr;
    QLineEdit *EdtPhone = nullptr;
    QLineEdit *EdtFax = nullptr;
    QLineEdit *EdtEmail = nullptr;
    QLineEdit *EdtHttp = nullptr;
    QLineEdit *EdtAddress = nullptr;
    QLineEdit *EdtPostcode = nullptr;
    QLineEdit *EdtBirthday = nullptr;
    QLineEdit *EdtMemo = nullptr;
    QLabel *imgCard = nullptr;
    QPushButton *btnLoadImg = nullptr;
    QPushButton *btnDelImg = nullptr;

protected:
    // The record count is the number of rows in the list, narrowed to int.
    int count() const override { return int(m_rows.size()); }
    void appendNew() override;
    void showRecord(int row) override;
    bool saveRecord(int row, bool isNew) override;
    void deleteRecord(int row) override;
    // Removes the row from the list only; nothing else is touched here.
    void dropRecord(int row) override { m_rows.removeAt(row); }

private:
    QList<CallingCard> m_rows;
    QString m_pictureFile; // chosen by 装入 in this window
    // Starts false; kept apart from m_pictureFile, so an empty file name and a removed picture
    // stay two separate states.
    bool m_pictureCleared = false;
};

} // namespace lumba::members
