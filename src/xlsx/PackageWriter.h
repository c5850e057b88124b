#pragma once

#include "xlsx/Workbook.h"

#include <vector>

namespace xlsx::detail {

struct SheetData;

// Builds every part of the package from the worksheets and replaces `path` with it.
SaveResult writePackage(const std::vector<const SheetData*>& sheets, const QString& defaultDateFormat,
                        const QString& path);

} // namespace xlsx::detail
