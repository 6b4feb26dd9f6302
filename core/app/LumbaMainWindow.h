#pragma once

#include <QMainWindow>

class QLabel;

namespace lumba {

class AppContext;

// The frame of the cashier and manager program.
class TFrmLumbaQianTaiNet : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFrmLumbaQianTaiNet(AppContext &ctx, QWidget *parent = nullptr);

    QLabel *LabelHotelName = nullptr;
    QLabel *LabelOperator = nullptr;

private:
    AppContext &m_ctx;
};

} // namespace lumba
