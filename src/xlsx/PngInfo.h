#pragma once

#include <QByteArray>

namespace xlsx::detail {

// The pixel size of a PNG picture from its header; false when `data` is not a PNG.
bool pngSize(const QByteArray& data, int& width, int& height);

} // namespace xlsx::detail
