// mingw-w64 names its headers in lower case; cava includes them as MSVC spells them.
#include <shlwapi.h>
