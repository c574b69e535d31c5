#pragma once

#include <QString>
#include <QtGlobal>

// What a register sheet may hold, whatever format it comes in. Every reader keeps within these,
// so that a small hostile file is refused rather than followed into gigabytes.
namespace bkd::assessors {

inline constexpr int kMaxRows = 1'000'000;
inline constexpr int kMaxColumns = 256;
// The bytes a reader may take in: inflated from an archive, or read from a plain file.
inline constexpr qint64 kMaxInflated = 512LL << 20;
// Rows times columns of the used range (a register of 25,000 assessors needs 175,000).
inline constexpr qint64 kMaxCells = 4'000'000;
// The text of one cell, as spreadsheet programs bound it.
inline constexpr qsizetype kMaxCellText = 32'767;
// All the text of a sheet (shared strings and cells): a register holds a few hundred characters
// per assessor, so this is room for 100,000 of them and far less than fills a disk.
inline constexpr qint64 kMaxSheetText = 32LL << 20;

// Why a sheet whose text passes kMaxSheetText is refused.
QString tooMuchSheetText();

} // namespace bkd::assessors
