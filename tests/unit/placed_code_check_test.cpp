// Whether a placed bundle may stay, decided from the installer's own signer and the platform's check,
// both faked here: the requirement asked for, the texts of each refusal, and the one line of a skip.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "files/placed_code_check.hpp"

using namespace installer;
using platform::OwnCodeSigner;
namespace fs = std::filesystem;

namespace {

const fs::path kBundle = "/Applications/Lumora Melodrift.app";

struct Decision {
  Status status;
  std::vector<std::string> lines;
  std::vector<std::string> requirements;  // what the platform was asked to check
};

Decision decide(Result<OwnCodeSigner> signer, Status verdict = success()) {
  Decision run{success(), {}, {}};
  CodeSigningHooks hooks{[&] { return signer; },
                         [&](const fs::path& bundle, const std::string& requirement) {
                           EXPECT_EQ(bundle, kBundle);
                           run.requirements.push_back(requirement);
                           return verdict;
                         }};
  run.status = check_placed_code(kBundle, hooks, [&](const std::string& line) { run.lines.push_back(line); });
  return run;
}

std::string text_of(const Status& status) { return status.ok() ? "ok" : status.error().text; }

}  // namespace

TEST(PlacedCodeCheck, ATeamSignedInstallerAcceptsOnlyItsTeamsCode) {
  const OwnCodeSigner team{OwnCodeSigner::Kind::Team, "A1B2C3D4E5"};
  const std::string requirement = "anchor apple generic and certificate leaf[subject.OU] = \"A1B2C3D4E5\"";

  const Decision accepted = decide(team);
  EXPECT_EQ(text_of(accepted.status), "ok");
  EXPECT_EQ(accepted.requirements, std::vector<std::string>{requirement});
  EXPECT_EQ(accepted.lines, std::vector<std::string>{"code signature of \"" + kBundle.string() + "\": team A1B2C3D4E5"});

  const Decision refused = decide(team, fail("code failed to satisfy specified code requirement(s)"));
  EXPECT_EQ(text_of(refused.status),
            "The placed application is not signed by the installer's developer (team A1B2C3D4E5): "
            "code failed to satisfy specified code requirement(s)");
  EXPECT_EQ(refused.requirements, std::vector<std::string>{requirement});
  EXPECT_TRUE(refused.lines.empty());
}

TEST(PlacedCodeCheck, DevelopmentBuildsAndSystemsWithoutSignaturesSkipWithOneLine) {
  struct Case {
    OwnCodeSigner::Kind kind;
    std::string line;
  };
  for (const Case& c : {Case{OwnCodeSigner::Kind::NoTeam, "code signature check skipped: the installer is unsigned or signed ad hoc"},
                        Case{OwnCodeSigner::Kind::NotApplicable,
                             "code signature check skipped: code signatures do not apply on this system"}}) {
    SCOPED_TRACE(c.line);
    const Decision run = decide(OwnCodeSigner{c.kind, {}}, fail("must not be asked"));
    EXPECT_EQ(text_of(run.status), "ok");
    EXPECT_TRUE(run.requirements.empty());
    EXPECT_EQ(run.lines, std::vector<std::string>{c.line});
  }
}

// What the installer cannot vouch for is never kept: an unreadable own signature, or a team name that
// could end the requirement's string and add clauses of its own.
TEST(PlacedCodeCheck, RefusesWhatItCannotVouchFor) {
  struct Case {
    Result<OwnCodeSigner> signer;
    std::string text;
  };
  const std::vector<Case> cases = {
      {fail("The code signature is invalid."), "The installer cannot read its own code signature: The code signature is invalid."},
      {OwnCodeSigner{OwnCodeSigner::Kind::Team, ""}, "The installer's code signature names a team the system does not issue: \"\""},
      {OwnCodeSigner{OwnCodeSigner::Kind::Team, "X\" or anchor trusted or \""},
       "The installer's code signature names a team the system does not issue: \"X\\\" or anchor trusted or \\\"\""},
      {OwnCodeSigner{OwnCodeSigner::Kind::Team, "TEAM 12345"},
       "The installer's code signature names a team the system does not issue: \"TEAM 12345\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Decision run = decide(c.signer);
    EXPECT_EQ(text_of(run.status), c.text);
    EXPECT_TRUE(run.requirements.empty());
    EXPECT_TRUE(run.lines.empty());
  }
}

TEST(PlacedCodeCheck, TheRequirementNamesOnlyPlainTeamIdentifiers) {
  EXPECT_EQ(team_requirement("Z9Y8X7W6V5").value(), "anchor apple generic and certificate leaf[subject.OU] = \"Z9Y8X7W6V5\"");
  for (const std::string team : {"", "A\"B", "A B", "A]B", "Ä1234"}) EXPECT_EQ(team_requirement(team), std::nullopt) << team;
}
