// Brings up, in this order, what must exist before start-up: the engine, the analytics client,
// the test-mode state, the install state (step and start listeners) and the quit state (close
// policy). Module evaluation order follows these imports.
import "../../engine";
import "../../telemetry";
import "../state/test-mode-state";
import "../state/install-state";
import "../state/quit-state";
