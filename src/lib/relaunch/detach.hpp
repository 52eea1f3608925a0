#pragma once
// The relaunched copy's one background job: detach the installer's disk image once the volume copy
// has ended.

#include <filesystem>
#include <string>

#include "core/diagnostic.hpp"

namespace installer {

// Runs `hdiutil detach <volume>` with its output discarded; a failure is only reported, never retried
// or forced.
void detach_volume(const std::string& volume, const std::filesystem::path& hdiutil, const LineSink& say);

// detach_volume on a thread of its own, never joined, after the two seconds the volume copy needs to
// end.
void start_detach_thread(std::string volume, std::filesystem::path hdiutil, LineSink say);

}  // namespace installer
