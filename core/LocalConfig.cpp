/*
 * Supplies the starting values of a computer's SN_LocalConfig row and inserts that row once. The
 * desk list is the master. The rest-room list is derived from it on first use by dropping the
 * desk-only names and overriding two values, so a name added to the desk list reaches both
 * programs unless it is also put in deskOnly. ensureLocalConfigRow reads the chosen list in order
 * and turns each pair into a column name, a placeholder and a bound value.
 */
#include "core/LocalConfig.h"
#include "core/Db.h"

#include <QStringList>

namespace lumba {

namespace {

const QList<QPair<QString, QVariant>> &deskDefaults()
{
    // Each pair is a column name and its starting value, in insert order. Values are bound as
    // given, so text entries and integer entries keep their own types. The empty CurPosName value
    // is replaced by the caller's computer name.
    static const QList<QPair<QString, QVariant>> defaults = {
        {"CurPosName", QString()}, // filled with the computer name
        {"WarehouseID", QString()},
        {"WarehouseName", QString()},
        {"BuyItemWinStyle", "qizcxb.ellk"},
        {"CheckOutWinStyle", "qizcxb.ellk"},
        {"isCashbox", "n"},
        {"CashboxProgram", QString()},
        {"isAuditMode", "0"},
        {"KeyOperatorAuditMode", "0"},
        {"isAutoWriteGetMoney", "n"},
        {"ReportFormat", "75"},
        {"isEnterNumberInput", "y"},
        {"isAutoClear", "y"},
        {"isClientShow", "n"},
        {"isExitAfterCheck", "y"},
        {"isYinDanVisible", "y"},
        {"ZfPrintName", QString()},
        {"isTimeAlert", "n"},
        {"CheckPrintName", QString()},
        {"ClientShowType", QString()},
        {"ClientShowCom", "com1"},
        {"ServiceEndVoiveFile", QString()},
        {"LedType", QString()},
        {"KdBillPrintName", QString()},
        {"isInfoOnComputer", "n"},
        {"isRefurbishInfoOnLedTime", "n"},
        {"isNullWaiterInfoOnLed", "n"},
        {"NullWaiterInfoOnLedTime", 2},
        {"NullWaiterRoomSxPl", 60},
        {"WorkWaiterRoomSxPl", 60},
        {"isAduioCard", "n"},
        {"iSpeechType", "4"},
        {"iVoiceRate", -1},
        {"iVoiceVolume", -1},
        {"iVoivePunctuation", 0},
        {"iVoiveTimes", 1},
        {"isPrintToZF", "n"},
        {"isShowAllEmp", "y"},
        {"isLeaveHandBrand", "y"},
        {"RefurbishFrequency", 5},
        {"RefurbishInfoFrequency", 1},
        {"AlertNumber", 5},
        {"RefurbishWaitorFrequency", 5},
        {"isClientServiceHint", "n"},
        {"isCheckItemOrder", "y"},
        {"isCalItemMoney", "n"},
        {"isServiceEndHint", "y"},
        {"isServiceEndVoiceHint", "n"},
        {"isLocalVoice", "n"},
        {"isInfoOnLed", "n"},
        {"RefurbishInfoOnLedTime", 2},
        {"InfoOnLedTime", 5},
        {"isPhoneHint", "n"},
        {"RefurbishPhoneFrequency", 2},
        {"PhoneAlertNumber", 5},
        {"isWaiterOnDutyWav", "n"},
        {"WaiterOnDutyWavFile", QString()},
        {"WaiterOnDutyWavFormat", "1"},
        {"WaiterStatusShuaXinRate", 30},
        {"QzfRoomSxPl", 30},
        {"OpenHandSxPl", 10},
        {"isHideWaiterNoTimeRecord", "y"},
        {"isNullHandCanXD", "n"},
        {"isCheckOfYingDan", "n"},
        {"isAutoWriteSaler", "n"},
        {"isLocalCpPrint", "n"},
        {"isPrintHandZhuanZhang", "n"},
        {"isPrintWaiterPFD", "n"},
        {"isPrintCGDAfterXd", "n"},
        {"isPrtCGDAfterChangeWaiter", "n"},
        {"isAutoConfimWaiter", "n"},
        {"isShuaKaPrintXP", "n"},
        {"isSkFaileVoice", "n"},
        {"isSkSuccessVoice", "n"},
        {"isComePhone", "n"},
        {"CheckPrintZs", 1},
    };
    return defaults;
}

// The kiosk and the announcer: the desk's list without the desk's own
// five columns, with the rest room's report format and customer-service hint.
const QList<QPair<QString, QVariant>> &restRoomDefaults()
{
    // The lambda runs only on the first call, because this is a function-local static; every later
    // call returns the same list.
    static const QList<QPair<QString, QVariant>> defaults = [] {
        static const QStringList deskOnly = {QStringLiteral("isShuaKaPrintXP"), QStringLiteral("isSkFaileVoice"),
                                             QStringLiteral("isSkSuccessVoice"), QStringLiteral("isComePhone"),
                                             QStringLiteral("CheckPrintZs")};
        QList<QPair<QString, QVariant>> out;
        for (const auto &[name, value] : deskDefaults()) {
            if (deskOnly.contains(name))
                continue;
            // The two rest-room values take the desk value's place at the same position, so the
            // column order is the desk order minus the skipped names.
            if (name == QLatin1String("ReportFormat"))
                out.append({name, QStringLiteral("114")});
            else if (name == QLatin1String("isClientServiceHint"))
                out.append({name, QStringLiteral("y")});
            else
                out.append({name, value});
        }
        return out;
    }();
    return defaults;
}

} // namespace

const QList<QPair<QString, QVariant>> &localConfigDefaults(LocalConfigProgram program)
{
    return program == LocalConfigProgram::RestRoom ? restRoomDefaults() : deskDefaults();
}

bool ensureLocalConfigRow(Db &db, const QString &curPosName, LocalConfigProgram program)
{
    const QString exists = QStringLiteral("SELECT COUNT(*) FROM SN_LocalConfig WHERE CurPosName = ?");
    // A row already present is left untouched, and the call reports that nothing was created.
    if (db.scalar(exists, {curPosName}).toInt() > 0)
        return false;
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (const auto &[name, value] : localConfigDefaults(program)) {
        names << name;
        marks << QStringLiteral("?");
        // names, marks and values grow together, so the nth ? binds the nth column; a three-column
        // list would give INSERT INTO SN_LocalConfig (a,b,c) VALUES (?,?,?).
        values << (name == QLatin1String("CurPosName") ? QVariant(curPosName) : value);
    }
    // The count and the insert are two separate statements, so the insert can fail because the row
    // now exists. A second count tells that case apart, and any other failure goes on to the
    // caller.
    try {
        db.exec(QStringLiteral("INSERT INTO SN_LocalConfig (%1) VALUES (%2)")
                    .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                values);
    } catch (const DbError &) {
        // Another program on this computer created the row a moment earlier.
        if (db.scalar(exists, {curPosName}).toInt() > 0)
            return false;
        throw;
    }
    return true;
}

} // namespace lumba
