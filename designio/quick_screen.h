// A design for a table in one step: a double frame over the whole screen
// with the table's name as its title, a Say/Get bound to each field (its
// label the field's name in a readable case) laid out top to bottom in one
// column, or two when one does not hold them, then a Read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "designio/entity.h"
#include "platform/table.h"

namespace designio {

struct QuickScreen {
    EntityQueue aQueue;
    std::vector<std::string> placed;      // the fields on the screen, in order
    std::vector<std::string> left;        // the fields that did not fit
    std::vector<std::string> notOffered;  // fields of a type a screen does not edit ("QTY (I)")
};

// The screen for `table`, titled `title`, with the fields named in `fields`
// (in that order; any case) or, when it is empty, every field. A name the
// table lacks is told in `unknown` and nothing is laid out.
QuickScreen quickScreen(const platform::TableStructure& table, std::string_view title,
                        const std::vector<std::string>& fields, std::vector<std::string>& unknown);

// A table file's name as a title: its base name without directories or
// extension, in upper case ("data/customer.dbf" -> "CUSTOMER").
std::string tableTitle(std::string_view file);

}  // namespace designio
