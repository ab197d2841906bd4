/* The picture decoder's own source, compiled into the image fuzz target with the fuzzer's coverage and
   sanitizers: the system's prebuilt decoder library would show the fuzzer nothing of its branches. The
   definitions here take the place of the shared library's for the whole target. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
