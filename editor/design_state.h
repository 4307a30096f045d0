// The design editor's module-level state, one object for the whole run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "designio/entity.h"
#include "platform/ini.h"

namespace editor {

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
};

}  // namespace editor
