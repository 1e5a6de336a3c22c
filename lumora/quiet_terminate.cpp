// When the C++ runtime has to end the process, the plug-in aborts at once.
// The runtime's own handler would first write the type of the exception to
// the standard error stream, which an installer does not show, and for that
// it brings in its demangler of type names: the largest single piece of code
// the plug-in would carry. Linked into the plug-in ahead of the runtime, this
// handler takes that one's place.
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
