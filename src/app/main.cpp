#include "app/program.h"
#include "runtime/app_host.h"

int main(int argc, char** argv) {
  runtime::StartApplication(argc, argv);
  RunProgram();
}
