#pragma once
// The Mac model identifier ("MacBookPro18,3") from the system's hardware report.

#include <string>
#include <string_view>

namespace installer {

// The value of the first line mentioning "Model Identifier"; "unknown" when there is none, when that
// line has no ":" or when the report is not UTF-8.
std::string model_identifier_from_report(std::string_view report);

// Runs the hardware report program through the shell and reads the identifier from it; "unknown"
// when the shell cannot be started.
std::string read_model_identifier();

}  // namespace installer
