#pragma once
// What a resumable download keeps beside its partial file: the URL it came from, the validator of
// the answer that started it and the whole length. A partial file is only continued for the same
// URL, and only under `If-Range` with this validator, so bytes of another version or another file
// are never joined to it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "net/headers.hpp"

namespace installer::net {

struct ResumeRecord {
  std::string url;
  std::string validator;    // a strong ETag, else a Last-Modified date
  std::uint64_t total = 0;  // the whole body's length, 0 when the server announced none
};

// The record's file: the download's file name with ".resume" appended, in the same folder.
std::filesystem::path resume_record_path(const std::filesystem::path& file);

// The validator `If-Range` may carry for an answer with these headers: its ETag when strong (a weak
// one must not be sent there), else its Last-Modified; nullopt when it has neither.
std::optional<std::string> range_validator(const HeaderPairs& headers);

// nullopt when the record is missing or unreadable.
std::optional<ResumeRecord> read_resume_record(const std::filesystem::path& file);

// Best effort: a record that cannot be written only means the download cannot be continued later.
void write_resume_record(const std::filesystem::path& file, const ResumeRecord& record);

// Removing a record that is not there is no failure.
void remove_resume_record(const std::filesystem::path& file);

}  // namespace installer::net
