/*
 * Starts the runtime, then runs the program; returns 1 if the runtime fails to start.
 */
#include "app/program.h"
#include "runtime/app_host.h"

int main(int argc, char** argv) {
  if (!runtime::StartApplication(argc, argv)) return 1;
  RunProgram();
}
