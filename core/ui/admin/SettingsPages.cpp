/*
 * Turns Page, Group and Field tables into widgets and binds each control to one column of a
 * settings row found through the RowResolver. makeControl creates a control, records it by
 * lowercase column and in the bound list, then load fills it from the row; user edits go through
 * store, which writes the row and emits edited. load raises m_loading while it sets controls, so
 * signals fired by its own calls are not written back. reload repeats load for every bound
 * control.
 */
#include "core/ui/admin/SettingsPages.h"
#include "core/ui/FileDialogs.h"
#include "core/Dataset.h"
#include "core/Money.h"
#include "core/ui/reports/Printing.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lumba::Settings {

QList<QPair<QString, QString>> yesNo()
{
    return {{QStringLiteral("是"), QStringLiteral("y")}, {QStringLiteral("否"), QStringLiteral("n")}};
}

Field yesNoField(Row row, const QString &column, const QString &caption)
{
    return {Field::Kind::Radio, row, column, caption, yesNo()};
}

namespace {

// Radio buttons stand side by side when they are few and short, else one under the other.
bool radiosAcross(const Field &f)
{
    // Lengths count UTF-16 code units: yesNo has two one-character captions, total 2, so it lies
    // across; four options always lie down.
    int textLength = 0;
    for (const auto &o : f.options)
        textLength += int(o.first.size());
    return f.options.size() <= 3 && textLength <= 16;
}

// Roughly how many lines a group takes, to balance the two columns of a page.
int groupHeight(const Group &g)
{
    // Two lines stand for the group's title and frame; a radio field laid out down counts one line
    // per option, every other field one. A check box and a four-option radio make 2 + 1 + 4 = 7.
    int lines = 2;
    for (const Field &f : g.fields)
        lines += (f.kind == Field::Kind::Radio && !radiosAcross(f)) ? int(f.options.size()) : 1;
    return lines;
}

} // namespace

Binder::Binder(RowResolver rows, QObject *parent) : QObject(parent), m_rows(std::move(rows)) {}

QStringList Binder::installedPrinters()
{
    // Without the print module the settings still open, with no printer offered.
    Printing *print = printingIfLoaded();
    return print ? print->printerNames() : QStringList();
}

QWidget *Binder::buildPage(const Page &page, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *inner = new QWidget(scroll);
    auto *row = new QHBoxLayout(inner);
    // Groups fill two independent columns, each new group going to the shorter one.
    QVBoxLayout *columns[2] = {new QVBoxLayout, new QVBoxLayout};
    int weight[2] = {0, 0};
    for (const Group &g : page.groups) {
        // Ties go left: weights 0 and 0 put the first group left; 7 and 0 put the next right; 7
        // and 5 put the third right again.
        const int column = weight[0] <= weight[1] ? 0 : 1;
        columns[column]->addWidget(buildGroup(g, inner));
        weight[column] += groupHeight(g);
    }
    for (QVBoxLayout *c : columns) {
        // The stretch keeps each column's groups at the top, and factor 1 on both columns gives
        // them equal width.
        c->addStretch(1);
        row->addLayout(c, 1);
    }
    scroll->setWidget(inner);
    return scroll;
}

QWidget *Binder::buildGroup(const Group &group, QWidget *parent)
{
    auto *box = new QGroupBox(group.title, parent);
    auto *form = new QFormLayout(box);
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    for (const Field &f : group.fields) {
        // Note fields carry no column, so they get only a spanning label and are never bound or
        // loaded.
        if (f.kind == Field::Kind::Note) {
            auto *note = new QLabel(f.caption, box);
            note->setWordWrap(true);
            note->setStyleSheet(QStringLiteral("color: #1f4e9a;"));
            form->addRow(note);
            continue;
        }
        QWidget *control = makeControl(f, box);
        // A check box shows its own caption, so it takes the full row like an uncaptioned field.
        if (f.caption.isEmpty() || f.kind == Field::Kind::Check) {
            form->addRow(control);
        } else {
            auto *label = new QLabel(f.caption, box);
            label->setWordWrap(true);
            label->setMinimumWidth(160);
            form->addRow(label, control);
        }
    }
    return box;
}

