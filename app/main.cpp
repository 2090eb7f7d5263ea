// dishaim: the program entry. Creates the main window, shows it and runs
// the event loop until the program's lifetime says it ends; the program
// takes no arguments.
#include "entry.h"

int main(int argc, char** argv) { return dishaim::RunCalculator(argc, argv); }
