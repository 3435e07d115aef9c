#pragma once
// One round trip through the UI thread's task queue, on which a manual clock settles. Test-only.
#include <memory>

namespace platform {

// Queued when made. Done once every task queued before it has run, and once any nested loop
// that such a task asked to exit has unwound and the code after the loop has run (the UI thread
// delivers the posted events it finds waiting as one batch, and a loop that a task of the batch
// asked to exit returns only once the batch is through). Done at once before the UI dispatcher
// has started or after the application has gone.
class UiRoundTrip {
 public:
  UiRoundTrip();
  bool Done() const;  // any thread
  // Returns once done; on the UI thread it processes events meanwhile.
  void Wait() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace platform
