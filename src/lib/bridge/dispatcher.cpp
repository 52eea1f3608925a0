/*
 * Takes one call from its name to its answer: finds the spec, checks the arguments, bundles them
 * with the call's callbacks and runs the command in place or on the task runtime. Rejections are
 * answered before anything is spawned. The page's form follows the same path with callbacks bound
 * to an outbox and to the page load current at the time of the call.
 */
#include "bridge/dispatcher.hpp"

#include <exception>
#include <memory>

#include "bridge/args.hpp"
#include "config/shell_grants.hpp"

namespace installer {
namespace {

// A command that throws is answered with the exception's text; it never takes the host down.
Result<Json> run_guarded(const CommandSpec& command, const Args& args) {
  try {
    return command.run(args);
  } catch (const std::exception& e) {
    return fail(e.what());
  } catch (...) {
    return fail("command " + command.name + " failed with an unknown exception");
  }
}

}  // namespace

std::string not_found_text(const std::string& name) { return "Command " + name + " not found"; }
std::string not_allowed_text(const std::string& name) { return "Command " + name + " not allowed by ACL"; }

void Dispatcher::dispatch(const std::string& name, Json args, ChannelSender sender, Done done,
                          Abandoned abandoned, ChannelTextSender text_sender) {
  const CommandSpec* command = table_.find(name);
  if (!command) {
    // Granted facilities are in the table (where a window offers them); a withheld one never is.
    const bool withheld = config::shell_grant(name) == config::Grant::Withheld;
    return done(fail(withheld ? not_allowed_text(name) : not_found_text(name)));
  }
  if (auto rejection = check_args(*command, args)) return done(fail(*rejection));

  // Shared so that copying the task copies a pointer and not the argument document, and so that
  // the arguments outlive this function when the command runs in the background.
  auto decoded = std::make_shared<Args>(std::move(args), std::move(sender), std::move(abandoned), std::move(text_sender));
  if (command->runs == Runs::MainThread) return done(run_guarded(*command, *decoded));
  // The task keeps a bare pointer to the spec, so the command table must outlive every spawned
  // task.
  runtime_.spawn([command, decoded, done = std::move(done)] { done(run_guarded(*command, *decoded)); });
}

void Dispatcher::dispatch_to_page(Outbox& outbox, const std::string& call_id, const std::string& name,
                                  Json args) {
  // Read once, at the start of the call. If the page reloads while a background command runs, its
  // late answer still carries the old number and the outbox drops it. The callbacks hold the
  // outbox by reference, so it must outlive the call.
  const auto epoch = outbox.epoch();
  dispatch(
      name, std::move(args),
      [&outbox, epoch](ChannelId channel, Json message) { outbox.message(epoch, channel, std::move(message)); },
      [&outbox, epoch, call_id](Result<Json> result) { outbox.answer(epoch, call_id, result); },
      [&outbox, epoch] { return outbox.is_gone(epoch); },
      [&outbox, epoch](ChannelId channel, std::string_view text) { outbox.message_text(epoch, channel, text); });
}

}  // namespace installer
