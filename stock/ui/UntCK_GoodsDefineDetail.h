#pragma once

#include "core/ui/InputSnapshot.h"
#include "core/ui/Pub_BaseWindows.h"
#include "stock/GoodsMaster.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace lumba::stock {

class TFrmCK_GoodsDefine;

// The goods editor ("货品信息"): one goods item of the goods list, its
// fields on "基本信息" and its picture on "货品图片". A saved change or a
// new goods item shows in the list at once.
class TFrmCK_GoodsDefineDetail : public TFrmPub_UntPopWin
{
    Q_OBJECT
public:
    // `list` is the goods list whose rows the editor works on (may be null).
    TFrmCK_GoodsDefineDetail(AppContext &ctx, TFrmCK_GoodsDefine *list, QWidget *parent = nullptr);

    QString EditMode; // "add", or another value for the list's current row
    QString OldGoodsID;
    QString OldGoodsName;

    QPushButton *btnAdd = nullptr;
    QPushButton *btnPrior = nullptr;
    QPushButton *btnNext = nullptr;
    QLineEdit *EdtGoodsID = nullptr;
    QLineEdit *EdtGoodsName = nullptr;
    QLineEdit *EdtGoodsTypeName = nullptr;
    QPushButton *btnGoodsType = nullptr;
    QComboBox *cbInUnitID = nullptr;
    QComboBox *cbUnitID = nullptr;
    QLineEdit *EdtInToKcBL = nullptr;
    QLineEdit *EdtPinyinma = nullptr;
    QPushButton *btnPinyinma = nullptr;
    QLineEdit *EdtPrice = nullptr;
    QLineEdit *EdtNowSalePrice = nullptr;
    QLineEdit *EdtLowerNumber = nullptr;
    QLineEdit *EdtHighNumber = nullptr;
    QLineEdit *EdtUsefulLife = nullptr;
    QLineEdit *EdtWasteRate = nullptr;
    QRadioButton *rbStopYes = nullptr;
    QRadioButton *rbStopNo = nullptr;
    QCheckBox *ChkZdControl = nullptr;
    QLineEdit *EdtMemo = nullptr;
    QLineEdit *EdtChengBen = nullptr;
    QLineEdit *EdtNowBuyPrice = nullptr;
    QLineEdit *EdtNowAvgPrice = nullptr;
    QLineEdit *EdtHighPrice = nullptr;
    QLineEdit *EdtLowerPrice = nullptr;
    QLabel *imgGoods = nullptr;
    QPushButton *btnLoadPicture = nullptr;

    // True while the row has changes not saved (or is new and unsaved).
    bool editing() const { return m_editing; }
    const GoodsEditorState &state() const { return m_state; }

    void btnAddClick();
    void BtnSaveClick();
    void btnPriorClick();
    void btnNextClick();
    void btnPinyinmaClick();
    void btnGoodsTypeClick();
    void btnLoadPictureClick();
    // Shows the JPEG file as the picture to store with the next save;
    // false (and the picture shown stays) when it is not a JPEG picture.
    bool loadPictureFile(const QString &path);

protected:
    void firstShow() override;
    void closeEvent(QCloseEvent *e) override;
    // Typed or chosen since the goods was shown or stored, a picture included.
    bool hasUnsavedInput() const override;

private:
    void newGoods();
    void showRow(int listRow);
    void showEdit(const GoodsEdit &e);
    GoodsEdit readEdit() const;
    void showPicture(const QByteArray &jpeg);
    void loadUnits();
    void markEdited();
    void step(int delta);

    TFrmCK_GoodsDefine *m_list;
    GoodsEditorState m_state;
    GoodsEdit m_edit;
    std::optional<QByteArray> m_newPicture;
    int m_listRow = -1;
    bool m_editing = false;
    bool m_loading = false;
    InputSnapshot m_shownInput;
};

} // namespace lumba::stock
