// Lets JUCE's JPEG loader see libjpeg's boolean type on MinGW (only on the Windows builds' include path).
// JUCE includes <jpeglib.h> inside its own namespace after windows.h, whose rpcndr.h already declares a global
// boolean; jconfig.h then skips its own typedef, so the namespace has none and JUCE's `using` of it fails.
// The library itself was compiled with jconfig.h's `unsigned char`, so declaring the same type here keeps the
// structures' layout identical on both sides.
typedef unsigned char boolean;
#include_next <jpeglib.h>
