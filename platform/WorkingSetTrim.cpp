#include "WorkingSetTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void trimWorkingSet()
{
#if defined(__GLIBC__)
    // glibc's nearest equivalent of asking the system to shrink the working set: hand the
    // free pages of the heap back to the system.
    malloc_trim(0);
#endif
}
