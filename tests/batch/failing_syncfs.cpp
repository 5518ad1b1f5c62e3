// Linked into a build of the program, a syncfs(2) that always fails, as a device that
// cannot write back its data: a batch must then vouch for no reaction.

#include <cerrno>

extern "C" int syncfs(int) {
  errno = EIO;
  return -1;
}
