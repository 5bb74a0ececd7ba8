#pragma once
// Names that select a file of the content folder (scene names, skin names) often come from
// outside the program: the remote configuration, saved state. Such a name is joined to the
// content folder to open a file, so it must not be able to leave that folder. Whoever takes a
// name in checks it here and refuses it (naming it in an error) instead of opening anything.
#include <string_view>

namespace engine {

// True when `name` is a plain file name: not empty, not "." and not absolute (no leading "/"
// or "\", no drive prefix such as "C:"), without a path separator ("/" or "\"), without ".."
// anywhere and without a NUL character (which would cut the path short in the C library).
bool IsSafeContentName(std::string_view name);

}  // namespace engine
