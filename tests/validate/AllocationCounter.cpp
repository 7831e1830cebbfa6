// The malloc family of the validation process, exported to the plug-in it loads (see the dynamic symbol list in
// CMakeLists.txt), forwarding to the C library's own allocator and counting what an armed thread asks for.
// C++'s operator new reaches malloc too, so allocations by new in the plug-in are counted as well.
#include "AllocationCounter.h"

#if defined(__GLIBC__)

 #include <cerrno>
 #include <cstddef>
 #include <cstdlib>

extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);
}

namespace
{
thread_local bool armed = false;
thread_local std::uint64_t counted = 0;
// QUON_VALIDATE_TRAP_ALLOCATION=1 stops the process at the first counted allocation, for a debugger's backtrace.
bool trapping = false;

inline void note()
{
    if (armed)
    {
        ++counted;
        if (trapping)
            __builtin_trap();
    }
}
} // namespace

extern "C"
{
    void* malloc (std::size_t size)
    {
        note();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        note();
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, std::size_t size)
    {
        note();
        return __libc_realloc (pointer, size);
    }

    void free (void* pointer)
    {
        __libc_free (pointer);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        note();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        note();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        note();
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        void* pointer = __libc_memalign (alignment, size);
        if (pointer == nullptr && size != 0)
            return ENOMEM;
        *result = pointer;
        return 0;
    }
}

namespace quon::validate::allocations
{
bool isAvailable()
{
    return true;
}

void arm()
{
    static const bool trap = []
    {
        const char* setting = std::getenv ("QUON_VALIDATE_TRAP_ALLOCATION");
        return setting != nullptr && *setting == '1';
    }();
    trapping = trap;
    counted = 0;
    armed = true;
}

std::uint64_t disarm()
{
    armed = false;
    return counted;
}
} // namespace quon::validate::allocations

#else

namespace quon::validate::allocations
{
bool isAvailable()
{
    return false;
}
void arm() {}
std::uint64_t disarm()
{
    return 0;
}
} // namespace quon::validate::allocations

#endif
