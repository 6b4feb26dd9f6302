#pragma once

// The employee editor's generated form, for code outside the editor that
// drives its controls (the tests).
#include "ui_UntHR_EmployeDetail.h"
