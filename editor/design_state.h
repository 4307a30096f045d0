// The design editor's module-level state, one object for the whole run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "designio/entity.h"
#include "pc/dos.h"
#include "platform/ini.h"

namespace editor {

// What the run knows of the files it met, so that it asks before it drops
// unsaved changes or replaces a file it never loaded or wrote.
struct FileMemory {
    std::string savedRecords;                // the design's records when last loaded or saved
    std::vector<pc::FileIdentity> designs;   // files loaded or saved as designs
    std::vector<pc::FileIdentity> code;      // files written as generated code
};

struct DesignState {
    designio::EntityQueue aQueue;                         // the design
    std::vector<std::string> aQueueList;        // the queue browser's lines
    std::vector<std::string> aNames{designio::kKindNames.begin(), designio::kKindNames.end()};  // kind names
    std::vector<std::string> aMsgStack;         // saved status-line images
    std::optional<bool> lShowQueue;             // keeps the queue browser open
    platform::Ini hIni;                          // the loaded configuration
    std::optional<std::string> cPseudoCode;     // the code generated in memory
    std::optional<std::string> cFileName;       // the current design's name, no extension
    std::optional<int> nGtHandle;               // what GTINIT returned
    std::optional<std::string> cPencilSave;     // the screen cell under the pencil
    FileMemory known;                            // files this run loaded or wrote
    std::optional<std::string> cTable;          // the table F6 lists, once asked for
};

}  // namespace editor
