#pragma once

#include <QtGlobal>

namespace lumba {

// A function of one of the programs' own modules: shared libraries built
// with the programs and placed beside the executable, which carry the
// parts that pull in large libraries (video and camera, for one) so that a
// program loads those only when the part is first used. The module is
// loaded on the first call and stays loaded for the run. Null when the
// module or the function is missing; the cause goes to the program's log
// once per module.
QFunctionPointer loadOnUse(const char *module, const char *function);

// Video and camera on Qt Multimedia (plugins/media).
inline constexpr char kMediaModule[] = "lumba_media";
// The Excel writer on the spreadsheet library (plugins/xlsx).
inline constexpr char kXlsxModule[] = "lumba_xlsx";
// The time service's client on Qt Network (plugins/network).
inline constexpr char kNetworkModule[] = "lumba_network";
// Printing, print dialogs and the print preview on Qt PrintSupport (plugins/print).
inline constexpr char kPrintModule[] = "lumba_print";

// The same, as a pointer of the function's own type.
template <typename F>
F *loadOnUse(const char *module, const char *function)
{
    return reinterpret_cast<F *>(loadOnUse(module, function));
}

} // namespace lumba
