#pragma once
// The page's requests in flight, by the id the page gave them, so that a cancel can reach them.

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace installer::http_facility {

class RequestRegistry {
 public:
  using Flag = std::shared_ptr<std::atomic<bool>>;

  // Registers a request for as long as the returned handle lives; its flag turns true on cancel.
  class Registration {
   public:
    Registration(RequestRegistry& registry, std::string id, Flag flag)
        : registry_(registry), id_(std::move(id)), flag_(std::move(flag)) {}
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    ~Registration() { registry_.finish(id_); }
    const std::atomic<bool>* cancelled() const { return flag_.get(); }

   private:
    RequestRegistry& registry_;
    std::string id_;
    Flag flag_;
  };

  std::unique_ptr<Registration> begin(const std::string& id);
  void cancel(const std::string& id);

 private:
  // A cancel can overtake its request while the request still waits for a worker; the last few such
  // ids are remembered so the request stops as soon as it starts.
  static constexpr std::size_t kRememberedCancels = 64;

  void finish(const std::string& id);

  std::mutex mutex_;
  std::map<std::string, Flag> active_;
  std::deque<std::string> early_cancels_;
};

}  // namespace installer::http_facility
