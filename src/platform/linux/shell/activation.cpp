#include "platform/activation.hpp"

namespace installer::platform {

// The window manager gives the running copy's window the focus it asks for (present_main_window);
// there is no cooperative activation to yield.
void yield_activation_to(int) {}

}  // namespace installer::platform
