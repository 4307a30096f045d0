// Tables named on the command line: read with their messages, and the
// bound fields of a design run started from a record.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "designio/design_run.h"
#include "designio/program.h"
#include "platform/file_result.h"
#include "platform/files.h"
#include "platform/table.h"

namespace app {

// "velksd: FILE is not a table (why)", or "velksd: FILE: An error ocurred
// loading the file: reason" when it cannot be read; no line end.
std::string tableFailureText(std::string_view table, const platform::FileResult& result);

// Reads the structure of `name`; false, with the message on `messages`,
// when it is no table or cannot be read.
bool loadTable(platform::Files& files, std::string_view name, platform::TableStructure& table, std::ostream& messages);

// Starts the fields bound in `program` from record `record` of `table`
// (record 1 when none is given; blank values when the table is empty and no
// record was asked for). False, with a message naming `design`, when a bound
// field is not in the table or the record cannot be read.
bool startBoundFields(platform::Files& files, std::string_view design, std::string_view tableName,
                      const platform::TableStructure& table, std::optional<long> record,
                      const designio::Program& program, designio::DesignRun& run, std::ostream& messages);

}  // namespace app
