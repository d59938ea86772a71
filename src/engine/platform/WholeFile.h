#pragma once
// Writing a whole output file (a screenshot, a dump) so that a failure is never
// taken for success: the bytes go to a temporary file beside it, every write
// and the close are checked, and only then is it renamed into place; on any
// failure the temporary file is removed and the old file, if any, is left as
// it was. A target that is not a regular file (a device, a pipe) is written
// in place, with the same checks.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// False with the reason in error ("No space left on device").
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

} // namespace engine
