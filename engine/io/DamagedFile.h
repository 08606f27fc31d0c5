/// Keeping a damaged file for whoever wants to look at it, rather than overwriting it with a fresh one.
#pragma once

#include <initializer_list>
#include <string>

namespace engine {

/// Renames `path` to "<path>.damaged-YYYYMMDD-HHMMSS" (UTC; "-2", "-3"... when that name is taken),
/// together with each companion "<path><suffix>" that exists (a database's "-wal" and "-shm"), which
/// follows the new name the same way (or is removed when it cannot follow). Returns the new path, or empty when the file could not be moved.
std::string moveDamagedFileAside(const std::string& path, std::initializer_list<const char*> companions = {});

}  // namespace engine
