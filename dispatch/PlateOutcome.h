#pragma once

#include <QString>
#include <functional>

namespace lumba::dispatch {

// Asks the operator a Yes/No question before an operation writes; true for
// Yes. The plate and roster operations ask through it so that they stay
// free of windows: the dialogs pass a message-box question, tests a script.
using Confirm = std::function<bool(const QString &question)>;

// Which input of a dialog a refusal is about, so that the dialog can put
// the focus back there.
enum class PlateField {
    None,
    Codes,     // the technician code or code list
    AimCodes,  // the second code of a swap
    Queue,
    AimQueue,
    Shift,
    AimShift,
    Position,  // the target position of a jump
};

// How a plate, roster, shift, holiday or overtime operation ended.
struct PlateOutcome
{
    enum class Result {
        Done,     // ran to its end; message holds the success text
        Refused,  // a check failed before anything was written; message says why
        Declined, // the operator answered No to the confirmation; nothing written
    };

    Result result = Result::Done;
    QString message;
    PlateField field = PlateField::None;
    // A refusal about settings is a warning, the others are information.
    bool warning = false;
    QString title = QStringLiteral("提示");

    bool done() const { return result == Result::Done; }
    bool refused() const { return result == Result::Refused; }

    static PlateOutcome success(const QString &text = QStringLiteral("操作成功!"))
    {
        return {Result::Done, text, PlateField::None, false, QStringLiteral("提示")};
    }
    static PlateOutcome refusal(const QString &text, PlateField field = PlateField::None)
    {
        return {Result::Refused, text, field, false, QStringLiteral("提示")};
    }
    static PlateOutcome declined() { return {Result::Declined, {}, PlateField::None, false, QStringLiteral("提示")}; }
};

} // namespace lumba::dispatch
