#pragma once

#include "common/Result.h"
#include "core/voyage/ProductRow.h"

#include <QByteArray>
#include <QString>

// The voyage file (".stw"): the voyage table written as an object stream of
// one-byte operations that rebuild the table on a stack.
//
// Writing always gives the same bytes for the same table: version 3, every
// list and every text put into the next free slot, the empty text written in
// full once and fetched from its slot afterwards, lists longer than one item
// appended in groups of at most 1000.
//
// Reading accepts any well-formed stream of the known operations (any
// grouping, any use of slots) whose result is a list of 23-field product
// rows, and refuses everything else with a reason. The reader never recurses
// over the stream's values and its memory grows linearly with the input.

// The result of reading: the table, or the reason why there is none.
using VoyageReadResult = Result<VoyageTable>;

// Voyage files larger than this are refused without being read. A real
// voyage file holds a few kilobytes per product.
inline constexpr qint64 MaxVoyageFileSize = 16 * 1024 * 1024;

// More products than this make a table that no ship can stow; such a stream
// is refused (it would otherwise let a small file expand into gigabytes).
inline constexpr int MaxVoyageProducts = 100000;

// A stream may build at most this many stack entries, list entries and slots
// together (100 products, each with four lists of 100 tanks, need 120000).
// This bounds the reader's memory to about 100 MB whatever the input.
inline constexpr int MaxVoyageStreamElements = 2000000;

// The bytes of the voyage file for `table`.
QByteArray writeVoyage(const VoyageTable& table);

// Reads a voyage table from the bytes of a voyage file. The error, when there
// is one, is the reason alone ("unknown operation 0x63 at byte 12").
[[nodiscard]] VoyageReadResult readVoyage(const QByteArray& bytes);

// Reads the voyage file at `path`. The error names the file and the reason.
[[nodiscard]] VoyageReadResult readVoyageFile(const QString& path);

// Writes `table` to `path`, replacing an existing file only once the new one
// is complete. The error names the file and the reason.
[[nodiscard]] Status writeVoyageFile(const QString& path, const VoyageTable& table);