QWidget *Binder::makeControl(const Field &f, QWidget *parent)
{
    using K = Field::Kind;
    QWidget *widget = nullptr;
    QWidget *outer = nullptr; // what goes into the form when it is more than the control
    switch (f.kind) {
    case K::Radio: {
        auto *holder = new QWidget(parent);
        const bool across = radiosAcross(f);
        QBoxLayout *lay = across ? static_cast<QBoxLayout *>(new QHBoxLayout(holder)) : new QVBoxLayout(holder);
        lay->setContentsMargins(0, 0, 0, 0);
        auto *group = new QButtonGroup(holder);
        for (const auto &o : f.options) {
            auto *b = new QRadioButton(o.first, holder);
            b->setObjectName(f.column + QLatin1Char('_') + o.second);
            // load compares this stored value, not the caption, with the row's value.
            b->setProperty("storedValue", o.second);
            group->addButton(b);
            lay->addWidget(b);
            // Switching buttons also emits toggled(false) for the one turned off; that is ignored,
            // so a change writes once.
            connect(b, &QRadioButton::toggled, this, [this, f, value = o.second](bool on) {
                if (on)
                    store(f, value);
            });
        }
        if (across)
            lay->addStretch(1);
        widget = holder;
        break;
    }
    case K::Check: {
        auto *c = new QCheckBox(f.caption, parent);
        connect(c, &QCheckBox::toggled, this,
                [this, f](bool on) { store(f, on ? QStringLiteral("y") : QStringLiteral("n")); });
        widget = c;
        break;
    }
    case K::Text:
    case K::Time: {
        auto *e = new QLineEdit(parent);
        if (f.kind == K::Time) {
            e->setMaxLength(5);
            e->setFixedWidth(80);
            e->setPlaceholderText(QStringLiteral("HH:mm"));
        }
        // textEdited fires only for typing, not for load's setText, so this write does not rely on
        // m_loading.
        connect(e, &QLineEdit::textEdited, this, [this, f](const QString &t) { store(f, t); });
        widget = e;
        break;
    }
    case K::Int: {
        auto *s = new QSpinBox(parent);
        s->setRange(0, 999999);
        // valueChanged also fires for load's setValue; store's m_loading check drops that write.
        connect(s, &QSpinBox::valueChanged, this, [this, f](int v) { store(f, v); });
        widget = s;
        break;
    }
    case K::Float: {
        auto *s = new QDoubleSpinBox(parent);
        s->setRange(0, 999999);
        s->setDecimals(2);
        s->setSingleStep(0.05);
        connect(s, &QDoubleSpinBox::valueChanged, this, [this, f](double v) { store(f, v); });
        widget = s;
        break;
    }
    case K::Money: {
        auto *e = new QLineEdit(parent);
        // Accepts up to twelve whole digits and at most two decimals: "12.5" is allowed, "12.345"
        // and a minus sign are not.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,12}(\\.\\d{0,2})?")), e));
        connect(e, &QLineEdit::textEdited, this, [this, f](const QString &t) {
            Money m;
            // Text that Money::parse rejects is stored as a default Money.
            store(f, QVariant::fromValue(Money::parse(t, &m) ? m : Money()));
        });
        widget = e;
        break;
    }
    case K::Combo:
    case K::Printer: {
        auto *c = new QComboBox(parent);
        c->setMinimumContentsLength(f.kind == K::Printer ? 24 : 6);
        c->setSizeAdjustPolicy(f.kind == K::Printer ? QComboBox::AdjustToMinimumContentsLengthWithIcon
                                                    : QComboBox::AdjustToContents);
        if (f.kind == K::Printer) {
            // The leading blank item, with an empty value, lets the printer be left unset; load
            // selects it for an empty stored value.
            c->addItem(QString(), QString());
            for (const QString &p : installedPrinters())
                c->addItem(p, p);
        } else {
            for (const auto &o : f.options)
                c->addItem(o.first, o.second);
        }
        // The item's data, the stored value, is written rather than its caption; activated fires
        // only on a user choice.
        connect(c, &QComboBox::activated, this, [this, f, c](int i) { store(f, c->itemData(i)); });
        widget = c;
        break;
    }
    case K::File:
    case K::Picker: {
        auto *e = new QLineEdit(parent);
        // A Picker is read-only and stores nothing itself; a File path may also be typed.
        e->setReadOnly(f.kind == K::Picker);
        auto *button = new QPushButton(QStringLiteral("..."), parent);
        button->setObjectName(f.column + QStringLiteral("_button"));
        button->setMinimumWidth(button->minimumSizeHint().width());
        button->setMaximumWidth(qMax(48, button->minimumSizeHint().width()));
        outer = new QWidget(parent);
        auto *lay = new QHBoxLayout(outer);
        lay->setContentsMargins(0, 0, 0, 0);
        e->setParent(outer);
        button->setParent(outer);
        lay->addWidget(e, 1);
        lay->addWidget(button);
        if (f.kind == K::File) {
            connect(e, &QLineEdit::textEdited, this, [this, f](const QString &t) { store(f, t); });
            const QString filter = f.options.isEmpty() ? QString() : f.options.first().second;
            connect(button, &QPushButton::clicked, this, [this, f, e, filter] {
                const QString file = chooseOpenFile(e->window(), QString(), e->text(), filter);
                if (!file.isEmpty()) {
                    e->setText(file);
                    // setText does not emit textEdited, so the chosen file is stored explicitly.
                    store(f, file);
                }
            });
        } else {
            connect(button, &QPushButton::clicked, this, [this, f] {
                // The action is looked up at click time, so setPicker may come after the page is
                // built; a column without one does nothing.
                if (const auto action = m_pickers.value(f.column.toLower()))
                    action();
            });
        }
        widget = e;
        break;
    }
    case K::Note:
        break;
    }
    widget->setObjectName(f.column);
    // A second field on the same column replaces the first in this lookup, while both stay bound
    // and both are reloaded.
    m_controls.insert(f.column.toLower(), widget);
    m_bound.append({f, widget});
    load(m_bound.last());
    // With a suffix, the whole control, or its holder, moves into a row of its own with the suffix
    // label and a stretch.
    if (!f.suffix.isEmpty()) {
        auto *with = new QWidget(parent);
        auto *lay = new QHBoxLayout(with);
        lay->setContentsMargins(0, 0, 0, 0);
        QWidget *inner = outer ? outer : widget;
        inner->setParent(with);
        lay->addWidget(inner);
        lay->addWidget(new QLabel(f.suffix, with));
        lay->addStretch(1);
        return with;
    }
    return outer ? outer : widget;
}

