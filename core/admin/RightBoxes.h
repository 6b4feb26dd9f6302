#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace lumba {

// One check box of the rights editor: the module number(s) it grants and
// its caption. Five boxes stand for two numbers each and write both; a
// row with either number ticks the box.
struct RightBox
{
    int page;            // index into rightPages()
    QString group;       // group box caption; empty for the boxes outside the groups
    QList<int> numbers;
    QString caption;
    QString label = {};  // text shown before a box that stands outside the groups
    QString note = {};   // read-only note shown under the box
};

// The four sub-pages of the rights page, in order.
const QStringList &rightPages();
// Every box, page by page and group by group in the order shown.
const QList<RightBox> &rightBoxes();
// Every number that some box grants (118 numbers).
const QSet<int> &boxedRightNumbers();

// Indexes of the boxes that the granted numbers tick. Numbers without a box are ignored.
QSet<int> boxesTickedBy(const QSet<int> &numbers);
// The numbers that the ticked boxes grant (both numbers of a paired box).
QSet<int> numbersOfBoxes(const QSet<int> &boxIndexes);

} // namespace lumba
