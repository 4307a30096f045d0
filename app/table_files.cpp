#include "app/table_files.h"

#include <ostream>
#include <vector>

namespace app {

std::string tableFailureText(std::string_view table, const platform::FileResult& result) {
    std::string text = "velksd: " + std::string(table);
    if (result.error == platform::FileError::BadContent) return text + " is not a table (" + result.detail + ")";
    text += ": An error ocurred loading the file";
    if (const std::string reason = result.reason(); !reason.empty()) text += ": " + reason;
    return text;
}

bool loadTable(platform::Files& files, std::string_view name, platform::TableStructure& table, std::ostream& messages) {
    platform::Result<platform::TableStructure> read = platform::readTableStructure(files, name);
    if (!read) {
        messages << tableFailureText(name, read.failure()) << '\n';
        return false;
    }
    table = std::move(*read);
    return true;
}

bool startBoundFields(platform::Files& files, std::string_view design, std::string_view tableName,
                      const platform::TableStructure& table, std::optional<long> record,
                      const designio::Program& program, designio::DesignRun& run, std::ostream& messages) {
    for (const designio::Variable& v : program.variables) {
        if (!v.field.empty() && !table.field(v.field)) {
            messages << "velksd: " << design << ": entity " << v.entity << ": field " << v.field << " is not in "
                     << tableName << '\n';
            return false;
        }
    }
    std::vector<platform::Value> values;
    if (record || table.records > 0) {
        platform::Result<std::vector<platform::Value>> read =
            platform::readTableRecord(files, tableName, table, record.value_or(1));
        if (!read) {
            messages << "velksd: " << tableName << ": " << read.reason() << '\n';
            return false;
        }
        values = std::move(*read);
    } else {
        for (const platform::TableField& f : table.fields) values.push_back(platform::blankFieldValue(f));
    }
    for (size_t i = 0; i < table.fields.size(); ++i) run.setField(table.fields[i].name, values[i]);
    return true;
}

}  // namespace app
