// One entity drawn as DRAWENTITY draws it, for the screens that show
// entities over the design (a taken block in its highlight colour).
#pragma once

#include <optional>
#include <string>

#include "designio/entity.h"
#include "platform/screen.h"

namespace editor {

// Draws `e` in `colour` (none: the current colour). Read and Default Color
// draw nothing.
void paintEntity(platform::Screen& s, const designio::Entity& e, const std::optional<std::string>& colour);

}  // namespace editor
