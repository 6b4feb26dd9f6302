/*
 * Waits for a keyboard-wedge card swipe in a masked line edit. Enter accepts only when the text is
 * not blank. source() wraps a modal run of the dialog in a SwipeSource callable: it returns the
 * typed text, or nullopt on Esc. makeCardReaders hands that callable to createCardDevices,
 * together with the ini file and the program folder.
 */
#include "core/ui/devices/SwipeCardDialog.h"
#include "core/devices/CardReaders.h"
#include "core/DataModules.h"
#include "core/Environment.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace lumba {

SwipeCardDialog::SwipeCardDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("刷卡"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("请刷磁条卡 ([Esc] 放弃)"), this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edtSwipe"));
    m_edit->setEchoMode(QLineEdit::Password);
    layout->addWidget(label);
    layout->addWidget(m_edit);
    // An Enter on blank text is ignored, so a stray Enter cannot accept an empty track. typed()
    // returns the text untrimmed.
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        if (!m_edit->text().trimmed().isEmpty())
            accept();
    });
    m_edit->setFocus();
}

QString SwipeCardDialog::typed() const
{
    return m_edit->text();
}

SwipeSource SwipeCardDialog::source(QWidget *parent)
{
    // QPointer becomes null if the parent is destroyed before the callable runs. The dialog then
    // opens with no parent instead of a dangling one.
    QPointer<QWidget> owner(parent);
    return [owner]() -> std::optional<QString> {
        SwipeCardDialog dlg(owner.data());
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.typed();
    };
}

std::unique_ptr<CardReaders> makeCardReaders(AppContext &ctx, QWidget *parent)
{
    // The ini file is read once and the same copy feeds both the readers and the device factory.
    const IniFile ini = ctx.ini();
    return std::make_unique<CardReaders>(ini, ctx.prompter,
                                         createCardDevices(ini, programDir(), SwipeCardDialog::source(parent)));
}

} // namespace lumba

#include "moc_SwipeCardDialog.cpp"
