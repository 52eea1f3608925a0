#pragma once

namespace installer {

// The double nearest to the shortest decimal that reads back as `value` (69.80051f gives 69.80051,
// not 69.80050659179688), so that printing the double shows that decimal. Independent of the C
// locale, whose decimal separator the window's toolkit sets from the user's language. `value` must
// be finite.
double shortest_decimal(float value);

}  // namespace installer
