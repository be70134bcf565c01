#pragma once

// The program's entry: creates the application object, runs the main loop and answers its exit code.
namespace KinweaveApplication {
int run(int argc, char *argv[]);
}
