#include "shipdata/Sqlite.h"

#include <QDir>
#include <QFileInfo>

namespace shipdata::detail {

QString readError(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

Result<std::shared_ptr<SQLite::Database>> openReadOnly(const QString& path)
{
    using R = Result<std::shared_ptr<SQLite::Database>>;
    if (!QFileInfo(path).isFile())
        return R::failure(readError(path, QStringLiteral("the file does not exist")));
    try {
        return R::success(std::make_shared<SQLite::Database>(path.toStdString(), SQLite::OPEN_READONLY));
    } catch (const std::exception& e) {
        return R::failure(readError(path, QString::fromStdString(e.what())));
    }
}

SqlValue columnValue(const SQLite::Column& column)
{
    if (column.isInteger())
        return static_cast<qint64>(column.getInt64());
    if (column.isFloat())
        return column.getDouble();
    if (column.isText() || column.isBlob()) {
        const void* bytes = column.getBlob();
        return QString::fromUtf8(static_cast<const char*>(bytes), column.getBytes());
    }
    return std::monostate();
}

} // namespace shipdata::detail
