#pragma once

#include "core/devices/KeyboardWedgeReader.h"

#include <QDialog>

class QLineEdit;
class QWidget;

namespace lumba {

class AppContext;
class CardReaders;

// Waits for a keyboard-wedge swiper: the swiper types the track into the
// edit and ends with Enter, which accepts; Esc gives up. The text is
// masked, since it is a card's track.
class SwipeCardDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SwipeCardDialog(QWidget *parent = nullptr);
    QString typed() const;
    QLineEdit *edit() const { return m_edit; }

    // A swipe source that shows this dialog, modal over parent.
    static SwipeSource source(QWidget *parent);

private:
    QLineEdit *m_edit;
};

// The readers this computer's ini file chooses, with the swipe dialog
// for a keyboard-wedge swiper.
std::unique_ptr<CardReaders> makeCardReaders(AppContext &ctx, QWidget *parent = nullptr);

} // namespace lumba
