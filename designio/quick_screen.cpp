/*
 * Lays out a table's fields as a whole-screen form: a double box, a centred title, one bound
 * Say/Get per offered field, and a Read at the end. quickScreen picks and filters the fields, then
 * placeColumn puts each column's labels flush left and starts every GET one column after the
 * widest label. Rows 2 to 22 give 21 places per column. More fields take a second column, and any
 * fields beyond both columns are reported in `left`.
 */
#include "designio/quick_screen.h"

#include <algorithm>

#include "designio/table_binding.h"
#include "platform/lexer.h"
#include "platform/strings.h"

namespace designio {

namespace {

constexpr int kFirstRow = 2;  // below the frame's top and a blank row
constexpr int kLastRow = 22;  // above a blank row and the frame's bottom
constexpr int kTitleWidth = 70;

struct Column {
    int left, right;  // the columns a field's label and GET may take
};
// The whole width serves when one column is enough; two columns use the halves, with two blank
// columns between them.
constexpr Column kWhole{3, 76};
constexpr Column kFirst{3, 38};
constexpr Column kSecond{41, 76};

void placeColumn(const std::vector<const platform::TableField*>& fields, Column column, EntityQueue& queue,
                 std::vector<std::string>& placed) {
    size_t labelWidth = 0;
    for (const platform::TableField* f : fields) labelWidth = std::max(labelWidth, fieldLabel(f->name).size());
    // Example: in the whole width with a widest label of 8, GETs start at 3 + 8 + 1 = 12 and have
    // 76 - 12 + 1 = 65 columns.
    const int getColumn = column.left + int(labelWidth) + 1;
    const long room = column.right - getColumn + 1;
    int row = kFirstRow;
    for (const platform::TableField* f : fields) {
        const std::string label = platform::padr(fieldLabel(f->name), long(labelWidth));
        queue.append(boundSayGet(row++, column.left, label, *f, room));
        placed.push_back(f->name);
    }
}

}  // namespace

std::string tableTitle(std::string_view file) {
    // The base name starts after the last backslash, slash or colon, and the first dot ends it
    // unless it is the first character: "C:\x\orders.dbf" gives "ORDERS", and ".dbf" stays ".DBF".
    size_t base = file.find_last_of("\\/:");
    base = base == std::string_view::npos ? 0 : base + 1;
    std::string_view name = file.substr(base);
    if (const size_t dot = name.find('.'); dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return platform::upper(name);
}

QuickScreen quickScreen(const platform::TableStructure& table, std::string_view title,
                        const std::vector<std::string>& fields, std::vector<std::string>& unknown) {
    QuickScreen out;
    std::vector<const platform::TableField*> chosen;
    if (fields.empty()) {
        for (const platform::TableField& f : table.fields) chosen.push_back(&f);
    } else {
        for (const std::string& name : fields) {
            if (const platform::TableField* f = table.field(name))
                chosen.push_back(f);
            else
                unknown.push_back(name);
        }
        // Names are checked first: a single unknown name leaves the queue empty, with no frame or
        // Read. `unknown` is appended to, not cleared.
        if (!unknown.empty()) return out;
    }
    std::vector<const platform::TableField*> offered;
    for (const platform::TableField* f : chosen) {
        // A field of a type not offered is listed as its name and type letter and takes no row.
        if (f->offered())
            offered.push_back(f);
        else
            out.notOffered.push_back(f->name + " (" + std::string(1, f->type) + ")");
    }

    // The title is cut to 70 characters and padded by a blank on each side; "CUSTOMER" gives 10
    // characters, centred at column (80 - 10) / 2 = 35.
    const std::string shown = " " + std::string(title.substr(0, size_t(kTitleWidth))) + " ";
    out.aQueue.append(makeRectangle(EntityKind::DoubleBox, 0, 0, 24, 79, ""));
    out.aQueue.append(makeSay(0, (80 - int(shown.size())) / 2, "\"" + shown + "\"", shown, ""));

    const size_t rows = size_t(kLastRow - kFirstRow + 1);
    if (offered.size() <= rows) {
        placeColumn(offered, kWhole, out.aQueue, out.placed);
    } else {
        // Example: 50 offered fields put 21 in the first column and 21 in the second, and name the
        // last 8 in `left`.
        const auto middle = offered.begin() + long(rows);
        const auto end = offered.begin() + long(std::min(offered.size(), 2 * rows));
        placeColumn({offered.begin(), middle}, kFirst, out.aQueue, out.placed);
        placeColumn({middle, end}, kSecond, out.aQueue, out.placed);
        for (auto it = end; it != offered.end(); ++it) out.left.push_back((*it)->name);
    }
    out.aQueue.append(makeRead());
    return out;
}

}  // namespace designio
