#pragma once
// The one way a computation fails: a numbered diagnostic.

#include <stdexcept>
#include <string>

namespace capture {

// A failure that ends a run: a read or write that failed, a malformed number in the
// nuclide table or the console answer, an energy grid too large to compute, a directory
// whose files another run is writing. `number()`
// is the diagnostic's number, which the console program also uses as its exit status;
// `what()` is the diagnostic line the console program prints, for example
// "capture: severe (24): end-of-file during read, unit 1, file /data/WS4_Beta4.txt".
class Error : public std::runtime_error {
 public:
  Error(int number, const std::string& message) : std::runtime_error(message), number_(number) {}
  int number() const { return number_; }

 private:
  int number_;
};

}  // namespace capture
