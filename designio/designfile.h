// The design file: one 479-byte record per entity, in queue order, with no
// header, separators or end mark. Numbers are right-aligned decimal text,
// texts blank-filled (and cut) to their widths.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "designio/entity.h"
#include "platform/expr.h"
#include "platform/file_result.h"
#include "platform/files.h"

namespace designio {

inline constexpr size_t kRecordSize = 479;

// The record of an entity (cParsed is not stored).
std::string encodeRecord(const Entity& e);
// The entity of a record of kRecordSize bytes; texts come back blank-filled
// to their widths, cParsed empty. A kind byte that is not a digit gives 0.
Entity decodeRecord(std::string_view record);

// Saves the queue as `cFile` (trailing blanks are not part of the name).
// The file is replaced only once every record is written; on failure the old
// file stays as it was and the result says why.
platform::FileResult writeDesign(platform::Files& files, std::string_view cFile, const EntityQueue& aQueue);

// Reads the design `cFile` into `aQueue`, each record with its cParsed
// computed by LPARSE. A file that is not a design is refused with
// FileError::BadContent and the reason in the detail: its size is not whole
// records (one end-of-file byte 26 after them is allowed), or a record's
// kind, coordinates or size are not numbers. Memory grows with what is read;
// a design too large to hold gives FileError::TooLarge. On failure `aQueue`
// is left as it was.
platform::FileResult readDesign(platform::Files& files, std::string_view cFile, EntityQueue& aQueue,
                                const platform::ExprContext& context = {});

}  // namespace designio
