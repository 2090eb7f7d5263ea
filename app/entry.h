// dishaim's program entry, as a library: the program's main() is this,
// and a test starts the calculator through it as a user would.
#pragma once

namespace dishaim {

// Shows the calculator and runs its event loop until the program's
// lifetime says it ends; returns the exit status. The calculator takes no
// arguments: argv[0] alone is read.
int RunCalculator(int argc, char** argv);

}  // namespace dishaim
