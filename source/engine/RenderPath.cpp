// Processor detection for the lane paths.
#include "RenderPath.h"

#include <initializer_list>

bool isRenderPathAvailable (RenderPath path) noexcept
{
#if QUON_VOICE_LANES
    __builtin_cpu_init();
#endif
    switch (path)
    {
        case RenderPath::scalar:
            return true;
#if QUON_VOICE_LANES
        // The compiler's detection also asks the operating system whether it saves the wide registers.
        case RenderPath::sse2:
            return __builtin_cpu_supports ("sse2");
        case RenderPath::avx2:
            return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("avx") && __builtin_cpu_supports ("fma");
#else
        case RenderPath::sse2:
        case RenderPath::avx2:
            return false;
#endif
    }
    return false;
}

RenderPath fastestRenderPath() noexcept
{
    static const RenderPath fastest = []
    {
        for (auto path : { RenderPath::avx2, RenderPath::sse2 })
            if (isRenderPathAvailable (path))
                return path;
        return RenderPath::scalar;
    }();
    return fastest;
}

const char* renderPathName (RenderPath path) noexcept
{
    switch (path)
    {
        case RenderPath::scalar:
            return "scalar";
        case RenderPath::sse2:
            return "sse2";
        case RenderPath::avx2:
            return "avx2";
    }
    return "?";
}
