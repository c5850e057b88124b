/*
 * Builds a zip archive with libzip in a memory source and reads the finished bytes back. The
 * archive is opened on that source, the parts are added in order, zip_close writes everything, and
 * the same source is then read from its start. On a failure the result is empty and the error text
 * comes from the object that failed.
 */
#include "xlsx/ZipPackage.h"

#include <zip.h>

#include <memory>

namespace xlsx::detail {

namespace {

QString zipErrorText(zip_error_t* error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

struct SourceFree
{
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

} // namespace

QByteArray zipParts(const std::vector<Part>& parts, QString& error)
{
    zip_error_t zerr;
    zip_error_init(&zerr);
    std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &zerr));
    if (!buffer) {
        error = zipErrorText(&zerr);
        zip_error_fini(&zerr);
        return {};
    }
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
    if (!archive) {
        error = zipErrorText(&zerr);
        zip_error_fini(&zerr);
        return {};
    }
    zip_error_fini(&zerr);
    // The archive takes over one reference; keep ours to read the result.
    zip_source_keep(buffer.get());

    for (const Part& part : parts) {
        // The final 0 leaves the bytes with the caller: libzip reads them during zip_close, so
        // `parts` has to stay alive and unchanged until then.
        zip_source_t* source =
            zip_source_buffer(archive, part.data.constData(), zip_uint64_t(part.data.size()), 0);
        // zip_file_add takes over the source only when it succeeds; after a failed add it is still
        // ours to free.
        if (!source || zip_file_add(archive, part.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            if (source)
                zip_source_free(source);
            error = QString::fromLocal8Bit(zip_strerror(archive));
            zip_discard(archive);
            return {};
        }
    }
    if (zip_close(archive) < 0) {
        error = QString::fromLocal8Bit(zip_strerror(archive));
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        zip_discard(archive);
        return {};
    }

    zip_source_t* src = buffer.get();
    QByteArray bytes;
    if (zip_source_open(src) < 0) {
        error = zipErrorText(zip_source_error(src));
        return {};
    }
    if (zip_source_seek(src, 0, SEEK_END) == 0) {
        const zip_int64_t size = zip_source_tell(src);
        if (size > 0 && zip_source_seek(src, 0, SEEK_SET) == 0) {
            bytes.resize(qsizetype(size));
            // A short read counts as a failure, so a truncated archive is not returned.
            if (zip_source_read(src, bytes.data(), zip_uint64_t(size)) != size)
                bytes.clear();
        }
    }
    if (bytes.isEmpty())
        error = zipErrorText(zip_source_error(src));
    zip_source_close(src);
    return bytes;
}

} // namespace xlsx::detail
