#pragma once

namespace installer::shell {

// True when the process was started with "--automation": a WebDriver session drives the window.
bool started_for_automation();

}  // namespace installer::shell
