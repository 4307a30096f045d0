// The design editor's module-level state, one object for the whole run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "designio/designfile.h"
#include "designio/entity.h"
#include "pc/dos.h"
#include "platform/ini.h"

namespace editor {

// A file as the run last loaded or wrote it: its size, modification time and
// a digest of its bytes, so that a change by another program is seen even
// when the file system gave a new file the old one's inode.
struct FileStamp {
    pc::FileIdentity id;
    uint64_t size = 0;
    int64_t modified = 0;  // nanoseconds of the file clock
    uint64_t digest = 0;
};

// What the run knows of the files it met, so that it asks before it drops
// unsaved changes or replaces a file it never loaded or wrote, or one that
// changed on disk since.
struct FileMemory {
    std::string savedRecords;               // the design's records when last loaded or saved
    std::vector<pc::FileIdentity> designs;  // files loaded or saved as designs
    std::vector<pc::FileIdentity> code;     // files written as generated code
    std::vector<FileStamp> stamps;          // the last state of each of them
};

struct DesignState {
    designio::EntityQueue aQueue;         // the design
    std::vector<std::string> aQueueList;  // the queue browser's lines
    std::vector<std::string> aNames{designio::kKindNames.begin(), designio::kKindNames.end()};  // kind names
    std::vector<std::string> aMsgStack;      // saved status-line images
    std::optional<bool> lShowQueue;          // keeps the queue browser open
    platform::Ini hIni;                      // the loaded configuration
    platform::FileResult configRead;         // why it could not be read (none then, never written)
    std::optional<std::string> cPseudoCode;  // the code generated in memory
    std::optional<std::string> cFileName;    // the current design's name, no extension
    std::optional<int> nGtHandle;            // what GTINIT returned
    std::optional<std::string> cPencilSave;  // the screen cell under the pencil
    FileMemory known;                        // files this run loaded or wrote
    designio::DesignInfo info;               // what a text design holds beside its records
    bool textDesign = false;                 // last loaded or saved as a text design
    std::optional<std::string> cTable;       // the table F6 lists, once asked for
};

}  // namespace editor
