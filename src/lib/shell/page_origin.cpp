#include "shell/page_origin.hpp"

#include <cctype>
#include <string>

#include "page/page_contract.hpp"

namespace installer::shell {
namespace {

// Scheme and host compare without regard to case, as URLs define them.
bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

bool is_page_origin(std::string_view url) {
  const std::string origin = std::string(page::kScheme) + "://" + page::kHost;
  if (url.size() < origin.size() || !same_letters(url.substr(0, origin.size()), origin)) return false;
  // The authority ends right after the host: a port, a user ("app://localhost@elsewhere") or a
  // longer host name make another origin.
  const auto rest = url.substr(origin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

bool may_navigate(std::string_view url) {
  return is_page_origin(url) || url == "about:blank" || url == "about:srcdoc";
}

}  // namespace installer::shell
