/*
 * Maps the operation-log codes to captions for the log viewer, all from one static table built on
 * first use. caption() searches it for one code, filterCaptions() builds the filter list, and
 * codesOf() turns a chosen caption back into the codes to query.
 */
#include "core/OperateLogTypes.h"

namespace lumba::OperateLogType {

namespace {
const QString kAll = QStringLiteral("全部");
}

const QList<Entry> &all()
{
    static const QList<Entry> entries = {
        {ZD, QStringLiteral("单项转牌")},   {YY, QStringLiteral("预约取消")},   {QP, QStringLiteral("异常清牌")},
        {HF, QStringLiteral("换服务项目")}, {HP, QStringLiteral("换房床位置")}, {XF, QStringLiteral("改技师小费")},
        {KH, QStringLiteral("改卡单号")},   {KP, QStringLiteral("空牌先走")},   {DEL, QStringLiteral("清机备份")},
        {BK, QStringLiteral("清机备份")},   {HK, QStringLiteral("删除会员")},   {SH, QStringLiteral("签字审核")},
        {QX, QStringLiteral("权限管理")},
    };
    return entries;
}

QString caption(const QString &code)
{
    // The code is trimmed and compared without regard to case, so " zd " finds 单项转牌; an unknown
    // code comes back untrimmed.
    for (const Entry &e : all())
        if (e.code.compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return e.caption;
    return code;
}

QStringList filterCaptions()
{
    QStringList out{kAll};
    for (const Entry &e : all())
        if (!out.contains(e.caption))
            out << e.caption;
    return out;
}

QStringList codesOf(const QString &filterCaption)
{
    QStringList out;
    // 全部 gives no codes, which callers read as every code.
    if (filterCaption == kAll)
        return out;
    for (const Entry &e : all())
        if (e.caption == filterCaption)
            out << e.code;
    return out;
}

} // namespace lumba::OperateLogType
