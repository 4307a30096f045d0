// The importer of Clipper sources (velksd import). The input is the source.
//
// Properties: no crash and no runaway memory at any nesting depth; every
// entity encodes to one record; every skip names a line of the source and
// shows a statement of readable length; the design's code imports again.
#include <algorithm>

#include "designio/codegen.h"
#include "designio/designfile.h"
#include "designio/importer.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::guard([&] {
        const std::string_view source(reinterpret_cast<const char*>(data), size);
        const platform::Result<designio::ImportResult> imported = designio::importSource(source, "FUZZ");
        if (!imported) return;
        const designio::ImportResult& result = *imported;
        const long lines = long(std::count(source.begin(), source.end(), '\n')) + 1;
        for (const designio::ImportSkip& skip : result.skips) {
            FUZZ_CHECK(skip.line >= 1 && skip.line <= lines);
            FUZZ_CHECK(skip.statement.size() <= 200);
        }
        for (const designio::Entity& e : result.aQueue) {
            FUZZ_CHECK(designio::encodeRecord(e).size() == designio::kRecordSize);
        }
        const std::string code = designio::generateCode(result.aQueue, designio::CodeSettings{});
        FUZZ_CHECK(designio::importSource(code, "FUZZ"));
    });
    return 0;
}
