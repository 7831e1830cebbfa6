// The lanes of each render path.
#include "VoiceLanes.h"

const VoiceLanes& VoiceLanes::forPath (RenderPath path) noexcept
{
    return path == RenderPath::avx2 ? voiceLanesAvx2 : voiceLanesSse2;
}
