/*
 * Turns report data into HTML through mustache templates kept in the report folder. renderReport
 * reads the template, parses the settings comment at its head, gathers the partials it names
 * (recursively) and passes text, partials and data to renderTemplateText, which builds the mstch
 * context and renders. The context is built from the tag names found in the template and its
 * partials: only columns those tags name reach the template, each under every spelling used, and
 * numeric detail columns are also summed into detailSums. reportTemplateFields runs the same name
 * scan before any data is loaded, so only the needed columns are read.
 */
#include "core/ui/reports/ReportTemplate.h"
#include "core/Environment.h"
#include "core/Money.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSizeF>
#include <QSqlField>

#include <mstch/mstch.hpp>

namespace lumba {

namespace {

constexpr const char *kExtension = ".mustache";

// *ok comes from the open alone; the content is decoded as UTF-8, and a failed open returns an
// empty string.
QString readText(const QString &path, bool *ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(f.readAll()) : QString();
}

std::string s(const QString &text)
{
    return text.toStdString();
}

// Every name the template uses in a tag, by its lower-case form, so that
// columns reach the template in the template's spelling whatever case the
// database hands them over in (PostgreSQL folds names to lower case).
using Spellings = QHash<QString, QSet<QString>>;

Spellings spellingsOf(const QString &text)
{
    // Matches {{name}}, {{{name}}}, {{&name}} and the section tags {{#, {{^ and {{/}}; comments
    // ({{!) and partials ({{>) fail the capture class at that spot. Dotted names are split, so
    // {{head.Price}} records both "head" and "Price".
    static const QRegularExpression tag(QStringLiteral("\\{\\{\\{?\\s*[#^/&]?\\s*([A-Za-z0-9_.]+)"));
    Spellings out;
    auto it = tag.globalMatch(text);
    while (it.hasNext()) {
        for (const QString &part : it.next().captured(1).split(QLatin1Char('.'), Qt::SkipEmptyParts))
            out[part.toLower()].insert(part);
    }
    return out;
}

// The value goes under the name as given and then under every spelling the template used for it:
// RowNo, with the template writing both rowno and RowNo, ends up under both keys.
void put(mstch::map &map, const Spellings &sp, const QString &name, const std::string &value)
{
    map.insert_or_assign(s(name), value);
    for (const QString &spelling : sp.value(name.toLower()))
        map.insert_or_assign(s(spelling), value);
}

// The field's declared type is tried first and then the value's own type, so a value is taken as a
// number when either of the two is an integer or a double.
bool isNumeric(const QSqlField &field, const QVariant &v)
{
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        break;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// 128.5000 -> "128.5", 1.0000 -> "1".
QString trimmedNumber(const Money &m)
{
    QString t = m.toString();
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

// Null gives an empty string; dates and date-times get fixed year-first formats, with seconds for
// the date-times, and any other type is shown as QVariant's text.
QString displayText(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return v.toString();
}

// The keys a value goes under in a row: the column's own name and every
// spelling the template uses for it.
std::vector<std::string> keysFor(const Spellings &sp, const QString &name)
{
    std::vector<std::string> keys{s(name)};
    for (const QString &spelling : sp.value(name.toLower()))
        if (spelling != name)
            keys.push_back(s(spelling));
    return keys;
}

// How the rows of one list reach the template: only the columns the
// template names, plain ({{Price}}) and with two decimals ({{Price_2}}),
// each converted once; worked out once per list, since its rows share
// their columns.
struct ColumnPlan
{
    // Position in the record; rowMap reads every row by it, so all rows of a list have to keep the
    // first row's column order.
    int index = 0;
    QString name;
    std::vector<std::string> plainKeys; // empty when the template does not use the plain form
    std::vector<std::string> twoKeys;   // the same for the "_2" form
};

// Columns the template never names are left out, so rows carry only what the template can show. A
// column Price is planned when price or price_2 appears among the tag names.
QList<ColumnPlan> planFor(const QSqlRecord &rec, const Spellings &sp)
{
    QList<ColumnPlan> plan;
    for (int i = 0; i < rec.count(); ++i) {
        const QString name = rec.fieldName(i);
        const QString lower = name.toLower();
        ColumnPlan c;
        c.index = i;
        c.name = name;
        if (sp.contains(lower))
            c.plainKeys = keysFor(sp, name);
        // The _2 keys are built from the template's spellings of price_2, each with the suffix as
        // the template wrote it.
        if (sp.contains(lower + QStringLiteral("_2")))
            c.twoKeys = keysFor(sp, name + QStringLiteral("_2"));
        if (!c.plainKeys.empty() || !c.twoKeys.empty())
            plan << c;
    }
    return plan;
}

// Numbers are shown trimmed and with two decimals, and added into sums when sums is given. Other
// values are shown as text; their _2 form is that text parsed as money and given two decimals, or
// the text itself when it does not parse.
mstch::map rowMap(const QSqlRecord &rec, const QList<ColumnPlan> &plan, const Spellings &sp, int rowNo,
                  QHash<QString, Money> *sums)
{
    mstch::map map;
    for (const ColumnPlan &c : plan) {
        const QVariant v = rec.value(c.index);
        QString shown;
        QString two;
        // A null takes the text branch: it shows as empty and is never added to the sums.
        if (!v.isNull() && isNumeric(rec.field(c.index), v)) {
            const Money m = Money::fromVariant(v);
            shown = trimmedNumber(m);
            two = m.toString(2);
            if (sums)
                (*sums)[c.name] += m;
        } else {
            shown = displayText(v);
            // Parsing is only tried when the template uses the _2 form of this column.
            if (!c.twoKeys.empty()) {
                Money m;
                two = Money::parse(shown.trimmed(), &m) ? m.toString(2) : shown;
            }
        }
        if (!c.plainKeys.empty()) {
            const std::string value = s(shown);
            for (const std::string &key : c.plainKeys)
                map.insert_or_assign(key, value);
        }
        if (!c.twoKeys.empty()) {
            const std::string value = s(two);
            for (const std::string &key : c.twoKeys)
                map.insert_or_assign(key, value);
        }
    }
    // Row numbers start at 1; 0 marks an unnumbered list, which gets no RowNo key.
    if (rowNo > 0)
        put(map, sp, QStringLiteral("RowNo"), std::to_string(rowNo));
    return map;
}

mstch::array rowsArray(const QList<QSqlRecord> &rows, const Spellings &sp, bool numbered,
                       QHash<QString, Money> *sums)
{
    mstch::array out;
    if (rows.isEmpty())
        return out;
    // The plan comes from the first row and serves every row.
    const QList<ColumnPlan> plan = planFor(rows.first(), sp);
    out.reserve(rows.size());
    int n = 0;
    for (const QSqlRecord &rec : rows)
        out.push_back(rowMap(rec, plan, sp, numbered ? ++n : 0, sums));
    return out;
}

// An empty list gives an empty map rather than nothing, so the key is always present in the
// context.
mstch::node firstRow(const QList<QSqlRecord> &rows, const Spellings &sp, int rowNo)
{
    if (rows.isEmpty())
        return mstch::map();
    return rowMap(rows.first(), planFor(rows.first(), sp), sp, rowNo, nullptr);
}

mstch::map buildContext(const QString &allText, const ReportData &data, const ReportContext &ctx)
{
    // Names come from allText, the template plus its partials, so columns used only in a partial
    // still reach the context.
    const Spellings sp = spellingsOf(allText);
    mstch::map root;
    QHash<QString, Money> sums;
    root.emplace("frxDbHead", rowsArray(data.head, sp, true, nullptr));
    // Only this list collects sums; its alias under detailName is built again without summing, so
    // the totals are not counted twice.
    root.emplace("frxDbDetail", rowsArray(data.detail, sp, true, &sums));
    root.emplace("frDbSystem", rowsArray(data.system, sp, false, nullptr));
    if (!data.headName.isEmpty())
        root.emplace(data.headName.toStdString(), rowsArray(data.head, sp, true, nullptr));
    if (!data.detailName.isEmpty())
        root.emplace(data.detailName.toStdString(), rowsArray(data.detail, sp, true, nullptr));
    // head is the first head row with RowNo 1; system is the first system row, unnumbered.
    root.emplace("head", firstRow(data.head, sp, 1));
    root.emplace("system", firstRow(data.system, sp, 0));
    mstch::map sumMap;
    // Each sum goes under the column's name and name_2, in every spelling the template uses:
    // detail Qty values 2 and 3.5 give detailSums.Qty "5.5".
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        put(sumMap, sp, it.key(), s(trimmedNumber(it.value())));
        put(sumMap, sp, it.key() + QStringLiteral("_2"), s(it.value().toString(2)));
    }
    root.emplace("detailSums", sumMap);
    root.emplace("headCount", static_cast<int>(data.head.size()));
    root.emplace("detailCount", static_cast<int>(data.detail.size()));
    root.emplace("hasHead", !data.head.isEmpty());
    root.emplace("hasDetail", !data.detail.isEmpty());
    // All three stamps come from the one ReportContext time, so they always agree.
    root.emplace("printDate", s(ctx.printTime.toString(QStringLiteral("yyyy-MM-dd"))));
    root.emplace("printTime", s(ctx.printTime.toString(QStringLiteral("HH:mm:ss"))));
    root.emplace("printDateTime", s(ctx.printTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    root.emplace("operatorName", s(ctx.operatorName));
    return root;
}

// Partials named in the text, looked up beside the template first and then
// in the report folder; only plain names, so a template cannot reach a
// file outside the report folder.
void collectPartials(const QString &text, const QStringList &dirs, QHash<QString, QString> *out, int depth)
{
    // Only letters, digits and underscore can form a partial name, so dots and slashes never reach
    // the file path.
    static const QRegularExpression partial(QStringLiteral("\\{\\{>\\s*([A-Za-z0-9_]+)\\s*\\}\\}"));
    // Nesting is read to at most nine levels; a name seen before is skipped, so partials that
    // include each other are read once.
    if (depth > 8)
        return;
    auto it = partial.globalMatch(text);
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        if (out->contains(name))
            continue;
        (*out)[name] = QString();
        for (const QString &dir : dirs) {
            bool ok = false;
            const QString body = readText(QDir(dir).filePath(name + QLatin1String(kExtension)), &ok);
            if (ok) {
                (*out)[name] = body;
                collectPartials(body, dirs, out, depth + 1);
                break;
            }
        }
    }
}

QString htmlEscape(const QString &t)
{
    return t.toHtmlEscaped();
}

} // namespace

QSet<QString> reportTemplateFields(const QString &reportDir, const QString &templateName)
{
    QSet<QString> out;
    if (templateName.isEmpty())
        return out;
    // Partials are looked for in the same two folders as when rendering, so the names found match
    // what renderReport will use.
    const QString file = reportTemplateFile(reportDir, templateName);
    bool ok = false;
    QString all = readText(file, &ok);
    if (!ok)
        return out;
    QHash<QString, QString> partials;
    collectPartials(all, {QFileInfo(file).absolutePath(), reportDir}, &partials, 0);
    for (const QString &body : std::as_const(partials))
        all += body;
    const Spellings sp = spellingsOf(all);
    for (auto it = sp.cbegin(); it != sp.cend(); ++it) {
        // Keys are lower case. The tags Price_2 and qty give price_2, price and qty.
        out.insert(it.key());
        if (it.key().endsWith(QLatin1String("_2")))
            out.insert(it.key().chopped(2));
    }
    return out;
}

QString reportFolder()
{
    return QDir(programDir()).filePath(QStringLiteral("ReportFile"));
}

QString reportTemplateFile(const QString &reportDir, const QString &templateName)
{
    return QDir(reportDir).filePath(templateName + QLatin1String(kExtension));
}

// Only a {{!report ...}} comment at the very start, after whitespace, counts. Its body is read
// line by line as key: value, both lower-cased; lines without a colon and unknown keys are
// ignored. "page: 80mm" is a roll 80 mm wide, "page: 210x140mm" a custom size, and any other page
// value not named here gives A4.
ReportPageSetup parseReportSettings(const QString &text)
{
    ReportPageSetup page;
    static const QRegularExpression block(QStringLiteral("^\\s*\\{\\{!report\\b(.*?)\\}\\}"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const auto m = block.match(text);
    if (!m.hasMatch())
        return page;
    for (const QString &rawLine : m.captured(1).split(QLatin1Char('\n'))) {
        const int colon = rawLine.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString key = rawLine.left(colon).trimmed().toLower();
        const QString value = rawLine.mid(colon + 1).trimmed().toLower();
        if (key == QLatin1String("page")) {
            static const QRegularExpression roll(QStringLiteral("^(\\d+(?:\\.\\d+)?)\\s*mm$"));
            static const QRegularExpression custom(QStringLiteral("^(\\d+(?:\\.\\d+)?)\\s*x\\s*(\\d+(?:\\.\\d+)?)\\s*mm$"));
            if (const auto r = roll.match(value); r.hasMatch()) {
                page.roll = true;
                page.rollWidthMm = r.captured(1).toDouble();
            } else if (const auto c = custom.match(value); c.hasMatch()) {
                page.pageSize = QPageSize(QSizeF(c.captured(1).toDouble(), c.captured(2).toDouble()),
                                          QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
            } else if (value == QLatin1String("a5")) {
                page.pageSize = QPageSize(QPageSize::A5);
            } else if (value == QLatin1String("b5")) {
                page.pageSize = QPageSize(QPageSize::B5);
            } else if (value == QLatin1String("letter")) {
                page.pageSize = QPageSize(QPageSize::Letter);
            } else {
                page.pageSize = QPageSize(QPageSize::A4);
            }
        } else if (key == QLatin1String("orientation")) {
            page.orientation = value == QLatin1String("landscape") ? QPageLayout::Landscape : QPageLayout::Portrait;
        } else if (key == QLatin1String("margins")) {
            QList<double> v;
            for (const QString &part : QString(value).remove(QStringLiteral("mm")).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                v << part.toDouble();
            // One value sets all four margins; two are vertical then horizontal, so "10 5" gives
            // top and bottom 10 and left and right 5. Four go top, right, bottom, left and are
            // reordered into QMarginsF's left, top, right, bottom. Any other count keeps the
            // default.
            if (v.size() == 1)
                page.marginsMm = QMarginsF(v[0], v[0], v[0], v[0]);
            else if (v.size() == 2)
                page.marginsMm = QMarginsF(v[1], v[0], v[1], v[0]);
            else if (v.size() == 4) // top right bottom left, as CSS writes them
                page.marginsMm = QMarginsF(v[3], v[0], v[1], v[2]);
        } else if (key == QLatin1String("pagenumbers")) {
            page.pageNumbers = value == QLatin1String("yes") || value == QLatin1String("y");
        } else if (key == QLatin1String("font-size")) {
            // A size outside 4 to 72 points, or one that does not parse and reads as 0, keeps the
            // default.
            const double pt = QString(value).remove(QStringLiteral("pt")).trimmed().toDouble();
            if (pt >= 4 && pt <= 72)
                page.fontPt = pt;
        }
    }
    return page;
}

QString renderTemplateText(const QString &text, const ReportData &data, const ReportContext &context,
                           const QHash<QString, QString> &partials)
{
    // The partials are appended only for the name scan; the render itself gets the template text
    // alone, with the partials passed separately.
    QString all = text;
    std::map<std::string, std::string> parts;
    for (auto it = partials.cbegin(); it != partials.cend(); ++it) {
        all += it.value();
        parts.emplace(s(it.key()), s(it.value()));
    }
    const mstch::map root = buildContext(all, data, context);
    return QString::fromStdString(mstch::render(s(text), root, parts));
}

RenderedReport renderReport(const QString &reportDir, const ReportData &data, const ReportContext &context)
{
    RenderedReport out;
    // The images are copied even when there is no template.
    out.images = data.images;
    // An empty template name gives empty html with templateFound false.
    if (data.templateName.isEmpty())
        return out;
    out.templateFile = reportTemplateFile(reportDir, data.templateName);
    bool ok = false;
    const QString text = readText(out.templateFile, &ok);
    if (!ok) {
        out.html = QStringLiteral("<p style=\"font-size:12pt\">找不到报表模板文件：%1</p>")
                       .arg(htmlEscape(QDir::toNativeSeparators(out.templateFile)));
        return out;
    }
    out.templateFound = true;
    out.page = parseReportSettings(text);
    QHash<QString, QString> partials;
    collectPartials(text, {QFileInfo(out.templateFile).absolutePath(), reportDir}, &partials, 0);
    out.html = renderTemplateText(text, data, context, partials);
    return out;
}

} // namespace lumba
