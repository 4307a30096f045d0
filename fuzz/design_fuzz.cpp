// Design files: load, list, generate into memory and to a file, save and
// reload. The input is the design file's bytes.
//
// Properties: every whole record loads, and a trailing piece is ignored; a
// queue line is 73 or 74 characters; no Say text's value passes the
// language's longest string; the code generated to a file is byte for byte
// the preview text; the code holds no line a design did not mean (without a
// line-breaking byte in the design's texts, none stands outside the line
// ends, and the check counts every such text as an error); a Say text
// reaches the code as the design holds it; a saved design reloads as the
// same queue and saves again as the same bytes.
#include "designio/check.h"
#include "designio/codegen.h"
#include "designio/designfile.h"
#include "platform/replacing_file.h"
#include "platform/strings.h"
#include "fuzz/support.h"

namespace {

struct Fixture {
    Fixture() : dir("design"), dos(dir.path()), files(dos) {
        dir.put("cab.txt", "* header\r\n");
        ini = platform::iniparse("[VELKSD]\r\nINDENT=3\r\nLOCALGETLIST=YES\r\nCABFILE=cab.txt\r\n", "VELKSD");
    }
    fuzz::RamDir dir;
    pc::Dos dos;
    platform::Files files;
    platform::Ini ini;
    designio::EntityQueue queue;
};

bool sameQueue(const designio::EntityQueue& a, const designio::EntityQueue& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 1; i <= a.size(); ++i)
        if (!(a.at(i) == b.at(i))) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture f;
    fuzz::guard([&] {
        std::string_view bytes(reinterpret_cast<const char*>(data), size);
        f.dir.put("in.prf", bytes);
        designio::EntityQueue& queue = f.queue;
        // What is not a design is refused as such, and the queue keeps what it held.
        const size_t before = queue.size();
        platform::Result<designio::EntityQueue> read = designio::readDesign(f.files, "in.prf");
        if (!read) {
            FUZZ_CHECK(read.failure().error == platform::FileError::BadContent && !read.failure().detail.empty());
            FUZZ_CHECK(queue.size() == before);
            return;
        }
        queue = std::move(*read);
        FUZZ_CHECK(queue.size() == size / designio::kRecordSize);
        for (size_t i = 1; i <= queue.size(); ++i) {
            const designio::Entity& e = queue.at(i);
            size_t line = designio::queueLine(e).size();
            FUZZ_CHECK(line == 73 || line == 74);
            FUZZ_CHECK(e.cParsed().size() <= fuzz::kMaxString);
            designio::Entity stored =
                designio::decodeRecord(bytes.substr((i - 1) * designio::kRecordSize, designio::kRecordSize));
            stored.setField(designio::Entity::kParsed, e.cParsed());
            FUZZ_CHECK(stored == e);
        }

        const std::string code = designio::generateCode(queue, designio::codeSettings(f.ini, f.files));
        FUZZ_CHECK(code.starts_with("* header\r\nFUNCTION VELKSD()\r\n") && code.ends_with("RETURN NIL\r\n"));
        const std::vector<designio::Finding> breakers = designio::lineBreakers(queue);
        FUZZ_CHECK(designio::errorCount(designio::checkDesign(queue)) >= breakers.size());
        if (breakers.empty()) {
            const std::string bare = platform::strtran(code, "\r\n", "");
            FUZZ_CHECK(bare.find_first_of(designio::kLineBreakers) == std::string::npos);
        }
        for (const designio::Entity& e : queue)
            if (e.nKind == designio::EntityKind::Say && !platform::blank(e.cText()))
                FUZZ_CHECK(code.find("SAY " + platform::alltrim(e.cText())) != std::string::npos);
        FUZZ_CHECK(platform::replaceFile(f.files, "out.prg", code));
        FUZZ_CHECK(f.dir.get("out.prg") == code);

        FUZZ_CHECK(designio::writeDesign(f.files, "out.prf", queue));
        std::string saved = f.dir.get("out.prf");
        FUZZ_CHECK(saved.size() == queue.size() * designio::kRecordSize);
        const platform::Result<designio::EntityQueue> again = designio::readDesign(f.files, "out.prf");
        FUZZ_CHECK(again);
        FUZZ_CHECK(sameQueue(queue, *again));
        FUZZ_CHECK(designio::writeDesign(f.files, "out.prf", *again));
        FUZZ_CHECK(f.dir.get("out.prf") == saved);
    });
    return 0;
}
