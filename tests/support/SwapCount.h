// SwapCount.h: the buffer swaps the program under test asks SDL for. The
// test program's own SDL_GL_SwapWindow (SwapCount.cpp) stands in front of
// SDL's: the layer's calls reach it, counts them and pass them on.
#pragma once

namespace vexlor_test {

// The swaps asked for since the test program started.
int SwapsSoFar();

}  // namespace vexlor_test
