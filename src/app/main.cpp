#include <cstdio>

#include "app/program.h"
#include "runtime/app_host.h"

int main(int argc, char** argv) {
  if (const Text problem = runtime::WindowSystemProblem(); !problem.empty()) {
    std::fprintf(stderr, "tamblix: %s\n", problem.c_str());
    return 1;
  }
  runtime::StartApplication(argc, argv);
  RunProgram();
}
