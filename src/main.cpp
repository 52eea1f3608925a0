#include "startup/run.hpp"

int main() { return installer::run(); }
