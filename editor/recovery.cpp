/*
 * Keeps an unsaved copy of the design in a recovery file beside the design file. The queue is
 * encoded record by record into one string. That string is compared with what was last saved and
 * with what was last written, to decide whether to remove the file, rewrite it or leave it alone.
 * written_ and records_ name the file this run wrote and its contents. named, unnamed and discard
 * delete that file before the name changes. offer loads a found file, or renames it aside with its
 * time in the name.
 */
#include "editor/recovery.h"

#include <sys/stat.h>

#include <cmath>
#include <ctime>

#include "designio/designfile.h"
#include "editor/editor.h"
#include "pc/dos.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/strings.h"

namespace editor {

namespace {

constexpr std::string_view kSuffix = ".velksd-recovery";
constexpr std::string_view kTitle = "Recovery";
constexpr size_t kQuestionLongest = 73;

std::string records(const designio::EntityQueue& queue) {
    std::string out;
    for (const designio::Entity& e : queue) out += designio::encodeRecord(e);
    return out;
}

// The local time of the file's last change, "13 Dec 11:40"; empty when
// there is no such file.
std::string modified(pc::Dos& dos, std::string_view name) {
    struct stat st {};
    // A missing file or a stat failure gives an empty time.
    if (::stat(dos.hostPath(name).c_str(), &st) != 0) return {};
    std::tm local{};
    localtime_r(&st.st_mtime, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d %b %H:%M", &local);
    return text;
}

// A name to keep a declined recovery file under: its own name and the time
// of its last change, "-20261213-114000", with "-2", "-3" ... after it when
// that name is taken.
std::string asideName(pc::Dos& dos, const std::string& name) {
    struct stat st {};
    std::time_t when = std::time(nullptr);
    // When the file cannot be stat'ed, the current time names it instead.
    if (::stat(dos.hostPath(name).c_str(), &st) == 0) when = st.st_mtime;
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "-%Y%m%d-%H%M%S", &local);
    const std::string base = name + stamp;
    std::string aside = base;
    // Counts up from 2 until the name is free on the DOS side.
    for (int n = 2; dos.exists(aside); ++n) aside = base + "-" + std::to_string(n);
    return aside;
}

}  // namespace

std::string recoveryName(std::string_view designFile) {
    // The name is split after the last \, / or :, so "C:SCREEN.PRF" gives
    // "C:.SCREEN.PRF.velksd-recovery".
    const size_t cut = designFile.find_last_of("\\/:");
    const size_t base = cut == std::string_view::npos ? 0 : cut + 1;
    return std::string(designFile.substr(0, base)) + "." + std::string(designFile.substr(base)) + std::string(kSuffix);
}

std::string Recovery::designFile(const Editor& ed) const {
    if (!designFile_.empty()) return designFile_;
    // With no design file yet, a blank cFileName gives "NONAME.PRF".
    const std::string name = platform::rtrim(ed.state.cFileName.value_or(""));
    return (name.empty() ? std::string("NONAME") : name) + ".PRF";
}

void Recovery::idle(Editor& ed) {
    if (!enabled || !pending_) return;
    const double now = ed.rt().clock().seconds();
    // The first look (last_ below 0) and a clock that went backwards both skip the wait.
    if (last_ >= 0 && now >= last_ && now - last_ < kRecoverySeconds) return;
    last_ = now;
    // pending_ is cleared before the work, so write() can set it again on failure.
    pending_ = false;
    const std::string current = records(ed.state.aQueue);
    if (current == ed.state.known.savedRecords) {
        remove(ed);
    } else if (current != records_ || written_ != recoveryName(designFile(ed))) {
        write(ed, current);
    }
}

// No wait and no pending check here, only the comparison with what was saved.
void Recovery::writeNow(Editor& ed) {
    if (!enabled) return;
    const std::string current = records(ed.state.aQueue);
    if (current != ed.state.known.savedRecords) write(ed, current);
}

void Recovery::named(Editor& ed, std::string_view file) {
    remove(ed);
    designFile_ = platform::rtrim(file);
    // pending_ makes the next idle look write under the new name if the design still differs from
    // what was saved.
    pending_ = true;
}

void Recovery::unnamed(Editor& ed) {
    remove(ed);
    designFile_.clear();
    pending_ = true;
}

void Recovery::discard(Editor& ed) { remove(ed); }

bool Recovery::offer(Editor& ed, std::string_view file) {
    if (!enabled) return false;
    const std::string design = file.empty() ? designFile(ed) : platform::rtrim(file);
    const std::string name = recoveryName(design);
    pc::Dos& dos = ed.files().dos();
    struct stat st {};
    // The file this run wrote is never offered, nor anything that is not a regular file.
    if (name == written_ || ::stat(dos.hostPath(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const std::string when = modified(dos, name);
    const std::string tail = " from " + when + " exists. Load it? (Y/N)";
    const std::string head = "A recovered design of ";
    std::string shown = design;
    // The head takes 22 characters and a tail with a 12-character time takes 41, so room is 73 −
    // 22 − 41 = 10. A longer name keeps only its last 7 characters after "...".
    const size_t room = kQuestionLongest - head.size() - tail.size();
    if (shown.size() > room) shown = "..." + shown.substr(shown.size() - (room - 3));
    if (!ed.INQUIRE(head + shown + tail, kTitle)) {
        // The message comes only when the rename worked; the answer is false either way.
        if (dos.rename(name, asideName(dos, name))) ed.SHOWMSG("The recovered design was kept aside", kTitle);
        return false;
    }
    platform::Result<designio::EntityQueue> loaded = designio::readDesign(ed.files(), name);
    if (!loaded) {
        ed.SHOWMSG(("The recovered design cannot be read: " + loaded.reason()).substr(0, 75), kTitle);
        return false;
    }
    ed.state.aQueue = std::move(*loaded);
    ed.freshDesign();
    designFile_ = design;
    // Taking the loaded file as the one written, with its records, means idle does not rewrite it
    // until the design changes, and offer does not offer it again.
    written_ = name;
    records_ = records(ed.state.aQueue);
    return true;
}

void Recovery::write(Editor& ed, const std::string& current) {
    const std::string name = recoveryName(designFile(ed));
    // A file written under an older name is deleted first, so only one recovery file stays.
    if (!written_.empty() && written_ != name) remove(ed);
    const platform::FileResult result = designio::writeDesign(ed.files(), name, ed.state.aQueue);
    if (result) {
        written_ = name;
        records_ = current;
        failed_ = false;
    } else {
        // Said once on the status line; the next look tries again.
        pending_ = true;
        if (!failed_) ed.note("Recovery file not written: " + result.reason());
        failed_ = true;
    }
}

void Recovery::remove(Editor& ed) {
    // Only a file this run wrote is ever deleted.
    if (written_.empty()) return;
    ed.files().dos().remove(written_);
    written_.clear();
    records_.clear();
}

}  // namespace editor
