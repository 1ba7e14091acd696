// Stands in for the outside helper in the tests: it only waits to be ended.
#include <unistd.h>

int main() {
  for (;;) pause();
}
