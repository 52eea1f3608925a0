/*
 * Stores a small JSON object beside a download and reads it back when the download may be
 * continued. Reading is strict: a missing file, broken JSON or a field of the wrong type gives no
 * record at all, never a partly filled one. Writing and removing report no failure to the caller.
 */
#include "net/resume_record.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

#include "core/json.hpp"

namespace installer::net {

// Appends to the whole name instead of replacing the extension: "a.zip" gives "a.zip.resume", so
// "a.zip" and "a.tar" keep separate records.
std::filesystem::path resume_record_path(const std::filesystem::path& file) {
  auto path = file;
  path += ".resume";
  return path;
}

std::optional<std::string> range_validator(const HeaderPairs& headers) {
  // rfind with position 0 tests only the start of the tag. A weak or empty tag falls through to
  // the date.
  if (const auto* tag = find_header(headers, "etag"); tag && !tag->empty() && tag->rfind("W/", 0) != 0) return *tag;
  if (const auto* modified = find_header(headers, "last-modified"); modified && !modified->empty()) return *modified;
  return std::nullopt;
}

std::optional<ResumeRecord> read_resume_record(const std::filesystem::path& file) {
  std::ifstream in(resume_record_path(file), std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, bad JSON yields a discarded value, which the object check below
  // rejects.
  const Json json = Json::parse(text.str(), nullptr, false);
  if (!json.is_object()) return std::nullopt;
  const auto url = json.find("url");
  const auto validator = json.find("validator");
  const auto total = json.find("total");
  if (url == json.end() || !url->is_string() || validator == json.end() || !validator->is_string() ||
      total == json.end() || !total->is_number_unsigned())
    return std::nullopt;
  return ResumeRecord{url->get<std::string>(), validator->get<std::string>(), total->get<std::uint64_t>()};
}

void write_resume_record(const std::filesystem::path& file, const ResumeRecord& record) {
  Json json = Json::object();
  json["url"] = record.url;
  json["validator"] = record.validator;
  json["total"] = record.total;
  const auto path = resume_record_path(file);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // The replace handler substitutes bytes that are not valid UTF-8; the default handler would
  // throw on them.
  out << json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void remove_resume_record(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(resume_record_path(file), ignored);
}

}  // namespace installer::net
