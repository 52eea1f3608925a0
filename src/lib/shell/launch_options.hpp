#pragma once

namespace installer::shell {

// True when the process was started with "--automation": a WebDriver session drives the window.
bool started_for_automation();

// True when the process was started with "--self-test" (shell/self_test.hpp).
bool started_for_self_test();

}  // namespace installer::shell