void Binder::store(const Field &field, const QVariant &value)
{
    if (m_loading)
        return;
    // The row is resolved on every write, and edited carries the column as the field spells it.
    m_rows(field.row).setValue(field.column, value);
    emit edited(field.column);
}

void Binder::reload()
{
    for (const Bound &b : m_bound)
        load(b);
}

void Binder::load(const Bound &b)
{
    using K = Field::Kind;
    const QVariant v = m_rows(b.field.row).value(b.field.column);
    const QString text = v.toString();
    // The earlier flag is restored, not cleared, so a load called while loading keeps writes
    // blocked.
    const bool wasLoading = m_loading;
    m_loading = true;
    switch (b.field.kind) {
    case K::Radio: {
        const auto buttons = b.widget->findChildren<QRadioButton *>();
        auto *group = buttons.isEmpty() ? nullptr : buttons.first()->group();
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted to
        // let a value matching no button leave all unchecked.
        if (group)
            group->setExclusive(false);
        for (QRadioButton *r : buttons)
            r->setChecked(r->property("storedValue").toString().compare(text.trimmed(), Qt::CaseInsensitive) == 0);
        if (group)
            group->setExclusive(true);
        break;
    }
    case K::Check:
        static_cast<QCheckBox *>(b.widget)->setChecked(text.trimmed().compare(QLatin1String("y"), Qt::CaseInsensitive) == 0);
        break;
    case K::Text:
    case K::Time:
    case K::File:
    case K::Picker:
        static_cast<QLineEdit *>(b.widget)->setText(text);
        break;
    case K::Int:
        // qRound turns a stored 2.6 into 3; the spin box clamps anything outside 0 to 999999.
        static_cast<QSpinBox *>(b.widget)->setValue(qRound(v.toDouble()));
        break;
    case K::Float:
        static_cast<QDoubleSpinBox *>(b.widget)->setValue(v.toDouble());
        break;
    case K::Money:
        static_cast<QLineEdit *>(b.widget)->setText(v.isNull() ? QString() : Money::fromVariant(v).toString(2));
        break;
    case K::Combo:
    case K::Printer: {
        auto *c = static_cast<QComboBox *>(b.widget);
        int index = -1;
        for (int i = 0; i < c->count(); ++i)
            if (c->itemData(i).toString().compare(text, Qt::CaseInsensitive) == 0)
                index = i;
        // An empty value with no blank item leaves index -1, so nothing is selected.
        if (index < 0 && !text.isEmpty()) {
            // A stored value that is not offered (a printer no longer installed) stays visible.
            c->addItem(text, text);
            // The added item stays in the list, so later reloads find it.
            index = c->count() - 1;
        }
        c->setCurrentIndex(index);
        break;
    }
    case K::Note:
        break;
    }
    m_loading = wasLoading;
}

QList<QPair<QString, QString>> opts(std::initializer_list<std::pair<const char *, const char *>> list)
{
    QList<QPair<QString, QString>> out;
    for (const auto &[caption, value] : list)
        out.append({QString::fromUtf8(caption), QString::fromUtf8(value)});
    return out;
}

} // namespace lumba::Settings

#include "moc_SettingsPages.cpp"
